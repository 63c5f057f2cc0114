/*
 * Computes directions, distances, feet of perpendiculars, intersections, offsets and containment
 * tests on plain doubles. The angle functions build on AngleOfVector and the two normalisers, and
 * AngleDifference expects angles already reduced to one turn. The perpendicular-foot functions
 * share FootOnLine and FootWithinSegment, and the quad and polygon tests share EvenOddInside. Each
 * call depends on its arguments alone, so no order of calls is needed. Tolerances are fixed per
 * routine and differ between them, so one nearly degenerate input can count as vertical or
 * parallel in one routine and not in another.
 */
#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

// v moved by whole turns into [lo, lo + 360), the value repeated steps of 360
// give: for moderate magnitudes every step is exact, so one jump of k turns
// lands on the same double.
double IntoTurnFrom(double v, double lo)
{
    // The jump is taken only when more than two turns away, so nearer values go through the exact
    // steps below. With lo = 0, v = 1000 has floor(1000 / 360) = 2 and becomes 280.
    if (std::abs(v - lo) > 720.0)
        v -= 360.0 * std::floor((v - lo) / 360.0);
    // After the jump at most a rounding error of a step is left. The cap of four ends the loop
    // even for a magnitude so large that adding 360 no longer changes it.
    for (int i = 0; i < 4 && v < lo; ++i)
        v += 360.0;
    for (int i = 0; i < 4 && v >= lo + 360.0; ++i)
        v -= 360.0;
    return v;
}

double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// The foot on the infinite line and the signed distance, for a line of
// nonzero length len with direction (dx, dy) through (x1, y1).
double FootOnLine(double x1, double y1, double dx, double dy, double len, double px, double py, double& fx,
                  double& fy)
{
    // The cross product over the length, positive to the right of the line. For (0,0) to (10,0)
    // and p = (3,4), g = (0 * 3 - 10 * 4) / 10 = -4, and stepping back along the normal gives the
    // foot (3,0).
    const double g = (dy * (px - x1) - dx * (py - y1)) / len;
    fx = px - dy * g / len;
    fy = py + dx * g / len;
    return g;
}

// Whether the foot of p lies between the two ends of the segment.
bool FootWithinSegment(double x1, double y1, double x2, double y2, double dx, double dy, double px, double py)
{
    // h is the position of p along the segment, scaled by its length. The offsets from the two
    // ends have opposite signs between them: on (0,0) to (10,0), px = 3 gives 30 * -70 < 0, while
    // px = 12 gives 120 * 20 > 0. The small positive limit lets a foot exactly on an end pass
    // despite rounding.
    const double h = dx * px + dy * py;
    return (h - dx * x1 - dy * y1) * (h - dx * x2 - dy * y2) < 1e-6;
}

bool EvenOddInside(double px, double py, const double* xs, const double* ys, std::size_t n)
{
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        // The last vertex is joined to the first here, so callers need not repeat it.
        const std::size_t j = (i + 1 == n) ? 0 : i + 1;
        const double yi = ys[i], yj = ys[j];
        // Counts the edges that cross the horizontal through p to its left. Each edge includes its
        // upper end and leaves out its lower one, so a vertex passed by the outline is not counted
        // twice. A horizontal edge fails both height tests, which also keeps yj - yi from being
        // zero in the division.
        if (((py > yi && py <= yj) || (py > yj && py <= yi)) && px > xs[i] + (py - yi) / (yj - yi) * (xs[j] - xs[i]))
            inside = !inside;
    }
    return inside;
}

}  // namespace

// ---- Angles and directions ----

double AngleOfVector(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return NoDirection;
    if (dx == 0.0)
        return dy > 0 ? 90.0 : 270.0;
    // atan covers only -90 to 90, so the left half-plane is turned by 180 and a negative result
    // raised by 360: (-1,-1) gives 45 + 180 = 225 and (1,-1) gives -45 + 360 = 315.
    double r = std::atan(dy / dx) * DegPerRad;
    if (dx < 0)
        r += 180.0;
    if (r < 0)
        r += 360.0;
    // A tiny negative angle rounds up to 360 when raised.
    if (r >= 360.0)
        r -= 360.0;
    return r;
}

double PointBearing(TRealPoint p1, TRealPoint p2) { return AngleOfVector(p2.xi - p1.xi, p2.yi - p1.yi); }

// NoDirection is a whole number of turns and comes out as 0, so test for it before normalising.
double NormalizeAngle360(double a)
{
    // An angle in range is what fmod gives back (-0 too).
    if (a >= 0 && a < 360.0)
        return a;
    if (!std::isfinite(a))
        return std::numeric_limits<double>::quiet_NaN();
    // fmod is exact, as every step of 360 would be.
    a = std::fmod(a, 360.0);
    // After fmod at most one step is due: -30 becomes 330. The second loop must follow the first,
    // because a tiny negative angle plus 360 rounds to 360 itself and has to drop to 0.
    while (a < 0)
        a += 360.0;
    while (a >= 360.0)
        a -= 360.0;
    return a;
}

double NormalizeAngle180(double a)
{
    if (!std::isfinite(a))
        return std::numeric_limits<double>::quiet_NaN();
    // fmod keeps the sign of a, leaving a value strictly between -360 and 360 for the steps below:
    // 190 becomes -170, -190 becomes 170, and 180 becomes -180 since the upper bound is excluded.
    a = std::fmod(a, 360.0);
    while (a >= 180.0)
        a -= 360.0;
    while (a < -180.0)
        a += 360.0;
    if (a >= 180.0)
        a -= 360.0;
    return a;
}

double AngleDifference(double a, double b)
{
    // The fold is made once, so both angles must lie in the same turn: 350 and 10 give 340, then
    // 20. Inputs more than 360 apart would give a negative result.
    const double d = std::abs(a - b);
    return d > 180.0 ? 360.0 - d : d;
}

double DirectionDifference(double a, double b) { return AngleDifference(a, b); }

double LineAngleDifference(double a, double b)
{
    // A line has two opposite directions, so b is also tried reversed and the smaller difference
    // wins. For a = 10 and b = 170 the differences are 160 and, against 350, 20.
    return std::min(AngleDifference(a, b), AngleDifference(a, NormalizeAngle360(b + 180.0)));
}

// The order of arguments matters: MidAngle(350, 10) is 0, the bisector, but MidAngle(10, 350) is
// 20. Pass as a the side from which b is reached counter-clockwise.
double MidAngle(double a, double b) { return NormalizeAngle360(a + AngleDifference(a, b) / 2); }

int TurnDirection(double a, double b)
{
    // A gap of 180 or more means the shorter way passes through 0, which reverses the plain
    // comparison: a = 350 and b = 10 give -1, as b is 20 degrees counter-clockwise. At exactly 180
    // the larger angle decides, so swapping the arguments swaps the sign.
    if (std::abs(b - a) >= 180.0)
        return a >= b ? -1 : 1;
    return a < b ? -1 : 1;
}

// Negative when b lies counter-clockwise of a, the reverse of the usual sign: 10 and 50 give -40.
double SignedAngleDifference(double a, double b) { return TurnDirection(a, b) * AngleDifference(a, b); }

double TurnDirectionAt(TRealPoint p1, TRealPoint p2, TRealPoint p3)
{
    // Both bearings point into p2. Going (0,0), (10,0), (10,10), they are 0 and 270, which gives
    // +1 for this left turn; with (10,-10) as the last point they are 0 and 90, giving -1. On a
    // straight run they are 180 apart and the sign depends on the bearing, so it tells nothing
    // about a turn.
    return TurnDirection(PointBearing(p1, p2), PointBearing(p3, p2));
}

double AngleAtVertexXY(double x1, double y1, double vx, double vy, double x2, double y2)
{
    // The vertex must differ from both points, since AngleDifference would take NoDirection as an
    // ordinary number and leave the 0 to 180 range.
    return AngleDifference(AngleOfVector(x1 - vx, y1 - vy), AngleOfVector(x2 - vx, y2 - vy));
}

double AngleAtVertex(TRealPoint p1, TRealPoint v, TRealPoint p2)
{
    return AngleAtVertexXY(p1.xi, p1.yi, v.xi, v.yi, p2.xi, p2.yi);
}

bool AngleBetween(double end, double start, double a)
{
    // Both angles are moved into the turn that begins at start, so a sweep through 0 needs no
    // special case: start 350, end 10 and a = 5 become 350, 370 and 365. When end equals start the
    // sweep is empty and the result is false.
    end = IntoTurnFrom(end, start);
    a = IntoTurnFrom(a, start);
    return start < a && a < end;
}

bool AngleBetweenTol(double end, double start, double a)
{
    constexpr double slack = 0.001;
    end = IntoTurnFrom(end, start);
    // The turn for a begins at start - slack. Based on start itself, an angle a hair below start
    // would jump almost a full turn ahead and miss the slack that should admit it.
    a = IntoTurnFrom(a, start - slack);
    return a >= start - slack && a < end + slack;
}

bool AngleNearerToSum(double a, double b, double c)
{
    a = NormalizeAngle360(a);
    b = NormalizeAngle360(b);
    c = NormalizeAngle360(c);
    // A difference within 1e-10 below zero is taken as rounding and stays near 0; wrapping it
    // would put it near 360 and spoil the plain comparison at the end. For a = 130, b = 90, c = 40
    // the candidates are 50 and 130, so the result is true.
    double e = b - c;
    if (e < -1e-10)
        e += 360.0;
    double s = b + c;
    if (s >= 360.0)
        s -= 360.0;
    return std::abs(a - e) > std::abs(a - s);
}

double SafeArcSin(double a, double b)
{
    if (std::abs(b) < 1e-5)
        return 0.0;
    // asin is undefined beyond 1, so such ratios are cut off here. The value is positive whatever
    // the signs of a and b.
    if (std::abs(a) > std::abs(b))
        return Pi / 2;
    return std::asin(a / b);
}

double TriangleAngle(double a, double b, double c)
{
    // Sides a and b must not be zero. Sides 3, 4 and 5 give (9 + 16 - 25) / 24 = 0 and so pi / 2.
    // Lengths that break the triangle rule by more than the rounding margin below reach acos
    // unchanged and give NaN.
    double v = (a * a + b * b - c * c) / (2 * a * b);
    // Rounding can push a flat triangle just past +-1.
    if (v > 1.0 && v < 1.0 + 1e-12)
        v = 1.0;
    else if (v < -1.0 && v > -1.0 - 1e-12)
        v = -1.0;
    return std::acos(v);
}

// The angle is in radians, matching TriangleAngle and unlike the direction routines: 3, 4 and pi /
// 2 give 5.
double TriangleSide(double a, double b, double gamma) { return std::sqrt(a * a + b * b - 2 * a * b * std::cos(gamma)); }

// ---- Points and distances ----

double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TRealPoint PolarPoint(TRealPoint p, double d, double a)
{
    TRealPoint r;
    PolarPointXY(p.xi, p.yi, d, a, r.xi, r.yi);
    return r;
}

void PolarPointXY(double px, double py, double d, double a, double& x, double& y)
{
    const double r = DegToRad(a);
    x = px + d * std::cos(r);
    y = py + d * std::sin(r);
}

void LerpPoint(double x1, double y1, double x2, double y2, double tx, double ty, double& x, double& y)
{
    x = x1 + (x2 - x1) * tx;
    y = y1 + (y2 - y1) * ty;
}

void MirrorPoint(TRealPoint& p, TRealPoint q) { MirrorPointXY(p.xi, p.yi, q.xi, q.yi); }

// The first point is the centre of the reflection and is overwritten by the image of the second: p
// = (1,1) and q = (0,0) turn p into (2,2).
void MirrorPointXY(double& px, double& py, double qx, double qy)
{
    px = 2 * px - qx;
    py = 2 * py - qy;
}

void ExtendSegmentBothWays(TRealPoint& p1, TRealPoint& p2) { ExtendSegmentBothWaysXY(p1.xi, p1.yi, p2.xi, p2.yi); }

void ExtendSegmentBothWaysXY(double& x1, double& y1, double& x2, double& y2)
{
    // The second end needs the first one's old value, which the next two lines overwrite. From 0
    // and 10 the ends become -10 and 20, three times the length.
    const double ox1 = x1, oy1 = y1;
    x1 = 2 * x1 - x2;
    y1 = 2 * y1 - y2;
    x2 = 2 * x2 - ox1;
    y2 = 2 * y2 - oy1;
}

void RotatePoint(double cx, double cy, double px, double py, double a, double& x, double& y)
{
    const double r = DegToRad(a);
    RotatePointSinCos(cx, cy, px, py, std::sin(r), std::cos(r), x, y);
}

// Takes the sine and cosine ready made, so one pair can serve many points. Both must belong to the
// same angle, otherwise the result is also scaled or skewed.
void RotatePointSinCos(double cx, double cy, double px, double py, double sina, double cosa, double& x, double& y)
{
    const double dx = px - cx, dy = py - cy;
    x = cx + dx * cosa - dy * sina;
    y = cy + dx * sina + dy * cosa;
}

bool PointsCoincide(TRealPoint p1, TRealPoint p2, double tol) { return PointsCoincideXY(p1.xi, p1.yi, p2.xi, p2.yi, tol); }

bool PointsCoincideXY(double x1, double y1, double x2, double y2, double tol)
{
    // The limit is inclusive, so a tolerance of 0 still accepts identical points; PointsNearXY is
    // strict and accepts nothing at 0.
    return tol >= std::max(std::abs(x2 - x1), std::abs(y2 - y1));
}

bool PointsNearXY(double x1, double y1, double x2, double y2, double tol)
{
    return tol > std::abs(x2 - x1) && tol > std::abs(y2 - y1);
}

double LineYAtX(double x1, double y1, double x2, double y2, double x)
{
    // A nearly vertical line has no usable slope, and the division below would blow up or fail.
    // Otherwise x may lie outside the two points, and the line is extended.
    if (std::abs(x2 - x1) <= 1e-4)
        return (y1 + y2) / 2;
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

// ---- Lines and segments ----

double SignedDistToLineXY(double x1, double y1, double x2, double y2, double px, double py)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0.0 && dy == 0.0)
        return Distance2D(x1, y1, px, py);
    return (dy * (px - x1) - dx * (py - y1)) / std::sqrt(dx * dx + dy * dy);
}

double SignedDistToSegmentXY(double x1, double y1, double x2, double y2, double px, double py)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0.0 && dy == 0.0)
        return Distance2D(x1, y1, px, py);
    const double len = std::sqrt(dx * dx + dy * dy);
    const double o = dx * (px - x1) + dy * (py - y1);
    const double c = dx * (px - x2) + dy * (py - y2);
    // o and c are the projections measured from the start and the end, with opposite signs between
    // them. The two other tests admit a foot up to 1e-6 in length beyond an end, so rounding does
    // not reject the end points.
    if (o * c < 0 || std::abs(o / len) < 1e-6 || std::abs(c / len) < 1e-6)
        return (dy * (px - x1) - dx * (py - y1)) / len;
    return Undefined;
}

bool PointOnSegmentXY(double x1, double y1, double x2, double y2, double px, double py, double tol)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double vx = px - x1, vy = py - y1;
    // The cross product is not divided by the length, so tol limits distance times segment length:
    // on a segment 10 long, 0.01 allows 0.001 of sideways distance.
    const double cross = dy * vx - vy * dx;
    if (cross < -tol || cross > tol)
        return false;
    double t;
    // Dividing by the larger component keeps the position t well conditioned. When neither
    // component is usable, t starts at 1 and grows with vx, so the point passes only if its x
    // matches the start.
    if (std::abs(dy) > std::abs(dx))
        t = vy / dy;
    else if (std::abs(dx) > tol)
        t = vx / dx;
    else
        t = std::abs(vx) + 1;
    return t >= 0 && t <= 1;
}

bool PointNearSegmentXY(double x1, double y1, double x2, double y2, double px, double py, double tol)
{
    // Checked first because a point just beyond an end has its foot off the segment, and the
    // distance below would then be Undefined.
    if (PointsNearXY(x1, y1, px, py, tol) || PointsNearXY(x2, y2, px, py, tol))
        return true;
    // Undefined has a magnitude of 98765, so a foot off the segment fails for any tolerance up to
    // that.
    return std::abs(SignedDistToSegmentXY(x1, y1, x2, y2, px, py)) < tol;
}

double PerpFootOnSegmentXY(double x1, double y1, double x2, double y2, double px, double py, double& fx,
                           double& fy)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::abs(dx) < 1e-5 && std::abs(dy) < 1e-5) {
        fx = x1;
        fy = y1;
        return Distance2D(x1, y1, px, py);
    }
    const double g = FootOnLine(x1, y1, dx, dy, std::sqrt(dx * dx + dy * dy), px, py, fx, fy);
    return FootWithinSegment(x1, y1, x2, y2, dx, dy, px, py) ? g : Undefined;
}

double PerpFootOnSegment(TRealPoint p1, TRealPoint p2, TRealPoint p, TRealPoint& foot)
{
    return PerpFootOnSegmentXY(p1.xi, p1.yi, p2.xi, p2.yi, p.xi, p.yi, foot.xi, foot.yi);
}

double PerpFootOnLineXY(double x1, double y1, double x2, double y2, double px, double py, double& fx, double& fy)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0.0 && dy == 0.0) {
        fx = x1;
        fy = y1;
        return Distance2D(x1, y1, px, py);
    }
    return FootOnLine(x1, y1, dx, dy, std::sqrt(dx * dx + dy * dy), px, py, fx, fy);
}

double PerpFootOnLine(TRealPoint p1, TRealPoint p2, TRealPoint p, TRealPoint& foot)
{
    return PerpFootOnLineXY(p1.xi, p1.yi, p2.xi, p2.yi, p.xi, p.yi, foot.xi, foot.yi);
}

double ProjectOnSegmentXY(double x1, double y1, double x2, double y2, double px, double py, double& dist,
                          double& fx, double& fy)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0.0 && dy == 0.0) {
        fx = x1;
        fy = y1;
        dist = Distance2D(x1, y1, px, py);
        return dist;
    }
    // For (0,0) to (10,0) and p = (12,3), dist is -3 and the foot (12,0), while the function
    // returns Undefined because the foot is past the end.
    dist = FootOnLine(x1, y1, dx, dy, std::sqrt(dx * dx + dy * dy), px, py, fx, fy);
    return FootWithinSegment(x1, y1, x2, y2, dx, dy, px, py) ? dist : Undefined;
}

double ProjectOnSegment(TRealPoint p1, TRealPoint p2, TRealPoint p, double& dist, TRealPoint& foot)
{
    return ProjectOnSegmentXY(p1.xi, p1.yi, p2.xi, p2.yi, p.xi, p.yi, dist, foot.xi, foot.yi);
}

bool SegmentsIntersectionXY(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                            double& x, double& y, bool& onFirst, bool& onSecond)
{
    // The outputs are cleared first, so a false result for parallel lines leaves the point at
    // (0,0) and both flags false.
    x = y = 0.0;
    onFirst = onSecond = false;
    const bool sloped1 = std::abs(x2 - x1) > 1e-4;
    const bool sloped2 = std::abs(x4 - x3) > 1e-4;
    double m1 = 0, c1 = 0, m2 = 0, c2 = 0;
    // Each line is put in the form y = m x + c. A segment with an x extent of 1e-4 or less is
    // treated as vertical instead, because its slope would be huge or undefined.
    if (sloped1) {
        m1 = (y2 - y1) / (x2 - x1);
        c1 = y1 + (y2 - y1) * x1 / (x1 - x2);
    }
    if (sloped2) {
        m2 = (y4 - y3) / (x4 - x3);
        c2 = y3 + (y4 - y3) * x3 / (x3 - x4);
    }
    if (sloped1 && sloped2) {
        // Lines of equal slope end here even when they lie on each other, so overlapping segments
        // on one line do not count as meeting.
        if (std::abs(m2 - m1) <= 1e-7)
            return false;
        // Lines y = x and y = 10 - x have m1 = 1, c1 = 0, m2 = -1 and c2 = 10, which gives x = 10
        // / 2 = 5 and y = 10 / 2 = 5.
        x = (c2 - c1) / (m1 - m2);
        y = (m1 * c2 - m2 * c1) / (m1 - m2);
        onFirst = (x - x1) * (x - x2) <= 0;
        onSecond = (x - x3) * (x - x4) <= 0;
    } else if (sloped2) {
        // The vertical segment stands at its mean x. Its own range is tested in y, since its x
        // values hardly differ.
        x = (x1 + x2) / 2;
        y = m2 * x + c2;
        onFirst = (y - y1) * (y - y2) <= 0;
        onSecond = (x - x3) * (x - x4) <= 0;
    } else if (sloped1) {
        x = (x3 + x4) / 2;
        y = m1 * x + c1;
        onFirst = (x - x1) * (x - x2) <= 0;
        onSecond = (y - y3) * (y - y4) <= 0;
    } else {
        return false;
    }
    // When the lines meet outside a segment the result is false, but x and y still hold the
    // meeting point and the flags tell which segment contains it.
    return onFirst && onSecond;
}

bool SegmentsIntersection(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, double& x, double& y,
                          bool& onFirst, bool& onSecond)
{
    return SegmentsIntersectionXY(p1.xi, p1.yi, p2.xi, p2.yi, p3.xi, p3.yi, p4.xi, p4.yi, x, y, onFirst, onSecond);
}

bool SegmentsIntersection(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, TRealPoint& point,
                          bool& onFirst, bool& onSecond)
{
    return SegmentsIntersectionXY(p1.xi, p1.yi, p2.xi, p2.yi, p3.xi, p3.yi, p4.xi, p4.yi, point.xi, point.yi,
                                  onFirst, onSecond);
}

bool SegmentsCrossXY(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                     double tol)
{
    // Boxes that only touch go on to the next test. Separate segments on one sloping line are
    // rejected here; their side products are about 0 and would pass with a positive tolerance.
    if (std::min(x1, x2) > std::max(x3, x4) || std::max(x1, x2) < std::min(x3, x4) ||
        std::min(y1, y2) > std::max(y3, y4) || std::max(y1, y2) < std::min(y3, y4))
        return false;
    // a2 x - b2 y + k2 is zero on the second line and has opposite signs on its two sides, so a
    // negative product means that the ends of the first segment lie on different sides. An end
    // exactly on the line gives 0, which counts only if tol is positive. The same is then asked
    // with the segments exchanged.
    const double a2 = y4 - y3, b2 = x4 - x3, k2 = (x4 - x3) * y3 - (y4 - y3) * x3;
    const double s21 = a2 * x1 - b2 * y1 + k2, s22 = a2 * x2 - b2 * y2 + k2;
    if (!(tol > s21 * s22))
        return false;
    const double a1 = y2 - y1, b1 = x2 - x1, k1 = (x2 - x1) * y1 - (y2 - y1) * x1;
    const double s13 = a1 * x3 - b1 * y3 + k1, s14 = a1 * x4 - b1 * y4 + k1;
    return tol > s13 * s14;
}

bool SegmentsCrossPointXY(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          double tol, double& x, double& y)
{
    const bool cross = SegmentsCrossXY(x1, y1, x2, y2, x3, y3, x4, y4, tol);
    const double l = (x4 - x3) * (y2 - y1) - (y4 - y3) * (x2 - x1);
    if (l != 0.0) {
        // The point is set whether or not the segments cross, so read the return value too. For
        // (0,0) to (10,0) and (5,-5) to (5,5), l = -100 and t = -50 / -100 = 0.5, giving (5,0).
        const double t = -((x3 - x1) * (y4 - y3) - (y3 - y1) * (x4 - x3)) / l;
        x = x1 + t * (x2 - x1);
        y = y1 + t * (y2 - y1);
    } else {
        x = y = Undefined;
    }
    return cross;
}

bool SegmentsCrossPoint(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, double tol, TRealPoint& point)
{
    return SegmentsCrossPointXY(p1.xi, p1.yi, p2.xi, p2.yi, p3.xi, p3.yi, p4.xi, p4.yi, tol, point.xi, point.yi);
}

bool LinesIntersection(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, TRealPoint& point)
{
    // The lines through p1-p2 and p3-p4 as p1 + t (p2 - p1); parallel within
    // 1e-9 of the cross product, they do not meet and the point stays.
    const double d = (p4.yi - p3.yi) * (p2.xi - p1.xi) - (p4.xi - p3.xi) * (p2.yi - p1.yi);
    if (std::fabs(d) <= 1e-9)
        return false;
    const double t = ((p4.xi - p3.xi) * (p1.yi - p3.yi) - (p4.yi - p3.yi) * (p1.xi - p3.xi)) / d;
    point.xi = p1.xi + t * (p2.xi - p1.xi);
    point.yi = p1.yi + t * (p2.yi - p1.yi);
    return true;
}

TRealPoint IntersectRays(TRealPoint p1, TRealPoint p2, double a1, double a2)
{
    TRealPoint r;
    // The helper segments are 1000 long, so the cross product is 1e6 times the sine of the angle
    // between the directions, and the midpoint is used only when they are parallel to about 1e-15.
    // Whole lines are intersected, so the point may lie behind p1 or p2.
    if (LinesIntersection(p1, PolarPoint(p1, 1000.0, a1), p2, PolarPoint(p2, 1000.0, a2), r))
        return r;
    return MidPoint(p1, p2);
}

bool IntersectPerpendicularsXY(double ax, double ay, double bx, double by, double ux, double uy, double vx,
                               double vy, double& x, double& y, double& t, double& den)
{
    constexpr double eps = 5e-7;
    den = 0.0;
    // Both lines pass through the shared point, so it is the answer without any division. den
    // stays 0 here although the result is true, so a zero den alone does not mean failure.
    if (ax == bx && ay == by && !(ux == 0.0 && uy == 0.0)) {
        t = 0.0;
        x = ax;
        y = ay;
        return true;
    }
    // The point b + t (vy, -vx), measured from a, must have a zero dot product with u. That
    // equation is divided by uy, or by ux when uy is too small, so the scale of den depends on the
    // branch. On failure x, y and t are left unset.
    if (std::abs(uy) > eps) {
        const double l = vx - vy * ux / uy;
        den = l;
        if (!(std::abs(l) > eps))
            return false;
        t = ((by - ay) + (bx - ax) * ux / uy) / l;
    } else if (std::abs(ux) > eps) {
        const double l = vy - vx * uy / ux;
        den = -l;
        if (!(std::abs(l) > eps))
            return false;
        // With a = (0,0), b = (10,10), u = (1,0) and v = (0,1), l = 1 and t = 10 / -1 = -10, and
        // the point is (0,10).
        t = ((bx - ax) + (by - ay) * uy / ux) / (-l);
    } else {
        return false;
    }
    x = bx + vy * t;
    y = by - vx * t;
    return true;
}

void OffsetSegmentXY(double x1, double y1, double x2, double y2, double d, double& ox1, double& oy1, double& ox2,
                     double& oy2)
{
    // For (0,0) to (10,0) and d = 2 the shift has direction -90, so both ends move to y = -2. A
    // zero-length segment gets NoDirection, which acts as 0 degrees here and shifts it the same
    // way.
    const double a = DegToRad(AngleOfVector(x2 - x1, y2 - y1) - 90.0);
    const double mx = d * std::cos(a), my = d * std::sin(a);
    ox1 = x1 + mx;
    oy1 = y1 + my;
    ox2 = x2 + mx;
    oy2 = y2 + my;
}

void OffsetSegment(TRealPoint p1, TRealPoint p2, double d, TRealPoint& q1, TRealPoint& q2)
{
    OffsetSegmentXY(p1.xi, p1.yi, p2.xi, p2.yi, d, q1.xi, q1.yi, q2.xi, q2.yi);
}

bool OffsetVertexXY(double x1, double y1, double x2, double y2, double x3, double y3, double d, double& x,
                    double& y)
{
    const double f = Distance2D(x1, y1, x2, y2);
    const double g = Distance2D(x2, y2, x3, y3);
    if (f == 0.0 && g == 0.0)
        return false;
    // With one neighbour on the vertex, the normal of the other segment alone decides the offset.
    // Both lengths are needed as divisors further down, so these cases must leave first.
    if (g == 0.0) {
        x = x2 + d * (y2 - y1) / f;
        y = y2 - d * (x2 - x1) / f;
        return true;
    }
    if (f == 0.0) {
        x = x2 + d * (y3 - y2) / g;
        y = y2 - d * (x3 - x2) / g;
        return true;
    }
    // The sum of the two unit normals to the right points along the bisector of the corner, and m
    // reduces it to unit length.
    const double nx = (y2 - y1) / f + (y3 - y2) / g;
    const double ny = -(x2 - x1) / f - (x3 - x2) / g;
    const double m = std::sqrt(nx * nx + ny * ny);
    // half is half the corner angle, folded into 0 to 180 so that its sine is not negative. The
    // distance along the bisector is d / sin(half), which grows as the corner sharpens. For (0,0),
    // (10,0), (10,10) and d = 1, half is 45 and the point (11,-1).
    double half = (AngleOfVector(x3 - x2, y3 - y2) - AngleOfVector(x1 - x2, y1 - y2)) / 2;
    while (half < 0)
        half += 360.0;
    if (half > 180.0)
        half = 360.0 - half;
    const double s = std::sin(DegToRad(half));
    // A polyline that doubles back on itself has no offset vertex.
    if (m == 0.0 || s == 0.0)
        return false;
    x = x2 + d / s * nx / m;
    y = y2 + d / s * ny / m;
    return true;
}

void PointOnLineAtDistXY(int mode, double d, double x1, double y1, double x2, double y2, double& x, double& y)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::abs(dx) > 1e-6) {
        const double k = dy / dx;
        // Turns the distance along the line into a step in x. For (0,0) to (3,4), d = 5 and mode
        // 1, k = 4/3 and the step is 5 / (5/3) = 3, so the point is (3,4); mode 2 gives (6,8). A
        // negative d goes backwards.
        const double step = Sign(dx) * d / std::sqrt(k * k + 1);
        x = (mode == 1 ? x1 : x2) + step;
        y = y2 + k * (x - x2);
        return;
    }
    x = x2;
    // When the two points nearly coincide there is no direction to follow, and the second point is
    // returned whatever d and mode are.
    if (std::abs(dy) > 1e-6)
        y = (mode == 1 ? y1 : y2) + Sign(dy) * d;
    else
        y = y2;
}

TRealPoint PointOnLineAtDist(int mode, double d, TRealPoint p1, TRealPoint p2)
{
    TRealPoint r;
    PointOnLineAtDistXY(mode, d, p1.xi, p1.yi, p2.xi, p2.yi, r.xi, r.yi);
    return r;
}

// ---- Areas ----

bool PointInTriangleXY(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double c1 = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
    const double c2 = (x3 - x2) * (py - y2) - (y3 - y2) * (px - x2);
    const double c3 = (x1 - x3) * (py - y3) - (y1 - y3) * (px - x3);
    // Either winding is accepted, but all three cross products must share a strict sign, so a
    // point on an edge is outside. Their sum is twice the signed area of the triangle.
    return (c1 > 0 && c2 > 0 && c3 > 0) || (c1 < 0 && c2 < 0 && c3 < 0);
}

bool PointInQuadXY(double px, double py, std::span<const double> xs, std::span<const double> ys)
{
    if (xs.size() < 4 || ys.size() < 4)
        return false;
    return EvenOddInside(px, py, xs.data(), ys.data(), 4);
}

bool PointInPolygonXY(double px, double py, std::span<const double> xs, std::span<const double> ys)
{
    // The shorter span sets the vertex count, so neither is read past its end; no vertices gives
    // false.
    return EvenOddInside(px, py, xs.data(), ys.data(), std::min(xs.size(), ys.size()));
}

bool PointInEllipseXY(double cx, double cy, double a, double b, double px, double py)
{
    // The axes are taken as parallel to x and y. A zero semi-axis makes the sum infinite or NaN,
    // and the comparison is then false.
    const double u = (px - cx) / a, v = (py - cy) / b;
    return u * u + v * v < 1;
}

// ---- Ellipses ----

bool EllipsePointXY(double rotation, double a, double b, double cx, double cy, double polar, double& x, double& y)
{
    if (a == 0.0 || b == 0.0) {
        x = y = 0.0;
        return false;
    }
    rotation = NormalizeAngle360(rotation);
    const double g = NormalizeAngle360(polar);
    const double h = std::tan(DegToRad(g));
    // Intersects the ray of slope h with the ellipse, so polar is the true angle seen from the
    // centre, before rotation, and not the ellipse parameter. With a = 4, b = 3 and 45 degrees, h
    // = 1, l = 5 and the point is (2.4, 2.4).
    const double l = std::sqrt(b * b + a * a * h * h);
    double lx = a * b / l, ly = a * b * h / l;
    // The root is positive, so the formula gives points with x >= 0, and the left half must be
    // mirrored. At 90 the point already has y = +b and stays; at 270 it needs the flip to reach
    // -b, hence the uneven bounds.
    if (g > 90.0 && g <= 270.0) {
        lx = -lx;
        ly = -ly;
    }
    RotatePoint(0.0, 0.0, lx, ly, rotation, x, y);
    x += cx;
    y += cy;
    return true;
}

bool EllipseAxisPointsXY(double rotation, double a, double b, double cx, double cy, TRealPoint& p0,
                         TRealPoint& p90, TRealPoint& m0, TRealPoint& m90)
{
    const bool ok0 = EllipsePointXY(rotation, a, b, cx, cy, 0.0, p0.xi, p0.yi);
    const bool ok90 = EllipsePointXY(rotation, a, b, cx, cy, 90.0, p90.xi, p90.yi);
    // The mirrors are computed even when an axis is zero, so use the four points only if the
    // result is true.
    m0 = {2 * cx - p0.xi, 2 * cy - p0.yi};
    m90 = {2 * cx - p90.xi, 2 * cy - p90.yi};
    return ok0 && ok90;
}

bool EllipseFromCenterAndAxesXY(double cx, double cy, double x1, double y1, double x2, double y2,
                                double& rotation, double& a, double& b)
{
    // The first point gives the rotation and a, while the second gives only the length b; its
    // direction is not checked. If the first point is the centre, the rotation becomes 0 and the
    // result is false.
    rotation = NormalizeAngle360(AngleOfVector(x1 - cx, y1 - cy));
    a = Distance2D(cx, cy, x1, y1);
    b = Distance2D(cx, cy, x2, y2);
    return a != 0.0 && b != 0.0;
}

}  // namespace vialtro

namespace vialtro {

bool PointOnSegment(double x1, double y1, double x2, double y2, double px, double py, int& code, double tol)
{
    const auto same = [](double ax, double ay, double bx, double by) {
        return std::abs(bx - ax) <= 1e-5 && std::abs(by - ay) <= 1e-5;
    };
    if (same(x1, y1, px, py)) {
        code = 1;
        return true;
    }
    if (same(x2, y2, px, py)) {
        code = 2;
        return true;
    }
    // Set before the tests, so code is 3 for a miss as well and has a meaning only when the result
    // is true.
    code = 3;
    const double minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2), maxY = std::max(y1, y2);
    const bool inY = minY - tol < py && py < maxY + tol;
    const bool inX = minX - tol < px && px < maxX + tol;
    // Handled apart because the slope below divides by this difference.
    if (std::abs(x2 - x1) <= 1e-5)
        return (std::abs(px - x1) <= 1e-5 || std::abs(px - x2) <= tol) && inY;
    // The slope in percent.
    const double s = (y2 - y1) / (x2 - x1) * 100;
    if (std::abs(s) <= 1e-5)
        return (std::abs(py - y1) <= 1e-5 || std::abs(py - y2) <= tol) && inX;
    // tol is measured vertically, so it is tighter across a steep line: at 100 % slope, 0.01
    // allows about 0.007 at right angles.
    return std::abs(py - (s / 100 * (px - x1) + y1)) <= tol && inY && inX;
}

}  // namespace vialtro
