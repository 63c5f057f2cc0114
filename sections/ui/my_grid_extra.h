#pragma once
// The grid of the DXF sections import that lists the section definitions
// made so far, one a row: the row's definition is its row object, column 1
// its target name and column 2 its target chainage. No two definitions may
// share a chainage; deleting a row frees its definition; rows are not
// inserted by hand.
#include "ui/controls/grid_extra.h"

#include <memory>
#include <vector>

namespace vialtro {

class TDiatFromDxf;

class TMyGridExtra : public TGridExtra {
public:
    explicit TMyGridExtra(QWidget* AOwner);

    // The dialog's definitions; not owned by the grid.
    std::vector<std::unique_ptr<TDiatFromDxf>>* DiatList = nullptr;

    // The rows from the definitions, in list order.
    void FillFromList();

    void mUpdateData(int32_t aRow) override;
    bool isCellValid(int32_t ACol, int32_t ARow) override;
    bool mInsertRow(int32_t aRow) override;
    void mDeleteRow(int32_t aRow) override;

private:
    TDiatFromDxf* Definition(int32_t aRow) const;
};

}  // namespace vialtro
