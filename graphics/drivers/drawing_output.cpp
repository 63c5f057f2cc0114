#include "graphics/drivers/drawing_output.h"

#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drivers/device_clip.h"
#include "graphics/drivers/ellipse_arc.h"
#include "graphics/drivers/plan_grid_band.h"
#include "graphics/drivers/text_extent.h"
#include "graphics/polygon_pattern_library.h"

#include "engine/colors.h"

#include <cmath>

namespace vialtro {

namespace {

// A new line item on the drawing's first layer in the pen's colour.
TDrawingLine* NewLineItem(TDrawing* Drawing, uint32_t Color)
{
    if (!Drawing || Drawing->Count() == 0)
        return nullptr;
    TDrawingLine* line = Drawing->Layer(0)->NewLine();
    line->SetColor(static_cast<int32_t>(polyra::vcRGBFromTColor(static_cast<int32_t>(Color))));
    return line;
}

bool Finite(double X, double Y) { return std::isfinite(X) && std::isfinite(Y); }

}  // namespace

TDrawingOutput::TDrawingOutput(TProject* AProject, TDrawingTarget& ATarget) : TGenericOutput(AProject), Target(ATarget)
{
    Driver = 5;
}

void TDrawingOutput::BeginOut(const std::string& PlotName)
{
    FileName = PlotName;
    Drawing = Target.NewDrawing(PlotName);
}

void TDrawingOutput::EndOut() { Target.Finish(); }

void TDrawingOutput::SetPage(double aWidth, double aHeight)
{
    Wdu = aWidth * 72 / 2.54;
    Hdu = aHeight * 72 / 2.54;
}

void TDrawingOutput::SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                              double aScaleY, const TPageMargins& PageMargins)
{
    const double band = PlanGridRulerBand(Project);
    SetWorldMapping(aXc, aYc, aWidth, aHeight, aStrofi, aScaleX, aScaleY, PageMargins, Wdu, Hdu,
                    band * aScaleX / 100, band * aScaleY / 100);
    // Halves to the even neighbour.
    Ox = static_cast<int32_t>(std::nearbyint(Wdu / 2));
    Oy = static_cast<int32_t>(std::nearbyint(Hdu / 2));
    DpiX = 72;
    PrnSetPen(0xFFFFFF, 10, 1, 1.0, false);
    PrnSetBrush(0xFFFFFF, &NonePolygonPattern());
    ClipLeft = ClipTop = 0;
    ClipRight = Wdu;
    ClipBottom = Hdu;
}

double TDrawingOutput::Wx2(double X, double Y) const
{
    switch (PrintSpace) {
    case psWorld: return Ox + ((X - Xc) * cosStrofi - (Y - Yc) * sinStrofi) / DevScaleX;
    case psPage: return X * PageToDeviceScale;
    default: return X;
    }
}

double TDrawingOutput::Wy2(double X, double Y) const
{
    switch (PrintSpace) {
    case psWorld: return Oy - ((X - Xc) * cosStrofi90 - (Y - Yc) * sinStrofi90) / DevScaleY;
    case psPage: return 2.0 * Oy - Y * PageToDeviceScale;
    default: return Y;
    }
}

void TDrawingOutput::DriverLine(double X1, double Y1, double X2, double Y2)
{
    if (Filling || !Finite(X1, Y1) || !Finite(X2, Y2))
        return;
    if (TDrawingLine* line = NewLineItem(Drawing, curColor)) {
        line->AddPoint(-1, X1, Y1, 0, false);
        line->AddPoint(-1, X2, Y2, 0, false);
    }
}

void TDrawingOutput::DriverPolyline(const TPrnPoint* Points, int32_t Count)
{
    if (Filling || Count <= 0)
        return;
    for (int32_t i = 0; i < Count; ++i)
        if (!Finite(Points[i].X, Points[i].Y))
            return;
    if (TDrawingLine* line = NewLineItem(Drawing, curColor))
        for (int32_t i = 0; i < Count; ++i)
            line->AddPoint(-1, Points[i].X, Points[i].Y, Points[i].Z, false);
}

void TDrawingOutput::DriverPolygon(const TPrnPoint* Points, int32_t Count)
{
    VerticesCount = Count;
    if (Count < 3)
        return;
    Vertices.resize(static_cast<size_t>(Count));
    for (int32_t i = 0; i < Count; ++i)
        Vertices[i] = {Wx2(Points[i].X, Points[i].Y), Wy2(Points[i].X, Points[i].Y)};
}

void TDrawingOutput::DriverEllipseArc(double X, double Y, double RadiusX, double RadiusY, double Angle,
                                      double StartAngle, double EndAngle)
{
    EllipseArcPoints(X, Y, RadiusX, RadiusY, Angle, StartAngle, EndAngle, FArc);
    for (size_t i = 1; i < FArc.size(); ++i)
        DriverLine(FArc[i - 1].X, FArc[i - 1].Y, FArc[i].X, FArc[i].Y);
}

void TDrawingOutput::PrnPolylineEnd(double Elevation)
{
    if (DoPaging && PolyPointCount == 2) {
        const TPrnPoint& a = PolyPoints[0];
        const TPrnPoint& b = PolyPoints[1];
        if (!SegmentMeetsRect(ClipLeft, ClipTop, ClipRight, ClipBottom, Wx2(a.X, a.Y), Wy2(a.X, a.Y), Wx2(b.X, b.Y),
                              Wy2(b.X, b.Y))) {
            PolyPointCount = 0;
            return;
        }
    }
    TGenericOutput::PrnPolylineEnd(Elevation);
}

polyra::vcTVector2 TDrawingOutput::PrnStringSize(const std::string& Text, const std::string& FontType,
                                                 polyra::vcTFontStyles FontStyle, double Size, double Angle)
{
    return PrintedTextExtent(Text, FontType, FontStyle, Size, Angle, ScaleY);
}

}  // namespace vialtro
