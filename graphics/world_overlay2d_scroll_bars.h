#pragma once
// The scroll bars of a 2D view's overlay, by default along the right and
// bottom edges: where the visible window lies within the project extent,
// two auto-repeating buttons (small steps), the groove on either side of
// the thumb (large steps, until the thumb reaches the pointer) and the
// thumb to drag, with a label of the view coordinate while it is dragged.
// A bar shows only while the visible window is smaller than the extent.
#include "graphics/overlay_drawing.h"
#include "graphics/world_overlay2d_input_manager.h"

#include "engine/vector_types.h"

#include <array>
#include <cstdint>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TWorldOverlay2d;

struct TWorldOverlay2dOptionsScrollBars {
    bool Visible = true;
    int32_t Size = 16;
    TBevelEdges CornerEdges = beAll;
    TOverlayAreaColors CornerColors, CornerColorsAlt;
    TBevelEdges ButtonEdges = beAll;
    TOverlayAreaColors ButtonColors, ButtonColorsAlt;
    TBevelEdges GrooveEdges = beAll;
    TOverlayAreaColors GrooveColors, GrooveColorsAlt;
    TBevelEdges ThumbEdges = beAll;
    TOverlayAreaColors ThumbColors, ThumbColorsAlt;
    bool SwitchOnBright = false;
    TOverlayEdgeSet Placement = 0;
    bool Extend = true;
    int32_t CornerSize = 16;
    int32_t CornerButtonSpacing = 1;
    int32_t ButtonSize = 16;
    int32_t ButtonGrooveSpacing = 1;
    int32_t MinThumbSize = 16;
    int32_t ButtonHorStep = 32, GrooveHorStep = 64, ButtonVerStep = 32, GrooveVerStep = 64;
    void SetDefaults(double Scale);
};

class TWorldOverlay2dScrollBars {
public:
    explicit TWorldOverlay2dScrollBars(TWorldOverlay2d* AOwner);

    // Five areas per edge (left, top, right, bottom): button 1, groove 1,
    // thumb, groove 2, button 2.
    void InitializeInput(TWorldOverlay2dInputManager* AInputManager);
    void Draw();
    // Prepares the bar of the edge; true when it is shown.
    bool IsScrollBarVisible(TOverlayEdge Edge);
    bool WillScrollBarBeDrawn(TOverlayEdge Edge);
    void DrawScrollBar(const TOverlayRect& ScrollBarRect, TOverlayEdge Edge);
    void DrawButton(const TOverlayRect& ButtonRect, const TOverlayFrameColors& FrameColors, uint32_t GradientColor1,
                    uint32_t GradientColor2, int32_t IconIndex);
    void DrawThumbGrip(const TOverlayRect& ThumbRect, int32_t ThumbU, uint32_t C1, uint32_t C2, bool AHorizontal);
    // The pointer over the groove's thumb: the paging stops.
    bool CheckThumb(TWorldOverlay2dInputArea& Groove);

    std::array<TWorldOverlay2dInputArea*, 4> arScrollBarBtn1{}, arScrollBarGroove1{}, arScrollBarThumb{},
        arScrollBarGroove2{}, arScrollBarBtn2{};
    TOverlayRealRect ProjectRect, ViewRect;
    polyra::vcTVector2 ViewPosition{};
    bool Horizontal = false, Inverted = false;
    double ProjectSize = 0, ValueLo = 0, ValueHi = 0;
    TWorldOverlay2d* Owner;
    polyra::vcTSurface* Surface = nullptr;
    TWorldOverlay2dInputManager* InputManager = nullptr;
    TWorldOverlay2dOptionsScrollBars Options;
    double DPIScale = 1;

private:
    void CopyOwnerGeometry();
    void HideAreas(TOverlayEdge Edge);
    void DrawDragLabel(const TOverlayRect& Thumb, int32_t ThumbU, TOverlayEdge Edge,
                       const TOverlayFrameColors& Colors, const TOverlayFrameColors& ColorsAlt);
};

}  // namespace vialtro
