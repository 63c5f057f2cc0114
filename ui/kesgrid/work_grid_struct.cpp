// The sheet's structure: inserting and deleting columns, rows and cells,
// whole-column, whole-row and whole-sheet selections, the fixed columns and
// rows, and the commands of the context menu.
#include "ui/kesgrid/prop_form.h"
#include "ui/kesgrid/work_grid.h"

#include "core/message_box.h"
#include "core/translate.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>

namespace vialtro::kesgrid {

namespace {

// An undo block of the grid's list, when the grid records undo.
class TUndoBlock {
public:
    // FUndo stays null when the grid keeps no undo list, and both ends of the block then do
    // nothing.
    TUndoBlock(TCells& cells, const char* title) : FUndo(cells.Undo())
    {
        if (FUndo)
            FUndo->BeginUndo(TranslateText(title));
    }
    // Closing in the destructor covers the early returns too: a command that leaves halfway still
    // ends the block it began.
    ~TUndoBlock()
    {
        if (FUndo)
            FUndo->EndUndo();
    }
    // A copy would call EndUndo a second time for a single BeginUndo, so copying is ruled out.
    TUndoBlock(const TUndoBlock&) = delete;
    TUndoBlock& operator=(const TUndoBlock&) = delete;

private:
    TGridUndo* FUndo;
};

}  // namespace

// -------------------------------------------------------------- operations

void TWorkGrid::InsertColumns(int32_t aCol, int32_t aCount)
{
    if (aCount <= 0 || aCol < 0)
        return;
    TUndoBlock block(*FCells, "Εισαγωγή στηλών");
    const int32_t oldCount = ColCount();
    // The grid grows before anything moves, because the shifted cells need columns to land in.
    SetColCount(oldCount + aCount);
    // A column at or beyond the old end only appends empty columns.
    if (aCol < oldCount && RowCount() > 0) {
        // FCB_Value carries the signed distance for the ShiftCells call that follows: positive for
        // an insertion, negative for a deletion. Rows and columns share the field, so it has to be
        // set anew before each shift.
        FCB_Value = aCount;
        // The rectangle runs backwards, from the old last column down to aCol. Inserting 2 columns
        // at 1 in a grid of 5 passes 4 to 1: column 4 goes to 6, then 3 to 5, 2 to 4 and 1 to 3.
        // Started from the near end, column 1 would overwrite column 3 before that one had moved.
        ShiftCells({oldCount - 1, 0, aCol, RowCount() - 1}, true);
        // ColCount() is already the new count here, so this covers just the moved cells, columns 3
        // to 6 in the example of 5 columns plus 2.
        FCells->ResolveBorders({aCol + aCount, 0, ColCount() - 1, RowCount() - 1}, true, true, true, true);
    }
    viewport()->update();
}

void TWorkGrid::InsertRows(int32_t aRow, int32_t aCount)
{
    if (aCount <= 0 || aRow < 0)
        return;
    TUndoBlock block(*FCells, "Εισαγωγή γραμμών");
    const int32_t oldCount = RowCount();
    SetRowCount(oldCount + aCount);
    if (aRow < oldCount && ColCount() > 0) {
        FCB_Value = aCount;
        // Top and bottom are swapped here for the same reason as left and right in InsertColumns:
        // the lowest row has to move first. The false argument selects a shift along rows.
        ShiftCells({0, oldCount - 1, ColCount() - 1, aRow}, false);
        FCells->ResolveBorders({0, aRow + aCount, ColCount() - 1, RowCount() - 1}, true, true, true, true);
    }
    viewport()->update();
}

void TWorkGrid::DeleteColumns(int32_t aCol, int32_t aCount)
{
    if (aCol < 0 || aCol >= ColCount())
        return;
    // A count that runs past the end is cut to the columns that exist: 4 columns from column 3 in
    // a grid of 5 become 2. Zero and negative counts pass through and are caught by the next test.
    aCount = std::min(aCount, ColCount() - aCol);
    if (aCount <= 0)
        return;
    TUndoBlock block(*FCells, "Διαγραφή στηλών");
    const int32_t rows = RowCount();
    if (rows > 0) {
        FCells->ForEachCell({aCol, 0, aCol + aCount - 1, rows - 1}, [](TCellData& cell) { cell.UDelete(); });
        // When the deleted columns reach the right edge nothing remains to be moved, and shrinking
        // the grid is enough.
        if (aCol + aCount < ColCount()) {
            FCB_Value = -aCount;
            // Moving left, the rectangle goes in normal order. Deleting 2 columns at 1 out of 6
            // moves columns 3 to 5 onto 1 to 3, and borders are then resolved for 1 to 3.
            ShiftCells({aCol + aCount, 0, ColCount() - 1, rows - 1}, true);
            FCells->ResolveBorders({aCol, 0, ColCount() - aCount - 1, rows - 1}, true, true, true, true);
        }
    }
    // The count shrinks last, since the cells to be moved lie partly beyond the new end.
    SetColCount(ColCount() - aCount);
    KeepCurrentInside();
    viewport()->update();
}

void TWorkGrid::DeleteRows(int32_t aRow, int32_t aCount)
{
    if (aRow < 0 || aRow >= RowCount())
        return;
    aCount = std::min(aCount, RowCount() - aRow);
    if (aCount <= 0)
        return;
    TUndoBlock block(*FCells, "Διαγραφή γραμμών");
    const int32_t cols = ColCount();
    if (cols > 0) {
        FCells->ForEachCell({0, aRow, cols - 1, aRow + aCount - 1}, [](TCellData& cell) { cell.UDelete(); });
        // Rows below the deleted ones move up by aCount. RowCount() still gives the old count
        // until SetRowCount below, which is why the border range subtracts aCount itself.
        if (aRow + aCount < RowCount()) {
            FCB_Value = -aCount;
            ShiftCells({0, aRow + aCount, cols - 1, RowCount() - 1}, false);
            FCells->ResolveBorders({0, aRow, cols - 1, RowCount() - aCount - 1}, true, true, true, true);
        }
    }
    SetRowCount(RowCount() - aCount);
    KeepCurrentInside();
    viewport()->update();
}

void TWorkGrid::KeepCurrentInside()
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. An
    // empty grid therefore ends with the current cell at 0, 0, a cell that doesn't exist, so
    // callers still need IsValidCell.
    FCol = std::clamp(FCol, 0, std::max(ColCount() - 1, 0));
    FRow = std::clamp(FRow, 0, std::max(RowCount() - 1, 0));
    // At most ColCount() - 1 columns may be fixed, so one column is left to scroll.
    if (FFixedCols > std::max(ColCount() - 1, 0))
        FFixedCols = std::max(ColCount() - 1, 0);
    if (FFixedRows > std::max(RowCount() - 1, 0))
        FFixedRows = std::max(RowCount() - 1, 0);
}

void TWorkGrid::SelectCols(int32_t aCol1, int32_t aCol2) { SelectWholeCols(aCol1, aCol2); }
void TWorkGrid::SelectRows(int32_t aRow1, int32_t aRow2) { SelectWholeRows(aRow1, aRow2); }

void TWorkGrid::SelectAll()
{
    SetSelection(0, 0, std::max(ColCount() - 1, 0), std::max(RowCount() - 1, 0));
    viewport()->update();
}

void TWorkGrid::SetFixedCols(int32_t n)
{
    // In a grid of 5 columns a request for 9 gives 4, and a negative one gives 0. The origin and
    // scroll ranges depend on the fixed part and are renewed after it changes.
    FFixedCols = std::clamp(n, 0, std::max(ColCount() - 1, 0));
    FixOrigin();
    UpdateScrollRanges();
    viewport()->update();
}

void TWorkGrid::SetFixedRows(int32_t n)
{
    FFixedRows = std::clamp(n, 0, std::max(RowCount() - 1, 0));
    FixOrigin();
    UpdateScrollRanges();
    viewport()->update();
}

// --------------------------------------------------------- selection tests

bool TWorkGrid::ColInWholeColSelection(int32_t c) const
{
    // A column counts as selected whole when the selection reaches from row 0 to the last row,
    // however it was made. In a grid of one row, any selected column qualifies.
    return FSelection.Left <= c && c <= FSelection.Right && FSelection.Top == 0 && FSelection.Bottom == RowCount() - 1;
}

bool TWorkGrid::RowInWholeRowSelection(int32_t r) const
{
    return FSelection.Top <= r && r <= FSelection.Bottom && FSelection.Left == 0 && FSelection.Right == ColCount() - 1;
}

// True only when the selection matches one merged block exactly. A lone cell is not a range, and a
// selection larger or smaller than the block fails the comparison with MultiRect.
bool TWorkGrid::SelectionIsOneRange()
{
    if (FSelection.Left == FSelection.Right && FSelection.Top == FSelection.Bottom)
        return false;
    if (!IsValidCell(FSelection.Left, FSelection.Top))
        return false;
    // StoredCell may give null for a cell that isn't stored, and such a cell can't start a merged
    // block.
    const TCellData* start = FCells->StoredCell(FSelection.Left, FSelection.Top);
    return start && !start->IsCovered() && FCells->GetCellData(FSelection.Left, FSelection.Top)->MultiRect() == FSelection;
}

bool TWorkGrid::SelectionIsOneCell()
{
    return (FSelection.Left == FSelection.Right && FSelection.Top == FSelection.Bottom) || SelectionIsOneRange();
}

// ----------------------------------------------------------- menu commands

void TWorkGrid::MoveCurrentToMergeStart()
{
    if (!IsValidCell(FCol, FRow))
        return;
    // The cell is fetched once, before FCol changes. A second lookup between the two assignments
    // would use the new column with the old row.
    TCellData* cell = FCells->GetCellData(FCol, FRow);
    FCol = cell->MultiStartCol();
    FRow = cell->MultiStartRow();
}

void TWorkGrid::MenuInsertColumns()
{
    CloseEditor();
    // InsertColumns opens a block of its own inside this one. The outer block also takes in the
    // changes made around that call.
    TUndoBlock block(*FCells, "Εισαγωγή στηλών");
    ClearCopyFrame();
    MoveCurrentToMergeStart();
    if (!IsValidCell(FSelection.Left, FSelection.Top))
        return;
    // Inserting at the first column of the merged block keeps the new column from splitting it.
    const int32_t c = FCells->GetCellData(FSelection.Left, FSelection.Top)->MultiStartCol();
    InsertColumns(c, 1);
    // A column inserted inside the fixed part widens it. With 2 fixed columns, inserting at 1
    // makes 3, while inserting at 2 leaves 2.
    if (c < FFixedCols)
        SetFixedCols(FFixedCols + 1);
    CollapseSelection();
    viewport()->update();
}

void TWorkGrid::MenuInsertRows()
{
    CloseEditor();
    TUndoBlock block(*FCells, "Εισαγωγή γραμμών");
    ClearCopyFrame();
    MoveCurrentToMergeStart();
    if (!IsValidCell(FSelection.Left, FSelection.Top))
        return;
    const int32_t r = FCells->GetCellData(FSelection.Left, FSelection.Top)->MultiStartRow();
    InsertRows(r, 1);
    if (r < FFixedRows)
        SetFixedRows(FFixedRows + 1);
    CollapseSelection();
    viewport()->update();
}

void TWorkGrid::MenuDeleteColumns()
{
    CloseEditor();
    TUndoBlock block(*FCells, "Διαγραφή στηλών");
    ClearCopyFrame();
    MoveCurrentToMergeStart();
    if (!IsValidCell(FSelection.Left, FSelection.Top))
        return;
    const TCellRect sel = FSelection;
    const int32_t n = sel.Right - sel.Left + 1;
    DeleteColumns(FCells->GetCellData(sel.Left, sel.Top)->MultiStartCol(), n);
    if (sel.Right < FFixedCols)
        SetFixedCols(FFixedCols - n);
    KeepCurrentInside();
    CollapseSelection();
    viewport()->update();
}

void TWorkGrid::MenuDeleteRows()
{
    CloseEditor();
    TUndoBlock block(*FCells, "Διαγραφή γραμμών");
    ClearCopyFrame();
    MoveCurrentToMergeStart();
    if (!IsValidCell(FSelection.Left, FSelection.Top))
        return;
    const TCellRect sel = FSelection;
    // Both edges are inclusive: rows 2 to 4 give 3.
    const int32_t n = sel.Bottom - sel.Top + 1;
    DeleteRows(FCells->GetCellData(sel.Left, sel.Top)->MultiStartRow(), n);
    if (sel.Bottom < FFixedRows)
        SetFixedRows(FFixedRows - n);
    KeepCurrentInside();
    CollapseSelection();
    viewport()->update();
}

void TWorkGrid::MenuClear()
{
    CloseEditor();
    ClearCopyFrame();
    ClearSelection();
    viewport()->update();
}

void TWorkGrid::DeleteCellsMoveLeft()
{
    CloseEditor();
    const TCellRect sel = ClipToGrid(FSelection);
    // A clipped rectangle with crossed edges means nothing of the selection lies in the grid.
    // Returning here comes before the undo block is opened.
    if (sel.Left > sel.Right || sel.Top > sel.Bottom)
        return;
    TUndoBlock block(*FCells, "Διαγραφή κελιών");
    ClearCopyFrame();
    const int32_t w = sel.Right - sel.Left + 1;
    FCB_Value = -w;
    FCells->ForEachCell(sel, [](TCellData& cell) { cell.UDelete(); });
    const int32_t last = ColCount() - 1;
    if (sel.Right < last)
        ShiftCells({sel.Right + 1, sel.Top, last, sel.Bottom}, true);
    // The column count doesn't change, so the last w columns of these rows still hold what was
    // moved away and must be emptied. With 6 columns and 1 to 2 selected, 3 to 5 move onto 1 to 3,
    // then 4 to 5 are cleared.
    FCells->ForEachCell({std::max(last - w + 1, 0), sel.Top, last, sel.Bottom}, [](TCellData& cell) { cell.UDelete(); });
    SetCurrentCell(sel.Left, sel.Top);
    viewport()->update();
}

void TWorkGrid::DeleteCellsMoveUp()
{
    CloseEditor();
    const TCellRect sel = ClipToGrid(FSelection);
    if (sel.Left > sel.Right || sel.Top > sel.Bottom)
        return;
    TUndoBlock block(*FCells, "Διαγραφή κελιών");
    ClearCopyFrame();
    const int32_t h = sel.Bottom - sel.Top + 1;
    FCB_Value = -h;
    FCells->ForEachCell(sel, [](TCellData& cell) { cell.UDelete(); });
    const int32_t last = RowCount() - 1;
    // With 8 rows and 2 to 4 selected, h is 3: rows 5 to 7 move onto 2 to 4, and the pass below
    // then clears 5 to 7. A selection touching the bottom needs no shift.
    if (sel.Bottom < last)
        ShiftCells({sel.Left, sel.Bottom + 1, sel.Right, last}, false);
    FCells->ForEachCell({sel.Left, std::max(last - h + 1, 0), sel.Right, last}, [](TCellData& cell) { cell.UDelete(); });
    SetCurrentCell(sel.Left, sel.Top);
    viewport()->update();
}

void TWorkGrid::MergeToggle()
{
    CloseEditor();
    if (SelectionIsOneRange()) {
        UnMergeSelection();
        ClearCopyFrame();
        viewport()->update();
        return;
    }
    // Merged blocks have already been dealt with above, so this catches the single cell, which has
    // nothing to merge with.
    if (SelectionIsOneCell())
        return;
    const TCellRect s = FSelection;
    // A merged block may not straddle the line between fixed and scrolling cells. With 2 fixed
    // columns, 0 to 1 and 2 to 4 are allowed, but 1 to 2 is refused.
    const bool colsOneSide = s.Right < FFixedCols || s.Left >= FFixedCols;
    const bool rowsOneSide = s.Bottom < FFixedRows || s.Top >= FFixedRows;
    if (colsOneSide && rowsOneSide) {
        if (ShowMessageBoxEx(TranslateText("Θα χαθούν τα κελιά που θα συγχωνευθούν"), TMsgKind::Warning,
                             MsgButtons({TMsgButton::OK, TMsgButton::Cancel})) == mrOk) {
            MergeSelection();
            ClearCopyFrame();
            viewport()->update();
        }
        return;
    }
    ShowMessageBoxEx(TranslateText("Δεν είναι δυνατή η συγχώνευση"), TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
}

TWorkGrid_PropFrm& TWorkGrid::PropertyForm()
{
    // The form is created on first use and kept in FPropertyForm for later calls.
    if (!FPropertyForm)
        FPropertyForm = new TWorkGrid_PropFrm(this);
    return *FPropertyForm;
}

void TWorkGrid::CellProperties()
{
    CloseEditor();
    if (!IsValidCell(FCol, FRow))
        return;
    TWorkGrid_PropFrm& form = PropertyForm();
    TCellFormatFields& fields = form.Fields();
    const bool single = SelectionIsOneCell();
    fields.Selection = FSelection;
    fields.Multi = !single;
    // The fields are first filled from the start of the current cell's merged block. With several
    // cells selected, a second pass hands each cell the same fields with the flag set to true.
    TCellData* start = FCells->GetCellData(FCol, FRow)->MultiStartCell();
    start->ExportProperties(fields, false);
    if (!single)
        FCells->ForEachCell(FSelection, [&fields](TCellData& cell) { cell.ExportProperties(fields, true); });
    // A ShowPropertyForm callback, when set, takes the place of the modal dialog and its result
    // decides acceptance.
    const bool accepted = ShowPropertyForm ? ShowPropertyForm(form) : form.exec() == QDialog::Accepted;
    // Cancelling leaves the cells and the copy frame as they were and opens no undo block.
    if (!accepted)
        return;
    ClearCopyFrame();
    {
        TUndoBlock block(*FCells, "Αλλαγή ιδιοτήτων");
        // The cell is looked up again instead of reusing start, which was fetched before the
        // dialog ran.
        if (single)
            FCells->GetCellData(FCol, FRow)->MultiStartCell()->ImportProperties(fields);
        else
            FCells->ForEachCellAll(FSelection, [&fields](TCellData& cell) { cell.ImportProperties(fields); });
    }
    viewport()->update();
}

// ------------------------------------------------------------ context menu

void TWorkGrid::BuildPopupMenu()
{
    if (FPopupMenu)
        return;
    FPopupMenu = new QMenu(this);
    // Adds one translated command to a menu. An empty key means no shortcut, and passing the grid
    // as context ends the connection when the grid is destroyed.
    auto item = [this](QMenu* menu, const char* caption, auto command, QKeySequence key = {}) {
        QAction* a = menu->addAction(QString::fromStdString(TranslateText(caption)));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, command);
        return a;
    };
    item(FPopupMenu, "Αντιγραφή", [this] { CopySelection(); viewport()->update(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
    item(FPopupMenu, "Αποκοπή", [this] { CutSelection(); viewport()->update(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
    item(FPopupMenu, "Επικόλληση", [this] { PasteSelection(cpPaste); }, QKeySequence(Qt::CTRL | Qt::Key_V));
    QMenu* paste = FPopupMenu->addMenu(QString::fromStdString(TranslateText("Σύνθετη επικόλληση")));
    item(paste, "Μωσαϊκό", [this] { PasteSelection(cpMosaic); });
    item(paste, "Ολίσθηση", [this] { PasteSelection(cpSlide); });
    item(paste, "Μετακίνηση κάτω", [this] { PasteSelection(cpMoveDown); });
    item(paste, "Μετακίνηση δεξιά", [this] { PasteSelection(cpMoveRight); });
    FPopupMenu->addSeparator();
    // These four actions and the merge action are kept in fields because PreparePopupMenu adjusts
    // them before the menu is shown.
    FInsertColsAction = item(FPopupMenu, "Εισαγωγή στηλών", [this] { MenuInsertColumns(); });
    FInsertRowsAction = item(FPopupMenu, "Εισαγωγή γραμμών", [this] { MenuInsertRows(); });
    FDeleteColsAction = item(FPopupMenu, "Διαγραφή στηλών", [this] { MenuDeleteColumns(); });
    FDeleteRowsAction = item(FPopupMenu, "Διαγραφή γραμμών", [this] { MenuDeleteRows(); });
    FPopupMenu->addSeparator();
    item(FPopupMenu, "Καθαρισμός", [this] { MenuClear(); }, QKeySequence(Qt::Key_Delete));
    QMenu* del = FPopupMenu->addMenu(QString::fromStdString(TranslateText("Διαγραφή")));
    item(del, "Μετακίνηση πάνω", [this] { DeleteCellsMoveUp(); });
    item(del, "Μετακίνηση αριστερά", [this] { DeleteCellsMoveLeft(); });
    FPopupMenu->addSeparator();
    item(FPopupMenu, "Ιδιότητες", [this] { CellProperties(); });
    FMergeAction = item(FPopupMenu, "Συγχώνευση κελιών", [this] { MergeToggle(); });
    // Qt flips the check mark on each click, but MergeToggle ignores it and decides from the
    // selection. PreparePopupMenu sets the mark right before the next showing.
    FMergeAction->setCheckable(true);
}

void TWorkGrid::FreePopupMenu()
{
    // Deleting the menu also destroys its submenus and the actions it owns, so the kept action
    // pointers have to be cleared with it. A repeated call is harmless, and BuildPopupMenu can
    // then build the menu again.
    delete FPopupMenu;
    FPopupMenu = nullptr;
    FInsertColsAction = FInsertRowsAction = FDeleteColsAction = FDeleteRowsAction = FMergeAction = nullptr;
}

void TWorkGrid::PreparePopupMenu()
{
    if (!FPopupMenu)
        return;
    // The left column lies within the selection's own range, so this really asks whether the
    // selection spans the full height. With the whole sheet selected, both the column and the row
    // commands appear.
    const bool cols = ColInWholeColSelection(FSelection.Left);
    const bool rows = RowInWholeRowSelection(FSelection.Top);
    FInsertColsAction->setVisible(cols);
    FDeleteColsAction->setVisible(cols);
    FInsertRowsAction->setVisible(rows);
    FDeleteRowsAction->setVisible(rows);
    // setChecked doesn't emit triggered, so setting the mark doesn't run MergeToggle.
    FMergeAction->setChecked(SelectionIsOneRange());
}

void TWorkGrid::contextMenuEvent(QContextMenuEvent* e)
{
    // While the editor is open its own menu serves.
    if (!FPopupMenu || EditorMode()) {
        TGenGrid::contextMenuEvent(e);
        return;
    }
    PreparePopupMenu();
    // exec blocks until the menu closes, and the chosen command runs through its triggered
    // connection. The visibility and check mark must be settled before this call.
    FPopupMenu->exec(e->globalPos());
    e->accept();
}

}  // namespace vialtro::kesgrid
