// The calculation of an intersection and of an access beside the
// calculation of their two roads, in the same run: a 2 km main road and a
// 1.2 km secondary road crossing it, or an access of a 600 m secondary road
// on a one-way ring of radius 25 m (with its fixed-middle axes and helper
// roads), the program's default options. Each case calculates
// the intersection from scratch and again after the secondary road moved
// by 1 m; the roads' row calculates both roads. The goal is a calculation
// at most 1.3 times the roads' (the calculate_over_roads rows).
#include "road/design_intersection.h"
#include "road/road.h"
#include "road/tests/intersection_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace vialtro;
using namespace vialtro::test_junction;

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Run(benchmark::State& state, TKind kind, bool move)
{
    TJunctionPlan p(kind);
    auto& x = dynamic_cast<TDesignIntersection&>(*p.X);
    x.CalculateIntersection(true);
    double calculate = 0, roads = 0;
    int n = 0;
    double dx = 1;
    for (auto _ : state) {
        if (move) {
            p.MoveSecondary(dx);
            dx = -dx;
        }
        auto t0 = std::chrono::steady_clock::now();
        x.CalculateIntersection(true);
        auto t1 = std::chrono::steady_clock::now();
        p.Main->Calculate();
        p.Sec->Calculate();
        auto t2 = std::chrono::steady_clock::now();
        calculate += Ms(t1 - t0);
        roads += Ms(t2 - t1);
        ++n;
    }
    state.counters["calculate_ms"] = calculate / n;
    state.counters["roads_ms"] = roads / n;
    state.counters["calculate_over_roads"] = roads > 0 ? calculate / roads : 0;
    state.counters["calculate_over_roads_limit"] = 1.3;
    state.counters["calculated"] = x.Calculated ? 1 : 0;
}

void BM_CrossingCalculate(benchmark::State& state) { Run(state, TKind::Crossing, false); }
void BM_CrossingAfterMove(benchmark::State& state) { Run(state, TKind::Crossing, true); }
void BM_AccessCalculate(benchmark::State& state) { Run(state, TKind::Access, false); }
void BM_AccessAfterMove(benchmark::State& state) { Run(state, TKind::Access, true); }

}  // namespace

BENCHMARK(BM_CrossingCalculate)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CrossingAfterMove)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AccessCalculate)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AccessAfterMove)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
