// The side-slope ticks of an intersection's corners: the outline lookup, the
// spacing (with a stored spacing of 0), the walk along the slope start with
// its short and long ticks, ticks too short to draw, the once-per-update
// flag and bad outlines.
#include "document/prefs.h"
#include "document/project.h"
#include "junctions/island.h"
#include "road/intersection_slope_ticks.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/tests/intersection_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

using namespace vialtro;
using namespace vialtro::test_junction;

namespace {

struct TTick {
    const TRoad* Road;
    bool Left, Printing;
    TRealPoint Start, End;
    int Code;
    double Length() const { return std::hypot(End.xi - Start.xi, End.yi - Start.yi); }
};

// The crossing of the fixture with its ticks recorded instead of kept by
// the main road.
struct TTickPlan {
    TJunctionPlan J{TKind::Crossing};
    TRoadHooks Saved = RoadHooks();
    std::vector<TTick> Ticks;
    TIntersection& X = *J.X;

    TTickPlan()
    {
        RoadHooks().AddPranTick = [this](TRoad& r, bool left, bool printing, TRealPoint a, TRealPoint b, int code) {
            Ticks.push_back({&r, left, printing, a, b, code});
        };
        X.IslandList.clear();
        X.MainRoadParlines = X.SecRoadParlines = true;
        J.Main->PrintOptions.PranhInterval = 2;
    }
    ~TTickPlan() { RoadHooks() = Saved; }

    TIsland& Outline(uint8_t type, int parId, std::initializer_list<TRealPoint> points, bool onCut = false)
    {
        TIsland& s = X.NewIsland(type);
        s.ParId = parId;
        s.OnCut = onCut;
        for (const TRealPoint& p : points)
            s.AddPoint(p);
        return s;
    }
    // A slope start along x from 0 to 20 and its land take 3 m beside it.
    void StraightCorner(uint8_t type, bool onCut = false)
    {
        Outline(type, 111, {{0, 0}, {20, 0}}, onCut);
        Outline(type, -121, {{-5, 3}, {25, 3}}, onCut);
    }
};

TEST(SlopeTicks, OutlineLookupMatchesKindAndAbsoluteLineIdAndSkipsTheGivenOne)
{
    TTickPlan p;
    TIsland& a = p.Outline(17, -111, {{0, 0}, {1, 0}});
    TIsland& b = p.Outline(17, 111, {{0, 0}, {1, 0}});
    p.Outline(18, 111, {{0, 0}, {1, 0}});
    EXPECT_EQ(p.X.GetIsland(111, 17), &a);
    EXPECT_EQ(p.X.GetIsland(111, 17, &a), &b);
    EXPECT_EQ(p.X.GetIsland(111, 17, &b), &a);
    EXPECT_EQ(p.X.GetIsland(121, 17), nullptr);
    EXPECT_EQ(p.X.GetIsland(111, 19), nullptr);
}

TEST(SlopeTicks, SpacingOnPaperComesFromThePrintScaleAndAStoredZeroFallsBackToIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        double Interval;
        bool OnPaper;
        double Scale, Expected;
    } cases[] = {
        {2, false, 1000, 2},    // screen and DXF: the road's spacing
        {2, true, 1000, 5},     // paper: never below 5
        {2, true, 3100, 15},    // paper: the whole part of scale / 200
        {0, false, 1000, 5},    // the stored default would never move
        {-1, false, 2500, 12},  // nor would a negative one
        {nan, false, 1000, 5},
        {2, true, nan, 5},
        {0.5, false, nan, 0.5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Interval << " " << c.OnPaper << " " << c.Scale);
        EXPECT_EQ(SlopeTickSpacing(c.Interval, c.OnPaper, c.Scale), c.Expected);
    }
}

TEST(SlopeTicks, TicksRunAcrossToTheLandTakeShortFirstThenLongInTurn)
{
    TTickPlan p;
    p.StraightCorner(17);
    p.X.PrecalcPranh(false);
    // Every 1 m from 0 to 19 along the 20 m slope start.
    ASSERT_EQ(p.Ticks.size(), 20u);
    for (size_t k = 0; k < p.Ticks.size(); ++k) {
        SCOPED_TRACE(k);
        const TTick& t = p.Ticks[k];
        EXPECT_EQ(t.Road, p.J.Main);
        EXPECT_TRUE(t.Left) << "quarter 1 lies on the main road's left";
        EXPECT_FALSE(t.Printing);
        EXPECT_EQ(t.Code, 2) << "fill";
        EXPECT_NEAR(t.Start.xi, static_cast<double>(k), 1e-6);
        EXPECT_NEAR(t.Start.yi, 0, 1e-6);
        EXPECT_NEAR(t.End.xi, static_cast<double>(k), 1e-3);
        EXPECT_NEAR(t.End.yi, k % 2 == 0 ? 1.5 : 3, 1e-3);
    }
    EXPECT_TRUE(p.X.PrecalcedPranh);
}

TEST(SlopeTicksCut, ShortTicksInCutHangFromTheLandTakeAndSidesFollowTheQuarter)
{
    TTickPlan p;
    p.StraightCorner(20, true);
    p.X.PrecalcPranh(false);
    ASSERT_EQ(p.Ticks.size(), 20u);
    EXPECT_FALSE(p.Ticks[0].Left) << "quarter 4 lies on the main road's right";
    EXPECT_EQ(p.Ticks[0].Code, 3);
    EXPECT_NEAR(p.Ticks[0].Start.yi, 1.5, 1e-3);
    EXPECT_NEAR(p.Ticks[0].End.yi, 3, 1e-3);
    EXPECT_EQ(p.Ticks[1].Code, 3);
    EXPECT_NEAR(p.Ticks[1].Start.yi, 0, 1e-6);
    EXPECT_NEAR(p.Ticks[1].End.yi, 3, 1e-3);
}

TEST(SlopeTicks, AZeroStoredSpacingStillWalksAlongTheOutlineAtThePrintSpacing)
{
    TTickPlan p;
    p.J.Main->PrintOptions.PranhInterval = 0;
    ASSERT_TRUE(p.J.Project->Prefs);
    p.J.Project->Prefs->SetPrintScaleX(1000);
    p.StraightCorner(18);
    p.X.PrecalcPranh(false);
    // 5 m spacing: every 2.5 m, not 10000 ticks on the first point.
    ASSERT_EQ(p.Ticks.size(), 8u);
    EXPECT_NEAR(p.Ticks[7].Start.xi, 17.5, 1e-6);
}

TEST(SlopeTicks, ATickTooShortIsLeftOutButTheAlternationGoesOn)
{
    TTickPlan p;
    p.Outline(19, 111, {{0, 0}, {20, 0}});
    // The land take comes within 0.04 m of the slope start between 8.5 and
    // 12.5.
    p.Outline(19, 121, {{-5, 3}, {8.5, 3}, {8.5, 0.04}, {12.5, 0.04}, {12.5, 3}, {25, 3}});
    p.X.PrecalcPranh(false);
    std::vector<double> at;
    for (const TTick& t : p.Ticks)
        at.push_back(t.Start.xi);
    EXPECT_EQ(at, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19}));
    // The step at 13 is odd: a long tick.
    ASSERT_EQ(p.Ticks.size(), 16u);
    EXPECT_NEAR(p.Ticks[9].Length(), 3, 1e-3);
    EXPECT_NEAR(p.Ticks[10].Length(), 1.5, 1e-3);
}

TEST(SlopeTicks, TicksAreComputedOncePerUpdateOnScreenAndEveryTimeWhilePrinting)
{
    TTickPlan p;
    p.StraightCorner(17);
    p.X.PrecalcPranh(false);
    ASSERT_EQ(p.Ticks.size(), 20u);
    p.X.PrecalcPranh(false);
    EXPECT_EQ(p.Ticks.size(), 20u);
    // Printing to paper: its own spacing (5 m at 1:1000), sent as printing.
    p.X.PrecalcPranh(true);
    ASSERT_EQ(p.Ticks.size(), 28u);
    EXPECT_TRUE(p.Ticks.back().Printing);
    // An update clears the flag and the screen gets them again.
    p.X.PrecalcedPranh = false;
    p.X.PrecalcPranh(false);
    EXPECT_EQ(p.Ticks.size(), 48u);
    // Nothing while a road's lines are not calculated.
    p.X.PrecalcedPranh = false;
    p.X.SecRoadParlines = false;
    p.X.PrecalcPranh(false);
    EXPECT_EQ(p.Ticks.size(), 48u);
    EXPECT_FALSE(p.X.PrecalcedPranh);
}

TEST(SlopeTicks, AQuarterWithOneOutlineGetsNoneAndASecondPairGetsItsOwn)
{
    TTickPlan p;
    p.Outline(18, 111, {{0, 0}, {20, 0}});  // no land take in quarter 2
    p.StraightCorner(19);
    p.Outline(19, 111, {{0, 10}, {4, 10}});
    p.Outline(19, 121, {{-5, 13}, {9, 13}});
    p.X.PrecalcPranh(false);
    ASSERT_EQ(p.Ticks.size(), 24u);
    for (size_t k = 20; k < 24; ++k)
        EXPECT_NEAR(p.Ticks[k].Start.yi, 10, 1e-6);
}

TEST(SlopeTicks, ACornerOfAnAccessSearchesTheOtherWay)
{
    TTickPlan p;
    TIsland& F = p.Outline(17, 111, {{0, 0}, {20, 0}});
    // 5 m to the right of travel: beyond the 4 m the search looks back.
    TIsland& T = p.Outline(17, 121, {{-5, -5}, {25, -5}});
    p.X.AddIslandSlopeTicks(T, F, 2, false, false);
    EXPECT_TRUE(p.Ticks.empty()) << "without a corner the search runs to the left of the outline";
    p.X.AddIslandSlopeTicks(T, F, 2, true, false);
    ASSERT_EQ(p.Ticks.size(), 20u);
    EXPECT_NEAR(p.Ticks[1].End.yi, -5, 1e-3);
}

TEST(SlopeTicks, BadOutlinesGiveNoTicksAndNeverAHang)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TTickPlan p;
    TIsland& tiny = p.Outline(17, 111, {{0, 0}, {0.0005, 0}});
    TIsland& T = p.Outline(17, 121, {{-5, 3}, {25, 3}});
    p.X.AddIslandSlopeTicks(T, tiny, 2, false, false);
    TIsland& single = p.Outline(17, 111, {{0, 0}});
    p.X.AddIslandSlopeTicks(T, single, 2, false, false);
    TIsland& broken = p.Outline(17, 111, {{0, 0}, {nan, 0}, {20, 0}});
    p.X.AddIslandSlopeTicks(T, broken, 2, false, false);
    TIsland& empty = p.Outline(17, 121, {});
    TIsland& F = p.Outline(17, 111, {{0, 0}, {20, 0}});
    p.X.AddIslandSlopeTicks(empty, F, 2, false, false);
    for (const double x : {0.0, -1.0, nan})
        p.X.AddIslandSlopeTicks(T, F, x, false, false);
    // A land take on the slope start itself: every tick is too short.
    TIsland& same = p.Outline(17, 121, {{0, 0}, {20, 0}});
    p.X.AddIslandSlopeTicks(same, F, 2, false, false);
    EXPECT_TRUE(p.Ticks.empty());
    // A spacing far below the outline's length stops at 10000 ticks.
    p.X.AddIslandSlopeTicks(T, F, 1e-6, false, false);
    EXPECT_LE(p.Ticks.size(), static_cast<size_t>(MaxSlopeTicks));
}

}  // namespace
