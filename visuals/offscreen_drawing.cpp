/*
 * Scope guards that push engine state on construction and pop it on destruction, so they must be
 * destroyed in reverse order of creation, plus a blend of one surface onto the current viewport.
 */
#include "visuals/offscreen_drawing.h"

#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"

namespace vialtro {

using namespace polyra;

TOffscreenDrawing::TOffscreenDrawing(vcTViewport* Viewport, int32_t Width, int32_t Height, int32_t Factor,
                                     const std::string& Font)
{
    vcPushState(vcsmViewport);
    vcSetViewport(Viewport);
    // Bottom is Height and top is 0, which makes y run down.
    vcSetWindow(0, Width, Height, 0);
    vcSetTransformation(true);
    vcSetTextFont(Font);
    vcPushMatrix();
    vcLoadIdentity();
    // With Factor 4, the world point (10, 5) lands on pixel (40, 20).
    vcScale(Factor, Factor);
}

TOffscreenDrawing::~TOffscreenDrawing()
{
    vcSetPolygonGradient(nullptr);
    vcPopMatrix();
    vcPopState();
}

TSavedDrawingState::TSavedDrawingState(uint32_t Mask) { vcPushState(Mask | vcsmPolygon); }

TSavedDrawingState::~TSavedDrawingState()
{
    vcSetPolygonGradient(nullptr);
    vcPopState();
}

void BlendOnViewport(const vcTSurface* Piece, int32_t X, int32_t Y)
{
    vcTViewport* viewport = vcGetViewport();
    if (!Piece || !viewport || !viewport->Surface)
        return;
    vcPushState(vcsmSurfaceShader);
    vcSetSurfaceShaderOp(9);
    // For a viewport at (100, 50), the offset (10, 5) becomes (110, 55) on the surface.
    Piece->ApplyTo(*viewport->Surface, viewport->FX + X, viewport->FY + Y);
    vcPopState();
}

}  // namespace vialtro
