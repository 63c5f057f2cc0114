// A vertex's data table put beside it: on the prolonged axis before the
// road's start and beyond its end, ten line heights off an inner vertex on
// the outer side of the turn, at the vertex itself on a road that is not
// calculated; a full calculation puts them back there after the road moved.
#include "document/project.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include "road/tests/plan_test_project.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

using test_plan::TPlanProject;

TEST(PinakakiPlace, TablesLieInsideTheTurnOrOnTheRoadInsteadOfBesideIt)
{
    struct TCase {
        double Turn;  // the last vertex's y: > 0 turns left, < 0 right
        bool Calculate;
    } cases[] = {{100, true}, {-100, true}, {100, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turn " << c.Turn << (c.Calculate ? " calculated" : " not calculated"));
        TPlanProject pp;
        TRoad& road = *pp.Plan().NewRoad(true);
        test_road::ArcVertex(road, 0, 0, 100);
        test_road::ArcVertex(road, 200, 0, 100);
        test_road::ArcVertex(road, 400, c.Turn, 100);
        if (c.Calculate) {
            road.Calculate();
            ASSERT_TRUE(road.Calculated);
        }
        const double h = 2;
        for (auto& m : road.PinakakiMetrics)
            m = {30, 8 * h, -999, h, 10, 20};
        road.PinakakiMetricsReady = true;
        for (int i = 0; i < 3; ++i) {
            road.iPI(i)->Pinakaki = {-777, -777, 45};
            road.iPI(i)->ResetPinakaki(-1);
            EXPECT_EQ(road.iPI(i)->Pinakaki.Angle, 0) << "no page holds it";
        }
        const TPinakaki& first = road.iPI(0)->Pinakaki;
        const TPinakaki& inner = road.iPI(1)->Pinakaki;
        const TPinakaki& last = road.iPI(2)->Pinakaki;
        if (!c.Calculate) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(road.iPI(i)->Pinakaki.X, road.iPI(i)->X);
                EXPECT_EQ(road.iPI(i)->Pinakaki.Y, road.iPI(i)->Y);
            }
            continue;
        }
        EXPECT_NEAR(first.X, -5 * h, 1e-6) << "5 line heights before the start, on the axis";
        EXPECT_NEAR(first.Y, 0, 1e-6);
        const double leg = std::hypot(200, c.Turn);
        EXPECT_NEAR(last.X, 400 + 5 * h * 200 / leg, 1e-6) << "5 line heights beyond the end";
        EXPECT_NEAR(last.Y, c.Turn + 5 * h * c.Turn / leg, 1e-6);
        // Ten line heights from the vertex, away from the arc's centre.
        EXPECT_NEAR(std::hypot(inner.X - 200, inner.Y), 10 * h, 1e-6);
        EXPECT_LT(inner.Y * c.Turn, 0) << "on the outer side of the turn";
    }
}

TEST(PinakakiPlace, ARecalculatedRoadsTablesFollowVerticesThatMoved)
{
    TPlanProject pp;
    TRoad& road = *pp.Plan().NewRoad(true);
    test_road::ArcVertex(road, 0, 0, 100);
    test_road::ArcVertex(road, 200, 0, 100);
    test_road::ArcVertex(road, 400, 100, 100);
    const double h = 2;
    for (auto& m : road.PinakakiMetrics)
        m = {30, 8 * h, -999, h, 10, 20};
    road.PinakakiMetricsReady = true;
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    EXPECT_NEAR(road.iPI(0)->Pinakaki.X, -5 * h, 1e-6) << "placed by the first calculation";
    EXPECT_NEAR(std::hypot(road.iPI(1)->Pinakaki.X - 200, road.iPI(1)->Pinakaki.Y), 10 * h, 1e-6);
    // A table turned by hand, then the road reshaped: the first vertex and
    // the inner one move, the last one turns the other way.
    road.iPI(1)->Pinakaki.Angle = 30;
    road.iPI(0)->X = -50;
    road.iPI(1)->X = 150;
    road.iPI(1)->Y = 20;
    road.iPI(2)->Y = -100;
    // A preview (a drag in progress) leaves the tables where they were.
    const TPinakakiPlace before = road.iPI(1)->Pinakaki.Place();
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
    EXPECT_EQ(road.iPI(1)->Pinakaki.X, before.X);
    EXPECT_EQ(road.iPI(1)->Pinakaki.Angle, 30);
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    const TPinakaki& first = road.iPI(0)->Pinakaki;
    const TPinakaki& inner = road.iPI(1)->Pinakaki;
    const TPinakaki& last = road.iPI(2)->Pinakaki;
    // 5 line heights before the new start, on the prolonged first leg.
    const double leg0 = std::hypot(200, 20);
    EXPECT_NEAR(first.X, -50 - 5 * h * 200 / leg0, 1e-6);
    EXPECT_NEAR(first.Y, -5 * h * 20 / leg0, 1e-6);
    EXPECT_NEAR(std::hypot(inner.X - 150, inner.Y - 20), 10 * h, 1e-6);
    EXPECT_EQ(inner.Angle, 0) << "no page holds it";
    // The turn is now to the right: the table lies on its left, above.
    EXPECT_GT(inner.Y, 20);
    const double leg2 = std::hypot(250, -120);
    EXPECT_NEAR(last.X, 400 + 5 * h * 250 / leg2, 1e-6);
    EXPECT_NEAR(last.Y, -100 - 5 * h * 120 / leg2, 1e-6);
}

}  // namespace
