#pragma once
// The frame of the present benchmarks: 100 presents of a 1920 x 1080 surface
// into an engine control (a control context bound to a TPolyraControl, each
// present inside the widget's paint event), plain or with software gamma
// (1 / 2.4) in blocks of 64 KiB, beside QPainter::drawImage of the same
// surface as an RGB32 QImage in the same widget's paint event. Run on the
// offscreen platform. Each pass times 100 presents of each side in the
// thread's processor time, the side that goes first alternating from pass
// to pass; the counters engine_ms and qpainter_ms are each side's fastest
// pass, qpainter_per_engine their ratio. The gamma present maps the rows
// straight into the widget's backing store (the widget is painted whole
// onto an RGB32 image).
#include "bench/thread_clock.h"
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

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace vialtro::bench {

constexpr int32_t PresentWidth = 1920, PresentHeight = 1080, Presents = 100;

// A frame of PresentWidth x PresentHeight pixels, row after row.
using TPresentFrame = std::vector<uint32_t>;

// The control, its context with the frame in its surface, and the same
// pixels as an image.
struct TPresentSetup {
    polyra::TPolyraControl Widget;
    std::unique_ptr<polyra::vcTControl> Context;
    QImage Image;

    explicit TPresentSetup(const TPresentFrame& Frame)
    {
        Widget.resize(PresentWidth, PresentHeight);
        Widget.show();
        QApplication::processEvents();
        Context = std::make_unique<polyra::vcTControl>(Widget.Host());
        polyra::vcTSurface& s = *Context->Surface;
        for (int32_t y = 0; y < PresentHeight; ++y)
            std::memcpy(s.GetScanlineOffset(y), Frame.data() + size_t(y) * PresentWidth, PresentWidth * 4u);
        Image = QImage(s.GetPixelOffset(0, 0), PresentWidth, PresentHeight,
                       static_cast<qsizetype>(s.PixelBuffer.Pitch), QImage::Format_RGB32);
    }
    ~TPresentSetup()
    {
        polyra::vcSetContext(nullptr);
        Context.reset();
    }
};

// Times the presents of Frame with the mapping way Path (kept within what
// the processor runs).
inline void RunPresents(benchmark::State& State, const TPresentFrame& Frame, bool Gamma,
                        polyra::vcTMappingPath Path = polyra::vcTMappingPath::AVX512VBMI)
{
    const polyra::vcTMappingPath best = polyra::vcMappingPath();
    polyra::vcSetMappingPath(Path);
    {
        TPresentSetup setup(Frame);
        setup.Context->BlockSize = 65536;
        setup.Context->SetGamma(Gamma ? 1 / 2.4 : 1.0);
        auto engine = [&](polyra::TPolyraControl*) { setup.Context->Refresh(); };
        auto painter = [&](polyra::TPolyraControl* W) { W->Host()->Painter->drawImage(0, 0, setup.Image); };
        auto pass = [&](const std::function<void(polyra::TPolyraControl*)>& Paint) {
            setup.Widget.OnPaint = Paint;
            const auto t0 = TThreadClock::now();
            for (int i = 0; i < Presents; ++i)
                setup.Widget.repaint();
            return ThreadMilliseconds(TThreadClock::now() - t0);
        };
        double ours = std::numeric_limits<double>::infinity(), peer = ours;
        bool engineFirst = true;
        for (auto _ : State) {
            if (engineFirst) {
                ours = std::min(ours, pass(engine));
                peer = std::min(peer, pass(painter));
            } else {
                peer = std::min(peer, pass(painter));
                ours = std::min(ours, pass(engine));
            }
            engineFirst = !engineFirst;
        }
        State.counters["qpainter_ms"] = peer;
        State.counters["engine_ms"] = ours;
        State.counters["qpainter_per_engine"] = ours > 0 ? peer / ours : 0;
        State.SetItemsProcessed(State.iterations() * Presents);
    }
    polyra::vcSetMappingPath(best);
}

// Runs the benchmarks on the offscreen platform, registering more with
// Register (if given) once the application object exists.
inline int RunPresentBenchmarks(int argc, char** argv, void (*Register)() = nullptr)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (Register)
        Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vialtro::bench
