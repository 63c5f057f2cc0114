#include "terrain/terrain_path.h"

#include "terrain/terrain.h"
#include "terrain_test_support.h"

#include "geometry/space_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {


void Profile(TTerrain& t, std::initializer_list<std::pair<double, double>> vertices, int32_t seed = -1)
{
    t.Path->Open();
    for (const auto& [x, y] : vertices)
        t.Path->Vertex(x, y);
    t.Path->Close(seed);
}

}  // namespace

TEST(TerrainPath, ProfilesOfShortPaths)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 5);
    TTerrainPath& p = *t.Path;
    Profile(t, {{5, 5}});
    EXPECT_EQ(p.PointCount, 0);
    EXPECT_EQ(p.ReturnCode, 0);

    Profile(t, {{11, 12}, {12, 15}});
    ASSERT_EQ(p.PointCount, 2) << "inside one triangle: its two vertices";
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(p.Point[static_cast<size_t>(k)].Specified);
        EXPECT_TRUE(p.Point[static_cast<size_t>(k)].ValidZ);
        EXPECT_NEAR(p.Point[static_cast<size_t>(k)].Z, Plane(p.Point[static_cast<size_t>(k)].X, p.Point[static_cast<size_t>(k)].Y), 1e-9);
    }

    Profile(t, {{1, 2}, {17, 4}, {18, 33}});
    int specified = 0;
    for (int32_t k = 0; k < p.PointCount; ++k) {
        const TTerrainPathPoint& q = p.Point[static_cast<size_t>(k)];
        specified += q.Specified;
        EXPECT_TRUE(q.ValidZ);
        EXPECT_NEAR(q.Z, Plane(q.X, q.Y), 1e-9);
    }
    EXPECT_EQ(specified, 3) << "the middle vertex once";
    EXPECT_EQ(p.ReturnCode, 0);
    EXPECT_GT(p.PointCount, 5);
}

// A side just beyond a segment's end (within the walk's margin along the
// segment, farther than the path's point tolerance) is crossed after the
// end on the last segment; before a further segment it goes, the end stays.
TEST(TerrainPath, ASideJustBeyondASegmentsEndComesAfterTheEndAndGoesBeforeTheNext)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 6);
    TTerrainPath& p = *t.Path;
    Profile(t, {{1, 5}, {39.9997, 5}});
    ASSERT_GE(p.PointCount, 3);
    const TTerrainPathPoint& end = p.Point[static_cast<size_t>(p.PointCount - 2)];
    const TTerrainPathPoint& beyond = p.Point[static_cast<size_t>(p.PointCount - 1)];
    EXPECT_TRUE(end.Specified);
    EXPECT_EQ(end.X, 39.9997);
    EXPECT_FALSE(beyond.Specified);
    EXPECT_NEAR(beyond.X, 40, 1e-9);
    EXPECT_GT(beyond.U, 1);
    for (int32_t k = 1; k < p.PointCount; ++k)
        EXPECT_LE(p.Point[static_cast<size_t>(k - 1)].U, p.Point[static_cast<size_t>(k)].U) << k;

    Profile(t, {{1, 5}, {39.9997, 5}, {39.9997, 25}});
    int specified = 0;
    for (int32_t k = 0; k < p.PointCount; ++k) {
        const TTerrainPathPoint& q = p.Point[static_cast<size_t>(k)];
        specified += q.Specified;
        EXPECT_LT(q.X, 40) << "the side beyond the middle vertex is no point of the path: " << k;
        EXPECT_NEAR(q.Z, Plane(q.X, q.Y), 1e-9) << k;
    }
    EXPECT_GE(specified, 3);
    EXPECT_EQ(p.Point[static_cast<size_t>(p.PointCount - 1)].Y, 25);
}

TEST(TerrainPath, CrossingsAtANetworkPointAppearOnce)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 5);
    TTerrainPath& p = *t.Path;
    Profile(t, {{1, 21}, {38, 21.00002}});  // passes grid points (10, 20) ... within 1e-4? no: 1 away in y
    Profile(t, {{1, 1}, {38, 38}});         // through (10, 10), (20, 20), (30, 30)
    for (int32_t k = 1; k < p.PointCount; ++k) {
        const TTerrainPathPoint& a = p.Point[static_cast<size_t>(k - 1)];
        const TTerrainPathPoint& b = p.Point[static_cast<size_t>(k)];
        EXPECT_FALSE(std::fabs(a.X - b.X) <= 1e-4 && std::fabs(a.Y - b.Y) <= 1e-4) << k;
        EXPECT_GE(b.U >= 0 ? b.X : 0, a.X - 1e-9);
    }
    EXPECT_EQ(p.ReturnCode, 0);
    EXPECT_EQ(GetGeometryTolerance(), 1e-9) << "the tolerance is set back";
}

TEST(TerrainPath, FirstVertexOutsideAndABrokenNetwork)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 5);
    TTerrainPath& p = *t.Path;
    Profile(t, {{-5, 5}, {15, 5}});
    EXPECT_EQ(p.ReturnCode, 1);
    ASSERT_GT(p.PointCount, 0);
    EXPECT_FALSE(p.Point[0].ValidZ);
    EXPECT_EQ(p.Point[0].Z, 0);

    // The second segment walks into a triangle whose edges are broken.
    const int32_t broken = t.GetTriangleFromXY(35, 5);
    auto& lines = t.LinesOf(broken);
    lines = {lines[1], lines[1], lines[1]};
    Profile(t, {{1, 5}, {12, 6}, {38, 6}});
    EXPECT_EQ(p.ReturnCode, -1);
    EXPECT_GE(p.PointCount, 2) << "the first segment's points stay";
    EXPECT_TRUE(p.Point[0].Specified);
    EXPECT_EQ(GetGeometryTolerance(), 1e-9);
}

// A walk that meets a hole hands the rest of the segment to the scan of
// every edge: each crossing keeps the place and height of its own edge,
// those the walk found and those the scan added after them, before and
// beyond the hole and on a segment that starts off the network.
TEST(TerrainPath, CrossingsOfTheWalkAndOfTheScanAfterAHoleLieOnTheirEdges)
{
    TTerrain t(nullptr);
    GridNetwork(t, 7, 10.0, Plane, [](int i, int j) { return i == 3 && (j == 2 || j == 3); });
    t.CalculateExtents();
    TTerrainPath& p = *t.Path;
    for (const auto& [from, to] : std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>>{
             {{2, 31}, {58, 27}}, {{57, 24}, {3, 36}}, {{-6, 25}, {44, 33}}, {{4, 2}, {56, 55}}}) {
        SCOPED_TRACE(::testing::Message() << from.first << "," << from.second << " to " << to.first << ","
                                          << to.second);
        Profile(t, {from, to});
        EXPECT_EQ(p.ReturnCode, 1) << "a gap on the way";
        int32_t beyond = 0, crossings = 0;
        for (int32_t k = 0; k < p.PointCount; ++k) {
            const TTerrainPathPoint& q = p.Point[static_cast<size_t>(k)];
            if (!q.ValidZ)
                continue;
            EXPECT_NEAR(q.Z, Plane(q.X, q.Y), 1e-9) << "point " << k;
            if (q.Specified)
                continue;
            ++crossings;
            // On a grid line or the diagonal of its cell.
            const double fx = q.X / 10 - std::floor(q.X / 10), fy = q.Y / 10 - std::floor(q.Y / 10);
            EXPECT_TRUE(fx < 1e-9 || fx > 1 - 1e-9 || fy < 1e-9 || fy > 1 - 1e-9 || std::fabs(fx - fy) < 1e-9)
                << "point " << k << " at " << q.X << ", " << q.Y;
            beyond += (q.X - 35) * (to.first - from.first) > 0;
        }
        EXPECT_GT(crossings, 6);
        EXPECT_GT(beyond, 1) << "the crossings past the hole";
    }
}

// The two sides of a section line walked in turn answer as the walks one
// after the other: over an uneven network with holes, on lines along the
// grid's edges and diagonals, through its points, ending off the network or
// in a hole, and of no length. Over a broken triangle the pair answers
// nothing and leaves the question to the walks one at a time.
TEST(TerrainPath, TwoPathsClosedTogetherAnswerAsEachClosedAlone)
{
    TTerrain t(nullptr);
    GridNetwork(t, 30, 10.0, Plane, [](int i, int j) { return (i == 12 && j > 8 && j < 14) || (i + j) % 37 == 5; });
    for (TTerrainPoint& p : t.PointList) {
        p.FX += 2.5 * std::sin(p.FX * 0.73 + p.FY * 0.31);
        p.FY += 2.5 * std::cos(p.FX * 0.29 - p.FY * 0.67);
        p.FZ = Plane(p.FX, p.FY);
    }
    t.CalculateExtents();
    struct TAnswer {
        std::vector<double> Points;
        int32_t ReturnCode = 0;
        bool operator==(const TAnswer&) const = default;
    };
    const auto answer = [](const TTerrainPath& path) {
        TAnswer a;
        a.ReturnCode = path.ReturnCode;
        for (int32_t k = 0; k < path.PointCount; ++k) {
            const TTerrainPathPoint& q = path.Point[static_cast<size_t>(k)];
            a.Points.insert(a.Points.end(), {q.X, q.Y, q.Z, q.U, q.ValidZ ? 1.0 : 0.0, q.Specified ? 1.0 : 0.0});
        }
        return a;
    };
    TTerrainPath alone(&t), left(&t), right(&t);
    int asked = 0;
    const auto ask = [&](double px, double py, double lx, double ly, double rx, double ry, bool expectPaired) {
        SCOPED_TRACE(::testing::Message() << px << "," << py << " to " << lx << "," << ly << " and " << rx << ","
                                          << ry);
        const int32_t seed = t.GetTriangleFromXY(px, py);
        if (seed < 0)
            return;  // in a hole: no seed to share
        ++asked;
        alone.GetCrossSection(px, py, lx, ly, seed);
        const TAnswer a = answer(alone);
        alone.GetCrossSection(px, py, rx, ry, seed);
        const TAnswer b = answer(alone);
        left.Open();
        left.Vertex(px, py);
        left.Vertex(lx, ly);
        right.Open();
        right.Vertex(px, py);
        right.Vertex(rx, ry);
        const bool paired = TTerrainPath::CloseTwo(left, right, seed);
        ASSERT_EQ(paired, expectPaired);
        if (paired) {
            EXPECT_EQ(answer(left), a);
            EXPECT_EQ(answer(right), b);
        }
    };
    for (int i = 0; i < 300; ++i) {
        const double px = 40 + 200 * (0.5 + 0.5 * std::sin(i * 1.37)), py = 40 + 200 * (0.5 + 0.5 * std::cos(i * 0.91));
        const double a = i * 0.53, r = 10 + (i % 9) * 15;
        ask(px, py, px - r * std::cos(a), py - r * std::sin(a), px + r * std::cos(a), py + r * std::sin(a), true);
    }
    // Along a grid row through its points, off the network, into a hole,
    // and of no length.
    const TTerrainPoint& g = t.PointList[static_cast<size_t>(10 * 30 + 10)];
    const TTerrainPoint& h = t.PointList[static_cast<size_t>(10 * 30 + 16)];
    ask(g.FX + 1e-3, g.FY, h.FX, h.FY, g.FX - 60, g.FY, true);
    ask(150.3, 150.7, 150.3, 400, 150.3, -100, true);
    ask(100.2, 105.1, 125, 110, 100.2, 105.1, true);
    EXPECT_GT(asked, 250);
    // A triangle whose links are broken on the way of one side.
    const int32_t broken = t.GetTriangleFromXY(200, 205);
    ASSERT_GE(broken, 0);
    auto& lines = t.LinesOf(broken);
    lines = {lines[1], lines[1], lines[1]};
    ask(180.4, 205.2, 230, 205, 150, 205, false);
}

TEST(TerrainPath, WalksAcrossAndEndsInTrianglesSmallerThanThePathTolerance)
{
    // A grid of 2 mm cells: each triangle's doubled area is 4e-6, below the
    // path's tolerance of 1e-5. Near the origin and at UTM-like offsets.
    for (const auto& [ox, oy] : {std::pair{0.0, 0.0}, std::pair{512345.0, 4412345.0}}) {
        SCOPED_TRACE(ox);
        TTerrain t(nullptr);
        GridNetwork(t, 21, 0.002, Plane, [](int, int) { return false; });
        for (TTerrainPoint& q : t.PointList) {
            q.FX += ox;
            q.FY += oy;
        }
        t.CalculateExtents();
        TTerrainPath& p = *t.Path;
        Profile(t, {{ox + 0.0013, oy + 0.0007}, {ox + 0.0371, oy + 0.0052}, {ox + 0.0105, oy + 0.0333}});
        EXPECT_EQ(p.ReturnCode, 0) << "each walk reaches its end triangle";
        int specified = 0;
        for (int32_t k = 0; k < p.PointCount; ++k) {
            const TTerrainPathPoint& q = p.Point[static_cast<size_t>(k)];
            specified += q.Specified;
            EXPECT_TRUE(q.ValidZ) << k;
            EXPECT_NEAR(q.Z, Plane(q.X - ox, q.Y - oy), 1e-7) << k;
        }
        EXPECT_EQ(specified, 3);
        // 18 columns, 2 rows and the diagonals on the first leg alone.
        EXPECT_GT(p.PointCount, 40);
        EXPECT_EQ(GetGeometryTolerance(), 1e-9);
    }
}

TEST(TerrainPath, ShortStepsPastASideWithinTheToleranceStayContinuous)
{
    // The first step ends 5e-5 beyond the side x = 10 (inside the triangle
    // to its left within the tolerance); the 0.1 long second step leads away
    // from that side.
    TTerrain t(nullptr);
    PlaneGrid(t, 5);
    TTerrainPath& p = *t.Path;
    Profile(t, {{2, 5}, {10.00005, 5}, {10.1, 5.05}, {10.2, 5.0}});
    EXPECT_EQ(p.ReturnCode, 0);
    for (int32_t k = 0; k < p.PointCount; ++k) {
        const TTerrainPathPoint& q = p.Point[static_cast<size_t>(k)];
        EXPECT_TRUE(q.ValidZ) << k;
        EXPECT_NEAR(q.Z, Plane(q.X, q.Y), 1e-9) << k;
    }
}

TEST(TerrainPath, ZonesTakeEnabledPointsLeftAndRightInBothModes)
{
    TTerrain t(nullptr);
    // Segment (0, 0)-(10, 0): left is +y.
    AddPoints(t, {{2, 1.5, 1},    // left, 1.5
                  {3, -2.5, 2},   // right, 2.5
                  {4, 0, 3},      // on the line
                  {5, 3.5, 4},    // left beyond 2
                  {6, -3.5, 5},   // right beyond 3
                  {11, 0.1, 6},   // foot beyond the end
                  {7, 0.5, 7},    // same foot as the next
                  {7, -0.5, 8},
                  {8, 1, 9}});    // disabled
    t.PointList[8].SetEnabled(false);
    TTerrainPath& p = *t.Path;
    std::vector<std::pair<double, double>> single, grid;
    p.ProjectionGetZone(0, 0, 10, 0, 2, 3);
    EXPECT_EQ(p.ReturnCode, 0);
    for (int32_t k = 0; k < p.PointCount; ++k)
        single.push_back({p.Point[static_cast<size_t>(k)].X, p.Point[static_cast<size_t>(k)].Z});
    // Of two points with one foot the later goes in front and the other repeats it.
    const std::vector<std::pair<double, double>> expected{{2, 1}, {3, 2}, {4, 3}, {7, 8}};
    EXPECT_EQ(single, expected);
    p.ProjectionBegin();
    ASSERT_TRUE(p.MultipleZones());
    p.ProjectionGetZone(0, 0, 10, 0, 2, 3);
    for (int32_t k = 0; k < p.PointCount; ++k)
        grid.push_back({p.Point[static_cast<size_t>(k)].X, p.Point[static_cast<size_t>(k)].Z});
    EXPECT_EQ(grid, expected) << "the grid answers as the scan";
    p.ProjectionGetZone(0, 0, 0.001, 0, 2, 3);
    EXPECT_EQ(p.ReturnCode, 1) << "a degenerate segment";
    EXPECT_EQ(p.PointCount, 4) << "keeps the previous result";
    p.ProjectionEnd();
    EXPECT_FALSE(p.MultipleZones());

    TTerrain two(nullptr);
    AddPoints(two, {{0, 0}, {1, 1}});
    two.Path->ProjectionBegin();
    EXPECT_FALSE(two.Path->MultipleZones()) << "two points keep the scan";
}

TEST(TerrainPath, RasterProfilesCrossColumnsAndRows)
{
    TTerrain t(nullptr);
    t.TerrainMode = 1;
    TTerrainDEM2& d = t.DEM2;
    d.XPosition = 0;
    d.YPosition = 0;
    d.XDistance = 1;
    d.YDistance = 1;
    d.XCount = d.YCount = 6;
    d.Heights.assign(36, 0);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            d.Heights[static_cast<size_t>(j * 6 + i)] = static_cast<float>(i + 10 * j);
    TTerrainPath& p = *t.Path;
    p.Open();
    p.Vertex(0.5, 2.5);
    p.Vertex(4.5, 2.5);
    p.CloseDEM();
    ASSERT_EQ(p.PointCount, 6) << "two ends and the columns 1 to 4";
    for (int32_t k = 1; k < 5; ++k) {
        EXPECT_EQ(p.Point[static_cast<size_t>(k)].X, k);
        EXPECT_NEAR(p.Point[static_cast<size_t>(k)].Z, k + 25, 1e-5);
    }
    p.Open();
    p.Vertex(2.25, 0.5);
    p.Vertex(2.25, 3.5);
    p.CloseDEM();
    ASSERT_EQ(p.PointCount, 5) << "two ends and the rows 1 to 3";
    for (int32_t k = 1; k < 4; ++k) {
        EXPECT_EQ(p.Point[static_cast<size_t>(k)].X, 2.25);
        EXPECT_EQ(p.Point[static_cast<size_t>(k)].Y, k);
    }
    EXPECT_EQ(p.ReturnCode, 0);
}

// Paths of their own over one terrain on several threads at once: each
// profile and each seeded triangle search must be what one path gives in
// turn. Walks that kept their marks, queue or edge list in the terrain
// skipped the edges another thread's walk had marked, and a tolerance one
// thread raised for its walk was the other threads' too.
TEST(TerrainPath, PathsOfTheirOwnOnSeveralThreadsAnswerAsOnePathInTurn)
{
    TTerrain t(nullptr);
    PlaneGrid(t, 60);
    t.PrepareWalks();
    struct TQuestion {
        double X1, Y1, X2, Y2;
    };
    std::vector<TQuestion> questions;
    for (int i = 0; i < 400; ++i) {
        const double a = i * 0.37, r = 40 + (i % 7) * 25;
        const double cx = 300.3 + 100 * std::sin(i * 0.11), cy = 300.7 + 100 * std::cos(i * 0.07);
        questions.push_back({cx - r * std::cos(a), cy - r * std::sin(a), cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    struct TAnswer {
        std::vector<double> Profile;
        int32_t Triangle = -1;
        bool operator==(const TAnswer&) const = default;
    };
    const auto answer = [&](TTerrainPath& path, const TQuestion& q) {
        TAnswer a;
        const TTerrain& terrain = t;
        const int32_t seed = terrain.GetTriangleFromXYWithTree(q.X1, q.Y1);
        path.GetCrossSection(q.X1, q.Y1, q.X2, q.Y2, seed);
        for (int32_t k = 0; k < path.PointCount; ++k) {
            const TTerrainPathPoint& p = path.Point[static_cast<size_t>(k)];
            a.Profile.insert(a.Profile.end(), {p.X, p.Y, p.Z, p.ValidZ ? 1.0 : 0.0});
        }
        a.Triangle = seed >= 0 ? terrain.GetTriangleFromXY(q.X2, q.Y2, seed, path.Walk()) : -2;
        return a;
    };
    std::vector<TAnswer> one(questions.size()), many(questions.size());
    {
        TTerrainPath path(&t);
        for (size_t i = 0; i < questions.size(); ++i)
            one[i] = answer(path, questions[i]);
    }
    constexpr int Threads = 6;
    std::vector<std::thread> threads;
    for (int w = 0; w < Threads; ++w)
        threads.emplace_back([&, w] {
            TTerrainPath path(&t);
            for (size_t i = static_cast<size_t>(w); i < questions.size(); i += Threads)
                many[i] = answer(path, questions[i]);
        });
    for (std::thread& th : threads)
        th.join();
    for (size_t i = 0; i < questions.size(); ++i) {
        EXPECT_GT(one[i].Profile.size(), 8u) << i;
        EXPECT_EQ(many[i], one[i]) << "question " << i;
        EXPECT_GE(one[i].Triangle, 0) << i;
    }
    EXPECT_EQ(GetGeometryTolerance(), 1e-9) << "the walks' tolerance stays theirs";
    for (const TTerrainTriangle& tri : t.TriangleList)
        ASSERT_FALSE(tri.Flags.GetVisited());
}
