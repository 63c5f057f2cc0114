#pragma once
// Plane geometry in degrees: the routines on which all plan geometry rests.
//
// Conventions every caller relies on:
// - A direction is measured from the +x axis counter-clockwise in degrees; a
//   normalised direction lies in [0, 360). The direction of a zero vector is
//   NoDirection (720), outside every normal range.
// - A signed perpendicular distance is positive for a point to the right of the
//   directed line from its first to its second point, negative to the left; a
//   right offset lies in the direction (azimuth - 90).
// - A missing result is a false flag, Undefined (-98765) or NoDirection, never
//   an exception. The routines keep no state and allocate nothing.
// - Routines ending in XY take separate coordinates; the point forms take
//   TRealPoint values, copy them on entry (an output may be an input variable)
//   and forward to the coordinate forms.
#include "core/real_point.h"

#include <cmath>
#include <span>

namespace vialtro {

inline constexpr double Pi = 3.141592653589793;
inline constexpr double RadPerDeg = 0.017453292519943295;  // pi / 180
inline constexpr double DegPerRad = 57.29577951308232;     // 180 / pi
// The direction of a zero vector.
inline constexpr double NoDirection = 720.0;

// ---- Angles and directions ----

inline double DegToRad(double a) { return a * RadPerDeg; }
// [0, 360); 720 for (0, 0) exactly; 90 / 270 for dx = 0 exactly.
double AngleOfVector(double dx, double dy);
double PointBearing(TRealPoint p1, TRealPoint p2);
// [0, 360) and [-180, 180), as repeated subtraction or addition of 360 would
// give; NaN for an infinite or NaN angle.
double NormalizeAngle360(double a);
double NormalizeAngle180(double a);
// abs(a - b), folded to 360 - d above 180.
double AngleDifference(double a, double b);
double DirectionDifference(double a, double b);
// The smallest angle between two undirected lines.
double LineAngleDifference(double a, double b);
// NormalizeAngle360(a + AngleDifference(a, b) / 2): the half difference is
// always added, whichever side b lies on.
double MidAngle(double a, double b);
// -1 when b lies counter-clockwise of a by less than 180 degrees (normalised
// inputs), else +1; equal angles give +1.
int TurnDirection(double a, double b);
double SignedAngleDifference(double a, double b);
// TurnDirection(bearing p1->p2, bearing p3->p2) as a real.
double TurnDirectionAt(TRealPoint p1, TRealPoint p2, TRealPoint p3);
// The angle at the vertex v between the directions to p1 and to p2 (0..180).
double AngleAtVertexXY(double x1, double y1, double vx, double vy, double x2, double y2);
double AngleAtVertex(TRealPoint p1, TRealPoint v, TRealPoint p2);
// True when a lies strictly inside the counter-clockwise sweep from start to end.
bool AngleBetween(double end, double start, double a);
// The inclusive variant with 0.001 degree of slack at both ends.
bool AngleBetweenTol(double end, double start, double a);
// True when a is nearer (plain difference) to b + c than to b - c, all three
// normalised; with a vertex's Alpha, Delta and Beta: true for a left turn.
bool AngleNearerToSum(double a, double b, double c);
// asin(a / b) in radians; 0 when abs(b) < 1e-5; +pi/2 when abs(a) > abs(b).
double SafeArcSin(double a, double b);
// The angle opposite side c in radians (law of cosines).
double TriangleAngle(double a, double b, double c);
double TriangleSide(double a, double b, double gamma);

// ---- Points and distances ----

inline double Distance2D(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}
inline double PointDistance(TRealPoint p1, TRealPoint p2) { return Distance2D(p1.xi, p1.yi, p2.xi, p2.yi); }
double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2);
inline TRealPoint MidPoint(TRealPoint p1, TRealPoint p2) { return {(p1.xi + p2.xi) / 2, (p1.yi + p2.yi) / 2}; }
// The vector p1 - p2.
inline TRealPoint PointDiff(TRealPoint p1, TRealPoint p2) { return {p1.xi - p2.xi, p1.yi - p2.yi}; }
inline TRealPoint PointAdd(TRealPoint p, TRealPoint v) { return {p.xi + v.xi, p.yi + v.yi}; }
// p + d (cos a, sin a), a in degrees.
TRealPoint PolarPoint(TRealPoint p, double d, double a);
void PolarPointXY(double px, double py, double d, double a, double& x, double& y);
// x = x1 + (x2 - x1) tx, y = y1 + (y2 - y1) ty.
void LerpPoint(double x1, double y1, double x2, double y2, double tx, double ty, double& x, double& y);
// p := 2p - q.
void MirrorPoint(TRealPoint& p, TRealPoint q);
void MirrorPointXY(double& px, double& py, double qx, double qy);
// p1 := 2 p1 - p2 and p2 := 2 p2 - p1, both from the old values.
void ExtendSegmentBothWays(TRealPoint& p1, TRealPoint& p2);
void ExtendSegmentBothWaysXY(double& x1, double& y1, double& x2, double& y2);
// Counter-clockwise rotation of (px, py) about (cx, cy) by a degrees.
void RotatePoint(double cx, double cy, double px, double py, double a, double& x, double& y);
void RotatePointSinCos(double cx, double cy, double px, double py, double sina, double cosa, double& x, double& y);
// tol >= max(abs(dx), abs(dy)).
bool PointsCoincide(TRealPoint p1, TRealPoint p2, double tol);
bool PointsCoincideXY(double x1, double y1, double x2, double y2, double tol);
// tol > abs(dx) and tol > abs(dy).
bool PointsNearXY(double x1, double y1, double x2, double y2, double tol);
// y at x on the line through the two points; their mean y when abs(x2 - x1) <= 1e-4.
double LineYAtX(double x1, double y1, double x2, double y2, double x);

// ---- Lines and segments (from p1 to p2; p is the query point) ----

// Signed distance from the infinite line; the distance from p1 when the two
// line points are equal.
double SignedDistToLineXY(double x1, double y1, double x2, double y2, double px, double py);
// The signed distance when the foot lies on the segment, else Undefined.
double SignedDistToSegmentXY(double x1, double y1, double x2, double y2, double px, double py);
bool PointOnSegmentXY(double x1, double y1, double x2, double y2, double px, double py, double tol);
bool PointNearSegmentXY(double x1, double y1, double x2, double y2, double px, double py, double tol);
// Whether the point lies on the segment within tol: code 1 when it is the
// start, 2 when it is the end (both within 1e-5 in x and y), else 3. A
// segment steeper than 100000 % is tested by x against its ends, one flatter
// than 1e-5 % by y, any other by the vertical distance from its line; in each
// case the point must lie strictly within tol of the segment's box.
bool PointOnSegment(double x1, double y1, double x2, double y2, double px, double py, int& code, double tol);
// The signed distance when the foot lies on the segment, else Undefined; the
// foot on the infinite line is set in every case. A segment shorter than 1e-5
// in both x and y gives foot = p1 and the distance from p1.
double PerpFootOnSegmentXY(double x1, double y1, double x2, double y2, double px, double py, double& fx,
                           double& fy);
double PerpFootOnSegment(TRealPoint p1, TRealPoint p2, TRealPoint p, TRealPoint& foot);
// The signed distance from the infinite line and the foot on it.
double PerpFootOnLineXY(double x1, double y1, double x2, double y2, double px, double py, double& fx, double& fy);
double PerpFootOnLine(TRealPoint p1, TRealPoint p2, TRealPoint p, TRealPoint& foot);
// As PerpFootOnSegmentXY (degenerate only for an exactly zero segment), and
// the signed distance is stored in dist whether or not the foot is on it.
double ProjectOnSegmentXY(double x1, double y1, double x2, double y2, double px, double py, double& dist,
                          double& fx, double& fy);
double ProjectOnSegment(TRealPoint p1, TRealPoint p2, TRealPoint p, double& dist, TRealPoint& foot);
// True when the two lines meet at a point on both segments (slope form).
bool SegmentsIntersectionXY(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                            double& x, double& y, bool& onFirst, bool& onSecond);
bool SegmentsIntersection(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, double& x, double& y,
                          bool& onFirst, bool& onSecond);
bool SegmentsIntersection(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, TRealPoint& point,
                          bool& onFirst, bool& onSecond);
// Whether the segments cross (bounding boxes, then side products against tol).
bool SegmentsCrossXY(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                     double tol);
// SegmentsCrossXY, and the intersection of the infinite lines (Undefined,
// Undefined when they are exactly parallel).
bool SegmentsCrossPointXY(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          double tol, double& x, double& y);
bool SegmentsCrossPoint(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, double tol, TRealPoint& point);
// The intersection of the infinite lines p1p2 and p3p4; false when parallel.
bool LinesIntersection(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, TRealPoint& point);
// Where the line through p1 in direction a1 meets the line through p2 in
// direction a2; the midpoint of p1 and p2 when they are parallel.
TRealPoint IntersectRays(TRealPoint p1, TRealPoint p2, double a1, double a2);
// The line through a perpendicular to u meets the line through b
// perpendicular to v at (bx + vy t, by - vx t).
bool IntersectPerpendicularsXY(double ax, double ay, double bx, double by, double ux, double uy, double vx,
                               double vy, double& x, double& y, double& t, double& den);
// Both ends moved by d to the right of the segment's direction.
void OffsetSegmentXY(double x1, double y1, double x2, double y2, double d, double& ox1, double& oy1, double& ox2,
                     double& oy2);
void OffsetSegment(TRealPoint p1, TRealPoint p2, double d, TRealPoint& q1, TRealPoint& q2);
// The point at offset d (right for d > 0) from the polyline vertex (x2, y2)
// between the segments from (x1, y1) and to (x3, y3).
bool OffsetVertexXY(double x1, double y1, double x2, double y2, double x3, double y3, double d, double& x,
                    double& y);
// The point at distance d along p1 -> p2, from p1 for mode 1 and from p2 for
// any other mode.
void PointOnLineAtDistXY(int mode, double d, double x1, double y1, double x2, double y2, double& x, double& y);
TRealPoint PointOnLineAtDist(int mode, double d, TRealPoint p1, TRealPoint p2);

// ---- Areas ----

// Strictly inside.
bool PointInTriangleXY(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3);
// Even-odd test over the first four vertices; false with fewer than four.
bool PointInQuadXY(double px, double py, std::span<const double> xs, std::span<const double> ys);
// Even-odd test over all vertices, the last joined to the first.
bool PointInPolygonXY(double px, double py, std::span<const double> xs, std::span<const double> ys);
bool PointInEllipseXY(double cx, double cy, double a, double b, double px, double py);

// ---- Ellipses (rotation in degrees, semi-axes a and b, centre) ----

bool EllipsePointXY(double rotation, double a, double b, double cx, double cy, double polar, double& x, double& y);
// The points at polar angles 0 and 90, then their mirrors through the centre.
bool EllipseAxisPointsXY(double rotation, double a, double b, double cx, double cy, TRealPoint& p0,
                         TRealPoint& p90, TRealPoint& m0, TRealPoint& m90);
bool EllipseFromCenterAndAxesXY(double cx, double cy, double x1, double y1, double x2, double y2,
                                double& rotation, double& a, double& b);

}  // namespace vialtro
