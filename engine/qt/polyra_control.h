#pragma once
// TPolyraControl, the widget in which a view's rendering context is shown
// inside a window. It draws nothing of its own: a control context bound to
// it (through Host) presents into it, and the control forwards its input,
// paint, mouse-leave and tool-tip events to its owner. Nothing erases its
// background: the context covers every pixel. It takes the focus by tab and
// click, and arrow keys arrive as key presses. Its paint event leaves the
// engine's current context and state stacks as it found them, whatever the
// owner's drawing left behind (vcTContextScope). While another thread
// holds the engine's drawing turn it paints nothing and asks for the paint
// again a little later.
#include "engine/qt/polyra_control_host.h"

#include <QWidget>

#include <functional>

class QHelpEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace polyra {

class TPolyraControl : public QWidget {
    Q_OBJECT
public:
    explicit TPolyraControl(QWidget* Parent = nullptr);
    ~TPolyraControl() override;

    // The host the control contexts of this widget are made with.
    TPolyraControlHost* Host() { return &FHost; }

    std::function<void(TPolyraControl*)> OnClick, OnDblClick, OnPaint, OnMouseLeave, OnResize;
    std::function<void(TPolyraControl*, QKeyEvent*)> OnKeyDown, OnKeyUp;
    std::function<void(TPolyraControl*, QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;
    // The wheel in steps of 120 per notch, negative towards the user; then
    // OnMouseWheelDown or OnMouseWheelUp by its sign.
    std::function<void(TPolyraControl*, QWheelEvent*)> OnMouseWheel, OnMouseWheelDown, OnMouseWheelUp;
    // May change the tool tip's text and place.
    std::function<void(TPolyraControl*, QHelpEvent*, QString&)> OnHintShow;

    // During a paint event, the bounding rectangle of what it paints (Qt
    // keeps the rest of the widget as it was shown); the whole control
    // outside a paint event.
    QRect PaintRect() const { return FPaintRect.isNull() ? rect() : FPaintRect; }
    // A paint left out while another thread held the engine's drawing turn
    // is asked for again after this many milliseconds.
    static constexpr int PaintRetryMs = 40;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    TPolyraControlHost FHost;
    bool FPressed = false;
    // A paint left out waits for its retry.
    bool FPaintQueued = false;
    QRect FPaintRect;
};

}  // namespace polyra
