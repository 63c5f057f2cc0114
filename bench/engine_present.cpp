// Presenting a full-HD view: 100 presents of a 1920 x 1080 surface into an
// engine control (a control context bound to a TPolyraControl, each present
// inside the widget's paint event), plain and with software gamma in blocks
// of 64 KiB, beside QPainter::drawImage of the same image into the same
// widget's paint event, timed in the same run. Run on the offscreen
// platform; the counters engine_ms and qpainter_ms are the times of 100
// presents, qpainter_per_engine their ratio. The gamma present maps the
// rows straight into the widget's backing store (the widget is painted
// whole onto an RGB32 image); it is also timed with the mapping ways of
// processors without byte permutes (word permutes, gathers, lookups).
#include "engine/context.h"
#include "engine/control.h"
#include "engine/pixel_rows.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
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

double Milliseconds(std::chrono::steady_clock::duration D)
{
    return std::chrono::duration<double, std::milli>(D).count();
}

// Each pass times 100 engine presents and then 100 QPainter draws of the
// same image in the same widget; the counters are the mean times of a pass.
void Run(benchmark::State& State, bool Gamma, vcTMappingPath Path = vcTMappingPath::AVX512VBMI)
{
    const vcTMappingPath best = vcMappingPath();
    vcSetMappingPath(Path);
    TSetup setup;
    setup.Context->BlockSize = 65536;
    setup.Context->SetGamma(Gamma ? 1 / 2.4 : 1.0);
    auto engine = [&](TPolyraControl*) { setup.Context->Refresh(); };
    auto painter = [&](TPolyraControl* W) { W->Host()->Painter->drawImage(0, 0, setup.Image); };
    double ours = 0, peer = 0;
    for (auto _ : State) {
        setup.Widget.OnPaint = engine;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < Presents; ++i)
            setup.Widget.repaint();
        auto t1 = std::chrono::steady_clock::now();
        setup.Widget.OnPaint = painter;
        for (int i = 0; i < Presents; ++i)
            setup.Widget.repaint();
        auto t2 = std::chrono::steady_clock::now();
        ours += Milliseconds(t1 - t0);
        peer += Milliseconds(t2 - t1);
    }
    const double n = double(State.iterations());
    State.counters["qpainter_ms"] = peer / n;
    State.counters["engine_ms"] = ours / n;
    State.counters["qpainter_per_engine"] = ours > 0 ? peer / ours : 0;
    State.SetItemsProcessed(State.iterations() * Presents);
    vcSetMappingPath(best);
}

void BM_EnginePresentPlain(benchmark::State& State) { Run(State, false); }
void BM_EnginePresentGamma(benchmark::State& State) { Run(State, true); }
// The mapping ways of processors without byte permutes.
void BM_EnginePresentGammaWordPermutes(benchmark::State& State) { Run(State, true, vcTMappingPath::AVX512BW); }
void BM_EnginePresentGammaGathers(benchmark::State& State) { Run(State, true, vcTMappingPath::AVX2); }
void BM_EnginePresentGammaLookups(benchmark::State& State) { Run(State, true, vcTMappingPath::Plain); }

BENCHMARK(BM_EnginePresentPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePresentGamma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePresentGammaWordPermutes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePresentGammaGathers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePresentGammaLookups)->Unit(benchmark::kMillisecond);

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
