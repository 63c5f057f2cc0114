/*
 * Draws surfaces to the frame buffer cut to a clip rectangle, singly or repeated as tiles.
 * Rectangles include their P2 pixel, hence the + 1 and - 1 in the sizes. TileSurface passes each
 * tile to BlitSurfaceClipped, which relies on ClipRectangle.
 */
#include "visuals/surface_blits.h"

#include "engine/surface.h"

#include <algorithm>

namespace vialtro {

using namespace polyra;

namespace {

vcTRectanglei Rect(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2)
{
    // Sums are formed in 64 bits and limited here, so an extreme position cannot wrap round.
    auto c = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    vcTRectanglei r;
    r.P1 = vcTVector2i{{{c(X1), c(Y1)}}};
    r.P2 = vcTVector2i{{{c(X2), c(Y2)}}};
    return r;
}

}  // namespace

bool ClipRectangle(const vcTRectanglei& Clip, vcTRectanglei& R)
{
    if (Clip.P2.X < Clip.P1.X || Clip.P2.Y < Clip.P1.Y)
        return false;
    // Sharing a single edge pixel counts as overlap; R is unchanged when the result is false.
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
    vcTRectanglei r = Rect(X, Y, int64_t(X) + Surface.Width - 1, int64_t(Y) + Surface.Height - 1);
    if (!ClipRectangle(Clip, r))
        return;
    // For X = -5 and a clip from 0, drawing starts at source column 5.
    const int32_t sx = r.P1.X - X, sy = r.P1.Y - Y;
    const int32_t w = r.P2.X - r.P1.X + 1, h = r.P2.Y - r.P1.Y + 1;
    if (Copy)
        Surface.CopyToFrameBuffer(sx, sy, w, h, r.P1.X, r.P1.Y);
    else
        Surface.ApplyToFrameBuffer(sx, sy, w, h, r.P1.X, r.P1.Y);
}

void TileSurface(int32_t X, int32_t Y, int32_t Width, int32_t Height, const vcTSurface& Tile, int32_t OffsetX,
                 int32_t OffsetY)
{
    if (Width <= 0 || Height <= 0)
        return;
    const vcTRectanglei clip = Rect(X, Y, int64_t(X) + Width - 1, int64_t(Y) + Height - 1);
    const int64_t right = int64_t(X) + Width, bottom = int64_t(Y) + Height;
    // Tiles run right and down from the offset, so an offset of 0 or less covers the whole area;
    // Tile's size is the step and must be positive.
    for (int64_t ty = int64_t(Y) + OffsetY; ty < bottom; ty += Tile.Height)
        for (int64_t tx = int64_t(X) + OffsetX; tx < right; tx += Tile.Width)
            if (tx + Tile.Width > X && ty + Tile.Height > Y)
                BlitSurfaceClipped(int32_t(tx), int32_t(ty), Tile, clip, true);
}

}  // namespace vialtro
