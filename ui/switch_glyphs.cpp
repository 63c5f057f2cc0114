/*
 * Paints a switch picture on a transparent image, taking colours and shape from the kind and the
 * state.
 */
#include "ui/switch_glyphs.h"

#include <QImage>
#include <QPainter>

namespace vialtro {

QImage SwitchGlyph(TSwitchGlyph Kind, bool On)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = On ? QColor(40, 40, 40) : QColor(150, 150, 150);
    p.setPen(QPen(ink, 1));
    switch (Kind) {
    case TSwitchGlyph::Light:
        p.setBrush(On ? QColor(255, 214, 0) : QColor(225, 225, 225));
        // The half-pixel edges keep the one-pixel outline sharp: centred on 3.5, it covers 3 to 4.
        p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
        p.setBrush(ink);
        p.drawRect(QRectF(6, 11, 4, 3));
        break;
    case TSwitchGlyph::Pen:
        p.setPen(QPen(On ? QColor(0, 70, 160) : ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        if (On)
            p.drawLine(QPointF(4, 13), QPointF(12, 3));
        else
            p.drawLine(QPointF(2, 12), QPointF(14, 12));
        break;
    case TSwitchGlyph::Print:
        p.setBrush(On ? QColor(255, 255, 255) : QColor(225, 225, 225));
        if (On)
            p.drawRect(QRectF(4.5, 1.5, 7, 6));
        p.setBrush(On ? QColor(90, 90, 90) : QColor(190, 190, 190));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        break;
    }
    // Comes after the switch so that the red stroke lies over the picture.
    if (!On) {
        p.setPen(QPen(QColor(200, 0, 0), 1.5));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
    }
    return image;
}

}  // namespace vialtro
