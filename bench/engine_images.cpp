// Image work at the sizes the program meets: a full-HD frame resampled to a
// thumbnail and to an icon sheet, halved, its alpha-weighted downsampling,
// the mip-map chain of a 2048 x 2048 texture, and PNG and JPEG files of a
// full-HD snapshot.
#include "engine/colors.h"
#include "engine/image_codecs.h"
#include "engine/surface.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace polyra;

namespace {

// Both sides divide by 4, so the half (960 x 540) and quarter (480 x 270) targets below cover the
// frame without a remainder.
constexpr int32_t FrameWidth = 1920, FrameHeight = 1080;

// The fixed seed gives the same pixels on every run. The generator yields full 32-bit values, so
// the alpha byte varies as well, which gives the alpha-weighted path real work. Rows are addressed
// through GetScanlineOffset, so nothing here assumes how they lie in memory.
std::unique_ptr<vcTSurface> Noise(int32_t Width, int32_t Height)
{
    auto s = std::make_unique<vcTSurface>(Width, Height, 32, true);
    std::mt19937 random(7);
    for (int32_t y = 0; y < Height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(s->GetScanlineOffset(y));
        for (int32_t x = 0; x < Width; ++x)
            row[x] = random();
    }
    return s;
}

void ResizeFrameTo(benchmark::State& State)
{
    auto src = Noise(FrameWidth, FrameHeight);
    // Allocated once and overwritten by each pass, so that the allocation stays out of the timing.
    vcTSurface dst(int32_t(State.range(0)), int32_t(State.range(1)), 32, true);
    for (auto _ : State) {
        src->ResizeTo(dst);
        benchmark::DoNotOptimize(dst.PixelBuffer.Offset);
    }
    // Items are source pixels, 2,073,600 per pass whatever the target size, so the rates of the
    // three sizes compare by input and not by output.
    State.SetItemsProcessed(State.iterations() * int64_t(FrameWidth) * FrameHeight);
}
BENCHMARK(ResizeFrameTo)->Args({640, 360})->Args({1280, 720})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

void DownsampleFrame(benchmark::State& State)
{
    auto src = Noise(FrameWidth, FrameHeight);
    // Each target pixel stands for a block of 4 x 4 source pixels.
    vcTSurface dst(FrameWidth / 4, FrameHeight / 4, 32, true);
    for (auto _ : State) {
        src->DownsampleTo(dst);
        benchmark::DoNotOptimize(dst.PixelBuffer.Offset);
    }
    State.SetItemsProcessed(State.iterations() * int64_t(FrameWidth) * FrameHeight);
}
BENCHMARK(DownsampleFrame)->Unit(benchmark::kMillisecond);

void ReduceFrame(benchmark::State& State)
{
    auto src = Noise(FrameWidth, FrameHeight);
    vcTSurface dst(FrameWidth / 2, FrameHeight / 2, 32, true);
    for (auto _ : State) {
        src->ReduceTo(dst, FrameWidth / 2, FrameHeight / 2);
        benchmark::DoNotOptimize(dst.PixelBuffer.Offset);
    }
    // Source bytes at four per pixel: 8,294,400 per pass.
    State.SetBytesProcessed(State.iterations() * int64_t(FrameWidth) * FrameHeight * 4);
}
BENCHMARK(ReduceFrame)->Unit(benchmark::kMillisecond);

void BuildMipMaps(benchmark::State& State)
{
    const auto side = int32_t(State.range(0));
    auto texture = Noise(side, side);
    for (auto _ : State) {
        vcBuildMipMaps(*texture);
        benchmark::DoNotOptimize(texture->PixelBuffer.Next);
    }
    // Counts the full-size level alone: 16,777,216 bytes at side 2048. The smaller levels would
    // add about a third.
    State.SetBytesProcessed(State.iterations() * int64_t(side) * side * 4);
}
BENCHMARK(BuildMipMaps)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

// A rendered view compresses far better than noise: a smooth gradient.
std::unique_ptr<vcTSurface> Snapshot()
{
    auto s = std::make_unique<vcTSurface>(FrameWidth, FrameHeight, 32, true);
    s->FillGradient(0, 0, FrameWidth, FrameHeight, vcColor4(0.1, 0.3, 0.2, 1), vcColor4(0.9, 0.8, 0.6, 1));
    return s;
}

void EncodePng(benchmark::State& State)
{
    // The snapshot is drawn before the loop. Each pass then encodes it and drops the result, so
    // freeing the result is timed too.
    auto s = Snapshot();
    for (auto _ : State)
        benchmark::DoNotOptimize(
            vcEncodePNG(s->Width, s->Height, reinterpret_cast<const uint32_t*>(s->PixelBuffer.Offset),
                        s->PixelBuffer.Pitch, 32));
}
BENCHMARK(EncodePng)->Unit(benchmark::kMillisecond);

void DecodePng(benchmark::State& State)
{
    auto s = Snapshot();
    // Encoded once ahead of the loop, so that the passes time decoding alone.
    const std::vector<uint8_t> file = vcEncodePNG(
        s->Width, s->Height, reinterpret_cast<const uint32_t*>(s->PixelBuffer.Offset), s->PixelBuffer.Pitch, 32);
    for (auto _ : State)
        benchmark::DoNotOptimize(vcDecodePNG(file));
}
BENCHMARK(DecodePng)->Unit(benchmark::kMillisecond);

void DecodeJpeg(benchmark::State& State)
{
    auto s = Snapshot();
    // As in DecodePng, the encoding happens once and is not timed.
    const std::vector<uint8_t> file = vcEncodeJPEG(
        s->Width, s->Height, reinterpret_cast<const uint32_t*>(s->PixelBuffer.Offset), s->PixelBuffer.Pitch, 90);
    for (auto _ : State)
        benchmark::DoNotOptimize(vcDecodeJPEG(file));
}
BENCHMARK(DecodeJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
