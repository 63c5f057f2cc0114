#pragma once
// The small tables of slope steps: a typed grid that holds at most MaxRows
// rows (title row included) and lets its dialog see every key first.
#include "ui/controls/grid_extra.h"

#include <functional>

class QKeyEvent;

namespace vialtro {

class TStepGrid : public TGridExtra {
    Q_OBJECT
public:
    using TGridExtra::TGridExtra;
    // Called before the grid's own handling of a key.
    std::function<void(QKeyEvent*)> OnKeyDown;
    // No row beyond MaxRows (when it is set).
    bool mInsertRow(int32_t aRow) override;

protected:
    void keyPressEvent(QKeyEvent* E) override;
};

}  // namespace vialtro
