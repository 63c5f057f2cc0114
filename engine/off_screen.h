#pragma once
// vcTOffScreen, a rendering context without a window: a memory surface in
// software mode, or an OpenGL context on an EGL pbuffer of its own in
// OpenGL mode. Snapshots, video frames and previews render into it.
// Presenting does nothing; the picture stays in the surface (software) or in
// the pbuffer (OpenGL).
#include "engine/context.h"
#include "engine/polyra_exception.h"

#include <memory>

namespace polyra {

class vcTEGLContext;

// "A required OpenGL extension is not supported".
class EPolyraExtensionNotSupported : public EPolyraException {
public:
    EPolyraExtensionNotSupported() : EPolyraException("A required OpenGL extension is not supported") {}
};

// Whether the OpenGL implementation offers pbuffers of 8-bit RGBA with
// OpenGL rendering; replaceable so that tests can take it away.
using vcTPbufferSupport = bool (*)();
bool vcEGLPbufferSupported();
extern vcTPbufferSupport vcPbufferSupport;

class vcTOffScreen : public vcTContext {
public:
    // A software context of AWidth x AHeight.
    vcTOffScreen(int32_t AWidth, int32_t AHeight);
    // An OpenGL context on a pbuffer of AWidth x AHeight with up to Samples
    // samples (fewer when the driver offers fewer). Raises
    // EPolyraOpenGLInitializationFailed without the libraries and
    // EPolyraExtensionNotSupported without pbuffers (whatever StrictMatch
    // says); a failed set-up leaves nothing behind. No context is current
    // after construction. The colour, depth and stencil sizes are those of
    // the EGL layer (8-bit RGBA, 24, 8).
    vcTOffScreen(int32_t AWidth, int32_t AHeight, int32_t ColorBits, int32_t DepthBits, int32_t StencilBits,
                 int32_t Samples, bool StrictMatch);
    ~vcTOffScreen() override;

    int32_t GetWidth() const override { return FWidth; }
    int32_t GetHeight() const override { return FHeight; }
    int32_t GetClientWidth() const override { return FWidth; }
    int32_t GetClientHeight() const override { return FHeight; }
    // The size and the surface's; a pbuffer keeps the size it was made with.
    void Resize(int32_t Width, int32_t Height);
    using vcTContext::Resize;

    void SetContext() override;
    bool ReleaseRenderingContext() override;
    // Off-screen contexts present nowhere: the pbuffer needs no swap.
    bool SwapBuffers() override;

    // The pbuffer's context, null in software mode.
    vcTEGLContext* EGL() const { return FEGL.get(); }

private:
    int32_t FWidth = 0, FHeight = 0;
    std::unique_ptr<vcTEGLContext> FEGL;
};

}  // namespace polyra
