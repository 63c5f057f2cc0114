#pragma once
// The pointer of a plan window driven as a user drives it: world points to
// the view's pixels, and moves and clicks sent to the view as mouse events.
#include "engine/qt/polyra_control.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

namespace vialtro::bench {

inline QPoint PlanPixel(TOrizForm& Form, double x, double y)
{
    double px, py;
    Form.Grx()->WorldToPixel(x, y, px, py);
    return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
}

inline void PlanMove(TOrizForm& Form, QPoint p)
{
    QMouseEvent e(QEvent::MouseMove, p, Form.PolyraControl->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(Form.PolyraControl, &e);
}

inline void PlanClick(TOrizForm& Form, QPoint p)
{
    QMouseEvent down(QEvent::MouseButtonPress, p, Form.PolyraControl->mapToGlobal(p), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.PolyraControl, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, p, Form.PolyraControl->mapToGlobal(p), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Form.PolyraControl, &up);
}

}  // namespace vialtro::bench
