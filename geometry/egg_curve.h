#pragma once
// The solvers of compound curves over two consecutive vertices K1 and K2:
// the radii of a double curve (two arcs that meet without a straight) and of
// an egg curve (two arcs joined by a clothoid), and the parameter of the
// egg's middle clothoid.
//
// Shared quantities (degrees for angles, metres otherwise): d the distance
// K1K2; g1, g2 the deflections at K1 and K2; e1, e2 the shifts of the
// entering clothoid at K1 and of the leaving clothoid at K2; R1, R2 the radii
// at K1 and K2 (in an egg Rgr the greater and Rless the smaller); E the
// central angle that divides the curve.
//
// The egg relations require g1 < g2 (the arc at the vertex with the smaller
// deflection has the greater radius). When that does not hold they write
// "<routine> must be g1<g2" to the program log and compute all the same; the
// optional valid output then is false, as it is when the value is not a
// finite number, so that callers can tell.

namespace vialtro {

// (d - e1/sin g1 - e2/sin g2) / (tan(g1/2) + tan(g2/2)).
double RadiusForConsecutiveCurves(double d, double g1, double g2, double e1, double e2);
// The same from the four points P1, K1, K2, P2 of the alignment.
double RadiusForConsecutiveCurvesXY(double x1, double y1, double k1x, double k1y, double k2x, double k2y, double x2,
                                    double y2, double e1, double e2);
// The second radius when the first is R1.
double SecondRadiusForConsecutiveCurves(double R1, double d, double g1, double g2, double e1, double e2);
// A compound radius from the common radius R, and the angle E.
double CompoundRadiusFromCommonRadius(double R, double g1, double g2, double& E);
void SelectRadiiOfDoubleCurve(double d, double g1, double g2, double e1, double e2, double& R1, double& R2,
                              double& E);

double RlessFromRgrdeAngle(double Rgr, double offset, double E, double d, double g1, double g2, double e1, double e2,
                           bool* valid = nullptr);
double RgrFromRlessdeAngle(double Rless, double offset, double E, double d, double g1, double g2, double e1,
                           double e2, bool* valid = nullptr);
// The largest angle E for the greater radius; 0 when Rgr < 1e-8.
double MaxEFromGreaterRadiusofEgg(double d, double Rgr, double g1, double g2, double e1, double e2,
                                  bool* valid = nullptr);
// E for the given radii; requires g1 <= g2 and R1 >= R2.
double EFromR1R2ofEgg(double d, double R1, double R2, double g1, double g2, double e1, double e2,
                      bool* valid = nullptr);
double EggR2FromR1(double R1, double offset, double E, double d, double g1, double g2, double e1, double e2,
                   bool* valid = nullptr);
double EggR1FromR2(double R2, double offset, double E, double d, double g1, double g2, double e1, double e2,
                   bool* valid = nullptr);
// The radii and the angle of an egg curve over the two vertices; false when
// the egg relation was used against its precondition (equal deflections).
bool SelectRadiiOfEggCurve(double d, double g1, double g2, double e1, double e2, double& R1, double& R2,
                           double& E);
// The angle of the egg clothoid from the free length between the two arcs.
double EggClothoidAngle(double d, double R1, double R2, double g1, double g2, double e1, double e2);

// The state of the search of FitTransitionBetween at the head of each pass.
struct TEggFitState {
    double R1 = 0.0, R2 = 0.0;
    double G1 = 0.0, G2 = 0.0;  // deflections in degrees
    double A = 0.0;             // the middle clothoid's parameter
    double Theta = 0.0;         // radians
    double Free = 1.0;          // free length between the two shifted arcs
    double PreviousFree = -99999.0;
    double Diff = 1.0;          // difference of the shifted radii
    int Count = 0;
};

// Status of FitTransitionBetween.
enum : int {
    EggFitSolved = 0,
    EggFitNoConvergence = 1,  // iteration cap or diverging correction
    EggFitAngleTooLarge = 2,  // the angle exceeds half a deflection
    EggFitFreeNegative = 3,   // the free length became negative and worse
    EggFitRadiiEqual = 4,     // the shifted radii no longer differ
    EggFitZeroRadius = 5,     // a radius below 1e-5
};

// The status step of FitTransitionBetween; may raise A and records the free length.
int EggFitStatus(TEggFitState& state);
// The parameter A of the middle clothoid of the egg curve clothoid A1, arc
// R1, clothoid A, arc R2, clothoid A2 over the two vertices; returned in
// every case, status 0 when solved.
double FitTransitionBetween(double d, double g1, double g2, double R1, double R2, double A1, double A2, double E,
                            int& status);

}  // namespace vialtro
