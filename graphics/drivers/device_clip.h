#pragma once
// Clipping in device pixels for the raster drivers: lines by Liang–Barsky,
// polygons by Sutherland–Hodgman over the four edges of the clip
// rectangle. Device points are doubles holding whole pixels, so that points
// far off the page (and the arithmetic on them) never overflow an integer;
// whatever the clip leaves lies on the rectangle.
#include <cstdint>
#include <vector>

namespace vialtro {

// Left ≤ x < Right and Top ≤ y < Bottom is inside.
struct TDeviceRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TDevicePoint {
    double X = 0, Y = 0;
};

// Cuts the line to the rectangle (Right and Bottom themselves count as
// inside), moving its ends to whole pixels; false when nothing is left.
bool ClipDeviceLine(const TDeviceRect& Clip, double& X1, double& Y1, double& X2, double& Y2);

// Cuts the line to the rectangle of real coordinates, its edges included,
// with no rounding: an end moves along the line from the first end as it
// was; false when nothing is left.
bool ClipRealLine(double Left, double Top, double Right, double Bottom, double& X1, double& Y1, double& X2,
                  double& Y2);

// Whether the segment meets the rectangle, its edges included.
bool SegmentMeetsRect(double Left, double Top, double Right, double Bottom, double X1, double Y1, double X2,
                      double Y2);

// Whether P is inside the edge: 0 x < Right, 1 y ≥ Top, 2 x ≥ Left,
// 3 y < Bottom.
bool ClipInside(const TDeviceRect& Clip, int32_t Edge, const TDevicePoint& P);
// Where S–E meets the edge, the fraction along the edge's other axis truncated.
TDevicePoint ClipEdgeIntersection(const TDeviceRect& Clip, int32_t Edge, const TDevicePoint& S,
                                  const TDevicePoint& E);
// Clips Vertices in place (edges 0 to 3 in turn), using Scratch; the lists
// grow as the polygon needs.
void ClipPolygon(const TDeviceRect& Clip, std::vector<TDevicePoint>& Vertices, std::vector<TDevicePoint>& Scratch);

}  // namespace vialtro
