/*
 * Builds circles, arcs, fillets and tangents from points, lines and radii, and intersects lines
 * and arcs with circles. No state is shared: results go out through reference parameters, and the
 * return value tells whether, or how many, solutions were found. Several functions taking points
 * only forward to a twin ending in XY, which does the work on plain coordinates. Angles are in
 * degrees counted counter-clockwise, and radians appear only inside single calculations. An arc
 * through the zero direction has either start greater than end or an end above 360, so code that
 * compares angles must first bring them onto one range.
 */
#include "geometry/circle_geometry.h"

#include "geometry/plane_geometry.h"
#include "geometry/stationed_axis.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vialtro {

namespace {

TRealPoint Along(TRealPoint p, double d, double a) { return PolarPoint(p, d, a); }

// The direction of (dx, dy), or the fallback for a zero vector, where the
// construction needs a real direction rather than NoDirection.
double DirectionOr(double dx, double dy, double fallback)
{
    return (dx == 0.0 && dy == 0.0) ? fallback : AngleOfVector(dx, dy);
}

// Raises a by whole turns until it is >= start (one jump for a large gap).
double RaisedTo(double a, double start)
{
    // The jump adds the whole turns that fit into the gap, so less than one turn is left for the
    // loop: a = 0 with start = 1000 jumps to 720, and one pass gives 1080.
    if (a < start - 720.0)
        a += 360.0 * std::floor((start - a) / 360.0);
    // The fixed bound ends the loop even for values so large that adding 360 no longer changes
    // them.
    for (int i = 0; i < 4 && a < start; ++i)
        a += 360.0;
    return a;
}

void Widen(double x, double y, double& minX, double& minY, double& maxX, double& maxY)
{
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

}  // namespace

// ---- Circles and arcs from points ----

bool CircleThrough3PointsXY(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                            double& r, double& a1, double& a2, double& a3)
{
    // The perpendicular bisectors of p1p3 and p2p3.
    double t, den, x, y;
    // Each bisector passes through the middle of a chord ending in p3. When they have no
    // intersection, as for points on one line, the outputs keep their old values.
    if (!IntersectPerpendicularsXY((x1 + x3) / 2, (y1 + y3) / 2, (x2 + x3) / 2, (y2 + y3) / 2, x3 - x1, y3 - y1,
                                   x3 - x2, y3 - y2, x, y, t, den))
        return false;
    cx = x;
    cy = y;
    r = Distance2D(cx, cy, x1, y1);
    a1 = AngleOfVector(x1 - cx, y1 - cy);
    a2 = AngleOfVector(x2 - cx, y2 - cy);
    a3 = AngleOfVector(x3 - cx, y3 - cy);
    return true;
}

bool CircleThrough3Points(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint& centre, double& r)
{
    double a1, a2, a3;
    return CircleThrough3PointsXY(p1.xi, p1.yi, p2.xi, p2.yi, p3.xi, p3.yi, centre.xi, centre.yi, r, a1, a2, a3);
}

// The arc has its ends at p1 and p2 and passes through p3, so the third point alone decides which
// of the two arcs between the ends is meant. The result has start <= end, where end may exceed
// 360.
bool ArcThrough3PointsXY(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                         double& r, double& start, double& end)
{
    double a, s, h;
    if (!CircleThrough3PointsXY(x1, y1, x2, y2, x3, y3, cx, cy, r, a, s, h))
        return false;
    // Here a, s and h are the angles of p1, p2 and p3. If h lies between the two ends, the smaller
    // end becomes the start. Otherwise the arc runs through zero: ends at 350 and 20 with p3 at 5
    // give start 350 and end 380.
    if (s < h && h < a) {
        std::swap(a, s);
    } else if (!(h >= a && h <= s)) {
        if (a < s)
            std::swap(a, s);
        s += 360.0;
    }
    start = a;
    end = s;
    return true;
}

bool ArcEndPointsXY(double cx, double cy, double r, double a1, double a2, double& sx, double& sy, double& ex,
                    double& ey, double& mx, double& my)
{
    PolarPointXY(cx, cy, r, a1, sx, sy);
    PolarPointXY(cx, cy, r, a2, ex, ey);
    // The plain mean of the angles lies on the opposite side when the arc runs through zero: 350
    // and 20 average to 185, and the half turn brings that to 365, which is the direction 5. Equal
    // angles are treated as a full circle.
    const double m = a1 < a2 ? (a1 + a2) / 2 : (a1 + a2) / 2 + 180.0;
    PolarPointXY(cx, cy, r, m, mx, my);
    return true;
}

// Widens the box by the arc's point at angle a, but only if that angle lies on the arc. The angle
// is raised above start first, so with an arc from 350 to 380 the angle 0 is tested as 360 and
// counts.
void ArcExtentsAddAngle(double r, double start, double end, double cx, double cy, double a, double& minX,
                        double& minY, double& maxX, double& maxY)
{
    if (start > end)
        end += 360.0;
    a = RaisedTo(a, start);
    if (a <= end) {
        double x, y;
        PolarPointXY(cx, cy, r, a, x, y);
        Widen(x, y, minX, minY, maxX, maxY);
    }
}

// An arc can reach its extremes only at its ends or where it crosses an axis direction, so these
// six angles suffice. The box is widened and never reset: the caller must initialise it.
void ArcExtents(double r, double start, double end, double cx, double cy, double& minX, double& minY, double& maxX,
                double& maxY)
{
    for (double a : {start, end, 0.0, 90.0, 180.0, 270.0})
        ArcExtentsAddAngle(r, start, end, cx, cy, a, minX, minY, maxX, maxY);
}

bool ArcCenterFrom2PointsXY(double x1, double y1, double x2, double y2, double r, bool side, double& cx, double& cy,
                            double& start, double& end)
{
    const double c = Distance2D(x1, y1, x2, y2);
    // A chord longer than the diameter fits no circle, and coinciding points leave its direction
    // open. The outputs are untouched in these cases.
    if (r < 0 || c == 0.0 || c > 2 * r)
        return false;
    const double h = std::sqrt(r * r - (c / 2) * (c / 2));
    const double chord = AngleOfVector(x2 - x1, y2 - y1);
    // The centre lies on the chord's perpendicular bisector, to the left of p1 to p2 when side is
    // true. For (0,0), (2,0) and r = sqrt(2), h is 1 and the centre is (1,1).
    PolarPointXY((x1 + x2) / 2, (y1 + y2) / 2, h, side ? chord + 90.0 : chord - 90.0, cx, cy);
    const double to1 = AngleOfVector(x1 - cx, y1 - cy);
    const double to2 = AngleOfVector(x2 - cx, y2 - cy);
    // Swapping the ends with side keeps the arc counter-clockwise from start to end, and it is the
    // shorter arc of the two. In the example above the angles are 225 and 315; with side false the
    // centre is (1,-1) and they are 45 and 135.
    start = side ? to1 : to2;
    end = side ? to2 : to1;
    return true;
}

bool ArcCenterFrom2Points(TRealPoint p1, TRealPoint p2, double r, bool side, TRealPoint& centre, double& start,
                          double& end)
{
    return ArcCenterFrom2PointsXY(p1.xi, p1.yi, p2.xi, p2.yi, r, side, centre.xi, centre.yi, start, end);
}

// Checks a given centre by constructing it anew from the two points, the radius and the side. An
// arc of more than half a turn has its centre on the other side of the chord and is therefore
// refused, unless the centres nearly coincide.
bool ArcMatchesCenterXY(double x1, double y1, double x2, double y2, double cx, double cy, double r, bool side,
                        double& start, double& end, double tol)
{
    double ox, oy, s, e;
    if (!ArcCenterFrom2PointsXY(x1, y1, x2, y2, r, side, ox, oy, s, e))
        return false;
    // A tolerance below 0.01 has no effect. The angles that follow are taken from the given
    // centre, not from the constructed one.
    if (Distance2D(ox, oy, cx, cy) > std::max(tol, 0.01))
        return false;
    const double to1 = AngleOfVector(x1 - cx, y1 - cy);
    const double to2 = AngleOfVector(x2 - cx, y2 - cy);
    start = side ? to1 : to2;
    end = side ? to2 : to1;
    return true;
}

bool ArcMatchesCenter(TRealPoint p1, TRealPoint p2, TRealPoint centre, double r, bool side, double& start,
                      double& end, double tol)
{
    return ArcMatchesCenterXY(p1.xi, p1.yi, p2.xi, p2.yi, centre.xi, centre.yi, r, side, start, end, tol);
}

// Fits one arc to a stretch of road between two points. The first point is replaced by the axis
// point at its station and the middle one is taken at the mean station, while p2 is used as given.
bool RoadArcThroughPoints(const TStationedAxis& road, TRealPoint p1, TRealPoint p2, TRealPoint& centre, double& r,
                          double& start, double& end)
{
    const double s1 = road.KmPosOfPoint(p1), s2 = road.KmPosOfPoint(p2);
    if (s1 == Undefined || s2 == Undefined)
        return false;
    TRealPoint a, m;
    if (road.ItemsofAxis(s1, a) == Undefined || road.ItemsofAxis((s1 + s2) / 2, m) == Undefined)
        return false;
    if (!CircleThrough3Points(a, m, p2, centre, r))
        return false;
    // With side fixed to true, only an arc turning left from a to p2 is accepted. By then centre
    // and r have been written, so they are meaningful as an answer only when the result is true.
    return ArcMatchesCenter(a, p2, centre, r, true, start, end, 0.01);
}

// ---- Polyline bulges ----

double BulgeRadius(TRealPoint p1, TRealPoint p2, double b) { return PointDistance(p1, p2) * (1 + b * b) / (4 * b); }

// The bulge is the tangent of a quarter of the arc's sweep, positive for a counter-clockwise arc
// from p1 to p2. It must not be 0, since the radius divides by it. The radius keeps the sign of b:
// for b = 1 and a chord of 2 it is 1 and the centre is the chord's middle; for b = -1 the negative
// distance and the direction turned by 180 lead to the same point.
TRealPoint BulgeCenter(TRealPoint p1, TRealPoint p2, double b)
{
    return PolarPoint(p1, BulgeRadius(p1, p2, b), PointBearing(p1, p2) + (Pi / 2 - 2 * std::atan(b)) * DegPerRad);
}

void BulgeArc(TRealPoint p1, TRealPoint p2, double b, TRealPoint& centre, double& start, double& end, double& r)
{
    const TRealPoint c = BulgeCenter(p1, p2, b);
    r = std::abs(BulgeRadius(p1, p2, b));
    const double to1 = PointBearing(c, p1), to2 = PointBearing(c, p2);
    // A negative bulge runs clockwise from p1 to p2, so the ends change places to keep the arc
    // counter-clockwise from start to end.
    start = b >= 0 ? to1 : to2;
    end = b >= 0 ? to2 : to1;
    centre = c;
}

// Here p3 is a point on the arc itself, and the angle at which it sees the chord gives the bulge.
// For p1 (-1,0), p2 (1,0) and p3 (0,-1) the directions are 135 and 45, q is 45 degrees and the
// bulge is 1, a half circle. A whole turn between the two directions shifts q by 180 degrees,
// which the tangent ignores.
double BulgeFromTangent(TRealPoint p1, TRealPoint p2, TRealPoint p3)
{
    const double a = DegToRad(PointBearing(p3, p1));
    const double c = DegToRad(PointBearing(p3, p2));
    const double q = (Pi - a + c) / 2;
    return std::abs(q) < 1e-5 ? 0.0 : std::tan(q);
}

double BulgeFromChordRadius(double c, double r)
{
    // A radius too small for the chord is raised to half the chord, which keeps asin within its
    // domain: c = 10 with r = 3 is calculated with r = 5 and gives bulge 1. The sign of r carries
    // over, and the result never describes more than a half circle.
    const double v = c / (2 * r);
    if (v > 1)
        r = c / 2;
    else if (v < -1)
        r = -c / 2;
    return std::tan(std::asin(c / (2 * r)) / 2);
}

// ---- Intersections and tangencies ----

int LineCircleCrossXY(double x1, double y1, double x2, double y2, double cx, double cy, double r, double& x,
                      double& y)
{
    const double p1x = x1 - cx, p1y = y1 - cy, p2x = x2 - cx, p2y = y2 - cy;
    const double dx = p2x - p1x, dy = p2y - p1y;
    const double o2 = dx * dx + dy * dy;
    if (std::sqrt(o2) < 1e-10)
        return 0;
    // The sign must be 1, not 0, for a horizontal line; otherwise the root would drop out of both
    // x values and the two crossings would merge.
    const double sg = dy < 0 ? -1.0 : 1.0;
    const double D = p1x * p2y - p2x * p1y;
    // A negative value means that the line passes the circle by. The line is unbounded: p1 and p2
    // give only its course, and crossings outside them count.
    const double disc = r * r * o2 - D * D;
    if (disc < 0)
        return 0;
    const double sq = std::sqrt(disc);
    const double ax = cx + (D * dy + sg * dx * sq) / o2, ay = cy + (-D * dx + std::abs(dy) * sq) / o2;
    const double bx = cx + (D * dy - sg * dx * sq) / o2, by = cy + (-D * dx - std::abs(dy) * sq) / o2;
    // Of the two crossings, the one nearer to the first point is returned. From (-5,0) towards
    // (5,0) with a circle of radius 3 about the origin that is (-3,0).
    if (Distance2D(ax, ay, x1, y1) < Distance2D(bx, by, x1, y1)) {
        x = ax;
        y = ay;
    } else {
        x = bx;
        y = by;
    }
    return 1;
}

int LineCircleCross(TRealPoint p1, TRealPoint p2, TRealPoint centre, double r, TRealPoint& point)
{
    return LineCircleCrossXY(p1.xi, p1.yi, p2.xi, p2.yi, centre.xi, centre.yi, r, point.xi, point.yi);
}

int LineCircleCrossByAngleXY(double px, double py, double a, double cx, double cy, double r, double& x, double& y)
{
    double qx, qy;
    // The distance of 10 only makes a second point on the line; the crossing is chosen by its
    // distance from (px, py), in either direction along the line.
    PolarPointXY(px, py, 10.0, a, qx, qy);
    return LineCircleCrossXY(px, py, qx, qy, cx, cy, r, x, y);
}

int LineArcCross(TRealPoint p1, TRealPoint p2, TRealPoint centre, double r, double start, double end,
                 TRealPoint& point)
{
    if (std::abs(start - end) < 0.01 || PointsCoincide(p1, p2, 1e-6))
        return 0;
    TRealPoint q;
    if (LineCircleCross(p1, p2, centre, r, q) == 0)
        return 0;
    // Only the crossing nearer to p1 is tested against the arc, so the order of p1 and p2 matters.
    // The point is written before that test and is set even when the result is 0.
    point = q;
    double e = PointBearing(centre, q);
    if (start > end) {
        // For an arc through zero both angles move to the range above start: with start 350 and
        // end 20, a crossing at 5 is compared as 365 against 380.
        end += 360.0;
        if (start > e)
            e += 360.0;
    }
    return (start <= e && e <= end) ? 1 : 0;
}

int CirclesIntersection(TRealPoint c1, TRealPoint c2, double r1, double r2, TRealPoint& p, TRealPoint& q)
{
    const double d = PointDistance(c1, c2);
    // Concentric circles have no crossing points to give.
    if (d == 0.0)
        return 0;
    // The distance from c1, along the line of centres, to the chord joining the crossings. For
    // radii 5 and 5 with centres (0,0) and (6,0) it is 3, the half chord h is 4, and p and q are
    // (3,-4) and (3,4).
    const double c = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    // Rounding at an inner touch may leave a tiny negative square.
    const double l = std::max(r1 * r1 - c * c, 0.0);
    const double ex = (c2.xi - c1.xi) / d, ey = (c2.yi - c1.yi) / d;
    const TRealPoint base{c1.xi + c * ex, c1.yi + c * ey};
    const double h = std::sqrt(l);
    // This test must come before the range test, which would reject circles that touch from
    // outside but lie a rounding error too far apart. An inner touch is not covered here: it can
    // return 2 with p and q practically equal.
    if (std::abs(d - r1 - r2) < 1e-6) {
        p = q = {base.xi + h * ey, base.yi - h * ex};
        return 1;
    }
    if (d > r1 + r2 || d < std::abs(r1 - r2))
        return 0;
    p = {base.xi + h * ey, base.yi - h * ex};
    q = {base.xi - h * ey, base.yi + h * ex};
    return 2;
}

int ArcsIntersection(TRealPoint c1, TRealPoint c2, double r1, double r2, double start1, double end1, double start2,
                     double end2, TRealPoint& point)
{
    if (std::abs(start1 - end1) < 0.01 || std::abs(start2 - end2) < 0.01)
        return 0;
    TRealPoint p, q;
    // Circles that merely touch from outside return 1 and do not count as an intersection of arcs.
    if (CirclesIntersection(c1, c2, r1, r2, p, q) != 2)
        return 0;
    // If both crossings lie on both arcs, p wins, which is the one to the right of the direction
    // from c1 to c2.
    for (const TRealPoint& x : {p, q}) {
        if (AngleBetweenTol(end1, start1, PointBearing(c1, x)) && AngleBetweenTol(end2, start2, PointBearing(c2, x))) {
            point = x;
            return 1;
        }
    }
    return 0;
}

int CircleTangentToLineThroughPointXY(double x1, double y1, double x2, double y2, double px, double py, double r,
                                      double& cx, double& cy, double& start, double& end)
{
    double e, fx, fy;
    ProjectOnSegmentXY(x1, y1, x2, y2, px, py, e, fx, fy);
    const double o = std::abs(e);
    if (o > 2 * r)
        return 0;
    // The centre lies r from the line, so its offset along the line from the foot of p satisfies
    // t^2 = r^2 - (r - o)^2. With r = 5 and o = 2, t is 4. Of the two possible circles, the one on
    // the side of p1 is built.
    const double t = std::sqrt(2 * o * r - o * o);
    const double line = AngleOfVector(x2 - x1, y2 - y1);
    // A foot on p1 or a point on the line leaves no vector to take the
    // direction from: the line's own directions stand in.
    const double toP1 = DirectionOr(x1 - fx, y1 - fy, NormalizeAngle360(line + 180.0));
    const double toP = DirectionOr(px - fx, py - fy, NormalizeAngle360(line - 90.0));
    double ox, oy;
    PolarPointXY(fx, fy, t, toP1, ox, oy);
    PolarPointXY(ox, oy, r, toP, cx, cy);
    const double p = NormalizeAngle360(toP + 180.0);
    const double w = 2 * std::asin(t / r) * DegPerRad;
    if (e < 0) {
        start = p;
        end = NormalizeAngle360(p + w);
    } else {
        end = p;
        start = NormalizeAngle360(p - w);
    }
    return 1;
}

int CircleTangentToLineThroughPoint(TRealPoint p1, TRealPoint p2, TRealPoint p, double r, TRealPoint& centre,
                                    double& start, double& end)
{
    return CircleTangentToLineThroughPointXY(p1.xi, p1.yi, p2.xi, p2.yi, p.xi, p.yi, r, centre.xi, centre.yi, start,
                                             end);
}

int CircleTangentToLineAndCircleXY(double x1, double y1, double x2, double y2, double c1x, double c1y, double r1,
                                   double r2, double& cx, double& cy, double& start, double& end)
{
    double e, fx, fy;
    ProjectOnSegmentXY(x1, y1, x2, y2, c1x, c1y, e, fx, fy);
    // The new centre stands r2 from the line on the side of c1, and r1 + r2 from c1 because the
    // circles touch from outside. For r1 = 3, r2 = 2 and c1 at distance 5, q is -3, o is 5 and the
    // offset t along the line is 4.
    const double q = r2 - std::abs(e), o = r1 + r2;
    if (std::abs(q) >= o)
        return 0;
    const double t = std::sqrt(o * o - q * q);
    const double line = AngleOfVector(x2 - x1, y2 - y1);
    const double u = DirectionOr(x1 - fx, y1 - fy, NormalizeAngle360(line + 180.0));
    const double b = DirectionOr(c1x - fx, c1y - fy, NormalizeAngle360(line - 90.0));
    double ox, oy;
    PolarPointXY(fx, fy, t, u, ox, oy);
    PolarPointXY(ox, oy, r2, b, cx, cy);
    const double p = b + 180.0;
    const double sweep = std::asin(t / o) * DegPerRad;
    if (TurnDirection(b, u) <= 0) {
        start = NormalizeAngle360(p);
        end = NormalizeAngle360(start + sweep);
    } else {
        end = NormalizeAngle360(p);
        start = NormalizeAngle360(end - sweep);
    }
    return 1;
}

int CircleTangentToLineAndCircle(TRealPoint p1, TRealPoint p2, TRealPoint c1, double r1, double r2,
                                 TRealPoint& centre, double& start, double& end)
{
    return CircleTangentToLineAndCircleXY(p1.xi, p1.yi, p2.xi, p2.yi, c1.xi, c1.yi, r1, r2, centre.xi, centre.yi,
                                          start, end);
}

int CircleTangentToLineAndCircleInner(TRealPoint p1, TRealPoint p2, TRealPoint c, double R, double r, TRealPoint& p3,
                                      TRealPoint& p4, TRealPoint& onLine)
{
    double e;
    TRealPoint f;
    ProjectOnSegment(p1, p2, c, e, f);
    // A circle of radius r inside the large one, touching the line on the side away from c, has
    // its centre a across the line and b in all from c. For R = 12, r = 2 and a line at distance 4
    // these are 6 and 10, so q lies 8 from the foot in the direction from p1 to p2.
    const double a = std::abs(e) + r, b = R - r;
    if (a * a > b * b)
        return 0;
    const TRealPoint q = Along(f, std::sqrt(b * b - a * a), PointBearing(p1, p2));
    const TRealPoint t3 = Along(q, r, PointBearing(c, q));
    p4 = Along(t3, r, PointBearing(c, t3));
    p3 = t3;
    onLine = q;
    return 1;
}

bool CirclesTangentXY(double c1x, double c1y, double c2x, double c2y, double r1, double r2, bool side, double& t1x,
                      double& t1y, double& t2x, double& t2y)
{
    const double l = Distance2D(c1x, c1y, c2x, c2y);
    // One circle inside the other, or touching it from within, has no pair of outer tangent
    // points.
    if (l <= std::abs(r2 - r1))
        return false;
    double m;
    // Both radii to an outer tangent share one direction m. It is measured from the larger circle
    // towards the smaller, so that acos gets a value from 0 to below 1; the sign of k flips with
    // the base direction, and side = true means left of c1 to c2 in both branches. For radii 3 and
    // 1 at distance 4, k is 60 degrees.
    if (r1 < r2) {
        const double k = std::acos((r2 - r1) / l);
        m = DegToRad(AngleOfVector(c1x - c2x, c1y - c2y)) + (side ? -k : k);
    } else {
        const double k = std::acos((r1 - r2) / l);
        m = DegToRad(AngleOfVector(c2x - c1x, c2y - c1y)) + (side ? k : -k);
    }
    t1x = c1x + r1 * std::cos(m);
    t1y = c1y + r1 * std::sin(m);
    t2x = c2x + r2 * std::cos(m);
    t2y = c2y + r2 * std::sin(m);
    return true;
}

bool CirclesTangent(TRealPoint c1, TRealPoint c2, double r1, double r2, bool side, TRealPoint& t1, TRealPoint& t2)
{
    return CirclesTangentXY(c1.xi, c1.yi, c2.xi, c2.yi, r1, r2, side, t1.xi, t1.yi, t2.xi, t2.yi);
}

TRealPoint TangentPointFromPoint(TRealPoint p, TRealPoint c, double r, bool side, bool& ok)
{
    const double b = PointDistance(p, c);
    // The negated comparison also catches a point at the centre, where the quotient is not finite.
    // On failure the point p itself is returned, so the caller must look at ok.
    if (r < 1e-5 || !(r / b <= 1)) {
        ok = false;
        return p;
    }
    const double x = std::asin(r / b);
    const double m = PointBearing(p, c) + (side ? x : -x) * DegPerRad;
    ok = true;
    return Along(p, b * std::cos(x), m);
}

// ---- Fillets and offset lines ----

void FilletXY(double vx, double vy, double r, double l1x, double l1y, double l2x, double l2y, double& cx, double& cy,
              double& t1x, double& t1y, double& t2x, double& t2y, double& a1, double& a2, bool& clockwise)
{
    // In this early exit the touching points fall on the vertex, while the centre and clockwise
    // are not written; a caller that reads them must have set them before.
    if ((l1y == vy && l2y == vy) || r == 0.0) {
        t1x = t2x = vx;
        t1y = t2y = vy;
        a1 = a2 = 0.0;
        return;
    }
    const double o = AngleOfVector(l1x - vx, l1y - vy);
    const double t = AngleOfVector(l2x - vx, l2y - vy);
    double u = std::abs(o - t), v = (o + t) / 2;
    // The mean of two directions more than half a turn apart points out of the corner. For legs at
    // 350 and 10 it is 180, which the half turn corrects to 0, with an opening of 20 instead of
    // 340.
    if (u > 180.0) {
        v += 180.0;
        u = 360.0 - u;
        if (v >= 360.0)
            v -= 360.0;
    }
    const double w = DegToRad(u / 2);
    const double toCentre = r / std::sin(w);
    PolarPointXY(vx, vy, toCentre, v, cx, cy);
    const double tangent = toCentre * std::cos(w);
    PolarPointXY(vx, vy, tangent, o, t1x, t1y);
    PolarPointXY(vx, vy, tangent, t, t2x, t2y);
    a1 = AngleOfVector(t1x - cx, t1y - cy);
    a2 = AngleOfVector(t2x - cx, t2y - cy);
    // The sign of the cross product tells the turn from the first touching point to the second as
    // seen from the centre.
    clockwise = (t1x - cx) * (t2y - cy) - (t1y - cy) * (t2x - cx) <= 0;
}

void FilletSortedXY(double vx, double vy, double r, double l1x, double l1y, double l2x, double l2y, double& cx,
                    double& cy, double& t1x, double& t1y, double& t2x, double& t2y, double& a1, double& a2)
{
    bool clockwise = false;
    FilletXY(vx, vy, r, l1x, l1y, l2x, l2y, cx, cy, t1x, t1y, t2x, t2y, a1, a2, clockwise);
    // The angles are ordered by value alone, so 350 and 20 become 20 and 350. The touching points
    // keep their order and may then no longer correspond to a1 and a2.
    if (a1 > a2)
        std::swap(a1, a2);
}

bool OffsetLinesIntersectionXY(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                               double d, double& x, double& y)
{
    const double l = SignedDistToLineXY(x1, y1, x2, y2, x3, y3);
    const double m = SignedDistToLineXY(x1, y1, x2, y2, x4, y4);
    // The end farther from the first line decides the side, because the other may lie on that
    // line, as at a shared corner, and have no usable sign. If both distances are 0, nothing is
    // offset.
    const double far = std::abs(l) >= std::abs(m) ? l : m;
    const double f = d * (far > 0 ? 1.0 : (far < 0 ? -1.0 : 0.0));
    double a1, b1, a2, b2, a3, b3, a4, b4;
    OffsetSegmentXY(x1, y1, x2, y2, f, a1, b1, a2, b2);
    // For two segments leaving the same corner, its inside is to the left of one and to the right
    // of the other, hence the opposite sign.
    OffsetSegmentXY(x3, y3, x4, y4, -f, a3, b3, a4, b4);
    bool on1, on2;
    return SegmentsIntersectionXY(a1, b1, a2, b2, a3, b3, a4, b4, x, y, on1, on2);
}

bool OffsetLinesIntersection(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, double d, TRealPoint& point)
{
    return OffsetLinesIntersectionXY(p1.xi, p1.yi, p2.xi, p2.yi, p3.xi, p3.yi, p4.xi, p4.yi, d, point.xi, point.yi);
}

bool FilletLines(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, double r, TRealPoint& centre,
                 TRealPoint& t1, TRealPoint& t2, double& start, double& end)
{
    // The centre is where the lines, each moved by r, cross, and the touching points are its feet
    // on the original lines. These steps run even without a crossing, so the outputs count only
    // when the result is true. The angles belong to t1 and t2 in that order and are not sorted.
    const bool ok = OffsetLinesIntersection(p1, p2, p3, p4, r, centre);
    double dist;
    ProjectOnSegment(p1, p2, centre, dist, t1);
    ProjectOnSegment(p3, p4, centre, dist, t2);
    start = PointBearing(centre, t1);
    end = PointBearing(centre, t2);
    return ok;
}

}  // namespace vialtro

namespace vialtro {

bool SegmentCirclePoints(double x1, double y1, double x2, double y2, double cx, double cy, double r, double& ax,
                         double& ay, double& bx, double& by)
{
    // Each missing crossing stays marked as Undefined. A true result promises only one of the two
    // points, so the caller must test each pair.
    ax = ay = bx = by = Undefined;
    const double dx = x2 - x1, dy = y2 - y1;
    const double fx = x1 - cx, fy = y1 - cy;
    const double a = dx * dx + dy * dy;
    const double b = 2 * (fx * dx + fy * dy);
    const double c = fx * fx + fy * fy - r * r;
    const double disc = b * b - 4 * a * c;
    if (disc < 0 || a == 0)
        return false;
    const double root = std::sqrt(disc);
    // Parameters run from 0 at the first end to 1 at the second, so a is the crossing nearer to
    // the second end. From (0,0) to (10,0) with radius 3 about (5,0) they are 0.8 and 0.2, giving
    // x = 8 and x = 2.
    const double t1 = (-b + root) / (2 * a);  // the larger parameter
    const double t2 = (-b - root) / (2 * a);
    bool any = false;
    if (t1 >= 0 && t1 <= 1) {
        ax = x1 + t1 * dx;
        ay = y1 + t1 * dy;
        any = true;
    }
    if (t2 >= 0 && t2 <= 1) {
        bx = x1 + t2 * dx;
        by = y1 + t2 * dy;
        any = true;
    }
    return any;
}

// Tells whether a point of the circle lies on the shorter arc between a and b, whichever order
// they come in, by testing on which side of the chord it lies. The distance from the centre is not
// tested, so the point must already be on the circle; the ends count as inside.
bool PointWithinArc(double ax, double ay, double bx, double by, double cx, double cy, double px, double py)
{
    const auto cross = [](double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; };
    if (cross(ax - cx, ay - cy, bx - cx, by - cy) > 0)
        return cross(px - ax, py - ay, bx - ax, by - ay) >= 0;
    return cross(px - bx, py - by, ax - bx, ay - by) >= 0;
}

}  // namespace vialtro
