/*
 * Lays perimeter lines over small triangle networks and checks what expanding them does to their
 * point lists. Each test builds the network first, then appends a line that names points by index,
 * then calls a method that changes that line in place. The result is read back from the terrain's
 * line list. Success and the list are checked separately, as an unchanged list can mean either
 * success or refusal.
 */
#include "terrain/terrain.h"

#include "terrain_test_support.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// Flat network of n by n points numbered row by row, so with n = 4 point 6 is column 2 of row 1,
// and with n = 3 the next point added gets index 9.
void Grid(TTerrain& t, int n)
{
    GridNetwork(t, n, 1.0, [](double, double) { return 0.0; }, [](int, int) { return false; });
}

TTerrainLine& Perimeter(TTerrain& t, std::initializer_list<int32_t> points)
{
    TTerrainLine& l = t.NewLine(pobPerimeter);
    for (int32_t p : points)
        l.NewPoint(t, p);
    return l;
}

}  // namespace

TEST(TerrainBoundary, APerimeterAlongEdgesStaysAsItIs)
{
    TTerrain t(nullptr);
    Grid(t, 4);
    // Around the cells (0..2) x (0..2), counter-clockwise along grid edges.
    Perimeter(t, {0, 1, 2, 6, 10, 9, 8, 4});
    const auto before = t.POBList[0].POBPointList;
    EXPECT_TRUE(t.ExpandBoundary(t.POBList[0]));
    EXPECT_EQ(t.POBList[0].POBPointList, before);
}

TEST(TerrainBoundary, APerimeterInsideOneTriangleBecomesThatTriangle)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0}, {0, 10}, {10, 0}, {2, 2}, {3, 2}, {2, 3}});
    AddTriangles(t, {{0, 1, 2}});
    Relink(t);
    Perimeter(t, {3, 4, 5});
    ASSERT_TRUE(t.ExpandBoundary(t.POBList[0]));
    std::vector<int32_t> got = t.POBList[0].POBPointList;
    // Sorted because neither the starting corner nor the direction of the ring matters here.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 2}));
}

TEST(TerrainBoundary, AFailedCheckRestoresThePerimeterEntryForEntry)
{
    TTerrain t(nullptr);
    Grid(t, 4);
    // A bow tie: its segments cross each other.
    Perimeter(t, {0, 10, 2, 8});
    // Sides 0-10, from (0,0) to (2,2), and 2-8, from (2,0) to (0,2), meet at (1,1).
    const auto before = t.POBList[0].POBPointList;
    EXPECT_FALSE(t.ExpandBoundary(t.POBList[0]));
    EXPECT_EQ(t.POBList[0].POBPointList, before);
}

TEST(TerrainBoundary, ARepeatedFirstEntryIsKeptOnce)
{
    TTerrain t(nullptr);
    Grid(t, 4);
    Perimeter(t, {0, 1, 2, 6, 10, 9, 8, 4, 0});
    t.ExpandBoundaryRemoveIdentical(t.POBList[0]);
    // The leading 0 is the copy that goes, so the ring now starts at 1.
    EXPECT_EQ(t.POBList[0].POBPointList, (std::vector<int32_t>{1, 2, 6, 10, 9, 8, 4, 0}));
    // A spike A, B, A loses its tip and the repeat.
    TTerrainLine& spike = Perimeter(t, {0, 1, 5, 1, 2, 6});
    t.ExpandBoundaryRemoveIdentical(spike);
    // Without 5 the two 1s become neighbours and merge into one.
    EXPECT_EQ(t.POBList[1].POBPointList, (std::vector<int32_t>{0, 1, 2, 6}));
}

TEST(TerrainBoundary, SnappingTakesTheOuterEndOfACrossedEdge)
{
    TTerrain t(nullptr);
    Grid(t, 3);
    // A triangle-shaped perimeter cutting through cells: snapping adds points
    // until no edge crosses it, and the result keeps what it enclosed.
    AddPoints(t, {{0.2, 0.2}, {1.8, 0.3}, {1.0, 1.7}});
    Relink(t);
    TTerrainLine& cut = Perimeter(t, {9, 10, 11});
    t.ExpandBoundarySnapPoints(cut, 1);
    const TTerrainLine& l = t.POBList[0];
    for (int32_t k = 0; k < l.Count(); ++k) {
        const int32_t a = l.POBPointList[static_cast<size_t>(k)], b = l.POBPointList[static_cast<size_t>((k + 1) % l.Count())];
        for (const TTerrainTriangleEdge& e : t.TriangleEdges()) {
            // An edge that shares an end with the segment touches it by construction, which is no
            // crossing.
            if (e.Points[0] == a || e.Points[0] == b || e.Points[1] == a || e.Points[1] == b)
                continue;
            double u, v;
            const TTerrainPoint &A = t.PointList[static_cast<size_t>(a)], &B = t.PointList[static_cast<size_t>(b)];
            const TTerrainPoint &C = t.PointList[static_cast<size_t>(e.Points[0])], &D = t.PointList[static_cast<size_t>(e.Points[1])];
            // Only a crossing strictly inside both segments counts; the 1e-6 margin lets a line
            // vertex lie on an edge.
            EXPECT_FALSE(TTerrain::EdgeIntersected(A.FX, A.FY, B.FX, B.FY, C.FX, C.FY, D.FX, D.FY, u, v) && u > 1e-6 &&
                         u < 1 - 1e-6 && v > 1e-6 && v < 1 - 1e-6);
        }
    }
    EXPECT_GT(l.Count(), 3);
}
