#pragma once
// TQtPropCanvas: the property canvas over a QPainter.
#include "properties/prop_canvas.h"

class QPainter;

namespace vialtro {

class TQtPropCanvas : public IPropCanvas {
public:
    explicit TQtPropCanvas(QPainter& painter) : FPainter(painter) {}
    void SetFontColor(uint32_t rgb) override;
    uint32_t FontColor() const override { return FColor; }
    void TextRect(const TPropRect& rect, int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;

private:
    QPainter& FPainter;
    uint32_t FColor = 0;
};

}  // namespace vialtro
