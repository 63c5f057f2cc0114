#pragma once
// TGridNetVisForm, the visualiser's scene in a window: an engine control
// that draws the scene (grid/vis) through OpenGL when it can and in software
// otherwise, and hands it the mouse and the keys. Repaints are coalesced: any
// number of requests from any thread within a frame's time give one frame,
// at most 30 a second.
#include "grid/vis/vis_scene.h"

#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>

namespace polyra {
class TPolyraControl;
class vcTControl;
}  // namespace polyra

namespace vialtro {

class TGridNetVisForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int FrameIntervalMs = 34;
    // Draw in software even where OpenGL could be had (the tests, and a
    // display without OpenGL).
    static bool SoftwareOnly;

    explicit TGridNetVisForm(QWidget* parent = nullptr);
    ~TGridNetVisForm() override;

    // From any thread: a frame soon, unless one is already due.
    void RequestRepaint();
    // A frame asked for is not yet handed to the paint box.
    bool RepaintDue() const { return FRepaintPending || FRepaintTimer.isActive(); }
    // Draws the scene now (the paint box's paint event).
    void RenderScene();
    bool UsesOpenGL() const;

    polyra::TPolyraControl* PaintBox1 = nullptr;
    TGridNetVisScene Scene;
    // Frames drawn so far.
    int32_t Frames = 0;

private:
    void CreateContext();
    void KeyDown(int key);

    std::unique_ptr<polyra::vcTControl> FContext;
    QTimer FRepaintTimer;
    std::atomic<bool> FRepaintPending{false};
};

}  // namespace vialtro
