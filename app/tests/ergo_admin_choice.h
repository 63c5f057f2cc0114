#pragma once
// The road set of that id chosen in the list of Project > Management, as
// the user clicks it there (the others deselected).
#include "app/ergo_admin_form.h"
#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdint>
#include <functional>

namespace vialtro::testing {

inline void ChooseRoadSetInManager(TErgoAdminForm& Dialog, int32_t Id)
{
    Dialog.ListView->clearSelection();
    for (int i = 0; i < Dialog.ListView->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = Dialog.ListView->topLevelItem(i); item->data(0, Qt::UserRole).toInt() == Id) {
            Dialog.ListView->setCurrentItem(item);
            item->setSelected(true);
        }
}

// Project > Management from the main window, the road set of that id
// chosen in its list and In done in the dialog, then its OK; false when
// the dialog did not open.
inline bool InTheRoadsManager(TMainForm& Form, int32_t Id, const std::function<void(TErgoAdminForm&)>& In)
{
    const auto serve = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QPointer<TErgoAdminForm> dialog = dynamic_cast<TErgoAdminForm*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        ChooseRoadSetInManager(*dialog, Id);
        In(*dialog);
        serve();
        if (dialog)
            dialog->btnOk->click();
    });
    Form.Action("mi_ErgoAdmin")->trigger();
    serve();
    return seen;
}

}  // namespace vialtro::testing
