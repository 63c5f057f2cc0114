// The crossings of two roads' axes on long roads: at most 20, in the order
// of the first line's segments, the same wherever the roads lie.
#include "document/project.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include "road/tests/plan_test_project.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vialtro;

namespace {

using test_plan::TPlanProject;

// A road along x and one weaving across it 8 times, both of arcs, moved by
// (dx, dy).
void Roads(THoriz& plan, double dx, double dy, TRoad*& along, TRoad*& weaving)
{
    along = plan.NewRoad(true);
    for (int k = 0; k <= 4; ++k)
        test_road::ArcVertex(*along, dx - 100 + 1050.0 * k, dy + (k % 2 ? 30 : -30), 8000);
    weaving = plan.NewRoad(true);
    for (int k = 0; k <= 8; ++k)
        test_road::ArcVertex(*weaving, dx + 500.0 * k, dy + (k % 2 ? 300 : -300), 250);
    along->Calculate();
    weaving->Calculate();
}

}  // namespace

TEST(RoadCross, CrossingsComeInTheFirstLinesOrderTheSameWhereverTheRoadsLie)
{
    TPlanProject pp;
    TRoad *along = nullptr, *weaving = nullptr, *along2 = nullptr, *weaving2 = nullptr;
    Roads(pp.Plan(), 0, 0, along, weaving);
    Roads(pp.Plan(), 4e6, -3e6, along2, weaving2);
    std::vector<TRealPoint> a, b, c;
    ASSERT_EQ(pp.Plan().FindRoadCross(weaving->ParLineByID(0), along->ParLineByID(0), a, 0), 8);
    for (size_t k = 1; k < a.size(); ++k)
        EXPECT_GT(a[k].xi, a[k - 1].xi) << k;
    ASSERT_EQ(pp.Plan().FindRoadCross(along->ParLineByID(0), weaving->ParLineByID(0), b, 0), 8);
    ASSERT_EQ(pp.Plan().FindRoadCross(weaving2->ParLineByID(0), along2->ParLineByID(0), c, 0), 8);
    for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(b[k].xi, a[k].xi, 1e-6);
        EXPECT_NEAR(c[k].xi - 4e6, a[k].xi, 1e-4);
        EXPECT_NEAR(c[k].yi + 3e6, a[k].yi, 1e-4);
    }
}

TEST(RoadCross, ManyCrossingsStopAtTheFirstTwentyAlongTheFirstLine)
{
    TPlanProject pp;
    TRoad& along = *pp.Plan().NewRoad(true);
    for (int k = 0; k <= 10; ++k)
        test_road::ArcVertex(along, -100 + 2030.0 * k, k % 2 ? 30 : -30, 20000);
    TRoad& weaving = *pp.Plan().NewRoad(true);
    for (int k = 0; k <= 40; ++k)
        test_road::ArcVertex(weaving, 500.0 * k, k % 2 ? 300 : -300, 250);
    along.Calculate();
    weaving.Calculate();
    std::vector<TRealPoint> points;
    ASSERT_EQ(pp.Plan().FindRoadCross(weaving.ParLineByID(0), along.ParLineByID(0), points, 0), 20);
    // One crossing between each pair of the weaving road's vertices, from
    // its start.
    for (size_t k = 0; k < points.size(); ++k) {
        EXPECT_GT(points[k].xi, 500.0 * static_cast<double>(k)) << k;
        EXPECT_LT(points[k].xi, 500.0 * static_cast<double>(k + 1)) << k;
    }
}
