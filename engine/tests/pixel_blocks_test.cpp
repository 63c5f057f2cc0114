#include "engine/pixel_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace polyra {
namespace {

// A block of W x H pixels with a pitch of Pitch pixels (padding after each
// row, filled with a marker that no routine may touch).
struct TBlock {
    TBlock(int32_t W, int32_t H, int32_t Pitch, uint32_t Value) : Width(W), Height(H), Stride(Pitch)
    {
        Pixels.assign(size_t(Pitch) * H, Marker);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                At(x, y) = Value;
    }
    uint32_t& At(int32_t X, int32_t Y) { return Pixels[size_t(Y) * Stride + X]; }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(Pixels.data()); }
    int64_t Pitch() const { return int64_t(Stride) * 4; }
    bool PaddingKept() const
    {
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = Width; x < Stride; ++x)
                if (Pixels[size_t(y) * Stride + x] != Marker)
                    return false;
        return true;
    }
    static constexpr uint32_t Marker = 0xDEADBEEFu;
    int32_t Width, Height, Stride;
    std::vector<uint32_t> Pixels;
};

TEST(PixelBlocks, FillsAndCopiesWriteExactlyTheirWidth)
{
    for (int32_t w : {0, 1, 15, 16, 17, 37}) {
        TBlock d(w, 3, w + 5, 0);
        vcFillPixelRows(0x11223344u, w, 3, d.Bytes(), d.Pitch());
        EXPECT_TRUE(d.PaddingKept()) << w;
        for (int32_t x = 0; x < w; ++x)
            EXPECT_EQ(d.At(x, 2), 0x11223344u);
        TBlock s(w, 3, w + 2, 0x55667788u), c(w, 3, w + 7, 0);
        vcCopyPixelRows(w, 3, s.Bytes(), s.Pitch(), c.Bytes(), c.Pitch());
        EXPECT_TRUE(c.PaddingKept()) << w;
        for (int32_t x = 0; x < w; ++x)
            EXPECT_EQ(c.At(x, 1), 0x55667788u);
    }
}

TEST(PixelBlocks, MappingWithTheIdentityRamp)
{
    TBlock b(5, 2, 6, 0x80FF4020u);
    vcMapPixelRows(5, 2, b.Bytes(), b.Pitch(), vcIdentityGammaRamp32());
    EXPECT_EQ(b.At(4, 1), 0x80FF4020u);  // alpha kept
    TBlock d(5, 2, 5, 0);
    vcCopyPixelRowsMapped(5, 2, b.Bytes(), b.Pitch(), d.Bytes(), d.Pitch(), vcIdentityGammaRamp32());
    EXPECT_EQ(d.At(4, 1), 0x00FF4020u);  // the table carries no alpha
}

// Every way of the mapped copy (byte and word permutes, gathers, lookups in
// the ramp's tables or, for large blocks, in the wide tables made from it)
// must give each pixel exactly Red[r] | Green[g] | Blue[b], for every width
// about their steps, with tables that keep to their channels (the ramp),
// one table for all three channels, and tables that do not, and write
// nothing past the block.
TEST(PixelBlocks, MappedCopyGivesTheSamePixelsOnEveryPath)
{
    vcTGammaRamp32 ramp, alike, mixed;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 256; ++i) {
        ramp.Red[i] = uint32_t(255 - i) << 16;
        ramp.Green[i] = uint32_t((i * 7) & 255) << 8;
        ramp.Blue[i] = uint32_t((i * i) & 255);
        const uint32_t same = (i * 37 + 11) & 255;
        alike.Red[i] = same << 16;
        alike.Green[i] = same << 8;
        alike.Blue[i] = same;
        mixed.Red[i] = next();
        mixed.Green[i] = next();
        mixed.Blue[i] = next();
    }
    const vcTMappingPath best = vcMappingPath();
    for (const vcTGammaRamp32* table : {&ramp, &alike, &mixed})
        for (int32_t w : {0, 1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 100, 1920}) {
            TBlock s(w, 3, w + 3, 0);
            for (int32_t y = 0; y < 3; ++y)
                for (int32_t x = 0; x < w; ++x)
                    s.At(x, y) = next();
            for (vcTMappingPath path : {vcTMappingPath::Plain, vcTMappingPath::AVX2, vcTMappingPath::AVX512VBMI,
                                        vcTMappingPath::AVX512BW}) {
                const vcTMappingPath used = vcSetMappingPath(path);
                TBlock d(w, 3, w + 5, 0);
                vcCopyPixelRowsMapped(w, 3, s.Bytes(), s.Pitch(), d.Bytes(), d.Pitch(), *table);
                EXPECT_TRUE(d.PaddingKept()) << w;
                for (int32_t y = 0; y < 3; ++y)
                    for (int32_t x = 0; x < w; ++x) {
                        const uint32_t p = s.At(x, y);
                        ASSERT_EQ(d.At(x, y), table->Red[(p >> 16) & 255] | table->Green[(p >> 8) & 255] |
                                                  table->Blue[p & 255])
                            << int(used) << " " << w << " " << x;
                    }
            }
        }
    vcSetMappingPath(best);
}

// A ramp changed where it lies (as a context's is by a new gamma) must not
// be mapped with what was made of it before.
TEST(PixelBlocks, MappedCopyFollowsARampChangedInPlace)
{
    const vcTMappingPath best = vcMappingPath();
    vcTGammaRamp32 ramp = vcIdentityGammaRamp32();
    TBlock s(1920, 4, 1920, 0xFF102030u), d(1920, 4, 1920, 0);
    for (vcTMappingPath path : {vcTMappingPath::Plain, vcTMappingPath::AVX2, vcTMappingPath::AVX512VBMI,
                                vcTMappingPath::AVX512BW}) {
        const vcTMappingPath used = vcSetMappingPath(path);
        ramp = vcIdentityGammaRamp32();
        vcCopyPixelRowsMapped(1920, 4, s.Bytes(), s.Pitch(), d.Bytes(), d.Pitch(), ramp);
        EXPECT_EQ(d.At(1919, 3), 0x00102030u) << int(used);
        ramp.Green[0x20] = 0x7700u;
        ramp.Red[0x10] = 0x660000u;
        vcCopyPixelRowsMapped(1920, 4, s.Bytes(), s.Pitch(), d.Bytes(), d.Pitch(), ramp);
        EXPECT_EQ(d.At(0, 0), 0x00667730u) << int(used);
        EXPECT_EQ(d.At(1919, 3), 0x00667730u) << int(used);
    }
    vcSetMappingPath(best);
}

TEST(PixelBlocks, BlendWeightsZeroAndFull)
{
    TBlock s(7, 2, 7, 0xFF804020u), d(7, 2, 7, 0x10203040u);
    vcBlendPixelRows(7, 2, s.Bytes(), s.Pitch(), d.Bytes(), d.Pitch(), 0);
    EXPECT_EQ(d.At(6, 1), 0x10203040u);
    vcBlendPixelRows(7, 2, s.Bytes(), s.Pitch(), d.Bytes(), d.Pitch(), 256);
    EXPECT_EQ(d.At(6, 1), 0xFF804020u);
}

TEST(PixelBlocks, ReductionAveragesTwoByTwo)
{
    TBlock s(2, 2, 2, 0);
    s.At(0, 0) = 0x00000000u, s.At(1, 0) = 0x01010101u, s.At(0, 1) = 0x02020202u, s.At(1, 1) = 0x03030303u;
    TBlock d(1, 1, 1, 0);
    vcReducePixelRows2x2(1, 1, s.Bytes(), s.Pitch(), d.Bytes(), d.Pitch());
    EXPECT_EQ(d.At(0, 0), 0x01010101u);  // 6 >> 2
    const uint8_t bytes[4] = {0, 1, 2, 3};
    uint8_t out = 9;
    vcReduceByteRows2x2(1, 1, bytes, 2, &out, 1);
    EXPECT_EQ(out, 1);
}

TEST(PixelBlocks, BlurKeepsUniformValuesAndLeavesTheBorder)
{
    for (uint32_t v : {0xFFFFFFFFu, 0xFEFEFEFEu}) {
        TBlock s(6, 5, 6, v), d(6, 5, 6, 0);
        vcBlurPixelRows3x3(6, 5, s.Bytes(), s.Pitch(), d.Bytes(), d.Pitch());
        EXPECT_EQ(d.At(1, 1), v);
        EXPECT_EQ(d.At(4, 3), v);
        EXPECT_EQ(d.At(0, 2), 0u);
        EXPECT_EQ(d.At(5, 2), 0u);
        EXPECT_EQ(d.At(2, 0), 0u);
        EXPECT_EQ(d.At(2, 4), 0u);
    }
    // N x N over the block to the right and below: the source is N - 1
    // pixels larger.
    TBlock s(6, 6, 6, 0x40404040u), d(4, 4, 4, 0);
    vcBlurPixelRowsNxN(4, 4, s.Bytes(), s.Pitch(), d.Bytes(), d.Pitch(), 3, 7282);
    EXPECT_EQ(d.At(3, 3), 0x40404040u);
}

}  // namespace
}  // namespace polyra
