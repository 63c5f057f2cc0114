// The screen drawing helpers of the 2D views: markers, flags and marks,
// texts, arcs and vertex lists, drawn into a surface whose world window is
// its pixels with y up; and the gamma helpers they colour with.
#include "graphics/screen_drawing.h"

#include "drawing_test_support.h"
#include "output_test_support.h"

#include "graphics/gamma_colors.h"
#include "graphics/polygon_pattern.h"

#include "core/program_globals.h"
#include "engine/current_state.h"
#include "engine/image.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/viewport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace vialtro;
using polyra::testing::MatchesGolden;

namespace {

// Draws with the helpers into a small surface on opaque black and then reads back single pixels,
// the engine's current state or a stored reference picture. The window set in OpenWorld makes one
// world unit one pixel, so coordinates passed to a helper can be looked up directly once the row
// is flipped. The helpers also depend on globals for the DPI scale, the glyph source and
// demonstration drawing. Tests change these freely, and TearDown puts them back before the surface
// goes.
class ScreenDrawing : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override { OpenWorld(160, 120); }
    // Tests that need more room call this again with their own size. The gamma table and the
    // marker images are prepared here, ahead of any drawing that uses them.
    void OpenWorld(int32_t w, int32_t h)
    {
        Open(w, h, 0xFF000000u);
        polyra::vcSetWindow(0, w, 0, h);
        polyra::vcSetTransformation(true);
        BuildGammaTable();
        LoadMarkerImages();
        CurrentDPIScale = 1;
        polyra::vcSetColor(0xFFFFFFFFu);
    }
    void TearDown() override
    {
        // These globals belong to the process and not to the fixture, so a value left behind would
        // change the next test. The base class comes last because it closes the engine's side.
        // ScreenFontHeight is not among them; tests that change it set it back themselves.
        FreeMarkerImages();
        SetVectorGlyphSource(nullptr);
        DemonstrationRendering = false;
        CurrentDPIScale = 1;
        TDrawingTest::TearDown();
    }
    // The pixel at world (x, y): rows count from the top.
    uint32_t At(int32_t x, int32_t y) const { return Pixel(x, Surface->Height - 1 - y); }
    int32_t Drawn() const { return CountOther(0xFF000000u); }
};

}  // namespace

TEST_F(ScreenDrawing, EmptyMarkerKindsStillSetThePointSize)
{
    CurrentDPIScale = 2;
    for (int32_t kind : {15, 160, 19, 149, 163, 499, 503, -1}) {
        // The 7 is set anew for each kind, so the 4 found afterwards has to come from that very
        // call and not from the one before. The -1 stands for a kind outside the known range.
        polyra::vcSetPointSize(7);
        DrawPointMarker(80, 60, kind);
        EXPECT_EQ(Drawn(), 0) << kind;
        EXPECT_EQ(polyra::vcCurrentState.PointSize, 4) << kind;
    }
}

// The ground lines' square marker in one go, at world points on every
// sixteenth of a pixel, at two DPI scales, opaque and translucent, with and
// without a dashed line current, near the edges: the pixels and the state
// of the square of kind 4 and then the fill of kind 14.
TEST_F(ScreenDrawing, TheSquareMarkerInOneGoIsTheOutlineAndThenTheFill)
{
    const std::vector<uint32_t> background = polyra::testing::SurfacePixels(*Surface);
    const auto drawn = [&](bool OneGo, double X, double Y) {
        // Both ways of drawing have to start from the same pixels, since a translucent colour
        // blends with what is there. The rows are copied one at a time through the surface's own
        // offsets, so nothing is assumed about how they lie in memory.
        for (int32_t y = 0; y < Surface->Height; ++y)
            std::memcpy(Surface->GetScanlineOffset(y), &background[size_t(y) * size_t(Surface->Width)],
                        size_t(Surface->Width) * 4);
        polyra::vcSetPointSize(7);
        if (OneGo) {
            DrawSquareMarker(X, Y);
        } else {
            DrawPointMarker(X, Y, 4);
            DrawPointMarker(X, Y, 14);
        }
        const polyra::vcTCurrentState& c = polyra::vcCurrentState;
        std::vector<uint32_t> result = polyra::testing::SurfacePixels(*Surface);
        // The state is appended to the pixels so that one comparison covers both. Multiplying by 8
        // keeps eighths of the point size visible in a whole number.
        result.push_back(uint32_t(c.PointSize * 8));
        result.push_back(c.Transformation ? 1 : 0);
        result.push_back(c.LinePattern.Pattern);
        return result;
    };
    for (const double scale : {1.0, 1.5})
        for (const uint32_t color : {0xFF785028u, 0xCC6464D8u})
            for (const uint32_t pattern : {0xFFFFFFFFu, 0xFF00FF00u}) {
                CurrentDPIScale = scale;
                polyra::vcSetColor(color);
                polyra::vcSetLinePatternIndex(pattern);
                // A step of 7 gives 37 points instead of 256. It shares no factor with 16, so all
                // sixteen x fractions still occur, and it is smaller than 16, so no y fraction is
                // skipped. For k = 21 the point is (80.3125, 60.0625), with k / 16 being a
                // whole-number division.
                for (int32_t k = 0; k < 256; k += 7) {
                    const double x = 80 + (k % 16) / 16.0, y = 60 + (k / 16) / 16.0;
                    ASSERT_EQ(drawn(true, x, y), drawn(false, x, y)) << scale << " " << x << " " << y;
                }
                // The points are (1.3, 0.65) and (158.7, 79.35) on a surface 160 wide, so part of
                // the square falls outside and is clipped.
                for (const double edge : {1.3, 158.7})
                    ASSERT_EQ(drawn(true, edge, edge / 2), drawn(false, edge, edge / 2)) << scale << " " << edge;
            }
}

TEST_F(ScreenDrawing, SnapMarkersLeaveTheirColourCurrent)
{
    // Kind 17 sets a colour of its own and does not put the old one back, so a caller has to set
    // its colour again before it draws on. For the same reason the colour is set once more before
    // kind 4.
    polyra::vcSetColor(0xFF102030u);
    DrawPointMarker(80, 60, 17);
    EXPECT_EQ(polyra::vcCurrentState.Color, 0xFFFFFF00u) << "yellow stays current";
    EXPECT_GT(Drawn(), 0);
    polyra::vcSetColor(0xFF102030u);
    DrawPointMarker(80, 60, 4);
    EXPECT_EQ(polyra::vcCurrentState.Color, 0xFF102030u) << "kind 4 draws in the current colour";
    EXPECT_TRUE(polyra::vcCurrentState.Transformation) << "the world transform is on again";
}

TEST_F(ScreenDrawing, KindFlagsPointTheirPennantsBySide)
{
    DrawKindFlag(80, 40, 6, 1);
    int left = 0, right = 0;
    // The staff stands at x = 80 from y = 40 to about 65. Columns 77 and 83 lie three pixels to
    // either side of it, and the rows up to 69 take in the whole flag.
    for (int32_t y = 40; y < 70; ++y) {
        left += At(77, y) != 0xFF000000u;
        right += At(83, y) != 0xFF000000u;
    }
    EXPECT_GT(left, 0) << "kind 6 exchanges the sides: side 1 points left";
    EXPECT_EQ(right, 0);
    EXPECT_NE(At(80, 64), 0xFF000000u) << "the staff is 25 pixels high";
    EXPECT_EQ(At(80, 67), 0xFF000000u);
}

TEST_F(ScreenDrawing, UnknownStackedFlagLeavesTheStateAlone)
{
    polyra::vcSetColor(0xFF112233u);
    // The stack depth is compared as well as the colour, since a push without its pop would not
    // show in the pixels. Kind 7 is then drawn at the same place to show that the empty picture
    // came from the kind and not from the position.
    const int32_t depth = Viewport->StateStackPointer;
    DrawStackedKindFlag(80, 40, 8, 0);
    EXPECT_EQ(Drawn(), 0);
    EXPECT_EQ(polyra::vcCurrentState.Color, 0xFF112233u);
    EXPECT_EQ(Viewport->StateStackPointer, depth);
    DrawStackedKindFlag(80, 40, 7, 0);
    EXPECT_GT(Drawn(), 0);
}

TEST_F(ScreenDrawing, ArcVerticesTakeTheShortWayThroughZero)
{
    // AddArcVertices only adds vertices, so the caller has to open and close the line strip. From
    // 350 to 10 degrees is 20 degrees through 0, where the circle passes (120, 60); the points at
    // 180 and 90 degrees are (40, 60) and (80, 100).
    polyra::vcBegin(polyra::vcpmLineStrip);
    AddArcVertices(80, 60, 40, 350, 10, 1);
    polyra::vcEnd();
    EXPECT_NE(At(120, 60), 0xFF000000u) << "through 0 degrees";
    EXPECT_EQ(At(40, 60), 0xFF000000u) << "not round by 180";
    EXPECT_EQ(At(80, 100), 0xFF000000u);
}

TEST_F(ScreenDrawing, ArcPointsKeepFifteenToFiveHundredSteps)
{
    TDrawPntArray points;
    // Four inputs add nothing: equal angles, a radius of a millionth, a negative start angle and a
    // start that is not a number.
    AddArcPoints(0, 0, 1, 0.5, 0.5, 0.01, points, true, 1, 0);
    AddArcPoints(0, 0, 1e-6, 0.5, 1, 0.01, points, true, 1, 0);
    AddArcPoints(0, 0, 1, -0.5, 1, 0.01, points, true, 1, 0);
    AddArcPoints(0, 0, 1, std::numeric_limits<double>::quiet_NaN(), 1, 0.01, points, true, 1, 0);
    EXPECT_TRUE(points.empty());
    // A quarter turn in fifteen steps gives pi/30 a step and 16 points; one more is allowed for
    // rounding at the end.
    AddArcPoints(0, 0, 1, 0, M_PI / 2, 1, points, true, 2, 1);
    ASSERT_GE(points.size(), 16u);
    EXPECT_LE(points.size(), 17u);
    EXPECT_NEAR(std::atan2(points[1].Y, points[1].X), M_PI / 30, 1e-12) << "a fifteenth of the arc";
    EXPECT_NEAR(points.back().Y, 1, 1e-12);
    EXPECT_EQ(points[0].Color, 2);
    EXPECT_EQ(points[0].PenUp, 1);
    // AddArcPoints appends to the list, so the earlier arc has to go before the next one is
    // counted.
    points.clear();
    AddArcPoints(0, 0, 1000, 0.1, 6, 1e-6, points, false, 0, 0);
    EXPECT_LE(points.size(), 502u) << "at most 500 steps";
    // atan2 answers between -pi and pi, so the start angle of 6 comes back as 6 - 2 pi, about
    // -0.283.
    EXPECT_NEAR(std::atan2(points.front().Y, points.front().X), 6 - 2 * M_PI, 1e-9) << "clockwise from A2";
}

TEST_F(ScreenDrawing, ArcStepsEndForHugeAndNonFiniteValues)
{
    EXPECT_EQ(ArcAngleStep(std::numeric_limits<double>::quiet_NaN(), 0, 1), 0);
    EXPECT_EQ(ArcAngleStep(10, 0, std::numeric_limits<double>::infinity()), 0);
    const double step = ArcAngleStep(1e300, 0, 1);
    EXPECT_GE(step, 0);
    polyra::vcBegin(polyra::vcpmLineStrip);
    // A loop that adds a small step to -1e300 would never move on, so the main thing shown is that
    // the call returns. The quarter arc then gets a strip of its own, so no earlier vertex is
    // joined to it.
    DrawArcBetweenAngles(80, 60, 30, -1e300, 1e300, true);
    DrawArcBetweenAngles(80, 60, 30, 0, std::numeric_limits<double>::quiet_NaN(), true);
    polyra::vcEnd();
    polyra::vcBegin(polyra::vcpmLineStrip);
    DrawArcBetweenAngles(80, 60, 30, 0, M_PI / 2, true);
    polyra::vcEnd();
    // At 45 degrees a radius of 30 gives 21.2 in x and y, so the arc passes near (101, 81); (59,
    // 39) is the opposite point.
    EXPECT_NE(At(101, 81), 0xFF000000u) << "the quarter arc at 45 degrees";
    EXPECT_EQ(At(59, 39), 0xFF000000u);
}

TEST_F(ScreenDrawing, DemonstrationTextsMoveByTheirDisplacementExceptCentred)
{
    // The glyph is a square of 8 units with an advance of 10. It is static because the source
    // hands out its address, which has to stay valid while the text is drawn.
    static const TVectorGlyph box{{{{0, 0}, {8, 0}, {8, 8}, {0, 8}}}, 10};
    SetVectorGlyphSource([](char32_t) { return &box; });
    DemonstrationRendering = true;
    ScreenFontHeight = 32;  // size 1: glyph units are pixels
    DrawTextAt(40, 60, "a", polyra::vcalCenter, 10, 0, polyra::vcTFontStyles{});
    // Screen rows run down, so the flipped glyph rises from the anchor.
    EXPECT_NE(At(40, 60), 0xFF000000u) << "the centred text stays at its anchor";
    // The first text is wiped, or its pixels at the anchor would hide that the second one has
    // moved. With a displacement of 10 that one begins at x = 50.
    Surface->Fill(0xFF000000u, 1);
    DrawTextAt(40, 60, "a", polyra::vcalMiddleLeft, 10, 0, polyra::vcTFontStyles{});
    EXPECT_EQ(At(40, 60), 0xFF000000u);
    EXPECT_NE(At(50, 60), 0xFF000000u) << "left alignments move right";
    ScreenFontHeight = 8;
}

TEST_F(ScreenDrawing, DemonstrationTextsDrawTheEngineFontWhenNoSourceIsSet)
{
    DemonstrationRendering = true;
    ScreenFontHeight = 32;
    DrawScreenText(20, 60, "H", polyra::vcTFontStyles{});
    // The start values lie beyond any column, so the first inked pixel sets both ends. If nothing
    // is drawn, right minus left is negative and the width check fails too.
    int32_t inked = 0, left = 1 << 30, right = -1;
    for (int32_t y = 0; y < Surface->Height; ++y)
        for (int32_t x = 0; x < Surface->Width; ++x)
            if (At(x, y) != 0xFF000000u) {
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ScreenFontHeight = 8;
    EXPECT_GT(inked, 20) << "the letter's outline is drawn";
    EXPECT_GE(left, 20) << "it starts at its anchor";
    EXPECT_GT(right - left, 8) << "a letter's width, not a dot";
}

TEST_F(ScreenDrawing, VertexListsGoToTheOutputDriver)
{
    vialtro::testing::TRecordingOutput out;
    out.SetWorld(0, 0, 40, 30, 0, 1000, 1000, TPageMargins{});
    // An empty list must not even select a pen or a brush, so the counters are checked along with
    // the shapes.
    OutputDrawPoints({}, out, false);
    EXPECT_TRUE(out.Lines.empty() && out.Polygons.empty() && out.Pens == 0 && out.Brushes == 0);
    TDrawPntArray points;
    AddDrawPoint(0, 0, points, 0, 0);
    AddDrawPoint(10, 0, points, 0, 0);
    AddDrawPoint(10, 10, points, 0, 0);
    // Three points drawn as an outline give two lines, as the last is not joined to the first.
    // Filled, the same points go out as one polygon of three corners.
    OutputDrawPoints(points, out, false);
    EXPECT_EQ(out.Lines.size(), 2u);
    EXPECT_EQ(out.curFillStyle->Tag, ppNone) << "an outline leaves the brush empty";
    out.PrnSetColor(0x00FF00);
    OutputDrawPoints(points, out, true);
    ASSERT_EQ(out.Polygons.size(), 1u);
    EXPECT_EQ(out.Polygons[0].size(), 3u);
}

TEST_F(ScreenDrawing, PenUpPointsBreakTheLineInPieces)
{
    TDrawPntArray points;
    AddDrawPoint(10, 60, points, 1, 0);
    // The pen-up mark stands on the last point of the first piece and drops the line that leaves
    // it. The stretch from 70 to 90 therefore stays empty, and x = 80 is looked up in its middle.
    AddDrawPoint(70, 60, points, 1, 1);
    AddDrawPoint(90, 60, points, 2, 0);
    AddDrawPoint(150, 60, points, 2, 0);
    DrawDrawPoints(points, false, nullptr, 0, 0, 0);
    EXPECT_NE(At(40, 60), 0xFF000000u);
    EXPECT_EQ(At(80, 60), 0xFF000000u) << "the pen is up between the pieces";
    EXPECT_NE(At(120, 60), 0xFF000000u);
    EXPECT_NE(At(40, 60), At(120, 60)) << "the two default colours";
}

TEST_F(ScreenDrawing, GammaColoursAndLinearImages)
{
    // The colour is given with red in the high byte. Each part is raised to the power 2.2: 0x80
    // becomes 56, while 255 and 0 stay as they are. The opacity is only scaled, so 0.5 becomes
    // 128.
    SetColorRGB(0x80FF00, 0.5);
    const uint32_t c = polyra::vcCurrentState.Color;
    EXPECT_EQ(c >> 24, 128u);
    EXPECT_EQ((c >> 16) & 0xFF, static_cast<uint32_t>(std::nearbyint(255 * std::pow(128 / 255.0, 2.2))));
    EXPECT_EQ((c >> 8) & 0xFF, 255u);
    EXPECT_EQ(c & 0xFF, 0u);

    std::unique_ptr<polyra::vcTImage> image;
    // The image is wider than high and the pixel lies in its last column and row, so exchanged
    // axes or a short loop would miss it. Its parts 0x80, 0x40 and 0x20 become 56, 12 and 3.
    polyra::vcTSurface* s = polyra::vcCreateImage(image, 3, 2);
    const uint32_t pixel = 0x40804020u;
    std::memcpy(s->GetPixelOffset(2, 1), &pixel, 4);
    const auto linear = GammaCorrectedImage(*image, 2.2);
    ASSERT_TRUE(linear);
    EXPECT_EQ(linear->Width, 3);
    EXPECT_EQ(linear->Height, 2);
    uint32_t got;
    std::memcpy(&got, linear->Surface->GetPixelOffset(2, 1), 4);
    auto g = [](uint32_t v) { return static_cast<uint32_t>(std::nearbyint(255 * std::pow(v / 255.0, 2.2))); };
    EXPECT_EQ(got, 0x40000000u | (g(0x80) << 16) | (g(0x40) << 8) | g(0x20)) << "alpha kept";
}

TEST_F(ScreenDrawing, MarkerKindsAtBothScales)
{
    OpenWorld(352, 128);
    const int32_t kinds[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  16,
                             17,  18,  150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 161, 162, 500, 501, 502};
    for (int scale = 1; scale <= 2; ++scale) {
        CurrentDPIScale = scale;
        for (size_t i = 0; i < std::size(kinds); ++i) {
            // The 33 kinds fill three rows of eleven, 32 pixels apart across and 22 down, from y =
            // 112 at scale 1 and from 48 at scale 2. Kind 12 at index 12 thus stands at (48, 90)
            // in the upper half.
            const double x = 16 + static_cast<double>(i % 11) * 32, y = (scale == 1 ? 112 : 48) - (i / 11) * 22.0;
            // Colour and fill mode are set again for every marker because some kinds leave their
            // own colour current, which would tint the ones after them.
            polyra::vcSetColor(0xFF80C0FFu);
            polyra::vcSetPolygonFillMode(2);
            DrawPointMarker(x, y, kinds[i]);
        }
    }
    EXPECT_TRUE(MatchesGolden(*Surface, "screen_markers"));
}

TEST_F(ScreenDrawing, FlagsMarksAndArrows)
{
    OpenWorld(352, 160);
    for (int scale = 1; scale <= 2; ++scale) {
        CurrentDPIScale = scale;
        // The flags at scale 1 stand on y = 96 and those at scale 2 on y = 10, which leaves the
        // band between them for the single marks drawn after the loop.
        const double base = scale == 1 ? 96 : 10;
        for (int32_t kind = 1; kind <= 8; ++kind)
            DrawKindFlag(8 + kind * 12.0 * scale, base, kind, kind % 2 ? 1 : 2);
        // Three flags share one staff position and are told apart by their index. The kinds are 2,
        // 3, 4 at scale 1 and 3, 4, 5 at scale 2.
        for (int32_t index = 0; index < 3; ++index)
            DrawStackedKindFlag(230 + scale * 30.0, base, index + 1 + scale, index);
        polyra::vcSetColor(0xFFFFFFFFu);
        DrawVertexFlag(300 + scale * 10.0, base, scale == 1);
        DrawStaffMark(340, base, scale == 1 ? 1 : 3);
    }
    // The loop leaves the scale at 2, so it is set back before the remaining marks, which the
    // reference picture holds at scale 1.
    CurrentDPIScale = 1;
    DrawLevelMark(20, 64);
    DrawLeaderLabel(150, 60, "Κ12", 0.4, 1, 0.4, 1, -1);
    polyra::vcSetColor(0xFFFFC040u);
    DrawRotatedAxesMark(180, 70, 190, 70, 30);
    polyra::vcSetColor(0xFF4080FFu);
    DrawArrowSymbol(220, 70, 30, 40, 20, 1);
    polyra::vcSetColor(0xFFFF6060u);
    DrawCurvedArrow(300, 70, 0, 2);
    polyra::vcSetColor(0xFFFFFFFFu);
    DrawCircleCrossMark(250, 130);
    DrawPlusMark(270, 130);
    EXPECT_TRUE(MatchesGolden(*Surface, "screen_marks"));
}
