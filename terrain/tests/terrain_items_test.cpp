// The plan-view items of terrain elements: snapping to points and edges,
// distances, boxes, selection through the view and names.
#include "terrain_plan_draw_support.h"
#include "terrain_test_support.h"

#include "terrain/terrain_items.h"

#include "document/project.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vialtro;
using namespace vialtro::terrain_test;
using Kind = TTerrainElementKind;

namespace {

// A terrain of the project, shown in the project's current view.
struct TFixture {
    TProject Project;
    TTerrainTestView* View;
    std::unique_ptr<TTerrain> Terrain;
    TFixture()
    {
        auto v = std::make_unique<TTerrainTestView>(&Project);
        View = v.get();
        Project.ListOfGrx.push_back(std::move(v));
        Project.GrxInProject = View;
        Terrain = std::make_unique<TTerrain>(nullptr);
        Terrain->Owner = &Project;
        Terrain->CurrentLayer = Terrain->NewLayer();
        AddPoints(*Terrain, {{0, 0, 10}, {10, 0, 11}, {0, 10, 12}, {10, 10, 13}});
        AddTriangles(*Terrain, {{0, 1, 2}, {1, 3, 2}});
        Relink(*Terrain);
        View->Show(*Terrain);
        View->MouseSnapNearX = View->MouseClickNearX = 1;
    }
    TTerrainElementItem& Item(Kind k, int32_t i) { return Terrain->ElementItem(k, i); }
};

}  // namespace

TEST(TerrainItems, PointsSnapWith155AndEdgesWith156OnTheirLine)
{
    TFixture f;
    double x = 0, y = 0;
    int code = SnapNone;
    EXPECT_DOUBLE_EQ(f.Item(Kind::tePoint, 1).SnapOnItem(10.4, 0.7, x, y, code), 0.7);
    EXPECT_EQ(code, SnapTerrainPoint);
    EXPECT_EQ(code, 155);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
    // Beyond the tolerance nothing changes.
    code = SnapNone;
    EXPECT_EQ(f.Item(Kind::tePoint, 1).SnapOnItem(12, 0, x, y, code), Undefined);
    EXPECT_EQ(code, SnapNone);
    // The edge from point 0 to point 1 (y = 0): the foot may lie beyond its end.
    const int32_t e = f.Terrain->GetEdge(0, 1);
    ASSERT_GE(e, 0);
    EXPECT_DOUBLE_EQ(f.Item(Kind::teEdge, e).SnapOnItem(12, 0.5, x, y, code), 0.5);
    EXPECT_EQ(code, 156);
    EXPECT_DOUBLE_EQ(x, 12);
    EXPECT_DOUBLE_EQ(y, 0);
    // Triangles and lines give no snap.
    code = SnapNone;
    EXPECT_EQ(f.Item(Kind::teTriangle, 0).SnapOnItem(1, 1, x, y, code), Undefined);
    EXPECT_EQ(code, SnapNone);
}

TEST(TerrainItems, DistancesAndBoxesByKind)
{
    TFixture f;
    TFloatData fd;
    // A point measures by the larger coordinate difference.
    EXPECT_EQ(f.Item(Kind::tePoint, 0).DistFromItem(3, 4, fd), 4);
    EXPECT_EQ(f.Item(Kind::teTriangle, 0).DistFromItem(2, 2, fd), 0);
    EXPECT_EQ(f.Item(Kind::teTriangle, 0).DistFromItem(9, 9, fd), std::numeric_limits<double>::max());
    EXPECT_TRUE(f.Item(Kind::tePoint, 3).IsItemInBox(10, 10, 10, 10, false));
    EXPECT_FALSE(f.Item(Kind::teTriangle, 0).IsItemInBox(-100, -100, 100, 100, true));
    EXPECT_EQ(f.Item(Kind::teTriangle, 1).GetminX(), 0);
    EXPECT_EQ(f.Item(Kind::teTriangle, 1).GetmaxY(), 10);
    // An index outside its list answers as an empty item.
    TTerrainElementItem& gone = f.Item(Kind::tePoint, 99);
    EXPECT_FALSE(gone.Valid());
    EXPECT_EQ(gone.DistFromItem(0, 0, fd), Undefined);
    EXPECT_GT(gone.GetminX(), gone.GetmaxX());
    // One item per element, at a stable address.
    EXPECT_EQ(&f.Item(Kind::tePoint, 0), &f.Item(Kind::tePoint, 0));
}

TEST(TerrainItems, SelectionLivesInTheElementFlagsAndMakesThePointCurrent)
{
    TFixture f;
    TTerrainElementItem& p = f.Item(Kind::tePoint, 2);
    p.SelectItemAt(0, 10);
    EXPECT_TRUE(f.Terrain->PointList[2].GetSelected());
    EXPECT_EQ(f.View->CurrentItem(), &p);
    EXPECT_EQ(f.View->CurrentData.Item, 2);
    EXPECT_EQ(f.View->CurrentData.Count, 4);
    ASSERT_EQ(f.View->SelectedCount(), 1);
    p.DeselectItem();
    EXPECT_FALSE(f.Terrain->PointList[2].GetSelected());
}

TEST(TerrainItems, LineSelectionTakesTheNearestVertexOrTheEndOfTheNearestSegment)
{
    TFixture f;
    TTerrainLine& l = f.Terrain->NewLine(pobPerimeter);
    l.POBPointList = {0, 1, 3, 2};
    TTerrainElementItem& item = f.Item(Kind::teLine, 0);
    item.SelectItemAt(10.2, 9.9);
    EXPECT_EQ(f.View->CurrentData.Item, 2);
    EXPECT_TRUE(f.View->CurrentData.Wrap);
    // On the closing segment (point 2 back to point 0): its end vertex 0.
    item.SelectItemAt(0.1, 5);
    EXPECT_EQ(f.View->CurrentData.Item, 0);
    TFloatData fd;
    EXPECT_DOUBLE_EQ(item.DistFromItem(0.1, 5, fd), 0.1);
    EXPECT_EQ(item.DistFromItem(5, 5, fd), 1e100);
    EXPECT_TRUE(item.IsItemInBox(0, 0, 10, 10, false));
    EXPECT_FALSE(item.IsItemInBox(0, 0, 9, 10, true));
}

TEST(TerrainItems, LineVertexDistanceIsTheLargerCoordinateDifference)
{
    TFixture f;
    TTerrainLine& l = f.Terrain->NewLine(pobBreakline);
    l.POBPointList = {0, 1};
    TTerrainElementItem& item = f.Item(Kind::teLine, 0);
    TFloatData fd;
    // 1.03 away from point 1 in the plane, but 0.9 by the larger difference;
    // the foot on the segment lies beyond its end.
    EXPECT_DOUBLE_EQ(item.DistFromItem(10.5, 0.9, fd), 0.9);
    // A vertex hit: picking it again answers true.
    item.SelectItemAt(10.5, 0.9);
    EXPECT_EQ(f.View->CurrentData.Item, 1);
    EXPECT_TRUE(item.SelectItemAt(10.5, 0.9));
}

TEST(TerrainItems, LineSubObjectCentreIsTheCurrentVertex)
{
    TFixture f;
    TTerrainLine& l = f.Terrain->NewLine(pobPerimeter);
    l.POBPointList = {0, 1, 3};
    TTerrainElementItem& item = f.Item(Kind::teLine, 0);
    double x = -1, y = -1;
    f.View->CurrentData.Item = -1;
    EXPECT_FALSE(item.GetSubObjectCenter(x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    item.SelectItemAt(10.1, 9.8);
    ASSERT_EQ(f.View->CurrentData.Item, 2);
    EXPECT_TRUE(item.GetSubObjectCenter(x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    // A point is its own centre.
    EXPECT_FALSE(f.Item(Kind::tePoint, 1).GetSubObjectCenter(x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
}

TEST(TerrainItems, NamesAndIdentifiers)
{
    TFixture f;
    f.Terrain->PointList[0].FName = "Σ1";
    TTerrainLine& b = f.Terrain->NewLine(pobBreakline);
    b.POBPointList = {0, 3};
    EXPECT_EQ(f.Item(Kind::tePoint, 0).ObjectName(true, {}), "Σημεία εδάφους");
    EXPECT_EQ(f.Item(Kind::teTriangle, 0).ObjectName(false, {}), "Τρίγωνο εδάφους");
    EXPECT_EQ(f.Item(Kind::teLine, 0).ObjectName(false, {}), "Γραμμή αλλαγής κλίσης");
    EXPECT_EQ(f.Item(Kind::teLine, 0).ObjectName(true, {}), "Γραμμές αλλαγής κλίσης");
    EXPECT_EQ(f.Item(Kind::tePoint, 0).ObjectIdentifier(), "Terrain point");
    EXPECT_EQ(f.Item(Kind::teLine, 0).ObjectIdentifier(), "Terrain line");
}

// A point keeps one item: asked for before its point existed, while the
// points grow, and after; a selection made through one is seen through the
// other.
TEST(TerrainItems, APointHasOneItemWhicheverWayItWasFirstAskedFor)
{
    TFixture f;
    TTerrainElementItem* early = &f.Item(Kind::tePoint, 5);
    TTerrainElementItem* first = &f.Item(Kind::tePoint, 0);
    EXPECT_EQ(&f.Item(Kind::tePoint, 0), first);
    AddPoints(*f.Terrain, {{20, 0, 1}, {20, 10, 2}, {30, 0, 3}});
    EXPECT_EQ(&f.Item(Kind::tePoint, 5), early);
    EXPECT_EQ(&f.Item(Kind::tePoint, 0), first);
    EXPECT_EQ(f.Item(Kind::tePoint, 5).Index, 5);
    early->SetSelected(true);
    EXPECT_TRUE(f.Item(Kind::tePoint, 5).GetSelected());
    EXPECT_NE(&f.Item(Kind::tePoint, 6), early);
    EXPECT_NE(&f.Item(Kind::teTriangle, 0), static_cast<TTerrainElementItem*>(first));
}
