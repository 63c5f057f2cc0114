/*
 * Shows a row of tabs along the widget's bottom edge and, when they do not fit, either narrows the
 * widest or offers a two-way scroller. The captions, the selected index (-1 for none) and the
 * first tab shown are the state; UpdateLayout turns them into FPositions, which painting and hit
 * testing read. Edits to the captions lay out at once, and each paint lays out again because size
 * or font may have changed. A selection asks OnChange first and reports through OnClick after.
 * Holding a scroller half moves the first tab on a timer, and releasing it adds a last step.
 */
#include "ui/propgrid/tab_set.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <numeric>

namespace vialtro {

// Finds the width to cap tabs at so that their sum drops by overflow, taking from the widest
// first. Widths 50, 30, 20 with overflow 30: 50 goes down to 30 (10 left), then both 30s lose 5,
// and the cap is 25. Without overflow the result is the widest width, which cuts nothing.
int ShrinkToFitCap(std::vector<int> widths, int overflow)
{
    if (widths.empty())
        return 0;
    std::sort(widths.begin(), widths.end(), std::greater<int>());
    const size_t n = widths.size();
    while (overflow > 0) {
        const int greatest = widths[0];
        // No width goes below 1, so some overflow can remain; without this stop the loop would not
        // end.
        if (greatest <= 1)
            break;
        size_t k = 1;
        while (k < n && widths[k] == greatest)
            ++k;
        // Lowers the k widest no further than the next width, where more tabs join the group.
        const int d = k == n ? overflow : std::min(overflow, greatest - widths[k]);
        // At least 1, or a remainder smaller than k would make no progress.
        const int each = std::max(d / static_cast<int>(k), 1);
        for (size_t i = 0; i < k && overflow > 0; ++i)
            for (int j = 0; j < each && overflow > 0 && widths[i] > 1; ++j) {
                --widths[i];
                --overflow;
            }
    }
    // The first entry is lowered first, so with an uneven remainder it is the smaller one: 30, 30
    // with overflow 5 end as 27, 28, and the cap 27 still fits.
    return widths[0];
}

TTabSet::TTabSet(QWidget* parent) : QWidget(parent), FScrollTimer(new QTimer(this))
{
    // Qt then skips erasing the background; paintEvent must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    const QPalette p = QApplication::palette();
    BackgroundColor = p.color(QPalette::Button);
    TabGradientStartColor = TabGradientEndColor = BackgroundColor;
    SelectedTabGradientStartColor = SelectedTabGradientEndColor = BackgroundColor;
    FScrollTimer->setInterval(100);
    connect(FScrollTimer, &QTimer::timeout, this, [this] { ScrollStep(); });
    resize(185, 21);
    UpdateTabHeight();
}

TTabSet::~TTabSet() = default;

void TTabSet::UpdateTabHeight() { FTabHeight = QFontMetrics(font()).height() + 4; }

void TTabSet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        UpdateTabHeight();
        // Makes a surrounding layout ask for the size hints again, as they depend on the tab
        // height.
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

QSize TTabSet::sizeHint() const
{
    int width = StartMargin + EndMargin;
    for (int i = 0; i < Count(); ++i)
        width += ItemWidth(i) + EdgeWidth;
    return QSize(width, FTabHeight + 5);
}

QSize TTabSet::minimumSizeHint() const { return QSize(StartMargin + EndMargin, FTabHeight + 5); }

int TTabSet::ItemWidth(int index) const
{
    if (index < 0 || index >= Count())
        return 0;
    // The 14 pixels are padding: the caption starts 8 in from the left, which leaves 6 on the
    // right.
    return QFontMetrics(font()).horizontalAdvance(QString::fromStdString(FTabs[static_cast<size_t>(index)])) + 14;
}

void TTabSet::Changed()
{
    // Laid out now rather than at the next paint, so that ItemAtPos and ItemRect match the new
    // tabs at once.
    UpdateLayout();
    update();
}

void TTabSet::SetTabs(const std::vector<std::string>& tabs)
{
    FTabs = tabs;
    // With -1 the call below counts as a change even if tab 0 was selected before, so OnChange and
    // OnClick run for the new list.
    FTabIndex = -1;
    FFirstIndex = 0;
    if (!FTabs.empty())
        SetTabIndex(0);
    else
        Changed();
}

void TTabSet::Add(const std::string& caption)
{
    FTabs.push_back(caption);
    Changed();
}

void TTabSet::Insert(int index, const std::string& caption)
{
    index = std::clamp(index, 0, Count());
    FTabs.insert(FTabs.begin() + index, caption);
    // The selection stays on its tab: with tab 2 selected, an insert at 1 makes it 3. No event is
    // raised, as the selected tab is the same.
    if (FTabIndex >= 0 && index <= FTabIndex)
        ++FTabIndex;
    Changed();
}

void TTabSet::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    const bool selected = index == FTabIndex;
    FTabs.erase(FTabs.begin() + index);
    if (FTabIndex >= Count())
        FTabIndex = Count() - 1;
    if (!ShrinkToFit && Count() > 0) {
        UpdateLayout();
        // When the row already reaches the last tab, one more tab is brought in from the left to
        // use the freed space.
        if (FFirstIndex > 0 && FFirstIndex + FVisibleTabs >= Count())
            --FFirstIndex;
        FixFirstIndex();
    }
    // Also covers shrink-to-fit and an emptied list, which skip the block above; the result is 0
    // when no tab is left.
    FFirstIndex = std::clamp(FFirstIndex, 0, std::max(0, Count() - 1));
    Changed();
    // Reports the new selection without asking OnChange, since the old tab is already gone.
    if (selected && OnClick)
        OnClick();
}

void TTabSet::Clear()
{
    FTabs.clear();
    FTabIndex = -1;
    FFirstIndex = 0;
    Changed();
}

// Selecting the current tab again raises no event. -1 clears the selection; anything else outside
// the list throws before any state changes.
void TTabSet::SetTabIndex(int index)
{
    if (index == FTabIndex)
        return;
    if (index < -1 || index >= Count())
        throw ETabSetError("Tab index out of bounds");
    bool allow = true;
    if (OnChange)
        OnChange(index, allow);
    // OnChange refuses by clearing allow; the old selection then stays and OnClick is not called.
    if (!allow)
        return;
    FTabIndex = index;
    FixFirstIndex();
    // Runs after the index is stored, so a handler reads the new selection.
    if (OnClick)
        OnClick();
    update();
}

void TTabSet::SelectNext(bool forward)
{
    if (Count() < 2)
        return;
    const int n = Count();
    // Wraps at both ends; adding n keeps the value from going negative: of 3 tabs, back from 0
    // gives (0 + 3 - 1) % 3 = 2.
    SetTabIndex(forward ? (FTabIndex + 1) % n : (FTabIndex + n - 1) % n);
}

void TTabSet::SetFirstIndex(int index)
{
    if (index < 0 || index >= Count())
        return;
    FFirstIndex = index;
    Changed();
}

int TTabSet::ScrollerSize() const { return 24 + 4; }

QRect TTabSet::ScrollerRect() const { return QRect(width() - 2 - 24, 3, 24, 13); }

// Fills FPositions from tab first on, up to stop, and returns how many tabs count as visible. With
// wholeOnly false a tab cut off by stop is placed too but not counted: tabs of 40 with EdgeWidth
// 10 between 0 and 120 sit at 0, 50 and 100, and the result is 2.
int TTabSet::CalcTabPositions(int start, int stop, int first, bool wholeOnly)
{
    FPositions.clear();
    int x = start;
    int i = std::max(first, 0);
    bool allFit = true;
    for (; i < Count(); ++i) {
        const int w = ItemWidth(i);
        if (x + w > stop) {
            allFit = false;
            if (!wholeOnly && x < stop)
                FPositions.push_back({x, w});
            break;
        }
        FPositions.push_back({x, w});
        x += w + EdgeWidth;
    }
    if (!ShrinkToFit || allFit)
        return static_cast<int>(FPositions.size()) - (!wholeOnly && !allFit && !FPositions.empty() ? 1 : 0);
    // Shrink: the overflow of every tab from the first one on.
    std::vector<int> widths;
    int total = 0;
    for (int k = std::max(first, 0); k < Count(); ++k) {
        widths.push_back(ItemWidth(k));
        total += widths.back() + EdgeWidth;
    }
    // The total holds one EdgeWidth per tab, the last included, so the cap errs towards narrower
    // tabs.
    const int cap = ShrinkToFitCap(widths, total - (stop - start));
    FPositions.clear();
    x = start;
    for (int k = std::max(first, 0); k < Count(); ++k) {
        const int w = std::min(ItemWidth(k), cap);
        // Even at the smallest cap there may be no room for all; the rest are not placed.
        if (x + w > stop)
            break;
        FPositions.push_back({x, w});
        x += w + EdgeWidth;
    }
    return static_cast<int>(FPositions.size());
}

// Places the tabs over the full width first; only if that does not reach the last tab is the row
// laid out again with room for the scroller.
void TTabSet::UpdateLayout()
{
    int extent = width() - EndMargin;
    FVisibleTabs = CalcTabPositions(StartMargin + EdgeWidth, extent, FFirstIndex, true);
    const int whole = FVisibleTabs;
    if (AutoScroll && !ShrinkToFit && FFirstIndex + FVisibleTabs < Count()) {
        extent -= ScrollerSize();
        FVisibleTabs = CalcTabPositions(StartMargin + EdgeWidth, extent, FFirstIndex, false);
        FScrollerVisible = true;
        // The furthest first tab: with 10 tabs of which 4 fit whole, scrolling ends at 6.
        FScrollMax = std::max(0, Count() - whole);
    } else if (FFirstIndex + FVisibleTabs >= Count()) {
        // The last tab shows, but tabs hidden on the left still need the scroller to come back;
        // forward is at its end.
        FScrollerVisible = FFirstIndex > 0 && AutoScroll && !ShrinkToFit;
        FScrollMax = FFirstIndex;
    }
    if (FDoFix) {
        // Cleared before the call, because FixFirstIndex can call UpdateLayout again and would
        // otherwise recurse.
        FDoFix = false;
        FixFirstIndex();
        FVisibleTabs = CalcTabPositions(StartMargin + EdgeWidth, extent, FFirstIndex, !FScrollerVisible);
    }
}

// Moves the first tab so that the selected one is in view. Shrink-to-fit, an empty list and no
// selection leave it alone.
void TTabSet::FixFirstIndex()
{
    if (ShrinkToFit || Count() == 0 || FTabIndex < 0)
        return;
    if (FFirstIndex + FVisibleTabs < Count())
        UpdateLayout();
    if (FTabIndex < FFirstIndex) {
        FFirstIndex = FTabIndex;
        return;
    }
    // The last visible tab is included, so selecting it also works out the first tab anew.
    if (FTabIndex >= FFirstIndex + FVisibleTabs - 1 || FVisibleTabs == 0) {
        int stop = width() - EndMargin;
        if (AutoScroll && Count() - FVisibleTabs > 1)
            stop -= ScrollerSize();
        // The smallest first tab from which the tabs up to the selected one fit.
        int first = FTabIndex;
        int used = ItemWidth(FTabIndex) + EdgeWidth;
        // Walks left from the selected tab while there is room. With StartMargin 0, EdgeWidth 10,
        // tabs of 40 and stop 160, selecting tab 4 gives first 2: three tabs take 10 + 150 = 160.
        while (first > 0 && StartMargin + EdgeWidth + used + ItemWidth(first - 1) + EdgeWidth <= stop) {
            --first;
            used += ItemWidth(first) + EdgeWidth;
        }
        if (StartMargin + EdgeWidth + used > stop && first < FTabIndex)
            ++first;
        FFirstIndex = first;
    }
}

void TTabSet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!ShrinkToFit && Count() > 1) {
        int n = 0, x = StartMargin + EdgeWidth;
        while (n < Count() && x + ItemWidth(n) <= width() - EndMargin) {
            x += ItemWidth(n) + EdgeWidth;
            ++n;
        }
        // After widening, the row moves back so no space stays empty at the right: if 6 of 10 tabs
        // fit, the first becomes 4; if all fit, 0.
        if (n > FVisibleTabs || n == Count())
            FFirstIndex = std::max(0, Count() - n);
    }
    // Bringing the selected tab into view waits for the next layout, which knows the new
    // positions.
    FDoFix = true;
    update();
}

int TTabSet::ItemAtPos(const QPoint& pos, bool ignoreTabHeight) const
{
    if (!rect().contains(pos))
        return -1;
    const int band = height() - FTabHeight;
    if (!ignoreTabHeight && (pos.y() < band || pos.y() >= band + FTabHeight))
        return -1;
    // Each tab also catches clicks in part of the gap beside it, a third in the upper half and a
    // half in the lower: with EdgeWidth 9, 3 and 4 pixels. Neighbours cannot overlap this way.
    const int tolerance = pos.y() - band < FTabHeight / 2 ? EdgeWidth / 3 : EdgeWidth / 2;
    for (size_t i = 0; i < FPositions.size(); ++i) {
        const TPosition& t = FPositions[i];
        if (pos.x() >= t.Start - tolerance && pos.x() < t.Start + t.Width + tolerance)
            return FFirstIndex + static_cast<int>(i);
    }
    return -1;
}

QRect TTabSet::ItemRect(int index) const
{
    // FPositions starts at the first tab shown, so a tab scrolled out or not placed gives an empty
    // rectangle.
    const int visible = index - std::max(FFirstIndex, 0);
    if (visible < 0 || visible >= static_cast<int>(FPositions.size()))
        return QRect();
    const TPosition& t = FPositions[static_cast<size_t>(visible)];
    const int band = height() - FTabHeight;
    return QRect(QPoint(t.Start - 1, band + 2), QPoint(t.Start + t.Width, band + FTabHeight - 3));
}

void TTabSet::paintEvent(QPaintEvent*)
{
    UpdateLayout();
    FDoFix = false;
    // Everything is drawn into an image and copied at the end, so no half-drawn state shows.
    QImage buffer(size(), QImage::Format_RGB32);
    QPainter p(&buffer);
    p.setFont(font());
    const int tabTop = height() - FTabHeight;
    const int baseLine = height() - 1;
    p.fillRect(buffer.rect(), BackgroundColor);
    // -1 means the selected tab is not in view; the base line then runs unbroken, otherwise it is
    // left open under that tab.
    int gapLeft = -1, gapRight = -1;
    const QFontMetrics metrics(font());
    for (size_t i = 0; i < FPositions.size(); ++i) {
        const TPosition& t = FPositions[i];
        const bool selected = FFirstIndex + static_cast<int>(i) == FTabIndex;
        int left = t.Start, right = t.Start + t.Width, top = tabTop;
        const int bottom = tabTop + FTabHeight;
        if (selected) {
            left -= 2;
            right += 2;
            top -= 1;
            gapLeft = left;
            gapRight = right;
        }
        QLinearGradient g(0, top, 0, bottom);
        g.setColorAt(0, selected ? SelectedTabGradientStartColor : TabGradientStartColor);
        g.setColorAt(1, selected ? SelectedTabGradientEndColor : TabGradientEndColor);
        p.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), g);
        p.setPen(LineColor);
        p.drawLine(left, bottom, left, top);
        p.drawLine(left, top, right, top);
        p.drawLine(right, top, right, bottom);
        const int textLeft = left + 8 + (selected ? 2 : 0);
        const int textTop = top + 2 + (selected ? 1 : 0);
        const QString caption = metrics.elidedText(QString::fromStdString(FTabs[static_cast<size_t>(FFirstIndex) + i]),
                                                   Qt::ElideRight, std::max(0, right - textLeft));
        p.setPen(selected ? SelectedTextColor : TextColor);
        p.drawText(textLeft, textTop + metrics.ascent(), caption);
    }
    p.setPen(LineColor);
    if (gapLeft >= 0) {
        p.drawLine(0, baseLine, gapLeft, baseLine);
        p.drawLine(gapRight, baseLine, width() + 1, baseLine);
    } else {
        p.drawLine(0, baseLine, width() + 1, baseLine);
    }
    if (FScrollerVisible) {
        // Two halves: back and forward, greyed where they cannot move.
        const QRect r = ScrollerRect();
        for (int half = 0; half < 2; ++half) {
            // The halves share one column for their common border: of 24 pixels, the first takes 0
            // to 11 and the second 11 to 23.
            const QRect h(r.left() + half * (r.width() / 2 - 1), r.top(), r.width() / 2 + (half ? 1 : 0), r.height());
            const bool enabled = half == 0 ? FFirstIndex > 0 : FFirstIndex < FScrollMax;
            // Looks pressed only while the pointer is over the half that was pressed.
            const bool down = FScrollDown && FScrollPressed == (half == 0 ? -1 : 1);
            p.fillRect(h, down ? palette().color(QPalette::Mid) : palette().color(QPalette::Button));
            p.setPen(palette().color(QPalette::Dark));
            p.drawRect(h.adjusted(0, 0, -1, -1));
            p.setPen(Qt::NoPen);
            p.setBrush(enabled ? QColor(Qt::black) : palette().color(QPalette::Mid));
            const int cx = h.center().x(), cy = h.center().y();
            const QPoint back[3] = {{cx + 2, cy - 3}, {cx + 2, cy + 3}, {cx - 1, cy}};
            const QPoint forward[3] = {{cx - 1, cy - 3}, {cx - 1, cy + 3}, {cx + 2, cy}};
            p.drawPolygon(half == 0 ? back : forward, 3);
            p.setBrush(Qt::NoBrush);
        }
    }
    p.end();
    QPainter screen(this);
    screen.drawImage(0, 0, buffer);
}

void TTabSet::ScrollStep()
{
    if (!FScrollDown || FScrollPressed == 0)
        return;
    const int next = FFirstIndex + FScrollPressed;
    if (next < 0 || next > FScrollMax) {
        // At either end the timer stops, but the press itself lasts until the button is released.
        FScrollTimer->stop();
        return;
    }
    SetFirstIndex(next);
}

void TTabSet::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pt = event->position().toPoint();
    if (FScrollerVisible && ScrollerRect().contains(pt)) {
        const bool back = pt.x() < ScrollerRect().center().x();
        if (back ? FFirstIndex > 0 : FFirstIndex < FScrollMax) {
            FScrollPressed = back ? -1 : 1;
            FScrollDown = true;
            // The first tick comes after the interval, so a quick click moves nothing yet; the
            // release does.
            FScrollTimer->start();
            update();
        }
        // A press on the scroller, even on a greyed half, must not select the cut-off tab reaching
        // under it.
        return;
    }
    const int i = ItemAtPos(pt);
    if (i >= 0)
        SetTabIndex(i);
}

void TTabSet::mouseMoveEvent(QMouseEvent* event)
{
    if (FScrollPressed == 0)
        return;
    const QRect r = ScrollerRect();
    const QRect half = FScrollPressed < 0 ? QRect(r.left(), r.top(), r.width() / 2, r.height())
                                          : QRect(r.left() + r.width() / 2, r.top(), r.width() / 2, r.height());
    const bool in = half.contains(event->position().toPoint());
    // Dragging off the pressed half pauses the scrolling and coming back resumes it;
    // FScrollPressed keeps the direction meanwhile.
    if (in != FScrollDown) {
        FScrollDown = in;
        if (in)
            FScrollTimer->start();
        else
            FScrollTimer->stop();
        update();
    }
}

void TTabSet::mouseReleaseEvent(QMouseEvent*)
{
    if (FScrollPressed == 0)
        return;
    FScrollTimer->stop();
    // A short click moves one tab here; held for two ticks it moves three in all. Released outside
    // the half, this step is dropped, and the clamp keeps it within the ends.
    if (FScrollDown)
        SetFirstIndex(std::clamp(FFirstIndex + FScrollPressed, 0, FScrollMax));
    FScrollPressed = 0;
    FScrollDown = false;
    update();
}

bool TTabSet::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // With shrink-to-fit a cut caption shows whole.
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = ShrinkToFit ? ItemAtPos(help->pos()) : -1;
        // ItemRect is 2 wider than the drawn tab, so a tip needs at least 4 pixels cut off: 100
        // shown as 96 gives 100 > 99, shown as 97 it does not.
        if (i >= 0 && ItemWidth(i) > ItemRect(i).width() + 1) {
            QToolTip::showText(help->globalPos(), QString::fromStdString(FTabs[static_cast<size_t>(i)]), this,
                               ItemRect(i));
        } else {
            QToolTip::hideText();
            // An ignored tooltip event goes on to the parent widget, which may show its own.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

}  // namespace vialtro
