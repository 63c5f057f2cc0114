#pragma once
// The recording of a walk-through: where along the road each frame and
// sub-frame is, the sub-frame offsets of motion blur, and the loop that
// renders every frame (averaging its sub-frames in an accumulation buffer)
// into a recorder. The rendering itself belongs to the 3D view and comes in
// through TVideoFrameRenderer.
#include "view3d/video/frame_video.h"
#include "view3d/video/video_state.h"

#include <cstdint>
#include <functional>
#include <random>

namespace vialtro {

// Renders one picture of the walk: both cameras of the state moved to the
// chainage (by their modes), the version, logo and chainage overlays on, and
// the picture left in Surface (Width x Height of the state, 32 bits, first
// row the top of the picture).
class TVideoFrameRenderer {
public:
    virtual ~TVideoFrameRenderer() = default;
    virtual void RenderFrame(double Chainage, polyra::vcTSurface& Surface) = 0;
    // The pictures in turn, possibly one render late, so that a renderer
    // may read one picture back while it draws the next: draws Chainage and
    // leaves the oldest picture not handed out yet in Surface (true), or
    // none yet (false). TakeQueuedFrame hands out the picture still waiting
    // (false when none is). By default each picture comes at once.
    virtual bool RenderQueuedFrame(double Chainage, polyra::vcTSurface& Surface)
    {
        RenderFrame(Chainage, Surface);
        return true;
    }
    virtual bool TakeQueuedFrame(polyra::vcTSurface&) { return false; }
};

// The chainage of a fractional frame position: Start at 0, Finish at
// FrameCount - 1, kept within the two (a walk may run backwards). A state of
// one frame stays at Start.
double FrameChainage(const TT3dVideoState& State, double Position);

// The offset in 0..1 of sub-frame K of Count: K / Count, or with jittering
// (K + r / 2) / Count for a uniform r in [0, 1).
double SubFrameOffset(int32_t K, int32_t Count, bool Jittering, std::mt19937& Random);

// The progress of frame I of Count in percent, Round(I x 100 / (Count - 1));
// 100 for a video of one frame.
int32_t RecordingProgressPercent(int32_t I, int32_t Count);

struct TRecordingProgress {
    // For each frame, just before it is appended: its index and its picture
    // as rendered, upright whatever the recorder does with it.
    std::function<void(int32_t Frame, const polyra::vcTSurface& Picture)> OnFrame;
    // Polled after each frame and each sub-frame; true stops the recording
    // before the next frame is appended.
    std::function<bool()> QueryAbort;
};

// Renders the state's frames into the recorder (already begun by the caller,
// ended by the caller), SampleCount sub-frames a frame when it is 2 or more.
// Returns false when stopped. A state of no frames is refused with
// EVideoFailedToCreateStream.
bool RecordFrames(const TT3dVideoState& State, TVideoFrameRenderer& Renderer, vcTVideoRecorder& Recorder,
                  const TRecordingProgress& Progress, std::mt19937& Random);

}  // namespace vialtro
