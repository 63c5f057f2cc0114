// The start page's file thumbnails: 100 pictures of 512 x 384 shrunk to
// 256 x 192 (large thumbnails) and to 128 x 96 (small ones) by the area-sum
// table resampler, beside QImage::scaled with Qt::SmoothTransformation on
// the same pixels (opaque RGB32, Qt's fastest smooth path). One table buffer
// serves the whole batch, as a file list does. Counters: resampler_ms and
// qimage_ms per batch, and qimage_per_resampler. Wall time: Qt shares a
// source of this size among three threads of its pool.
#include "engine/surface.h"
#include "visuals/image_resampler.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace polyra;

namespace {

constexpr int32_t SourceWidth = 512, SourceHeight = 384, Count = 100;

double Milliseconds(std::chrono::steady_clock::duration D)
{
    return std::chrono::duration<double, std::milli>(D).count();
}

// Pictures like rendered views: smooth gradients, lines and some noise.
struct TThumbnails {
    std::vector<std::unique_ptr<vcTSurface>> Surfaces;
    std::vector<QImage> Images;
    TThumbnails()
    {
        std::mt19937 random(3);
        for (int32_t i = 0; i < Count; ++i) {
            auto s = std::make_unique<vcTSurface>(SourceWidth, SourceHeight, 32, true);
            const double phase = i * 0.37;
            for (int32_t y = 0; y < SourceHeight; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(s->GetScanlineOffset(y));
                for (int32_t x = 0; x < SourceWidth; ++x) {
                    const uint32_t r = uint32_t(127 + 120 * std::sin(x * 0.01 + phase)) & 255;
                    const uint32_t g = uint32_t(y * 255 / SourceHeight);
                    const uint32_t b = ((x + y + i) % 40 == 0) ? 0 : uint32_t(200 + (random() & 31));
                    row[x] = 0xFF000000u | r << 16 | g << 8 | b;
                }
            }
            QImage image(SourceWidth, SourceHeight, QImage::Format_RGB32);
            for (int32_t y = 0; y < SourceHeight; ++y)
                std::memcpy(image.scanLine(y), s->GetScanlineOffset(y), size_t(SourceWidth) * 4);
            Surfaces.push_back(std::move(s));
            Images.push_back(std::move(image));
        }
    }
};

const TThumbnails& Thumbnails()
{
    static const TThumbnails t;
    return t;
}

void ShrinkThumbnails(benchmark::State& State)
{
    const TThumbnails& t = Thumbnails();
    const auto w = int32_t(State.range(0)), h = int32_t(State.range(1));
    std::vector<uint8_t> table(size_t(SourceWidth) * SourceHeight * 12);
    std::vector<std::unique_ptr<vcTSurface>> ours;
    for (int32_t i = 0; i < Count; ++i)
        ours.push_back(std::make_unique<vcTSurface>(w, h, 32, true));
    std::vector<QImage> theirs(Count);
    double resampler = 0, qimage = 0;
    for (auto _ : State) {
        auto t0 = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < Count; ++i) {
            vialtro::SurfaceToChannels(*t.Surfaces[size_t(i)], table.data(), int64_t(SourceWidth) * 12);
            vcTSurface& dst = *ours[size_t(i)];
            vialtro::ResampleChannelsToPixels(0, 0, SourceWidth, SourceHeight, table.data(),
                                              int64_t(SourceWidth) * 12, w, h, dst.PixelBuffer.Offset,
                                              dst.PixelBuffer.Pitch);
        }
        auto t1 = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < Count; ++i)
            theirs[size_t(i)] = t.Images[size_t(i)].scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        auto t2 = std::chrono::steady_clock::now();
        resampler += Milliseconds(t1 - t0);
        qimage += Milliseconds(t2 - t1);
        benchmark::DoNotOptimize(ours.back()->PixelBuffer.Offset);
        benchmark::DoNotOptimize(theirs.back().constBits());
    }
    const double n = double(State.iterations());
    State.counters["resampler_ms"] = resampler / n;
    State.counters["qimage_ms"] = qimage / n;
    State.counters["qimage_per_resampler"] = resampler > 0 ? qimage / resampler : 0;
}
BENCHMARK(ShrinkThumbnails)->Args({256, 192})->Args({128, 96})->Unit(benchmark::kMillisecond);

}  // namespace
