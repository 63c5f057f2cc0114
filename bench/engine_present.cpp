// Presenting a full-HD view (see engine_present.h): 100 presents of a
// 1920 x 1080 surface into an engine control, plain and with software gamma
// in blocks of 64 KiB, beside QPainter::drawImage of the same image into the
// same widget, timed in the same run. The surface is a gradient in which
// every pixel differs from its neighbours, the hardest case for the mapping.
// The gamma present is also timed with the mapping ways of processors
// without byte permutes (word permutes, gathers, lookups). The sample
// project's plan view is presented likewise by bench_plan_view_present.
#include "bench/engine_present.h"

using namespace vialtro::bench;
using polyra::vcTMappingPath;

namespace {

const TPresentFrame& Gradient()
{
    static const TPresentFrame frame = [] {
        TPresentFrame f(size_t(PresentWidth) * PresentHeight);
        for (int32_t y = 0; y < PresentHeight; ++y)
            for (int32_t x = 0; x < PresentWidth; ++x)
                f[size_t(y) * PresentWidth + x] =
                    0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | uint32_t((x + y) & 255);
        return f;
    }();
    return frame;
}

void BM_EnginePresentPlain(benchmark::State& State) { RunPresents(State, Gradient(), false); }
void BM_EnginePresentGamma(benchmark::State& State) { RunPresents(State, Gradient(), true); }
// The mapping ways of processors without byte permutes.
void BM_EnginePresentGammaWordPermutes(benchmark::State& State)
{
    RunPresents(State, Gradient(), true, vcTMappingPath::AVX512BW);
}
void BM_EnginePresentGammaGathers(benchmark::State& State)
{
    RunPresents(State, Gradient(), true, vcTMappingPath::AVX2);
}
void BM_EnginePresentGammaLookups(benchmark::State& State)
{
    RunPresents(State, Gradient(), true, vcTMappingPath::Plain);
}

BENCHMARK(BM_EnginePresentPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePresentGamma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePresentGammaWordPermutes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePresentGammaGathers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePresentGammaLookups)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunPresentBenchmarks(argc, argv); }
