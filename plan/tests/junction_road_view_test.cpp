// The plan view's settings of a road that a junction makes.
#include "core/road_options.h"
#include "document/project.h"
#include "graphics/layer_view_vars.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vialtro;

// Checks which display settings the plan view gives to roads that a junction makes. Each test
// swaps the program-wide model registry for an empty one, registers the plan network and the plan
// view, and puts the old registry back at the end. The view has to be listed in the project before
// roads are made, because the settings are then read from it by the road's index in the plan.
TEST(JunctionRoadView, ANewDivergingRoadShowsItsCurveDetailsAndIsFilledAsItsMainRoad)
{
    TProjectModelRegistry saved = ProjectModelRegistry();
    ProjectModelRegistry() = TProjectModelRegistry();
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    // A fresh project for each value, so the new road's fill must follow its main road and cannot
    // be a fixed default.
    for (const bool filled : {false, true}) {
        TProject project;
        auto owned = std::make_unique<TGrxOriz>(&project);
        TGrxOriz* view = owned.get();
        project.ListOfGrx.push_back(std::move(owned));
        project.GrxInProject = view;
        auto& plan = static_cast<THoriz&>(*project.Horiz);
        // A straight main road of 1 km with a diverge at 300 on its right.
        TRoad* main = plan.NewRoad(true);
        TRoadOptions& o = main->Options;
        o.PlatosLeft = o.PlatosRight = 7.5;
        o.ErismaLeft = o.ErismaRight = 1.5;
        o.LeaLeft = o.LeaRight = 2.5;
        for (const double x : {0.0, 1000.0}) {
            TRoadPI* pi = main->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        main->Calculate();
        view->RoadSettings(0)->RoadFilled = filled;
        // The main road starts without curve details, so the new road cannot have got them by
        // copying.
        ASSERT_FALSE(view->RoadSettings(0)->KorDetail);
        TInterchange* inter = plan.NewInterchange();
        inter->MainRoadId = main->RoadSetID;
        inter->DivergeRec = TDivergeRec();
        inter->DivergeRec.SrcSide = 1;
        inter->DivergeRec.Xth = 300;
        // Called once the main road, the side and the station of 300 are set, and before the road
        // itself is made.
        inter->CalcDstApoklisi();
        TRoad* road = plan.NewDivergeRoad(*inter, Undefined, false, false, false, false);
        ASSERT_NE(road, nullptr);
        const TRoadLayerViewVars* settings = view->RoadSettings(plan.IndexOfRoad(road));
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->KorDetail);
        EXPECT_EQ(settings->RoadFilled, filled);
        // Making the new road must not change the settings of the road it leaves.
        EXPECT_FALSE(view->RoadSettings(0)->KorDetail);
    }
    ProjectModelRegistry() = saved;
}

TEST(JunctionRoadView, AnAccessHelperRoadHidesItsDeckEdgesAndVertexPolygonAndShowsItsSectionLines)
{
    TProjectModelRegistry saved = ProjectModelRegistry();
    ProjectModelRegistry() = TProjectModelRegistry();
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    {
        TProject project;
        auto owned = std::make_unique<TGrxOriz>(&project);
        TGrxOriz* view = owned.get();
        project.ListOfGrx.push_back(std::move(owned));
        project.GrxInProject = view;
        auto& plan = static_cast<THoriz&>(*project.Horiz);
        // An ordinary road beside the helper, to show that the hook changes only the road it is
        // given.
        TRoad* other = plan.NewRoad(true);
        TRoad* helper = plan.NewRoad(true);
        // The hook is a replaceable service, so its presence is checked before it is called.
        ASSERT_TRUE(RoadServices().HelperRoadViewSettings);
        RoadServices().HelperRoadViewSettings(*helper);
        const TRoadLayerViewVars* h = view->RoadSettings(plan.IndexOfRoad(helper));
        ASSERT_NE(h, nullptr);
        EXPECT_FALSE(h->KatastrVisible);
        EXPECT_FALSE(h->PolyLineVisible);
        EXPECT_TRUE(h->SecLinesVisible);
        const TRoadLayerViewVars* o = view->RoadSettings(plan.IndexOfRoad(other));
        // The opposite values here show that hidden edges and polygon are the helper's own
        // settings and not the view's defaults.
        EXPECT_TRUE(o->KatastrVisible);
        EXPECT_TRUE(o->PolyLineVisible);
    }
    ProjectModelRegistry() = saved;
}
