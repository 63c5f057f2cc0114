// Picking a road and its sub-items through a stand-in of the view.
#include "graphics/grx_item.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"
#include "road/road_pick.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace vialtro;

namespace {

class TFakeView : public TRoadPickView {
public:
    bool ThreeD = false;
    // Reach of a click along each axis in the plan. With 2, a vertex at (100, 0) is missed from
    // (105, 5), which is 5 off both ways.
    double NearX = 2, NearY = 2;
    TRoadEditState State;
    const TRoad* Current = nullptr;
    TRoadPickVisibility Vis;
    bool Handles = false;
    int Redraws = 0;
    bool Is3D() const override { return ThreeD; }
    double MouseClickNearX() const override { return NearX; }
    double MouseClickNearY() const override { return NearY; }
    TRoadEditState& CurrentData() override { return State; }
    bool IsCurrentItem(const TRoad& road) const override { return Current == &road; }
    // True only when the road was the current one already. A change of road clears the item index,
    // which would otherwise point into the road selected before.
    bool SelectItem(TRoad& road) override
    {
        if (Current == &road)
            return true;
        Current = &road;
        State.Item = -1;
        return false;
    }
    void Redraw() override { ++Redraws; }
    TRoadPickVisibility Visibility(const TRoad&) const override { return Vis; }
    bool IntersectionsHandlesVisible() const override { return Handles; }
};

// Appends vertices without calculating. Tests that need stations or section lines call Calculate
// themselves.
void Straight(TRoad& road, std::initializer_list<std::pair<double, double>> pts)
{
    for (auto [x, y] : pts) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
}

TEST(RoadPick, ThreeDViewsUseAToleranceOfSix)
{
    TRoad road;
    Straight(road, {{0, 0}, {100, 0}});
    TFakeView view;
    TFloatData fd;
    // A miss is told by a distance above 1000, not by an exception or a negative number.
    EXPECT_GT(RoadDistFromItem(road, view, 105, 5, fd), 1000);
    view.ThreeD = true;
    // 5 off on both axes lies inside the 3D tolerance of 6, though NearX and NearY still say 2. A
    // vertex hit answers 0, not its real distance.
    EXPECT_EQ(RoadDistFromItem(road, view, 105, 5, fd), 0);
    EXPECT_EQ(fd.Item, 1);
    EXPECT_EQ(fd.SelMode, 0);
    // The straight between the vertices.
    view.ThreeD = false;
    // Unlike a vertex, a straight answers its true distance: the point lies 1.5 beside the axis.
    EXPECT_NEAR(RoadDistFromItem(road, view, 50, 1.5, fd), 1.5, 1e-12);
    EXPECT_EQ(fd.SelMode2, 1);
    EXPECT_EQ(fd.Item, 1);
}

TEST(RoadPick, TwoVerticesInToleranceAndReclickingTheCurrentOne)
{
    TRoad road;
    Straight(road, {{0, 0}, {1.5, 0}, {100, 0}});
    TFakeView view;
    TFloatData fd;
    // DistFromItem reports the first in list order...
    EXPECT_EQ(RoadDistFromItem(road, view, 1.0, 0, fd), 0);
    EXPECT_EQ(fd.Item, 0);
    // ... SelectItemAt the nearer.
    EXPECT_FALSE(RoadSelectItemAt(road, view, 1.0, 0));
    EXPECT_EQ(view.State.Item, 1);
    EXPECT_EQ(view.State.Count, 3);
    // True needs the same road and the same vertex as before. (1.4, 0.1) again picks vertex 1,
    // while the next click moves to vertex 2 and so gives false.
    EXPECT_TRUE(RoadSelectItemAt(road, view, 1.4, 0.1));
    EXPECT_FALSE(RoadSelectItemAt(road, view, 100, 0.5));
    EXPECT_EQ(view.State.Item, 2);
}

TEST(RoadPick, NearARingCentreTheWholeRoad)
{
    TRoad road;
    TRoadEditState s;
    RoadPreCreate(s, RoadCircle, 0);
    std::string status;
    RoadPreInsert(road, s, 0, 0, true, status);
    RoadPreInsert(road, s, 30, 0, true, status);
    RoadPreDone(road, s, 0);
    road.GradeOptions.RoundAbout = true;
    road.GradeOptions.Center = {0, 0};
    TFakeView view;
    TFloatData fd;
    // The centre can be picked only while the handles are shown. With them on, the same click 2
    // away counts as a hit.
    EXPECT_GT(RoadDistFromItem(road, view, 2, 0, fd), 1000);
    view.Handles = true;
    EXPECT_EQ(RoadDistFromItem(road, view, 2, 0, fd), 0);
    // An index left from an earlier pick must not survive when the whole road is taken.
    view.State.Item = 3;
    EXPECT_FALSE(RoadSelectItemAt(road, view, 2, 0));
    EXPECT_EQ(view.State.Item, -1);
    EXPECT_EQ(view.Current, &road);
    // 3 away: not the centre.
    view.Handles = true;
    EXPECT_GT(RoadDistFromItem(road, view, 3, 0, fd), 1000);
}

TEST(RoadPick, StationsOfCodeElevenAndTwelveHaveHalfTheirSectionLine)
{
    TRoad road;
    Straight(road, {{0, 0}, {200, 0}});
    road.Options.DiaZoneWidthLeft = 20;
    road.Options.DiaZoneWidthRight = 20;
    road.AutoDiaPlace = false;
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    road.DiaPlaceList.clear();
    TDiaPlace* st = road.AddDiaPlace(100);
    ASSERT_NE(st, nullptr);
    // 15 m to the side of the station, on its section line.
    const double beside = DistanceFromDiaplaceLine(road, *st, 100.5, 15);
    // The section line crosses the axis at x = 100, so a point at 100.5 is 0.5 from it however far
    // to the side. The sign depends on the side, hence fabs.
    EXPECT_NEAR(std::fabs(beside), 0.5, 1e-9);
    for (int code : {11, 12}) {
        st->Code = code;
        st->IntermedX = st->X;
        st->IntermedY = st->Y;
        // Half of the 20 m zone is 10 m, so 15 m to the side is past the line's end and 8 m is
        // still on it.
        EXPECT_EQ(DistanceFromDiaplaceLine(road, *st, 100.5, 15), Undefined) << code;
        EXPECT_NEAR(std::fabs(DistanceFromDiaplaceLine(road, *st, 100.5, 8)), 0.5, 1e-9) << code;
    }
    // A dependent station without its main station has no line.
    st->Code = 0;
    st->Dependence = 2;
    EXPECT_EQ(DistanceFromDiaplaceLine(road, *st, 100.5, 8), Undefined);
}

TEST(RoadPick, StationNearestToAStationValue)
{
    TRoad road;
    Straight(road, {{0, 0}, {200, 0}});
    road.AutoDiaPlace = false;
    road.Calculate();
    // Emptied after the calculation, so that only the stations added below can answer.
    road.DiaPlaceList.clear();
    EXPECT_EQ(road.DiaplaceNearXth(10, 0), nullptr);
    for (double k : {0.0, 20.0, 40.0, 60.0})
        road.AddDiaPlace(k);
    // 33 is 7 from station 40 and 13 from station 20, so index 2 wins.
    EXPECT_EQ(road.DiaplaceNearXth(33, 0), road.iDiaPlace(2));
    EXPECT_EQ(road.DiaplaceNearXth(30, 0), road.iDiaPlace(1));  // equally near: the first
    // The second argument limits the reach: 60 is 6 away from 66, more than 5. With 0 there is no
    // limit and the same station is found.
    EXPECT_EQ(road.DiaplaceNearXth(66, 5), nullptr);
    EXPECT_EQ(road.DiaplaceNearXth(66, 0), road.iDiaPlace(3));
    TRoadEditState s;
    // SelMode 1 makes Item an index into the stations, so item 2 is the one at 40.
    s.SelMode = 1;
    s.Item = 2;
    double x, y;
    ASSERT_TRUE(RoadSubObjectCenter(road, s, x, y));
    EXPECT_NEAR(x, 40, 1e-9);
}

}  // namespace

// The station search of a pick skips far stations and carries the vertex
// found for one station into the next: on a curved road with many stations
// it must answer as asking every station from the road's start does.
TEST(RoadPick, StationPickAlongACurvedRoadAnswersAsEveryStationAskedFromTheStart)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 20261217, 40);
    road.Options.DiaZoneWidthLeft = 25;
    road.Options.DiaZoneWidthRight = 15;
    road.Calculate();
    ASSERT_TRUE(road.Calculated);
    ASSERT_GT(road.DiaPlaceList.size(), 100u);
    // Without lines beside the axis the stations' own search alone answers.
    road.ParLinesList.clear();
    TFakeView view;
    view.Vis.PolyLineVisible = false;
    // The first station in list order whose line or point is within the
    // tolerance, as the pick takes it.
    const auto expected = [&](double x, double y, double b) {
        for (int k = 0; k < static_cast<int>(road.DiaPlaceList.size()); ++k) {
            const TDiaPlace& st = *road.iDiaPlace(k);
            const double a = DistanceFromDiaplaceLine(road, st, x, y);
            // Undefined marks a station whose line does not reach the point, and has to be ruled
            // out before the size is compared.
            if (a != Undefined && std::fabs(a) < b)
                return std::pair{k, std::fabs(a)};
            if (std::fabs(x - st.X) < b && std::fabs(y - st.Y) < b)
                return std::pair{k, std::max(std::fabs(x - st.X), std::fabs(y - st.Y))};
        }
        return std::pair{-1, 0.0};
    };
    int checked = 0;
    // With 30 many stations are in reach at once, which tests that the first in list order is kept
    // and not the nearest.
    for (double b : {0.5, 4.0, 30.0}) {
        view.NearX = view.NearY = b;
        for (int k = 0; k < static_cast<int>(road.DiaPlaceList.size()); k += 7) {
            const TDiaPlace& st = *road.iDiaPlace(k);
            const TRealPoint l = st.LeftPoint(), r = st.RightPoint();
            // Beside the station, near its line's ends and just past them.
            for (const TRealPoint& p : {TRealPoint{st.X + 0.3, st.Y - 0.2}, l, r,
                                        TRealPoint{l.xi + (l.xi - st.X) * 0.05, l.yi + (l.yi - st.Y) * 0.05},
                                        TRealPoint{r.xi + 1.7, r.yi - 0.9}}) {
                const auto [station, distance] = expected(p.xi, p.yi, b);
                // Without a station in reach the pick may answer with another part of the road, so
                // there is nothing to compare.
                if (station < 0)
                    continue;
                TFloatData fd;
                view.State = {};
                const double got = RoadDistFromItem(road, view, p.xi, p.yi, fd);
                // Compared exactly: the shortcuts of the search may not alter even the last bit of
                // the distance.
                EXPECT_EQ(got, distance);
                EXPECT_EQ(fd.SelMode, 1);
                EXPECT_EQ(fd.Item, station) << "b " << b << " at station " << k;
                ++checked;
            }
        }
    }
    // Keeps the test from passing because nearly every point was skipped.
    EXPECT_GT(checked, 100);
}
