#pragma once
// Geometry of the point lists of section curves and areas, in section
// coordinates (X to the right, Y up, metres): equality, strict crossing and
// self-crossing, orientation, point in area, the measures of a list (area,
// lengths, flat width), extreme points, the segment a point lies on,
// directions, the insertion of a crossing record into a curve, a point at a
// distance along a curve and points on an arc. Coincidence is 1e-5 in X and
// in Y separately unless a tolerance is given. A missing value is -98765.
//
// Circle points (kind 2) count by their radius in the measures; points of
// kind 1 make straight segments with the point before them.
#include "sections/curve.h"
#include "sections/sec_point.h"
#include "sections/tomes.h"

#include <cstdint>
#include <vector>

namespace vialtro {

class TDiatomh;

// Both exist, are of the same class and lie within 1e-5 in X and in Y.
bool SecPointsEqual(const TSecPoint* a, const TSecPoint* b);

// Where the curve's X range lies against the other's: overlap 0 with code
// 2 (left of it) or 1 (right of it); else overlap 1 with code 4 (within the
// other's range), 3 (holding it), 2 (over its left part), 1 (over its right
// part) or 0. The join variant tests the left part without a margin. A curve
// without points has no range: overlap 0, code 0.
int32_t XRangeRelation(const TCurve& self, const TCurve& other, int32_t& overlap);
int32_t XRangeRelationJoin(const TCurve& self, const TCurve& other, int32_t& overlap);

// (b - a) x (c - a).
double CrossProduct2D(const TSecPoint& a, const TSecPoint& b, const TSecPoint& c);
// Whether P1-P2 and P3-P4 cross strictly: each segment's ends lie on
// opposite sides of the other's line by more than tol (of the cross
// products). Touching ends and collinear overlaps do not cross.
bool SegmentsCrossStrictly(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double tol);
// Whether two non-adjacent straight segments of the list cross strictly;
// never for 3 points or fewer.
bool PointListSelfCrosses(const TSecPointList& list, double tol);

// The signed turn at the lowest point (the right one of equally low points,
// the later of equal ones), a repeated closing point ignored: positive for
// a counter-clockwise ring, negative for a clockwise one; 0 for fewer than
// 3 points.
double Orientation(const TSecPointList& list);

// Whether (x, y) lies inside the closed list or on its boundary; an open
// list is closed downwards, so that the test answers whether the point lies
// below the line. The list is left as it is.
bool PointInsideCurveArea(double x, double y, const TSecPointList& list);

// The signed area between the list and the level, plus pi R^2 for every
// circle point: for a closed ring the ring's area, positive when it runs
// clockwise.
double AreaAboveLevel(const TSecPointList& list, double level);
// The length of the segments (2 pi R for circle points) whose end point has
// the work code.
double LengthOfWork(const TSecPointList& list, int32_t code);
// The length of the straight segments whose end point has the work code and
// FytFlag 2.
double LengthOfMarkedWork(const TSecPointList& list, int32_t code);
// The width between the start of the first and the end of the last
// straight segment no steeper than slope (percent); 0 when none.
double FlatWidth(const TSecPointList& list, double slope);
// The length of every segment, with kind 2 the last one left out for side 1
// and the first one for another side.
double LengthSkippingEnd(const TSecPointList& list, int32_t side, int32_t kind);

// The index of the highest (kind 1) or lowest (kind 2) point, a closing
// point left out; ties go right for tie side 2 (the later index on full
// equality) and left for tie side 1 (the earlier index for the lowest, the
// later for the highest). Other values give 0.
int32_t ExtremePointIndex(const TCurve& curve, int32_t tieSide, int32_t kind);

// The side of a wall line (3 points or more) from the axis at X x: right (2)
// when x is at or left of its highest point (the leftmost of equally high),
// else left (1) when x is at or right of the rightmost highest point, else
// -1. Set through SetSide; shorter lines keep theirs.
void SetWallSideByAxis(TCurve& wall, double x);

// The side of a wall line from the section's main axis and its kind
// (OrygEpix 1 fill, 0 cut) from its place against the line (the ground): a
// wall wholly above or below the line's height under its top, else the end
// of the wall that lies nearer to its crossings with the line. Undecided
// stays -1. Nothing when the line has fewer than 2 points, the wall fewer
// than 3 or the wall lies in no section.
void DetectWallSideAndKind(TCurve& line, TCurve& wall);
// The height of the section's ground line at x, searched from its first
// point; -98765 outside it.
double GroundHeightAt(double x, TDiatomh& section);

// The segment (x, y) lies on: index and code as in a crossing record (2 at
// point index, 3 inside the segment ending at index); index -1 and false
// when the point is not on the curve.
bool FindSegmentOfPoint(double x, double y, const TCurve& curve, int32_t& index, int32_t& code);

// The direction from p to q in degrees, in [0, 360); -98765 when either is
// missing or not finite; 0 for coincident points.
double DirectionDegrees(const TSecPoint* p, const TSecPoint* q);
// PointOnSegment of start-end for p when end is a straight point; else
// false.
bool PointOnStraightSegment(const TSecPoint& start, const TSecPoint& end, const TSecPoint& p, int& code,
                            double tol);

// The point of the curve that carries the crossing (which 1: the record's
// first curve, 2: its second, -1: whichever the curve is), inserted into
// the segment when the crossing lies inside one; its Tomh is the record's
// id, InOut the record's inOut1, DimSet the two reference points' marks and
// Side the reference's side. nullptr after an error box, the curve as it
// was.
TSecPoint* TomhToSecPoint(const TTomhPoint& record, TCurve& curve, int32_t which);
// The same for trimming: the first point and an inserted point take Tomh
// -(id + 1), an existing point id + 1; the side is the first reference's
// unless it is missing or 3, then the second's, or the second curve's.
TSecPoint* TomhToSecPointSigned(const TTomhPoint& record, TCurve& curve, int32_t which);
// As TomhToSecPoint with the side of TomhToSecPointSigned; an inserted point
// first gets attribute prop (a TPointFlag) set to value, then the resulting
// point every props[i] to values[i].
TSecPoint* TomhToSecPointWithFlags(const TTomhPoint& record, TCurve& curve, int32_t prop, int32_t value,
                                   const std::vector<int32_t>& props, const std::vector<int32_t>& values,
                                   int32_t which);

// The first point at distance r from (x, y), a point of the curve, walking
// towards the last point (dir 2) or the first; segments counts the
// segments walked from 1. False when (x, y) is not on the curve or no point
// is that far.
bool PointAtDistanceAlongCurve(TCurve& curve, double r, double x, double y, int32_t dir, double& X, double& Y,
                               int32_t& segments);
// Step k of n from angle a0 to a1 (degrees) on the circle.
void PointOnArcStep(double cx, double cy, double r, double a0, double a1, int32_t n, int32_t k, double& X,
                    double& Y);
// The distance of Q from the line through P1 and P2; from P1 when they
// coincide exactly.
double DistancePointToLine(double x1, double y1, double x2, double y2, double qx, double qy);

}  // namespace vialtro
