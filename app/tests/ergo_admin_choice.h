#pragma once
// The road set of that id chosen in the list of Project > Management, as
// the user clicks it there (the others deselected).
#include "app/ergo_admin_form.h"

#include <QTreeWidget>

#include <cstdint>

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

}  // namespace vialtro::testing
