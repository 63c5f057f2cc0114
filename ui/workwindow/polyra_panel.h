#pragma once
// TPolyraPanel: an engine control with its own rendering context that shows
// a 2D scene through a simple camera (position, rotation, x and y scale).
// The middle button pans (the right one too while rotation is off), the
// right button rotates while rotation is on, and the owner zooms about the
// pointer. The owner draws its scene in OnRenderScene, already in world
// coordinates, and may call DrawGrid for a background grid. The inherited
// OnMouseDown, OnMouseMove and OnMouseUp reach the owner after the camera's
// own handling.
#include "engine/qt/polyra_control.h"
#include "engine/vector_types.h"
#include "engine/vectors.h"

#include <functional>
#include <memory>

namespace polyra {
class vcTControl;
}

namespace vialtro {

class TPolyraPanel : public polyra::TPolyraControl {
public:
    enum class TCameraActionTag { caNone, caPan, caRotate };
    struct TCameraAction {
        TCameraActionTag Tag = TCameraActionTag::caNone;
        polyra::vcTVector2i AnchorS = polyra::vcVector2i(0, 0);  // screen anchor from the panel's centre
        polyra::vcTVector2 AnchorW = polyra::vcVector2(0, 0);   // world anchor
    };
    struct TCamera {
        polyra::vcTVector2 Position = polyra::vcVector2(0, 0);  // the world point at the centre
        double Rotation = 0;                // radians
        double ScaleX = 1, ScaleY = 1;      // pixels per world unit
        TCameraAction Action;
    };

    explicit TPolyraPanel(QWidget* Parent = nullptr);
    ~TPolyraPanel() override;

    // The engine context on the panel; a second call raises
    // "Cannot reinitialize context".
    void CreateContext();
    polyra::vcTControl* Context() const { return FContext.get(); }

    // Panel pixels (y down) and world points; the rotation only paints.
    polyra::vcTVector2 ScreenToWorld(int32_t X, int32_t Y) const;
    polyra::vcTVector2 WorldToScreen(const polyra::vcTVector2& P) const;

    // About the last pointer position: the world point there stays there.
    void Zoom(double ZoomFactor);
    void ResetCamera();
    // Without a redraw.
    void SetScale(double ScaleX, double ScaleY);
    void Translate(double DX, double DY);
    void Center(double CX, double CY);

    // The grid lines' spacing in world units: 64 to 128 pixels apart.
    double GridSpacing() const;
    // A background grid into the current context, from the scene callback:
    // every tenth line white at alpha 0.5, every fifth at 0.4, the others
    // dotted at 0.4.
    void DrawGrid();

    std::function<void(TPolyraPanel&)> OnRenderScene;
    polyra::vcTVector2 World() const { return FWorld; }
    double WorldX() const { return FWorld.X; }
    double WorldY() const { return FWorld.Y; }
    bool PanEnabled = false;
    bool RotationEnabled = false;
    TCamera Camera;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void Changed();
    void Paint();

    std::unique_ptr<polyra::vcTControl> FContext;
    double FContextGamma = 1;
    polyra::vcTVector2i FMousePos = polyra::vcVector2i(0, 0);
    polyra::vcTVector2 FWorld = polyra::vcVector2(0, 0);
};

}  // namespace vialtro
