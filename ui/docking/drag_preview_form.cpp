#include "ui/docking/drag_preview_form.h"

#include <QPainter>

namespace vialtro {

TDragPreviewForm::TDragPreviewForm(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(192 / 255.0);
    QFont f("DejaVu Sans");
    f.setPixelSize(11);
    setFont(f);
    Image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
}

void TDragPreviewForm::CopyImage(QWidget& SourceForm)
{
    Image = SourceForm.grab().toImage();
    ImageValid = true;
}

void TDragPreviewForm::ClearImage()
{
    ImageValid = false;
    Image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
}

void TDragPreviewForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (ImageValid) {
        p.drawImage(0, 0, Image);
        return;
    }
    p.fillRect(rect(), QColor(192, 192, 192));
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.drawRect(0, 0, width() - 1, height() - 1);
    const QFontMetrics m(font());
    p.drawText((width() - m.horizontalAdvance(DockText)) / 2, (height() - m.height()) / 2 + m.ascent(), DockText);
}

}  // namespace vialtro
