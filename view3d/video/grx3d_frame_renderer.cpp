/*
 * Renders a 3D view off screen into surfaces of the caller, with OpenGL where a context can be had
 * and in software otherwise. PrepareContext sets up the context; a frame then places the cameras,
 * swaps the overlay values, draws with the recording flag set and copies the pixels out, and flag
 * and overlays are put back even when drawing raises. OpenGL frames come out bottom row first,
 * software frames top row first. Queued rendering hands a picture over one call late through two
 * pixel buffers, so TakeQueuedFrame has to fetch the last one. TGrx3dRecordingCameras lends the
 * current object separate cameras for the length of a recording.
 */
#include "view3d/video/grx3d_frame_renderer.h"

#include "engine/polyra_exception.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/off_screen.h"
#include "engine/pixel_rows.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "view3d/scene/grx3d.h"
#include "view3d/video/video_exceptions.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <numbers>
#include <memory>

namespace vialtro {

using polyra::vcTOffScreen;
using polyra::vcTSurface;

bool TGrx3dRecordingCameras::Begin(TGrx3d& AGrx, const std::function<void()>& Invalidate, TInputManager* Input)
{
    // An earlier recording is ended first; otherwise its copies would be kept below as if they
    // were the originals, and the originals lost.
    End();
    TT3dObjectViewSettings* os = AGrx.GetT3dObjectViewSettings();
    if (!AGrx.CurrentT3dObject() || !os)
        return false;
    FGrx = &AGrx;
    // The object is remembered because another one may be current by the time End looks for its
    // settings.
    FObject = AGrx.CurrentT3dObject();
    AGrx.RecordingBegin();
    for (size_t i = 0; i < 2; ++i) {
        auto own = std::make_unique<TCamera>(os, std::numbers::pi / 2, 1.0, 20000.0);
        // An empty place gets a camera with the default values above.
        if (os->Cameras[i])
            own->CopyFrom(*os->Cameras[i]);
        own->InvalidateProc = Invalidate;
        own->SetAction(caNone);
        own->ClearActionPersistentFields();
        // The original is moved aside, not copied, so End can give back the very same camera
        // object.
        FKept[i] = std::move(os->Cameras[i]);
        os->Cameras[i] = std::move(own);
        if (Input)
            os->Cameras[i]->RegisterWithInputManager(Input);
    }
    AGrx.CamerasSet();
    AGrx.CamerasSetPriorities();
    if (AGrx.Cameras[0])
        AGrx.Cameras[0]->SetFocus();
    return true;
}

void TGrx3dRecordingCameras::End()
{
    if (!FGrx)
        return;
    TGrx3d& grx = *FGrx;
    // Cleared before the work, so a repeated End returns at once, even after a step below has
    // raised.
    FGrx = nullptr;
    // If the object's settings are gone, the kept cameras have no place to return to and are
    // destroyed with FKept below.
    if (TT3dObjectViewSettings* os = grx.GetT3dObjectViewSettings(FObject))
        for (size_t i = 0; i < 2; ++i)
            if (FKept[i]) {
                if (os->Cameras[i])
                    os->Cameras[i]->Unregister();
                os->Cameras[i] = std::move(FKept[i]);
            }
    FKept = {};
    grx.CamerasSet();
    grx.RecordingEnd();
    FObject = nullptr;
}

// True means that a new context was made, false that the present one still fits.
bool TGrx3dFrameRenderer::PrepareContext(int32_t Width, int32_t Height, int32_t Samples)
{
    if (Width <= 0 || Height <= 0)
        throw EVideoFailedToCreateStream("Could not create a recording context of " + std::to_string(Width) + " x " +
                                         std::to_string(Height));
    // The samples are compared with those last asked for, not with what the context got. After a
    // fall back to software the same request therefore keeps that context instead of trying OpenGL
    // again for each frame.
    if (Grx.ContextR && Grx.ContextR->GetWidth() == Width && Grx.ContextR->GetHeight() == Height &&
        FSamples == Samples)
        return false;
    // Must come before the reset: the buffers can be deleted just while their own context exists.
    // A picture still queued is lost here.
    FreeBuffers();
    Grx.ContextR.reset();
    if (!Grx.UseSoftware() && GLCapabilities().GLAvailable && GLCapabilities().GLPBuffers) {
        try {
            Grx.ContextR = std::make_unique<vcTOffScreen>(Width, Height, 32, 24, 8, std::max(Samples, 0), false);
        } catch (const polyra::EPolyraException&) {
            Grx.ContextR.reset();
        }
    }
    if (!Grx.ContextR)
        Grx.ContextR = std::make_unique<vcTOffScreen>(Width, Height);
    Grx.ContextR->Surface->CreateDepthBuffer();
    // The caller's context comes back after the new one has had its window set.
    polyra::vcPushState(polyra::vcsmContext);
    Grx.ContextR->SetContext();
    polyra::vcSetWindow(0, Width, Height, 0);
    polyra::vcPopState();
    FSamples = Samples;
    // The new context draws the world from scratch.
    Grx.ChangeWorld();
    return true;
}

// Also true without a context, so code that goes on to use ContextR has to test it as well.
bool TGrx3dFrameRenderer::Software() const { return !Grx.ContextR || Grx.ContextR->EGL() == nullptr; }

TGrx3dFrameRenderer::~TGrx3dFrameRenderer()
{
    try {
        FreeBuffers();
    } catch (...) {
        // a context that cannot be made current keeps its buffers
    }
}

// Cameras in other modes stay where they are.
void TGrx3dFrameRenderer::SetCameras(double Chainage)
{
    for (TCamera* c : Grx.Cameras) {
        if (!c)
            continue;
        if (c->Mode == cmRoadSurvey) {
            c->AsRoadSurvey.SetPosition(Chainage);
        } else if (c->Mode == cmRoadSurface) {
            polyra::vcTVector3 p = c->AsRoadSurface.Position;
            // Just the third coordinate follows the station; the other two keep the place the
            // camera had.
            p.Coords[2] = Chainage;
            c->AsRoadSurface.SetPosition(p);
        }
    }
}

void TGrx3dFrameRenderer::WithOverlays(bool ShowChainage, double Chainage, const std::function<void()>& Draw)
{
    const bool chainage = Grx.Chainage;
    const double value = Grx.ChainageValue;
    Grx.Chainage = ShowChainage;
    Grx.ChainageValue = Chainage;
    try {
        Draw();
    } catch (...) {
        // The former values come back on this way too, so a failed frame does not leave its
        // station on the view.
        Grx.Chainage = chainage, Grx.ChainageValue = value;
        throw;
    }
    Grx.Chainage = chainage, Grx.ChainageValue = value;
}

// The station both moves the cameras and is shown as the overlay value.
void TGrx3dFrameRenderer::RenderFrame(double Chainage, vcTSurface& Surface)
{
    SetCameras(Chainage);
    Render(Surface, true, Chainage);
}

// The cameras stay as they are and the station display is off, so the 0 is not shown.
void TGrx3dFrameRenderer::RenderStill(vcTSurface& Surface) { Render(Surface, false, 0); }

// Three ways to the pixels: software drawing, a direct OpenGL read into the surface, or the view's
// own recording surface when the context or the surface does not suit a direct read. The first two
// fill Surface themselves.
void TGrx3dFrameRenderer::Render(vcTSurface& Surface, bool ShowChainage, double Chainage)
{
    std::unique_ptr<vcTSurface> picture;
    bool direct = false;
    WithOverlays(ShowChainage, Chainage, [&] {
        if (Grx.ContextR && Software()) {
            RenderSoftware(Surface);
            direct = true;
        } else if (CanReadBackInto(Surface)) {
            RenderOpenGL(Surface);
            direct = true;
        } else {
            picture = Grx.GetRecordingSurface();
        }
    });
    if (direct)
        return;
    if (!picture || picture->Width != Surface.Width || picture->Height != Surface.Height)
        throw EVideoFailedToCreateStream("The recording context does not have the size of the picture");
    // The view's recording surface has its top row first; an OpenGL frame
    // goes out bottom row first, as it is read back.
    if (!Software())
        picture->FlipVertical();
    picture->CopyTo(Surface);
}

// ---------------------------------------------------------------- queued read-back

bool TGrx3dFrameRenderer::CanQueueReadBack(const vcTSurface& Surface) const
{
    // The buffer functions are tested one by one, as an OpenGL context may lack them;
    // RenderQueuedFrame then renders at once.
    const polyra::vcTGLEntryPoints& gl = polyra::vcGL;
    return !Software() && CanReadBackInto(Surface) && gl.glGenBuffers && gl.glBindBuffer && gl.glBufferData &&
           gl.glMapBuffer && gl.glUnmapBuffer && gl.glDeleteBuffers;
}

// The context current.
bool TGrx3dFrameRenderer::MakeBuffers(int64_t Bytes)
{
    // Buffers are kept while context and size stay the same. A change of either frees them
    // together with a queued picture.
    if (FBuffers[0] && FBuffersContext == Grx.ContextR.get() && FBufferBytes == Bytes)
        return true;
    FreeBuffers();
    polyra::vcTGLEntryPoints& gl = polyra::vcGL;
    GLuint names[2] = {0, 0};
    gl.glGenBuffers(2, names);
    if (!names[0] || !names[1])
        return false;
    for (GLuint name : names) {
        gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, name);
        // No data is given, just room: 1920 x 1080 pixels need 8294400 bytes in each of the two
        // buffers.
        gl.glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(Bytes), nullptr, GL_STREAM_READ);
    }
    // While a buffer is bound here, glReadPixels takes its pointer as an offset into that buffer,
    // so the direct read in RenderOpenGL would go wrong.
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    FBuffers = {names[0], names[1]};
    FBuffersContext = Grx.ContextR.get();
    FBufferBytes = Bytes;
    FPending = -1;
    FNext = 0;
    return true;
}

void TGrx3dFrameRenderer::FreeBuffers()
{
    if (!FBuffers[0])
        return;
    // The buffers go with their own context; one that is gone took them.
    if (FBuffersContext && FBuffersContext == Grx.ContextR.get() && polyra::vcGL.glDeleteBuffers) {
        // Buffer names belong to a context, so their own one is made current for the deletion and
        // the caller's comes back afterwards.
        polyra::vcPushState(polyra::vcsmContext);
        try {
            polyra::vcSetContext(Grx.ContextR.get());
            polyra::vcGL.glDeleteBuffers(2, FBuffers.data());
        } catch (...) {
            polyra::vcPopState();
            throw;
        }
        polyra::vcPopState();
    }
    FBuffers = {};
    FBuffersContext = nullptr;
    // Without buffers no picture can be waiting.
    FPending = -1;
}

// Needs the buffers' context current and a picture waiting, with FPending 0 or 1.
void TGrx3dFrameRenderer::CopyPending(vcTSurface& Surface)
{
    polyra::vcTGLEntryPoints& gl = polyra::vcGL;
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, FBuffers[size_t(FPending)]);
    const auto* rows = static_cast<const uint8_t*>(gl.glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    if (rows) {
        // Rows lie close together in the buffer but may be padded in the surface, hence the copy
        // row by row. At a width of 1000 the buffer steps 4000 bytes while the surface may step
        // 4096.
        const int64_t row = int64_t(Surface.Width) * 4;
        for (int32_t y = 0; y < Surface.Height; ++y)
            std::copy_n(rows + y * row, row, Surface.PixelBuffer.Offset + y * Surface.PixelBuffer.Pitch);
        gl.glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Unbound and cleared before the error is raised, so a picture that could not be mapped is not
    // asked for again.
    FPending = -1;
    if (!rows)
        throw EVideoFailedToCreateStream("The recorded picture could not be read back");
}

// The result tells whether Surface holds a picture. In the queued case the first call gives false,
// the second hands over picture 1, the third picture 2; after the last call TakeQueuedFrame gives
// the remaining one. Without queueing the picture is that of this call and the result is true.
bool TGrx3dFrameRenderer::RenderQueuedFrame(double Chainage, vcTSurface& Surface)
{
    if (!CanQueueReadBack(Surface) || (FPending >= 0 && FBuffersContext != Grx.ContextR.get())) {
        // A picture waiting in buffers of another context cannot be fetched any more and is
        // dropped.
        FPending = -1;
        RenderFrame(Chainage, Surface);
        return true;
    }
    SetCameras(Chainage);
    bool handed = false, queued = false;
    WithOverlays(true, Chainage, [&] {
        DrawRecordingContext([&] {
            polyra::vcTGLEntryPoints& gl = polyra::vcGL;
            if (!MakeBuffers(int64_t(Surface.Width) * Surface.Height * 4))
                return;
            // This picture's read starts into one buffer; the one before,
            // read into the other while this one was drawn, is copied out.
            gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
            gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, FBuffers[size_t(FNext)]);
            // With a buffer bound the null pointer means offset 0 in it, and the call need not
            // wait for the pixels to arrive.
            gl.glReadPixels(0, 0, Surface.Width, Surface.Height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
            if (FPending >= 0) {
                CopyPending(Surface);
                handed = true;
            }
            FPending = FNext;
            // The buffers alternate: picture 1 goes into 0, picture 2 into 1 while 0 is copied
            // out, picture 3 into 0 again.
            FNext ^= 1;
            queued = true;
        });
    });
    if (!queued) {
        // No buffers to be had: this picture at once.
        RenderOpenGL(Surface);
        return true;
    }
    return handed;
}

bool TGrx3dFrameRenderer::TakeQueuedFrame(vcTSurface& Surface)
{
    if (FPending < 0)
        return false;
    // A changed context, or a surface that does not fit it, means the waiting picture is given up
    // rather than copied at the wrong size.
    if (FBuffersContext != Grx.ContextR.get() || !CanQueueReadBack(Surface)) {
        FPending = -1;
        return false;
    }
    polyra::vcPushState(polyra::vcsmContext);
    try {
        polyra::vcSetContext(Grx.ContextR.get());
        CopyPending(Surface);
    } catch (...) {
        polyra::vcPopState();
        throw;
    }
    polyra::vcPopState();
    return true;
}

void TGrx3dFrameRenderer::DrawRecordingContext(const std::function<void()>& WhileCurrent)
{
    // The former value is put back instead of false, since a recording may already be under way
    // around this call.
    const bool wasRecording = Grx.Recording;
    Grx.Recording = true;
    polyra::vcPushState(polyra::vcsmContext);
    try {
        polyra::vcSetContext(Grx.ContextR.get());
        Grx.Changed = true;
        Grx.Draw();
        // The callback runs before the state is popped because the pixels can be read just while
        // this context is current.
        if (WhileCurrent)
            WhileCurrent();
    } catch (...) {
        polyra::vcPopState();
        Grx.Recording = wasRecording;
        throw;
    }
    polyra::vcPopState();
    Grx.Recording = wasRecording;
}

bool TGrx3dFrameRenderer::CanReadBackInto(const vcTSurface& Surface) const
{
    const polyra::vcTOffScreen* c = Grx.ContextR.get();
    // The pitch must hold a full row and be a multiple of 4, because OpenGL is told the row length
    // in pixels of 4 bytes.
    return c && c->EGL() && c->GraphicsMode == 1 && polyra::vcGL.glReadPixels && polyra::vcGL.glPixelStorei &&
           c->GetWidth() == Surface.Width && c->GetHeight() == Surface.Height && Surface.BitsPerPixel == 32 &&
           Surface.PixelBuffer.Pitch >= int64_t(Surface.Width) * 4 && Surface.PixelBuffer.Pitch % 4 == 0;
}

void TGrx3dFrameRenderer::RenderOpenGL(vcTSurface& Surface)
{
    // Read straight into the picture's rows, bottom row first as OpenGL
    // gives them: the picture of an OpenGL frame keeps that order, which the
    // display, the recorders and the picture window expect of it.
    DrawRecordingContext([&Surface] {
        polyra::vcGL.glFinish();
        polyra::vcGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // Counted in pixels: a pitch of 4096 bytes is a row length of 1024, whatever the width of
        // the picture.
        polyra::vcGL.glPixelStorei(GL_PACK_ROW_LENGTH, GLint(Surface.PixelBuffer.Pitch / 4));
        polyra::vcGL.glReadPixels(0, 0, Surface.Width, Surface.Height, GL_BGRA, GL_UNSIGNED_BYTE, Surface.PixelBuffer.Offset);
        // Back to 0, which means rows without padding; the queued read relies on that layout.
        polyra::vcGL.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    });
}

void TGrx3dFrameRenderer::RenderSoftware(vcTSurface& Surface)
{
    polyra::vcTOffScreen& context = *Grx.ContextR;
    // The copy below walks both surfaces with one width and height at 4 bytes a pixel, so a
    // mismatch would run past the rows.
    if (!context.Surface || context.Surface->Width != Surface.Width || context.Surface->Height != Surface.Height ||
        context.Surface->BitsPerPixel != 32 || Surface.BitsPerPixel != 32)
        throw EVideoFailedToCreateStream("The recording context does not have the size of the picture");
    DrawRecordingContext();
    // The drawn frame with the display gamma, opaque, as the window shows it:
    // one pass from the context's surface into the picture.
    const vcTSurface& drawn = *context.Surface;
    polyra::vcCopyPixelRowsMapped(Surface.Width, Surface.Height, drawn.PixelBuffer.Offset, drawn.PixelBuffer.Pitch,
                                  Surface.PixelBuffer.Offset, Surface.PixelBuffer.Pitch, context.GammaRamp32);
    // Setting the top byte makes the pixels opaque and leaves their colours as mapped.
    for (int32_t y = 0; y < Surface.Height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(Surface.PixelBuffer.Offset + int64_t(y) * Surface.PixelBuffer.Pitch);
        int32_t x = 0;
#if defined(__SSE2__)
        // Four pixels at a time: the per-pixel loop costs as much as the mapping.
        const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
        for (; x + 4 <= Surface.Width; x += 4) {
            auto* p = reinterpret_cast<__m128i*>(row + x);
            // Unaligned loads and stores, since nothing here ensures that a row starts on a
            // 16-byte boundary.
            _mm_storeu_si128(p, _mm_or_si128(_mm_loadu_si128(p), alpha));
        }
#endif
        // Takes what the blocks of four leave over: at a width of 1003 the last 3 pixels. Without
        // SSE2 x is still 0 and this loop does the whole row.
        for (; x < Surface.Width; ++x)
            row[x] |= 0xFF000000u;
    }
}

}  // namespace vialtro
