#include "terrain/triangulation/triangulate_terrain.h"
#include "terrain/triangulation/delaunay_mesh.h"

#include "core/busy_state.h"
#include "geometry/plane_geometry.h"

#include "tin_test_support.h"

#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/triangulation/robust_predicates.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

using namespace tin_testing;

TEST(TriangulateTerrain, RandomPointsGiveCgalsDelaunayTriangulationAtEveryOffset)
{
    for (auto [ox, oy] : {std::pair{0.0, 0.0}, std::pair{5e5, 5e6}}) {
        std::unique_ptr<TTerrain> h;
        TTerrain& T = Fresh(h);
        RandomPoints(T, 20000, ox, oy, 3);
        ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
        ExpectSoundTin(T, {});
        const auto ref = CgalTriangles(T, {});
        EXPECT_EQ(T.TriangleCount(), static_cast<int32_t>(ref.size()));
        EXPECT_TRUE(TerrainTriangles(T) == ref) << "triangle set differs from CGAL's at " << ox;
        for (int32_t i = 0; i < T.PointCount(); ++i) ASSERT_GE(T.GetPoint(i).GetTriangle(T), 0) << "point lost";
    }
}

TEST(TriangulateTerrain, LatticeKeepsTheWholeSquareDespiteCocircularCells)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            TTerrainPoint& p = T.NewPoint();
            p.FX = 300000.0 + i * 2.5;
            p.FY = 4000000.0 + j * 2.5;
        }
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    EXPECT_EQ(T.TriangleCount(), 19602);
    ExpectSoundTin(T, {});
    double area = 0;
    for (int32_t t = 0; t < T.TriangleCount(); ++t) area += std::fabs(T.GetTriangle(t).GetArea(T));
    EXPECT_NEAR(area, 247.5 * 247.5, 1e-6);
}

TEST(TriangulateTerrain, BreaklinesBecomeEdgesAndMatchCgalsConstrainedTriangulation)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RandomPoints(T, 20000, 5e5, 5e6, 5);
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Seg> segs;
    for (int k = 0; k < 50; ++k) {
        // Non-crossing: each breakline in its own horizontal band.
        const double y = 5e6 + 10 + k * 19.5;
        const double x0 = 5e5 + u(rng) * 500;
        TTerrainLine& L = T.NewLine(pobBreakline);
        int32_t prev = -1;
        for (int v = 0; v < 4; ++v) {
            TTerrainPoint& p = T.NewPoint();
            p.FX = x0 + v * 120 + u(rng) * 30;
            p.FY = y + u(rng) * 8;
            const int32_t idx = T.PointCount() - 1;
            L.POBPointList.push_back(idx);
            if (prev >= 0) segs.push_back({prev, idx});
            prev = idx;
        }
    }
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    ExpectSoundTin(T, segs);
    const auto ref = CgalTriangles(T, segs);
    EXPECT_EQ(T.TriangleCount(), static_cast<int32_t>(ref.size()));
    EXPECT_TRUE(TerrainTriangles(T) == ref);
}

// A breakline passing exactly over a point is a fault of the terrain (the
// pre-check refuses it and the old TIN stays); the mesh itself forces such
// a segment as two edges split at the point.
TEST(TriangulateTerrain, SegmentThroughAVertexIsSplitThere)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RandomPoints(T, 500, 0, 0, 13);
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    const std::set<Tri> before = TerrainTriangles(T);
    const int32_t a = T.PointCount();
    for (double x : {100.0, 500.0, 900.0}) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = x;
        p.FY = 333.0;
    }
    TTerrainLine& L = T.NewLine(pobBreakline);
    L.POBPointList = {a, a + 2};
    EXPECT_FALSE(TriangulateTerrain(T, nullptr, false));
    EXPECT_TRUE(TerrainTriangles(T) == before);

    std::vector<double> X, Y;
    std::vector<int32_t> all;
    for (const TTerrainPoint& p : T.PointList) {
        all.push_back(static_cast<int32_t>(X.size()));
        X.push_back(p.FX);
        Y.push_back(p.FY);
    }
    TDelaunayMesh mesh;
    mesh.Reset(X, Y);
    int32_t failed = -1;
    ASSERT_TRUE(mesh.InsertAll(all, failed));
    ASSERT_TRUE(mesh.RestoreHull());
    ASSERT_EQ(mesh.ForceSegment(a, a + 2), TDelaunayMesh::TForce::Forced);
    std::set<Seg> edges;
    for (const TDelaunayMesh::TTri& t : mesh.Triangles())
        if (!t.Dead)
            for (int k = 0; k < 3; ++k) edges.insert(std::minmax(t.V[k], t.V[(k + 1) % 3]));
    EXPECT_TRUE(edges.count({a, a + 1}));
    EXPECT_TRUE(edges.count({a + 1, a + 2}));
    EXPECT_FALSE(edges.count({a, a + 2}));
}

// The insertion order, and with it every triangle's place in the mesh, is
// the points' order along the curve, equal places by point number: the
// same however the points are listed. Clusters of points far closer than
// the curve's cells tie on their places.
TEST(TriangulateTerrain, InsertionOrderDoesNotDependOnHowThePointsAreListed)
{
    std::mt19937_64 rng(57);
    std::uniform_real_distribution<double> u(0, 1000), near(0, 1e-6);
    std::vector<double> X, Y;
    for (int32_t i = 0; i < 3000; ++i) {
        const double x = u(rng), y = u(rng);
        for (int32_t k = 0; k < (i % 3 == 0 ? 3 : 1); ++k) {
            X.push_back(x + near(rng));
            Y.push_back(y + near(rng));
        }
    }
    std::vector<int32_t> ascending(X.size());
    for (size_t i = 0; i < ascending.size(); ++i) ascending[i] = static_cast<int32_t>(i);
    std::vector<int32_t> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    auto triangles = [&](const std::vector<int32_t>& points) {
        TDelaunayMesh mesh;
        mesh.Reset(X, Y);
        int32_t failed = -1;
        EXPECT_TRUE(mesh.InsertAll(points, failed));
        std::vector<std::array<int32_t, 8>> out;
        for (const TDelaunayMesh::TTri& t : mesh.Triangles())
            out.push_back({t.V[0], t.V[1], t.V[2], t.N[0], t.N[1], t.N[2], t.C, t.Dead});
        return out;
    };
    const auto a = triangles(ascending), b = triangles(shuffled);
    ASSERT_GT(a.size(), 2 * X.size() - 10);
    EXPECT_TRUE(a == b) << "the listing of the points changed the mesh";
}

// A perimeter square 0..100 with an oasis 40..60, points everywhere.
void RingTerrain(TTerrain& T, bool withOasis)
{
    RandomPoints(T, 3000, -100, -100, 21);  // 0..1000 shifted: some inside
    for (auto& p : T.PointList) {
        p.FX = p.FX / 5;  // -20..180
        p.FY = p.FY / 5;
    }
    auto ring = [&](int32_t kind, double lo, double hi) {
        TTerrainLine& L = T.NewLine(kind);
        const double c[4][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
        for (auto& q : c) {
            TTerrainPoint& p = T.NewPoint();
            p.FX = q[0];
            p.FY = q[1];
            L.POBPointList.push_back(T.PointCount() - 1);
        }
    };
    ring(pobPerimeter, 0, 100);
    if (withOasis) ring(pobOasis, 40, 60);
}

std::vector<Seg> RingSegments(const TTerrain& T)
{
    std::vector<Seg> s;
    for (const TTerrainLine& L : T.POBList)
        for (int32_t k = 0; k < L.Count(); ++k)
            s.push_back({L.POBPointList[k], L.POBPointList[(k + 1) % L.Count()]});
    return s;
}

TEST(TriangulateTerrain, PerimeterWithOasisKeepsOnlyTheAreaBetweenThem)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RingTerrain(T, true);
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    ExpectSoundTin(T, RingSegments(T));
    double area = 0;
    for (int32_t t = 0; t < T.TriangleCount(); ++t) {
        const auto& tr = T.GetTriangle(t);
        double cx = 0, cy = 0;
        for (int32_t v : tr.Points) {
            cx += T.GetPoint(v).FX / 3;
            cy += T.GetPoint(v).FY / 3;
        }
        EXPECT_TRUE(cx > 0 && cx < 100 && cy > 0 && cy < 100 && !(cx > 40 && cx < 60 && cy > 40 && cy < 60));
        area += std::fabs(tr.GetArea(T));
    }
    EXPECT_NEAR(area, 100.0 * 100 - 20.0 * 20, 1e-6);
    EXPECT_EQ(T.GetLine(0).FLevel, 0);
    EXPECT_EQ(T.GetLine(1).FLevel, 1);
}

// Many closed lines of both kinds, nested three deep, with points on the
// rings' vertex heights (the even-odd rule's edge cases), disabled points
// and a second outer perimeter: the points of the area are those inside an
// odd number of rings (working coordinates, the plain even-odd test of
// every ring against every point) or on a ring, as before the rings were
// searched through the point grid. An inserted point off every line keeps
// its triangles, so the TIN's vertices off the lines are exactly them.
TEST(TriangulateTerrain, IncludedPointsAreThoseInsideAnOddNumberOfRings)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RandomPoints(T, 20000, 500000.25, 4000000.5, 33);
    std::mt19937_64 rng(34);
    std::uniform_real_distribution<double> u(0, 1);
    auto ring = [&](int32_t kind, double cx, double cy, double r, int vertices) {
        TTerrainLine& L = T.NewLine(kind);
        for (int v = 0; v < vertices; ++v) {
            // Star-shaped, so that the ring is simple but not convex.
            const double a = 2 * M_PI * v / vertices, rr = r * (v % 2 ? 0.7 : 1.0);
            TTerrainPoint& p = T.NewPoint();
            p.FX = 500000.25 + cx + rr * std::cos(a);
            p.FY = 4000000.5 + cy + rr * std::sin(a);
            L.POBPointList.push_back(T.PointCount() - 1);
        }
    };
    ring(pobPerimeter, 400, 500, 380, 40);
    ring(pobPerimeter, 900, 500, 80, 12);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            const double cx = 200 + i * 80, cy = 300 + j * 80;
            if (std::hypot(cx - 400, cy - 500) > 250) continue;
            ring(pobOasis, cx, cy, 30, 8 + 2 * ((i + j) % 3));
            if ((i + j) % 4 == 0) ring(pobPerimeter, cx, cy, 12, 6);  // an island in the oasis
        }
    // Points at the heights of ring vertices, and some disabled points.
    const int32_t ringVertices = T.PointCount();
    for (int32_t v = 20000; v < ringVertices; v += 3) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = T.GetPoint(v).FX + (u(rng) - 0.5) * 40;
        p.FY = T.GetPoint(v).FY;
    }
    for (int32_t i = 0; i < 20000; i += 17) T.GetPoint(i).SetEnabled(false);

    // The reference marking.
    const int32_t n = T.PointCount();
    double mx = HUGE_VAL, my = HUGE_VAL;
    for (const TTerrainPoint& p : T.PointList) mx = std::min(mx, p.FX), my = std::min(my, p.FY);
    std::vector<std::vector<double>> rx, ry;
    std::vector<uint8_t> onLine(static_cast<size_t>(n), 0);
    for (const TTerrainLine& L : T.POBList) {
        rx.emplace_back();
        ry.emplace_back();
        for (int32_t v : L.POBPointList) {
            rx.back().push_back(T.GetPoint(v).FX - std::trunc(mx));
            ry.back().push_back(T.GetPoint(v).FY - std::trunc(my));
            onLine[static_cast<size_t>(v)] = 1;
        }
    }
    std::vector<uint8_t> expected(static_cast<size_t>(n), 0);
    int32_t inside = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (onLine[static_cast<size_t>(i)] || !T.GetPoint(i).GetEnabled()) continue;
        const double x = T.GetPoint(i).FX - std::trunc(mx), y = T.GetPoint(i).FY - std::trunc(my);
        int holders = 0;
        for (size_t r = 0; r < rx.size(); ++r) holders += PointInPolygonXY(x, y, rx[r], ry[r]);
        expected[static_cast<size_t>(i)] = holders % 2;
        inside += holders % 2;
    }
    ASSERT_GT(inside, 5000);

    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    std::vector<uint8_t> vertex(static_cast<size_t>(n), 0);
    for (const TTerrainTriangle& t : T.TriangleList)
        for (int32_t v : t.Points) vertex[static_cast<size_t>(v)] = 1;
    int32_t wrong = 0;
    for (int32_t i = 0; i < n; ++i)
        if (!onLine[static_cast<size_t>(i)] && vertex[static_cast<size_t>(i)] != expected[static_cast<size_t>(i)]) ++wrong;
    EXPECT_EQ(wrong, 0);
    // Nesting levels: the big perimeter 0, its oases 1, their islands 2.
    EXPECT_EQ(T.GetLine(0).FLevel, 0);
    EXPECT_EQ(T.GetLine(1).FLevel, 0);
    for (int32_t l = 2; l < T.POBCount(); ++l)
        EXPECT_EQ(T.GetLine(l).FLevel, T.GetLine(l).FPOBType == pobOasis ? 1 : 2) << l;
}

TEST(TriangulateTerrain, NothingSpansTwoSeparatePerimeters)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    auto square = [&](double x0) {
        TTerrainLine& L = T.NewLine(pobPerimeter);
        const double c[4][2] = {{x0, 0}, {x0 + 10, 0}, {x0 + 10, 10}, {x0, 10}};
        for (auto& q : c) {
            TTerrainPoint& p = T.NewPoint();
            p.FX = q[0];
            p.FY = q[1];
            L.POBPointList.push_back(T.PointCount() - 1);
        }
        TTerrainPoint& m = T.NewPoint();
        m.FX = x0 + 4;
        m.FY = 6;
    };
    square(0);
    square(30);
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    EXPECT_EQ(T.TriangleCount(), 8);
    for (const auto& t : T.TriangleList) {
        const bool left = T.GetPoint(t.Points[0]).FX < 20;
        for (int32_t v : t.Points) EXPECT_EQ(T.GetPoint(v).FX < 20, left);
    }
}

TEST(TriangulateTerrain, EdgeLengthCheckActsInsideTheAreaToo)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RingTerrain(T, false);
    T.Settings.MaximumEdgeLengthCheck = true;
    T.Settings.MaximumEdgeLength = 3.0;
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    for (const auto& t : T.TriangleList)
        for (int k = 0; k < 3; ++k) {
            const auto& a = T.GetPoint(t.Points[k]);
            const auto& b = T.GetPoint(t.Points[(k + 1) % 3]);
            EXPECT_LE(std::hypot(a.FX - b.FX, a.FY - b.FY), 3.0);
        }
    EXPECT_GT(T.TriangleCount(), 0);
}

// A fresh terrain whose triangulation leaves out sides over Limit.
TTerrain& WithEdgeLimit(std::unique_ptr<TTerrain>& h, double Limit)
{
    TTerrain& T = Fresh(h);
    T.Settings.MaximumEdgeLengthCheck = true;
    T.Settings.MaximumEdgeLength = Limit;
    return T;
}

// The sample's ridge: breakline segments of 60.2 m over an 18 m grid with
// a maximum edge length of 60 m. The rule removed both triangles beside
// every segment, leaving a slit along the line that drew black, answered
// no height and passed the terrain check. A forced segment does not count
// against the limit: every segment is an edge with triangles on both
// sides, and the check finds the network sound.
TEST(TriangulateTerrain, BreaklineSegmentsLongerThanTheEdgeLimitLeaveNoHoleBesideThem)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = WithEdgeLimit(h, 60);
    std::mt19937_64 rng(29);
    std::uniform_real_distribution<double> jitter(-5.4, 5.4);
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i) {
            TTerrainPoint& p = T.NewPoint();
            p.FX = 478000 + i * 18 + jitter(rng);
            p.FY = 4205000 + j * 18 + jitter(rng);
            p.FZ = 150 + 0.01 * i * j;
        }
    std::vector<Seg> segs;
    const int32_t line = T.NewLine(pobBreakline).Index;
    for (int k = 0; k <= 10; ++k) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = 478100 + k * 40 + 3;
        p.FY = 4205100 + k * 45 + 7;
        p.FZ = 160;
        T.GetLine(line).POBPointList.push_back(p.Index);
        if (k > 0) segs.push_back({p.Index - 1, p.Index});
    }
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    std::map<Seg, int> sides;
    for (const TTerrainTriangleEdge& e : T.TriangleEdges())
        sides[std::minmax(e.Points[0], e.Points[1])] = (e.Triangles[0] >= 0) + (e.Triangles[1] >= 0);
    for (auto [a, b] : segs) EXPECT_EQ(sides[std::minmax(a, b)], 2) << "segment " << a << "-" << b;
    // Every other side stays within the limit.
    for (const TTerrainTriangleEdge& e : T.TriangleEdges()) {
        const auto& p = T.GetPoint(e.Points[0]);
        const auto& q = T.GetPoint(e.Points[1]);
        const bool forced = std::find(segs.begin(), segs.end(), Seg(std::minmax(e.Points[0], e.Points[1]))) != segs.end();
        if (!forced) {
            EXPECT_LE(std::hypot(p.FX - q.FX, p.FY - q.FY), 60.0);
        }
    }
    // The terrain check, network included, finds nothing structural.
    EXPECT_TRUE(ValidateTerrain(T, nullptr, false));
    FreeValidationData();
}

struct TReportingView : TTriangulationView {
    std::vector<std::string> Reports;
    void CachingOn() override {}
    void CachingOff() override {}
    void ChangeWorld() override {}
    void DrawProgress(const TTriangulationProgress&) override {}
    void Report(const std::string& Text) override { Reports.push_back(Text); }
};

// A breakline segment twice the limit long: every triangle beside it has
// another side of at least half the segment, and the rule took them all,
// leaving slivers without height and saying nothing. The limit now judges
// the sides of the points' own triangulation: it still opens the survey's
// gap, the fans of the breakline stay, and the run says how many triangles
// it left out.
TEST(TriangulateTerrain, TheEdgeLimitOpensGapsButNoLineMakesAHoleAndWhatItTakesIsReported)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = WithEdgeLimit(h, 30);
    std::mt19937_64 rng(31);
    std::uniform_real_distribution<double> jitter(-3, 3);
    // A 10 m grid over 300 x 300 m with a 60 m square gap at (200..260, 200..260).
    for (int j = 0; j <= 30; ++j)
        for (int i = 0; i <= 30; ++i) {
            const double x = 1000 + i * 10 + (i % 30 ? jitter(rng) : 0), y = 5000 + j * 10 + (j % 30 ? jitter(rng) : 0);
            if (x > 1200 && x < 1260 && y > 5200 && y < 5260) continue;
            TTerrainPoint& p = T.NewPoint();
            p.FX = x;
            p.FY = y;
            p.FZ = 0.01 * (x - 1000);
        }
    // A breakline of 180 m across the south of the survey.
    TTerrainLine& L = T.NewLine(pobBreakline);
    for (double x : {1040.5, 1220.5}) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = x;
        p.FY = 5101.5;
        p.FZ = 0.01 * (x - 1000);
        L.POBPointList.push_back(p.Index);
    }
    TReportingView view;
    ASSERT_TRUE(TriangulateTerrain(T, &view, false));
    double z = 0;
    EXPECT_FALSE(T.GetZFromXY(1230, 5230, z)) << "the gap is open";
    int missing = 0;
    for (double x = 1040.75; x < 1220.5; x += 0.5)
        for (double y = 5090.25; y < 5113; y += 0.5)
            if (!T.GetZFromXY(x, y, z) || std::abs(z - 0.01 * (x - 1000)) > 1e-9) ++missing;
    EXPECT_EQ(missing, 0) << "points beside the breakline without their plane's height";
    // The count reported is what the whole network (CGAL's) has more.
    const int32_t whole = static_cast<int32_t>(CgalTriangles(T, {{L.POBPointList[0], L.POBPointList[1]}}).size());
    ASSERT_GT(whole, T.TriangleCount());
    ASSERT_EQ(view.Reports.size(), 1u);
    EXPECT_EQ(view.Reports[0], std::to_string(whole - T.TriangleCount()) +
                                   " τρίγωνα με πλευρά μεγαλύτερη από το μέγιστο μήκος πλευράς (30.00 m) "
                                   "αφαιρέθηκαν από το τριγωνικό δίκτυο.");
    // Nothing left out, nothing said.
    T.Settings.MaximumEdgeLength = 100;
    view.Reports.clear();
    ASSERT_TRUE(TriangulateTerrain(T, &view, false));
    EXPECT_EQ(T.TriangleCount(), whole);
    EXPECT_TRUE(view.Reports.empty());
}

TEST(TriangulateTerrain, WholeUnitShiftsGiveTheSameTinAndDisabledPointsAreNoVertices)
{
    std::unique_ptr<TTerrain> h1, h2;
    TTerrain& A = Fresh(h1);
    TTerrain& B = Fresh(h2);
    RandomPoints(A, 2000, 0.25, 0.5, 17);
    RandomPoints(B, 2000, 0.25 + 70001, 0.5 - 3000, 17);
    for (TTerrain* T : {&A, &B})
        for (int32_t i = 0; i < T->PointCount(); i += 7) T->GetPoint(i).SetEnabled(false);
    ASSERT_TRUE(TriangulateTerrain(A, nullptr, false));
    ASSERT_TRUE(TriangulateTerrain(B, nullptr, false));
    EXPECT_TRUE(TerrainTriangles(A) == TerrainTriangles(B));
    for (const auto& t : A.TriangleList)
        for (int32_t v : t.Points) EXPECT_TRUE(A.GetPoint(v).GetEnabled());
}

TEST(TriangulateTerrain, FailedRunKeepsTheOldTin)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RandomPoints(T, 100, 0, 0, 1);
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    const auto before = TerrainTriangles(T);
    const int32_t edges = T.TriangleLineCount();
    TTerrainPoint& d = T.NewPoint();  // coincides with point 5
    d.FX = T.GetPoint(5).FX;
    d.FY = T.GetPoint(5).FY;
    EXPECT_FALSE(TriangulateTerrain(T, nullptr, false));
    EXPECT_TRUE(TerrainTriangles(T) == before);
    EXPECT_EQ(T.TriangleLineCount(), edges);

    std::unique_ptr<TTerrain> h2;
    TTerrain& S = Fresh(h2);
    RandomPoints(S, 2, 0, 0, 1);
    EXPECT_FALSE(TriangulateTerrain(S, nullptr, false));
}

struct TCountingView : TTriangulationView {
    int On = 0, Off = 0, Changed = 0;
    std::vector<TTriangulationProgress> Panels;
    void CachingOn() override { ++On; }
    void CachingOff() override { ++Off; }
    void ChangeWorld() override { ++Changed; }
    void DrawProgress(const TTriangulationProgress& P) override { Panels.push_back(P); }
    std::vector<std::string> Reports;
    void Report(const std::string& Text) override { Reports.push_back(Text); }
};

// The run's pre-check leaves out the near and far point searches; when it
// fails and the window is to be shown, the window gets the findings of the
// whole check, those searches included, and nothing is built.
TEST(TriangulateTerrain, ValidationWindowShowsEveryFindingOfTheFailedCheck)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RandomPoints(T, 500, 0, 0, 3);
    TTerrainPoint& near = T.NewPoint();  // 200: near point 7
    near.FX = T.GetPoint(7).FX + 1e-4;
    near.FY = T.GetPoint(7).FY;
    TTerrainLine& L = T.NewLine(pobBreakline);  // 324: over point 9
    const double x9 = T.GetPoint(9).FX, y9 = T.GetPoint(9).FY;
    for (double dx : {-3.0, 3.0}) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = x9 + dx;
        p.FY = y9;
        L.POBPointList.push_back(T.PointCount() - 1);
    }
    static std::vector<int32_t> seen;
    seen.clear();
    SetValidationWindowHook([](TTerrain&, TTerrainWorkView*) {
        for (const tnTPoint& p : ValidationData().Points)
            for (const tnTEvent& e : p.Event) seen.push_back(e.EventSubClass);
        for (const tnTBreakline& b : ValidationData().Breaklines)
            for (const tnTEvent& e : b.Event) seen.push_back(e.EventSubClass);
        return false;
    });
    EXPECT_FALSE(TriangulateTerrain(T, nullptr, false));
    EXPECT_TRUE(seen.empty()) << "no window without Mode";
    EXPECT_FALSE(TriangulateTerrain(T, nullptr, true));
    SetValidationWindowHook(nullptr);
    EXPECT_EQ(T.TriangleCount(), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 324), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 200), 1);
}

TEST(TriangulateTerrain, ViewCachingIsSwitchedOffOnEveryExit)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RandomPoints(T, 50, 0, 0, 2);
    TCountingView v;
    EXPECT_TRUE(TriangulateTerrain(T, &v, false));
    EXPECT_EQ(v.On, 2) << "the pre-check and the run";
    EXPECT_EQ(v.Off, 2);
    const std::set<Tri> before = TerrainTriangles(T);
    // A doubled point fails the pre-check: the old TIN stays.
    T.NewPoint() = T.GetPoint(3);
    EXPECT_FALSE(TriangulateTerrain(T, &v, false));
    EXPECT_EQ(v.On, 3);
    EXPECT_EQ(v.Off, 3);
    EXPECT_TRUE(TerrainTriangles(T) == before);
}

// The hourglass shows once for the whole run, the check inside it too, and
// every way out restores the cursor; a terrain of fewer than three points
// changes nothing.
TEST(TriangulateTerrain, HourglassShowsOnceAndIsRestoredOnEveryExit)
{
    int begins = 0, ends = 0;
    BusyStateHooks() = {[&] { ++begins; }, [&] { ++ends; }};
    struct TBusyView : TCountingView {
        bool AlwaysBusy = true;
        void DrawProgress(const TTriangulationProgress& P) override
        {
            AlwaysBusy = AlwaysBusy && IsBusy();
            TCountingView::DrawProgress(P);
        }
    } v;
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    RandomPoints(T, 50, 0, 0, 2);
    EXPECT_TRUE(TriangulateTerrain(T, &v, false));
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(v.AlwaysBusy) << "every panel of the check and the run is drawn under the hourglass";
    T.NewPoint() = T.GetPoint(3);  // a doubled point fails the pre-check
    EXPECT_FALSE(TriangulateTerrain(T, &v, false));
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(ends, 2);
    std::unique_ptr<TTerrain> h2;
    TTerrain& S = Fresh(h2);
    RandomPoints(S, 2, 0, 0, 1);
    EXPECT_FALSE(TriangulateTerrain(S, &v, false));
    EXPECT_EQ(begins, 2);
    EXPECT_FALSE(IsBusy());
    BusyStateHooks() = {};
}

// Three enabled points on one line (the others disabled) made an empty TIN
// that lost them all, reported as a success.
TEST(TriangulateTerrain, PointsOnOneLineFailAndKeepTheOldTin)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    for (auto [x, y, on] : {std::tuple{1000.5, 2002.5, true}, {1000.5, 2000.5, true}, {1000.5, 2005.5, true},
                            {1005.5, 2005.5, false}}) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = x;
        p.FY = y;
        p.SetEnabled(on);
    }
    T.GetPoint(3).SetEnabled(true);
    ASSERT_TRUE(TriangulateTerrain(T, nullptr, false));
    const std::set<Tri> before = TerrainTriangles(T);
    ASSERT_FALSE(before.empty());
    T.GetPoint(3).SetEnabled(false);
    EXPECT_FALSE(TriangulateTerrain(T, nullptr, false));
    EXPECT_TRUE(TerrainTriangles(T) == before);
}

// The panel goes through the stages in order, each row rising to 1, every
// 16384 points, 4096 segments and 16384 triangles besides the stage ends.
TEST(TriangulateTerrain, ProgressRunsThroughTheStagesInOrder)
{
    std::unique_ptr<TTerrain> h;
    TTerrain& T = Fresh(h);
    T.Name = "Βόρειο";
    RandomPoints(T, 33000, 0, 0, 12);
    // A breakline of short segments along a chain of its own points.
    TTerrainLine& line = T.NewLine(pobBreakline);
    for (int32_t i = 0; i < 8200; ++i) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = 10 + i * 0.12;
        p.FY = 500.25 + 0.01 * (i % 2);
        line.NewPoint(T, T.PointCount() - 1);
    }
    TCountingView v;
    ASSERT_TRUE(TriangulateTerrain(T, &v, false));
    ASSERT_FALSE(v.Panels.empty());
    int32_t stage = 0, within[4] = {};
    double last = 0;
    size_t checks = 0;
    for (const TTriangulationProgress& p : v.Panels) {
        // The pre-check draws its own panel first.
        if (p.Title == "Έλεγχος - Βόρειο") {
            EXPECT_EQ(checks, &p - v.Panels.data()) << "the pre-check's panels come before the run's";
            ++checks;
            continue;
        }
        EXPECT_EQ(p.Title, "Υπολογισμός - Βόρειο");
        ASSERT_GE(p.Stage, stage) << "stages run in order";
        if (p.Stage != stage) {
            last = 0;
            stage = p.Stage;
        }
        EXPECT_GE(p.Fraction[size_t(stage)], last);
        last = p.Fraction[size_t(stage)];
        if (last > 0 && last < 1)
            ++within[stage];
        EXPECT_EQ(p.Fraction[4], 0);
        EXPECT_EQ(p.Fraction[5], 0);
    }
    EXPECT_GT(checks, 0u);
    EXPECT_EQ(stage, 3);
    for (double f : {v.Panels.back().Fraction[0], v.Panels.back().Fraction[1], v.Panels.back().Fraction[2],
                     v.Panels.back().Fraction[3]})
        EXPECT_EQ(f, 1);
    EXPECT_EQ(within[1], (33000 + 8200) / 16384);
    EXPECT_EQ(within[2], 8199 / 4096);
    EXPECT_GE(within[3], 4);
}

}  // namespace
}  // namespace vialtro
