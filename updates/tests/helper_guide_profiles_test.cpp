// The guide line of a helper road's profile from the heights of the
// secondary road and of the main road, the first grade line it proposes,
// the check of an existing one at the main road, the reference lines that
// are no design grade lines, and the mandatory point at the main road's
// edge.
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/lse_project_model.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"
#include "road/road_pi.h"
#include "updates/helper_guide_profiles.h"
#include "updates/tests/access_profile_roads.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

using namespace vialtro;

namespace {

using F = TConnectedQuarterRec;

// A main road along x at grade 100 with cross falls of -3 % on the left
// and -2 % on the right; a secondary road leaving it at 300 northwards,
// its grade rising 2 %; an entry helper road 5 m west of it, northwards
// from the main road, with stations at 0 (the main road), 5 (the main
// road's edge), 10 (the axis's start), 15, and 20, 30, 40 tied to the
// secondary road 5 m to its left with a 2 % fall to the right.
struct HelperGuideProfiles : ::testing::Test {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    TRoadServices SavedServices = RoadServices();
    std::unique_ptr<TProject> Project;
    TRoad* Main = nullptr;
    TRoad* Sec = nullptr;
    TRoad* Helper = nullptr;
    TIntersection* X = nullptr;
    TLse* Lse = nullptr;

    void SetUp() override
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        // Without an update hub another test left, which would follow the
        // roads calculated here.
        RoadServices().UpdateHub = nullptr;
        Project = std::make_unique<TProject>();
        Main = Road({{0, 0}, {600, 0}});
        Sec = Road({{300, 0}, {300, 200}});
        Helper = Road({{295, 0}, {295, 60}});
        X = test_access::PlaceAccess(*Project, Main, Sec, Helper);
        Stations({0, 5, 10, 15, 20, 30, 40});
    }
    void TearDown() override
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
        RoadServices() = SavedServices;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    TRoad* Road(std::initializer_list<std::pair<double, double>> points) { return test_access::Road(*Project, points); }
    // The helper road's stations and its profile's stations at them.
    void Stations(std::initializer_list<double> at)
    {
        Helper->DiaPlaceList.clear();
        Project->LseList.clear();
        auto model = std::make_unique<TLseProjectModel>(Project.get());
        model->SetRoadSetId(Helper->RoadSetID);
        Lse = model.get();
        Project->LseList.push_back(std::move(model));
        for (double x : at) {
            TDiaPlace* d = Helper->AddDiaPlace(x);
            ASSERT_NE(d, nullptr);
            d->IntermedX = d->X;
            d->IntermedY = d->Y;
            d->OdoEpiklLeft = 2.5;
            d->OdoEpiklRight = 2;
            if (x >= 20) {
                d->MainRoadId = Sec->RoadSetID;
                d->KPosofMain = x;
                d->DistFromMain = -5;
            }
            TSection* s = Lse->NewSection(-1);
            s->x = x;
        }
    }
    TMhkoLine* GuideLine() const
    {
        for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
            if (Lse->MLines[i]->Props.Name == TranslateText("Οδόστρωμα") + "_Guide")
                return Lse->MLines[i];
        return nullptr;
    }
    int GuideLines() const
    {
        int n = 0;
        for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
            n += Lse->MLines[i]->Props.Name.ends_with("_Guide");
        return n;
    }
    TPolyLine* Grade(const std::string& name)
    {
        TPolyLine* line = Lse->NewPLine();
        line->KoryfesProps.Name = name;
        line->Addpoint(-1, 0, 100);
        line->Addpoint(-1, 40, 100.3);
        line->CalcAllPIs();
        return line;
    }
};

}  // namespace

TEST_F(HelperGuideProfiles, GuideHeightsFromTheTiedStationsTheMainRoadsEdgeAndTheCornerAndNoneElsewhere)
{
    bool onStart = false;
    ASSERT_TRUE(X->HalfSecond(onStart));
    ASSERT_TRUE(onStart);
    bool created = false, incompatible = false;
    CreateHelperGuideProfiles(*X, X->InRoadId, created, incompatible);
    TMhkoLine* guide = GuideLine();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->Props.Color, 33023);
    ASSERT_EQ(guide->Points.Count(), 7);
    struct TRow {
        double y;
        bool valid;
    };
    const TRow expected[] = {
        {100, true},                  // the main-road end, on its axis
        {100 - 5 * 0.03, true},       // the edge, 5 m left of the main axis
        {100 - 4 * 0.03 - 3 * 0.025, true},  // the corner, 3 m left of the helper axis
        {-100, false},                // no guide height here
        {100.4 - 5 * 0.02, true},     // tied to the secondary road at 20
        {100.6 - 5 * 0.02, true},
        {100.8 - 5 * 0.02, true},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(guide->Points[i]->y, expected[i].y, 1e-9) << i;
        EXPECT_EQ(guide->Points[i]->Valid, expected[i].valid) << i;
    }
    // The line is rebuilt, not added again.
    CreateHelperGuideProfiles(*X, X->InRoadId, created, incompatible);
    EXPECT_EQ(GuideLines(), 1);
}

TEST_F(HelperGuideProfiles, FirstGradeLineOnlyWithFiveStationsAndNoDesignLineTheReferenceCopiesNotCounting)
{
    TPolyLine* round = Grade("Ring_Round");
    Grade("Leg_Leg");
    bool created = false, incompatible = false;
    CreateHelperGuideProfiles(*X, X->InRoadId, created, incompatible);
    EXPECT_TRUE(created);
    EXPECT_FALSE(incompatible);
    ASSERT_EQ(Lse->PLines.Count(), 3);
    TPolyLine* made = Lse->PLines[2];
    ASSERT_EQ(made->PIList.Count(), 4);
    EXPECT_EQ(Lse->CurrentPoly(), 2);
    EXPECT_NEAR(made->PIList[0]->x, 0, 1e-9);
    EXPECT_NEAR(made->PIList[0]->y, 100, 1e-9);
    // 5 m beyond the edge station's guide point on the line from the end.
    const double dy = -0.15, len = std::hypot(5.0, dy);
    EXPECT_NEAR(made->PIList[1]->x, 5 + 5 * 5 / len, 1e-9);
    EXPECT_NEAR(made->PIList[1]->y, 100 + dy + 5 * dy / len, 1e-9);
    EXPECT_NEAR(made->PIList[2]->x, 20, 1e-9);
    EXPECT_NEAR(made->PIList[2]->y, 100.3, 1e-9);
    EXPECT_NEAR(made->PIList[3]->x, 40, 1e-9);
    EXPECT_NEAR(made->PIList[3]->y, 100.7, 1e-9);
    // The reference copies stay; only design grade lines are deleted.
    EXPECT_TRUE(DeleteHelperGradeLines(*Project, Helper->RoadSetID));
    ASSERT_EQ(Lse->PLines.Count(), 2);
    EXPECT_EQ(Lse->PLines[0], round);
    EXPECT_FALSE(DeleteHelperGradeLines(*Project, Helper->RoadSetID));
    EXPECT_FALSE(DeleteHelperGradeLines(*Project, Sec->RoadSetID));

    // Four stations: the guide line, no grade line.
    Stations({0, 5, 10, 20});
    CreateHelperGuideProfiles(*X, X->InRoadId, created, incompatible);
    EXPECT_FALSE(created);
    EXPECT_NE(GuideLine(), nullptr);
    EXPECT_EQ(Lse->PLines.Count(), 0);
}

TEST_F(HelperGuideProfiles, DesignLineAtTheMainRoadWithinATenthOfTheGuideLineIsCompatible)
{
    for (auto [offset, compatible] : {std::pair{0.0, true}, {0.1, true}, {-0.1, true}, {0.11, false}, {-0.11, false}}) {
        SCOPED_TRACE(offset);
        Stations({0, 5, 10, 15, 20, 30, 40});
        TPolyLine* design = Grade("Design");
        design->PIList[0]->y = 100 + offset;
        bool created = true, incompatible = !compatible;
        CreateHelperGuideProfiles(*X, X->InRoadId, created, incompatible);
        EXPECT_FALSE(created);
        EXPECT_EQ(incompatible, !compatible);
        EXPECT_EQ(Lse->PLines.Count(), 1);
    }
}

TEST_F(HelperGuideProfiles, RingEdgePointTakesTheMainRoadsEdgeHeightAndItsGradeWithoutACrossFall)
{
    Grade("Design");
    bool created = false, incompatible = false;
    CreateHelperGuideProfiles(*X, X->InRoadId, created, incompatible);
    const auto mark = [&]() -> const TMandatoryPoint* {
        for (int64_t i = 0; i < Lse->MandatoryPoints.Count(); ++i)
            if (Lse->MandatoryPoints[i]->fCaption == TranslateText("Άκρο δακτυλίου"))
                return Lse->MandatoryPoints[i];
        return nullptr;
    };
    ASSERT_NE(mark(), nullptr);
    // The pavement corner 3 m right of the main axis, the deck corner 1 m
    // right of the helper axis at its station 2.
    EXPECT_NEAR(mark()->fX, 2, 1e-9);
    EXPECT_NEAR(mark()->fY, 100 - 3 * 0.02, 1e-9);
    EXPECT_NEAR(std::abs(mark()->fDistFromHorAxis), 1, 1e-9);
    // Renewed, not added; without the right cross fall the main road's
    // grade height.
    dynamic_cast<TDiagrammata&>(*Main->GetRoadSet()->Diagrammata).DeleteDiagram(4);
    CreateHelperGuideProfiles(*X, X->InRoadId, created, incompatible);
    EXPECT_EQ(Lse->MandatoryPoints.Count(), 1);
    ASSERT_NE(mark(), nullptr);
    EXPECT_NEAR(mark()->fY, 100, 1e-9);
}

TEST_F(HelperGuideProfiles, NothingWithoutAProfileOrAGradeDiagramOrWithOneStation)
{
    bool created = true, incompatible = true;
    CreateHelperGuideProfiles(*X, -1, created, incompatible);
    EXPECT_FALSE(created);
    EXPECT_FALSE(incompatible);
    Stations({0});
    CreateHelperGuideProfiles(*X, X->InRoadId, created, incompatible);
    EXPECT_EQ(GuideLine(), nullptr);
    Stations({0, 5, 10, 15, 20});
    dynamic_cast<TDiagrammata&>(*Sec->GetRoadSet()->Diagrammata).DeleteDiagram(0);
    CreateHelperGuideProfiles(*X, X->InRoadId, created, incompatible);
    EXPECT_EQ(GuideLine(), nullptr);
    EXPECT_EQ(Lse->PLines.Count(), 0);
}
