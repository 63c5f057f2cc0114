// The engine's hot loops at the sizes the program meets: the transform of a
// million 2D vertices into 28.4 fixed point (a large plan drawing), and the
// blends of a full-HD frame (a view's surface shown over another), each
// beside memcpy of the same number of bytes.
#include "engine/current_state.h"
#include "engine/pixel_combiners.h"
#include "engine/pixel_rows.h"
#include "engine/raster_frame.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

using namespace polyra;

namespace {

constexpr int32_t VertexCount = 1 << 20;
constexpr int32_t FrameWidth = 1920, FrameHeight = 1080;

// A world transform that rotates and scales, so that the full affine
// converter runs.
void SetPlanTransform()
{
    vcSetMatrixMode(1);
    vcLoadIdentity();
    vcRotate(0.3);
    vcScale(2.5, 2.5);
    vcTranslate(-1000, -500);
}

template <class T>
void RandomCoordinates(std::vector<T>& X, std::vector<T>& Y)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> d(-5000, 5000);
    X.resize(VertexCount);
    Y.resize(VertexCount);
    for (int32_t i = 0; i < VertexCount; ++i) {
        X[i] = static_cast<T>(d(random));
        Y[i] = static_cast<T>(d(random));
    }
}

void BM_TransformVerticesSingle(benchmark::State& state)
{
    SetPlanTransform();
    std::vector<float> x, y;
    RandomCoordinates(x, y);
    std::vector<int32_t> out(2 * VertexCount);
    vcTFixConverterS convert = vcSWFixConvertersS[vcTransforms2D.PositionSelector];
    for (auto _ : state) {
        convert(VertexCount, x.data(), y.data(), out.data(), *vcTransforms2D.PositionTableS);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * VertexCount);
    state.SetBytesProcessed(state.iterations() * VertexCount * 2 * int64_t(sizeof(float)));
}

void BM_TransformVerticesDouble(benchmark::State& state)
{
    SetPlanTransform();
    std::vector<double> x, y;
    RandomCoordinates(x, y);
    std::vector<int32_t> out(2 * VertexCount);
    vcTFixConverterD convert = vcSWFixConvertersD[vcTransforms2D.PositionSelector];
    for (auto _ : state) {
        convert(VertexCount, x.data(), y.data(), out.data(), *vcTransforms2D.PositionTableD);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * VertexCount);
    state.SetBytesProcessed(state.iterations() * VertexCount * 2 * int64_t(sizeof(double)));
}

// memcpy of the vertex arrays of the single-precision case.
void BM_MemcpyVertices(benchmark::State& state)
{
    std::vector<float> src(2 * VertexCount, 1.0f), dst(2 * VertexCount);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(float));
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(src.size() * sizeof(float)));
}

void FillNoise(vcTSurface& S, uint32_t Seed)
{
    std::mt19937 random(Seed);
    for (int32_t y = 0; y < S.Height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(S.GetScanlineOffset(y));
        for (int32_t x = 0; x < S.Width; ++x)
            row[x] = random();
    }
}

const int64_t FrameBytes = int64_t(FrameWidth) * FrameHeight * 4;

// A constant-alpha blend of one frame onto another.
void BM_BlendOnFrame(benchmark::State& state)
{
    vcTSurface src(FrameWidth, FrameHeight, 32, true), dst(FrameWidth, FrameHeight, 32, true);
    FillNoise(src, 1);
    FillNoise(dst, 2);
    for (auto _ : state) {
        src.BlendOn(dst, 0.5);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FrameBytes);
}

// Every pixel of a frame through a surface combiner (source alpha blend and
// modulate): the applies of overlays and icons.
void BM_ApplyFrame(benchmark::State& state)
{
    vcSetSurfaceShaderOp(static_cast<int32_t>(state.range(0)));
    vcTSurface src(FrameWidth, FrameHeight, 32, true), dst(FrameWidth, FrameHeight, 32, true);
    FillNoise(src, 3);
    FillNoise(dst, 4);
    for (auto _ : state) {
        src.ApplyTo(dst);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FrameBytes);
    vcSetSurfaceShaderOp(9);
}

// A translucent colour blended over a whole frame in spans (filled shapes).
void BM_BlendSpansFrame(benchmark::State& state)
{
    vcSetSurfaceShaderOp(9);
    vcTSurface dst(FrameWidth, FrameHeight, 32, true);
    FillNoise(dst, 5);
    for (auto _ : state) {
        for (int32_t y = 0; y < FrameHeight; ++y)
            vcRasterFrame.SurfaceCombinerSpan(reinterpret_cast<uint32_t*>(dst.GetScanlineOffset(y)), 0x80336699u,
                                              FrameWidth);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FrameBytes);
}

void BM_MemcpyFrame(benchmark::State& state)
{
    std::vector<uint8_t> src(FrameBytes, 7), dst(FrameBytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(state.iterations() * FrameBytes);
}

}  // namespace

BENCHMARK(BM_TransformVerticesSingle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformVerticesDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyVertices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendOnFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFrame)->Arg(9)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendSpansFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);
