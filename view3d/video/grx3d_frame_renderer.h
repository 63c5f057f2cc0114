#pragma once
// The pictures of a walk-through drawn by the 3D view: the view's two
// cameras are moved along the road to each chainage and the view draws
// into its recording context, off screen, at the video's size.
#include "view3d/video/video_recording.h"

#include <cstdint>

namespace vialtro {

class TGrx3d;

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

    TGrx3d& Grx;

private:
    int32_t FSamples = -1;
};

}  // namespace vialtro
