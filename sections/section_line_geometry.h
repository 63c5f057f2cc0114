#pragma once
// Plane geometry in section coordinates (X to the right, Y up, metres) that
// the section model, the typical sections and the section dialogs share:
// comparisons within a tolerance, slopes in percent, points reached along a
// slope, and crossings of segments and circles. Slopes are percentages; a
// magnitude of 100000 or more is vertical, of 1e-5 or less flat. Position
// codes of a point on a segment: 1 its start, 2 its end, 3 elsewhere. A
// missing value is -98765.
//
// The point-on-segment test is PointOnSegment of geometry/plane_geometry.h,
// the segment's crossings with a circle by parameter SegmentCirclePoints of
// geometry/circle_geometry.h.
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"

#include <cmath>

namespace vialtro {

inline constexpr double SectionTolerance = 1e-5;
inline constexpr double VerticalSlope = 100000;

inline double DistanceXY(double x1, double y1, double x2, double y2) { return Distance2D(x1, y1, x2, y2); }
// 0 within 1e-5, -1 when a is smaller, else 1.
inline int CompareWithTolerance(double a, double b)
{
    return std::fabs(a - b) <= SectionTolerance ? 0 : (a < b ? -1 : 1);
}
inline bool GreaterOrEqualTol(double a, double b, double t) { return t >= std::fabs(a - b) || a > b; }
inline bool GreaterTol(double a, double b, double t) { return a > b + t; }
inline bool LessTol(double a, double b, double t) { return a < b - t; }
inline bool LessOrEqualTol(double a, double b, double t) { return t >= std::fabs(a - b) || a < b; }
inline bool EqualTol(double a, double b, double t) { return t >= std::fabs(a - b); }
// Within 1e-5 in X and in Y.
inline bool SamePoint(double x1, double y1, double x2, double y2)
{
    return std::fabs(x2 - x1) <= SectionTolerance && std::fabs(y2 - y1) <= SectionTolerance;
}

// The slope from the first point to the second: 0 vertical (s +100000
// rising, -100000 falling), 1 sloped, 2 flat.
int SlopePercent(double x1, double y1, double x2, double y2, double& s);
// The slope's magnitude, positive when it falls from the first point.
double SignedSlopePercent(double x1, double y1, double x2, double y2);

// Points reached from (x, y) along a slope s: by the height h (sign the
// side), by the side's height (flag 0: h for a rising slope, -h for a
// falling one; flag set: -h), by the width w, by the length L along the
// slope to a side, by the run r, by the rise h, and by the length L. A
// positive slope falls away from the start where a side is given.
void PointBySlopeAndHeight(double x, double y, double s, double h, double sign, double& X, double& Y);
void PointBySlopeSide(double x, double y, double s, double h, int side, int flag, double& X, double& Y);
void PointBySlopeAndWidth(double x, double y, double s, double w, double sign, double& X, double& Y);
void PointBySlopeAndLengthSide(double x, double y, double s, double L, double sign, double& X, double& Y);
void PointBySlopeAndRun(double x, double y, double s, double r, double& X, double& Y);
void PointBySlopeAndRise(double x, double y, double s, double h, double& X, double& Y);
void PointBySlopeAndLength(double x, double y, double s, double L, double& X, double& Y);
// -1 for side 1 (left), +1 for sides 2 and 3.
inline double SideSign(int side) { return side == 1 ? -1.0 : 1.0; }

// The crossing of segments A and B (end points preferred, an end point
// lying on the other segment first), confirmed on both with its position
// codes; found false, X and Y -98765 for degenerate or parallel segments or
// none.
void IntersectSegments(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2, double by2,
                       double& X, double& Y, bool& found, int& codeA, int& codeB);
// The point d beyond (x2, y2) from the first point; (x2, y2) when the two
// coincide.
void ExtendSegment(double x1, double y1, double x2, double y2, double d, double& X, double& Y);
// The crossings of the segment with the circle, each confirmed on the
// segment with its position code, a touching point or two coinciding ones
// once; missing points -98765.
void IntersectSegmentCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r, double& X1,
                            double& Y1, double& X2, double& Y2, int& count, int& code1, int& code2);
// The line's parameters at the circle (u1 with the root's plus sign);
// false when the line misses it.
bool LineCircleParameters(double x1, double y1, double x2, double y2, double cx, double cy, double r, double& u1,
                          double& u2);
inline double VectorCross(double a, double b, double c, double d) { return a * d - c * b; }
// Whether R lies on the line through P1 and P2 or on its other side from Q.
inline bool SegmentsStraddle(double p1x, double p1y, double p2x, double p2y, double qx, double qy, double rx,
                             double ry)
{
    return PointWithinArc(p1x, p1y, p2x, p2y, qx, qy, rx, ry);
}

}  // namespace vialtro
