/*
 * Finds where two infinite lines cross as a parameter t along the first, which may fall outside 0
 * .. 1.
 */
#include "geometry/line_intersection.h"

#include <cmath>

namespace vialtro {

bool LineIntersectionPoint(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double& x, double& y)
{
    const double den = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    // The negated comparison also turns away a NaN denominator, which a plain <= would let
    // through.
    if (!(std::abs(den) > 1e-9))
        return false;
    const double t = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / den;
    x = x1 + t * (x2 - x1);
    y = y1 + t * (y2 - y1);
    return true;
}

}  // namespace vialtro
