#pragma once
// The base control of the spreadsheet grid: it lays out a header column and
// a header row (index -1), fixed columns and rows, and scrolled columns and
// rows from the scroll origin (LeftCol, TopRow); it keeps the current cell
// and the selected rectangle, paints the visible cells one by one through
// DrawCell, moves the current cell with the keys, selects with the mouse
// (scrolling on its own while a drag stands outside the visible cells) and
// converts client points to cells. It knows nothing of cell contents.
//
// Pixel rectangles are inclusive: right = left + width - 1.
#include "ui/kesgrid/cells.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QRect>

#include <cstdint>
#include <functional>

class QTimer;

namespace vialtro::kesgrid {

enum TWorkGridOption : uint64_t {
    wgoDrawCells = 0x2,
    wgoRowSizing = 0x4,
    wgoColSizing = 0x8,
    wgoRangeSelect = 0x10,
    wgoPopupMenu = 0x20,
    wgoFormulas = 0x40,
    wgoEditing = 0x80,
    wgoUndo = 0x100,
};
using TWorkGridOptions = uint64_t;

enum class TScrollStyle { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

class TGenGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TGenGrid(QWidget* parent = nullptr);
    ~TGenGrid() override;

    // Cells of index -1 are the headers.
    virtual bool IsValidCell(int32_t c, int32_t r) const { return c >= 0 && r >= 0; }
    virtual bool CanSelectCell(int32_t c, int32_t r) const { return IsValidCell(c, r) && c >= 0 && r >= 0; }
    virtual void SetSelection(int32_t c1, int32_t r1, int32_t c2, int32_t r2);
    // Below 0 for a column (row) that does not exist.
    virtual int32_t ColWidth(int32_t) const { return FColWidth; }
    virtual int32_t RowHeight(int32_t) const { return FRowHeight; }
    virtual QRect CellRect(int32_t c, int32_t r) const;

    // The column and row at a client point; -1 for the headers and for
    // points beyond the last column or row.
    void PointToCell(int x, int y, int32_t& c, int32_t& r) const;
    // The rectangle from the first cell's left and top to the last cell's
    // right and bottom.
    QRect RangeRect(const TCellRect& range) const;
    // Scrolls so that a cell (the current one) is visible.
    void FixOrigin();
    void FixOrigin(int32_t c, int32_t r);

    int32_t CurrentCol() const { return FCol; }
    int32_t CurrentRow() const { return FRow; }
    int32_t LeftCol() const { return FLeftCol; }
    int32_t TopRow() const { return FTopRow; }
    int32_t RightCol() const { return FRightCol; }
    int32_t BottomRow() const { return FBottomRow; }
    int32_t FixedCols() const { return FFixedCols; }
    int32_t FixedRows() const { return FFixedRows; }
    int32_t SpecialWidth() const { return FSpecialWidth; }
    int32_t SpecialHeight() const { return FSpecialHeight; }
    int32_t DefaultColWidth() const { return FColWidth; }
    int32_t DefaultRowHeight() const { return FRowHeight; }
    int32_t Status() const { return FStatus; }
    const TCellRect& Selection() const { return FSelection; }
    TWorkGridOptions Options() const { return FOptions; }
    // The client (viewport) size.
    int ClientWidth() const;
    int ClientHeight() const;
    // Screen pixels per inch.
    int PixelsPerInch() const;

    // Cell drawn (after DrawCell); asked before the current cell moves;
    // the scroll origin changed; the text of a header cell.
    std::function<void(TGenGrid&, int32_t, int32_t, const QRect&)> OnDrawCell;
    std::function<void(TGenGrid&, int32_t, int32_t, bool&)> OnSelectCell;
    std::function<void(TGenGrid&)> OnTopLeftChanged;
    std::function<void(TGenGrid&, int32_t, int32_t, std::string&)> OnDrawDefaultCellEvent;

protected:
    virtual void DrawCell(QPainter& p, int32_t c, int32_t r, const QRect& rect);
    virtual void AfterPaint() {}
    // Called after the origin moved by keys, wheel or drag.
    virtual void OriginMoved() {}

    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

    // Column (row) size used for the layout: the header size for -1, 0 for
    // columns that do not exist.
    int32_t ColSpan(int32_t c) const;
    int32_t RowSpan(int32_t r) const;
    int32_t ColLeft(int32_t c) const;
    int32_t RowTop(int32_t r) const;
    bool SelectCurrent(int32_t c, int32_t r);
    void CollapseSelection() { SetSelection(FCol, FRow, FCol, FRow); }
    void PageUp(int32_t& movingRow);
    void PageDown(int32_t& movingRow);
    void PageLeft(int32_t& movingCol);
    void PageRight(int32_t& movingCol);
    void StartAutoScroll(int x, int y, Qt::KeyboardModifiers shift);
    void StopAutoScroll();
    void InvalidateSelection();
    // A drag step outside the visible cells: scrolls one column (row) toward
    // the point; true when the origin moved.
    // The drag at column c (row r, -1 beyond the cells) scrolls one column
    // (row) toward the point: left of the header's edge one back, beyond the
    // client area the next column, at the last painted one that one.
    void AutoScrollCols(int x, int32_t c, int32_t lastCol);
    void AutoScrollRows(int y, int32_t r, int32_t lastRow);
    void RangeDragMove(int x, int y, Qt::KeyboardModifiers shift);
    // A mouse move while a button is down (replayed by the auto-scroll
    // timer); the base handles the range drag.
    virtual void DragMove(int x, int y, Qt::KeyboardModifiers shift);
    int32_t NextCol(int32_t c) const { return c + 1 == FFixedCols ? FFixedCols + FLeftCol : c + 1; }
    int32_t NextRow(int32_t r) const { return r + 1 == FFixedRows ? FFixedRows + FTopRow : r + 1; }
    void SetOrigin(int32_t leftCol, int32_t topRow);

    TScrollStyle FScrollBars = TScrollStyle::Both;
    int32_t FSpecialWidth = 0;
    int32_t FSpecialHeight = 0;
    int32_t FFixedCols = 0;
    int32_t FFixedRows = 0;
    int32_t FColWidth = 80;
    int32_t FRowHeight = 20;
    int32_t FCol = 0;
    int32_t FRow = 0;
    int32_t FLeftCol = 0;
    int32_t FTopRow = 0;
    int32_t FRightCol = -1;
    int32_t FBottomRow = -1;
    TWorkGridOptions FOptions = wgoDrawCells | wgoRangeSelect;
    int32_t FStatus = 0;
    TCellRect FSelection;
    // So that the first step at the last visible column is due at once.
    int64_t FTickAutoMove = -1000;
    bool FTickAuto = false;
    bool FTickEnable = false;
    int FTickX = 0, FTickY = 0;
    Qt::KeyboardModifiers FTickShift;
    QElapsedTimer FClock;
    QTimer* FAutoTimer = nullptr;
};

}  // namespace vialtro::kesgrid
