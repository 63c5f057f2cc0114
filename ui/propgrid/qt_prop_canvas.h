#pragma once
// TQtPropCanvas: the property canvas over a QPainter. Its pixels are the
// painter's image where it paints on one; on another device the rectangle
// reads as the colour last filled (the cell's background), else the
// painter's background. Bitmap resources are those registered by name.
#include "properties/prop_paint_canvas.h"

#include <string>
#include <QString>

class QImage;
class QPainter;

namespace vialtro {

class TQtPropCanvas : public IPropPaintCanvas {
public:
    explicit TQtPropCanvas(QPainter& painter);
    void SetFontColor(uint32_t rgb) override;
    uint32_t FontColor() const override { return FColor; }
    void TextRect(const TPropRect& rect, int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;

    void SetFont(const TPropFont& font) override;
    TPropFont Font() const override { return FFont; }
    int TextHeight(const std::string& text) override;
    void FillRect(const TPropRect& rect, uint32_t rgb) override;
    uint32_t SystemColor(TPropSystemColor which) const override;
    void ReadPixels(const TPropRect& rect, std::vector<uint32_t>& pixels) override;
    void WritePixels(const TPropRect& rect, const std::vector<uint32_t>& pixels) override;
    bool DrawBitmapResource(const std::string& name, int x, int y) override;
    int BitmapResourceWidth(const std::string& name) override;

private:
    QPainter& FPainter;
    uint32_t FColor = 0;
    TPropFont FFont;
    int FBasePointSize = 8;
    // The painter's face when the canvas was made: a font without a name
    // goes back to it.
    QString FBaseFamily;
    bool FFilled = false;
    uint32_t FLastFill = 0xFFFFFF;
};

// The program's bitmaps that glyph rows draw, by resource name.
void RegisterPropBitmap(const std::string& name, const QImage& image);

}  // namespace vialtro
