#pragma once
// The values of a vertex's clothoid group as the vertex data dialog edits
// them: the kinds of curve the dialog offers in its order, the completion
// of the clothoid values from the one the user types (parameter, length or
// shift), the suggested clothoid lengths and the writing of the values
// into the vertex. Plain numbers; the dialog shows and reads them.
#include <cstdint>

namespace vialtro {

class TRoad;
class TRoadPI;

// The curve kinds of the dialog's list, by list index: 1, 22, 10, 2, 23, 20;
// -1 for an index outside the list. The list index of a kind, -1 for a kind
// the list does not hold.
int32_t KoryfhComboKorType(int index);
int KoryfhComboIndex(int32_t korType);

// The clothoid group of a vertex: the arc, and the entering (1) and leaving
// (2) transitions by parameter A, length L and shift e; for parabolas LL is
// the curve length and L its projection.
struct TKloth {
    double R = 0;
    double A1 = 0, A2 = 0;
    double L1 = 0, L2 = 0;
    double LL1 = 0, LL2 = 0;
    double e1 = 0, e2 = 0;
    int32_t ParabolaType = 0;
};

// The lengths suggested for the clothoids of an arc R at a vertex of angle
// Beta (degrees): with the deflection in grads g = 200 - Beta 10/9,
// R g / 159.154925 and R g / 73.2112655, each at most R and then at least
// R / 3.
void ClassicLengthRange(double R, double Beta, double& Lmin, double& Lmax);

// Completes the clothoid group from the pair the user gives (EditType 0
// the parameters, 1 the lengths, 2 the shifts): each side's other two
// values, as long as the values can be met, stopping at the first that
// cannot (false): a parameter whose clothoid turns more than the
// deflection, or more than sqrt(pi) R, or two that do not fit together.
bool CompleteClassic(TKloth& K, double Beta, int EditType);

// The suggested lengths of both clothoids (Kind 1 the shortest, 2 the
// longest, 0 their mean), completed on R; an R of 0 takes DefaultR first.
void SuggestClassicLengths(TKloth& K, double Beta, int Kind, double DefaultR);

// Completes the parabola group: with the projections typed (ParabProjection)
// or the parameters or shifts, each side's transition from that value and
// its curve length LL; with the curve lengths typed, the projections from
// them (ParabLengthAccurate: the exact inverse rather than the series) and
// the transitions from those. False at the first side that cannot be met.
bool CompleteCubic(TKloth& K, int EditType, bool ParabProjection, bool ParabLengthAccurate);

// The values of the vertex's clothoid group (its first three elements).
TKloth ClassicOfVertex(const TRoadPI& Vertex);
// The same for a parabola group, with its type and curve lengths.
TKloth CubicOfVertex(const TRoadPI& Vertex);
// The vertex becomes a parabola group of K's type with these values, as
// ApplyClassic does.
bool ApplyCubic(TRoad& Road, TRoadPI& Vertex, const TKloth& K);
// The vertex becomes a clothoid group with these values (default elements,
// the arc's shifts those of its clothoids); an auxiliary vertex after it
// becomes a clothoid vertex of its own again. Nothing for the road's first and last
// vertex (false).
bool ApplyClassic(TRoad& Road, TRoadPI& Vertex, const TKloth& K);

// The basket group of a vertex: middle arc R, side arcs R1 (entering) and
// R2 (leaving) with their shifts e, angles f (degrees) and values KA.
struct TKanistr {
    double R = 0, R1 = 0, R2 = 0;
    double e1 = 0, e2 = 0;
    double f1 = 0, f2 = 0, f3 = 0;
    double KA1 = 0, KA2 = 0;
};

// The values of a two-vertex curve: the arcs R1, R2, the entering and
// leaving clothoids, and the clothoid between the arcs (parameter A0, its
// lengths L01 and L02 from curvature 0 to R1 and R2, shifts e0, e01, e02);
// Usere is the egg angle (degrees) the solvers use, Userd stays 0.
struct TEgg {
    double R1 = 0, R2 = 0;
    double A1 = 0, A2 = 0, L1 = 0, L2 = 0, e1 = 0, e2 = 0;
    double A0 = 0, L01 = 0, L02 = 0;
    double e0 = 0, e01 = 0, e02 = 0;
    double Userd = 0, Usere = 0;
};

// The basket values of the vertex's three elements; f3 the middle arc's
// angle 180 - Beta - f1 - f2.
TKanistr KanistrOfVertex(const TRoadPI& Vertex);
// The vertex becomes a basket group with these values; an auxiliary vertex
// after it is released. False (nothing changed) for the first and last vertex.
bool ApplyKanistr(TRoad& Road, TRoadPI& Vertex, const TKanistr& K);

// The two-vertex values of the vertex's five elements.
TEgg EggOfVertex(const TRoadPI& Vertex);
// The vertex becomes a two-vertex curve of the kind (22, 23 or 20) with
// these values and the next vertex its auxiliary vertex without elements.
// False (nothing changed) for the first and last vertex and for the last
// inner one, whose next vertex is the road's end and cannot carry the curve.
bool ApplyEgg(TRoad& Road, TRoadPI& Vertex, int32_t KorType, const TEgg& E);

// The radius on one side of an egg curve (KorType 20) from the other, over
// the vertices at distance d with deflections g1 and g2 (degrees); the
// clothoids completed on the radii as EditType says. With the given radius
// the greater (it lies on the side of the smaller deflection) the other is
// the smaller radius at half the largest egg angle, redone until both shifts
// change by less than 1e-4 (at most 21 passes), and Usere keeps that half
// angle; otherwise the greater radius is searched from the common radius of
// the two vertices until its smaller radius meets the given one within 1e-4
// (at most 31 passes). The number of passes made is answered.
int EggR2FromR1Passes(TEgg& E, double d, double g1, double g2, int EditType);
int EggR1FromR2Passes(TEgg& E, double d, double g1, double g2, int EditType);

}  // namespace vialtro
