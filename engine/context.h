#pragma once
// vcTContext, the base of the engine's rendering contexts (control,
// off-screen and window contexts): a context owns one 32-bit surface with its
// viewports and a software gamma ramp, and draws either in software
// (GraphicsMode 0) or through OpenGL (GraphicsMode 1). This is the part of
// the class that the current-context machinery calls; the kinds of context
// implement presentation, gamma and their OpenGL rendering context.
#include "engine/pixel_rows.h"

#include <cstdint>
#include <memory>

namespace polyra {

class vcTSurface;

class vcTContext {
public:
    // The per-channel lookup of software gamma (identity until a gamma is set).
    vcTGammaRamp32 GammaRamp32;
    std::unique_ptr<vcTSurface> Surface;
    int32_t GraphicsMode = 0;

    vcTContext();
    vcTContext(const vcTContext&) = delete;
    vcTContext& operator=(const vcTContext&) = delete;
    // A context that is current is released first (no viewport, no context
    // current) and forgotten by the state stack.
    virtual ~vcTContext();

    // Makes the context current for drawing; the base makes the first
    // viewport of the surface current (vcSetViewport). A context with an
    // OpenGL rendering context takes it on this thread first.
    virtual void SetContext();
    // Lets go of the OpenGL rendering context when no context becomes
    // current; false when the platform refused. Software contexts hold none.
    virtual bool ReleaseRenderingContext();

    // Gamma: the mode (0 off, 1 software, 2 device), the best mode up to a
    // requested one, and the per-channel gamma that rebuilds the ramp.
    virtual bool SetGammaMode(int32_t Mode) = 0;
    virtual bool RequestGammaMode(int32_t Mode) = 0;
    virtual void SetGamma(double Red, double Green, double Blue) = 0;

    // The OpenGL viewport and scissor of the current viewport, in OpenGL's
    // bottom-up pixels; called only while the context draws with OpenGL.
    // The base calls OpenGL through the binding (the later ones as well).
    virtual void ApplyViewport(int32_t X, int32_t Y, int32_t Width, int32_t Height);
    virtual void ApplyScissor(int32_t X, int32_t Y, int32_t Width, int32_t Height);
    // The current colour and the clear colour of OpenGL drawing, components
    // 0..1 as the colour setters were given them (alpha 1 for the
    // three-component forms); called only while the context draws with
    // OpenGL, so that OpenGL drawing takes the engine's colour.
    virtual void ApplyColor(double Red, double Green, double Blue, double Alpha);
    virtual void ApplyClearColor(double Red, double Green, double Blue, double Alpha);
    // One line straight through OpenGL, in OpenGL's current coordinates: no
    // engine transform, state or clipping (vcLineGL).
    virtual void DrawLine(double X1, double Y1, double X2, double Y2);
};

// The context that draws with OpenGL now (the current one while
// vcIsOpenGLContext holds), or null.
vcTContext* vcOpenGLContext();

}  // namespace polyra
