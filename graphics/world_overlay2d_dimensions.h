#pragma once
// The dimension lines of a 2D view's overlay: along the right and bottom
// edges, a line with end bars and arrowheads spanning the project's height
// or width, labelled with its length; drawn only while the whole extent
// lies inside the strip.
#include "graphics/overlay_drawing.h"

#include "engine/state.h"

#include <cstdint>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TWorldOverlay2d;

struct TWorldOverlay2dOptionsDimensions {
    bool Visible = true;
    int32_t Size = 36;
    TOverlayEdgeSet Placement = 0;
    bool Extend = false;
    int32_t CornerSize = 36;
    int32_t CornerDimensionSpacing = 1;
    uint32_t LineColor = 0;
    uint32_t LinePattern = 0xFFFFFFFFu;
    int32_t TextSize = 12;
    polyra::vcTFontStyles TextStyle{};
    uint32_t TextColor = 0;
    int32_t BarSize = 12;
    int32_t BarArrowSpacing = 1;
    int32_t ArrowSize = 6;
    int32_t ArrowTextSpacing = 8;
    // Not scaled by the DPI scale.
    void SetDefaults();
};

class TWorldOverlay2dDimensions {
public:
    explicit TWorldOverlay2dDimensions(TWorldOverlay2d* AOwner);

    void Draw();
    void DrawDimension(const TOverlayRect& ARect, double ValueLo, double ValueHi, bool Horizontal);
    void DrawHorDimension(int32_t X1, int32_t X2, int32_t Y, double Value);
    void DrawVerDimension(int32_t X, int32_t Y1, int32_t Y2, double Value);
    // A filled triangle of one-pixel lines, apex towards Direction.
    void DrawArrow(int32_t X, int32_t Y, TOverlayDirection Direction, int32_t Size);

    TWorldOverlay2d* Owner;
    polyra::vcTSurface* Surface = nullptr;
    TWorldOverlay2dOptionsDimensions Options;
};

}  // namespace vialtro
