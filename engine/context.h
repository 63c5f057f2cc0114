#pragma once
// vcTContext, the base of the engine's rendering contexts (control,
// off-screen and window contexts): a context owns one 32-bit surface with its
// viewports, a gamma ramp with a gamma mode and frame statistics, and draws
// either in software (GraphicsMode 0) or through OpenGL (GraphicsMode 1).
// The kinds of context implement their sizes, presentation and their OpenGL
// rendering context.
//
// Gamma modes: 0 none, 1 software (the ramp is applied to the pixels while
// the surface is presented), 2 device (the display's own ramp; this platform
// never performs it, GDI support stays false).
#include "engine/pixel_rows.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace polyra {

class vcTSurface;

// A gamma ramp in the layout of a device ramp: 256 entries per channel.
struct vcTGammaRamp16 {
    uint16_t Red[256];
    uint16_t Green[256];
    uint16_t Blue[256];
};

struct vcTGammaSupport {
    bool Software = false, GDI = false, DirectX = false;
};

struct vcTGammaEnabled {
    bool Software = false, Hardware = false;
};

struct vcTGammaMode {
    vcTGammaSupport Support;
    vcTGammaEnabled Enabled;
    int32_t Requested = 0;
    int32_t Performed = 0;
};

class vcTContext {
public:
    // The per-channel lookup of software gamma, rebuilt from GammaRamp on
    // every change (the high byte of each entry in its channel's place).
    vcTGammaRamp32 GammaRamp32;
    bool LinearGamma = true;
    vcTGammaMode GammaMode;
    vcTGammaRamp16 GammaRamp;
    // The view renders continuously (control contexts skip invalidation).
    bool RealTime = false;
    // Frame statistics: the engine clock at the last present, the seconds
    // between the last two, and the frames of the current measuring window.
    double Time = 0.0;
    double TimeElapsed = 0.0;
    double FrameTimer = 0.0;
    int32_t FrameCount = 0;
    double FramesPerSecond = 0.0;
    // Software-gamma presents of control contexts go in row blocks of
    // BlockSize bytes.
    bool BlockUpdate = true;
    int32_t BlockSize = 65536;
    std::unique_ptr<vcTSurface> Surface;
    int32_t GraphicsMode = 0;

    // The common body: a 1 x 1 surface with one viewport, software gamma
    // supported and enabled, mode 1 requested and a gamma of 1.0 (so the ramp
    // is the identity and the mode performed 0).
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

    // Sizes of the target (the base: the surface's).
    virtual int32_t GetWidth() const;
    virtual int32_t GetHeight() const;
    virtual int32_t GetClientWidth() const;
    virtual int32_t GetClientHeight() const;
    // Records the mode performed; the kinds do what the mode needs there.
    virtual void ApplyGammaRamp(int32_t Mode);
    // The surface follows the target's client size (the base: nothing).
    virtual void Resize();
    // Presents the whole surface at 0, 0 (the base: Update of it).
    virtual void Refresh();
    // Presents a rectangle of a surface at DstX, DstY of the target (the
    // base has no target and presents nothing).
    virtual void Update(const vcTSurface& SrcSurface, int32_t SrcX, int32_t SrcY, int32_t SrcWidth,
                        int32_t SrcHeight, int32_t DstX, int32_t DstY);
    // Presents rows Y, Y + 1, ... of a surface, one per entry of Columns,
    // each only from its first to its last column (none where first > last),
    // at the same place of the target: the pixels a frame changed, row by
    // row (the base: Update of each row's columns).
    virtual void UpdateRows(const vcTSurface& SrcSurface, int32_t Y,
                            std::span<const std::pair<int32_t, int32_t>> Columns);
    // Shows the OpenGL back buffer; false when the platform refused (the
    // base holds no OpenGL surface and refuses).
    virtual bool SwapBuffers();

    // Presents a frame: with OpenGL and a non-zero mode the buffers are
    // swapped ("Call to SwapBuffers failed" traced on failure), else the
    // surface is presented whole at 0, 0; then the frame statistics.
    void Update(int32_t AGraphicsMode);
    void Update(int32_t DstX, int32_t DstY);
    void Update(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX, int32_t DstY);
    void Update(const vcTSurface& SrcSurface);
    void Update(const vcTSurface& SrcSurface, int32_t DstX, int32_t DstY);

    // Gamma. SetGamma builds the ramp (i / 255) ^ exponent x 65535 rounded
    // per channel; an exponent that is not finite and positive is refused
    // ("Gamma must be positive"), the ramp kept. SetGammaRamp copies tables
    // of 256 entries; it is linear when every entry i is i x 256. Both rebuild
    // GammaRamp32 and request the requested mode again.
    virtual void SetGamma(double Red, double Green, double Blue);
    void SetGamma(double Gamma);
    void SetGammaRamp(const uint16_t* Red, const uint16_t* Green, const uint16_t* Blue);
    void SetGammaRamp(const uint16_t* Gamma);
    // The best mode up to Mode (0 while the ramp is linear); true when the
    // mode performed reaches the one requested.
    virtual bool RequestGammaMode(int32_t Mode);
    // Exactly Mode when it is supported and enabled (else nothing applied);
    // true when the mode performed is the one requested.
    virtual bool SetGammaMode(int32_t Mode);

    // The engine's fragment programs on the current OpenGL context
    // (nothing while the ARB program calls are not loaded).
    void CreateGPUPrograms();
    void DestroyGPUPrograms();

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

private:
    void GammaChanged();
};

// The context that draws with OpenGL now (the current one while
// vcIsOpenGLContext holds), or null.
vcTContext* vcOpenGLContext();

// Presents a frame of the current context (Update with the mode), or of a
// rectangle of its surface; nothing without a current context.
void vcUpdate(int32_t AGraphicsMode);
void vcUpdateRect(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX, int32_t DstY);
// Presents the columns of rows Y, Y + 1, ... of the current context's
// surface (UpdateRows).
void vcUpdateRows(int32_t Y, std::span<const std::pair<int32_t, int32_t>> Columns);

}  // namespace polyra
