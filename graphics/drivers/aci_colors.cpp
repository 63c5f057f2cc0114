#include "graphics/drivers/aci_colors.h"

#include "engine/colors.h"

#include <cmath>
#include <cstdlib>

namespace vialtro {

namespace {

std::array<uint32_t, 256> BuildAciPalette()
{
    std::array<uint32_t, 256> p{};
    const uint32_t named[9] = {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080,
                               0xC0C0C0};
    for (int i = 0; i < 9; ++i)
        p[static_cast<size_t>(i + 1)] = named[i];
    const double values[5] = {1.0, 165.0 / 255, 127.0 / 255, 76.0 / 255, 38.0 / 255};
    for (int h = 0; h < 24; ++h)
        for (int v = 0; v < 5; ++v)
            for (int s = 0; s < 2; ++s) {
                double r = 0, g = 0, b = 0;
                polyra::vcHSVToRGB(15.0 * h, s == 0 ? 1.0 : 0.5, values[v], r, g, b);
                p[static_cast<size_t>(10 + 10 * h + 2 * v + s)] = polyra::vcPackRGBf(r, g, b);
            }
    const uint32_t greys[6] = {0, 51, 102, 153, 204, 255};
    for (int i = 0; i < 6; ++i)
        p[static_cast<size_t>(250 + i)] = greys[i] * 0x010101u;
    return p;
}

}  // namespace

const std::array<uint32_t, 256>& AciPalette()
{
    static const std::array<uint32_t, 256> palette = BuildAciPalette();
    return palette;
}

int32_t NearestAciGrey(int32_t Brightness)
{
    const auto& p = AciPalette();
    int32_t best = AciGreys[0];
    int32_t bestDistance = 1 << 30;
    for (int32_t g : AciGreys) {
        const int32_t d = std::abs(static_cast<int32_t>(p[static_cast<size_t>(g)] & 0xFF) - Brightness);
        if (d < bestDistance) {
            bestDistance = d;
            best = g;
        }
    }
    return best;
}

int32_t AciColorFromRgbf(double R, double G, double B)
{
    double hue = 0, saturation = 0, value = 0;
    polyra::vcRGBToHSV(R, G, B, hue, saturation, value);
    if (hue == 0 && saturation == 0)
        return NearestAciGrey(static_cast<int32_t>(std::lround(value * 255)));
    const int32_t h = static_cast<int32_t>(std::lround(hue / 15)) % 24;
    const long b = std::lround(value * 255);
    const int32_t v = b > 165 ? 0 : b >= 128 ? 1 : b >= 77 ? 2 : b >= 39 ? 3 : 4;
    const int32_t s = saturation < 0.5 ? 1 : 0;
    return 10 + 10 * h + 2 * v + s;
}

int32_t RgbToAciColor(uint32_t Color)
{
    Color &= 0xFFFFFF;
    if (Color == 0 || Color == 0xFFFFFF)
        return 7;
    const auto& p = AciPalette();
    for (int32_t i = 1; i <= 6; ++i)
        if (p[static_cast<size_t>(i)] == Color)
            return i;
    for (int32_t g : AciGreys)
        if (p[static_cast<size_t>(g)] == Color)
            return g;
    return AciColorFromRgbf(((Color >> 16) & 0xFF) / 255.0, ((Color >> 8) & 0xFF) / 255.0, (Color & 0xFF) / 255.0);
}

int32_t RgbfToAciColor(double R, double G, double B) { return RgbToAciColor(polyra::vcPackRGBf(R, G, B)); }

}  // namespace vialtro
