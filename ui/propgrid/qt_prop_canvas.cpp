/*
 * Draws property cells through a QPainter borrowed from the caller: fonts, clipped text, fills,
 * blocks of pixels and named images. Font and text colour are set on the painter and also kept in
 * fields for the getters. FillRect notes its colour because ReadPixels falls back on it where the
 * device's pixels cannot be read. Images come from one table shared by all canvases, so
 * RegisterPropBitmap has to run before a name can be drawn.
 */
#include "ui/propgrid/qt_prop_canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <map>

namespace vialtro {

namespace {

// A function-local static is built on first use, so images can be registered even during static
// initialisation.
std::map<std::string, QImage>& Bitmaps()
{
    static std::map<std::string, QImage> bitmaps;
    return bitmaps;
}

uint32_t Rgb(const QColor& c) { return static_cast<uint32_t>(c.rgb()) & 0xFFFFFF; }

}  // namespace

void RegisterPropBitmap(const std::string& name, const QImage& image) { Bitmaps()[name] = image; }

TQtPropCanvas::TQtPropCanvas(QPainter& painter) : FPainter(painter)
{
    const QFont f = painter.font();
    // pointSize() is -1 for a font sized in pixels; 8 stands in then.
    FBasePointSize = f.pointSize() > 0 ? f.pointSize() : 8;
    FBaseFamily = f.family();
    FFont.SizePt = FBasePointSize;
    FFont.Bold = f.bold();
}

void TQtPropCanvas::SetFontColor(uint32_t rgb)
{
    FColor = rgb;
    FPainter.setPen(QColor::fromRgb(static_cast<QRgb>(rgb)));
}

void TQtPropCanvas::TextRect(const TPropRect& rect, int x, int y, const std::string& text)
{
    const QRect clip(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    FPainter.save();
    FPainter.setClipRect(clip);
    const QFontMetrics m(FPainter.font());
    // y is the top of the text, while drawText wants the baseline, hence the ascent.
    FPainter.drawText(x, y + m.ascent(), QString::fromStdString(text));
    FPainter.restore();
}

int TQtPropCanvas::TextWidth(const std::string& text)
{
    return QFontMetrics(FPainter.font()).horizontalAdvance(QString::fromStdString(text));
}

void TQtPropCanvas::SetFont(const TPropFont& font)
{
    // Kept as requested: Font() returns the empty name or zero size, not the fallback put on the
    // painter.
    FFont = font;
    QFont f = FPainter.font();
    f.setFamily(font.Name.empty() ? FBaseFamily : QString::fromStdString(font.Name));
    f.setPointSize(font.SizePt > 0 ? font.SizePt : FBasePointSize);
    f.setBold(font.Bold);
    FPainter.setFont(f);
}

int TQtPropCanvas::TextHeight(const std::string&) { return QFontMetrics(FPainter.font()).height(); }

void TQtPropCanvas::FillRect(const TPropRect& rect, uint32_t rgb)
{
    // Right and Bottom are exclusive: Left 10 and Right 30 fill 20 columns.
    FPainter.fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                      QColor::fromRgb(static_cast<QRgb>(rgb)));
    FFilled = true;
    FLastFill = rgb & 0xFFFFFF;
}

uint32_t TQtPropCanvas::SystemColor(TPropSystemColor which) const
{
    const QPalette pal = QApplication::palette();
    switch (which) {
    case TPropSystemColor::Highlight: return Rgb(pal.color(QPalette::Highlight));
    case TPropSystemColor::ButtonFace: return Rgb(pal.color(QPalette::Button));
    case TPropSystemColor::Window: return Rgb(pal.color(QPalette::Base));
    }
    return 0xFFFFFF;
}

void TQtPropCanvas::ReadPixels(const TPropRect& rect, std::vector<uint32_t>& pixels)
{
    const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
    pixels.assign(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), 0);
    QPaintDevice* device = FPainter.device();
    const QPoint origin = FPainter.deviceTransform().map(QPoint(rect.Left, rect.Top));
    // Image pixels match the rectangle one to one only without scaling or rotation; the transform
    // types are ordered, so this admits none and translation.
    const bool translated = FPainter.deviceTransform().type() <= QTransform::TxTranslate;
    if (device && device->devType() == QInternal::Image && translated) {
        const auto* image = static_cast<const QImage*>(device);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QPoint p(origin.x() + x, origin.y() + y);
                // Rows follow each other without padding: at width 4, x 1 of row 2 is entry 9.
                // Points outside the image read as opaque white.
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    image->rect().contains(p) ? image->pixel(p) | 0xFF000000u : 0xFFFFFFFFu;
            }
        return;
    }
    const uint32_t back = FFilled ? FLastFill : Rgb(FPainter.background().color());
    std::fill(pixels.begin(), pixels.end(), 0xFF000000u | back);
}

void TQtPropCanvas::WritePixels(const TPropRect& rect, const std::vector<uint32_t>& pixels)
{
    const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
    // The image below reads w * h entries straight from the vector, so a shorter one is refused.
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h))
        return;
    // Wraps the vector's memory without copying; it is drawn before the vector can go away.
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), w, h, w * 4, QImage::Format_RGB32);
    FPainter.drawImage(rect.Left, rect.Top, image);
}

bool TQtPropCanvas::DrawBitmapResource(const std::string& name, int x, int y)
{
    const auto it = Bitmaps().find(name);
    if (it == Bitmaps().end())
        return false;
    FPainter.drawImage(x, y, it->second);
    return true;
}

int TQtPropCanvas::BitmapResourceWidth(const std::string& name)
{
    const auto it = Bitmaps().find(name);
    return it == Bitmaps().end() ? 0 : it->second.width();
}

}  // namespace vialtro
