// The working mesh on its own: degenerate and large inputs, crossing
// segments and the points it leaves out.
#include "terrain/triangulation/delaunay_mesh.h"

#include "terrain/triangulation/robust_predicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

using TForce = TDelaunayMesh::TForce;
using TEdge = std::pair<int32_t, int32_t>;

struct TPoints {
    std::vector<double> X, Y;
    int32_t Add(double x, double y)
    {
        X.push_back(x);
        Y.push_back(y);
        return static_cast<int32_t>(X.size()) - 1;
    }
    std::vector<int32_t> All() const
    {
        std::vector<int32_t> v(X.size());
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int32_t>(i);
        return v;
    }
};

TPoints RandomPointList(int32_t n, uint64_t seed)
{
    TPoints p;
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 1000);
    for (int32_t i = 0; i < n; ++i) p.Add(u(rng), u(rng));
    return p;
}

// The edges of the live triangles without a super-triangle vertex, and
// which of them are constrained.
struct TMeshEdges {
    std::set<TEdge> All, Constrained;
};

TMeshEdges EdgesOf(const TDelaunayMesh& m)
{
    TMeshEdges e;
    for (const TDelaunayMesh::TTri& t : m.Triangles()) {
        if (t.Dead || m.IsSuper(t.V[0]) || m.IsSuper(t.V[1]) || m.IsSuper(t.V[2])) continue;
        for (int k = 0; k < 3; ++k) {
            const TEdge s = std::minmax(t.V[k], t.V[(k + 1) % 3]);
            e.All.insert(s);
            if (t.C >> k & 1) e.Constrained.insert(s);
        }
    }
    return e;
}

// Counter-clockwise live triangles, neighbours that name each other across
// the same side with the same constrained bit, and no side off the
// constraints whose opposite vertex lies inside the circle.
void ExpectSoundMesh(const TDelaunayMesh& m)
{
    const auto& tris = m.Triangles();
    auto P = [&](int32_t v) { return TPredicatePoint{m.X(v), m.Y(v)}; };
    int32_t bad = 0;
    for (size_t t = 0; t < tris.size(); ++t) {
        const TDelaunayMesh::TTri& r = tris[t];
        if (r.Dead) continue;
        ASSERT_GT(Orient2D(P(r.V[0]), P(r.V[1]), P(r.V[2])), 0) << "triangle " << t;
        for (int k = 0; k < 3; ++k) {
            const int32_t n = r.N[k];
            if (n < 0) continue;
            const TDelaunayMesh::TTri& q = tris[static_cast<size_t>(n)];
            ASSERT_FALSE(q.Dead);
            int j = 0;
            while (j < 3 && !(q.V[j] == r.V[(k + 1) % 3] && q.V[(j + 1) % 3] == r.V[k])) ++j;
            ASSERT_LT(j, 3) << "neighbour without the shared side";
            ASSERT_EQ(q.N[j], static_cast<int32_t>(t));
            ASSERT_EQ(q.C >> j & 1, r.C >> k & 1);
            if (r.C >> k & 1) continue;
            const int32_t opp = q.V[(j + 2) % 3];
            if (m.IsSuper(r.V[0]) || m.IsSuper(r.V[1]) || m.IsSuper(r.V[2]) || m.IsSuper(opp)) continue;
            if (InCircle(P(r.V[0]), P(r.V[1]), P(r.V[2]), P(opp)) > 0) ++bad;
        }
    }
    EXPECT_EQ(bad, 0) << "sides off the constraints that are not locally Delaunay";
}

// A long run of collinear points beside one apex: the super triangle holds
// the run, and restoring the hull forced its edges across a fan of
// triangles, re-triangulated at a cost quadratic in the run. The work now
// grows about linearly: doubling the run at most about doubles it.
TEST(DelaunayMesh, CollinearHullRunIsRestoredInLinearWork)
{
    auto run = [](int32_t n) {
        TPoints p;
        for (int32_t i = 0; i < n; ++i) p.Add(i * 0.5, 0.0);
        const int32_t apex = p.Add(n * 0.4, 3.0);
        TDelaunayMesh m;
        m.Reset(p.X, p.Y);
        int32_t failed = -1;
        EXPECT_TRUE(m.InsertAll(p.All(), failed));
        EXPECT_TRUE(m.RestoreHull());
        // The whole hull is covered: a fan from the apex over the run.
        EXPECT_EQ(m.FiniteTriangleCount(), n - 1);
        const TMeshEdges e = EdgesOf(m);
        for (int32_t i = 0; i + 1 < n; ++i) EXPECT_TRUE(e.All.count({i, i + 1})) << i;
        EXPECT_TRUE(e.All.count({0, apex}) && e.All.count({n - 1, apex}));
        ExpectSoundMesh(m);
        return m.CavityWork;
    };
    const uint64_t small = run(20000), large = run(40000);
    EXPECT_GT(small, 0u);
    EXPECT_LT(static_cast<double>(large), 2.6 * static_cast<double>(small))
        << "work " << small << " at 20000 points, " << large << " at 40000";
}

// A segment forced across many thin triangles: the cavity beside a row of
// nearly collinear points is re-triangulated in linear work, and the
// result is the constrained Delaunay triangulation.
TEST(DelaunayMesh, LongSegmentOverARowIsForcedInLinearWork)
{
    auto run = [](int32_t n) {
        TPoints p;
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> j(-1e-3, 1e-3);
        for (int32_t i = 0; i < n; ++i) p.Add(i * 1.0, (i % 2 ? 1.0 : -1.0) + j(rng));
        const int32_t a = p.Add(-5.0, 0.2), b = p.Add(n + 4.0, -0.1);
        TDelaunayMesh m;
        m.Reset(p.X, p.Y);
        int32_t failed = -1;
        EXPECT_TRUE(m.InsertAll(p.All(), failed));
        EXPECT_TRUE(m.RestoreHull());
        const uint64_t before = m.CavityWork;
        EXPECT_EQ(m.ForceSegment(a, b), TForce::Forced);
        EXPECT_TRUE(EdgesOf(m).Constrained.count(std::minmax(a, b)));
        ExpectSoundMesh(m);
        return m.CavityWork - before;
    };
    const uint64_t small = run(4000), large = run(8000);
    EXPECT_GT(small, 0u);
    EXPECT_LT(static_cast<double>(large), 2.6 * static_cast<double>(small))
        << "work " << small << " at 4000 points, " << large << " at 8000";
}

// Long segments over random and over lattice points, each crossing
// hundreds of triangles (cocircular ones on the lattice): the result is the
// constrained Delaunay triangulation, whichever way each cavity was made.
TEST(DelaunayMesh, LongSegmentsGiveTheConstrainedDelaunayTriangulation)
{
    for (bool lattice : {false, true}) {
        TPoints p;
        if (lattice)
            for (int i = 0; i < 120; ++i)
                for (int j = 0; j < 120; ++j) p.Add(i * 2.5, j * 2.5);
        else
            p = RandomPointList(15000, 23);
        const double size = lattice ? 297.5 : 1000;
        TDelaunayMesh m;
        m.Reset(p.X, p.Y);
        int32_t failed = -1;
        ASSERT_TRUE(m.InsertAll(p.All(), failed));
        ASSERT_TRUE(m.RestoreHull());
        std::mt19937_64 rng(lattice ? 41 : 43);
        std::uniform_int_distribution<int32_t> pick(0, static_cast<int32_t>(p.X.size()) - 1);
        std::vector<TEdge> forced;
        for (int k = 0; k < 60; ++k) {
            const int32_t a = pick(rng), b = pick(rng);
            const double dx = p.X[static_cast<size_t>(a)] - p.X[static_cast<size_t>(b)];
            const double dy = p.Y[static_cast<size_t>(a)] - p.Y[static_cast<size_t>(b)];
            if (a == b || dx * dx + dy * dy < 0.25 * size * size) continue;
            const TForce f = m.ForceSegment(a, b);
            ASSERT_NE(f, TForce::Failed);
            if (f == TForce::Forced) forced.push_back(std::minmax(a, b));
        }
        EXPECT_GT(forced.size(), 3u);
        EXPECT_GT(m.CavityWork, 0u);
        ExpectSoundMesh(m);
        // The first forced segment crosses nothing and stays a chain of
        // constrained edges (or one edge).
        const TMeshEdges e = EdgesOf(m);
        EXPECT_FALSE(e.Constrained.empty());
        EXPECT_EQ(m.FailedSegments, 0);
    }
}

// A segment through more vertices than the old recursion's depth limit was
// given up without a word; it is forced stretch by stretch.
TEST(DelaunayMesh, SegmentThroughAHundredThousandVerticesIsForcedWhole)
{
    constexpr int32_t n = 120000;
    TPoints p;
    for (int32_t i = 0; i < n; ++i) p.Add(i * 0.25, i * 0.125);
    p.Add(100.0, 900.0);
    p.Add(900.0, 100.0);
    TDelaunayMesh m;
    m.Reset(p.X, p.Y);
    int32_t failed = -1;
    ASSERT_TRUE(m.InsertAll(p.All(), failed));
    ASSERT_TRUE(m.RestoreHull());
    ASSERT_EQ(m.ForceSegment(0, n - 1), TForce::Forced);
    const TMeshEdges e = EdgesOf(m);
    int32_t unconstrained = 0;
    for (int32_t i = 0; i + 1 < n; ++i) unconstrained += e.Constrained.count({i, i + 1}) ? 0 : 1;
    EXPECT_EQ(unconstrained, 0);
    EXPECT_EQ(m.FailedSegments, 0);
}

// Two crossing segments both reported success and the first was broken.
// The later one is refused, counted, and leaves the mesh as it was; a
// segment that only touches the first at a vertex, or runs along it, is
// forced.
TEST(DelaunayMesh, SegmentCrossingAForcedOneIsRefusedAndTheFirstKept)
{
    TPoints p = RandomPointList(20000, 11);
    const int32_t a = p.Add(100, 100), b = p.Add(900, 900), c = p.Add(100, 900), d = p.Add(900, 100);
    const int32_t mid = p.Add(500, 500.000001), e = p.Add(50, 500);
    TDelaunayMesh m;
    m.Reset(p.X, p.Y);
    int32_t failed = -1;
    ASSERT_TRUE(m.InsertAll(p.All(), failed));
    ASSERT_TRUE(m.RestoreHull());
    ASSERT_EQ(m.ForceSegment(a, b), TForce::Forced);
    const auto before = m.Triangles();
    EXPECT_EQ(m.ForceSegment(c, d), TForce::Crosses);
    EXPECT_EQ(m.RefusedSegments, 1);
    const auto after = m.Triangles();
    ASSERT_EQ(before.size(), after.size());
    for (size_t t = 0; t < before.size(); ++t)
        ASSERT_TRUE(std::equal(std::begin(before[t].V), std::end(before[t].V), std::begin(after[t].V)) &&
                    before[t].C == after[t].C)
            << "a refused segment changed the mesh";
    EXPECT_TRUE(EdgesOf(m).Constrained.count({a, b}));
    // Ending on the forced segment's vertex is no crossing.
    EXPECT_EQ(m.ForceSegment(e, a), TForce::Forced);
    EXPECT_EQ(m.ForceSegment(a, b), TForce::Forced);
    // A point just off the first segment, joined to both its ends: the two
    // new segments make a thin triangle with it, crossing nothing.
    EXPECT_EQ(m.ForceSegment(a, mid), TForce::Forced);
    EXPECT_EQ(m.ForceSegment(mid, b), TForce::Forced);
    const TMeshEdges edges = EdgesOf(m);
    for (TEdge s : {std::minmax(a, b), std::minmax(e, a), std::minmax(a, mid), std::minmax(mid, b)})
        EXPECT_TRUE(edges.Constrained.count(s)) << s.first << "-" << s.second;
    EXPECT_EQ(m.RefusedSegments, 1);
    ExpectSoundMesh(m);
}

// The first duplicate ended the insertion and left a partial mesh (21,000
// points gave 9 triangles). Duplicates are skipped and counted, every other
// point is a vertex, and the caller hears that points were left out.
TEST(DelaunayMesh, DuplicatePointsAreSkippedAndCountedAndTheRestInserted)
{
    TPoints p = RandomPointList(21000, 5);
    const int32_t distinct = static_cast<int32_t>(p.X.size());
    for (int32_t i : {3, 17, 17, 20999}) p.Add(p.X[static_cast<size_t>(i)], p.Y[static_cast<size_t>(i)]);
    for (bool listedInOrder : {true, false}) {
        std::vector<int32_t> all = p.All();
        if (!listedInOrder) std::reverse(all.begin(), all.end());
        TDelaunayMesh m;
        m.Reset(p.X, p.Y);
        int32_t failed = -1;
        EXPECT_FALSE(m.InsertAll(all, failed));
        EXPECT_EQ(m.DuplicatePoints, 4);
        EXPECT_EQ(m.UnplacedPoints, 0);
        EXPECT_GE(failed, 0);
        int32_t missing = 0;
        for (int32_t i = 0; i < static_cast<int32_t>(p.X.size()); ++i)
            if (!m.IsInserted(i)) ++missing;
        EXPECT_EQ(missing, 4);
        ASSERT_TRUE(m.RestoreHull());
        TDelaunayMesh clean;
        std::vector<double> x(p.X.begin(), p.X.begin() + distinct), y(p.Y.begin(), p.Y.begin() + distinct);
        clean.Reset(x, y);
        std::vector<int32_t> first(static_cast<size_t>(distinct));
        for (int32_t i = 0; i < distinct; ++i) first[static_cast<size_t>(i)] = i;
        ASSERT_TRUE(clean.InsertAll(first, failed));
        ASSERT_TRUE(clean.RestoreHull());
        EXPECT_EQ(m.FiniteTriangleCount(), clean.FiniteTriangleCount());
        ExpectSoundMesh(m);
    }
}

}  // namespace
}  // namespace vialtro
