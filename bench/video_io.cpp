// Motion blur accumulation of 24 renders of a 1920 x 1080 frame: the vector
// pair forms beside the same forms one word at a time (the ratio is the
// scalar time over the vector time). AVI encoding of 250 frames of
// 1280 x 720 with mpeg4 through the recorder beside a bare libavcodec and
// libavformat loop on the same frames (the ratio is the bare time over the
// recorder's).
#include "engine/surface.h"
#include "view3d/video/accumulation_buffer.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/video_state.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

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

// Both forms run on the same random picture, so the work differs only in how the pixels are summed
// and read out. Filling the picture and making the two buffers come before the loop and are not
// timed.
void Accumulate24(benchmark::State& State)
{
    constexpr int32_t W = 1920, H = 1080, Renders = 24;
    vcTSurface render(W, H, 32, true), out(W, H, 32, true);
    // A fixed seed gives the same pixels on each run, so timings can be compared between runs.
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
        // Clearing is timed on both sides. Without it the sums would carry on from the round
        // before.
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
    // A value of 3 would mean the scalar forms took three times as long; the test keeps a zero
    // time from dividing.
    State.counters["scalar_per_sse2"] = sse2 > 0 ? scalar / sse2 : 0;
}
BENCHMARK(Accumulate24)->Unit(benchmark::kMillisecond)->Iterations(5);

std::vector<std::unique_ptr<vcTSurface>> Frames(int32_t W, int32_t H, int32_t N)
{
    std::vector<std::unique_ptr<vcTSurface>> f;
    for (int32_t i = 0; i < N; ++i) {
        auto s = std::make_unique<vcTSurface>(W, H, 32, true);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                // The ramps wrap at 256 and shift with i, red by two pixels a frame and blue by
                // one. For x = 10, y = 300, i = 3 red is 16, green 300 & 255 = 44 and blue 313 &
                // 255 = 57, giving 0xFF102C39.
                const uint32_t v = 0xFF000000u | (uint32_t((x + 2 * i) & 255) << 16) | (uint32_t(y & 255) << 8) |
                                   uint32_t((x + y + i) & 255);
                std::memcpy(s->GetPixelOffset(x, y), &v, 4);
            }
        f.push_back(std::move(s));
    }
    return f;
}

// The same work as the recorder, written straight against the libraries.
void BareEncode(const std::string& file, const std::vector<std::unique_ptr<vcTSurface>>& frames, int32_t W,
                int32_t H)
{
    AVFormatContext* fmt = nullptr;
    avformat_alloc_output_context2(&fmt, nullptr, "avi", file.c_str());
    avio_open(&fmt->pb, file.c_str(), AVIO_FLAG_WRITE);
    AVStream* st = avformat_new_stream(fmt, nullptr);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVCodecContext* e = avcodec_alloc_context3(codec);
    e->width = W;
    e->height = H;
    e->time_base = AVRational{1, 25};
    e->framerate = AVRational{25, 1};
    e->pix_fmt = AV_PIX_FMT_YUV420P;
    // With this flag the encoder holds a constant quantiser taken from global_quality instead of
    // aiming at a bit rate. The value is in lambda units, hence the factor.
    e->flags |= AV_CODEC_FLAG_QSCALE;
    e->global_quality = FF_QP2LAMBDA * 25;
    avcodec_open2(e, codec, nullptr);
    // Copied after the open, when the encoder's settings are final, and before the header, which
    // is written from them.
    avcodec_parameters_from_context(st->codecpar, e);
    // This is only a request: writing the header may change the stream's time base, which is why
    // drain rescales from the encoder's base to the stream's.
    st->time_base = e->time_base;
    if (avformat_write_header(fmt, nullptr) < 0)
        std::abort();
    AVFrame* f = av_frame_alloc();
    f->format = e->pix_fmt;
    f->width = W;
    f->height = H;
    // The format and size must be set before this call, since the planes are sized from them.
    av_frame_get_buffer(f, 0);
    AVPacket* p = av_packet_alloc();
    SwsContext* sws = sws_getContext(W, H, AV_PIX_FMT_BGRA, W, H, e->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    // One frame sent may yield no packet, one or several, so this takes packets until the encoder
    // wants more input or, after the flush, reports its end. The write takes over the packet's
    // data and leaves p blank for the next round.
    auto drain = [&] {
        while (avcodec_receive_packet(e, p) == 0) {
            av_packet_rescale_ts(p, e->time_base, st->time_base);
            p->stream_index = st->index;
            av_interleaved_write_frame(fmt, p);
        }
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        // The scaler steps 4 * W bytes from row to row, 5120 for W = 1280, so the surface's rows
        // must lie top down in memory without padding.
        const uint8_t* src[1] = {frames[i]->GetScanlineOffset(0)};
        const int stride[1] = {4 * W};
        // The encoder may still hold a reference to the last picture; in that case f gets a fresh
        // buffer here and the held one is not overwritten.
        av_frame_make_writable(f);
        sws_scale(sws, src, stride, 0, H, f->data, f->linesize);
        // Timestamps count in units of 1/25 s: frame 50 is shown at 2 s.
        f->pts = int64_t(i);
        avcodec_send_frame(e, f);
        drain();
    }
    // A null frame starts the flush. The packets still held back must be written before the
    // trailer closes the file's structure.
    avcodec_send_frame(e, nullptr);
    drain();
    av_write_trailer(fmt);
    sws_freeContext(sws);
    av_packet_free(&p);
    av_frame_free(&f);
    avcodec_free_context(&e);
    // The output is closed after the trailer has been written through it and before fmt, which
    // holds the pointer, is freed.
    avio_closep(&fmt->pb);
    avformat_free_context(fmt);
}

void EncodeAvi250(benchmark::State& State)
{
    constexpr int32_t W = 1280, H = 720, N = 250;
    // A few distinct frames, handed over in turn: the encoder sees motion.
    const auto frames = Frames(W, H, 10);
    std::vector<std::unique_ptr<vcTSurface>> all;
    const std::string dir = std::filesystem::temp_directory_path().string();
    // The process id keeps two runs at the same time from writing to each other's files.
    const std::string ours_file = dir + "/bench_video_io_" + std::to_string(::getpid()) + "_ours.avi";
    const std::string bare_file = dir + "/bench_video_io_" + std::to_string(::getpid()) + "_bare.avi";
    std::vector<std::unique_ptr<vcTSurface>> seq;
    for (int32_t i = 0; i < N; ++i) {
        auto s = std::make_unique<vcTSurface>(W, H, 32, false);
        // Frame 237 takes picture 7. After picture 9 the sequence jumps back to picture 0, so each
        // tenth step is a larger change than the others.
        s->CopyFrom(*frames[size_t(i % 10)]);
        seq.push_back(std::move(s));
    }
    double ours = 0, bare = 0;
    for (auto _ : State) {
        auto t0 = std::chrono::steady_clock::now();
        {
            // The inner block ends the recorder's life before t1, so its destruction is timed,
            // just as BareEncode's own freeing is.
            vialtro::vcTVideoRecorderAVI r(ours_file, W, H, 25);
            r.FCCHandler = vialtro::MakeFourCC("FMP4");
            r.Quality = 2;
            r.InputTopDown = true;  // rows handed over as they lie, no flip
            r.RecordingBegin();
            for (auto& s : seq)
                r.AppendFrame(*s);
            r.RecordingEnd();
        }
        auto t1 = std::chrono::steady_clock::now();
        BareEncode(bare_file, seq, W, H);
        auto t2 = std::chrono::steady_clock::now();
        ours += Milliseconds(t1 - t0);
        bare += Milliseconds(t2 - t1);
    }
    std::filesystem::remove(ours_file);
    std::filesystem::remove(bare_file);
    const double n = double(State.iterations());
    State.counters["recorder_ms"] = ours / n;
    State.counters["bare_ms"] = bare / n;
    State.counters["bare_per_recorder"] = ours > 0 ? bare / ours : 0;
}
BENCHMARK(EncodeAvi250)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
