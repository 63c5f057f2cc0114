#pragma once
// The offset of a point from a segment's line: how far the point lies to the
// right of the infinite line from A to B, and where along A -> B its foot is.
#include "core/real_point.h"

namespace vialtro {

// The signed distance of (px, py) from the infinite line from A to B,
// positive to its right, and t = (P - A)·(B - A) / |B - A|² (0 at A, 1 at B).
// For A = B: the distance from A and t = 0.
double SegmentOffsetOfXY(double px, double py, double ax, double ay, double bx, double by, double& t);
double SegmentOffsetOf(TRealPoint p, TRealPoint a, TRealPoint b, double& t);

}  // namespace vialtro
