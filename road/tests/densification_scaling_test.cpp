// The automatic stations of a long road: the road's limits and its view are
// refreshed once per densification, not once per vertex, and the vertex at a
// station is found by bisection with the answer of the walk.
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace vialtro;

namespace {

// Counts the view refreshes a road asks for while it lives.
struct TWorldChanges {
    int Count = 0;
    std::function<void(TRoad&)> Kept;
    TWorldChanges()
    {
        Kept = RoadServices().ChangeWorld;
        RoadServices().ChangeWorld = [this](TRoad&) { ++Count; };
    }
    ~TWorldChanges() { RoadServices().ChangeWorld = Kept; }
};

}  // namespace

TEST(Densification, RefreshesTheRoadOnceAndNotOncePerVertex)
{
    int refreshes[2] = {};
    size_t stations[2] = {};
    for (int k = 0; k < 2; ++k) {
        TRoad road;
        test_road::BuildAccuracyRoad(road, 20261217, k == 0 ? 40 : 320, 5);
        ASSERT_TRUE(road.AutoDiaPlace);
        TWorldChanges changes;
        road.Calculate();
        ASSERT_TRUE(road.Calculated);
        refreshes[k] = changes.Count;
        stations[k] = road.DiaPlaceList.size();
    }
    EXPECT_GT(stations[1], 4 * stations[0]);
    // Eight times the vertices, the same refreshes.
    EXPECT_EQ(refreshes[1], refreshes[0]);
    EXPECT_LE(refreshes[0], 4);
}

TEST(Densification, VertexAtAStationByBisectionIsThatOfTheWalk)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 20261217, 300, 5);
    // A two-vertex group brings an auxiliary vertex, which no station names:
    // on the first pair from vertex 100 on that turns to one side.
    auto turnsLeft = [&road](int i) {
        double a, d, b, l;
        road.GetKorAngles(i, a, d, b, l);
        return AngleNearerToSum(a, d, b);
    };
    int pair = 100;
    while (turnsLeft(pair) != turnsLeft(pair + 1))
        ++pair;
    test_road::TwoVertexGroup(road, pair, KorTwoClassic, 300, 300, 0, 0);
    // Its long tangents leave no room for the groups beside it.
    for (int i : {pair - 1, pair + 2}) {
        road.iPI(i)->KorType = KorNone;
        road.iPI(i)->DefaultElements();
    }
    road.Calculate();
    std::string why;
    for (const auto& m : road.RoadMsg)
        why += m.Text + "\n";
    ASSERT_TRUE(road.Calculated) << why;
    ASSERT_EQ(road.iPI(pair + 1)->KorType, KorAuxiliary);
    ASSERT_GT(road.DiaPlaceList.size(), 2000u);
    // The bisection of a calculated road and the walk of an uncalculated one
    // name the same vertex at every station and between them.
    std::mt19937 rng(3);
    std::vector<double> xs;
    for (const auto& d : road.DiaPlaceList)
        xs.push_back(d->KiloPos);
    for (int k = 0; k < 2000; ++k)
        xs.push_back(-50 + (road.EndXth() + 100) * (rng() / 4294967296.0));
    for (const auto& pi : road.PIList)
        xs.push_back(pi->CurveStart());
    std::vector<int> bisected;
    for (double x : xs)
        bisected.push_back(road.KoryfhAtXth(x));
    road.Calculated = false;
    for (size_t k = 0; k < xs.size(); ++k)
        ASSERT_EQ(bisected[k], road.KoryfhAtXth(xs[k])) << "at " << xs[k];
    road.Calculated = true;
    for (size_t k = 1; k < road.DiaPlaceList.size(); ++k) {
        const TDiaPlace& a = *road.DiaPlaceList[k - 1];
        const TDiaPlace& b = *road.DiaPlaceList[k];
        ASSERT_LT(a.KiloPos, b.KiloPos) << "station " << k;
    }
}
