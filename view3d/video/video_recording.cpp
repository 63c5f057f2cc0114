#include "view3d/video/video_recording.h"

#include "engine/surface.h"
#include "view3d/video/accumulation_buffer.h"
#include "view3d/video/video_exceptions.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

double FrameChainage(const TT3dVideoState& State, double Position)
{
    const double start = State.Path.Start, finish = State.Path.Finish;
    const int32_t count = State.Properties.FrameCount;
    if (count < 2)
        return start;  // no span to divide
    const double d = start + (finish - start) * Position / (count - 1);
    return std::clamp(d, std::min(start, finish), std::max(start, finish));
}

double SubFrameOffset(int32_t K, int32_t Count, bool Jittering, std::mt19937& Random)
{
    if (Count < 1)
        return 0;
    if (!Jittering)
        return static_cast<double>(K) / Count;
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(Random);
    return (K + r * 0.5) / Count;
}

int32_t RecordingProgressPercent(int32_t I, int32_t Count)
{
    if (Count < 2)
        return 100;
    return static_cast<int32_t>(std::nearbyint(I * 100.0 / (Count - 1)));
}

bool RecordFrames(const TT3dVideoState& State, TVideoFrameRenderer& Renderer, vcTVideoRecorder& Recorder,
                  const TRecordingProgress& Progress, std::mt19937& Random)
{
    const int32_t count = State.Properties.FrameCount;
    if (count < 1)
        throw EVideoFailedToCreateStream("A video needs at least one frame");
    const int32_t w = State.Properties.Width, h = State.Properties.Height;
    const int32_t samples = State.MotionBlur.SampleCount;
    polyra::vcTSurface surface(w, h, 32, true);
    const auto stop = [&] { return Progress.QueryAbort && Progress.QueryAbort(); };
    // Appends the picture in the surface as frame I; true when stopped then.
    // The picture is shown before the recorder takes it: a recorder may turn
    // it over in place for its file (shown after, it stood upside down).
    const auto append = [&](int32_t I) {
        if (Progress.OnFrame)
            Progress.OnFrame(I, surface);
        Recorder.AppendFrame(surface);
        return stop();
    };
    // A picture may come one render late; whatever waits when the
    // recording ends or stops is dropped.
    struct TDrain {
        TVideoFrameRenderer& Renderer;
        polyra::vcTSurface& Surface;
        ~TDrain()
        {
            try {
                while (Renderer.TakeQueuedFrame(Surface)) {
                }
            } catch (...) {
                // the context went with the failure that ends the recording
            }
        }
    } drain{Renderer, surface};
    if (samples < 2) {
        int32_t next = 0;  // the frame whose picture comes next
        for (int32_t i = 0; i < count; ++i)
            if (Renderer.RenderQueuedFrame(FrameChainage(State, i), surface) && append(next++))
                return false;
        while (next < count && Renderer.TakeQueuedFrame(surface))
            if (append(next++))
                return false;
        return true;
    }
    TAccumulationBuffer buffer(w, h);
    for (int32_t i = 0; i < count; ++i) {
        buffer.Clear();
        // The sub-frames of a frame overlap their read-backs; the last one
        // is taken before the frame is made.
        for (int32_t k = 0; k < samples; ++k) {
            if (Renderer.RenderQueuedFrame(
                    FrameChainage(State, i + SubFrameOffset(k, samples, State.MotionBlur.Jittering, Random)), surface))
                buffer.StoreSSE(surface);
            if (stop())
                return false;  // a frame is appended only whole
        }
        if (Renderer.TakeQueuedFrame(surface))
            buffer.StoreSSE(surface);
        buffer.ReadSSE(surface, static_cast<uint32_t>(samples));
        if (append(i))
            return false;
    }
    return true;
}

}  // namespace vialtro
