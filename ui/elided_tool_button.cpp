/*
 * Draws the button with a caption cut to fit: TextRoom asks the style for the space, ShownText
 * elides the caption against it, and paintEvent puts the result only into the style option, so
 * text() is unchanged.
 */
#include "ui/elided_tool_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace vialtro {

TElidedToolButton::TElidedToolButton(QWidget* parent) : QToolButton(parent) {}

int TElidedToolButton::TextRoom() const
{
    // As the style lays the button out: the button's part (the menu arrow
    // has its own) within the frame.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect part = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    // Clamped, as a button narrower than its frame would give a negative room.
    return std::max(0, part.width() - 2 * frame);
}

QString TElidedToolButton::ShownText() const
{
    const int room = TextRoom();
    // Measured with the mnemonic flag, so an ampersand marking a shortcut adds no width.
    if (room >= fontMetrics().size(Qt::TextShowMnemonic, text()).width())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, room);
}

void TElidedToolButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = ShownText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

}  // namespace vialtro
