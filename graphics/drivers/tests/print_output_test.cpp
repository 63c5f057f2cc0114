// The raster driver's drawing on a recording canvas: pens, clipping, arcs,
// gradients, point markers, the page mapping and bad input.
#include "plan_grid_fixture.h"
#include "print_output_test_support.h"

#include "graphics/drivers/device_clip.h"
#include "graphics/drivers/ellipse_arc.h"

#include "core/error.h"
#include "engine/current_state.h"
#include "engine/image.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "document/project.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using namespace vialtro;
using vialtro::testing::TRecordingPrintOutput;

namespace {

// An A4 page, 21 x 29.7 cm at 1:100, centred on (1000, 2000).
void A4Page(TPrintOutput& Out, double Strofi = 0)
{
    Out.BeginOut("test");
    Out.SetWorld(1000, 2000, 21, 29.7, Strofi, 100, 100, TPageMargins{});
}

}  // namespace

TEST(PrintOutput, PenWidthFollowsTheDeviceResolution)
{
    struct {
        double Width;
        int32_t Dpi, Pixels;
    } cases[] = {{25, 600, 6}, {25, 75, 1}, {10, 75, 0}, {100, 300, 12}, {50, 600, 12}};
    for (const auto& c : cases) {
        TRecordingPrintOutput out(nullptr, 800, 600, c.Dpi);
        A4Page(out);
        out.PrnSetPen(0x0000FF, c.Width, 1, 1, false);
        out.DriverPen();
        EXPECT_EQ(out.State.PenWidth, c.Pixels) << c.Width << " at " << c.Dpi;
        EXPECT_EQ(out.Recorded.State.PenWidth, c.Pixels);
    }
}

TEST(DeviceClip, LinesAreCutAtTheEdgeInWholePixelsAndTheRightEdgeCountsAsInside)
{
    const TDeviceRect clip{0, 0, 100, 100};
    double x1 = 50, y1 = 50, x2 = 150, y2 = 83;
    ASSERT_TRUE(ClipDeviceLine(clip, x1, y1, x2, y2));
    EXPECT_EQ(x1, 50);
    EXPECT_EQ(x2, 100);
    EXPECT_EQ(y2, 50 + std::nearbyint(0.5 * 33));
    double a1 = 100, b1 = 10, a2 = 100, b2 = 20;
    EXPECT_TRUE(ClipDeviceLine(clip, a1, b1, a2, b2));
    double c1 = 101, d1 = 10, c2 = 101, d2 = 20;
    EXPECT_FALSE(ClipDeviceLine(clip, c1, d1, c2, d2));
    // Ends far beyond any integer still clip to the rectangle.
    double e1 = -1e300, f1 = 50, e2 = 1e300, f2 = 50;
    ASSERT_TRUE(ClipDeviceLine(clip, e1, f1, e2, f2));
    EXPECT_EQ(e1, 0);
    EXPECT_EQ(e2, 100);
}

TEST(DeviceClip, PolygonCrossingACornerGetsTheCorner)
{
    const TDeviceRect clip{0, 0, 100, 100};
    std::vector<TDevicePoint> v{{50, 50}, {200, 50}, {50, 200}}, scratch;
    ClipPolygon(clip, v, scratch);
    bool corner = false;
    for (const TDevicePoint& p : v) {
        EXPECT_LE(p.X, 100);
        EXPECT_LE(p.Y, 100);
        corner = corner || (p.X == 100 && p.Y == 100);
    }
    EXPECT_TRUE(corner);
    // The intersection's fraction is truncated: (0, 0)–(10, 3) meets x = 5 at y = 1.
    EXPECT_EQ(ClipEdgeIntersection(TDeviceRect{0, 0, 5, 100}, 0, {0, 0}, {10, 3}).Y, 1);
}

TEST(PrintOutput, PolygonsOfTwoVerticesOrWhollyOutsideDrawNothing)
{
    TRecordingPrintOutput out;
    A4Page(out);
    const TPrnPoint two[] = {{1000, 2000}, {1001, 2001}};
    out.DriverPolygon(two, 2);
    const TPrnPoint outside[] = {{5000, 5000}, {5010, 5000}, {5000, 5010}};
    out.DriverPolygon(outside, 3);
    EXPECT_TRUE(out.Recorded.Polygons.empty());
    const TPrnPoint inside[] = {{1000, 2000}, {1005, 2000}, {1000, 2005}};
    out.DriverPolygon(inside, 3);
    EXPECT_EQ(out.Recorded.Polygons.size(), 1u);
}

TEST(PrintOutput, PolygonLongerThanThirtyThousandVerticesDrawsWhole)
{
    TRecordingPrintOutput out(nullptr, 2000, 2000);
    A4Page(out);
    // 50,000 vertices on a circle inside the page, and one crossing its left
    // edge, clipped to more than 30,000.
    for (double cx : {1000.0, 1000.0 - 10.5 + 6}) {
        out.Recorded.Polygons.clear();
        std::vector<TPrnPoint> circle(50000);
        for (size_t i = 0; i < circle.size(); ++i) {
            const double t = 2 * M_PI * double(i) / double(circle.size());
            circle[i] = {cx + 8 * std::cos(t), 2000 + 8 * std::sin(t)};
        }
        out.DriverPolygon(circle.data(), int32_t(circle.size()));
        ASSERT_EQ(out.Recorded.Polygons.size(), 1u);
        EXPECT_GT(out.Recorded.Polygons[0].size() / 2, 30000u);
        EXPECT_EQ(int32_t(out.Recorded.Polygons[0].size() / 2), out.VerticesCount);
    }
}

TEST(EllipseArc, WholeEllipsesPolarAnglesAndArcsPastTwoPi)
{
    std::vector<polyra::vcTVector2> p;
    // Equal angles: the whole circle, the step π/16 for radius 10 and π/4 for radius 1.
    EllipseArcPoints(0, 0, 10, 10, 0, 1, 1, p);
    EXPECT_EQ(p.size(), 33u);
    EXPECT_NEAR(p.front().X, p.back().X, 1e-9);
    EXPECT_NEAR(p.front().Y, p.back().Y, 1e-9);
    EllipseArcPoints(0, 0, 1, 1, 0, 0, 0, p);
    EXPECT_EQ(p.size(), 9u);
    EXPECT_DOUBLE_EQ(DriverArcAngleStep(10, 0, 2 * M_PI), M_PI / 16);
    // RY = 0: the angles stay polar, the start lies at RX·cos A1.
    EllipseArcPoints(0, 0, 10, 0, 0, 0.3, 1.2, p);
    EXPECT_NEAR(p.front().X, 10 * std::cos(0.3), 1e-12);
    EXPECT_NEAR(p.back().X, 10 * std::cos(1.2), 1e-12);
    // A2 < A1 runs forward through angle 0 and not through π.
    EllipseArcPoints(0, 0, 10, 10, 0, 3 * M_PI / 2, M_PI / 2, p);
    double maxX = -1e9, minX = 1e9;
    for (const auto& q : p) {
        maxX = std::max(maxX, q.X);
        minX = std::min(minX, q.X);
    }
    EXPECT_NEAR(maxX, 10, 1e-9);
    EXPECT_GT(minX, -1e-9);
    // An ellipse's polar angle π/4 with axes 2:1 lies on the ray of that angle.
    EllipseArcPoints(0, 0, 20, 10, 0, M_PI / 4, M_PI / 4 + 1e-3, p);
    EXPECT_NEAR(p.front().Y / p.front().X, 1, 1e-9);
    // Not finite: nothing; a huge radius stays bounded.
    EllipseArcPoints(0, 0, std::numeric_limits<double>::quiet_NaN(), 1, 0, 0, 1, p);
    EXPECT_TRUE(p.empty());
    EllipseArcPoints(0, 0, 1e15, 1e15, 0, 0, 0, p);
    EXPECT_LE(p.size(), size_t(MaxArcPoints) + 2);
}

TEST(PrintOutput, GradientLastColumnIsNeverTheEndColourAndReversedCornersDrawNothing)
{
    TRecordingPrintOutput out;
    A4Page(out);
    const double px = out.DevScaleX;
    // Ten columns, black to blue (opaque ARGB).
    out.PrnGradientRect(1000, 2000, 1000 + 10 * px, 2000 - 10 * px, int32_t(0xFF000000u), int32_t(0xFF0000FFu),
                        true);
    ASSERT_EQ(out.Recorded.Lines.size(), 10u);
    const uint32_t last = out.Recorded.Lines.back().State.PenColor;
    EXPECT_NE(last, 0xFF0000u);                            // C2 in canvas order
    EXPECT_EQ(last, uint32_t(std::lround(255 * 0.9)) << 16);  // t = 9 / 10
    EXPECT_EQ(out.Recorded.Lines.front().State.PenColor, 0u);
    // Vertical with the corners bottom-left and top-right: nothing.
    out.Recorded.Lines.clear();
    out.PrnGradientRect(1000, 2000, 1000 + 10 * px, 2000 + 10 * px, int32_t(0xFF000000u), int32_t(0xFF0000FFu),
                        false);
    EXPECT_TRUE(out.Recorded.Lines.empty());
    // A gradient wider than the page costs only the device's columns.
    out.PrnGradientRect(-1e12, 2000, 1e12, 1990, int32_t(0xFF000000u), int32_t(0xFF0000FFu), true);
    EXPECT_LE(out.Recorded.Lines.size(), size_t(out.Width) + 1);
}

TEST(PrintOutput, PointMarkerOnePixelOutsideTheClipDrawsNothing)
{
    TRecordingPrintOutput out;
    A4Page(out);
    const double px = out.DevScaleX;
    // Device x = Ox + 400 = 800 = Right: outside, although the marker would reach in.
    out.PrnPoint(1000 + 400 * px, 2000, 0, 5, psCircle);
    out.PrnPoint(1000 - 401 * px, 2000, 0, 5, psSquare);
    EXPECT_TRUE(out.Recorded.Boxes.empty());
    out.PrnPoint(1000 + 399 * px, 2000, 0, 5, psSquare);
    ASSERT_EQ(out.Recorded.Boxes.size(), 1u);
    EXPECT_FALSE(out.Recorded.Boxes[0].Ellipse);
    // Half of 5 mm of paper in pixels, rounded up.
    const int32_t c = int32_t(std::ceil(100 * 0.0005 * 5 / px));
    EXPECT_EQ(out.Recorded.Boxes[0].Right - out.Recorded.Boxes[0].Left, 2 * c);
}

TEST(PrintOutput, RotationNinetySendsWorldXUpThePage)
{
    TRecordingPrintOutput out;
    A4Page(out, 90);
    double x, y;
    ASSERT_TRUE(out.DevicePoint(1010, 2000, x, y));
    EXPECT_EQ(x, out.Ox);
    EXPECT_LT(y, out.Oy);
    EXPECT_EQ(int32_t(y), out.Wy(1010, 2000));
}

TEST(PrintOutput, PageCornersAreInsetByTheRulerBandForGridTypesOneAndTwo)
{
    for (int32_t type : {0, 1, 2, 3}) {
        TProject project;
        vialtro::testing::SetPlanGrid(project, type, 0.3, 0.1, 0.1);
        TRecordingPrintOutput out(&project);
        out.BeginOut("test");
        TPageMargins margins;
        margins.Left = 1;
        out.SetWorld(0, 0, 20, 10, 0, 100, 100, margins);
        const double band = (type == 1 || type == 2) ? 0.5 : 0;
        EXPECT_NEAR(out.xRuler, band, 1e-12) << type;
        // Half the page (10 m) less the band less the left margin (1 m).
        EXPECT_NEAR(out.PageCorners[0].X, -(10 - band - 1), 1e-9) << type;
        EXPECT_NEAR(out.PageCorners[2].X, 10 - band, 1e-9) << type;
        EXPECT_NEAR(out.PageCorners[2].Y, 5 - band, 1e-9) << type;
    }
}

TEST(PrintOutput, BadPagesAndCoordinatesDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double width : {0.0, -21.0, nan}) {
        TRecordingPrintOutput out;
        out.BeginOut("test");
        out.SetWorld(0, 0, width, 29.7, 0, 100, 100, TPageMargins{});
        out.PrnSetPen(0, 25, 1, 1, false);
        out.PrnLine(0, 0, 1, 1);
        out.PrnPoint(0, 0, 0, 1, psCircle);
        EXPECT_TRUE(out.Recorded.Lines.empty());
        EXPECT_TRUE(out.Recorded.Boxes.empty());
    }
    TRecordingPrintOutput out;
    A4Page(out);
    out.DriverLine(nan, 2000, 1000, 2000);
    out.DriverLine(1000, 2000, 1e300, 2000);
    out.DriverPoint(nan, 0);
    out.PrnPoint(1000, nan, 0, 1, psCircle);
    const TPrnPoint bad[] = {{1000, 2000}, {nan, 2000}, {1000, 2005}};
    out.DriverPolygon(bad, 3);
    ASSERT_EQ(out.Recorded.Lines.size(), 1u);  // the far line, clipped to the page
    EXPECT_EQ(out.Recorded.Lines[0].X2, out.Width);
    EXPECT_TRUE(out.Recorded.Polygons.empty());
    EXPECT_TRUE(out.Recorded.Boxes.empty());
}

TEST(PrintOutput, MaskRegionLeavesOutPureWhiteAndForeignCanvasesAreRefused)
{
    const uint32_t mask[] = {0xFFFFFF, 0x000000, 0xFFFFFE, 0xFF000000u | 0xFFFFFF, 0x000000, 0x000000};
    const std::vector<TPixelRun> runs = MaskRuns(10, 20, 3, 2, mask, 0xFFFFFF);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].X1, 11);
    EXPECT_EQ(runs[0].X2, 13);
    EXPECT_EQ(runs[0].Y, 20);
    EXPECT_EQ(runs[1].X1, 11);  // an alpha byte does not count
    EXPECT_EQ(runs[1].X2, 13);
    EXPECT_EQ(runs[1].Y, 21);

    TRecordingPrintOutput out;
    A4Page(out);
    out.Recorded.FOwner = coNone;
    try {
        out.DrawMaskedBitmap(0, 0, 3, 2, mask, mask);
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "GetCanvasFromCanvasOwner: Unknown CanvasOwner type TRecordingCanvas");
    }
}

TEST(RasterTiles, RowsCountFromTheBottomAndMeetWithoutGapOrOverlap)
{
    const std::vector<TRasterTile> tiles = RasterTiles(1100, 1000);
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[0].OffsetY, 0);
    EXPECT_EQ(tiles[0].Height, 512);
    EXPECT_EQ(tiles[3].OffsetY, 512);
    EXPECT_EQ(tiles[3].Height, 488);
    int64_t area = 0;
    for (const TRasterTile& t : tiles) {
        EXPECT_LE(t.Width, RasterTileSize);
        EXPECT_LE(t.Height, RasterTileSize);
        area += int64_t(t.Width) * t.Height;
    }
    EXPECT_EQ(area, 1100 * 1000);
    EXPECT_TRUE(RasterTiles(0, 1000).empty());
    EXPECT_TRUE(RasterTiles(10, -1).empty());
}

namespace {

std::unique_ptr<polyra::vcTImage> TestImage(int32_t W, int32_t H)
{
    std::unique_ptr<polyra::vcTImage> image;
    polyra::vcTSurface* s = polyra::vcCreateImage(image, W, H);
    s->Fill(0xFF00FF00u, 1);
    return image;
}

}  // namespace

TEST(PrintOutput, LargeImagesArriveInTilesThatMeetAndImagesOffThePageDrawNothing)
{
    TRecordingPrintOutput out(nullptr, 2100, 2970);  // square pixels
    A4Page(out);
    const std::unique_ptr<polyra::vcTImage> image = TestImage(40, 40);
    // 1000 device pixels high and wide, square to the page.
    out.PrnImage(image.get(), polyra::vcalCenter, 1000 * out.DevScaleY, 0, 1000, 2000, 0);
    ASSERT_EQ(out.Recorded.Masked.size(), 4u);
    int64_t area = 0;
    int32_t top = 1 << 30, bottom = -(1 << 30);
    for (const auto& m : out.Recorded.Masked) {
        area += int64_t(m.W) * m.H;
        top = std::min(top, m.Y);
        bottom = std::max(bottom, m.Y + m.H);
        EXPECT_FALSE(m.ClipRegion);
    }
    EXPECT_EQ(area, 1000 * 1000);
    EXPECT_EQ(bottom - top, 1000);
    // The bottom row of tiles is the full one.
    EXPECT_EQ(out.Recorded.Masked[0].H, 512);
    EXPECT_EQ(out.Recorded.Masked[0].Y + 512, bottom);
    out.Recorded.Masked.clear();
    out.PrnImage(image.get(), polyra::vcalCenter, 5, 0, 5000, 5000, 0);
    out.PrnImage(TestImage(1, 1).get(), polyra::vcalCenter, std::numeric_limits<double>::quiet_NaN(), 0, 1000, 2000, 0);
    EXPECT_TRUE(out.Recorded.Masked.empty());
}

TEST(PrintOutput, MultiLineTextsEndAtTheFirstCornerWithEarlierLinesHigher)
{
    TRecordingPrintOutput out(nullptr, 2000, 2000);
    A4Page(out);
    out.PrnString("I\\PI", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 1, 0, 1000, 2000, 0);
    ASSERT_EQ(out.Recorded.Masked.size(), 2u);
    const auto& first = out.Recorded.Masked[0];
    const auto& last = out.Recorded.Masked[1];
    // The second (last) line sits on the anchor, the first 1.2 sizes higher.
    const double size = 1 * 100 / 100.0 / out.DevScaleY;
    EXPECT_NEAR(last.Y + last.H, out.Oy, 0.2 * size);
    EXPECT_NEAR(last.Y - first.Y, 1.2 * size, 2);
    EXPECT_EQ(first.X, last.X);
    // A text far off the page sends nothing.
    out.Recorded.Masked.clear();
    out.PrnString(std::string(100000, 'x'), polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 1, 0,
                  1000, 9000, 0);
    EXPECT_TRUE(out.Recorded.Masked.empty());
}

TEST(PrintOutput, TextsAndImagesLeaveTheEngineStateAsTheyFoundItWithoutAViewport)
{
    ASSERT_EQ(polyra::vcGetViewport(), nullptr);
    polyra::vcSetTextFont("Liberation Serif");
    const double height = polyra::vcCurrentState.TextHeight;
    TRecordingPrintOutput out;
    A4Page(out);
    out.PrnString("text", polyra::vcalCenter, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 2, 10, 1000, 2000, 0);
    out.PrnImage(TestImage(8, 8).get(), polyra::vcalCenter, 1, 0, 1000, 2000, 0);
    out.PrnStringSize("text", "DejaVu Sans", polyra::vcTFontStyles{}, 3, 0);
    EXPECT_FALSE(out.Recorded.Masked.empty());
    EXPECT_EQ(polyra::vcCurrentState.TextFont, "Liberation Serif");
    EXPECT_EQ(polyra::vcCurrentState.TextHeight, height);
    EXPECT_EQ(polyra::vcGetViewport(), nullptr);
    EXPECT_EQ(polyra::vcGlobalStateStackDepth(), 0);
}

namespace {

// The glyph boxes a text leaves on the canvas, in the order drawn.
std::vector<std::array<int32_t, 4>> GlyphBoxes(double Size)
{
    TRecordingPrintOutput out(nullptr, 2000, 2000);
    A4Page(out);
    out.PrnString("WAVE mmm 20.000", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0, Size, 0, 995,
                  2000, 0);
    std::vector<std::array<int32_t, 4>> boxes;
    for (const auto& m : out.Recorded.Masked)
        boxes.push_back({m.X, m.Y, m.W, m.H});
    return boxes;
}

}  // namespace

TEST(PrintOutput, ATextPrintsTheSameWhateverSizeWasPrintedJustBeforeIt)
{
    // Two sizes well under a pixel apart on the em: a glyph kept for one
    // must not stand in for the other, on this page or the next.
    const double size = 0.2137, near = size * 1.025;
    const auto first = GlyphBoxes(near);
    const auto smaller = GlyphBoxes(size);
    const auto again = GlyphBoxes(near);
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(again, first);
    EXPECT_NE(smaller, first);
    EXPECT_GT(first.back()[0], smaller.back()[0]);
}
