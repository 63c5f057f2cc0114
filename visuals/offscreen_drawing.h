#pragma once
// Helpers of the pictures drawn off screen with the engine: a surface's
// viewport made current with one world unit per target pixel (origin top
// left, y down), optionally super-sampled, and a guard that saves state
// groups. Both restore what they changed when they go out of scope.
#include <cstdint>
#include <string>

namespace polyra {
class vcTViewport;
class vcTSurface;
}

namespace vialtro {

class TOffscreenDrawing {
public:
    // Width and Height are the viewport's pixels; Factor the number of them
    // per world unit (the super-sampling factor), Font the text font.
    TOffscreenDrawing(polyra::vcTViewport* Viewport, int32_t Width, int32_t Height, int32_t Factor,
                      const std::string& Font);
    ~TOffscreenDrawing();
    TOffscreenDrawing(const TOffscreenDrawing&) = delete;
    TOffscreenDrawing& operator=(const TOffscreenDrawing&) = delete;
};

// Saves the groups of Mask and always the polygon group, so that no
// gradient of the drawing stays in the caller's state.
class TSavedDrawingState {
public:
    explicit TSavedDrawingState(uint32_t Mask);
    ~TSavedDrawingState();
    TSavedDrawingState(const TSavedDrawingState&) = delete;
    TSavedDrawingState& operator=(const TSavedDrawingState&) = delete;
};

// Blends a surface by its alpha into the current viewport's surface at
// (X, Y) from the viewport's corner; nothing without a surface or viewport.
void BlendOnViewport(const polyra::vcTSurface* Piece, int32_t X, int32_t Y);

}  // namespace vialtro
