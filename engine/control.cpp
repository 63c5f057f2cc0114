/*
 * Connects a rendering context to a control of a host window, drawing in software or through an
 * OpenGL context made by the host. Both constructors pick the host to paint on, register there and
 * then size the surface to the control. Update and UpdateRows cut the area to the surface, shift
 * it by Left and Top into host coordinates and copy between BeginPaint and EndPaint. CopyToHost
 * does the copying and the software gamma, except where UpdateRows can write rows straight into
 * the window.
 */
#include "engine/control.h"

#include "engine/application.h"
#include "engine/control_host.h"
#include "engine/current_state.h"
#include "engine/gl/egl_context.h"
#include "engine/scratch_surface.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/texture_opengl.h"
#include "engine/utils.h"
#include "engine/viewport.h"
#include "engine/win_control.h"
#include "engine/window_layout.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace polyra {

vcTControl::vcTControl(vcTControlHost* AControl) : Control(AControl)
{
    GraphicsMode = 0;
    // A windowed control paints on itself, any other on its parent. FParent is null for a
    // windowless control without a parent, and the presenting methods return early then.
    FParent = Control->Windowed() ? Control : Control->ParentHost();
    vcRegisterControl(this, FParent);
    Resize();
}

vcTControl::vcTControl(vcTControlHost* AControl, int32_t, int32_t, int32_t, int32_t Samples, bool)
    : Control(AControl)
{
    GraphicsMode = 1;
    FParent = Control->Windowed() ? Control : Control->ParentHost();
    vcRegisterControl(this, FParent);
    // The destructor does not run when a constructor throws, so the handler has to undo the steps
    // taken so far. counted records that InitializeOpenGL succeeded, which keeps FinalizeOpenGL
    // from being called for a failed start.
    bool counted = false;
    try {
        if (!vcGetApplication().InitializeOpenGL())
            throw EPolyraOpenGLInitializationFailed();
        counted = true;
        if (!vcInitializeEngineOpenGL() || !FParent)
            throw EPolyraOpenGLInitializationFailed();
        FOpenGL = FParent->CreateOpenGL(Samples);
        if (!FOpenGL)
            throw EPolyraOpenGLInitializationFailed();
        vcGetApplication().TextureManager->RegisterContext(FOpenGL->Context());
    } catch (...) {
        // The manager keeps a context it could not share: it goes before
        // the context does.
        vcTTextureManager& textures = *vcGetApplication().TextureManager;
        if (FOpenGL && textures.ContextRegistered(FOpenGL->Context()))
            textures.UnregisterContext(FOpenGL->Context());
        FOpenGL.reset();
        if (counted)
            vcGetApplication().FinalizeOpenGL();
        vcUnregisterControl(this, FParent);
        throw;
    }
    Resize();
}

vcTControl::~vcTControl()
{
    vcUnregisterControl(this, FParent);
    // FOpenGL has to exist until its context is unregistered from the texture manager, and
    // FinalizeOpenGL comes last, once the context is gone. A software control has none of this to
    // undo.
    if (FOpenGL) {
        vcTTextureManager& textures = *vcGetApplication().TextureManager;
        if (textures.ContextRegistered(FOpenGL->Context()))
            textures.UnregisterContext(FOpenGL->Context());
        FOpenGL.reset();
        vcGetApplication().FinalizeOpenGL();
    }
}

vcTWinControl* vcTControl::Form() const { return FParent ? vcFindWinControl(FParent) : nullptr; }

vcTControlHost* vcTControl::Parent() const { return FParent; }

int32_t vcTControl::Left() const { return Control->Windowed() ? 0 : Control->Left(); }

int32_t vcTControl::Top() const { return Control->Windowed() ? 0 : Control->Top(); }

int32_t vcTControl::Right() const
{
    return Control->ParentHost() ? Control->Width() : Control->Width() - Left();
}

int32_t vcTControl::Bottom() const
{
    return Control->ParentHost() ? Control->Height() : Control->Height() - Top();
}

int32_t vcTControl::GetWidth() const { return Control->ClientWidth(); }
int32_t vcTControl::GetHeight() const { return Control->ClientHeight(); }
int32_t vcTControl::GetClientWidth() const { return Control->ClientWidth(); }
int32_t vcTControl::GetClientHeight() const { return Control->ClientHeight(); }

void vcTControl::ApplyGammaRamp(int32_t Mode) { GammaMode.Performed = Mode; }

void vcTControl::Resize()
{
    // A control collapsed to 0 x 0 still gets a 1 x 1 surface, so no zero size reaches the surface
    // or the OpenGL context.
    const int32_t w = std::max(1, GetClientWidth()), h = std::max(1, GetClientHeight());
    if (Surface)
        vcResizeSurface(*Surface, w, h);
    if (FOpenGL)
        FOpenGL->Resize(w, h);
}

void vcTControl::Refresh()
{
    Painting = true;
    if (Surface)
        Update(*Surface, 0, 0, GetClientWidth(), GetClientHeight(), 0, 0);
    Painting = false;
}

void vcTControl::Invalidate()
{
    if (!RealTime)
        Control->Invalidate();
}

void vcTControl::Update(const vcTSurface& SrcSurface, int32_t SrcX, int32_t SrcY, int32_t SrcWidth,
                        int32_t SrcHeight, int32_t DstX, int32_t DstY)
{
    // Nothing presents while an engine window is full screen.
    if (!FParent || vcFullScreenContext())
        return;
    // The rectangle is limited to the surface being drawn (the current
    // viewport's), or to the source without one.
    const vcTViewport* viewport = vcCurrentState.Viewport;
    const vcTSurface& limit = viewport && viewport->Surface ? *viewport->Surface : SrcSurface;
    if (!vcTSurface::Clip(SrcX, SrcY, SrcWidth, SrcHeight, limit.Width, limit.Height, DstX, DstY, limit.Width,
                          limit.Height))
        return;
    // The shift comes after the cut, which works in surface coordinates: with a windowless control
    // at 40, 30 in its parent, a rectangle at 10, 10 lands at 50, 40.
    DstX += Left();
    DstY += Top();
    if (!FParent->BeginPaint()) {
        vcDebugOutput("Win32: Could not get DC from window");
        return;
    }
    // A hidden rectangle skips only the copy; EndPaint still follows, to match the successful
    // BeginPaint.
    if (FParent->RectVisible(DstX, DstY, SrcWidth, SrcHeight))
        CopyToHost(SrcSurface, SrcX, SrcY, SrcWidth, SrcHeight, *FParent, DstX, DstY);
    if (!FParent->EndPaint())
        vcDebugOutput("Win32: Could not release DC");
}

void vcTControl::UpdateRows(const vcTSurface& SrcSurface, int32_t Y,
                            std::span<const std::pair<int32_t, int32_t>> Columns)
{
    if (!FParent || vcFullScreenContext())
        return;
    // Each row cut to the surface being drawn, as Update cuts a rectangle,
    // and the box of them all.
    const vcTViewport* viewport = vcCurrentState.Viewport;
    const vcTSurface& limit = viewport && viewport->Surface ? *viewport->Surface : SrcSurface;
    const int32_t width = std::min(limit.Width, SrcSurface.Width), height = std::min(limit.Height, SrcSurface.Height);
    // Rows begin as the empty pair 0, -1 and keep the index of their entry in Columns, so row i
    // stands for Y + i even when others are rejected.
    std::vector<std::pair<int32_t, int32_t>> rows(Columns.size(), {0, -1});
    int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
    for (size_t i = 0; i < Columns.size(); ++i) {
        // Added in 64 bits, so a large Y cannot overflow before the range test.
        const int64_t y = int64_t(Y) + int64_t(i);
        // With a width of 640 the columns -5, 700 become 0, 639.
        const int32_t a = std::max(Columns[i].first, 0), b = std::min(Columns[i].second, width - 1);
        if (y < 0 || y >= height || a > b)
            continue;
        rows[i] = {a, b};
        x1 = std::min(x1, a);
        x2 = std::max(x2, b);
        y1 = std::min(y1, static_cast<int32_t>(y));
        y2 = std::max(y2, static_cast<int32_t>(y));
    }
    if (x1 > x2)
        return;
    const int32_t left = Left(), top = Top();
    if (!FParent->BeginPaint()) {
        vcDebugOutput("Win32: Could not get DC from window");
        return;
    }
    if (FParent->RectVisible(x1 + left, y1 + top, x2 - x1 + 1, y2 - y1 + 1)) {
        int64_t pitch = 0;
        // A non-null target is the upper left pixel of the box, so rows are addressed relative to
        // x1, y1 at 4 bytes a pixel: column 12 with x1 = 10 starts 8 bytes in. With null the rows
        // are gathered into bands instead.
        uint8_t* target = FParent->DirectRows(x1 + left, y1 + top, x2 - x1 + 1, y2 - y1 + 1, pitch);
        const int64_t source = SrcSurface.PixelBuffer.Pitch;
        // Painted rows go in bands of up to BandRows rows, each the columns
        // of all its rows: a paint has a cost of its own.
        constexpr int32_t BandRows = 16;
        int32_t bx1 = 0, by1 = 0, bx2 = -1, by2 = -1;
        const auto paint = [&] {
            if (bx1 <= bx2)
                CopyToHost(SrcSurface, bx1, by1, bx2 - bx1 + 1, by2 - by1 + 1, *FParent, bx1 + left, by1 + top);
            // Marks the band as empty, so a call with no rows gathered paints nothing.
            bx2 = -1;
        };
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto [a, b] = rows[i];
            if (a > b)
                continue;
            const int32_t y = Y + static_cast<int32_t>(i);
            if (!target) {
                // The band is measured from its first row, skipped rows included: one begun at row
                // 100 takes rows up to 115, and row 116 paints it and begins the next.
                if (bx1 <= bx2 && y - by1 >= BandRows)
                    paint();
                if (bx1 > bx2) {
                    bx1 = a, bx2 = b, by1 = y;
                } else {
                    // Columns 10 to 20 and 50 to 60 in one band make it 10 to 60; the pixels
                    // between are painted too, from the same surface.
                    bx1 = std::min(bx1, a);
                    bx2 = std::max(bx2, b);
                }
                by2 = y;
            } else if (GammaMode.Performed == 1)
                vcCopyPixelRowsMapped(b - a + 1, 1, SrcSurface.GetPixelOffset(a, y), source,
                                      target + int64_t(y - y1) * pitch + int64_t(a - x1) * 4, pitch, GammaRamp32);
            else
                std::memcpy(target + int64_t(y - y1) * pitch + int64_t(a - x1) * 4, SrcSurface.GetPixelOffset(a, y),
                            size_t(b - a + 1) * 4);
        }
        // Paints the last band, which no later row has flushed; after direct writes the band is
        // empty and nothing happens.
        paint();
    }
    if (!FParent->EndPaint())
        vcDebugOutput("Win32: Could not release DC");
}

void vcTControl::CopyToHost(const vcTSurface& SrcSurface, int32_t SrcX, int32_t SrcY, int32_t Width,
                            int32_t Height, vcTControlHost& Target, int32_t DstX, int32_t DstY)
{
    const int64_t pitch = SrcSurface.PixelBuffer.Pitch;
    if (GammaMode.Performed != 1) {
        Target.PaintRows(SrcSurface.GetPixelOffset(SrcX, SrcY), pitch, Width, Height, DstX, DstY);
        return;
    }
    int32_t rows = Height;
    // Width must be at least 1 here. A block of 65536 bytes holds 25 rows of 640 pixels (2560
    // bytes each); a row wider than the block gives 0, which the clamp raises to 1.
    if (BlockUpdate)
        rows = std::clamp(static_cast<int32_t>(BlockSize / (int64_t(Width) * 4)), 1, Height);
    const int32_t end = SrcY + Height;
    // A window whose pixels can be written in place gets the mapped rows
    // there, block by block, without the round trip through the scratch
    // surface.
    int64_t targetPitch = 0;
    if (uint8_t* target = Target.DirectRows(DstX, DstY, Width, Height, targetPitch)) {
        for (int32_t y = SrcY; y < end; y += rows) {
            // Shortens the last block: 60 rows in blocks of 25 go as 25, 25 and 10.
            rows = std::min(rows, end - y);
            vcCopyPixelRowsMapped(Width, rows, SrcSurface.GetPixelOffset(SrcX, y), pitch,
                                  target + (y - SrcY) * targetPitch, targetPitch, GammaRamp32);
        }
        return;
    }
    vcTSurface& scratch = vcScratchSurface();
    if (scratch.Width < Width || scratch.Height < rows)
        scratch.Resize(Width, rows);
    for (int32_t y = SrcY; y < end; y += rows) {
        rows = std::min(rows, end - y);
        vcCopyPixelRowsMapped(Width, rows, SrcSurface.GetPixelOffset(SrcX, y), pitch, scratch.GetPixelOffset(0, 0),
                              scratch.PixelBuffer.Pitch, GammaRamp32);
        // The next block overwrites the scratch from its first row, so PaintRows has to be done
        // with these pixels when it returns.
        Target.PaintRows(scratch.GetPixelOffset(0, 0), scratch.PixelBuffer.Pitch, Width, rows, DstX,
                         DstY + (y - SrcY));
    }
}

void vcTControl::SetContext()
{
    // The rendering context is taken before the base sets the viewport, so that OpenGL calls made
    // along the way reach this context.
    if (FOpenGL && !FOpenGL->IsCurrent() && !FOpenGL->MakeCurrent())
        vcDebugOutput("Call to MakeCurrent failed");
    vcTContext::SetContext();
}

bool vcTControl::ReleaseRenderingContext() { return FOpenGL ? FOpenGL->DoneCurrent() : true; }

bool vcTControl::SwapBuffers() { return FOpenGL && FOpenGL->SwapBuffers(); }

}  // namespace polyra
