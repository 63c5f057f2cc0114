#pragma once
// TWorldOverlay2d: what a 2D view draws over its scene in screen pixels:
// rulers along the left and top, a world grid, scroll bars along the right
// and bottom, dimension lines of the project extent and filled corner
// squares. It owns the four elements and the input manager of the
// clickable areas, lays the elements out along the edges, chooses the grid
// step of the visible window and draws everything onto the surface after
// the scene. The view fills the geometry fields and callbacks before every
// Draw, with its world transform loaded (the elements map world values to
// pixels through it).
#include "graphics/overlay_drawing.h"

#include "core/error.h"

#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace polyra {
class vcTImageList;
class vcTSurface;
}  // namespace polyra

namespace vialtro {

class TWorldOverlay2dInputManager;
class TWorldOverlay2dRulers;
class TWorldOverlay2dScrollBars;
class TWorldOverlay2dGrid;
class TWorldOverlay2dDimensions;

struct TWorldOverlay2dOptions {
    int32_t Border = 0;
    TOverlayCornerSet Corners = 0;
    int32_t CornerSize = 36;
    int32_t SwitchThreshold = 1;
    // Border 0, no corners, corners of 36 pixels at the scale, threshold 1.
    void SetDefaults(double DPIScale);
};

using TWorldOverlay2dGetUnitStringProc = std::function<std::string(int32_t Tag, double Value, int32_t Digits)>;
using TWorldOverlay2dGetViewPosProc = std::function<void(double& X, double& Y)>;
using TWorldOverlay2dSetViewPosProc = std::function<void(double X, double Y)>;
using TWorldOverlay2dMoveWorldProc = std::function<void(int32_t OffsetX, int32_t OffsetY)>;
using TWorldOverlay2dInvalidateWorldProc = std::function<void()>;
// The mouse position in the client pixels of the view's control; false
// when it cannot be had.
using TWorldOverlay2dGetCursorPosProc = std::function<bool(int32_t& X, int32_t& Y)>;

// "TWorldOverlay.GetCornerFromEdges: Edges not adjacent".
class EWorldOverlayError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

class TWorldOverlay2d {
public:
    explicit TWorldOverlay2d(double ADPIScale);
    ~TWorldOverlay2d();
    TWorldOverlay2d(const TWorldOverlay2d&) = delete;
    TWorldOverlay2d& operator=(const TWorldOverlay2d&) = delete;

    void Draw();
    // GridStepX and GridStepY for the visible window and the client size.
    void GetIntervalStep();
    // The first active level from Subdivision down whose factor divides
    // Subdivision's, or gsNone.
    TGridSubdivision MapSubdivision(TGridSubdivision Subdivision, TGridSubdivisionSet ActiveSubdivisions) const;
    void MapSubdivisions(TGridSubdivisionSet ActiveSubdivisions);
    // The mapped level of a value at tick Index (0..9) of a grid step.
    TGridSubdivision GetSubdivision(double Value, double GridStep, int32_t Index) const;
    static TOverlayCorner GetCornerFromEdges(TOverlayEdge Edge1, TOverlayEdge Edge2);
    TOverlayRect GetUnmodifiedElementRect(TOverlayEdge Edge, int32_t Size) const;
    void AdjustRectCoordinate(TOverlayElement Element, TOverlayEdge IncidentEdge, TOverlayEdge AdjacentEdge,
                              int32_t Spacing, TOverlayRect& Rect);
    // The strip shortened at both ends for the corners and the
    // neighbouring elements.
    TOverlayRect GetElementRect(TOverlayElement Element, TOverlayEdge Edge, int32_t Size, int32_t Spacing);
    // What the shown rulers and scroll bars leave of a rectangle of the
    // overlay's client (pixels), narrowed in place.
    void NarrowByEdgeElements(double& Left, double& Top, double& Right, double& Bottom) const;
    // Tag 0 for x values, 1 for y values.
    std::string GetUnitString(int32_t Tag, double Value, int32_t Digits) const;
    void GetViewPos(double& X, double& Y) const;
    void SetViewPos(double X, double Y) const;
    void MoveWorld(int32_t OffsetX, int32_t OffsetY) const;
    void InvalidateWorld() const;
    bool GetCursorPos(int32_t& X, int32_t& Y) const;
    void DrawCorner(int32_t X, int32_t Y);
    void DrawCorners();

    // World values and surface pixels through the current world transform.
    double ScreenX(double WorldX) const;
    double ScreenY(double WorldY) const;
    double WorldX(double ScreenX) const;
    double WorldY(double ScreenY) const;

    std::array<int32_t, 6> SubdivisionFactors{0, 1, 5, 10, 25, 50};  // by level, gsTenth..gsMajor
    std::array<TGridSubdivision, 6> MappedSubdivisions{};
    double GridStepX = 0, GridStepY = 0;
    TOverlayRect ClientRect;
    TOverlayRealRect ViewRect;  // Top is the larger y
    int32_t ClientWidth = 0, ClientHeight = 0;
    std::unique_ptr<polyra::vcTImageList> Images;
    polyra::vcTSurface* Surface = nullptr;
    double OriginX = 0, OriginY = 0;
    TOverlayRealRect ProjectRect{1, 0, 0, 0};  // Left > Right: empty
    polyra::vcTVector2 ViewPosition{};
    polyra::vcTVector2 ViewScale{};  // world units per pixel
    TOverlayRect OverlayRect;
    TWorldOverlay2dGetUnitStringProc GetUnitStringProc;
    TWorldOverlay2dGetViewPosProc GetViewPosProc;
    TWorldOverlay2dSetViewPosProc SetViewPosProc;
    TWorldOverlay2dMoveWorldProc MoveWorldProc;
    TWorldOverlay2dInvalidateWorldProc InvalidateWorldProc;
    TWorldOverlay2dGetCursorPosProc GetCursorPosProc;
    TWorldOverlay2dOptions Options;
    std::unique_ptr<TWorldOverlay2dInputManager> InputManager;
    std::unique_ptr<TWorldOverlay2dRulers> Rulers;
    std::unique_ptr<TWorldOverlay2dScrollBars> ScrollBars;
    std::unique_ptr<TWorldOverlay2dGrid> Grid;
    std::unique_ptr<TWorldOverlay2dDimensions> Dimensions;
    double DPIScale = 1;
};

}  // namespace vialtro
