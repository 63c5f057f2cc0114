// The rebuild of the junctions of a main road after one of its vertices
// moved: a 10 km main road (three legs with clothoid groups) carrying 20
// interchanges, ten diverges on its right and ten merges on its left, each
// with its own ramp. One vertex is moved, the road calculated, its
// junctions marked and rebuilt; beside it, in the same run, the main road's
// own calculation. The goal is a rebuild at most four times the road's own
// calculation (the finalize_over_calculate row).
#include "document/manager.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/curved_main_road.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace vialtro;

namespace {

struct TSetup {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TRoad* Main = nullptr;
    THoriz* Plan = nullptr;
    int Calculated = 0;
    TSetup()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Plan = static_cast<THoriz*>(Project->Horiz.get());
        Main = test_plan::CurvedMainRoad(*Plan);
        for (int k = 0; k < 20; ++k) {
            TInterchange* i = Plan->NewInterchange();
            i->MainRoadId = Main->RoadSetID;
            i->DivergeRec = TDivergeRec();
            const bool diverge = k % 2 == 0;
            i->DivergeRec.SrcSide = diverge ? 1 : -1;
            i->DivergeRec.Diverge = diverge;
            i->DivergeRec.Xth = 400 + 480 * k;
            i->CalcDstApoklisi();
            Plan->NewDivergeRoad(*i, Undefined, false, false, false, false);
            Calculated += i->Calculated ? 1 : 0;
            if (!i->Calculated && std::getenv("VIALTRO_BENCH_VERBOSE"))
                for (const auto& m : i->MessageList)
                    std::fprintf(stderr, "%d %s: %s\n", k, i->Name.c_str(), m.Text.c_str());
        }
    }
    ~TSetup()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
};

TSetup& Setup()
{
    static TSetup setup;
    return setup;
}

void BM_FinalizeAfterVertexMove(benchmark::State& state)
{
    TSetup& s = Setup();
    TRoadPI& pi = *s.Main->iPI(2);
    double calculate = 0, finalize = 0;
    int64_t n = 0;
    int calculated = 0;
    for (auto _ : state) {
        pi.Y += (n % 2 == 0) ? 0.5 : -0.5;
        auto t0 = std::chrono::steady_clock::now();
        s.Main->Calculate();
        auto t1 = std::chrono::steady_clock::now();
        s.Plan->MarkForRecalcInterchanges(*s.Main, false);
        auto t2 = std::chrono::steady_clock::now();
        calculate += std::chrono::duration<double, std::milli>(t1 - t0).count();
        finalize += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++n;
        calculated = 0;
        for (const auto& i : s.Plan->InterChangeList) {
            calculated += i->Calculated ? 1 : 0;
            if (!i->Calculated && std::getenv("VIALTRO_BENCH_VERBOSE"))
                for (const auto& m : i->MessageList)
                    std::fprintf(stderr, "%s at %g: %s DWL %g angle %g egg %d R %g A %g A2 %g\n", i->Name.c_str(), i->DivergeRec.Xth,
                                 m.Text.c_str(), i->DivergeRec.DstWidenLength, i->DivergeRec.DstAngle,
                                 i->DivergeRec.UseEgg, i->DivergeRec.DstRadius, i->DivergeRec.DstParam,
                                 i->DivergeRec.DstParam2);
        }
    }
    if (n == 0)
        return;
    state.counters["calculate_ms"] = calculate / n;
    state.counters["finalize_ms"] = finalize / n;
    state.counters["finalize_over_calculate"] = calculate > 0 ? finalize / calculate : 0;
    state.counters["finalize_over_calculate_limit"] = 4;
    state.counters["interchanges_calculated"] = calculated;
    state.counters["interchanges_built"] = s.Calculated;
}
BENCHMARK(BM_FinalizeAfterVertexMove)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
