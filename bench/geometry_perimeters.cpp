// The loops of ordinate lines (mass-haul diagrams): all perimeters of a line
// of 16,000 points and their containment tree, on a random walk (many
// small loops) and on a damped oscillation (loops nested deep).
#include "geometry/line.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace vialtro;

namespace {

void RandomWalk(TLine& line, int points)
{
    std::mt19937_64 rng(16);
    std::normal_distribution<double> step(0.0, 2.0);
    double y = 0;
    for (int i = 0; i < points; ++i) {
        line.Add(i * 20.0, y);
        y += step(rng);
    }
}

void DampedOscillation(TLine& line, int points)
{
    for (int i = 0; i < points; ++i) {
        const double t = i / static_cast<double>(points);
        line.Add(i * 20.0, 1000.0 * (1.0 - t) * std::sin(i * 0.7));
    }
}

void BM_FindAllPerimeters(benchmark::State& state, void (*shape)(TLine&, int))
{
    TLine line;
    shape(line, static_cast<int>(state.range(0)));
    int64_t perimeters = 0;
    for (auto _ : state) {
        const auto all = line.FindAllPerimeters();
        perimeters = all->Count();
        benchmark::DoNotOptimize(all.get());
    }
    state.counters["perimeters"] = static_cast<double>(perimeters);
}

}  // namespace

BENCHMARK_CAPTURE(BM_FindAllPerimeters, RandomWalk, RandomWalk)->Arg(16'000)->Arg(32'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindAllPerimeters, DampedOscillation, DampedOscillation)
    ->Arg(16'000)
    ->Arg(32'000)
    ->Unit(benchmark::kMillisecond);
