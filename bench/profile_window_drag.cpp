// The profile window on the long road's profile (10^4 stations with 5
// ground lines, 3 grade lines of 300 PIs) in a 1920 x 1080 engine control:
// one step of a PI drag is a pointer move (snap, the grade line's preview
// recomputation, the status text) and the repaint the window asks for: the
// preview drawn again over the cached world where it changed. The frame of
// the pick-up and the drag frame drawn whole are given beside it. Beside it, in
// the same run, Qt's raster QPainter draws the polylines of the same lines
// at the view's scale on an image of the same size. The step is also given
// as a share of a 60 Hz frame.
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_workspace.h"

#include "core/program_globals.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "engine/qt/polyra_control.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"

#include "profile_bench_profile.h"

#include "thread_clock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

using namespace vialtro;

namespace {

// Timed on the calling thread's clock: all the work stays on it.
const vialtro::bench::TWorkOnTimedThread WorkOnTimedThread;

// The thread's processor time: the machine is shared, and waiting for a
// processor would count against whichever side waited.
using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

constexpr int Width = 1920, Height = 1080;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_profile_window_drag";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct TProfileWindow {
    std::unique_ptr<TProject> Project;
    std::unique_ptr<TLseForm> Form;
    TLse* Lse = nullptr;

    TProfileWindow()
    {
        App();
        const auto icons = std::filesystem::temp_directory_path() / "vialtro-bench-icons";
        std::filesystem::create_directories(icons);
        RegisterProgramIcons(icons);
        InitializeDockCommon(96);
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterProfile(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        TRoadSet* set = Project->Manager->AddRoadSet(-1);
        set->LseExists = true;
        auto model = ProjectModelRegistry().Profile(*Project);
        model->SetRoadSetId(set->Id);
        Lse = dynamic_cast<TLse*>(model.get());
        Project->LseList.push_back(std::move(model));
        FillProfile(*Lse, 10000, 5, 3, 300);
        Form.reset(NewLseForm(*Project, set->Id, nullptr, nullptr, nullptr));
        Project->GrxInProject = Form->LseGrx();
        Form->PolyraControl->setFixedSize(Width, Height);
        Form->adjustSize();
        Form->show();
        QApplication::processEvents();
        Form->LseGrx()->InitData();
        Paint();
    }
    void Paint() { Form->PolyraControl->repaint(); }
    // The repaints the window asked for, painted now.
    void Flush() { QCoreApplication::sendPostedEvents(Form->window(), QEvent::UpdateRequest); }
    QPoint Pixel(double x, double y)
    {
        double px, py;
        Form->LseGrx()->WorldToPixel(x, y, px, py);
        return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    void Send(QEvent::Type Type, QPoint p, Qt::MouseButton Button, Qt::MouseButtons Held)
    {
        QMouseEvent e(Type, p, Form->PolyraControl->mapToGlobal(p), Button, Held, Qt::NoModifier);
        QApplication::sendEvent(Form->PolyraControl, &e);
    }
    void Click(QPoint p)
    {
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
};

// The same lines in pixels of the view, drawn by the painter.
struct TPainterPeer {
    QImage Image{Width, Height, QImage::Format_ARGB32_Premultiplied};
    std::vector<QPolygonF> Lines;
    explicit TPainterPeer(TProfileWindow& w)
    {
        TGrxLse& g = *w.Form->LseGrx();
        const auto pixel = [&g](double x, double y) {
            double px, py;
            g.WorldToPixel(x, y, px, py);
            return QPointF(px, py);
        };
        for (int64_t m = 0; m < w.Lse->MLines.Count(); ++m) {
            QPolygonF line;
            const TMhkoLine& ground = *w.Lse->MLines[m];
            for (int64_t i = 0; i < ground.Points.Count(); ++i)
                line << pixel(w.Lse->Sections[i]->x, ground.Points[i]->y);
            Lines.push_back(line);
        }
        for (int64_t p = 0; p < w.Lse->PLines.Count(); ++p) {
            QPolygonF line;
            const TCurvePointList& c = w.Lse->PLines[p]->Curve;
            for (int64_t i = 0; i < c.Count(); ++i)
                line << pixel(c.GetItem(i)->x, c.GetItem(i)->y);
            Lines.push_back(line);
        }
    }
    void Paint()
    {
        Image.fill(Qt::black);
        QPainter p(&Image);
        p.setPen(QPen(QColor(40, 160, 60), 0));
        for (const QPolygonF& line : Lines)
            p.drawPolyline(line);
    }
};

// The pointer's place in step k, from the picked PI: a jump of a few
// pixels each step, so that the snapped point and the preview change at
// every step.
QPoint Step(int k) { return QPoint((k * 13) % 41 - 20, -((k * 7) % 37)); }

void BM_PIDragStep(benchmark::State& state)
{
    TProfileWindow w;
    TPolyLine* grade = w.Lse->Tex();
    if (!grade) {
        state.SkipWithError("no grade line");
        return;
    }
    // A PI in the middle of the view, picked up by two clicks.
    const TLsePolyPI& pi = *grade->PIList[150];
    TGrxLse& g = *w.Form->LseGrx();
    g.MoveWorldAbsolute(pi.x, pi.y);
    w.Paint();
    const QPoint p = w.Pixel(pi.x, pi.y);
    w.Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    w.Click(p);
    w.Click(p);
    if (w.Form->MouseFunc() != 400) {
        state.SkipWithError("the PI was not picked up");
        return;
    }
    TPainterPeer peer(w);
    // The frame of the pick-up itself (the world drawn whole with the
    // selection), which the window paints before the pointer moves on.
    const auto tp = TClock::now();
    w.Flush();
    const double pickup = Ms(TClock::now() - tp);
    double ours = 0, qt = 0, move = 0, area = 0;
    const int64_t paints = w.Form->PaintCount, worlds = g.WorldDrawCount;
    int k = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        w.Send(QEvent::MouseMove, p + Step(k), Qt::NoButton, Qt::NoButton);
        const auto tm = TClock::now();
        w.Flush();
        const auto t1 = TClock::now();
        const TGrxLse::TPixelRect& r = g.LastFrameRect();
        area += r.Empty() ? 0.0 : double(r.X2 - r.X1 + 1) * (r.Y2 - r.Y1 + 1) / (double(Width) * Height);
        move += Ms(tm - t0);
        peer.Paint();
        const auto t2 = TClock::now();
        ours += Ms(t1 - t0);
        qt += Ms(t2 - t1);
        benchmark::DoNotOptimize(peer.Image.constBits());
        ++k;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["drag_ms"] = ours / n;
    state.counters["qpainter_ms"] = qt / n;
    state.counters["qpainter_per_drag"] = ours > 0 ? qt / ours : 0;
    // Of the step: the pointer move (snap, preview recomputation, status).
    state.counters["move_ms"] = move / n;
    state.counters["frame_share_60hz"] = ours / n / (1000.0 / 60.0);
    state.counters["pickup_frame_ms"] = pickup;
    // Paints per step, the share of the window each paint presents, and
    // whether a step drew the world.
    state.counters["paints_per_step"] = double(w.Form->PaintCount - paints) / n;
    state.counters["painted_share"] = area / n;
    state.counters["worlds_drawn"] = double(g.WorldDrawCount - worlds);
    // The same drag frame drawn whole: the world and the preview over it.
    constexpr int Redraws = 5;
    const auto tr = TClock::now();
    for (int i = 0; i < Redraws; ++i) {
        g.ChangeWorld();
        w.Paint();
    }
    state.counters["whole_frame_ms"] = Ms(TClock::now() - tr) / Redraws;
    w.Form->IdleAction();
}
BENCHMARK(BM_PIDragStep)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
