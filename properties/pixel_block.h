#pragma once
// TPixelBlock: the pixels of a canvas rectangle read into memory, drawn on
// pixel by pixel (fills, outlines, one-pixel lines) and written back; the
// swatches and bars of the typed editors.
#include "properties/prop_canvas.h"

#include <cstdint>
#include <vector>

namespace vialtro {

class IPropPaintCanvas;

class TPixelBlock {
public:
    TPixelBlock(IPropPaintCanvas& canvas, const TPropRect& rect);
    // Writes the pixels back.
    void Flush();

    int Width() const { return FRect.Right - FRect.Left; }
    int Height() const { return FRect.Bottom - FRect.Top; }
    // Coordinates relative to the block; nothing outside it. Colours 00RRGGBB.
    void SetPixel(int x, int y, uint32_t rgb);
    uint32_t Pixel(int x, int y) const;
    // x1..x2-1, y1..y2-1.
    void Fill(int x1, int y1, int x2, int y2, uint32_t rgb);
    void Frame(int x1, int y1, int x2, int y2, uint32_t rgb);
    // Both ends drawn.
    void Line(int x1, int y1, int x2, int y2, uint32_t rgb);

private:
    IPropPaintCanvas& FCanvas;
    TPropRect FRect;
    std::vector<uint32_t> FPixels;
};

}  // namespace vialtro
