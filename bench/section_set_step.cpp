// The cross-section window's Work > Update from Profile on the sample's main
// road (its 204 sections and the road's diagrams), as the main window runs
// it: one step of the shown section's history over the whole set (every
// section and the set's own state recorded as they were, what Save writes
// compared before and after), the window shown afresh. Beside it, in the
// same run and on the same project, the same update and the same showing
// with no step (step_over_bare: what the step costs on top). Before each
// round the axis diagram is given a height off the grade line, so that
// each update changes every computed section. Wall-clock times, the least
// of the rounds.
#include "app/main_form.h"
#include "app/program_body.h"

#include "bench/bench_application.h"
#include "bench/program_folders.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "updates/profile_section_updates.h"

#include <benchmark/benchmark.h>

#include <QAction>

#include <algorithm>
#include <chrono>
#include <filesystem>

using namespace vialtro;

namespace {

using TClock = std::chrono::steady_clock;

double MillisecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

const std::filesystem::path SampleFile = std::filesystem::path(VIALTRO_SOURCE_DIR) / "samples" / "Sample.qzw";

// The sample open in a main window, the main road's sections shown.
struct TSectionsShown {
    TMainForm* Form = nullptr;
    TDiaForm* Window = nullptr;
    int32_t RoadSetId = -1;

    TSectionsShown()
    {
        bench::BenchApplication();
        WelcomeScreen = false;
        const std::filesystem::path root = bench::MakeProgramFolders("vialtro-bench-set-step");
        RegisterProgramServices();
        // The update's message, answered.
        SetMessageBoxHandler([](const TMessageRequest&) { return mrOk; });
        const std::filesystem::path file = root / "Sample.qzw";
        std::filesystem::copy_file(SampleFile, file);
        Form = new TMainForm();
        Form->resize(1366, 768);
        Form->show();
        if (!Form->DoLoadFile(file))
            return;
        Form->InitializeProject();
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (Form->Project->SecByRoadSetId(set->Id, false) && Form->Project->LseByRoadSetId(set->Id))
                RoadSetId = set->Id;
        Form->tlbSecTag = RoadSetId;
        Form->tlbSecIsComp = false;
        Form->Action("tlbSec")->trigger();
        QApplication::processEvents();
        Window = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
    }
    // The axis diagram a little off the grade line.
    bool OffTheGradeLine()
    {
        TDiagramma* axis = Window->Sec->Diagrammata() ? Window->Sec->Diagrammata()->DiagrammaByCode(0) : nullptr;
        if (!axis || axis->Count() < 2)
            return false;
        axis->Point(1)->Y -= 0.5;
        return true;
    }
};

void BM_UpdateFromProfileStep(benchmark::State& state)
{
    static TSectionsShown shown;
    if (!shown.Window || !shown.Window->Sec) {
        state.SkipWithError("the sample's sections window did not open");
        return;
    }
    TDiaForm& window = *shown.Window;
    QAction* entry = window.Command("Ενημέρωση από Μηκοτομή");
    TUndo* history = window.GetUndo();
    if (!entry || !history) {
        state.SkipWithError("the sections window offers no update from the profile");
        return;
    }
    double stepMs = 1e300, bareMs = 1e300;
    int recorded = 0;
    for (auto _ : state) {
        if (!shown.OffTheGradeLine()) {
            state.SkipWithError("the road has no axis diagram");
            return;
        }
        const int steps = history->BlockCount();
        auto start = TClock::now();
        entry->trigger();
        stepMs = std::min(stepMs, MillisecondsSince(start));
        recorded += history->BlockCount() - steps;
        shown.OffTheGradeLine();
        start = TClock::now();
        benchmark::DoNotOptimize(UpdateSectionsFromProfile(*shown.Form->Project, shown.RoadSetId, true, false));
        window.AfterLoadingNewDiatomh();
        bareMs = std::min(bareMs, MillisecondsSince(start));
    }
    state.counters["sections"] = window.Sec->SecIndex.Count();
    state.counters["step_ms"] = stepMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["step_over_bare"] = bareMs > 0 ? stepMs / bareMs : 0;
    state.counters["steps_recorded"] = recorded;
}
BENCHMARK(BM_UpdateFromProfileStep)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
