#pragma once
// The intersection of two infinite lines, each given by two of its points.

namespace vialtro {

// The point where the line through (x1, y1)-(x2, y2) meets the line through
// (x3, y3)-(x4, y4). The denominator (y4 - y3)(x2 - x1) - (x4 - x3)(y2 - y1)
// is compared with 1e-9: when its magnitude is not greater the lines count as
// parallel, the result is false and x, y keep their values.
bool LineIntersectionPoint(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double& x, double& y);

}  // namespace vialtro
