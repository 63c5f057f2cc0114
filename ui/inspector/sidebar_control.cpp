/*
 * Paints one mark beside each property row of the grid view and turns clicks on it into selection
 * toggles. Row positions come from the grid view, and the DotHot and DotPressed flags live in its
 * row data, so the strip itself remembers only the last hinted row. Mouse events change those
 * flags and ask for a repaint, and paintEvent then picks the mark from the flags and from what the
 * presenter answers. A release passes the row to the presenter's ToggleRowSelected and then calls
 * OnSelectionChanged.
 */
#include "ui/inspector/sidebar_control.h"

#include "properties/inspector_presenter.h"
#include "ui/inspector/inspector_grid_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace vialtro {

TSidebarControl::TSidebarControl(TInspectorGridView& editor, TInspectorPresenter& presenter, QWidget* parent)
    : QWidget(parent), FEditor(editor), FPresenter(presenter)
{
    setMouseTracking(true);
    setFixedWidth(StripWidth);
    // Promises Qt that the whole strip is painted each time; the fillRect at the start of
    // paintEvent keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TSidebarControl::GetRowFromPosition(int y) const
{
    return FEditor.RowAt(y);
}

QString TSidebarControl::HintAt(int y) const
{
    const int row = GetRowFromPosition(y);
    // A negative row means that no row lies at this height; it gives an empty hint without asking
    // the presenter.
    return row < 0 ? QString() : QString::fromStdString(FPresenter.SidebarHint(row));
}

void TSidebarControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    TInspectorGridView& rows = FEditor;
    const QColor pointer(0xE0, 0xA0, 0x50);
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TRowData& data = rows.GetRowData(r);
        if (!data.ObjectProperty)
            continue;
        const QRect cell = FEditor.RowRect(r);
        const QRect square(0, cell.top(), StripWidth, cell.height());
        // Top of a 16-pixel box centred in the row: a row 20 high starts the box 2 pixels down,
        // and the triangle's tip lies at y + 8, the middle.
        const int y = cell.top() + (cell.height() - 16) / 2;
        const int count = FPresenter.SidebarCount(r);
        // The branches are in order of rank: the current row's pointer hides the selection mark,
        // that hides the count, and the dot appears only when the count is negative.
        if ((FPresenter.Style.VisiblePointers & cpRight) && r == rows.GetRow()) {
            // The right pointer: a triangle pointing at the row.
            const QColor c = FPresenter.Style.PointerIsShared ? pointer : QColor(Qt::black);
            const QPoint tri[] = {{11, y + 4}, {11, y + 12}, {5, y + 8}};
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawPolygon(tri, 3);
        } else if (data.Selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(pointer);
            p.drawRect(4, y + 4, 8, 8);
        } else if (count >= 0) {
            QFont f = font();
            f.setPointSize(6);
            p.setFont(f);
            p.setPen(QColor(0x00, 0x80, 0x00));
            const QFontMetrics m(f);
            p.save();
            p.setClipRect(square);
            p.drawText(8, cell.top() + (cell.height() - m.height()) / 2 + m.ascent(), QString::number(count));
            p.restore();
        } else {
            const int c = cell.top() + cell.height() / 2;
            QRect dot(8, c - 1, 2, 2);
            // The 2 by 2 dot moves one pixel down and right while pressed, and grows to 6 by 6
            // under the mouse.
            if (data.DotPressed)
                dot.translate(1, 1);
            if (data.DotHot)
                dot.adjust(-2, -2, 2, 2);
            p.fillRect(dot, QColor(0xC0, 0xC0, 0xC0));
        }
    }
}

void TSidebarControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    const int row = GetRowFromPosition(pt.y());
    if (row >= 0 && pt.x() >= 0 && pt.x() < StripWidth) {
        FEditor.GetRowData(row).DotPressed = true;
        update();
    }
}

// Sets DotHot for the row under the point alone and drops a press once the pointer has left its
// row or the strip. A repaint is requested only if some flag really changed, since this runs on
// every mouse move.
void TSidebarControl::CheckButtons(const QPoint& pt)
{
    TInspectorGridView& rows = FEditor;
    bool changed = false;
    const int under = GetRowFromPosition(pt.y());
    for (int r = 0; r < rows.GetRowCount(); ++r) {
        TRowData& data = rows.GetRowData(r);
        const bool in = r == under && pt.x() >= 0 && pt.x() < StripWidth;
        if (data.DotPressed && !in) {
            data.DotPressed = false;
            changed = true;
        }
        if (data.DotHot != in) {
            data.DotHot = in;
            changed = true;
        }
    }
    if (changed)
        update();
}

void TSidebarControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    CheckButtons(pt);
    const int row = GetRowFromPosition(pt.y());
    // Moves within the hinted row stop here, so the tooltip is not shown again at each pixel.
    if (row == FLastHintRow)
        return;
    const QString hint = HintAt(pt.y());
    setToolTip(hint);
    if (hint.isEmpty()) {
        QToolTip::hideText();
        // A row without a hint is stored as -1, so entering a hinted row afterwards counts as a
        // change.
        FLastHintRow = -1;
    } else {
        QToolTip::showText(event->globalPosition().toPoint(), hint, this);
        FLastHintRow = row;
    }
}

void TSidebarControl::mouseReleaseEvent(QMouseEvent* event)
{
    const int row = GetRowFromPosition(event->position().toPoint().y());
    if (row < 0 || !FEditor.GetRowData(row).ObjectProperty)
        return;
    FEditor.GetRowData(row).DotPressed = false;
    // The toggle comes before the callback, so a listener already finds the new selection.
    FPresenter.ToggleRowSelected(row);
    update();
    if (OnSelectionChanged)
        OnSelectionChanged();
}

void TSidebarControl::leaveEvent(QEvent*)
{
    // The negative x lies outside the strip for every row, so this clears all hot and pressed
    // dots.
    CheckButtons(QPoint(-1, -1));
}

}  // namespace vialtro
