/*
 * Exercises the star and cloud texture generators and compares their grids and surfaces with exact
 * values, ranges or a second run. A cloud texture passes through three steps in a fixed order:
 * Generate fills Values and MaxValue, RayTrace turns them into Intensities, and Shade writes the
 * coloured surface. The cases start from one small layer, change a parameter or two, and rerun
 * just the steps that parameter affects. Stars and clouds share one random generator, so some
 * cases seed it first and then look at the seed left behind.
 */
#include "view3d/sky/cloud_texture.h"
#include "view3d/sky/star_texture.h"

#include "engine/color_scale.h"
#include "engine/surface.h"
#include "visuals/texture_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vialtro {
namespace {

using polyra::vcTSurface;

// Copies a surface row by row, so pixel (x, y) lands at y * Width + x and two pictures compare
// with one EXPECT_EQ. The width is not part of the result: 2 x 8 and 4 x 4 surfaces with the same
// sequence of pixels count as equal.
std::vector<uint32_t> Pixels(const vcTSurface& S)
{
    std::vector<uint32_t> p;
    for (int32_t y = 0; y < S.Height; ++y)
        for (int32_t x = 0; x < S.Width; ++x)
            p.push_back(S.GetPixel(x, y));
    return p;
}

// A low cloud layer as the scene sky sets it up at quality 0.
void SetUpLayer(TCloudTexture& C, double Density)
{
    C.TextureSize = 128;
    // Period times Tiling equals TextureSize (16 x 8 = 128). The thread comparison below doubles
    // the size and doubles Period with it to keep that relation.
    C.Period = 16;
    C.Tiling = 8;
    C.Octaves = 5;
    C.OctaveMask = 0xFFFFFFFFu;
    C.Density = Density;
    C.SamplingStep = 1;
    C.Steps = 64;
    C.Extinction = 2.5;
    // The position is in texels, so this light stands over the middle of the 128-texel grid.
    C.Sun = {{{64, 64, 1}}};
    C.Sharpness = 16;
    C.Brightness = 0;
    C.Contrast = 1;
    C.Gamma = 1;
}

TEST(StarTexture, SixteenStarsIdenticalEveryTimeAndTheGeneratorRestored)
{
    TStarTexture stars;
    stars.TextureSize = 512;
    stars.Intensity = 1;
    // The value itself is arbitrary; it has to be there again after Generate, which must not
    // disturb other users of the shared generator.
    SharedRandom().SetSeed(4242);
    stars.Generate();
    EXPECT_EQ(SharedRandom().GetSeed(), 4242u);
    ASSERT_EQ(stars.Texture->Width, 512);
    const auto first = Pixels(*stars.Texture);
    // Every lit pixel lies inside the 4-pixel border; a star is one or two
    // pixels wide, so at most 16 x 4 lit pixels and at least one a star.
    int32_t lit = 0;
    for (int32_t y = 0; y < 512; ++y)
        for (int32_t x = 0; x < 512; ++x)
            if (stars.Texture->GetPixel(x, y) != 0) {
                ++lit;
                // The bounds are symmetric, as 511 - 3 = 508. They allow a two-pixel star to reach
                // one pixel into the border.
                EXPECT_TRUE(x >= 3 && x <= 508 && y >= 3 && y <= 508) << x << "," << y;
            }
    // Two below the sixteen stars, so a pair of stars falling on the same pixels does not fail the
    // case.
    EXPECT_GE(lit, 14);
    EXPECT_LE(lit, 64);
    // Another seed before the second run shows that the picture does not depend on the state the
    // generator happens to be in.
    SharedRandom().SetSeed(99);
    stars.Generate();
    EXPECT_EQ(Pixels(*stars.Texture), first);
    TStarTexture copy;
    copy.CopyFrom(stars);
    EXPECT_EQ(copy.TextureSize, 512);
    EXPECT_EQ(Pixels(*copy.Texture), first);
}

TEST(CloudTexture, CreationDrawsItsTablesFromTheGeneratorSeededWithZero)
{
    SharedRandom().SetSeed(77);
    TCloudTexture a;
    const uint32_t after = SharedRandom().GetSeed();
    TCloudTexture b;
    EXPECT_EQ(SharedRandom().GetSeed(), after);
    EXPECT_EQ(a.pnPermutation, b.pnPermutation);
    // The first 256 entries repeat up to 2048, so an index reads the same as its remainder by 256:
    // entry 300 equals entry 44.
    for (int32_t i = 256; i < 2048; ++i)
        EXPECT_EQ(a.pnPermutation[size_t(i)], a.pnPermutation[size_t(i % 256)]);
    // Sorted, the first block must be exactly 0 to 255, which rules out a duplicate or a missing
    // value.
    std::vector<int32_t> sorted(a.pnPermutation.begin(), a.pnPermutation.begin() + 256);
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < 256; ++i)
        EXPECT_EQ(sorted[size_t(i)], i);
    // 2050 integer draws, then 256 real ones.
    TTextureRandom r(0);
    for (int32_t i = 0; i < 2050; ++i)
        r.Next(256);
    // One integer draw more or less in the constructor would shift the sequence and change this
    // first real value, so the order of the draws is part of the result.
    EXPECT_DOUBLE_EQ(a.pnRandom[0], r.NextReal());
}

TEST(CloudTexture, DensityZeroGivesNoCloudAndATransparentSkyColour)
{
    TCloudTexture c;
    SetUpLayer(c, 0);
    polyra::vcTColorScale3 scale;
    scale.Add(0, {0.5, 0.5, 0.5});
    scale.Add(1, {1, 1, 1});
    c.ColorScale = &scale;
    c.SkyColor = {1, 0, 0};
    c.Generate();
    for (float v : c.Values)
        ASSERT_EQ(v, 0.0f);
    // Filled by hand with a value that a float holds exactly, so a texel that RayTrace writes to
    // shows up in the exact comparison.
    c.Intensities.assign(128 * 128, 0.25f);
    c.RayTrace();
    for (float v : c.Intensities)
        ASSERT_EQ(v, 0.25f);  // no texel traced
    c.Shade();
    // Alpha is 0 while the red of the sky colour stays in the colour bytes.
    EXPECT_EQ(c.Texture->GetPixel(10, 10), 0x00FF0000u);
    // Another brightness, contrast or gamma shades cloud-free texels (0.8, 0.7, 0.5).
    c.Gamma = 0.5;
    // Shade alone is enough after a change of gamma, as it reads the finished grids. The other two
    // channels are 0.8 * 255 = 204 = CC and 0.5 * 255 = 127.5, which rounds to the even 128 = 80.
    c.Shade();
    EXPECT_EQ(c.Texture->GetPixel(10, 10), 0x00CCB280u);  // 0.7 * 255 = 178.5 rounds to even 178
    (void)(0);
}

TEST(CloudTexture, DensityOneKeepsTheFullNoiseAndCloudsAreLitAndOpaque)
{
    TCloudTexture c;
    SetUpLayer(c, 1);
    polyra::vcTColorScale3 scale;
    scale.Add(0, {0, 0, 0});
    scale.Add(1, {1, 1, 1});
    c.ColorScale = &scale;
    c.Generate();
    EXPECT_GT(c.MaxValue, 0.5);
    float lowest = 1;
    for (float v : c.Values)
        lowest = std::min(lowest, v);
    // A positive minimum means that the whole grid is cloud, the opposite of the density 0 case.
    EXPECT_GT(lowest, 0.0f);
    c.RayTrace();
    c.Shade();
    int32_t dark = 0, bright = 0;
    for (int32_t i = 0; i < 128 * 128; ++i) {
        // Each comparison adds 0 or 1. Both counts must be above zero, so a uniformly lit layer
        // fails.
        dark += c.Intensities[size_t(i)] < 0.5f;
        bright += c.Intensities[size_t(i)] > 0.5f;
    }
    EXPECT_GT(dark, 0);
    EXPECT_GT(bright, 0);
    EXPECT_GT(c.Texture->GetPixel(5, 5) >> 24, 0u);
}

TEST(CloudTexture, TraceRayAtTheFarEdgeStaysInsideTheGrid)
{
    TCloudTexture c;
    SetUpLayer(c, 1);
    c.Generate();
    // Light points on and beyond the far edges, above and below the layer.
    for (double z : {1.0, 0.0, -2.0})
        for (const auto& p : {std::pair{128.0, 128.0}, std::pair{1e9, -1e9}, std::pair{0.0, 128.0}}) {
            // 128 is one past the last texel and 1e9 is far outside, so the walk towards the light
            // has to be cut off at the grid. A NaN from a degenerate ray fails the comparisons
            // too.
            c.Sun = {{{p.first, p.second, z}}};
            const double i = c.TraceRay(127, 127);
            EXPECT_GE(i, 0);
            EXPECT_LE(i, 1);
            EXPECT_GE(c.TraceRay(0, 127), 0);
        }
}

TEST(CloudTexture, ExtinctionOfZeroLetsAllLightThrough)
{
    TCloudTexture c;
    SetUpLayer(c, 1);
    c.Extinction = 0;
    c.Generate();
    // TraceRay works directly on the generated values and needs no RayTrace before it.
    EXPECT_DOUBLE_EQ(c.TraceRay(30, 40), 1);
    // Extinction is read at the time of the call, so the noise is not generated again. The
    // comparison with 0 leaves room for no more than a few of the smallest doubles.
    c.Extinction = 1000;
    EXPECT_DOUBLE_EQ(c.TraceRay(30, 40), 0);
}

TEST(CloudTexture, CopyTakesTheGridsAndTheSurface)
{
    TCloudTexture c;
    SetUpLayer(c, 0.6);
    polyra::vcTColorScale3 scale;
    scale.Add(0, {0, 0, 1});
    c.ColorScale = &scale;
    c.Generate();
    c.RayTrace();
    c.Shade();
    TCloudTexture d;
    d.CopyFrom(c);
    EXPECT_EQ(d.Values, c.Values);
    EXPECT_EQ(d.Intensities, c.Intensities);
    EXPECT_EQ(d.MaxValue, c.MaxValue);
    // The colour scale is shared by address and not cloned, so its owner has to keep it alive for
    // the copy as well.
    EXPECT_EQ(d.ColorScale, &scale);
    EXPECT_EQ(Pixels(*d.Texture), Pixels(*c.Texture));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(CloudTexture, RowsSharedAmongThreadsGiveTheSameBytesAsOneThread)
{
    polyra::vcTColorScale3 scale;
    scale.Add(0, {0.2, 0.2, 0.3});
    scale.Add(1, {1, 1, 1});
    auto make = [&](bool Progress, std::vector<double>* Reports) {
        auto c = std::make_unique<TCloudTexture>();
        SetUpLayer(*c, 0.6);
        c->TextureSize = 256;
        c->Period = 32;
        c->ColorScale = &scale;
        c->Gamma = 0.8;
        // The callback is the one difference between the two runs; the run that has it stands for
        // the serial one.
        if (Progress)
            c->CallBack = [Reports](double P) { Reports->push_back(P); };
        c->Generate();
        c->RayTrace();
        c->Shade();
        return c;
    };
    std::vector<double> reports;
    auto serial = make(true, &reports);
    auto parallel = make(false, nullptr);
    // The comparison is exact, so no value may depend on the order in which rows finish, not even
    // the maximum collected over them.
    EXPECT_EQ(serial->Values, parallel->Values);
    EXPECT_EQ(serial->MaxValue, parallel->MaxValue);
    EXPECT_EQ(serial->Intensities, parallel->Intensities);
    EXPECT_EQ(Pixels(*serial->Texture), Pixels(*parallel->Texture));
    // Progress on rows 0, 64, 128 and 192 of each of the three steps.
    EXPECT_EQ(reports, (std::vector<double>{0, 0.25, 0.5, 0.75, 0, 0.25, 0.5, 0.75, 0, 0.25, 0.5, 0.75}));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(CloudTexture, UpdateOfARectangleGivesWhatGenerateGave)
{
    TCloudTexture c;
    SetUpLayer(c, 0.7);
    c.Generate();
    const std::vector<float> whole = c.Values;
    // Zeros everywhere make a write outside the rectangle visible.
    std::fill(c.Values.begin(), c.Values.end(), 0.0f);
    c.Update(10, 20, 200, 60);  // clipped to the grid
    for (int32_t i = 0; i < 128; ++i)
        for (int32_t j = 0; j < 128; ++j) {
            // The first and third arguments are columns, the second and fourth rows, ends
            // included. Column 200 is cut to 127, so j needs no upper test, while row 60 still
            // belongs to the rectangle.
            const bool inside = j >= 10 && i >= 20 && i <= 60;
            ASSERT_EQ(c.Value(i, j), inside ? whole[size_t(i) * 128 + size_t(j)] : 0.0f) << i << "," << j;
        }
}

TEST(CloudTexture, TableNoiseStaysInTheRangeOfItsOctaveWeights)
{
    for (bool eased : {true, false}) {
        TCloudTexture c;
        SetUpLayer(c, 1);
        if (eased)
            c.Generate2();
        else
            c.Generate3();
        // Start values outside the possible range, so the first texel replaces both.
        float lo = 10, hi = -10;
        for (float v : c.Values) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GE(lo, 0.0f);
        EXPECT_LE(hi, eased ? 1.0f : 2.0f);
        EXPECT_GT(hi, lo);
        EXPECT_FLOAT_EQ(float(c.MaxValue), hi);
        // Going from density 1 to 0 lowers the upper bound by 1: from 1 to 0 for the eased noise
        // and from 2 to 1 for the linear one.
        c.Density = 0;
        if (eased)
            c.Generate2();
        else
            c.Generate3();
        // The eased octaves weigh less than 1 in all, the linear ones up to 2.
        for (float v : c.Values)
            ASSERT_LE(v, eased ? 0.0f : 1.0f);
    }
    EXPECT_DOUBLE_EQ(TCloudTexture::EaseTo1(0.5), 0.5);
    EXPECT_DOUBLE_EQ(TCloudTexture::EaseTo2(1), 1);
    // 2 + 0.25 * (4 - 2) = 2.5.
    EXPECT_DOUBLE_EQ(TCloudTexture::Lerp(2, 4, 0.25), 2.5);
}

}  // namespace
}  // namespace vialtro
