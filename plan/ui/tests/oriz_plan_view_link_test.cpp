// The plan window's link answered by a plan view: switches, the error
// marker, terrain values, the current terrain and owner names.
#include "plan/ui/oriz_plan_view_link.h"

#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"
#include "plan/terrain_set_view_settings.h"

#include "document/project.h"
#include "graphics/drawing.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"

#include "plan/terrain_set_view_settings.h"
#include "terrain/terrain_volume.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

// Gives the view a fixed set of roads, drawing and terrains through plain pointers. It owns none
// of them, so the objects behind the pointers are the test's to keep alive.
class TContents : public TPlanContents {
public:
    std::vector<TRoad*> Roads() const override { return RoadList; }
    TDrawing* Drawing() const override { return DrawingPtr; }
    TTerrainSet* TerrainSet() const override { return Set; }
    std::vector<TRoad*> RoadList;
    TDrawing* DrawingPtr = nullptr;
    TTerrainSet* Set = nullptr;
};

// Members are built in the order written: Project comes first because the others take its address.
// Link is last, so it is destroyed first, while the project and the view it was given still exist.
struct TLinked {
    TProject Project;
    TDrawing Drawing{&Project};
    TTerrainSet Terrains{&Project};
    TRoad Road{&Project};
    TGrxOriz* View = nullptr;
    std::unique_ptr<TOrizPlanViewLink> Link;
    TLinked()
    {
        auto contents = std::make_unique<TContents>();
        contents->RoadList = {&Road};
        contents->DrawingPtr = &Drawing;
        contents->Set = &Terrains;
        auto view = std::make_unique<TGrxOriz>(&Project, std::move(contents));
        // The raw pointer is taken before the move, since view is empty afterwards. From then on
        // the project's list holds the view and View only points at it.
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Link = std::make_unique<TOrizPlanViewLink>(Project, *View);
    }
};

TEST(OrizPlanViewLink, SwitchesAndTheErrorMarkerAreTheViewsOwn)
{
    TLinked l;
    EXPECT_FALSE(l.Link->ViewSwitch(TOrizSwitch::EktypSelectable));
    l.Link->SetViewSwitch(TOrizSwitch::EktypSelectable, true);
    EXPECT_TRUE(l.View->ViewVars.EktypSelectable);
    l.Link->SetViewSwitch(TOrizSwitch::DrawingVisible, false);
    EXPECT_FALSE(l.View->ViewVars.DrawingVisible);
    // The parcels work keeps its own switch.
    l.Link->SetViewSwitch(TOrizSwitch::ParcelsSelectable, true);
    // The write just above is accepted without an error but leaves no trace here: reading the
    // switch back still gives false.
    EXPECT_FALSE(l.Link->ViewSwitch(TOrizSwitch::ParcelsSelectable));
    l.Link->SetCurrentError(12, 34);
    EXPECT_EQ(l.View->CurrentError.X, 12);
    l.Link->SetCurrentError(NAN, NAN);
    EXPECT_TRUE(std::isnan(l.View->CurrentError.Y));
    EXPECT_EQ(l.Link->PlanRoads(), std::vector<TRoad*>{&l.Road});
    EXPECT_TRUE(l.Link->RoadVisible(0));
    l.View->RoadSettings(0)->Visible = false;
    EXPECT_FALSE(l.Link->RoadVisible(0));
    // Index 1 is past the single road in RoadList. An index out of range answers "not visible".
    EXPECT_FALSE(l.Link->RoadVisible(1));
    EXPECT_TRUE(l.Link->CurrentLayerVisible());
    l.View->DrawingLayerSettings(0)->Visible = false;
    EXPECT_FALSE(l.Link->CurrentLayerVisible());
}

TEST(OrizPlanViewLink, TerrainValuesAndStateFromTheViewsSettings)
{
    TLinked l;
    EXPECT_FALSE(l.Link->CurrentTerrain().Exists);
    TTerrain* t = l.Terrains.NewTerrain();
    l.Terrains.CurrentTerrain = t;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            TTerrainPoint& p = t->NewPoint();
            p.FX = 10 * i;
            p.FY = 10 * j;
            p.FZ = 100 + p.FX;
        }
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // Point indices run row by row, three to a row. For i = 1, j = 0 the cell has a = 1, b
            // = 2, c = 4, d = 5 and gives the triangles (1, 4, 5) and (1, 5, 2).
            const int32_t a = j * 3 + i, b = a + 1, c = a + 3, d = c + 1;
            t->NewTriangle().Points = {a, c, d};
            t->NewTriangle().Points = {a, d, b};
        }
    t->SetVertexOrder();
    t->LinkTriangles();
    t->LinkPointsToTriangles();
    t->CalculateExtents();
    const TOrizTerrainQuery q = l.Link->QueryTerrainSet(5, 7);
    EXPECT_EQ(q.Kind, 2);
    // The grid is the inclined plane Z = 100 + X, so X = 5 gives 105 whatever Y is.
    EXPECT_NEAR(q.Z, 105, 1e-9);
    EXPECT_EQ(l.Link->QueryTerrainSet(-5, 7).Kind, 0);
    // A calculated volume answers first: the prism under the point with its
    // two heights there, while its view settings show it.
    TTerrainVolume& volume = *l.Terrains.Volume;
    // The volume refers to the terrain by its index in the set, not by pointer. Its other surface
    // is the level plane at 300, which comes back below as Z2, against 105 on the ground.
    volume.GroundIndex1 = l.Terrains.GetTerrainIndex(t);
    volume.Plane.Mode = 2;
    volume.Plane.Z = 300;
    ASSERT_TRUE(volume.Calculate(l.Terrains));
    const TOrizTerrainQuery v = l.Link->QueryTerrainSet(5, 7);
    EXPECT_EQ(v.Kind, 1);
    EXPECT_NEAR(v.Z1, 105, 1e-9);
    EXPECT_NEAR(v.Z2, 300, 1e-9);
    EXPECT_GT(v.Volume, 0);
    // Hiding the volume needs no new calculation: the same point falls through to the terrain and
    // Kind goes from 1 to 2.
    l.View->ViewVars.TerrainSet->Volume.Visible = false;
    EXPECT_EQ(l.Link->QueryTerrainSet(5, 7).Kind, 2);
    l.View->ViewVars.TerrainSet->Volume.Visible = true;
    l.View->TerrainViewSettings(*t).Breaklines = false;
    const TOrizTerrainState s = l.Link->CurrentTerrain();
    EXPECT_TRUE(s.Exists);
    EXPECT_FALSE(s.Dem);
    EXPECT_TRUE(s.Triangles);
    EXPECT_FALSE(s.Breaklines);
    EXPECT_EQ(s.TerrainCount, 1);
    // Item 4 is the middle point of the 3 x 3 grid. The suffix carries its own leading space, so a
    // caller can append it directly; a road gets an empty string.
    EXPECT_EQ(l.Link->OwnerSuffix(t->ElementItem(TTerrainElementKind::tePoint, 4)), " [" + t->Name + "]");
    EXPECT_EQ(l.Link->OwnerSuffix(l.Road), "");
}

}  // namespace
