#pragma once
// The frame of the benchmarks that draw one scene with the engine and with
// Qt's raster QPainter in the same run: a surface with its viewport made
// current (pixel coordinates), a QImage of the same size, both cleared to
// white before each pass, and the counters engine_ms, qpainter_ms and their
// ratio qpainter_per_engine.
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdint>
#include <memory>

namespace vialtro::bench {

// The engine's surface and viewport, current, in pixel coordinates.
struct TEngineTarget {
    std::unique_ptr<polyra::vcTSurface> Surface;
    TEngineTarget(int32_t Width, int32_t Height)
    {
        polyra::vcTViewport* viewport = nullptr;
        polyra::vcCreateSurfaceViewport(Surface, Width, Height, viewport);
        polyra::vcSetViewport(viewport);
        polyra::vcSetTransformation(false);
        polyra::vcSetColor(0xFF203040u);
    }
    ~TEngineTarget() { polyra::vcSetViewport(nullptr); }
};

inline double Milliseconds(std::chrono::steady_clock::duration D)
{
    return std::chrono::duration<double, std::milli>(D).count();
}

// Engine() draws the scene through the engine, Qt(QPainter&) through the painter.
template <class E, class Q>
void ComparePainters(benchmark::State& State, int32_t Width, int32_t Height, E Engine, Q Qt)
{
    TEngineTarget target(Width, Height);
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    double engine = 0, qt = 0;
    for (auto _ : State) {
        target.Surface->Fill(0xFFFFFFFFu, 1);
        auto t0 = std::chrono::steady_clock::now();
        Engine();
        auto t1 = std::chrono::steady_clock::now();
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            Qt(painter);
        }
        auto t2 = std::chrono::steady_clock::now();
        engine += Milliseconds(t1 - t0);
        qt += Milliseconds(t2 - t1);
        benchmark::DoNotOptimize(target.Surface->PixelBuffer.Offset);
        benchmark::DoNotOptimize(image.constBits());
    }
    double n = double(State.iterations());
    State.counters["engine_ms"] = engine / n;
    State.counters["qpainter_ms"] = qt / n;
    State.counters["qpainter_per_engine"] = engine > 0 ? qt / engine : 0;
}

}  // namespace vialtro::bench
