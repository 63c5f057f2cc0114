#pragma once
// Circles and arcs in the plane: circles through points, arcs from polyline
// bulges and their extents, line-circle and circle-circle intersections,
// circles tangent to lines and circles, fillets and offset lines.
//
// The conventions of plane_geometry.h hold. An arc is a centre, a radius and
// a start and an end direction; it runs counter-clockwise from start to end,
// and where a routine says so the end may exceed 360 so that end > start. A
// polyline bulge is the tangent of a quarter of the arc's included angle,
// positive for a counter-clockwise arc from the first to the second end.
#include "core/real_point.h"

namespace vialtro {

class TStationedAxis;

// ---- Circles and arcs from points ----

// The circle through three points and the directions from its centre to each;
// false when the points are collinear.
bool CircleThrough3PointsXY(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                            double& r, double& a1, double& a2, double& a3);
bool CircleThrough3Points(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint& centre, double& r);
// The circle through the three points with start and end ordered so that the
// counter-clockwise arc runs between p1 and p2 through p3 (end may exceed 360).
bool ArcThrough3PointsXY(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                         double& r, double& start, double& end);
// The arc's start, end and middle points; the middle lies at (a1 + a2) / 2,
// plus 180 when a1 >= a2. Always true.
bool ArcEndPointsXY(double cx, double cy, double r, double a1, double a2, double& sx, double& sy, double& ex,
                    double& ey, double& mx, double& my);
// Widens the box (not reset first) by the arc: its end points and its points
// at 0, 90, 180 and 270 degrees that lie on it.
void ArcExtents(double r, double start, double end, double cx, double cy, double& minX, double& minY, double& maxX,
                double& maxY);
// One step of ArcExtents: the arc point at direction a, when it lies on the arc.
void ArcExtentsAddAngle(double r, double start, double end, double cx, double cy, double a, double& minX,
                        double& minY, double& maxX, double& maxY);
// The centre of the arc of radius r through both points, left of the chord
// (side true) or right of it; start and end give the counter-clockwise minor
// arc. False when r < 0, the points coincide or the chord exceeds 2r.
bool ArcCenterFrom2PointsXY(double x1, double y1, double x2, double y2, double r, bool side, double& cx, double& cy,
                            double& start, double& end);
bool ArcCenterFrom2Points(TRealPoint p1, TRealPoint p2, double r, bool side, TRealPoint& centre, double& start,
                          double& end);
// Whether the given centre is that of ArcCenterFrom2PointsXY within
// max(tol, 0.01); then the start and end seen from the given centre.
bool ArcMatchesCenterXY(double x1, double y1, double x2, double y2, double cx, double cy, double r, bool side,
                        double& start, double& end, double tol);
bool ArcMatchesCenter(TRealPoint p1, TRealPoint p2, TRealPoint centre, double r, bool side, double& start,
                      double& end, double tol);
// The arc along a road from the axis point at the station of p1 to p2: the
// circle through that axis point, the axis point at the middle station of
// p1 and p2, and p2; true when ArcMatchesCenter (side true, tolerance 0.01)
// accepts it, with the arc's start and end from the centre. False when the
// three points are collinear or a point has no station.
bool RoadArcThroughPoints(const TStationedAxis& road, TRealPoint p1, TRealPoint p2, TRealPoint& centre, double& r,
                          double& start, double& end);

// ---- Polyline bulges ----

// Signed radius chord (1 + b^2) / (4 b).
double BulgeRadius(TRealPoint p1, TRealPoint p2, double b);
TRealPoint BulgeCenter(TRealPoint p1, TRealPoint p2, double b);
void BulgeArc(TRealPoint p1, TRealPoint p2, double b, TRealPoint& centre, double& start, double& end, double& r);
// The bulge of the arc that leaves p3 tangent to p1 -> p3 and ends at p2.
double BulgeFromTangent(TRealPoint p1, TRealPoint p2, TRealPoint p3);
double BulgeFromChordRadius(double c, double r);

// ---- Intersections and tangencies ----

// 1 and the intersection nearer to p1; 0 when the line is shorter than 1e-10
// or misses the circle.
int LineCircleCrossXY(double x1, double y1, double x2, double y2, double cx, double cy, double r, double& x,
                      double& y);
int LineCircleCross(TRealPoint p1, TRealPoint p2, TRealPoint centre, double r, TRealPoint& point);
int LineCircleCrossByAngleXY(double px, double py, double a, double cx, double cy, double r, double& x, double& y);
// The points where the segment from 1 to 2 meets the circle (c, r): false
// when its line misses the circle; otherwise each root of the line's
// quadratic whose segment parameter lies in 0..1 gives a point, the one of
// larger parameter first (a point not found keeps -98765 in its x), and the
// answer is true when at least one was found.
bool SegmentCirclePoints(double x1, double y1, double x2, double y2, double cx, double cy, double r, double& ax,
                         double& ay, double& bx, double& by);
// Whether P, a point of the circle about C through A and B, lies on the arc
// from A to B: with cross(u, v) = u.x*v.y - u.y*v.x, cross(P - A, B - A) >= 0
// when cross(A - C, B - C) > 0, else cross(P - B, A - B) >= 0.
bool PointWithinArc(double ax, double ay, double bx, double by, double cx, double cy, double px, double py);
// LineCircleCross accepted only on the arc from start to end.
int LineArcCross(TRealPoint p1, TRealPoint p2, TRealPoint centre, double r, double start, double end,
                 TRealPoint& point);
// 0, 1 (outer touch) or 2; p lies right of the direction c1 -> c2, q left.
int CirclesIntersection(TRealPoint c1, TRealPoint c2, double r1, double r2, TRealPoint& p, TRealPoint& q);
// 1 and the first crossing of the two circles that lies on both arcs.
int ArcsIntersection(TRealPoint c1, TRealPoint c2, double r1, double r2, double start1, double end1, double start2,
                     double end2, TRealPoint& point);
// 1 and the circle of radius r that touches the line p1p2 and passes through
// p; 0 when p is farther than 2r from the line.
int CircleTangentToLineThroughPointXY(double x1, double y1, double x2, double y2, double px, double py, double r,
                                      double& cx, double& cy, double& start, double& end);
int CircleTangentToLineThroughPoint(TRealPoint p1, TRealPoint p2, TRealPoint p, double r, TRealPoint& centre,
                                    double& start, double& end);
// 1 and the circle of radius r2 that touches the line on the side of c1 and
// touches the circle (c1, r1) from outside; 0 when there is none.
int CircleTangentToLineAndCircleXY(double x1, double y1, double x2, double y2, double c1x, double c1y, double r1,
                                   double r2, double& cx, double& cy, double& start, double& end);
int CircleTangentToLineAndCircle(TRealPoint p1, TRealPoint p2, TRealPoint c1, double r1, double r2,
                                 TRealPoint& centre, double& start, double& end);
// The circle of radius r inside the circle (c, R) that touches the line:
// point 3, point 4 and the point on the line; 0 when it does not fit.
int CircleTangentToLineAndCircleInner(TRealPoint p1, TRealPoint p2, TRealPoint c, double R, double r, TRealPoint& p3,
                                      TRealPoint& p4, TRealPoint& onLine);
// The touching points of an outer common tangent; false when one circle lies
// inside the other.
bool CirclesTangentXY(double c1x, double c1y, double c2x, double c2y, double r1, double r2, bool side, double& t1x,
                      double& t1y, double& t2x, double& t2y);
bool CirclesTangent(TRealPoint c1, TRealPoint c2, double r1, double r2, bool side, TRealPoint& t1, TRealPoint& t2);
// Where the tangent from p touches the circle (c, r); ok is false (and the
// point meaningless) when r < 1e-5 or p lies inside the circle.
TRealPoint TangentPointFromPoint(TRealPoint p, TRealPoint c, double r, bool side, bool& ok);

// ---- Fillets and offset lines ----

// The fillet of radius r at the vertex v between the legs towards l1 and l2:
// centre, tangent points, directions from the centre to them and whether the
// arc from t1 to t2 runs clockwise.
void FilletXY(double vx, double vy, double r, double l1x, double l1y, double l2x, double l2y, double& cx, double& cy,
              double& t1x, double& t1y, double& t2x, double& t2y, double& a1, double& a2, bool& clockwise);
// FilletXY with the two directions in increasing order.
void FilletSortedXY(double vx, double vy, double r, double l1x, double l1y, double l2x, double l2y, double& cx,
                    double& cy, double& t1x, double& t1y, double& t2x, double& t2y, double& a1, double& a2);
// The intersection of the two segments each moved by d towards the other;
// true only when it lies on both moved segments.
bool OffsetLinesIntersectionXY(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                               double d, double& x, double& y);
bool OffsetLinesIntersection(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, double d,
                             TRealPoint& point);
// The fillet of radius r between the lines p1p2 and p3p4.
bool FilletLines(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4, double r, TRealPoint& centre,
                 TRealPoint& t1, TRealPoint& t2, double& start, double& end);

}  // namespace vialtro
