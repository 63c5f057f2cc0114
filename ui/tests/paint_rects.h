#pragma once
// The rectangles of the paint events a widget gets, for tests that check a
// window repaints only the part of it that changed.
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>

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

}  // namespace vialtro::testing
