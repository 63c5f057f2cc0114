// The islands of an at-grade intersection beside its corner design, in the
// same run: the right-angle crossing with teardrops and triangular islands
// in every quarter, the skewed crossing on a curved secondary road, the
// median crossing with large teardrops (also after its secondary road moved
// by 1 m), and a twin pair of T-junctions (the shared fixtures of the island
// tests). Each
// case times the full calculation, then, on the calculated intersection,
// the island pass against the corner design (the line passes and corner
// solutions of the pavement, deck and hard-shoulder lines). The goal is an
// island pass at most 0.3 times the corner design (islands_over_corners).
#include "road/design_intersection.h"
#include "road/intersection_islands.h"
#include "road/road.h"
#include "road/tests/island_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace vialtro;
using namespace vialtro::test_junction;

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The island pass and the corner design of x, calculated.
void Parts(TIntersection& x, TIntersection& first, TIntersection& second, double& islands, double& corners)
{
    auto t0 = std::chrono::steady_clock::now();
    x.IslandList.clear();
    TTeardropOutputs out;
    CalculateIslands(x, first, second, out, x.Options);
    auto t1 = std::chrono::steady_clock::now();
    for (auto [code, rec] : {std::pair{51, &x.ROdo}, std::pair{101, &x.RKat}, std::pair{245, &x.RLea}}) {
        x.AdjustQuarterLineLengths(code, *rec);
        x.SolveCorners(*rec, code);
    }
    auto t2 = std::chrono::steady_clock::now();
    islands += Ms(t1 - t0);
    corners += Ms(t2 - t1);
}

void Report(benchmark::State& state, double full, double islands, double corners, int n, bool calculated)
{
    state.counters["calculate_ms"] = full / n;
    state.counters["islands_ms"] = islands / n;
    state.counters["corners_ms"] = corners / n;
    state.counters["islands_over_corners"] = corners > 0 ? islands / corners : 0;
    state.counters["islands_over_corners_limit"] = 0.3;
    state.counters["calculated"] = calculated ? 1 : 0;
}

void Single(benchmark::State& state, TIslandKind kind, bool move)
{
    TIslandPlan p(kind);
    p.Calculate();
    double full = 0, islands = 0, corners = 0, dx = 1;
    int n = 0;
    for (auto _ : state) {
        if (move) {
            p.J.MoveSecondary(dx);
            dx = -dx;
        }
        auto t0 = std::chrono::steady_clock::now();
        p.Calculate();
        full += Ms(std::chrono::steady_clock::now() - t0);
        Parts(*p.X, *p.X, *p.X, islands, corners);
        ++n;
    }
    Report(state, full, islands, corners, n, p.X->Calculated);
}

void BM_Crossing90(benchmark::State& state) { Single(state, TIslandKind::Crossing90, false); }
void BM_Crossing90AfterMove(benchmark::State& state) { Single(state, TIslandKind::Crossing90, true); }
void BM_Curved60(benchmark::State& state) { Single(state, TIslandKind::Curved60, false); }
void BM_Median(benchmark::State& state) { Single(state, TIslandKind::Median, false); }
void BM_MedianAfterMove(benchmark::State& state) { Single(state, TIslandKind::Median, true); }

void BM_Twins(benchmark::State& state)
{
    TTwinPlan t;
    t.Calculate();
    double full = 0, islands = 0, corners = 0;
    int n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        t.Calculate();
        full += Ms(std::chrono::steady_clock::now() - t0);
        Parts(*t.X, *t.X, *t.Y, islands, corners);
        ++n;
    }
    Report(state, full, islands, corners, n, t.X->Calculated && t.Y->Calculated);
}

}  // namespace

BENCHMARK(BM_Crossing90)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Crossing90AfterMove)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Curved60)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Median)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MedianAfterMove)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Twins)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
