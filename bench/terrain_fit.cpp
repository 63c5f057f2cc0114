// Elevation fitting of a large target onto a large source network beside
// CGAL's point location, in the same run, and the read of a large terrain
// points file.
//
// The source: 1,000,000 random points in a 2 km square at UTM-like offsets
// (x from 400,000, y from 4,400,000), triangulated once in the set-up by
// CGAL's Delaunay triangulation (benchmark only, about 2,000,000
// triangles) and copied into a terrain. The target: 1,000,000 other random
// points of that square. Fixed seeds.
//   Fit: InterpolateHeights of the target from the source (the buckets of
//     the source's points and triangles are made inside the timing, every
//     time). Beside it CGAL: the target points put in Hilbert order
//     (spatial_sort, timed, since a walk from the last face needs it), then
//     each located from the last face found and given the height of the
//     face's plane. Counters fit_ms, cgal_ms and cgal_per_fit (the goal:
//     at least 1, the fit no slower than CGAL), and the largest difference
//     of the two answers.
//   ReadGrd: ReadGroundAscii of a points file of 1,000,000 lines (made in
//     memory outside the timing) into a terrain.
#include "geometry/space_helpers.h"
#include "terrain/terrain.h"
#include "terrain/terrain_ascii_files.h"
#include "terrain/terrain_fit.h"

#include <benchmark/benchmark.h>

#if VIALTRO_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/spatial_sort.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Points = 1000000;
constexpr double X0 = 400000, Y0 = 4400000, Side = 2000;

#if VIALTRO_HAVE_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<double, K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb>;
using Delaunay = CGAL::Delaunay_triangulation_2<K, Tds>;
#endif

struct TScene {
    std::unique_ptr<TTerrain> Source;
    std::vector<std::array<double, 2>> Targets;
#if VIALTRO_HAVE_CGAL
    Delaunay Dt;
#endif
};

TScene& Scene()
{
    static TScene* scene = [] {
        auto* s = new TScene;
        std::mt19937_64 rng(20261230);
        std::uniform_real_distribution<double> ux(X0, X0 + Side), uy(Y0, Y0 + Side), uz(300, 420);
        s->Source = std::make_unique<TTerrain>(nullptr);
        TTerrain& t = *s->Source;
        t.Settings.PointNaming = false;
        t.PointList.reserve(Points);
        for (int32_t i = 0; i < Points; ++i) {
            TTerrainPoint& p = t.NewPoint();
            p.FX = ux(rng);
            p.FY = uy(rng);
            p.FZ = uz(rng);
        }
#if VIALTRO_HAVE_CGAL
        std::vector<std::pair<K::Point_2, double>> input;
        input.reserve(Points);
        std::vector<int32_t> index;
        for (const TTerrainPoint& p : t.PointList)
            input.push_back({K::Point_2(p.FX, p.FY), static_cast<double>(p.Index)});
        s->Dt.insert(input.begin(), input.end());
        t.TriangleList.reserve(static_cast<size_t>(s->Dt.number_of_faces()));
        for (auto f = s->Dt.finite_faces_begin(); f != s->Dt.finite_faces_end(); ++f)
            t.NewTriangle().Points = {static_cast<int32_t>(f->vertex(0)->info()),
                                      static_cast<int32_t>(f->vertex(1)->info()),
                                      static_cast<int32_t>(f->vertex(2)->info())};
        // The vertices carry their heights from here on.
        for (auto v = s->Dt.finite_vertices_begin(); v != s->Dt.finite_vertices_end(); ++v)
            v->info() = t.PointList[static_cast<size_t>(v->info())].FZ;
#endif
        t.SetVertexOrder();
        t.LinkTriangles();
        t.LinkPointsToTriangles();
        t.CalculateExtents();
        std::mt19937_64 q(7);
        s->Targets.resize(Points);
        for (auto& p : s->Targets)
            p = {ux(q), uy(q)};
        return s;
    }();
    return *scene;
}

std::unique_ptr<TTerrain> Target(const TScene& s)
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->Settings.PointNaming = false;
    t->PointList.reserve(s.Targets.size());
    for (const auto& [x, y] : s.Targets) {
        TTerrainPoint& p = t->NewPoint();
        p.FX = x;
        p.FY = y;
        p.FZ = -1;
    }
    return t;
}

void BM_Fit1MOn2MTriangles(benchmark::State& state)
{
    TScene& s = Scene();
    double fitMs = 0, cgalMs = 0, largest = 0;
    int64_t fitted = 0;
    for (auto _ : state) {
        std::unique_ptr<TTerrain> target = Target(s);
        auto start = std::chrono::steady_clock::now();
        fitted = InterpolateHeights(*target, *s.Source);
        fitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(fitted);
#if VIALTRO_HAVE_CGAL
        start = std::chrono::steady_clock::now();
        std::vector<std::pair<K::Point_2, int32_t>> queries;
        queries.reserve(s.Targets.size());
        for (size_t i = 0; i < s.Targets.size(); ++i)
            queries.push_back({K::Point_2(s.Targets[i][0], s.Targets[i][1]), static_cast<int32_t>(i)});
        using Traits = CGAL::Spatial_sort_traits_adapter_2<K, CGAL::First_of_pair_property_map<std::pair<K::Point_2, int32_t>>>;
        CGAL::spatial_sort(queries.begin(), queries.end(), Traits());
        std::vector<double> z(queries.size(), -1);
        Delaunay::Face_handle hint;
        for (const auto& [p, i] : queries) {
            const Delaunay::Face_handle f = s.Dt.locate(p, hint);
            if (s.Dt.is_infinite(f))
                continue;
            hint = f;
            const auto &a = f->vertex(0), &b = f->vertex(1), &c = f->vertex(2);
            z[static_cast<size_t>(i)] = InterpolateZInTriangle(p.x(), p.y(), a->point().x(), a->point().y(), a->info(),
                                                               b->point().x(), b->point().y(), b->info(),
                                                               c->point().x(), c->point().y(), c->info());
        }
        cgalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(z.data());
        largest = 0;
        for (size_t i = 0; i < z.size(); ++i)
            if (z[i] != -1)
                largest = std::max(largest, std::fabs(z[i] - target->PointList[i].FZ));
#endif
    }
    state.counters["fitted"] = static_cast<double>(fitted);
    state.counters["triangles"] = s.Source->TriangleCount();
    state.counters["fit_ms"] = fitMs;
#if VIALTRO_HAVE_CGAL
    state.counters["cgal_ms"] = cgalMs;
    state.counters["cgal_per_fit"] = cgalMs / fitMs;
    state.counters["largest_difference"] = largest;
#endif
}

void BM_ReadGrd1M(benchmark::State& state)
{
    TScene& s = Scene();
    TGroundAsciiNames names = GroundAsciiExportNames(*s.Source);
    std::ostringstream out;
    WriteGroundPoints(out, *s.Source, names);
    const std::string text = out.str();
    int32_t read = 0;
    for (auto _ : state) {
        std::istringstream in(text);
        TTerrain t(nullptr);
        t.Settings.PointNaming = false;
        t.CurrentLayer = t.NewLayer();
        TGroundAsciiStreams streams;
        streams.Points = &in;
        streams.PointsName = "survey.GRD";
        ReadGroundAscii(t, streams);
        read = t.PointCount();
    }
    state.counters["points"] = read;
    state.counters["megabytes"] = static_cast<double>(text.size()) / 1e6;
}

}  // namespace

BENCHMARK(BM_Fit1MOn2MTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadGrd1M)->Unit(benchmark::kMillisecond)->Iterations(3);
