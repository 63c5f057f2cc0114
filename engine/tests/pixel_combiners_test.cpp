/*
 * Checks the packed pixel arithmetic of the software renderer against values worked out by hand,
 * against a plain formula for each channel and against its own other forms. Combiners are fetched
 * by operation number; the Pixel form serves as the measure, and Row, Span and the coverage blend
 * must give the same bytes. Some operations also read the secondary colour or the texture factor
 * from vcCurrentState, so tests that set them run in a fixture that puts both back. The PixelRows
 * tests at the end call the block routines directly, with pitches in bytes.
 */
#include "engine/current_state.h"
#include "engine/pixel_combiners.h"
#include "engine/pixel_rows.h"
#include "engine/raster_frame.h"
#include "engine/state_setters.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace polyra;

namespace {

// Pixel writes through its pointer, here to the local copy of D, so the caller's value stays as it
// was and the result can be compared directly.
uint32_t Surface(int32_t Op, uint32_t S, uint32_t D, uint32_t Intensity = 255)
{
    vcSWSurfaceCombiner(Op).Pixel(&D, S, Intensity);
    return D;
}

// The texel comes first and the colour second; nothing is written, the result is returned.
uint32_t Texture(int32_t Op, uint32_t T, uint32_t C) { return vcSWTextureCombiner(Op)(T, C); }

// The blend step by the formula, channel by channel.
uint32_t ReferenceBlend(uint32_t X, uint32_t D, bool KeepAlpha)
{
    // The alpha is a weight out of 256, so even 255 does not quite reach the source: 255 over 0
    // gives floor(255 * 255 / 256) = 254.
    int a = X >> 24;
    uint32_t r = 0;
    for (int s = 0; s < 32; s += 8) {
        int x = (X >> s) & 255, d = (D >> s) & 255;
        // The floor matters when x < d. For x = 0, d = 255, a = 255 the step is -254.004, floored
        // to -255, which gives 0; cutting towards zero would leave 1. The sum stays within 0 to
        // 255, so no channel spills into the next.
        int v = d + static_cast<int>(std::floor((x - d) * a / 256.0));
        r |= static_cast<uint32_t>(v) << s;
    }
    // Without KeepAlpha the alpha channel is blended like the colours.
    return KeepAlpha ? (r & 0x00FFFFFF) | (D & 0xFF000000) : r;
}

// Both values are global, so a test that left its own behind would change the results of
// operations 12, 13 and 15 in later tests. TearDown also runs after a failed ASSERT.
class PixelCombiners : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedSecondary = vcCurrentState.SecondaryColor;
        SavedFactor = vcCurrentState.TextureFactor;
    }
    void TearDown() override
    {
        vcCurrentState.SecondaryColor = SavedSecondary;
        vcCurrentState.TextureFactor = SavedFactor;
    }
    uint32_t SavedSecondary = 0, SavedFactor = 0;
};

}  // namespace

TEST_F(PixelCombiners, SurfaceOperationsOfThePart)
{
    // Channels are worked one by one, and the mixed rows show the limits. Products are shifted by
    // 8, 7 and 6 in operations 2, 3 and 4: $FF * $FF >> 8 = $FE, $C0 * $80 >> 7 = $C0, $10 * $40
    // >> 6 = $10. Operation 5 adds up to $FF, 8 subtracts S from D down to 0. Operation 6 adds S -
    // 128, so $80 changes nothing and $FF turns $10 into $8F; 7 adds twice that, $10 + 2 * 1 =
    // $12.
    struct TCase {
        int32_t Op;
        uint32_t S, D, Expected;
    } cases[] = {
        {0, 0xFFFFFFFF, 0x12345678, 0x12345678},
        {1, 0x00ABCDEF, 0x12345678, 0x00ABCDEF},
        {2, 0xFFFFFFFF, 0xFFFFFFFF, 0xFEFEFEFE},
        {3, 0x80808080, 0xC0C0C040, 0xC0C0C040},
        {3, 0xFFFFFFFF, 0xC0C0C0C0, 0xFFFFFFFF},
        {4, 0x40404040, 0x10101010, 0x10101010},
        {5, 0x80808080, 0x90909010, 0xFFFFFF90},
        {6, 0x80808080, 0x12345678, 0x12345678},
        {6, 0xFFFFFFFF, 0x10C0F000, 0x8FFFFF7F},
        {6, 0x00000000, 0x10C0F000, 0x00407000},
        {7, 0x81818181, 0x10101010, 0x12121212},
        {8, 0x20202020, 0x10304050, 0x00102030},
        {9, 0xFFFFFFFF, 0x00000000, 0xFEFEFEFE},
        {9, 0xFF000000, 0xFFFFFFFF, 0xFF000000},
        {9, 0x00FFFFFF, 0x12345678, 0x12345678},
        {10, 0xAABBCCDD, 0x12345678, 0x12BBCCDD},
        {11, 0xFFFFFFFF, 0x00000000, 0x00FEFEFE},
        {14, 0xFFFFFFFF, 0x00000000, 0xFEFDFDFD},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Surface(c.Op, c.S, c.D), c.Expected) << "op " << c.Op << std::hex << " S " << c.S << " D " << c.D;
}

TEST_F(PixelCombiners, DestinationAlphaChoosesBetweenSourceAndSecondary)
{
    vcCurrentState.SecondaryColor = 0xFF0000FF;
    // Alpha $FF: the source drawn as by operation 11.
    EXPECT_EQ(Surface(12, 0xFF00FF00, 0xFF000000), Surface(11, 0xFF00FF00, 0xFF000000));
    // Alpha 0: the secondary colour drawn instead, the destination alpha kept.
    EXPECT_EQ(Surface(12, 0xFF00FF00, 0x00000000), ReferenceBlend(0xFF0000FF, 0x00000000, true));
    // Operation 13 scales the secondary alpha by the intensity first.
    vcCurrentState.SecondaryColor = 0xFF0000FF;
    // The secondary alpha becomes 255 * 128 >> 8 = 127 = $7F before the blend.
    EXPECT_EQ(Surface(13, 0xFF00FF00, 0x00000000, 128), ReferenceBlend(0x7F0000FF, 0x00000000, true));
    // Intensity 0 brings the alpha to 0, and a blend with weight 0 leaves the destination as it
    // is.
    EXPECT_EQ(Surface(13, 0xFF00FF00, 0x00000000, 0), 0x00000000u);
}

TEST_F(PixelCombiners, GreyTimesTextureFactor)
{
    // White loses one step in the colour channels, while the alpha passes through unchanged.
    EXPECT_EQ(vcSWGrey(0xFFFFFFFF), 0xFFFEFEFE);
    vcCurrentState.TextureFactor = 0xFF808080;
    // Grey $FEFEFEFE... times $80 >> 8 is $7F; alpha 255 * 255 >> 8 = 254.
    EXPECT_EQ(Surface(15, 0xFFFFFFFF, 0x00000000), ReferenceBlend(0xFE7F7F7F, 0, false));
    // The texture operation returns the product itself, where surface operation 15 goes on to
    // blend it. The colour argument plays no part: 0 does not darken the result.
    EXPECT_EQ(Texture(11, 0xFFFFFFFF, 0), 0xFE7F7F7Fu);
}

TEST_F(PixelCombiners, TextureOperations)
{
    // In operations 2 to 9 the colour takes the place of the surface source and the texel that of
    // the destination. So 8 gives texel minus colour, $30 - $20 = $10, and 9 blends the colour
    // over the texel by the colour's alpha. Operation 10 is the grey of the texel with its alpha
    // kept.
    struct TCase {
        int32_t Op;
        uint32_t T, C, Expected;
    } cases[] = {
        {0, 0x00123456, 0xFF000000, 0x00123456},  // the texel even when the colour is black
        {1, 0x00000000, 0x80ABCDEF, 0x80ABCDEF},  // the colour even when the texel is transparent
        {2, 0xFFFFFFFF, 0xFFFFFFFF, 0xFEFEFEFE},
        {3, 0xFFFFFFFF, 0x80808080, 0xFFFFFFFF},
        {4, 0x10101010, 0x40404040, 0x10101010},
        {5, 0xF0F0F0F0, 0x20202020, 0xFFFFFFFF},
        {6, 0x10101010, 0x00000000, 0x00000000},
        {7, 0x10101010, 0x81818181, 0x12121212},
        {8, 0x10304050, 0x20202020, 0x00102030},
        {9, 0x00000000, 0xFFFFFFFF, 0xFEFEFEFE},
        {10, 0x80FFFFFF, 0, 0x80FEFEFE},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Texture(c.Op, c.T, c.C), c.Expected) << "op " << c.Op;
}

TEST_F(PixelCombiners, OperationsOutsideTheTablesDoNothing)
{
    // Numbers on either side of the surface table leave the destination alone, and a number past
    // the texture table returns the texel, so an unknown operation still gives a defined pixel.
    EXPECT_EQ(Surface(16, 0xFFFFFFFF, 0x12345678), 0x12345678u);
    EXPECT_EQ(Surface(-1, 0xFFFFFFFF, 0x12345678), 0x12345678u);
    EXPECT_EQ(Texture(12, 0x11223344, 0x55667788), 0x11223344u);
}

TEST_F(PixelCombiners, RowAndSpanFormsGiveThePixelFormsBytes)
{
    // A fixed seed gives the same pixels in each run, so a failure can be repeated.
    std::mt19937 random(11);
    vcCurrentState.SecondaryColor = 0xC0336699;
    vcCurrentState.TextureFactor = 0x80FF4020;
    for (int32_t op = 0; op < 16; ++op) {
        const vcTSurfaceCombinerSet& set = vcSWSurfaceCombiner(op);
        // 1027 is 4 * 256 + 3, which leaves three pixels over after whole groups of four.
        std::vector<uint32_t> src(1027), dst(1027);
        for (size_t i = 0; i < src.size(); ++i) {
            src[i] = random();
            dst[i] = random();
        }
        // Row takes a source for each pixel and Span one colour for all, so each needs a reference
        // of its own.
        std::vector<uint32_t> byPixel = dst, byRow = dst, bySpan = dst, spanPixel = dst;
        for (size_t i = 0; i < src.size(); ++i) {
            set.Pixel(&byPixel[i], src[i], 255);
            set.Pixel(&spanPixel[i], src[5], 255);
        }
        // Row and Span take no intensity; they must equal the pixel form at 255.
        set.Row(byRow.data(), src.data(), static_cast<int32_t>(src.size()));
        set.Span(bySpan.data(), src[5], static_cast<int32_t>(src.size()));
        EXPECT_EQ(byRow, byPixel) << "op " << op;
        EXPECT_EQ(bySpan, spanPixel) << "op " << op;
    }
}

TEST_F(PixelCombiners, BlendFormsMatchTheFormulaOnRandomPixels)
{
    // Random pairs mix different values in all four channels at once. Operation 11 must differ
    // from 9 only in keeping the destination alpha.
    std::mt19937 random(5);
    for (int i = 0; i < 20000; ++i) {
        uint32_t s = random(), d = random();
        ASSERT_EQ(Surface(9, s, d), ReferenceBlend(s, d, false));
        ASSERT_EQ(Surface(11, s, d), ReferenceBlend(s, d, true));
    }
}

// The blend step works two channels to a 32-bit word; a carry from one
// channel into the next, or a lost borrow of D > X, would show on some
// triple of source channel, destination channel and alpha: all of them,
// each channel in every position.
TEST_F(PixelCombiners, PackedBlendStepGivesTheFormulaForEveryChannelValueAndAlpha)
{
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t x = 0; x < 256; ++x)
            for (uint32_t d = 0; d < 256; ++d) {
                // Each step blends x over d in red and blue and d over x in green, with d as the
                // alpha below. For a = 255, x = 0, d = 255 this is $FF00FF00 over $FFFF00FF: red
                // and blue fall to 0 while green rises to $FE, giving $FF00FE00.
                const uint32_t s = (a << 24) | (x << 16) | (d << 8) | x, t = (d << 24) | (d << 16) | (x << 8) | d;
                const uint32_t got = vcSWBlendPixel(s, t), want = ReferenceBlend(s, t, false);
                // The plain comparison keeps the 2^24 steps cheap; the test macro is reached only
                // for a mismatch, and stops at the first.
                if (got != want)
                    FAIL() << std::hex << s << " over " << t << ": " << got << " not " << want;
            }
}

// Text blends each glyph row at once; every coverage byte, every colour
// alpha and rows of every remainder must give the bytes of the pixel form.
TEST_F(PixelCombiners, CoverageRowGivesThePixelFormsBytes)
{
    std::mt19937 random(23);
    const vcTSurfaceCombinerSet& blend = vcSWSurfaceCombiner(9);
    for (const uint32_t alpha : {0u, 1u, 128u, 254u, 255u}) {
        const uint32_t color = (alpha << 24) | (random() & 0xFFFFFFu);
        // Covers an empty row, rows shorter than a group of four, and long rows with and without
        // pixels left over.
        for (int32_t count : {0, 1, 3, 4, 7, 256, 259}) {
            std::vector<uint8_t> coverage(static_cast<size_t>(count));
            std::vector<uint32_t> dst(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i) {
                // Runs of empty coverage as between glyph strokes, and every byte.
                coverage[size_t(i)] = (i / 4) % 3 == 0 ? 0 : uint8_t(i * 37 + random() % 2);
                dst[size_t(i)] = random();
            }
            std::vector<uint32_t> byPixel = dst, byRow = dst;
            // The coverage scales the colour's alpha, for example 255 * 128 >> 8 = 127, and the
            // scaled value becomes the source alpha of the blend. Where the coverage is 0 the
            // pixel is not touched at all.
            for (int32_t i = 0; i < count; ++i)
                if (const uint32_t c = coverage[size_t(i)])
                    blend.Pixel(&byPixel[size_t(i)], (color & 0xFFFFFFu) | (((c * alpha) >> 8) << 24), c);
            vcSWBlendCoverage(byRow.data(), coverage.data(), color, count);
            EXPECT_EQ(byRow, byPixel) << "alpha " << alpha << ", " << count << " pixels";
        }
    }
}

// Spans of every short length at every alignment: the span forms store
// whole groups of four pixels and must not touch a pixel beyond the span.
TEST_F(PixelCombiners, SpansTouchExactlyTheirPixelsAtEveryAlignment)
{
    // One operation each that copies, adds and blends.
    for (const int32_t op : {1, 5, 9}) {
        const vcTSurfaceCombinerSet& set = vcSWSurfaceCombiner(op);
        for (int32_t offset = 0; offset < 4; ++offset)
            for (int32_t count = 0; count <= 40; ++count) {
                // The buffer has 48 pixels and a span ends at 3 + 40 = 43 at the latest, so there
                // are always pixels behind it. Comparing the whole buffers shows a write before or
                // after the span too.
                std::vector<uint32_t> byPixel(48, 0x80604020u), bySpan = byPixel;
                for (int32_t i = 0; i < count; ++i)
                    set.Pixel(&byPixel[size_t(offset + i)], 0xC0112233u, 255);
                set.Span(bySpan.data() + offset, 0xC0112233u, count);
                ASSERT_EQ(bySpan, byPixel) << "op " << op << ", " << count << " pixels from " << offset;
            }
    }
}

TEST(PixelRows, BlendWeightsAndRemainders)
{
    // 21 = 16 + 4 + 1, so a routine working in groups also has to handle single pixels at the end.
    // The pitch of 84 is 21 * 4 bytes.
    std::vector<uint32_t> src(21, 0xC8C8C8C8), dst(21, 0x64646464);
    vcBlendPixelRows(21, 1, reinterpret_cast<uint8_t*>(src.data()), 84, reinterpret_cast<uint8_t*>(dst.data()), 84,
                     128);
    for (uint32_t p : dst)
        EXPECT_EQ(p, 0x96969696u);  // 100 + floor(100 * 128 / 256) = 150
    // The same values the other way round, so that the difference is negative.
    std::vector<uint32_t> down(5, 0x64646464), from(5, 0xC8C8C8C8);
    vcBlendPixelRows(5, 1, reinterpret_cast<uint8_t*>(down.data()), 20, reinterpret_cast<uint8_t*>(from.data()), 20,
                     128);
    EXPECT_EQ(from[4], 0x96969696u);  // 200 + floor(-100 * 128 / 256) = 150
    std::vector<uint32_t> a(6, 0x00FF7F01), b(6, 0xFF0080FE);
    std::vector<uint32_t> keep = b;
    // The weight here runs from 0 to 256 and both ends are exact: 0 keeps the destination and 256
    // gives the source without the loss of one step that alpha blends have. The source's own alpha
    // of 0 is copied like any channel and does not act as a weight.
    vcBlendPixelRows(6, 1, reinterpret_cast<uint8_t*>(a.data()), 24, reinterpret_cast<uint8_t*>(keep.data()), 24, 0);
    EXPECT_EQ(keep, b);
    vcBlendPixelRows(6, 1, reinterpret_cast<uint8_t*>(a.data()), 24, reinterpret_cast<uint8_t*>(keep.data()), 24, 256);
    EXPECT_EQ(keep, a);
}

TEST(PixelRows, FillCopyAndMapTouchOnlyTheBlock)
{
    // Rows are 20 pixels or 80 bytes apart and the fill covers 17 by 3, so the last three columns
    // and the fourth row must stay 0.
    std::vector<uint32_t> block(4 * 20, 0);
    vcFillPixelRows(0xAABBCCDD, 17, 3, reinterpret_cast<uint8_t*>(block.data()), 80);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(block[y * 20 + x], (y < 3 && x < 17) ? 0xAABBCCDDu : 0u) << x << "," << y;
    std::vector<uint32_t> copy(4 * 20, 1);
    // A width of 0 must write nothing, even with three rows asked for.
    vcCopyPixelRows(0, 3, reinterpret_cast<uint8_t*>(block.data()), 80, reinterpret_cast<uint8_t*>(copy.data()), 80);
    EXPECT_EQ(copy[0], 1u);
    std::vector<uint32_t> mapped(20, 0);
    vcCopyPixelRowsMapped(20, 1, reinterpret_cast<uint8_t*>(block.data()), 80, reinterpret_cast<uint8_t*>(mapped.data()),
                          80, vcIdentityGammaRamp32());
    EXPECT_EQ(mapped[0], 0x00BBCCDDu);  // the ramp carries no alpha
}
