#pragma once
// A right click on the plan's view at a pixel opens the plan's pop-up menu
// there, as the user sees it, and its entry Id is chosen when the menu
// offers it (searched through its submenus). True when it was offered.
#include "engine/qt/polyra_control.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <functional>

namespace vialtro::testing {

// The plan shown 400 m wide around a world point, drawing and terrain
// locked (Alt+1, Alt+2, once: Locked says whether they are) so that a
// click finds the road or the junction there. The plan's control.
inline QWidget* ShowPlanAround(TOrizForm& Plan, double X, double Y, bool& Locked)
{
    QWidget* control = Plan.PolyraControl;
    Plan.Grx()->SetExtents(X - 200, X + 200, Y - 200, Y + 200);
    control->repaint();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    if (!Locked) {
        QTest::keyClick(control, Qt::Key_1, Qt::AltModifier);
        QTest::keyClick(control, Qt::Key_2, Qt::AltModifier);
        Locked = true;
    }
    return control;
}

inline bool ChoosePlanPopupEntry(TOrizForm& Plan, const QPoint& At, int Id)
{
    bool offered = false;
    Plan.OnContextMenu = [&](double x, double y) {
        Plan.BuildOrizPopupMenu(x, y);
        const std::function<void(QMenu&)> find = [&](QMenu& menu) {
            for (QAction* a : menu.actions())
                if (QMenu* sub = a->menu())
                    find(*sub);
                else
                    offered = offered || a->property("vialtroTag").toInt() == Id;
        };
        find(*Plan.Generalpopup);
        if (offered)
            Plan.PopupClicked(nullptr, Id, x, y);
    };
    QWidget* control = Plan.PolyraControl;
    QTest::mouseMove(control, At);
    QTest::mouseClick(control, Qt::RightButton, {}, At);
    QApplication::processEvents();
    Plan.OnContextMenu = nullptr;
    return offered;
}

}  // namespace vialtro::testing
