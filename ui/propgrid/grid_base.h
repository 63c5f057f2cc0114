#pragma once
// The grid base of the multi-object property grid: a classic string-less
// draw grid of our own on QAbstractScrollArea. Columns and rows have their
// own widths and heights, the first FixedRows rows and FixedCols columns
// stay put while the rest scrolls by whole cells, and every cell is painted
// by DrawCell (the owner's OnDrawCell); the grid itself draws only its lines
// and the area beyond the last cell.
//
// Where it differs from a toolkit table, and why it is its own:
// - before the user (mouse or keys) or the Col/Row setters make a cell
//   current, CanMoveCurrent is asked; a refused cell changes nothing and
//   raises no click;
// - the in-place editor is bound to the current cell by the descendant
//   (PlaceEditor), and hiding it writes nothing back: typed text reaches
//   the cell only through explicit commits (SelectCell of the descendant,
//   Enter, a pick-list choice, RestoreContents);
// - the editor gives the keys typed in it to the grid's KeyDown first.
// Columns are sized by dragging their borders in the fixed rows.
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class QListWidget;
class QTimer;

namespace vialtro::propgrid {

class EInvalidGridOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TGridOption : uint16_t {
    goFixedVertLine = 1 << 0,
    goFixedHorzLine = 1 << 1,
    goVertLine = 1 << 2,
    goHorzLine = 1 << 3,
    goRangeSelect = 1 << 4,
    goDrawFocusSelected = 1 << 5,
    goRowSizing = 1 << 6,
    goColSizing = 1 << 7,
    goRowMoving = 1 << 8,
    goColMoving = 1 << 9,
    goEditing = 1 << 10,
    goTabs = 1 << 11,
    goRowSelect = 1 << 12,
    goAlwaysShowEditor = 1 << 13,
    goThumbTracking = 1 << 14,
    // The current cell never lies in column 0 (the inspector's value grid).
    goRowSelectEx = 1 << 15,
};
using TGridOptions = uint16_t;

enum TGridDrawState : uint8_t { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawStates = uint8_t;

enum TEditStyle : uint8_t { esSimple, esEllipsis, esPickList };
enum TGridState : uint8_t { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

// A block of cells, both corners included.
struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int c, int r) const { return c >= Left && c <= Right && r >= Top && r <= Bottom; }
    bool operator==(const TGridRect&) const = default;
};

class TCustomGrid;

// The incremental search of a drop-down list: typed characters build a
// text (at most 32 characters; a pause of more than two seconds starts a
// new one) and the first entry that starts with it is chosen.
class TPopupSearch {
public:
    static constexpr int MaxLength = 32;
    static constexpr int64_t Pause = 2000;
    // Adds the character typed at tick (milliseconds); returns the text
    // to look for.
    const QString& Type(QChar c, int64_t tick);
    void Clear() { FText.clear(); }
    const QString& Text() const { return FText; }
    // The first of the entries that starts with the text (case ignored),
    // -1 when none does.
    static int Find(const QStringList& entries, const QString& text);

private:
    QString FText;
    int64_t FLastTick = 0;
};

// The in-place editor: a line edit over the current cell. List and dialog
// editors paint the cell's value themselves (PaintValue) with a button at
// the right end; a pick list drops down from that button.
class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TCustomGrid& grid);
    ~TInplaceEdit() override;

    TEditStyle EditStyle() const { return FEditStyle; }
    void SetEditStyle(TEditStyle style);
    // Fills the editor with the text of the cell it was placed on; that is
    // the text RestoreContents puts back.
    void Fill(const std::string& text);
    // Puts back the text the editor was filled with and writes it to the
    // editor's cell.
    void RestoreContents();
    bool Modified() const { return isModified(); }
    std::string Text() const { return text().toStdString(); }
    int DropDownRows = 8;
    std::function<void()> OnEditButtonClick;
    // The entries of the pick list, asked each time it drops down.
    std::function<void(QListWidget& list)> OnGetPickListItems;
    // Paints the value of a list or dialog editor into the rectangle.
    std::function<void(QPainter& p, const QRect& r)> PaintValue;
    // The editor's background colour.
    void SetColor(const QColor& color);
    QListWidget* PickList() const { return FPickList; }
    bool ListVisible() const;
    void DropDown();
    // Closes the list; with accept the chosen entry replaces the text when
    // it differs and is written to the cell.
    void CloseUp(bool accept);
    QRect ButtonRect() const;
    // The pick list's incremental search and its clock (milliseconds).
    TPopupSearch Search;
    std::function<int64_t()> TickCount;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // A character typed into the open list: the entry it searches for.
    void SearchList(QKeyEvent& e);

    TCustomGrid& FGrid;
    TEditStyle FEditStyle = esSimple;
    QString FFilled;
    QListWidget* FPickList = nullptr;
};

class TCustomGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCustomGrid(QWidget* parent = nullptr);
    ~TCustomGrid() override;

    // ---- geometry ----
    int ColCount() const { return static_cast<int>(FColWidths.size()); }
    int RowCount() const { return static_cast<int>(FRowHeights.size()); }
    // At least one column and one row stay; fixed rows and columns shrink
    // to leave one of each that scrolls.
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedRows() const { return FFixedRows; }
    int FixedCols() const { return FFixedCols; }
    void SetFixedRows(int count);
    void SetFixedCols(int count);
    int ColWidth(int c) const { return FColWidths.at(static_cast<size_t>(c)); }
    int RowHeight(int r) const { return FRowHeights.at(static_cast<size_t>(r)); }
    void SetColWidth(int c, int width);
    void SetRowHeight(int r, int height);
    int DefaultColWidth() const { return FDefaultColWidth; }
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return FGridLineWidth; }
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions options);
    // The first scrolling column and row shown.
    int LeftCol() const { return FLeftCol; }
    int TopRow() const { return FTopRow; }
    void SetTopRow(int row);
    void SetLeftCol(int col);
    // A cell's rectangle in the viewport, without its grid lines; empty
    // when it is not shown.
    QRect CellRect(int c, int r) const;
    // The cell under a viewport point; false beyond the cells.
    bool MouseCoord(const QPoint& p, int& c, int& r) const;
    QColor Color = QColor(255, 255, 255);
    QColor FixedColor = QColor(240, 240, 240);
    bool DefaultDrawing = true;

    // ---- the current cell ----
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    // Moves there after asking CanMoveCurrent and SelectCell; "Grid index
    // out of range" beyond the grid.
    void SetCol(int c);
    void SetRow(int r);
    // The current cell without asking CanMoveCurrent (SelectCell still
    // commits and may refuse); the anchor moves with it.
    void MoveCurrent(int c, int r, bool show);
    void ScrollIntoView(int c, int r);
    // The selected cells: the block between the current cell and the
    // anchor (with goRowSelect whole rows).
    TGridRect Selection() const;
    // The current cell goes to the block's top-left corner, the anchor to
    // its bottom-right; "Grid index out of range" beyond the scrolling cells.
    void SetSelection(const TGridRect& rect);
    int AnchorCol() const { return FAnchorCol; }
    int AnchorRow() const { return FAnchorRow; }
    // With goRangeSelect and without goEditing the anchor moves there and
    // the selection stretches between it and the current cell; otherwise
    // the current cell moves there.
    void MoveAnchor(int c, int r);

    // ---- the editor ----
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool on);
    TInplaceEdit* InplaceEditor() const { return FEditor; }
    int InplaceCol() const { return FInplaceCol; }
    int InplaceRow() const { return FInplaceRow; }
    // Places the editor on the current cell when it may show, else hides.
    void UpdateEdit();
    // Forgets the editor's cell and hides it, writing nothing back.
    void HideEdit();
    virtual bool CanEditShow() const;

    // ---- moving rows ----
    // Row from goes to the place of row to, the rows between shift by one;
    // the current row follows its row. RowMoved is told.
    void MoveRow(int from, int to);
    std::function<void(int from, int to)> OnRowMoved;
    // The same for columns; the fixed columns never move and no column
    // moves in among them.
    void MoveColumn(int from, int to);
    std::function<void(int from, int to)> OnColumnMoved;

    // ---- what descendants and owners supply ----
    std::function<void(TCustomGrid& grid, int c, int r, const QRect& rect, TGridDrawStates state)> OnDrawCell;
    std::function<void()> OnClick, OnDblClick;
    std::function<bool(int c, int r)> OnSelectCell;
    virtual bool CanMoveCurrent(int c, int r) { return true; }
    // Asked before any cell becomes current: the owner's OnSelectCell.
    virtual bool SelectCell(int c, int r) { return !OnSelectCell || OnSelectCell(c, r); }
    virtual void DrawCell(int c, int r, QPainter& p, const QRect& rect, TGridDrawStates state);
    virtual TEditStyle GetEditStyle(int c, int r) { return esSimple; }
    virtual std::string GetEditText(int c, int r) { return {}; }
    virtual void SetEditText(int c, int r, const std::string& text) {}
    // What Enter in a text editor and a pick-list choice write to the
    // current cell.
    virtual void CommitEditorText(const std::string& text) { SetEditText(FCol, FRow, text); }
    // A row was moved (its data goes with it); raises OnRowMoved.
    virtual void RowMoved(int from, int to);
    // Whether a row move may start at the row, and end at to.
    virtual bool BeginRowDrag(int row) { return true; }
    virtual bool EndRowDrag(int from, int to) { return true; }
    // A column was moved (its data goes with it); raises OnColumnMoved.
    virtual void ColumnMoved(int from, int to);
    // Whether a column move may start at the column; whether the pointer's
    // column may be its target while dragging (to may be changed); whether
    // it may end at to.
    virtual bool BeginColumnDrag(int col) { return true; }
    virtual bool CheckColumnDrag(int from, int& to) { return true; }
    virtual bool EndColumnDrag(int from, int to) { return true; }
    // A key for the grid: true when it was taken. The editor asks this
    // first for every key typed in it.
    virtual bool KeyDown(QKeyEvent& e) { return false; }
    // The editor's binding, rectangle and colour for the current cell.
    virtual void PlaceEditor(TInplaceEdit& editor, QRect& rect) {}
    virtual void CreateEditor();
    // A double click on a list or dialog editor.
    virtual void EditorDoubleClicked() {}
    // Whether a press on a pick-list editor beside its button opens the list.
    virtual bool EditorOpensListOnPress() { return true; }
    // The painter of the current paint (for owners that measure on it).
    QPainter* Canvas() const { return FCanvas; }
    TGridState State() const { return FState; }
    // The row or column being moved and its target, -1 when none.
    int MoveIndex() const { return FMoveIndex; }
    int MovePos() const { return FMovePos; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* e) override;
    // The classic sizing hit: a column border within the fixed rows.
    bool SizingColumnAt(const QPoint& p, int& c) const;
    // Repaints one cell, one row.
    void InvalidateCell(int c, int r);
    void InvalidateRow(int r);
    void InvalidateTitles();
    // Makes a cell current after asking CanMoveCurrent; OnClick when it moved.
    bool FocusCell(int c, int r, bool moveAnchor);
    // Row moving, started by a press on a fixed column below the fixed
    // rows: the row under the pointer becomes the target, marked by a line;
    // the release moves the row there. The view scrolls every 60 ms while
    // the pointer is above or below it.
    bool StartRowMove(const QPoint& p);
    void TrackRowMove(const QPoint& p);
    void FinishRowMove();
    // Column moving, started by a press on a title (a fixed row) right of
    // the fixed columns: the column under the pointer becomes the target,
    // marked by a line; the release moves the column there. The view
    // scrolls every 60 ms while the pointer is left or right of it.
    bool StartColumnMove(const QPoint& p);
    void TrackColumnMove(const QPoint& p);
    void FinishColumnMove();
    // Selecting by dragging, started by a press on a scrolling cell of a
    // grid without goEditing: the press makes its cell current (with Shift
    // it moves the anchor instead), every cell the pointer reaches moves
    // the anchor, and the view scrolls every 60 ms while the pointer is
    // outside it. The release raises OnClick.
    bool StartSelecting(const QPoint& p, bool extend);
    void TrackSelecting(const QPoint& p);
    void FinishSelecting(const QPoint& p);
    void SetState(TGridState state) { FState = state; }
    // Places the editor and gives it the focus when it shows.
    void ShowEditorFocused();
    // A character typed on the grid itself (not in its editor): with
    // goEditing, Backspace or a character from 32 to 255 switches the
    // editor on and types the character into it (replacing the selected
    // text); true when the editor took it.
    bool ShowEditorChar(QKeyEvent& e);
    // Told after a column width changed.
    virtual void ColWidthsChanged() {}
    // Frees the editor without writing its text anywhere.
    void DestroyEditor();

    TInplaceEdit* FEditor = nullptr;
    // Where the inspector's value grid differs from the classic grid:
    // hiding the editor writes its text to its cell first; no grid lines
    // are drawn; a change of the current cell repaints whole rows.
    bool FUpdateTextOnHide = false;
    bool FDrawLines = true;
    bool FRepaintWholeRows = false;

private:
    // Repaints where two selections differ (whole rows for the value grid).
    void SelectionMoved(const TGridRect& old);
    // The pixels of a block's shown cells, lines included.
    QRect BlockPixels(const TGridRect& rect) const;
    // The scrolling cell nearest a viewport point (the point held inside the
    // scrolling area).
    void NearestScrollingCell(const QPoint& p, int& c, int& r) const;
    // One step of scrolling towards the pointer while it is outside the view.
    void ScrollTowards(const QPoint& p, bool rows, bool cols);
    void UpdateScrollBars();
    void ClampTopLeft();
    int LineWidthX(int c) const;
    int LineWidthY(int r) const;
    void CheckIndex(int c, int r) const;

    std::vector<int> FColWidths, FRowHeights;
    int FFixedRows = 1, FFixedCols = 1;
    int FDefaultColWidth = 64, FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    TGridOptions FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    int FLeftCol = 1, FTopRow = 1;
    int FCol = 1, FRow = 1, FAnchorCol = 1, FAnchorRow = 1;
    bool FEditorMode = false;
    // A key is being handed to the editor: one the editor leaves comes back
    // to the grid, which must not hand it on again.
    bool FForwardingKey = false;
    int FInplaceCol = -1, FInplaceRow = -1;
    // The editor is being taken away with the rows it edits: the focus its
    // hiding gives the grid fills no editor from them.
    bool FEditorGoing = false;
    TGridState FState = gsNormal;
    int FSizingIndex = -1, FSizingPos = 0, FSizingOffset = 0;
    QPainter* FCanvas = nullptr;
    bool FUpdatingScroll = false;
    int FMoveIndex = -1, FMovePos = -1;
    QPoint FMovePoint;
    QTimer* FScrollTimer = nullptr;
};

}  // namespace vialtro::propgrid
