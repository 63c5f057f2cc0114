/*
 * Implements a scrolling grid of cells with fixed rows and columns, an editor that sits over the
 * current cell, and that editor's drop-down list. Input is turned into moves of the current cell
 * and of the selection's anchor, and into drags that size or move columns and rows; FState tells
 * which drag is running. Code that changes counts, sizes or the scroll position ends in
 * UpdateScrollBars and a repaint, mostly followed by UpdateEdit, which shows, places or hides the
 * editor. Keys pressed in the editor are offered to the grid, and the editor's values return
 * through CommitEditorText or SetEditText.
 */
#include "ui/propgrid/grid_base.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vialtro::propgrid {
namespace {

// With 3, a border at x 64 can be grabbed from x 61 to x 67.
constexpr int SizingBand = 3;  // pixels either side of a column border

}  // namespace

// ---- the drop-down list's search -------------------------------------------------

const QString& TPopupSearch::Type(QChar c, int64_t tick)
{
    // Only a gap longer than Pause starts a new word; one of exactly Pause still continues the old
    // one. The text is cleared before the new character is added, so that character becomes the
    // first of the new word.
    if (tick - FLastTick > Pause)
        FText.clear();
    FLastTick = tick;
    // At MaxLength further characters are dropped, yet the tick above is still renewed, so
    // continued typing keeps the old search text alive.
    if (FText.size() < MaxLength)
        FText += c;
    return FText;
}

// Returns the first entry that starts with the text, ignoring case, or -1. The empty text is
// turned away first because every entry starts with it.
int TPopupSearch::Find(const QStringList& entries, const QString& text)
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

// ---- the in-place editor ---------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid& grid) : QLineEdit(grid.viewport()), FGrid(grid)
{
    setFrame(false);
    hide();
    // Milliseconds on a steady clock, which does not jump when the system time is set. The start
    // is static, so all editors count from the same moment. It is a replaceable function, so the
    // search can be run with other ticks.
    TickCount = [] {
        static const auto start = std::chrono::steady_clock::now();
        return static_cast<int64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    };
}

TInplaceEdit::~TInplaceEdit() = default;

void TInplaceEdit::SetEditStyle(TEditStyle style)
{
    FEditStyle = style;
    // List and dialog editors show the value as their cell paints it.
    setReadOnly(style != esSimple);
    // ButtonRect depends on FEditStyle, so the style must be stored before the margin is taken.
    // The margin keeps the text clear of the button.
    setTextMargins(0, 0, style == esSimple ? 0 : ButtonRect().width(), 0);
    update();
}

// Remembers the text as the cell's starting value, which RestoreContents goes back to, and marks
// the editor as unmodified.
void TInplaceEdit::Fill(const std::string& text)
{
    FFilled = QString::fromStdString(text);
    setText(FFilled);
    setModified(false);
}

// Puts back the text of the last Fill and also hands it to the grid, since SetEditText may have
// received other text in the meantime. With no cell attached (column -1) only the editor changes.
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
    // An unchanged colour returns early, as setting a palette causes a repaint and a palette
    // change event each time.
    if (pal.color(QPalette::Base) == color)
        return;
    pal.setColor(QPalette::Base, color);
    setPalette(pal);
}

// The button at the right end, at most 16 pixels wide and narrower when the editor itself is. An
// editor of style esSimple has none and gets an empty rectangle, which contains no point.
QRect TInplaceEdit::ButtonRect() const
{
    if (FEditStyle == esSimple)
        return {};
    const int w = std::min(16, width());
    return QRect(width() - w, 0, w, height());
}

bool TInplaceEdit::ListVisible() const { return FPickList && FPickList->isVisible(); }

// Fills and opens the list below the editor. The list widget is created once and kept, but its
// entries are fetched anew at each opening, so they may differ from cell to cell. With no entries
// nothing opens.
void TInplaceEdit::DropDown()
{
    if (FEditStyle != esPickList || ListVisible())
        return;
    if (!FPickList) {
        FPickList = new QListWidget(this);
        FPickList->setWindowFlags(Qt::Popup);
        FPickList->setFrameShape(QFrame::NoFrame);
        FPickList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Both are watched: keys arrive at the list, mouse events at its viewport.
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
    // A search left from the last opening must not be continued in the new list.
    Search.Clear();
    for (int i = 0; i < count; ++i)
        if (FPickList->item(i)->text() == text())
            FPickList->setCurrentRow(i);
    // The first row's height stands for all rows. With 30 entries and DropDownRows at 8, the list
    // is 8 such rows high and has a scroll bar; with 3 entries it is 3 rows high without one.
    const int itemHeight = std::max(1, FPickList->sizeHintForRow(0));
    const int rows = std::min(count, std::max(1, DropDownRows));
    FPickList->setVerticalScrollBarPolicy(count > rows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Exactly the entries shown, no margin; as wide as the editor, or as the
    // widest entry and the scroll bar beside it.
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, FPickList->sizeHintForIndex(FPickList->model()->index(i, 0)).width());
    if (count > rows)
        widest += FPickList->verticalScrollBar()->sizeHint().width();
    FPickList->resize(std::max(width(), widest), itemHeight * rows);
    FPickList->move(mapToGlobal(QPoint(0, height())));
    FPickList->show();
    FPickList->setFocus();
}

// Closes the list and, with accept, takes over its current entry. An entry equal to the present
// text commits nothing. Calling it with the list closed does nothing.
void TInplaceEdit::CloseUp(bool accept)
{
    if (!ListVisible())
        return;
    QListWidgetItem* chosen = FPickList->currentItem();
    // The list is hidden and the focus taken back before the commit, because the commit runs grid
    // code that may fill the grid anew or let go of this editor. Nothing of the editor is touched
    // after it.
    FPickList->hide();
    setFocus();
    if (accept && chosen && chosen->text() != text()) {
        setText(chosen->text());
        setModified(true);
        FGrid.CommitEditorText(chosen->text().toStdString());
    }
}

// Moves the list's current row to the first entry starting with the typed text. Backspace drops
// the whole search text, not just its last character. Without a match the row stays, and the
// unmatched text is kept until the pause or Backspace ends it.
void TInplaceEdit::SearchList(QKeyEvent& e)
{
    if (e.key() == Qt::Key_Backspace) {
        Search.Clear();
        return;
    }
    const QString typed = e.text();
    if (typed.isEmpty() || !typed[0].isPrint())
        return;
    const QString& text = Search.Type(typed[0], TickCount ? TickCount() : 0);
    QStringList entries;
    for (int i = 0; i < FPickList->count(); ++i)
        entries << FPickList->item(i)->text();
    if (const int found = TPopupSearch::Find(entries, text); found >= 0)
        FPickList->setCurrentRow(found);
}

// Handles the list's keys and mouse while it is open. Escape closes it, Enter accepts, and
// printable characters go to SearchList instead of the list's own search. Arrow and page keys fall
// through, so the list moves its row itself.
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
            auto* k = static_cast<QKeyEvent*>(e);
            // Characters typed with Ctrl or Alt are left out, so key combinations do not end up in
            // the search text.
            if (key == Qt::Key_Backspace || (!k->text().isEmpty() && k->text()[0].isPrint() &&
                                             !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) {
                SearchList(*k);
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease && o == FPickList->viewport()) {
            auto* m = static_cast<QMouseEvent*>(e);
            // A release on an entry chooses it and one outside the list closes it without a
            // choice. A release inside the list but on no entry leaves it open.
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

// QWidget::event would use Tab and Backtab to move the focus before keyPressEvent saw them, so
// they are caught here and passed on directly.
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

// Sorts each key into one of three ways: keys that move in the grid go there and end here, other
// keys are offered to the grid and end if it takes them, and the rest edit the text.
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
        // Left and Home leave the cell only when the cursor has nowhere to go: at position 0 with
        // nothing selected. With a selection the key first acts on the text. Right and End do the
        // same at the other end.
        toGrid = ctrl || (cursorPosition() == 0 && !hasSelectedText());
        break;
    case Qt::Key_Right:
    case Qt::Key_End:
        toGrid = ctrl || (cursorPosition() == text().size() && !hasSelectedText());
        break;
    default:
        break;
    }
    // Tested before toGrid is acted on, since Down has already been marked for the grid above.
    if (alt && key == Qt::Key_Down && FEditStyle == esPickList) {
        DropDown();
        return;
    }
    if (toGrid) {
        FGrid.KeyDown(*e);
        // Accepted whatever the grid answered; otherwise Qt would pass the key on to the parent,
        // and the grid would see it a second time.
        e->accept();
        return;
    }
    // Every other key is the grid's first.
    e->setAccepted(false);
    if (FGrid.KeyDown(*e)) {
        e->accept();
        return;
    }
    // Enter commits the text of an esSimple editor and opens the dialog of an esEllipsis one. It
    // is accepted in every style, so it does not travel on to the surrounding window.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (FEditStyle == esSimple) {
            if (FGrid.InplaceCol() >= 0)
                FGrid.CommitEditorText(Text());
        } else if (FEditStyle == esEllipsis && OnEditButtonClick) {
            OnEditButtonClick();
        }
        e->accept();
        return;
    }
    // Drops the selection and puts the cursor at the end, so typing then adds to the value instead
    // of replacing it.
    if (key == Qt::Key_F2) {
        deselect();
        end(false);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// An esSimple editor paints as a normal line edit. The others never show the line edit's own text:
// PaintValue draws the value left of the button, and the button gets three dots for esEllipsis or
// a downward arrow.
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

// In a pick list editor a press closes an open list. With the list closed it opens on the button,
// or anywhere if EditorOpensListOnPress says so. The press is accepted either way, so it places no
// text cursor.
void TInplaceEdit::mousePressEvent(QMouseEvent* e)
{
    if (FEditStyle != esSimple && e->button() == Qt::LeftButton) {
        const bool onButton = ButtonRect().contains(e->position().toPoint());
        if (FEditStyle == esEllipsis) {
            // The value shown is no text to edit: a press anywhere opens
            // the dialog.
            if (OnEditButtonClick)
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

// Outside esSimple there is no word to select, so a double click closes an open list or is
// reported to the grid.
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
    // Default sizes are given for 96 dpi and scaled: at 144 dpi the factor is 1.5, so columns
    // start 96 pixels wide and rows 36 high.
    const double scale = logicalDpiX() / 96.0;
    FDefaultColWidth = static_cast<int>(std::nearbyint(64 * scale));
    FDefaultRowHeight = static_cast<int>(std::nearbyint(24 * scale));
    FColWidths.assign(5, FDefaultColWidth);
    FRowHeights.assign(5, FDefaultRowHeight);
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive without a button held, as mouseMoveEvent changes the cursor over a column
    // border.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before painting, which avoids flicker but leaves the
    // background to paintEvent.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    FScrollTimer = new QTimer(this);
    FScrollTimer->setInterval(60);
    connect(FScrollTimer, &QTimer::timeout, this, [this] {
        // Scrolls a row or a column towards the pointer while it is
        // outside the view.
        if (FState == gsRowMoving) {
            // Scrolls first and tracks afterwards: the pointer may rest while the cells move under
            // it, so its target has to be found again after each step.
            ScrollTowards(FMovePoint, true, false);
            TrackRowMove(FMovePoint);
        } else if (FState == gsColMoving) {
            ScrollTowards(FMovePoint, false, true);
            TrackColumnMove(FMovePoint);
        } else if (FState == gsSelecting) {
            ScrollTowards(FMovePoint, true, true);
            TrackSelecting(FMovePoint);
        }
    });
    UpdateScrollBars();
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::CheckIndex(int c, int r) const
{
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount())
        throw EInvalidGridOperation("Grid index out of range");
}

// Keeps at least one column, and at least one that is not fixed. New columns get the default
// width. FFixedCols is reduced first because it is the lower bound of the clamps below. Going from
// 5 columns with 2 fixed to 2 columns leaves 1 fixed, and a current column of 4 becomes 1.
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

// At least one scrolling row must remain, so count may run from 0 to RowCount() - 1. The current
// cell and the anchor are pushed down out of the fixed rows, as both must always lie in the
// scrolling part.
void TCustomGrid::SetFixedRows(int count)
{
    if (count < 0 || count >= RowCount())
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    FFixedRows = count;
    FRow = std::max(FRow, count);
    FAnchorRow = std::max(FAnchorRow, count);
    // The view starts again at the first scrolling row.
    FTopRow = count;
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
    FLeftCol = count;
    UpdateScrollBars();
    viewport()->update();
}

// ColWidthsChanged runs after the new width is stored and the scroll bars fit it, so an override
// sees the finished state. UpdateEdit comes last to place the editor on the final cell rectangle.
void TCustomGrid::SetColWidth(int c, int width)
{
    if (c < 0 || c >= ColCount())
        throw EInvalidGridOperation("Grid index out of range");
    FColWidths[size_t(c)] = width;
    UpdateScrollBars();
    viewport()->update();
    ColWidthsChanged();
    UpdateEdit();
}

// The index is checked by at(), so a wrong one throws std::out_of_range.
void TCustomGrid::SetRowHeight(int r, int height)
{
    FRowHeights.at(static_cast<size_t>(r)) = height;
    UpdateScrollBars();
    viewport()->update();
    UpdateEdit();
}

// Sets every present column as well as the default for later ones, so widths set one by one are
// lost.
void TCustomGrid::SetDefaultColWidth(int width)
{
    FDefaultColWidth = width;
    std::fill(FColWidths.begin(), FColWidths.end(), width);
    UpdateScrollBars();
    viewport()->update();
    ColWidthsChanged();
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
    // goAlwaysShowEditor switches the editor mode on. Taking the option away again leaves the mode
    // as it is.
    if (options & goAlwaysShowEditor)
        FEditorMode = true;
    viewport()->update();
    UpdateEdit();
}

// The room kept after each column for its line, the same for all columns: if either vertical line
// option is set, fixed and scrolling columns both keep it. Position sums must add it to each
// width, or drawing and hit tests drift apart.
int TCustomGrid::LineWidthX(int) const
{
    return (FOptions & (goFixedVertLine | goVertLine)) ? FGridLineWidth : 0;
}

int TCustomGrid::LineWidthY(int) const
{
    return (FOptions & (goFixedHorzLine | goHorzLine)) ? FGridLineWidth : 0;
}

// Pulls FTopRow and FLeftCol back into range. Called by UpdateScrollBars, so callers may set
// either one generously beforehand.
void TCustomGrid::ClampTopLeft()
{
    // The largest top-left that still fills the view: no empty room below
    // the last row or right of the last column while rows or columns are
    // scrolled out.
    const QSize room = viewport()->size();
    int fixedHeight = 0, fixedWidth = 0;
    for (int i = 0; i < FFixedRows; ++i)
        fixedHeight += FRowHeights[size_t(i)] + LineWidthY(i);
    for (int i = 0; i < FFixedCols; ++i)
        fixedWidth += FColWidths[size_t(i)] + LineWidthX(i);
    int maxTop = RowCount() - 1;
    // Walks up from the last row while one more still fits. With a view of 100 pixels, no fixed
    // rows and 10 rows of 24 plus a line of 1, rows 9 to 6 fill it exactly, so the top row can be
    // 6 at most.
    for (int h = fixedHeight + FRowHeights.back() + LineWidthY(maxTop); maxTop > FFixedRows;) {
        const int above = FRowHeights[size_t(maxTop - 1)] + LineWidthY(maxTop - 1);
        if (h + above > room.height())
            break;
        h += above;
        --maxTop;
    }
    int maxLeft = ColCount() - 1;
    for (int w = fixedWidth + FColWidths.back() + LineWidthX(maxLeft); maxLeft > FFixedCols;) {
        const int before = FColWidths[size_t(maxLeft - 1)] + LineWidthX(maxLeft - 1);
        if (w + before > room.width())
            break;
        w += before;
        --maxLeft;
    }
    FTopRow = std::clamp(FTopRow, FFixedRows, std::max(FFixedRows, maxTop));
    FLeftCol = std::clamp(FLeftCol, FFixedCols, std::max(FFixedCols, maxLeft));
}

// Fits the scroll bars to the cells and to FTopRow and FLeftCol, which are the real scroll
// position. The bars count whole columns and rows, not pixels, with 0 meaning the first scrolling
// one.
void TCustomGrid::UpdateScrollBars()
{
    ClampTopLeft();
    // Setting range and value below makes the bars call scrollContentsBy, which would write
    // half-updated values back into FTopRow and FLeftCol. The flag makes it return at once.
    FUpdatingScroll = true;
    const int cols = std::max(0, ColCount() - 1 - FFixedCols), rows = std::max(0, RowCount() - 1 - FFixedRows);
    // Scroll ranges reach the last cell at the left or top edge of the
    // scrolling area; a bar shows only when the cells do not fit the room
    // left beside the other bar.
    int width = 0, height = 0;
    for (int c = 0; c < ColCount(); ++c)
        width += FColWidths[size_t(c)] + LineWidthX(c);
    for (int r = 0; r < RowCount(); ++r)
        height += FRowHeights[size_t(r)] + LineWidthY(r);
    // The room without scroll bars.
    const QSize room = contentsRect().size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool needH = width > room.width(), needV = height > room.height();
    // One bar takes room from the other. With cells 195 wide, a room of 200 and a bar of 16, a
    // needed vertical bar leaves 184, so the horizontal one is needed too. One pass each is
    // enough: a vertical bar first needed in the second step implies that the horizontal one is
    // already on.
    needH = needH || (needV && width > room.width() - bar);
    needV = needV || (needH && height > room.height() - bar);
    horizontalScrollBar()->setRange(0, needH ? cols : 0);
    verticalScrollBar()->setRange(0, needV ? rows : 0);
    // At once, not when the queued range change reaches the scroll area.
    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setValue(FLeftCol - FFixedCols);
    verticalScrollBar()->setValue(FTopRow - FFixedRows);
    FUpdatingScroll = false;
}

// The pixel distances are ignored because the bars count cells; the new position is read from the
// bars and the whole view repainted.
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

// The cell's pixels in the viewport, without its line. Empty for an index outside the grid, for a
// cell scrolled out behind the fixed ones and for one starting beyond the view; callers use
// isEmpty() as the test for "not shown". A cell that is partly cut off still gets its full
// rectangle.
QRect TCustomGrid::CellRect(int c, int r) const
{
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount())
        return {};
    if ((c >= FFixedCols && c < FLeftCol) || (r >= FFixedRows && r < FTopRow))
        return {};
    int x = 0;
    for (int i = 0; i < FFixedCols && i < c; ++i)
        x += FColWidths[size_t(i)] + LineWidthX(i);
    // Scrolling columns are counted from FLeftCol, right after the fixed ones. With one fixed
    // column, FLeftCol 3, and all columns 64 wide with a line of 1, column 4 starts at 65 + 65 =
    // 130.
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

// Finds column and row independently, so on false one of the two may still be set; TrackRowMove
// and NearestScrollingCell build on that. The line after a cell counts as part of it.
bool TCustomGrid::MouseCoord(const QPoint& p, int& c, int& r) const
{
    c = r = -1;
    int x = 0;
    for (int i = 0; i < ColCount(); ++i) {
        // From the last fixed column the walk jumps to the first one shown, skipping those
        // scrolled out.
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

// Finds the column whose right border is within SizingBand of the point. x runs over the right
// edges of the shown columns, and the first border in reach wins.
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

// Paints the background by the cell's state, then lets OnDrawCell draw on top. With DefaultDrawing
// off the handler starts on whatever is there.
void TCustomGrid::DrawCell(int c, int r, QPainter& p, const QRect& rect, TGridDrawStates state)
{
    if (DefaultDrawing) {
        // A selected cell in the highlight colour, the focused one only
        // with goDrawFocusSelected or goRowSelect.
        const bool highlight = (state & gdSelected) &&
                               (!(state & gdFocused) || (FOptions & (goDrawFocusSelected | goRowSelect)));
        p.fillRect(rect, (state & gdFixed) ? FixedColor : highlight ? palette().color(QPalette::Highlight) : Color);
        p.setPen(highlight ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
    }
    if (OnDrawCell)
        OnDrawCell(*this, c, r, rect, state);
}

void TCustomGrid::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    // Set only while painting, and null again at the end, so drawing through it works from within
    // DrawCell and its handlers alone.
    FCanvas = &p;
    const QRect clip = e->rect();
    const int vw = viewport()->width(), vh = viewport()->height();
    // The columns and rows shown, with their left and top edges.
    std::vector<std::pair<int, int>> cols, rows;
    int x = 0;
    // Collects the shown columns once, with their left edges, so that lines and cells below use
    // the same positions. The index jumps from the fixed columns to FLeftCol, as in MouseCoord.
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
    // A line lies in the gap right of its cell. It is drawn in two pieces, down to fixedBottom and
    // from there on, because the part between the titles has its own option and colour.
    if (FDrawLines && LineWidthX(0) > 0)
        for (const auto& [c, left] : cols) {
            const int lx = left + FColWidths[size_t(c)];
            const bool fixedCol = c < FFixedCols;
            if ((FOptions & goFixedVertLine) && fixedBottom > 0)
                p.fillRect(QRect(lx, 0, FGridLineWidth, fixedBottom), fixedLine);
            if (fixedCol ? (FOptions & goFixedVertLine) : (FOptions & goVertLine))
                p.fillRect(QRect(lx, fixedBottom, FGridLineWidth, bottom - fixedBottom), fixedCol ? fixedLine : line);
        }
    if (FDrawLines && LineWidthY(0) > 0)
        for (const auto& [r, top] : rows) {
            const int ly = top + FRowHeights[size_t(r)];
            const bool fixedRow = r < FFixedRows;
            if ((FOptions & goFixedHorzLine) && fixedRight > 0)
                p.fillRect(QRect(0, ly, fixedRight, FGridLineWidth), fixedLine);
            if (fixedRow ? (FOptions & goFixedHorzLine) : (FOptions & goHorzLine))
                p.fillRect(QRect(fixedRight, ly, right - fixedRight, FGridLineWidth), fixedRow ? fixedLine : line);
        }
    // The cells.
    const TGridRect selection = Selection();
    for (const auto& [r, top] : rows)
        for (const auto& [c, left] : cols) {
            const QRect cell(left, top, FColWidths[size_t(c)], FRowHeights[size_t(r)]);
            // Cells outside the area to repaint are skipped, which makes the narrow updates of
            // InvalidateCell and SelectionMoved worthwhile.
            if (!cell.intersects(clip))
                continue;
            TGridDrawStates state = 0;
            if (r < FFixedRows || c < FFixedCols)
                state |= gdFixed;
            else {
                if (selection.Contains(c, r))
                    state |= gdSelected;
                // The current cell counts as focused only while the grid itself has the focus, not
                // while its editor does.
                if (c == FCol && r == FRow && hasFocus())
                    state |= gdFocused;
            }
            // Each cell is clipped to itself, and the painter is restored afterwards, so a
            // handler's pen, font or clip does not reach the next cell.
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
    if (FState == gsColMoving && FMovePos >= 0) {
        // The moved column goes left of the target column, or right of it
        // when the target lies further right.
        const QRect target = CellRect(FMovePos, 0);
        if (!target.isEmpty()) {
            const int x = FMovePos > FMoveIndex ? target.right() + 1 : target.left();
            p.fillRect(QRect(x - 1, 0, 3, vh), Qt::black);
        }
    }
    if (FState == gsRowMoving && FMovePos >= 0) {
        // The moved row goes above the target row, or below it when the
        // target lies further down.
        const QRect target = CellRect(FFixedCols < ColCount() ? FLeftCol : 0, FMovePos);
        if (!target.isEmpty()) {
            const int y = FMovePos > FMoveIndex ? target.bottom() + 1 : target.top();
            p.fillRect(QRect(0, y - 1, vw, 3), Qt::black);
        }
    }
    FCanvas = nullptr;
}

void TCustomGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
    UpdateEdit();
}

// Repaints one cell with its line. For a cell that is not shown CellRect is empty and nothing
// happens, so callers need not check.
void TCustomGrid::InvalidateCell(int c, int r)
{
    const QRect rect = CellRect(c, r);
    if (!rect.isEmpty())
        viewport()->update(rect.adjusted(0, 0, FGridLineWidth, FGridLineWidth));
}

// Uses the first shown scrolling column just to find the row's top and height, then repaints the
// full width of the view.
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

// Scrolls by as little as needed. A cell before the view becomes the first one shown; for a cell
// beyond it the view advances until its far edge fits. Fixed cells never need scrolling.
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
        // With a view of 100, rows of 25 in all and row 5 wanted from top row 0, the bottoms are
        // 150, 125 and 100, so it stops at top row 2. The test FTopRow < r ends the loop for a row
        // taller than the view.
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

// Makes a cell current and drops any stretched selection. An index outside the grid or in the
// fixed part throws; a cell that SelectCell refuses leaves everything as it was. With goRowSelect
// the column is forced to the first scrolling one and the anchor to the last, so the selection
// spans the row.
void TCustomGrid::MoveCurrent(int c, int r, bool show)
{
    CheckIndex(c, r);
    if ((FOptions & goRowSelectEx) && c == 0 && ColCount() > 1)
        c = 1;
    if (FOptions & goRowSelect)
        c = FFixedCols;
    if (c < FFixedCols || r < FFixedRows)
        throw EInvalidGridOperation("Grid index out of range");
    const int anchorCol = (FOptions & goRowSelect) ? ColCount() - 1 : c;
    // The same cell again asks no SelectCell and so commits nothing; it only shrinks the selection
    // back to the cell, scrolls if wanted and refreshes the editor.
    if (c == FCol && r == FRow) {
        if (FAnchorCol != anchorCol || FAnchorRow != r) {
            const TGridRect old = Selection();
            FAnchorCol = anchorCol;
            FAnchorRow = r;
            SelectionMoved(old);
        }
        if (show)
            ScrollIntoView(c, r);
        UpdateEdit();
        return;
    }
    // SelectCell commits the old cell, and a commit may fill the grid anew.
    if (!SelectCell(c, r) || c >= ColCount() || r >= RowCount())
        return;
    // Read only after SelectCell, which may itself have moved the current cell.
    const int oldCol = FCol, oldRow = FRow;
    const TGridRect oldSelection = Selection();
    FCol = c;
    FAnchorCol = anchorCol;
    FRow = FAnchorRow = r;
    if (show)
        ScrollIntoView(c, r);
    SelectionMoved(oldSelection);
    // The old and the new cell (or their whole rows), and the titles of
    // both columns.
    if (FRepaintWholeRows) {
        InvalidateRow(oldRow);
        InvalidateRow(r);
    }
    InvalidateCell(oldCol, oldRow);
    InvalidateCell(c, r);
    for (int t = 0; t < FFixedRows; ++t) {
        InvalidateCell(oldCol, t);
        InvalidateCell(c, t);
    }
    UpdateEdit();
}

// The current cell and the anchor are opposite corners in any order; the minimum and maximum make
// Left <= Right and Top <= Bottom.
TGridRect TCustomGrid::Selection() const
{
    return {std::min(FCol, FAnchorCol), std::min(FRow, FAnchorRow), std::max(FCol, FAnchorCol),
            std::max(FRow, FAnchorRow)};
}

// Makes the top left cell current, without scrolling to it, and puts the anchor at the bottom
// right one. Both corners are checked before anything changes.
void TCustomGrid::SetSelection(const TGridRect& rect)
{
    CheckIndex(rect.Left, rect.Top);
    CheckIndex(rect.Right, rect.Bottom);
    if (rect.Left < FFixedCols || rect.Top < FFixedRows)
        throw EInvalidGridOperation("Grid index out of range");
    MoveCurrent(rect.Left, rect.Top, false);
    // MoveCurrent may have been refused or sent to another column. Stretching from there would
    // select a block nobody asked for, so the anchor is left alone.
    if (FCol != rect.Left && !(FOptions & goRowSelect))
        return;
    if (FRow != rect.Top)
        return;
    const TGridRect old = Selection();
    FAnchorCol = (FOptions & goRowSelect) ? ColCount() - 1 : rect.Right;
    FAnchorRow = rect.Bottom;
    SelectionMoved(old);
}

// Stretches the selection to the cell while the current cell stays. This needs goRangeSelect
// without goEditing; in any other grid it becomes an ordinary move.
void TCustomGrid::MoveAnchor(int c, int r)
{
    CheckIndex(c, r);
    if ((FOptions & (goRangeSelect | goEditing)) != goRangeSelect) {
        if (CanMoveCurrent(c, r))
            MoveCurrent(c, r, true);
        return;
    }
    if (c < FFixedCols || r < FFixedRows)
        throw EInvalidGridOperation("Grid index out of range");
    const TGridRect old = Selection();
    FAnchorCol = (FOptions & goRowSelect) ? ColCount() - 1 : c;
    FAnchorRow = r;
    // With whole rows selected only the row matters, so the view is not pulled sideways to the
    // last column.
    ScrollIntoView((FOptions & goRowSelect) ? FCol : c, r);
    SelectionMoved(old);
}

// The shown part of a block with its lines, or an empty rectangle if none of it is in view. It
// walks from the first shown cell until CellRect is empty, since asking for a corner that is
// scrolled out would give no position.
QRect TCustomGrid::BlockPixels(const TGridRect& rect) const
{
    QRect pixels;
    // The block's first and last shown cells in each direction.
    const int c0 = std::max(rect.Left, rect.Left < FFixedCols ? rect.Left : FLeftCol);
    const int r0 = std::max(rect.Top, rect.Top < FFixedRows ? rect.Top : FTopRow);
    int c1 = -1, r1 = -1;
    for (int c = c0; c <= rect.Right && !CellRect(c, r0 < RowCount() ? r0 : 0).isEmpty(); ++c)
        c1 = c;
    for (int r = r0; r <= rect.Bottom && !CellRect(c0 < ColCount() ? c0 : 0, r).isEmpty(); ++r)
        r1 = r;
    if (c1 < 0 || r1 < 0)
        return pixels;
    pixels = CellRect(c0, r0).united(CellRect(c1, r1));
    return pixels.adjusted(0, 0, FGridLineWidth, FGridLineWidth);
}

// Repaints what changed since old, the selection the caller read before moving the corner. An
// unchanged selection repaints nothing.
void TCustomGrid::SelectionMoved(const TGridRect& old)
{
    const TGridRect now = Selection();
    if (now == old)
        return;
    if (FRepaintWholeRows) {
        for (const TGridRect& block : {old, now})
            for (int r = block.Top; r <= block.Bottom && r < RowCount(); ++r)
                InvalidateRow(r);
        return;
    }
    // Only where the two blocks differ.
    const QRegion changed = QRegion(BlockPixels(old)).xored(QRegion(BlockPixels(now)));
    if (!changed.isEmpty())
        viewport()->update(changed);
}

// The move used by SetCol and SetRow. Returns false if CanMoveCurrent refuses, and calls OnClick
// after a move, even one that no mouse made.
bool TCustomGrid::FocusCell(int c, int r, bool moveAnchor)
{
    if (!CanMoveCurrent(c, r))
        return false;
    // Without moving the anchor (Shift held) a range grid keeps it, so the
    // selection stretches from it to the new cell.
    const int anchorCol = FAnchorCol, anchorRow = FAnchorRow;
    MoveCurrent(c, r, true);
    // MoveCurrent has set the anchor to the new cell, so the saved one is put back here.
    if (!moveAnchor && (FOptions & goRangeSelect) && !(FOptions & goEditing) &&
        (anchorCol != FAnchorCol || anchorRow != FAnchorRow)) {
        const TGridRect old = Selection();
        FAnchorCol = anchorCol;
        FAnchorRow = anchorRow;
        SelectionMoved(old);
    }
    if (OnClick)
        OnClick();
    return true;
}

// Setting the column it already has does nothing, so OnClick is not called for it.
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

// Whether the editor may be shown now. The editor's own focus counts as the grid's: when it takes
// the focus, the grid loses it, and the next UpdateEdit would otherwise hide the editor being
// typed in.
bool TCustomGrid::CanEditShow() const
{
    return (FOptions & goEditing) && !(FOptions & goRowSelect) && FEditorMode &&
           ((FOptions & goAlwaysShowEditor) || hasFocus() || (FEditor && FEditor->hasFocus()));
}

void TCustomGrid::CreateEditor() { FEditor = new TInplaceEdit(*this); }

// Hides the editor and detaches it from its cell. The text is lost unless FUpdateTextOnHide is
// set, in which case it goes to SetEditText first.
void TCustomGrid::HideEdit()
{
    if (FUpdateTextOnHide && FEditor && FInplaceCol >= 0 && FEditor->isVisible()) {
        const int c = FInplaceCol, r = FInplaceRow;
        // Detached before the call, so that a SetEditText leading back here finds no cell and does
        // not write the text twice.
        FInplaceCol = FInplaceRow = -1;
        SetEditText(c, r, FEditor->Text());
    }
    FInplaceCol = FInplaceRow = -1;
    if (FEditor) {
        if (FEditor->ListVisible())
            FEditor->CloseUp(false);
        FEditor->hide();
    }
}

// Lets go of the editor without writing its text; the next UpdateEdit that may show one creates
// another.
void TCustomGrid::DestroyEditor()
{
    FInplaceCol = FInplaceRow = -1;
    if (!FEditor)
        return;
    // Hiding a focused editor can send the focus back to the grid. The flag stops focusInEvent
    // from showing the editor again while it is being taken down.
    FEditorGoing = true;
    if (FEditor->ListVisible())
        FEditor->CloseUp(false);
    FEditor->hide();
    FEditorGoing = false;
    // Later: the editor may be on the stack (a commit from its own keys).
    FEditor->deleteLater();
    FEditor = nullptr;
}

// Brings the editor in line with the current cell and may be called at any time. While the cell
// stays the same it is only placed again, so text being typed survives a scroll or resize.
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
    // HideEdit sets both to -1, so an editor shown again after hiding is also filled afresh from
    // the grid.
    if (FInplaceCol != FCol || FInplaceRow != FRow) {
        // Leaving the old cell writes nothing: commits are explicit.
        FInplaceCol = FCol;
        FInplaceRow = FRow;
        // The style is set before the text, as it decides whether the editor is read-only and how
        // much room the button takes.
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
    if (FEditorGoing)
        return;
    // With a visible editor the focus is passed straight on to it, so that keys typed after
    // clicking or tabbing into the grid reach the cell's text.
    UpdateEdit();
    if (FEditor && FEditor->isVisible())
        FEditor->setFocus();
}

// A left press is tried in a fixed order: column border, row drag, column drag, and only then
// selecting or editing. The border comes first because it lies on the same title cells that start
// a column drag. A press during a running drag is left to the base class.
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
        // The distance from pointer to border, so the border does not jump to the pointer. Pressed
        // at 62 on a border at 64 it is 2; released at 100 with the cell starting at 0, the width
        // is 102.
        FSizingOffset = cell.left() + cell.width() - pos.x();
        viewport()->update();
        return;
    }
    if (StartRowMove(pos) || StartColumnMove(pos))
        return;
    if (!(FOptions & goEditing)) {
        StartSelecting(pos, e->modifiers() & Qt::ShiftModifier);
        return;
    }
    int r = -1;
    if (MouseCoord(pos, c, r) && c >= FFixedCols && r >= FFixedRows) {
        if (c != FCol || r != FRow) {
            if (CanMoveCurrent(c, r))
                MoveCurrent(c, r, true);
        }
        // Reached also when the pressed cell was already current or the move was refused; the
        // editor then opens on the current cell.
        ShowEditorFocused();
    }
    if (OnClick)
        OnClick();
}

// Begins a drag selection in a grid without goEditing. With extend the anchor goes to the pressed
// cell, otherwise that cell becomes current. Fixed cells start nothing.
bool TCustomGrid::StartSelecting(const QPoint& p, bool extend)
{
    int c = -1, r = -1;
    if (!MouseCoord(p, c, r) || c < FFixedCols || r < FFixedRows)
        return false;
    FState = gsSelecting;
    FMovePoint = p;
    FScrollTimer->start();
    if (extend)
        MoveAnchor(c, r);
    else if (CanMoveCurrent(c, r))
        MoveCurrent(c, r, true);
    return true;
}

void TCustomGrid::TrackSelecting(const QPoint& p)
{
    FMovePoint = p;
    int c = -1, r = -1;
    NearestScrollingCell(p, c, r);
    // Skipped while the pointer stays in the anchor's cell, so small moves cause no work.
    if (c >= 0 && r >= 0 && (c != FAnchorCol || r != FAnchorRow))
        MoveAnchor(c, r);
}

// Takes in the release position once more before the state is reset. OnClick comes here, once for
// the whole drag, not for each cell passed.
void TCustomGrid::FinishSelecting(const QPoint& p)
{
    TrackSelecting(p);
    FScrollTimer->stop();
    FState = gsNormal;
    UpdateEdit();
    if (OnClick)
        OnClick();
}

// The scrolling cell nearest to a point, for drags that leave the view or cross the titles. Points
// outside are first moved to the edge; an empty area beyond the last cell gives the last column or
// row.
void TCustomGrid::NearestScrollingCell(const QPoint& p, int& c, int& r) const
{
    c = r = -1;
    // Held inside the scrolling area: past an edge counts as the cell at it.
    int fixedWidth = 0, fixedHeight = 0;
    for (int i = 0; i < FFixedCols; ++i)
        fixedWidth += FColWidths[size_t(i)] + LineWidthX(i);
    for (int i = 0; i < FFixedRows; ++i)
        fixedHeight += FRowHeights[size_t(i)] + LineWidthY(i);
    const QPoint inside(std::clamp(p.x(), fixedWidth, std::max(fixedWidth, viewport()->width() - 1)),
                        std::clamp(p.y(), fixedHeight, std::max(fixedHeight, viewport()->height() - 1)));
    int cc = -1, rr = -1;
    MouseCoord(inside, cc, rr);
    // Right of the last column or below the last row: the last one.
    if (cc < 0)
        cc = ColCount() - 1;
    if (rr < 0)
        rr = RowCount() - 1;
    if (cc >= FFixedCols && rr >= FFixedRows) {
        c = cc;
        r = rr;
    }
}

// Scrolls one row or column per call when the point is past an edge, and nothing otherwise. The
// speed of a drag's scrolling therefore comes from the interval of FScrollTimer.
void TCustomGrid::ScrollTowards(const QPoint& p, bool rows, bool cols)
{
    // Over the fixed cells counts as before the scrolling ones.
    int fixedWidth = 0, fixedHeight = 0;
    for (int i = 0; i < FFixedCols; ++i)
        fixedWidth += FColWidths[size_t(i)] + LineWidthX(i);
    for (int i = 0; i < FFixedRows; ++i)
        fixedHeight += FRowHeights[size_t(i)] + LineWidthY(i);
    if (rows) {
        if (p.y() < fixedHeight && FTopRow > FFixedRows)
            SetTopRow(FTopRow - 1);
        else if (p.y() >= viewport()->height() && FTopRow < RowCount() - 1)
            SetTopRow(FTopRow + 1);
    }
    if (cols) {
        if (p.x() < fixedWidth && FLeftCol > FFixedCols)
            SetLeftCol(FLeftCol - 1);
        else if (p.x() >= viewport()->width() && FLeftCol < ColCount() - 1)
            SetLeftCol(FLeftCol + 1);
    }
}

void TCustomGrid::ShowEditorFocused()
{
    UpdateEdit();
    if (FEditor && FEditor->isVisible())
        FEditor->setFocus();
}

// While a drag runs, the move belongs to it alone. Only without one is the cursor chosen, which
// shows a split cursor where a press would size a column.
void TCustomGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (FState == gsColSizing) {
        FSizingPos = pos.x();
        viewport()->update();
        return;
    }
    if (FState == gsRowMoving) {
        TrackRowMove(pos);
        return;
    }
    if (FState == gsColMoving) {
        TrackColumnMove(pos);
        return;
    }
    if (FState == gsSelecting) {
        TrackSelecting(pos);
        return;
    }
    int c = -1;
    viewport()->setCursor((FOptions & goColSizing) && SizingColumnAt(pos, c) ? Qt::SplitHCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(e);
}

void TCustomGrid::mouseReleaseEvent(QMouseEvent* e)
{
    if (FState == gsSelecting) {
        FinishSelecting(e->position().toPoint());
        QAbstractScrollArea::mouseReleaseEvent(e);
        return;
    }
    if (FState == gsRowMoving)
        FinishRowMove();
    if (FState == gsColMoving)
        FinishColumnMove();
    if (FState == gsColSizing) {
        const QRect cell = CellRect(FSizingIndex, 0);
        const int width = FSizingPos + FSizingOffset - cell.left();
        FState = gsNormal;
        // A column dragged to a width of 1 or less, or past its own left edge, keeps its old
        // width.
        if (width > 1)
            SetColWidth(FSizingIndex, width);
        viewport()->update();
    }
    FState = gsNormal;
    UpdateEdit();
    QAbstractScrollArea::mouseReleaseEvent(e);
}

// A row drag starts in the fixed columns, on a row that is not fixed. BeginRowDrag comes last in
// the condition, so it is asked only about a row that can be moved.
bool TCustomGrid::StartRowMove(const QPoint& p)
{
    int c = -1, r = -1;
    if (!(FOptions & goRowMoving) || !MouseCoord(p, c, r) || c >= FFixedCols || r < FFixedRows ||
        !BeginRowDrag(r))
        return false;
    FState = gsRowMoving;
    FMoveIndex = FMovePos = r;
    FMovePoint = p;
    FScrollTimer->start();
    viewport()->update();
    return true;
}

void TCustomGrid::TrackRowMove(const QPoint& p)
{
    FMovePoint = p;
    int c = -1, r = -1;
    // Beyond the rows the target is the nearest one shown.
    const QPoint inside(std::max(0, p.x()), std::clamp(p.y(), 0, std::max(0, viewport()->height() - 1)));
    // Asked at x 0, so the row is found wherever the pointer is sideways. The result counts by r
    // alone.
    if (MouseCoord(QPoint(0, inside.y()), c, r) && r >= FFixedRows && r != FMovePos) {
        FMovePos = r;
        viewport()->update();
    } else if (r < 0 && p.y() >= 0) {
        // No row under the pointer means it is below the last one, which then becomes the target.
        FMovePos = RowCount() - 1;
        viewport()->update();
    }
}

// The drag state is reset before EndRowDrag and MoveRow run, so whatever they call sees a grid at
// rest. A row dropped on itself, or refused by EndRowDrag, does not move.
void TCustomGrid::FinishRowMove()
{
    FScrollTimer->stop();
    FState = gsNormal;
    const int from = FMoveIndex, to = FMovePos;
    FMoveIndex = FMovePos = -1;
    viewport()->update();
    if (from >= FFixedRows && to >= FFixedRows && from != to && EndRowDrag(from, to))
        MoveRow(from, to);
}

// Moves a row so that it ends at index to. Because it is taken out before it is inserted, this
// holds in both directions. Only the heights are held here; contents follow in RowMoved.
void TCustomGrid::MoveRow(int from, int to)
{
    CheckIndex(0, from);
    CheckIndex(0, to);
    if (from == to)
        return;
    const int height = FRowHeights[size_t(from)];
    FRowHeights.erase(FRowHeights.begin() + from);
    FRowHeights.insert(FRowHeights.begin() + to, height);
    // Keeps an index on the same contents. Moving row 1 to 3 turns 1 into 3, 2 into 1 and 3 into
    // 2; rows outside that range keep their numbers.
    const auto follow = [&](int& row) {
        if (row == from)
            row = to;
        else if (from < to && row > from && row <= to)
            --row;
        else if (from > to && row >= to && row < from)
            ++row;
    };
    // The editor is detached while its row number is still right. It returns in UpdateEdit at the
    // end, after RowMoved has had its turn to move the contents it is filled from.
    HideEdit();
    follow(FRow);
    follow(FAnchorRow);
    RowMoved(from, to);
    UpdateScrollBars();
    viewport()->update();
    UpdateEdit();
}

void TCustomGrid::RowMoved(int from, int to)
{
    if (OnRowMoved)
        OnRowMoved(from, to);
}

// The counterpart of StartRowMove: the drag starts in the fixed rows, on a column that is not
// fixed. The editor is hidden for the time of the drag and comes back on release.
bool TCustomGrid::StartColumnMove(const QPoint& p)
{
    int c = -1, r = -1;
    if (!(FOptions & goColMoving) || !MouseCoord(p, c, r) || r >= FFixedRows || c < FFixedCols ||
        !BeginColumnDrag(c))
        return false;
    HideEdit();
    FState = gsColMoving;
    FMoveIndex = FMovePos = c;
    FMovePoint = p;
    FScrollTimer->start();
    viewport()->update();
    return true;
}

void TCustomGrid::TrackColumnMove(const QPoint& p)
{
    FMovePoint = p;
    int c = -1, r = -1;
    // The height of the view is passed as y, which is held to its lowest line, so the titles under
    // the pointer do not make the search fail.
    NearestScrollingCell(QPoint(p.x(), viewport()->height()), c, r);
    if (c < FFixedCols || c == FMovePos)
        return;
    // If CheckColumnDrag refuses a target, the mark stays at the last one accepted, and a release
    // drops the column there.
    if (CheckColumnDrag(FMoveIndex, c) && c >= FFixedCols && c < ColCount() && c != FMovePos) {
        FMovePos = c;
        viewport()->update();
    }
}

void TCustomGrid::FinishColumnMove()
{
    FScrollTimer->stop();
    FState = gsNormal;
    const int from = FMoveIndex, to = FMovePos;
    FMoveIndex = FMovePos = -1;
    viewport()->update();
    if (from >= FFixedCols && to >= FFixedCols && from != to && EndColumnDrag(from, to))
        MoveColumn(from, to);
}

// Works like MoveRow on the widths, but neither index may be a fixed column. The current column
// and the anchor follow their contents.
void TCustomGrid::MoveColumn(int from, int to)
{
    CheckIndex(from, 0);
    CheckIndex(to, 0);
    if (from == to)
        return;
    if (from < FFixedCols || to < FFixedCols)
        throw EInvalidGridOperation("Grid index out of range");
    const int width = FColWidths[size_t(from)];
    FColWidths.erase(FColWidths.begin() + from);
    FColWidths.insert(FColWidths.begin() + to, width);
    const auto follow = [&](int& col) {
        if (col == from)
            col = to;
        else if (from < to && col > from && col <= to)
            --col;
        else if (from > to && col >= to && col < from)
            ++col;
    };
    HideEdit();
    follow(FCol);
    follow(FAnchorCol);
    ColumnMoved(from, to);
    UpdateScrollBars();
    viewport()->update();
    UpdateEdit();
}

void TCustomGrid::ColumnMoved(int from, int to)
{
    if (OnColumnMoved)
        OnColumnMoved(from, to);
}

void TCustomGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (OnDblClick)
        OnDblClick();
    QAbstractScrollArea::mouseDoubleClickEvent(e);
}

// A key has three chances: the grid's own commands, then opening the editor with the typed
// character, then the base class.
void TCustomGrid::keyPressEvent(QKeyEvent* e)
{
    if (KeyDown(*e))
        e->accept();
    else if (!ShowEditorChar(*e))
        QAbstractScrollArea::keyPressEvent(e);
}

// Opens the editor and hands it the key that opened it, so the first character typed is not lost.
// Returns false if the key is unsuitable or no editor can be shown, and the key then goes on as
// usual.
bool TCustomGrid::ShowEditorChar(QKeyEvent& e)
{
    // Backspace and the characters from 32 to 255; a character beyond
    // opens nothing.
    const QString text = e.text();
    // FForwardingKey is set while the key below is under way. If the editor ignores it, Qt passes
    // it up to the grid again, and without this test it would be sent round in circles.
    if (FForwardingKey || !(FOptions & goEditing) || text.size() != 1 ||
        (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const char16_t ch = text.front().unicode();
    if (ch != 8 && (ch < 32 || ch > 255))
        return false;
    // SetEditorMode returns early when the mode is already on, so in that case the editor has to
    // be brought up directly.
    if (!FEditorMode)
        SetEditorMode(true);
    else
        UpdateEdit();
    if (!FEditor || !FEditor->isVisible())
        return false;
    FEditor->setFocus();
    // A freshly filled editor has all its text selected, so the character replaces the old value
    // and Backspace clears it.
    QKeyEvent typed(QEvent::KeyPress, e.key(), e.modifiers(), text);
    FForwardingKey = true;
    QApplication::sendEvent(FEditor, &typed);
    FForwardingKey = false;
    e.accept();
    return true;
}

}  // namespace vialtro::propgrid
