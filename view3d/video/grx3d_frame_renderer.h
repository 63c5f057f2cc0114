#pragma once
// The pictures of a walk-through drawn by the 3D view: the view's two
// cameras are moved along the road to each chainage and the view draws
// into its recording context, off screen, at the video's size.
#include "view3d/camera/camera.h"
#include "view3d/video/video_recording.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace polyra {
class vcTOffScreen;
}

namespace vialtro {

class TGrx3d;
class TInputManager;
class TT3dObject;

// The recording set-up of the view for a window that renders it off
// screen: the view keeps the main window's state aside, and two cameras of
// the window's own (copies of the main window's, 90 degrees, near 1, far
// 20000) stand in the current object's view settings until End puts the
// main window's back and the view restores its state.
class TGrx3dRecordingCameras {
public:
    ~TGrx3dRecordingCameras() { End(); }
    // False when the view has no current object. With Input the cameras
    // take the window's pointer through it.
    bool Begin(TGrx3d& AGrx, const std::function<void()>& Invalidate, TInputManager* Input = nullptr);
    void End();
    bool Active() const { return FGrx != nullptr; }
    TT3dObject* Object() const { return FObject; }

private:
    TGrx3d* FGrx = nullptr;
    TT3dObject* FObject = nullptr;
    std::array<std::unique_ptr<TCamera>, 2> FKept;
};

class TGrx3dFrameRenderer : public TVideoFrameRenderer {
public:
    explicit TGrx3dFrameRenderer(TGrx3d& AGrx) : Grx(AGrx) { }

    // The view's recording context at Width x Height: an OpenGL pbuffer
    // with Samples samples when the view draws through OpenGL and pbuffers
    // are offered, otherwise (or when the pbuffer cannot be made) a
    // software context; a depth buffer either way. A context of that size
    // and those samples is kept. Returns whether the context is new.
    bool PrepareContext(int32_t Width, int32_t Height, int32_t Samples);
    // Whether the recording context draws in software (its picture then
    // has its top row first; an OpenGL one its bottom row).
    bool Software() const;

    // Cameras in the road survey mode take the chainage as their position,
    // cameras on the road surface as their distance along the road; the
    // version, logo and chainage overlays are on for the frame (the view's
    // own flags are back afterwards). Surface takes the picture; it must
    // have the context's size.
    void RenderFrame(double Chainage, polyra::vcTSurface& Surface) override;
    // With OpenGL the picture is read into one of two pixel buffers while
    // the picture before it, read into the other, is copied out: one render
    // late. In software, or without pixel buffers, each picture at once.
    bool RenderQueuedFrame(double Chainage, polyra::vcTSurface& Surface) override;
    bool TakeQueuedFrame(polyra::vcTSurface& Surface) override;
    ~TGrx3dFrameRenderer() override;
    // The view as its cameras stand, with the version and logo overlays.
    void RenderStill(polyra::vcTSurface& Surface);

    TGrx3d& Grx;

private:
    void Render(polyra::vcTSurface& Surface, bool ShowChainage, double Chainage);
    // A software context draws and its frame goes straight into Surface,
    // with the display gamma and opaque, as the view's recording surface.
    void RenderSoftware(polyra::vcTSurface& Surface);
    // An OpenGL context reads its frame straight into Surface, which has its
    // size, bottom row first.
    bool CanReadBackInto(const polyra::vcTSurface& Surface) const;
    void RenderOpenGL(polyra::vcTSurface& Surface);
    // The view draws into its recording context; WhileCurrent runs before
    // the context is left.
    void DrawRecordingContext(const std::function<void()>& WhileCurrent = {});
    int32_t FSamples = -1;

    // The two pixel buffers of the queued read-back, of the recording
    // context FBuffersContext; FPending the one whose read waits (-1 none).
    std::array<uint32_t, 2> FBuffers{};
    const polyra::vcTOffScreen* FBuffersContext = nullptr;
    int64_t FBufferBytes = 0;
    int32_t FPending = -1, FNext = 0;
    bool CanQueueReadBack(const polyra::vcTSurface& Surface) const;
    bool MakeBuffers(int64_t Bytes);
    void FreeBuffers();
    // Copies the pending buffer's picture into Surface; the context current.
    void CopyPending(polyra::vcTSurface& Surface);
    void SetCameras(double Chainage);
    // The frame's chainage read-out set around Draw.
    void WithOverlays(bool ShowChainage, double Chainage, const std::function<void()>& Draw);
};

}  // namespace vialtro
