/*
 * Gives Qt table widgets the cell addressing of the dialogs, with row 0 as the header, and takes
 * out typed characters that cannot belong to a number. Typing goes from the delegate's line edit
 * to the grid's virtual EditTextChanged, which runs the text through FilterNumberText and writes
 * back what is kept. Alignments and colours stand in arrays beside the table, grown when a value
 * is set. The row commands move texts cell by cell, so the order of copying matters.
 */
#include "sections/catalogue/ui/string_grid_ex.h"

#include "core/translate.h"
#include "ui/controls/numeric_edit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <cstdio>

namespace vialtro {

// ParseEditNumber gives 0 when the text reads as a number, else the 1-based place where reading
// failed. "12a" fails at 3, so the character at index 2 goes and the caret is put at 2. A place
// beyond the end means an unfinished text such as "-", which comes back unchanged with Caret
// untouched. One call removes one character.
std::string FilterNumberText(const std::string& Text, int32_t& Caret, bool& Complete)
{
    double v = 0;
    const int32_t at = ParseEditNumber(Text, v);
    Complete = at == 0;
    if (at == 0 || at > static_cast<int32_t>(Text.size()))
        return Text;
    Caret = at - 1;
    std::string out = Text;
    out.erase(static_cast<size_t>(at - 1), 1);
    return out;
}

// The in-place editor of the grids: a line edit whose every change the grid
// sees.
class TNumberDelegate : public QStyledItemDelegate {
public:
    explicit TNumberDelegate(TStringGridEx* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(Parent);
        e->setFrame(false);
        // textEdited comes from the user's typing and not from setText, so the grid can write the
        // filtered text back without being called again. With the editor as context object the
        // connection ends with it.
        QObject::connect(e, &QLineEdit::textEdited, e, [this, e] { FGrid->EditTextChanged(e); });
        return e;
    }

private:
    TStringGridEx* FGrid;
};

TStringGridEx::TStringGridEx(QWidget* Parent) : QTableWidget(Parent)
{
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    // setItemDelegate takes no ownership; the delegate is freed as a child of the grid, so its
    // FGrid pointer does not outlive the grid.
    setItemDelegate(new TNumberDelegate(this));
}

std::string TStringGridEx::Cell(int32_t ACol, int32_t ARow) const
{
    const QTableWidgetItem* it = ARow == 0 ? horizontalHeaderItem(ACol) : item(ARow - 1, ACol);
    return it ? it->text().toStdString() : std::string();
}

void TStringGridEx::SetCell(int32_t ACol, int32_t ARow, const std::string& Text)
{
    const QString t = QString::fromStdString(Text);
    if (ARow == 0) {
        setHorizontalHeaderItem(ACol, new QTableWidgetItem(t));
        return;
    }
    // An existing item gets just a new text and keeps its flags; TSecValue relies on this for its
    // read-only names when rows shift.
    if (QTableWidgetItem* it = item(ARow - 1, ACol))
        it->setText(t);
    else
        setItem(ARow - 1, ACol, new QTableWidgetItem(t));
}

uint8_t TStringGridEx::GetCellAlign(int32_t ACol, int32_t ARow) const
{
    // The arrays can be smaller than the table, since they grow in the setters alone; a cell not
    // reached yet reads as 0.
    if (ACol < 0 || ARow < 0 || static_cast<size_t>(ACol) >= AlignArray.size() ||
        static_cast<size_t>(ARow) >= AlignArray[static_cast<size_t>(ACol)].size())
        return 0;
    return AlignArray[static_cast<size_t>(ACol)][static_cast<size_t>(ARow)];
}

uint32_t TStringGridEx::GetCellColor(int32_t ACol, int32_t ARow) const
{
    if (ACol < 0 || ARow < 0 || static_cast<size_t>(ACol) >= ColorArray.size() ||
        static_cast<size_t>(ARow) >= ColorArray[static_cast<size_t>(ACol)].size())
        return 0;
    return ColorArray[static_cast<size_t>(ACol)][static_cast<size_t>(ARow)];
}

namespace {
// The array grown to cols x rows where it is smaller; stored values stay.
template <class T> void Fit(std::vector<std::vector<T>>& a, int32_t cols, int32_t rows)
{
    if (static_cast<int32_t>(a.size()) < cols)
        a.resize(static_cast<size_t>(cols));
    // Columns that were there before are visited too, because the table may have gained rows since
    // the last call.
    for (auto& c : a)
        if (static_cast<int32_t>(c.size()) < rows)
            c.resize(static_cast<size_t>(rows), 0);
}
}  // namespace

// A cell outside the table's present size is ignored, so columns and rows must be set first.
// RowCount counts the title row: 2 columns with one data row give arrays of 2 x 2.
void TStringGridEx::SetCellAlign(int32_t ACol, int32_t ARow, uint8_t Value)
{
    if (ACol < 0 || ARow < 0 || ACol >= columnCount() || ARow >= RowCount())
        return;
    Fit(AlignArray, columnCount(), RowCount());
    AlignArray[static_cast<size_t>(ACol)][static_cast<size_t>(ARow)] = Value;
}

void TStringGridEx::SetCellColor(int32_t ACol, int32_t ARow, uint32_t Value)
{
    if (ACol < 0 || ARow < 0 || ACol >= columnCount() || ARow >= RowCount())
        return;
    Fit(ColorArray, columnCount(), RowCount());
    ColorArray[static_cast<size_t>(ACol)][static_cast<size_t>(ARow)] = Value;
}

void TStringGridEx::EditTextChanged(QLineEdit* Editor)
{
    int32_t caret = Editor->cursorPosition();
    bool complete = false;
    const std::string text = Editor->text().toStdString();
    const std::string kept = FilterNumberText(text, caret, complete);
    if (kept != text) {
        Editor->setText(QString::fromStdString(kept));
        // setText leaves the caret at the end; this puts it back where the character was taken
        // out, at 1 for "1,5".
        Editor->setCursorPosition(caret);
    }
}

// ---- TStringGridExD -------------------------------------------------------------------------------

TStringGridExD::TStringGridExD(QWidget* Parent) : TStringGridEx(Parent)
{
    setToolTip(QString::fromStdString("<Ctrl+I>: " + TranslateText("Εισαγωγή γραμμής") + ",  <Ctrl+D>: " +
                                      TranslateText("Διαγραφή γραμμής")));
}

// Filters as the base grid does, and marks the grid changed when the typed text stands as it is. A
// keystroke that was taken out leaves HasChanged alone.
void TStringGridExD::EditTextChanged(QLineEdit* Editor)
{
    int32_t caret = Editor->cursorPosition();
    bool complete = false;
    const std::string text = Editor->text().toStdString();
    const std::string kept = FilterNumberText(text, caret, complete);
    if (kept != text) {
        Editor->setText(QString::fromStdString(kept));
        Editor->setCursorPosition(caret);
    } else
        HasChanged = true;
}

void TStringGridExD::CopyRow(int32_t From, int32_t To)
{
    for (int32_t c = 1; c < columnCount(); ++c)
        SetCell(c, To, Cell(c, From));
    // Column 0 holds the row's own number, so it is written anew and not copied.
    SetCell(0, To, std::to_string(To));
}

void TStringGridExD::EnterKey()
{
    const int32_t col = Col(), row = Row();
    if (col < columnCount() - 1) {
        SetCurrent(col + 1, row);
        return;
    }
    // MaxRows is compared with a count that includes the title row: a limit of 3 means two data
    // rows.
    if (MaxRows >= 0 && RowCount() >= MaxRows) {
        SetCurrent(1, row);
        return;
    }
    if (row == RowCount() - 1) {
        SetRowCount(RowCount() + 1);
        SetCell(0, RowCount() - 1, std::to_string(RowCount() - 1));
    }
    SetCurrent(1, row + 1);
}

void TStringGridExD::InsertRowKey()
{
    // Row() is 0 when no cell is current; the first data row is taken then, so the title row is
    // not touched.
    const int32_t row = std::max(Row(), 1);
    if (MaxRows < 0 || RowCount() < MaxRows)
        SetRowCount(RowCount() + 1);
    // From the bottom up, so that each row is copied before it is overwritten. At the limit no row
    // was added and the last row's texts are lost: a1, a2 become blank, a1.
    for (int32_t r = RowCount() - 1; r > row; --r)
        CopyRow(r - 1, r);
    for (int32_t c = 1; c < columnCount(); ++c)
        SetCell(c, row, "");
    SetCell(0, row, std::to_string(row));
}

void TStringGridExD::DeleteRowKey()
{
    const int32_t row = std::max(Row(), 1);
    const int32_t last = RowCount() - 1;
    // From the top down here, the reverse of the insertion, for the same reason.
    for (int32_t r = row; r < last; ++r)
        CopyRow(r + 1, r);
    for (int32_t c = 1; c < columnCount(); ++c)
        SetCell(c, last, "");
    // The current cell leaves the last row before that row is removed, and stays out of the number
    // column.
    if (row == last && row > 1)
        SetCurrent(std::max(Col(), 1), row - 1);
    // The last remaining data row is emptied but kept.
    if (last > 1)
        SetRowCount(RowCount() - 1);
}

void TStringGridExD::keyPressEvent(QKeyEvent* E)
{
    const bool ctrl = E->modifiers() & Qt::ControlModifier;
    if (E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter)
        EnterKey();
    else if (ctrl && E->key() == Qt::Key_I)
        InsertRowKey();
    else if (ctrl && E->key() == Qt::Key_D)
        DeleteRowKey();
    else
        TStringGridEx::keyPressEvent(E);
}

// ---- TSecValue -------------------------------------------------------------------------------------

TSecValue::TSecValue(QWidget* Parent) : TStringGridEx(Parent)
{
    setColumnCount(2);
    SetRowCount(2);
    setColumnWidth(0, 114);
    setColumnWidth(1, 81);
    horizontalHeader()->setStretchLastSection(true);
    SetCell(0, 0, TranslateText("Στήλη#Mass Table Column#"));
    SetCell(1, 0, TranslateText("Συντελεστής#Mass Table Column#"));
    SetCellAlign(0, 0, 0);
    SetCellAlign(1, 0, 0);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The empty texts create the items; without an item there would be no flags to clear below.
    SetCell(0, 1, "");
    SetCell(1, 1, "");
    // Only the factors are edited.
    for (int32_t r = 1; r < RowCount(); ++r)
        if (QTableWidgetItem* it = item(r - 1, 0))
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    SetCurrent(1, 1);
}

void TSecValue::AddRow(const std::string& aKey, double aVal)
{
    // An empty name in the last row marks the blank row of an empty grid, which is filled before
    // any row is added.
    if (!Cell(0, RowCount() - 1).empty())
        SetRowCount(RowCount() + 1);
    const int32_t last = RowCount() - 1;
    SetCellAlign(0, last, 0);
    SetCellAlign(1, last, 0);
    SetCell(0, last, aKey);
    if (QTableWidgetItem* it = item(last - 1, 0))
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", Decimals, aVal);
    SetCell(1, last, buf);
    SetCurrent(1, last);
}

void TSecValue::DeleteRow(int32_t aRow)
{
    // The only data row is emptied instead of removed, which leaves the blank row that AddRow
    // looks for.
    if (aRow == 1 && RowCount() == 2) {
        SetCell(0, 1, "");
        SetCell(1, 1, "");
        SetCurrent(1, 1);
        return;
    }
    if (aRow < 1 || aRow >= RowCount())
        return;
    for (int32_t r = aRow; r < RowCount() - 1; ++r) {
        SetCell(0, r, Cell(0, r + 1));
        SetCell(1, r, Cell(1, r + 1));
    }
    SetRowCount(RowCount() - 1);
    SetCurrent(1, RowCount() - 1);
}

}  // namespace vialtro
