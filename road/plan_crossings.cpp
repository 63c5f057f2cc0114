/*
 * Finds plan crossings: of clothoids with arcs, straights and each other, and of a road's parallel
 * line with a straight, a clothoid, an arc or another parallel line. The clothoid searches throw a
 * point back and forth between the two elements by projection until its two feet meet. Most
 * parallel line searches step along the other element and compare the point's signed distance from
 * the road's axis with the line's offset at that station. No state is kept between calls. Output
 * points may hold the last trial after a failure, so the returned bool or Undefined decides
 * whether they count.
 */
#include "road/plan_crossings.h"

#include "core/beep.h"
#include "core/log.h"
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>
#include <utility>

namespace vialtro {

namespace {

TRealPoint ClothPoint(const KlothItemType& item, double s)
{
    TRealPoint p;
    KlothItemPointAt(s, item, p.xi, p.yi);
    return p;
}

// The angle is in degrees and may exceed 360. The clothoid projection also uses it to lay out a
// second point on a normal.
TRealPoint ArcPoint(TRealPoint c, double r, double angle)
{
    const double a = DegToRad(angle);
    return {c.xi + r * std::cos(a), c.yi + r * std::sin(a)};
}

// The reversing step: back a quarter at a change of sign, back a half when
// the gap grows.
void ReverseStep(double e, double& prev, double& h, bool signTest = true)
{
    // The step shrinks at each turn, so the search closes in on the zero. With h = 1, a gap going
    // from 2 to -1 gives h = -0.25, and one going from 2 to 3 gives h = -0.5. A gap that shrinks
    // with the same sign leaves h alone.
    if (signTest && prev * e < 0)
        h = -h / 4;
    else if (std::fabs(e) > std::fabs(prev))
        h = -h / 2;
    prev = e;
}

// A fixed width with the side of the line.
double FixedWidth(double platos, const TParLine& line) { return line.ID < 0 ? -std::fabs(platos) : std::fabs(platos); }

// The line's offset at the station, or the fixed one.
double WidthAt(const TParLine& line, double station, double platos)
{
    if (platos != Undefined)
        return FixedWidth(platos, line);
    // A line without an offset at the station yields Undefined, which the callers test before they
    // form a gap from it.
    double w = 0;
    TRealPoint p;
    return line.GetWidthXYAtXth(station, w, p) ? w : Undefined;
}

// The point of the line at the station (perpendicular to its road's axis at
// the fixed width when one is given); false when the line has none there.
bool LinePoint(const TParLine& line, const TRoad& road, double station, double platos, TRealPoint& p, double& width)
{
    if (platos == Undefined)
        return line.GetWidthXYAtXth(station, width, p);
    width = FixedWidth(platos, line);
    // The old position in p goes into the axis call, so callers set p beforehand. A negative
    // koryfi means no point was found: p then stays as it was, though width is already set.
    double x = p.xi, y = p.yi;
    int koryfi = 0, element = 0;
    road.PointPerpToAxis(station, width, x, y, koryfi, element, 0);
    if (koryfi < 0)
        return false;
    p = {x, y};
    return true;
}

// The nearer end of the clothoid (the stop point on a tie).
TRealPoint NearerEnd(const KlothItemType& c, TRealPoint x)
{
    const TRealPoint start{c.Xstart, c.Ystart}, stop{c.XStop, c.YStop};
    return PointDistance(x, start) < PointDistance(x, stop) ? start : stop;
}

}  // namespace

// Projects along the radius, with angles in degrees and the arc running upwards from a1 to a2. It
// fails when the point sits on the centre, which has no direction, or when the direction misses
// the arc by more than 0.001 degrees.
bool ProjectPointOnCycleArc(TRealPoint aPoint, TRealPoint c1, double r1, double a1, double a2, TRealPoint& P)
{
    double b = AngleOfVector(aPoint.xi - c1.xi, aPoint.yi - c1.yi);
    if (b == NoDirection)
        return false;
    while (a2 < a1)
        a2 += 360;
    // Brings b into the turn that starts at a1. For an arc from 350 to 20, a2 has become 380; a
    // direction of 10 turns into 370 and lies on the arc, while 30 turns into 390 and is rejected.
    while (b < a1 - 0.001)
        b += 360;
    while (b - 360 >= a1 - 0.001)
        b -= 360;
    if (b > a2 + 0.001)
        return false;
    P = ArcPoint(c1, r1, b);
    return true;
}

// Looks for the length s at which the direction to the point is square to the clothoid's tangent.
// When s leaves LenStart..LenStop it returns false at once and distOnKloth keeps its old value.
bool ProjectPointOnCloth(TRealPoint aPoint, const KlothItemType& c, TRealPoint& P, double& distOnKloth)
{
    double fx = 0, fy = 0;
    PerpFootOnLineXY(c.XstartL, c.YstartL, c.XStopL, c.YStopL, aPoint.xi, aPoint.yi, fx, fy);
    double s = Distance2D(c.XstartL, c.YstartL, fx, fy);
    // A first guess slightly past the end is pulled back onto the curve: with LenStop = 50, a
    // guess of 60 becomes 49.9, while 80 is left as it is.
    if (s > c.LenStop - 0.1 && s < 1.5 * c.LenStop)
        s = c.LenStop - 0.1;
    P = {fx, fy};
    double d = 0;
    bool ended = false;
    for (int it = 0; it < 100; ++it) {
        P = ClothPoint(c, s);
        // The tangent direction comes from a second point 0.001 further along the curve.
        const TRealPoint Q = ClothPoint(c, s + 0.001);
        const double g = AngleOfVector(Q.xi - P.xi, Q.yi - P.yi);
        const double h = AngleDifference(g, AngleOfVector(aPoint.xi - P.xi, aPoint.yi - P.yi));
        const TRealPoint N = ArcPoint(P, 100, g + 90);
        // The distance is taken from the normal at P, so it measures how far the point lies ahead
        // or behind along the tangent. An angle h under 90 means ahead, and s grows by that
        // distance.
        d = SignedDistToLineXY(P.xi, P.yi, N.xi, N.yi, aPoint.xi, aPoint.yi);
        s += h < 90 ? std::fabs(d) : -std::fabs(d);
        if (s < c.LenStart || s > c.LenStop)
            return false;
        if (std::fabs(h - 90) < 0.001) {
            P = ClothPoint(c, s);
            ended = it < 99;
            break;
        }
    }
    distOnKloth = s;
    // A search that used up its rounds still counts when the last step was under 0.01.
    return ended || std::fabs(d) < 0.01;
}

bool ProjectPointOnCloth(TRealPoint aPoint, const KlothItemType& params, TRealPoint& P)
{
    double s = 0;
    return ProjectPointOnCloth(aPoint, params, P, s);
}

bool FindClothCrossCycle(const KlothItemType& c, TRealPoint c1, double r1, double a1, double a2, TRealPoint& P,
                         double& lCross)
{
    TRealPoint x0;
    bool onCloth = false, onArc = false;
    SegmentsIntersection({c.Xstart, c.Ystart}, {c.XStop, c.YStop}, ArcPoint(c1, r1, a1), ArcPoint(c1, r1, a2), x0,
                         onCloth, onArc);
    // One hit is enough, as the curves bulge away from their chords and can cross where one of the
    // chords falls short.
    if (!onCloth && !onArc)
        return false;
    TRealPoint X;
    if (!ProjectPointOnCycleArc(x0, c1, r1, a1, a2, X)) {
        P = x0;
        return false;
    }
    // X lies on the arc: the next projection is on the clothoid.
    bool onArcNow = true;
    double d = 1e100;
    TRealPoint last = X;
    for (int it = 1; it <= 100; ++it) {
        TRealPoint Y;
        // lCross changes on the clothoid's turns alone. If the final foot is on the arc, lCross
        // belongs to the clothoid foot before it, which is less than the tolerance away.
        const bool ok = onArcNow ? ProjectPointOnCloth(X, c, Y, lCross) : ProjectPointOnCycleArc(X, c1, r1, a1, a2, Y);
        if (!ok)
            continue;
        d = PointDistance(X, Y);
        last = Y;
        if (d < 1e-4) {
            P = Y;
            return true;
        }
        if (d > 99999)
            return false;
        X = Y;
        onArcNow = !onArcNow;
    }
    // Curves that come close without touching settle at a gap above zero and fail here; slow
    // convergence under 0.001 is accepted.
    if (d < 0.001) {
        P = last;
        return true;
    }
    return false;
}

bool FindClothCrossCloth(const KlothItemType& c1, const KlothItemType& c2, TRealPoint& P, double& lCross1,
                         double& lCross2)
{
    TRealPoint x0;
    bool on1 = false, on2 = false;
    SegmentsIntersection({c1.Xstart, c1.Ystart}, {c1.XStop, c1.YStop}, {c2.Xstart, c2.Ystart}, {c2.XStop, c2.YStop}, x0,
                         on1, on2);
    // Stricter than the arc search: the crossing must lie on both chords.
    if (!on1 || !on2)
        return false;
    TRealPoint q1, q2;
    const bool ok1 = ProjectPointOnCloth(x0, c1, q1, lCross1);
    const bool ok2 = ProjectPointOnCloth(x0, c2, q2, lCross2);
    TRealPoint X;
    int current = 0;  // the curve X lies on
    if (ok1 && ok2) {
        // Starts from the foot farther from the chords' crossing, and current records its curve so
        // that the first projection goes to the other one.
        const bool first = PointDistance(q1, x0) > PointDistance(q2, x0);
        X = first ? q1 : q2;
        current = first ? 1 : 2;
    } else if (ok1 || ok2) {
        X = ok1 ? q1 : q2;
        current = ok1 ? 1 : 2;
    } else {
        P = x0;
        return false;
    }
    double d = 1e100;
    TRealPoint last = X;
    for (int it = 1; it <= 100; ++it) {
        const KlothItemType& other = current == 1 ? c2 : c1;
        double& l = current == 1 ? lCross2 : lCross1;
        TRealPoint Y;
        if (!ProjectPointOnCloth(X, other, Y, l)) {
            // In the first two rounds a missed projection restarts from the nearer end of the
            // other curve, so current changes too: 3 - 1 = 2 and 3 - 2 = 1. From the third round
            // on a miss ends the search.
            if (it >= 3)
                return false;
            X = NearerEnd(other, X);
            current = 3 - current;
            continue;
        }
        d = PointDistance(X, Y);
        last = Y;
        if (d < 1e-4) {
            P = Y;
            return true;
        }
        if (d > 99999)
            return false;
        X = Y;
        current = 3 - current;
    }
    if (d < 0.001) {
        P = last;
        return true;
    }
    return false;
}

namespace {

// Projects X onto the clothoid and that foot back onto the segment until the two feet meet; the
// result is the foot on the segment. With opt the search starts at P1 itself and uses the tighter
// tolerance.
bool LineCrossCloth(TRealPoint P1, TRealPoint P2, const KlothItemType& c, TRealPoint& P, double& lCross, bool opt)
{
    TRealPoint A = P1, B = P2;
    TRealPoint X = A;
    if (!opt) {
        // The chord between the feet of the segment's ends approximates the stretch of curve
        // concerned, so its crossing with the segment is a closer start than A.
        TRealPoint q1, q2;
        if (!ProjectPointOnCloth(A, c, q1))
            q1 = NearerEnd(c, A);
        if (!ProjectPointOnCloth(B, c, q2))
            q2 = NearerEnd(c, B);
        TRealPoint crossing;
        bool onChord = false, onSegment = false;
        if (SegmentsIntersection(q1, q2, A, B, crossing, onChord, onSegment))
            X = crossing;
    }
    const double tolerance = opt ? 1e-4 : 4e-4;
    TRealPoint M = A;
    int lateFailures = 0;
    for (int it = 1; it <= 1000; ++it) {
        TRealPoint C;
        if (ProjectPointOnCloth(X, c, C, lCross)) {
            P = C;
            TRealPoint F;
            if (PerpFootOnSegment(A, B, C, F) != Undefined) {
                if (PointDistance(C, F) < tolerance) {
                    P = F;
                    if (it > 100)
                        SystemBeep();
                    return true;
                }
                X = F;
            }
            continue;
        }
        // During the first four rounds a miss moves the start one unit from A towards B: from
        // (0,0) to (10,0) the trials are (1,0), then (2,0). Later misses try the other end, then
        // the middle, then give up.
        if (it <= 4) {
            const double len = PointDistance(M, B);
            if (len > 0)
                M = {M.xi + (B.xi - M.xi) / len, M.yi + (B.yi - M.yi) / len};
            X = M;
        } else if (++lateFailures == 1) {
            std::swap(A, B);
            X = A;
        } else if (lateFailures == 2) {
            X = {(A.xi + B.xi) / 2, (A.yi + B.yi) / 2};
        } else {
            return false;
        }
    }
    if (!opt)
        SystemBeep();
    return false;
}

}  // namespace

bool FindLineCrossCloth(TRealPoint P1, TRealPoint P2, const KlothItemType& params, TRealPoint& P, double& lCross)
{
    return LineCrossCloth(P1, P2, params, P, lCross, false);
}

bool FindLineCrossCloth(TRealPoint P1, TRealPoint P2, const KlothItemType& params, TRealPoint& P)
{
    double l = 0;
    return LineCrossCloth(P1, P2, params, P, l, false);
}

// The order of P1 and P2 matters here, since the search begins at P1.
bool FindLineCrossCloth_Opt(TRealPoint P1, TRealPoint P2, const KlothItemType& params, TRealPoint& P,
                            double& lCross)
{
    return LineCrossCloth(P1, P2, params, P, lCross, true);
}

// Repeats station, line point, foot on the straight, station of the foot, until the line point is
// within 1e-4 of the straight. The returned station is that of the foot.
double FindParlineCrossLine(const TParLine& line, double X1, double Y1, double X2, double Y2, double& Xc, double& Yc,
                            double)
{
    Xc = Yc = 0;
    const TRoad* road = line.Road();
    if (!road)
        return Undefined;
    const double s1 = road->KmPosOfPoint(TRealPoint{X1, Y1});
    const double s2 = road->KmPosOfPoint(TRealPoint{X2, Y2});
    if (s1 < 0 && s2 < 0)
        return Undefined;
    double f = s1 >= 0 && s2 >= 0 ? (s1 + s2) / 2 : (s1 >= 0 ? s1 : s2);
    // Points on both sides of a closed road's start: around the end, when
    // both stations are there to compare.
    const double end = road->EndXth();
    if (s1 >= 0 && s2 >= 0 && std::fabs(s1 - s2) > end / 2) {
        // With an end of 1000, stations 980 and 10 give (1010 + 980) / 2 = 995 rather than 495.
        // Stations 980 and 40 give 1010, which wraps to 10.
        const double a = std::min(s1, s2) + end, b = std::max(s1, s2);
        f = (a + b) / 2;
        if (f > end)
            f -= end;
    }
    TRealPoint Z{0, 0};
    double g = Undefined;
    for (int it = 0; it < 1000; ++it) {
        double w = 0;
        line.GetWidthXYAtXth(f, w, Z);
        double gx = 0, gy = 0;
        const double h = PerpFootOnLineXY(X1, Y1, X2, Y2, Z.xi, Z.yi, gx, gy);
        g = road->KmPosOfPoint(TRealPoint{gx, gy});
        if (std::fabs(h) < 1e-4) {
            Xc = Z.xi;
            Yc = Z.yi;
            return g;
        }
        if (g == Undefined)
            break;
        f = g;
    }
    Xc = Z.xi;
    Yc = Z.yi;
    return Undefined;
}

double FindParlineCrossLine(const TParLine& line, TRealPoint P1, TRealPoint P2, TRealPoint& Pt, double srcPlatos)
{
    return FindParlineCrossLine(line, P1.xi, P1.yi, P2.xi, P2.yi, Pt.xi, Pt.yi, srcPlatos);
}

// Returns the length along the clothoid at the crossing. The search steps by a quarter of the
// clothoid's length, from LenStart forwards when FirstKloth is set and from LenStop backwards
// otherwise.
double FindParlineCrossCloth(const TParLine& line, const KlothItemType& c, TRealPoint& P, double)
{
    if (c.LenStart == c.LenStop) {
        P = {0, 0};
        return Undefined;
    }
    const TRoad* road = line.Road();
    if (!road)
        return Undefined;
    const double span = std::fabs(c.LenStop - c.LenStart) / 4;
    double t = c.FirstKloth ? c.LenStart : c.LenStop;
    double h = c.FirstKloth ? span : -span;
    auto gap = [&](double at, double& e) {
        P = ClothPoint(c, at);
        double dist = 0;
        const double s = road->KmPosOfPoint(P, dist);
        const double w = s == Undefined ? Undefined : WidthAt(line, s, Undefined);
        if (w == Undefined)
            return false;
        e = w - dist;
        return true;
    };
    double prev = 0;
    if (!gap(t, prev))
        return Undefined;
    for (int it = 0; it < 1000; ++it) {
        t += h;
        double e = 0;
        if (!gap(t, e))
            return Undefined;
        ReverseStep(e, prev, h);
        if (std::fabs(e) < 1e-8)
            return t;
    }
    return Undefined;
}

// Moves along dst until its point lies as far from src's axis as src itself does at that station.
// The result is a station on dst's road; Xc and Yc are also read, as the first position handed to
// LinePoint.
double FindParlineCrossXth(const TParLine* src, const TParLine* dst, double startXthDst, double& Xc, double& Yc,
                           double srcPlatos, double dstPlatos)
{
    if (!src || !dst || !src->Road() || !dst->Road())
        return Undefined;
    const TRoad& RS = *src->Road();
    const TRoad& RD = *dst->Road();
    double t = std::max(startXthDst, 0.001), h = 1;
    const double endD = RD.EndXth();
    // Too near the end for a full step, the search begins at the end and goes back: with an end of
    // 100, a start of 99.5 becomes 99.999 with a step of -0.5.
    if (t + 1 > endD - 0.001) {
        t = endD - 0.001;
        h = -0.5;
    }
    TRealPoint Z{Xc, Yc};
    double wD = 0;
    if (!LinePoint(*dst, RD, t, dstPlatos, Z, wD))
        return Undefined;
    t = RD.KmPosOfPoint(Z);
    if (t == Undefined)
        return Undefined;
    double dist = 0;
    if (RS.KmPosOfPoint(Z, dist) == Undefined)
        return Undefined;
    // A huge gap with the sign of dist stands in for a previous value, so the first real gap
    // cannot look like growth, yet a change of sign is still noticed.
    double prev = (dist < 0 ? -1.0 : 1.0) * 99999999;
    const TRoadPI* last = RD.iPI(-1);
    const double lastStation = last ? last->KKiloPos : endD;
    for (int it = 0; it < 300; ++it) {
        if (it > 0)
            t += h;
        if (t < 0) {
            h = std::fabs(h) / 2;
            t = h;
        }
        if (t > lastStation)
            t = lastStation - 0.001;
        if (!LinePoint(*dst, RD, t, dstPlatos, Z, wD))
            return Undefined;
        const double s = RS.KmPosOfPoint(Z, dist);
        const double wS = s == Undefined ? Undefined : WidthAt(*src, s, srcPlatos);
        if (wS == Undefined)
            return Undefined;
        Xc = Z.xi;
        Yc = Z.yi;
        ReverseStep(dist - wS, prev, h);
        if (std::fabs(prev) < 1e-8)
            return t;
    }
    return std::fabs(prev) < 0.001 ? t : Undefined;
}

// Same condition as FindParlineCrossXth, but with longer first steps and halving: an overshoot is
// undone instead of reversed.
double FindParlineCrossXth_Connected(const TParLine* src, const TParLine* dst, double startXthDst, double& Xc,
                                     double& Yc, double srcPlatos, double dstPlatos)
{
    if (!src || !dst || !src->Road() || !dst->Road())
        return Undefined;
    const TRoad& RS = *src->Road();
    const TRoad& RD = *dst->Road();
    double t = std::max(startXthDst, 0.001), h = 10;
    const double endD = RD.EndXth();
    if (t + 10 > endD - 0.001) {
        t = endD - 0.001;
        h = -5;
    }
    TRealPoint Z{Xc, Yc};
    double wD = 0;
    auto outside = [&](const char* what) {
        LogLine(what);
        Xc = Z.xi;
        Yc = Z.yi;
        return Undefined;
    };
    if (!LinePoint(*dst, RD, t, dstPlatos, Z, wD) || (t = RD.KmPosOfPoint(Z)) == Undefined)
        return outside("Nullno 0");
    double dist = 0;
    if (RS.KmPosOfPoint(Z, dist) == Undefined)
        return outside("Nullno 1");
    const double sg = dist < 0 ? -1.0 : 1.0;
    double prev = sg * 99999999;
    // At -1 the width test below can't be met. At 0.5 a point where dst's offset drops under 0.5
    // is treated as an overshoot, even without a change of sign.
    const double m = std::abs(dst->ID) == 240 || std::fabs(wD) < 0.5 ? -1 : 0.5;
    const TRoadPI* last = RD.iPI(-1);
    const double lastStation = last ? last->KKiloPos : endD;
    bool early = false;
    for (int it = 0; it < 300; ++it) {
        if (it > 0)
            t += h;
        if (t < 0) {
            h = std::fabs(h) / 2;
            t = h;
            prev = sg * 99999999;
        }
        // Turns back inside the road: with the last station at 200 and h = 10, h becomes -5 and t
        // 194.999. Resetting prev makes the next gap a fresh start, not compared with one from
        // before the jump.
        if (t > lastStation) {
            h = -std::fabs(h) / 2;
            t = lastStation - 0.001 + h;
            prev = sg * 99999999;
        }
        if (!LinePoint(*dst, RD, t, dstPlatos, Z, wD))
            return outside("Nullno 2");
        const double s = RS.KmPosOfPoint(Z, dist);
        const double w = s == Undefined ? Undefined : WidthAt(*src, s, srcPlatos);
        if (w == Undefined)
            return outside("Nullno 2");
        const double e = w - dist;
        // From t = 50 with h = 10, a change of sign at 60 returns t to 50 and sets h to 5, so 55
        // is next. prev keeps the gap at 50, the side the search still stands on.
        if (std::fabs(prev) < 99999999 && (prev * e < 0 || m > std::fabs(wD))) {
            t -= h;
            h /= 2;
        } else {
            if (std::fabs(e) > std::fabs(prev))
                h = -h / 2;
            prev = e;
        }
        if (std::fabs(prev) < 1e-6) {
            early = true;
            break;
        }
    }
    Xc = Z.xi;
    Yc = Z.yi;
    return early || std::fabs(prev) < 0.001 ? t : Undefined;
}

// Searches by angle, in degrees, from the middle of the arc: A1 = 350 and A2 = 20 start at (350 +
// 380) / 2 = 365. The returned angle can therefore exceed 360.
double FindParlineCrossArc(const TParLine* src, double R, double A1, double A2, TRealPoint Center, TRealPoint& Pc,
                           double srcPlatos)
{
    if (!src || !src->Road())
        return Undefined;
    const TRoad& road = *src->Road();
    double t = (A1 + (A1 > A2 ? A2 + 360 : A2)) / 2, h = 1;
    auto gap = [&](double& e) {
        Pc = ArcPoint(Center, R, t);
        double dist = 0;
        const double s = road.KmPosOfPoint(Pc, dist);
        const double w = s == Undefined ? Undefined : WidthAt(*src, s, srcPlatos);
        if (w == Undefined)
            return false;
        e = w - dist;
        return true;
    };
    double prev = 0;
    if (!gap(prev)) {
        LogLine("Nullno 1");
        return Undefined;
    }
    for (int it = 0; it < 300; ++it) {
        t += h;
        double e = 0;
        if (!gap(e)) {
            LogLine("Nullno 2");
            return Undefined;
        }
        // The first step ignores a change of sign and turns only if the gap grew.
        ReverseStep(e, prev, h, it > 0);
        if (std::fabs(e) < 1e-8)
            return t;
    }
    return std::fabs(prev) < 0.001 ? t : Undefined;
}

}  // namespace vialtro
