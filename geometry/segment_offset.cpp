/*
 * Splits the vector from A to P into a fraction t along AB and a signed offset across it.
 */
#include "geometry/segment_offset.h"

#include <cmath>

namespace vialtro {

double SegmentOffsetOfXY(double px, double py, double ax, double ay, double bx, double by, double& t)
{
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    const double qx = px - ax, qy = py - ay;
    if (l2 == 0) {
        t = 0;
        return std::hypot(qx, qy);
    }
    t = (qx * dx + qy * dy) / l2;
    // A (0,0), B (0,2), P (1,1) give t = 0.5 and offset 1.
    return (qx * dy - qy * dx) / std::sqrt(l2);
}

double SegmentOffsetOf(TRealPoint p, TRealPoint a, TRealPoint b, double& t)
{
    return SegmentOffsetOfXY(p.xi, p.yi, a.xi, a.yi, b.xi, b.yi, t);
}

}  // namespace vialtro
