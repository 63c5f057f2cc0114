#pragma once
// An engine context that draws with OpenGL into an EGL pbuffer of the
// machine's driver (Mesa's llvmpipe where the tests run), for the tests and
// the benchmarks.
#include "engine/context.h"
#include "engine/gl/egl_context.h"
#include "engine/texture_opengl.h"

#include <cstdint>

namespace polyra::testing {

class TEGLEngineContext : public vcTContext {
public:
    TEGLEngineContext(int32_t Width, int32_t Height, int32_t Samples = 0) : EGL(Width, Height, Samples)
    {
        vcInitializeEngineOpenGL();
        GraphicsMode = 1;
    }
    void SetContext() override
    {
        EGL.MakeCurrent();
        vcTContext::SetContext();
    }
    bool ReleaseRenderingContext() override { return vcTEGLContext::ReleaseCurrent(); }
    bool SetGammaMode(int32_t Mode) override { return Mode == 0; }
    bool RequestGammaMode(int32_t Mode) override { return Mode == 0; }
    void SetGamma(double, double, double) override {}

    vcTEGLContext EGL;
};

}  // namespace polyra::testing
