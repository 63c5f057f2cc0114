#include "profile/print/tidy_scale.h"

#include <cmath>
#include <limits>

namespace vialtro {

std::optional<int32_t> TidyVerticalScale(double Range, double Height)
{
    if (!std::isfinite(Range) || !std::isfinite(Height) || !(Height > 0))
        return std::nullopt;
    if (!(Range > 0))
        return 1;
    // The power of ten in single precision, as the stored scales were made.
    const double c = double(std::pow(10.0f, std::ceil(std::log10(float(Range / Height)))));
    if (!std::isfinite(c))
        return std::nullopt;
    double v = c;
    for (double f : {0.5, 0.4, 0.3, 0.25, 0.2, 0.15}) {
        if (!(c * f * Height > Range))
            break;
        v = c * f;
    }
    const double rounded = std::nearbyint(v);  // halves to even
    if (rounded > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return rounded < 1 ? 1 : int32_t(rounded);
}

}  // namespace vialtro
