// Layers, moving, triangle reordering and the contour clipper.
#include "terrain/terrain.h"
#include "terrain/terrain_clipper.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace vialtro;
using namespace vialtro::terrain_test;

TEST(TerrainLayers, NewLayerTakesTheFirstFreeNumberAndTheLastLayerStays)
{
    TTerrain t(nullptr);
    t.NewLayer();
    t.NewLayer()->Name = "Ενότητα 3";
    EXPECT_EQ(t.NewLayer()->Name, "Ενότητα 2");
    EXPECT_EQ(t.GetLayer("ενότητα 3"), t.Layers[1].get()) << "names compare without letter case";
    EXPECT_EQ(t.GetLayer("άλλη"), nullptr);
    while (t.Layers.size() > 1)
        ASSERT_TRUE(t.DeleteLayer(t.Layers.back().get()));
    EXPECT_FALSE(t.DeleteLayer(t.Layers[0].get()));
    EXPECT_EQ(t.Layers.size(), 1u);
}

TEST(TerrainLayers, DeletingTheCurrentLayerRemovesItsPointsAndTheirTriangles)
{
    TTerrain t(nullptr);
    TTerrainLayer* first = t.NewLayer();
    TTerrainLayer* second = t.NewLayer();
    t.CurrentLayer = first;
    PlaneGrid(t, 3);
    t.PointList[4].DoSetLayer(second);
    const int32_t before = t.TriangleCount();
    ASSERT_TRUE(t.DeleteLayer(first));
    EXPECT_EQ(t.CurrentLayer, second) << "the first other layer becomes current";
    EXPECT_EQ(t.PointCount(), 1);
    EXPECT_EQ(t.TriangleCount(), 0);
    EXPECT_GT(before, 0);
}

TEST(TerrainLayers, TranslateMovesPointsAndContoursAndDropsTheTrees)
{
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    PlaneGrid(t, 3);
    t.UpdatePointTree();
    t.UpdateTriangleTree();
    TTerrainContour& c = t.NewContour();
    c.Z = 5;
    c.NewPoint(-1, 1, 1);
    c.ReCalcLimits();
    t.Translate(100, 200, 3);
    EXPECT_EQ(t.PointTree, nullptr);
    EXPECT_EQ(t.TriangleTree, nullptr);
    EXPECT_EQ(t.PointList[8].FX, 120);
    EXPECT_EQ(t.PointList[8].FY, 220);
    EXPECT_EQ(c.PointList[0].X, 101);
    EXPECT_EQ(c.Z, 8);
    double z = 0;
    EXPECT_TRUE(t.GetZFromXY(105, 205, z)) << "the next query rebuilds the trees";
}

TEST(TerrainLayers, OptimizeGivesTheOrderOfTheListSearchWithoutIt)
{
    TTerrain t(nullptr);
    t.CurrentLayer = t.NewLayer();
    PlaneGrid(t, 7);
    // Scatter the triangles first.
    for (int32_t i = 0; i < t.TriangleCount() / 2; i += 3)
        t.TriangleList[static_cast<size_t>(i)].SwapWith(t, t.TriangleCount() - 1 - i);
    Relink(t);
    // The reference: for each position, search the rest of the list for the
    // first triangle sharing a point and exchange it into the next place.
    std::vector<std::array<int32_t, 3>> expected;
    for (const TTerrainTriangle& tri : t.TriangleList)
        expected.push_back(tri.Points);
    for (size_t i = 0; i + 1 < expected.size(); ++i)
        for (size_t j = i + 1; j < expected.size(); ++j) {
            bool shared = false;
            for (int32_t p : expected[i])
                for (int32_t q : expected[j])
                    shared = shared || p == q;
            if (shared) {
                std::swap(expected[i + 1], expected[j]);
                break;
            }
        }
    const int32_t n = t.TriangleCount();
    t.Optimize();
    ASSERT_EQ(t.TriangleCount(), n);
    EXPECT_TRUE(LinksConsistent(t));
    for (int32_t i = 0; i < n; ++i)
        ASSERT_EQ(t.TriangleList[static_cast<size_t>(i)].Points, expected[static_cast<size_t>(i)]) << i;
}

namespace {

// The square (0, 0) - (10, 10) as a clipper of the terrain.
TTerrainClipper& SquareClipper(TTerrain& t)
{
    TTerrainClipper& c = t.NewClipper(ClipContoursMode);
    c.Vertex(0, 0);
    c.Vertex(10, 0);
    c.Vertex(10, 10);
    c.Vertex(0, 10);
    return c;
}

TTerrainContour& Contour(TTerrain& t, std::initializer_list<std::pair<double, double>> points, double z = 7)
{
    TTerrainContour& c = t.NewContour();
    c.Z = z;
    c.Major = true;
    c.Color = 0x123456;
    for (auto [x, y] : points)
        c.NewPoint(-1, x, y);
    c.ReCalcLimits();
    return c;
}

std::vector<std::pair<double, double>> Points(const TTerrainContour& c)
{
    std::vector<std::pair<double, double>> v;
    for (const auto& p : c.PointList)
        v.emplace_back(p.X, p.Y);
    return v;
}

}  // namespace

TEST(TerrainClipper, ContourEnteringOnceKeepsItsOutsidePart)
{
    TTerrain t(nullptr);
    Contour(t, {{-10, 5}, {-5, 5}, {5, 5}});
    SquareClipper(t).Clip();
    ASSERT_EQ(t.ContourCount(), 1);
    EXPECT_EQ(Points(*t.ContourList[0]), (std::vector<std::pair<double, double>>{{-10, 5}, {-5, 5}, {0, 5}}));
    EXPECT_EQ(t.ContourList[0]->Z, 7);
    EXPECT_EQ(t.ContourList[0]->Color, 0x123456u);
    EXPECT_TRUE(t.ContourList[0]->Major);
}

TEST(TerrainClipper, ContourCrossingTheWholePolygonSplitsInTwoAndOneInsideGoes)
{
    TTerrain t(nullptr);
    Contour(t, {{-5, 5}, {15, 5}});
    Contour(t, {{2, 2}, {8, 8}});
    Contour(t, {{20, 20}, {30, 30}});
    SquareClipper(t).Clip();
    ASSERT_EQ(t.ContourCount(), 3);
    EXPECT_EQ(Points(*t.ContourList[0]), (std::vector<std::pair<double, double>>{{20, 20}, {30, 30}}))
        << "a contour off the box stays in place";
    EXPECT_EQ(Points(*t.ContourList[1]), (std::vector<std::pair<double, double>>{{-5, 5}, {0, 5}}));
    EXPECT_EQ(Points(*t.ContourList[2]), (std::vector<std::pair<double, double>>{{10, 5}, {15, 5}}));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(t.ContourList[static_cast<size_t>(i)]->Index, i);
}

TEST(TerrainClipper, ContourInTheBoxButOutsideThePolygonIsReplacedByACopy)
{
    TTerrain t(nullptr);
    TTerrainClipper& c = t.NewClipper(ClipContoursMode);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {0.0, 10.0}})
        c.Vertex(x, y);
    TTerrainContour* original = &Contour(t, {{8, 8}, {9, 9}, {9.5, 8}});
    Contour(t, {{50, 50}, {60, 60}});
    c.Clip();
    ASSERT_EQ(t.ContourCount(), 2);
    EXPECT_NE(t.ContourList[1].get(), original);
    EXPECT_EQ(Points(*t.ContourList[1]), (std::vector<std::pair<double, double>>{{8, 8}, {9, 9}, {9.5, 8}}));
}

TEST(TerrainClipper, SegmentThroughAVertexWhereThePolygonTurnsBackIsNotSplit)
{
    TTerrain t(nullptr);
    TTerrainClipper& c = t.NewClipper(ClipContoursMode);
    // A triangle whose top vertex (5, 5) the segment y = 5 only touches.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {5.0, 5.0}})
        c.Vertex(x, y);
    c.ClipPoints();
    c.FContourVertex.clear();
    c.ClipSegment(0, 5, 10, 5);
    ASSERT_EQ(c.FContourVertex.size(), 2u);
    EXPECT_EQ(c.FContourVertex[0].X, 0);
    EXPECT_EQ(c.FContourVertex[1].X, 10);
    // Starting inside and crossing twice keeps the middle part only.
    TTerrainClipper& d = t.NewClipper(ClipContoursMode);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 10.0}, {6.0, 10.0}, {6.0, 0.0}, {10.0, 0.0},
                        {10.0, 20.0}, {0.0, 20.0}})
        d.Vertex(x, y);
    d.ClipPoints();
    d.FContourVertex.clear();
    d.ClipSegment(2, 5, 8, 5);
    ASSERT_EQ(d.FContourVertex.size(), 2u);
    EXPECT_EQ(d.FContourVertex[0].X, 4);
    EXPECT_EQ(d.FContourVertex[1].X, 6);
}

TEST(TerrainClipper, EmptyClipperChangesNothing)
{
    TTerrain t(nullptr);
    TTerrainContour* c = &Contour(t, {{-5, 5}, {15, 5}});
    TTerrainClipper& empty = t.NewClipper(ClipContoursMode);
    EXPECT_EQ(empty.FMinX, DBL_MAX);
    EXPECT_EQ(empty.FMaxY, -DBL_MAX);
    t.ApplyClippers();
    ASSERT_EQ(t.ContourCount(), 1);
    EXPECT_EQ(t.ContourList[0].get(), c);
}

TEST(TerrainClipper, StoredContoursComeBackAfterClipping)
{
    TTerrain t(nullptr);
    Contour(t, {{-5, 5}, {15, 5}});
    Contour(t, {{2, 2}, {8, 8}}, 3);
    TTerrain::ClipperSource = [](TTerrain& terrain) { SquareClipper(terrain); };
    t.StoreContours();
    t.ClipContours();
    EXPECT_EQ(t.ContourCount(), 2);
    EXPECT_EQ(t.ClipperCount(), 1);
    t.RestoreContours();
    TTerrain::ClipperSource = nullptr;
    ASSERT_EQ(t.ContourCount(), 2);
    EXPECT_EQ(Points(*t.ContourList[0]), (std::vector<std::pair<double, double>>{{-5, 5}, {15, 5}}));
    EXPECT_EQ(t.ContourList[1]->Z, 3);
}
