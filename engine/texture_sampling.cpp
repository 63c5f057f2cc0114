/*
 * Samples texels of the current texture level and picks, per triangle, the sampler and mip level
 * to use. The choice compares a triangle's screen area with its texel area, writes Sampler2Current
 * in vcRasterFrame and may reload the sampler registers there. The sampling routines read those
 * registers through vcSWSamplerState, so the level has to be chosen before a triangle's pixels are
 * sampled.
 */
#include "engine/texture_sampling.h"

#include "engine/current_state.h"
#include "engine/rounding.h"
#include "engine/state_setters.h"
#include "engine/surface.h"

#include <cmath>
#include <cstring>

namespace polyra {

namespace {

// The least n with 2^n >= V: 256 gives 8, 5 gives 3, and 1 or less gives 0.
int32_t Log2(int32_t V)
{
    int32_t n = 0;
    while (n < 31 && (int64_t(1) << n) < V)
        ++n;
    return n;
}

template <vcTSampler S>
uint32_t SampleCurrent(int32_t U, int32_t V)
{
    // Gathered afresh on each call, so a routine follows a change of level at once; without texels
    // the colour is 0.
    vcTSamplerState g = vcSWSamplerState();
    if (!g.Texels)
        return 0;
    return sampling::Sample<S>(g, U, V);
}

// The mip choice shared by both procedures: the second-set sampler by the
// screen area B of one texel, and with mip filtering the level.
const vcTMipMap* ChooseLevel(__int128 A, __int128 T)
{
    vcTCurrentState& s = vcCurrentState;
    vcTRasterFrame& f = vcRasterFrame;
    if (A == 0 || T == 0 || !s.Texture)
        return nullptr;
    // Both areas are doubled and in sixteenths squared, so the factors cancel and b is screen
    // pixels per texel; 1 or more means magnification.
    double b = std::fabs(double(A) / double(T));
    f.Sampler2Current = b >= 1 ? f.Sampler2Mag : f.Sampler2Min;
    if (s.TextureMinFilter != 2)
        return nullptr;
    vcTMipMap* level = s.Texture;
    // Only a texture on a surface's first level builds the chain: a deeper
    // level stands in a chain that exists already.
    if (!level->Next && level->Owner && level == &level->Owner->PixelBuffer)
        vcBuildMipMaps(*level->Owner);
    // Dividing by ln 4 gives a base-4 logarithm, because a mip level has a quarter of the texels
    // of the one above. With b = 1/16 and no bias n is 2, two steps down; a negative n keeps the
    // starting level, and the end of the chain stops the walk.
    double n = vcRoundHalfEven(s.TextureMipBias - std::log(b) / 1.3862943611);
    for (double i = 0; i < n && level->Next; ++i)
        level = level->Next;
    if (level->Width != f.Sampler.Width || level->Height != f.Sampler.Height)
        vcSWSetTextureSampler(*level);
    return level;
}

// Twice the signed area. Differences of 32-bit values need 33 bits and their products would
// overflow 64, hence the 128-bit type.
__int128 Area(const vcTVector2i& P0, const vcTVector2i& P1, const vcTVector2i& P2)
{
    return __int128(int64_t(P1.X) - P0.X) * (int64_t(P2.Y) - P0.Y)
        - __int128(int64_t(P2.X) - P0.X) * (int64_t(P1.Y) - P0.Y);
}

}  // namespace

vcTSamplerState vcSWSamplerState()
{
    const vcTSamplerRegisters& r = vcRasterFrame.Sampler;
    vcTSamplerState g;
    g.Texels = r.Texels;
    // A side of at least 1 keeps the wrap mask and the clamp limit, both Width - 1, from going
    // negative.
    g.Width = std::max(r.Width, 1);
    g.Height = std::max(r.Height, 1);
    g.WidthShift = Log2(g.Width);
    g.HeightShift = Log2(g.Height);
    g.RowBytes = r.RowBytes;
    g.BorderShift = r.ColumnShift;
    g.BorderLo = vcCurrentState.TextureBorderLoColor;
    g.BorderHi = vcCurrentState.TextureBorderHiColor;
    g.Weights = &vcSWBilinearWeights();
    return g;
}

// vcSWSample indexes this table with the enum's value, so the order here and in vcTSampler must
// stay the same.
const std::array<vcTSamplerRoutine, 10> vcSWSamplers = {
    &SampleCurrent<vcTSampler::Sample1DNearestBorder>, &SampleCurrent<vcTSampler::Sample1DLinear>,
    &SampleCurrent<vcTSampler::SampleNearestWrap>,     &SampleCurrent<vcTSampler::SampleBilinearWrap>,
    &SampleCurrent<vcTSampler::SampleNearestWrap8>,    &SampleCurrent<vcTSampler::SampleBilinearWrap8>,
    &SampleCurrent<vcTSampler::SampleNearestClamp>,    &SampleCurrent<vcTSampler::SampleBilinearClamp>,
    &SampleCurrent<vcTSampler::SampleNearestClamp8>,   &SampleCurrent<vcTSampler::SampleBilinearClamp8>,
};

uint32_t vcSWSample(vcTSampler Sampler, int32_t U, int32_t V)
{
    return vcSWSamplers[static_cast<size_t>(Sampler)](U, V);
}

void vcSWChooseTextureLevel(const vcTVector2i& P0, const vcTVector2i& P1, const vcTVector2i& P2,
                            const vcTVector2i& T0, const vcTVector2i& T1, const vcTVector2i& T2)
{
    const vcTMipMap* texture = vcCurrentState.Texture;
    if (!texture)
        return;
    int64_t w = texture->Width, h = texture->Height;
    // Turns a 0.24 coordinate into sixteenths of a texel, the scale of the 28.4 positions: on a
    // 256-wide level 0x800000 gives 2048, which is texel 128.
    auto s = [w](const vcTVector2i& T) { return (int64_t(T.X) * w) / 1048576; };
    auto t = [h](const vcTVector2i& T) { return (int64_t(T.Y) * h) / 1048576; };
    __int128 texels = __int128(s(T1) - s(T0)) * (t(T2) - t(T0)) - __int128(s(T2) - s(T0)) * (t(T1) - t(T0));
    ChooseLevel(Area(P0, P1, P2), texels);
}

void vcSWChooseTextureLevel3(const vcTVector2i& P0, const vcTVector2i& P1, const vcTVector2i& P2,
                             const float (&UV0)[2], const float (&UV1)[2], const float (&UV2)[2], float Q)
{
    const vcTMipMap* texture = vcCurrentState.Texture;
    // Zero, infinite and NaN Q all leave here, with sampler and level as they were.
    if (!texture || !(Q != 0) || !std::isfinite(Q))
        return;
    double w = texture->Width, h = texture->Height;
    auto s = [w, Q](const float (&UV)[2]) { return int64_t(vcSaturateToInt32(vcRoundHalfEven(UV[0] / Q * 16 * w))); };
    auto t = [h, Q](const float (&UV)[2]) { return int64_t(vcSaturateToInt32(vcRoundHalfEven(UV[1] / Q * 16 * h))); };
    __int128 texels =
        __int128(s(UV1) - s(UV0)) * (t(UV2) - t(UV0)) - __int128(s(UV2) - s(UV0)) * (t(UV1) - t(UV0));
    const vcTMipMap* level = ChooseLevel(Area(P0, P1, P2), texels);
    if (!level || !level->Offset)
        return;
    // A copy of the first texel after the last row, the neighbour the 3D
    // filler's bilinear samplers expect there; written only where the level
    // has room for it.
    int64_t bytes = level->Owner ? level->Owner->BytesPerPixel : 4;
    // A 64 by 64 level of 4-byte texels with a pitch of 256 ends at 16384 and needs a Length of at
    // least 16388 for the copy.
    int64_t end = level->Pitch * level->Height;
    if (end >= 0 && end + bytes <= level->Length)
        std::memcpy(level->Offset + end, level->Offset, size_t(bytes));
}

}  // namespace polyra
