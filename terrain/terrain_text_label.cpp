/*
 * Measured text sizes become the device-pixel box of a point's label, and a height becomes its
 * digits; both are pure functions that keep no state.
 */
#include "terrain/terrain_text_label.h"

#include <algorithm>
#include <charconv>

namespace vialtro {

polyra::vcTRectangle PointTextLabelBounds(const polyra::vcTVector2& A, const polyra::vcTVector2& N,
                                          const polyra::vcTVector2& E, bool Names, bool Elevations)
{
    polyra::vcTRectangle r{};
    r.Left = A.X + 8;
    if (Names && Elevations) {
        r.Top = A.Y - (N.Y + 4);
        r.Right = r.Left + std::max(N.X, E.X);
        r.Bottom = r.Top + N.Y + E.Y + 9;
    } else if (Names) {
        r.Top = A.Y - (N.Y + 4);
        r.Right = r.Left + N.X;
        r.Bottom = r.Top + N.Y;
    } else {
        // Also taken when neither flag is set.
        r.Top = A.Y + 4;
        r.Right = r.Left + E.X;
        r.Bottom = r.Top + E.Y + 1;
    }
    return r;
}

std::string TerrainElevationText(double Z, int32_t Decimals)
{
    // The longest finite result fits: a sign, 309 digits, the point and 20 decimals make 331
    // characters.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, Z, std::chars_format::fixed, std::clamp(Decimals, 0, 20));
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

}  // namespace vialtro
