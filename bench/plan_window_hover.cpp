// The plan window on a plan of 17 calculated roads of 200 vertices (about
// 10,000 alignment elements) in a 1920 x 1080 engine control: 1,000 pointer
// moves in mode 0 (the hover list with its names and the status text), and
// the frames of a road vertex being dragged (a pointer move and the repaint
// the window asks for, as the event loop gives it) beside a full redraw of
// the same window at the same place in the same run (preview_per_redraw).
#include "road/road_pi.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_workspace.h"
#include "bench/plan_window_pointer.h"

#include "core/program_globals.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/qt/polyra_control.h"
#include "graphics/graphics_start.h"
#include "graphics/grx.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/tests/test_road_builder.h"
#include "bench/thread_clock.h"
#include "terrain/terrain_start.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <filesystem>
#include <memory>

using namespace vialtro;

namespace {

// Timed on the calling thread's clock: all the work stays on it.
const vialtro::bench::TWorkOnTimedThread WorkOnTimedThread;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_plan_window_hover";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Left to the end of the process, like the window.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct TPlanWindow {
    std::unique_ptr<TProject> Project;
    std::unique_ptr<TOrizForm> Form;
    TRoad* Road = nullptr;

    TPlanWindow()
    {
        App();
        static bool started = false;
        if (!started) {
            started = true;
            // A table of texts, as the program loads one at its start: the
            // user texts (the messages of a road being calculated) are
            // looked up, not logged as missing on every frame.
            SetTranslations({}, {true, false, false, false});
            SetTranslationLanguages("EL", "EL");
            const auto icons = std::filesystem::temp_directory_path() / "vialtro-bench-icons";
            std::filesystem::create_directories(icons);
            RegisterProgramIcons(icons);
            InitializeDockCommon(96);
            BuildGammaTable();
            LoadMarkerImages();
            CreateLineTypes();
            RegisterGraphicsModels(ProjectModelRegistry());
            RegisterTerrainModels(ProjectModelRegistry());
            RegisterPlanNetwork(ProjectModelRegistry());
            RegisterPlanView(ProjectModelRegistry());
        }
        Project = std::make_unique<TProject>();
        auto& plan = dynamic_cast<THoriz&>(*Project->Horiz);
        for (int r = 0; r < 17; ++r) {
            TRoad* road = plan.NewRoad(true);
            test_road::BuildAccuracyRoad(*road, 20261217 + r, 200);
            for (int i = 0; i < road->PICount(); ++i)
                road->iPI(i)->Y += 700.0 * r;
            road->Calculate();
            if (!Road)
                Road = road;
        }
        Form.reset(NewOrizForm(*Project, nullptr, nullptr, nullptr));
        Project->GrxInProject = dynamic_cast<TProjectView*>(Form->Grx());
        Form->PolyraControl->setFixedSize(1920, 1080);
        Form->adjustSize();
        Form->show();
        QApplication::processEvents();
        Form->Grx()->ReCalcLimits(true);
        Form->Grx()->ZoomExtents();
        Paint();
    }
    void Paint() { Form->PolyraControl->repaint(); }
    // The repaints the window asked for, painted now.
    void Flush() { QCoreApplication::sendPostedEvents(Form->window(), QEvent::UpdateRequest); }
    QPoint Pixel(double x, double y) { return bench::PlanPixel(*Form, x, y); }
    void Move(QPoint p) { bench::PlanMove(*Form, p); }
    void Click(QPoint p) { bench::PlanClick(*Form, p); }
};

// Made once and left to the end of the process (Qt goes first at exit).
TPlanWindow& Window()
{
    static TPlanWindow* w = new TPlanWindow;
    return *w;
}

// 1,000 moves along the first road's vertices and between them: the hover
// list, its names and the status text each time.
void BM_HoverMoves(benchmark::State& state)
{
    TPlanWindow& w = Window();
    std::vector<QPoint> path;
    for (int i = 0; i < 1000; ++i) {
        const TRoadPI& a = *w.Road->iPI(i % 199);
        const TRoadPI& b = *w.Road->iPI(i % 199 + 1);
        const double t = (i % 5) / 5.0;
        path.push_back(w.Pixel(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y) + (i % 3) * 2.0));
    }
    for (auto _ : state)
        for (const QPoint& p : path)
            w.Move(p);
    state.counters["us_per_move"] =
        benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_HoverMoves)->Unit(benchmark::kMillisecond);

// The whole window drawn again.
void BM_FullRedraw(benchmark::State& state)
{
    TPlanWindow& w = Window();
    for (auto _ : state) {
        w.Form->Grx()->ChangeWorld();
        w.Paint();
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// The whole window drawn again Count times, in processor time.
bench::TThreadClock::duration TimeRedraws(TPlanWindow& w, int Count)
{
    const auto start = bench::TThreadClock::now();
    for (int i = 0; i < Count; ++i) {
        w.Form->Grx()->ChangeWorld();
        w.Paint();
    }
    return bench::TThreadClock::now() - start;
}

// A vertex of the first road picked up: each frame is a move of the
// pointer and the preview over the cached world. Beside it, the same window
// drawn whole at the same place, before the vertex is picked up and after it
// is let go, in processor time as the frames.
void BM_VertexDragPreview(benchmark::State& state)
{
    TPlanWindow& w = Window();
    const TRoadPI& pi = *w.Road->iPI(100);
    // Close enough that the vertex, not the road's lines beside it, is
    // under the pointer.
    w.Form->Grx()->MoveWorldAbsolute(pi.X, pi.Y);
    w.Form->Grx()->SetViewScale(4);
    w.Paint();
    const QPoint p = w.Pixel(pi.X, pi.Y);
    w.Move(p);
    constexpr int Redraws = 20;
    bench::TThreadClock::duration redraws = TimeRedraws(w, Redraws);
    // The first click selects the vertex, the next picks it up (a vertex
    // still selected from an earlier run is picked up at once).
    w.Click(p);
    if (w.Form->MouseFunc() != 400)
        w.Click(p);
    if (w.Form->MouseFunc() != 400) {
        state.SkipWithError("the vertex was not picked up");
        return;
    }
    int k = 0;
    bench::TThreadClock::duration preview{};
    for (auto _ : state) {
        const auto start = bench::TThreadClock::now();
        w.Move(p + QPoint(k % 40, (k / 40) % 40));
        w.Flush();
        preview += bench::TThreadClock::now() - start;
        ++k;
    }
    w.Form->IdleAction();
    w.Flush();
    w.Paint();
    redraws += TimeRedraws(w, Redraws);
    const double redraw = bench::ThreadMilliseconds(redraws) / (2 * Redraws);
    const double frame = k > 0 ? bench::ThreadMilliseconds(preview) / k : 0;
    state.counters["redraw_ms"] = redraw;
    state.counters["preview_ms"] = frame;
    state.counters["preview_per_redraw"] = redraw > 0 ? frame / redraw : 0;
    w.Form->Grx()->ZoomExtents();
    w.Paint();
}
BENCHMARK(BM_VertexDragPreview)->Unit(benchmark::kMillisecond);

}  // namespace
