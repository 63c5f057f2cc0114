#pragma once
// The DXF driver of the cross-section print job: every page of the job in
// one DXF file. The job places each section with SetWorld, giving the
// section's world centre, the drawing point (in cm of paper) where that
// centre goes and the scale 1:N; one drawing unit is then one centimetre of
// paper and y grows upward. Texts are MTEXT entities whose height is given
// in drawing units; the dashed line types are the ISO types of the DXF
// writer, scaled for centimetre drawings.
#include "graphics/drivers/dxf_output.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace vialtro {

class TDxfSecOutput : public TDxfOutput {
public:
    TDxfSecOutput(TProject* AProject, std::string aDefaultLayer, std::filesystem::path aFileName,
                  TAcadVersion aAcadVersion);
    TDxfSecOutput(TProject* AProject, std::string aDefaultLayer, std::filesystem::path aFileName,
                  TAcadVersion aAcadVersion, const std::filesystem::path& TemplateFile);

    // The DXF line type of a line-type number (1 continuous, 2..6 the ISO
    // dashes) and the factor f of its scale (f / 10000); CONTINUOUS and 1
    // for any other number.
    static std::string SecLineTypeToString(int32_t ALineType, double& Factor);
    // The drawing point of a world point of the current section.
    void Map(double X, double Y, double& x, double& y) const;

    void DriverPen() override;
    void PrnPolyPoint(double X, double Y) override;
    void PrnPolyPointEx(double X, double Y, double Bulge) override;
    void PrnLine(double X1, double Y1, double X2, double Y2) override;
    void PrnPoint(double X, double Y, double Z, double Size, TPrintPointShape Shape) override;
    void PrnCircle(double X, double Y, double Radius, bool Filled) override;
    void PrnCircleArc(double x, double y, double rad, double a1, double a2, bool Filled, int32_t CurveType) override;
    void PrnEllipse(double X, double Y, double RadiusX, double RadiusY, double Angle, bool Filled) override;
    // As a polyline (a polygon when filled) of at most 800 segments; a sweep
    // below 1e-5 rad or a zero ellipse draws nothing.
    void PrnEllipseArc(double x, double y, double rx, double ry, double a1, double a2, double Angle, bool Filled,
                       int32_t CurveType) override;
    void PrnGrid(const GridInfoRec&) override {}
    void PrnRulers(const GridInfoRec&) override {}
    void Prn3DTriangle(double, double, double, double, double, double, double, double, double) override {}

    void BeginOut(const std::string& PlotName) override;
    // aXc, aYc: the section's world centre; aOx, aOy: where it goes on the
    // drawing (cm); the margins are not used.
    void SetWorld(double aXc, double aYc, double aOx, double aOy, double aStrofi, double aScaleX, double aScaleY,
                  const TPageMargins& PageMargins) override;
    // The default layer's name stands for layer "0"; other names are made
    // safe for DXF. Layers are not created here.
    void SetLayer(const std::string& aLayer) override;

    void PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                   polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double X, double Y,
                   double Displacement) override;
    polyra::vcTVector2 PrnStringSize(const std::string& Text, const std::string& FontType,
                                     polyra::vcTFontStyles FontStyle, double Size, double Angle) override;
    void PrnStringF(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                    polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double tX, double tY,
                    double Displacement) override;

    // The drawing point of the current section's world centre (cm).
    double SecOx = 0, SecOy = 0;
};

}  // namespace vialtro
