// Reference sheets of composite lines, hatch patterns, gradient and
// textured fills, and text in every alignment, compared with the PNG files
// under data/golden exactly. Glyphs are pinned to DejaVu Sans.
#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/image.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/polygon_gradient.h"
#include "engine/polygon_pattern.h"
#include "engine/shape.h"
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

using testing::MatchesGolden;
using testing::TDrawingTest;


class SheetTest : public TDrawingTest {
protected:
    // A y-up world of one unit per pixel over a white surface.
    void Sheet(int32_t Width, int32_t Height)
    {
        Open(Width, Height, 0xFFFFFFFFu);
        vcSetTransformation(true);
        vcSetWindow(0, Width, 0, Height);
        vcSetColor(0xFF000000u);
    }
    void TearDown() override
    {
        vcSetPolygonPattern(nullptr);
        vcSetPolygonGradient(nullptr);
        vcFreePolygonPatterns();
        TDrawingTest::TearDown();
    }
    static void Strip(const std::vector<vcTVector2>& P)
    {
        vcBegin(vcpmLineStrip);
        for (const vcTVector2& p : P)
            vcVertex2(p.X, p.Y);
        vcEnd();
    }
    static void Polygon(const std::vector<vcTVector2>& P)
    {
        vcBegin(vcpmPolygonFilled);
        for (const vcTVector2& p : P)
            vcVertex2(p.X, p.Y);
        vcEnd();
    }
    static std::vector<vcTVector2> Zigzag(double Y)
    {
        return {{{{12, Y}}}, {{{70, Y}}}, {{{90, Y + 14}}}, {{{130, Y - 6}}}, {{{200, Y - 6}}}, {{{244, Y + 6}}}};
    }
};

TEST_F(SheetTest, DashedAndCompositeLines)
{
    Sheet(256, 200);
    std::unique_ptr<vcTShape> tick, cross, circle, triangle, square;
    vcBeginShape(tick);
    vcShapeElement4(1, 0, 0, 0, 1);
    vcBeginShape(cross);
    vcShapeElement4(1, -0.5, 0.5, 0.5, -0.5);
    vcShapeElement4(1, -0.5, -0.5, 0.5, 0.5);
    vcBeginShape(circle);
    vcShapeElement(5, 0, 0, 1);
    vcBeginShape(triangle);
    vcShapeElementData(8, -1, 0, 1, 0, 0, 1);
    vcBeginShape(square);
    vcShapeElement4(7, 1, 1, -1, -1);

    // A simple stipple for comparison, then dashes run on and per segment.
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0xFF00FF00u);
    Strip(Zigzag(188));
    vcSetColor(0xFF0050A0u);
    vcSetLinePattern(vcTLinePattern(std::vector<double>{10, 4}));
    Strip(Zigzag(164));
    vcSetLineStyle(1);
    Strip(Zigzag(142));
    vcSetLineStyle(0);

    // A fence: solid axis with ticks to the left, and mirrored.
    vcSetColor(0xFF206020u);
    vcTLinePattern fence(std::vector<double>{1, 0});
    fence.InsertShape(tick.get(), 0, 0, 0, 6, 12);
    vcSetLinePattern(fence);
    Strip(Zigzag(116));
    vcSetLinePatternInvert(true);
    Strip(Zigzag(98));
    vcSetLinePatternInvert(false);

    // Dash-dot with crosses and filled squares on alternate sides.
    vcSetColor(0xFFA02020u);
    vcTLinePattern marks(std::vector<double>{24, 8, 5, 8});
    marks.InsertShape(cross.get(), 10, 7, 0, 7, 0);
    marks.InsertShape(square.get(), 30, -6, 0, 2.5, 0);
    vcSetLinePattern(marks);
    Strip(Zigzag(72));

    // Shapes only: circles and filled triangles, scaled.
    vcSetColor(0xFF603090u);
    vcTLinePattern beads(std::vector<double>{0, 14});
    beads.InsertShape(circle.get(), 0, 0, 0, 3, 0);
    beads.InsertShape(triangle.get(), 7, 0, 0, 3, 0);
    vcSetLinePattern(beads);
    Strip(Zigzag(44));

    // Along an arc, at twice the scale.
    vcSetColor(0xFF000000u);
    vcSetLinePatternScale(0.5);
    vcSetLinePattern(marks);
    vcArc(128, -40, 70, std::numbers::pi / 4, 3 * std::numbers::pi / 4, true);
    vcSetLinePatternScale(1);
    vcSetLinePatternIndex(0xFFFFFFFFu);
    EXPECT_TRUE(MatchesGolden(*Surface, "composite_lines"));
}

TEST_F(SheetTest, HatchPatternsOfTheLibrary)
{
    Sheet(256, 256);
    vcLoadPolygonPatternsFromFile(std::string(VIALTRO_TEST_DATA) + "/../../../resources/patterns/vialtro.pat");
    ASSERT_GE(vcPolygonPatternCount, 8);
    vcSetPolygonPatternScale(1.5);
    // One cell per pattern: a pentagon with a notch, outlined.
    for (int32_t i = 0; i < 8; ++i) {
        const double x = 8 + (i % 4) * 62, y = 160 - (i / 4) * 92;
        vcSetPolygonPattern(vcPolygonPatterns[size_t(i)].get());
        vcSetPolygonPatternOffset(x, y);
        vcSetColor(0xFF000000u | uint32_t(0x30 * (i % 3)) << 16 | uint32_t(0x20 * (i % 4)) << 8);
        const std::vector<vcTVector2> cell{{{{x, y}}},          {{{x + 54, y}}},      {{{x + 54, y + 62}}},
                                           {{{x + 27, y + 80}}}, {{{x + 20, y + 40}}}, {{{x, y + 62}}}};
        Polygon(cell);
        vcSetPolygonPattern(nullptr);
        vcBegin(vcpmLineLoop);
        for (const vcTVector2& p : cell)
            vcVertex2(p.X, p.Y);
        vcEnd();
    }
    // A ring of two contours, the crosshatch turned by 20 degrees at twice
    // the size, with the pattern's offset at the ring's corner.
    vcSetPolygonPattern(vcPolygonPatterns[1].get());
    vcSetPolygonPatternAngle(20 * std::numbers::pi / 180);
    vcSetPolygonPatternScale(2);
    vcSetPolygonPatternOffset(12, 8);
    vcSetColor(0xFF2060A0u);
    vcBeginComplexPolygon();
    Polygon({{{{12, 8}}}, {{{244, 8}}}, {{{244, 60}}}, {{{12, 60}}}});
    Polygon({{{{60, 22}}}, {{{196, 22}}}, {{{196, 46}}}, {{{60, 46}}}});
    vcEndComplexPolygon();
    EXPECT_TRUE(MatchesGolden(*Surface, "hatch_patterns"));
}

TEST_F(SheetTest, GradientAndTexturedFills)
{
    Sheet(256, 160);
    // Linear: a hexagon from blue to orange along its diagonal.
    vcTPolygonGradientLinear linear;
    linear.Points = {vcTVector2{{{10, 90}}}, vcTVector2{{{110, 150}}}};
    linear.ColorScale.Add(0, vcColor4(0.1, 0.2, 0.8, 1));
    linear.ColorScale.Add(1, vcColor4(1, 0.6, 0.1, 1));
    vcSetPolygonGradient(&linear);
    std::vector<vcTVector2> hexagon;
    for (int32_t k = 0; k < 6; ++k)
        hexagon.push_back({{{60 + 50 * std::cos(k * std::numbers::pi / 3), 120 + 34 * std::sin(k * std::numbers::pi / 3)}}});
    Polygon(hexagon);

    // Radial through three zones, with a hole.
    struct TRadial : vcTPolygonGradient {
        vcTColor4 GetColorAtPosition(double, double) const override { return {}; }
    } radial;
    radial.Points = {vcTVector2{{{190, 120}}}, vcTVector2{{{240, 120}}}};
    radial.ColorScale.Add(0, vcColor4(1, 1, 1, 1));
    radial.ColorScale.Add(0.5, vcColor4(0.2, 0.7, 0.3, 1));
    radial.ColorScale.Add(1, vcColor4(0.1, 0.1, 0.3, 1));
    vcSetPolygonGradient(&radial);
    vcBeginComplexPolygon();
    Polygon({{{{140, 84}}}, {{{246, 84}}}, {{{246, 156}}}, {{{140, 156}}}});
    Polygon({{{{180, 110}}}, {{{200, 110}}}, {{{200, 130}}}, {{{180, 130}}}});
    vcEndComplexPolygon();
    vcSetPolygonGradient(nullptr);

    // A checker texture tiled in surface pixels, tinted by the colour.
    std::unique_ptr<vcTImage> checker;
    vcTSurface* s = vcCreateImage(checker, 8, 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            reinterpret_cast<uint32_t*>(s->GetScanlineOffset(y))[x] =
                ((x / 4 + y / 4) & 1) ? 0xFFF0D060u : 0xFF304070u;
    vcSetTexture(s, 0);
    vcSetTextureShaderColorArg1(1);
    vcSetColor(0xFFFFC0C0u);
    Polygon({{{{10, 10}}}, {{{110, 20}}}, {{{90, 74}}}, {{{30, 64}}}});
    vcSetTexture(nullptr, 0);

    // An image, turned and scaled, over a gradient rectangle.
    Surface->DrawHorGradientRect(140, 90, 250, 150, 0xFFE0E0E0u, 0xFF606060u);
    std::unique_ptr<vcTImage> picture;
    vcTSurface* p = vcCreateImage(picture, 12, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 12; ++x)
            reinterpret_cast<uint32_t*>(p->GetScanlineOffset(y))[x] =
                0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 40) << 8 | uint32_t(200 - x * 10);
    vcSetImageSizeUnits(0);
    vcSetImageSize(6, 6);
    vcSetImageOrientation(std::numbers::pi / 9);
    vcSetImageAlignment(vcalCenter);
    vcDrawImage(196, 40, *picture);
    EXPECT_TRUE(MatchesGolden(*Surface, "gradient_fills"));
}

TEST_F(SheetTest, TextInEveryAlignment)
{
    Sheet(450, 260);
    vcSetTextFont("DejaVu Sans");
    vcSetTextHeight(11);
    vcSetTextDisplacement(3);
    const char* const names[9] = {"TopLeft", "TopMiddle", "TopRight", "MiddleLeft", "Center",
                                  "MiddleRight", "BottomLeft", "BottomMiddle", "BottomRight"};
    // Each alignment at the centre of its cell, the anchor marked.
    for (int32_t a = 0; a < 9; ++a) {
        const double x = 75 + (a % 3) * 150, y = 235 - (a / 3) * 40;
        vcSetColor(0xFFC00000u);
        vcLine(x - 4, y, x + 4, y);
        vcLine(x, y - 4, x, y + 4);
        vcSetColor(0xFF000000u);
        vcSetTextAlignment(vcTRectAlignment(a));
        vcTextOut(x, y, names[a]);
    }
    // Corner displacement along the diagonal in mode 1.
    vcSetTextDisplacementMode(1);
    vcSetTextDisplacement(6);
    vcSetTextAlignment(vcalTopRight);
    vcSetColor(0xFF0050A0u);
    vcTextOut(200, 100, "Χ.Θ. 0+125.00");
    vcSetColor(0xFFC00000u);
    vcLine(196, 100, 204, 100);
    vcLine(200, 96, 200, 104);
    // Turned text.
    vcSetColor(0xFF0050A0u);
    vcSetTextDisplacement(0);
    vcSetTextAlignment(vcalBottomLeft);
    vcSetTextOrientation(std::numbers::pi / 2);
    vcTextOut(430, 20, "Άξονας");
    vcSetTextOrientation(0);
    // A world turned by 30 degrees: mode 1 turns with it, mode 0 stays upright.
    vcPushMatrix();
    vcRotateAbout(std::numbers::pi / 6, 260, 50);
    vcSetColor(0xFF208020u);
    vcTextOut(260, 50, "mode 1");
    vcSetColor(0xFF802080u);
    vcFixedTextOutHeight(260, 10, 11, "mode 0");
    vcPopMatrix();
    // A block of lines from its bottom-left corner.
    vcSetColor(0xFF000000u);
    const std::vector<std::string> lines{"Πρώτη γραμμή", "Second line", "3"};
    vcSetTextHeight(8);
    vcTextOutLines(8, 10, lines);
    EXPECT_TRUE(MatchesGolden(*Surface, "text_alignments"));
}

}  // namespace
}  // namespace polyra
