/*
 * Writes section drawings as DXF entities, turning sheet coordinates into drawing coordinates
 * through Map. SetWorld supplies the centre, origin, rotation and scales that Map uses, so it has
 * to come before any drawing, and after BeginOut, which resets the origin. Lines, points, texts
 * and elliptical arcs first pass the current pen on through DriverPen. Circles and full ellipses
 * have their centre mapped and are then left to TDxfOutput.
 */
#include "sections/print/dxf_sec_output.h"

#include "graphics/drivers/aci_colors.h"
#include "graphics/drivers/text_extent.h"
#include "graphics/dxf/dxf_common.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "engine/colors.h"
#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {


struct TSecLineType {
    const char* Name;
    double Factor;
};
constexpr TSecLineType SecLineTypes[] = {
    {"CONTINUOUS", 1},      {"ACAD_ISO02W100", 15}, {"ACAD_ISO03W100", 30},
    {"ACAD_ISO10W100", 18}, {"ACAD_ISO14W100", 24}, {"ACAD_ISO07W100", 3},
};

double Round4(double v) { return std::round(v * 10000) / 10000; }

}  // namespace

TDxfSecOutput::TDxfSecOutput(TProject* AProject, std::string aDefaultLayer, std::filesystem::path aFileName,
                             TAcadVersion aAcadVersion)
    : TDxfOutput(AProject, std::move(aDefaultLayer), std::move(aFileName), aAcadVersion)
{
}

TDxfSecOutput::TDxfSecOutput(TProject* AProject, std::string aDefaultLayer, std::filesystem::path aFileName,
                             TAcadVersion aAcadVersion, const std::filesystem::path& TemplateFile)
    : TDxfOutput(AProject, std::move(aDefaultLayer), std::move(aFileName), aAcadVersion, TemplateFile)
{
}

std::string TDxfSecOutput::SecLineTypeToString(int32_t ALineType, double& Factor)
{
    // Types 1 to 6 pick entries 0 to 5, so 3 gives ACAD_ISO03W100 with factor 30; any other number
    // falls back to a continuous line with factor 1.
    const TSecLineType& t = ALineType >= 1 && ALineType <= 6 ? SecLineTypes[ALineType - 1] : SecLineTypes[0];
    Factor = t.Factor;
    return t.Name;
}

void TDxfSecOutput::Map(double X, double Y, double& x, double& y) const
{
    // The offset from the centre is rotated first, then divided by the scale of each drawing axis,
    // then moved to the origin. Without rotation, Xc = 100, X = 110 and DevScaleX = 2 give SecOx +
    // 5.
    const double dx = X - Xc, dy = Y - Yc;
    x = SecOx + (dx * cosStrofi + dy * sinStrofi) / DevScaleX;
    y = SecOy + (dx * cosStrofi90 + dy * sinStrofi90) / DevScaleY;
}

void TDxfSecOutput::DriverPen()
{
    DXF->SetColor(RgbToAciColor(polyra::vcSwapRedBlue(curColor)));
    double f = 1;
    DXF->SetLineType(SecLineTypeToString(curLineType, f));
    DXF->SetLineFactor(10000, f);
    // The same value is written whatever the pen's width.
    DXF->SetLineWeight(-1);
}

void TDxfSecOutput::PrnPolyPoint(double X, double Y) { PrnPolyPointEx(X, Y, 0); }

void TDxfSecOutput::PrnPolyPointEx(double X, double Y, double)
{
    // Points outside a polyline have nowhere to go.
    if (!DXFPolyline)
        return;
    double x, y;
    Map(X, Y, x, y);
    DXFPolyline->AddPoint(x, y, 0);
}

void TDxfSecOutput::PrnLine(double X1, double Y1, double X2, double Y2)
{
    DriverPen();
    double x1, y1, x2, y2;
    Map(X1, Y1, x1, y1);
    Map(X2, Y2, x2, y2);
    CurEntitities->AddLine(x1, y1, x2, y2);
}

void TDxfSecOutput::PrnPoint(double X, double Y, double Z, double, TPrintPointShape)
{
    DriverPen();
    double x, y;
    Map(X, Y, x, y);
    CurEntitities->AddPoint(x, y, Z);
}

void TDxfSecOutput::PrnCircle(double X, double Y, double Radius, bool Filled)
{
    double x, y;
    Map(X, Y, x, y);
    // Only the centre is mapped; the radius goes to the base as given.
    TDxfOutput::PrnCircle(x, y, Radius, Filled);
}

void TDxfSecOutput::PrnCircleArc(double X, double Y, double rad, double a1, double a2, bool Filled,
                                 int32_t CurveType)
{
    double x, y;
    Map(X, Y, x, y);
    TDxfOutput::PrnCircleArc(x, y, rad, a1, a2, Filled, CurveType);
}

void TDxfSecOutput::PrnEllipse(double X, double Y, double RadiusX, double RadiusY, double Angle, bool)
{
    double x, y;
    Map(X, Y, x, y);
    // The base hatches a filled ellipse whenever the brush has a pattern.
    TDxfOutput::PrnEllipse(x, y, RadiusX, RadiusY, Angle, true);
}

// Draws the arc as a polyline, or as a polygon when filled. The points are computed in sheet
// coordinates and mapped once, by PrnPolyPoint; mapping the centre here as well would transform it
// twice. Angles are in degrees.
void TDxfSecOutput::PrnEllipseArc(double x, double y, double rx, double ry, double a1, double a2, double Angle,
                                  bool Filled, int32_t CurveType)
{
    DriverPen();
    if (!CounterClockwiseArc(a1, a2))
        return;
    const double sweep = (a2 - a1) * std::numbers::pi / 180;
    // A zero ellipse has no outline to follow.
    if (!(sweep >= 1e-5) || !(rx + ry > 0) || !std::isfinite(rx + ry) || !(PrintScaleX > 0))
        return;
    const double R = std::max(rx, ry) / PrintScaleX;
    int32_t i = 2;
    // Looks for the fewest pieces, from 2 up to 401, whose chords stray from the arc by at most
    // 0.1. For R = 10 and a half turn, 11 pieces are too few and 12 are enough.
    while (!(R * (1 - std::cos(sweep / i / 2)) <= 0.1) && i < 401)
        ++i;
    const double s = R * sweep / i;
    const double l = std::fabs(rx - ry) / (rx + ry);
    const double P =
        std::numbers::pi * (rx + ry) * (1 + 3 * l * l / (10 + std::sqrt(std::fabs(3 - 4 * l * l)))) / PrintScaleX;
    // The number of pieces comes from P, not from the sweep alone. For a circle P is the whole
    // circumference, so R = 10 over a half turn gives s = 2.618, P = 62.83 and 24 pieces.
    double count = s > 0 ? std::round(P / s) : 800;
    // The negated test also catches NaN and infinity, which must not reach the conversion to an
    // integer.
    if (!(count <= 800))
        count = 800;
    const auto n = static_cast<int32_t>(std::max(count, 1.0));
    if (Filled)
        PrnPolygonBegin();
    else
        PrnPolylineBegin(false);
    const auto point = [&](double polar) {
        double px = x, py = y;
        // The two fmod calls bring the angle into 0..360, negative ones included: -30 becomes 330.
        EllipsePointXY(Angle, rx, ry, x, y, std::fmod(std::fmod(polar, 360) + 360, 360), px, py);
        PrnPolyPoint(px, py);
    };
    // n pieces need n + 1 points, and the last one falls on a2.
    for (int32_t k = 0; k <= n; ++k)
        point(a1 + (a2 - a1) * k / n);
    // Type 1 closes the arc with its chord, type 2 through the centre as a sector; other types
    // leave the outline as it is.
    if (CurveType == 1) {
        point(a1);
    } else if (CurveType == 2) {
        PrnPolyPoint(x, y);
        point(a1);
    }
    if (Filled)
        PrnPolygonEnd();
    else
        PrnPolylineEnd(0);
}

void TDxfSecOutput::BeginOut(const std::string& PlotName)
{
    TDxfOutput::BeginOut(PlotName);
    SecOx = SecOy = 0;
}

void TDxfSecOutput::SetWorld(double aXc, double aYc, double aOx, double aOy, double aStrofi, double aScaleX,
                             double aScaleY, const TPageMargins&)
{
    Xc = aXc;
    Yc = aYc;
    SecOx = aOx;
    SecOy = aOy;
    Strofi = aStrofi;
    cosStrofi = std::cos(aStrofi * std::numbers::pi / 180);
    sinStrofi = std::sin(aStrofi * std::numbers::pi / 180);
    cosStrofi90 = std::cos((aStrofi + 90) * std::numbers::pi / 180);
    sinStrofi90 = std::sin((aStrofi + 90) * std::numbers::pi / 180);
    // The cosine of 90 degrees computed from a rounded pi is a tiny number and not 0. Exact values
    // keep horizontal lines horizontal in an unrotated drawing.
    if (aStrofi == 0) {
        cosStrofi90 = 0;
        sinStrofi90 = 1;
    }
    ScaleX = PrintScaleX = aScaleX;
    ScaleY = PrintScaleY = aScaleY;
    // A scale of 200 gives a divisor of 2.
    DevScaleX = aScaleX / 100;
    DevScaleY = aScaleY / 100;
    ratio = 1;
    // Pen and brush go back to defaults here, so a caller sets its own after SetWorld.
    PrnSetPen(7, 10, 1, 1.0, false);
    PrnSetBrush(7, &NonePolygonPattern());
}

void TDxfSecOutput::SetLayer(const std::string& aLayer)
{
    // The default layer becomes "0", the layer that a DXF drawing has by default.
    DXF->SetLayer(aLayer != DefaultLayer ? DxfSafeName(aLayer) : std::string("0"));
}

void TDxfSecOutput::PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign,
                              const std::string& FontType, polyra::vcTFontStyles FontStyle, int32_t Color,
                              double Size, double Angle, double X, double Y, double)
{
    DriverPen();
    double x, y;
    Map(X, Y, x, y);
    TDXF_Entity_MText& m = CurEntitities->AddMText(Text, Size, Round4(x), Round4(y));
    // A current colour of -1 is passed on to the text; otherwise the text takes its own Color, not
    // the pen's.
    m.Color = DXF->CurrentColor == -1 ? -1 : RgbToAciColor(static_cast<uint32_t>(Color));
    m.FontName = FontType;
    // The alignments 0 to 8 become 1 to 9, the range of MTEXT attachment points.
    m.TextAlign = std::clamp(static_cast<int32_t>(TextAlign), 0, 8) + 1;
    m.Bold = FontStyle.Contains(polyra::vcfsBold);
    m.Italic = FontStyle.Contains(polyra::vcfsItalics);
    m.Angle = Angle;
}

polyra::vcTVector2 TDxfSecOutput::PrnStringSize(const std::string& Text, const std::string& FontType,
                                                polyra::vcTFontStyles FontStyle, double Size, double)
{
    // Depends on ScaleY, so a text has to be measured after SetWorld.
    return PrintedTextExtent(Text, FontType, FontStyle, Size, 0, ScaleY);
}

void TDxfSecOutput::PrnStringF(const std::string& Text, polyra::vcTRectAlignment TextAlign,
                               const std::string& FontType, polyra::vcTFontStyles FontStyle, int32_t Color,
                               double Size, double Angle, double tX, double tY, double Displacement)
{
    PrnString(Text, TextAlign, FontType, FontStyle, Color, Size, Angle, tX, tY, Displacement);
}

}  // namespace vialtro
