/*
 * Checks rectangle clipping and the tiled and clipped blits by reading pixels back from a small
 * drawing context. Every tile pixel encodes its own column and row, so a target pixel tells which
 * tile pixel landed there. The fixture makes its context current and fills it with opaque black
 * before each test, the value that untouched pixels must keep.
 */
#include "visuals/surface_blits.h"

#include "engine_test_support.h"
#include "engine/state_setters.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using polyra::vcTRectanglei;
using polyra::vcTSurface;
using polyra::testing::TTestContext;

// Both corners are inclusive: the blit clipped to R(12, 0, 14, 39) below draws column 14 but not
// column 15.
vcTRectanglei R(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    vcTRectanglei r;
    r.P1 = polyra::vcTVector2i{{{X1, Y1}}};
    r.P2 = polyra::vcTVector2i{{{X2, Y2}}};
    return r;
}

TEST(SurfaceBlits, ClipRectangleCutsToTheClipOrLeavesTheRectangleAlone)
{
    vcTRectanglei r = R(-5, 3, 20, 40);
    EXPECT_TRUE(ClipRectangle(R(0, 0, 9, 9), r));
    EXPECT_EQ(r.P1.X, 0);
    EXPECT_EQ(r.P1.Y, 3);
    EXPECT_EQ(r.P2.X, 9);
    EXPECT_EQ(r.P2.Y, 9);
    // In turn a clip empty in X, one empty in Y, one to the right of the rectangle and one that
    // starts a single row below it. On failure the rectangle must keep its old corners.
    for (const vcTRectanglei& clip : {R(5, 5, 4, 9), R(0, 5, 9, 4), R(50, 0, 60, 9), R(0, 41, 9, 50)}) {
        vcTRectanglei s = R(-5, 3, 20, 40);
        EXPECT_FALSE(ClipRectangle(clip, s));
        EXPECT_EQ(s.P1.X, -5);
        EXPECT_EQ(s.P2.Y, 40);
    }
}

class SurfaceBlitsOnContext : public polyra::testing::TEngineTest {
protected:
    void SetUp() override
    {
        Context = std::make_unique<TTestContext>(600, 40);
        polyra::vcSetContext(Context.get());
        Context->Surface->Fill(0xFF000000u, 1);
        Tile = std::make_unique<vcTSurface>(16, 8, 32, true);
        // The column goes into bits 8 and up, the row into the lowest byte: column 4, row 7 reads
        // 0xFF000407.
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 16; ++x)
                *reinterpret_cast<uint32_t*>(Tile->GetPixelOffset(x, y)) = 0xFF000000u | uint32_t(x << 8 | y);
    }
    void TearDown() override
    {
        // The context object lives until the fixture is destroyed, after TearDown, so it is still
        // valid while the engine is told to drop it.
        polyra::vcSetContext(nullptr);
        TEngineTest::TearDown();
    }
    uint32_t Pixel(int32_t X, int32_t Y) const { return Context->Surface->GetPixel(X, Y); }
    std::unique_ptr<TTestContext> Context;
    std::unique_ptr<vcTSurface> Tile;
};

// A rectangle from (500, 0) with offset -8: the first column of tiles starts
// at 492 and is clipped at 500; the whole rectangle is covered.
TEST_F(SurfaceBlitsOnContext, TilesCoverTheRectangleFromTheirOffset)
{
    TileSurface(500, 0, 90, 20, *Tile, -8, 0);
    EXPECT_EQ(Pixel(499, 0), 0xFF000000u) << "nothing left of the rectangle";
    EXPECT_EQ(Pixel(500, 0), 0xFF000800u) << "tile column 8 at the rectangle's edge";
    EXPECT_EQ(Pixel(508, 3), 0xFF000003u) << "a new tile every 16 columns";
    EXPECT_EQ(Pixel(589, 19), 0xFF000103u);
    EXPECT_EQ(Pixel(590, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(520, 20), 0xFF000000u);
    // For column 589, (589 - 492) % 16 = 1, and for row 19, 19 % 8 = 3, which gives the 0xFF000103
    // expected above.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 500; x < 590; ++x)
            ASSERT_EQ(Pixel(x, y), 0xFF000000u | uint32_t(((x - 492) % 16) << 8 | (y % 8))) << x << ", " << y;
}

TEST_F(SurfaceBlitsOnContext, ClippedBlitCopiesOrBlendsOnlyInsideTheClip)
{
    BlitSurfaceClipped(10, 10, *Tile, R(12, 0, 14, 39), true);
    EXPECT_EQ(Pixel(11, 10), 0xFF000000u);
    EXPECT_EQ(Pixel(12, 10), 0xFF000200u);
    EXPECT_EQ(Pixel(14, 17), 0xFF000407u);
    EXPECT_EQ(Pixel(15, 10), 0xFF000000u);
    BlitSurfaceClipped(100, 0, *Tile, R(0, 0, 5, 5), true);
    EXPECT_EQ(Pixel(100, 0), 0xFF000000u) << "no overlap, nothing drawn";
    // Blending: a half-transparent white tile over black.
    vcTSurface veil(4, 4, 32, true);
    veil.Fill(0x80FFFFFFu, 1);
    polyra::vcSetSurfaceShaderOp(9);
    BlitSurfaceClipped(200, 0, veil, R(0, 0, 599, 39), false);
    // Half of 255 is 127.5; the blend is expected to give 127.
    EXPECT_EQ(Pixel(201, 1) & 0xFF, 0x7Fu);
}

}  // namespace
}  // namespace vialtro
