// The batch computation of 2,000 sections of one set (each a 61-point
// ground line and a four-point design line, computed as they stand) through
// the batch dialog: its loop over the chosen sections, the progress bar,
// the messages and the final report. Beside it, in the same run, a bare
// loop computes the same sections one by one; the dialog should cost
// almost nothing on top (batch_over_loop at most 1.05). Both are timed on
// the wall clock: the batch runs its sections on the section pass's
// workers, whose time the calling thread's processor clock never sees.
#include "sections/batch/maz_calc_form.h"

#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRadioButton>

#include <chrono>
#include <string>

using namespace vialtro;

namespace {

using TClock = std::chrono::steady_clock;
double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int32_t Sections = 2000;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_batch_compute";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TSecProjectModel& MakeSet(TProject& project)
{
    ProjectModelRegistry() = TProjectModelRegistry{};
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    TRoadSet* rs = project.Manager->AddRoadSet(1);
    rs->SecExists = true;
    auto sec = ProjectModelRegistry().SectionSet(project);
    sec->SetRoadSetId(1);
    project.SecList.push_back(std::move(sec));
    auto& set = dynamic_cast<TSecProjectModel&>(*project.SecList.back());
    set.Typikes.Clear();
    for (int32_t s = 0; s < Sections; ++s) {
        TDiatomh* d = nullptr;
        if (!set.NewDiatByKmAA("Δ" + std::to_string(s + 1), 20.0 * s, DiaMode::dmIndexed, d))
            continue;
        d->MeTypikh = 0;
        const double h = 0.001 * (s % 97);
        for (int32_t i = 0; i <= 60; ++i)
            d->Fys()->NewPoint(-1, spPoint, -30 + i, 100 + h + 0.002 * i, 0);
        for (const auto& [x, y] : {std::pair{-20.0, 95.0}, {-6.0, 101.0}, {6.0, 101.0}, {20.0, 95.0}})
            d->Tex()->NewPoint(-1, spPoint, x, y, 0);
    }
    for (int32_t at = set.SecIndex.IndexOfName("??"); at >= 0; at = set.SecIndex.IndexOfName("??"))
        set.DelDiatByIndex(at);
    set.DiatomhId = set.SecIndex[0]->Diatomh->id();
    set.ReloadDiatomh();
    return set;
}

void BM_BatchComputation(benchmark::State& state)
{
    App();
    TProject project;
    TSecProjectModel& set = MakeSet(project);
    TD_MazCalcForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.rbAsIs->setChecked(true);
    // Once each before timing: the sections hold their computed lines.
    form.CalcBtnClick();
    TClock::duration batch{}, loop{};
    for (auto _ : state) {
        auto t0 = TClock::now();
        form.CalcBtnClick();
        batch += TClock::now() - t0;
        t0 = TClock::now();
        int32_t ok = 0;
        for (TIndexItem* e : set.SecIndex) {
            TDiatomh& d = *e->Diatomh;
            d.Errors = set.Errors.get();
            TSectionComputation c(d, nullptr, set.Diagrammata());
            ok += c.ComputeSection(true, true, true) ? 1 : 0;
        }
        benchmark::DoNotOptimize(ok);
        loop += TClock::now() - t0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["batch_ms"] = Ms(batch) / n;
    state.counters["loop_ms"] = Ms(loop) / n;
    state.counters["batch_over_loop"] = Ms(loop) > 0 ? Ms(batch) / Ms(loop) : 0;
    state.counters["batch_over_loop_limit"] = 1.05;
    state.counters["failed"] = form.errcount;
}
BENCHMARK(BM_BatchComputation)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
