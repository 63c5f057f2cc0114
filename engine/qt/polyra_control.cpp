#include "engine/qt/polyra_control.h"

#include "engine/application.h"
#include "engine/drawing_turn.h"
#include "engine/qt/context_scope.h"
#include "engine/qt/display_query.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

namespace polyra {

TPolyraControl::TPolyraControl(QWidget* Parent) : QWidget(Parent), FHost(this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    UseQtEGLDisplay();
    // The display facts, once the first engine control exists.
    static const bool queried = [] {
        vcQueryDisplayAdapter(*vcGetApplication().DisplayAdapter);
        return true;
    }();
    (void)queried;
}

TPolyraControl::~TPolyraControl() = default;

void TPolyraControl::paintEvent(QPaintEvent* Event)
{
    // While another thread draws, the engine's state is its own: the widget
    // keeps what it shows and paints again a little later.
    vcTPaintTurn turn;
    if (!turn.Taken()) {
        if (!FPaintQueued) {
            FPaintQueued = true;
            QTimer::singleShot(PaintRetryMs, this, [this] {
                FPaintQueued = false;
                update();
            });
        }
        return;
    }
    QPainter painter(this);
    FHost.Painter = &painter;
    FHost.Pending = QRegion();
    FPaintRect = Event->rect();
    struct TEnd {
        TPolyraControl& Self;
        ~TEnd()
        {
            Self.FHost.Painter = nullptr;
            Self.FPaintRect = QRect();
        }
    } end{*this};
    // Whatever the window's drawing leaves current or pushed goes with the
    // paint: the next window draws from the engine's state as it was.
    vcTContextScope scope(nullptr, &FHost);
    if (OnPaint)
        OnPaint(this);
}

// Qt sends no leave to a widget when the mouse goes on into one of its
// children, so a leave is always the control's own.
void TPolyraControl::leaveEvent(QEvent* Event)
{
    QWidget::leaveEvent(Event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TPolyraControl::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    if (OnResize)
        OnResize(this);
}

void TPolyraControl::keyPressEvent(QKeyEvent* Event)
{
    if (OnKeyDown)
        OnKeyDown(this, Event);
    else
        QWidget::keyPressEvent(Event);
}

void TPolyraControl::keyReleaseEvent(QKeyEvent* Event)
{
    if (OnKeyUp)
        OnKeyUp(this, Event);
    else
        QWidget::keyReleaseEvent(Event);
}

void TPolyraControl::mousePressEvent(QMouseEvent* Event)
{
    FPressed = true;
    if (OnMouseDown)
        OnMouseDown(this, Event);
}

void TPolyraControl::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove)
        OnMouseMove(this, Event);
}

void TPolyraControl::mouseReleaseEvent(QMouseEvent* Event)
{
    const bool click = FPressed && rect().contains(Event->position().toPoint());
    FPressed = false;
    if (click && OnClick)
        OnClick(this);
    if (OnMouseUp)
        OnMouseUp(this, Event);
}

void TPolyraControl::mouseDoubleClickEvent(QMouseEvent* Event)
{
    FPressed = true;
    if (OnDblClick)
        OnDblClick(this);
    if (OnMouseDown)
        OnMouseDown(this, Event);
}

void TPolyraControl::wheelEvent(QWheelEvent* Event)
{
    if (OnMouseWheel)
        OnMouseWheel(this, Event);
    const int delta = Event->angleDelta().y();
    if (delta < 0 && OnMouseWheelDown)
        OnMouseWheelDown(this, Event);
    else if (delta > 0 && OnMouseWheelUp)
        OnMouseWheelUp(this, Event);
    Event->accept();
}

// Focus changes run nothing of the widget's own (no repaint).
void TPolyraControl::focusInEvent(QFocusEvent*) {}
void TPolyraControl::focusOutEvent(QFocusEvent*) {}

bool TPolyraControl::event(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(Event);
        QString text = toolTip();
        if (OnHintShow)
            OnHintShow(this, help, text);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(Event);
}

}  // namespace polyra
