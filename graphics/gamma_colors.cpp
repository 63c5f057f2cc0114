#include "graphics/gamma_colors.h"

#include "core/program_globals.h"
#include "engine/image.h"
#include "engine/immediate_2d.h"
#include "engine/surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vialtro {

void SetColorRGB(uint32_t Color, double Alpha)
{
    if (GammaTable[255] == 0)
        BuildGammaTable();
    polyra::vcSetColor4f(static_cast<float>(GammaTable[(Color >> 16) & 0xFF]),
                         static_cast<float>(GammaTable[(Color >> 8) & 0xFF]),
                         static_cast<float>(GammaTable[Color & 0xFF]), static_cast<float>(Alpha));
}

std::unique_ptr<polyra::vcTImage> GammaCorrectedImage(const polyra::vcTImage& Image, double Gamma)
{
    std::array<uint32_t, 256> curve{};
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = static_cast<uint32_t>(std::nearbyint(255 * std::pow(static_cast<double>(i) / 255, Gamma)));
    std::unique_ptr<polyra::vcTImage> copy;
    polyra::vcTSurface* target = polyra::vcCreateImage(copy, std::max(Image.Width, 1), std::max(Image.Height, 1));
    const polyra::vcTSurface* source = Image.Surface.get();
    if (!source || !target)
        return copy;
    const int32_t w = std::min({Image.Width, source->Width, target->Width});
    const int32_t h = std::min({Image.Height, source->Height, target->Height});
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, source->GetPixelOffset(x, y), 4);
            p = (p & 0xFF000000u) | (curve[(p >> 16) & 0xFF] << 16) | (curve[(p >> 8) & 0xFF] << 8) | curve[p & 0xFF];
            std::memcpy(target->GetPixelOffset(x, y), &p, 4);
        }
    }
    return copy;
}

}  // namespace vialtro
