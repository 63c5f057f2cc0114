#pragma once
// Small numeric steps the drawing items share.
#include <cmath>
#include <cstdint>

namespace vialtro {

// To the nearest integer, halves to the even one, limited to the int32 range
// (NaN gives the largest).
inline int32_t RoundToInt(double v)
{
    if (!(v < 2147483647.0))
        return 2147483647;
    if (v < -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(std::nearbyint(v));
}

// a raised by whole turns of 360 until it is not below start (a above start
// is kept), in one step; false, with a unchanged, when either is not finite.
inline bool RaiseAngleTo(double a, double start, double& out)
{
    if (!std::isfinite(a) || !std::isfinite(start))
        return false;
    if (a < start)
        a += 360.0 * std::ceil((start - a) / 360.0);
    // Rounding of huge values may leave it a hair below.
    if (a < start)
        a += 360.0;
    out = a;
    return std::isfinite(out) && out >= start;
}

// The largest of the two coordinate differences.
inline double Chebyshev(double x1, double y1, double x2, double y2)
{
    const double dx = std::fabs(x1 - x2), dy = std::fabs(y1 - y2);
    return dx < dy ? dy : dx;
}

// The distance of "no hit" of the items' DistFromItem.
inline constexpr double FarAway = 999999999;

}  // namespace vialtro
