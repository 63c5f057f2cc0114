#pragma once
// Clipped transfers of a surface onto the current context's frame buffer:
// the paper background of the 2D views and of the start page, thumbnails,
// shadows. Rectangles hold inclusive pixel corners P1 and P2.
#include "engine/vector_types.h"

#include <cstdint>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

// False when Clip is empty or does not meet R (R unchanged); else every side
// of R moved inside Clip and true.
bool ClipRectangle(const polyra::vcTRectanglei& Clip, polyra::vcTRectanglei& R);

// The surface with its top-left corner at (X, Y), limited to Clip: copied
// when Copy, else drawn through the current surface combiner (by its alpha).
void BlitSurfaceClipped(int32_t X, int32_t Y, const polyra::vcTSurface& Surface, const polyra::vcTRectanglei& Clip,
                        bool Copy);

// Copies of the tile over (X, Y, Width, Height), the first column and row
// starting at (X + OffsetX, Y + OffsetY) and clipped to the rectangle.
void TileSurface(int32_t X, int32_t Y, int32_t Width, int32_t Height, const polyra::vcTSurface& Tile,
                 int32_t OffsetX, int32_t OffsetY);

}  // namespace vialtro
