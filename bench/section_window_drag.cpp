// The section window on a section of 60 lines (a 400-point ground line, a
// design line and 58 work lines of 40 points each) in a 1920 x 1080 engine
// control: one step of a point drag is a pointer move (the snap onto the
// section's points and lines, the line's preview of the moved point, the
// status text) and the repaint the window asks for. Beside it, in the same
// run, Qt's raster QPainter draws the polylines of the same lines at the
// view's scale on an image of the same size. The step is also given as a
// share of a 60 Hz frame.
#include "sections/ui/dia_form.h"

#include "core/program_globals.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "engine/qt/polyra_control.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/view/grx_dia.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"

#include "thread_clock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

using namespace vialtro;

namespace {

const vialtro::bench::TWorkOnTimedThread WorkOnTimedThread;
using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

constexpr int Width = 1920, Height = 1080;

// QApplication keeps references to argc and argv, so both are static and outlive the call. The
// platform variable is read when the application is constructed, hence it is set first. The object
// is created once and never deleted, so no widget teardown depends on the order of static
// destruction.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_section_window_drag";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Form is declared after Project and is therefore destroyed first, while the project it was built
// on still exists. Set is a plain pointer into Project->SecList and owns nothing.
struct TSectionWindow {
    std::unique_ptr<TProject> Project;
    std::unique_ptr<TDiaForm> Form;
    TSecProjectModel* Set = nullptr;
    TCurve* Dragged = nullptr;

    TSectionWindow()
    {
        App();
        const auto icons = std::filesystem::temp_directory_path() / "vialtro-bench-icons";
        std::filesystem::create_directories(icons);
        RegisterProgramIcons(icons);
        InitializeDockCommon(96);
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        // The registry has to be filled before SectionSet is asked for a set below.
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterSectionView(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        TRoadSet* rs = Project->Manager->AddRoadSet(1);
        rs->SecExists = true;
        auto sec = ProjectModelRegistry().SectionSet(*Project);
        sec->SetRoadSetId(1);
        Project->SecList.push_back(std::move(sec));
        Set = dynamic_cast<TSecProjectModel*>(Project->SecList.back().get());
        TDiatomh* d = nullptr;
        Set->NewDiatByKmAA("Δ1", 100, DiaMode::dmIndexed, d);
        // The index is looked up again after each deletion, since removing an entry can shift
        // those behind it; a negative index ends the loop.
        for (int32_t at = Set->SecIndex.IndexOfName("??"); at >= 0; at = Set->SecIndex.IndexOfName("??"))
            Set->DelDiatByIndex(at);
        TCurve* ground = d->Fys();
        for (int32_t i = 0; i < 400; ++i)
            ground->NewPoint(-1, spPoint, -40 + 0.2 * i, 100 + 2 * std::sin(i * 0.05), 0);
        TCurve* design = d->Tex();
        for (int32_t i = 0; i < 40; ++i)
            design->NewPoint(-1, spPoint, -20 + i, 101 + 0.02 * i, 0);
        // Base heights climb from 95 to 103.55 in steps of 0.15, and c also shifts the phase of
        // the wave, so the lines cross the ground and the design line.
        for (int32_t c = 0; c < 58; ++c) {
            TCurve* line = d->NewCurveByEKS(16, 0, 0);
            for (int32_t i = 0; i < 40; ++i)
                line->NewPoint(-1, spPoint, -30 + 1.5 * i, 95 + 0.15 * c + 0.3 * std::cos(i * 0.4 + c), 0);
            if (c == 29)
                Dragged = line;
        }
        // The section is made current before the form is built; TPainterPeer later reads the same
        // one through Set->Diatomh.
        Set->DiatomhId = d->id();
        Set->ReloadDiatomh();
        Form.reset(NewDiaForm(*Project, 1, false, nullptr, nullptr, nullptr));
        Project->GrxInProject = Form->DiaGrx();
        Form->PolyraControl->setFixedSize(Width, Height);
        Form->adjustSize();
        Form->show();
        // Showing and resizing are delivered before the zoom, so that the extents are fitted to
        // the final control size.
        QApplication::processEvents();
        Form->DiaGrx()->ZoomExtents();
        Paint();
    }
    void Paint() { Form->PolyraControl->repaint(); }
    // Delivers just the repaint requests already posted for the top-level window, so a step's
    // drawing falls inside the timed span without the rest of the event loop.
    void Flush() { QCoreApplication::sendPostedEvents(Form->window(), QEvent::UpdateRequest); }
    // Mouse events here carry whole pixels, so the result may lie up to half a pixel from the
    // point on each axis.
    QPoint Pixel(double x, double y)
    {
        double px, py;
        Form->DiaGrx()->WorldToPixel(x, y, px, py);
        return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    // Held is the button state after the event, which is why a release passes NoButton. sendEvent
    // returns once the control has handled it.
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

struct TPainterPeer {
    QImage Image{Width, Height, QImage::Format_ARGB32_Premultiplied};
    std::vector<QPolygonF> Lines;
    // Points are converted once, at the view's current zoom, so Paint times drawing alone. The
    // copy does not follow the dragged point afterwards.
    explicit TPainterPeer(TSectionWindow& w)
    {
        TGrxDia& g = *w.Form->DiaGrx();
        for (TCurve* c : w.Set->Diatomh->Curves) {
            QPolygonF line;
            for (int32_t i = 0; i < c->Count(); ++i) {
                double px, py;
                g.WorldToPixel(c->PList[i]->X(), c->PList[i]->Y(), px, py);
                line << QPointF(px, py);
            }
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

// Offsets run from -20 to 20 across and from 0 to 36 pixels upwards: k = 1 gives (-7, -7), k = 2
// gives (6, -14). The horizontal offset repeats only after 41 steps, so the 30 iterations all
// differ.
QPoint Step(int k) { return QPoint((k * 13) % 41 - 20, -((k * 7) % 37)); }

void BM_SectionPointDragStep(benchmark::State& state)
{
    TSectionWindow w;
    if (!w.Dragged || w.Dragged->Count() < 20) {
        state.SkipWithError("no line to drag");
        return;
    }
    const TSecPoint& v = *w.Dragged->PList[20];
    const QPoint p = w.Pixel(v.X(), v.Y());
    w.Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    w.Click(p);
    w.Click(p);
    if (w.Form->MouseFunc() != 400) {
        state.SkipWithError("the point was not picked up");
        return;
    }
    TPainterPeer peer(w);
    // Repaints left over from the clicks are done here, otherwise the first timed step would pay
    // for them.
    w.Flush();
    double ours = 0, qt = 0, move = 0;
    int k = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        // No button is held: the point was picked up by clicks and follows the bare pointer.
        w.Send(QEvent::MouseMove, p + Step(k), Qt::NoButton, Qt::NoButton);
        const auto tm = TClock::now();
        w.Flush();
        const auto t1 = TClock::now();
        peer.Paint();
        const auto t2 = TClock::now();
        move += Ms(tm - t0);
        // The whole step, move included, so drag_ms minus move_ms is the repaint.
        ours += Ms(t1 - t0);
        qt += Ms(t2 - t1);
        benchmark::DoNotOptimize(peer.Image.constBits());
        ++k;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["drag_ms"] = ours / n;
    state.counters["qpainter_ms"] = qt / n;
    state.counters["qpainter_per_drag"] = ours > 0 ? qt / ours : 0;
    state.counters["move_ms"] = move / n;
    // A 60 Hz frame is about 16.67 ms, so a step of 5 ms gives 0.3.
    state.counters["frame_share_60hz"] = ours / n / (1000.0 / 60.0);
    w.Form->EndInsertItem();
}
BENCHMARK(BM_SectionPointDragStep)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
