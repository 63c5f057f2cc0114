#pragma once
// The engine's rounding rules, independent of the processor's rounding mode:
// "rounded" goes to the nearest integer with halves to the even neighbour,
// "rounded down" goes toward minus infinity, conversions truncate toward zero.
// Conversions into 32-bit integers saturate at the type's limits (a
// not-a-number gives 0) instead of leaving the result undefined.
#include <cmath>
#include <cstdint>
#include <limits>

namespace polyra {

inline double vcRoundHalfEven(double X)
{
    double r = std::round(X);
    if (std::fabs(r - X) == 0.5)
        r = 2.0 * std::round(X * 0.5);
    return r;
}

inline int32_t vcSaturateToInt32(double X)
{
    if (std::isnan(X))
        return 0;
    if (X >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (X <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(X);
}

inline int64_t vcSaturateToInt64(double X)
{
    if (std::isnan(X))
        return 0;
    if (X >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (X <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(X);
}

inline int32_t vcRoundToInt32(double X) { return vcSaturateToInt32(vcRoundHalfEven(X)); }
inline int32_t vcFloorToInt32(double X) { return vcSaturateToInt32(std::floor(X)); }
inline int32_t vcTruncToInt32(double X) { return vcSaturateToInt32(std::trunc(X)); }

}  // namespace polyra
