/*
 * Shows one property per column and one object per row, and asks the column's property editor for
 * a cell's text and picture, so the model holds only the two counts. Qt's 0-based indexes become
 * 1-based cells on the way in, and ObjectIndex turns a cell's row into an object position through
 * SortedIndex. An edit runs from the delegate's setModelData through SetEditText, which leaves the
 * text in CommitValue, to Commit and ApplyToRows, which writes it to the rows of the selection. A
 * toggle bypasses the pending text and calls ApplyToRows itself. Fill has to follow a change of
 * the editors or of the object count, since only it resets the model's counts.
 */
#include "ui/inspector/property_grid.h"

#include "core/translate.h"
#include "document/undo.h"
#include "document/project_models.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_error.h"
#include "properties/property_proxy.h"
#include "ui/propgrid/qt_prop_canvas.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <set>

namespace vialtro {

// The table the view shows: counts and captions only; values come from the
// editors on demand.
class TPropertyGridModel : public QAbstractTableModel {
public:
    explicit TPropertyGridModel(TPropertyGrid& Grid) : QAbstractTableModel(&Grid), FGrid(Grid) {}
    // A valid parent is a cell, and cells of a table have no children, so both counts are 0 below
    // the root.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FRows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FCols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Model indexes start at 0 and grid cells at 1: index (0, 0) asks for cell (1, 1). The
        // other roles stay empty because the delegate paints the cell itself.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdString(FGrid.CellText(index.column() + 1, index.row() + 1));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (o == Qt::Vertical)
            return section + 1;
        // The caption is taken from the first property registered in the column; a column without
        // properties gets an empty title.
        TPropertyEditor* e = FGrid.ColumnEditor(section + 1);
        return e && !e->Properties.empty() ? QString::fromStdString(e->Properties.front()->Name) : QString();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Double-click columns are left without the editable flag, so Qt opens no editor there and
        // the double-click is free to toggle the value.
        if (TPropertyEditor* e = FGrid.ColumnEditor(index.column() + 1); e && !(e->GetAttributes() & paEditDoubleClick))
            f |= Qt::ItemIsEditable;
        return f;
    }
    // Both counts change between the begin and end calls, so that the view drops its old indexes
    // before it asks for the new size.
    void Reset(int rows, int cols)
    {
        beginResetModel();
        FRows = rows;
        FCols = cols;
        endResetModel();
    }

private:
    TPropertyGrid& FGrid;
    int FRows = 0, FCols = 0;
};

namespace {

int32_t Round(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Name of the dynamic Qt property in which setEditorData leaves a text box's starting text for
// eventFilter to read.
constexpr const char* StartTextKey = "vialtroStartText";

// The entries of an owner-drawn pick list: each drawn by the cell's
// property on the highlight colour when selected or under the pointer, else
// on white, at the fixed item height.
class TPickListDelegate : public QAbstractItemDelegate {
public:
    // The property is kept by reference and used at each paint, so it has to outlive the combo box
    // that is this delegate's parent.
    TPickListDelegate(QObject* Parent, TGeneralProperty& Property, int Height)
        : QAbstractItemDelegate(Parent), FProperty(Property), FHeight(Height)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        p->fillRect(option.rect, selected ? option.palette.color(QPalette::Highlight) : QColor(Qt::white));
        TQtPropCanvas canvas(*p);
        canvas.SetFontColor(selected ? 0xFFFFFF : 0);
        const QRect& r = option.rect;
        // QRect::right() and bottom() name the last pixel inside, so 1 is added to get the outer
        // edge: a rectangle at 0 of width 100 has right() 99 and is passed on as 100.
        FProperty.ListDrawValueAt(index.row(), canvas, TPropRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                                  selected, true);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), FHeight);
    }

private:
    TGeneralProperty& FProperty;
    int FHeight;
};

// Cells drawn by their editors; a pick list for list columns, a text box
// otherwise.
class TPropertyGridDelegate : public QStyledItemDelegate {
public:
    explicit TPropertyGridDelegate(TPropertyGrid& Grid) : QStyledItemDelegate(&Grid), FGrid(Grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TGeneralProperty* prop = FGrid.CellProperty(index.column() + 1, index.row() + 1);
        const bool selected = option.state & QStyle::State_Selected;
        // The background is painted before the property is checked, so a cell without a property
        // still shows whether it is selected.
        p->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        if (!prop)
            return;
        TQtPropCanvas canvas(*p);
        canvas.SetFontColor(selected ? 0xFFFFFF : 0);
        const QRect r = option.rect.adjusted(1, 1, 0, 0);
        // The property is asked for the object's position, not the table row, so with SortedIndex
        // set the row has to be mapped here just as ObjectIndex does it.
        prop->PropDrawValue(FGrid.SortedIndex ? FGrid.SortedIndex(index.row()) : index.row(), canvas,
                            TPropRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, selected, false);
    }
    // The width the cell's value needs as it is drawn: a custom-drawn
    // value's own measure, else its text's; nothing known for a custom-drawn
    // value that cannot measure itself.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TGeneralProperty* prop = FGrid.CellProperty(index.column() + 1, index.row() + 1);
        if (!prop)
            return {};
        // Nothing is drawn on this one-pixel image; it only gives the painter a device, so that
        // text can be measured outside a paint event.
        QImage measure(1, 1, QImage::Format_RGB32);
        QPainter p(&measure);
        p.setFont(option.font);
        TQtPropCanvas canvas(p);
        const std::string text = FGrid.CellText(index.column() + 1, index.row() + 1);
        // A plain text 40 wide asks for 40 + 8 + 4 = 52. A negative width from CustomDrawWidthOf
        // means unknown and yields an invalid size, which does not widen the column in Fill.
        const int w = prop->GetAttributes() & paCustomDrawValue ? prop->CustomDrawWidthOf(canvas, text)
                                                                : canvas.TextWidth(text) + 8;
        return w < 0 ? QSize() : QSize(w + 4, FGrid.PropDefRowHeight);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        TPropertyEditor* e = FGrid.ColumnEditor(index.column() + 1);
        TGeneralProperty* prop = FGrid.CellProperty(index.column() + 1, index.row() + 1);
        if (!e || !prop)
            return nullptr;
        if (e->GetAttributes() & paEditList) {
            auto* combo = new QComboBox(parent);
            combo->setMaxVisibleItems(10);
            // The list has no count: entries are read from 0 until the first empty one, so an
            // empty entry in the middle would cut off those behind it.
            for (int i = 0;; ++i) {
                const std::string v = prop->GetListValue(i);
                if (v.empty())
                    break;
                combo->addItem(QString::fromStdString(v));
            }
            // The combo box is made the delegate's parent because a Qt item view does not take
            // ownership of its delegate.
            if (e->GetAttributes() & paCustomDrawValue)
                combo->view()->setItemDelegate(
                    new TPickListDelegate(combo, *prop, Round(16 * FGrid.DPIScale)));
            return combo;
        }
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = QString::fromStdString(FGrid.CellText(index.column() + 1, index.row() + 1));
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentText(text);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
            // The text is stored beside the box at the moment it is loaded, so that Esc can later
            // tell typed changes from the starting value.
            line->setProperty(StartTextKey, text);
        }
    }

protected:
    // Esc in a text box whose text was changed: the text it held before the
    // typing comes back, selected, and the box stays open. Unchanged, Esc
    // closes the box as usual.
    bool eventFilter(QObject* editor, QEvent* e) override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // Qt offers a key as ShortcutOverride before sending the KeyPress. Accepting the first
        // keeps Esc from firing a shortcut; the text is restored only on the second, so the box is
        // still seen as changed when the KeyPress arrives.
        if (line && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
            static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            const QString start = line->property(StartTextKey).toString();
            if (line->text() != start) {
                if (e->type() == QEvent::KeyPress) {
                    line->setText(start);
                    line->selectAll();
                }
                e->accept();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, e);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        // For list, dialog and auto-update columns SetEditText has already committed, and the
        // Commit below then finds NeedCommit false and returns. For the other columns that Commit
        // is what applies the text.
        FGrid.SetEditText(index.column() + 1, index.row() + 1, text.toStdString());
        FGrid.Commit();
    }

private:
    TPropertyGrid& FGrid;
};

}  // namespace

TPropertyGrid::TPropertyGrid(QWidget* Parent) : QTableView(Parent)
{
    // 96 dots per inch count as scale 1, so a screen with 120 gives 1.25. Without a screen the
    // default of 1 stays.
    if (const QScreen* s = screen())
        DPIScale = s->logicalDotsPerInch() / 96.0;
    Inspector = std::make_unique<TObjectInspector>();
    PropDefColWidth = Round(99 * DPIScale);
    PropDefRowHeight = Round(18 * DPIScale);
    // Only entry 0, the width of the row numbers, is set here; data columns use PropDefColWidth
    // until SetPropDefColWidths gives them their own.
    _PropDefColWidths = {Round(26 * DPIScale)};
    FModel = new TPropertyGridModel(*this);
    setModel(FModel);
    setItemDelegate(new TPropertyGridDelegate(*this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::SelectedClicked);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The flag starts out true, which makes SetEditText ignore texts until the model and delegate
    // are in place.
    FillingEditor = false;
}

TPropertyGrid::~TPropertyGrid() = default;

int32_t TPropertyGrid::PropDefColWidths(int32_t Index) const
{
    return Index >= 0 && Index < static_cast<int32_t>(_PropDefColWidths.size()) ? _PropDefColWidths[size_t(Index)]
                                                                                 : PropDefColWidth;
}

void TPropertyGrid::SetPropDefColWidths(int32_t Index, int32_t Width)
{
    if (Index < 0)
        return;
    // Skipped entries are filled with the default width: setting index 3 while only entry 0 exists
    // makes four entries, with 1 and 2 at PropDefColWidth.
    if (Index >= static_cast<int32_t>(_PropDefColWidths.size()))
        _PropDefColWidths.resize(static_cast<size_t>(Index) + 1, PropDefColWidth);
    _PropDefColWidths[static_cast<size_t>(Index)] = Width;
}

TPropertyEditor* TPropertyGrid::ColumnEditor(int32_t ACol) const
{
    const auto& editors = Inspector->PropEditors;
    // Column 0 is the row header and has no editor, so valid columns run from 1 to the number of
    // editors; the callers rely on null for the rest.
    if (ACol < 1 || ACol > static_cast<int32_t>(editors.size()))
        return nullptr;
    return editors[static_cast<size_t>(ACol) - 1].get();
}

// If SortedIndex(0) returns 4, row 1 shows object 4. Without a SortedIndex, row 1 is object 0.
int32_t TPropertyGrid::ObjectIndex(int32_t ARow) const { return SortedIndex ? SortedIndex(ARow - 1) : ARow - 1; }

TGeneralProperty* TPropertyGrid::CellProperty(int32_t ACol, int32_t ARow) const
{
    // Every object registered its own property of the column, in order.
    TPropertyEditor* e = ColumnEditor(ACol);
    // A row below 1 is caught before ObjectIndex, so SortedIndex is not called with a negative row
    // from here.
    const int32_t i = ARow >= 1 ? ObjectIndex(ARow) : -1;
    if (!e || i < 0 || i >= static_cast<int32_t>(e->Properties.size()))
        return nullptr;
    return e->Properties[static_cast<size_t>(i)].get();
}

std::string TPropertyGrid::CellText(int32_t ACol, int32_t ARow) const
{
    TGeneralProperty* p = CellProperty(ACol, ARow);
    return p ? p->GetValue(ObjectIndex(ARow)) : std::string();
}

void TPropertyGrid::Fill(int32_t ObjectCount, TUndo* AUndo)
{
    // While the flag is set, SetEditText drops what it is given, so an editor affected by the
    // model reset cannot turn its text into a change.
    FillingEditor = true;
    Undo = AUndo;
    const int32_t cols = static_cast<int32_t>(Inspector->PropEditors.size());
    FModel->Reset(ObjectCount, cols);
    // Both counts include the header column and row: 3 objects give PropRowCount 4, and the last
    // data row is PropRowCount - 1.
    PropColCount = cols + 1;
    PropRowCount = ObjectCount + 1;
    verticalHeader()->setDefaultSectionSize(PropDefRowHeight);
    horizontalHeader()->setDefaultSectionSize(PropDefColWidth);
    verticalHeader()->setFixedWidth(PropDefColWidths(0));
    // Entry 0 belongs to the row header, so entry c sets Qt column c - 1. The bound ignores widths
    // stored for columns the current kind of object does not have.
    for (int32_t c = 1; c < std::min(static_cast<int32_t>(_PropDefColWidths.size()), PropColCount); ++c)
        setColumnWidth(c - 1, _PropDefColWidths[static_cast<size_t>(c)]);
    // A column never narrower than its title or its values ("Επιλέξιμο"
    // read "electabl" in English).
    for (int32_t c = 0; c < cols; ++c)
        setColumnWidth(c, std::max({columnWidth(c), horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c)}));
    FillingEditor = false;
    // The cell is clamped to the new size. With no objects or no editors an index becomes 0, and
    // SetCurrentCell then does nothing.
    SetCurrentCell(std::min(PropCol, PropColCount - 1), std::min(PropRow, PropRowCount - 1));
}

// 0 means that there is no current cell; ColumnEditor answers null for it, which stops the edit
// methods early.
int32_t TPropertyGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }

int32_t TPropertyGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

void TPropertyGrid::SetCurrentCell(int32_t ACol, int32_t ARow)
{
    if (ACol < 1 || ARow < 1)
        return;
    setCurrentIndex(FModel->index(ARow - 1, ACol - 1));
}

void TPropertyGrid::LeaveEditMode()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // closeEditor on its own does not emit commitData, so setModelData is not run and the typed
    // text is dropped.
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

int32_t TPropertyGrid::SelectionTop() const
{
    // The search starts at the current row, so without a selection top and bottom are both that
    // row. With rows 2 to 5 selected and row 4 current, they are 2 and 5.
    int32_t top = Row();
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (i.column() + 1 == Col())
            top = std::min(top, i.row() + 1);
    return top;
}

int32_t TPropertyGrid::SelectionBottom() const
{
    int32_t bottom = Row();
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (i.column() + 1 == Col())
            bottom = std::max(bottom, i.row() + 1);
    return bottom;
}

void TPropertyGrid::SelectAllRows()
{
    const int32_t c = Col();
    if (c < 1 || PropRowCount < 2)
        return;
    // PropRowCount counts the caption row and the model starts at 0, hence the 2: with 3 objects
    // the count is 4 and the last model row is 2.
    selectionModel()->select(QItemSelection(FModel->index(0, c - 1), FModel->index(PropRowCount - 2, c - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

void TPropertyGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Text)
{
    if (FillingEditor)
        return;
    TPropertyEditor* e = ColumnEditor(ACol);
    // An empty or unchanged text is not made pending, so leaving an editor without typing writes
    // nothing and makes no undo block.
    if (!e || Text.empty() || Text == CellText(ACol, ARow))
        return;
    CommitValue = Text;
    NeedCommit = true;
    // Any one of the three attributes is enough to apply the text now; otherwise it waits in
    // CommitValue for Commit.
    if (e->GetAttributes() & (paAutoUpdate | paEditDialog | paEditList))
        Commit();
}

// Works on the current column and on the unbroken run from SelectionTop to SelectionBottom. Owners
// are recorded in a first pass over all rows and values are written in a second, so the undo
// history gets each object before any row has changed.
bool TPropertyGrid::ApplyToRows(const std::string& Text, bool Record)
{
    TPropertyEditor* e = ColumnEditor(Col());
    if (!e)
        return false;
    const int32_t top = SelectionTop(), bottom = SelectionBottom();
    // One block for the whole run of rows, each owner recorded once.
    if (Record && Undo) {
        Undo->NewBlock(TranslateTextFmt("Μεταβολή τιμής: %s", {e->Name2}));
        // Several rows can lead to the same owner; the set lets only the first insert add an undo
        // action.
        std::set<TCloneable*> recorded;
        for (int32_t r = top; r <= bottom; ++r) {
            TGeneralProperty* p = CellProperty(Col(), r);
            if (!p)
                continue;
            // A property behind a proxy stands for several items, so each of them is recorded in
            // place of a single owner.
            if (TPropertyProxy* proxy = p->Proxy()) {
                for (TCloneable* item : proxy->Items->Items)
                    if (recorded.insert(item).second)
                        Undo->AddAction(atModified, item);
            } else if (TCloneable* owner = p->OwnerObject(); owner && recorded.insert(owner).second) {
                Undo->AddAction(atModified, owner);
            }
        }
    }
    bool accepted = false;
    for (int32_t r = top; r <= bottom; ++r)
        if (TGeneralProperty* p = CellProperty(Col(), r)) {
            try {
                // SetValue stands on the left of the || on purpose: the other way round, the first
                // accepted row would keep the remaining rows from being written.
                accepted = p->SetValue(ObjectIndex(r), Text) || accepted;
            } catch (const EConvertError&) {
                // A text the property cannot read changes nothing of that row.
            }
        }
    e->Invalidate();
    // The block is closed as done if at least one row took the text; if none did, the open block
    // is taken back, so that no empty step stays in the history.
    if (Record && Undo) {
        if (accepted)
            Undo->BlockDone();
        else
            Undo->TakeBackOpenBlock(false);
    }
    viewport()->update();
    return accepted;
}

void TPropertyGrid::Commit()
{
    if (!NeedCommit || CommitValue.empty())
        return;
    // Cleared before the write, so that a Commit reached again from inside ApplyToRows or OnChange
    // does not apply the same text twice.
    NeedCommit = false;
    if (ApplyToRows(CommitValue, true))
        DoChange();
}

void TPropertyGrid::DoChange()
{
    // The owner's callback runs before the view is redrawn, so what it updates is already in place
    // for ChangeWorld.
    if (OnChange)
        OnChange();
    if (Grx)
        Grx->ChangeWorld();
}

void TPropertyGrid::ToggleSelected()
{
    TPropertyEditor* e = ColumnEditor(Col());
    if (!e || !(e->GetAttributes() & paEditDoubleClick) || Row() < 1)
        return;
    TGeneralProperty* p = CellProperty(Col(), Row());
    if (!p)
        return;
    // The current row alone decides the next value, and all rows of the run get that one value
    // instead of each stepping on its own. With two entries and the current one at position 1,
    // entry 2 is empty and the list starts over at entry 0.
    const int32_t position = p->GetListIndexOf(ObjectIndex(Row()));
    std::string next = p->GetListValue(position + 1);
    if (next.empty())
        next = p->GetListValue(0);
    if (next.empty())
        return;
    if (ApplyToRows(next, true)) {
        DoChange();
        if (OnToggled)
            OnToggled();
    }
}

void TPropertyGrid::keyPressEvent(QKeyEvent* E)
{
    const int32_t c = Col(), r = Row();
    if (E->key() == Qt::Key_Tab || E->key() == Qt::Key_Backtab) {
        const bool back = E->key() == Qt::Key_Backtab || (E->modifiers() & Qt::ShiftModifier);
        const int32_t last = PropColCount - 1;
        // Tab moves within the row and wraps at its ends: with 3 data columns, Tab on column 3
        // goes to 1 and Shift+Tab on column 1 goes to 3.
        if (last >= 1 && r >= 1)
            SetCurrentCell(back ? (c <= 1 ? last : c - 1) : (c >= last ? 1 : c + 1), r);
        E->accept();
        return;
    }
    if (E->key() == Qt::Key_A && (E->modifiers() & Qt::ControlModifier)) {
        SelectAllRows();
        E->accept();
        return;
    }
    // With no cell editor open, Enter applies a pending text and is not handed on to the table
    // view.
    if ((E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter) && state() != QAbstractItemView::EditingState) {
        Commit();
        E->accept();
        return;
    }
    QTableView::keyPressEvent(E);
}

void TPropertyGrid::mousePressEvent(QMouseEvent* E)
{
    // A press inside the selection keeps it (the editor serves every
    // selected row); on the current cell it opens the editor.
    const QModelIndex at = indexAt(E->position().toPoint());
    // Only a run of at least two rows is kept; a press on a single selected cell goes to the table
    // view, which handles it in its usual way.
    if (E->button() == Qt::LeftButton && at.isValid() && at.column() + 1 == Col() &&
        at.row() + 1 >= SelectionTop() && at.row() + 1 <= SelectionBottom() && SelectionBottom() > SelectionTop()) {
        if (at == currentIndex() && state() != QAbstractItemView::EditingState)
            edit(at);
        E->accept();
        return;
    }
    QTableView::mousePressEvent(E);
}

void TPropertyGrid::mouseReleaseEvent(QMouseEvent* E)
{
    QTableView::mouseReleaseEvent(E);
    // A selection is one column wide.
    const int32_t c = Col();
    if (c < 1)
        return;
    // Both ends are read before the select call, which replaces the very selection they are
    // computed from. A drag across several columns is thus cut down to the current column.
    const int32_t top = SelectionTop(), bottom = SelectionBottom();
    selectionModel()->select(QItemSelection(FModel->index(top - 1, c - 1), FModel->index(bottom - 1, c - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

void TPropertyGrid::mouseDoubleClickEvent(QMouseEvent* E)
{
    // The presses that lead up to a double-click leave a selected run as it is, so the toggle here
    // still reaches all its rows.
    if (TPropertyEditor* e = ColumnEditor(Col()); e && (e->GetAttributes() & paEditDoubleClick)) {
        ToggleSelected();
        E->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(E);
}

}  // namespace vialtro
