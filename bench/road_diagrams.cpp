// The rebuild of a road set's diagrams on the 20 km test road of 200
// vertices with 1,000 stations: the width and half-axis diagrams from the
// widenings, the cross slopes from every curve group's run-offs with their
// joins, the cant and the straights and curves, and the stations' widths
// and cross slopes read back from the diagrams (the reads walk ascending
// stations). The time per 100 vertices is the counter "ms_per_100".
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace vialtro;

namespace {

struct TBenchRoad {
    TBenchRoad()
    {
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        project = std::make_unique<TProject>();
        project->Manager->AddRoadSet(1);
        road = std::make_unique<TRoad>(project.get());
        road->RoadSetID = 1;
        test_road::BuildAccuracyRoad(*road, 20261217, 200, 5);
        TRoadOptions& o = road->Options;
        o.PlatosLeft = o.PlatosRight = 3.5;
        o.ErismaLeft = o.ErismaRight = 1.5;
        o.PlatosCircLeft = o.PlatosCircRight = 3.5;
        o.EpNormLeft = o.EpNormRight = 2.5;
        o.EpCalcType = 1;
        o.EniaiaEpiklish = 2;
        o.DsMin = 0.35;
        o.UnionDistOmoropes = o.UnionDistAntiropes = 30;
        road->AutoDiaPlace = false;
        for (int i = 1; i < road->PICount() - 1; ++i) {
            road->iPI(i)->MaxEpCurve = 6;
            road->iPI(i)->MaxEpCurve2 = 6;
            road->iPI(i)->DsCycle = 0.5;
            road->iPI(i)->EpiklInLine = 50;
        }
        road->Calculate(true);
        for (int k = 0; k < 20; ++k)
            road->NewDiaplat(k % 2 ? 51 : -51, 500.0 + 1000.0 * k, k % 4 < 2 ? 0.5 : -0.5, 30, 5, 5, k % 5, nullptr);
        const double end = road->EndXth();
        for (int k = 0; k < 1000; ++k)
            road->AddDiaPlace(end * k / 999);
    }
    ~TBenchRoad() { ProjectModelRegistry() = TProjectModelRegistry{}; }
    std::unique_ptr<TProject> project;
    std::unique_ptr<TRoad> road;
};

void BM_DiagramRebuild(benchmark::State& state)
{
    TBenchRoad b;
    TRoad& road = *b.road;
    if (!road.Calculated) {
        state.SkipWithError("the road does not calculate");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CalculateWidthDiagrams(road, 0);
        CalculateEpiklDiagrams(road, true);
        CalcDiaplacesWidthsFromDiagramms(road);
        CalcDiaplacesEpikl(road);
        benchmark::DoNotOptimize(road.DiaPlaceList.back()->OdoEpiklLeft);
    }
    state.counters["vertices"] = road.PICount();
    state.counters["stations"] = static_cast<double>(road.DiaPlaceList.size());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["ms_per_100"] = ms / static_cast<double>(state.iterations()) * 100 / road.PICount();
}
BENCHMARK(BM_DiagramRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

