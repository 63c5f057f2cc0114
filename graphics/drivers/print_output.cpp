#include "graphics/drivers/print_output.h"

#include "graphics/drivers/ellipse_arc.h"
#include "graphics/drivers/plan_grid_band.h"
#include "graphics/polygon_pattern_library.h"

#include "core/error.h"
#include "engine/colors.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Device coordinates beyond this many pixels are not drawn as points or
// markers (lines and polygons are clipped first and may start anywhere).
constexpr double FarPixels = 1 << 28;

bool Near(double x, double y) { return std::fabs(x) < FarPixels && std::fabs(y) < FarPixels; }

}  // namespace

std::vector<TPixelRun> MaskRuns(int32_t X, int32_t Y, int32_t W, int32_t H, const uint32_t* Pixels, uint32_t Color)
{
    std::vector<TPixelRun> runs;
    const uint32_t off = Color & 0xFFFFFF;
    for (int32_t row = 0; row < H; ++row) {
        const uint32_t* p = Pixels + static_cast<size_t>(row) * static_cast<size_t>(W);
        int32_t i = 0;
        while (i < W) {
            while (i < W && (p[i] & 0xFFFFFF) == off)
                ++i;
            const int32_t j0 = i;
            while (i < W && (p[i] & 0xFFFFFF) != off)
                ++i;
            if (i > j0)
                runs.push_back({X + j0, X + i, Y + row});
        }
    }
    return runs;
}

bool TPrintOutput::DevicePoint(double X, double Y, double& x, double& y) const
{
    switch (PrintSpace) {
    case psWorld:
        x = Ox + std::nearbyint(((X - Xc) * cosStrofi - (Y - Yc) * sinStrofi) / DevScaleX);
        y = Oy + std::nearbyint(((X - Xc) * cosStrofi90 - (Y - Yc) * sinStrofi90) / DevScaleY);
        break;
    case psPage:
        x = std::nearbyint(X * PageToDeviceScale);
        y = std::nearbyint(Y * PageToDeviceScale);
        break;
    default:
        x = std::nearbyint(X);
        y = std::nearbyint(Y);
        break;
    }
    return std::isfinite(x) && std::isfinite(y);
}

void TPrintOutput::SetWorldDevice(double aXc, double aYc, double aWidth, double aHeight, double aStrofi,
                                  double aScaleX, double aScaleY, const TPageMargins& PageMargins, int32_t W,
                                  int32_t H, int32_t Dpi)
{
    PageReady = false;
    ClipRect = TDeviceRect{};
    for (double v : {aXc, aYc, aStrofi})
        if (!std::isfinite(v))
            return;
    for (double v : {aWidth, aHeight, aScaleX, aScaleY})
        if (!(v > 0) || !std::isfinite(v))
            return;
    if (W <= 0 || H <= 0)
        return;
    const double band = PlanGridRulerBand(Project);
    const double rulerX = band * aScaleX / 100, rulerY = band * aScaleY / 100;
    SetWorldMapping(aXc, aYc, aWidth, aHeight, aStrofi, aScaleX, aScaleY, PageMargins, W, H, rulerX, rulerY);
    DpiX = Dpi;
    PrnSetPen(0xFFFFFF, 10, 1, 1.0, false);
    PrnSetBrush(0xFFFFFF, &NonePolygonPattern());
    ClipRect = TDeviceRect{0, 0, W, H};
    PageReady = true;
}

void TPrintOutput::DriverStoreSettings() { StoredState = State; }

void TPrintOutput::DriverRestoreSettings()
{
    State = StoredState;
    if (Canvas)
        Canvas->SetState(State);
}

void TPrintOutput::DriverPen()
{
    const double w = std::nearbyint(curLineWidth / 2540 * DpiX);
    State.PenColor = curColor;
    State.PenWidth = std::isfinite(w) ? static_cast<int32_t>(std::clamp(w, 0.0, 1e6)) : 0;
    State.BrushColor = curColor;
    if (Canvas)
        Canvas->SetState(State);
}

void TPrintOutput::DriverBrush()
{
    State.PenColor = curFillColor;
    State.PenWidth = 1;
    State.BrushColor = curFillColor;
    if (Canvas)
        Canvas->SetState(State);
}

void TPrintOutput::DriverPoint(double X, double Y)
{
    double x, y;
    if (!PageReady || !Canvas || !DevicePoint(X, Y, x, y) || !Near(x, y))
        return;
    const double w = State.PenWidth;
    if (x + w < ClipRect.Left || x - w >= ClipRect.Right || y + w < ClipRect.Top || y - w >= ClipRect.Bottom)
        return;
    FXY.resize(128);
    for (int32_t i = 0; i < 64; ++i) {
        FXY[2 * i] = static_cast<int32_t>(x + std::nearbyint(std::cos(2 * M_PI * i / 64) * w));
        FXY[2 * i + 1] = static_cast<int32_t>(y + std::nearbyint(std::sin(2 * M_PI * i / 64) * w));
    }
    Canvas->Polygon(FXY.data(), 64);
}

void TPrintOutput::DeviceLine(double x1, double y1, double x2, double y2)
{
    if (ClipDeviceLine(ClipRect, x1, y1, x2, y2))
        Canvas->Line(static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2),
                     static_cast<int32_t>(y2));
}

void TPrintOutput::DriverLine(double X1, double Y1, double X2, double Y2)
{
    double x1, y1, x2, y2;
    if (!PageReady || !Canvas || !DevicePoint(X1, Y1, x1, y1) || !DevicePoint(X2, Y2, x2, y2))
        return;
    DeviceLine(x1, y1, x2, y2);
}

void TPrintOutput::DriverPolygon(const TPrnPoint* Points, int32_t Count)
{
    VerticesCount = 0;
    if (!PageReady || !Canvas || Count < 3)
        return;
    Vertices.resize(static_cast<size_t>(Count));
    for (int32_t i = 0; i < Count; ++i)
        if (!DevicePoint(Points[i].X, Points[i].Y, Vertices[i].X, Vertices[i].Y))
            return;
    ClipPolygon(ClipRect, Vertices, InVertices);
    VerticesCount = static_cast<int32_t>(Vertices.size());
    if (VerticesCount < 3)
        return;
    FXY.resize(2 * Vertices.size());
    for (size_t i = 0; i < Vertices.size(); ++i) {
        FXY[2 * i] = static_cast<int32_t>(Vertices[i].X);
        FXY[2 * i + 1] = static_cast<int32_t>(Vertices[i].Y);
    }
    Canvas->Polygon(FXY.data(), VerticesCount);
}

void TPrintOutput::DriverEllipseArc(double X, double Y, double RadiusX, double RadiusY, double Angle,
                                    double StartAngle, double EndAngle)
{
    if (!PageReady || !Canvas)
        return;
    EllipseArcPoints(X, Y, RadiusX, RadiusY, Angle, StartAngle, EndAngle, FArc);
    for (size_t i = 1; i < FArc.size(); ++i)
        DriverLine(FArc[i - 1].X, FArc[i - 1].Y, FArc[i].X, FArc[i].Y);
}

void TPrintOutput::PrnPoint(double X, double Y, double, double Size, TPrintPointShape Shape)
{
    double x, y;
    if (!PageReady || !Canvas || !DevicePoint(X, Y, x, y))
        return;
    if (x < ClipRect.Left || x >= ClipRect.Right || y < ClipRect.Top || y >= ClipRect.Bottom)
        return;
    const double half = std::ceil(ScaleX * 0.0005 * Size / DevScaleX);
    if (!std::isfinite(half) || half < 0)
        return;
    const int32_t c = static_cast<int32_t>(std::min(half, FarPixels));
    const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    DriverStoreSettings();
    DriverPen();
    if (Shape == psCircle)
        Canvas->Ellipse(ix - c, iy - c, ix + c, iy + c);
    else
        Canvas->Rectangle(ix - c, iy - c, ix + c, iy + c);
    DriverRestoreSettings();
}

void TPrintOutput::PrnGradientRect(double X1, double Y1, double X2, double Y2, int32_t C1, int32_t C2,
                                   bool Horizontal)
{
    double a, b, c, e;
    if (!PageReady || !Canvas || !DevicePoint(X1, Y1, a, b) || !DevicePoint(X2, Y2, c, e))
        return;
    const double from = Horizontal ? a : b, to = Horizontal ? c : e;
    if (to <= from)
        return;
    // Only the columns or rows on the device can show anything.
    const double lo = std::max(from, double(Horizontal ? ClipRect.Left : ClipRect.Top));
    const double hi = std::min(to, double(Horizontal ? ClipRect.Right + 1 : ClipRect.Bottom + 1));
    const uint32_t c1 = static_cast<uint32_t>(C1), c2 = static_cast<uint32_t>(C2);
    const TCanvasState saved = State;
    for (double v = lo; v < hi; ++v) {
        const double t = (v - from) / (to - from);
        const uint32_t argb = polyra::vcARGBLerp(c1, c2, t);
        State.PenColor = polyra::vcSwapRedBlue(TranslateColor(argb & 0xFFFFFF));
        Canvas->SetState(State);
        if (Horizontal)
            DeviceLine(v, b, v, e);
        else
            DeviceLine(a, v, c, v);
    }
    State = saved;
    Canvas->SetState(State);
}

void TPrintOutput::DrawMaskedBitmap(int32_t X, int32_t Y, int32_t W, int32_t H, const uint32_t* Mask,
                                    const uint32_t* Colors)
{
    if (!Canvas || (Canvas->Owner() != coBitmap && Canvas->Owner() != coPrinter))
        throw EVialtroError("GetCanvasFromCanvasOwner: Unknown CanvasOwner type " +
                            (Canvas ? Canvas->OwnerClass() : std::string("nil")));
    if (W <= 0 || H <= 0)
        return;
    Canvas->DrawMasked(X, Y, W, H, Mask, Colors, UseClippingRegion);
}

}  // namespace vialtro
