// Terrain queries on a large network beside CGAL's point location, in the
// same run.
//
// The network: 1,000,000 random points in a 2 km square at UTM-like offsets
// (x from 400,000, y from 4,400,000), triangulated once in the set-up by
// CGAL's Delaunay triangulation (benchmark only) and copied into a terrain,
// which then builds its triangle quadtree. Fixed seeds. The point and
// triangle lists are reserved with the huge-page advice, as the terrain's
// file read reserves them.
//   Random heights: 1,000,000 random GetZFromXY; beside them CGAL's locate
//     of the same points without a hint, of which only the first 10,000 are
//     timed (a walk from no hint crosses much of the network each time);
//     compare the counters ns_per_query.
//   Along a line: 1,000,000 points 0.1 m apart along a winding polyline,
//     each located by GetTriangleFromXY seeded with the previous triangle
//     and given its height; beside them CGAL's locate with the previous face
//     as the hint, alone and with the height from the face's vertices. The
//     pair runs on the points numbered as made and numbered along strips.
//   Path: one Close of that polyline (1,000,000 vertices) by the terrain's path.
//   Deletion: one PerformDelete of 100,000 marked points (the terrain is
//     copied outside the timing).
// With TERRAIN_DIGEST set the line cases print the digests of the answers.
#include "geometry/space_helpers.h"
#include "platform/memory_advice.h"
#include "terrain/terrain.h"
#include "terrain/terrain_path.h"
#include "terrain_digest.h"
#include "thread_clock.h"

#include <benchmark/benchmark.h>

#if VIALTRO_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Points = 1000000;
constexpr int32_t Queries = 1000000;
constexpr double X0 = 400000, Y0 = 4400000, Side = 2000;

#if VIALTRO_HAVE_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
// The point's index and height.
struct TCgalInfo {
    int32_t Index = -1;
    double Z = 0;
};
using Vb = CGAL::Triangulation_vertex_base_with_info_2<TCgalInfo, K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb>;
using Delaunay = CGAL::Delaunay_triangulation_2<K, Tds>;
#endif

struct TScene {
    std::unique_ptr<TTerrain> Terrain;
    std::vector<std::pair<double, double>> Random;
    std::vector<std::pair<double, double>> Line;
#if VIALTRO_HAVE_CGAL
    Delaunay Dt;
#endif
};

// A winding line: the heading turns slowly and the line turns back at the
// edges of the square.
std::vector<std::pair<double, double>> WindingLine()
{
    std::vector<std::pair<double, double>> line;
    line.reserve(Queries);
    double x = X0 + 1000, y = Y0 + 1000, heading = 0.3;
    for (int32_t i = 0; i < Queries; ++i) {
        heading += 0.002 * std::sin(i * 0.0005) + 0.0003;
        double nx = x + 0.1 * std::cos(heading), ny = y + 0.1 * std::sin(heading);
        if (nx < X0 + 50 || nx > X0 + Side - 50 || ny < Y0 + 50 || ny > Y0 + Side - 50) {
            heading += std::acos(-1.0) / 2;
            nx = x + 0.1 * std::cos(heading);
            ny = y + 0.1 * std::sin(heading);
        }
        x = nx;
        y = ny;
        line.push_back({x, y});
    }
    return line;
}

// The points are numbered as made (at random) or, with strips, along 20 m
// strips across the square, back and forth, as a survey or a scan delivers
// them. CGAL orders its vertices along a space-filling curve either way.
TScene* MakeScene(bool strips)
{
    auto* s = new TScene;
    std::mt19937_64 rng(20261217);
    std::uniform_real_distribution<double> ux(X0, X0 + Side), uy(Y0, Y0 + Side), uz(300, 420);
    std::vector<std::array<double, 3>> raw(Points);
    for (auto& r : raw)
        r = {ux(rng), uy(rng), uz(rng)};
    if (strips)
        std::sort(raw.begin(), raw.end(), [](const auto& a, const auto& b) {
            const int sa = static_cast<int>((a[1] - Y0) / 20), sb = static_cast<int>((b[1] - Y0) / 20);
            if (sa != sb)
                return sa < sb;
            return sa % 2 == 0 ? a[0] < b[0] : a[0] > b[0];
        });
    s->Terrain = std::make_unique<TTerrain>(nullptr);
    TTerrain& t = *s->Terrain;
    t.Settings.PointNaming = false;
    platform::ReserveAdvised(t.PointList, Points);
    for (const auto& r : raw) {
        TTerrainPoint& p = t.NewPoint();
        p.FX = r[0];
        p.FY = r[1];
        p.FZ = r[2];
    }
#if VIALTRO_HAVE_CGAL
    std::vector<std::pair<K::Point_2, TCgalInfo>> input;
    input.reserve(Points);
    for (const TTerrainPoint& p : t.PointList)
        input.push_back({K::Point_2(p.FX, p.FY), TCgalInfo{p.Index, p.FZ}});
    s->Dt.insert(input.begin(), input.end());
    platform::ReserveAdvised(t.TriangleList, static_cast<size_t>(s->Dt.number_of_faces()));
    for (auto f = s->Dt.finite_faces_begin(); f != s->Dt.finite_faces_end(); ++f)
        t.NewTriangle().Points = {f->vertex(0)->info().Index, f->vertex(1)->info().Index, f->vertex(2)->info().Index};
#endif
    t.SetVertexOrder();
    t.LinkTriangles();
    t.LinkPointsToTriangles();
    t.GenerateNormals();
    t.CalculateExtents();
    t.UpdateTriangleTree();
    std::mt19937_64 q(7);
    s->Random.reserve(Queries);
    for (int32_t i = 0; i < Queries; ++i)
        s->Random.push_back({ux(q), uy(q)});
    s->Line = WindingLine();
    return s;
}

TScene& Scene()
{
    static TScene* scene = MakeScene(false);
    return *scene;
}

TScene& StripScene()
{
    static TScene* scene = MakeScene(true);
    return *scene;
}

// With TERRAIN_DIGEST set, after the timing: the digest of every answer
// (triangle and height of each point along the line, found and height of
// each random point) and of the terrain the queries leave, so that a change
// meant for speed can be checked to leave them bit for bit.
void ReportAnswerDigests(const char* Label, TScene& s)
{
    static const bool wanted = std::getenv("TERRAIN_DIGEST") != nullptr;
    if (!wanted)
        return;
    TTerrain& t = *s.Terrain;
    bench::TDigest line;
    int32_t seed = t.GetTriangleFromXYWithTree(s.Line[0].first, s.Line[0].second);
    for (const auto& [x, y] : s.Line) {
        const int32_t found = t.GetTriangleFromXY(x, y, seed);
        line.Value(found);
        if (found >= 0) {
            line.Value(t.GetZFromTriangle(x, y, found));
            seed = found;
        }
    }
    bench::TDigest random;
    for (const auto& [x, y] : s.Random) {
        double z = 0;
        random.Value(t.GetZFromXY(x, y, z));
        random.Value(z);
    }
    std::fprintf(stderr, "digest %s line answers: %016llx\n", Label, static_cast<unsigned long long>(line.H));
    std::fprintf(stderr, "digest %s random answers: %016llx\n", Label, static_cast<unsigned long long>(random.H));
    bench::ReportTerrainDigest(Label, t);
}

void BM_RandomGetZFromXY(benchmark::State& state)
{
    TScene& s = Scene();
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        double z = 0;
        for (const auto& [x, y] : s.Random)
            found += s.Terrain->GetZFromXY(x, y, z);
        benchmark::DoNotOptimize(z);
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["triangles"] = s.Terrain->TriangleCount();
    state.counters["ns_per_query"] = benchmark::Counter(static_cast<double>(s.Random.size()) * 1e-9,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void BM_LineSeededWalk(benchmark::State& state)
{
    TScene& s = Scene();
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        // The first point is found through the quadtree, every later one by
        // the walk from the previous triangle.
        int32_t seed = s.Terrain->GetTriangleFromXYWithTree(s.Line[0].first, s.Line[0].second);
        double sum = 0;
        for (const auto& [x, y] : s.Line) {
            const int32_t t = s.Terrain->GetTriangleFromXY(x, y, seed);
            if (t >= 0) {
                sum += s.Terrain->GetZFromTriangle(x, y, t);
                seed = t;
                ++found;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["found"] = static_cast<double>(found);
}

void BM_PathClose(benchmark::State& state)
{
    TScene& s = Scene();
    TTerrainPath& path = *s.Terrain->Path;
    for (auto _ : state) {
        path.Open();
        for (const auto& [x, y] : s.Line)
            path.Vertex(x, y);
        path.Close(-1);
    }
    state.counters["points"] = path.PointCount;
    state.counters["return_code"] = path.ReturnCode;
}

void BM_PerformDelete100k(benchmark::State& state)
{
    TScene& s = Scene();
    const TTerrain& src = *s.Terrain;
    for (auto _ : state) {
        state.PauseTiming();
        TTerrain t(nullptr);
        t.PointList = src.PointList;
        t.PointPOBData = src.PointPOBData;
        // The edges first: the triangles carry their links to them.
        t.TriangleEdges() = src.TriangleEdges();
        t.TriangleList = src.TriangleList;
        t.LinkPointsToTriangles();
        for (int32_t i = 0; i < t.PointCount(); i += 10)
            t.PointList[static_cast<size_t>(i)].DeleteItem();
        state.ResumeTiming();
        t.PerformDelete();
        state.PauseTiming();
        state.counters["points_left"] = t.PointCount();
        state.counters["triangles_left"] = t.TriangleCount();
        state.ResumeTiming();
    }
}

#if VIALTRO_HAVE_CGAL
void BM_CgalLocateRandom(benchmark::State& state)
{
    TScene& s = Scene();
    constexpr size_t timed = 10000;
    int64_t finite = 0;
    for (auto _ : state) {
        finite = 0;
        for (size_t i = 0; i < timed; ++i)
            finite += !s.Dt.is_infinite(s.Dt.locate(K::Point_2(s.Random[i].first, s.Random[i].second)));
    }
    state.counters["found"] = static_cast<double>(finite);
    state.counters["ns_per_query"] = benchmark::Counter(
        static_cast<double>(timed) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CgalLocateLineWithHint(benchmark::State& state)
{
    TScene& s = Scene();
    int64_t finite = 0;
    for (auto _ : state) {
        finite = 0;
        Delaunay::Face_handle hint;
        for (const auto& [x, y] : s.Line) {
            hint = s.Dt.locate(K::Point_2(x, y), hint);
            finite += !s.Dt.is_infinite(hint);
        }
    }
    state.counters["found"] = static_cast<double>(finite);
}

// Heights along the line: ours by the seeded search and the triangle's
// plane, CGAL's by its hinted locate (the peer, cgal_ms) and by the
// hinted locate and the plane of the face's three vertices
// (cgal_height_ms), in turns within one run (the machine is shared): eleven
// rounds, which of the three runs first turning from round to round, the
// fastest of each.
void LineHeightsBesideCgal(benchmark::State& state, TScene& s)
{
    using bench::TThreadClock;
    using bench::ThreadMilliseconds;
    double oursMs = 1e300, cgalMs = 1e300, cgalHeightMs = 1e300;
    int64_t found = 0, finite = 0, moves = 0;
    double ours = 0, theirs = 0;
    auto cgalLocate = [&] {
        Delaunay::Face_handle hint;
        finite = 0;
        for (const auto& [x, y] : s.Line) {
            hint = s.Dt.locate(K::Point_2(x, y), hint);
            finite += !s.Dt.is_infinite(hint);
        }
    };
    auto cgalHeights = [&] {
        Delaunay::Face_handle hint;
        theirs = 0;
        for (const auto& [x, y] : s.Line) {
            hint = s.Dt.locate(K::Point_2(x, y), hint);
            if (s.Dt.is_infinite(hint))
                continue;
            const auto& a = hint->vertex(0)->point();
            const auto& b = hint->vertex(1)->point();
            const auto& c = hint->vertex(2)->point();
            theirs += InterpolateZInTriangle(x, y, a.x(), a.y(), hint->vertex(0)->info().Z, b.x(), b.y(),
                                             hint->vertex(1)->info().Z, c.x(), c.y(), hint->vertex(2)->info().Z);
        }
    };
    auto oursHeights = [&] {
        int32_t seed = s.Terrain->GetTriangleFromXYWithTree(s.Line[0].first, s.Line[0].second);
        ours = 0;
        found = moves = 0;
        for (const auto& [x, y] : s.Line) {
            const int32_t t = s.Terrain->GetTriangleFromXY(x, y, seed);
            if (t >= 0) {
                ours += s.Terrain->GetZFromTriangle(x, y, t);
                moves += t != seed;
                seed = t;
                ++found;
            }
        }
    };
    for (auto _ : state) {
        for (int round = 0; round < 11; ++round) {
            for (int turn = 0; turn < 3; ++turn) {
                const int which = (round + turn) % 3;
                const auto t0 = TThreadClock::now();
                if (which == 0)
                    cgalLocate();
                else if (which == 1)
                    cgalHeights();
                else
                    oursHeights();
                const double ms = ThreadMilliseconds(TThreadClock::now() - t0);
                double& best = which == 0 ? cgalMs : which == 1 ? cgalHeightMs : oursMs;
                best = std::min(best, ms);
            }
        }
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["cgal_found"] = static_cast<double>(finite);
    state.counters["triangle_changes"] = static_cast<double>(moves);
    state.counters["height_sum_difference"] = ours - theirs;
    state.counters["cgal_ms"] = cgalMs;
    state.counters["cgal_height_ms"] = cgalHeightMs;
    state.counters["seeded_walk_ms"] = oursMs;
    state.counters["cgal_per_seeded_walk"] = cgalMs / oursMs;
    state.counters["cgal_height_per_seeded_walk"] = cgalHeightMs / oursMs;
}

void BM_LineHeightsBesideCgal(benchmark::State& state)
{
    LineHeightsBesideCgal(state, Scene());
    ReportAnswerDigests("random numbering", Scene());
}

void BM_LineHeightsBesideCgalStripNumbering(benchmark::State& state)
{
    LineHeightsBesideCgal(state, StripScene());
    ReportAnswerDigests("strip numbering", StripScene());
}

BENCHMARK(BM_LineHeightsBesideCgal)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LineHeightsBesideCgalStripNumbering)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CgalLocateRandom)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CgalLocateLineWithHint)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

BENCHMARK(BM_RandomGetZFromXY)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LineSeededWalk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PathClose)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_PerformDelete100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
