// The ground of 2,000 cross sections sampled over a large network beside
// CGAL's line walk, in the same run.
//
// The network: 1,000,000 random points in a 2 km square at UTM-like offsets
// (fixed seed), triangulated by the terrain's own triangulation; CGAL's
// Delaunay triangulation of the same points for the peer. The stations: 2,000
// along a circle of radius 700 m in the square, each with a section line of
// 30 m to either side (a 60 m zone) across the road.
//   Ours: SampleSectionPaths for each station in turn, the triangle of one
//     station's axis point handed on as the seed of the next, after
//     PrepareWalks as the update hub's pass calls it (it makes the walks'
//     copy of the network in plan order once, and again only after the
//     terrain changed: a plan edit keeps it).
//   CGAL: for each station the two half lines walked with line_walk from
//     the previous station's face, the height taken where the line leaves
//     each face, from the plane of the face (the edge crossings ours gives).
// Eleven rounds, which runs first turning from round to round, the fastest
// of each; the counters cgal_ms, ours_ms and cgal_per_ours give the ratio.
// copy_ms is the fastest making of the walks' copy after a change of the
// terrain (wall time, on the work threads the process may use),
// copy_one_thread_ms the same on the calling thread alone, and
// cgal_per_ours_after_terrain_edit the ratio of a sampling that makes it
// first (the first rebuild after a terrain edit).
#include "geometry/space_helpers.h"
#include "terrain/terrain.h"
#include "terrain/terrain_path.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "thread_clock.h"
#include "updates/section_ground.h"

#include <benchmark/benchmark.h>

#if VIALTRO_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Points = 1000000;
constexpr int32_t Stations = 2000;
constexpr double X0 = 400000, Y0 = 4400000, Side = 2000, Radius = 700, HalfZone = 30;

#if VIALTRO_HAVE_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<double, K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb>;
using Delaunay = CGAL::Delaunay_triangulation_2<K, Tds>;
#endif

struct TScene {
    std::unique_ptr<TTerrain> Terrain;
    std::vector<TSectionLineGeometry> Lines;
#if VIALTRO_HAVE_CGAL
    Delaunay Dt;
#endif
};

TScene& Scene()
{
    static TScene* scene = [] {
        auto* s = new TScene;
        std::mt19937_64 rng(20261229);
        std::uniform_real_distribution<double> ux(X0, X0 + Side), uy(Y0, Y0 + Side), uz(300, 420);
        s->Terrain = std::make_unique<TTerrain>(nullptr);
        TTerrain& t = *s->Terrain;
        t.Settings.PointNaming = false;
#if VIALTRO_HAVE_CGAL
        std::vector<std::pair<K::Point_2, double>> input;
        input.reserve(Points);
#endif
        for (int32_t i = 0; i < Points; ++i) {
            TTerrainPoint& p = t.NewPoint();
            p.FX = ux(rng);
            p.FY = uy(rng);
            p.FZ = uz(rng);
#if VIALTRO_HAVE_CGAL
            input.push_back({K::Point_2(p.FX, p.FY), p.FZ});
#endif
        }
        TriangulateTerrain(t, nullptr, false);
#if VIALTRO_HAVE_CGAL
        s->Dt.insert(input.begin(), input.end());
#endif
        const double cx = X0 + Side / 2, cy = Y0 + Side / 2;
        for (int32_t k = 0; k < Stations; ++k) {
            const double phi = 2 * std::acos(-1.0) * k / Stations;
            TSectionLineGeometry g;
            g.X = cx + Radius * std::cos(phi);
            g.Y = cy + Radius * std::sin(phi);
            // Left of a road running anticlockwise is towards the centre.
            g.LX = cx + (Radius - HalfZone) * std::cos(phi);
            g.LY = cy + (Radius - HalfZone) * std::sin(phi);
            g.RX = cx + (Radius + HalfZone) * std::cos(phi);
            g.RY = cy + (Radius + HalfZone) * std::sin(phi);
            s->Lines.push_back(g);
        }
        return s;
    }();
    return *scene;
}

double OurSampling(TScene& s, int64_t& points)
{
    int32_t seed = -1, noGround = 0;
    bool error = false, gap = false;
    double sum = 0;
    points = 0;
    s.Terrain->PrepareWalks();
    for (const TSectionLineGeometry& g : s.Lines) {
        const std::vector<CPoint> line = SampleSectionPaths(*s.Terrain, g, 0, seed, error, gap, noGround);
        for (const CPoint& c : line)
            sum += c.y;
        points += static_cast<int64_t>(line.size());
    }
    return sum;
}

void BM_SectionGroundOnly(benchmark::State& state)
{
    TScene& s = Scene();
    int64_t points = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(OurSampling(s, points));
    state.counters["points"] = static_cast<double>(points);
    state.counters["triangles"] = s.Terrain->TriangleCount();
}

#if VIALTRO_HAVE_CGAL
// The heights where the segment from a to b crosses the edges of the faces
// that CGAL's line walk visits, from the face that holds a to the face that
// holds b.
double CgalHalfLine(const Delaunay& dt, const K::Point_2& a, const K::Point_2& b, Delaunay::Face_handle& hint,
                    int64_t& points)
{
    hint = dt.locate(a, hint);
    double sum = 0;
    if (dt.is_infinite(hint))
        return 0;
    auto face = dt.line_walk(a, b, hint);
    const auto done = face;
    if (face == nullptr)
        return 0;
    do {
        if (dt.is_infinite(face))
            break;
        const auto& p0 = face->vertex(0)->point();
        const auto& p1 = face->vertex(1)->point();
        const auto& p2 = face->vertex(2)->point();
        const double z0 = face->vertex(0)->info(), z1 = face->vertex(1)->info(), z2 = face->vertex(2)->info();
        // The crossing where the segment leaves the face (the largest
        // parameter along a-b among its edges), once per face.
        double exitT = -1, exitX = 0, exitY = 0;
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        for (int e = 0; e < 3; ++e) {
            const auto& u = face->vertex((e + 1) % 3)->point();
            const auto& v = face->vertex((e + 2) % 3)->point();
            const double ex = v.x() - u.x(), ey = v.y() - u.y();
            const double den = dx * ey - dy * ex;
            if (den == 0)
                continue;
            const double t = ((u.x() - a.x()) * ey - (u.y() - a.y()) * ex) / den;
            const double w = ((u.x() - a.x()) * dy - (u.y() - a.y()) * dx) / den;
            if (t < 0 || t > 1 || w < 0 || w > 1 || t <= exitT)
                continue;
            exitT = t;
            exitX = a.x() + t * dx;
            exitY = a.y() + t * dy;
        }
        if (exitT >= 0) {
            sum += InterpolateZInTriangle(exitX, exitY, p0.x(), p0.y(), z0, p1.x(), p1.y(), z1, p2.x(), p2.y(), z2);
            ++points;
        }
        if (CGAL::orientation(p0, p1, b) != CGAL::RIGHT_TURN && CGAL::orientation(p1, p2, b) != CGAL::RIGHT_TURN &&
            CGAL::orientation(p2, p0, b) != CGAL::RIGHT_TURN)
            break;
        ++face;
    } while (face != done);
    return sum;
}

double CgalSampling(TScene& s, int64_t& points)
{
    Delaunay::Face_handle hint;
    double sum = 0;
    points = 0;
    for (const TSectionLineGeometry& g : s.Lines) {
        const K::Point_2 p(g.X, g.Y);
        sum += CgalHalfLine(s.Dt, p, K::Point_2(g.LX, g.LY), hint, points);
        Delaunay::Face_handle back = hint;
        sum += CgalHalfLine(s.Dt, p, K::Point_2(g.RX, g.RY), back, points);
    }
    return sum;
}

void BM_SectionGroundBesideCgal(benchmark::State& state)
{
    using bench::TThreadClock;
    using bench::ThreadMilliseconds;
    TScene& s = Scene();
    double oursMs = 1e300, cgalMs = 1e300, copyMs = 1e300, copyAloneMs = 0;
    int64_t oursPoints = 0, cgalPoints = 0;
    double oursSum = 0, cgalSum = 0;
    for (auto _ : state)
        for (int round = 0; round < 11; ++round) {
            // A change of the terrain, and the copy made again on the work
            // threads (wall time: its runs are on the other threads), in
            // the last round on the calling thread alone.
            s.Terrain->InvalidateStreams();
            const bool alone = round == 10;
            if (alone)
                platform::SetWorkThreadLimit(1);
            const auto c0 = std::chrono::steady_clock::now();
            s.Terrain->PrepareWalks();
            const double built =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c0).count();
            if (alone) {
                platform::SetWorkThreadLimit(0);
                copyAloneMs = built;
            } else {
                copyMs = std::min(copyMs, built);
            }
            for (int turn = 0; turn < 2; ++turn) {
                const bool cgal = (round + turn) % 2 == 0;
                const auto t0 = TThreadClock::now();
                if (cgal)
                    cgalSum = CgalSampling(s, cgalPoints);
                else
                    oursSum = OurSampling(s, oursPoints);
                const double ms = ThreadMilliseconds(TThreadClock::now() - t0);
                double& best = cgal ? cgalMs : oursMs;
                best = std::min(best, ms);
            }
        }
    state.counters["ours_points"] = static_cast<double>(oursPoints);
    state.counters["cgal_crossings"] = static_cast<double>(cgalPoints);
    state.counters["ours_height_sum"] = oursSum;
    state.counters["cgal_height_sum"] = cgalSum;
    state.counters["ours_ms"] = oursMs;
    state.counters["cgal_ms"] = cgalMs;
    state.counters["cgal_per_ours"] = cgalMs / oursMs;
    state.counters["copy_ms"] = copyMs;
    state.counters["copy_one_thread_ms"] = copyAloneMs;
    state.counters["cgal_per_ours_after_terrain_edit"] = cgalMs / (oursMs + copyMs);
}

BENCHMARK(BM_SectionGroundBesideCgal)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

BENCHMARK(BM_SectionGroundOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
