/*
 * Draws the small button glyphs once, on the first request, and from then on hands out references
 * to the cached images. PropertyButtonImage covers indices 0 to 10 from a table and answers all
 * others with one shared blank image.
 */
#include "ui/propgrid/property_button_images.h"

#include <QImage>
#include <QPainter>

#include <array>

namespace vialtro {

namespace {

// The background stays transparent and the shape opaque, so that a tinting painter can recolour
// the shape alone.
QImage MakeGlyph(int index)
{
    QImage image(PropertyButtonSize, PropertyButtonSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    const auto triangle = [&p](QPoint a, QPoint b, QPoint c) {
        const QPoint corners[3] = {a, b, c};
        p.drawPolygon(corners, 3);
    };
    switch (index) {
    case 0:  // close: a cross
        // Each stroke is drawn twice, one pixel apart, which makes it two pixels wide.
        p.drawLine(4, 4, 11, 11);
        p.drawLine(5, 4, 12, 11);
        p.drawLine(11, 4, 4, 11);
        p.drawLine(12, 4, 5, 11);
        break;
    case 1:  // fold: a triangle pointing up
        triangle({4, 10}, {12, 10}, {8, 6});
        break;
    case 2:  // unfold: a triangle pointing down
        triangle({4, 6}, {12, 6}, {8, 10});
        break;
    case 3:  // previous
        triangle({10, 4}, {10, 12}, {6, 8});
        break;
    case 4:  // next
        triangle({6, 4}, {6, 12}, {10, 8});
        break;
    case 7:  // single pointer right
        triangle({6, 4}, {6, 12}, {10, 8});
        break;
    case 8:  // single pointer left
        triangle({10, 4}, {10, 12}, {6, 8});
        break;
    case 9:  // double pointer right
        triangle({3, 4}, {3, 12}, {7, 8});
        triangle({8, 4}, {8, 12}, {12, 8});
        break;
    case 10:  // double pointer left
        triangle({7, 4}, {7, 12}, {3, 8});
        triangle({12, 4}, {12, 12}, {8, 8});
        break;
    // Indices 5 and 6 end here, as does the -1 used for the blank image.
    default:
        break;
    }
    return image;
}

}  // namespace

const QImage& PropertyButtonImage(int index)
{
    // Local statics are built on the first call and live until the program ends, so callers may
    // keep the reference.
    static const std::array<QImage, 11> glyphs = [] {
        std::array<QImage, 11> g;
        for (int i = 0; i < 11; ++i)
            g[static_cast<size_t>(i)] = MakeGlyph(i);
        return g;
    }();
    static const QImage empty = MakeGlyph(-1);
    return index >= 0 && index < 11 ? glyphs[static_cast<size_t>(index)] : empty;
}

}  // namespace vialtro
