#pragma once
// What tests of a window that repaints only the part of it that changed look
// at: the rectangles of the paint events a widget gets, and what the screen
// shows of the widget (not what the widget would draw when grabbed).
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace vialtro::testing {

class TPaintRects : public QObject {
public:
    std::vector<QRect> Rects;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            Rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
};

inline QImage ShownImage(QWidget& Control)
{
    QScreen* screen = Control.screen();
    const QPoint at = Control.mapTo(Control.window(), QPoint(0, 0));
    return screen->grabWindow(Control.window()->winId(), at.x(), at.y(), Control.width(), Control.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace vialtro::testing
