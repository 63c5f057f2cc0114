// Motion blur accumulation of 24 renders of a 1920 x 1080 frame: the vector
// pair forms beside the same forms one word at a time (the ratio is the
// scalar time over the vector time).
#include "engine/surface.h"
#include "view3d/video/accumulation_buffer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

namespace {

using polyra::vcTSurface;
using vialtro::TAccumulationBuffer;

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void Accumulate24(benchmark::State& State)
{
    constexpr int32_t W = 1920, H = 1080, Renders = 24;
    vcTSurface render(W, H, 32, true), out(W, H, 32, true);
    std::mt19937 rng(3);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t v = rng();
            std::memcpy(render.GetPixelOffset(x, y), &v, 4);
        }
    TAccumulationBuffer vec(W, H), sca(W, H);
    double sse2 = 0, scalar = 0;
    for (auto _ : State) {
        auto t0 = std::chrono::steady_clock::now();
        vec.Clear();
        for (int i = 0; i < Renders; ++i)
            vec.StoreSSE(render);
        vec.ReadSSE(out, Renders);
        auto t1 = std::chrono::steady_clock::now();
        sca.Clear();
        for (int i = 0; i < Renders; ++i)
            sca.StorePairsScalar(render);
        sca.ReadPairsScalar(out, Renders);
        auto t2 = std::chrono::steady_clock::now();
        sse2 += Milliseconds(t1 - t0);
        scalar += Milliseconds(t2 - t1);
        benchmark::DoNotOptimize(out.GetScanlineOffset(0));
    }
    const double n = double(State.iterations());
    State.counters["sse2_ms"] = sse2 / n;
    State.counters["scalar_ms"] = scalar / n;
    State.counters["scalar_per_sse2"] = sse2 > 0 ? scalar / sse2 : 0;
}
BENCHMARK(Accumulate24)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
