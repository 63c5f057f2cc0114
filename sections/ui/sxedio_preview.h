#pragma once
// The preview of a library drawing: white, the points as a black polyline
// with 3-pixel vertices and, when asked, the base point as a red 6-pixel
// dot, fitted into the box with 5 % margins and its proportions kept.
#include <QWidget>

#include <cstdint>

namespace vialtro {

class TLibCurve;

// The world window shown for a drawing: its extent, a zero width or height
// taking the other one (both 1 when both are zero), widened by 5 % on each
// side.
struct TSxedioWindow {
    double MinX = 0, MaxX = 1, MinY = 0, MaxY = 1;
};
TSxedioWindow SxedioPreviewWindow(const TLibCurve& Curve);

class TSxedioPreview : public QWidget {
public:
    explicit TSxedioPreview(QWidget* Parent = nullptr);

    // The drawing shown (not owned; none shows only the background) and
    // its 1-based base point (none when outside the drawing).
    void SetDrawing(const TLibCurve* Curve, int32_t BasePoint = -1);
    const TLibCurve* Drawing() const { return FCurve; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    const TLibCurve* FCurve = nullptr;
    int32_t FBasePoint = -1;
};

}  // namespace vialtro
