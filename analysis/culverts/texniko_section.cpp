/*
 * Finds a culvert's invert and top ends by intersecting straight lines with the embankment curve.
 * The invert solvers work on the curve lowered in place by H0 and raise it again before returning,
 * so they need it mutable and nobody else may use it meanwhile. CalcTop takes the curve at its
 * real level and starts from invert ends found earlier. NaN points carry failure from one step to
 * the next.
 */
#include "analysis/culverts/texniko_section.h"

#include "analysis/culverts/texniko_record.h"
#include "engine/vectors.h"
#include "road/sight/intersections.h"
#include "road/sight/sight_curve.h"

#include <cmath>
#include <limits>

namespace vialtro {

namespace {

using sight::pMyIntersection;
using sight::TCurve;
using sight::TMyIntersectionList;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const vcTVector2 Undefined = polyra::vcVector2(NaN, NaN);

vcTVector2 PointOf(pMyIntersection i)
{
    vcTVector2 p{};
    i->GetPoint(p.X, p.Y);
    return p;
}

// Compares with exactly 0, so only a node placed precisely on the axis counts. A null node counts
// as not touching.
bool TouchesAxis(const sight::TCurveNode* a, const sight::TCurveNode* b)
{
    return (a && a->fPoint.X == 0) || (b && b->fPoint.X == 0);
}

bool Defined(const vcTVector2& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// From C a kilometre away from P, through C.
vcTVector2 Beyond(const vcTVector2& C, const vcTVector2& P)
{
    const double dx = C.X - P.X, dy = C.Y - P.Y, len = std::hypot(dx, dy);
    if (!(len > 0) || !std::isfinite(len))
        return Undefined;
    return polyra::vcVector2(C.X + dx / len * 1000, C.Y + dy / len * 1000);
}

// The first (or last) crossing of the embankment with the segment A-B.
bool Crossing(const TCurve& Pranes, const vcTVector2& A, const vcTVector2& B, bool First, vcTVector2& P)
{
    // An undefined end means an earlier step failed, so it is refused before any intersection is
    // tried. P is left alone on failure.
    if (!Defined(A) || !Defined(B))
        return false;
    TMyIntersectionList list(8);
    sight::IntersectSegment(Pranes, list, A, B);
    pMyIntersection i = First ? list.First() : list.Last();
    if (!i)
        return false;
    P = PointOf(i);
    return true;
}

// Runs a solver on the embankment lowered by H0; on failure both ends are
// undefined, unless the solver asks to leave them alone.
template <class F>
bool Lowered(TCurve& Pranes, double H0, vcTVector2& L, vcTVector2& R, F&& solve)
{
    // The solver must run between the two shifts, as the ends lie on the lowered curve. The curve
    // is raised again before the result is looked at, so success and failure both restore it.
    ShiftPranes(Pranes, -H0);
    bool untouched = false;
    const bool ok = solve(untouched);
    ShiftPranes(Pranes, H0);
    if (!ok && !untouched)
        L = R = Undefined;
    return ok;
}

}  // namespace

bool TexnikoSizes(const TOrzTexnikoData& d, double& HeightCalc, double& WidthCalc)
{
    // With the default box, 2 + 0.07 + 0.25 - 0.125 gives 2.195. Type -1 is accepted in a record
    // but has no sizes, so it leaves through the default before anything is written.
    double h = 0;
    switch (d.fTexType) {
    case 0:
        h = d.fHeight;
        WidthCalc = d.fWidth;
        break;
    case 1:
        h = d.fDiameter;
        WidthCalc = d.fDiameter;
        break;
    default: return false;
    }
    HeightCalc = h + d.fPlakaH + d.fKoronidaH - d.fKoronidaPer;
    return true;
}

std::unique_ptr<TCurve> SectionCurve(const std::vector<TTexnikoCurveNode>& nodes)
{
    auto c = std::make_unique<TCurve>(8);
    // Nodes are appended in stored order, so the record has to hold them from left to right as the
    // section curves require.
    for (const TTexnikoCurveNode& n : nodes) {
        sight::pCurveNode p = c->AddAfterLast(polyra::vcVector2(n.X, n.Y));
        p->fXth = n.Xth;
        p->fInvalid = n.Invalid != 0;
        p->fEnforcedByCliping = n.Clipped != 0;
    }
    return c;
}

void ShiftPranes(TCurve& Pranes, double dY)
{
    for (sight::pCurveNode n = Pranes.First(); n; n = n->fNext)
        n->fPoint.Y += dY;
}

bool PranesAtLevel(const TCurve& Pranes, double Y, int Side, vcTVector2& P)
{
    if (Side == 0 || !std::isfinite(Y))
        return false;
    // The search reaches 1000 units from the axis; a crossing farther out is not found. Both
    // segments run from left to right, which makes the nearest crossing the last on the left and
    // the first on the right.
    TMyIntersectionList list(8);
    if (Side < 0)
        sight::IntersectSegment(Pranes, list, polyra::vcVector2(-1000, Y), polyra::vcVector2(0, Y));
    else
        sight::IntersectSegment(Pranes, list, polyra::vcVector2(0, Y), polyra::vcVector2(1000, Y));
    pMyIntersection i = Side < 0 ? list.Last() : list.First();
    if (!i)
        return false;
    // Set before the axis test, so P can change although the result is false. Callers that must
    // keep an old point pass a temporary.
    P = PointOf(i);
    return !TouchesAxis(i->Node3, i->Node4);
}

bool BottomFromGround(TCurve& Pranes, const TCurve& Ground, double H0, int LeftSideType, int RightSideType,
                      vcTVector2& L, vcTVector2& R)
{
    ShiftPranes(Pranes, -H0);
    TMyIntersectionList list(8);
    sight::IntersectCurve(Pranes, Ground, list);
    L = R = Undefined;
    pMyIntersection first = list.First(), last = list.Last();
    if (first && !TouchesAxis(first->Node1, first->Node2) && LeftSideType == 0)
        L = PointOf(first);
    if (last && !TouchesAxis(last->Node1, last->Node2) && RightSideType == 0)
        R = PointOf(last);
    // An end still undefined takes the level of the other and the X of the embankment's outermost
    // node on its side. The side types act only through which ends were left undefined above. With
    // no end found there is no level to borrow, and the step fails.
    if (!Defined(L) && Defined(R) && Pranes.First())
        L = polyra::vcVector2(Pranes.First()->fPoint.X, R.Y);
    else if (Defined(L) && !Defined(R) && Pranes.Last())
        R = polyra::vcVector2(Pranes.Last()->fPoint.X, L.Y);
    ShiftPranes(Pranes, H0);
    if (Defined(L) && Defined(R))
        return true;
    L = R = Undefined;
    return false;
}

bool CalcTop(const TCurve& Pranes, double HeightCalc, const vcTVector2& L, const vcTVector2& R, vcTVector2& TL,
             vcTVector2& TR)
{
    // TL and TR first hold the raised invert ends that bound the test line, then are replaced by
    // its crossings with the embankment. Undefined invert ends leave the list empty, so the count
    // test fails.
    TL = polyra::vcVector2(L.X, L.Y + HeightCalc);
    TR = polyra::vcVector2(R.X, R.Y + HeightCalc);
    TMyIntersectionList list(8);
    if (Defined(TL) && Defined(TR))
        sight::IntersectSegment(Pranes, list, TL, TR);
    bool ok = list.Count() == 2;
    for (pMyIntersection i = list.First(); ok && i; i = i->fNext)
        ok = !TouchesAxis(i->Node3, i->Node4);
    if (!ok) {
        TL = TR = Undefined;
        return false;
    }
    TL = PointOf(list.First());
    TR = PointOf(list.Last());
    return true;
}

// The ends must differ in X. For L = (-10, 5) and R = (10, 5.4) this gives 0.4 / 20 * 100 = 2
// percent; the solvers that take s want 0.02 for the same line.
double InvertSlope(const vcTVector2& L, const vcTVector2& R) { return (R.Y - L.Y) / (R.X - L.X) * 100; }

// Follows the line from L to X = 0: with the same ends, 0.02 * 10 + 5 = 5.2.
double InvertAxisLevel(const vcTVector2& L, const vcTVector2& R)
{
    return (R.Y - L.Y) / (R.X - L.X) * (-L.X) + L.Y;
}

bool BottomFromLeftAxis(TCurve& Pranes, double H0, double zL, double zA, vcTVector2& L, vcTVector2& R)
{
    return Lowered(Pranes, H0, L, R, [&](bool& untouched) {
        // PranesAtLevel may write its point even when it returns false, so a local receives it. If
        // zL gives no usable crossing, L and R keep their old values; if only the second end
        // fails, both become NaN.
        vcTVector2 l{};
        if (!PranesAtLevel(Pranes, zL, -1, l)) {
            untouched = true;
            return false;
        }
        L = l;
        const vcTVector2 C = polyra::vcVector2(0, zA);
        return Crossing(Pranes, C, Beyond(C, L), true, R);
    });
}

bool BottomFromLeftRight(TCurve& Pranes, double H0, double zL, double zR, vcTVector2& L, vcTVector2& R)
{
    return Lowered(Pranes, H0, L, R, [&](bool&) {
        const bool left = PranesAtLevel(Pranes, zL, -1, L);
        const bool right = PranesAtLevel(Pranes, zR, 1, R);
        return left && right;
    });
}

bool BottomFromLeftSlope(TCurve& Pranes, double H0, double zL, double s, vcTVector2& L, vcTVector2& R)
{
    return Lowered(Pranes, H0, L, R, [&](bool&) {
        if (!PranesAtLevel(Pranes, zL, -1, L))
            return false;
        // The line's level at X = 0: for L = (-10, 5) and s = 0.02 it is 5 + 0.2 = 5.2. From there
        // the line is followed away from L to find the right end.
        const vcTVector2 C = polyra::vcVector2(0, L.Y - s * L.X);
        return Crossing(Pranes, C, Beyond(C, L), true, R);
    });
}

bool BottomFromAxisRight(TCurve& Pranes, double H0, double zA, double zR, vcTVector2& L, vcTVector2& R)
{
    return Lowered(Pranes, H0, L, R, [&](bool& untouched) {
        // Mirrors BottomFromLeftAxis, with the same local to protect R and L when zR gives no
        // usable crossing.
        vcTVector2 r{};
        if (!PranesAtLevel(Pranes, zR, 1, r)) {
            untouched = true;
            return false;
        }
        R = r;
        const vcTVector2 C = polyra::vcVector2(0, zA);
        return Crossing(Pranes, C, Beyond(C, R), false, L);
    });
}

bool BottomFromAxisSlope(TCurve& Pranes, double H0, double zA, double s, vcTVector2& L, vcTVector2& R)
{
    return Lowered(Pranes, H0, L, R, [&](bool&) {
        const vcTVector2 C = polyra::vcVector2(0, zA);
        // Neither end is known, so the line is cut at the axis and each half searched separately.
        // With zA = 50 and s = 0.02 it runs from level 30 at X = -1000 to 70 at X = 1000.
        const bool left = Crossing(Pranes, polyra::vcVector2(-1000, zA - 1000 * s), C, false, L);
        const bool right = Crossing(Pranes, C, polyra::vcVector2(1000, zA + 1000 * s), true, R);
        return left && right;
    });
}

bool BottomFromRightSlope(TCurve& Pranes, double H0, double zR, double s, vcTVector2& L, vcTVector2& R)
{
    return Lowered(Pranes, H0, L, R, [&](bool&) {
        if (!PranesAtLevel(Pranes, zR, 1, R))
            return false;
        // As s rises to the right, going back from R to the axis subtracts s * R.X.
        const vcTVector2 C = polyra::vcVector2(0, R.Y - s * R.X);
        const vcTVector2 far = Beyond(C, R);
        return Crossing(Pranes, far, C, false, L);
    });
}

}  // namespace vialtro
