// The page layout of a cross-section print of 1,000 marked sections with
// five enabled scales, each sheet measured at the scales it is tried at,
// beside the measuring pass run once per section at the scale it was laid
// out at: how much the search for the scales costs over measuring alone.
#include "core/translate.h"
#include "graphics/line_type.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/print/section_print_job.h"
#include "sections/section_index.h"
#include "sections/sec_set.h"
#include "sections/works_catalogue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace vialtro {
namespace {

using TClock = std::chrono::steady_clock;
double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Sections of growing width, so that they take every scale.
struct TPrintScene {
    TSec Set;
    TErgasies Works;
    TPrintPrefs Prefs;
    TPrintScene()
    {
        SetTranslations({}, {});
        CreateLineTypes();
        Works.Defaults();
        Prefs.ScaleEnabled = {true, true, true, true, true};
        for (int i = 0; i < 1000; ++i) {
            TDiatomh* d = nullptr;
            Set.NewDiatByKmAA("Δ" + std::to_string(i), 20.0 * i, DiaMode::dmIndexed, d);
            d->Axes[2] = {0, 100};
            const double half = 10 + (i % 9) * 12;
            TCurve* g = d->Fys();
            for (int k = 0; k <= 60; ++k) {
                const double x = -half + 2 * half * k / 60;
                g->NewPoint(-1, spPoint, x, 98 + std::sin(x / 7) + 0.01 * (i % 3), 0);
            }
            g->ReCalcLimits();
            TCurve* t = d->Tex();
            for (const auto& [x, y] : {std::pair{-half / 2, 99.0}, {-4.0, 101.0}, {4.0, 101.0}, {half / 2, 99.0}})
                t->NewPoint(-1, spPoint, x, y, 0);
            t->ReCalcLimits();
        }
        for (int32_t i = 0; i < Set.SecIndex.Count(); ++i)
            Set.SecIndex[i]->Checked = Set.SecIndex[i]->Name != "??";
    }
    ~TPrintScene() { FreeLineTypes(); }
};

void BM_SectionPrintLayout(benchmark::State& state)
{
    TPrintScene scene;
    TD_Ektyp job(scene.Set, scene.Prefs, scene.Works);
    double layout = 0, measure = 0;
    int32_t pages = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        job.CreatePages(false, 297000, 420000);  // A3 upright
        const auto t1 = TClock::now();
        layout += Ms(t1 - t0);
        pages = job.Layout.PagesCount;
        // Each placed section measured once at its own scale, by a sheet
        // that has measured nothing yet.
        TSectionSheet fresh;
        const auto t2 = TClock::now();
        for (const PrintPage& p : job.Layout.PrintPages)
            for (const PrintDiatPage& placed : p.Diats) {
                PrintDiatPage info;
                info.ScaleX = info.ScaleY = placed.ScaleX;
                fresh.PrintDiatomh(job.Sheet, *scene.Set.SecIndex[placed.DiatIndex]->Diatomh, info, false, nullptr);
                benchmark::DoNotOptimize(info.Rect);
            }
        measure += Ms(TClock::now() - t2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["layout_ms"] = layout / n;
    state.counters["measure_ms"] = measure / n;
    state.counters["layout_per_measure"] = measure > 0 ? layout / measure : 0;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_SectionPrintLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vialtro

