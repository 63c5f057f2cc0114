// Every calculation of a road computes its culverts again: those that the
// road's change reached. On a 20 km road of 40 bends over a 500,000-point
// ground model, with its deck and land-take lines, a station every 20 m and
// a grade line 8 m above the ground, 200 box culverts a hundred metres
// apart: the road's own calculation (its culverts set aside) beside the
// calculation of all its culverts in the same run, and a road edit (the
// last vertex moved, a middle vertex moved, every vertex moved) calculated
// as the program does, the culverts' batch timed inside it; the culverts
// should take at most a tenth of the road's time.
#include "analysis/culverts/tests/winding_culvert_road.h"
#include "road/road_services.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace vialtro;

constexpr int Culverts = 200;

struct TSetup : culvert_test::TWindingCulvertRoad {
    int Complete = 0;
    TSetup() : TWindingCulvertRoad(culvert_test::TWindingRoadShape{})
    {
        Road->RecalcAllTexnika();
        for (const auto& t : Road->Texnika)
            Complete += t->CalcLevel() == 3;
    }
};

TSetup& Setup()
{
    static TSetup setup;
    return setup;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_CulvertsBesideTheRoadCalculation(benchmark::State& state)
{
    TSetup& s = Setup();
    TRoad& road = *s.Road;
    double roadMs = 0, culvertsMs = 0;
    int64_t n = 0;
    for (auto _ : state) {
        // The road's own calculation, its culverts set aside.
        std::vector<std::unique_ptr<TOrzTexniko>> kept;
        kept.swap(road.Texnika);
        const auto t0 = std::chrono::steady_clock::now();
        road.Calculate();
        const auto t1 = std::chrono::steady_clock::now();
        road.Texnika.swap(kept);
        road.RecalcAllTexnika();
        const auto t2 = std::chrono::steady_clock::now();
        roadMs += Ms(t1 - t0);
        culvertsMs += Ms(t2 - t1);
        ++n;
    }
    if (n == 0)
        return;
    int complete = 0;
    for (const auto& t : road.Texnika)
        complete += t->CalcLevel() == 3;
    state.counters["road_ms"] = roadMs / n;
    state.counters["culverts_ms"] = culvertsMs / n;
    state.counters["culverts_over_road"] = roadMs > 0 ? culvertsMs / roadMs : 0;
    state.counters["culverts_over_road_limit"] = 0.1;
    state.counters["culverts"] = static_cast<double>(road.Texnika.size());
    state.counters["complete"] = complete;
    state.counters["km"] = road.iPI(-1)->CurveEnd() / 1000;
    if (complete < Culverts / 2)
        state.SkipWithError("most culverts do not calculate");
}
BENCHMARK(BM_CulvertsBesideTheRoadCalculation)->Unit(benchmark::kMillisecond)->Iterations(3);

// A road edit as the program calculates it: the vertices From..To moved by
// one metre (back again on the next pass), the whole calculation timed and
// the culverts' batch inside it timed through the road's service.
void EditAndCalculate(benchmark::State& state, int From, int To)
{
    TSetup& s = Setup();
    TRoad& road = *s.Road;
    const int first = From < 0 ? road.PICount() + From : From;
    const int last = To < 0 ? road.PICount() + To : To;
    double wholeMs = 0, culvertsMs = 0;
    int recomputed = 0;
    int64_t n = 0;
    auto& service = RoadServices().RecalcTexnika;
    const std::function<void(TRoad&, bool)> batch = service;
    service = [&](TRoad& r, bool full) {
        const auto t0 = std::chrono::steady_clock::now();
        batch(r, full);
        culvertsMs += Ms(std::chrono::steady_clock::now() - t0);
    };
    // The road as the last full calculation left it, so that the first
    // edit is measured against it.
    road.Calculate();
    culvertsMs = 0;
    double sign = 1;
    for (auto _ : state) {
        for (int i = first; i <= last; ++i) {
            road.iPI(i)->X += sign;
            road.iPI(i)->Y += sign;
        }
        sign = -sign;
        const auto t0 = std::chrono::steady_clock::now();
        road.Calculate();
        wholeMs += Ms(std::chrono::steady_clock::now() - t0);
        ++n;
    }
    service = batch;
    if (n == 0)
        return;
    for (const auto& t : road.Texnika)
        recomputed += t->CalcLevel() == 3;
    const double roadMs = wholeMs - culvertsMs;
    state.counters["road_ms"] = roadMs / n;
    state.counters["culverts_ms"] = culvertsMs / n;
    state.counters["culverts_over_road"] = roadMs > 0 ? culvertsMs / roadMs : 0;
    state.counters["culverts_over_road_limit"] = 0.1;
    state.counters["complete"] = recomputed;
    if (recomputed < Culverts / 2)
        state.SkipWithError("most culverts do not calculate");
}

void BM_CulvertsAfterAnEditAtTheEnd(benchmark::State& state) { EditAndCalculate(state, -1, -1); }
BENCHMARK(BM_CulvertsAfterAnEditAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CulvertsAfterAnEditInTheMiddle(benchmark::State& state) { EditAndCalculate(state, 20, 20); }
BENCHMARK(BM_CulvertsAfterAnEditInTheMiddle)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CulvertsAfterAnEditOfTheWholeRoad(benchmark::State& state) { EditAndCalculate(state, 0, -1); }
BENCHMARK(BM_CulvertsAfterAnEditOfTheWholeRoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// One culvert placed and computed, the step every edit of a culvert takes.
void BM_OneCulvert(benchmark::State& state)
{
    TSetup& s = Setup();
    TOrzTexniko& t = *s.Road->Texnika[Culverts / 2];
    for (auto _ : state)
        benchmark::DoNotOptimize(t.Calculator().CalcTexnikoAuto());
}
BENCHMARK(BM_OneCulvert)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
