/*
 * Holds a table of object properties in parallel lists: Columns and Items are the two axes, and
 * Cells[column][item] points to a property it does not own, or is null where the object has none.
 * Grid row 0 is the title, so item i stands in grid row i + 1. A fill inserts columns and rows,
 * calls SizeCells, sets the cells, measures the real values and sorts. FColumnIndex and FRowIndex
 * mirror the positions and must follow each reordering. Edits run from the in-place editor through
 * SetEditText to the WriteValue hook or, without one, to the property itself.
 */
#include "ui/propgrid/property_grid2.h"

#include "ui/propgrid/pick_list_painter.h"

#include "core/program_globals.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"
#include "properties/value_kinds.h"
#include "ui/propgrid/inspector_drawing.h"
#include "ui/propgrid/qt_prop_canvas.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <numeric>

namespace vialtro {

using namespace propgrid;

namespace {

// Lower than any real width, so the first measured value replaces it in std::max; it remains in a
// column without real values.
constexpr int NoRealWidth = -2147483647;

// Gives 0 for NaN too, since both comparisons are false.
int Sign(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// Walks the group tree depth first, so the flat list keeps the order of the tree. Items that are
// neither a general property nor a group are passed over.
void AddProperties(const TPropertyGroup& group, std::vector<TGeneralProperty*>& out)
{
    for (TObjectProperty* item : group.Properties) {
        if (auto* p = dynamic_cast<TGeneralProperty*>(item))
            out.push_back(p);
        else if (auto* g = dynamic_cast<TPropertyGroup*>(item))
            AddProperties(*g, out);
    }
}

}  // namespace

// std::to_chars without a precision gives the shortest text that reads back as the same double,
// with a point whatever the locale: 0.1 stays 0.1, while 0.1 + 0.2 gives 0.30000000000000004. The
// buffer is larger than any such text, so the error code need not be looked at.
std::string ShortestRealText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Quotes only where needed: a"b becomes "a""b". The separator decides as well, so 1,5 is quoted in
// a comma file and left bare in a semicolon file.
std::string QuoteDelimitedField(const std::string& field, char separator)
{
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char ch : field) {
        if (ch == '"')
            quoted += '"';
        quoted += ch;
    }
    return quoted + '"';
}

// ---- title buttons -----------------------------------------------------------------

void TPropertyGridColumnButton::Draw(QPainter& p) const
{
    if (Image.isNull())
        return;
    // The pressed look moves the picture one pixel right and down but leaves Bounds alone, so hit
    // testing is unaffected.
    const int shift = Pressed ? 1 : 0;
    DrawBitmapInColor(p, Bounds.left() + shift, Bounds.top() + shift, Image, Hot ? ColorHot : Color);
}

// Buttons are held by pointer, so the returned reference stays valid when more are added.
TPropertyGridColumnButton& TPropertyGridColumn::AddButton()
{
    Buttons.push_back(std::make_unique<TPropertyGridColumnButton>());
    return *Buttons.back();
}

// Painting is also the layout step: it sets Bounds and Valid, and until a button has been painted
// once the mouse methods ignore it. The first button is the rightmost. In a title cell at 100 of
// width 120, with buttons 16 wide, they start at 200, 182 and so on.
void TPropertyGridColumn::DrawButtons(QPainter& p, const QRect& titleCell)
{
    const QPoint mouse = Owner.viewport()->mapFromGlobal(QCursor::pos());
    int x = titleCell.left() + titleCell.width() - Owner.ButtonWidth - 4;
    for (auto& b : Buttons) {
        if (!b->Visible)
            continue;
        b->Valid = true;
        b->Bounds = QRect(x, titleCell.top() + (titleCell.height() - Owner.ButtonHeight) / 2 + 1, Owner.ButtonWidth,
                          Owner.ButtonHeight);
        b->Hot = b->Bounds.contains(mouse);
        b->Draw(p);
        x -= Owner.ButtonWidth + 2;
    }
}

// Follows the mouse: updates the hot state and drops a press once the pointer has left the button,
// which cancels the click. A repaint is asked for only when some state changed.
TPropertyGridColumnButton* TPropertyGridColumn::CheckButtons(const QPoint& p)
{
    TPropertyGridColumnButton* hit = nullptr;
    bool repaint = false;
    for (auto& b : Buttons) {
        if (!b->Valid || !b->Visible)
            continue;
        const bool inside = b->Bounds.contains(p);
        if (b->Pressed && !inside) {
            b->Pressed = false;
            repaint = true;
        }
        if (b->Hot != inside) {
            b->Hot = inside;
            repaint = true;
        }
        if (inside)
            hit = b.get();
    }
    if (repaint)
        Owner.viewport()->update();
    return hit;
}

// A pure lookup, which unlike CheckButtons changes no button state.
TPropertyGridColumnButton* TPropertyGridColumn::GetButton(const QPoint& p) const
{
    for (const auto& b : Buttons)
        if (b->Valid && b->Visible && b->Bounds.contains(p))
            return b.get();
    return nullptr;
}

void TPropertyGridColumn::MouseDown(const QPoint& p)
{
    if (TPropertyGridColumnButton* b = GetButton(p)) {
        b->Pressed = true;
        Owner.viewport()->update();
    }
}

void TPropertyGridColumn::MouseUp(const QPoint& p)
{
    TPropertyGridColumnButton* b = GetButton(p);
    // A release counts as a click only on a button that is still pressed, so pressing elsewhere
    // and letting go here does nothing.
    if (!b || !b->Pressed)
        return;
    // The press is cleared before the handler runs, so OnClick already meets a released button.
    b->Pressed = false;
    Owner.viewport()->update();
    if (b->OnClick)
        b->OnClick(*this);
}

// Stores the widest integer part among the column's real values, which is what lets decimal points
// line up. The column looks up its own position by address, since columns move and keep no index
// of their own.
void TPropertyGridColumn::CalculateRealValueMaxWidth(QPainter& p)
{
    RealValueMaxWidth = NoRealWidth;
    const int c = static_cast<int>(
        std::find_if(Owner.Columns.begin(), Owner.Columns.end(), [&](const auto& col) { return col.get() == this; }) -
        Owner.Columns.begin());
    // The cells may not be sized yet; the width then stays at its starting value.
    if (c >= static_cast<int>(Owner.Cells.size()))
        return;
    // The cast yields null for an empty cell as well, so gaps do not count.
    for (TGeneralProperty* cell : Owner.Cells[static_cast<size_t>(c)])
        if (auto* real = dynamic_cast<TRealProperty*>(cell))
            RealValueMaxWidth = std::max(RealValueMaxWidth, RealIntegerPartWidth(p, real->GetRealValue(-1)));
}

// ---- the grid ----------------------------------------------------------------------

TPropertyGrid2::TPropertyGrid2(QWidget* parent) : TCustomGrid(parent)
{
    SetFixedCols(0);
}

TPropertyGrid2::~TPropertyGrid2()
{
    // The editor's value painter reads the cells: it goes first.
    HideEdit();
}

// The editor is hidden while the property it shows is still in the table. SortColumn is kept, so a
// refill sorts by the same position; the grid's row and column counts change only with SizeCells.
void TPropertyGrid2::Clear()
{
    HideEdit();
    FEditorProperty = nullptr;
    Columns.clear();
    Items.clear();
    Cells.clear();
    FColumnIndex.clear();
    FRowIndex.clear();
}

int TPropertyGrid2::FindColumn(const std::string& identifier) const
{
    const auto it = FColumnIndex.find(identifier);
    return it == FColumnIndex.end() ? -1 : it->second;
}

// Adds without looking for a duplicate; InsertColumn is the form that checks. For a name added
// twice the index keeps the first position, because emplace does not overwrite.
int TPropertyGrid2::AddColumn(TObjectProperty& property)
{
    auto column = std::make_unique<TPropertyGridColumn>(*this);
    column->Identifier = property.GetFullName();
    property.GetFullNameStrings(column->Names);
    column->RealProperty = dynamic_cast<TRealProperty*>(&property) != nullptr;
    const int index = static_cast<int>(Columns.size());
    FColumnIndex.emplace(column->Identifier, index);
    Columns.push_back(std::move(column));
    return index;
}

int TPropertyGrid2::InsertColumn(TObjectProperty& property)
{
    const int c = FindColumn(property.GetFullName());
    return c >= 0 ? c : AddColumn(property);
}

// Rows are found by the address of the object, not by its contents.
int TPropertyGrid2::FindRow(const TCloneable* item) const
{
    const auto it = FRowIndex.find(item);
    return it == FRowIndex.end() ? -1 : it->second;
}

int TPropertyGrid2::AddRow(TCloneable* item)
{
    const int index = static_cast<int>(Items.size());
    Items.push_back(item);
    FRowIndex.emplace(item, index);
    return index;
}

int TPropertyGrid2::InsertRow(TCloneable* item)
{
    const int r = FindRow(item);
    return r >= 0 ? r : AddRow(item);
}

// Needed after any change of order in Items, or FindRow would answer with old positions.
void TPropertyGrid2::RebuildRowIndex()
{
    FRowIndex.clear();
    for (size_t i = 0; i < Items.size(); ++i)
        FRowIndex.emplace(Items[i], static_cast<int>(i));
}

void TPropertyGrid2::SizeCells()
{
    // Drops all former cell pointers; callers fill the table again afterwards.
    Cells.assign(Columns.size(), std::vector<TGeneralProperty*>(Items.size(), nullptr));
    SetColCount(static_cast<int>(Columns.size()));
    // Without objects one empty data row keeps the title row.
    SetRowCount(1 + std::max<int>(1, static_cast<int>(Items.size())));
    // Set after the row count, when there is at least one row below the title: no objects give 2
    // rows, five give 6.
    if (FixedRows() != 1)
        SetFixedRows(1);
}

// Fills the grid straight from the inspector's current mix, and leaves it empty when there is
// none. Columns come from the properties in tree order, rows from the objects in the order they
// are first met.
void TPropertyGrid2::UpdateFromObjectInspector(TObjectInspector& inspector)
{
    Clear();
    std::vector<TGeneralProperty*> properties;
    if (inspector.CurrentMix)
        AddProperties(*inspector.CurrentMix, properties);
    for (TGeneralProperty* p : properties) {
        InsertColumn(*p);
        if (p->PropertyEditor)
            for (const auto& q : p->PropertyEditor->Properties)
                InsertRow(q->OwnerObject());
    }
    // From here both axes are complete, so the second pass finds a column and a row for every
    // property.
    SizeCells();
    for (TGeneralProperty* p : properties) {
        const int c = FindColumn(p->GetFullName());
        if (p->PropertyEditor)
            for (const auto& q : p->PropertyEditor->Properties)
                Cells[static_cast<size_t>(c)][static_cast<size_t>(FindRow(q->OwnerObject()))] = q.get();
    }
    CalculateRealValueMaxWidths();
    Sort();
}

void TPropertyGrid2::RemoveColumn(TPropertyGridColumn& column)
{
    const auto it =
        std::find_if(Columns.begin(), Columns.end(), [&](const auto& c) { return c.get() == &column; });
    if (it == Columns.end())
        return;
    // The position is taken before the erase, which destroys the column that the parameter refers
    // to.
    const int index = static_cast<int>(it - Columns.begin());
    HideEdit();
    Columns.erase(it);
    // Widths belong to grid positions, not to columns, so they are saved and shifted by hand: 50,
    // 80, 60 without the middle one becomes 50, 60.
    std::vector<int> widths;
    for (int c = 0; c < ColCount(); ++c)
        widths.push_back(ColWidth(c));
    if (index < static_cast<int>(Cells.size()))
        Cells.erase(Cells.begin() + index);
    // Every column behind the removed one has moved up a place, so the whole index is made anew.
    FColumnIndex.clear();
    for (size_t c = 0; c < Columns.size(); ++c)
        FColumnIndex.emplace(Columns[c]->Identifier, static_cast<int>(c));
    widths.erase(widths.begin() + std::min<int>(index, static_cast<int>(widths.size()) - 1));
    SetColCount(ColCount() - 1);
    for (int c = 0; c < ColCount() && c < static_cast<int>(widths.size()); ++c)
        SetColWidth(c, widths[static_cast<size_t>(c)]);
    viewport()->update();
}

// Takes item indexes, not grid rows, which are one higher. Items, the cells of each column and the
// two index entries change together; a repaint is left to the caller.
void TPropertyGrid2::ExchangeRows(int index1, int index2)
{
    std::swap(Items[static_cast<size_t>(index1)], Items[static_cast<size_t>(index2)]);
    for (auto& column : Cells)
        std::swap(column[static_cast<size_t>(index1)], column[static_cast<size_t>(index2)]);
    FRowIndex[Items[static_cast<size_t>(index1)]] = index1;
    FRowIndex[Items[static_cast<size_t>(index2)]] = index2;
}

void TPropertyGrid2::RowMoved(int from, int to)
{
    // Grid rows are items below the title row.
    const auto move = [&](auto& list) {
        // A row above the first data row wraps to a huge unsigned number and is caught by the size
        // test below.
        const size_t f = static_cast<size_t>(from - FixedRows()), t = static_cast<size_t>(to - FixedRows());
        if (f >= list.size() || t >= list.size())
            return;
        auto value = list[f];
        // The target counts after the removal: in A B C D, moving grid row 1 to 3 means f = 0 and
        // t = 2, giving B C A D.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(f));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(t), value);
    };
    move(Items);
    for (auto& column : Cells)
        move(column);
    RebuildRowIndex();
    TCustomGrid::RowMoved(from, to);
}

// Keeps columns, cells, name index and sort mark in step with a dragged column. With the sort on
// column 2, a move from 0 to 3 makes it 1 and a move from 4 to 1 makes it 3.
void TPropertyGrid2::ColumnMoved(int from, int to)
{
    // The grid's columns are the property columns one for one.
    const auto move = [&](auto& list) {
        const size_t f = static_cast<size_t>(from), t = static_cast<size_t>(to);
        if (f >= list.size() || t >= list.size())
            return;
        // Moved rather than copied, because Columns holds owning pointers.
        auto value = std::move(list[f]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(f));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(t), std::move(value));
    };
    move(Columns);
    move(Cells);
    FColumnIndex.clear();
    for (size_t c = 0; c < Columns.size(); ++c)
        FColumnIndex.emplace(Columns[c]->Identifier, static_cast<int>(c));
    // The sort mark stays on its column.
    if (SortColumn == from)
        SortColumn = to;
    else if (from < to && SortColumn > from && SortColumn <= to)
        --SortColumn;
    else if (from > to && SortColumn >= to && SortColumn < from)
        ++SortColumn;
    TCustomGrid::ColumnMoved(from, to);
}

// Orders two items by one column, ascending, with empty cells after filled ones and two empty
// cells equal. The type of the first cell also decides the cast of the second, so a column must
// hold one kind of property.
int TPropertyGrid2::CompareRows(int col, int rowIndex1, int rowIndex2) const
{
    TGeneralProperty* p = Cells[static_cast<size_t>(col)][static_cast<size_t>(rowIndex1)];
    TGeneralProperty* q = Cells[static_cast<size_t>(col)][static_cast<size_t>(rowIndex2)];
    if (!p || !q)
        return !p && !q ? 0 : !p ? 1 : -1;
    if (auto* b = dynamic_cast<TBooleanProperty*>(p))
        return int(b->GetBooleanValue(-1)) - int(static_cast<TBooleanProperty*>(q)->GetBooleanValue(-1));
    if (auto* i = dynamic_cast<TIntegerProperty*>(p)) {
        // Compared rather than subtracted, as the difference of two distant integers could
        // overflow.
        const int32_t a = i->GetIntegerValue(-1), b = static_cast<TIntegerProperty*>(q)->GetIntegerValue(-1);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (auto* r = dynamic_cast<TRealProperty*>(p))
        return Sign(r->GetRealValue(-1) - static_cast<TRealProperty*>(q)->GetRealValue(-1));
    if (auto* s = dynamic_cast<TStringProperty*>(p)) {
        const int c = s->GetStringValue(-1).compare(static_cast<TStringProperty*>(q)->GetStringValue(-1));
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // Other kinds compare by their displayed text, so 10 comes before 9.
    const int c = p->GetValue(-1).compare(q->GetValue(-1));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Does nothing when no valid sort column is set or fewer than two items exist. Equal values may
// change places, since std::sort is not stable.
void TPropertyGrid2::Sort()
{
    if (SortColumn < 0 || SortColumn >= static_cast<int>(Cells.size()) || Items.size() < 2)
        return;
    // The order of the item indexes, then the items and every column's
    // cells permuted once. Values are read once per item.
    const auto& column = Cells[static_cast<size_t>(SortColumn)];
    const size_t n = Items.size();
    std::vector<int> order(n);
    // order[i] will name the old index of the item that goes to place i: values 5, 1, 3 ascending
    // give 1, 2, 0.
    std::iota(order.begin(), order.end(), 0);
    // The first filled cell tells which kind of key the column needs. With all cells empty it
    // stays null, the text branch runs and all rows count as equal.
    const TGeneralProperty* sample = nullptr;
    for (TGeneralProperty* p : column)
        if (p) {
            sample = p;
            break;
        }
    const int d = SortAscending ? 1 : -1;
    // Despite its name it puts empty cells last when ascending and first when descending, so that
    // turning the order round also turns the gaps round.
    auto emptyFirst = [&](int a, int b, auto valueLess) {
        const bool ea = !column[size_t(a)], eb = !column[size_t(b)];
        if (ea || eb)
            return d > 0 ? (!ea && eb) : (ea && !eb);
        return valueLess(a, b);
    };
    if (dynamic_cast<const TRealProperty*>(sample) || dynamic_cast<const TIntegerProperty*>(sample) ||
        dynamic_cast<const TBooleanProperty*>(sample)) {
        // A double holds 32-bit integers and booleans exactly, so one numeric key serves all three
        // kinds. Keys of empty cells stay 0 and are never compared, as emptyFirst decides before.
        std::vector<double> keys(n, 0);
        for (size_t i = 0; i < n; ++i) {
            TGeneralProperty* p = column[i];
            if (auto* r = dynamic_cast<TRealProperty*>(p))
                keys[i] = r->GetRealValue(-1);
            else if (auto* k = dynamic_cast<TIntegerProperty*>(p))
                keys[i] = k->GetIntegerValue(-1);
            else if (auto* b = dynamic_cast<TBooleanProperty*>(p))
                keys[i] = b->GetBooleanValue(-1);
        }
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return emptyFirst(a, b, [&](int x, int y) {
                return d > 0 ? keys[size_t(x)] < keys[size_t(y)] : keys[size_t(y)] < keys[size_t(x)];
            });
        });
    } else {
        std::vector<std::string> keys(n);
        for (size_t i = 0; i < n; ++i)
            if (TGeneralProperty* p = column[i])
                keys[i] = dynamic_cast<TStringProperty*>(p) ? static_cast<TStringProperty*>(p)->GetStringValue(-1)
                                                             : p->GetValue(-1);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return emptyFirst(a, b, [&](int x, int y) {
                return d > 0 ? keys[size_t(x)] < keys[size_t(y)] : keys[size_t(y)] < keys[size_t(x)];
            });
        });
    }
    std::vector<TCloneable*> items(n);
    for (size_t i = 0; i < n; ++i)
        items[i] = Items[size_t(order[i])];
    Items = std::move(items);
    // column refers into this table and is overwritten here, so no key may be read from it any
    // more. Every column takes the same order, which keeps each object's values on one row.
    for (auto& cells : Cells) {
        std::vector<TGeneralProperty*> sorted(n);
        for (size_t i = 0; i < n; ++i)
            sorted[i] = cells[size_t(order[i])];
        cells = std::move(sorted);
    }
    RebuildRowIndex();
    // The editor shows the cell's new property.
    HideEdit();
    UpdateEdit();
    viewport()->update();
}

// A painter on an image does not know the widget's font, so it is set by hand; otherwise the
// widths would not match what is painted later.
void TPropertyGrid2::CalculateRealValueMaxWidths()
{
    QPainter p(&FMeasureImage);
    p.setFont(font());
    for (auto& column : Columns)
        if (column->RealProperty)
            column->CalculateRealValueMaxWidth(p);
}

void TPropertyGrid2::CalculateRequiredColumnWidths()
{
    QPainter p(&FMeasureImage);
    p.setFont(font());
    const QRect measure = MeasureOnlyRect();
    for (size_t c = 0; c < Columns.size(); ++c) {
        TPropertyGridColumn& column = *Columns[c];
        // The measure-only rectangle makes the drawing routine return the width it needs, so
        // measuring and painting share one layout.
        column.ReqWidthName =
            DrawPropertyNameParts(p, measure, column.Names, nsArrow, 0, static_cast<int>(c) == Col());
        // -1 marks a column in which no cell holds a property; it gets 32 pixels at the end.
        int values = -1;
        if (c < Cells.size())
            for (TGeneralProperty* q : Cells[c]) {
                if (!q)
                    continue;
                int w;
                const TEditorAttributes a = q->GetAttributes();
                if (a & paCustomDrawValue) {
                    TQtPropCanvas canvas(p);
                    w = q->GetCustomDrawWidth(canvas, TPropRect{0, 0, -1, -1});
                    // A property that cannot tell its width gets a flat 128. A known width gains
                    // 24 if the cell can be edited from a list, so 40 becomes 64.
                    if (w == -1)
                        w = 128;
                    else if ((a & paEditList) && !q->ReadOnly)
                        w += 24;
                } else {
                    // This uses the column's stored integer width, so CalculateRealValueMaxWidths
                    // has to come first when decimals are aligned.
                    w = DrawPropertyValue(p, measure, *q, IndicateApproximation, AlignDecimalNumbers,
                                          column.RealValueMaxWidth);
                }
                values = std::max(values, w);
            }
        column.ReqWidthValues = values == -1 ? 32 : values;
    }
}

void TPropertyGrid2::AutoResizeColumns(int border, int slack)
{
    CalculateRequiredColumnWidths();
    for (size_t c = 0; c < Columns.size() && static_cast<int>(c) < ColCount(); ++c) {
        const TPropertyGridColumn& column = *Columns[c];
        // With border 1, slack 2, name 50, values 70 and one button 16 wide the column gets 1 + 70
        // + 2 + 18 + 4 = 95.
        SetColWidth(static_cast<int>(c), border + std::max(column.ReqWidthName, column.ReqWidthValues) + slack +
                                             (ButtonWidth + 2) * static_cast<int>(column.Buttons.size()) + 4);
    }
}

// Gives the last column whatever the others leave of the viewport. With 400 pixels, lines of 1 and
// two columns of 100 and 120 before it, that is 400 - 1 - 101 - 121 = 177. A rest below
// minColWidth leaves the column as it is.
void TPropertyGrid2::SnapLastColumnToGrid(int minColWidth)
{
    if (Cells.empty())
        return;
    const int line = (Options() & (goFixedVertLine | goVertLine)) ? GridLineWidth() : 0;
    int w = viewport()->width() - line;
    for (int c = 0; c <= ColCount() - 2; ++c)
        w -= ColWidth(c) + line;
    if (w >= minColWidth)
        SetColWidth(ColCount() - 1, w);
}

// The one translation from grid coordinates to a property. The title row, positions outside the
// table and the placeholder row of an empty grid all give null, so callers need just one test.
TGeneralProperty* TPropertyGrid2::CellProperty(int c, int r) const
{
    if (c < 0 || c >= static_cast<int>(Cells.size()) || r < 1)
        return nullptr;
    const auto& column = Cells[static_cast<size_t>(c)];
    return r - 1 < static_cast<int>(column.size()) ? column[static_cast<size_t>(r - 1)] : nullptr;
}

bool TPropertyGrid2::Selectable(int c, int r) const
{
    const TGeneralProperty* p = CellProperty(c, r);
    return p && !p->ReadOnly;
}

// Like its three siblings it tests the starting cell first, so a caller looking for the next cell
// passes the neighbour. -1 means that none was found before the edge.
int TPropertyGrid2::GetSelectableLeft(int c, int r) const
{
    for (; c >= FixedCols() && c < ColCount(); --c)
        if (Selectable(c, r))
            return c;
    return -1;
}

int TPropertyGrid2::GetSelectableRight(int c, int r) const
{
    for (; c >= FixedCols() && c < ColCount(); ++c)
        if (Selectable(c, r))
            return c;
    return -1;
}

int TPropertyGrid2::GetSelectableUp(int c, int r) const
{
    for (; r >= FixedRows() && r < RowCount(); --r)
        if (Selectable(c, r))
            return r;
    return -1;
}

int TPropertyGrid2::GetSelectableDown(int c, int r) const
{
    for (; r >= FixedRows() && r < RowCount(); ++r)
        if (Selectable(c, r))
            return r;
    return -1;
}

// Searches row by row from the top left; c and r stay untouched when it returns false.
bool TPropertyGrid2::GetFirstSelectable(int& c, int& r) const
{
    for (int row = FixedRows(); row < RowCount(); ++row)
        for (int col = FixedCols(); col < ColCount(); ++col)
            if (Selectable(col, row)) {
                c = col;
                r = row;
                return true;
            }
    return false;
}

void TPropertyGrid2::SetCurrentCell(int c, int r)
{
    MoveCurrent(c, r, true);
}

// Keeps the current cell off read-only and empty cells.
bool TPropertyGrid2::CanMoveCurrent(int c, int r) { return Selectable(c, r); }

// Called with the target cell while Col() and Row() still name the one being left, so the text
// goes to those. A refused text does not hold up the move: the answer is the base class's alone.
bool TPropertyGrid2::SelectCell(int c, int r)
{
    // Leaving a cell writes the editor's text to it, changed or not. An
    // owner may have placed the current cell on an empty one: that has
    // nothing to write.
    if (EditorMode() && FEditor && InplaceCol() >= 0 && CellProperty(Col(), Row()))
        SetEditText(Col(), Row(), FEditor->Text());
    return TCustomGrid::SelectCell(c, r);
}

void TPropertyGrid2::DrawCell(int c, int r, QPainter& p, const QRect& rect, TGridDrawStates state)
{
    if (!OnDrawCell)
        return;
    if (FEditor && FEditor->isVisible() && c == InplaceCol() && r == InplaceRow()) {
        // The area under the visible editor is cut out of the clip, so painting the cell does not
        // touch it; intersecting keeps a clip already set.
        const QRegion clip = QRegion(rect).subtracted(QRegion(FEditor->geometry()));
        p.setClipRegion(clip, Qt::IntersectClip);
    }
    TCustomGrid::DrawCell(c, r, p, rect, state);
}

TEditStyle TPropertyGrid2::GetEditStyle(int c, int r)
{
    TGeneralProperty* p = CellProperty(c, r);
    if (!p)
        return esSimple;
    const TEditorAttributes a = p->GetAttributes();
    // A property offering both a list and a dialog gets the list.
    if (a & paEditList)
        return esPickList;
    if (a & paEditDialog)
        return esEllipsis;
    return esSimple;
}

std::string TPropertyGrid2::GetEditText(int c, int r)
{
    TGeneralProperty* p = CellProperty(c, r);
    if (!p)
        return {};
    // When the shown text does not match the stored real, the exact number is offered for editing.
    // The list form's WriteValue makes the same choice to recognise an unchanged text, so the two
    // must stay alike.
    if (auto* real = dynamic_cast<TRealProperty*>(p); real && real->ValueDisparity() != 0)
        return ShortestRealText(real->GetRealValue(-1));
    return p->GetValue(-1);
}

void TPropertyGrid2::SetEditText(int c, int r, const std::string& text)
{
    TGeneralProperty* p = CellProperty(c, r);
    if (!p && FEditor && c == InplaceCol() && r == InplaceRow()) {
        // The editor on a cell that holds no value (the one cell of an
        // empty grid): what was typed there has nowhere to go.
        FEditor->Fill(std::string());
        return;
    }
    if (!p)
        throw std::runtime_error("TPropertyGrid2.SetEditText: ObjectProperty is nil");
    if (p->ReadOnly)
        return;
    // The hook replaces SetValue entirely, so it has to write the value itself and report whether
    // it was accepted.
    if (WriteValue ? WriteValue(*p, text) : p->SetValue(-1, text)) {
        // The text is read back because the property may show the value differently from how it
        // was typed.
        if (FEditor && c == InplaceCol() && r == InplaceRow())
            FEditor->setText(QString::fromStdString(p->GetValue(-1)));
        InvalidateCell(c, r);
        if (OnCommitEdit)
            OnCommitEdit(c, r);
    } else {
        // After a refusal the editor returns to its former contents and the property keeps its
        // value.
        RestoreCurrentCell();
    }
}

bool TPropertyGrid2::CanEditModify() const
{
    if (!(Options() & goEditing) || Col() < 0 || Row() < 0)
        return false;
    const TGeneralProperty* p = CellProperty(Col(), Row());
    return p && !p->ReadOnly;
}

// Returns true only if the text really changed. The restored text is then selected, so that typing
// replaces it.
bool TPropertyGrid2::RestoreCurrentCell()
{
    if (!FEditor || !FEditor->Modified())
        return false;
    const QString typed = FEditor->text();
    FEditor->RestoreContents();
    const bool changed = FEditor->text() != typed;
    if (changed)
        FEditor->selectAll();
    return changed;
}

// Returns true when the key is used up here. Up and Down count as used even where no selectable
// row is left.
bool TPropertyGrid2::KeyDown(QKeyEvent& e)
{
    TGeneralProperty* p = CellProperty(Col(), Row());
    switch (e.key()) {
    case Qt::Key_Escape:
        if (p && (p->GetAttributes() & paEditNormal)) {
            RestoreCurrentCell();
            return true;
        }
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!p)
            return false;
        const TEditorAttributes a = p->GetAttributes();
        // Where text can be typed, the arrows are left to the caret. A cell with a list but no
        // free text swallows them and steps its value only with Alt.
        if ((a & paEditNormal) || !(a & paEditList))
            return false;
        if (e.modifiers() & Qt::AltModifier) {
            std::string value;
            if (SteppedPropertyValue(e.key() == Qt::Key_Right, *p, value))
                WriteValue ? WriteValue(*p, value) : p->SetValue(-1, value);
            // The stepped value may belong to another place in the order, so the rows are sorted
            // again.
            Sort();
            viewport()->update();
        }
        return true;
    }
    case Qt::Key_Up: {
        // Starts one row on, since the search would otherwise find the current row. From the first
        // data row that is the title row, and the result is -1.
        const int r = GetSelectableUp(Col(), Row() - 1);
        if (r >= 0)
            SetRow(r);
        return true;
    }
    case Qt::Key_Down: {
        const int r = GetSelectableDown(Col(), Row() + 1);
        if (r >= 0)
            SetRow(r);
        return true;
    }
    default:
        return false;
    }
}

// The base call creates FEditor, so the settings can only follow it.
void TPropertyGrid2::CreateEditor()
{
    TCustomGrid::CreateEditor();
    FEditor->DropDownRows = DropDownRows;
    FEditor->OnEditButtonClick = FOnEditButtonClick;
    FEditor->OnGetPickListItems = [this](QListWidget& list) { EditListGetItems(list); };
    FEditor->PaintValue = [this](QPainter& p, const QRect& r) {
        // The remembered property is compared with the cell's present one before use, so a pointer
        // left over from an earlier order or fill is not drawn.
        if (FEditorProperty && CellProperty(InplaceCol(), InplaceRow()) == FEditorProperty) {
            p.setFont(font());
            DrawPropertyValue(p, r, *FEditorProperty, 0, false, 0);
        }
    };
}

// The handler is kept as well as passed on, so it may be set before an editor exists; CreateEditor
// hands it over then.
void TPropertyGrid2::SetOnEditButtonClick(std::function<void()> handler)
{
    FOnEditButtonClick = std::move(handler);
    if (FEditor)
        FEditor->OnEditButtonClick = FOnEditButtonClick;
}

void TPropertyGrid2::EditListGetItems(QListWidget& list)
{
    TGeneralProperty* p = CellProperty(Col(), Row());
    if (!p)
        return;
    // The entries must keep the order of GetValues, because drawn lists are painted by row number.
    p->GetValues([&](const std::string& v) { list.addItem(QString::fromStdString(v)); });
    SetPickListPainter(list, p);
}

void TPropertyGrid2::PlaceEditor(TInplaceEdit& editor, QRect& rect)
{
    // Remembered for the paint callback and the double-click handling, which ask about the
    // property the editor was placed on.
    FEditorProperty = CellProperty(Col(), Row());
    if (editor.EditStyle() == esSimple) {
        // A plain text editor has no inner margin here: it is set in 8 pixels and centred, so a
        // font 14 high in a cell of 20 starts 3 pixels down.
        rect.setLeft(rect.left() + 8);
        // Centred on one line of the editor's font.
        if (FEditorProperty)
            rect.setTop(rect.top() + (rect.height() - QFontMetrics(editor.font()).height()) / 2);
    }
    // With KeepHighlight off, the highlight lasts only while the editor has the focus or its list
    // is open.
    const bool highlight =
        HighlightCurrentRow && (KeepHighlight || editor.hasFocus() || (FEditor && FEditor->ListVisible()));
    editor.SetColor(HighlightCurrentRow ? (highlight ? EditorColorHighlight : EditorColor) : EditorColor);
}

// A boolean is toggled if the owner has set a handler for it; anything else opens its list.
void TPropertyGrid2::EditorDoubleClicked()
{
    if (dynamic_cast<TBooleanProperty*>(FEditorProperty) && OnToggleProperty) {
        OnToggleProperty(Col(), Row());
        return;
    }
    if (FEditor)
        FEditor->DropDown();
}

// Booleans do not open on a single press, which leaves the double click free to toggle them.
bool TPropertyGrid2::EditorOpensListOnPress()
{
    return FEditorProperty && !dynamic_cast<TBooleanProperty*>(FEditorProperty);
}

// Gives null outside the title row and for a grid column that has no property column behind it.
TPropertyGridColumn* TPropertyGrid2::TitleColumnAt(const QPoint& p) const
{
    int c = -1, r = -1;
    if (!MouseCoord(p, c, r) || r != 0 || FixedRows() < 1 || c >= static_cast<int>(Columns.size()))
        return nullptr;
    return Columns[static_cast<size_t>(c)].get();
}

void TPropertyGrid2::mousePressEvent(QMouseEvent* e)
{
    // The state is tested before the base call, since that may start a sizing or a move.
    if (e->button() == Qt::LeftButton && State() == gsNormal)
        if (TPropertyGridColumn* column = TitleColumnAt(e->position().toPoint()))
            column->MouseDown(e->position().toPoint());
    TCustomGrid::mousePressEvent(e);
}

void TPropertyGrid2::mouseMoveEvent(QMouseEvent* e)
{
    if (State() == gsNormal)
        if (TPropertyGridColumn* column = TitleColumnAt(e->position().toPoint()))
            column->CheckButtons(e->position().toPoint());
    TCustomGrid::mouseMoveEvent(e);
}

void TPropertyGrid2::mouseReleaseEvent(QMouseEvent* e)
{
    // A press on a title button of a grid that moves its columns starts a
    // move too; released on the same column it is still a click.
    const bool stayed = State() == gsColMoving && MovePos() == MoveIndex();
    if (e->button() == Qt::LeftButton && (State() == gsNormal || stayed))
        if (TPropertyGridColumn* column = TitleColumnAt(e->position().toPoint()))
            column->MouseUp(e->position().toPoint());
    // After a real move no button receives the release, so the pressed marks are taken off here
    // without a click.
    if (State() == gsColMoving && !stayed)
        for (const auto& column : Columns)
            for (const auto& b : column->Buttons)
                b->Pressed = false;
    TCustomGrid::mouseReleaseEvent(e);
}

// Writes the table in its present row and column order, with a title line if the grid has one and
// a carriage return and line feed after each line. Exact mode writes reals in their shortest full
// form; without it, and for other kinds, the displayed text is used.
std::string TPropertyGrid2::GetCommaSeparatedValues(bool exactNumericalValues) const
{
    const char sep = CsvSeparator;
    std::string out;
    auto field = [&](size_t c, const std::string& text) {
        // The separator goes before every field but the first, so no line ends in one. With a
        // semicolon, A and an empty cell give A; and nothing more.
        if (c > 0)
            out += sep;
        out += QuoteDelimitedField(text, sep);
    };
    if (FixedRows() > 0) {
        for (size_t c = 0; c < Columns.size(); ++c)
            field(c, Columns[c]->Identifier);
        out += "\r\n";
    }
    for (size_t i = 0; i < Items.size(); ++i) {
        for (size_t c = 0; c < Columns.size(); ++c) {
            // An object without this property still gets an empty field, which keeps later values
            // under their titles.
            TGeneralProperty* p = c < Cells.size() ? Cells[c][i] : nullptr;
            std::string text;
            if (p) {
                auto* real = dynamic_cast<TRealProperty*>(p);
                text = real && exactNumericalValues ? ShortestRealText(real->GetRealValue(-1)) : p->GetValue(-1);
            }
            field(c, text);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace vialtro
