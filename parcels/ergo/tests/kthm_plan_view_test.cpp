// The plan view of a parcels work: two roads, twenty parcels, their zones,
// burden zones and axes, the computed parts and the vertex numbers and
// names, drawn offscreen against a committed picture.
#include "drawing_test_support.h"

#include "core/message_box.h"
#include "core/program_globals.h"
#include "document/project.h"
#include "document/project_models.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "parcels/ergo/kthm_ergo.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/terrain_start.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::parcels;
using polyra::testing::MatchesGolden;

namespace {

// Adds one outline of four corners, from (x1, y1) through (x2, y1) and (x2, y2) to (x1, y2). The
// first corner is not repeated at the end.
void Rect(TKthmPolygon& Item, double x1, double y1, double x2, double y2)
{
    TVertexList* l = Item.PolySet()->NewLine(true);
    for (const TVector2& p : {TVector2{x1, y1}, TVector2{x2, y1}, TVector2{x2, y2}, TVector2{x1, y2}})
        l->AddAfterLast(p);
    // The corners went straight into the vertex list, so the item has to be told that its limits
    // are out of date.
    Item.SetLimitsInvalidated(true);
}

// Builds a road from just two points, and calculates it only once both have their coordinates.
TRoad* StraightRoad(THoriz& Plan, TVector2 From, TVector2 To)
{
    TRoad* road = Plan.NewRoad(true);
    for (const TVector2& p : {From, To}) {
        TRoadPI* pi = road->NewPI();
        pi->X = p.X;
        pi->Y = p.Y;
    }
    road->Calculate();
    return road;
}

}  // namespace

TEST(KthmPlanView, TwoRoadsTwentyParcelsZonesPartsAndLabels)
{
    BuildGammaTable();
    LoadMarkerImages();
    CreateLineTypes();
    // Answers every message with mrOk, so no step of the test waits for a user. The previous
    // handler is kept and put back at the end.
    const TMessageBoxHandler boxes = SetMessageBoxHandler([](const TMessageRequest&) { return mrOk; });
    // A copy of the registry, taken before it is emptied, so that the project below sees only the
    // models registered here.
    TProjectModelRegistry saved = ProjectModelRegistry();
    ProjectModelRegistry() = TProjectModelRegistry();
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
    RegisterParcelsWork(ProjectModelRegistry());
    {
        // The inner block destroys the project before the registry is restored and the line types
        // and marker images are freed.
        TProject project;
        auto& plan = static_cast<THoriz&>(*project.Horiz);
        auto& work = dynamic_cast<TKthmErgo&>(*project.KthmErgo);
        // An east road along y = 0 and a north road along x = 260.
        TRoad* east = StraightRoad(plan, {0, 0}, {200, 0});
        TRoad* north = StraightRoad(plan, {260, 20}, {260, 200});
        TApal* z1 = work.NewApal(TApalLevel::apalUser);
        Rect(*z1, 0, -15, 200, 15);
        z1->SetRoads({east->RoadSetID});
        z1->SetMaxLamda(20);
        TApal* z2 = work.NewApal(TApalLevel::apalUser);
        Rect(*z2, 245, 20, 275, 200);
        z2->SetRoads({north->RoadSetID});
        z2->SetMaxLamda(20);
        Rect(*work.NewOldRoad(), 0, -3, 200, 3);
        // Ten parcels on each side of the east road, then four by the
        // north road in place of some.
        for (int i = 0; i < 10; ++i) {
            // The zone reaches y = 15, so it cuts each northern parcel (y 5 to 45) into a strip 10
            // deep inside and 30 outside.
            Rect(*work.NewKthma(true), 20.0 * i, 5, 20.0 * i + 20, 45);
            if (i < 6)
                Rect(*work.NewKthma(true), 20.0 * i, -45, 20.0 * i + 20, -5);
        }
        // These span x 235 to 285 across a zone from 245 to 275, which leaves a strip 10 wide on
        // either side.
        for (int i = 0; i < 4; ++i)
            Rect(*work.NewKthma(true), 235, 30.0 + 40 * i, 285, 70.0 + 40 * i);
        // 10 north of the east road, 6 south of it and 4 by the north road.
        ASSERT_EQ(work.KthmaCount(), 20);
        ASSERT_TRUE(work.CalcEpiv());
        ASSERT_TRUE(work.CalcKthmParts());
        work.CalcKthmNamePositions();
        work.ViewOptions.KthmataRemVisible = true;

        auto* view = dynamic_cast<TGrxOriz*>(project.FindOrCreateGrxOriz());
        ASSERT_NE(view, nullptr);
        project.GrxInProject = view;
        view->CreateDemonstrationContext(640, 480);
        polyra::vcSetContext(view->ContextD.get());
        view->ViewVars.RulersVisible = false;
        view->ViewVars.ScrollBarsVisible = false;
        view->ZoomExtents();
        // A margin around the fitted extents.
        view->ViewScaleX *= 0.85;
        // Both axes shrink by the same factor, which keeps the proportions, and ChangeWorld
        // follows once both are set.
        view->ViewScaleY *= 0.85;
        view->ChangeWorld();
        view->RenderScene();
        EXPECT_TRUE(MatchesGolden(*view->ContextD->Surface, "parcels_plan_view"));
        // Clears the current context while the view that owns it is still alive.
        polyra::vcSetContext(nullptr);
    }
    ProjectModelRegistry() = saved;
    SetMessageBoxHandler(boxes);
    FreeLineTypes();
    FreeMarkerImages();
}
