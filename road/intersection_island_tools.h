#pragma once
// Small plane helpers the island builders share.
#include "core/real_point.h"
#include "geometry/plane_geometry.h"

#include <cmath>

namespace vialtro::island_tools {

inline bool Finite(TRealPoint p) { return std::isfinite(p.xi) && std::isfinite(p.yi); }

inline double Sign(double v) { return v < 0 ? -1.0 : v > 0 ? 1.0 : 0.0; }

// The point at distance d from `from` towards `to` (from itself when they
// coincide).
inline TRealPoint Towards(TRealPoint from, TRealPoint to, double d)
{
    const double len = PointDistance(from, to);
    if (len < 1e-12)
        return from;
    return {from.xi + (to.xi - from.xi) * d / len, from.yi + (to.yi - from.yi) * d / len};
}

// The point at distance a from C1 and b from C2 on the counter-clockwise
// side of C1->C2 (law of cosines, the angle at C1 added to the bearing
// C1->C2); false when the two circles do not meet.
inline bool HeadCentre(TRealPoint C1, TRealPoint C2, double a, double b, TRealPoint& Ch)
{
    const double d = PointDistance(C1, C2);
    if (!(d > 0) || !(a > 0) || !(b > 0))
        return false;
    const double c = (d * d + a * a - b * b) / (2 * d * a);
    if (!(c >= -1 - 1e-12 && c <= 1 + 1e-12))
        return false;
    Ch = PolarPoint(C1, a, PointBearing(C1, C2) + std::acos(std::fmax(-1.0, std::fmin(1.0, c))) * DegPerRad);
    return Finite(Ch);
}

}  // namespace vialtro::island_tools
