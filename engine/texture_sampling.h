#pragma once
// Texture samplers: a coordinate pair (U, V) in the format of the current
// texture level (0.24 normalised on a power-of-two level, 16.16 texels on
// any other) becomes a texel colour of that level, nearest or bilinear,
// wrapping on power-of-two levels and clamping on others. The sampler
// constants of the current level are vcRasterFrame.Sampler (loaded by
// vcSWSetTextureSampler); 8-bit levels spread their grey value to all four
// channels. No sampler reads outside its level: the neighbours of the
// bilinear samplers wrap within the row (power-of-two levels) or clamp to the
// edge (other levels), where their weight is 0 anyway.
//
// The per-triangle choice between the magnification and the minification
// sampler, and of the mip level, is vcSWChooseTextureLevel.
#include "engine/raster_frame.h"
#include "engine/vector_types.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace polyra {

// The constants of the current level in the form the samplers use.
struct vcTSamplerState {
    const uint8_t* Texels = nullptr;
    int32_t Width = 1, Height = 1;
    int32_t WidthShift = 0, HeightShift = 0;  // log2 of the sides of a power-of-two level
    int64_t RowBytes = 0;
    int32_t BorderShift = 16;  // U to a column for the border lookup: 24 - WidthShift, or 16
    uint32_t BorderLo = 0, BorderHi = 0;
    const std::array<std::array<uint64_t, 4>, 256>* Weights = nullptr;  // vcSWBilinearWeights
};

// From vcRasterFrame.Sampler and the current border colours.
vcTSamplerState vcSWSamplerState();

namespace sampling {

inline int32_t ShiftDown(int32_t V, int32_t S) { return S >= 0 ? V >> S : int32_t(uint32_t(V) << -S); }

inline uint32_t Texel32(const vcTSamplerState& G, int64_t Row, int64_t Column)
{
    return reinterpret_cast<const uint32_t*>(G.Texels + Row * G.RowBytes)[Column];
}

inline uint32_t Texel8(const vcTSamplerState& G, int64_t Row, int64_t Column)
{
    return uint32_t(G.Texels[Row * G.RowBytes + Column]) * 0x01010101u;
}

template <bool Bytes>
inline uint32_t Texel(const vcTSamplerState& G, int64_t Row, int64_t Column)
{
    if constexpr (Bytes)
        return Texel8(G, Row, Column);
    else
        return Texel32(G, Row, Column);
}

// Per channel the sum of the weighted texels shifted right by 8.
inline uint32_t Weighted(const uint32_t (&T)[4], const uint32_t (&W)[4])
{
    uint32_t r = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += ((T[k] >> s) & 255) * W[k];
        r |= ((sum >> 8) & 255) << s;
    }
    return r;
}

// The four texels of rows Row, Row1 and columns Column, Column1 weighted by
// the 4-bit fractions Fx, Fy.
template <bool Bytes>
inline uint32_t Bilinear(const vcTSamplerState& G, int64_t Row, int64_t Column, int64_t Row1, int64_t Column1,
                         int32_t Fx, int32_t Fy)
{
    const std::array<uint64_t, 4>& w = (*G.Weights)[Fy * 16 + Fx];
    const uint32_t texels[4] = {Texel<Bytes>(G, Row, Column), Texel<Bytes>(G, Row, Column1),
                                Texel<Bytes>(G, Row1, Column), Texel<Bytes>(G, Row1, Column1)};
    const uint32_t weights[4] = {uint32_t(w[0] & 0xFFFF), uint32_t(w[1] & 0xFFFF), uint32_t(w[2] & 0xFFFF),
                                 uint32_t(w[3] & 0xFFFF)};
    return Weighted(texels, weights);
}

template <bool Bytes>
inline uint32_t NearestWrap(const vcTSamplerState& G, int32_t U, int32_t V)
{
    int32_t column = ShiftDown(U, 24 - G.WidthShift) & (G.Width - 1);
    int32_t row = ShiftDown(V, 24 - G.HeightShift) & (G.Height - 1);
    return Texel<Bytes>(G, row, column);
}

template <bool Bytes>
inline uint32_t BilinearWrap(const vcTSamplerState& G, int32_t U, int32_t V)
{
    int32_t column = ShiftDown(U, 24 - G.WidthShift) & (G.Width - 1);
    int32_t row = ShiftDown(V, 24 - G.HeightShift) & (G.Height - 1);
    int32_t fx = ShiftDown(U, 20 - G.WidthShift) & 15, fy = ShiftDown(V, 20 - G.HeightShift) & 15;
    int32_t column1 = (column + 1) & (G.Width - 1), row1 = (row + 1) & (G.Height - 1);
    return Bilinear<Bytes>(G, row, column, row1, column1, fx, fy);
}

template <bool Bytes>
inline uint32_t NearestClamp(const vcTSamplerState& G, int32_t U, int32_t V)
{
    int32_t column = std::max(0, std::min(U >> 16, G.Width - 1));
    int32_t row = std::max(0, std::min(V >> 16, G.Height - 1));
    return Texel<Bytes>(G, row, column);
}

template <bool Bytes>
inline uint32_t BilinearClamp(const vcTSamplerState& G, int32_t U, int32_t V)
{
    int64_t u = std::max<int64_t>(0, std::min<int64_t>(U, int64_t(G.Width - 1) * 65536));
    int64_t v = std::max<int64_t>(0, std::min<int64_t>(V, int64_t(G.Height - 1) * 65536));
    int64_t column = u >> 16, row = v >> 16;
    int32_t fx = int32_t(u >> 12) & 15, fy = int32_t(v >> 12) & 15;
    int64_t column1 = std::min<int64_t>(column + 1, G.Width - 1), row1 = std::min<int64_t>(row + 1, G.Height - 1);
    return Bilinear<Bytes>(G, row, column, row1, column1, fx, fy);
}

inline uint32_t Nearest1DBorder(const vcTSamplerState& G, int32_t U)
{
    int32_t i = ShiftDown(U, G.BorderShift);
    if (i < 0)
        return G.BorderLo;
    if (i > G.Width - 1)
        return G.BorderHi;
    return Texel32(G, 0, i);
}

inline uint32_t Linear1D(const vcTSamplerState& G, int32_t U)
{
    int32_t i = ShiftDown(U, 24 - G.WidthShift) & (G.Width - 1);
    uint32_t fx = uint32_t(ShiftDown(U, 20 - G.WidthShift) & 15);
    const uint32_t texels[4] = {Texel32(G, 0, i), Texel32(G, 0, (i + 1) & (G.Width - 1)), 0, 0};
    const uint32_t weights[4] = {(15 - fx) * 17, fx * 17, 0, 0};
    return Weighted(texels, weights);
}

// The sampler of the enum, inlined.
template <vcTSampler S>
inline uint32_t Sample(const vcTSamplerState& G, int32_t U, int32_t V)
{
    if constexpr (S == vcTSampler::Sample1DNearestBorder)
        return Nearest1DBorder(G, U);
    else if constexpr (S == vcTSampler::Sample1DLinear)
        return Linear1D(G, U);
    else if constexpr (S == vcTSampler::SampleNearestWrap)
        return NearestWrap<false>(G, U, V);
    else if constexpr (S == vcTSampler::SampleBilinearWrap)
        return BilinearWrap<false>(G, U, V);
    else if constexpr (S == vcTSampler::SampleNearestWrap8)
        return NearestWrap<true>(G, U, V);
    else if constexpr (S == vcTSampler::SampleBilinearWrap8)
        return BilinearWrap<true>(G, U, V);
    else if constexpr (S == vcTSampler::SampleNearestClamp)
        return NearestClamp<false>(G, U, V);
    else if constexpr (S == vcTSampler::SampleBilinearClamp)
        return BilinearClamp<false>(G, U, V);
    else if constexpr (S == vcTSampler::SampleNearestClamp8)
        return NearestClamp<true>(G, U, V);
    else
        return BilinearClamp<true>(G, U, V);
}

}  // namespace sampling

// The samplers in the order of vcTSampler, on the current level.
using vcTSamplerRoutine = uint32_t (*)(int32_t U, int32_t V);
extern const std::array<vcTSamplerRoutine, 10> vcSWSamplers;
uint32_t vcSWSample(vcTSampler Sampler, int32_t U, int32_t V);

// The sampler and level of a 2D textured triangle: three 28.4 positions and
// their (U, V) in the current format. A triangle of zero screen or texel
// area changes nothing.
void vcSWChooseTextureLevel(const vcTVector2i& P0, const vcTVector2i& P1, const vcTVector2i& P2,
                            const vcTVector2i& T0, const vcTVector2i& T1, const vcTVector2i& T2);
// The same for a perspective 3D triangle: (UW, VW) pairs and the reciprocal
// weight Q (texel coordinates UW / Q, VW / Q); also copies the chosen level's
// first texel into the spare row after its last row, where the level has one.
void vcSWChooseTextureLevel3(const vcTVector2i& P0, const vcTVector2i& P1, const vcTVector2i& P2,
                             const float (&UV0)[2], const float (&UV1)[2], const float (&UV2)[2], float Q);

}  // namespace polyra
