// One second of a motion-blurred walk along the sample's road: each frame
// takes 16 renders of the 3D view at 1280 x 720 in its recording context,
// each read back and added into the accumulation buffer, then averaged.
// The 16 renders are timed alone first (each finished), then as the
// recording makes and reads them: the read-back is the difference. The
// counters render_ms, readback_ms and accumulate_ms are per render;
// readback_per_render and overhead_per_render (read-back and
// accumulation) divide by the render.
#include "core/program_settings.h"
#include "engine/context.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "view3d/scene/grx3d.h"
#include "view3d/resources/common_resources.h"
#include "view3d/video/accumulation_buffer.h"
#include "view3d/video/grx3d_frame_renderer.h"
#include "sample_3d_view.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using namespace vialtro;
using polyra::vcTSurface;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

enum TReadBack { rbSoftware, rbOpenGL, rbOpenGLQueued };

void RecordMotionBlurredFrames(benchmark::State& State, TReadBack ReadBack)
{
    constexpr int32_t W = 1280, H = 720, Samples = 16;
    SoftwareRenderingOnly = ReadBack == rbSoftware;
    const bench::TSampleRoadView sample = bench::OpenSampleRoadView();
    TGrx3d* grx = sample.View;
    if (!grx) {
        State.SkipWithError(sample.Error);
        return;
    }
    if (ReadBack != rbSoftware) {
        // The view draws with OpenGL: a first context finds what it offers.
        grx->FUseSoftware = false;
        grx->CreateDemonstrationContext(64, 64);
        if (grx->UseSoftwareOnly) {
            State.SkipWithError("no OpenGL off-screen context");
            return;
        }
    }
    TGrx3dRecordingCameras setup;
    setup.Begin(*grx, [] {});
    grx->Cameras[0]->Mode = cmRoadSurvey;
    grx->Cameras[0]->AsRoadSurvey.ZoomExtents();
    TGrx3dFrameRenderer renderer(*grx);
    renderer.PrepareContext(W, H, 0);
    if ((ReadBack != rbSoftware) == renderer.Software()) {
        State.SkipWithError("the recording context is not of the asked kind");
        return;
    }
    vcTSurface picture(W, H, 32, true);
    TAccumulationBuffer buffer(W, H);
    double render = 0, recording = 0, accumulate = 0;
    int32_t frame = 0;
    // A render is done when its pixels are: the view draws into the
    // recording context and OpenGL finishes.
    const auto renderAlone = [&](double Chainage) {
        grx->Cameras[0]->AsRoadSurvey.SetPosition(Chainage);
        polyra::vcPushState(polyra::vcsmContext);
        polyra::vcSetContext(grx->ContextR.get());
        grx->Recording = true;
        grx->Changed = true;
        grx->Draw();
        if (ReadBack != rbSoftware)
            polyra::vcGL.glFinish();
        polyra::vcPopState();
    };
    for (auto _ : State) {
        // The frame's renders alone, then the same renders as the recording
        // reads them back: the difference is the read-back, whatever of it
        // runs while the next render draws.
        auto t0 = std::chrono::steady_clock::now();
        for (int32_t k = 0; k < Samples; ++k)
            renderAlone(frame + double(k) / Samples);
        auto t1 = std::chrono::steady_clock::now();
        render += Ms(t1 - t0);
        buffer.Clear();
        for (int32_t k = 0; k < Samples; ++k) {
            const double chainage = frame + double(k) / Samples;
            grx->Cameras[0]->AsRoadSurvey.SetPosition(chainage);
            auto t2 = std::chrono::steady_clock::now();
            bool handed = true;
            if (ReadBack == rbOpenGLQueued)
                handed = renderer.RenderQueuedFrame(chainage, picture);
            else
                renderer.RenderFrame(chainage, picture);
            auto t3 = std::chrono::steady_clock::now();
            if (handed)
                buffer.StoreSSE(picture);
            auto t4 = std::chrono::steady_clock::now();
            recording += Ms(t3 - t2);
            accumulate += Ms(t4 - t3);
        }
        // The frame's last sub-frame, still in its pixel buffer.
        auto t5 = std::chrono::steady_clock::now();
        const bool last = renderer.TakeQueuedFrame(picture);
        auto t6 = std::chrono::steady_clock::now();
        recording += Ms(t6 - t5);
        if (last)
            buffer.StoreSSE(picture);
        buffer.ReadSSE(picture, Samples);
        accumulate += Ms(std::chrono::steady_clock::now() - t6);
        benchmark::DoNotOptimize(picture.PixelBuffer.Offset);
        ++frame;
    }
    // The rendering resources go before the engine that keeps their
    // textures does.
    FreeLoadedResources();
    const double n = double(State.iterations()) * Samples;
    // Within the noise of a loaded machine the difference may come out
    // below zero: it is shown as it came.
    const double readBack = recording - render;
    State.counters["render_ms"] = render / n;
    State.counters["recording_ms"] = recording / n;
    State.counters["readback_ms"] = readBack / n;
    State.counters["accumulate_ms"] = accumulate / n;
    State.counters["readback_per_render"] = readBack / render;
    State.counters["overhead_per_render"] = (readBack + accumulate) / render;
}
// 50 frames; VIALTRO_BENCH_FRAMES asks for another number (a count of
// instructions under callgrind needs only a few).
int64_t Frames()
{
    const char* frames = std::getenv("VIALTRO_BENCH_FRAMES");
    const int64_t n = frames ? std::atoll(frames) : 0;
    return n > 0 ? n : 50;
}
BENCHMARK_CAPTURE(RecordMotionBlurredFrames, Software, rbSoftware)->Unit(benchmark::kMillisecond)->Iterations(Frames());
// The OpenGL recording context (Mesa's llvmpipe in an EGL pbuffer): each
// picture read back at once, and through two pixel buffers in turn.
BENCHMARK_CAPTURE(RecordMotionBlurredFrames, OpenGL, rbOpenGL)->Unit(benchmark::kMillisecond)->Iterations(Frames());
BENCHMARK_CAPTURE(RecordMotionBlurredFrames, OpenGLQueued, rbOpenGLQueued)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Frames());

}  // namespace
