#include "ui/kesgrid/work_grid.h"

#include "core/translate.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vialtro::kesgrid {

namespace {

// The stored size of a column or row of no width (height): 0 stands for the
// default size.
constexpr int32_t ZeroSize = -1;

// A press this close to a header cell's edge sizes the row or column.
constexpr int SizingMargin = 3;

// The request of a bar action.
int ScrollCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return scLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return scLineDown;
    case QAbstractSlider::SliderPageStepSub: return scPageUp;
    case QAbstractSlider::SliderPageStepAdd: return scPageDown;
    case QAbstractSlider::SliderMove: return scThumbTrack;
    case QAbstractSlider::SliderToMinimum: return scTop;
    case QAbstractSlider::SliderToMaximum: return scBottom;
    default: return scEndScroll;
    }
}

}  // namespace

std::string ColumnLetters(int32_t col)
{
    if (col < 0)
        return {};
    std::string letters(1, static_cast<char>('A' + col % 26));
    for (int64_t n = col / 26; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

int32_t LastOriginIndex(int32_t count, int32_t fixed, int32_t header, int32_t client,
                        const std::function<int32_t(int32_t)>& size)
{
    int64_t used = header;
    for (int32_t i = 0; i < fixed && i < count; ++i)
        used += std::max(size(i), 0);
    int32_t fit = 0;
    for (int32_t i = count - 1; i >= fixed; --i) {
        used += std::max(size(i), 0);
        if (used > client)
            break;
        ++fit;
    }
    return count - fixed - std::max(fit, 1);
}

TWorkGrid::TWorkGrid(QWidget* parent) : TGenGrid(parent)
{
    FCells = std::make_unique<TCells>(this);
    FUndo = std::make_unique<TGridUndo>(*FCells);
    FEvaluator = std::make_unique<TEvaluator>();
    BindCellResolver(*FEvaluator, *FCells);
    FFixedCols = 0;
    FFixedRows = 0;
    FSpecialWidth = FColWidth / 2;
    FSpecialHeight = FRowHeight;
    Resize(32, 32);
    CollapseSelection();
    SetOptions(wgoDrawCells | wgoRowSizing | wgoColSizing | wgoRangeSelect | wgoPopupMenu | wgoFormulas |
               wgoEditing | wgoUndo);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setRange(0, ScrollRange);
        const Qt::Orientation orientation = bar == horizontalScrollBar() ? Qt::Horizontal : Qt::Vertical;
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, orientation](int action) {
            Scroll(orientation, ScrollCodeOf(action), bar->sliderPosition());
            // The bar shows the origin, not the step the platform took.
            UpdateScrollPositions();
        });
    }
    ApplyScrollBars(TScrollStyle::Both);
}

TWorkGrid::~TWorkGrid()
{
    if (FInplaceEdit) {
        FInplaceEdit->Detached = true;
        delete FInplaceEdit;
        FInplaceEdit = nullptr;
    }
    FCells->SetUndo(nullptr);
    FCells->SetEvaluator(nullptr);
}

void TWorkGrid::SetOptions(TWorkGridOptions options)
{
    if (options == FOptions)
        return;
    FCells->SetUndo((options & wgoUndo) ? FUndo.get() : nullptr);
    FCells->SetEvaluator((options & wgoFormulas) ? FEvaluator.get() : nullptr);
    if (options & wgoPopupMenu)
        BuildPopupMenu();
    else
        FreePopupMenu();
    FOptions = options;
    viewport()->update();
}

bool TWorkGrid::IsValidCell(int32_t c, int32_t r) const
{
    return c >= 0 && r >= 0 && c < ColCount() && r < RowCount();
}

int32_t TWorkGrid::ColWidth(int32_t c) const
{
    if (c < 0 || c >= ColCount())
        return -1;
    const int32_t w = FColWidths[static_cast<size_t>(c)];
    return w == 0 ? FColWidth : w == ZeroSize ? 0 : w;
}

int32_t TWorkGrid::RowHeight(int32_t r) const
{
    if (r < 0 || r >= RowCount())
        return -1;
    const int32_t h = FRowHeights[static_cast<size_t>(r)];
    return h == 0 ? FRowHeight : h == ZeroSize ? 0 : h;
}

void TWorkGrid::SetColWidth(int32_t c, int32_t width)
{
    if (c < 0 || c >= ColCount())
        return;
    width = std::max(width, 0);
    FColWidths[static_cast<size_t>(c)] = width == FColWidth ? 0 : width == 0 ? ZeroSize : width;
    viewport()->update();
}

void TWorkGrid::SetRowHeight(int32_t r, int32_t height)
{
    if (r < 0 || r >= RowCount())
        return;
    height = std::max(height, 0);
    FRowHeights[static_cast<size_t>(r)] = height == FRowHeight ? 0 : height == 0 ? ZeroSize : height;
    viewport()->update();
}

double TWorkGrid::ColWidthPt(int32_t c) const
{
    const int32_t w = ColWidth(c);
    return w < 0 ? w : w * 72.0 / PixelsPerInch();
}

double TWorkGrid::RowHeightPt(int32_t r) const
{
    const int32_t h = RowHeight(r);
    return h < 0 ? h : h * 72.0 / PixelsPerInch();
}

void TWorkGrid::SetColWidthPt(int32_t c, double points)
{
    if (!std::isfinite(points) || std::fabs(points) > 1e6)
        return;
    SetColWidth(c, static_cast<int32_t>(std::nearbyint(points / 72.0 * PixelsPerInch())));
}

void TWorkGrid::SetRowHeightPt(int32_t r, double points)
{
    if (!std::isfinite(points) || std::fabs(points) > 1e6)
        return;
    SetRowHeight(r, static_cast<int32_t>(std::nearbyint(points / 72.0 * PixelsPerInch())));
}

double TWorkGrid::TotalHeightPt() const
{
    double total = 0;
    for (int32_t r = 0; r < RowCount(); ++r)
        total += RowHeightPt(r);
    return total;
}

void TWorkGrid::Resize(int32_t cols, int32_t rows)
{
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    FCells->SetSize(cols, rows);
    FColWidths.resize(static_cast<size_t>(cols), 0);
    FRowHeights.resize(static_cast<size_t>(rows), 0);
}

void TWorkGrid::ResizeWithoutUndo(int32_t cols, int32_t rows)
{
    Resize(cols, rows);
    UpdateScrollRanges();
}

void TWorkGrid::SetColCount(int32_t n)
{
    n = std::max(n, 0);
    if (n == ColCount())
        return;
    if (TGridUndo* undo = FCells->Undo())
        undo->AddDimensionChange(ColCount(), RowCount());
    Resize(n, RowCount());
    UpdateScrollRanges();
    FSelection.Right = std::clamp(FSelection.Right, 0, std::max(n - 1, 0));
    FSelection.Left = std::min(FSelection.Left, FSelection.Right);
    viewport()->update();
}

void TWorkGrid::SetRowCount(int32_t n)
{
    n = std::max(n, 0);
    if (n == RowCount())
        return;
    if (TGridUndo* undo = FCells->Undo())
        undo->AddDimensionChange(ColCount(), RowCount());
    Resize(ColCount(), n);
    UpdateScrollRanges();
    FSelection.Bottom = std::clamp(FSelection.Bottom, 0, std::max(n - 1, 0));
    FSelection.Top = std::min(FSelection.Top, FSelection.Bottom);
    viewport()->update();
}

void TWorkGrid::AfterUndo()
{
    SetSelection(ClipToGrid(FSelection));
    viewport()->update();
}

int32_t TWorkGrid::Col()
{
    if (!IsValidCell(FCol, FRow))
        return FCol;
    return FCells->GetCellData(FCol, FRow)->MultiStartCol();
}

int32_t TWorkGrid::Row()
{
    if (!IsValidCell(FCol, FRow))
        return FRow;
    return FCells->GetCellData(FCol, FRow)->MultiStartRow();
}

void TWorkGrid::SetCol(int32_t c)
{
    CloseEditor();
    int32_t sc = c;
    if (IsValidCell(c, FRow))
        sc = FCells->GetCellData(c, FRow)->MultiStartCol();
    if (SelectCurrent(sc, FRow)) {
        CollapseSelection();
        viewport()->update();
    }
}

void TWorkGrid::SetRow(int32_t r)
{
    CloseEditor();
    int32_t sr = r;
    if (IsValidCell(FCol, r))
        sr = FCells->GetCellData(FCol, r)->MultiStartRow();
    if (SelectCurrent(FCol, sr)) {
        CollapseSelection();
        viewport()->update();
    }
}

void TWorkGrid::SetCurrentCell(int32_t c, int32_t r)
{
    CloseEditor();
    if (CanSelectCell(c, FRow))
        FCol = c;
    if (CanSelectCell(FCol, r))
        FRow = r;
    CollapseSelection();
}

TCellRect TWorkGrid::ClipToGrid(const TCellRect& r) const
{
    TCellRect c = r;
    c.Left = std::max(c.Left, 0);
    c.Top = std::max(c.Top, 0);
    if (c.Right >= ColCount())
        c.Right = ColCount() - 1;
    if (c.Bottom >= RowCount())
        c.Bottom = RowCount() - 1;
    return c;
}

void TWorkGrid::WidenToMerges(TCellRect& r)
{
    for (bool changed = true; changed;) {
        changed = false;
        const TCellRect c = ClipToGrid(r);
        if (c.Left > c.Right || c.Top > c.Bottom)
            return;
        auto visit = [&](int32_t col, int32_t row) {
            TCellData* cell = FCells->StoredCell(col, row);
            if (!cell || !cell->IsMultiCell())
                return;
            // Merge fields written by other code may reach beyond the sheet.
            const TCellRect m = ClipToGrid(cell->MultiRect());
            const TCellRect grown{std::min(r.Left, m.Left), std::min(r.Top, m.Top), std::max(r.Right, m.Right),
                                  std::max(r.Bottom, m.Bottom)};
            if (!(grown == r)) {
                r = grown;
                changed = true;
            }
        };
        for (int32_t col = c.Left; col <= c.Right; ++col) {
            visit(col, c.Top);
            visit(col, c.Bottom);
        }
        for (int32_t row = c.Top; row <= c.Bottom; ++row) {
            visit(c.Left, row);
            visit(c.Right, row);
        }
    }
}

bool TWorkGrid::IsWholeRanges(const TCellRect& r)
{
    const TCellRect c = ClipToGrid(r);
    if (c.Left > c.Right || c.Top > c.Bottom)
        return true;
    auto inside = [&](int32_t col, int32_t row) {
        TCellData* cell = FCells->StoredCell(col, row);
        if (!cell || !cell->IsMultiCell())
            return true;
        const TCellRect m = ClipToGrid(cell->MultiRect());
        return m.Left >= r.Left && m.Top >= r.Top && m.Right <= r.Right && m.Bottom <= r.Bottom;
    };
    for (int32_t col = c.Left; col <= c.Right; ++col)
        if (!inside(col, c.Top) || !inside(col, c.Bottom))
            return false;
    for (int32_t row = c.Top; row <= c.Bottom; ++row)
        if (!inside(c.Left, row) || !inside(c.Right, row))
            return false;
    return true;
}

void TWorkGrid::SetSelection(int32_t c1, int32_t r1, int32_t c2, int32_t r2)
{
    TGenGrid::SetSelection(c1, r1, c2, r2);
    WidenToMerges(FSelection);
    FSelection.Left = std::max(FSelection.Left, 0);
    FSelection.Top = std::max(FSelection.Top, 0);
    FSelection.Right = std::max(FSelection.Right, 0);
    FSelection.Bottom = std::max(FSelection.Bottom, 0);
}

bool TWorkGrid::MouseToCell(int x, int y, int32_t& c, int32_t& r) const
{
    PointToCell(x, y, c, r);
    return true;
}

void TWorkGrid::ClearCells(int32_t c1, int32_t r1, int32_t c2, int32_t r2)
{
    TGridUndo* undo = FCells->Undo();
    if (undo)
        undo->BeginUndo(TranslateText("Καθαρισμός κελιών"));
    // Empty positions have no text to clear.
    FCells->ForEachCell(TCellRect{c1, r1, c2, r2}.Normalized(), [](TCellData& cell) { cell.SetText(""); });
    if (undo)
        undo->EndUndo();
    viewport()->update();
}

void TWorkGrid::ClearSelection()
{
    ClearCells(FSelection.Left, FSelection.Top, FSelection.Right, FSelection.Bottom);
    if (OnChangeCells)
        OnChangeCells(*this, FSelection);
}

bool TWorkGrid::MergeCells(int32_t c1, int32_t r1, int32_t c2, int32_t r2)
{
    const TCellRect r = TCellRect{c1, r1, c2, r2}.Normalized();
    if ((r.Left < FFixedCols && r.Right >= FFixedCols) || (r.Top < FFixedRows && r.Bottom >= FFixedRows))
        return false;
    if (!IsValidCell(r.Left, r.Top) || !IsValidCell(r.Right, r.Bottom))
        return false;
    TGridUndo* undo = FCells->Undo();
    if (undo)
        undo->BeginUndo(TranslateText("Συγχώνευση κελιών"));
    FCells->MergeRange(r);
    SetSelection(FSelection);
    if (undo)
        undo->EndUndo();
    viewport()->update();
    return true;
}

void TWorkGrid::UnMergeCell(int32_t c, int32_t r)
{
    TGridUndo* undo = FCells->Undo();
    if (undo)
        undo->BeginUndo(TranslateText("Διαχωρισμός κελιών"));
    FCells->UnMergeRange(c, r);
    if (undo)
        undo->EndUndo();
    viewport()->update();
}

void TWorkGrid::MergeSelection()
{
    if (FSelection.Left == FSelection.Right && FSelection.Top == FSelection.Bottom)
        return;
    const TCellRect sel = FSelection;
    if (MergeCells(sel.Left, sel.Top, sel.Right, sel.Bottom) && OnChangeCells)
        OnChangeCells(*this, sel);
}

void TWorkGrid::UnMergeSelection()
{
    const TCellRect sel = FSelection;
    TCellData* start = FCells->StoredCell(sel.Left, sel.Top);
    if (!start || !start->IsMultiCell() || start->IsCovered() || !(start->MultiRect() == sel))
        return;
    FCol = sel.Left;
    FRow = sel.Top;
    UnMergeCell(sel.Left, sel.Top);
    if (OnChangeCells)
        OnChangeCells(*this, sel);
}

void TWorkGrid::SetCopyFrame(const TCellRect& r, int32_t type)
{
    FSelection2 = r.Normalized();
    FSelection2Type = type;
    viewport()->update();
}

void TWorkGrid::SelectWholeRows(int32_t r1, int32_t r2)
{
    SetSelection(0, r1, std::max(ColCount() - 1, 0), r2);
}

void TWorkGrid::SelectWholeCols(int32_t c1, int32_t c2)
{
    SetSelection(c1, 0, c2, std::max(RowCount() - 1, 0));
}

// ------------------------------------------------------------------- mouse

void TWorkGrid::UpdateCursor(int x, int y)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (hasFocus() && FStatus == ssIdle) {
        int32_t c = 0, r = 0;
        PointToCell(x, y, c, r);
        const QRect rect = CellRect(c, r);
        const bool range = FOptions & wgoRangeSelect;
        if (c == -1 && r == -1) {
            shape = range ? Qt::PointingHandCursor : Qt::ArrowCursor;
        } else if (c == -1) {
            shape = range ? Qt::PointingHandCursor : Qt::ArrowCursor;
            if ((FOptions & wgoRowSizing) &&
                ((r > 0 && y - rect.top() <= SizingMargin) || rect.bottom() - y <= SizingMargin))
                shape = Qt::SplitVCursor;
        } else if (r == -1) {
            shape = range ? Qt::PointingHandCursor : Qt::ArrowCursor;
            if ((FOptions & wgoColSizing) &&
                ((c > 0 && x - rect.left() <= SizingMargin) || rect.right() - x <= SizingMargin))
                shape = Qt::SplitHCursor;
        }
    }
    viewport()->setCursor(shape);
}

void TWorkGrid::mousePressEvent(QMouseEvent* e)
{
    CloseEditor();
    TGenGrid::mousePressEvent(e);
    const QPoint pt = e->position().toPoint();
    FTMouseDownPos = pt;
    if (hasFocus() && FStatus == ssIdle) {
        int32_t c = 0, r = 0;
        PointToCell(pt.x(), pt.y(), c, r);
        const QRect rect = CellRect(c, r);
        const bool range = FOptions & wgoRangeSelect;
        auto allowed = [this](int32_t col, int32_t row) {
            int32_t sc = col, sr = row;
            if (IsValidCell(col, row)) {
                TCellData* cell = FCells->GetCellData(col, row);
                sc = cell->MultiStartCol();
                sr = cell->MultiStartRow();
            }
            bool ok = true;
            if (OnSelectCell)
                OnSelectCell(*this, sc, sr, ok);
            return ok;
        };
        if (c == -1 && r == -1) {
            if (range && allowed(0, 0)) {
                SetCurrentCell(0, 0);
                FStatus = ssCorner;
                viewport()->setCursor(Qt::PointingHandCursor);
                SetSelection(0, 0, std::max(ColCount() - 1, 0), std::max(RowCount() - 1, 0));
                viewport()->update();
            }
        } else if (c == -1 && r >= 0) {
            if (range && allowed(0, r)) {
                FStatus = ssRowHeaderDrag;
                viewport()->setCursor(Qt::PointingHandCursor);
            }
            if ((FOptions & wgoRowSizing) && e->button() == Qt::LeftButton) {
                if (r > 0 && pt.y() - rect.top() <= SizingMargin) {
                    FTRow = r - 1;
                    FStatus = ssRowSizing;
                } else if (rect.bottom() - pt.y() <= SizingMargin) {
                    FTRow = r;
                    FStatus = ssRowSizing;
                }
                if (FStatus == ssRowSizing)
                    viewport()->setCursor(Qt::SplitVCursor);
            }
            if (FStatus == ssRowHeaderDrag) {
                const bool wholeRows = FSelection.Left == 0 && FSelection.Right == ColCount() - 1;
                const bool inside = wholeRows && r >= FSelection.Top && r <= FSelection.Bottom;
                if (e->button() == Qt::LeftButton || (e->button() == Qt::RightButton && !inside)) {
                    FTRow = r;
                    SetCurrentCell(0, r);
                    SelectWholeRows(r, r);
                    viewport()->update();
                } else {
                    FStatus = ssIdle;
                }
            }
        } else if (r == -1 && c >= 0) {
            if (range && allowed(c, 0)) {
                FStatus = ssColHeaderDrag;
                viewport()->setCursor(Qt::PointingHandCursor);
            }
            if ((FOptions & wgoColSizing) && e->button() == Qt::LeftButton) {
                if (c > 0 && pt.x() - rect.left() <= SizingMargin) {
                    FTCol = c - 1;
                    FStatus = ssColSizing;
                } else if (rect.right() - pt.x() <= SizingMargin) {
                    FTCol = c;
                    FStatus = ssColSizing;
                }
                if (FStatus == ssColSizing)
                    viewport()->setCursor(Qt::SplitHCursor);
            }
            if (FStatus == ssColHeaderDrag) {
                const bool wholeCols = FSelection.Top == 0 && FSelection.Bottom == RowCount() - 1;
                const bool inside = wholeCols && c >= FSelection.Left && c <= FSelection.Right;
                if (e->button() == Qt::LeftButton || (e->button() == Qt::RightButton && !inside)) {
                    FTCol = c;
                    SetCurrentCell(c, 0);
                    SelectWholeCols(c, c);
                    viewport()->update();
                } else {
                    FStatus = ssIdle;
                }
            }
        } else {
            viewport()->setCursor(Qt::ArrowCursor);
        }
    }
    UpdateScrollPositions();
}

void TWorkGrid::HeaderDragMove(int x, int y)
{
    int32_t c = 0, r = 0;
    PointToCell(x, y, c, r);
    const int64_t now = FClock.elapsed();
    if (FStatus == ssColHeaderDrag) {
        const bool due = c == FRightCol && now - FTickAutoMove >= 45;
        if (c == -1 || due) {
            StartAutoScroll(x, y, {});
            if (due)
                FTickAutoMove = now;
            AutoScrollCols(x, c, FRightCol);
        }
        PointToCell(x, y, c, r);
        if (c != -1)
            SelectWholeCols(FTCol, c);
    } else {
        const bool due = r == FBottomRow && now - FTickAutoMove >= 45;
        if (r == -1 || due) {
            StartAutoScroll(x, y, {});
            if (due)
                FTickAutoMove = now;
            AutoScrollRows(y, r, FBottomRow);
        }
        PointToCell(x, y, c, r);
        if (r != -1)
            SelectWholeRows(FTRow, r);
    }
    viewport()->update();
}

void TWorkGrid::DragMove(int x, int y, Qt::KeyboardModifiers shift)
{
    switch (FStatus) {
    case ssIdle: UpdateCursor(x, y); break;
    case ssRangeDrag: TGenGrid::DragMove(x, y, shift); break;
    case ssColSizing: {
        const int32_t old = ColWidth(FTCol);
        const int32_t width = std::max(old + x - FTMouseDownPos.x(), 1);
        FTMouseDownPos.rx() += width - old;
        SetColWidth(FTCol, width);
        viewport()->update();
        break;
    }
    case ssRowSizing: {
        const int32_t old = RowHeight(FTRow);
        const int32_t height = std::max(old + y - FTMouseDownPos.y(), 1);
        FTMouseDownPos.ry() += height - old;
        SetRowHeight(FTRow, height);
        viewport()->update();
        break;
    }
    case ssColHeaderDrag:
    case ssRowHeaderDrag: HeaderDragMove(x, y); break;
    default: break;
    }
}

void TWorkGrid::mouseReleaseEvent(QMouseEvent* e)
{
    TGenGrid::mouseReleaseEvent(e);
    FStatus = ssIdle;
}

void TWorkGrid::wheelEvent(QWheelEvent* e)
{
    TGenGrid::wheelEvent(e);
    UpdateScrollPositions();
}

void TWorkGrid::CancelMode()
{
    FStatus = ssIdle;
    StopAutoScroll();
    viewport()->update();
}


// --------------------------------------------------------------- scrolling

int32_t TWorkGrid::LastOriginCol() const
{
    return LastOriginIndex(ColCount(), FFixedCols, FSpecialWidth, ClientWidth(),
                           [this](int32_t c) { return ColWidth(c); });
}

int32_t TWorkGrid::LastOriginRow() const
{
    return LastOriginIndex(RowCount(), FFixedRows, FSpecialHeight, ClientHeight(),
                           [this](int32_t r) { return RowHeight(r); });
}

void TWorkGrid::SetScrollBars(TScrollStyle style)
{
    if (style != FScrollBars)
        ApplyScrollBars(style);
}

void TWorkGrid::ApplyScrollBars(TScrollStyle style)
{
    FScrollBars = style;
    const bool h = style == TScrollStyle::Horizontal || style == TScrollStyle::Both;
    const bool v = style == TScrollStyle::Vertical || style == TScrollStyle::Both;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollRanges();
}

void TWorkGrid::UpdateScrollPositions()
{
    if (FScrollBars == TScrollStyle::None)
        return;
    auto place = [](QScrollBar* bar, int32_t origin, int32_t last) {
        const int pos = last > 0 ? static_cast<int>(std::lround(static_cast<double>(origin) * ScrollRange / last)) : 0;
        const int clamped = std::clamp(pos, bar->minimum(), bar->maximum());
        if (bar->value() != clamped) {
            const QSignalBlocker block(bar);
            bar->setValue(clamped);
        }
    };
    if (FScrollBars != TScrollStyle::Vertical)
        place(horizontalScrollBar(), FLeftCol, LastOriginCol());
    if (FScrollBars != TScrollStyle::Horizontal)
        place(verticalScrollBar(), FTopRow, LastOriginRow());
}

void TWorkGrid::UpdateScrollRanges()
{
    if (FScrollBars == TScrollStyle::None || FUpdatingRanges)
        return;
    // Showing or hiding a bar resizes the viewport, which must not come back
    // here while the ranges change.
    FUpdatingRanges = true;
    horizontalScrollBar()->setRange(0, FFixedCols < ColCount() ? ScrollRange : 0);
    verticalScrollBar()->setRange(0, FFixedRows < RowCount() ? ScrollRange : 0);
    horizontalScrollBar()->setPageStep(1);
    verticalScrollBar()->setPageStep(1);
    FUpdatingRanges = false;
    UpdateScrollPositions();
}

void TWorkGrid::Scroll(Qt::Orientation bar, int code, int position)
{
    if (isVisible() && focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::OtherFocusReason);
    const bool horizontal = bar == Qt::Horizontal;
    const int32_t fixed = horizontal ? FFixedCols : FFixedRows;
    const int32_t last = horizontal ? LastOriginCol() : LastOriginRow();
    const int32_t count = horizontal ? ColCount() : RowCount();
    const int32_t a = horizontal ? FLeftCol : FTopRow;
    auto step = [&](int32_t from) -> int32_t {
        switch (code) {
        case scLineUp: return from - 1;
        case scLineDown: return from + 1;
        case scPageUp: return from - 3;
        case scPageDown: return from + 3;
        case scThumbPosition:
        case scThumbTrack:
            return fixed + static_cast<int32_t>(std::nearbyint(static_cast<double>(position) * (last - fixed) /
                                                               ScrollRange));
        case scTop: return fixed;
        case scBottom: return last;
        default: return from;
        }
    };
    auto size = [&](int32_t n) { return horizontal ? ColWidth(fixed + n) : RowHeight(fixed + n); };
    int32_t n = step(a);
    // Columns (rows) without a size are passed over.
    for (int32_t previous = a; n > 0 && n < count - 1 && size(n) <= 0 && n != previous;) {
        previous = n;
        n = step(n);
    }
    n = std::max(std::min(n, last), 0);
    if (n == a)
        return;
    if (horizontal ? !IsValidCell(fixed + n, 0) : !IsValidCell(0, fixed + n))
        return;
    (horizontal ? FLeftCol : FTopRow) = n;
    UpdateScrollRanges();
    viewport()->update();
}

void TWorkGrid::resizeEvent(QResizeEvent* e)
{
    TGenGrid::resizeEvent(e);
    UpdateScrollPositions();
}

void TWorkGrid::showEvent(QShowEvent* e)
{
    TGenGrid::showEvent(e);
    UpdateScrollRanges();
}

}  // namespace vialtro::kesgrid
