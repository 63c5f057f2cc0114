/*
 * Shows a list of section definitions as grid rows and carries edits back into them. FillFromList
 * ties each row to its definition through the row object, and the edit, check and delete methods
 * find the definition again through Definition. List and grid therefore have to change together.
 * Row 0 holds the titles, so list index 0 stands in row 1.
 */
#include "sections/ui/my_grid_extra.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "sections/dxf_sections.h"

#include <algorithm>

namespace vialtro {

TMyGridExtra::TMyGridExtra(QWidget* AOwner) : TGridExtra(AOwner)
{
    SetColCount(3);
    ColKind = {geCellKind::geString, geCellKind::geString, geCellKind::geReal};
    ColRW = {false, true, true};
    SetCells(1, 0, TranslateText("Όνομα"));
    SetCells(2, 0, TranslateText("Χ.Θ."));
}

TDiatFromDxf* TMyGridExtra::Definition(int32_t aRow) const
{
    if (aRow < 1 || aRow >= RowCount())
        return nullptr;
    return static_cast<TDiatFromDxf*>(RowObject(aRow));
}

void TMyGridExtra::FillFromList()
{
    const int32_t n = DiatList ? static_cast<int32_t>(DiatList->size()) : 0;
    // Without definitions one row shows, empty.
    if (n == 0) {
        ClearGridRows();
        // With a null row object Definition returns null, so mUpdateData writes nothing for the
        // blank row.
        SetRowObject(1, nullptr);
        return;
    }
    SetRowCount(n + 1);
    for (int32_t r = 0; r < n; ++r) {
        TDiatFromDxf* d = (*DiatList)[static_cast<size_t>(r)].get();
        SetRowObject(r + 1, d);
        SetCell(1, r + 1, d->TargetName);
        SetCell(2, r + 1, d->TargetKmPos);
    }
}

void TMyGridExtra::mUpdateData(int32_t aRow)
{
    if (TDiatFromDxf* d = Definition(aRow)) {
        d->TargetName = GetCellS(1, aRow);
        d->TargetKmPos = GetCellR(2, aRow);
    }
}

bool TMyGridExtra::isCellValid(int32_t ACol, int32_t ARow)
{
    if (!TGridExtra::isCellValid(ACol, ARow))
        return false;
    // Only the chainage in column 2 is compared with the list; other columns need just the base
    // check.
    if (ACol != 2 || !DiatList)
        return true;
    std::vector<TDiatFromDxf*> defs;
    for (const auto& d : *DiatList)
        defs.push_back(d.get());
    std::string message;
    if (!DxfKmPosFree(defs, Definition(ARow), GetCellR(2, ARow), message)) {
        ShowMessageBoxEx(message, TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return false;
    }
    return true;
}

bool TMyGridExtra::mInsertRow(int32_t) { return false; }

void TMyGridExtra::mDeleteRow(int32_t aRow)
{
    if (!EditCells || !EnableInsDel())
        return;
    TDiatFromDxf* d = Definition(aRow);
    if (d && DiatList) {
        const auto it = std::find_if(DiatList->begin(), DiatList->end(), [d](const auto& p) { return p.get() == d; });
        // The row lets go of its pointer before erase destroys the definition, so it never points
        // to a freed object.
        SetRowObject(aRow, nullptr);
        if (it != DiatList->end())
            DiatList->erase(it);
    }
    TGridExtra::mDeleteRow(aRow);
}

}  // namespace vialtro
