/*
 * Shows a translucent hint beside a point without taking focus or mouse input. ActivateHint
 * measures the wrapped text, finds the screen under the point and has PlaceHintRect fit the result
 * to it before showing the window.
 */
#include "ui/dialogs/alpha_hint_window.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace vialtro {

QRect PlaceHintRect(const QPoint& TopLeft, const QSize& Size, const QRect& Monitor)
{
    // Capping the size first lets the later moves succeed on both sides. On a monitor spanning 0
    // to 1919, a hint 200 wide at 1850 would end at 2049, so it moves to 1720 and ends at 1919.
    QRect r(TopLeft, QSize(std::min(Size.width(), Monitor.width()), std::min(Size.height(), Monitor.height())));
    if (r.right() > Monitor.right())
        r.moveRight(Monitor.right());
    if (r.bottom() > Monitor.bottom())
        r.moveBottom(Monitor.bottom());
    if (r.left() < Monitor.left())
        r.moveLeft(Monitor.left());
    if (r.top() < Monitor.top())
        r.moveTop(Monitor.top());
    return r;
}

// The hint stands by the pointer: a click where it stands goes through it
// to the window below (the next point of the command it prompts for).
TAlphaHintWindow::TAlphaHintWindow()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(120.0 / 255.0);
    setWordWrap(true);
    setMargin(2);
    setAutoFillBackground(true);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
}

void TAlphaHintWindow::ActivateHint(const QRect& Rect, const QString& Hint)
{
    setText(Hint);
    setMaximumWidth(600);
    adjustSize();
    QSize size = sizeHint().boundedTo(QSize(600, 100000));
    // Wrapped text grows taller as it gets narrower, so the height is asked for the final width; a
    // result of zero or less keeps the hinted height.
    size.setHeight(heightForWidth(size.width()) > 0 ? heightForWidth(size.width()) : size.height());
    size.rheight() += 4;
    const QScreen* screen = QGuiApplication::screenAt(Rect.topLeft());
    // A point on no screen uses the primary one.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect r = screen ? PlaceHintRect(Rect.topLeft(), size, screen->geometry()) : QRect(Rect.topLeft(), size);
    setGeometry(r);
    show();
    raise();
    update();
}

}  // namespace vialtro
