// One move-preview frame of a work window: a 1920 x 1080 view whose world
// is cached, with 10,000 selected drawing lines of 20 vertices each drawn
// displaced over the restored world, beside Qt's QPainter restoring a
// cached QImage and drawing the same polylines displaced over it in the
// same run (no antialiasing on either).
#include "painter_comparison.h"

#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/viewport.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "core/program_globals.h"
#include "ui/workwindow/drawing_test_form.h"

#include <QApplication>

#include <random>

using namespace vialtro;

namespace {

constexpr int32_t Width = 1920, Height = 1080;
constexpr double Scale = 0.1;  // pixels per world unit: the world is 19,200 x 10,800

QApplication& App()
{
    // QApplication keeps a reference to argc and to the argument array, so these are static and
    // live as long as the application.
    static int argc = 1;
    static char name[] = "bench_move_preview";
    static char* argv[] = {name, nullptr};
    // Runs once, on the first call; the platform is set before the constructor because Qt picks
    // its plugin there.
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        return a;
    }();
    return *app;
}

void MovePreview(benchmark::State& State)
{
    App();
    TDrawingTestForm form;
    TDrawingTestView& view = *form.View;
    polyra::vcTOffScreen target(Width, Height);
    view.Target = &target;
    polyra::vcSetContext(&target);
    // The window is centred, -960 to 960 by -540 to 540, so world point (0, 0) falls in the middle
    // of the frame.
    polyra::vcSetWindow(-Width / 2.0, Width / 2.0, -Height / 2.0, Height / 2.0);
    view.SetViewScale(Scale);
    view.SetViewPosition(0, 0);

    TDrawingLayer& layer = *form.OwnDrawing->GetDefaultLayer();
    std::mt19937 rng(11);
    // Starts cover the whole visible world; a step of up to 40 units is at most 4 pixels along
    // each axis.
    std::uniform_real_distribution<double> x(-9600, 9600), y(-5400, 5400), step(-40, 40);
    for (int i = 0; i < 10000; ++i) {
        TDrawingLine* l = layer.NewLine();
        double px = x(rng), py = y(rng);
        for (int k = 0; k < 20; ++k) {
            l->AddPoint(-1, px, py, 0, false);
            px += step(rng);
            py += step(rng);
        }
        l->ReCalcLimits();
        l->SelectItem();
    }
    view.TGrx::ChangeWorld();
    form.StartEditCommand(106);
    form.MoveSelectedClick(0, 0);
    // The move began at (0, 0), so DownPos is also the displacement that the painter applies
    // below.
    form.DownPos = {{350, -220}};
    // The world once into the cache, as the first paint of the command does.
    polyra::vcSetContext(&target);
    view.RenderScene();

    // The same polylines and the world picture for the painter.
    QImage cached(Width, Height, QImage::Format_ARGB32_Premultiplied);
    cached.fill(Qt::black);
    // Flips y and centres the origin: world (9600, 5400) becomes 960 + 960 = 1920 and 540 - 540 =
    // 0, the top right corner.
    const QTransform world(Scale, 0, 0, -Scale, Width / 2.0, Height / 2.0);
    std::vector<std::vector<QPointF>> lines;
    for (const auto& item : layer.List) {
        // The cast is unchecked, so the layer must hold nothing but drawing lines. Copying here
        // keeps the conversion out of the timed loop.
        auto* l = static_cast<const TDrawingLine*>(item.get());
        std::vector<QPointF> pts;
        for (const auto& v : l->Items)
            pts.push_back({v->x(), v->y()});
        lines.push_back(std::move(pts));
    }
    {
        QPainter p(&cached);
        p.setWorldTransform(world);
        QPen pen(QColor(255, 255, 255));
        // A cosmetic pen stays one pixel wide; otherwise the scale would shrink its width of 1 to
        // 0.1 pixel.
        pen.setCosmetic(true);
        p.setPen(pen);
        for (const auto& pts : lines)
            p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
    }
    QImage frame(Width, Height, QImage::Format_ARGB32_Premultiplied);

    double engine = 0, qt = 0;
    for (auto _ : State) {
        auto t0 = std::chrono::steady_clock::now();
        form.DrawPreviewFrame();
        auto t1 = std::chrono::steady_clock::now();
        {
            QPainter p(&frame);
            // Source mode overwrites the whole frame, wiping the lines of the previous iteration;
            // SourceOver then blends the half-transparent lines.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, cached);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setWorldTransform(QTransform::fromTranslate(form.DownPos.X, form.DownPos.Y) * world);
            QPen pen(QColor(255, 255, 255, 128));
            pen.setCosmetic(true);
            p.setPen(pen);
            for (const auto& pts : lines)
                p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
        }
        auto t2 = std::chrono::steady_clock::now();
        engine += bench::Milliseconds(t1 - t0);
        qt += bench::Milliseconds(t2 - t1);
        benchmark::DoNotOptimize(frame.constBits());
    }
    const double n = double(State.iterations());
    State.counters["engine_ms"] = engine / n;
    State.counters["qpainter_ms"] = qt / n;
    // Above 1 the engine was the faster one; the test avoids a division by zero.
    State.counters["qpainter_per_engine"] = engine > 0 ? qt / engine : 0;
    // The target is declared after the form and so dies before it; both pointers to it are cleared
    // first.
    view.Target = nullptr;
    polyra::vcSetContext(nullptr);
}

}  // namespace

BENCHMARK(MovePreview)->Unit(benchmark::kMillisecond)->MinTime(2.0);
