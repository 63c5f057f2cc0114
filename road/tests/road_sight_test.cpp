// The road's sight-distance curves: the needed distance sampled every metre
// from the safety table and at the last station, simplified; an error of
// the table leaves the former curves whole; the available distances, the
// lower envelope with its shares and the free space come from the
// sight-distance subsystem and are kept in their stored form.
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_record.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace vialtro;

namespace {

struct TServicesScope {
    TRoadServices Saved = RoadServices();
    ~TServicesScope() { RoadServices() = Saved; }
};

// A table that answers 40 m on the left and 50 m on the right, with a step
// to 70 m on the right from station 6; it fails from FailFrom on.
struct TTable : TRoadSafetyTable {
    std::vector<double>* Asked = nullptr;
    double FailFrom = 1e9;
    int Calculated = 0;
    void SetCalculated(bool) override {}
    void Calculate() override { ++Calculated; }
    void FindShAtXth(double Xth, double& ShRight, double& ShLeft) override
    {
        if (Xth >= FailFrom)
            throw std::runtime_error("no operating speed");
        if (Asked)
            Asked->push_back(Xth);
        ShLeft = 40;
        ShRight = Xth >= 6 ? 70 : 50;
    }
    bool IsCalculated() const override { return true; }
    void LoadRayAtXth(double, polyra::vcTVector2&, polyra::vcTVector2&, polyra::vcTVector2&, polyra::vcTVector2&,
                      double&, double&) override
    {
    }
};

std::vector<std::pair<double, double>> PointsOf(const TRoadSightCurve& c)
{
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < c.Count(); ++i) {
        double x = 0, y = 0;
        c.Point(i, x, y);
        p.emplace_back(x, y);
    }
    return p;
}

TRoad& StationsAt(TRoad& road, std::initializer_list<double> ks)
{
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{100.0, 0.0}}) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road.Calculate();
    road.DiaPlaceList.clear();
    for (double k : ks)
        road.AddDiaPlace(k);
    return road;
}

}  // namespace

TEST(NeededSightDistance, SampledEveryMetreAndAtTheLastStationThenSimplified)
{
    TServicesScope scope;
    std::vector<double> asked;
    RoadServices().NewSafetyTable = [&asked](TRoad&) {
        auto t = std::make_unique<TTable>();
        t->Asked = &asked;
        return t;
    };
    TRoad road;
    StationsAt(road, {0, 4, 10.5});
    road.FindNeededVisLength();
    const std::vector<double> want = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10.5};
    EXPECT_EQ(asked, want);
    ASSERT_NE(road.NeededVisLengthL, nullptr);
    ASSERT_NE(road.NeededVisLengthR, nullptr);
    // A level line keeps its ends; the step keeps its corners.
    EXPECT_EQ(PointsOf(*road.NeededVisLengthL), (std::vector<std::pair<double, double>>{{0, 40}, {10.5, 40}}));
    EXPECT_EQ(PointsOf(*road.NeededVisLengthR),
              (std::vector<std::pair<double, double>>{{0, 50}, {5, 50}, {6, 70}, {10.5, 70}}));
    EXPECT_EQ(static_cast<TTable&>(*road.SafetyTable).Calculated, 1);
}

TEST(NeededSightDistance, TableErrorLeavesTheFormerCurvesWhole)
{
    TServicesScope scope;
    RoadServices().NewSafetyTable = [](TRoad&) { return std::make_unique<TTable>(); };
    TRoad road;
    StationsAt(road, {0, 20});
    road.FindNeededVisLength();
    ASSERT_NE(road.NeededVisLengthR, nullptr);
    const auto before = PointsOf(*road.NeededVisLengthR);
    const TRoadSightCurve* kept = road.NeededVisLengthR.get();
    static_cast<TTable&>(*road.SafetyTable).FailFrom = 12;
    EXPECT_THROW(road.FindNeededVisLength(), std::runtime_error);
    EXPECT_EQ(road.NeededVisLengthR.get(), kept);
    EXPECT_EQ(PointsOf(*road.NeededVisLengthR), before);

    // One station: nothing is done.
    TRoad one;
    StationsAt(one, {5});
    one.FindNeededVisLength();
    EXPECT_EQ(one.NeededVisLengthL, nullptr);
}

TEST(AvailableSightDistance, FindersFillNewCurvesAndTheLowerEnvelopeGivesTheShares)
{
    TServicesScope scope;
    TRoad road;
    StationsAt(road, {0, 50, 100});
    // Without the sight-distance subsystem nothing changes.
    road.FindOrzAvailableVisLength();
    road.FindTtlAvailableVisLength();
    road.FindNeededFreeSpace();
    EXPECT_EQ(road.OrzAvailableVisLengthL, nullptr);
    EXPECT_EQ(road.TtlAvailableVisLengthL, nullptr);
    EXPECT_EQ(road.NeededFreeSpaceL, nullptr);

    const auto fill = [](double l, double r) {
        return [l, r](TRoad&, TRoadSightCurve& L, TRoadSightCurve& R) {
            L.AddAfterLast(0, l);
            R.AddAfterLast(0, r);
        };
    };
    RoadServices().FindOrzAvailableVisibility = fill(120, 80);
    RoadServices().FindLseAvailableVisibility = fill(90, 150);
    int redraws = 0;
    RoadServices().ChangeWorld = [&redraws](TRoad&) { ++redraws; };
    RoadServices().FindNeededFreeSpace = fill(3, 4);
    RoadServices().FindLowerCurve = [](const TRoadSightCurve& A, const TRoadSightCurve& B, TRoadSightCurve& Lower) {
        double x = 0, a = 0, b = 0;
        A.Point(0, x, a);
        B.Point(0, x, b);
        Lower.AddAfterLast(x, std::min(a, b));
    };
    double multiplier = 0;
    RoadServices().FindAvailToNeededRatio = [&multiplier](double m, const TRoadSightCurve& Available,
                                                          const TRoadSightCurve&) {
        multiplier = m;
        double x = 0, y = 0;
        Available.Point(0, x, y);
        return y / 100;
    };
    RoadServices().NewSafetyTable = [](TRoad&) { return std::make_unique<TTable>(); };
    road.Options.NeededVisLengthMul = 1.25;
    road.FindNeededVisLength();
    road.FindOrzAvailableVisLength();
    road.FindLseAvailableVisLength();
    road.FindTtlAvailableVisLength();
    road.FindNeededFreeSpace();
    EXPECT_EQ(PointsOf(*road.TtlAvailableVisLengthL), (std::vector<std::pair<double, double>>{{0, 90}}));
    EXPECT_EQ(PointsOf(*road.TtlAvailableVisLengthR), (std::vector<std::pair<double, double>>{{0, 80}}));
    EXPECT_DOUBLE_EQ(road.AvailToNeededRatioL, 0.9);
    EXPECT_DOUBLE_EQ(road.AvailToNeededRatioR, 0.8);
    EXPECT_EQ(multiplier, 1.25);
    EXPECT_EQ(PointsOf(*road.NeededFreeSpaceR), (std::vector<std::pair<double, double>>{{0, 4}}));
    EXPECT_EQ(redraws, 1);
    // The curves keep their stored form, so that the road writes them.
    EXPECT_NE(dynamic_cast<TRoadKeptSightCurve*>(road.TtlAvailableVisLengthL.get()), nullptr);

    // A finder that fails leaves the former curves.
    const TRoadSightCurve* former = road.OrzAvailableVisLengthL.get();
    RoadServices().FindOrzAvailableVisibility = [](TRoad&, TRoadSightCurve& L, TRoadSightCurve&) {
        L.AddAfterLast(0, 1);
        throw std::runtime_error("stopped");
    };
    EXPECT_THROW(road.FindOrzAvailableVisLength(), std::runtime_error);
    EXPECT_EQ(road.OrzAvailableVisLengthL.get(), former);
}

TEST(SightCurveRecord, NodesAddedKeepTheStoredLayout)
{
    TRoadKeptSightCurve c;
    EXPECT_EQ(c.Count(), 0);
    c.AddAfterLast(12.5, 80);
    c.AddAfterLast(20, 95.25);
    ASSERT_EQ(c.Count(), 2);
    // Count, then X, Y, chainage -1 and the two flags per node.
    ASSERT_EQ(c.Bytes.size(), 4u + 2 * 26);
    EXPECT_EQ(static_cast<uint8_t>(c.Bytes[0]), 2);
    double x = 0, y = 0;
    c.Point(1, x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 95.25);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}
