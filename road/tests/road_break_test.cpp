// Breaking a road at a section station: where the two roads end and start,
// the whole curve kept by both when the station lies in it, the separated
// start of a code-1 station, the new road set's name and the undo block.
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/kor_element.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace vialtro;

namespace {

struct TBreakPlan {
    // Copied by the member initializer, which runs before the constructor's body empties the
    // global registry.
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TRoad* Road = nullptr;
    TBreakPlan()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        // The registration must come before the project is made, because Plan() casts the
        // project's Horiz to THoriz without a check.
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Road = Plan().NewRoad(true);
        test_road::BuildAccuracyRoad(*Road, 20261230, 6);
        Road->Calculate();
    }
    ~TBreakPlan()
    {
        // The project goes first, so that it is destroyed under the registry it was made with.
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
};

double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x1 - x2, y1 - y2); }

}  // namespace

TEST(RoadBreak, StationOnAStraightEndsTheFirstRoadAndStartsTheSecondExactlyThere)
{
    // The two codes differ in where the second road starts: at the station for 0, a millimetre
    // before it for 1.
    for (const int code : {0, 1}) {
        SCOPED_TRACE(code);
        TBreakPlan p;
        TRoad& road = *p.Road;
        ASSERT_TRUE(road.Calculated);
        // The count and the length are taken now because BreakRoad shortens this same road.
        const int n = road.PICount();
        const double length = road.iPI(-1)->KKiloPos;
        // Halfway between the curves of vertices 2 and 3.
        const double s = (road.KorEndXth(2) + road.iPI(3)->Element(0)->Kilopos) / 2;
        TDiaPlace* station = road.AddDiaPlace(s);
        ASSERT_NE(station, nullptr);
        station->Code = code;
        // Copied before the break, so the checks below do not depend on what becomes of the
        // station.
        const double sx = station->X, sy = station->Y;
        const std::string name = road.GetRoadSet()->Name;

        TRoad* second = p.Plan().BreakRoad(road, *station);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(p.Plan().Count(), 2);
        // The first road keeps vertices 0, 1 and 2 and gets a new end. The second gets a new start
        // before vertices 3 to n - 1, which makes n - 3 + 1 = n - 2.
        EXPECT_EQ(road.PICount(), 4);
        EXPECT_EQ(second->PICount(), n - 2);
        // Compared exactly: the new end takes the station's coordinates themselves, not a point
        // worked out again from the chainage.
        EXPECT_EQ(road.iPI(-1)->X, sx);
        EXPECT_EQ(road.iPI(-1)->Y, sy);
        EXPECT_NEAR(road.iPI(-1)->KKiloPos, s, 1e-6);
        // With code 1 and a station at 100, the second road would start at kilometre value 99.999
        // and be 0.001 longer than the rest of the old road.
        const double gap = code == 1 ? 0.001 : 0.0;
        EXPECT_NEAR(Dist(second->iPI(0)->X, second->iPI(0)->Y, sx, sy), gap, 1e-9);
        EXPECT_NEAR(second->GetRoadSet()->Options.StartKilometer, s - gap, 1e-9);
        EXPECT_NEAR(second->iPI(-1)->KKiloPos, length - s + gap, 1e-6);
        EXPECT_EQ(second->GetRoadSet()->Name.substr(second->GetRoadSet()->Name.size() - 2), "_2");
        EXPECT_NE(second->RoadSetID, road.RoadSetID);
        EXPECT_TRUE(second->Calculated);
    }
}

TEST(RoadBreak, StationInsideACurveLeavesTheWholeCurveInBothRoads)
{
    TBreakPlan p;
    TRoad& road = *p.Road;
    const TRoadPI& curve = *road.iPI(3);
    const double groupStart = curve.Element(0)->Kilopos, groupEnd = road.KorEndXth(3);
    // Copied because curve refers to a vertex of the road that is about to be broken.
    const double cx = curve.X, cy = curve.Y;
    const int elements = curve.ElementCount();
    TDiaPlace* station = road.AddDiaPlace((groupStart + groupEnd) / 2);
    ASSERT_NE(station, nullptr);

    TRoad* second = p.Plan().BreakRoad(road, *station);
    ASSERT_NE(second, nullptr);
    // Vertices 0 to 3 stay, the curve's own among them, and a new end follows.
    ASSERT_EQ(road.PICount(), 5);
    EXPECT_EQ(road.iPI(3)->X, cx);
    EXPECT_EQ(road.iPI(3)->Y, cy);
    EXPECT_EQ(road.iPI(3)->ElementCount(), elements);
    // The same curve vertex is number 1 in the second road, after its new start.
    EXPECT_EQ(second->iPI(1)->X, cx);
    EXPECT_EQ(second->iPI(1)->Y, cy);
    // Each road runs 1 mm past the curve's end on its side.
    EXPECT_NEAR(road.iPI(-1)->KKiloPos, groupEnd + 0.001, 1e-6);
    EXPECT_NEAR(road.KorEndXth(3), groupEnd, 1e-6);
    EXPECT_NEAR(second->GetRoadSet()->Options.StartKilometer, groupStart - 0.001, 1e-9);
    // The second road's own chainage begins at 0, so the curve starts at 0.001 there;
    // StartKilometer carries the distance from the old start.
    EXPECT_NEAR(second->iPI(1)->Element(0)->Kilopos, 0.001, 1e-6);
}

TEST(RoadBreak, BreakIsOneUndoBlockThatGivesTheWholeRoadBack)
{
    TBreakPlan p;
    TRoad& road = *p.Road;
    const int n = road.PICount();
    const double length = road.iPI(-1)->KKiloPos;
    TDiaPlace* station = road.AddDiaPlace((road.KorEndXth(2) + road.iPI(3)->Element(0)->Kilopos) / 2);
    ASSERT_NE(station, nullptr);
    TUndo& undo = *p.Project->OrizUndo;
    ASSERT_NE(p.Plan().BreakRoad(road, *station), nullptr);
    // BreakRoad must close its block itself, or later changes would join the same undo step.
    EXPECT_FALSE(undo.StartedBlock());
    ASSERT_FALSE(undo.UndoCaptions().empty());
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Διάσπαση δρόμου"));
    undo.UndoAction();
    ASSERT_EQ(p.Plan().Count(), 1);
    // The road is fetched from the plan again, so the test does not rely on undo keeping the same
    // object behind the old reference.
    TRoad& back = *p.Plan().Road(0);
    EXPECT_EQ(back.PICount(), n);
    back.Calculate();
    EXPECT_NEAR(back.iPI(-1)->KKiloPos, length, 1e-6);
}

TEST(RoadBreak, StationAtAnEndOfTheRoadBreaksNothing)
{
    TBreakPlan p;
    TRoad& road = *p.Road;
    const int n = road.PICount();
    for (const double s : {0.0, road.iPI(-1)->KKiloPos}) {
        SCOPED_TRACE(s);
        // Stations can be added at both ends, so the refusal comes from BreakRoad and not from a
        // missing station.
        TDiaPlace* station = road.AddDiaPlace(s);
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(p.Plan().BreakRoad(road, *station), nullptr);
        EXPECT_EQ(road.PICount(), n);
        EXPECT_EQ(p.Plan().Count(), 1);
        // A refused break must leave no empty undo step behind.
        EXPECT_TRUE(p.Project->OrizUndo->UndoCaptions().empty());
    }
}
