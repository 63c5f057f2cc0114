// Crossings and trimming of section curves:
// - FindTomes of a 2,000-point ground against a 2,000-point design line that
//   crosses it 60 times, beside GEOS intersecting the same two LineStrings
//   (GEOSIntersection_r), and beside the loop over every pair of segments;
// - TrimCurve (explicit rules, both ends extended by 1e9) of 500 layers of
//   20 points against the ground, beside GEOS intersecting each layer's
//   LineString (extension included) with the ground's.
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/tomes.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace vialtro;

namespace {

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The ground undulates 30 times over 200 m about the level 0; the design
// line runs just above 0 with a small wave of its own, so that the two
// cross 60 times.
struct TCurvePair {
    TDiatomh Section{nullptr};
    TCurve* Ground = nullptr;
    TCurve* Design = nullptr;
    TCurvePair()
    {
        Ground = Section.NewCurve();
        Design = Section.NewCurve();
        for (int k = 0; k < 2000; ++k) {
            const double x = -100 + 200.0 * k / 1999;
            Ground->NewPoint(-1, spPoint, x, std::sin(2 * std::numbers::pi * 30 * (x + 100) / 200 + 0.3), 0);
            Design->NewPoint(-1, spPoint, x + 0.013, 0.05 + 0.01 * std::sin(x * 0.37), 0);
        }
        Ground->ReCalcLimits();
        Design->ReCalcLimits();
    }
};

TCurvePair& Pair()
{
    static TCurvePair pair;
    return pair;
}

GEOSGeometry* LineString(GEOSContextHandle_t ctx, const TCurve& c)
{
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(c.Count()), 2);
    for (int32_t i = 0; i < c.Count(); ++i)
        GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(i), c.GetX(i), c.GetY(i));
    return GEOSGeom_createLineString_r(ctx, seq);
}

int GeosPointCount(GEOSContextHandle_t ctx, const GEOSGeometry* g)
{
    return g != nullptr ? GEOSGetNumCoordinates_r(ctx, g) : 0;
}

}  // namespace

static void BM_FindTomesBesideGeos(benchmark::State& state)
{
    TCurvePair& p = Pair();
    GEOSContextHandle_t ctx = GEOS_init_r();
    GEOSGeometry* g = LineString(ctx, *p.Ground);
    GEOSGeometry* d = LineString(ctx, *p.Design);
    double oursMs = 0, allMs = 0, geosMs = 0;
    int runs = 0, ours = 0, allPairs = 0, geos = 0;
    for (auto _ : state) {
        TTomes t, a;
        const auto t0 = std::chrono::steady_clock::now();
        p.Design->FindTomes(*p.Ground, t);
        const auto t1 = std::chrono::steady_clock::now();
        GEOSGeometry* x = GEOSIntersection_r(ctx, d, g);
        const auto t2 = std::chrono::steady_clock::now();
        FindTomesAllPairs(*p.Design, *p.Ground, a);
        const auto t3 = std::chrono::steady_clock::now();
        oursMs += Milliseconds(t1 - t0);
        geosMs += Milliseconds(t2 - t1);
        allMs += Milliseconds(t3 - t2);
        ours = t.GetCount();
        allPairs = a.GetCount();
        geos = GeosPointCount(ctx, x);
        GEOSGeom_destroy_r(ctx, x);
        ++runs;
    }
    GEOSGeom_destroy_r(ctx, g);
    GEOSGeom_destroy_r(ctx, d);
    GEOS_finish_r(ctx);
    state.counters["findtomes_ms"] = oursMs / runs;
    state.counters["geos_ms"] = geosMs / runs;
    state.counters["allpairs_ms"] = allMs / runs;
    state.counters["geos_per_findtomes"] = oursMs > 0 ? geosMs / oursMs : 0;
    state.counters["allpairs_per_findtomes"] = oursMs > 0 ? allMs / oursMs : 0;
    state.counters["crossings_ours"] = ours;
    state.counters["crossings_allpairs"] = allPairs;
    state.counters["crossings_geos"] = geos;
}
BENCHMARK(BM_FindTomesBesideGeos)->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_TrimCurveLayersBesideGeos(benchmark::State& state)
{
    TCurvePair& p = Pair();
    GEOSContextHandle_t ctx = GEOS_init_r();
    GEOSGeometry* g = LineString(ctx, *p.Ground);
    // 500 layers of 20 points, 19 m long, along the ground at 0.4 m above
    // its mean level, each meeting the ground on its own length.
    std::vector<std::unique_ptr<TCurve>> layers;
    for (int k = 0; k < 500; ++k) {
        auto c = std::make_unique<TCurve>(&p.Section);
        const double x0 = -95 + 170.0 * k / 499;
        for (int i = 0; i < 20; ++i)
            c->NewPoint(-1, spPoint, x0 + i, 0.4 + 0.02 * std::sin(i * 0.9), 0);
        layers.push_back(std::move(c));
    }
    double oursMs = 0, geosMs = 0;
    int runs = 0, cut = 0, geosPoints = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<TCurve>> work;
        for (const auto& l : layers) {
            auto c = std::make_unique<TCurve>(&p.Section);
            l->CopyTo(c.get());
            c->ExtentCurve(1e9, esBoth);
            work.push_back(std::move(c));
        }
        std::vector<GEOSGeometry*> lines;
        for (const auto& c : work)
            lines.push_back(LineString(ctx, *c));
        const auto t0 = std::chrono::steady_clock::now();
        cut = 0;
        for (const auto& c : work)
            cut += c->TrimCurve(*p.Ground, esBoth, 4, 4, -1, -1, false) ? 1 : 0;
        const auto t1 = std::chrono::steady_clock::now();
        geosPoints = 0;
        for (GEOSGeometry* l : lines) {
            GEOSGeometry* x = GEOSIntersection_r(ctx, l, g);
            geosPoints += GeosPointCount(ctx, x);
            GEOSGeom_destroy_r(ctx, x);
        }
        const auto t2 = std::chrono::steady_clock::now();
        for (GEOSGeometry* l : lines)
            GEOSGeom_destroy_r(ctx, l);
        oursMs += Milliseconds(t1 - t0);
        geosMs += Milliseconds(t2 - t1);
        ++runs;
    }
    GEOSGeom_destroy_r(ctx, g);
    GEOS_finish_r(ctx);
    state.counters["trimcurve_ms"] = oursMs / runs;
    state.counters["geos_ms"] = geosMs / runs;
    state.counters["geos_per_trimcurve"] = oursMs > 0 ? geosMs / oursMs : 0;
    state.counters["layers_cut"] = cut;
    state.counters["crossings_geos"] = geosPoints;
}
BENCHMARK(BM_TrimCurveLayersBesideGeos)->Unit(benchmark::kMillisecond)->Iterations(5);

