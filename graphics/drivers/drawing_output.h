#pragma once
// TDrawingOutput: the output driver that turns the line work of printed
// pages into line items of a plan drawing (kind 5). Every line, polyline,
// arc and line-type piece that reaches it becomes a line item on the first
// layer of the target drawing, in plan coordinates; texts, point markers,
// fills, images and gradients are not carried over. Page geometry is that of
// the PDF pages: sizes in centimetres, page space in points with y upward.
//
// The target comes from the caller's TDrawingTarget: BeginOut asks it for
// the drawing of a new plan project, EndOut lets it fit its view.
#include "graphics/generic_output.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TDrawing;

class TDrawingTarget {
public:
    virtual ~TDrawingTarget() = default;
    // The plan drawing of a new project for the run; not owned by the driver.
    virtual TDrawing* NewDrawing(const std::string& PlotName) = 0;
    // The run has ended: fit the new project's plan view, mark it changed.
    virtual void Finish() = 0;
};

class TDrawingOutput : public TGenericOutput {
public:
    TDrawingOutput(TProject* AProject, TDrawingTarget& ATarget);

    // Fills do not reach the drawing: the hatch lines that the base sends
    // between DriverBrush and the restore of the settings are dropped.
    void DriverStoreSettings() override {}
    void DriverRestoreSettings() override { Filling = false; }
    void DriverPen() override { Filling = false; }
    void DriverBrush() override { Filling = true; }
    void DriverPoint(double, double) override {}
    void DriverLine(double X1, double Y1, double X2, double Y2) override;
    void DriverPolyline(const TPrnPoint* Points, int32_t Count) override;
    // Keeps the page-space outline in Vertices; fills reach no item.
    void DriverPolygon(const TPrnPoint* Points, int32_t Count) override;
    void DriverEllipseArc(double X, double Y, double RadiusX, double RadiusY, double Angle, double StartAngle,
                          double EndAngle) override;
    // With DoPaging a two-point polyline wholly off the page is dropped; a
    // visible one arrives whole.
    void PrnPolylineEnd(double Elevation) override;

    void BeginOut(const std::string& PlotName) override;
    void EndOut() override;
    void SetClippingPath() override {}
    void ClearClippingPath() override {}
    void NextPage() override {}
    // The page in centimetres, before SetWorld.
    void SetPage(double aWidth, double aHeight);
    void SetWorld(double aXc, double aYc, double aWidth, double aHeight, double aStrofi, double aScaleX,
                  double aScaleY, const TPageMargins& PageMargins) override;

    void PrnPoint(double, double, double, double, TPrintPointShape) override {}
    void PrnString(const std::string&, polyra::vcTRectAlignment, const std::string&, polyra::vcTFontStyles, int32_t,
                   double, double, double, double, double) override
    {
    }
    polyra::vcTVector2 PrnStringSize(const std::string& Text, const std::string& FontType,
                                     polyra::vcTFontStyles FontStyle, double Size, double Angle) override;
    void PrnStringF(const std::string&, polyra::vcTRectAlignment, const std::string&, polyra::vcTFontStyles, int32_t,
                    double, double, double, double, double) override
    {
    }
    void PrnGradientRect(double, double, double, double, int32_t, int32_t, bool) override {}
    void PrnImage(const polyra::vcTImage*, polyra::vcTRectAlignment, double, double, double, double,
                  double) override
    {
    }

    // A point of the current print space in page space (points, y upward).
    double Wx2(double X, double Y) const;
    double Wy2(double X, double Y) const;

    struct TPagePoint {
        double X = 0, Y = 0;
    };
    std::vector<TPagePoint> Vertices;  // grown as a polygon needs
    int32_t VerticesCount = 0;
    double ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
    int32_t DpiX = 72;
    double Wdu = 0, Hdu = 0;
    TDrawing* Drawing = nullptr;  // not owned
    std::string FileName;
    bool DoPaging = false;

private:
    TDrawingTarget& Target;
    bool Filling = false;
    std::vector<polyra::vcTVector2> FArc;
};

}  // namespace vialtro
