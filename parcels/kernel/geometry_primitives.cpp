/*
 * Measures and classifies points and segments in the plane, snapping to given end points within
 * one tolerance. The segment meeting first rejects unusable input, then takes one of two ways:
 * crossing lines are solved for their common point, parallel ones are compared by their positions
 * along the first segment. Both fill the same result, which starts out as "no meeting" with the
 * two lengths set. The functions share no state, and bad geometry is raised as EGeometricError.
 */
#include "parcels/kernel/geometry_primitives.h"

#include "core/translate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vialtro::parcels {

namespace {

constexpr double Tol = GeomTolerance;

// Positive when the second vector points left of the first: (1,0) and (0,1) give 1. The side tests
// below rest on this sign.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool Finite(const TVector2& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

void CheckFinite(const TVector2& p)
{
    if (!Finite(p))
        throw EGeometricError(TranslateText("Μη πεπερασμένη συντεταγμένη") + " " + PointText(p, 7));
}

TIntersectionResult NoMeeting(double LAB, double LCD)
{
    TIntersectionResult r;
    r.LAB = LAB;
    r.LCD = LCD;
    return r;
}

// The position class of x along a segment of length L: 0 before its start,
// 1 at the start, 2 inside, 3 at the end, 4 beyond.
int Zone(double x, double L)
{
    // The ends are tested before the order, so a value just outside still counts as the end. With
    // L = 10, -0.00001 gives 1, 5 gives 2, 10.00001 gives 3 and 11 gives 4.
    if (std::fabs(x) < Tol)
        return 1;
    if (std::fabs(x - L) < Tol)
        return 3;
    if (x < 0)
        return 0;
    return x < L ? 2 : 4;
}

}  // namespace

void GeomAssert(bool Condition, const std::string& Message)
{
    if (!Condition)
        throw EGeometricError(Message);
}

double PointDistance(const TVector2& a, const TVector2& b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

bool RectanglesOverlap(const TRect2& R1, const TRect2& R2)
{
    // A NaN bound makes its comparisons false, so it never rules an overlap out.
    return !(R1.Right < R2.Left || R2.Right < R1.Left || R1.Top < R2.Bottom || R2.Top < R1.Bottom);
}

TSegmentProjection ProjectPointOnSegment(const TVector2& A, const TVector2& B, const TVector2& P)
{
    const double abx = B.X - A.X, aby = B.Y - A.Y, apx = P.X - A.X, apy = P.Y - A.Y;
    TSegmentProjection r;
    r.Length = std::hypot(abx, aby);
    // The negated test also refuses a NaN length, which a plain "less than" would let through.
    if (!(r.Length >= Tol))
        throw EGeometricError(TranslateText("Το ευθύγραμμο τμήμα έχει μηδενικό μήκος") + " " + PointText(A, 7));
    // Along is not clamped, so the foot may lie beyond A or B. For A (0,0), B (10,0) and P (12,3),
    // Along is 12, Across 3, Foot (12,0) and the side inner.
    r.Along = (abx * apx + aby * apy) / r.Length;
    r.Across = (-aby * apx + abx * apy) / r.Length;
    r.Foot = TVector2{A.X + abx * r.Along / r.Length, A.Y + aby * r.Along / r.Length};
    r.Side = std::fabs(r.Across) < Tol ? TPointPos::pntCoincident
             : r.Across > 0            ? TPointPos::pntInner
                                       : TPointPos::pntOuter;
    return r;
}

TIntersectionResult IntersectSegments(const TVector2& A, const TVector2& B, const TVector2& C, const TVector2& D)
{
    for (const TVector2* p : {&A, &B, &C, &D})
        CheckFinite(*p);
    const double abx = B.X - A.X, aby = B.Y - A.Y, cdx = D.X - C.X, cdy = D.Y - C.Y;
    const double LAB = std::hypot(abx, aby), LCD = std::hypot(cdx, cdy);
    if (!(LAB > 0) || !(LCD > 0))
        throw EGeometricError(TranslateText("Το ευθ. τμήμα έχει μηδενικό μήκος"));
    // Finite coordinates can still be so far apart that their difference overflows to infinity.
    if (!std::isfinite(LAB) || !std::isfinite(LCD))
        throw EGeometricError(TranslateText("Πολύ μακρύ ευθύγραμμο τμήμα") + " " + PointText(A, 7));
    const double c = Cross(abx, aby, cdx, cdy);
    const double acx = C.X - A.X, acy = C.Y - A.Y, adx = D.X - A.X, ady = D.Y - A.Y;
    const double crossC = Cross(abx, aby, acx, acy), crossD = Cross(abx, aby, adx, ady);
    TIntersectionResult r = NoMeeting(LAB, LCD);
    // The cap keeps rounding from taking asin out of its domain. Opposite directions give the same
    // sine as equal ones, so both count as parallel, and passing the test below means that c is
    // not 0 where it divides.
    const double sine = std::min(1.0, std::fabs(c) / (LAB * LCD));
    if (std::asin(sine) > ParallelAngle) {
        // Lines that cross: A + t (B - A) = C + u (D - C).
        const double t = Cross(acx, acy, cdx, cdy) / c;
        const double u = Cross(acx, acy, abx, aby) / c;
        const double dA = t * LAB, dC = u * LCD;
        // The window is wider than each segment by the tolerance, so a meeting just past an end is
        // kept and snapped to that end below.
        if (!(-Tol < dA && dA < LAB + Tol && -Tol < dC && dC < LCD + Tol))
            return r;
        const TVector2 computed{A.X + t * abx, A.Y + t * aby};
        const bool nearA = std::fabs(dA) < Tol;
        const bool nearB = !nearA && std::fabs(dA - LAB) < Tol;
        const bool nearC = std::fabs(dC) < Tol;
        const bool nearD = !nearC && std::fabs(dC - LCD) < Tol;
        // For a touch, the sign comes from the end of C-D that is away from the meeting; exactly 0
        // counts as outer.
        auto side = [](double cross) { return cross > 0 ? TEdgePos::edgeInner : TEdgePos::edgeOuter; };
        auto set = [&](TIntersectionType type, int32_t sub, double s0, double s1, const TVector2& p, TEdgePos pos) {
            r.IntType = type;
            r.IntSubType = sub;
            r.s = {s0, s1};
            r.P = {p, p};
            r.EdgePos = pos;
        };
        using enum TIntersectionType;
        // Pairs of ends come before single ends, or a shared corner would be classed as a mere
        // touch. A snapped meeting returns the given end point itself, not the computed one. For A
        // (0,0), B (10,0), C (4,0), D (4,5), dA is 4 and dC is 0: intSingle 3 at C, with D on the
        // inner side.
        if (nearC && nearB)
            set(intVertex, 1, LAB, 0, B, side(crossD));
        else if (nearD && nearA)
            set(intVertex, 2, 0, LCD, A, side(crossC));
        else if (nearD && nearB)
            set(intVertex, 3, LAB, LCD, B, side(crossC));
        else if (nearC && nearA)
            set(intVertex, 4, 0, 0, A, side(crossD));
        else if (nearA)
            set(intSingle, 1, 0, dC, A, crossC > 0 ? TEdgePos::edgeCrossingLR : TEdgePos::edgeCrossingRL);
        else if (nearB)
            set(intSingle, 2, LAB, dC, B, crossD > 0 ? TEdgePos::edgeCrossingRL : TEdgePos::edgeCrossingLR);
        else if (nearC)
            set(intSingle, 3, dA, 0, C, side(crossD));
        else if (nearD)
            set(intSingle, 4, dA, LCD, D, side(crossC));
        else
            set(intSingle, 5, dA, dC, computed, crossC > 0 ? TEdgePos::edgeCrossingLR : TEdgePos::edgeCrossingRL);
        return r;
    }
    // Parallel: apart, or on one line.
    if (std::fabs(crossC) > 0.001 && std::fabs(crossD) > 0.001) {
        // IntType stays intNone, yet EdgePos still tells on which side the parallel segment lies.
        r.EdgePos = crossC > 0 ? TEdgePos::edgeInner : TEdgePos::edgeOuter;
        return r;
    }
    const double dC = (acx * abx + acy * aby) / LAB, dD = (adx * abx + ady * aby) / LAB;
    if (!(std::fabs(dD - dC) >= Tol))
        throw EGeometricError(TranslateText("Το ευθύγραμμο τμήμα έχει μηδενικό μήκος"));
    const int zC = Zone(dC, LAB), zD = Zone(dD, LAB);
    auto set = [&](TIntersectionType type, int32_t sub, double s0, double s1, const TVector2& p0, const TVector2& p1) {
        r.IntType = type;
        r.IntSubType = sub;
        r.s = {s0, s1};
        r.P = {p0, p1};
    };
    using enum TIntersectionType;
    if (dD > dC) {
        r.EdgePos = TEdgePos::edgeCoSame;
        // The tens digit is the zone of C, the units digit that of D. With A-B from 0 to 10 and
        // C-D from 4 to 15 the key is 24: the overlap runs from C to B, s = {4, 10}.
        switch (zC * 10 + zD) {
        // Only an end is shared, so s holds one distance along each segment, unlike the overlaps
        // below, where both are along A-B.
        case 1: set(intVertex, 2, 0, LCD, A, A); break;
        case 2: set(intCoSame, 5, 0, dD, A, D); break;
        case 3: set(intCoSame, 6, 0, LAB, A, B); break;
        case 4: set(intCoSame, 7, 0, LAB, A, B); break;
        case 12: set(intCoSame, 4, 0, LCD, A, D); break;
        case 13: set(intCoSame, 9, 0, LAB, A, B); break;
        case 14: set(intCoSame, 8, 0, LAB, A, B); break;
        case 22: set(intCoSame, 3, dC, dD, C, D); break;
        case 23: set(intCoSame, 2, dC, LAB, C, B); break;
        case 24: set(intCoSame, 1, dC, LAB, C, B); break;
        case 34: set(intVertex, 1, LAB, 0, B, B); break;
        // The fresh result also takes back the EdgePos set before the switch.
        default: r = NoMeeting(LAB, LCD); break;  // both ends in one zone: no meeting
        }
    } else {
        r.EdgePos = TEdgePos::edgeCoDiff;
        // D is now the lower end, so its zone leads the key. The overlap is listed in the
        // direction of C-D: C at 15 and D at 4 give 24, s = {10, 4}, from B to D.
        switch (zD * 10 + zC) {
        case 1: set(intVertex, 4, 0, 0, A, A); break;
        case 2: set(intCoDiff, 1, dC, 0, C, A); break;
        case 3: set(intCoDiff, 6, LAB, 0, B, A); break;
        case 4: set(intCoDiff, 7, LAB, 0, B, A); break;
        case 12: set(intCoDiff, 2, dC, 0, C, A); break;
        case 13: set(intCoDiff, 9, LAB, 0, B, A); break;
        case 14: set(intCoDiff, 8, LAB, 0, B, A); break;
        case 22: set(intCoDiff, 3, dC, dD, C, D); break;
        case 23: set(intCoDiff, 4, LAB, dD, B, D); break;
        case 24: set(intCoDiff, 5, LAB, dD, B, D); break;
        case 34: set(intVertex, 3, LAB, LCD, B, B); break;
        default: r = NoMeeting(LAB, LCD); break;
        }
    }
    return r;
}

std::string PointText(const TVector2& p, int32_t Digits)
{
    Digits = std::clamp(Digits, 0, 18);
    auto one = [Digits](double v) -> std::string {
        if (std::isnan(v))
            return "NaN";
        char buffer[64];
        // At most 12 significant digits, then the decimals asked.
        std::snprintf(buffer, sizeof buffer, "%.11e", v);
        // Reading the rounded text back drops the digits beyond the twelfth: 1234567.891234 with 7
        // decimals prints as 1234567.8912300.
        const double rounded = std::strtod(buffer, nullptr);
        if (std::isfinite(rounded) && std::fabs(rounded) < 1e12) {
            std::snprintf(buffer, sizeof buffer, "%.*f", Digits, rounded);
            return buffer;
        }
        // Magnitudes from 1e12 up, and infinities, which CheckFinite may pass in, are not written
        // in fixed notation.
        std::snprintf(buffer, sizeof buffer, "%.11E", v);
        return buffer;
    };
    return "(" + one(p.X) + "," + one(p.Y) + ")";
}

int32_t CellIndex(double v, double Origin, double Size, int32_t Count)
{
    if (!(Size > 0) || Count <= 0)
        return 0;
    // The range is checked on the double, because converting an out-of-range value to int32_t is
    // undefined. With Origin 0, Size 10 and Count 5, 23 gives 2, -3 gives 0 and 50 gives 4.
    const double f = std::floor((v - Origin) / Size);
    if (!(f >= 0))
        return 0;
    if (f >= Count - 1)
        return Count - 1;
    return static_cast<int32_t>(f);
}

}  // namespace vialtro::parcels
