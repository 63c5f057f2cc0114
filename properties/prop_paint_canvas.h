#pragma once
// IPropPaintCanvas: a property canvas that can do more than write text:
// fonts, filled rectangles, the system colours, the pixels under a
// rectangle (so that the engine can draw a sample into them) and the
// program's bitmap resources. Editors that draw swatches and samples ask
// for it with dynamic_cast and fall back to text on a plain canvas.
#include "properties/prop_canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

struct TPropFont {
    std::string Name;  // empty: the canvas's own face
    int SizePt = 8;
    bool Bold = false;
    bool operator==(const TPropFont&) const = default;
};

enum class TPropSystemColor : uint8_t { Highlight, ButtonFace, Window };

class IPropPaintCanvas : public IPropCanvas {
public:
    virtual void SetFont(const TPropFont& font) = 0;
    virtual TPropFont Font() const = 0;
    virtual int TextHeight(const std::string& text) = 0;
    // Colours packed 00RRGGBB.
    virtual void FillRect(const TPropRect& rect, uint32_t rgb) = 0;
    virtual uint32_t SystemColor(TPropSystemColor which) const = 0;
    // The pixels of the rectangle, rows from the top, each 0xAARRGGBB;
    // Width * Height entries. WritePixels puts such a block back.
    virtual void ReadPixels(const TPropRect& rect, std::vector<uint32_t>& pixels) = 0;
    virtual void WritePixels(const TPropRect& rect, const std::vector<uint32_t>& pixels) = 0;
    // Draws the program's bitmap of that name with its top-left corner at
    // (x, y); false when there is none. Its width, 0 when there is none.
    virtual bool DrawBitmapResource(const std::string& name, int x, int y) = 0;
    virtual int BitmapResourceWidth(const std::string& name) = 0;
};

}  // namespace vialtro
