// Re-triangulating inside a perimeter: the enclosed triangles give way to
// a triangulation of the enclosed points, the rest stays, and a failed run
// changes nothing.
#include "terrain/triangulation/triangulate_boundary.h"

#include "tin_test_support.h"

#include "terrain/terrain_line.h"
#include "terrain/triangulation/triangulate_terrain.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using namespace tin_testing;

// A closed breakline around the square (its first point repeated).
TTerrainLine& Square(TTerrain& T, double X0, double Y0, double X1, double Y1)
{
    TTerrainLine& line = T.NewLine(pobBreakline);
    for (auto [x, y] : {std::pair{X0, Y0}, {X1, Y0}, {X1, Y1}, {X0, Y1}}) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = x;
        p.FY = y;
        line.NewPoint(T, T.PointCount() - 1);
    }
    line.NewPoint(T, line.POBPointList[0]);
    return line;
}

bool Inside(const TTerrain& T, const TTerrainTriangle& t, double X0, double Y0, double X1, double Y1)
{
    double cx = 0, cy = 0;
    for (int32_t v : t.Points) {
        cx += T.PointList[size_t(v)].FX / 3;
        cy += T.PointList[size_t(v)].FY / 3;
    }
    return cx > X0 && cx < X1 && cy > Y0 && cy < Y1;
}

TEST(TriangulateBoundary, EnclosedTrianglesGiveWayToTheEnclosedPointsAndTheRestStays)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RandomPoints(T, 3000, 0, 0, 7);
    TTerrainLine perimeter = Square(T, 300, 300, 700, 700);
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    perimeter.FPOBType = pobPerimeter;
    perimeter.POBPointList.pop_back();
    std::set<Tri> outside;
    for (const TTerrainTriangle& t : T.TriangleList)
        if (!Inside(T, t, 300, 300, 700, 700))
            outside.insert(Sorted(t.Points));
    // New points inside that the TIN does not know yet.
    const int32_t before = T.PointCount();
    RandomPoints(T, 50, 0, 0, 8);
    for (int32_t i = before; i < T.PointCount(); ++i) {
        TTerrainPoint& p = T.GetPoint(i);
        p.FX = 300 + (p.FX * 0.4);
        p.FY = 300 + (p.FY * 0.4);
    }
    ASSERT_TRUE(TriangulateBoundary(T, perimeter, nullptr, false));
    for (int32_t i = before; i < T.PointCount(); ++i)
        EXPECT_GE(T.GetPoint(i).GetTriangle(T), 0) << "enclosed point " << i << " is no vertex";
    std::set<Tri> outsideAfter;
    for (const TTerrainTriangle& t : T.TriangleList)
        if (!Inside(T, t, 300, 300, 700, 700))
            outsideAfter.insert(Sorted(t.Points));
    EXPECT_TRUE(outsideAfter == outside);
    // The square's sides are edges, and the whole is one sound TIN.
    std::vector<Seg> sides;
    for (size_t k = 0; k < 4; ++k)
        sides.push_back({perimeter.POBPointList[k], perimeter.POBPointList[(k + 1) % 4]});
    ExpectSoundTin(T, sides);
    for (const TTerrainTriangleEdge& e : T.TriangleEdges())
        EXPECT_TRUE(e.Triangles[0] >= 0 || e.Triangles[1] >= 0);
}

TEST(TriangulateBoundary, AFailedTriangulationLeavesTheTerrainUnchanged)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RandomPoints(T, 200, 0, 0, 9);
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    const std::set<Tri> before = TerrainTriangles(T);
    const int32_t edges = T.TriangleLineCount();
    // A perimeter of two points encloses nothing to triangulate.
    TTerrainLine line;
    line.FPOBType = pobPerimeter;
    line.POBPointList = {0, 1};
    EXPECT_FALSE(TriangulateBoundary(T, line, nullptr, false));
    EXPECT_TRUE(TerrainTriangles(T) == before);
    EXPECT_EQ(T.TriangleLineCount(), edges);
}

}  // namespace
}  // namespace vialtro
