// The section view at the size of a busy cross section: a ground line of 400
// points and 59 work lines of 30 points each over 60 m, drawn whole with its
// axes, rulers and caption on a 1920 x 1080 software surface, beside Qt's
// raster QPainter drawing the same 60 polylines at the view's scale. Then
// one hover step of the pointer near a crossing of two lines, as the work
// window makes it at every pointer move: the item under the pointer and the
// snap with crossings on, as a share of a 60 Hz frame.
#include "sections/view/grx_dia.h"

#include "core/program_globals.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {
namespace {

using TClock = std::chrono::steady_clock;
double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int Width = 1920, Height = 1080;

struct TSectionScene {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TDiatomh* Section = nullptr;
    TGrxDia* View = nullptr;
    std::vector<QPolygonF> Lines;
    QImage Image{Width, Height, QImage::Format_ARGB32_Premultiplied};

    TSectionScene()
    {
        static int argc = 1;
        static char name[] = "bench_section_view";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterSectionView(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        TRoadSet* rs = Project->Manager->AddRoadSet(1);
        rs->SecExists = true;
        auto sec = ProjectModelRegistry().SectionSet(*Project);
        sec->SetRoadSetId(1);
        Project->SecList.push_back(std::move(sec));
        auto* set = dynamic_cast<TSecProjectModel*>(Project->SecList.back().get());
        set->NewDiatByKmAA("B", 100, DiaMode::dmIndexed, Section);
        set->Diatomh = Section;
        // The ground: 400 points over 60 m; the work lines: layers and
        // slopes crossing each other and the ground.
        TCurve* fys = Section->Fys();
        for (int i = 0; i < 400; ++i) {
            const double x = -30 + 60.0 * i / 399;
            fys->NewPoint(-1, spPoint, x, 0.8 * std::sin(x / 4) + 0.02 * x, 0);
        }
        fys->ReCalcLimits();
        for (int c = 0; c < 59; ++c) {
            TCurve* k = Section->NewCurveByEKS(c % 2 ? 2 : 5, 3, 3);
            const double y0 = -1.5 + 0.05 * c, tilt = (c % 3 - 1) * 0.04;
            for (int i = 0; i < 30; ++i) {
                const double x = -20 + 40.0 * i / 29;
                k->NewPoint(-1, spPoint, x, y0 + tilt * x + 0.3 * std::sin(x + c), 0);
            }
            k->ReCalcLimits();
        }
        View = dynamic_cast<TGrxDia*>(Project->FindOrCreateGrxSec(1, false));
        Project->GrxInProject = View;
        View->CreateDemonstrationContext(Width, Height);
        polyra::vcSetContext(View->ContextD.get());
        View->ZoomExtents();
        View->ViewVars.SnapTomh = true;
        Render();
        const auto pixel = [this](double x, double y) {
            return QPointF(Width / 2.0 + (x - View->ViewX) * View->ViewScaleX,
                           Height / 2.0 - (y - View->ViewY) * View->ViewScaleY);
        };
        for (const TCurve* c : Section->Curves) {
            QPolygonF line;
            for (int32_t i = 0; i < c->Count(); ++i)
                line << pixel(c->GetX(i), c->GetY(i));
            Lines.push_back(line);
        }
    }
    ~TSectionScene()
    {
        polyra::vcSetContext(nullptr);
        Project.reset();
        ProjectModelRegistry() = Saved;
        FreeLineTypes();
        FreeMarkerImages();
    }
    void Render()
    {
        polyra::vcSetContext(View->ContextD.get());
        View->ChangeWorld();
        View->RenderScene();
    }
    void Paint()
    {
        Image.fill(Qt::black);
        QPainter p(&Image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(200, 120, 60), 0));
        for (const QPolygonF& line : Lines)
            p.drawPolyline(line);
    }
};

void BM_SectionViewFrame(benchmark::State& state)
{
    TSectionScene scene;
    double engine = 0, qt = 0;
    for (auto _ : state) {
        const auto t0 = TClock::now();
        scene.Render();
        const auto t1 = TClock::now();
        scene.Paint();
        const auto t2 = TClock::now();
        engine += Ms(t1 - t0);
        qt += Ms(t2 - t1);
        benchmark::DoNotOptimize(scene.Image.constBits());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine / n;
    state.counters["qpainter_ms"] = qt / n;
    state.counters["qpainter_per_engine"] = engine > 0 ? qt / engine : 0;
    state.counters["curves"] = static_cast<double>(scene.Section->Curves.Count());
}
BENCHMARK(BM_SectionViewFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SectionViewHover(benchmark::State& state)
{
    TSectionScene scene;
    TGrxDia& v = *scene.View;
    // Pointer steps along the middle of the section, between lines.
    double ours = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        const double x = -10 + 0.37 * static_cast<double>(steps % 50), y = -0.4;
        const auto t0 = TClock::now();
        TFloatData fd;
        benchmark::DoNotOptimize(v.FindItemNear(x, y, v.MouseClickNearX, fd));
        double sx = 0, sy = 0;
        benchmark::DoNotOptimize(v.SnapOnItem(x, y, sx, sy));
        ours += Ms(TClock::now() - t0);
        ++steps;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["hover_ms"] = ours / n;
    state.counters["frame_share_60hz"] = ours / n / (1000.0 / 60.0);
}
BENCHMARK(BM_SectionViewHover)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace vialtro
