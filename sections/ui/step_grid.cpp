/*
 * Refuses new rows at MaxRows, where zero or less means no limit, and calls OnKeyDown before the
 * grid.
 */
#include "sections/ui/step_grid.h"

#include <QKeyEvent>

namespace vialtro {

bool TStepGrid::mInsertRow(int32_t aRow)
{
    if (MaxRows > 0 && RowCount() >= MaxRows)
        return false;
    return TGridExtra::mInsertRow(aRow);
}

void TStepGrid::keyPressEvent(QKeyEvent* E)
{
    if (OnKeyDown)
        OnKeyDown(E);
    TGridExtra::keyPressEvent(E);
}

}  // namespace vialtro
