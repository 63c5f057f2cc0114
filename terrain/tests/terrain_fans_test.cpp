// The walk around a point after many exchanges of points and triangles, on
// a network with points where fans touch, against a plain scan.
#include "terrain/terrain.h"

#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// A grid of n x n points with two triangles per cell, minus every cell of a
// checkerboard of holes, so that many points are shared by fans that touch
// only at the point.
void HoledGrid(TTerrain& t, int n)
{
    GridNetwork(t, n, 1.0, [](double, double) { return 0.0; }, [](int i, int j) { return (i + j) % 2 == 1; });
}

std::set<int32_t> Scan(const TTerrain& t, int32_t p)
{
    std::set<int32_t> s;
    for (const TTerrainTriangle& tri : t.TriangleList)
        for (int32_t v : tri.Points)
            if (v == p)
                s.insert(tri.Index);
    return s;
}

std::set<int32_t> Walk(TTerrain& t, int32_t p)
{
    t.ClearList();
    t.PointList[static_cast<size_t>(p)].GetTriangleList(t);
    std::set<int32_t> s(t.gItem.begin(), t.gItem.begin() + t.gItemCount);
    for (int32_t k = 0; k < t.gItemCount; ++k)
        t.TriangleList[static_cast<size_t>(t.gItem[static_cast<size_t>(k)])].Flags.Unmark();
    return s;
}

}  // namespace

TEST(TerrainFans, WalksAroundTouchingFansMatchAScanThroughExchanges)
{
    TTerrain t(nullptr);
    HoledGrid(t, 9);
    ASSERT_TRUE(LinksConsistent(t));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> pointDist(0, t.PointCount() - 1), triDist(0, t.TriangleCount() - 1);
    for (int step = 0; step < 300; ++step) {
        if (step % 2 == 0)
            t.PointList[static_cast<size_t>(pointDist(rng))].SwapWith(t, pointDist(rng));
        else
            t.TriangleList[static_cast<size_t>(triDist(rng))].SwapWith(t, triDist(rng));
        const int32_t p = pointDist(rng);
        ASSERT_EQ(Walk(t, p), Scan(t, p)) << "step " << step << " point " << p;
    }
    EXPECT_TRUE(LinksConsistent(t));
    for (int32_t p = 0; p < t.PointCount(); ++p) {
        EXPECT_EQ(Walk(t, p), Scan(t, p)) << p;
        const int32_t rec = t.PointList[static_cast<size_t>(p)].GetTriangle(t);
        if (rec >= 0) {
            EXPECT_EQ(Scan(t, p).count(rec), 1u) << "the recorded triangle of " << p << " holds it";
        }
    }
}

// Quick deletion drops the fans; the next walk builds them again.
TEST(TerrainFans, WalksAfterQuickDeletionMatchAScan)
{
    TTerrain t(nullptr);
    HoledGrid(t, 7);
    Walk(t, 8);
    for (int k = 0; k < 10; ++k)
        TTerrainTriangle::QuickDelete(t, k * 2);
    t.LinkPointsToTriangles();
    t.DeleteRogueEdges();
    EXPECT_TRUE(LinksConsistent(t));
    for (int32_t p = 0; p < t.PointCount(); ++p)
        EXPECT_EQ(Walk(t, p), Scan(t, p)) << p;
}
