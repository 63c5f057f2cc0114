#pragma once
// A right click on the plan's view at a pixel opens the plan's pop-up menu
// there, as the user sees it, and its entry Id is chosen when the menu
// offers it (searched through its submenus). True when it was offered.
#include "engine/qt/polyra_control.h"
#include "plan/ui/oriz_form.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <functional>

namespace vialtro::testing {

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
