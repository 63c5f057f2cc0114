#include "ui/propgrid/grid_base.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace vialtro::propgrid {
namespace {

constexpr int SizingBand = 3;  // pixels either side of a column border

}  // namespace

// ---- the in-place editor ---------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid& grid) : QLineEdit(grid.viewport()), FGrid(grid)
{
    setFrame(false);
    hide();
}

TInplaceEdit::~TInplaceEdit() = default;

void TInplaceEdit::SetEditStyle(TEditStyle style)
{
    FEditStyle = style;
    // List and dialog editors show the value as their cell paints it.
    setReadOnly(style != esSimple);
    setTextMargins(0, 0, style == esSimple ? 0 : ButtonRect().width(), 0);
    update();
}

void TInplaceEdit::Fill(const std::string& text)
{
    FFilled = QString::fromStdString(text);
    setText(FFilled);
    setModified(false);
}

void TInplaceEdit::RestoreContents()
{
    setText(FFilled);
    setModified(false);
    if (FGrid.InplaceCol() >= 0)
        FGrid.SetEditText(FGrid.InplaceCol(), FGrid.InplaceRow(), FFilled.toStdString());
}

void TInplaceEdit::SetColor(const QColor& color)
{
    QPalette pal = palette();
    if (pal.color(QPalette::Base) == color)
        return;
    pal.setColor(QPalette::Base, color);
    setPalette(pal);
}

QRect TInplaceEdit::ButtonRect() const
{
    if (FEditStyle == esSimple)
        return {};
    const int w = std::min(16, width());
    return QRect(width() - w, 0, w, height());
}

bool TInplaceEdit::ListVisible() const { return FPickList && FPickList->isVisible(); }

void TInplaceEdit::DropDown()
{
    if (FEditStyle != esPickList || ListVisible())
        return;
    if (!FPickList) {
        FPickList = new QListWidget(this);
        FPickList->setWindowFlags(Qt::Popup);
        FPickList->setFrameShape(QFrame::NoFrame);
        FPickList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FPickList->installEventFilter(this);
        FPickList->viewport()->installEventFilter(this);
    }
    FPickList->setUpdatesEnabled(false);
    FPickList->clear();
    if (OnGetPickListItems)
        OnGetPickListItems(*FPickList);
    FPickList->setUpdatesEnabled(true);
    const int count = FPickList->count();
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i)
        if (FPickList->item(i)->text() == text())
            FPickList->setCurrentRow(i);
    const int itemHeight = std::max(1, FPickList->sizeHintForRow(0));
    const int rows = std::min(count, std::max(1, DropDownRows));
    FPickList->setVerticalScrollBarPolicy(count > rows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Exactly the entries shown, no margin.
    FPickList->resize(width(), itemHeight * rows);
    FPickList->move(mapToGlobal(QPoint(0, height())));
    FPickList->show();
    FPickList->setFocus();
}

void TInplaceEdit::CloseUp(bool accept)
{
    if (!ListVisible())
        return;
    QListWidgetItem* chosen = FPickList->currentItem();
    FPickList->hide();
    setFocus();
    if (accept && chosen && chosen->text() != text()) {
        setText(chosen->text());
        setModified(true);
        FGrid.SetEditText(FGrid.Col(), FGrid.Row(), chosen->text().toStdString());
    }
}

bool TInplaceEdit::eventFilter(QObject* o, QEvent* e)
{
    if (FPickList && (o == FPickList || o == FPickList->viewport())) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Escape) {
                CloseUp(false);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                CloseUp(true);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease && o == FPickList->viewport()) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (QListWidgetItem* item = FPickList->itemAt(m->position().toPoint())) {
                FPickList->setCurrentItem(item);
                CloseUp(true);
            } else if (!FPickList->rect().contains(m->position().toPoint())) {
                CloseUp(false);
            }
            return true;
        }
    }
    return QLineEdit::eventFilter(o, e);
}

bool TInplaceEdit::event(QEvent* e)
{
    // Tab goes to the grid, never to the focus chain.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TInplaceEdit::keyPressEvent(QKeyEvent* e)
{
    const auto mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier;
    const int key = e->key();
    bool toGrid = false;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        toGrid = true;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        toGrid = !alt;
        break;
    case Qt::Key_Insert:
        toGrid = mods == Qt::NoModifier;
        break;
    case Qt::Key_Delete:
        toGrid = ctrl;
        break;
    case Qt::Key_Left:
    case Qt::Key_Home:
        toGrid = ctrl || (cursorPosition() == 0 && !hasSelectedText());
        break;
    case Qt::Key_Right:
    case Qt::Key_End:
        toGrid = ctrl || (cursorPosition() == text().size() && !hasSelectedText());
        break;
    default:
        break;
    }
    if (alt && key == Qt::Key_Down && FEditStyle == esPickList) {
        DropDown();
        return;
    }
    if (toGrid) {
        FGrid.KeyDown(*e);
        e->accept();
        return;
    }
    // Every other key is the grid's first.
    e->setAccepted(false);
    if (FGrid.KeyDown(*e)) {
        e->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (FEditStyle == esSimple) {
            if (FGrid.InplaceCol() >= 0)
                FGrid.SetEditText(FGrid.Col(), FGrid.Row(), Text());
        } else if (FEditStyle == esEllipsis && OnEditButtonClick) {
            OnEditButtonClick();
        }
        e->accept();
        return;
    }
    if (key == Qt::Key_F2) {
        deselect();
        end(false);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TInplaceEdit::paintEvent(QPaintEvent* e)
{
    if (FEditStyle == esSimple) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QRect button = ButtonRect();
    if (PaintValue)
        PaintValue(p, QRect(0, 0, width() - button.width(), height()));
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = button;
    opt.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    p.setPen(palette().color(QPalette::ButtonText));
    if (FEditStyle == esEllipsis) {
        const int y = button.center().y() + 1, x = button.center().x();
        for (int dx : {-3, 0, 3})
            p.fillRect(x + dx, y, 2, 2, palette().color(QPalette::ButtonText));
    } else {
        const QPoint c = button.center();
        const QPoint arrow[3] = {QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)};
        p.setBrush(palette().color(QPalette::ButtonText));
        p.drawPolygon(arrow, 3);
    }
}

void TInplaceEdit::mousePressEvent(QMouseEvent* e)
{
    if (FEditStyle != esSimple && e->button() == Qt::LeftButton) {
        const bool onButton = ButtonRect().contains(e->position().toPoint());
        if (FEditStyle == esEllipsis) {
            if (onButton && OnEditButtonClick)
                OnEditButtonClick();
            e->accept();
            return;
        }
        if (ListVisible())
            CloseUp(false);
        else if (onButton || FGrid.EditorOpensListOnPress())
            DropDown();
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (FEditStyle == esSimple) {
        QLineEdit::mouseDoubleClickEvent(e);
        return;
    }
    if (ListVisible())
        CloseUp(false);
    else
        FGrid.EditorDoubleClicked();
    e->accept();
}

// ---- the grid --------------------------------------------------------------------

TCustomGrid::TCustomGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    const double scale = logicalDpiX() / 96.0;
    FDefaultColWidth = static_cast<int>(std::nearbyint(64 * scale));
    FDefaultRowHeight = static_cast<int>(std::nearbyint(24 * scale));
    FColWidths.assign(5, FDefaultColWidth);
    FRowHeights.assign(5, FDefaultRowHeight);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateScrollBars();
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::CheckIndex(int c, int r) const
{
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount())
        throw EInvalidGridOperation("Grid index out of range");
}

void TCustomGrid::SetColCount(int count)
{
    count = std::max(1, count);
    FColWidths.resize(static_cast<size_t>(count), FDefaultColWidth);
    FFixedCols = std::min(FFixedCols, count - 1);
    FCol = std::clamp(FCol, FFixedCols, count - 1);
    FAnchorCol = std::clamp(FAnchorCol, FFixedCols, count - 1);
    FLeftCol = std::clamp(FLeftCol, FFixedCols, count - 1);
    UpdateScrollBars();
    viewport()->update();
    UpdateEdit();
}

void TCustomGrid::SetRowCount(int count)
{
    count = std::max(1, count);
    FRowHeights.resize(static_cast<size_t>(count), FDefaultRowHeight);
    FFixedRows = std::min(FFixedRows, count - 1);
    FRow = std::clamp(FRow, FFixedRows, count - 1);
    FAnchorRow = std::clamp(FAnchorRow, FFixedRows, count - 1);
    FTopRow = std::clamp(FTopRow, FFixedRows, count - 1);
    UpdateScrollBars();
    viewport()->update();
    UpdateEdit();
}

void TCustomGrid::SetFixedRows(int count)
{
    if (count < 0 || count >= RowCount())
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    FFixedRows = count;
    FRow = std::max(FRow, count);
    FAnchorRow = std::max(FAnchorRow, count);
    FTopRow = std::max(FTopRow, count);
    UpdateScrollBars();
    viewport()->update();
}

void TCustomGrid::SetFixedCols(int count)
{
    if (count < 0 || count >= ColCount())
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    FFixedCols = count;
    FCol = std::max(FCol, count);
    FAnchorCol = std::max(FAnchorCol, count);
    FLeftCol = std::max(FLeftCol, count);
    UpdateScrollBars();
    viewport()->update();
}

void TCustomGrid::SetColWidth(int c, int width)
{
    FColWidths.at(static_cast<size_t>(c)) = width;
    UpdateScrollBars();
    viewport()->update();
    UpdateEdit();
}

void TCustomGrid::SetRowHeight(int r, int height)
{
    FRowHeights.at(static_cast<size_t>(r)) = height;
    UpdateScrollBars();
    viewport()->update();
    UpdateEdit();
}

void TCustomGrid::SetDefaultColWidth(int width)
{
    FDefaultColWidth = width;
    std::fill(FColWidths.begin(), FColWidths.end(), width);
    UpdateScrollBars();
    viewport()->update();
}

void TCustomGrid::SetDefaultRowHeight(int height)
{
    FDefaultRowHeight = height;
    std::fill(FRowHeights.begin(), FRowHeights.end(), height);
    UpdateScrollBars();
    viewport()->update();
}

void TCustomGrid::SetOptions(TGridOptions options)
{
    FOptions = options;
    if (options & goAlwaysShowEditor)
        FEditorMode = true;
    viewport()->update();
    UpdateEdit();
}

int TCustomGrid::LineWidthX(int) const
{
    return (FOptions & (goFixedVertLine | goVertLine)) ? FGridLineWidth : 0;
}

int TCustomGrid::LineWidthY(int) const
{
    return (FOptions & (goFixedHorzLine | goHorzLine)) ? FGridLineWidth : 0;
}

void TCustomGrid::UpdateScrollBars()
{
    FUpdatingScroll = true;
    const int cols = std::max(0, ColCount() - 1 - FFixedCols), rows = std::max(0, RowCount() - 1 - FFixedRows);
    // Scroll ranges reach the last cell at the left or top edge of the
    // scrolling area; a bar shows only when the cells do not fit the room
    // left beside the other bar.
    int width = 0, height = 0;
    for (int w : FColWidths)
        width += w + FGridLineWidth;
    for (int h : FRowHeights)
        height += h + FGridLineWidth;
    const QSize room = maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool needH = width > room.width(), needV = height > room.height();
    needH = needH || (needV && width > room.width() - bar);
    needV = needV || (needH && height > room.height() - bar);
    horizontalScrollBar()->setRange(0, needH ? cols : 0);
    verticalScrollBar()->setRange(0, needV ? rows : 0);
    horizontalScrollBar()->setValue(FLeftCol - FFixedCols);
    verticalScrollBar()->setValue(FTopRow - FFixedRows);
    FUpdatingScroll = false;
}

void TCustomGrid::scrollContentsBy(int, int)
{
    if (FUpdatingScroll)
        return;
    FLeftCol = FFixedCols + horizontalScrollBar()->value();
    FTopRow = FFixedRows + verticalScrollBar()->value();
    viewport()->update();
    UpdateEdit();
}

void TCustomGrid::SetTopRow(int row)
{
    FTopRow = std::clamp(row, FFixedRows, RowCount() - 1);
    UpdateScrollBars();
    viewport()->update();
    UpdateEdit();
}

void TCustomGrid::SetLeftCol(int col)
{
    FLeftCol = std::clamp(col, FFixedCols, ColCount() - 1);
    UpdateScrollBars();
    viewport()->update();
    UpdateEdit();
}

QRect TCustomGrid::CellRect(int c, int r) const
{
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount())
        return {};
    if ((c >= FFixedCols && c < FLeftCol) || (r >= FFixedRows && r < FTopRow))
        return {};
    int x = 0;
    for (int i = 0; i < FFixedCols && i < c; ++i)
        x += FColWidths[size_t(i)] + LineWidthX(i);
    if (c >= FFixedCols)
        for (int i = FLeftCol; i < c; ++i)
            x += FColWidths[size_t(i)] + LineWidthX(i);
    int y = 0;
    for (int i = 0; i < FFixedRows && i < r; ++i)
        y += FRowHeights[size_t(i)] + LineWidthY(i);
    if (r >= FFixedRows)
        for (int i = FTopRow; i < r && y <= viewport()->height(); ++i)
            y += FRowHeights[size_t(i)] + LineWidthY(i);
    if (x > viewport()->width() || y > viewport()->height())
        return {};
    return QRect(x, y, FColWidths[size_t(c)], FRowHeights[size_t(r)]);
}

bool TCustomGrid::MouseCoord(const QPoint& p, int& c, int& r) const
{
    c = r = -1;
    int x = 0;
    for (int i = 0; i < ColCount(); ++i) {
        if (i == FFixedCols)
            i = std::max(i, FLeftCol);
        const int right = x + FColWidths[size_t(i)] + LineWidthX(i);
        if (p.x() >= x && p.x() < right) {
            c = i;
            break;
        }
        x = right;
    }
    int y = 0;
    for (int i = 0; i < RowCount() && y <= p.y(); ++i) {
        if (i == FFixedRows)
            i = std::max(i, FTopRow);
        const int bottom = y + FRowHeights[size_t(i)] + LineWidthY(i);
        if (p.y() >= y && p.y() < bottom) {
            r = i;
            break;
        }
        y = bottom;
    }
    return c >= 0 && r >= 0;
}

bool TCustomGrid::SizingColumnAt(const QPoint& p, int& c) const
{
    // Only within the fixed rows, right of the fixed columns.
    int fixedHeight = 0;
    for (int i = 0; i < FFixedRows; ++i)
        fixedHeight += FRowHeights[size_t(i)] + LineWidthY(i);
    if (p.y() < 0 || p.y() >= fixedHeight)
        return false;
    int x = 0;
    for (int i = 0; i < FFixedCols; ++i)
        x += FColWidths[size_t(i)] + LineWidthX(i);
    if (p.x() < x)
        return false;
    for (int i = FLeftCol; i < ColCount() && x <= p.x() + SizingBand; ++i) {
        x += FColWidths[size_t(i)];
        if (std::abs(p.x() - x) <= SizingBand) {
            c = i;
            return true;
        }
        x += LineWidthX(i);
    }
    return false;
}

void TCustomGrid::DrawCell(int c, int r, QPainter& p, const QRect& rect, TGridDrawStates state)
{
    if (DefaultDrawing)
        p.fillRect(rect, (state & gdFixed) ? FixedColor : Color);
    if (OnDrawCell)
        OnDrawCell(*this, c, r, rect, state);
}

void TCustomGrid::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    FCanvas = &p;
    const QRect clip = e->rect();
    const int vw = viewport()->width(), vh = viewport()->height();
    // The columns and rows shown, with their left and top edges.
    std::vector<std::pair<int, int>> cols, rows;
    int x = 0;
    for (int i = 0; i < ColCount() && x < vw; ++i) {
        if (i == FFixedCols)
            i = std::max(i, FLeftCol);
        if (i >= ColCount())
            break;
        cols.emplace_back(i, x);
        x += FColWidths[size_t(i)] + LineWidthX(i);
    }
    int y = 0;
    for (int i = 0; i < RowCount() && y < vh; ++i) {
        if (i == FFixedRows)
            i = std::max(i, FTopRow);
        if (i >= RowCount())
            break;
        rows.emplace_back(i, y);
        y += FRowHeights[size_t(i)] + LineWidthY(i);
    }
    const int right = x, bottom = y;
    // Beyond the last cell: the grid's colour.
    if (right < vw)
        p.fillRect(QRect(right, 0, vw - right, vh), Color);
    if (bottom < vh)
        p.fillRect(QRect(0, bottom, std::min(right, vw), vh - bottom), Color);
    // The lines: between fixed cells black, between the others silver
    // (grey on a silver grid).
    const QColor fixedLine(0, 0, 0);
    const QColor line = Color == QColor(192, 192, 192) ? QColor(128, 128, 128) : QColor(192, 192, 192);
    int fixedBottom = 0;
    for (const auto& [r, top] : rows)
        if (r < FFixedRows)
            fixedBottom = top + FRowHeights[size_t(r)] + LineWidthY(r);
    int fixedRight = 0;
    for (const auto& [c, left] : cols)
        if (c < FFixedCols)
            fixedRight = left + FColWidths[size_t(c)] + LineWidthX(c);
    if (LineWidthX(0) > 0)
        for (const auto& [c, left] : cols) {
            const int lx = left + FColWidths[size_t(c)];
            const bool fixedCol = c < FFixedCols;
            if ((FOptions & goFixedVertLine) && fixedBottom > 0)
                p.fillRect(QRect(lx, 0, FGridLineWidth, fixedBottom), fixedLine);
            if (fixedCol ? (FOptions & goFixedVertLine) : (FOptions & goVertLine))
                p.fillRect(QRect(lx, fixedBottom, FGridLineWidth, bottom - fixedBottom), fixedCol ? fixedLine : line);
        }
    if (LineWidthY(0) > 0)
        for (const auto& [r, top] : rows) {
            const int ly = top + FRowHeights[size_t(r)];
            const bool fixedRow = r < FFixedRows;
            if ((FOptions & goFixedHorzLine) && fixedRight > 0)
                p.fillRect(QRect(0, ly, fixedRight, FGridLineWidth), fixedLine);
            if (fixedRow ? (FOptions & goFixedHorzLine) : (FOptions & goHorzLine))
                p.fillRect(QRect(fixedRight, ly, right - fixedRight, FGridLineWidth), fixedRow ? fixedLine : line);
        }
    // The cells.
    for (const auto& [r, top] : rows)
        for (const auto& [c, left] : cols) {
            const QRect cell(left, top, FColWidths[size_t(c)], FRowHeights[size_t(r)]);
            if (!cell.intersects(clip))
                continue;
            TGridDrawStates state = 0;
            if (r < FFixedRows || c < FFixedCols)
                state |= gdFixed;
            else if (c == FCol && r == FRow)
                state |= gdSelected | (hasFocus() ? gdFocused : 0);
            p.save();
            p.setClipRect(cell);
            DrawCell(c, r, p, cell, state);
            p.restore();
        }
    if (FState == gsColSizing) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.drawLine(FSizingPos, 0, FSizingPos, vh);
    }
    FCanvas = nullptr;
}

void TCustomGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
    UpdateEdit();
}

void TCustomGrid::InvalidateCell(int c, int r)
{
    const QRect rect = CellRect(c, r);
    if (!rect.isEmpty())
        viewport()->update(rect.adjusted(0, 0, FGridLineWidth, FGridLineWidth));
}

void TCustomGrid::InvalidateRow(int r)
{
    const QRect rect = CellRect(FFixedCols < ColCount() ? FLeftCol : 0, r);
    if (!rect.isEmpty())
        viewport()->update(QRect(0, rect.top(), viewport()->width(), rect.height() + FGridLineWidth));
}

void TCustomGrid::InvalidateTitles()
{
    for (int r = 0; r < FFixedRows; ++r)
        InvalidateRow(r);
}

void TCustomGrid::ScrollIntoView(int c, int r)
{
    bool moved = false;
    if (r >= FFixedRows && r < FTopRow) {
        FTopRow = r;
        moved = true;
    } else if (r >= FFixedRows) {
        // Scroll down until the row's bottom is inside.
        auto bottomOf = [&] {
            int y = 0;
            for (int i = 0; i < FFixedRows; ++i)
                y += FRowHeights[size_t(i)] + LineWidthY(i);
            for (int i = FTopRow; i <= r; ++i)
                y += FRowHeights[size_t(i)] + LineWidthY(i);
            return y;
        };
        while (FTopRow < r && bottomOf() > viewport()->height()) {
            ++FTopRow;
            moved = true;
        }
    }
    if (c >= FFixedCols && c < FLeftCol) {
        FLeftCol = c;
        moved = true;
    } else if (c >= FFixedCols) {
        auto rightOf = [&] {
            int x = 0;
            for (int i = 0; i < FFixedCols; ++i)
                x += FColWidths[size_t(i)] + LineWidthX(i);
            for (int i = FLeftCol; i <= c; ++i)
                x += FColWidths[size_t(i)] + LineWidthX(i);
            return x;
        };
        while (FLeftCol < c && rightOf() > viewport()->width()) {
            ++FLeftCol;
            moved = true;
        }
    }
    if (moved) {
        UpdateScrollBars();
        viewport()->update();
    }
}

void TCustomGrid::MoveCurrent(int c, int r, bool show)
{
    CheckIndex(c, r);
    if (c < FFixedCols || r < FFixedRows)
        throw EInvalidGridOperation("Grid index out of range");
    if (c == FCol && r == FRow) {
        if (show)
            ScrollIntoView(c, r);
        UpdateEdit();
        return;
    }
    if (!SelectCell(c, r))
        return;
    const int oldCol = FCol, oldRow = FRow;
    FCol = FAnchorCol = c;
    FRow = FAnchorRow = r;
    if (show)
        ScrollIntoView(c, r);
    // The old and the new cell, and the titles of both columns.
    InvalidateCell(oldCol, oldRow);
    InvalidateCell(c, r);
    for (int t = 0; t < FFixedRows; ++t) {
        InvalidateCell(oldCol, t);
        InvalidateCell(c, t);
    }
    UpdateEdit();
}

bool TCustomGrid::FocusCell(int c, int r, bool moveAnchor)
{
    if (!CanMoveCurrent(c, r))
        return false;
    const int oldCol = FCol, oldRow = FRow;
    MoveCurrent(c, r, true);
    if (!moveAnchor) {
        FAnchorCol = oldCol;
        FAnchorRow = oldRow;
    }
    if (OnClick)
        OnClick();
    return true;
}

void TCustomGrid::SetCol(int c)
{
    CheckIndex(c, FRow);
    if (c != FCol)
        FocusCell(c, FRow, true);
}

void TCustomGrid::SetRow(int r)
{
    CheckIndex(FCol, r);
    if (r != FRow)
        FocusCell(FCol, r, true);
}

void TCustomGrid::SetEditorMode(bool on)
{
    if (on == FEditorMode)
        return;
    FEditorMode = on;
    if (on)
        UpdateEdit();
    else
        HideEdit();
}

bool TCustomGrid::CanEditShow() const
{
    return (FOptions & goEditing) && !(FOptions & goRowSelect) && FEditorMode &&
           ((FOptions & goAlwaysShowEditor) || hasFocus() || (FEditor && FEditor->hasFocus()));
}

void TCustomGrid::CreateEditor() { FEditor = new TInplaceEdit(*this); }

void TCustomGrid::HideEdit()
{
    FInplaceCol = FInplaceRow = -1;
    if (FEditor) {
        if (FEditor->ListVisible())
            FEditor->CloseUp(false);
        FEditor->hide();
    }
}

void TCustomGrid::UpdateEdit()
{
    if (!CanEditShow()) {
        HideEdit();
        return;
    }
    QRect rect = CellRect(FCol, FRow);
    if (rect.isEmpty()) {
        HideEdit();
        return;
    }
    if (!FEditor)
        CreateEditor();
    if (FInplaceCol != FCol || FInplaceRow != FRow) {
        // Leaving the old cell writes nothing: commits are explicit.
        FInplaceCol = FCol;
        FInplaceRow = FRow;
        FEditor->SetEditStyle(GetEditStyle(FCol, FRow));
        FEditor->Fill(GetEditText(FCol, FRow));
        FEditor->selectAll();
    }
    PlaceEditor(*FEditor, rect);
    FEditor->setGeometry(rect);
    FEditor->show();
    FEditor->update();
}

void TCustomGrid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    UpdateEdit();
    if (FEditor && FEditor->isVisible())
        FEditor->setFocus();
}

void TCustomGrid::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (e->button() != Qt::LeftButton || FState != gsNormal) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    setFocus();
    int c = -1;
    if ((FOptions & goColSizing) && SizingColumnAt(pos, c)) {
        const QRect cell = CellRect(c, 0);
        FState = gsColSizing;
        FSizingIndex = c;
        FSizingPos = pos.x();
        FSizingOffset = cell.left() + cell.width() - pos.x();
        viewport()->update();
        return;
    }
    int r = -1;
    if (MouseCoord(pos, c, r) && c >= FFixedCols && r >= FFixedRows) {
        if (c != FCol || r != FRow) {
            if (CanMoveCurrent(c, r))
                MoveCurrent(c, r, true);
        }
        UpdateEdit();
        if (FEditor && FEditor->isVisible())
            FEditor->setFocus();
    }
    if (OnClick)
        OnClick();
}

void TCustomGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (FState == gsColSizing) {
        FSizingPos = pos.x();
        viewport()->update();
        return;
    }
    int c = -1;
    viewport()->setCursor((FOptions & goColSizing) && SizingColumnAt(pos, c) ? Qt::SplitHCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(e);
}

void TCustomGrid::mouseReleaseEvent(QMouseEvent* e)
{
    if (FState == gsColSizing) {
        const QRect cell = CellRect(FSizingIndex, 0);
        const int width = FSizingPos + FSizingOffset - cell.left();
        FState = gsNormal;
        if (width > 1)
            SetColWidth(FSizingIndex, width);
        viewport()->update();
    }
    FState = gsNormal;
    UpdateEdit();
    QAbstractScrollArea::mouseReleaseEvent(e);
}

void TCustomGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (OnDblClick)
        OnDblClick();
    QAbstractScrollArea::mouseDoubleClickEvent(e);
}

void TCustomGrid::keyPressEvent(QKeyEvent* e)
{
    if (KeyDown(*e))
        e->accept();
    else
        QAbstractScrollArea::keyPressEvent(e);
}

}  // namespace vialtro::propgrid
