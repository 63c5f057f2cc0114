#pragma once
// TProfileCanvas: what the profile's items draw with, in world coordinates
// of the profile (station, elevation). The program's canvas draws through
// the engine in the view being painted; a test installs its own to see the
// exact coordinates an item draws.
#include <cstdint>

namespace vialtro {

class TProfileCanvas {
public:
    virtual ~TProfileCanvas() = default;
    // The whole render state, saved and restored.
    virtual void PushState() = 0;
    virtual void PopState() = 0;
    virtual void SetColor(double r, double g, double b, double a) = 0;
    // A packed 24-bit RGB style colour, gamma-corrected.
    virtual void SetColorRGB(int32_t rgb, double alpha) = 0;
    // The program's line type of that number (from 1); 0 or less: solid.
    // Pattern scale 1.
    virtual void SetLineType(int32_t lType) = 0;
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    // An open line strip.
    virtual void BeginStrip() = 0;
    virtual void Vertex(double x, double y) = 0;
    virtual void EndStrip() = 0;
    // Counter-clockwise from a1 to a2 (degrees).
    virtual void Arc(double cx, double cy, double r, double a1, double a2) = 0;
    virtual void EllipseOutline(double cx, double cy, double rx, double ry) = 0;
    virtual void EllipseFilled(double cx, double cy, double rx, double ry) = 0;
    // Marks of a size in screen pixels.
    virtual void PointMarker(double x, double y, int32_t kind) = 0;
    // The square mark of kind 4 outlined, then filled as kind 14: a ground
    // line marks each of its points with one.
    virtual void SquareMarker(double x, double y)
    {
        PointMarker(x, y, 4);
        PointMarker(x, y, 14);
    }
    // A staff 30 screen units high with a pennant towards increasing
    // station (Right) or decreasing station.
    virtual void VertexFlag(double x, double y, bool Right) = 0;
    virtual void CircleCrossMark(double x, double y) = 0;
};

// The canvas the items draw on: the engine's, unless one is installed.
TProfileCanvas& ProfileCanvas();
// Installs a canvas (nothing: the engine's again); the one it replaces.
TProfileCanvas* SetProfileCanvas(TProfileCanvas* canvas);

}  // namespace vialtro
