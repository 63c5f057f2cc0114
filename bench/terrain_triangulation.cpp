// The terrain triangulation beside CGAL's constrained Delaunay
// triangulation (Epick, spatially sorted range insertion, insert_constraint),
// on the same inputs in the same run:
// (0) 1M uniform points in 2 km, (1) the same at offsets (5e5, 5e6),
// (2) 900k points with 100 breaklines of 1000 vertices each,
// (3) 100k points along a line and one apex off it,
// (4) a 1000 x 1000 lattice (every quadruple of a square cocircular),
// (5) 200k uniform points with 4,000 small oases, (6) the same points with
// 1,000 oases: the whole run's time grows with the points and the oases'
// vertices, not with their product.
// Times are CPU milliseconds of the process (the machine is shared),
// medians of three. With TERRAIN_DIGEST set, the digest of each whole run's
// terrain and of each core run's triangles goes to stderr.
#include "terrain_digest.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/triangulation/delaunay_mesh.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "terrain/validation/validate_terrain.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace vialtro;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, CGAL::Default, CGAL::Exact_predicates_tag>;

// A terrain line of a case: its kind and its vertices (a closed line's ring
// without the repeated first vertex).
struct TCaseLine {
    int32_t Kind;
    std::vector<int32_t> P;
};

struct TCase {
    std::vector<double> X, Y;
    std::vector<TCaseLine> Lines;
    // The segments of every line, forced in line order.
    std::vector<std::pair<int32_t, int32_t>> Segs;
};

constexpr int CaseCount = 7;

// Small octagonal oases on a jittered lattice of centres over the
// 2 km square, none touching another.
void AddOases(TCase& c, int count, std::mt19937_64& rng)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double step = 2000.0 / side;
    std::uniform_real_distribution<double> w(-0.2, 0.2);
    for (int o = 0; o < count; ++o) {
        const double cx = (o % side + 0.5) * step + w(rng) * step, cy = (o / side + 0.5) * step + w(rng) * step;
        const double r = step * 0.15;
        TCaseLine L{pobOasis, {}};
        for (int v = 0; v < 8; ++v) {
            const double a = v * M_PI / 4 + 0.1;
            c.X.push_back(cx + r * std::cos(a));
            c.Y.push_back(cy + r * std::sin(a));
            L.P.push_back(static_cast<int32_t>(c.X.size()) - 1);
        }
        c.Lines.push_back(std::move(L));
    }
}

const TCase& Case(int which)
{
    static TCase cases[CaseCount];
    TCase& c = cases[which];
    if (!c.X.empty()) return c;
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(0, 2000);
    if (which <= 2) {
        const double ox = which == 1 ? 5e5 : 0, oy = which == 1 ? 5e6 : 0;
        const int n = which == 2 ? 900000 : 1000000;
        for (int i = 0; i < n; ++i) {
            c.X.push_back(ox + u(rng));
            c.Y.push_back(oy + u(rng));
        }
    }
    if (which == 2) {
        std::uniform_real_distribution<double> w(0, 1);
        for (int l = 0; l < 100; ++l) {
            const double y = 5 + l * 20.0;
            TCaseLine L{pobBreakline, {}};
            for (int v = 0; v < 1000; ++v) {
                c.X.push_back(v * 2.0 + w(rng) * 0.5);
                c.Y.push_back(y + w(rng) * 6);
                L.P.push_back(static_cast<int32_t>(c.X.size()) - 1);
            }
            c.Lines.push_back(std::move(L));
        }
    } else if (which == 3) {
        // Surveyed points a metre apart along a road axis that is not
        // parallel to an axis (their coordinates round off the line), and
        // one point beside it.
        for (int i = 0; i < 100000; ++i) {
            c.X.push_back(i * 0.6);
            c.Y.push_back(i * 0.8);
        }
        c.X.push_back(29900);
        c.Y.push_back(40100);
    } else if (which == 4) {
        for (int i = 0; i < 1000; ++i)
            for (int j = 0; j < 1000; ++j) {
                c.X.push_back(j);
                c.Y.push_back(i);
            }
    } else if (which >= 5) {
        for (int i = 0; i < 200000; ++i) {
            c.X.push_back(u(rng));
            c.Y.push_back(u(rng));
        }
        AddOases(c, which == 5 ? 4000 : 1000, rng);
    }
    for (const TCaseLine& L : c.Lines) {
        const size_t n = L.P.size(), segs = L.Kind == pobBreakline ? n - 1 : n;
        for (size_t k = 0; k < segs; ++k) c.Segs.push_back({L.P[k], L.P[(k + 1) % n]});
    }
    return c;
}

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// CGAL's constrained Delaunay triangulation of a case, in CPU milliseconds.
double CgalMs(const TCase& c)
{
    std::vector<K::Point_2> pts;
    for (size_t i = 0; i < c.X.size(); ++i) pts.emplace_back(c.X[i], c.Y[i]);
    const double t0 = CpuMs();
    {
        CDT cdt;
        cdt.insert(pts.begin(), pts.end());
        for (auto [a, b] : c.Segs) cdt.insert_constraint(pts[a], pts[b]);
        benchmark::DoNotOptimize(cdt.number_of_faces());
    }
    return CpuMs() - t0;
}

// The core of our run: insertion, the hull and the forced segments.
double CoreMs(const TCase& c)
{
    // Working coordinates relative to the truncated minimum.
    double mx = c.X[0], my = c.Y[0];
    for (size_t i = 0; i < c.X.size(); ++i) {
        mx = std::min(mx, c.X[i]);
        my = std::min(my, c.Y[i]);
    }
    std::vector<double> X(c.X.size()), Y(c.Y.size());
    for (size_t i = 0; i < X.size(); ++i) {
        X[i] = c.X[i] - std::trunc(mx);
        Y[i] = c.Y[i] - std::trunc(my);
    }
    std::vector<int32_t> all(X.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int32_t>(i);
    const double t0 = CpuMs();
    double digestMs = 0;
    {
        TDelaunayMesh m;
        m.Reset(X, Y);
        int32_t failed;
        m.InsertAll(all, failed);
        m.RestoreHull();
        for (auto [a, b] : c.Segs) m.ForceSegment(a, b);
        benchmark::DoNotOptimize(m.Triangles().size());
        static const bool digest = std::getenv("TERRAIN_DIGEST") != nullptr;
        if (digest) {
            const double d0 = CpuMs();
            // The live triangles without a super-triangle vertex, in order.
            bench::TDigest d;
            for (const TDelaunayMesh::TTri& r : m.Triangles())
                if (!r.Dead && !m.IsSuper(r.V[0]) && !m.IsSuper(r.V[1]) && !m.IsSuper(r.V[2])) {
                    d.Value(r.V);
                    d.Value(r.C);
                }
            std::fprintf(stderr, "digest core %zu: %016llx\n", c.X.size(), static_cast<unsigned long long>(d.H));
            digestMs = CpuMs() - d0;
        }
    }
    return CpuMs() - t0 - digestMs;
}

// The pre-check alone (the run starts with it), measured before each
// whole run.
double PrecheckMs = 0;

// The whole TriangulateTerrain of a terrain holding the case.
double TerrainMs(const TCase& c)
{
    auto T = std::make_unique<TTerrain>(nullptr);
    T->Settings.MaximumEdgeLengthCheck = false;
    for (size_t i = 0; i < c.X.size(); ++i) {
        TTerrainPoint& p = T->NewPoint();
        p.FX = c.X[i];
        p.FY = c.Y[i];
    }
    for (const TCaseLine& cl : c.Lines) T->NewLine(cl.Kind).POBPointList = cl.P;
    double t0 = CpuMs();
    const bool valid = PrecheckTerrain(*T, nullptr);
    FreeValidationData();
    PrecheckMs = CpuMs() - t0;
    if (!valid) std::abort();
    t0 = CpuMs();
    const bool ok = TriangulateTerrain(*T, nullptr, false);
    const double t = CpuMs() - t0;
    if (!ok) std::abort();
    bench::ReportTerrainDigest(c.Segs.empty() ? "whole" : "whole with breaklines", *T);
    return t;
}

// Each case: the core beside CGAL, both in the same run,
// medians of the iterations.
void BM_CoreBesideCgal(benchmark::State& state)
{
    const TCase& c = Case(static_cast<int>(state.range(0)));
    std::vector<double> cgal, ours;
    for (auto _ : state) {
        cgal.push_back(CgalMs(c));
        ours.push_back(CoreMs(c));
    }
    state.counters["cgal_ms"] = Median(cgal);
    state.counters["core_ms"] = Median(ours);
    state.counters["cgal_per_core"] = Median(cgal) / Median(ours);
}

// The whole run beside CGAL's triangulation of the same points and lines.
void BM_TriangulateTerrainBesideCgal(benchmark::State& state)
{
    const TCase& c = Case(static_cast<int>(state.range(0)));
    std::vector<double> cgal, ours, precheck;
    for (auto _ : state) {
        cgal.push_back(CgalMs(c));
        ours.push_back(TerrainMs(c));
        precheck.push_back(PrecheckMs);
    }
    state.counters["cgal_ms"] = Median(cgal);
    state.counters["terrain_ms"] = Median(ours);
    state.counters["precheck_ms"] = Median(precheck);
    state.counters["cgal_per_terrain"] = Median(cgal) / Median(ours);
}

BENCHMARK(BM_CoreBesideCgal)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TriangulateTerrainBesideCgal)
    ->Arg(0)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
