// The terrain point hint parsed, laid out and drawn 10,000 times into a
// 320 x 200 software surface through the view's hints, beside QTextDocument
// reading the same content as rich text (a table of a caption and three
// labelled values), laying it out and painting it into a QImage of the same
// size, 10,000 times, in the same run.
// Counters: hints_ms, qtextdocument_ms and qtextdocument_per_hints (above 1:
// ours is faster), each the time of 10,000 drawings.
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "visuals/hint_markup.h"
#include "visuals/hints.h"
#include "visuals/scene_drawing.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace vialtro;
using namespace polyra;

namespace {

constexpr int Width = 320, Height = 200, Count = 10000;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_hint_render";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

class TFixedView : public THintsView {
public:
    bool GetHint(int32_t, int32_t, THint&) override { return false; }
    bool PointerPosition(int32_t&, int32_t&) override { return false; }
    void HintChanged() override {}
    void ViewSize(int32_t& W, int32_t& H) const override
    {
        W = Width;
        H = Height;
    }
    bool HintAnchor(const THint&, double& X, double& Y) override
    {
        X = 40;
        Y = 40;
        return true;
    }
};

const std::string Markup = "{Bc0LSt3|(T1W32L|" + HintEscapeText("Έδαφος") +
                           ")[<G1T1L|X><G2T1|478641.623>][<G1T1L|Y><G2T1|4205752.145>][<G1T1L|Z><G2T1|133.923>]}";

const QString Html =
    "<table border=1 cellspacing=0 cellpadding=2 style='font-family:Liberation Sans;font-size:8pt'>"
    "<tr><td rowspan=3>Έδαφος</td><td>X</td><td>478641.623</td></tr>"
    "<tr><td>Y</td><td>4205752.145</td></tr><tr><td>Z</td><td>133.923</td></tr></table>";

double Seconds(std::chrono::steady_clock::time_point Since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Since).count();
}

void TerrainPointHint(benchmark::State& State)
{
    App();
    std::unique_ptr<vcTSurface> surface;
    vcTViewport* viewport = nullptr;
    vcCreateSurfaceViewport(surface, Width, Height, viewport);
    vcSetViewport(viewport);
    BeginOverlay2D(0, Width, Height, 0, 0);
    vcSetTextFont("Liberation Sans");
    TFixedView view;
    THints hints(&view);
    hints.NewTemplate();
    hints.Hint.Text = Markup;
    hints.SetState(hsShown);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    double ours = 0, peer = 0;
    for (auto _ : State) {
        auto t = std::chrono::steady_clock::now();
        for (int i = 0; i < Count; ++i)
            hints.Render();
        ours += Seconds(t);
        t = std::chrono::steady_clock::now();
        for (int i = 0; i < Count; ++i) {
            QTextDocument document;
            document.setHtml(Html);
            QPainter painter(&image);
            painter.translate(40, 40);
            document.drawContents(&painter);
        }
        peer += Seconds(t);
    }
    vcSetViewport(nullptr);
    const double n = double(State.iterations());
    State.counters["hints_ms"] = 1000 * ours / n;
    State.counters["qtextdocument_ms"] = 1000 * peer / n;
    State.counters["qtextdocument_per_hints"] = ours > 0 ? peer / ours : 0;
}
BENCHMARK(TerrainPointHint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace


