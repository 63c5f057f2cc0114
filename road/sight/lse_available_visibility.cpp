/*
 * Steps along the road metre by metre, once towards rising and once towards falling chainage, and
 * records how far an eye above the grade line sees before the crests hide an object standing on
 * the road. For each eye CollectTangents fills fTangents with the lines that graze the crests
 * ahead, and SightEnd then reads that list, so the two must run in this order with the same eye
 * and direction. The circle and line helpers supply the touch points and intersections. A station
 * where no limit is found gets an invalid node, and both finished curves are simplified at the
 * end.
 */
#include "road/sight/lse_available_visibility.h"

#include "core/error.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "engine/vectors.h"
#include "geometry/line.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/poly_line.h"
#include "road/dia_place.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>

namespace vialtro::sight {

namespace {

// Both curves hold a node per metre until the simplifier thins them with this tolerance.
inline constexpr double SimplifyTolerance = 0.01;

}  // namespace

void SolveQuadratic(double a, double b, double c, double& disc, double& x1, double& x2)
{
    // Written as a negated comparison so that a NaN coefficient is rejected too.
    if (!(std::fabs(a) > 1e-6))
        throw EVialtroError(TranslateText("δεν είναι τριώνυμο"));
    disc = b * b - 4 * a * c;
    // A discriminant this small is snapped to exactly 0, so a caller's test for disc > 0 means two
    // distinct roots. For 1, -5, 6 it is 25 - 24 = 1, which gives x1 = 2 and x2 = 3.
    if (std::fabs(disc) < 1e-6) {
        disc = 0;
        x1 = x2 = -b * 0.5 / a;
    } else if (disc > 0) {
        x1 = (-b - std::sqrt(disc)) / (2 * a);
        x2 = (std::sqrt(disc) - b) / (2 * a);
    } else {
        // A NaN discriminant fails both tests above and also ends here. Undefined is negative, so
        // it never passes a caller's disc > 0 test.
        disc = Undefined;
        x1 = x2 = -1;
    }
}

void LineCoefficients(const vcTVector2& P1, const vcTVector2& P2, double& k, double& d)
{
    // Equal X values raise nothing but leave k and d infinite or NaN, so a caller has to test both
    // before using them.
    k = (P2.Y - P1.Y) / (P2.X - P1.X);
    d = P1.Y - k * P1.X;
}

int CircleCircleIntersection(const vcTVector2& c1, double r1, const vcTVector2& c2, double r2, vcTVector2& p1,
                             vcTVector2& p2)
{
    const double dx = c2.X - c1.X, dy = c2.Y - c1.Y;
    const double D = std::hypot(dx, dy);
    // When the circles do not meet, p1 and p2 are left untouched.
    if (!(D > 0) || D > r1 + r2 || D < std::fabs(r1 - r2))
        return -1;
    // The distance from c1 along the centre line to the common chord; h is half that chord. Radii
    // of 5 around (0, 0) and (8, 0) give a = 64 / 16 = 4 and h = 3, hence p1 = (4, -3) and p2 =
    // (4, 3).
    const double a = (r1 * r1 - r2 * r2 + D * D) / (2 * D);
    // For circles that just touch, rounding can make the difference slightly negative, and without
    // the clamp the root would be NaN. The two points then coincide and the result is still 2.
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double mx = c1.X + a * dx / D, my = c1.Y + a * dy / D;
    p1 = polyra::vcVector2(mx + h * dy / D, my - h * dx / D);
    p2 = polyra::vcVector2(mx - h * dy / D, my + h * dx / D);
    return 2;
}

int TangentPointsToCircle(const vcTVector2& P, const vcTVector2& C, double r, vcTVector2& p1, vcTVector2& p2)
{
    // The circle over the diameter P-C meets the given circle where radius and line to P form a
    // right angle, which is where the line touches. P = (0, 0), C = (5, 0) and r = 3 give (3.2,
    // -2.4) and (3.2, 2.4), both 4 away from P.
    const vcTVector2 mid = polyra::vcVector2((P.X + C.X) * 0.5, (P.Y + C.Y) * 0.5);
    const double half = std::hypot(P.X - C.X, P.Y - C.Y) * 0.5;
    return CircleCircleIntersection(mid, half, C, r, p1, p2);
}

TXYLookup ObstacleHeightTable()
{
    static constexpr double Table[11][2] = {{40, 0.05},  {50, 0.07},  {60, 0.1},   {70, 0.13},
                                            {80, 0.16},  {90, 0.2},   {110, 0.25}, {120, 0.3},
                                            {130, 0.35}, {140, 0.42}, {150, 0.49}};
    // The row count 11 stands in the array, here and in the loop; the three must change together.
    TXYLookup t(11);
    for (int i = 0; i < 11; ++i)
        t.Values()[static_cast<size_t>(i)] = polyra::vcVector2(Table[i][0], Table[i][1]);
    return t;
}

TLseAvailableVisibilityFinder::TLseAvailableVisibilityFinder() : fObstacleHeight(ObstacleHeightTable()) {}

double TLseAvailableVisibilityFinder::EyeHeight() const
{
    const TLse* lse = fPLine ? fPLine->Lse() : nullptr;
    return lse ? lse->Options.Ha : 1.0;
}

double TLseAvailableVisibilityFinder::ObjectHeightAt(double x) const
{
    // Outside the speed line, or without one, the speed reads as minus or
    // plus infinity: the table's end heights.
    double v85 = -LineInfinity;
    if (fV85Line)
        fV85Line->YAtX(x, v85);
    // A NaN speed is treated like a missing one and reads as the low end of the table.
    if (std::isnan(v85))
        v85 = -LineInfinity;
    return fObstacleHeight.ValueAt(v85);
}

// Visits the vertices from Index onwards in the direction of travel, so the tangents are stored in
// the order the driver meets the crests; SightEnd depends on that order. The first and last
// vertex, interpolation vertices and those not turning clockwise add nothing.
void TLseAvailableVisibilityFinder::CollectTangents(const vcTVector2& Eye, int Index, bool Forward)
{
    const auto& list = fPLine->PIList;
    const int n = static_cast<int>(list.Count());
    fTangentCount = 0;
    // One slot per vertex is enough because a vertex adds at most one tangent. Slots from
    // fTangentCount on may hold tangents of an earlier eye and must not be read.
    fTangents.resize(static_cast<size_t>(n));
    const int last = Forward ? n - 2 : 1;
    for (int v = Index; Forward ? v <= last : v >= last; v += Forward ? 1 : -1) {
        const TLsePolyPI& V = *list[v];
        if (V.isInterpolation || !V.isClockWise)
            continue;
        vcTVector2 touch{};
        bool found = false;
        if (!fPLine->HasCurve(v)) {
            // A crest without curve: the line of sight grazes the PI, which
            // must lie ahead of the eye.
            found = Forward ? V.x > Eye.X : V.x < Eye.X;
            touch = polyra::vcVector2(V.x, V.y);
        } else {
            vcTVector2 T1{}, T2{};
            if (TangentPointsToCircle(Eye, polyra::vcVector2(V._ArcX, V._ArcY), V._ArcRadius, T1, T2) == 2) {
                // The touch point is computed on the full circle, so it counts only when it lies
                // ahead of the eye and strictly inside the stretch the arc really covers.
                const auto qualifies = [&](const vcTVector2& T) {
                    return (Forward ? T.X > Eye.X : T.X < Eye.X) && V._ArcE1X < T.X && T.X < V._ArcE2X;
                };
                const bool q1 = qualifies(T1), q2 = qualifies(T2);
                double t = 0;
                const double off = q1 && q2 ? SegmentOffsetOfXY(T1.X, T1.Y, Eye.X, Eye.Y, T2.X, T2.Y, t) : 0;
                // The tangent touching the top of the arc: the other point
                // lies below the line through it.
                if ((q1 && q2 && (Forward ? off > 0 : off < 0)) || (q2 && !q1)) {
                    touch = T2;
                    found = true;
                } else if (q1) {
                    touch = T1;
                    found = true;
                }
            }
        }
        if (!found)
            continue;
        TTangent& tg = fTangents[static_cast<size_t>(fTangentCount++)];
        tg.P1 = Eye;
        tg.P2 = touch;
        tg.Koryfh = v;
    }
}

// Lowers each grazing line by the object height h and looks for the point beyond the crest where
// it meets the road; there the top of the object just reaches the line of sight. If that point
// lies past the next touch point, the next tangent is tried instead.
double TLseAvailableVisibilityFinder::SightEnd(const vcTVector2& Eye, double h, bool Forward) const
{
    const auto& list = fPLine->PIList;
    const int n = static_cast<int>(list.Count());
    for (int ti = 0; ti < fTangentCount; ++ti) {
        const TTangent& tg = fTangents[static_cast<size_t>(ti)];
        double k = 0, d = 0;
        LineCoefficients(tg.P1, tg.P2, k, d);
        if (!std::isfinite(k) || !std::isfinite(d))
            continue;
        const auto ahead = [&](double x) { return Forward ? x > Eye.X && x > tg.P2.X : x < Eye.X && x < tg.P2.X; };
        double result = Undefined;
        const int stop = Forward ? n - 2 : 1;
        // The search begins at the touched vertex itself, because the lowered line can meet the
        // far side of the same crest.
        for (int v = tg.Koryfh; Forward ? v <= stop : v >= stop; v += Forward ? 1 : -1) {
            const TLsePolyPI& V = *list[v];
            if (fPLine->HasCurve(v)) {
                // Putting y = k x + d - h into the arc's circle gives the quadratic below. Its
                // leading coefficient k * k + 1 is at least 1, so SolveQuadratic does not raise
                // here.
                const double c = d - h - V._ArcY;
                double disc = 0, x1 = 0, x2 = 0;
                SolveQuadratic(k * k + 1, 2 * (k * c - V._ArcX), V._ArcX * V._ArcX + c * c - V._ArcRadius * V._ArcRadius,
                               disc, x1, x2);
                if (disc > 0) {
                    const auto onArc = [&](double x) { return ahead(x) && V._ArcE1X < x && x < V._ArcE2X; };
                    // The roots come in ascending order, so going back the larger one is the
                    // nearer and is tried first.
                    const double first = Forward ? x1 : x2, second = Forward ? x2 : x1;
                    if (onArc(first))
                        result = first;
                    else if (onArc(second))
                        result = second;
                }
            }
            if (result == Undefined) {
                // The grade from this vertex's arc to the next one's (the
                // previous one's going back).
                const TLsePolyPI& A = Forward ? V : *list[v - 1];
                const TLsePolyPI& B = Forward ? *list[v + 1] : V;
                double k2 = 0, d2 = 0;
                LineCoefficients(polyra::vcVector2(A._ArcE2X, A._ArcE2Y), polyra::vcVector2(B._ArcE1X, B._ArcE1Y), k2,
                                 d2);
                // Parallel lines have no single crossing and would divide by zero below.
                if (std::isfinite(k2) && k != k2) {
                    // Solves k x + d = k2 x + d2 + h. With k = -0.01, d = 101, a level grade at d2
                    // = 95 and h = 0.5, X = -5.5 / -0.01 = 550, where the sight line stands at
                    // 95.5.
                    const double X = (h + d2 - d) / (k - k2);
                    if (A._ArcE2X < X && X < B._ArcE1X && (Forward ? X > Eye.X : X < Eye.X))
                        result = X;
                }
            }
            if (result != Undefined)
                break;
        }
        if (result == Undefined)
            continue;
        if (ti == fTangentCount - 1)
            return result;
        const TTangent& next = fTangents[static_cast<size_t>(ti + 1)];
        // Beyond the point where the next crest's tangent touches: that
        // crest hides it.
        if (Forward ? result > next.P2.X : result < next.P2.X)
            continue;
        return result;
    }
    // Reached when there is no tangent or none yields a usable point.
    return Undefined;
}

void TLseAvailableVisibilityFinder::ScanForward()
{
    TCurve& out = *fAvailVisLengthR;
    const auto& list = fPLine->PIList;
    const int n = static_cast<int>(list.Count());
    const double S = fRoad->iDiaPlace(0)->KiloPos, E = fRoad->iDiaPlace(-1)->KiloPos;
    const double eyeH = EyeHeight();
    int index = -1;
    // The first vertex whose arc ends at or after the start of the road; if there is none, the
    // curve stays empty.
    for (int v = 1; v < n; ++v)
        if (list[v]->_ArcE2X >= S) {
            index = v;
            break;
        }
    if (index < 0)
        return;
    for (long i = 0;; ++i) {
        // Computed from the step number rather than summed up, so rounding errors do not build up
        // along a long road.
        const double x = S + static_cast<double>(i);
        if (!(x < E))
            break;
        double z = Undefined;
        double value = Undefined;
        if (fPLine->Curve.YatX(x, z) >= 0 && z != Undefined) {
            const vcTVector2 eye = polyra::vcVector2(x, z + eyeH);
            CollectTangents(eye, index, true);
            double b = SightEnd(eye, ObjectHeightAt(x), true);
            if (b != Undefined) {
                // The view is cut at the end of the road: with E = 1000, an eye at 900 and b =
                // 1040 the value is 100.
                if (b > E)
                    b = E;
                value = b - x;
            }
        }
        if (value == Undefined)
            out.AddAfterLast(polyra::vcVector2(x, Undefined))->fInvalid = true;
        else
            out.AddAfterLast(polyra::vcVector2(x, value));
        const double next = S + static_cast<double>(i + 1);
        // Passed vertices are dropped to save work. One that is still listed does no harm, since
        // CollectTangents accepts only touch points ahead of the eye.
        if (index < n && next > list[index]->_ArcE2X)
            ++index;
    }
    // The road's end closes the curve with an invalid node, as nothing is measured there.
    out.AddAfterLast(polyra::vcVector2(E, Undefined))->fInvalid = true;
}

// The mirror of ScanForward: steps count down from the road's end and nodes go in at the front, so
// this curve too runs in rising chainage. The values stay positive.
void TLseAvailableVisibilityFinder::ScanBackward()
{
    TCurve& out = *fAvailVisLengthL;
    const auto& list = fPLine->PIList;
    const int n = static_cast<int>(list.Count());
    const double S = fRoad->iDiaPlace(0)->KiloPos, E = fRoad->iDiaPlace(-1)->KiloPos;
    const double eyeH = EyeHeight();
    int index = -1;
    for (int v = n - 2; v >= 0; --v)
        if (list[v]->_ArcE1X <= E) {
            index = v;
            break;
        }
    if (index < 0)
        return;
    for (long i = 0;; ++i) {
        const double x = E - static_cast<double>(i);
        if (!(x > S))
            break;
        double z = Undefined;
        double value = Undefined;
        if (index >= 1 && fPLine->Curve.YatX(x, z) >= 0 && z != Undefined) {
            const vcTVector2 eye = polyra::vcVector2(x, z + eyeH);
            CollectTangents(eye, index, false);
            double b = SightEnd(eye, ObjectHeightAt(x), false);
            if (b != Undefined) {
                if (b < S)
                    b = S;
                value = x - b;
            }
        }
        if (value == Undefined)
            out.AddBeforeFirst(polyra::vcVector2(x, Undefined))->fInvalid = true;
        else
            out.AddBeforeFirst(polyra::vcVector2(x, value));
        const double next = E - static_cast<double>(i + 1);
        if (index > 0 && list[index]->_ArcE1X > next)
            --index;
    }
    out.AddBeforeFirst(polyra::vcVector2(S, Undefined))->fInvalid = true;
}

void TLseAvailableVisibilityFinder::FindAvailVisLength()
{
    // Cleared before the checks, so an early return leaves empty curves and not the result of an
    // earlier run. The caller must have set both curve pointers.
    fAvailVisLengthR->Clear();
    fAvailVisLengthL->Clear();
    if (!fPLine || !fRoad || fRoad->DiaPlaceList.empty() || fPLine->PIList.Count() < 2)
        return;
    ScanForward();
    ScanBackward();
    for (TCurve* c : {fAvailVisLengthR, fAvailVisLengthL}) {
        TDouglasPeuckerCurveSimplifier s;
        s.fTolerance = SimplifyTolerance;
        s.fCurve = c;
        s.Simplify();
    }
}

}  // namespace vialtro::sight
