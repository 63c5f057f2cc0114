/*
 * Holds a copy of a canvas rectangle, changes it in memory and writes it back in one call. Drawing
 * reaches the canvas only through Flush, and the canvas is kept by reference, so it must outlive
 * the block. Every write is clipped to the block, directly or through SetPixel.
 */
#include "properties/pixel_block.h"

#include "properties/prop_paint_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace vialtro {

TPixelBlock::TPixelBlock(IPropPaintCanvas& canvas, const TPropRect& rect) : FCanvas(canvas), FRect(rect)
{
    // A width or height of zero or less collapses both, so the bounds tests reject every pixel and
    // Flush finds nothing to write.
    if (Width() <= 0 || Height() <= 0) {
        FRect.Right = FRect.Left;
        FRect.Bottom = FRect.Top;
        return;
    }
    FCanvas.ReadPixels(FRect, FPixels);
    // Guarantees one entry per pixel for the indexing below; entries that ReadPixels did not
    // supply become opaque white.
    FPixels.resize(static_cast<size_t>(Width()) * static_cast<size_t>(Height()), 0xFFFFFFFFu);
}

void TPixelBlock::Flush()
{
    if (!FPixels.empty())
        FCanvas.WritePixels(FRect, FPixels);
}

void TPixelBlock::SetPixel(int x, int y, uint32_t rgb)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    FPixels[static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)] = 0xFF000000u | rgb;
}

uint32_t TPixelBlock::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    return FPixels[static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)] & 0xFFFFFF;
}

// Fill(-3, 0, 5, 2, rgb) colours columns 0 to 4 of the first two rows.
void TPixelBlock::Fill(int x1, int y1, int x2, int y2, uint32_t rgb)
{
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, Width());
    y2 = std::min(y2, Height());
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            FPixels[static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)] =
                0xFF000000u | rgb;
}

void TPixelBlock::Frame(int x1, int y1, int x2, int y2, uint32_t rgb)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    Line(x1, y1, x2 - 1, y1, rgb);
    Line(x1, y2 - 1, x2 - 1, y2 - 1, rgb);
    Line(x1, y1, x1, y2 - 1, rgb);
    Line(x2 - 1, y1, x2 - 1, y2 - 1, rgb);
}

// Integer Bresenham line: err tells which axis steps next, and both may step at once. From (0,0)
// to (3,1) it sets (0,0), (1,0), (2,1) and (3,1).
void TPixelBlock::Line(int x1, int y1, int x2, int y2, uint32_t rgb)
{
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        SetPixel(x1, y1, rgb);
        if (x1 == x2 && y1 == y2)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

}  // namespace vialtro
