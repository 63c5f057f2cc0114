#include "ui/workwindow/common_status_bar.h"

#include "ui/workwindow/common_form.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace vialtro {

TCommonStatusBar::TCommonStatusBar(QWidget* Parent, const std::array<TCurrentMsg, 4>& Messages)
    : QWidget(Parent), FMessages(Messages)
{
    setObjectName("StatusBar");
}

QSize TCommonStatusBar::sizeHint() const { return QSize(400, fontMetrics().height() + 6); }

int TCommonStatusBar::PanelAt(int X) const
{
    int panel = 0, left = 0;
    for (int i = 0; i < 4; ++i) {
        if (left < X)
            panel = i;
        left += PanelWidths[static_cast<size_t>(i)];
    }
    return panel;
}

void TCommonStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    int left = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int w = i == 3 ? std::max(PanelWidths[i], width() - left) : PanelWidths[i];
        const QRect r(left, 1, w - 2, height() - 2);
        QStyleOptionFrame frame;
        frame.rect = r;
        frame.state = QStyle::State_Sunken;
        frame.lineWidth = 1;
        frame.palette = palette();
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &p, this);
        const TCurrentMsg& m = FMessages[i];
        int textLeft = r.left() + 2;
        if (m.ImgIndex >= 0 && static_cast<size_t>(m.ImgIndex) < Images.size()) {
            p.drawPixmap(r.left(), r.top(), Images[static_cast<size_t>(m.ImgIndex)]);
            textLeft = r.left() + 18;
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(textLeft, r.top(), r.right() - textLeft, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(m.s));
        left += w;
    }
}

void TCommonStatusBar::mouseReleaseEvent(QMouseEvent* E)
{
    if (OnClick)
        OnClick(E->pos().x());
}

}  // namespace vialtro
