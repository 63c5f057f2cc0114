// Forcing an edge into a terrain's TIN: the counts stay, the segment
// becomes an edge with two triangles, the cavity is the constrained
// Delaunay triangulation of its two polygons, and a refusal changes
// nothing.
#include "terrain/triangulation/terrain_cavity.h"

#include "tin_test_support.h"

#include "terrain/triangulation/triangulate_terrain.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vialtro {
namespace {

using namespace tin_testing;

struct TTinCopy {
    std::vector<std::array<int32_t, 3>> Points, Lines;
    std::vector<std::array<int32_t, 2>> EdgePoints, EdgeTriangles;
    std::vector<int32_t> PointTriangles;
    bool operator==(const TTinCopy&) const = default;
};

TTinCopy CopyOf(const TTerrain& T)
{
    TTinCopy c;
    for (const TTerrainTriangle& t : T.TriangleList) {
        c.Points.push_back(t.Points);
        c.Lines.push_back(T.LinesOf(t));
    }
    for (const TTerrainTriangleEdge& e : T.TriangleEdges()) {
        c.EdgePoints.push_back(e.Points);
        c.EdgeTriangles.push_back(e.Triangles);
    }
    for (int32_t i = 0; i < T.PointCount(); ++i)
        c.PointTriangles.push_back(T.GetPoint(i).GetTriangle(T));
    return c;
}

// Every edge names triangles that hold it, every point a triangle that
// holds it.
void ExpectLinksAgree(const TTerrain& T)
{
    for (size_t i = 0; i < T.TriangleEdges().size(); ++i)
        for (int32_t t : T.TriangleEdges()[i].Triangles)
            if (t >= 0) {
                const auto& lines = T.LinesOf(t);
                EXPECT_TRUE(std::count(lines.begin(), lines.end(), int32_t(i))) << "edge " << i << " names " << t;
            }
    for (int32_t i = 0; i < T.PointCount(); ++i) {
        const int32_t t = T.GetPoint(i).GetTriangle(T);
        if (t >= 0) {
            const auto& tri = T.TriangleList[size_t(t)];
            EXPECT_TRUE(std::count(tri.Points.begin(), tri.Points.end(), i)) << "point " << i;
        }
    }
}

void Build(std::unique_ptr<TTerrain>& h, int n, uint64_t seed)
{
    TTerrain& T = Fresh(h);
    RandomPoints(T, n, 0, 0, seed);
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
}

// The ear test of turns alone let the triangles of a side polygon overlap;
// each side is now the constrained Delaunay triangulation of its polygon.
TEST(TerrainCavity, ForcedSegmentsGiveCgalsConstrainedTriangulation)
{
    std::mt19937_64 rng(35);
    int forced = 0;
    for (int run = 0; run < 40; ++run) {
        std::unique_ptr<TTerrain> h;
        Build(h, 400, 100 + run);
        TTerrain& T = *h;
        std::uniform_int_distribution<int32_t> pick(0, T.PointCount() - 1);
        const int32_t a = pick(rng), b = pick(rng);
        if (a == b || T.GetEdge(a, b) >= 0)
            continue;
        const int32_t triangles = T.TriangleCount(), edges = T.TriangleLineCount();
        TTerrainCavity cavity;
        const int32_t r = cavity.ConstructCavity(T, a, b, run % 2 ? CavityApply : CavityBulk);
        ASSERT_EQ(r, CavityDone) << run;
        ++forced;
        EXPECT_EQ(T.TriangleCount(), triangles);
        EXPECT_EQ(T.TriangleLineCount(), edges);
        const int32_t e = T.GetEdge(a, b);
        ASSERT_GE(e, 0);
        EXPECT_GE(T.GetTriangleEdge(e).Triangles[0], 0);
        EXPECT_GE(T.GetTriangleEdge(e).Triangles[1], 0);
        ExpectSoundTin(T, {{a, b}});
        ExpectLinksAgree(T);
        EXPECT_TRUE(TerrainTriangles(T) == CgalTriangles(T, {{a, b}})) << run;
    }
    EXPECT_GT(forced, 30);
}

// The cavity's triangles take the slots of the crossed ones: the triangle
// quadtree and the triangles known across their sides must follow, so that
// a height asked after the forcing finds the triangle that holds it.
TEST(TerrainCavity, QueriesAfterForcingFindTheNewTriangles)
{
    for (int32_t state : {CavityApply, CavityBulk}) {
        std::unique_ptr<TTerrain> h;
        Build(h, 6000, 77);
        TTerrain& T = *h;
        int32_t a = 0, b = 0;
        for (int32_t i = 0; i < T.PointCount(); ++i) {
            if (T.GetPoint(i).FX + T.GetPoint(i).FY < T.GetPoint(a).FX + T.GetPoint(a).FY) a = i;
            if (T.GetPoint(i).FX + T.GetPoint(i).FY > T.GetPoint(b).FX + T.GetPoint(b).FY) b = i;
        }
        ASSERT_LT(T.GetEdge(a, b), 0);
        const auto centre = [&](int32_t t, double& x, double& y) {
            const auto& p = T.GetTriangle(t).Points;
            x = (T.GetPoint(p[0]).FX + T.GetPoint(p[1]).FX + T.GetPoint(p[2]).FX) / 3;
            y = (T.GetPoint(p[0]).FY + T.GetPoint(p[1]).FY + T.GetPoint(p[2]).FY) / 3;
        };
        // The quadtree and the walk's table made before the forcing.
        for (int32_t t = 0; t < T.TriangleCount(); ++t) {
            double x, y;
            centre(t, x, y);
            ASSERT_EQ(T.GetTriangleFromXYWithTree(x, y), t);
            ASSERT_EQ(T.GetTriangleFromXY(x, y, 0), t);
        }
        TTerrainCavity cavity;
        ASSERT_EQ(cavity.ConstructCavity(T, a, b, state), CavityDone);
        for (int32_t t = 0; t < T.TriangleCount(); ++t) {
            double x, y;
            centre(t, x, y);
            EXPECT_EQ(T.GetTriangleFromXYWithTree(x, y), t) << "quadtree, triangle " << t;
            EXPECT_EQ(T.GetTriangleFromXY(x, y, 0), t) << "walk, triangle " << t;
        }
    }
}

TEST(TerrainCavity, OneCrossedEdgeIsAFlipAndAnExistingEdgeChangesNothing)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, -1.0}, {10.0, 1.0}, {20.0, 0.0}}) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = x;
        p.FY = y;
    }
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    ASSERT_EQ(T.TriangleCount(), 2);
    ASSERT_GE(T.GetEdge(1, 2), 0);
    const TTinCopy before = CopyOf(T);
    TTerrainCavity cavity;
    EXPECT_EQ(cavity.ConstructCavity(T, 1, 2, CavityBulk), CavityDone);
    EXPECT_TRUE(CopyOf(T) == before);

    EXPECT_EQ(cavity.ConstructCavity(T, 0, 3, CavityPreview), CavityDone);
    EXPECT_EQ(cavity.PreviewTriangles().size(), 2u);
    EXPECT_TRUE(CopyOf(T) == before) << "the preview changes nothing";

    EXPECT_EQ(cavity.ConstructCavity(T, 0, 3, CavityApply), CavityDone);
    EXPECT_LT(T.GetEdge(1, 2), 0);
    EXPECT_GE(T.GetEdge(0, 3), 0);
    EXPECT_EQ(T.TriangleCount(), 2);
    ExpectSoundTin(T, {{0, 3}});
    ExpectLinksAgree(T);
}

void AddPoints(TTerrain& T, std::initializer_list<std::pair<double, double>> Points)
{
    for (auto [x, y] : Points) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = x;
        p.FY = y;
    }
}

TEST(TerrainCavity, RefusalsLeaveTheTinUnchanged)
{
    TTerrainCavity cavity;
    {
        // A square with its centre: the diagonal runs through the centre.
        std::unique_ptr<TTerrain> h;
        TTerrain& T = Fresh(h);
        AddPoints(T, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {50, 50}});
        T.GetPoint(5).SetEnabled(false);
        ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
        ASSERT_LT(T.GetEdge(0, 2), 0);
        const TTinCopy before = CopyOf(T);
        for (int32_t state : {CavityPreview, CavityApply, CavityBulk}) {
            EXPECT_EQ(cavity.ConstructCavity(T, 0, 2, state), CavityVertexOnSegment);
            EXPECT_EQ(cavity.ConstructCavity(T, 5, 0, state), CavityFirstFree);
            EXPECT_EQ(cavity.ConstructCavity(T, 0, 5, state), CavitySecondFree);
        }
        EXPECT_TRUE(CopyOf(T) == before);
    }
    {
        // A concave border: the segment between the two top corners runs
        // outside the TIN, above the notch at (5, 3).
        std::unique_ptr<TTerrain> h;
        TTerrain& T = Fresh(h);
        AddPoints(T, {{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}});
        for (std::array<int32_t, 3> p : {std::array<int32_t, 3>{0, 3, 1}, {1, 3, 2}, {0, 4, 3}}) {
            T.NewTriangle().Points = p;
        }
        T.LinkTriangles();
        T.LinkPointsToTriangles();
        const TTinCopy before = CopyOf(T);
        EXPECT_EQ(cavity.ConstructCavity(T, 4, 2, CavityApply), CavityNoCrossing);
        EXPECT_EQ(cavity.ConstructCavity(T, 2, 4, CavityApply), CavityNoCrossing);
        // From a corner into the notch, out of it and back in.
        EXPECT_EQ(cavity.ConstructCavity(T, 0, 2, CavityApply), CavityNoCrossing);
        EXPECT_TRUE(CopyOf(T) == before);
    }
}

}  // namespace
}  // namespace vialtro
