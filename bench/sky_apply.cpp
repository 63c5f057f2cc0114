// The scene sky at the default cloud quality (512 texels, 7 octaves) on an
// off-screen OpenGL context: applying the settings after only the sun's
// horizontal angle changed (the clouds are re-lit and re-shaded, their noise
// kept) beside a full rebuild of the same preset (every texture step, the
// moon disc included) in the same run. Counters: relight_ms and rebuild_ms
// per application, and rebuild_per_relight.
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "view3d/sky/t3d_sky.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace polyra;
using namespace vialtro;

namespace {

double Milliseconds(std::chrono::steady_clock::duration D)
{
    return std::chrono::duration<double, std::milli>(D).count();
}

void SkyApply(benchmark::State& State)
{
    vcTOffScreen context(64, 64, 32, 24, 8, 0, false);
    vcSetContext(&context);
    {
        TT3dSky sky(nullptr);
        sky.CreateSkyObject();
        sky.ReqSettings.StateIndex = 1;  // two cloud layers
        sky.ApplySettings();
        double relight = 0, rebuild = 0;
        int64_t rounds = 0;
        for (auto _ : State) {
            sky.ReqSettings.CopyFrom(sky.Settings);
            sky.ReqSettings.Sun.Theta += 0.01;
            auto t0 = std::chrono::steady_clock::now();
            sky.ApplySettings();
            auto t1 = std::chrono::steady_clock::now();
            sky.Invalidated = true;
            sky.ApplySettings();
            auto t2 = std::chrono::steady_clock::now();
            relight += Milliseconds(t1 - t0);
            rebuild += Milliseconds(t2 - t1);
            ++rounds;
        }
        if (rounds > 0) {
            State.counters["relight_ms"] = relight / rounds;
            State.counters["rebuild_ms"] = rebuild / rounds;
            State.counters["rebuild_per_relight"] = relight > 0 ? rebuild / relight : 0;
        }
    }
    vcSetContext(nullptr);
}

}  // namespace

BENCHMARK(SkyApply)->Unit(benchmark::kMillisecond)->Iterations(3);
