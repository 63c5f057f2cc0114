#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"

#include "terrain_test_support.h"

#include "geometry/uniform_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

void Named(TTerrain& t, int32_t i, const std::string& name) { t.PointList[static_cast<size_t>(i)].FName = name; }

}  // namespace

TEST(TerrainMerge, CoincidentPointsFuseAndTheRestAreAppended)
{
    TTerrain a(nullptr), b(nullptr);
    a.Settings.PointNaming = b.Settings.PointNaming = false;
    a.CurrentLayer = a.NewLayer();
    b.CurrentLayer = b.NewLayer();
    b.CurrentLayer->Name = "Other";
    AddPoints(a, {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}});
    AddTriangles(a, {{0, 2, 1}});
    Relink(a);
    AddPoints(b, {{10.0005, 0, 7}, {10, 10, 8}, {0, 10.0004, 9}});
    AddTriangles(b, {{0, 2, 1}});
    TTerrainLine& l = b.NewLine(pobBreakline);
    l.POBPointList = {0, 1};
    Relink(b);
    a.MergeWith(b);
    ASSERT_EQ(a.PointCount(), 4) << "two fused points, one appended";
    EXPECT_EQ(a.PointList[1].FZ, 7) << "mzReplace takes the other elevation";
    EXPECT_EQ(a.PointList[3].FX, 10);
    EXPECT_EQ(a.PointList[3].FLayer->Name, "Other") << "an appended point keeps its layer by name";
    ASSERT_EQ(a.TriangleCount(), 2);
    EXPECT_TRUE(a.TriangleList[1].SameVertices(1, 2, 3));
    EXPECT_EQ(a.TriangleLineCount(), 5) << "the merged triangles share their diagonal";
    EXPECT_TRUE(LinksConsistent(a));
    ASSERT_EQ(a.POBCount(), 1);
    EXPECT_EQ(a.POBList[0].POBPointList, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(a.PointList[3].GetPOBLine(a), 0);
}

TEST(TerrainMerge, ElevationAndNamePolicies)
{
    struct Case {
        TTerrainMergePointName name;
        TTerrainMergePointZ z;
        std::string n1, n2;
        double z1, z2;
        std::string name_after;
        double z_after;
    } cases[] = {
        {TTerrainMergePointName::mnKeep, TTerrainMergePointZ::mzReplaceOnZeroOrSelect, "A", "B", 100.1, 100.25, "A", 100.25},
        {TTerrainMergePointName::mnReplace, TTerrainMergePointZ::mzReplaceOnZeroOrSelect, "A", "B", 0, 100.25, "B", 100.25},
        {TTerrainMergePointName::mnReplaceOnEmpty, TTerrainMergePointZ::mzReplaceOnZeroOrSelect, "A", "B", 100.25, 100.1, "A", 100.25},
        {TTerrainMergePointName::mnReplaceOnEmpty, TTerrainMergePointZ::mzReplaceOnZeroOrSelect, "", "B", 100, 105.5, "B", 100},
        {TTerrainMergePointName::mnReplaceOnEmptyOrConcatenate, TTerrainMergePointZ::mzKeep, "A", "B", 1, 2, "A (B)", 1},
        {TTerrainMergePointName::mnReplaceOnEmptyOrConcatenate, TTerrainMergePointZ::mzReplaceOnZero, "", "B", 1, 2, "B", 1},
        {TTerrainMergePointName::mnReplace, TTerrainMergePointZ::mzReplaceOnZero, "A", "B", 0, 2, "B", 2},
    };
    for (const Case& c : cases) {
        TTerrain a(nullptr), b(nullptr);
        a.Settings.PointNaming = b.Settings.PointNaming = false;
        AddPoints(a, {{5, 5, c.z1}});
        AddPoints(b, {{5.0003, 5, c.z2}});
        Named(a, 0, c.n1);
        Named(b, 0, c.n2);
        a.MergePointName = c.name;
        a.MergePointZ = c.z;
        a.MergeWith(b);
        ASSERT_EQ(a.PointCount(), 1);
        EXPECT_EQ(a.PointList[0].FName, c.name_after) << c.n1 << " " << c.n2;
        EXPECT_EQ(a.PointList[0].FZ, c.z_after) << c.z1 << " " << c.z2;
    }
}

TEST(TerrainMerge, TwoEmptyTerrainsChangeNothing)
{
    TTerrain a(nullptr), b(nullptr);
    a.UpdateStreams2 = false;
    a.MergeWith(b);
    EXPECT_EQ(a.PointCount(), 0);
    EXPECT_FALSE(a.UpdateStreams2);
}

// Points closer than 0.001 on either side of a grid cell border still fuse.
TEST(TerrainMerge, PointsInNeighbouringGridCellsFuse)
{
    // Find a cell border of the grid the merge builds over these points.
    const double y = 5;
    auto gridBorder = [&](double x) {
        gdTGrid2D g(1);
        g.Epsilon = 0.001;
        g.CreateItem(0, 1, 0, 0);
        g.CreateItem(1, 1, 10, 10);
        g.CreateItem(2, 1, x - 0.0004, y);
        g.CreateItem(0, 2, x + 0.0004, y);
        g.Calibrate();
        // The column border nearest 5, and the columns either side of it.
        const int32_t c = g.ColumnOf(5);
        const double b = 5 - g.CellLeft(c) < g.CellLeft(c + 1) - 5 ? g.CellLeft(c) : g.CellLeft(c + 1);
        return std::make_tuple(b, g.ColumnOf(b - 0.0004), g.ColumnOf(b + 0.0004));
    };
    const double border = std::get<0>(gridBorder(5));
    const auto check = gridBorder(border);
    ASSERT_EQ(std::get<0>(check), border);
    ASSERT_NE(std::get<1>(check), std::get<2>(check));

    TTerrain a(nullptr), b(nullptr);
    AddPoints(a, {{0, 0}, {10, 10}, {border - 0.0004, y}});
    AddPoints(b, {{border + 0.0004, y}});
    a.MergeWith(b);
    EXPECT_EQ(a.PointCount(), 3);
}

// Two points of the other terrain fusing into one point must not leave a
// triangle with a repeated vertex.
TEST(TerrainMerge, TrianglesThatWouldRepeatAVertexAreDropped)
{
    TTerrain a(nullptr), b(nullptr);
    AddPoints(a, {{0, 0}});
    AddPoints(b, {{0.0003, 0}, {-0.0003, 0}, {5, 5}, {5, 0}});
    AddTriangles(b, {{0, 1, 2}, {0, 2, 3}});
    a.MergeWith(b);
    EXPECT_EQ(a.PointCount(), 3);
    ASSERT_EQ(a.TriangleCount(), 1);
    const auto& p = a.TriangleList[0].Points;
    EXPECT_TRUE(p[0] != p[1] && p[1] != p[2] && p[0] != p[2]);
    EXPECT_TRUE(LinksConsistent(a));
}

TEST(TerrainCopy, CopyElementsRebuildsTheSameNetwork)
{
    TTerrain src(nullptr), dst(nullptr);
    src.CurrentLayer = src.NewLayer();
    src.NewLayer()->Name = "Second";
    AddPoints(src, {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}});
    src.PointList[3].DoSetLayer(src.Layers[1].get());
    src.PointList[2].SetEnabled(false);
    AddTriangles(src, {{0, 2, 1}, {0, 3, 2}});
    TTerrainLine& l = src.NewLine(pobPerimeter);
    l.POBPointList = {0, 1, 2, 3};
    l.FLType = 3;
    Relink(src);
    dst.CopyFrom(src);
    ASSERT_EQ(dst.PointCount(), 4);
    EXPECT_EQ(dst.PointList[0].FName, "D1");
    EXPECT_EQ(dst.PointList[2].FZ, 3);
    EXPECT_FALSE(dst.PointList[2].GetEnabled());
    ASSERT_EQ(dst.Layers.size(), 2u);
    EXPECT_EQ(dst.PointList[3].FLayer, dst.Layers[1].get());
    EXPECT_EQ(dst.Layers[1]->PointCount, 1);
    EXPECT_EQ(dst.Layers[0]->PointCount, 3);
    EXPECT_EQ(dst.CurrentLayer, dst.Layers[0].get());
    EXPECT_EQ(dst.TriangleCount(), 2);
    EXPECT_EQ(dst.TriangleLineCount(), 5);
    EXPECT_TRUE(LinksConsistent(dst));
    ASSERT_EQ(dst.POBCount(), 1);
    EXPECT_EQ(dst.POBList[0].FPOBType, pobPerimeter);
    EXPECT_EQ(dst.POBList[0].FLType, 3);
    EXPECT_EQ(dst.PointList[1].GetPOBLine(dst), 0);
    EXPECT_EQ(dst.PointList[1].GetTriangle(dst), 0);
    EXPECT_TRUE(dst.ValidExtentsPosition);
    EXPECT_EQ(dst.MaximumZ, 4);
    EXPECT_EQ(dst.Settings.PointNameSuffix, src.Settings.PointNameSuffix);
}

TEST(TerrainCopy, CopyElementsReplacesTheContours)
{
    TTerrain src(nullptr), dst(nullptr);
    src.CurrentLayer = src.NewLayer();
    TTerrainContour& major = src.NewContour();
    major.Major = true;
    major.Z = 105;
    major.Color = 0xFF8000;
    major.Index = 7;
    major.NewPoint(-1, 1, 2);
    major.NewPoint(-1, 3, 5);
    TTerrainContour& minor = src.NewContour();
    minor.Z = 104.5;
    minor.NewPoint(-1, -1, 0);
    // The destination's own contour does not survive the copy.
    dst.NewContour().NewPoint(-1, 50, 50);
    dst.CopyElementsFrom(src);
    ASSERT_EQ(dst.ContourCount(), 2);
    const TTerrainContour& c = *dst.ContourList[0];
    EXPECT_NE(&c, &major);
    EXPECT_TRUE(c.Major);
    EXPECT_EQ(c.Z, 105);
    EXPECT_EQ(c.Color, 0xFF8000u);
    EXPECT_EQ(c.Index, 7);
    ASSERT_EQ(c.PointList.size(), 2u);
    EXPECT_EQ(c.PointList[1].X, 3);
    EXPECT_EQ(c.PointList[1].Y, 5);
    EXPECT_FALSE(dst.ContourList[1]->Major);
    EXPECT_EQ(dst.ContourList[1]->Z, 104.5);
    EXPECT_EQ(dst.ContourList[1]->PointList.size(), 1u);
    EXPECT_TRUE(dst.ContoursChanged);
    // The source keeps its own.
    EXPECT_EQ(src.ContourCount(), 2);
    EXPECT_EQ(major.PointList.size(), 2u);
}
