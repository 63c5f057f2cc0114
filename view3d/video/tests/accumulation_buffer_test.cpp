/*
 * Checks the accumulation buffer by storing small 32-bit surfaces of known or random pixels and
 * comparing what is read back, or the raw sums in Block, with exact values. The paired forms are
 * tested in a vector and a scalar version that must agree bit for bit, the element forms
 * separately. Each buffer is cleared before its first store.
 */
#include "view3d/video/accumulation_buffer.h"

#include "engine/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace vialtro {
namespace {

using polyra::vcTSurface;

// Pixels are copied bytewise with memcpy, which needs no alignment or matching pointer type.
void Fill(vcTSurface& s, uint32_t colour)
{
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x)
            std::memcpy(s.GetPixelOffset(x, y), &colour, 4);
}

uint32_t Pixel(const vcTSurface& s, int32_t x, int32_t y)
{
    uint32_t v;
    std::memcpy(&v, s.GetPixelOffset(x, y), 4);
    return v;
}

TEST(AccumulationBuffer, PairedFormsReadWhiteBackAsTheTruncatedScaleGives)
{
    vcTSurface in(4, 2, 32, true), out(4, 2, 32, true);
    struct Case {
        int stores;
        uint32_t colour, divisor, expected;
    };
    // Nonzero channels come back one below the true mean: 0x80 stored twice and divided by 2 gives
    // 0x7F, and white gives 0xFE. Zero stays zero.
    const Case cases[] = {
        {1, 0xFFFFFFFFu, 1, 0xFEFEFEFEu},
        {24, 0xFFFFFFFFu, 24, 0xFEFEFEFEu},
        {24, 0x00000000u, 24, 0x00000000u},
        {2, 0x80402010u, 2, 0x7F3F1F0Fu},
    };
    for (const Case& c : cases) {
        TAccumulationBuffer b(4, 2);
        b.Clear();
        Fill(in, c.colour);
        for (int i = 0; i < c.stores; ++i)
            b.StoreSSE(in);
        b.ReadSSE(out, c.divisor);
        EXPECT_EQ(Pixel(out, 3, 1), c.expected) << c.stores;
    }
}

TEST(AccumulationBuffer, PairedStoresSaturateInsteadOfWrapping)
{
    vcTSurface in(2, 1, 32, true);
    Fill(in, 0xFFFFFFFFu);
    TAccumulationBuffer b(2, 1);
    b.Clear();
    // 257 white stores reach exactly 257 * 255 = 65535, the most a 16-bit word holds. The 258th
    // would wrap to 254 if the addition did not saturate.
    for (int i = 0; i < 258; ++i)
        b.StoreSSE(in);
    EXPECT_EQ(b.Block()[0], 65535);
    b.StoreSSE(in);
    EXPECT_EQ(b.Block()[7], 65535);
    TAccumulationBuffer s(2, 1);
    s.Clear();
    for (int i = 0; i < 259; ++i)
        s.StorePairsScalar(in);
    EXPECT_EQ(s.Block()[3], 65535);
}

TEST(AccumulationBuffer, VectorAndScalarPairedFormsAreBitIdenticalAndLeaveAnOddLastPixel)
{
    // The fixed seed gives the same pixels on every run. 7 x 3 makes 21 pixels, ten pairs and one
    // left over.
    std::mt19937 rng(7);
    vcTSurface in(7, 3, 32, true), a(7, 3, 32, true), b(7, 3, 32, true);
    TAccumulationBuffer va(7, 3), vb(7, 3);
    va.Clear();
    vb.Clear();
    for (int r = 0; r < 300; ++r) {
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 7; ++x) {
                const uint32_t v = rng();
                std::memcpy(in.GetPixelOffset(x, y), &v, 4);
            }
        va.StoreSSE(in);
        vb.StorePairsScalar(in);
    }
    ASSERT_EQ(std::memcmp(va.Block(), vb.Block(), 8 * 10), 0);
    // Both outputs start with the same colour because the last pixel is never written; otherwise
    // the comparison of all 21 pixels would fail there.
    Fill(a, 0x12345678u);
    Fill(b, 0x12345678u);
    // 70000 is a divisor beyond the 16-bit range, where the two versions must still agree.
    for (uint32_t d : {1u, 24u, 300u, 70000u}) {
        va.ReadSSE(a, d);
        vb.ReadPairsScalar(b, d);
        EXPECT_EQ(std::memcmp(a.GetScanlineOffset(0), b.GetScanlineOffset(0), 4 * 21), 0) << d;
        EXPECT_EQ(Pixel(a, 6, 2), 0x12345678u) << d;  // the odd last pixel is not written
    }
}

TEST(AccumulationBuffer, ElementFormsSumColoursAndReadWithoutAlpha)
{
    vcTSurface in(3, 2, 32, true), out(3, 2, 32, true);
    TAccumulationBuffer b(3, 2);
    b.Clear();
    Fill(in, 0xFF102030u);
    b.Store(in);
    Fill(in, 0xFF302010u);
    b.Store(in);
    // Each colour sums to 0x40, so dividing by 2 gives 0x20; the stored alpha of 0xFF does not
    // come back.
    b.Read(out, 2);
    EXPECT_EQ(Pixel(out, 2, 1), 0x00202020u);
    EXPECT_EQ(b.Block()[0], 0x10 + 0x30);  // word 0 holds red
    EXPECT_EQ(b.Block()[3], 0);
    b.Read(out, 0);  // a divisor of 0 reads as 1, quotients above 255 clamp
    EXPECT_EQ(Pixel(out, 0, 0), 0x00404040u);
}

TEST(AccumulationBuffer, MismatchedSurfacesAndImpossibleSizesAreRefused)
{
    vcTSurface small(2, 2, 32, true);
    TAccumulationBuffer b(4, 2);
    EXPECT_THROW(b.StoreSSE(small), std::invalid_argument);
    EXPECT_THROW(b.Read(small, 1), std::invalid_argument);
    EXPECT_THROW(TAccumulationBuffer(0, 5), std::invalid_argument);
    // 50000 x 50000 is 2,500,000,000 pixels, more than a signed 32-bit integer can count.
    EXPECT_THROW(TAccumulationBuffer(50000, 50000), std::invalid_argument);
}

}  // namespace
}  // namespace vialtro
