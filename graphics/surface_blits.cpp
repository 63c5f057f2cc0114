/*
 * Cuts a surface's destination rectangle to a clip and blits only the part that remains, which
 * tiling repeats for each tile with the target area as the clip.
 */
#include "graphics/surface_blits.h"

#include "engine/surface.h"

#include <algorithm>

namespace vialtro {

using polyra::vcTRectanglei;
using polyra::vcTSurface;

bool ClipRectangle(const vcTRectanglei& Clip, vcTRectanglei& R)
{
    if (Clip.P2.X < Clip.P1.X || Clip.P2.Y < Clip.P1.Y)
        return false;
    // Corners are inclusive, so rectangles that share a single column or row still meet.
    if (Clip.P2.X < R.P1.X || R.P2.X < Clip.P1.X || Clip.P2.Y < R.P1.Y || R.P2.Y < Clip.P1.Y)
        return false;
    R.P1.X = std::max(R.P1.X, Clip.P1.X);
    R.P1.Y = std::max(R.P1.Y, Clip.P1.Y);
    R.P2.X = std::min(R.P2.X, Clip.P2.X);
    R.P2.Y = std::min(R.P2.Y, Clip.P2.Y);
    return true;
}

void BlitSurfaceClipped(int32_t X, int32_t Y, const vcTSurface& Surface, const vcTRectanglei& Clip, bool Copy)
{
    vcTRectanglei r{};
    r.P1 = {X, Y};
    r.P2 = {X + Surface.Width - 1, Y + Surface.Height - 1};
    if (!ClipRectangle(Clip, r))
        return;
    // A surface 10 wide at X = -3 under a clip from 0 to 4 gives sx = 3 and w = 5: the columns cut
    // off at the left are skipped in the source too.
    const int32_t sx = r.P1.X - X, sy = r.P1.Y - Y, w = r.P2.X - r.P1.X + 1, h = r.P2.Y - r.P1.Y + 1;
    if (Copy)
        Surface.CopyToFrameBuffer(sx, sy, w, h, r.P1.X, r.P1.Y);
    else
        Surface.ApplyToFrameBuffer(sx, sy, w, h, r.P1.X, r.P1.Y);
}

void TileSurface(int32_t X, int32_t Y, int32_t Width, int32_t Height, const vcTSurface& Tile, int32_t OffsetX,
                 int32_t OffsetY)
{
    // With a size of zero or less the loops below would not advance.
    if (Tile.Width <= 0 || Tile.Height <= 0)
        return;
    vcTRectanglei clip{};
    clip.P1 = {X, Y};
    clip.P2 = {X + Width - 1, Y + Height - 1};
    for (int32_t ty = Y + OffsetY; ty < Y + Height; ty += Tile.Height)
        for (int32_t tx = X + OffsetX; tx < X + Width; tx += Tile.Width)
            BlitSurfaceClipped(tx, ty, Tile, clip, true);
}

}  // namespace vialtro
