/*
 * Computes images pixel by pixel in memory, without a viewport or any drawing state. The radial
 * images hand a formula of the distance to GreyImage, which clamps and stores the result; the grid
 * and the line patterns are clipped fills. The kernel filter reads the surface and collects its
 * output in a second one before copying it back. Nothing here is random, so equal arguments give
 * equal pixels.
 */
#include "view3d/resources/synthetic_textures.h"

#include "engine/colors.h"
#include "engine/rounding.h"
#include "engine/surface.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vialtro {

using namespace polyra;

namespace {

// The % operator keeps the sign of V, so a negative remainder is shifted up: for N = 128, -1 gives
// 127 and 128 gives 0. N must be positive.
int32_t Wrap(int64_t V, int32_t N)
{
    const int64_t r = V % N;
    return int32_t(r < 0 ? r + N : r);
}

void SetGrey(vcTSurface& S, int32_t X, int32_t Y, double V)
{
    // NaN would pass through std::clamp, so values that are not finite become black first.
    // Formulas may go below 0.
    V = std::clamp(std::isfinite(V) ? V : 0.0, 0.0, 1.0);
    *reinterpret_cast<uint32_t*>(S.GetPixelOffset(X, Y)) = vcPackARGBf(V, V, V, 1);
}

// Distances run from pixel indices, not pixel centres, so pixel (CX, CY) gets exactly 0.
std::unique_ptr<vcTSurface> GreyImage(int32_t Side, double CX, double CY, const std::function<double(double)>& Value)
{
    auto s = std::make_unique<vcTSurface>(Side, Side, 32, true);
    for (int32_t y = 0; y < Side; ++y)
        for (int32_t x = 0; x < Side; ++x)
            SetGrey(*s, x, y, Value(std::hypot(x - CX, y - CY)));
    return s;
}

// X2 and Y2 are exclusive. Clipping lets callers pass bars that overlap the edge, such as -2 to 2.
void FillRect(vcTSurface& S, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color)
{
    X1 = std::max(X1, 0);
    Y1 = std::max(Y1, 0);
    X2 = std::min(X2, S.Width);
    Y2 = std::min(Y2, S.Height);
    for (int32_t y = Y1; y < Y2; ++y)
        for (int32_t x = X1; x < X2; ++x)
            *reinterpret_cast<uint32_t*>(S.GetPixelOffset(x, y)) = Color;
}

}  // namespace

void ApplyWrappedKernel3x3(vcTSurface& Surface, const int32_t (&Weights)[9], int32_t Divisor)
{
    const int32_t w = Surface.Width, h = Surface.Height;
    // The neighbours must still be unfiltered when read, so the output goes to a separate surface.
    vcTSurface result(w, h, 32, true);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int64_t sum[3] = {0, 0, 0};
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const uint32_t c = Surface.GetPixel(Wrap(int64_t(x) + dx, w), Wrap(int64_t(y) + dy, h));
                    const int32_t k = Weights[(dy + 1) * 3 + dx + 1];
                    for (int32_t b = 0; b < 3; ++b)
                        sum[b] += k * int64_t((c >> (8 * b)) & 0xFF);
                }
            uint32_t pixel = 0xFF000000u;
            // Halves go to the even number: 30 / 12 = 2.5 gives 2. The clamp keeps a channel from
            // spilling into the next one's bits.
            for (int32_t b = 0; b < 3; ++b)
                pixel |= uint32_t(std::clamp(vcRoundHalfEven(double(sum[b]) / Divisor), 0.0, 255.0)) << (8 * b);
            *reinterpret_cast<uint32_t*>(result.GetPixelOffset(x, y)) = pixel;
        }
    Surface.CopyFrom(result);
}

void ApplyWrappedBlur3x3(vcTSurface& Surface)
{
    // The weights sum to the divisor 12, so an even area keeps its brightness. A lone white pixel
    // on black becomes 85, its neighbours 21.
    static constexpr int32_t weights[9] = {1, 1, 1, 1, 4, 1, 1, 1, 1};
    ApplyWrappedKernel3x3(Surface, weights, 12);
}

std::unique_ptr<vcTSurface> CreateSunTexture()
{
    // Falls from 0.86 at the centre to below 0 at about r = 62.8, so it is black before the edge.
    return GreyImage(128, 64, 64, [](double R) { return std::exp(-2 * R / 64) - 0.140625; });
}

std::unique_ptr<vcTSurface> CreateMoonFlareTexture()
{
    // Past r = 128 the value stays at exp(-4) - 0.01, about 0.008, so the corners are not quite
    // black.
    return GreyImage(256, 128, 128, [](double R) { return std::exp(-4 * std::min(R / 128, 1.0)) - 0.01; });
}

std::unique_ptr<vcTSurface> CreateLensFlareTexture(int32_t Kind)
{
    return GreyImage(64, 32, 32, [Kind](double R) {
        const double d = R / 24;
        // A ring fading on both sides: 1 at d = 1, 0.004 at d = 0.8, and 0 from 0.4 away.
        if (Kind == 2)
            return std::pow(std::max(0.4 - std::fabs(1 - d), 0.0) / 0.4, 8);
        if (d <= 1)
            return Kind == 1 ? 1.0 : d * d;
        // Joins the inner part at 1 and reaches 0 at d = 1.2, which is 28.8 pixels out and still
        // inside the image.
        return std::pow(std::max(1.2 - d, 0.0) / 0.2, 4);
    });
}

std::unique_ptr<vcTSurface> CreateTestGridTexture()
{
    auto s = std::make_unique<vcTSurface>(512, 512, 32, true);
    s->Fill(vcPackARGBf(0.5, 0.5, 0.5, 1), 1);
    FillRect(*s, 224, 224, 256, 256, 0xFFFF0000u);
    FillRect(*s, 256, 224, 288, 256, 0xFF0000FFu);
    FillRect(*s, 224, 256, 256, 288, 0xFF00FF00u);
    FillRect(*s, 256, 256, 288, 288, 0xFFFFFF00u);
    // Drawn over the squares, and the edge bars over the grid; the last fill wins where they meet.
    for (int32_t i = 0; i <= 16; ++i) {
        FillRect(*s, 0, 32 * i - 2, 512, 32 * i + 2, 0xFF000000u);
        FillRect(*s, 32 * i - 2, 0, 32 * i + 2, 512, 0xFF000000u);
    }
    FillRect(*s, 0, -2, 512, 2, 0xFFFF0000u);
    FillRect(*s, 0, 510, 512, 514, 0xFF0000FFu);
    FillRect(*s, -2, 0, 2, 512, 0xFF00FF00u);
    FillRect(*s, 510, 0, 514, 512, 0xFFFFFF00u);
    return s;
}

std::unique_ptr<vcTSurface> CreateLineTestPattern(int32_t Width, int32_t Height, int32_t Lines, int32_t Rows,
                                                  int32_t Spacing)
{
    auto s = std::make_unique<vcTSurface>(Width, Height, 32, true);
    auto column = [&](int64_t X) {
        if (X >= 0 && X < Width)
            for (int32_t y = 0; y < Height; ++y)
                *reinterpret_cast<uint32_t*>(s->GetPixelOffset(int32_t(X), y)) = 0xFFFFFFFFu;
    };
    for (int32_t i = -Lines; i <= 0; ++i)
        column(int64_t(Width / 2) + int64_t(Spacing) * i - 1);
    for (int32_t c = 0; c <= Lines; ++c)
        column(int64_t(Width / 2) + int64_t(Spacing) * c);
    for (int32_t e = 0; e < Rows; ++e) {
        const int64_t y = int64_t(Spacing) * e;
        if (y >= 0 && y < Height)
            for (int32_t x = 0; x < Width; ++x)
                *reinterpret_cast<uint32_t*>(s->GetPixelOffset(x, int32_t(y))) = 0xFFFFFFFFu;
    }
    return s;
}

}  // namespace vialtro
