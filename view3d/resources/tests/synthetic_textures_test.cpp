/*
 * Checks the generated pictures at chosen pixels against values worked out by hand. The line
 * patterns are read a row at a time through LitColumns; the sun, the flares and the test grid are
 * sampled at points where their formula or layout fixes the colour. Pixels are 0xAARRGGBB.
 */
#include "view3d/resources/synthetic_textures.h"

#include "engine/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace vialtro {
namespace {

// Only fully opaque white counts, so a partly covered pixel is not listed. The columns come in
// ascending order.
std::vector<int32_t> LitColumns(const polyra::vcTSurface& S, int32_t Row)
{
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < S.Width; ++x)
        if (S.GetPixel(x, Row) == 0xFFFFFFFFu)
            columns.push_back(x);
    return columns;
}

TEST(SyntheticTextures, LineTestPatternsSkipTheColumnsOffTheSurface)
{
    auto s = CreateLineTestPattern(32, 512, 4, 128, 4);
    ASSERT_EQ(s->Width, 32);
    ASSERT_EQ(s->Height, 512);
    // The columns run outwards from the middle pair 15 and 16 in steps of 4; the next ones, -1 and
    // 32, are off the surface. Row 508 below is 127 * 4, the last of 128 row lines.
    EXPECT_EQ(LitColumns(*s, 1), (std::vector<int32_t>{3, 7, 11, 15, 16, 20, 24, 28}));
    EXPECT_EQ(LitColumns(*s, 0).size(), 32u);  // a row line
    EXPECT_EQ(LitColumns(*s, 508).size(), 32u);
    auto l = CreateLineTestPattern(32, 512, 2, 64, 8);
    EXPECT_EQ(LitColumns(*l, 1), (std::vector<int32_t>{7, 15, 16, 24}));
    EXPECT_EQ(LitColumns(*l, 504).size(), 32u);
    EXPECT_EQ(LitColumns(*l, 511), (std::vector<int32_t>{7, 15, 16, 24}));
    EXPECT_EQ(l->GetPixel(0, 1), 0u);
}

TEST(SyntheticTextures, SunAndFlaresFollowTheirRadialFormulas)
{
    auto sun = CreateSunTexture();
    ASSERT_EQ(sun->Width, 128);
    // Centre: 1 - 0.140625 = 0.859375 -> 219; far corner clamps to 0.
    EXPECT_EQ(sun->GetPixel(64, 64), 0xFFDBDBDBu);
    EXPECT_EQ(sun->GetPixel(0, 0), 0xFF000000u);
    auto moon = CreateMoonFlareTexture();
    ASSERT_EQ(moon->Width, 256);
    EXPECT_EQ(moon->GetPixel(128, 128), 0xFFFCFCFCu);  // 0.99 -> 252
    const int32_t sizes[3] = {64, 64, 64};
    for (int32_t k = 0; k < 3; ++k) {
        auto f = CreateLensFlareTexture(k);
        EXPECT_EQ(f->Width, sizes[k]);
        // The corner is 32 * sqrt(2) = 45.3 pixels from the centre, 1.41 times the half width of
        // 32. It is black with full alpha, not transparent.
        EXPECT_EQ(f->GetPixel(0, 0), 0xFF000000u) << k;  // beyond 1.2 radii
    }
    EXPECT_EQ(CreateLensFlareTexture(0)->GetPixel(32, 32), 0xFF000000u);  // d^2 at the centre
    EXPECT_EQ(CreateLensFlareTexture(1)->GetPixel(32, 32), 0xFFFFFFFFu);  // a full disc
    EXPECT_EQ(CreateLensFlareTexture(2)->GetPixel(56, 32), 0xFFFFFFFFu);  // the ring at radius 24
    EXPECT_EQ(CreateLensFlareTexture(2)->GetPixel(32, 32), 0xFF000000u);
}

TEST(SyntheticTextures, TestGridHasItsSquaresBarsAndEdges)
{
    auto g = CreateTestGridTexture();
    // 240 and 270 lie on either side of the middle, 256, giving one sample in each quarter. The
    // four colours differ, so a mirrored picture or swapped axes would fail.
    EXPECT_EQ(g->GetPixel(240, 240), 0xFFFF0000u);
    EXPECT_EQ(g->GetPixel(270, 240), 0xFF0000FFu);
    EXPECT_EQ(g->GetPixel(240, 270), 0xFF00FF00u);
    EXPECT_EQ(g->GetPixel(270, 270), 0xFFFFFF00u);
    EXPECT_EQ(g->GetPixel(100, 32), 0xFF000000u);
    EXPECT_EQ(g->GetPixel(100, 0), 0xFFFF0000u);
    EXPECT_EQ(g->GetPixel(100, 511), 0xFF0000FFu);
    EXPECT_EQ(g->GetPixel(0, 100), 0xFF00FF00u);
    EXPECT_EQ(g->GetPixel(511, 100), 0xFFFFFF00u);
    EXPECT_EQ(g->GetPixel(100, 100), 0xFF808080u);
}

}  // namespace
}  // namespace vialtro
