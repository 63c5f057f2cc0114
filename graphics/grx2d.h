#pragma once
// TGrx2d: the common base of the 2D views (plan, profile, section). It adds
// the 2D render pass (world transform, pick and snap tolerances, the world,
// the creation preview over the cached world, the current item's marks) and
// keeps the current sub-object of the selection in sight. It owns the world
// overlay (rulers, grid, scroll bars, dimensions), which the views draw in
// their overlay step as part of the world picture.
#include "graphics/grx.h"
#include "graphics/world_overlay2d.h"

#include <memory>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TGrx2d : public TGrx {
public:
    explicit TGrx2d(TCloneable* aOwner);
    ~TGrx2d() override;

    // With the view's context current: the layers whose flags are set.
    void RenderSceneDefault() override;
    // Off-screen output: the world only, by RenderingMode.
    void RenderSceneDemonstration() override;
    void GetSelectedSubItemInScreen() override;
    // Tiles the paper texture (PaperTexture, when there is one) over the
    // target from pixel (4, 4).
    void RenderPaper();

    // The overlay step the views call from their Draw: the overlay gets the
    // target's surface and size, the view's centre and scales, the view
    // limits as the project rectangle and callbacks that move and redraw
    // this view; then it draws.
    virtual void DrawOverlay();

    double VisibleMinX = 0, VisibleMinY = 0, VisibleMaxX = 0, VisibleMaxY = 0;
    // The paper of the sketch renderings; not owned.
    const polyra::vcTSurface* PaperTexture = nullptr;
    TWorldOverlay2dOptions WorldOverlayOptions;
    std::unique_ptr<TWorldOverlay2d> WorldOverlay;
};

}  // namespace vialtro
