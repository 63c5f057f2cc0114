/*
 * Checks how the road textures are sized, drawn, worn and blurred by reading pixels back from the
 * surfaces. SizeUp sets the inputs, then Compose makes Image, the drawing with its border, and
 * Texture, whose sides are powers of two. Scratches, paint and blurs change the Image that Compose
 * left, so they are called after it. Scratches draw from the generator behind SharedRandom, so the
 * tests seed it first.
 */
#include "view3d/resources/procedural_texture.h"

#include "engine/polyra_exception.h"
#include "engine/surface.h"
#include "visuals/texture_random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vialtro {
namespace {

using polyra::vcTSurface;

// Dimensions are in metres, Resolution in pixels per metre and Border in pixels on each side. A
// width of 0.1 with BX = 2 gives 25.6, rounded up to 26, plus 2 * 2 = 30 image columns.
template <class T>
void SizeUp(T& Texture, double W, double H, int32_t BX, int32_t BY)
{
    Texture.Dimensions = {{{W, H}}};
    Texture.Resolution = 256;
    Texture.Border = {{{BX, BY}}};
}

// Full coverage of the engine's filled shapes: every byte at least 254.
bool Opaque(uint32_t Pixel, uint32_t Rgb)
{
    for (int32_t k = 0; k < 4; ++k) {
        // The fourth byte is alpha and must be full whatever Rgb holds. A byte may be one below
        // its target but not above it, so a black colour byte must be exactly 0.
        const uint32_t b = (Pixel >> (8 * k)) & 0xFF, want = k == 3 ? 0xFF : (Rgb >> (8 * k)) & 0xFF;
        if (b + 1 < want || b > want)
            return false;
    }
    return true;
}

// The shared generator advanced Count draws from Seed.
uint32_t SeedAfter(uint32_t Seed, int32_t Count)
{
    // The final seed depends on the number of draws and not on their use, so comparing seeds
    // counts the draws a step made.
    TTextureRandom r(Seed);
    for (int32_t i = 0; i < Count; ++i)
        r.NextReal();
    return r.GetSeed();
}

TEST(ProceduralTexture, StripeSnapsToWholePixelsAndTexturePowerOfTwo)
{
    TRoadStripe stripe;
    SizeUp(stripe, 0.1, 2, 2, 0);
    stripe.Compose();
    EXPECT_DOUBLE_EQ(stripe.Dimensions.X, 0.1015625);
    EXPECT_DOUBLE_EQ(stripe.Dimensions.Y, 2);
    EXPECT_EQ(stripe.Image->Width, 30);
    EXPECT_EQ(stripe.Image->Height, 512);
    EXPECT_EQ(stripe.Texture->Width, 32);
    EXPECT_EQ(stripe.Texture->Height, 512);
    EXPECT_DOUBLE_EQ(stripe.TexCoords[0].X, 0);
    EXPECT_DOUBLE_EQ(stripe.TexCoords[0].Y, 0);
    // The image fills 30 of the 32 texture columns, so X ends at 30 / 32; the empty columns stay
    // outside the mapped part.
    EXPECT_DOUBLE_EQ(stripe.TexCoords[1].X, 0.9375);
    EXPECT_DOUBLE_EQ(stripe.TexCoords[1].Y, 1);
    // The drawing is 26 pixels wide inside a border of 2: white inside,
    // transparent in the border.
    EXPECT_EQ(stripe.Image->GetPixel(0, 100), 0u);
    EXPECT_EQ(stripe.Image->GetPixel(1, 100), 0u);
    EXPECT_TRUE(Opaque(stripe.Image->GetPixel(2, 100), 0xFFFFFF));
    EXPECT_TRUE(Opaque(stripe.Image->GetPixel(27, 100), 0xFFFFFF));
    EXPECT_EQ(stripe.Image->GetPixel(28, 100), 0u);
    EXPECT_TRUE(Opaque(stripe.Texture->GetPixel(27, 100), 0xFFFFFF));
    EXPECT_EQ(stripe.Texture->GetPixel(31, 100), 0u);
}

TEST(ProceduralTexture, ImageSidesOfTheCallersSizes)
{
    struct TCase {
        double W, H;
        int32_t BX, BY;
        int32_t ImageW, ImageH, TextureW, TextureH;
    };
    // In the first row 0.48 * 256 = 122.88 becomes 123, plus 4 of border is 127, and the next
    // power of two is 128.
    const TCase cases[] = {
        {0.48, 3, 2, 2, 127, 772, 128, 1024},  // zebra
        {0.1, 0.1, 2, 2, 30, 30, 32, 32},      // line end
        {0.5, 3.6, 0, 2, 128, 926, 128, 1024}, // arrow
        {2, 1, 0, 0, 512, 256, 512, 256},      // sides already powers of two keep their size
    };
    for (const TCase& c : cases) {
        TRoadMarkingZebra zebra;
        SizeUp(zebra, c.W, c.H, c.BX, c.BY);
        zebra.Compose();
        EXPECT_EQ(zebra.Image->Width, c.ImageW) << c.W;
        EXPECT_EQ(zebra.Image->Height, c.ImageH) << c.H;
        EXPECT_EQ(zebra.Texture->Width, c.TextureW) << c.W;
        EXPECT_EQ(zebra.Texture->Height, c.TextureH) << c.H;
    }
}

TEST(ProceduralTexture, SideAbove2048RaisesTextureTooLargeAndKeepsTheOldTexture)
{
    TRoadStripe stripe;
    SizeUp(stripe, 0.1, 2, 2, 0);
    stripe.Compose();
    vcTSurface* before = stripe.Texture.get();
    stripe.Dimensions = {{{0.1, 8.1}}};
    // The two steps run separately to place the failure: the image of 8.1 * 256 = 2073.6, so 2074
    // rows, is made, and only the texture, which would need 4096, is refused.
    stripe.CreateImage();
    EXPECT_EQ(stripe.Image->Height, 2074);
    try {
        stripe.CreateTexture();
        FAIL() << "no exception";
    } catch (const polyra::EPolyraException& e) {
        EXPECT_STREQ(e.what(), "Texture too large");
    }
    EXPECT_EQ(stripe.Texture.get(), before);
    EXPECT_EQ(stripe.Texture->Height, 512);
}

TEST(ProceduralTexture, HugeOrNonFiniteSizesAreRefusedBeforeAnyAllocation)
{
    // 1e12 * 256 does not fit in 32 bits. NaN makes every ordered comparison false, so a plain
    // "greater than the limit" check would let it through.
    for (double h : {1e12, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        TRoadStripe stripe;
        SizeUp(stripe, 0.1, h, 0, 0);
        EXPECT_THROW(stripe.Compose(), polyra::EPolyraException) << h;
        EXPECT_FALSE(stripe.Image);
    }
}

TEST(ProceduralTexture, HeavyScratchesOnTheStripeDraw52And26LinesAnd416Dots)
{
    TRoadStripe stripe;
    SizeUp(stripe, 0.1, 2, 2, 0);
    stripe.Compose();
    // Heavy scratches take 4 * 78 + 3 * 416 = 1560 draws. The snapped area is 0.1015625 * 2 =
    // 0.203125, and 416 / 0.203125 = 2048 dots per square metre; an unsnapped 0.2 would give
    // 409.6.
    SharedRandom().SetSeed(12345);
    stripe.ApplyScratchesHeavy(1);
    // Four draws a line, three a dot, taken in turn from the shared generator.
    EXPECT_EQ(SharedRandom().GetSeed(), SeedAfter(12345, 4 * (52 + 26) + 3 * 416));
    // The counts follow the snapped dimensions: light scratches 13 lines and
    // 208 dots.
    SharedRandom().SetSeed(7);
    stripe.ApplyScratchesLight(1);
    EXPECT_EQ(SharedRandom().GetSeed(), SeedAfter(7, 4 * 13 + 3 * 208));
}

TEST(ProceduralTexture, ScratchesDarkenTheMarking)
{
    TRoadStripe stripe;
    SizeUp(stripe, 0.1, 2, 2, 0);
    stripe.Compose();
    SharedRandom().SetSeed(1);
    stripe.ApplyScratchesHeavy(1);
    int32_t changed = 0;
    // The border columns are left out: being transparent they count as not opaque, and their 4 *
    // 512 pixels alone would pass the limit of 100.
    for (int32_t y = 0; y < 512; ++y)
        for (int32_t x = 2; x < 28; ++x)
            changed += !Opaque(stripe.Image->GetPixel(x, y), 0xFFFFFF);
    EXPECT_GT(changed, 100);
}

TEST(ProceduralTexture, BlursWrapAroundTheEdgesAndMakeEveryPixelOpaque)
{
    TRoadStripe stripe;
    SizeUp(stripe, 0.1, 2, 2, 0);
    stripe.Compose();
    // Columns 0, 1, 28, 29 are empty, 2..27 white. A white pixel placed in
    // column 0 spreads into column 29 of the same row (wrapping).
    stripe.Image->Fill(0, 1);
    stripe.Image->SetPixel(0, 0, 0xFFFFFFFFu);
    stripe.ApplyGaussianBlur();
    // 255 * 1 / 12 = 21.25 -> 21.
    EXPECT_EQ(stripe.Image->GetPixel(29, 511), 0xFF151515u);
    EXPECT_EQ(stripe.Image->GetPixel(0, 0), 0xFF555555u);  // 255 * 4 / 12 = 85
    EXPECT_EQ(stripe.Image->GetPixel(10, 100), 0xFF000000u);
    stripe.Image->Fill(0, 1);
    stripe.Image->SetPixel(29, 0, 0xFFFFFFFFu);
    stripe.ApplyAverageBlur();
    EXPECT_EQ(stripe.Image->GetPixel(0, 1), 0xFF1C1C1Cu);  // 255 / 9 = 28.33 -> 28
    EXPECT_EQ(stripe.Image->GetPixel(28, 511), 0xFF1C1C1Cu);
}

TEST(ProceduralTexture, PaintWithRadiusZeroLeavesTheImageUnchanged)
{
    TRoadMarkingArrow arrow;
    SizeUp(arrow, 0.5, 3.6, 0, 2);
    arrow.Compose();
    auto before = arrow.Image->Clone();
    arrow.ApplyPaint(5, 64, 8, 0);
    int32_t differ = 0;
    for (int32_t y = 0; y < arrow.Image->Height; ++y)
        for (int32_t x = 0; x < arrow.Image->Width; ++x)
            differ += arrow.Image->GetPixel(x, y) != before->GetPixel(x, y);
    EXPECT_EQ(differ, 0);
    // With the first comparison passed, differ is still 0 here, so the next loop counts only what
    // radius 1 changed.
    arrow.ApplyPaint(5, 64, 8, 1);
    for (int32_t y = 0; y < arrow.Image->Height; ++y)
        for (int32_t x = 0; x < arrow.Image->Width; ++x)
            differ += arrow.Image->GetPixel(x, y) != before->GetPixel(x, y);
    EXPECT_GT(differ, 0);
}

TEST(ProceduralTexture, ArrowPointsUpWithItsHeadWiderThanItsShaft)
{
    TRoadMarkingArrow arrow;
    SizeUp(arrow, 0.5, 3.6, 0, 0);
    arrow.Compose();
    const vcTSurface& img = *arrow.Image;
    ASSERT_EQ(img.Width, 128);
    auto widthAt = [&](double Metres) {
        // Row 0 is the top, so 2.0 m above the foot is row int(1.6 * 256) = 409.
        const int32_t row = int32_t((3.6 - Metres) * 256);
        int32_t n = 0;
        for (int32_t x = 0; x < img.Width; ++x)
            n += (img.GetPixel(x, row) >> 24) != 0;
        return n;
    };
    EXPECT_NEAR(widthAt(0.05), 0.3 * 256, 4);
    // The shaft narrows from 0.3 m at the foot to 0.1 m at 2.1 m, which leaves about 0.1095 m, or
    // 28 pixels, here. Partly covered edge pixels count too, hence the tolerance.
    EXPECT_NEAR(widthAt(2.0), 0.1 * 256 + 0.2 / 2.1 * 0.1 * 256, 6);
    EXPECT_GT(widthAt(2.2), 100);
    EXPECT_LT(widthAt(3.55), 20);
}

TEST(ProceduralTexture, RoundLineEndIsADiscOfTheWidth)
{
    TRoadLineRound round;
    SizeUp(round, 0.1, 0.1, 2, 2);
    round.Compose();
    EXPECT_TRUE(Opaque(round.Image->GetPixel(15, 15), 0xFFFFFF));
    // (3, 3) is within the 26 x 26 drawing but about 16 pixels from its centre, beyond the disc's
    // radius of 13.
    EXPECT_EQ(round.Image->GetPixel(3, 3) >> 24, 0u);
    EXPECT_EQ(round.Image->GetPixel(0, 15), 0u);
}

TEST(ProceduralTexture, TextMarkingDrawsTheTwoDarkBars)
{
    TRoadMarkingText text;
    SizeUp(text, 3.2, 4, 0, 0);
    text.Text = "EXIT";
    text.Compose();
    // 3.2 * 256 = 819.2 rounds up to 820 columns.
    ASSERT_EQ(text.Image->Width, 820);
    ASSERT_EQ(text.Image->Height, 1024);
    // Bars 0.1 m high around y = 1 and y = 3 (rows 768 and 256).
    EXPECT_TRUE(Opaque(text.Image->GetPixel(5, 768), 0));
    EXPECT_TRUE(Opaque(text.Image->GetPixel(5, 256), 0));
    EXPECT_EQ(text.Image->GetPixel(5, 512) >> 24, 0u);
}

}  // namespace
}  // namespace vialtro
