// Text measuring and placement, the glyph matrix, software text output, and
// the placement of images. Glyphs are pinned to DejaVu Sans.
#include "drawing_test_support.h"

#include "engine/application.h"
#include "engine/curves.h"
#include "engine/font_manager.h"
#include "engine/image.h"
#include "engine/immediate_2d.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;

// Both colours are opaque 32-bit pixel words, so pixels can be compared as whole values and any
// blended edge pixel differs from both.
constexpr uint32_t Ink = 0xFF000000u, Paper = 0xFFFFFFFFu;

// The fixture opens a blank 160 by 96 surface, then sets up drawing through the global vcSet
// functions. Tests change that shared state step by step, so the order of the setters matters:
// each measurement or drawing uses the units, transformation and alignment in force at the call.
class TextTest : public TDrawingTest {
protected:
    void SetUp() override
    {
        Open(160, 96, Paper);
        vcSetTextFont("DejaVu Sans");
        vcSetColor(Ink);
    }
    // A y-up world window of the viewport, Scale pixels per unit.
    void World(double Scale)
    {
        vcSetTransformation(true);
        // The same divisor on both axes keeps glyph proportions. A Scale of 2 gives a window of 80
        // by 48 units, and 0.25 gives 640 by 384.
        vcSetWindow(0, 160 / Scale, 0, 96 / Scale);
    }
    // Returns the advance of C in unscaled font pixels. RequestCharacter takes no font argument,
    // so the result is for the font the manager currently holds. The advance is copied out before
    // the character is handed back.
    static double CellInc(char16_t C)
    {
        vcTFontManager& f = *vcGetApplication().FontManager;
        vcTCharacter* c = f.RequestCharacter(C, vcTMatrix2{{{1, 0}, {0, 1}}});
        double x = c->CellInc.X;
        f.DiscardCharacter(c);
        return x;
    }
};

TEST_F(TextTest, HeightUnitsTurnFontPixelsIntoWorldUnits)
{
    const double pixels = vcTextMetrics(u"Οδός 12").X;
    // With a zero width, the comparisons below would hold for any scale.
    ASSERT_GT(pixels, 0);
    // For a width of p font pixels at scale 2.5, units 2 give 0.375p whatever the scale, units 1
    // give 0.375p / 2.5 = 0.15p, and units 0 treat the height as a plain factor, so 2p / 2.5 =
    // 0.8p.
    for (double scale : {1.0, 2.5, 0.25}) {
        World(scale);
        vcSetTextHeightUnits(2);
        // TextHeight 12 at TextFontSize 32: 320 font pixels are 120 world units.
        EXPECT_DOUBLE_EQ(vcTextSize(12, "Οδός 12").X, pixels * 12 / 32) << scale;
        vcSetTextHeightUnits(1);
        EXPECT_DOUBLE_EQ(vcTextSize(12, "Οδός 12").X, pixels * 12 / 32 / scale) << scale;
        vcSetTextHeightUnits(0);
        EXPECT_DOUBLE_EQ(vcTextSize(2, "Οδός 12").X, pixels * 2 / scale) << scale;
    }
}

// Advances place the glyphs, but the last one counts only to the right edge of its ink. A trailing
// space has no ink, so there its advance ends the width.
TEST_F(TextTest, WidthsEndAtTheLastInkOrTheLastAdvance)
{
    vcTFontManager& f = *vcGetApplication().FontManager;
    vcTextMetrics(u"");
    vcTCharacter* v = f.RequestCharacter(u'V', vcTMatrix2{{{1, 0}, {0, 1}}});
    // The right ink edge is the offset from the pen plus the width of the black box. Both values
    // are read before the character is discarded.
    const double ink = v->Origin.X + v->BlackBox.X, top = v->Origin.Y;
    f.DiscardCharacter(v);
    // V starts exactly one advance of A from the start, so no kerning is applied to this pair.
    EXPECT_DOUBLE_EQ(vcTextMetrics(u"AV").X, CellInc(u'A') + ink);
    EXPECT_DOUBLE_EQ(vcTextMetrics(u"V ").X, CellInc(u'V') + CellInc(u' '));
    // The height is that of the ink above the baseline, not a fixed line height.
    EXPECT_DOUBLE_EQ(vcTextMetrics(u"V").Y, top);
    EXPECT_EQ(vcTextMetrics(u"").X, 0);
    EXPECT_EQ(vcTextMetrics(u"").Y, 0);
    // Lines: 1.2 x TextFontSize each, also when empty.
    vcSetTextHeightUnits(1);
    vcSetTextHeight(32);
    const std::vector<std::string> lines{"", "", ""};
    // Three empty lines still take 3 x 1.2 x 32 = 115.2 units, although an empty string alone
    // measures zero.
    EXPECT_DOUBLE_EQ(vcTextLinesExtent(lines).Y, 3 * 1.2 * 32);
}

TEST_F(TextTest, AlignmentsPutTheirReferencePointAtTheAnchor)
{
    World(2);
    vcSetTextHeight(10);
    const std::string text = "Χ.Θ. 0+125";
    const vcTVector2 e = vcTextExtent(text);
    const vcTReferencePoints p = vcTextReferencePoints(30, 20, 10, text);
    // Point 14 is the anchor for bottom-left and point 6 is where the baseline starts. They
    // coincide here because no displacement has been set yet. Point 2 is the corner diagonally
    // opposite point 6, so their difference is the text extent.
    EXPECT_NEAR(p[14].X, 30, 1e-9);
    EXPECT_NEAR(p[14].Y, 20, 1e-9);
    EXPECT_NEAR(p[6].X, 30, 1e-9) << "bottom-left, no displacement: the baseline starts at the anchor";
    EXPECT_NEAR(p[2].X - p[6].X, e.X, 1e-9);
    EXPECT_NEAR(p[2].Y - p[6].Y, e.Y, 1e-9);
    struct TCase {
        vcTRectAlignment Alignment;
        size_t Point;
    };
    // Each alignment is paired with the index of the reference point that must land on the anchor.
    // The center uses point 4, the one index here below 9.
    const TCase cases[] = {{vcalTopLeft, 9},     {vcalTopMiddle, 10},    {vcalTopRight, 11},
                           {vcalMiddleLeft, 12}, {vcalCenter, 4},        {vcalMiddleRight, 13},
                           {vcalBottomLeft, 14}, {vcalBottomMiddle, 15}, {vcalBottomRight, 16}};
    // A non-zero displacement and a slanted orientation separate the reference points, so a wrong
    // index or a displacement applied along the wrong axes would miss the anchor.
    vcSetTextDisplacement(3);
    vcSetTextOrientation(0.7);
    for (int32_t mode : {0, 1})
        for (const TCase& c : cases) {
            vcSetTextDisplacementMode(mode);
            vcSetTextAlignment(c.Alignment);
            const vcTReferencePoints q = vcTextReferencePoints(30, 20, 10, text);
            EXPECT_NEAR(q[c.Point].X, 30, 1e-9) << c.Alignment;
            EXPECT_NEAR(q[c.Point].Y, 20, 1e-9) << c.Alignment;
        }
}

TEST_F(TextTest, DisplacementsByModeAndSign)
{
    World(1);
    vcSetTextHeight(10);
    const std::string text = "Km";
    const vcTVector2 e = vcTextExtent(text);
    // Top-middle uses the axis displacement in either mode.
    vcSetTextAlignment(vcalTopMiddle);
    vcSetTextDisplacement(4);
    for (int32_t mode : {0, 1}) {
        vcSetTextDisplacementMode(mode);
        // P4 is the top-left corner. In the y-up world, a displacement of 4 puts the top of the
        // text 4 units below the anchor.
        EXPECT_NEAR(vcTextQuad(0, 0, 10, text).P4.Y, -4, 1e-9);
    }
    // Corners use D / sqrt(2) in mode 1, whatever its sign.
    vcSetTextAlignment(vcalBottomLeft);
    vcSetTextDisplacementMode(1);
    // The corner moves 4 / sqrt(2), about 2.83, along each axis, which puts it 4 units from the
    // anchor on the diagonal. Minus 4 gives the same positive offsets.
    for (double d : {4.0, -4.0}) {
        vcSetTextDisplacement(d);
        const vcTQuad q = vcTextQuad(0, 0, 10, text);
        EXPECT_NEAR(q.P1.X, 4 / std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(q.P1.Y, 4 / std::sqrt(2.0), 1e-9);
    }
    // Middles use D with its sign.
    vcSetTextAlignment(vcalMiddleLeft);
    vcSetTextDisplacement(-4);
    // The negative sign survives here: the left edge lies 4 units left of the anchor, so the text
    // starts before it. Vertically the box is centred, with its bottom half the extent below.
    EXPECT_NEAR(vcTextQuad(0, 0, 10, text).P1.X, -4, 1e-9);
    EXPECT_NEAR(vcTextQuad(0, 0, 10, text).P1.Y, -e.Y / 2, 1e-9);
}

TEST_F(TextTest, AdjustmentKeepsTopLeftBelowTheAnchorOnAYDownView)
{
    vcSetTransformation(true);
    vcSetWindow(0, 80, 48, 0);  // y grows downward
    // The test means something only if the vertical scale is positive, that is, if larger world y
    // lies further down the surface.
    ASSERT_GT(Viewport->FScaleY, 0);
    vcSetTextAlignment(vcalTopLeft);
    const vcTRectangle r = vcTextBounds(10, 10, 8, "Ab");
    // The text must start at the anchor's y and extend towards larger y, which is downward on this
    // view.
    EXPECT_NEAR(r.Y1, 10, 1e-9);
    EXPECT_GT(r.Y2, 10);
    EXPECT_GE(r.X1, 10 - 1e-9);
}

TEST_F(TextTest, GlyphMatrixFollowsUnitsModeAndAdjustment)
{
    // Transformation off: units 1 and 2 scale by height / size, units 0 by height.
    vcSetTextHeightUnits(2);
    vcTMatrix2 m = vcTextGlyphMatrix(16, 1);
    // 16 / 32 = 0.5. With the transformation off a world unit is a pixel, so units 1 and 2 must
    // give the same matrix.
    EXPECT_DOUBLE_EQ(m[0][0], 0.5);
    EXPECT_DOUBLE_EQ(m[1][1], 0.5);
    vcSetTextHeightUnits(1);
    EXPECT_EQ(vcTextGlyphMatrix(16, 1), m);
    vcSetTextHeightUnits(0);
    EXPECT_DOUBLE_EQ(vcTextGlyphMatrix(2, 1)[1][1], 2);

    // A world turned by 30 degrees turns the glyphs in mode 1 only.
    vcSetTextHeightUnits(2);
    World(2);
    vcRotate(std::numbers::pi / 6);
    const vcTMatrix2 turned = vcTextGlyphMatrix(16, 1), upright = vcTextGlyphMatrix(16, 0);
    // The first column is where the glyph's x axis ends up, so its angle is the rotation of the
    // text.
    EXPECT_NEAR(std::atan2(turned[1][0], turned[0][0]), std::numbers::pi / 6, 1e-12);
    EXPECT_DOUBLE_EQ(upright[1][0], 0);
    // Mode 0 drops the rotation but keeps the scale: 16 / 32 x 2 pixels per unit = 1.
    EXPECT_DOUBLE_EQ(upright[0][0], 1);
    // The rotation has to go first, or the sign of the vertical entry below would not show
    // mirroring alone.
    vcLoadIdentity();

    // A y-down view: adjusted glyphs stay upright, unadjusted ones mirror.
    vcSetWindow(0, 80, 48, 0);
    EXPECT_GT(vcTextGlyphMatrix(16, 1)[1][1], 0);
    vcSetTextAdjustment(false);
    EXPECT_LT(vcTextGlyphMatrix(16, 1)[1][1], 0);
}

TEST_F(TextTest, OutputDrawsFromTheBaselineAndClipsToTheScissor)
{
    vcSetTextHeightUnits(1);
    vcSetTextHeight(32);
    vcTextOut(10, 60, "");
    vcTextOut(10, 60, "   ");
    EXPECT_EQ(CountOther(Paper), 0) << "empty strings and spaces draw nothing";
    vcTextOut(10, 60, "WAY");
    // The unclipped picture is kept as the reference for the clipped one, so it must be read
    // before the surface is cleared.
    const std::vector<uint32_t> whole = testing::SurfacePixels(*Surface);
    EXPECT_GT(CountOther(Paper), 100);
    EXPECT_TRUE(UntouchedOutside(10, 0, 159, 60, Paper)) << "ink above the baseline at y = 60";

    Surface->Fill(Paper, 1);
    // The scissor bounds are inclusive: column 30 and row 50 are still drawn. It cuts the text on
    // the left and in the rows just above the baseline.
    vcSetScissor(30, 0, 159, 50);
    vcTextOut(10, 60, "WAY");
    for (int32_t y = 0; y < 96; ++y)
        for (int32_t x = 0; x < 160; ++x) {
            const bool inside = x >= 30 && y <= 50;
            // Inside the scissor each pixel must equal the unclipped one, blended edges included.
            // ASSERT stops at the first mismatch instead of reporting up to 15,360.
            ASSERT_EQ(Pixel(x, y), inside ? whole[size_t(y) * 160 + x] : Paper) << x << "," << y;
        }
}

// A glyph too large for a coverage map used to be drawn as nothing; it is
// filled from its outline, and covers the pixels its raster would.
TEST_F(TextTest, GlyphTooLargeForAMapIsFilledFromItsOutline)
{
    vcTFontManager& fonts = *vcGetApplication().FontManager;
    vcSetTextHeightUnits(1);
    vcSetTextHeight(300);
    // A limit of 4096 lets the 300 pixel glyph use a coverage map. Lowering it to 256 further down
    // sends the same call through the outline.
    fonts.SetCharacterMaxSize(4096, 4096);
    vcTextOut(-40, 150, "W");
    const std::vector<uint32_t> raster = testing::SurfacePixels(*Surface);
    const int32_t inked = CountOther(Paper);
    ASSERT_GT(inked, 1000);
    Surface->Fill(Paper, 1);
    fonts.SetCharacterMaxSize(256, 256);
    vcTextOut(-40, 150, "W");
    const std::vector<uint32_t> outline = testing::SurfacePixels(*Surface);
    // The raster blends its edge pixels, the outline fills whole pixels:
    // they may differ along the edges only.
    int32_t differ = 0, missing = 0;
    for (size_t i = 0; i < raster.size(); ++i) {
        differ += raster[i] != outline[i];
        // Counts pixels the raster inked fully but the outline left blank. These would be holes,
        // not edge differences, so none are allowed.
        missing += raster[i] == Ink && outline[i] == Paper;
    }
    EXPECT_GT(CountOther(Paper), inked * 9 / 10);
    EXPECT_LT(differ, int32_t(raster.size()) / 10);
    EXPECT_EQ(missing, 0);

    // A full block some 30,000 pixels high over the whole surface: only the
    // part on the surface is filled.
    Surface->Fill(Paper, 1);
    vcSetTextHeight(30000);
    vcTextOut(-15000, 10000, "\u2588");
    // The comparison is with Ink, not Paper: zero means that the block covered the whole surface.
    EXPECT_EQ(CountOther(Ink), 0);
}

TEST_F(TextTest, LinesStandTheirSpacingApart)
{
    vcSetTextHeightUnits(1);
    vcSetTextHeight(20);
    const std::vector<std::string> lines{"Ab", "Cd", "Ef"};
    vcTextOutLines(8, 90, lines);
    const std::vector<uint32_t> block = testing::SurfacePixels(*Surface);
    EXPECT_GT(CountOther(Paper), 100);
    Surface->Fill(Paper, 1);
    // The last line stands on the given y and earlier ones rise by 1.2 x 20 = 24, so the baselines
    // are at 42, 66 and 90.
    for (size_t k = 0; k < 3; ++k)
        vcTextOut(8, 90 - 1.2 * 20 * double(2 - k), lines[k]);
    EXPECT_EQ(testing::SurfacePixels(*Surface), block);
}

TEST_F(TextTest, FormattedTextFillsItsPlaceholders)
{
    vcSetTextHeightUnits(1);
    vcSetTextHeight(20);
    vcTextOutF(5, 40, "%s %d", {"Km", 12});
    const std::vector<uint32_t> formatted = testing::SurfacePixels(*Surface);
    Surface->Fill(Paper, 1);
    vcTextOut(5, 40, "Km 12");
    EXPECT_EQ(testing::SurfacePixels(*Surface), formatted);
    Surface->Fill(Paper, 1);
    // A text argument for %d draws nothing and leaves a debug message; no exception reaches the
    // caller.
    vcTextOutF(5, 40, "%d", {"Km"});
    EXPECT_EQ(CountOther(Paper), 0);
    EXPECT_TRUE(Debug.Saw("Invalid text format"));
}

TEST_F(TextTest, ImageRectanglesBySizeUnitsAndAspect)
{
    std::unique_ptr<vcTImage> image;
    vcCreateImage(image, 100, 50);
    vcSetImageSizeUnits(2);
    vcSetImageSize(10, 10);
    vcTVector2 s = vcImageScale(*image);
    EXPECT_DOUBLE_EQ(s.X, 10);
    EXPECT_DOUBLE_EQ(s.Y, 10);
    vcSetImageAspectMode(1);
    s = vcImageScale(*image);
    EXPECT_DOUBLE_EQ(s.X, 10);
    // The 100 by 50 image keeps its 2 to 1 shape: a width of 10 gives a height of 10 x 50 / 100 =
    // 5.
    EXPECT_DOUBLE_EQ(s.Y, 5);

    // Turned by a quarter turn with bottom-left alignment: the bottom edge
    // points along +y from the cursor.
    vcSetImageAspectMode(0);
    vcSetImageOrientation(std::numbers::pi / 2);
    vcMoveTo(3, 4);
    const vcTQuad q = vcImageQuad(*image);
    EXPECT_NEAR(q.P1.X, 3, 1e-12);
    EXPECT_NEAR(q.P1.Y, 4, 1e-12);
    EXPECT_NEAR(q.P2.X, 3, 1e-12);
    EXPECT_NEAR(q.P2.Y, 14, 1e-12);
    const vcTRectangle b = vcImageBounds(*image);
    // After the quarter turn the image's up direction points along -x, so the box reaches 3 - 10 =
    // -7.
    EXPECT_NEAR(b.X1, -7, 1e-12);
    EXPECT_NEAR(b.Y2, 14, 1e-12);
}

}  // namespace
}  // namespace polyra
