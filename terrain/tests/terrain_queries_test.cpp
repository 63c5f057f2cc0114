#include "terrain/terrain.h"

#include "terrain_test_support.h"

#include "engine/vector_types.h"
#include "geometry/space_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <random>
#include <set>
#include <vector>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

bool AnyVisited(const TTerrain& t)
{
    for (const TTerrainTriangle& tri : t.TriangleList)
        if (!tri.Flags.None())
            return true;
    for (const TTerrainTriangleEdge& e : t.TriangleEdges())
        if (!e.Flags.None())
            return true;
    return false;
}

}  // namespace

TEST(TerrainQueries, HeightsOnTheNetworkAndOutsideIt)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 5);
    double z = -1;
    EXPECT_TRUE(t.GetZFromXY(12.5, 33.3, z));
    EXPECT_NEAR(z, Plane(12.5, 33.3), 1e-9);
    EXPECT_TRUE(t.GetZFromXY(10, 10, z)) << "a vertex is inside";
    EXPECT_NEAR(z, Plane(10, 10), 1e-9);
    EXPECT_TRUE(t.GetZFromXY(0, 5, z)) << "a border point is inside";
    EXPECT_FALSE(t.GetZFromXY(-0.01, 5, z)) << "0.01 outside the hull";
    EXPECT_EQ(z, 0);
    EXPECT_FALSE(t.GetZFromXY(20, 40.01, z));
    double s = -1;
    EXPECT_TRUE(t.GetSlopeFromXY(15, 15, s));
    EXPECT_NEAR(s, std::hypot(0.1, 0.2), 1e-6);
    EXPECT_FALSE(t.GetSlopeFromXY(-5, 15, s));
    EXPECT_EQ(s, 0);
}

TEST(TerrainQueries, SeededWalkMatchesTheScanAndClearsItsMarks)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 8);
    const double points[][2] = {{1, 1}, {65, 3}, {33.3, 47.1}, {69, 69}, {5, 64}};
    for (int32_t seed : {0, 40, 97}) {
        for (const auto& p : points) {
            const int32_t walk = t.GetTriangleFromXY(p[0], p[1], seed);
            ASSERT_GE(walk, 0);
            EXPECT_TRUE(t.TriangleList[static_cast<size_t>(walk)].DistFromItem(t, p[0], p[1]) == 0);
            EXPECT_FALSE(AnyVisited(t));
        }
        EXPECT_EQ(t.GetTriangleFromXY(80, 80, seed), -1) << "outside the seed's part";
        EXPECT_FALSE(AnyVisited(t));
    }
    EXPECT_EQ(t.GetTriangleFromXY(33.3, 47.1), t.GetTriangleFromXYWithTree(33.3, 47.1));
}

namespace {

// The breadth-first walk over neighbouring triangles from the seed, as the
// terrain defines its seeded search, written out plainly.
int32_t BreadthFirstWalk(const TTerrain& t, double x, double y, int32_t seed)
{
    std::vector<bool> seen(t.TriangleList.size());
    std::vector<int32_t> queue{seed};
    seen[static_cast<size_t>(seed)] = true;
    for (size_t head = 0; head < queue.size(); ++head) {
        const int32_t k = queue[head];
        const TTerrainTriangle& tri = t.TriangleList[static_cast<size_t>(k)];
        const auto& a = t.PointList[static_cast<size_t>(tri.Points[0])];
        const auto& b = t.PointList[static_cast<size_t>(tri.Points[1])];
        const auto& c = t.PointList[static_cast<size_t>(tri.Points[2])];
        if (PointInTriangleTol(x, y, a.FX, a.FY, b.FX, b.FY, c.FX, c.FY))
            return k;
        for (int32_t e : t.LinesOf(tri)) {
            const auto& sides = t.TriangleEdges()[static_cast<size_t>(e)].Triangles;
            const int32_t across = (sides[0] == -1 || sides[0] == k) ? sides[1] : sides[0];
            if (across >= 0 && !seen[static_cast<size_t>(across)]) {
                seen[static_cast<size_t>(across)] = true;
                queue.push_back(across);
            }
        }
    }
    return -1;
}

}  // namespace

// The seeded search goes straight towards the point where it can; it must
// still answer the breadth-first walk's triangle everywhere: across a hole
// the straight way cannot pass, on shared edges and corners, off the
// network, with edge slots in another order than the relinking gives, and
// along a line where each search starts from the answer before.
TEST(TerrainQueries, SeededSearchAnswersTheBreadthFirstWalksTriangle)
{
    TTerrain t(nullptr);
    // A U-shaped network: the cells of columns 4-7 above row 2 are missing.
    GridNetwork(t, 12, 10.0, Plane, [](int i, int j) { return i >= 4 && i <= 7 && j >= 2; });
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-5, 115);
    std::vector<std::array<double, 2>> points;
    for (int k = 0; k < 300; ++k)
        points.push_back({u(rng), u(rng)});
    for (int k = 0; k < 60; ++k) {
        const double a = std::floor(u(rng) / 10) * 10, b = u(rng);
        points.push_back({a, b});  // on a grid line
        points.push_back({b, a});
        points.push_back({a, std::floor(b / 10) * 10});  // on a corner
        points.push_back({a + std::fmod(std::fabs(b), 10), std::floor(b / 10) * 10 + std::fmod(std::fabs(b), 10)});  // on a diagonal
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            for (TTerrainTriangle& tri : t.TriangleList)
                std::rotate(t.LinesOf(tri).begin(), t.LinesOf(tri).begin() + 1, t.LinesOf(tri).end());
        std::uniform_int_distribution<int32_t> seeds(0, t.TriangleCount() - 1);
        for (const auto& p : points) {
            const int32_t seed = seeds(rng);
            const int32_t expected = BreadthFirstWalk(t, p[0], p[1], seed);
            ASSERT_EQ(t.GetTriangleFromXY(p[0], p[1], seed), expected) << p[0] << " " << p[1] << " from " << seed;
        }
        // Along a winding line, each search seeded with the answer before
        // (the seed holds most points, as a profile asks).
        int32_t seed = 0;
        for (int k = 0; k < 3000; ++k) {
            const double x = 57 + 52 * std::sin(k * 0.0021 * 3), y = 57 + 52 * std::cos(k * 0.0021 * 2);
            const int32_t expected = BreadthFirstWalk(t, x, y, seed);
            const int32_t found = t.GetTriangleFromXY(x, y, seed);
            ASSERT_EQ(found, expected) << x << " " << y << " from " << seed;
            if (found >= 0)
                seed = found;
        }
        EXPECT_FALSE(AnyVisited(t));
        // From the top of the left arm to the top of the right one: only
        // the way round the bottom of the U gets there.
        const int32_t left = t.GetTriangleFromXY(5, 105), right = t.GetTriangleFromXY(104, 106);
        ASSERT_GE(left, 0);
        EXPECT_EQ(t.GetTriangleFromXY(104, 106, left), right);
        EXPECT_EQ(t.GetTriangleFromXY(55, 105, left), -1) << "over the hole";
    }
}

namespace {

// The other triangle holding both corners of the side of tri facing its
// corner k, found by a scan of the list; -1 when there is none.
int32_t AcrossByScan(const TTerrain& t, int32_t tri, size_t k)
{
    const auto& p = t.TriangleList[static_cast<size_t>(tri)].Points;
    const int32_t u = p[(k + 1) % 3], v = p[(k + 2) % 3];
    for (int32_t o = 0; o < t.TriangleCount(); ++o) {
        const auto& q = t.TriangleList[static_cast<size_t>(o)].Points;
        if (o != tri && std::count(q.begin(), q.end(), u) && std::count(q.begin(), q.end(), v))
            return o;
    }
    return -1;
}

void ExpectAcrossAsTheNetworkHasIt(TTerrain& t, const char* when)
{
    for (int32_t tri = 0; tri < t.TriangleCount(); ++tri)
        for (size_t k = 0; k < 3; ++k)
            ASSERT_EQ(t.TriangleAcross(tri, k), AcrossByScan(t, tri, k)) << when << ": triangle " << tri << " side " << k;
}

}  // namespace

// The triangles across the sides are kept beside the list once asked; after
// every change of the network, told or made straight in the lists, they
// must be those of the network as it is, and the walk must still answer the
// breadth-first walk's triangle.
TEST(TerrainQueries, TrianglesAcrossSidesFollowEveryChangeOfTheNetwork)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 8);
    ExpectAcrossAsTheNetworkHasIt(t, "first asked");
    ExpectAcrossAsTheNetworkHasIt(t, "asked again");

    // Renumbered straight in the lists, nothing told.
    std::reverse(t.TriangleList.begin(), t.TriangleList.end());
    const int32_t n = t.TriangleCount();
    for (int32_t i = 0; i < n; ++i)
        t.TriangleList[static_cast<size_t>(i)].Index = i;
    for (TTerrainTriangleEdge& e : t.TriangleEdges())
        for (int32_t& side : e.Triangles)
            if (side >= 0)
                side = n - 1 - side;
    t.LinkPointsToTriangles();
    ExpectAcrossAsTheNetworkHasIt(t, "renumbered untold");

    // An edge flipped, two triangles exchanged, one removed.
    int32_t inner = -1;
    for (const TTerrainTriangleEdge& e : t.TriangleEdges())
        if (e.Triangles[0] >= 0 && e.Triangles[1] >= 0 && e.GetFlipStatus(t) == 0) {
            inner = e.Index;
            break;
        }
    ASSERT_GE(inner, 0);
    t.TriangleEdges()[static_cast<size_t>(inner)].Flip(t, polyra::vcTVector3{{{0, 0, -1}}}, 0.25);
    ExpectAcrossAsTheNetworkHasIt(t, "flipped");
    t.TriangleList[3].SwapWith(t, 40);
    ExpectAcrossAsTheNetworkHasIt(t, "exchanged");
    TTerrainTriangle::QuickDelete(t, 17);
    t.LinkPointsToTriangles();
    ExpectAcrossAsTheNetworkHasIt(t, "removed");

    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 70);
    std::uniform_int_distribution<int32_t> seeds(0, t.TriangleCount() - 1);
    for (int k = 0; k < 200; ++k) {
        const double x = u(rng), y = u(rng);
        const int32_t seed = seeds(rng);
        ASSERT_EQ(t.GetTriangleFromXY(x, y, seed), BreadthFirstWalk(t, x, y, seed)) << x << " " << y;
    }
}

// Overlapping triangles: the slope query answers what the scan answers,
// the lowest-index triangle that holds the point.
TEST(TerrainQueries, SlopeTakesTheLowestIndexOfOverlappingTriangles)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {0, 0, 5}, {0, 10, 5}, {10, 0, 0}});
    AddTriangles(t, {{3, 4, 5}, {0, 1, 2}});
    Relink(t);
    double s = 0;
    ASSERT_TRUE(t.GetSlopeFromXY(2, 2, s));
    EXPECT_NEAR(s, t.GetSlopeFromTriangle(0), 1e-12);
    EXPECT_GT(s, 0.4);
    EXPECT_EQ(t.GetTriangleFromXY(2, 2), 0);
}

TEST(TerrainQueries, PointStatisticsInASquare)
{
    TTerrain t(nullptr);
    AddPoints(t, {{0, 0, 7}, {10, 0, 7}, {0, 10, 7}, {4, 4, 1}, {5, 5, 2}, {6, 6, 10}, {4, 6, 20}});
    AddTriangles(t, {{0, 2, 1}});
    Relink(t);
    t.CalculateExtents();
    struct Case {
        uint8_t method;
        double expected;
    } cases[] = {{0, 1}, {1, 20}, {2, 33.0 / 4}, {3, 6}};
    for (const Case& c : cases) {
        double z = -1;
        EXPECT_TRUE(t.GetZFromXYWithTree(5, 5, 1, c.method, z));
        EXPECT_DOUBLE_EQ(z, c.expected) << int(c.method);
    }
    double z = -1;
    EXPECT_TRUE(t.GetZFromXYWithTree(5, 4, 0.5, 7, z)) << "an unknown method answers the plane";
    EXPECT_DOUBLE_EQ(z, 7);
    EXPECT_TRUE(t.GetZFromXYWithTree(2, 1, 0, 1, z)) << "delta 0 and no point there: the plane";
    EXPECT_DOUBLE_EQ(z, 7);

    TTerrain negative(nullptr);
    AddPoints(negative, {{0, 0, -5}, {1, 1, -3}});
    EXPECT_TRUE(negative.GetZFromXYWithTree(0.5, 0.5, 1, 1, z));
    EXPECT_EQ(z, -3);
    TTerrain empty(nullptr);
    z = 42;
    EXPECT_FALSE(empty.GetZFromXYWithTree(0, 0, 1, 0, z));
    EXPECT_EQ(z, 42) << "no points: z unchanged";
}

TEST(TerrainQueries, EdgeIntersectionTolerance)
{
    double u = 0, v = 0;
    // Segment one from (0, 0) to (1, 0); the other crosses it at x = 1.000005 or 1.00002.
    EXPECT_TRUE(TTerrain::EdgeIntersected(0, 0, 1, 0, 1.000005, -1, 1.000005, 1, u, v));
    EXPECT_NEAR(u, 1.000005, 1e-12);
    EXPECT_FALSE(TTerrain::EdgeIntersected(0, 0, 1, 0, 1.00002, -1, 1.00002, 1, u, v));
    EXPECT_FALSE(TTerrain::EdgeIntersected(0, 0, 1, 0, 0, 1, 1, 1, u, v)) << "parallel";
    EXPECT_TRUE(TTerrain::EdgeIntersected(0, 0, 2, 2, 0, 2, 2, 0, u, v));
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_DOUBLE_EQ(v, 0.5);
}

TEST(TerrainQueries, EdgesCrossedBySegments)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 5);
    // Inside one triangle: nothing crossed, T2 = T1.
    int32_t T1 = -1, T2 = -7;
    bool gap = true;
    t.GetEdgeListFromLine(11, 12, 12, 15, T1, T2, gap);
    EXPECT_GE(T1, 0);
    EXPECT_EQ(T2, T1);
    EXPECT_FALSE(gap);
    EXPECT_EQ(t.gItemCount, 0);

    // Across the network: the walk collects each crossed edge once.
    T1 = -1;
    t.GetEdgeListFromLine(1, 5, 38, 6, T1, T2, gap);
    EXPECT_FALSE(gap);
    std::set<int32_t> walk(t.gItem.begin(), t.gItem.begin() + t.gItemCount);
    EXPECT_EQ(walk.size(), static_cast<size_t>(t.gItemCount));
    int32_t linear = 0;
    for (const TTerrainTriangleEdge& e : t.TriangleEdges()) {
        double u, v;
        const TTerrainPoint& a = t.PointList[static_cast<size_t>(e.Points[0])];
        const TTerrainPoint& b = t.PointList[static_cast<size_t>(e.Points[1])];
        if (TTerrain::EdgeIntersected(1, 5, 38, 6, a.FX, a.FY, b.FX, b.FY, u, v)) {
            ++linear;
            EXPECT_EQ(walk.count(e.Index), 1u) << e.Index;
        }
    }
    EXPECT_EQ(linear, t.gItemCount);
    EXPECT_FALSE(AnyVisited(t));

    // Starting outside: every edge is scanned, a gap is reported, T2 stays.
    T1 = -1;
    T2 = 123;
    t.GetEdgeListFromLine(-5, 5, 15, 5, T1, T2, gap);
    EXPECT_EQ(T1, -1);
    EXPECT_TRUE(gap);
    EXPECT_EQ(T2, 123);
    EXPECT_GT(t.gItemCount, 0);
    EXPECT_FALSE(AnyVisited(t));
}

// Within the tolerance of 1e-5 a point 5e-5 beyond the side x = 10 still
// counts as inside the triangle of cell 0 left of that side.
TEST(TerrainQueries, EdgeWalkEndsInTheTriangleThatFullyHoldsTheEnd)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 5);
    const int32_t left = t.GetTriangleFromXY(9, 5), right = t.GetTriangleFromXY(11, 5);
    ASSERT_NE(left, right);
    SetGeometryTolerance(1e-5);
    // The walk passes the triangle that holds the end within the tolerance
    // and ends in the one beyond the side.
    int32_t T1 = left, T2 = -1;
    bool gap = true;
    t.GetEdgeListFromLine(9, 5, 10.00005, 5, T1, T2, gap);
    EXPECT_FALSE(gap);
    EXPECT_EQ(T2, right);
    // A seed that holds the start only within the tolerance, the segment
    // leading away from it: the walk goes on from the triangle beyond.
    T1 = left;
    T2 = -1;
    t.GetEdgeListFromLine(10.00005, 5, 10.1, 5.05, T1, T2, gap);
    EXPECT_FALSE(gap);
    EXPECT_EQ(T2, right);
    // Outside the hull within the tolerance the hull triangle answers.
    T1 = t.GetTriangleFromXY(39, 5);
    t.GetEdgeListFromLine(39, 5, 40.00005, 5, T1, T2, gap);
    EXPECT_FALSE(gap);
    EXPECT_EQ(T2, T1);
    SetGeometryTolerance(1e-9);
    EXPECT_FALSE(AnyVisited(t));
}

// A structure error during the edge walk leaves no mark behind.
TEST(TerrainQueries, EdgeWalkOverABrokenNetworkClearsItsMarks)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 5);
    int32_t T1 = t.GetTriangleFromXY(1, 5);
    // A triangle further along names an edge that is not its own.
    const int32_t broken = t.GetTriangleFromXY(25, 5);
    auto& lines = t.LinesOf(broken);
    lines = {lines[1], lines[1], lines[1]};
    int32_t T2 = -1;
    bool gap = false;
    EXPECT_THROW(t.GetEdgeListFromLine(1, 5, 38, 6, T1, T2, gap), ETerrainStructureInvalid);
    EXPECT_FALSE(AnyVisited(t));
}

TEST(TerrainQueries, NearestEdgesAreaAndCache)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 3);
    const int32_t e = t.GetClosestEdge(5, 0.5);
    EXPECT_TRUE(t.TriangleEdges()[static_cast<size_t>(e)].SameVertices(0, 1));
    const int32_t s = t.GetSuitableEdge(5, 0.5, 0);
    const TTerrainTriangleEdge& suitable = t.TriangleEdges()[static_cast<size_t>(s)];
    EXPECT_NE(suitable.Points[0], 0);
    EXPECT_NE(suitable.Points[1], 0) << "never an edge ending at the excluded point, though 0-1 is nearest";
    int32_t E = -1, T = -1;
    t.GetTriangleEdgeFromXY(5, 0.5, E, T);
    EXPECT_GE(T, 0);
    EXPECT_GE(E, 0);
    t.UpdateStreams2 = false;
    EXPECT_DOUBLE_EQ(t.GetCalculatedArea(), 400);
    t.CachedArea = 1;
    EXPECT_EQ(t.GetCalculatedArea(), 1) << "unchanged: the cache answers";
    t.InvalidateStreams();
    EXPECT_DOUBLE_EQ(t.GetCalculatedArea(), 400);
    int32_t closed = -1;
    EXPECT_TRUE(t.CheckEdgeForOpenness(0, 4, closed));
    EXPECT_FALSE(t.CheckEdgeForOpenness(0, 1, closed));
    polyra::vcTVector2 p{};
    EXPECT_TRUE(t.CheckEdgeForIntersection(1, 3, p));
    t.FindEdgeIntersections(1, 3);
    EXPECT_EQ(t.IntersectionCount, 1);
    std::vector<int32_t> near;
    t.AddTrianglesNear(5, 5, 0.1, near);
    EXPECT_FALSE(near.empty());
}
