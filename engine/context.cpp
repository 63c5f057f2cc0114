/*
 * Keeps one surface with its viewports, a gamma ramp and the frame timing, and offers the
 * presentation path that the kinds of context refine by overriding. The short Update forms fill in
 * missing coordinates and end in the seven-argument virtual one, which does nothing here. SetGamma
 * and SetGammaRamp end in GammaChanged, which rebuilds the 32-bit lookup and requests the stored
 * mode again; ApplyGammaRamp records the mode performed. The Apply methods for drawing state and
 * DrawLine go straight to the OpenGL binding.
 */
#include "engine/context.h"

#include "engine/current_state.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/gpu_program.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/utils.h"

#include <cmath>

namespace polyra {

// Virtual calls made from a constructor stop at this class, so the overrides of a derived context
// do not run here; it has to do its own setup in its own constructor.
vcTContext::vcTContext() : GammaRamp32(vcIdentityGammaRamp32())
{
    Time = vcTime();
    vcTViewport* viewport = nullptr;
    vcCreateSurfaceViewport(Surface, 1, 1, viewport);
    GammaMode.Support.Software = true;
    GammaMode.Enabled.Software = true;
    RequestGammaMode(1);
    // GammaRamp has no initial values until this call fills it. GammaChanged then requests
    // GammaMode.Requested again, so the mode 1 stored by the line before is kept, while the linear
    // ramp leaves mode 0 performed.
    SetGamma(1.0);
}

vcTContext::~vcTContext()
{
    // The current viewport and context are cleared while Surface still exists, because members are
    // destroyed only after this body has run.
    if (vcCurrentState.Context == this) {
        vcSetViewport(nullptr);
        vcCurrentState.Context = nullptr;
    }
    vcForgetContext(this);
}

void vcTContext::SetContext()
{
    vcTViewport* first = Surface && Surface->ViewportCount > 0 ? Surface->Viewport[0] : nullptr;
    vcSetViewport(first);
}

bool vcTContext::ReleaseRenderingContext() { return true; }

int32_t vcTContext::GetWidth() const { return Surface ? Surface->Width : 0; }
int32_t vcTContext::GetHeight() const { return Surface ? Surface->Height : 0; }
int32_t vcTContext::GetClientWidth() const { return GetWidth(); }
int32_t vcTContext::GetClientHeight() const { return GetHeight(); }

void vcTContext::ApplyGammaRamp(int32_t Mode) { GammaMode.Performed = Mode; }

void vcTContext::Resize() {}

void vcTContext::Refresh()
{
    if (Surface)
        Update(*Surface, 0, 0, GetClientWidth(), GetClientHeight(), 0, 0);
}

void vcTContext::Update(const vcTSurface&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

void vcTContext::UpdateRows(const vcTSurface& SrcSurface, int32_t Y,
                            std::span<const std::pair<int32_t, int32_t>> Columns)
{
    for (size_t i = 0; i < Columns.size(); ++i) {
        const auto [a, b] = Columns[i];
        const int32_t y = Y + static_cast<int32_t>(i);
        // Both columns are inclusive: the pair 3, 7 presents 5 pixels, and the pair 0, -1 presents
        // none, though its row is still counted.
        if (a <= b)
            Update(SrcSurface, a, y, b - a + 1, 1, a, y);
    }
}

bool vcTContext::SwapBuffers() { return false; }

void vcTContext::Update(int32_t AGraphicsMode)
{
    if (GraphicsMode != 0 && AGraphicsMode != 0) {
        if (!SwapBuffers())
            vcDebugOutput("Call to SwapBuffers failed");
    } else if (Surface) {
        Update(*Surface, 0, 0, Surface->Width, Surface->Height, 0, 0);
    }
    ++FrameCount;
    TimeElapsed = vcTime() - Time;
    Time = vcTime();
    // The rate is an average over a window longer than one second: 51 frames in 1.02 seconds give
    // 50, then the count and the window start afresh.
    if (Time - FrameTimer > 1.0) {
        FramesPerSecond = FrameCount / (Time - FrameTimer);
        FrameCount = 0;
        FrameTimer = Time;
    }
}

void vcTContext::Update(int32_t DstX, int32_t DstY)
{
    if (Surface)
        Update(*Surface, 0, 0, Surface->Width, Surface->Height, DstX, DstY);
}

void vcTContext::Update(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX,
                        int32_t DstY)
{
    if (Surface)
        Update(*Surface, SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY);
}

void vcTContext::Update(const vcTSurface& SrcSurface)
{
    Update(SrcSurface, 0, 0, SrcSurface.Width, SrcSurface.Height, 0, 0);
}

void vcTContext::Update(const vcTSurface& SrcSurface, int32_t DstX, int32_t DstY)
{
    Update(SrcSurface, 0, 0, SrcSurface.Width, SrcSurface.Height, DstX, DstY);
}

void vcTContext::SetGamma(double Red, double Green, double Blue)
{
    const double exponents[3] = {Red, Green, Blue};
    for (double e : exponents)
        if (!(std::isfinite(e) && e > 0.0)) {
            vcDebugOutput("Gamma must be positive");
            return;
        }
    LinearGamma = Red == 1.0 && Green == 1.0 && Blue == 1.0;
    for (int i = 0; i < 256; ++i) {
        const double v = i / 255.0;
        // With exponent 1 entry i becomes 257 x i, so entry 128 is 32896; with exponent 2 it is
        // 16513, whose high byte 64 is what reaches the lookup.
        GammaRamp.Red[i] = uint16_t(std::nearbyint(std::pow(v, Red) * 65535.0));
        GammaRamp.Green[i] = uint16_t(std::nearbyint(std::pow(v, Green) * 65535.0));
        GammaRamp.Blue[i] = uint16_t(std::nearbyint(std::pow(v, Blue) * 65535.0));
    }
    GammaChanged();
}

void vcTContext::SetGamma(double Gamma) { SetGamma(Gamma, Gamma, Gamma); }

void vcTContext::SetGammaRamp(const uint16_t* Red, const uint16_t* Green, const uint16_t* Blue)
{
    bool linear = true;
    for (int i = 0; i < 256; ++i) {
        GammaRamp.Red[i] = Red[i];
        GammaRamp.Green[i] = Green[i];
        GammaRamp.Blue[i] = Blue[i];
        // The identity tested here is i x 256, not the 257 x i that SetGamma(1.0) writes. A table
        // copied from that ramp counts as not linear, although both have the same high bytes.
        const uint32_t identity = uint32_t(i) * 256;
        linear = linear && Red[i] == identity && Green[i] == identity && Blue[i] == identity;
    }
    LinearGamma = linear;
    GammaChanged();
}

void vcTContext::SetGammaRamp(const uint16_t* Gamma) { SetGammaRamp(Gamma, Gamma, Gamma); }

void vcTContext::GammaChanged()
{
    for (int i = 0; i < 256; ++i) {
        // Only the high byte survives: an entry of 0x8080 becomes 0x800000 in red, 0x8000 in green
        // and 0x80 in blue, so the three looked-up values can be combined into one pixel.
        GammaRamp32.Red[i] = uint32_t(GammaRamp.Red[i] >> 8) << 16;
        GammaRamp32.Green[i] = uint32_t(GammaRamp.Green[i] >> 8) << 8;
        GammaRamp32.Blue[i] = uint32_t(GammaRamp.Blue[i] >> 8);
    }
    RequestGammaMode(GammaMode.Requested);
}

bool vcTContext::RequestGammaMode(int32_t Mode)
{
    GammaMode.Requested = Mode;
    int32_t applied = 0;
    // A linear ramp needs no mapping, so mode 0 is applied whatever is asked for, and a request
    // for mode 1 then returns false. Otherwise a request for 2 falls back to 1 when only software
    // gamma is available.
    if (LinearGamma)
        applied = 0;
    else if (Mode >= 2 && GammaMode.Support.GDI && GammaMode.Enabled.Hardware)
        applied = 2;
    else if (Mode >= 1 && GammaMode.Support.Software && GammaMode.Enabled.Software)
        applied = 1;
    ApplyGammaRamp(applied);
    return GammaMode.Performed >= GammaMode.Requested;
}

// Unlike RequestGammaMode this ignores LinearGamma and does not fall back to a lower mode. The
// choice lasts until the next ramp change, when GammaChanged runs the request again and may settle
// on another mode.
bool vcTContext::SetGammaMode(int32_t Mode)
{
    GammaMode.Requested = Mode;
    if (Mode == 0)
        ApplyGammaRamp(0);
    else if (Mode == 1 && GammaMode.Support.Software && GammaMode.Enabled.Software)
        ApplyGammaRamp(1);
    else if (Mode == 2 && GammaMode.Support.GDI && GammaMode.Enabled.Hardware)
        ApplyGammaRamp(2);
    return GammaMode.Performed == GammaMode.Requested;
}

void vcTContext::CreateGPUPrograms()
{
    if (!vcGL.glGenProgramsARB || !vcGL.glBindProgramARB || !vcGL.glProgramStringARB)
        return;
    TGPUProgram& p = vcColorMappingProgram();
    GLuint id = 0;
    vcGL.glGenProgramsARB(1, &id);
    p.Id = id;
    vcGL.glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, p.Id);
    vcGL.glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(p.Text.size()),
                            p.Text.data());
}

void vcTContext::DestroyGPUPrograms()
{
    if (!vcGL.glDeleteProgramsARB)
        return;
    TGPUProgram& p = vcColorMappingProgram();
    GLuint id = p.Id;
    vcGL.glDeleteProgramsARB(1, &id);
    // An Id of 0 names no program, so a second call deletes nothing: OpenGL ignores that name.
    p.Id = 0;
}

// The OpenGL side goes through the binding; while it is not loaded (no
// OpenGL context can exist then) nothing is called.
void vcTContext::ApplyViewport(int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    if (vcGL.glViewport)
        vcGL.glViewport(X, Y, Width, Height);
}

void vcTContext::ApplyScissor(int32_t X, int32_t Y, int32_t Width, int32_t Height)
{
    if (vcGL.glScissor)
        vcGL.glScissor(X, Y, Width, Height);
}

void vcTContext::ApplyColor(double Red, double Green, double Blue, double Alpha)
{
    if (vcGL.glColor4d)
        vcGL.glColor4d(Red, Green, Blue, Alpha);
}

void vcTContext::ApplyClearColor(double Red, double Green, double Blue, double Alpha)
{
    if (vcGL.glClearColor)
        vcGL.glClearColor(GLclampf(Red), GLclampf(Green), GLclampf(Blue), GLclampf(Alpha));
}

void vcTContext::DrawLine(double X1, double Y1, double X2, double Y2)
{
    if (!vcGL.glBegin)
        return;
    vcGL.glBegin(GL_LINES);
    vcGL.glVertex2d(X1, Y1);
    vcGL.glVertex2d(X2, Y2);
    vcGL.glEnd();
}

vcTContext* vcOpenGLContext()
{
    return vcIsOpenGLContext() ? vcCurrentState.Context : nullptr;
}

void vcUpdate(int32_t AGraphicsMode)
{
    if (vcTContext* c = vcCurrentState.Context)
        c->Update(AGraphicsMode);
}

void vcUpdateRect(int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t DstX, int32_t DstY)
{
    if (vcTContext* c = vcCurrentState.Context)
        c->Update(SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY);
}

void vcUpdateRows(int32_t Y, std::span<const std::pair<int32_t, int32_t>> Columns)
{
    if (vcTContext* c = vcCurrentState.Context; c && c->Surface)
        c->UpdateRows(*c->Surface, Y, Columns);
}

}  // namespace polyra
