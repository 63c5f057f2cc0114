// The plan window's vertex drag on the sample's main road: each step is a
// move of the pointer and the repaint the window asks for, as the event loop
// gives it. Once with the road's junctions (the at-grade intersection K1
// where the side road crosses it and a diverge lane towards the north
// branch), beside the same drag on a copy of the sample without junctions,
// in the same run (junction_per_plain).
#include "road/road_pi.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_workspace.h"
#include "bench/plan_window_pointer.h"

#include "bench/thread_clock.h"
#include "core/program_globals.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/qt/polyra_control.h"
#include "graphics/graphics_start.h"
#include "graphics/grx.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "plan/grx_oriz.h"
#include "graphics/drawing.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "terrain/terrain_start.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

using namespace vialtro;

namespace {

const vialtro::bench::TWorkOnTimedThread WorkOnTimedThread;

const std::filesystem::path SampleFile = std::filesystem::path(VIALTRO_SOURCE_DIR) / "samples" / "Sample.qzw";

// The main road's vertex that is dragged: between the intersection and the
// diverge, so that both lie on the road whose groups change.
constexpr int DraggedVertex = 3;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_plan_window_drag";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void StartOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetTranslations({}, {true, false, false, false});
    SetTranslationLanguages("EL", "EL");
    const auto icons = std::filesystem::temp_directory_path() / "vialtro-bench-drag-icons";
    std::filesystem::create_directories(icons);
    RegisterProgramIcons(icons);
    InitializeDockCommon(96);
    BuildGammaTable();
    LoadMarkerImages();
    CreateLineTypes();
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterTerrainModels(ProjectModelRegistry());
    RegisterPlanDrawing(ProjectModelRegistry());
    RegisterPlanNetwork(ProjectModelRegistry());
    RegisterPlanView(ProjectModelRegistry());
}

struct TDragWindow {
    std::unique_ptr<TProject> Project;
    std::unique_ptr<TOrizForm> Form;
    TRoad* Road = nullptr;
    bool Ready = false;

    explicit TDragWindow(bool Junctions)
    {
        App();
        StartOnce();
        Project = std::make_unique<TProject>();
        if (!Project->LoadFromFile(SampleFile))
            return;
        auto& plan = dynamic_cast<THoriz&>(*Project->Horiz);
        if (plan.RoadList.empty() || plan.InterSectionList.empty())
            return;
        TIntersection& k1 = *plan.InterSectionList.front();
        Road = k1.MainRoad();
        if (!Road)
            return;
        if (Junctions) {
            // A diverge to the right towards the north branch, placed as
            // the window's command places it.
            for (const int id : {245, -245})
                if (!Road->ParLineByID(id))
                    Road->UpdateParLine(id, nullptr, true);
            TInterchange& inter = *plan.NewInterchange();
            inter.DivergeRec.DstApoklisi = true;
            inter.MainRoadId = Road->RoadSetID;
            inter.DivergeRec.Xth = Road->iPI(5)->KKiloPos;
            inter.DivergeRec.SrcSide = 1;
            inter.CalcDstDiverge();
            plan.NewDivergeRoad(inter, Undefined, false, false, false, false);
            plan.FinalizeInterchanges();
        } else {
            // The copy without junctions: no intersection and none of the
            // widenings it gave its roads.
            plan.InterSectionList.clear();
            plan.InterChangeList.clear();
            for (const auto& r : plan.RoadList) {
                r->DiaplatList.clear();
                r->Calculate();
            }
        }
        Form.reset(NewOrizForm(*Project, nullptr, nullptr, nullptr));
        Project->GrxInProject = dynamic_cast<TProjectView*>(Form->Grx());
        Form->PolyraControl->setFixedSize(1366, 768);
        Form->adjustSize();
        Form->show();
        QApplication::processEvents();
        Form->Grx()->ReCalcLimits(true);
        Form->Grx()->ZoomExtents();
        Paint();
        Ready = Road->Calculated;
    }
    int Junctions() const
    {
        const auto& plan = dynamic_cast<const THoriz&>(*Project->Horiz);
        return static_cast<int>(plan.InterSectionList.size() + plan.InterChangeList.size());
    }
    void Paint() { Form->PolyraControl->repaint(); }
    void Flush() { QCoreApplication::sendPostedEvents(Form->window(), QEvent::UpdateRequest); }
    QPoint Pixel(double x, double y) { return bench::PlanPixel(*Form, x, y); }
    void Move(QPoint p) { bench::PlanMove(*Form, p); }
    void Click(QPoint p) { bench::PlanClick(*Form, p); }
};

// Made once each and left to the end of the process.
TDragWindow& Window(bool Junctions)
{
    static std::map<bool, TDragWindow*> windows;
    TDragWindow*& w = windows[Junctions];
    if (!w)
        w = new TDragWindow(Junctions);
    return *w;
}

// The vertex picked up in the window: the view centred on it at a scale
// where the vertex, not the lines beside it, is under the pointer.
bool PickUp(TDragWindow& w, QPoint& p)
{
    const TRoadPI& pi = *w.Road->iPI(DraggedVertex);
    w.Form->Grx()->MoveWorldAbsolute(pi.X, pi.Y);
    w.Form->Grx()->SetViewScale(1);
    w.Paint();
    p = w.Pixel(pi.X, pi.Y);
    w.Move(p);
    w.Click(p);
    if (w.Form->MouseFunc() != 400)
        w.Click(p);
    return w.Form->MouseFunc() == 400;
}

// One step: the pointer moved and the part of the window it changed painted.
bench::TThreadClock::duration Step(TDragWindow& w, QPoint p)
{
    const auto start = bench::TThreadClock::now();
    w.Move(p);
    w.Flush();
    return bench::TThreadClock::now() - start;
}

// Each iteration is a step of both drags, the same pointer offsets in both.
void BM_VertexDrag(benchmark::State& state)
{
    TDragWindow& plain = Window(false);
    TDragWindow& junction = Window(true);
    if (!plain.Ready || !junction.Ready) {
        state.SkipWithError("the sample did not load with its road calculated");
        return;
    }
    QPoint p0, p1;
    if (!PickUp(plain, p0) || !PickUp(junction, p1)) {
        state.SkipWithError("the vertex was not picked up");
        return;
    }
    int k = 0;
    bench::TThreadClock::duration plainTime{}, junctionTime{};
    for (auto _ : state) {
        const QPoint d(k % 30, (k / 30) % 30);
        plainTime += Step(plain, p0 + d);
        junctionTime += Step(junction, p1 + d);
        ++k;
    }
    for (TDragWindow* w : {&plain, &junction}) {
        // Let go: the road as it was.
        w->Form->IdleAction();
        w->Flush();
        w->Paint();
    }
    const double plainMs = k > 0 ? bench::ThreadMilliseconds(plainTime) / k : 0;
    const double junctionMs = k > 0 ? bench::ThreadMilliseconds(junctionTime) / k : 0;
    state.counters["plain_ms"] = plainMs;
    state.counters["junction_ms"] = junctionMs;
    state.counters["junction_over_plain"] = plainMs > 0 ? junctionMs / plainMs : 0;
    state.counters["junction_over_plain_limit"] = 2;
    state.counters["junctions"] = junction.Junctions();
    state.counters["widenings"] = static_cast<double>(junction.Road->DiaplatList.size());
}
BENCHMARK(BM_VertexDrag)->Unit(benchmark::kMillisecond);

}  // namespace
