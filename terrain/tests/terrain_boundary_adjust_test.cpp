// Growing and shrinking a perimeter or an oasis vertex by vertex: which
// vertex each step picks, what it refuses, the range and stretch, and the
// line given back.
#include "terrain/terrain_boundary_adjust.h"

#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

struct TLineFixture {
    TTerrain T{nullptr};
    TLineFixture(const std::vector<std::pair<double, double>>& Points)
    {
        T.Settings.PointNaming = false;
        T.CurrentLayer = T.NewLayer();
        for (const auto& [x, y] : Points) {
            TTerrainPoint& p = T.NewPoint();
            p.FX = x;
            p.FY = y;
        }
    }
    TTerrainLine& Line(int32_t Kind, const std::vector<int32_t>& Vertices)
    {
        const int32_t i = T.NewLine(Kind).Index;
        for (int32_t p : Vertices)
            T.POBList[static_cast<size_t>(i)].NewPoint(T, p);
        return T.POBList[static_cast<size_t>(i)];
    }
};

using V = std::vector<int32_t>;

// A square 0..10 with a notch at (5, 8) in its top edge: points 0 (0,0),
// 1 (10,0), 2 (10,10), 3 (5,8), 4 (0,10); 5 an inner point (5, 2).
std::vector<std::pair<double, double>> NotchedSquare() { return {{0, 0}, {10, 0}, {10, 10}, {5, 8}, {0, 10}, {5, 2}}; }

TEST(BoundaryAdjustment, AClockwisePerimeterIsReversedAndLosesItsNotch)
{
    TLineFixture f(NotchedSquare());
    TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, {0, 4, 3, 2, 1}));  // clockwise
    EXPECT_EQ(a.Boundary(), (V{1, 2, 3, 4, 0}));
    EXPECT_TRUE(a.RemoveBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{1, 2, 4, 0}));
    // Convex now: nothing more to cut off.
    EXPECT_FALSE(a.RemoveBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{1, 2, 4, 0}));
    EXPECT_TRUE(a.CanTakeBack());
    EXPECT_TRUE(a.RestoreBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{1, 2, 3, 4, 0}));
    EXPECT_FALSE(a.RestoreBoundaryVertex());
}

TEST(BoundaryAdjustment, ADeeperNotchGoesFirstAndAnOccupiedOneStays)
{
    // Two notches in the top edge: (3, 9) shallow, (7, 6) deep; point 7 at
    // (7, 8) lies in the deep notch's triangle.
    std::vector<std::pair<double, double>> pts = {{0, 0}, {10, 0}, {10, 10}, {7, 6}, {5, 10}, {3, 9}, {0, 10}, {7, 8.5}};
    {
        TLineFixture f(pts);
        f.T.PointList[7].SetEnabled(false);
        TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, {0, 1, 2, 3, 4, 5, 6}));
        EXPECT_TRUE(a.RemoveBoundaryVertex());
        EXPECT_EQ(a.Boundary(), (V{0, 1, 2, 4, 5, 6}));  // a disabled point does not hold it
    }
    TLineFixture f(pts);
    TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, {0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(a.RemoveBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{0, 1, 2, 3, 4, 6}));
}

TEST(BoundaryAdjustment, APointOnTheSweptTrianglesEdgeHoldsTheNotchAndADisabledPointIsNeverInserted)
{
    std::vector<std::pair<double, double>> pts = NotchedSquare();
    pts.push_back({5, 10});  // 6: on the chord the cut would run along
    {
        TLineFixture f(pts);
        TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, {1, 2, 3, 4, 0}));
        EXPECT_FALSE(a.RemoveBoundaryVertex());
        EXPECT_EQ(a.Boundary(), (V{1, 2, 3, 4, 0}));
    }
    TLineFixture f({{0, 0}, {20, 0}, {20, 10}, {0, 10}, {10, 2}});
    f.T.PointList[4].SetEnabled(false);
    TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, {0, 1, 2, 3}));
    EXPECT_FALSE(a.InsertBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{0, 1, 2, 3}));
}

TEST(BoundaryAdjustment, InsertionTakesAnInnerPointOnTheLongestEdgeAndWithdrawalUndoesIt)
{
    // A counter-clockwise rectangle 0..20 x 0..10 with points inside near
    // the bottom edge (the longest) and near the right one.
    TLineFixture f({{0, 0}, {20, 0}, {20, 10}, {0, 10}, {10, 2}, {12, 1}, {18, 5}, {10, -3}});
    TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, {0, 1, 2, 3}));
    EXPECT_TRUE(a.InsertBoundaryVertex());
    // (10, 2) is the nearest to the bottom edge's middle, but its triangle
    // holds (12, 1), which is taken; the outside point (10, -3) never is.
    EXPECT_EQ(a.Boundary(), (V{0, 5, 1, 2, 3}));
    EXPECT_TRUE(a.InsertBoundaryVertex());
    EXPECT_EQ(a.Boundary().size(), 6u);
    for (int32_t p : a.Boundary())
        EXPECT_NE(p, 7);
    EXPECT_TRUE(a.WithdrawBoundaryVertex());
    EXPECT_TRUE(a.WithdrawBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{0, 1, 2, 3}));
    EXPECT_FALSE(a.WithdrawBoundaryVertex());
    EXPECT_FALSE(a.CanTakeBack());
}

TEST(BoundaryAdjustment, TwoInsertionsAfterOneVertexAreWithdrawnOneByOne)
{
    // A trapezoid whose bottom is the longest edge; the first point taken
    // lies far right on it, so that the next longest edge starts at the
    // same vertex.
    TLineFixture f({{0, 0}, {20, 0}, {15, 2}, {5, 2}, {14, 0.5}, {4, 0.3}});
    TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, {0, 1, 2, 3}));
    ASSERT_TRUE(a.InsertBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{0, 4, 1, 2, 3}));
    ASSERT_TRUE(a.InsertBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{0, 5, 4, 1, 2, 3}));
    EXPECT_TRUE(a.WithdrawBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{0, 4, 1, 2, 3}));
    EXPECT_TRUE(a.WithdrawBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{0, 1, 2, 3}));
}

TEST(BoundaryAdjustment, WithdrawalNeverTakesAVertexOfTheLineAsItBegan)
{
    TLineFixture f(NotchedSquare());
    TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, {1, 2, 3, 4, 0}));
    ASSERT_TRUE(a.RemoveBoundaryVertex());  // 3 goes onto 2's stack
    EXPECT_FALSE(a.WithdrawBoundaryVertex());
    EXPECT_EQ(a.Boundary(), (V{1, 2, 4, 0}));
}

TEST(BoundaryAdjustment, AnInsertionWhoseEdgesCrossTheLineIsRefused)
{
    // A U-shaped perimeter: the point (5, 8) inside the right arm's reach
    // from the bottom edge would need edges across the notch.
    TLineFixture f({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 3}, {4, 3}, {4, 10}, {0, 10}, {5, 8}});
    TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, {0, 1, 2, 3, 4, 5, 6, 7}));
    // (5, 8) lies outside the U (in its notch): never inserted.
    while (a.InsertBoundaryVertex()) {
    }
    for (int32_t p : a.Boundary())
        EXPECT_NE(p, 8);
}

TEST(BoundaryAdjustment, AnOasisRunsClockwiseAndShrinksWhenAVertexIsCutOff)
{
    TLineFixture f(NotchedSquare());
    TBoundaryAdjustment a(f.T, f.Line(pobOasis, {1, 2, 3, 4, 0}));  // counter-clockwise
    EXPECT_EQ(a.Boundary(), (V{0, 4, 3, 2, 1}));
    // Clockwise, the notch turns outward and the square's corners are the
    // ones cut off; two of them hold the inner point (5, 2) and stay.
    EXPECT_TRUE(a.RemoveBoundaryVertex());
    EXPECT_EQ(a.Boundary().size(), 4u);
}

TEST(BoundaryAdjustment, RangeStartsAtSevenStaysOddAndWithinTheLine)
{
    std::vector<std::pair<double, double>> ring;
    for (int i = 0; i < 9; ++i)
        ring.emplace_back(std::cos(i * 2 * M_PI / 9), std::sin(i * 2 * M_PI / 9));
    TLineFixture f(ring);
    TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(a.Range(), 7);
    a.DecRange();
    EXPECT_EQ(a.Range(), 5);
    a.DecRange();
    EXPECT_EQ(a.Range(), 5);
    a.IncRange();
    EXPECT_EQ(a.Range(), 7);
    a.IncRange();
    EXPECT_EQ(a.Range(), 7);  // 9 vertices: no more than 7 while 7 > 9 - 3
}

TEST(BoundaryAdjustment, TheLocalStretchIsTheNearestEdgeAndThreeOnEachSide)
{
    std::vector<std::pair<double, double>> ring;
    std::vector<int32_t> all;
    for (int i = 0; i < 12; ++i) {
        ring.emplace_back(10 * std::cos(i * 2 * M_PI / 12), 10 * std::sin(i * 2 * M_PI / 12));
        all.push_back(i);
    }
    TLineFixture f(ring);
    TBoundaryAdjustment a(f.T, f.Line(pobPerimeter, all));
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(a.EdgeActive(i));
    EXPECT_EQ(a.StretchStart(), -1);
    a.SetLocal(true);
    // Near the middle of the edge 0-1.
    a.TrackMouse(10 * std::cos(M_PI / 12) + 1, 10 * std::sin(M_PI / 12));
    EXPECT_EQ(a.StretchStart(), 9);
    EXPECT_EQ(a.StretchEnd(), 4);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(a.EdgeActive(i), i >= 9 || i <= 3) << i;
    a.SetLocal(false);
    EXPECT_TRUE(a.EdgeActive(6));
}

TEST(BoundaryAdjustment, CancelGivesBackTheLineExactlyWithItsLook)
{
    TLineFixture f(NotchedSquare());
    TTerrainLine& line = f.Line(pobPerimeter, {0, 4, 3, 2, 1});
    line.FLType = 3;
    line.FLTypeFactor = 2.5;
    line.FLTypeInvert = true;
    line.FColor = 0x123456;
    TBoundaryAdjustment a(f.T, line);
    ASSERT_TRUE(a.RemoveBoundaryVertex());
    a.Cancel();
    const int32_t i = a.CreateLine(f.T);
    const TTerrainLine& back = f.T.POBList[static_cast<size_t>(i)];
    EXPECT_EQ(back.POBPointList, (V{0, 4, 3, 2, 1}));
    EXPECT_EQ(back.FPOBType, pobPerimeter);
    EXPECT_EQ(back.FLType, 3);
    EXPECT_EQ(back.FLTypeFactor, 2.5);
    EXPECT_TRUE(back.FLTypeInvert);
    EXPECT_EQ(back.FColor, 0x123456u);
    // After a step kept: the adjusted vertices with the same look.
    TBoundaryAdjustment b(f.T, back);
    ASSERT_TRUE(b.RemoveBoundaryVertex());
    const TTerrainLine& kept = f.T.POBList[static_cast<size_t>(b.CreateLine(f.T))];
    EXPECT_EQ(kept.POBPointList, (V{1, 2, 4, 0}));
    EXPECT_EQ(kept.FLType, 3);
    EXPECT_TRUE(kept.FLTypeInvert);
}

}  // namespace
}  // namespace vialtro

// The overlay over a plan drawn in pixels: every edge green, the active ones
// half-transparent blue over it, and in local mode a marker at each end of
// the stretch.
#include "drawing_test_support.h"
#include "graphics/screen_drawing.h"

namespace vialtro {
namespace {

class BoundaryOverlay : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override
    {
        Open(128, 56);
        LoadMarkerImages();
    }
    void TearDown() override
    {
        FreeMarkerImages();
        TDrawingTest::TearDown();
    }
};

// A twelve-point star about (Cx, 28), drawn clockwise.
std::vector<std::pair<double, double>> Star(double Cx)
{
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 12; ++i) {
        const double r = i % 2 ? 17 : 24, a = -i * 2 * M_PI / 12;
        pts.push_back({Cx + r * std::cos(a), 28 + r * std::sin(a)});
    }
    return pts;
}

}  // namespace

TEST_F(BoundaryOverlay, TheWholeLineGreenTheActiveEdgesBlueAndTheStretchEndsMarkedAsTheGolden)
{
    TLineFixture global(Star(32)), local(Star(96));
    const V ring{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    TBoundaryAdjustment a(global.T, global.Line(pobPerimeter, ring));
    TBoundaryAdjustment b(local.T, local.Line(pobPerimeter, ring));
    b.SetLocal(true);
    b.DecRange();
    b.TrackMouse(120, 28);
    ASSERT_EQ(b.Range(), 5);
    a.DrawAdjustBoundary();
    b.DrawAdjustBoundary();
    // Globally every edge is blue over green; locally the locked edges stay green.
    int greenOnly[2] = {0, 0}, blended[2] = {0, 0};
    for (int32_t y = 0; y < 56; ++y)
        for (int32_t x = 0; x < 128; ++x) {
            const uint32_t c = Pixel(x, y);
            const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, bl = c & 0xFF;
            if (g > 0 && r == 0 && bl == 0)
                ++greenOnly[x / 64];
            else if (g > 0 && bl > 0 && r == 0)
                ++blended[x / 64];
        }
    // (a line end may leave a pixel of green)
    EXPECT_LT(greenOnly[0] * 10, blended[0]);
    EXPECT_GT(greenOnly[1], blended[1]);
    EXPECT_GT(blended[1], 0);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "boundary_adjust_overlay"));
}

}  // namespace vialtro
