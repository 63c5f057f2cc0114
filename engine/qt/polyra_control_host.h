#pragma once
// TPolyraControlHost, the control-context host over a Qt widget. Presents
// made inside the widget's paint event (while Painter is set) draw the rows
// as an image; outside it the rectangle is kept and a repaint of it asked,
// so that the paint event presents again. The visible part is the widget's
// visible region.
#include "engine/control_host.h"

#include <QRegion>

#include <functional>

class QPainter;
class QWidget;
class QWindow;

namespace polyra {

// Makes the engine's OpenGL contexts live on Qt's EGL display where Qt draws
// through EGL (Qt on xcb with xcb_egl, Wayland), so that the contexts Qt
// makes on windows share their objects with the engine's off-screen ones.
// Call it once the application object exists and before any OpenGL context
// is made; every engine control calls it too.
void UseQtEGLDisplay();

// An OpenGL context of Qt on Window (made again with each sample count
// tried), current on return; null when the platform offers none.
std::unique_ptr<vcTOnScreenOpenGL> vcCreateQtOpenGL(QWindow* Window, int32_t Samples);

class TPolyraControlHost : public vcTControlHost {
public:
    explicit TPolyraControlHost(QWidget* AWidget) : Widget(AWidget) {}

    QWidget* Widget;
    // The painter of the paint event under way, or null.
    QPainter* Painter = nullptr;
    // What presents outside a paint event asked to have repainted.
    QRegion Pending;
    // Takes a context's invalidation instead of the widget's repaint, for a
    // window that repaints at a pace of its own; empty: the widget repaints
    // at its next paint.
    std::function<void()> OnInvalidate;

    bool Windowed() const override { return true; }
    vcTControlHost* ParentHost() const override { return nullptr; }
    int32_t Left() const override;
    int32_t Top() const override;
    int32_t Width() const override;
    int32_t Height() const override;
    int32_t ClientWidth() const override;
    int32_t ClientHeight() const override;
    void Invalidate() override;
    bool BeginPaint() override { return true; }
    bool RectVisible(int32_t X, int32_t Y, int32_t Width, int32_t Height) const override;
    void PaintRows(const uint8_t* Pixels, int64_t Pitch, int32_t Width, int32_t Rows, int32_t DstX,
                   int32_t DstY) override;
    bool EndPaint() override { return true; }
    // Inside the paint event, the widget's pixels in the backing store
    // when the painter draws straight onto an RGB32 image with only a
    // translation, no clipping of its own, plain source-over at full
    // opacity, and the rectangle lies wholly inside the area being painted.
    uint8_t* DirectRows(int32_t X, int32_t Y, int32_t Width, int32_t Height, int64_t& Pitch) override;
    // An engine OpenGL context on a pbuffer of the client size, its swaps
    // presented as rows (PaintRows); the widget itself is left as it is.
    std::unique_ptr<vcTOnScreenOpenGL> CreateOpenGL(int32_t Samples) override;
};

}  // namespace polyra
