// The diagrams an interchange writes on its roads: the main road's cross
// slope carried onto the diverging road, and the gore's widths.
#include "diagrams/model/interchange_diagrams.h"

#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

struct TJunction {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TRoad* Main = nullptr;
    TRoad* Diverge = nullptr;
    TInterchange* Inter = nullptr;

    TJunction()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
        Main = Straight(plan, 0);
        Diverge = Straight(plan, 100);
        Inter = plan.NewInterchange();
        Inter->MainRoadId = Main->RoadSetID;
        Inter->DivergeRoadId = Diverge->RoadSetID;
        Inter->Calculated = true;
        TDivergeRec& r = Inter->DivergeRec;
        r.Xth = 300;
        r.SrcSide = 1;
        r.DstSide = 1;
        r.DstApoklisi = true;
        r.DstInversed = false;
        r.UseEgg = false;
        r.D1Length = 10;
    }
    ~TJunction()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    static TRoad* Straight(THoriz& plan, double y)
    {
        TRoad* road = plan.NewRoad(true);
        for (const double x : {0.0, 1000.0}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        return road;
    }
    TDiagramma& Diagram(TRoad& road, int code, std::vector<std::pair<double, double>> points)
    {
        TDiagrammata* set = RoadDiagrams(road);
        EXPECT_NE(set, nullptr);
        TDiagramma& d = set->ReNewDiagramma(code, "d");
        for (const auto& [x, y] : points)
            d.NewPoint(x, y);
        return d;
    }
};

TEST(InterchangeDiagrams, CrossSlopeOfTheMainRoadIsCarriedOntoTheDivergingRoad)
{
    TJunction j;
    // The main road's right cross slope: -2.5 at 300, -3 at 310.
    j.Diagram(*j.Main, 4, {{0, -2.5}, {300, -2.5}, {310, -3}, {1000, -3}});
    TDiagramma& right = j.Diagram(*j.Diverge, 4, {{0, 1}, {20, 1}, {40, -6}, {1000, -6}});
    TDiagramma& left = j.Diagram(*j.Diverge, -4, {{0, 1}, {20, 1}, {40, -6}, {1000, -6}});
    SyncEpiklDiagrams(*j.Inter);
    // Unchanged on the right: first point the value at the station, second
    // the one at the end of the common length.
    EXPECT_DOUBLE_EQ(right.iPoint(0)->Y, -2.5);
    EXPECT_DOUBLE_EQ(right.iPoint(1)->Y, -3);
    EXPECT_DOUBLE_EQ(right.iPoint(1)->X, 20);
    // Negated on the left, where the third point has the other sign: the
    // second point moves to the slope's zero crossing, 2.5 / 8.5 of 40 m.
    EXPECT_DOUBLE_EQ(left.iPoint(0)->Y, 2.5);
    EXPECT_DOUBLE_EQ(left.iPoint(1)->Y, 0);
    EXPECT_DOUBLE_EQ(left.iPoint(1)->X, 2.5 * 40 / 8.5);
    EXPECT_DOUBLE_EQ(left.iPoint(2)->Y, -6);
}

TEST(InterchangeDiagrams, DivergingRoadEndingAtTheJunctionTakesTheSlopeOnItsLastPoints)
{
    TJunction j;
    TDivergeRec& r = j.Inter->DivergeRec;
    r.DstInversed = true;
    r.UseEgg = true;
    j.Diagram(*j.Main, 4, {{0, -2.5}, {300, -2.5}, {310, -3}, {1000, -3}});
    TDiagramma& right = j.Diagram(*j.Diverge, 4, {{0, -6}, {940, -1}, {960, -1}, {980, -1}, {1000, -1}});
    // Too few points for an egg group: left as it is.
    TDiagramma& left = j.Diagram(*j.Diverge, -4, {{0, 1}, {500, 1}, {1000, 1}});
    SyncEpiklDiagrams(*j.Inter);
    const std::vector<double> expected = {-6, -3, -3, -3, -2.5};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(right.iPoint(i)->Y, expected[static_cast<size_t>(i)]) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(left.iPoint(i)->Y, 1) << i;

    // Nothing at all before the diverging road is calculated.
    right.Point(4)->Y = 7;
    j.Diverge->Calculated = false;
    SyncEpiklDiagrams(*j.Inter);
    EXPECT_DOUBLE_EQ(right.iPoint(4)->Y, 7);
}

TEST(InterchangeDiagrams, RoadSetSyncReachesOnlyCalculatedInterchangesOfThatRoadSet)
{
    TJunction j;
    THoriz& plan = static_cast<THoriz&>(*j.Project->Horiz);
    j.Diagram(*j.Main, 4, {{0, -2.5}, {300, -2.5}, {310, -3}, {1000, -3}});
    TDiagramma& right = j.Diagram(*j.Diverge, 4, {{0, 1}, {20, 1}, {40, -6}, {1000, -6}});
    // Another road set: nothing changes.
    SyncEpiklDiagramOnInterchange(plan, j.Main->RoadSetID + j.Diverge->RoadSetID + 1);
    EXPECT_DOUBLE_EQ(right.iPoint(0)->Y, 1);
    // Not calculated: nothing.
    j.Inter->Calculated = false;
    SyncEpiklDiagramOnInterchange(plan, j.Main->RoadSetID);
    EXPECT_DOUBLE_EQ(right.iPoint(0)->Y, 1);
    // By the main road's and by the diverging road's road set.
    j.Inter->Calculated = true;
    SyncEpiklDiagramOnInterchange(plan, j.Main->RoadSetID);
    EXPECT_DOUBLE_EQ(right.iPoint(0)->Y, -2.5);
    right.Point(0)->Y = 1;
    SyncEpiklDiagramOnInterchange(plan, j.Diverge->RoadSetID);
    EXPECT_DOUBLE_EQ(right.iPoint(0)->Y, -2.5);
}

TEST(InterchangeDiagrams, GoreWidthsReplaceTheDiagramPointsBetweenTheStations)
{
    TJunction j;
    // A gore centre line leaving (100, -5) eastwards, away from the axis.
    j.Inter->FillKloth(100, -5, 300, -5, 100, 0, 150, true);
    j.Main->DiaPlaceList.clear();
    for (const double s : {105.0, 120.0, 150.0, 200.0, 250.0}) {
        TDiaPlace* d = j.Main->NewDiaPlace();
        d->KiloPos = s;
    }
    TDiagramma& G = j.Diagram(*j.Main, 2, {{0, 3.5}, {130, 9}, {1000, 3.5}});
    FillDiagramFromZebra(*j.Inter, G, *j.Main, 110, 210);
    std::vector<double> stations;
    for (const auto& p : G.Points())
        stations.push_back(p.X);
    EXPECT_EQ(stations, (std::vector<double>{0, 120, 150, 200, 1000}));
    for (int i = 1; i <= 3; ++i) {
        double x = 0, y = 0;
        ASSERT_TRUE(j.Inter->ZebraKlothXYAtXth(*j.Main, G.iPoint(i)->X, x, y));
        EXPECT_NEAR(G.iPoint(i)->Y, std::fabs(y), 1e-6) << i;
    }
}

TEST(InterchangeDiagrams, RecutReplacesOnlyTheDueInterchangesLaneLine)
{
    TJunction j;
    TDivergeRec& r = j.Inter->DivergeRec;
    r.SrcRoadLane = 3.75;
    r.DecelerationLength = 150;
    r.TransLength = 60;
    r.OdoCrossX = 420;
    r.OdoCrossY = 5;
    r.KatCrossX = 450;
    r.KatCrossY = 8;
    auto lane = [&](double a, double b) {
        TParLine* line = j.Main->NewParLine(42);
        line->Xth1 = a;
        line->Xth2 = b;
        for (const double x : {a, b})
            line->NewPoint()->_SetXth(x);
        return line;
    };
    // The lane of the previous calculation, and the lane of another
    // interchange further on that is not due.
    lane(100, 300);
    const TParLine* kept = lane(700, 910);
    TInterchange& other = *static_cast<THoriz&>(*j.Project->Horiz).NewInterchange();
    other.MainRoadId = j.Main->RoadSetID;
    other.Calculated = true;
    other.DivergeRec.Xth = 910;
    j.Inter->SetDoCutParlines(true);
    CutInterchangesParLines(static_cast<THoriz&>(*j.Project->Horiz));
    std::vector<std::pair<double, double>> spans;
    for (const auto& line : j.Main->ParLinesList)
        if (line->ID == 42)
            spans.emplace_back(line->Xth1, line->Xth2);
    EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{700, 910}, {90, 300}}));
    EXPECT_EQ(j.Main->ParLineByID(42), kept);
    EXPECT_FALSE(j.Inter->fDoCutParLines);
    EXPECT_EQ(j.Main->ParLinesList.back()->_LType, 2);
}

}  // namespace
