#pragma once
// The world grid of a 2D view's overlay: faint lines and small marks
// (squares and crosses) at multiples of the grid step and its tenths, one
// style per subdivision level, inside the area the rulers and scroll bars
// leave free; and the snapping of a world point to its nodes.
#include "graphics/overlay_drawing.h"

#include <array>
#include <cstdint>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TWorldOverlay2d;

struct TOverlayGridLineStyle {
    uint32_t Color = 0, ColorAlt = 0;
    uint32_t Pattern = 0xFFFFFFFFu;
    bool Bold = false;
    bool SwitchOnBright = false;
};

struct TOverlayGridMarkStyle {
    uint8_t Kind = 0;  // 0 square, 1 cross
    int32_t Size = 1;
    uint32_t Color = 0, ColorAlt = 0;
    bool Bold = false;
    bool SwitchOnBright = false;
};

struct TWorldOverlay2dOptionsGrid {
    bool Visible = true;
    int32_t Border = 4;
    TGridSubdivisionSet Lines = 0;
    std::array<TOverlayGridLineStyle, 6> LineStyles{};  // by level, gsTenth..gsMajor
    TGridSubdivisionSet Marks = 0;
    std::array<TOverlayGridMarkStyle, 6> MarkStyles{};
    void SetDefaults();
    // A drawn level switches colours over bright pixels.
    bool GetReqProcessing() const;
};

class TWorldOverlay2dGrid {
public:
    explicit TWorldOverlay2dGrid(TWorldOverlay2d* AOwner);

    void Draw();
    void DrawGridLines();
    void DrawGridLinesScan(double GridStep, bool Horizontal);
    void DrawGridMarks();
    void DrawSquare(int32_t X, int32_t Y, int32_t Size, uint32_t Color, uint32_t ColorAlt, bool SwitchOnBright);
    void DrawCross(int32_t X, int32_t Y, int32_t Size, uint32_t Color, uint32_t ColorAlt, bool Bold,
                   bool SwitchOnBright);
    // The nearest node of the level's step along each axis within the snap
    // distance; true when either coordinate snapped.
    bool SnapToGrid(double X, double Y, TGridSubdivision Subdivision, double SnapDistanceX, double SnapDistanceY,
                    double& SnapX, double& SnapY);

    TOverlayRect GridRect;
    TWorldOverlay2d* Owner;
    polyra::vcTSurface* Surface = nullptr;
    TWorldOverlay2dOptionsGrid Options;
};

}  // namespace vialtro
