/*
 * Evaluates a two-colour linear blend at a position, either through plain functions that start
 * from the scale and axis on every call, or through vcTLinearGradientRows, which keeps what is
 * constant over a fill. Both must use the same arithmetic, term by term, to agree to the bit.
 * Color uses the row term of the last SetRow, so the row has to be set first.
 */
#include "engine/polygon_gradient.h"

#include "engine/colors.h"
#include "engine/transforms_2d.h"

#include <cmath>

namespace polyra {

vcTColor4 vcLinearGradientColor(const vcTColorScale4& Scale, double T)
{
    if (Scale.Count() == 0)
        return {0, 0, 0, 0};
    if (Scale.Count() == 1)
        return Scale.GetItem(0).Color;
    return vcColor4Lerp(Scale.GetItem(0).Color, Scale.GetItem(1).Color, T);
}

double vcLinearGradientParameter(const vcTVector2& G0, const vcTVector2& G1, double X, double Y)
{
    const double dx = G1.X - G0.X, dy = G1.Y - G0.Y;
    const double l = dx * dx + dy * dy;
    // Coinciding ends would make the division below 0 / 0.
    if (l == 0)
        return 0;
    return vcClamp01(((X - G0.X) * dx + (Y - G0.Y) * dy) / l);
}

namespace {

// vcChannelToByte: X * 255 rounded half to even and cut to 0..255, with
// the fraction taken by a truncating conversion instead of library calls.
inline uint32_t ChannelByte(double X)
{
    const double x = X * 255;
    if (!(x > 0.5))
        return 0;  // and not a number
    if (x >= 255.5)
        return 255;
    const auto i = static_cast<uint32_t>(x);
    // A tie goes to the even neighbour: 2.5 gives 2 because i & 1 is 0, while 3.5 gives 4.
    const double fraction = x - i;
    return fraction > 0.5 ? i + 1 : (fraction < 0.5 ? i : i + (i & 1));
}

}  // namespace

// L is computed from DX and DY, so it relies on the class declaring those two before it.
vcTLinearGradientRows::vcTLinearGradientRows(const vcTColorScale4& Scale, const vcTVector2& G0, const vcTVector2& G1)
    : G0X(G0.X), G0Y(G0.Y), DX(G1.X - G0.X), DY(G1.Y - G0.Y), L(DX * DX + DY * DY)
{
    if (Scale.Count() < 2) {
        ConstantColor = vcColor4ToARGB(vcLinearGradientColor(Scale, 0));
        return;
    }
    const vcTColor4 a = Scale.GetItem(0).Color, b = Scale.GetItem(1).Color;
    const double from[4] = {a.A, a.R, a.G, a.B}, to[4] = {b.A, b.R, b.G, b.B};
    for (int c = 0; c < 4; ++c) {
        Base[c] = from[c];
        Change[c] = to[c] - from[c];
    }
    Constant = false;
}

uint32_t vcTLinearGradientRows::Color(double X) const
{
    if (Constant)
        return ConstantColor;
    const double t = L == 0 ? 0 : vcClamp01(((X - G0X) * DX + RowTerm) / L);
    uint32_t packed = 0;
    // Alpha is entry 0 and is shifted furthest, so it ends in the top byte.
    for (int c = 0; c < 4; ++c)
        packed = (packed << 8) | ChannelByte(Base[c] + t * Change[c]);
    return packed;
}

vcTColor4 vcTPolygonGradientLinear::GetColorAtPosition(double X, double Y) const
{
    vcTVector2 p0 = Points[0], p1 = Points[1];
    vcTransformPoint(p0.X, p0.Y);
    vcTransformPoint(p1.X, p1.Y);
    return vcLinearGradientColor(ColorScale, vcLinearGradientParameter(p0, p1, X, Y));
}

}  // namespace polyra
