#pragma once
// What the hint boxes of a 3D view need of the objects they explain: where a
// hint points (a screen point, or a world point the view projects) and the
// bound handler that draws a hint's custom content. The hint system stores
// and calls these; the objects only fill them in.
#include "engine/vector_types.h"

#include <functional>

namespace vialtro {

class THintLayoutCell;

struct THintPosition {
    // True: Viewport holds the screen point; false: World is projected.
    bool Transformed = false;
    polyra::vcTVector3 World{};
    polyra::vcTVector2i Viewport{};
};

// Draws the custom content of a hint cell, in software or through OpenGL.
using THintOnCustomDrawEvent = std::function<void(void* AGrx, THintLayoutCell* ACell, bool Software)>;

}  // namespace vialtro
