// The recalculation of a road with what hangs on its axis, on the 20 km
// test road of 200 vertices (every fifth a basket group): its standard
// lines, 20 user widenings on the carriageway axes and automatic widenings
// on every curve. The preview (lines rebuilt and widenings re-stationed, on
// every mouse move) and the full calculation (automatic widenings
// re-created, stations densified every 20 m) run beside the axis alone
// (every vertex's curve group, the part the core calculation has always
// done), so that the ratios say what the lines and stations add.
#include "road/diaplat.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <benchmark/benchmark.h>

using namespace vialtro;

namespace {

void Build(TRoad& road)
{
    test_road::BuildAccuracyRoad(road, 20261217, 200, 5);
    TRoadOptions& o = road.Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1.5;
    o.SecAxisLeft = o.SecAxisRight = 0.5;
    o.CircLane = 3.5;
    o.VehicleType = 2;
    o.DiaLineStep = o.DiaCurveStep = 20;
    road.AutoDiaPlace = false;
    // The automatic widenings of every curve, made by a full calculation.
    for (int i = 1; i < road.PICount() - 1; ++i)
        road.iPI(i)->AutoDiaplat = true;
    road.Calculate(false);
    for (int k = 0; k < 20; ++k) {
        TDiaplat* d = road.NewDiaplat(k % 2 ? 240 : -240, 500.0 + 1000.0 * k, 0.5, 30, 5, 5, k % 5, nullptr);
        d->CalcDiaplatRest();
    }
    road.DiaplatChanged();
}

void Counters(benchmark::State& state, const TRoad& road)
{
    state.counters["vertices"] = road.PICount();
    state.counters["widenings"] = static_cast<double>(road.DiaplatList.size());
    state.counters["invalid"] = road.InvalidDiaplatsCount();
    state.counters["lines"] = road.ParLinesCount();
    state.counters["stations"] = static_cast<double>(road.DiaPlaceList.size());
    if (!road.Calculated)
        state.SkipWithError("the road does not calculate");
}

void BM_AxisAlone(benchmark::State& state)
{
    TRoad road;
    Build(road);
    for (auto _ : state) {
        road.CheckSlavery();
        for (int i = 0; i < road.PICount(); ++i) {
            road.CalculateKorGeneral(i);
            TRoadPI* pi = road.iPI(i);
            if (pi->KorType == KorClassic)
                road.CalculateKorClassic(i);
            else if (pi->KorType == KorKanistr)
                road.CalculateKorKanistr(i);
        }
        benchmark::DoNotOptimize(road.iPI(-1)->KKiloPos);
    }
    Counters(state, road);
}
BENCHMARK(BM_AxisAlone)->Unit(benchmark::kMicrosecond);

void BM_CalculatePreviewWithLinesAndWidenings(benchmark::State& state)
{
    TRoad road;
    Build(road);
    TRoadPI& pi = *road.iPI(100);
    double step = 0.05;
    for (auto _ : state) {
        pi.X += step;
        step = -step;
        road.Calculate(true);
        benchmark::DoNotOptimize(road.Calculated);
    }
    Counters(state, road);
}
BENCHMARK(BM_CalculatePreviewWithLinesAndWidenings)->Unit(benchmark::kMicrosecond);

void BM_CalculateFullDensifiedEvery20m(benchmark::State& state)
{
    TRoad road;
    Build(road);
    road.AutoDiaPlace = true;
    for (auto _ : state) {
        road.Calculate(false);
        benchmark::DoNotOptimize(road.Calculated);
    }
    Counters(state, road);
}
BENCHMARK(BM_CalculateFullDensifiedEvery20m)->Unit(benchmark::kMicrosecond);

void BM_CalculateParlines(benchmark::State& state)
{
    TRoad road;
    Build(road);
    for (auto _ : state) {
        road.CalculateParlines();
        benchmark::DoNotOptimize(road.ParLinesCount());
    }
    Counters(state, road);
}
BENCHMARK(BM_CalculateParlines)->Unit(benchmark::kMicrosecond);

}  // namespace

