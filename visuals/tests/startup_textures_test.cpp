/*
 * Checks the generated paper and hatch textures by reading their pixels back. Two separate calls
 * have to agree pixel for pixel, goldens hold the look, and averages over rows, columns and
 * diagonals hold what a golden does not explain: grid spacing, seamless tiling and stroke
 * direction. Paper is measured by its green channel and hatches by alpha, because a hatch is white
 * everywhere and its strokes show in alpha alone. Only the last test goes through the shared
 * texture globals, which InitializeStartupTextures fills and FreeStartupTextures empties again.
 */
#include "visuals/startup_textures.h"

#include "drawing_test_support.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace vialtro {
namespace {

using polyra::vcTSurface;
using polyra::testing::MatchesGolden;
using polyra::testing::SurfacePixels;
using polyra::testing::TEngineTest;

using StartupTextures = TEngineTest;

uint32_t Alpha(const vcTSurface& S, int32_t X, int32_t Y) { return S.GetPixel(X, Y) >> 24; }
uint32_t Green(const vcTSurface& S, int32_t X, int32_t Y) { return (S.GetPixel(X, Y) >> 8) & 255; }

TEST_F(StartupTextures, PaperIsOpaqueTheSameAtEveryStartAndMatchesItsGolden)
{
    auto first = CreatePaperTexture();
    auto second = CreatePaperTexture();
    ASSERT_EQ(first->Width, 128);
    ASSERT_EQ(first->Height, 128);
    EXPECT_EQ(SurfacePixels(*first), SurfacePixels(*second));
    // ASSERT rather than EXPECT: a wrong texture stops at its first bad pixel instead of reporting
    // up to 16384 of them.
    for (uint32_t p : SurfacePixels(*first))
        ASSERT_EQ(p >> 24, 255u);
    EXPECT_TRUE(MatchesGolden(*first, "paper_texture"));
}

TEST_F(StartupTextures, PaperGridLinesFallEverySixteenPixelsWhenTiledFromMinusEight)
{
    auto paper = CreatePaperTexture();
    // Column means: the grid columns 8 + 16 i are darker than the columns
    // between them (x = -8 + 16 k of the tiling).
    auto columnMean = [&](int32_t X) {
        double sum = 0;
        for (int32_t y = 0; y < 128; ++y)
            sum += Green(*paper, X, y);
        return sum / 128;
    };
    // The columns tested are 8, 24 up to 120, so x - 4 and x + 4 stay within 4 to 124 and need no
    // wrapping. Averaging whole columns evens out the paper's variation; a line has to be more
    // than 3 levels darker than both sides.
    for (int32_t x = 8; x < 128; x += 16) {
        EXPECT_LT(columnMean(x), columnMean(x + 4) - 3) << x;
        EXPECT_LT(columnMean(x), columnMean(x - 4) - 3) << x;
    }
}

TEST_F(StartupTextures, HatchesAreTheSameAtEveryStartAndMatchTheirGoldens)
{
    for (int32_t d = 0; d < 2; ++d) {
        auto first = CreateHatchTexture(StartupHatchCount, d);
        auto second = CreateHatchTexture(StartupHatchCount, d);
        ASSERT_EQ(first->Width, 256);
        ASSERT_EQ(first->Height, 256);
        EXPECT_EQ(SurfacePixels(*first), SurfacePixels(*second)) << d;
        for (uint32_t p : SurfacePixels(*first))
            ASSERT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << "white everywhere";
        EXPECT_TRUE(MatchesGolden(*first, d == 0 ? "hatch_texture_0" : "hatch_texture_1"));
    }
}

// Tiled 2 x 2, the step across a tile edge is no larger than the step
// between any two neighbouring rows or columns inside the tile.
TEST_F(StartupTextures, HatchesTileWithoutSeams)
{
    for (int32_t d = 0; d < 2; ++d) {
        auto hatch = CreateHatchTexture(StartupHatchCount, d);
        // Mean alpha change between a line of pixels and the next one. (DX, DY) runs along the
        // line and the swapped pair (DY, DX) leads to the neighbour: with (0, 1) column X1 is
        // compared with column X1 + 1. The modulo wraps 255 + 1 to 0, which is the tile's seam.
        auto step = [&](int32_t X1, int32_t Y1, int32_t DX, int32_t DY) {
            double sum = 0;
            for (int32_t i = 0; i < 256; ++i)
                sum += std::abs(int32_t(Alpha(*hatch, X1 + DX * i, Y1 + DY * i)) -
                                int32_t(Alpha(*hatch, (X1 + DX * i + DY) % 256, (Y1 + DY * i + DX) % 256)));
            return sum / 256;
        };
        // Ten column steps and ten row steps from the middle of the tile, hence the division by
        // 20.
        double inner = 0;
        for (int32_t c = 100; c < 110; ++c)
            inner += step(c, 0, 0, 1) + step(0, c, 1, 0);
        inner /= 20;
        EXPECT_LT(step(255, 0, 0, 1), inner * 1.3) << "columns 255 | 0, direction " << d;
        EXPECT_LT(step(0, 255, 1, 0), inner * 1.3) << "rows 255 | 0, direction " << d;
    }
}

// Direction 0 strokes fall to the right (down the screen), direction 1 rise:
// along its own diagonal a texture changes less than across it.
TEST_F(StartupTextures, HatchDirectionsAreMirrorImages)
{
    // Sums the change towards the pixel one row down and DX to the side. x runs from 1 to 254 so
    // that both DX = 1 and DX = -1 stay inside the 256 wide surface.
    auto diagonalChange = [](const vcTSurface& S, int32_t DX) {
        double sum = 0;
        for (int32_t y = 0; y < 255; ++y)
            for (int32_t x = 1; x < 255; ++x)
                sum += std::abs(int32_t(Alpha(S, x, y)) - int32_t(Alpha(S, x + DX, y + 1)));
        return sum;
    };
    auto falling = CreateHatchTexture(StartupHatchCount, 0);
    auto rising = CreateHatchTexture(StartupHatchCount, 1);
    EXPECT_LT(diagonalChange(*falling, 1), diagonalChange(*falling, -1) * 0.8);
    EXPECT_LT(diagonalChange(*rising, -1), diagonalChange(*rising, 1) * 0.8);
    // Ratios of along to across, so the two directions compare even if their stroke patterns
    // differ in total contrast.
    const double a = diagonalChange(*falling, 1) / diagonalChange(*falling, -1);
    const double b = diagonalChange(*rising, -1) / diagonalChange(*rising, 1);
    EXPECT_NEAR(a, b, 0.05);
}

TEST_F(StartupTextures, StartUpMakesEveryTextureAndItsGammaCopy)
{
    InitializeStartupTextures(2.2);
    ASSERT_TRUE(PaperTexture && PaperTextureGamma && HatchTextures[0] && HatchTextures[1]);
    ASSERT_TRUE(HatchTexturesGamma[0] && HatchTexturesGamma[1]);
    // The gamma copy darkens the paper's grey grid but keeps white white.
    const uint32_t plain = Green(*PaperTexture, 8, 8), gamma = Green(*PaperTextureGamma, 8, 8);
    EXPECT_LT(gamma, plain);
    EXPECT_EQ(SurfacePixels(*HatchTextures[1]), SurfacePixels(*CreateHatchTexture(StartupHatchCount, 1)));
    FreeStartupTextures();
    EXPECT_FALSE(PaperTexture || PaperTextureGamma || HatchTextures[0] || HatchTexturesGamma[1]);
}

}  // namespace
}  // namespace vialtro
