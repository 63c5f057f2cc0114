// The cut and fill between two triangle networks of smooth, crossing
// surfaces (a fixed seed jitters the points), computed exactly by the
// terrain volume, beside a brute-force raster difference: both networks
// scan-converted to a grid fine enough that its volumes match ours within
// 0.1 %, the differences summed. Both volumes are reported.
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"

#include "thread_clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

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

// The network's heights at the centres of m x m cells over [0, n]².
std::vector<double> ScanConvert(const TTerrain& t, int n, int m)
{
    std::vector<double> z(size_t(m) * size_t(m), std::nan(""));
    const double h = double(n) / m;
    for (int32_t k = 0; k < t.TriangleCount(); ++k) {
        const auto& tr = t.GetTriangle(k);
        const TTerrainPoint &a = t.GetPoint(tr.Points[0]), &b = t.GetPoint(tr.Points[1]), &c = t.GetPoint(tr.Points[2]);
        const double d = (b.FX - a.FX) * (c.FY - a.FY) - (b.FY - a.FY) * (c.FX - a.FX);
        if (d == 0)
            continue;
        const int i0 = std::max(0, int(std::floor(std::min({a.FX, b.FX, c.FX}) / h - 0.5)));
        const int i1 = std::min(m - 1, int(std::ceil(std::max({a.FX, b.FX, c.FX}) / h - 0.5)));
        const int j0 = std::max(0, int(std::floor(std::min({a.FY, b.FY, c.FY}) / h - 0.5)));
        const int j1 = std::min(m - 1, int(std::ceil(std::max({a.FY, b.FY, c.FY}) / h - 0.5)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const double x = (i + 0.5) * h, y = (j + 0.5) * h;
                const double u = ((b.FX - x) * (c.FY - y) - (b.FY - y) * (c.FX - x)) / d;
                const double v = ((x - a.FX) * (c.FY - a.FY) - (y - a.FY) * (c.FX - a.FX)) / d;
                if (u < 0 || v < 0 || 1 - u - v < 0)
                    continue;
                z[size_t(j) * size_t(m) + size_t(i)] = u * a.FZ + v * b.FZ + (1 - u - v) * c.FZ;
            }
    }
    return z;
}

void RasterDifference(const TTerrain& a, const TTerrain& b, int n, int m, double& cut, double& fill)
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

void BM_TinPair(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TTerrainSet set;
    for (unsigned seed : {1u, 2u}) {
        set.Terrains.push_back(std::make_unique<TTerrain>(&set));
        Network(*set.Terrains.back(), n, seed == 1 ? SurfaceA : SurfaceB, seed);
    }
    TTerrainVolume& v = *set.Volume;
    v.Ground = true;
    v.GroundIndex1 = 0;
    v.GroundIndex2 = 1;
    // The raster fine enough to match within 0.1 %.
    v.Calculate(set);
    const double exactCut = v.Cuttings.Volume + v.Cuttings.OtherVolume;
    const double exactFill = v.Fillings.Volume + v.Fillings.OtherVolume;
    int m = n;
    double cut = 0, fill = 0;
    for (;; m *= 2) {
        RasterDifference(*set.Terrains[0], *set.Terrains[1], n, m, cut, fill);
        if ((std::fabs(cut - exactCut) <= 0.001 * exactCut && std::fabs(fill - exactFill) <= 0.001 * exactFill) ||
            m >= 16 * n)
            break;
    }
    TClock::duration ours{}, peer{};
    int64_t runs = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        v.Calculate(set);
        auto t1 = TClock::now();
        RasterDifference(*set.Terrains[0], *set.Terrains[1], n, m, cut, fill);
        auto t2 = TClock::now();
        ours += t1 - t0;
        peer += t2 - t1;
        ++runs;
    }
    const double k = runs > 0 ? double(runs) : 1;
    state.counters["exact_ms"] = Ms(ours) / k;
    state.counters["raster_ms"] = Ms(peer) / k;
    state.counters["raster_per_exact"] = Ms(ours) > 0 ? Ms(peer) / Ms(ours) : 0;
    state.counters["triangles"] = 2.0 * n * n;
    state.counters["raster_cells"] = double(m) * m;
    state.counters["exact_cut"] = exactCut;
    state.counters["exact_fill"] = exactFill;
    state.counters["raster_cut"] = cut;
    state.counters["raster_fill"] = fill;
    state.counters["prisms"] = double(v.Cuttings.Triangles.size() + v.Fillings.Triangles.size());
    state.counters["chunks"] = double(v.Cuttings.Chunks.size() + v.Fillings.Chunks.size());
}
BENCHMARK(BM_TinPair)->Arg(100)->Arg(707)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
