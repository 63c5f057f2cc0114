// The view's picture of a frame that could not be drawn.
#include "view3d/scene/grx3d.h"

#include "engine/context.h"
#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/surface.h"

namespace vialtro {

using namespace polyra;

void TGrx3d::DrawPaintError(const std::string& Text)
{
    vcTContext* c = RenderTarget();
    if (!c || !c->Surface)
        return;
    OverlayS.Border = OverlayH.Border = 4;
    // The back end the failed frame drew with.
    if (c->GraphicsMode == 1) {
        vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        vcGL.glEnable(GL_BLEND);
        vcGL.glClearColor(0, 0, 0, 1);
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        OverlayH.RenderPaintError(Text, OverlayLayoutH());
        return;
    }
    vcSetClearColor(0);
    vcClear();
    OverlayS.RenderPaintError(Text, OverlayLayout());
}

}  // namespace vialtro
