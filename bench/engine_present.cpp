// Presenting a full-HD view: 100 presents of a 1920 x 1080 surface into an
// engine control (a control context bound to a TPolyraControl, each present
// inside the widget's paint event), plain and with software gamma in blocks
// of 64 KiB, beside QPainter::drawImage of the same image into the same
// widget's paint event. Run on the offscreen platform; each benchmark
// reports its time per 100 presents, and the peer's time gives the ratio.
#include "engine/context.h"
#include "engine/control.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

using namespace polyra;

namespace {

constexpr int32_t Width = 1920, Height = 1080, Presents = 100;

struct TSetup {
    TPolyraControl Widget;
    std::unique_ptr<vcTControl> Context;
    QImage Image;

    TSetup()
    {
        Widget.resize(Width, Height);
        Widget.show();
        QApplication::processEvents();
        Context = std::make_unique<vcTControl>(Widget.Host());
        vcTSurface& s = *Context->Surface;
        for (int32_t y = 0; y < Height; ++y)
            for (int32_t x = 0; x < Width; ++x)
                reinterpret_cast<uint32_t*>(s.GetScanlineOffset(y))[x] =
                    0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | uint32_t((x + y) & 255);
        Image = QImage(s.GetPixelOffset(0, 0), Width, Height, static_cast<qsizetype>(s.PixelBuffer.Pitch),
                       QImage::Format_RGB32);
    }
    ~TSetup()
    {
        vcSetContext(nullptr);
        Context.reset();
    }
};

void Run(benchmark::State& State, bool Gamma, bool Painter)
{
    TSetup setup;
    setup.Context->BlockSize = 65536;
    setup.Context->SetGamma(Gamma ? 1 / 2.4 : 1.0);
    if (Painter)
        setup.Widget.OnPaint = [&](TPolyraControl* W) { W->Host()->Painter->drawImage(0, 0, setup.Image); };
    else
        setup.Widget.OnPaint = [&](TPolyraControl*) { setup.Context->Refresh(); };
    for (auto _ : State)
        for (int i = 0; i < Presents; ++i)
            setup.Widget.repaint();
    State.SetItemsProcessed(State.iterations() * Presents);
}

void BM_EnginePresentPlain(benchmark::State& State) { Run(State, false, false); }
void BM_EnginePresentGamma(benchmark::State& State) { Run(State, true, false); }
void BM_QPainterDrawImage(benchmark::State& State) { Run(State, false, true); }

BENCHMARK(BM_EnginePresentPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePresentGamma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterDrawImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
