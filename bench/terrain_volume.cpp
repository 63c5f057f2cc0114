// The cut and fill between two triangle networks of smooth, crossing
// surfaces (a fixed seed jitters the points), and between two rasters of
// the same surfaces on crossing grids, computed exactly by the terrain
// volume, beside a brute-force raster difference: both surfaces
// scan-converted to a grid fine enough that its volumes match ours within
// 0.1 %, the differences summed. Both volumes are reported, and the time
// per input triangle at two sizes shows how the calculation grows.
// BM_TinPairGrowth runs the exact calculation on two sizes of network pair
// in one run, on the wall clock with the work threads it uses, beside the
// raster difference at 1 m cells over the same area (one thread, as a GDAL
// raster calculation runs): the growth from 100,000 to 1,000,000 triangles
// a network, bounded by n log n, and the time against the raster's.
#include "terrain/terrain.h"
#include "terrain/terrain_dem2.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"

#include "platform/work_pieces.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

// Wall time: the calculation splits its overlay between the work threads,
// whose time the calling thread's clock does not see.
using TClock = std::chrono::steady_clock;
double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double SurfaceA(double x, double y) { return 5 * std::sin(x / 40) * std::cos(y / 50) + 0.01 * x; }
double SurfaceB(double x, double y) { return 4 * std::cos(x / 35) * std::sin(y / 45) + 0.012 * y; }

// n x n cells over [0, n]² (2 n² triangles), corners jittered but for the
// border, heights from f.
void Network(TTerrain& t, int n, double (*f)(double, double), unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            TTerrainPoint& p = t.NewPoint();
            const bool edge = i == 0 || j == 0 || i == n || j == n;
            p.FX = i + (edge ? 0 : jitter(rng));
            p.FY = j + (edge ? 0 : jitter(rng));
            p.FZ = f(p.FX, p.FY);
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            t.NewTriangle().Points = {a, c, d};
            t.NewTriangle().Points = {a, d, b};
        }
    t.SetVertexOrder();
    t.CalculateExtentsPosition();
}

// The surface's heights at the centres of m x m cells over [0, n]², from
// its triangles.
std::vector<double> ScanConvert(const std::vector<TTerrainVolumeSourceTriangle>& t, int n, int m)
{
    std::vector<double> z(size_t(m) * size_t(m), std::nan(""));
    const double h = double(n) / m;
    for (const TTerrainVolumeSourceTriangle& tr : t) {
        const TTerrainVolumeVec3 &a = tr.V1, &b = tr.V2, &c = tr.V3;
        const double d = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
        if (d == 0)
            continue;
        const int i0 = std::max(0, int(std::floor(std::min({a.X, b.X, c.X}) / h - 0.5)));
        const int i1 = std::min(m - 1, int(std::ceil(std::max({a.X, b.X, c.X}) / h - 0.5)));
        const int j0 = std::max(0, int(std::floor(std::min({a.Y, b.Y, c.Y}) / h - 0.5)));
        const int j1 = std::min(m - 1, int(std::ceil(std::max({a.Y, b.Y, c.Y}) / h - 0.5)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double x = (i + 0.5) * h, y = (j + 0.5) * h;
                const double u = ((b.X - x) * (c.Y - y) - (b.Y - y) * (c.X - x)) / d;
                const double v = ((x - a.X) * (c.Y - a.Y) - (y - a.Y) * (c.X - a.X)) / d;
                if (u < 0 || v < 0 || 1 - u - v < 0)
                    continue;
                z[size_t(j) * size_t(m) + size_t(i)] = u * a.Z + v * b.Z + (1 - u - v) * c.Z;
            }
    }
    return z;
}

void RasterDifference(const std::vector<TTerrainVolumeSourceTriangle>& a,
                      const std::vector<TTerrainVolumeSourceTriangle>& b, int n, int m, double& cut, double& fill)
{
    const std::vector<double> za = ScanConvert(a, n, m), zb = ScanConvert(b, n, m);
    const double cell = (double(n) / m) * (double(n) / m);
    cut = fill = 0;
    for (size_t k = 0; k < za.size(); ++k) {
        const double d = za[k] - zb[k];
        if (std::isnan(d))
            continue;
        (d > 0 ? cut : fill) += std::fabs(d) * cell;
    }
}

// One exact calculation between terrains 0 and 1 of the set (timed), then
// the peer on the finest grid it needs to match within 0.1 % (or 16 n
// cells a side), timed at that grid.
void Compare(benchmark::State& state, TTerrainSet& set, int n, double triangles)
{
    TTerrainVolume& v = *set.Volume;
    v.Ground = true;
    v.GroundIndex1 = 0;
    v.GroundIndex2 = 1;
    // The peer reads the same triangles, whatever the terrains are.
    const std::vector<TTerrainVolumeSourceTriangle> a = v.LoadSource(*set.Terrains[0], 0, 0);
    const std::vector<TTerrainVolumeSourceTriangle> b = v.LoadSource(*set.Terrains[1], 0, 0);
    TClock::duration ours{}, peer{};
    int64_t runs = 0;
    double exactCut = 0, exactFill = 0, cut = 0, fill = 0;
    int m = n;
    for (auto _ : state) {
        auto t0 = TClock::now();
        v.Calculate(set);
        auto t1 = TClock::now();
        ours += t1 - t0;
        ++runs;
        exactCut = v.Cuttings.Volume + v.Cuttings.OtherVolume;
        exactFill = v.Fillings.Volume + v.Fillings.OtherVolume;
        for (m = n;; m *= 2) {
            auto t2 = TClock::now();
            RasterDifference(a, b, n, m, cut, fill);
            auto t3 = TClock::now();
            const bool close = std::fabs(cut - exactCut) <= 0.001 * exactCut && std::fabs(fill - exactFill) <= 0.001 * exactFill;
            if (close || m >= 16 * n) {
                peer += t3 - t2;
                break;
            }
        }
    }
    const double k = runs > 0 ? double(runs) : 1;
    state.counters["exact_ms"] = Ms(ours) / k;
    state.counters["raster_ms"] = Ms(peer) / k;
    state.counters["raster_per_exact"] = Ms(ours) > 0 ? Ms(peer) / Ms(ours) : 0;
    state.counters["triangles"] = triangles;
    state.counters["raster_cells"] = double(m) * m;
    state.counters["exact_cut"] = exactCut;
    state.counters["exact_fill"] = exactFill;
    state.counters["raster_cut"] = cut;
    state.counters["raster_fill"] = fill;
    state.counters["prisms"] = double(v.Cuttings.Triangles.size() + v.Fillings.Triangles.size());
    state.counters["chunks"] = double(v.Cuttings.Chunks.size() + v.Fillings.Chunks.size());
    state.counters["us_per_triangle"] = triangles > 0 ? 1000 * Ms(ours) / k / triangles : 0;
}

void BM_TinPair(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TTerrainSet set;
    for (unsigned seed : {1u, 2u}) {
        set.Terrains.push_back(std::make_unique<TTerrain>(&set));
        Network(*set.Terrains.back(), n, seed == 1 ? SurfaceA : SurfaceB, seed);
    }
    Compare(state, set, n, 2.0 * n * n);
}

// n x n raster cells over [0, n]² (the second grid shifted by a fraction of
// a cell, so that the two grids cross), heights from f.
void Raster(TTerrain& t, int n, double (*f)(double, double), double shift)
{
    t.TerrainMode = 1;
    TTerrainDEM2& d = t.DEM2;
    d.XCount = d.YCount = n + 1;
    d.XDistance = 1 - 2 * shift / n;
    d.YDistance = -(1 - 2 * shift / n);
    d.XPosition = shift;
    d.YPosition = n - shift;
    d.Heights.resize(size_t(n + 1) * size_t(n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            d.Heights[size_t(j) * size_t(n + 1) + size_t(i)] =
                static_cast<float>(f(d.XPosition + i * d.XDistance, d.YPosition + j * d.YDistance));
    t.CalculateExtentsPosition();
}

void BM_RasterPair(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TTerrainSet set;
    for (int k = 0; k < 2; ++k) {
        set.Terrains.push_back(std::make_unique<TTerrain>(&set));
        Raster(*set.Terrains.back(), n, k == 0 ? SurfaceA : SurfaceB, k == 0 ? 0 : 0.37);
    }
    Compare(state, set, n, 2.0 * n * n);
}

// Wall-clock milliseconds of f, the least of `rounds` runs.
template <class F>
double WallMs(int rounds, const F& f)
{
    double best = std::numeric_limits<double>::infinity();
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BM_TinPairGrowth(benchmark::State& state)
{
    // About 100,000 and 1,000,000 triangles a network.
    constexpr int Small = 224, Large = 707;
    double smallMs = 0, largeMs = 0, rasterMs = 0, exactCut = 0, rasterCut = 0;
    for (auto _ : state) {
        for (const int n : {Small, Large}) {
            TTerrainSet set;
            for (unsigned seed : {1u, 2u}) {
                set.Terrains.push_back(std::make_unique<TTerrain>(&set));
                Network(*set.Terrains.back(), n, seed == 1 ? SurfaceA : SurfaceB, seed);
            }
            TTerrainVolume& v = *set.Volume;
            v.Ground = true;
            v.GroundIndex1 = 0;
            v.GroundIndex2 = 1;
            const double ms = WallMs(2, [&] { v.Calculate(set); });
            (n == Small ? smallMs : largeMs) = ms;
            if (n != Large)
                continue;
            exactCut = v.Cuttings.Volume + v.Cuttings.OtherVolume;
            const std::vector<TTerrainVolumeSourceTriangle> a = v.LoadSource(*set.Terrains[0], 0, 0);
            const std::vector<TTerrainVolumeSourceTriangle> b = v.LoadSource(*set.Terrains[1], 0, 0);
            double fill = 0;
            rasterMs = WallMs(3, [&] { RasterDifference(a, b, n, n, rasterCut, fill); });
        }
    }
    const double ratio = double(Large) * Large / (double(Small) * Small);
    state.counters["t100k_ms"] = smallMs;
    state.counters["t1m_ms"] = largeMs;
    state.counters["t1m_over_t100k"] = smallMs > 0 ? largeMs / smallMs : 0;
    // n log n from 100,000 to 1,000,000 triangles.
    state.counters["t1m_over_t100k_limit"] = ratio * std::log(2.0 * Large * Large) / std::log(2.0 * Small * Small);
    state.counters["exact_ms"] = largeMs;
    state.counters["raster_ms"] = rasterMs;
    state.counters["raster_per_exact"] = largeMs > 0 ? rasterMs / largeMs : 0;
    state.counters["exact_cut"] = exactCut;
    state.counters["raster_cut"] = rasterCut;
    state.counters["threads"] = double(platform::WorkThreads());
}

BENCHMARK(BM_TinPairGrowth)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TinPair)->Arg(100)->Arg(707)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RasterPair)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
