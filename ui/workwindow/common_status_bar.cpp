#include "ui/workwindow/common_status_bar.h"

#include "ui/workwindow/common_form.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>

namespace vialtro {

namespace {

bool HasImage(const TCurrentMsg& M, const std::vector<QPixmap>& Images)
{
    return M.ImgIndex >= 0 && static_cast<size_t>(M.ImgIndex) < Images.size();
}

}  // namespace

TCommonStatusBar::TCommonStatusBar(QWidget* Parent, const std::array<TCurrentMsg, 4>& Messages)
    : QWidget(Parent), FMessages(Messages)
{
    setObjectName("StatusBar");
}

QSize TCommonStatusBar::sizeHint() const { return QSize(400, fontMetrics().height() + 6); }

int TCommonStatusBar::NeededWidth(int Panel) const
{
    const TCurrentMsg& m = FMessages[static_cast<size_t>(Panel)];
    if (m.s.empty())
        return 0;
    // The text's left offset, its advance, its right margin and the frame.
    const int left = HasImage(m, Images) ? 18 : 2;
    return left + fontMetrics().horizontalAdvance(QString::fromStdString(m.s)) + 6;
}

std::array<QRect, 4> TCommonStatusBar::PanelRects() const
{
    std::array<int, 4> widths{};
    int total = 0;
    for (size_t i = 0; i < 4; ++i) {
        FWidest[i] = FMessages[i].s.empty() ? 0 : std::max(FWidest[i], NeededWidth(static_cast<int>(i)));
        widths[i] = std::max(PanelWidths[i], FWidest[i]);
        total += widths[i];
    }
    const int bar = width();
    if (total > bar) {
        // Too narrow for the panels' own widths: each panel as wide as its
        // text, and where the texts need more than the bar, the running
        // command's prompt and results (panels 2 and 3) first, then panel 1,
        // the pointer's place last; what is left over goes to the last panel.
        int left = bar;
        for (const size_t i : {2u, 3u, 1u, 0u}) {
            widths[i] = std::clamp(FWidest[i], 0, std::max(left, 0));
            left -= widths[i];
        }
        widths[3] += std::max(left, 0);
    }
    std::array<QRect, 4> rects;
    int x = 0;
    for (size_t i = 0; i < 4; ++i) {
        int w = widths[i];
        if (i == 3)
            w = std::max(w, bar - x);
        rects[i] = QRect(x, 1, w - 2, height() - 2);
        x += w;
    }
    return rects;
}

int TCommonStatusBar::PanelAt(int X) const
{
    const std::array<QRect, 4> rects = PanelRects();
    int panel = 0;
    for (int i = 0; i < 4; ++i)
        if (rects[static_cast<size_t>(i)].left() < X)
            panel = i;
    return panel;
}

QRect TCommonStatusBar::TextRect(int Panel, const QRect& R) const
{
    const int textLeft = R.left() + (HasImage(FMessages[static_cast<size_t>(Panel)], Images) ? 18 : 2);
    // What of the panel lies on the bar.
    const int right = std::min(R.right(), width() - 3);
    return QRect(textLeft, R.top(), std::max(0, right - textLeft), R.height());
}

QString TCommonStatusBar::ShownText(int Panel) const
{
    const std::array<QRect, 4> rects = PanelRects();
    const QRect text = TextRect(Panel, rects[static_cast<size_t>(Panel)]);
    return fontMetrics().elidedText(QString::fromStdString(FMessages[static_cast<size_t>(Panel)].s), Qt::ElideRight,
                                    text.width());
}

void TCommonStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const std::array<QRect, 4> rects = PanelRects();
    for (size_t i = 0; i < 4; ++i) {
        const QRect& r = rects[i];
        QStyleOptionFrame frame;
        frame.rect = r;
        frame.state = QStyle::State_Sunken;
        frame.lineWidth = 1;
        frame.palette = palette();
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &p, this);
        const TCurrentMsg& m = FMessages[i];
        if (HasImage(m, Images))
            p.drawPixmap(r.left(), r.top(), Images[static_cast<size_t>(m.ImgIndex)]);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect text = TextRect(static_cast<int>(i), r);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(QString::fromStdString(m.s), Qt::ElideRight, text.width()));
    }
}

bool TCommonStatusBar::event(QEvent* E)
{
    if (E->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(E);
        const int panel = PanelAt(help->pos().x());
        const QString full = QString::fromStdString(FMessages[static_cast<size_t>(panel)].s);
        if (!full.isEmpty() && ShownText(panel) != full)
            QToolTip::showText(help->globalPos(), full, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(E);
}

void TCommonStatusBar::mouseReleaseEvent(QMouseEvent* E)
{
    if (OnClick)
        OnClick(E->pos().x());
}

}  // namespace vialtro
