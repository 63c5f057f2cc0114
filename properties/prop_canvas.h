#pragma once
// The canvas a property draws its name, value or list entry on. The
// inspector window implements it over its painter; tests record the calls.
#include <cstdint>
#include <string>

namespace vialtro {

struct TPropRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class IPropCanvas {
public:
    virtual ~IPropCanvas() = default;
    // Colour packed 00RRGGBB.
    virtual void SetFontColor(uint32_t rgb) = 0;
    virtual uint32_t FontColor() const = 0;
    // Writes text at (x, y), clipped to the rectangle.
    virtual void TextRect(const TPropRect& rect, int x, int y, const std::string& text) = 0;
    virtual int TextWidth(const std::string& text) = 0;
};

}  // namespace vialtro
