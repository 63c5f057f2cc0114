// The plan window's vertex drag beside the docked 3D window, as the main
// window holds them (1366 x 768, the sample, the main road's vertex beside
// the at-grade intersection K1 picked up): a step is a move of the pointer
// and the window's paint of that turn of the event loop. Once in a main
// window whose 3D dock is open, beside a main window whose dock is closed,
// in the same run (open_over_closed). The dock follows the steps of a frame
// with one render in a turn of its own, after the step: its processor time
// per followed frame is follow_ms, and followed_steps counts the steps that
// rendered it in their own turn (none, when the dock waits for the frame).
#include "app/main_form.h"
#include "app/shell_commands.h"

#include "bench/bench_application.h"
#include "bench/plan_window_pointer.h"
#include "bench/thread_clock.h"
#include "core/folders.h"
#include "core/program_settings.h"
#include "document/project.h"
#include "graphics/graphics_start.h"
#include "graphics/grx.h"
#include "plan/grx_oriz.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_workspace.h"
#include "profile/grx_lse.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/terrain_start.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/workspace/t3d_view_form.h"
#include "view3d/workspace/workspace3d.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <filesystem>
#include <memory>
#include <stdlib.h>

using namespace vialtro;

namespace {

const vialtro::bench::TWorkOnTimedThread WorkOnTimedThread;

const std::filesystem::path SampleFile = std::filesystem::path(VIALTRO_SOURCE_DIR) / "samples" / "Sample.qzw";

// The main road's vertex that is dragged, next to the intersection.
constexpr int DraggedVertex = 3;

// The program's folders in a temporary folder, the models and windows
// registered as the program registers them.
bool StartOnce(std::filesystem::path& Root)
{
    static std::filesystem::path root;
    if (root.empty()) {
        bench::BenchApplication();
        std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-bench-dock-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return false;
        root = pattern;
        std::filesystem::create_directories(root / "Development");
        TFolderSources sources;
        sources.ExecutablePath = root / "vialtro";
        WelcomeScreen = false;
        BuildProgramFolders(sources);
        std::filesystem::create_directories(ProjectsFolder / "Backup");
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        RegisterProfile(ProjectModelRegistry());
        RegisterProjectScene3d();
        RegisterOrizWorkspace();
        RegisterWorkspace3d();
        RegisterShellViewServices();
        // The program's window layout at 1366 x 768: the 3D window docked
        // beside the plan.
        BuildDockSettingsList(1366, 768);
    }
    Root = root;
    return true;
}

// The window's paint of one turn of the event loop.
void PaintTurn() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

struct TDockWindow {
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;
    TT3dViewForm* Dock = nullptr;
    QPoint Picked;
    bool Ready = false;

    explicit TDockWindow(bool Open)
    {
        std::filesystem::path root;
        if (!StartOnce(root))
            return;
        const std::filesystem::path file = root / (Open ? "Open.qzw" : "Closed.qzw");
        std::filesystem::copy_file(SampleFile, file, std::filesystem::copy_options::overwrite_existing);
        Form = new TMainForm();
        Form->resize(1366, 768);
        Form->show();
        if (!Form->DoLoadFile(file))
            return;
        Form->InitializeProject();
        Form->Action("mi_ShowOriz")->trigger();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        Dock = Form->T3dViewForm;
        if (!Plan || !Dock || !Dock->Grx3d || Dock->T3dObjectId < 0)
            return;
        if (Open && !Dock->isVisible())
            Form->Action("mi_T3dWindow")->trigger();
        if (!Open)
            Dock->close();
        QApplication::processEvents();
        if (Dock->PolyraControl->isVisible() != Open || (Open && Dock->window() != Form))
            return;
        Serve();
        Ready = true;
    }
    bool PickUp()
    {
        auto& plan = dynamic_cast<THoriz&>(*Form->Project->Horiz);
        if (plan.InterSectionList.empty() || !plan.InterSectionList.front()->MainRoad())
            return false;
        const TRoadPI& pi = *plan.InterSectionList.front()->MainRoad()->iPI(DraggedVertex);
        Plan->Grx()->MoveWorldAbsolute(pi.X, pi.Y);
        Plan->Grx()->SetViewScale(1);
        Plan->PolyraControl->repaint();
        Picked = bench::PlanPixel(*Plan, pi.X, pi.Y);
        bench::PlanMove(*Plan, Picked);
        bench::PlanClick(*Plan, Picked);
        if (Plan->MouseFunc() != 400)
            bench::PlanClick(*Plan, Picked);
        return Plan->MouseFunc() == 400;
    }
    // The dock has a change to follow that it has not drawn yet.
    bool Following() const { return Dock->PolyraControl->isVisible() && Dock->Grx3d->Changed; }
    // The turns of the event loop until the dock drew what it follows (a
    // second at most), the processor time it took.
    bench::TThreadClock::duration Serve()
    {
        const auto start = bench::TThreadClock::now();
        QElapsedTimer clock;
        clock.start();
        while (Following() && clock.elapsed() < 1000) {
            QApplication::processEvents();
            if (Following())
                QThread::msleep(1);
        }
        return bench::TThreadClock::now() - start;
    }
    // One step: the pointer moved and the window painted what changed.
    bench::TThreadClock::duration Step(QPoint p)
    {
        const auto start = bench::TThreadClock::now();
        bench::PlanMove(*Plan, p);
        PaintTurn();
        return bench::TThreadClock::now() - start;
    }
};

// Made once each and left to the end of the process.
TDockWindow& Window(bool Open)
{
    static TDockWindow* windows[2] = {nullptr, nullptr};
    TDockWindow*& w = windows[Open ? 1 : 0];
    if (!w)
        w = new TDockWindow(Open);
    return *w;
}

// Each iteration is a step of both drags (the same pointer offsets), then
// the turns that serve the open dock's frame.
void BM_PlanDragBesideThe3dDock(benchmark::State& state)
{
    TDockWindow& open = Window(true);
    TDockWindow& closed = Window(false);
    if (!open.Ready || !closed.Ready) {
        state.SkipWithError("the sample did not open with its 3D dock docked");
        return;
    }
    if (!open.PickUp() || !closed.PickUp()) {
        state.SkipWithError("the vertex was not picked up");
        return;
    }
    open.Serve();
    int k = 0, followedSteps = 0, frames = 0;
    bench::TThreadClock::duration openTime{}, closedTime{}, followTime{};
    for (auto _ : state) {
        const QPoint d(1 + k % 30, 1 + (k / 30) % 30);
        openTime += open.Step(open.Picked + d);
        if (!open.Following())
            ++followedSteps;
        closedTime += closed.Step(closed.Picked + d);
        if (open.Following())
            ++frames;
        followTime += open.Serve();
        ++k;
    }
    for (TDockWindow* w : {&open, &closed}) {
        // Let go: the road as it was.
        w->Plan->IdleAction();
        PaintTurn();
    }
    open.Serve();
    const double openMs = k > 0 ? bench::ThreadMilliseconds(openTime) / k : 0;
    const double closedMs = k > 0 ? bench::ThreadMilliseconds(closedTime) / k : 0;
    state.counters["open_ms"] = openMs;
    state.counters["closed_ms"] = closedMs;
    state.counters["open_over_closed"] = closedMs > 0 ? openMs / closedMs : 0;
    state.counters["open_over_closed_limit"] = 1.5;
    state.counters["frame_ms"] = 1000.0 / 60;
    state.counters["follow_ms"] = frames > 0 ? bench::ThreadMilliseconds(followTime) / frames : 0;
    state.counters["followed_steps"] = followedSteps;
}
BENCHMARK(BM_PlanDragBesideThe3dDock)->Unit(benchmark::kMillisecond);

}  // namespace
