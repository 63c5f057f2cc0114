#include "ui/propgrid/qt_prop_canvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace vialtro {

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
    FPainter.drawText(x, y + m.ascent(), QString::fromStdString(text));
    FPainter.restore();
}

int TQtPropCanvas::TextWidth(const std::string& text)
{
    return QFontMetrics(FPainter.font()).horizontalAdvance(QString::fromStdString(text));
}

}  // namespace vialtro
