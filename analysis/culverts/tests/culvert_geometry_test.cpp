/*
 * Checks the plane helpers against results that can be worked out by hand. The first tests feed
 * bare points and hand-made list entries, so that no road is involved; the last two build short
 * straight roads to test the chainage offset and the sampled stretch of a parallel line. Output
 * points start with marker values where a refusal must leave them alone.
 */
#include "analysis/culverts/culvert_geometry.h"

#include "document/project.h"
#include "document/manager.h"
#include "document/road_set.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/par_line.h"
#include "road/sight/intersections.h"
#include "road/sight/tests/sight_roads.h"
#include "road/texniko.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vialtro {
namespace {

TEST(CulvertGeometry, RotationIsCounterClockwiseAndKeepsDistancesToTheCentre)
{
    vcTVector2 v{1, 0};
    RotateDeg(v, 90);
    EXPECT_NEAR(v.X, 0, 1e-12);
    EXPECT_NEAR(v.Y, 1, 1e-12);

    const vcTVector2 c{10, -5};
    // The offsets from c are (3, 4) and (-3, -4), both 5 long, so the distances must still be 5
    // after a turn by any angle.
    vcTVector2 a{13, -1}, b{7, -9};
    RotatePairAbout(a, b, c, 37.5);
    EXPECT_NEAR(std::hypot(a.X - c.X, a.Y - c.Y), 5, 1e-12);
    EXPECT_NEAR(std::hypot(b.X - c.X, b.Y - c.Y), 5, 1e-12);
    // A half turn about the centre mirrors through it.
    vcTVector2 p{12, -5}, q{10, -2};
    // The offsets (2, 0) and (0, 3) turn into (-2, 0) and (0, -3), giving (8, -5) and (10, -8).
    RotatePairAbout(p, q, c, 180);
    EXPECT_NEAR(p.X, 8, 1e-12);
    EXPECT_NEAR(p.Y, -5, 1e-12);
    EXPECT_NEAR(q.X, 10, 1e-12);
    EXPECT_NEAR(q.Y, -8, 1e-12);
}

TEST(CulvertGeometry, ParallelOrEqualLinesHaveNoCrossingAndLeaveTheOutPointAlone)
{
    struct Case {
        vcTVector2 A, B, C, D;
    };
    // The last row repeats the parallel case far from the origin, where the steps of 1 are still
    // exact in a double.
    const Case cases[] = {
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}},      // parallel
        {{0, 0}, {10, 0}, {0, 0}, {10, 0}},      // the same line
        {{0, 0}, {10, 10}, {20, 20}, {30, 30}},  // collinear, apart
        {{0, 0}, {10, 0}, {5, 0}, {-5, 0}},      // the same line reversed
        {{1e9, 1e9}, {1e9 + 1, 1e9}, {1e9, 1e9 + 1}, {1e9 + 1, 1e9 + 1}},
    };
    for (const Case& c : cases) {
        // -7 occurs in none of the cases, so an overwritten point would show.
        vcTVector2 out{-7, -7};
        EXPECT_FALSE(LineCrossing(c.A, c.B, c.C, c.D, out));
        EXPECT_EQ(out.X, -7);
        EXPECT_EQ(out.Y, -7);
    }
}

TEST(CulvertGeometry, LinesCrossBeyondTheirSegments)
{
    vcTVector2 out{};
    // The first line is the X axis and the second is X = 5. They meet at (5, 0), outside both
    // pairs of points.
    ASSERT_TRUE(LineCrossing({0, 0}, {1, 0}, {5, 3}, {5, 2}, out));
    EXPECT_NEAR(out.X, 5, 1e-12);
    EXPECT_NEAR(out.Y, 0, 1e-12);
    // A NaN coordinate must end in false as well, with the point kept.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    vcTVector2 keep{1, 2};
    EXPECT_FALSE(LineCrossing({0, 0}, {nan, 0}, {5, 3}, {5, 2}, keep));
    EXPECT_EQ(keep.X, 1);
}

TEST(CulvertGeometry, NearestIntersectionTakesTheFirstOfEquallyNearCrossings)
{
    sight::TMyIntersectionList list(8);
    EXPECT_EQ(NearestIntersection(list, 0, 0), nullptr);
    sight::TCurveNode n[6];
    const double xs[] = {-3, 3, 1};
    sight::TMyIntersection* made[3];
    for (int k = 0; k < 3; ++k) {
        n[2 * k].fPoint = {xs[k], -1};
        n[2 * k + 1].fPoint = {xs[k], 1};
        made[k] = list.AddAfterLast();
        made[k]->Node3 = &n[2 * k];
        made[k]->Node4 = &n[2 * k + 1];
        // Halfway between Y = -1 and Y = 1, so the three crossings lie at (-3, 0), (3, 0) and (1,
        // 0).
        made[k]->t = 0.5;
    }
    EXPECT_EQ(NearestIntersection(list, 0, 0), made[2]);
    // From (0, 5) the distances are about 5.83, 5.83 and 5.10; from (-10, 0) they are 7, 13 and
    // 11.
    EXPECT_EQ(NearestIntersection(list, 0, 5), made[2]);
    EXPECT_EQ(NearestIntersection(list, -10, 0), made[0]);
    // (0, 0) lies 3 from both of the first two: the first is taken.
    made[2]->t = 100;
    // With t at 100 the third crossing has moved to (1, 199), so the two at distance 3 decide.
    EXPECT_EQ(NearestIntersection(list, 0, 0), made[0]);
}

// A straight road 1000 m long whose start chainage comes from its road set. The project is
// declared first because the road is built on its address and must be destroyed before it.
struct TStartedRoad {
    TProject project;
    TRoad road{&project};
    explicit TStartedRoad(double start)
    {
        TRoadSet* set = project.Manager->AddRoadSet(-1);
        set->Options.StartKilometer = start;
        road.RoadSetID = set->Id;
        road.AutoDiaPlace = false;
        road.NewPI()->X = 0;
        road.NewPI()->X = 1000;
        road.Calculate(true);
        road.Calculated = true;
    }
};

TEST(CulvertGeometry, MessagePrefixShowsTheNameAndTheChainageWithTheStartOffset)
{
    TStartedRoad a(1000);
    TOrzTexniko* t = a.road.NewTexniko();
    t->Calculator().SetName("n");
    // The setter takes a chainage: 1120 less the start of 1000 is station 120, and the prefix adds
    // the 1000 back.
    t->Calculator().SetKmPos(1120);
    ASSERT_DOUBLE_EQ(t->KmPos(), 120);
    EXPECT_EQ(TexnikoMessagePrefix(*t), "[Τεχνικό \"n\" (1+120)]");

    TStartedRoad b(-500);
    TOrzTexniko* u = b.road.NewTexniko();
    u->Calculator().SetName("m");
    // With a start of -500, chainage 0 is station 500, and 500 - 500 shows as 0+000.
    u->Calculator().SetKmPos(0);
    EXPECT_EQ(TexnikoMessagePrefix(*u), "[Τεχνικό \"m\" (0+000)]");
}

TEST(CulvertGeometry, ASegmentCrossesAParallelLineOnlyWithinAHundredMetresOfTheStation)
{
    TProject project;
    TRoad road(&project);
    sight::test::PlainOptions(road);
    sight::test::BuildRoad(road, {{0, 0}, {500, 0}});
    const TParLine* deck = road.ParLineByID(101);  // 4.5 m right of the axis
    ASSERT_NE(deck, nullptr);
    vcTVector2 out{-1, -1};
    ASSERT_TRUE(CrossParLine({250, 10}, {250, -10}, *deck, 250, 250, 0, out));
    EXPECT_NEAR(out.X, 250, 1e-9);
    EXPECT_NEAR(out.Y, -4.5, 1e-9);
    // 150 m from the station: the line is crossed, but not within the
    // sampled stretch.
    double x = -1, y = -1;
    EXPECT_FALSE(CrossParLine({400, 10}, {400, -10}, *deck, 250, 400, 0, x, y));
    EXPECT_EQ(x, -1);
    // A segment that stops short of the line.
    EXPECT_FALSE(CrossParLine({250, 10}, {250, -4}, *deck, 250, 250, 0, x, y));
    // Near the road's start the stretch is clamped to the line.
    ASSERT_TRUE(CrossParLine({20, 10}, {20, -10}, *deck, 0, 0, 0, x, y));
    // Of the stretch from -100 to 100 only 0 to 100 lies on the road, and 20 falls within it.
    EXPECT_NEAR(x, 20, 1e-9);
}

}  // namespace
}  // namespace vialtro
