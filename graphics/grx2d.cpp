/*
 * Draws a 2D view in three layers, the world, the creation preview and the current item's marks,
 * each redrawn only when its own request flag is set. A render pass loads the world transform and
 * takes the pick and snap tolerances from it before looking at the flags. The world overlay is
 * refilled from the view at every draw and moves or redraws the view through callbacks.
 */
#include "graphics/grx2d.h"

#include "engine/vectors.h"
#include "graphics/screen_drawing.h"

#include "engine/context.h"
#include "engine/immediate_2d.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

TGrx2d::TGrx2d(TCloneable* aOwner) : TGrx(aOwner)
{
    WorldOverlayOptions.SetDefaults(DPIScale);
    WorldOverlay = std::make_unique<TWorldOverlay2d>(DPIScale);
    // The callbacks capture this, so the overlay must not be used once the view has gone.
    WorldOverlay->GetViewPosProc = [this](double& X, double& Y) { GetViewPosition(X, Y); };
    WorldOverlay->SetViewPosProc = [this](double X, double Y) { MoveWorldAbsolute(X, Y); };
    WorldOverlay->MoveWorldProc = [this](int32_t dX, int32_t dY) { MoveWorldPixels(dX, dY); };
    WorldOverlay->InvalidateWorldProc = [this] { ChangeWorld(); };
}

// The overlay ends first, while the view members its callbacks reach still exist.
TGrx2d::~TGrx2d() { WorldOverlay.reset(); }

void TGrx2d::DrawOverlay()
{
    vcTContext* context = RenderTarget();
    TWorldOverlay2d& o = *WorldOverlay;
    o.Surface = context ? context->Surface.get() : nullptr;
    const int32_t w = ContextWidth(), h = ContextHeight();
    // The corners are inclusive pixels: an 800 by 600 target gives 0, 0, 799, 599.
    o.OverlayRect = {0, 0, w - 1, h - 1};
    o.Options = WorldOverlayOptions;
    o.ViewPosition = vcVector2(ViewX, ViewY);
    // The view's scales are pixels per world unit and the overlay takes the inverse: a scale of 2
    // becomes 0.5 units per pixel.
    o.ViewScale = vcVector2(1 / ViewScaleX, 1 / ViewScaleY);
    // Empty limits are passed as a rectangle whose left side, 1, lies beyond its right side, 0.
    if (LimitsEmpty())
        o.ProjectRect = {1, 0, 0, 0};
    else
        o.ProjectRect = {minX, maxY, maxX, minY};
    o.Draw();
}

void TGrx2d::RenderSceneDefault()
{
    LoadWorldTransform(true);
    // Fixed screen distances, 6 pixels to pick and 15 to snap, become world distances here. This
    // precedes the early returns, so the tolerances follow the zoom even when nothing is redrawn.
    MouseClickNearX = vcInverseTransformDistance(6, 0);
    MouseClickNearY = vcInverseTransformDistance(0, 6);
    MouseSnapNearX = vcInverseTransformDistance(15, 0);
    MouseSnapNearY = vcInverseTransformDistance(0, 15);
    CurrentDPIScale = DPIScale;
    if (!Changed && !PreChanged && !CurrentChanged)
        return;
    // A target without pixels draws nothing (the requests wait for a size).
    if (ContextWidth() <= 0 || ContextHeight() <= 0)
        return;
    if (WhitePrintMode())
        vcSetClearColor4f(1, 1, 1, 1);
    else
        vcSetClearColor4f(0.005f, 0.005f, 0.005f, 1);
    // Without a cached world the preview request is dropped, because the preview block below
    // starts with a clear.
    if (WorldCaching != TWorldCaching::wcOn)
        PreChanged = false;
    double l, r, b, t;
    GetExtents(l, r, b, t);
    MaxLineStep = 4 * std::max(std::fabs(r - l), std::fabs(t - b));
    MaxScreenStep = 2 * std::max(ContextWidth(), ContextHeight());
    if (Changed) {
        const bool caching = WorldCaching == TWorldCaching::wcOn;
        if (caching)
            CachingOff();
        vcClear();
        Draw();
        if (caching)
            CachingOn();
        // Cleared only after Draw returns, so an exception leaves the request standing.
        Changed = false;
    }
    if (PreChanged) {
        vcClear();
        PreDraw();
        DrawExtSnapsPreview();
        PreChanged = false;
    }
    // No clear here: the marks go over the picture that already stands.
    if (CurrentChanged) {
        DrawCurrent();
        CurrentChanged = false;
    }
}

void TGrx2d::RenderSceneDemonstration()
{
    if (!Changed)
        return;
    LoadWorldTransform(false);
    switch (RenderingMode) {
    case TGrxRenderingMode::rmDefault:
        vcSetClearColor4f(0, 0, 0, 0);
        vcClear();
        DrawDemonstration();
        break;
    case TGrxRenderingMode::rmDefaultOnPaper:
    case TGrxRenderingMode::rmSketch:
        RenderPaper();
        DrawDemonstration();
        break;
    case TGrxRenderingMode::rmHatchedSketch:
        throw EGrxError("Not implemented");
    }
    Changed = false;
}

void TGrx2d::RenderPaper()
{
    vcTContext* context = RenderTarget();
    if (!PaperTexture || !context || !context->Surface)
        return;
    vcTSurface& target = *context->Surface;
    const int32_t w = PaperTexture->Width, h = PaperTexture->Height;
    if (w <= 0 || h <= 0)
        return;
    // The tiles start at the texture offset (-8, 0) from the pixel (4, 4).
    const int32_t x0 = 4, y0 = 4, width = ContextWidth(), height = ContextHeight();
    // The first column starts left of the area and is cut: a paper 100 wide starts at x = -4,
    // loses 8 columns and puts 92 at x = 4, and the next tile follows at 96.
    for (int32_t y = y0; y < y0 + height; y += h)
        for (int32_t x = x0 - 8; x < x0 + width; x += w) {
            int32_t sx = 0, sy = 0, dx = x, dy = y, sw = w, sh = h;
            if (dx < x0) {
                sx = x0 - dx;
                sw -= sx;
                dx = x0;
            }
            sw = std::min(sw, x0 + width - dx);
            sh = std::min(sh, y0 + height - dy);
            if (sw > 0 && sh > 0)
                PaperTexture->CopyTo(target, sx, sy, sw, sh, dx, dy);
        }
}

void TGrx2d::GetSelectedSubItemInScreen()
{
    if (SelectedItems.empty())
        return;
    double xc = 0, yc = 0;
    if (!SelectedItems.front()->GetSubObjectCenter(xc, yc))
        return;
    // The margins are 40 and 15 pixels in world units: at a scale of 2 they are 20 and 7.5.
    const double mx = 40 / ViewScaleX, my = 15 / ViewScaleY;
    double l, r, b, t;
    GetExtents(l, r, b, t);
    double dx = 0, dy = 0;
    // The move is the smallest that brings the centre back to the margin: with l = 0, mx = 20 and
    // xc = 5, dx is -15. A centre inside the margins leaves the view where it is.
    if (xc < l + mx)
        dx = xc - (l + mx);
    else if (xc > r - mx)
        dx = xc - (r - mx);
    if (yc > t - my)
        dy = yc - (t - my);
    else if (yc < b + my)
        dy = yc - (b + my);
    if (dx != 0 || dy != 0)
        MoveWorld(dx, dy);
}

}  // namespace vialtro
