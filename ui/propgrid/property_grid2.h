#pragma once
// TPropertyGrid2: the registered properties of several model objects side
// by side, one row per object and one column per property (matched by full
// name), the value where they meet. The owner registers each object as one
// block of a merge in its own TObjectInspector and hands it over
// (UpdateFromObjectInspector), or inserts columns and rows itself and sizes
// the cells after. Cells are edited in place through their property: plain
// text, a dialog button or a pick list, written back with SetValue. The
// grid sorts its rows by one column (empty cells last ascending, first
// descending), measures what its columns need, carries icon buttons in its
// titles and exports its content as delimited text.
//
// The grid holds properties, not values: every value shown or edited is
// read from, and written to, the property at the time. It draws no cell:
// the owner paints every cell, titles included, in OnDrawCell.
//
// Grid row r >= 1 is Items[r - 1]; row 0 holds the titles. A fill without
// objects keeps the title row over one empty data row.
#include "ui/propgrid/grid_base.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vialtro {

class TCloneable;
class TGeneralProperty;
class TObjectInspector;
class TObjectProperty;

class TPropertyGrid2;
struct TPropertyGridColumn;

struct TPropertyGridColumnButton {
    bool Visible = false;
    // Laid out at least once, so Bounds holds a real place.
    bool Valid = false;
    bool Hot = false;
    bool Pressed = false;
    QColor Color, ColorHot;
    QRect Bounds;
    // The icon: black pixels take the button's colour, the rest is left out.
    QImage Image;
    std::string Hint;  // kept for the owner; the grid shows none
    // A completed click, with the column holding the button.
    std::function<void(TPropertyGridColumn& column)> OnClick;

    void Draw(QPainter& p) const;
};

struct TPropertyGridColumn {
    explicit TPropertyGridColumn(TPropertyGrid2& owner) : Owner(owner) {}
    TPropertyGrid2& Owner;
    // The full name of the property that made the column: the key that
    // matches properties of different objects, compared exactly.
    std::string Identifier;
    std::vector<std::string> Names;
    std::vector<std::unique_ptr<TPropertyGridColumnButton>> Buttons;
    bool RealProperty = false;
    int ReqWidthName = -1;
    int ReqWidthValues = -1;
    // The widest integer part among the column's real values, regular 8
    // points; -2147483647 when it holds none.
    int RealValueMaxWidth = 0;

    TPropertyGridColumnButton& AddButton();
    // Lays the visible buttons out from the right end of the title cell and
    // draws them.
    void DrawButtons(QPainter& p, const QRect& titleCell);
    // Hot and pressed states under the point; the last button there.
    TPropertyGridColumnButton* CheckButtons(const QPoint& p);
    TPropertyGridColumnButton* GetButton(const QPoint& p) const;
    void MouseDown(const QPoint& p);
    void MouseUp(const QPoint& p);
    void CalculateRealValueMaxWidth(QPainter& p);
};

class TPropertyGrid2 : public propgrid::TCustomGrid {
    Q_OBJECT
public:
    explicit TPropertyGrid2(QWidget* parent = nullptr);
    ~TPropertyGrid2() override;

    // Rebuilds columns, rows and cells from the inspector's current mix;
    // then the widest integer parts and the sort.
    void UpdateFromObjectInspector(TObjectInspector& inspector);
    // Empties columns, items and cells; the counts stay.
    void Clear();
    int FindColumn(const std::string& identifier) const;
    int AddColumn(TObjectProperty& property);
    int InsertColumn(TObjectProperty& property);
    int FindRow(const TCloneable* item) const;
    int AddRow(TCloneable* item);
    int InsertRow(TCloneable* item);
    // Sizes the cells (all empty) and the grid's counts to the columns and
    // items inserted.
    void SizeCells();
    void RemoveColumn(TPropertyGridColumn& column);
    void ExchangeRows(int index1, int index2);
    // Three-way comparison of two items in a column; an empty cell is
    // greater than any value.
    int CompareRows(int col, int rowIndex1, int rowIndex2) const;
    void Sort();
    void CalculateRealValueMaxWidths();
    void CalculateRequiredColumnWidths();
    // Border + the wider of name and values + Slack + (ButtonWidth + 2) per
    // button (visible or not) + 4.
    void AutoResizeColumns(int border, int slack);
    void SnapLastColumnToGrid(int minColWidth);
    int GetSelectableLeft(int c, int r) const;
    int GetSelectableRight(int c, int r) const;
    int GetSelectableUp(int c, int r) const;
    int GetSelectableDown(int c, int r) const;
    bool GetFirstSelectable(int& c, int& r) const;
    // Current without asking CanMoveCurrent; the editor is placed.
    void SetCurrentCell(int c, int r);
    // Undoes the typing in the editor; whether the text changed.
    bool RestoreCurrentCell();
    // The grid as delimited text: a line of the columns' identifiers, then
    // a line per item (exact reals when asked). Fields holding the
    // separator, a quote or a line break are quoted; every line ends in
    // CR LF; UTF-8.
    std::string GetCommaSeparatedValues(bool exactNumericalValues) const;
    void SetOnEditButtonClick(std::function<void()> handler);

    // The property of grid cell (c, r) (r >= 1), or nothing.
    TGeneralProperty* CellProperty(int c, int r) const;
    bool Selectable(int c, int r) const;

    std::vector<std::unique_ptr<TPropertyGridColumn>> Columns;
    std::vector<TCloneable*> Items;
    // Cells[c][i]: column c, item i.
    std::vector<std::vector<TGeneralProperty*>> Cells;
    int SortColumn = 0;
    bool SortAscending = true;
    int ButtonWidth = 0, ButtonHeight = 0;
    bool AlignDecimalNumbers = false;
    int IndicateApproximation = 0;
    int DropDownRows = 8;
    bool HighlightCurrentRow = false, KeepHighlight = false;
    QColor EditorColor, EditorColorHighlight;

    // How a cell's text is written: the property's SetValue unless the
    // owner writes it another way (inside an undo block, say); whether the
    // property took it.
    std::function<bool(TGeneralProperty& property, const std::string& text)> WriteValue;

    std::function<void(int c, int r)> OnToggleProperty;
    std::function<void(int c, int r)> OnCommitEdit;

    // ---- the grid base's questions ----
    bool CanMoveCurrent(int c, int r) override;
    bool SelectCell(int c, int r) override;
    void DrawCell(int c, int r, QPainter& p, const QRect& rect, propgrid::TGridDrawStates state) override;
    propgrid::TEditStyle GetEditStyle(int c, int r) override;
    std::string GetEditText(int c, int r) override;
    // Writes the text to the cell's property; "TPropertyGrid2.SetEditText:
    // ObjectProperty is nil" for an empty cell.
    void SetEditText(int c, int r, const std::string& text) override;
    bool KeyDown(QKeyEvent& e) override;
    void PlaceEditor(propgrid::TInplaceEdit& editor, QRect& rect) override;
    void CreateEditor() override;
    void EditorDoubleClicked() override;
    bool EditorOpensListOnPress() override;
    // A moved row takes its item and cells with it.
    void RowMoved(int from, int to) override;
    // A moved column takes its property column, its cells and the sort
    // mark with it.
    void ColumnMoved(int from, int to) override;
    bool CanEditModify() const;
    // The property the editor was last placed on.
    TGeneralProperty* EditorProperty() const { return FEditorProperty; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // The title column under a point in the fixed row, or nothing.
    TPropertyGridColumn* TitleColumnAt(const QPoint& p) const;
    void EditListGetItems(class QListWidget& list);
    void RebuildRowIndex();

    std::unordered_map<std::string, int> FColumnIndex;
    std::unordered_map<const TCloneable*, int> FRowIndex;
    std::function<void()> FOnEditButtonClick;
    TGeneralProperty* FEditorProperty = nullptr;
    QImage FMeasureImage{1, 1, QImage::Format_RGB32};
};

// The shortest text that reads back as the value, with a point.
std::string ShortestRealText(double value);
// A field of delimited text, quoted when it holds the separator, a quote or
// a line break (quotes doubled).
std::string QuoteDelimitedField(const std::string& field, char separator);

}  // namespace vialtro
