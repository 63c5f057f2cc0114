#pragma once
// The spreadsheet grid: a sheet of cells with column letters and row numbers
// in its headers, per-column widths and per-row heights (pixels or points),
// a current cell and a selection that always covers whole merged ranges,
// header presses that select whole rows, columns or the sheet, header drags
// that size rows and columns, merging, unmerging and clearing, and an undo
// list of its own. Other subsystems build tables with it: set the counts and
// sizes, ask GetCellData for a position and set the cell's properties, and
// merge rectangles.
//
// The scroll bars are the grid's own: both have the range 0 to 32767 and
// their actions map to the line, page, thumb, top and bottom steps of the
// scroll origin.
#include "ui/kesgrid/cells.h"
#include "ui/kesgrid/eval.h"
#include "ui/kesgrid/gen_grid.h"
#include "ui/kesgrid/grid_undo.h"

#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace vialtro::kesgrid {

class TWorkGrid_PropFrm;

// Mouse operations of the sheet (Status).
enum TSheetStatus : int32_t {
    ssIdle = 0,
    ssRangeDrag = 1,
    ssRowSizing = 3,
    ssColSizing = 4,
    ssRowHeaderDrag = 7,
    ssColHeaderDrag = 8,
    ssCorner = 9,
};

// Scroll requests of the bars.
enum TScrollCode : int {
    scLineUp = 0,
    scLineDown = 1,
    scPageUp = 2,
    scPageDown = 3,
    scThumbPosition = 4,
    scThumbTrack = 5,
    scTop = 6,
    scBottom = 7,
    scEndScroll = 8,
};
constexpr int ScrollRange = 32767;

// The header text of a column: A to Z, then AA, AB and so on.
std::string ColumnLetters(int32_t col);
// The last origin column: ColCount - FixedCols - the number of trailing
// columns that fit beside the header and fixed columns (at least 1).
// size(i) is the width (height) of column (row) i.
int32_t LastOriginIndex(int32_t count, int32_t fixed, int32_t header, int32_t client,
                        const std::function<int32_t(int32_t)>& size);

class TWorkGrid;

// The text a cell shows: its text, or for a formula its value ("[...]" for
// an array, "*****" after an error).
std::string CellShownText(TCellData& cell);

// The in-place editor over the current cell. Keys that move between cells
// go to the grid; Left, Right, Home and End stay in the editor. Losing the
// focus stores the text as Enter does; only Escape drops it.
class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TWorkGrid& grid);
    // Set when the grid let the editor go: it tells the grid nothing more.
    bool Detached = false;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    TWorkGrid& FGrid;
};

// Paste modes.
enum TPasteMode : int { cpPaste = 0, cpSlide = 2, cpMosaic = 3, cpMoveDown = 4, cpMoveRight = 5 };
// Kinds of cell copies.
enum TCopyKind : int { ckCopy = 1, ckMove = 2, ckTile = 3 };

class TWorkGrid : public TGenGrid, public TCellsOwner {
    Q_OBJECT
public:
    explicit TWorkGrid(QWidget* parent = nullptr);
    ~TWorkGrid() override;

    TCells& Store() { return *FCells; }
    TCellData* GetCellData(int32_t c, int32_t r) { return FCells->GetCellData(c, r); }
    TCellData* Cells(int32_t c, int32_t r) { return FCells->GetCellData(c, r); }
    TCellData* DefaultCell() { return FCells->DefaultCell(); }
    TGridUndo& Undo() { return *FUndo; }
    TEvaluator& Evaluator() { return *FEvaluator; }
    void SetOptions(TWorkGridOptions options);

    bool IsValidCell(int32_t c, int32_t r) const override;
    int32_t ColWidth(int32_t c) const override;
    int32_t RowHeight(int32_t r) const override;
    void SetSelection(int32_t c1, int32_t r1, int32_t c2, int32_t r2) override;
    void SetSelection(const TCellRect& r) { SetSelection(r.Left, r.Top, r.Right, r.Bottom); }

    int32_t ColCount() const { return FCells->ColCount(); }
    int32_t RowCount() const { return FCells->RowCount(); }
    // Negative counts become 0; the old size is recorded for undo.
    void SetColCount(int32_t n);
    void SetRowCount(int32_t n);
    // A size equal to the default is stored as 0 (the default); a size of 0
    // hides the column (row).
    void SetColWidth(int32_t c, int32_t width);
    void SetRowHeight(int32_t r, int32_t height);
    double ColWidthPt(int32_t c) const;
    double RowHeightPt(int32_t r) const;
    void SetColWidthPt(int32_t c, double points);
    void SetRowHeightPt(int32_t r, double points);
    double TotalHeightPt() const;
    // The stored width (0 for the default, -1 for no width).
    int32_t StoredColWidth(int32_t c) const { return FColWidths.at(static_cast<size_t>(c)); }
    int32_t StoredRowHeight(int32_t r) const { return FRowHeights.at(static_cast<size_t>(r)); }

    // The current cell, read as the start of its merged range.
    int32_t Col();
    int32_t Row();
    void SetCol(int32_t c);
    void SetRow(int32_t r);
    void SetCurrentCell(int32_t c, int32_t r);

    bool MouseToCell(int x, int y, int32_t& c, int32_t& r) const;

    void ClearCells(int32_t c1, int32_t r1, int32_t c2, int32_t r2);
    void ClearSelection();
    bool MergeCells(int32_t c1, int32_t r1, int32_t c2, int32_t r2);
    void UnMergeCell(int32_t c, int32_t r);
    void MergeSelection();
    void UnMergeSelection();
    // Widens a rectangle until no merged range on its edges reaches out.
    void WidenToMerges(TCellRect& r);
    bool IsWholeRanges(const TCellRect& r);
    TCellRect ClipToGrid(const TCellRect& r) const;

    // The dashed frame of the last copy (type 0) or cut (1); -1 is no frame.
    void SetCopyFrame(const TCellRect& r, int32_t type);
    void ClearCopyFrame();
    int32_t CopyFrameType() const { return FSelection2Type; }
    const TCellRect& CopyFrame() const { return FSelection2; }

    // The in-place editor: open (loaded for the current cell) or closed
    // (its text stored).
    bool EditorMode() const;
    void SetEditorMode(bool on);
    TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
    // The editor's text goes to the start cell of the cell it was loaded
    // for; freeing without storing drops it.
    void StoreEditorText();
    void FreeEditor();

    // Copy and cut frame the selection; paste copies the framed cells into
    // the selection in one of the paste modes. A refused paste shows why.
    void CopySelection();
    void CutSelection();
    void PasteSelection(int mode);
    bool CheckDestForCopy(const TCellRect& source, const TCellRect& dest, int kind) const;
    bool CopyCells(const TCellRect& source, TCellRect& dest, int kind);

    // Key handling shared with the editor (a key the editor passes on).
    void HandleKey(QKeyEvent* e);
    // The editor lost the focus to another widget.
    void EditorFocusLost();

    // The text size of a cell's text (or of text) in its font.
    QSize CalcCellSize(int32_t c, int32_t r, const std::string& text = {});
    int CalcCellWidth(int32_t c, int32_t r);
    int CalcColWidth(int32_t c);
    int CalcWrapedCellAutoHeight(int32_t c, int32_t r);

    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle style);
    // A request of a bar (TScrollCode) with the thumb position.
    void Scroll(Qt::Orientation bar, int code, int position);
    void UpdateScrollRanges();
    void UpdateScrollPositions();
    int32_t LastOriginCol() const;
    int32_t LastOriginRow() const;

    // The text the editor starts with, and the text it stores.
    std::function<void(TWorkGrid&, int32_t, int32_t, std::string&)> OnGetEditText;
    std::function<void(TWorkGrid&, int32_t, int32_t, const std::string&)> OnSetEditText;
    bool ShowGridLines = true;
    std::string ExtraDeli;
    std::function<void(TWorkGrid&, const TCellRect&)> OnChangeCells;

    // Structure. InsertColumns adds aCount empty columns before aCol (after
    // the last column when aCol is at or beyond it); DeleteColumns removes
    // aCount columns from aCol, cut down to the sheet. Both record every
    // moved and deleted cell, so one Ctrl+Z gives all back. Rows alike.
    void InsertColumns(int32_t aCol, int32_t aCount);
    void InsertRows(int32_t aRow, int32_t aCount);
    void DeleteColumns(int32_t aCol, int32_t aCount);
    void DeleteRows(int32_t aRow, int32_t aCount);
    // Whole columns (rows) over all rows (columns), widened to merged ranges.
    void SelectCols(int32_t aCol1, int32_t aCol2);
    void SelectRows(int32_t aRow1, int32_t aRow2);
    void SelectAll();
    // At most ColCount - 1 (RowCount - 1), at least 0.
    void SetFixedCols(int32_t n);
    void SetFixedRows(int32_t n);
    bool ColInWholeColSelection(int32_t c) const;
    bool RowInWholeRowSelection(int32_t r) const;
    // More than one cell, all of one merged range starting at the top left.
    bool SelectionIsOneRange();
    // One cell or exactly one merged range.
    bool SelectionIsOneCell();

    // The commands of the context menu.
    void MenuInsertColumns();
    void MenuInsertRows();
    void MenuDeleteColumns();
    void MenuDeleteRows();
    void MenuClear();
    void DeleteCellsMoveLeft();
    void DeleteCellsMoveUp();
    // Unmerges a selection that is one merged range, else merges it after a
    // warning; merging across the fixed columns or rows is refused.
    void MergeToggle();
    // The cell format dialog over the selection; on OK every cell of the
    // selection (empty ones included) takes the format, as one undo item.
    void CellProperties();
    // The dialog, made on first use and kept.
    TWorkGrid_PropFrm& PropertyForm();
    // Shows the dialog modally; true for OK. Tests replace it.
    std::function<bool(TWorkGrid_PropFrm&)> ShowPropertyForm;
    // The context menu (none without its option) and its preparation before
    // it pops up: the column and row items only for whole columns (rows),
    // the merge item checked on one merged range.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void PreparePopupMenu();

    // The mask of the in-place editor (an input mask of the line editor),
    // asked before the text when the editor is loaded.
    std::function<void(TWorkGrid&, int32_t, int32_t, std::string&)> OnGetEditMask;

    // TCellsOwner
    void ResizeWithoutUndo(int32_t cols, int32_t rows) override;
    void AfterUndo() override;

protected:
    void DrawCell(QPainter& p, int32_t c, int32_t r, const QRect& rect) override;
    void AfterPaint() override { FCells->ClearReEvaluate(); }
    void OriginMoved() override { UpdateScrollPositions(); }
    void DragMove(int x, int y, Qt::KeyboardModifiers shift) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void BuildPopupMenu();
    void FreePopupMenu();
    void KeepCurrentInside();
    void MoveCurrentToMergeStart();
    void LoadEditor();
    // Stores the editor's text and closes it, when it is open.
    void CloseEditor()
    {
        if (FInplaceEdit)
            SetEditorMode(false);
    }
    void EnterMove();
    bool StepMoving(int32_t& mc, int32_t& mr, int dc, int dr);
    // Moves the stored cells of a band by FCB_Value columns (or rows),
    // walked from the first corner toward the second.
    void ShiftCells(const TCellRect& band, bool cols);
    int Paste(int mode, TCellRect& dest);
    void Resize(int32_t cols, int32_t rows);
    // The look of a cell's font, compared before a font is made.
    struct TFontKey {
        std::string Name;
        int Size = 0;
        uint32_t Styles = 0;
        bool operator==(const TFontKey&) const = default;
    };
    static TFontKey FontKeyOf(const TCellData& cell);
    static QFont MakeFont(const TFontKey& key);
    QFont CellFont(const TCellData& cell) const { return MakeFont(FontKeyOf(cell)); }
    // Sets the painter's font only when it differs from the last one set.
    void SetCanvasFont(QPainter& p, const TFontKey& key);
    void UpdateCursor(int x, int y);
    void HeaderDragMove(int x, int y);
    void SelectWholeRows(int32_t r1, int32_t r2);
    void SelectWholeCols(int32_t c1, int32_t c2);
    void CancelMode();
    void ApplyScrollBars(TScrollStyle style);

    std::vector<int32_t> FColWidths;
    std::vector<int32_t> FRowHeights;
    std::unique_ptr<TCells> FCells;
    std::unique_ptr<TGridUndo> FUndo;
    std::unique_ptr<TEvaluator> FEvaluator;
    TCellRect FSelection2;
    int32_t FSelection2Type = -1;
    TInplaceEdit* FInplaceEdit = nullptr;
    int32_t FInplaceCol = 0;
    int32_t FInplaceRow = 0;
    int32_t FCB_Value = 0;
    QPoint FTMouseDownPos;
    int32_t FTRow = 0;
    int32_t FTCol = 0;
    bool FUpdatingRanges = false;
    // The font last set on the painter in this paint, so that a repaint
    // changes fonts only where cells differ.
    TFontKey FCanvasFont;
    bool FCanvasFontSet = false;
    std::optional<QFontMetrics> FCanvasMetrics;
    TWorkGrid_PropFrm* FPropertyForm = nullptr;
    QMenu* FPopupMenu = nullptr;
    QAction* FInsertColsAction = nullptr;
    QAction* FInsertRowsAction = nullptr;
    QAction* FDeleteColsAction = nullptr;
    QAction* FDeleteRowsAction = nullptr;
    QAction* FMergeAction = nullptr;
};

}  // namespace vialtro::kesgrid
