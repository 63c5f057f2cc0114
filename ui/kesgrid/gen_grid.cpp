#include "ui/kesgrid/gen_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vialtro::kesgrid {

namespace {

// The auto-scroll timer's period and the least time between two steps at
// the last visible column or row.
constexpr int AutoScrollPeriod = 50;
constexpr int64_t AutoScrollStep = 45;

int ScaledToDpi(int size, int ppi)
{
    return static_cast<int>(std::nearbyint(static_cast<double>(ppi) * size / 96.0));
}

}  // namespace

TGenGrid::TGenGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    FColWidth = ScaledToDpi(80, PixelsPerInch());
    FRowHeight = ScaledToDpi(20, PixelsPerInch());
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    FClock.start();
    FAutoTimer = new QTimer(this);
    FAutoTimer->setInterval(AutoScrollPeriod);
    connect(FAutoTimer, &QTimer::timeout, this, [this] {
        if (FTickAuto)
            DragMove(FTickX, FTickY, FTickShift);
    });
}

TGenGrid::~TGenGrid() = default;

int TGenGrid::PixelsPerInch() const { return logicalDpiY(); }
int TGenGrid::ClientWidth() const { return viewport()->width(); }
int TGenGrid::ClientHeight() const { return viewport()->height(); }

void TGenGrid::SetSelection(int32_t c1, int32_t r1, int32_t c2, int32_t r2)
{
    FSelection = TCellRect{c1, r1, c2, r2}.Normalized();
}

int32_t TGenGrid::ColSpan(int32_t c) const
{
    return c == -1 ? FSpecialWidth : std::max(ColWidth(c), 0);
}

int32_t TGenGrid::RowSpan(int32_t r) const
{
    return r == -1 ? FSpecialHeight : std::max(RowHeight(r), 0);
}

int32_t TGenGrid::ColLeft(int32_t c) const
{
    if (c == -1)
        return 0;
    auto sum = [this](int32_t a, int32_t b) {
        int32_t total = 0;
        for (int32_t i = std::min(a, b); i < std::max(a, b); ++i)
            total += ColSpan(i);
        return b < a ? -total : total;
    };
    if (c < FFixedCols)
        return FSpecialWidth + sum(0, c);
    return FSpecialWidth + sum(0, FFixedCols) + sum(FFixedCols + FLeftCol, c);
}

int32_t TGenGrid::RowTop(int32_t r) const
{
    if (r == -1)
        return 0;
    auto sum = [this](int32_t a, int32_t b) {
        int32_t total = 0;
        for (int32_t i = std::min(a, b); i < std::max(a, b); ++i)
            total += RowSpan(i);
        return b < a ? -total : total;
    };
    if (r < FFixedRows)
        return FSpecialHeight + sum(0, r);
    return FSpecialHeight + sum(0, FFixedRows) + sum(FFixedRows + FTopRow, r);
}

QRect TGenGrid::CellRect(int32_t c, int32_t r) const
{
    return QRect(ColLeft(c), RowTop(r), ColSpan(c), RowSpan(r));
}

QRect TGenGrid::RangeRect(const TCellRect& range) const
{
    const int left = ColLeft(range.Left), top = RowTop(range.Top);
    const int right = ColLeft(range.Right) + ColSpan(range.Right) - 1;
    const int bottom = RowTop(range.Bottom) + RowSpan(range.Bottom) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void TGenGrid::PointToCell(int x, int y, int32_t& c, int32_t& r) const
{
    c = -1;
    for (int32_t j = -1, left = 0;; j = NextCol(j)) {
        const int32_t w = j == -1 ? FSpecialWidth : ColWidth(j);
        if (w < 0 || left >= ClientWidth())
            break;
        if (x >= left && x < left + w) {
            c = j;
            break;
        }
        left += w;
    }
    r = -1;
    for (int32_t i = -1, top = 0;; i = NextRow(i)) {
        const int32_t h = i == -1 ? FSpecialHeight : RowHeight(i);
        if (h < 0 || top >= ClientHeight())
            break;
        if (y >= top && y < top + h) {
            r = i;
            break;
        }
        top += h;
    }
}

void TGenGrid::SetOrigin(int32_t leftCol, int32_t topRow)
{
    FLeftCol = leftCol;
    FTopRow = topRow;
}

void TGenGrid::FixOrigin() { FixOrigin(FCol, FRow); }

void TGenGrid::FixOrigin(int32_t c, int32_t r)
{
    const int32_t oldLeft = FLeftCol, oldTop = FTopRow;
    while (ColLeft(c) + ColSpan(c) > ClientWidth() && IsValidCell(FFixedCols + FLeftCol + 1, 0) &&
           FFixedCols + FLeftCol < c)
        ++FLeftCol;
    if (c >= FFixedCols && c < FFixedCols + FLeftCol)
        FLeftCol = c - FFixedCols;
    while (RowTop(r) + RowSpan(r) > ClientHeight() && IsValidCell(0, FFixedRows + FTopRow + 1) &&
           FFixedRows + FTopRow < r)
        ++FTopRow;
    if (r >= FFixedRows && r < FFixedRows + FTopRow)
        FTopRow = r - FFixedRows;
    if (FLeftCol != oldLeft || FTopRow != oldTop) {
        OriginMoved();
        if (OnTopLeftChanged)
            OnTopLeftChanged(*this);
    }
}

void TGenGrid::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    const QRect clip = e->rect();
    const int cw = ClientWidth(), ch = ClientHeight();
    FRightCol = -1;
    FBottomRow = -1;
    int paintedRight = 0, top = 0;
    for (int32_t i = -1;; i = NextRow(i)) {
        if (i >= 0 && !IsValidCell(0, i))
            break;
        if (top >= ch)
            break;
        const int32_t h = RowSpan(i);
        int32_t lastCol = -1;
        int left = 0;
        for (int32_t j = -1;; j = NextCol(j)) {
            if (j >= 0 && (!IsValidCell(j, 0) || (i >= 0 && !IsValidCell(j, i))))
                break;
            if (left >= cw)
                break;
            const int32_t w = ColSpan(j);
            const QRect rect(left, top, w, h);
            if (w > 0 && h > 0 && rect.intersects(clip)) {
                if (FOptions & wgoDrawCells)
                    DrawCell(p, j, i, rect);
                if (OnDrawCell)
                    OnDrawCell(*this, j, i, rect);
            }
            lastCol = j;
            left += w;
        }
        FRightCol = std::max(FRightCol, lastCol);
        paintedRight = std::max(paintedRight, left);
        FBottomRow = i;
        top += h;
        if (top >= ch || !IsValidCell(0, NextRow(i)))
            break;
    }
    const QColor face = palette().color(QPalette::Button);
    if (paintedRight < cw)
        p.fillRect(QRect(paintedRight, 0, cw - paintedRight, ch), face);
    if (top < ch)
        p.fillRect(QRect(0, top, std::min(paintedRight, cw), ch - top), face);
    AfterPaint();
}

void TGenGrid::DrawCell(QPainter& p, int32_t c, int32_t r, const QRect& rect)
{
    QColor fill(255, 255, 255);
    if (c < FFixedCols || r < FFixedRows)
        fill = palette().color(QPalette::Button);
    if (c == FCol && r == FRow)
        fill = QColor(224, 224, 224);
    p.fillRect(rect, fill);
    const QColor silver(192, 192, 192);
    p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), silver);
    p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), silver);
}

bool TGenGrid::SelectCurrent(int32_t c, int32_t r)
{
    bool allowed = true;
    if (OnSelectCell)
        OnSelectCell(*this, c, r, allowed);
    if (!allowed || !CanSelectCell(c, r))
        return false;
    FCol = c;
    FRow = r;
    return true;
}

void TGenGrid::PageDown(int32_t& movingRow)
{
    const int32_t first = FFixedRows + FTopRow;
    int32_t fixedHeight = 0;
    for (int32_t i = 0; i < FFixedRows; ++i)
        fixedHeight += RowSpan(i);
    int32_t r = first, height = RowSpan(first);
    while (IsValidCell(0, r + 1) &&
           height + RowSpan(r + 1) + fixedHeight + RowSpan(FFixedRows) < ClientHeight()) {
        ++r;
        height += RowSpan(r);
    }
    const int32_t newTop = r - FFixedRows;
    if (CanSelectCell(FCol, movingRow + newTop - FTopRow))
        movingRow += newTop - FTopRow;
    FTopRow = newTop;
}

void TGenGrid::PageUp(int32_t& movingRow)
{
    const int32_t first = FFixedRows + FTopRow;
    int32_t r = first, height = 0;
    while (r - 1 >= FFixedRows && IsValidCell(0, r - 1) &&
           height + RowSpan(r - 1) + RowSpan(first) <= ClientHeight()) {
        --r;
        height += RowSpan(r);
    }
    const int32_t newTop = r - FFixedRows;
    if (CanSelectCell(FCol, movingRow + newTop - FTopRow))
        movingRow += newTop - FTopRow;
    FTopRow = newTop;
}

void TGenGrid::PageRight(int32_t& movingCol)
{
    const int32_t first = FFixedCols + FLeftCol;
    int32_t fixedWidth = 0;
    for (int32_t i = 0; i < FFixedCols; ++i)
        fixedWidth += ColSpan(i);
    int32_t c = first, width = ColSpan(first);
    while (IsValidCell(c + 1, 0) && width + ColSpan(c + 1) + fixedWidth + ColSpan(FFixedCols) < ClientWidth()) {
        ++c;
        width += ColSpan(c);
    }
    const int32_t newLeft = c - FFixedCols;
    if (CanSelectCell(movingCol + newLeft - FLeftCol, FRow))
        movingCol += newLeft - FLeftCol;
    FLeftCol = newLeft;
}

void TGenGrid::PageLeft(int32_t& movingCol)
{
    const int32_t first = FFixedCols + FLeftCol;
    int32_t c = first, width = 0;
    while (c - 1 >= FFixedCols && IsValidCell(c - 1, 0) &&
           width + ColSpan(c - 1) + ColSpan(first) <= ClientWidth()) {
        --c;
        width += ColSpan(c);
    }
    const int32_t newLeft = c - FFixedCols;
    if (CanSelectCell(movingCol + newLeft - FLeftCol, FRow))
        movingCol += newLeft - FLeftCol;
    FLeftCol = newLeft;
}

void TGenGrid::keyPressEvent(QKeyEvent* e)
{
    const bool shift = (e->modifiers() & Qt::ShiftModifier) && (FOptions & wgoRangeSelect);
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    int32_t mc = FCol, mr = FRow;
    if (shift) {
        mc = FSelection.Left == FCol ? FSelection.Right : FSelection.Left;
        mr = FSelection.Top == FRow ? FSelection.Bottom : FSelection.Top;
    }
    if (FStatus != 0) {
        e->accept();
        return;
    }
    const int32_t oldLeft = FLeftCol, oldTop = FTopRow;
    switch (e->key()) {
    case Qt::Key_Left:
        if (ctrl)
            PageLeft(mc);
        else if (CanSelectCell(mc - 1, mr))
            --mc;
        break;
    case Qt::Key_Right:
        if (ctrl)
            PageRight(mc);
        else if (CanSelectCell(mc + 1, mr))
            ++mc;
        break;
    case Qt::Key_Up:
        if (ctrl)
            PageUp(mr);
        else if (CanSelectCell(mc, mr - 1))
            --mr;
        break;
    case Qt::Key_Down:
        if (ctrl)
            PageDown(mr);
        else if (CanSelectCell(mc, mr + 1))
            ++mr;
        break;
    case Qt::Key_PageUp: PageUp(mr); break;
    case Qt::Key_PageDown: PageDown(mr); break;
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    e->accept();
    if (FLeftCol != oldLeft || FTopRow != oldTop)
        OriginMoved();
    FixOrigin(mc, mr);
    if (shift) {
        SetSelection(FCol, FRow, mc, mr);
    } else if (SelectCurrent(mc, mr)) {
        CollapseSelection();
    }
    viewport()->update();
}

void TGenGrid::mousePressEvent(QMouseEvent* e)
{
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        viewport()->update();
    }
    if (FStatus != 0)
        return;
    const QPoint pt = e->position().toPoint();
    int32_t c = 0, r = 0;
    PointToCell(pt.x(), pt.y(), c, r);
    if (e->button() == Qt::MiddleButton)
        return;
    if (e->button() == Qt::RightButton && FSelection.Contains(c, r))
        return;
    if (SelectCurrent(c, r)) {
        FixOrigin();
        CollapseSelection();
        viewport()->update();
        if (FOptions & wgoRangeSelect)
            FStatus = 1;
    }
}

void TGenGrid::StartAutoScroll(int x, int y, Qt::KeyboardModifiers shift)
{
    FTickX = x;
    FTickY = y;
    FTickShift = shift;
    FTickAuto = true;
    if (!FTickEnable) {
        FTickEnable = true;
        FAutoTimer->start();
    }
}

void TGenGrid::StopAutoScroll()
{
    FTickAuto = false;
    FTickEnable = false;
    FAutoTimer->stop();
}

void TGenGrid::AutoScrollCols(int x, int32_t c, int32_t lastCol)
{
    if (x < FSpecialWidth && c == -1) {
        if (FLeftCol > 0) {
            --FLeftCol;
            OriginMoved();
        }
    } else if (x >= ClientWidth()) {
        const int32_t next = CanSelectCell(lastCol + 1, std::max(FRow, 0)) ? lastCol + 1 : lastCol;
        FixOrigin(next, FFixedRows + FTopRow);
    } else if (c == lastCol) {
        FixOrigin(lastCol, FFixedRows + FTopRow);
    }
}

void TGenGrid::AutoScrollRows(int y, int32_t r, int32_t lastRow)
{
    if (y < FSpecialHeight && r == -1) {
        if (FTopRow > 0) {
            --FTopRow;
            OriginMoved();
        }
    } else if (y >= ClientHeight()) {
        const int32_t next = CanSelectCell(std::max(FCol, 0), lastRow + 1) ? lastRow + 1 : lastRow;
        FixOrigin(FFixedCols + FLeftCol, next);
    } else if (r == lastRow) {
        FixOrigin(FFixedCols + FLeftCol, lastRow);
    }
}

void TGenGrid::RangeDragMove(int x, int y, Qt::KeyboardModifiers shift)
{
    FTickAuto = false;
    int32_t c = 0, r = 0;
    PointToCell(x, y, c, r);
    const int64_t now = FClock.elapsed();
    const bool lastColDue = c == FRightCol && now - FTickAutoMove >= AutoScrollStep;
    if (c == -1 || lastColDue) {
        StartAutoScroll(x, y, shift);
        if (lastColDue)
            FTickAutoMove = now;
        AutoScrollCols(x, c, FRightCol);
    }
    const bool lastRowDue = r == FBottomRow && now - FTickAutoMove >= AutoScrollStep;
    if (r == -1 || lastRowDue || (r == FBottomRow && lastColDue)) {
        StartAutoScroll(x, y, shift);
        if (lastRowDue)
            FTickAutoMove = now;
        AutoScrollRows(y, r, FBottomRow);
    }
    PointToCell(x, y, c, r);
    if (IsValidCell(c, r) && CanSelectCell(c, r))
        SetSelection(FCol, FRow, c, r);
    viewport()->update();
}

void TGenGrid::DragMove(int x, int y, Qt::KeyboardModifiers shift)
{
    if (FStatus == 1)
        RangeDragMove(x, y, shift);
}

void TGenGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    DragMove(pt.x(), pt.y(), e->modifiers());
}

void TGenGrid::mouseReleaseEvent(QMouseEvent*)
{
    FStatus = 0;
    StopAutoScroll();
}

void TGenGrid::wheelEvent(QWheelEvent* e)
{
    e->accept();
    if (FStatus != 0 || e->angleDelta().y() == 0)
        return;
    const int sign = e->angleDelta().y() < 0 ? 1 : -1;
    for (int k = 3; k >= 1; --k) {
        const int32_t top = FTopRow + sign * k;
        if (IsValidCell(FLeftCol, top)) {
            FTopRow = top;
            OriginMoved();
            viewport()->update();
            return;
        }
    }
}

void TGenGrid::InvalidateSelection()
{
    const QRect r = RangeRect(FSelection);
    viewport()->update(r.adjusted(-2, -2, 2, 2));
}

void TGenGrid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
}

void TGenGrid::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    InvalidateSelection();
}

}  // namespace vialtro::kesgrid
