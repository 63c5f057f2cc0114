#pragma once
// Surfaces put onto the current context's surface (the frame buffer) within
// a clip rectangle, and a rectangle tiled with copies of one surface (the
// paper background of the 2D views, the software 3D panels and the start
// page). Rectangles hold inclusive pixel corners P1 and P2.
#include "engine/vector_types.h"

#include <cstdint>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

// False when Clip is empty or does not overlap R (R unchanged); else R is
// cut to Clip and the result is true.
bool ClipRectangle(const polyra::vcTRectanglei& Clip, polyra::vcTRectanglei& R);
// The part of Surface placed at (X, Y) that lies inside Clip, at the same
// place of the frame buffer: copied with Copy, else laid over by its alpha
// through the current surface combiner. Nothing when they do not overlap.
void BlitSurfaceClipped(int32_t X, int32_t Y, const polyra::vcTSurface& Surface, const polyra::vcTRectanglei& Clip,
                        bool Copy);
// Fills (X, Y, Width, Height) of the frame buffer with copies of Tile, the
// columns from X + OffsetX and the rows from Y + OffsetY, clipped to the
// rectangle.
void TileSurface(int32_t X, int32_t Y, int32_t Width, int32_t Height, const polyra::vcTSurface& Tile,
                 int32_t OffsetX, int32_t OffsetY);

}  // namespace vialtro
