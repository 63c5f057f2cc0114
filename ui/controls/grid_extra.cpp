/*
 * Builds an editable grid on QTableWidget that counts rows and columns from 1, with row 0 and
 * column 0 standing for the headers. Text lives twice: in Qt's items as shown or typed, and in
 * FCells as last accepted, next to the number, colour and alignment. A typed entry passes the
 * delegate's filter, reaches the item, and is accepted by isCellValid when the cursor leaves,
 * which currentChanged arranges through mSelectCell. Until that check succeeds, pCol and pRow name
 * the cell being left. Inserting, deleting and resizing must keep both stores in step.
 */
#include "ui/controls/grid_extra.h"

#include "core/error.h"
#include "core/file_error_text.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "platform/atomic_file.h"
#include "ui/controls/string_split.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

#include <charconv>
#include <cmath>

namespace vialtro {

// The in-place editor: the keystroke filter of numeric columns, Enter and
// Escape as the grid wants them, and the cell colours and alignments.
class TGridExtraDelegate : public QStyledItemDelegate {
public:
    explicit TGridExtraDelegate(TGridExtra& Grid) : QStyledItemDelegate(&Grid), FGrid(Grid) {}
    QPointer<QLineEdit> Editor;

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const override
    {
        auto* edit = new QLineEdit(Parent);
        edit->setFrame(false);
        const int32_t col = Index.column() + 1;
        // textEdited fires for the user's typing but not for setText, so the correction below does
        // not call this handler again.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit, col](const QString& text) {
            if (col >= static_cast<int32_t>(FGrid.ColKind.size()) || !FGrid.ColRW[static_cast<size_t>(col)])
                return;
            int32_t caret = edit->cursorPosition();
            const std::string kept = TGridExtra::FilterEditText(FGrid.ColKind[static_cast<size_t>(col)],
                                                                text.toStdString(), caret);
            if (kept != text.toStdString()) {
                edit->setText(QString::fromStdString(kept));
                edit->setCursorPosition(caret);
            }
        });
        const_cast<TGridExtraDelegate*>(this)->Editor = edit;
        edit->installEventFilter(const_cast<TGridExtraDelegate*>(this));
        return edit;
    }

    bool eventFilter(QObject* Object, QEvent* E) override
    {
        if (E->type() == QEvent::KeyPress && Object == Editor) {
            const int key = static_cast<QKeyEvent*>(E)->key();
            if (key == Qt::Key_Escape) {
                // A refused entry may already be in the item as well as in the editor, so both go
                // back to the text the cell had when the cursor entered it.
                Editor->setText(QString::fromStdString(FGrid.LastGoodS));
                FGrid.SetCells(FGrid.pCol, FGrid.pRow, FGrid.LastGoodS);
                emit closeEditor(Editor, QAbstractItemDelegate::NoHint);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The text must be committed before the editor closes. The grid then gets a plain
                // Return of its own, so that the cursor moves on just as it does when no editor is
                // open.
                emit commitData(Editor);
                emit closeEditor(Editor, QAbstractItemDelegate::NoHint);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                FGrid.keyPressEvent(&enter);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(Object, E);
    }

    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        const int32_t col = Index.column() + 1, row = Index.row() + 1;
        // Red is in the low byte: 0x0000FF gives (255, 0, 0), and the inverse (0, 255, 255) when
        // the cell is selected.
        const uint32_t c = FGrid.CellColor(col, row);
        QColor text(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        if (Option->state & QStyle::State_Selected)
            text = QColor(255 - text.red(), 255 - text.green(), 255 - text.blue());
        Option->palette.setColor(QPalette::Text, text);
        Option->palette.setColor(QPalette::HighlightedText, text);
        const uint8_t a = FGrid.CellAlign(col, row);
        Option->displayAlignment = (a == 0 ? Qt::AlignLeft : a == 1 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignTop;
    }

private:
    TGridExtra& FGrid;
};

namespace {

// Scales a length given for 96 dpi to the widget's, halves going to the even number: 18 at 120 dpi
// is 22.5, std::round gives 23, and 2 * round(11.25) makes it 22.
int32_t Scaled(int32_t Value, const QWidget& W)
{
    double r = Value * W.logicalDpiX() / 96.0;
    double n = std::round(r);
    if (std::fabs(n - r) == 0.5)
        n = 2 * std::round(r / 2);
    return static_cast<int32_t>(n);
}

std::string CsvField(const std::string& S)
{
    if (S.find_first_of(";\"\r\n") == std::string::npos)
        return S;
    std::string out = "\"";
    for (char c : S) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

TGridExtra::TGridExtra(QWidget* AOwner) : QTableWidget(AOwner)
{
    setItemDelegate(new TGridExtraDelegate(*this));
    verticalHeader()->setDefaultSectionSize(Scaled(18, *this));
    verticalHeader()->setFixedWidth(Scaled(25, *this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    // Column 0 has to exist in these lists first, because SetColCount gives new columns the kind
    // and share of the column to their left.
    ColKind = {geCellKind::geString};
    ColRW = {false};
    ColPcnt = {0};
    FCells.resize(1);
    FRowObjects.resize(1);
    SetColCount(3);
    SetRowCount(2);
    // The columns were made as text columns, inherited from column 0; the loop below empties them
    // again under their final kinds.
    ColKind = {geCellKind::geString, geCellKind::geReal, geCellKind::geReal};
    ColRW = {false, true, true};
    for (int32_t c = 1; c < ColCount(); ++c) {
        EmptyCell(c, 1);
        SetCellAlign(c, 0, 1);
        SetCellAlign(c, 1, 2);
    }
    SetCells(0, 0, TranslateText("Α/Α"));
    SetEnableInsDel(true);
    DefCell(1, 1);
}

TGridExtra::~TGridExtra() = default;

TGridExtra::TCell& TGridExtra::Cell(int32_t ACol, int32_t ARow)
{
    return FCells.at(static_cast<size_t>(ACol)).at(static_cast<size_t>(ARow));
}

const TGridExtra::TCell& TGridExtra::Cell(int32_t ACol, int32_t ARow) const
{
    return FCells.at(static_cast<size_t>(ACol)).at(static_cast<size_t>(ARow));
}

// Reads the shown text, not the accepted one. Both numbers drop by 1 on the way to Qt: Cells(2, 3)
// is item(2, 1). A cell without an item reads as empty.
std::string TGridExtra::Cells(int32_t ACol, int32_t ARow) const
{
    QTableWidgetItem* item = nullptr;
    if (ACol == 0 && ARow == 0)
        return Cell(0, 0).ValStr;
    if (ARow == 0)
        item = horizontalHeaderItem(ACol - 1);
    else if (ACol == 0)
        item = verticalHeaderItem(ARow - 1);
    else
        item = this->item(ARow - 1, ACol - 1);
    return item ? item->text().toStdString() : std::string();
}

// Changes the shown text alone, apart from the corner. ValStr and Value stay as they were, and
// this difference is how isCellValid later recognises an edit.
void TGridExtra::SetCells(int32_t ACol, int32_t ARow, const std::string& Text)
{
    const QString text = QString::fromStdString(Text);
    if (ACol == 0 && ARow == 0) {
        Cell(0, 0).ValStr = Text;
        return;
    }
    if (ARow == 0) {
        setHorizontalHeaderItem(ACol - 1, new QTableWidgetItem(text));
    } else if (ACol == 0) {
        setVerticalHeaderItem(ARow - 1, new QTableWidgetItem(text));
    } else {
        QTableWidgetItem* item = this->item(ARow - 1, ACol - 1);
        if (!item) {
            item = new QTableWidgetItem;
            setItem(ARow - 1, ACol - 1, item);
        }
        item->setText(text);
        // Whether the grid takes edits at all (EditCells) is asked when an
        // edit starts: a cell made while the grid was read-only is editable
        // as soon as the grid is.
        item->setFlags(ColRW[static_cast<size_t>(ACol)] ? item->flags() | Qt::ItemIsEditable
                                                         : item->flags() & ~Qt::ItemIsEditable);
    }
}

uint32_t TGridExtra::CellColor(int32_t ACol, int32_t ARow) const { return Cell(ACol, ARow).Color; }
void TGridExtra::SetCellColor(int32_t ACol, int32_t ARow, uint32_t Color) { Cell(ACol, ARow).Color = Color; }
uint8_t TGridExtra::CellAlign(int32_t ACol, int32_t ARow) const { return Cell(ACol, ARow).Align; }
void TGridExtra::SetCellAlign(int32_t ACol, int32_t ARow, uint8_t Align) { Cell(ACol, ARow).Align = Align; }

// The pointer is the caller's: the grid moves it along with its row and clears it, but does not
// delete what it points to.
void* TGridExtra::RowObject(int32_t aRow) const { return FRowObjects.at(static_cast<size_t>(aRow)); }
void TGridExtra::SetRowObject(int32_t aRow, void* Object) { FRowObjects.at(static_cast<size_t>(aRow)) = Object; }

QString TGridExtra::Fixed(double Value) const
{
    // The largest double has 309 digits before the point; with a sign, the point and 18 decimals
    // that is 329 characters.
    char buffer[400];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, std::clamp(Decimals, 0, 18));
    if (r.ec != std::errc())
        r = std::to_chars(buffer, buffer + sizeof buffer, Value);
    std::string text(buffer, r.ptr);
    DropNegativeZeroSign(text);
    return QString::fromStdString(text);
}

void TGridExtra::NumberRow(int32_t ARow) { SetCells(0, ARow, std::to_string(ARow) + " "); }

// The column's kind decides what is stored. Integer columns cut towards zero, -2.7 to -2, and go
// on to the int32_t overload, which in turn sends real columns here; the two tests exclude each
// other, so the calls end.
void TGridExtra::SetCell(int32_t ACol, int32_t ARow, double Value)
{
    if (ARow == 0)
        return;
    if (ACol == 0)
        return NumberRow(ARow);
    switch (ColKind[static_cast<size_t>(ACol)]) {
    case geCellKind::geInteger: return SetCell(ACol, ARow, static_cast<int32_t>(std::trunc(Value)));
    case geCellKind::geString: {
        TCell& c = Cell(ACol, ARow);
        c.HasObject = true;
        c.ValStr = Fixed(Value).toStdString();
        return SetCells(ACol, ARow, c.ValStr);
    }
    case geCellKind::geReal: {
        TCell& c = Cell(ACol, ARow);
        c.HasObject = true;
        // Full precision is kept beside the rounded text: with Decimals at 2, 1.23456 shows as
        // 1.23 but reads back unrounded.
        c.Value = Value;
        c.ValStr = Fixed(Value).toStdString();
        return SetCells(ACol, ARow, c.ValStr);
    }
    }
}

void TGridExtra::SetCell(int32_t ACol, int32_t ARow, int32_t Value)
{
    if (ARow == 0)
        return;
    if (ACol == 0)
        return NumberRow(ARow);
    if (ColKind[static_cast<size_t>(ACol)] == geCellKind::geReal)
        return SetCell(ACol, ARow, static_cast<double>(Value));
    TCell& c = Cell(ACol, ARow);
    c.HasObject = true;
    c.ValStr = std::to_string(Value);
    SetCells(ACol, ARow, c.ValStr);
}

// The one overload that writes header text. In numeric columns, text that cannot be read is stored
// as 0.
void TGridExtra::SetCell(int32_t ACol, int32_t ARow, const std::string& Value)
{
    if (ARow == 0)
        return SetCells(ACol, 0, Value);
    if (ACol == 0)
        return NumberRow(ARow);
    switch (ColKind[static_cast<size_t>(ACol)]) {
    case geCellKind::geInteger: {
        int32_t v = 0;
        if (!TryReadInteger(Value, v))
            v = 0;
        return SetCell(ACol, ARow, v);
    }
    case geCellKind::geReal: {
        double v = 0;
        if (!TryReadNumber(Value, v))
            v = 0;
        return SetCell(ACol, ARow, v);
    }
    case geCellKind::geString: {
        TCell& c = Cell(ACol, ARow);
        c.HasObject = true;
        c.ValStr = Value;
        return SetCells(ACol, ARow, Value);
    }
    }
}

// Reads accepted content, so a typed entry not yet validated is not seen. Bad text is an error in
// an integer column, but in a text column it is expected and gives 0 and false.
bool TGridExtra::GetCell(int32_t ACol, int32_t ARow, double& Value) const
{
    const TCell& c = Cell(ACol, ARow);
    switch (ColKind[static_cast<size_t>(ACol)]) {
    case geCellKind::geReal: Value = c.Value; return true;
    case geCellKind::geInteger: {
        int32_t v = 0;
        if (!TryReadInteger(c.ValStr, v))
            throw EVialtroError("'" + c.ValStr + "' is not a valid integer value");
        Value = v;
        return true;
    }
    case geCellKind::geString: {
        const QString t = QString::fromStdString(c.ValStr).trimmed();
        if (!TryReadNumber(t.toStdString(), Value)) {
            Value = 0;
            return false;
        }
        return true;
    }
    }
    return false;
}

bool TGridExtra::GetCell(int32_t ACol, int32_t ARow, int32_t& Value) const
{
    const TCell& c = Cell(ACol, ARow);
    switch (ColKind[static_cast<size_t>(ACol)]) {
    case geCellKind::geReal: Value = static_cast<int32_t>(std::trunc(c.Value)); return true;
    case geCellKind::geInteger:
        if (!TryReadInteger(c.ValStr, Value))
            throw EVialtroError("'" + c.ValStr + "' is not a valid integer value");
        return true;
    case geCellKind::geString:
        if (!TryReadInteger(QString::fromStdString(c.ValStr).trimmed().toStdString(), Value)) {
            Value = 0;
            return false;
        }
        return true;
    }
    return false;
}

bool TGridExtra::GetCell(int32_t ACol, int32_t ARow, std::string& Value) const
{
    Value = Cell(ACol, ARow).ValStr;
    return true;
}

double TGridExtra::GetCellR(int32_t ACol, int32_t ARow) const { return Cell(ACol, ARow).Value; }

// Unlike GetCell this parses the shown text, so it also sees an entry that is not yet validated.
int32_t TGridExtra::GetCellI(int32_t ACol, int32_t ARow) const
{
    int32_t v = 0;
    if (!TryReadInteger(Cells(ACol, ARow), v))
        throw EVialtroError("'" + Cells(ACol, ARow) + "' is not a valid integer value");
    return v;
}

std::string TGridExtra::GetCellS(int32_t ACol, int32_t ARow) const { return Cells(ACol, ARow); }

// Besides resetting the cell's content, colour and alignment, this drops the object of the whole
// row.
void TGridExtra::EmptyCell(int32_t ACol, int32_t ARow)
{
    switch (ColKind[static_cast<size_t>(ACol)]) {
    case geCellKind::geReal: SetCell(ACol, ARow, 0.0); break;
    case geCellKind::geInteger: SetCell(ACol, ARow, int32_t{0}); break;
    case geCellKind::geString: SetCell(ACol, ARow, std::string()); break;
    }
    SetCellColor(ACol, ARow, 0);
    SetCellAlign(ACol, ARow, 2);
    if (ARow < RowCount())
        SetRowObject(ARow, nullptr);
}

void TGridExtra::FreeCell(int32_t ACol, int32_t ARow)
{
    TCell& c = Cell(ACol, ARow);
    c.HasObject = false;
    c.Value = 0;
    c.ValStr.clear();
}

void TGridExtra::ClearGridRows()
{
    SetRowCount(2);
    for (int32_t c = 1; c < ColCount(); ++c) {
        FreeCell(c, 1);
        EmptyCell(c, 1);
    }
}

void TGridExtra::SetRowCount(int32_t Value)
{
    // Value counts the header row, so 2 is the least: the header and one data row.
    Value = std::max(Value, 2);
    const int32_t old = RowCount();
    if (Value < old) {
        // pRow is lowered before Qt's cursor, so that the mSelectCell set off by setCurrentCell
        // finds it already on the new last row. With Value 4 that is row 3, Qt's row 2.
        if (pRow >= Value)
            pRow = Value - 1;
        if (currentRow() + 1 >= Value)
            setCurrentCell(Value - 2, std::max(currentColumn(), 0));
    }
    // The stores grow before Qt's table, because drawing a new row looks up its colour and
    // alignment here.
    for (auto& column : FCells)
        column.resize(static_cast<size_t>(Value));
    FRowObjects.resize(static_cast<size_t>(Value), nullptr);
    setRowCount(Value - 1);
    for (int32_t r = old; r < Value; ++r) {
        NumberRow(r);
        for (int32_t c = 1; c < ColCount(); ++c) {
            if (r > 1) {
                SetCellColor(c, r, CellColor(c, r - 1));
                SetCellAlign(c, r, CellAlign(c, r - 1));
            }
            switch (ColKind[static_cast<size_t>(c)]) {
            case geCellKind::geReal: SetCell(c, r, 0.0); break;
            case geCellKind::geInteger: SetCell(c, r, int32_t{0}); break;
            case geCellKind::geString: SetCell(c, r, std::string()); break;
            }
        }
        SetRowObject(r, nullptr);
    }
}

void TGridExtra::SetColCount(int32_t Value)
{
    Value = std::max(Value, 2);
    const int32_t old = ColCount();
    if (Value > old && pCol >= Value)
        pCol = Value - 1;
    if (Value < old && pCol >= Value)
        pCol = Value - 1;
    FCells.resize(static_cast<size_t>(Value), std::vector<TCell>(static_cast<size_t>(RowCount())));
    // Goes left to right, so that several new columns pass the kind and share along; they start
    // editable whatever their neighbour is.
    for (int32_t c = old; c < Value; ++c) {
        ColRW.resize(static_cast<size_t>(Value), true);
        ColKind.resize(static_cast<size_t>(Value), ColKind[static_cast<size_t>(c - 1)]);
        ColPcnt.resize(static_cast<size_t>(Value), ColPcnt[static_cast<size_t>(c - 1)]);
        ColRW[static_cast<size_t>(c)] = true;
        ColKind[static_cast<size_t>(c)] = ColKind[static_cast<size_t>(c - 1)];
        ColPcnt[static_cast<size_t>(c)] = ColPcnt[static_cast<size_t>(c - 1)];
    }
    ColRW.resize(static_cast<size_t>(Value));
    ColKind.resize(static_cast<size_t>(Value));
    ColPcnt.resize(static_cast<size_t>(Value));
    setColumnCount(Value - 1);
    // Only after setColumnCount do the new columns exist in Qt's table and can hold items.
    for (int32_t c = old; c < Value; ++c)
        for (int32_t r = 1; r < RowCount(); ++r)
            EmptyCell(c, r);
}

void TGridExtra::SetEnableInsDel(bool Value)
{
    FEnableInsDel = Value;
    setToolTip(Value ? QString::fromStdString(
                           TranslateText("<Ctrl + I>: Εισαγωγή γραμμής, <Ctrl + D>: Διαγραφή γραμμής"))
                     : QString());
}

// Moves Qt's cursor without the checks and handlers of mSelectCell: while FMoving is set,
// currentChanged returns early. pCol and pRow are left to the caller.
void TGridExtra::MoveTo(int32_t ACol, int32_t ARow)
{
    FMoving = true;
    setCurrentCell(ARow - 1, ACol - 1);
    FMoving = false;
}

void TGridExtra::DefCell(int32_t ACol, int32_t ARow)
{
    pCol = ACol;
    pRow = ARow;
    MoveTo(ACol, ARow);
    LastGoodS = Cells(ACol, ARow);
}

bool TGridExtra::Editing() const { return state() == QAbstractItemView::EditingState; }

std::string TGridExtra::EditorText() const
{
    auto* d = static_cast<TGridExtraDelegate*>(itemDelegate());
    return d->Editor ? d->Editor->text().toStdString() : Cells(pCol, pRow);
}

void TGridExtra::SetEditorText(const std::string& Text)
{
    auto* d = static_cast<TGridExtraDelegate*>(itemDelegate());
    if (d->Editor)
        d->Editor->setText(QString::fromStdString(Text));
}

// The owner's handler when it set one, else the grid's own virtual one.
void TGridExtra::FireUpdateData(int32_t aRow)
{
    if (OnUpdateData)
        OnUpdateData(aRow);
    else
        mUpdateData(aRow);
}

void TGridExtra::FireSelectRow(int32_t aRow)
{
    if (OnSelectRow)
        OnSelectRow(aRow);
    else
        mSelectRow(aRow);
}

// Copies the entry into the item at pCol, pRow, the cell being left. Accepting it is left to
// isCellValid.
void TGridExtra::TakeEditorText()
{
    auto* d = static_cast<TGridExtraDelegate*>(itemDelegate());
    if (Editing() && d->Editor)
        SetCells(pCol, pRow, d->Editor->text().toStdString());
}

// Finishes an open entry before rows move. The handlers run even when the entry is refused; the
// result alone tells whether it was valid.
bool TGridExtra::FlushCell()
{
    TakeEditorText();
    const bool valid = isCellValid(pCol, pRow);
    FireUpdateData(pRow);
    FireSelectRow(pRow);
    return valid;
}

// Checks the shown text and, when it is good, also accepts it into the cell store, setting
// HasChanged if it differs. A refusal leaves the stored content as it was. Header and out-of-range
// positions count as valid.
bool TGridExtra::isCellValid(int32_t ACol, int32_t ARow)
{
    if (ACol < 1 || ARow < 1 || ACol >= ColCount() || ARow >= RowCount())
        return true;
    TCell& c = Cell(ACol, ARow);
    const std::string text = Cells(ACol, ARow);
    switch (ColKind[static_cast<size_t>(ACol)]) {
    case geCellKind::geReal:
    case geCellKind::geInteger: {
        // Unchanged text must not be parsed again: 1.23 shown for a stored 1.23456 would otherwise
        // cut the value to 1.23.
        if (c.HasObject && text == c.ValStr)
            return true;
        // A sign alone is an unfinished entry and refused, while an empty cell or a lone point
        // means 0.
        if (text == "+" || text == "-")
            return false;
        if (text.empty() || text == ".") {
            SetCells(ACol, ARow, "0");
            c.HasObject = true;
            c.Value = 0;
            c.ValStr = "0";
            HasChanged = true;
            return true;
        }
        if (ColKind[static_cast<size_t>(ACol)] == geCellKind::geReal) {
            double v = 0;
            if (!TryReadNumber(text, v))
                return false;
            c.Value = v;
        } else {
            int32_t v = 0;
            if (!TryReadInteger(text, v))
                return false;
        }
        c.HasObject = true;
        c.ValStr = text;
        HasChanged = true;
        return true;
    }
    case geCellKind::geString:
        if (text != c.ValStr) {
            c.HasObject = true;
            c.ValStr = text;
            HasChanged = true;
        }
        return true;
    }
    return true;
}

// Removes the character at which reading a number stops, at most one per call. The position counts
// from 1, and 0 means nothing to remove: a stop at 3 in "12x" erases index 2 and leaves "12" with
// the caret at 2. A stop beyond the end erases nothing, which lets an unfinished entry stand.
std::string TGridExtra::FilterEditText(geCellKind Kind, const std::string& Text, int32_t& Caret)
{
    std::string s = Text;
    if (Kind == geCellKind::geString)
        return s;
    auto stop = [&](const std::string& t) {
        if (Kind == geCellKind::geInteger) {
            int32_t v = 0;
            return ReadIntegerPrefix(t, v);
        }
        double v = 0;
        return ReadNumberPrefix(t, v);
    };
    int32_t at = stop(s);
    // When reading stops at a comma with more text after it, the comma becomes a point and the
    // text is read again: 1,5 with a stop at 2 turns into 1.5.
    if (Kind == geCellKind::geReal && at > 0 && at < static_cast<int32_t>(s.size()) &&
        (s[static_cast<size_t>(at - 1)] == ',' || s[static_cast<size_t>(at - 1)] == '.')) {
        s[static_cast<size_t>(at - 1)] = '.';
        at = stop(s);
    }
    if (at > 0 && at <= static_cast<int32_t>(s.size())) {
        s.erase(static_cast<size_t>(at - 1), 1);
        Caret = at - 1;
    }
    return s;
}

// Lets the cursor leave pCol, pRow for a new cell. The order matters: the entry is validated
// first, the update handler hears of the old row while pRow still names it, and the select handler
// is called after pRow has changed. On false, pCol, pRow and LastGoodS still describe the old
// cell.
bool TGridExtra::mSelectCell(int32_t ACol, int32_t ARow)
{
    TakeEditorText();
    if (!isCellValid(pCol, pRow))
        return false;
    if (HasChanged)
        FireUpdateData(pRow);
    const bool rowChanged = ARow != pRow;
    pRow = ARow;
    pCol = ACol;
    LastGoodS = Cells(ACol, ARow);
    if (ACol < ColCount() && ColRW[static_cast<size_t>(ACol)])
        setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed);
    else
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (rowChanged)
        FireSelectRow(ARow);
    return true;
}

bool TGridExtra::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event)
{
    // Read-only grids, and read-only columns, open no editor, whatever the
    // cell was made as.
    const int32_t col = Index.column() + 1;
    if (Index.isValid() && (!EditCells || col >= ColCount() || !ColRW[static_cast<size_t>(col)]))
        return false;
    return QTableWidget::edit(Index, Trigger, Event);
}

void TGridExtra::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    QTableWidget::currentChanged(Current, Previous);
    // Moves made by MoveTo are decided already; checking them here would validate the refused cell
    // once more.
    if (FMoving || !Current.isValid())
        return;
    if (!mSelectCell(Current.column() + 1, Current.row() + 1)) {
        // The cell left is not valid: the cursor stays there, editing.
        const int32_t col = pCol, row = pRow;
        MoveTo(col, row);
        edit(model()->index(row - 1, col - 1));
    }
}

// Column 0 is left out: the row number belongs to the position, not to the data that moves.
void TGridExtra::TakeRow(int32_t To, int32_t From)
{
    SetRowObject(To, RowObject(From));
    for (int32_t c = 1; c < ColCount(); ++c) {
        Cell(c, To) = Cell(c, From);
        SetCells(c, To, Cells(c, From));
    }
}

bool TGridExtra::mInsertRow(int32_t aRow)
{
    if (!EditCells || !FEnableInsDel)
        return false;
    // The entry must land in its own row before the rows shift.
    if (Editing())
        FlushCell();
    SetRowCount(RowCount() + 1);
    // From the bottom up, so that no row is overwritten before it is copied. Inserting at 2 with
    // three data rows copies 3 to 4, then 2 to 3. When aRow is the new last row the loop does not
    // run.
    for (int32_t r = RowCount() - 1; r >= aRow + 1; --r)
        TakeRow(r, r - 1);
    for (int32_t c = 1; c < ColCount(); ++c) {
        // Also takes the row object off aRow, since the old data has carried it down to aRow + 1.
        EmptyCell(c, aRow);
        SetCellColor(c, aRow, 0);
        SetCellAlign(c, aRow, CellAlign(c, 1));
    }
    HasChanged = true;
    FireUpdateData(aRow);
    FireSelectRow(aRow);
    return true;
}

void TGridExtra::mDeleteRow(int32_t aRow)
{
    if (!EditCells || !FEnableInsDel)
        return;
    if (Editing())
        FlushCell();
    // The only data row is emptied instead of removed, as the grid keeps at least one.
    if (RowCount() == 2) {
        for (int32_t c = 1; c < ColCount(); ++c) {
            EmptyCell(c, 1);
            SetCellColor(c, 1, 0);
        }
    } else {
        // Deleting the last row first takes the cursor to the row above; mSelectCell updates pRow
        // and calls the handlers, then MoveTo moves Qt's cursor without asking again.
        if (aRow == RowCount() - 1) {
            if (mSelectCell(pCol, aRow - 1))
                MoveTo(pCol, aRow - 1);
        }
        // From the top down here: deleting 2 of four data rows copies 3 to 2 and 4 to 3, and the
        // spare last row is then cut off.
        for (int32_t r = aRow; r < RowCount() - 1; ++r)
            TakeRow(r, r + 1);
        SetRowCount(RowCount() - 1);
        pRow = std::min(pRow, RowCount() - 1);
    }
    HasChanged = true;
    FireUpdateData(pRow);
    FireSelectRow(pRow);
}

void TGridExtra::keyPressEvent(QKeyEvent* E)
{
    if (!EditCells)
        return QTableWidget::keyPressEvent(E);
    const bool ctrl = E->modifiers() & Qt::ControlModifier;
    const int key = E->key();
    // Enter goes right, then to the first cell of the next row, and at the very end into a newly
    // added row, or back to the start of the same row where none may be added. col counts from 1,
    // so as a Qt column it already means the next one.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const int32_t col = currentColumn() + 1, row = currentRow() + 1;
        if (col < ColCount() - 1) {
            setCurrentCell(row - 1, col);
        } else if (row < RowCount() - 1) {
            setCurrentCell(row, 0);
        } else if (mInsertRow(RowCount())) {
            setCurrentCell(row, 0);
        } else {
            setCurrentCell(row - 1, 0);
        }
        return;
    }
    if (ctrl && (key == Qt::Key_I || key == Qt::Key_Insert)) {
        // Without a current cell currentRow() is -1, which gives 0 and is raised to row 1.
        mInsertRow(std::max(currentRow() + 1, 1));
        return;
    }
    if (ctrl && (key == Qt::Key_D || key == Qt::Key_Delete)) {
        mDeleteRow(std::max(currentRow() + 1, 1));
        return;
    }
    QTableWidget::keyPressEvent(E);
}

int32_t ClientWidthOf(const TGridExtra& G) { return G.viewport()->width() + G.verticalHeader()->width(); }

// Turns the present widths into shares and stretches them over the free room: 100, 100 and 200
// give 0.25, 0.25 and 0.5, which in a room of 600 become 150, 150 and 300. ApplyColumnWidths does
// nothing until this has run.
void TGridExtra::InitializeCols()
{
    double total = 0;
    for (int32_t c = 1; c < ColCount(); ++c)
        total += columnWidth(c - 1);
    for (int32_t c = 1; c < ColCount(); ++c)
        ColPcnt[static_cast<size_t>(c)] = total > 0 ? columnWidth(c - 1) / total : 0;
    if (ColCount() > 2) {
        const int32_t room = ClientWidthOf(*this) - ColCount() - verticalHeader()->width() - 1;
        for (int32_t c = 1; c < ColCount(); ++c)
            setColumnWidth(c - 1, static_cast<int32_t>(std::lround(ColPcnt[static_cast<size_t>(c)] * room)));
    }
    FAfterInitCols = true;
}

void TGridExtra::ApplyColumnWidths()
{
    if (!FAfterInitCols || ColCount() < 2)
        return;
    const int32_t client = ClientWidthOf(*this), col0 = verticalHeader()->width(), n = ColCount();
    // Whole-number division: with client 400, header 25 and two data columns (n = 3) a column gets
    // 373 / 2 = 186.
    if (EqualSize) {
        for (int32_t c = 1; c < n; ++c)
            setColumnWidth(c - 1, (client - n - col0 + 1) / (n - 1));
        return;
    }
    // Shares are taken again from the current widths, so a column the user has dragged keeps its
    // new proportion.
    double total = 0;
    for (int32_t c = 1; c < n; ++c)
        total += columnWidth(c - 1);
    for (int32_t c = 1; c < n; ++c)
        ColPcnt[static_cast<size_t>(c)] = total > 0 ? columnWidth(c - 1) / total : 0;
    for (int32_t c = 1; c < n; ++c)
        setColumnWidth(c - 1, static_cast<int32_t>(std::lround(ColPcnt[static_cast<size_t>(c)] * (client - n - col0 - 1))));
}

void TGridExtra::resizeEvent(QResizeEvent* E)
{
    QTableWidget::resizeEvent(E);
    ApplyColumnWidths();
}

// Writes what the cells show, header row first and without the row numbers, so reals have their
// displayed decimals and an open editor's text is not included.
void TGridExtra::SaveToCsv(const std::string& FileName) const
{
    std::string out;
    for (int32_t r = 0; r < RowCount(); ++r) {
        for (int32_t c = 1; c < ColCount(); ++c) {
            if (c > 1)
                out += ';';
            out += CsvField(Cells(c, r));
        }
        out += "\r\n";
    }
    if (const auto ec = platform::WriteFileAtomically(FileName, out))
        throw EVialtroError(FileErrorText(TFileStep::CreateFile, FileName, ec));
}

}  // namespace vialtro
