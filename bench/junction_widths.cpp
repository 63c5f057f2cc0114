// The width diagrams an intersection writes after its calculation beside
// the calculation of its two roads, in the same run: a 2 km main road and a
// 1.2 km secondary road crossing it (3.2 km of road), with section
// stations every 5 m asked for (the stations counter tells how many the
// roads kept) and their width diagrams, the program's default
// options. Each round writes the corner widths of both roads (the stretch
// of every corner rewritten, its stations measured, the roads' section
// widths taken again from the diagrams); the roads' row calculates both
// roads. The goal is a synchronisation of at most 0.1 times the roads'
// calculation (the sync_over_roads row).
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/project_models.h"
#include "road/design_intersection.h"
#include "road/intersection_steps.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_services.h"
#include "road/tests/intersection_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace vialtro;
using namespace vialtro::test_junction;

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_CrossingWidthSync(benchmark::State& state)
{
    RegisterRoadDiagrams();
    RegisterSecCornerStandIns();
    TJunctionPlan p(TKind::Crossing, 90, [](TProjectModelRegistry& r) { RegisterDiagrams(r); });
    for (TRoad* road : {p.Main, p.Sec}) {
        for (double s = 0; s <= road->EndXth(); s += 5)
            road->AddDiaPlace(s);
        CalculateWidthDiagrams(*road, 0);
    }
    auto& x = dynamic_cast<TDesignIntersection&>(*p.X);
    x.CalculateIntersection(true);
    double sync = 0, roads = 0;
    int n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        x.SyncWidthDiagrams();
        auto t1 = std::chrono::steady_clock::now();
        p.Main->Calculate();
        p.Sec->Calculate();
        auto t2 = std::chrono::steady_clock::now();
        sync += Ms(t1 - t0);
        roads += Ms(t2 - t1);
        ++n;
    }
    state.counters["sync_ms"] = sync / n;
    state.counters["roads_ms"] = roads / n;
    state.counters["sync_over_roads"] = roads > 0 ? sync / roads : 0;
    state.counters["sync_over_roads_limit"] = 0.1;
    state.counters["calculated"] = x.Calculated ? 1 : 0;
    state.counters["stations"] = static_cast<double>(p.Main->DiaPlaceList.size() + p.Sec->DiaPlaceList.size());
}

}  // namespace

BENCHMARK(BM_CrossingWidthSync)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
