#include "graphics/generic_output.h"

#include "engine/vectors.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"

#include "engine/colors.h"
#include "engine/current_state.h"
#include "engine/line_pattern.h"
#include "engine/polygon_pattern.h"
#include "engine/shape.h"
#include "engine/state_setters.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vialtro {

namespace {

constexpr double DegToRadFactor = M_PI / 180;

// v moved by whole turns into [0, 360): the steps of 360 one at a time for
// the usual few turns, one jump for far values, nothing for values that are
// not finite (the caller draws nothing then).
bool NormaliseStart(double& a1)
{
    if (!std::isfinite(a1))
        return false;
    for (int i = 0; i < 8 && a1 < 0; ++i)
        a1 += 360;
    for (int i = 0; i < 8 && a1 >= 360; ++i)
        a1 -= 360;
    if (a1 < 0 || a1 >= 360) {
        a1 = std::fmod(a1, 360.0);
        if (a1 < 0)
            a1 += 360;
        if (a1 >= 360)
            a1 = 0;
    }
    return true;
}

// a2 brought within (a1, a1 + 360.00001] as the repeated steps of 360 do.
bool NormaliseEnd(double a1, double& a2)
{
    if (!std::isfinite(a2))
        return false;
    for (int i = 0; i < 8 && a2 - a1 < 0; ++i)
        a2 += 360;
    for (int i = 0; i < 8 && a2 - a1 > 360.00001; ++i)
        a2 -= 360;
    if (a2 - a1 < 0)
        a2 += 360 * std::ceil((a1 - a2) / 360);
    if (a2 - a1 > 360.00001)
        a2 -= 360 * std::ceil((a2 - a1 - 360.00001) / 360);
    return a2 - a1 >= 0 && a2 - a1 <= 360.00001;
}

double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

}  // namespace

TGenericOutput::TGenericOutput(TProject* AProject) : Project(AProject)
{
    PolyPointCount = 0;
    Driver = 0;
    PrnSetColor(0xFFFFFF);
    PrnSetTextAlignment(polyra::vcalBottomLeft);
    PrnSetTextFont("Arial");
    PrnSetTextFontStyle(polyra::vcTFontStyles{});
    PrnSetTextHeight(0.1);
    PrnSetTextOrientation(0);
    SetPrintSpace(psWorld);
    SetColorTranslation(true);
    SetColorGamma(1);
}

TGenericOutput::~TGenericOutput() = default;

void TGenericOutput::Abstract(const char* Operation) const
{
    throw EAbstractCall(std::string("Abstract error: TGenericOutput.") + Operation);
}

void TGenericOutput::DriverStoreSettings() { Abstract("DriverStoreSettings"); }
void TGenericOutput::DriverRestoreSettings() { Abstract("DriverRestoreSettings"); }
void TGenericOutput::DriverPen() { Abstract("DriverPen"); }
void TGenericOutput::DriverBrush() { Abstract("DriverBrush"); }
void TGenericOutput::DriverPoint(double, double) { Abstract("DriverPoint"); }
void TGenericOutput::DriverLine(double, double, double, double) { Abstract("DriverLine"); }
void TGenericOutput::DriverPolygon(const TPrnPoint*, int32_t) { Abstract("DriverPolygon"); }
void TGenericOutput::DriverEllipseArc(double, double, double, double, double, double, double)
{
    Abstract("DriverEllipseArc");
}

void TGenericOutput::DriverPolyline(const TPrnPoint* Points, int32_t Count)
{
    for (int32_t i = 1; i < Count; ++i)
        DriverLine(Points[i - 1].X, Points[i - 1].Y, Points[i].X, Points[i].Y);
}

void TGenericOutput::BeginOut(const std::string&) { Abstract("BeginOut"); }
void TGenericOutput::EndOut() { Abstract("EndOut"); }
void TGenericOutput::SetClippingPath() { Abstract("SetClippingPath"); }
void TGenericOutput::ClearClippingPath() { Abstract("ClearClippingPath"); }
void TGenericOutput::NextPage() { Abstract("NextPage"); }
void TGenericOutput::SetWorld(double, double, double, double, double, double, double, const TPageMargins&)
{
    Abstract("SetWorld");
}
void TGenericOutput::SetLayer(const std::string&) {}
void TGenericOutput::PrnPoint(double, double, double, double, TPrintPointShape) { Abstract("PrnPoint"); }
void TGenericOutput::PrnString(const std::string&, polyra::vcTRectAlignment, const std::string&, polyra::vcTFontStyles,
                               int32_t, double, double, double, double, double)
{
    Abstract("PrnString");
}
void TGenericOutput::PrnAttribute(const std::string&, polyra::vcTRectAlignment, const std::string&, int32_t, double,
                                  double, double, double, double)
{
    Abstract("PrnAttribute");
}
void TGenericOutput::PrnStringSimpleText(const std::string& Text, polyra::vcTRectAlignment TextAlign,
                                         const std::string& FontType, int32_t Color, double Size, double Angle,
                                         double X, double Y, double Displacement)
{
    PrnString(Text, TextAlign, FontType, polyra::vcTFontStyles{}, Color, Size, Angle, X, Y, Displacement);
}
polyra::vcTVector2 TGenericOutput::PrnStringSize(const std::string&, const std::string&, polyra::vcTFontStyles, double,
                                                 double)
{
    Abstract("PrnStringSize");
}
void TGenericOutput::PrnStringF(const std::string&, polyra::vcTRectAlignment, const std::string&,
                                polyra::vcTFontStyles, int32_t, double, double, double, double, double)
{
    Abstract("PrnStringF");
}
void TGenericOutput::PrnText(double X, double Y, const std::string& Text)
{
    PrnString(Text, curTextAlignment, curTextFont, curTextFontStyle, static_cast<int32_t>(curColor), curTextHeight,
              curTextOrientation, X, Y, 0);
}
void TGenericOutput::Prn3DTriangle(double, double, double, double, double, double, double, double, double)
{
    Abstract("Prn3DTriangle");
}
void TGenericOutput::PrnGradientRect(double, double, double, double, int32_t, int32_t, bool) {}
void TGenericOutput::PrnImage(const polyra::vcTImage*, polyra::vcTRectAlignment, double, double, double, double,
                              double)
{
}

// ---- state ----

uint32_t TGenericOutput::TranslateColor(uint32_t Color) const
{
    if (ColorTranslation) {
        if (Color == 0xFFFFFF)
            Color = 0;
        else if (Color == 0xFFFFFE)
            Color = 0xFFFFFF;
    }
    if (BlackAndWhite)
        Color = polyra::vcARGBToGray(Color);
    if (ColorGamma != 1 && ColorGamma > 0 && std::isfinite(ColorGamma))
        Color = polyra::vcARGBPower(Color, 1 / ColorGamma);
    return Color;
}

void TGenericOutput::PrnSetColor(int32_t AColor)
{
    curColor = polyra::vcSwapRedBlue(TranslateColor(static_cast<uint32_t>(AColor) & 0xFFFFFF));
    curFillColor = curColor;
    curFillStyle = &SolidPolygonPattern();
}

void TGenericOutput::PrnSetLineWidth(double ALineWidth) { curLineWidth = ALineWidth; }

void TGenericOutput::PrnSetPen(int32_t AColor, double ALineWidth, int32_t ALineType, double ALineTypeScale,
                               bool ALineTypeInvert)
{
    curColor = polyra::vcSwapRedBlue(TranslateColor(static_cast<uint32_t>(AColor) & 0xFFFFFF));
    curLineWidth = ALineWidth;
    curLineType = ALineType;
    curLineTypeScale = Driver == 3 ? ALineTypeScale : ALineTypeScale * ScaleX / 1000;
    curLineTypeInvert = ALineTypeInvert;
}

void TGenericOutput::PrnSetBrush(int32_t AColor, TPolygonPattern* APattern, double APatternX, double APatternY,
                                 double APatternAngle, double APatternScale)
{
    curFillColor = polyra::vcSwapRedBlue(TranslateColor(static_cast<uint32_t>(AColor) & 0xFFFFFF));
    curFillStyle = APattern;
    curFillStyleX = APatternX;
    curFillStyleY = APatternY;
    curFillStyleAngle = APatternAngle;
    curFillStyleScale = APatternScale;
}

void TGenericOutput::PrnSetBrush(int32_t AColor, TPolygonPattern* APattern)
{
    PrnSetBrush(AColor, APattern, 0, 0, 0, 1);
}

void TGenericOutput::SetPrintSpace(TPrintSpace APrintSpace)
{
    PrintSpace = APrintSpace;
    switch (APrintSpace) {
    case psDevice:
        DevScaleX = DevScaleY = 1;
        ScaleX = ScaleY = 100;
        Strofi = 0;
        break;
    case psPage:
        DevScaleX = DevScaleY = 1 / PageToDeviceScale;
        ScaleX = ScaleY = 100;
        Strofi = 0;
        break;
    case psWorld:
        DevScaleX = StoredDevScaleX;
        DevScaleY = StoredDevScaleY;
        ScaleX = StoredScaleX;
        ScaleY = StoredScaleY;
        Strofi = StoredStrofi;
        break;
    }
}

// ---- page mapping ----

void TGenericOutput::SetWorldMapping(double aXc, double aYc, double aWidth, double aHeight, double aStrofi,
                                     double aScaleX, double aScaleY, const TPageMargins& PageMargins,
                                     double DeviceWidth, double DeviceHeight, double RulerX, double RulerY)
{
    Xc = aXc;
    Yc = aYc;
    Strofi = StoredStrofi = aStrofi;
    cosStrofi = std::cos(aStrofi * DegToRadFactor);
    sinStrofi = std::sin(aStrofi * DegToRadFactor);
    cosStrofi90 = std::cos((aStrofi + 90) * DegToRadFactor);
    sinStrofi90 = std::sin((aStrofi + 90) * DegToRadFactor);
    ScaleX = StoredScaleX = aScaleX;
    ScaleY = StoredScaleY = aScaleY;
    PageWidth = aWidth / 100 * aScaleX;
    PageHeight = aHeight / 100 * aScaleY;
    PageToDeviceScale = DeviceWidth / (aWidth * 10);
    DevScaleX = StoredDevScaleX = PageWidth / DeviceWidth;
    DevScaleY = StoredDevScaleY = PageHeight / DeviceHeight;
    Ox = static_cast<int32_t>(DeviceWidth / 2);
    Oy = static_cast<int32_t>(DeviceHeight / 2);
    xRuler = RulerX;
    yRuler = RulerY;
    PrintSpace = psWorld;
    const double ux = cosStrofi, uy = -sinStrofi, vx = sinStrofi, vy = cosStrofi;
    const double W = (PageWidth - 2 * xRuler) / 2, H = (PageHeight - 2 * yRuler) / 2;
    const double left = PageMargins.Left / 100 * aScaleX, right = PageMargins.Right / 100 * aScaleX;
    const double top = PageMargins.Top / 100 * aScaleY, bottom = PageMargins.Bottom / 100 * aScaleY;
    auto corner = [&](double a, double b) { return TPageCorner{Xc + a * ux + b * vx, Yc + a * uy + b * vy, 0, 0}; };
    PageCorners[0] = corner(-(W - left), -(H - bottom));
    PageCorners[1] = corner(W - right, -(H - bottom));
    PageCorners[2] = corner(W - right, H - top);
    PageCorners[3] = corner(-(W - left), H - top);
}

int32_t TGenericOutput::Wx(double X, double Y) const
{
    switch (PrintSpace) {
    case psWorld:
        return Ox + static_cast<int32_t>(std::nearbyint(((X - Xc) * cosStrofi - (Y - Yc) * sinStrofi) / DevScaleX));
    case psPage: return static_cast<int32_t>(std::nearbyint(X * PageToDeviceScale));
    default: return static_cast<int32_t>(std::nearbyint(X));
    }
}

int32_t TGenericOutput::Wy(double X, double Y) const
{
    switch (PrintSpace) {
    case psWorld:
        return Oy +
               static_cast<int32_t>(std::nearbyint(((X - Xc) * cosStrofi90 - (Y - Yc) * sinStrofi90) / DevScaleY));
    case psPage: return static_cast<int32_t>(std::nearbyint(Y * PageToDeviceScale));
    default: return static_cast<int32_t>(std::nearbyint(Y));
    }
}

// ---- collection ----

void TGenericOutput::AppendPoint(double X, double Y, double Z, double Bulge, bool setZ, bool setBulge)
{
    if (PolyPointCount >= static_cast<int32_t>(PolyPoints.size()))
        PolyPoints.resize(std::max<size_t>(PolyPoints.size() * 2, 32));
    TPrnPoint& p = PolyPoints[static_cast<size_t>(PolyPointCount++)];
    p.X = X;
    p.Y = Y;
    if (setZ)
        p.Z = Z;
    if (setBulge)
        p.Bulge = Bulge;
}

void TGenericOutput::PrnPolylineBegin(bool Closed)
{
    PolylineClosed = Closed;
    PolyPointCount = 0;
}
void TGenericOutput::PrnPolyPoint(double X, double Y) { AppendPoint(X, Y, 0, 0, false, true); }
void TGenericOutput::PrnPolyPointEx(double X, double Y, double Bulge) { AppendPoint(X, Y, 0, Bulge, false, true); }
void TGenericOutput::PrnPolyline3DBegin(bool Closed) { PrnPolylineBegin(Closed); }
void TGenericOutput::PrnPolyPoint3D(double X, double Y, double Z) { AppendPoint(X, Y, Z, 0, true, true); }
void TGenericOutput::PrnPolyPoint3DEx(double X, double Y, double Z, double Bulge)
{
    AppendPoint(X, Y, Z, Bulge, true, true);
}

void TGenericOutput::CommitPolyline(bool closed)
{
    if (closed && PolyPointCount > 0) {
        const TPrnPoint first = PolyPoints[0];
        PrnPolyPoint(first.X, first.Y);
    }
    DriverStoreSettings();
    DriverPen();
    const TLineType* type = LineTypeByNumber(curLineType);
    if (!type)
        type = LineTypeByNumber(1);
    LinePattern = type ? type->Pattern : nullptr;
    DrawWithLinePattern(PolyPoints.data(), PolyPointCount);
    if (LinePattern && LinePattern->Count > 0)
        DrawLineTypeShapes(PolyPoints.data(), PolyPointCount);
    DriverRestoreSettings();
}

void TGenericOutput::PrnPolylineEnd(double) { CommitPolyline(PolylineClosed); }
void TGenericOutput::PrnPolyline3DEnd() { CommitPolyline(false); }

void TGenericOutput::PrnPolygonBegin() { PolyPointCount = 0; }

void TGenericOutput::PrnPolygonEnd()
{
    if (!AreaActive) {
        FillPolygon();
        return;
    }
    const int32_t v = AreaVertexCount;
    auto add = [this](double x, double y) {
        if (AreaVertexCount >= static_cast<int32_t>(AreaVertices.size()))
            AreaVertices.resize(std::max<size_t>(AreaVertices.size() * 2, 256));
        AreaVertices[static_cast<size_t>(AreaVertexCount++)] = polyra::vcVector2(x, y);
    };
    if (PolyPointCount == 0)
        return;
    const polyra::vcTVector2 start = v > 0 ? AreaVertices[0] : polyra::vcTVector2{};
    if (v > 0)
        add(start.X, start.Y);
    for (int32_t i = 0; i < PolyPointCount; ++i)
        add(PolyPoints[static_cast<size_t>(i)].X, PolyPoints[static_cast<size_t>(i)].Y);
    add(PolyPoints[0].X, PolyPoints[0].Y);
    if (v > 0)
        add(start.X, start.Y);
}

void TGenericOutput::PrnAreaBegin()
{
    AreaActive = true;
    AreaVertexCount = 0;
}

void TGenericOutput::PrnAreaEnd()
{
    PolyPointCount = 0;
    for (int32_t i = 0; i < AreaVertexCount; ++i) {
        const polyra::vcTVector2& v = AreaVertices[static_cast<size_t>(i)];
        AppendPoint(v.X, v.Y, 0, 0, true, true);
    }
    AreaActive = false;
    FillPolygon();
}

void TGenericOutput::FillPolygon()
{
    if (curFillStyle && curFillStyle->Tag == ppNone)
        return;
    DriverStoreSettings();
    DriverBrush();
    ExpandBulges();
    if (!curFillStyle || curFillStyle->Tag == ppSolid) {
        DriverPolygon(PolyPoints.data(), PolyPointCount);
        DriverRestoreSettings();
        return;
    }
    const TPolygonPattern& pattern = *curFillStyle;
    polyra::vcTCurrentState& s = polyra::vcCurrentState;
    polyra::vcTPolygonPattern* const savedPattern = s.PolygonPattern;
    const polyra::vcTVector2 savedOffset = s.PolygonPatternOffset;
    const double savedAngle = s.PolygonPatternAngle, savedScale = s.PolygonPatternScale;
    const bool savedCaching = s.PolygonPatternCaching;
    polyra::vcSetPolygonPatternOffset(curFillStyleX + pattern.OffsetX, curFillStyleY + pattern.OffsetY);
    polyra::vcSetPolygonPatternAngle((curFillStyleAngle + pattern.Angle) * DegToRadFactor);
    polyra::vcSetPolygonPatternScale(curFillStyleScale * pattern.Scale);
    polyra::vcSetPolygonPattern(pattern.Pattern.get());
    polyra::vcSetPolygonPatternCaching(false);
    polyra::vcHatchReset();
    for (int32_t i = 0; i < PolyPointCount; ++i)
        polyra::vcHatchVertex(PolyPoints[static_cast<size_t>(i)].X, PolyPoints[static_cast<size_t>(i)].Y);
    // A hatch too dense to draw as lines looks solid, and is drawn so.
    const bool generated = !pattern.Pattern || polyra::vcHatchGenerate();
    polyra::vcSetPolygonPattern(savedPattern);
    polyra::vcSetPolygonPatternOffset(savedOffset.X, savedOffset.Y);
    polyra::vcSetPolygonPatternAngle(savedAngle);
    polyra::vcSetPolygonPatternScale(savedScale);
    polyra::vcSetPolygonPatternCaching(savedCaching);
    if (!pattern.Pattern) {
        // A by-layer pattern that arrives unresolved has no lines.
        DriverRestoreSettings();
        return;
    }
    if (!generated) {
        DriverPolygon(PolyPoints.data(), PolyPointCount);
        DriverRestoreSettings();
        return;
    }
    for (int32_t i = 0; i < polyra::vcHatchDotCount; ++i)
        DriverPoint(polyra::vcHatchDots[static_cast<size_t>(i)].X, polyra::vcHatchDots[static_cast<size_t>(i)].Y);
    for (int32_t i = 0; i < polyra::vcHatchDashCount; ++i) {
        const polyra::hpTDash& d = polyra::vcHatchDashes[static_cast<size_t>(i)];
        DriverLine(d.P1.X, d.P1.Y, d.P2.X, d.P2.Y);
    }
    DriverRestoreSettings();
}

// ---- arcs and bulges ----

int32_t TGenericOutput::ArcSegments(double Radius, double Sweep) const
{
    const double r = std::fabs(Radius) / (ScaleX / 10000);
    Sweep = std::fabs(Sweep);
    if (!std::isfinite(r) || !std::isfinite(Sweep))
        return 0;
    auto fits = [&](int32_t n) { return r * (1 - std::cos(Sweep / (2.0 * n))) <= 0.1; };
    if (fits(2))
        return 2;
    if (!fits(401))
        return 401;
    // The smallest n from the closed form, then checked against the rule.
    const double c = 1 - 0.1 / r;
    int32_t n = static_cast<int32_t>(std::ceil(Sweep / (2 * std::acos(std::clamp(c, -1.0, 1.0)))));
    n = std::clamp(n, 2, 401);
    while (n > 2 && fits(n - 1))
        --n;
    while (n < 401 && !fits(n))
        ++n;
    return n;
}

void TGenericOutput::PrnCircle(double X, double Y, double Radius, bool Filled)
{
    PrnCircleArc(X, Y, Radius, 0, 360, Filled, 0);
}

void TGenericOutput::PrnCircleArc(double x, double y, double rad, double a1, double a2, bool Filled,
                                  int32_t CurveType)
{
    if (!NormaliseStart(a1) || !NormaliseEnd(a1, a2) || !std::isfinite(x) || !std::isfinite(y) ||
        !std::isfinite(rad))
        return;
    const int32_t n = ArcSegments(rad, (a2 - a1) * DegToRadFactor);
    if (n <= 0)
        return;
    if (Filled)
        PrnPolygonBegin();
    else
        PrnPolylineBegin(false);
    const double step = (a2 - a1) / n;
    for (int32_t i = 0; i <= n; ++i) {
        const double t = (a1 + i * step) * DegToRadFactor;
        PrnPolyPoint(x + rad * std::cos(t), y + rad * std::sin(t));
    }
    const double s = a1 * DegToRadFactor;
    if (CurveType == 1) {
        PrnPolyPoint(x + rad * std::cos(s), y + rad * std::sin(s));
    } else if (CurveType == 2) {
        PrnPolyPoint(x, y);
        PrnPolyPoint(x + rad * std::cos(s), y + rad * std::sin(s));
    }
    if (Filled)
        PrnPolygonEnd();
    else
        PrnPolylineEnd(0);
}

void TGenericOutput::PrnEllipse(double X, double Y, double RadiusX, double RadiusY, double Angle, bool Filled)
{
    PrnEllipseArc(X, Y, RadiusX, RadiusY, 0, 360, Angle, Filled, 0);
}

bool TGenericOutput::CounterClockwiseArc(double& A1, double& A2) { return NormaliseStart(A1) && NormaliseEnd(A1, A2); }

void TGenericOutput::PrnEllipseArc(double x, double y, double rx, double ry, double a1, double a2, double Angle,
                                   bool Filled, int32_t CurveType)
{
    if (!CounterClockwiseArc(a1, a2))
        return;
    const double s = (a2 - a1) * DegToRadFactor;
    if (!(s >= 0.00001) || !std::isfinite(s) || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(Angle))
        return;
    // A semi-axis of 0 has no step length: such an arc is not drawn.
    const double smaller = std::min(std::fabs(rx), std::fabs(ry));
    if (smaller <= 0)
        return;
    const int32_t n = ArcSegments(smaller, s);
    if (n <= 0)
        return;
    const double rPaper = smaller / (ScaleX / 10000);
    const double L = rPaper * s / n;
    const double h = std::fabs(rx - ry) / (std::fabs(rx) + std::fabs(ry));
    const double P = M_PI * (std::fabs(rx) + std::fabs(ry)) * (1 + 3 * h * h / (10 + std::sqrt(4 - 3 * h * h)));
    double gd = std::nearbyint(P / (ScaleX / 10000) / L);
    if (!(gd >= 1))
        return;
    const int32_t g = static_cast<int32_t>(std::min(gd, 800.0));
    if (Filled)
        PrnPolygonBegin();
    else
        PrnPolylineBegin(false);
    auto point = [&](double polar, double& px, double& py) {
        NormaliseStart(polar);
        EllipsePointXY(Angle, rx, ry, x, y, polar, px, py);
    };
    double px = 0, py = 0;
    for (int32_t i = 0; i <= g; ++i) {
        point(a1 + i * (a2 - a1) / g, px, py);
        PrnPolyPoint(px, py);
    }
    if (CurveType == 1 || CurveType == 2) {
        if (CurveType == 2)
            PrnPolyPoint(x, y);
        point(a1, px, py);
        PrnPolyPoint(px, py);
    }
    if (Filled)
        PrnPolygonEnd();
    else
        PrnPolylineEnd(0);
}

void TGenericOutput::AppendArcPoints(double cx, double cy, double r, double a1, double a2, bool reverse,
                                     std::vector<TPrnPoint>& out) const
{
    if (!NormaliseStart(a1) || !NormaliseEnd(a1, a2))
        return;
    const int32_t n = ArcSegments(r, (a2 - a1) * DegToRadFactor);
    if (n <= 0)
        return;
    const double step = (a2 - a1) / n;
    for (int32_t i = 0; i <= n; ++i) {
        const double t = (reverse ? a2 - i * step : a1 + i * step) * DegToRadFactor;
        out.push_back({cx + r * std::cos(t), cy + r * std::sin(t), 0, 0});
    }
}

void TGenericOutput::ExpandBulges()
{
    bool any = false;
    for (int32_t i = 0; i < PolyPointCount && !any; ++i)
        any = PolyPoints[static_cast<size_t>(i)].Bulge != 0;
    if (!any)
        return;
    FExpanded.clear();
    for (int32_t i = 0; i < PolyPointCount; ++i) {
        const TPrnPoint& p = PolyPoints[static_cast<size_t>(i)];
        if (p.Bulge == 0 || !std::isfinite(p.Bulge)) {
            FExpanded.push_back({p.X, p.Y, p.Z, 0});
            continue;
        }
        const TPrnPoint& q = PolyPoints[static_cast<size_t>((i + 1) % PolyPointCount)];
        TRealPoint centre;
        double start = 0, end = 0, r = 0;
        BulgeArc({p.X, p.Y}, {q.X, q.Y}, p.Bulge, centre, start, end, r);
        AppendArcPoints(centre.xi, centre.yi, r, start, end, p.Bulge < 0, FExpanded);
    }
    PolyPointCount = 0;
    for (const TPrnPoint& p : FExpanded)
        AppendPoint(p.X, p.Y, p.Z, 0, true, true);
}

// ---- Bezier curves ----

bool TGenericOutput::NearlyCollinear(const polyra::vcTVector2& a, const polyra::vcTVector2& b,
                                     const polyra::vcTVector2& c, double tol)
{
    if (tol == 0)
        tol = 1e-12;
    return std::fabs((c.X - a.X) * (b.Y - a.Y) - (b.X - a.X) * (c.Y - a.Y)) <= tol;
}

polyra::vcTVector2 TGenericOutput::BezierPoint(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2,
                                               const polyra::vcTVector2& P3, const polyra::vcTVector2& P4, double U)
{
    const double v = 1 - U;
    const double b1 = v * v * v, b2 = 3 * U * v * v, b3 = 3 * U * U * v, b4 = U * U * U;
    return polyra::vcVector2(b1 * P1.X + b2 * P2.X + b3 * P3.X + b4 * P4.X,
                             b1 * P1.Y + b2 * P2.Y + b3 * P3.Y + b4 * P4.Y);
}

void TGenericOutput::SubdivideBezier(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2,
                                     const polyra::vcTVector2& P3, const polyra::vcTVector2& P4, int32_t Depth)
{
    if (Depth >= MaxBezierDepth || (NearlyCollinear(P1, P2, P3, 0.1) && NearlyCollinear(P2, P3, P4, 0.1))) {
        PrnPolyPoint(P1.X, P1.Y);
        return;
    }
    auto mid = [](const polyra::vcTVector2& a, const polyra::vcTVector2& b) {
        return polyra::vcVector2((a.X + b.X) / 2, (a.Y + b.Y) / 2);
    };
    const polyra::vcTVector2 p12 = mid(P1, P2), p23 = mid(P2, P3), p34 = mid(P3, P4);
    const polyra::vcTVector2 p123 = mid(p12, p23), p234 = mid(p23, p34), m = mid(p123, p234);
    SubdivideBezier(P1, p12, p123, m, Depth + 1);
    SubdivideBezier(m, p234, p34, P4, Depth + 1);
}

void TGenericOutput::PrnBezierArc4(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                                   double Y4)
{
    PrnPolylineBegin(false);
    SubdivideBezier(polyra::vcVector2(X1, Y1), polyra::vcVector2(X2, Y2), polyra::vcVector2(X3, Y3),
                    polyra::vcVector2(X4, Y4), 0);
    PrnPolyPoint(X4, Y4);
    PrnPolylineEnd(0);
}

void TGenericOutput::PrnBezierArc4Range(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                                        double Y4, double U1, double U2)
{
    PrnPolylineBegin(false);
    for (int32_t i = 0; i < 32; ++i) {
        const polyra::vcTVector2 p = BezierPoint(polyra::vcVector2(X1, Y1), polyra::vcVector2(X2, Y2),
                                                 polyra::vcVector2(X3, Y3), polyra::vcVector2(X4, Y4),
                                                 U1 + i * (U2 - U1) / 31);
        PrnPolyPoint(p.X, p.Y);
    }
    PrnPolylineEnd(0);
}

void TGenericOutput::PrnBezierArc4Points(double X1, double Y1, double, double X2, double Y2, double, double X3,
                                         double Y3, double, double X4, double Y4, double)
{
    SubdivideBezier(polyra::vcVector2(X1, Y1), polyra::vcVector2(X2, Y2), polyra::vcVector2(X3, Y3),
                    polyra::vcVector2(X4, Y4), 0);
}

// ---- shapes ----

void TGenericOutput::PrnLine(double X1, double Y1, double X2, double Y2)
{
    PrnPolylineBegin(false);
    PrnPolyPoint(X1, Y1);
    PrnPolyPoint(X2, Y2);
    PrnPolylineEnd(0);
}

void TGenericOutput::PrnLine3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2)
{
    PrnPolyline3DBegin(false);
    PrnPolyPoint3D(X1, Y1, Z1);
    PrnPolyPoint3D(X2, Y2, Z2);
    PrnPolyline3DEnd();
}

void TGenericOutput::PrnRectangle(double X1, double Y1, double X2, double Y2, bool Filled)
{
    PrnQuad(X1, Y1, X2, Y1, X2, Y2, X1, Y2, Filled);
}

void TGenericOutput::PrnTriangle(double X1, double Y1, double X2, double Y2, double X3, double Y3, bool Filled)
{
    if (Filled) {
        PrnPolygonBegin();
    } else {
        PrnPolylineBegin(false);
    }
    PrnPolyPoint(X1, Y1);
    PrnPolyPoint(X2, Y2);
    PrnPolyPoint(X3, Y3);
    if (Filled) {
        PrnPolygonEnd();
    } else {
        PrnPolyPoint(X1, Y1);
        PrnPolylineEnd(0);
    }
}

void TGenericOutput::PrnQuad(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                             bool Filled)
{
    if (Filled)
        PrnPolygonBegin();
    else
        PrnPolylineBegin(false);
    PrnPolyPoint(X1, Y1);
    PrnPolyPoint(X2, Y2);
    PrnPolyPoint(X3, Y3);
    PrnPolyPoint(X4, Y4);
    if (Filled) {
        PrnPolygonEnd();
    } else {
        PrnPolyPoint(X1, Y1);
        PrnPolylineEnd(0);
    }
}

// ---- line types ----

void TGenericOutput::DrawWithLinePattern(const TPrnPoint* Points, int32_t Count)
{
    const polyra::vcTLinePattern* lp = LinePattern;
    if (lp && lp->Composite && lp->Axis == 0)
        return;
    const int32_t segments = lp ? std::min<int32_t>(lp->SegmentCount, static_cast<int32_t>(lp->Segment.size())) : 0;
    const double scale = curLineTypeScale;
    const double cycle = lp ? std::fabs(lp->SegmentLength * scale) : 0;
    if (!lp || !lp->Composite || lp->Axis == 1 || Count < 2 || segments <= 0 || !(cycle > 0) ||
        !std::isfinite(cycle)) {
        // Continuous, also for patterns whose walk would not advance.
        DriverPolyline(Points, Count);
        return;
    }
    // The cumulative lengths, then the runs.
    std::vector<double>& L = lpVertexLength;
    L.resize(static_cast<size_t>(Count) + 1);
    L[0] = 0;
    for (int32_t i = 1; i < Count; ++i)
        L[static_cast<size_t>(i)] =
            L[static_cast<size_t>(i - 1)] + Length(Points[i].X - Points[i - 1].X, Points[i].Y - Points[i - 1].Y);
    L[static_cast<size_t>(Count)] = std::numeric_limits<double>::max();
    const double T = L[static_cast<size_t>(Count - 1)];
    if (!std::isfinite(T) || T / cycle > static_cast<double>(MaxLinePatternSteps)) {
        DriverPolyline(Points, Count);
        return;
    }
    auto at = [&](int32_t j, double q, TPrnPoint& out) {
        const double len = L[static_cast<size_t>(j + 1)] - L[static_cast<size_t>(j)];
        const double f = len > 0 ? (q - L[static_cast<size_t>(j)]) / len : 0;
        out.X = Points[j].X + f * (Points[j + 1].X - Points[j].X);
        out.Y = Points[j].Y + f * (Points[j + 1].Y - Points[j].Y);
    };
    int32_t c = 0, j = 0;
    double p = 0;
    TPrnPoint start = Points[0];
    std::vector<TPrnPoint>& run = FRun;
    while (p < T) {
        run.clear();
        run.push_back(start);
        double last = p;
        double e = std::fabs(lp->Segment[static_cast<size_t>(c)]) * scale;
        c = (c + 1) % segments;
        if (p + e > T)
            e = T - p;
        while (j < Count - 2 && L[static_cast<size_t>(j + 1)] < p + e) {
            ++j;
            run.push_back(Points[j]);
            last = L[static_cast<size_t>(j)];
        }
        if (p + e - last > 0.0001) {
            TPrnPoint q;
            at(j, p + e, q);
            run.push_back(q);
        }
        for (size_t k = 1; k < run.size(); ++k)
            DriverLine(run[k - 1].X, run[k - 1].Y, run[k].X, run[k].Y);
        const double gap = std::fabs(lp->Segment[static_cast<size_t>(c)]) * scale;
        c = (c + 1) % segments;
        p = p + e + gap;
        if (p >= T)
            break;
        while (j < Count - 2 && L[static_cast<size_t>(j + 1)] <= p)
            ++j;
        at(j, p, start);
    }
}

void TGenericOutput::DrawLineTypeShapes(const TPrnPoint* Points, int32_t Count)
{
    const polyra::vcTLinePattern* lp = LinePattern;
    if (!lp || Count < 2)
        return;
    const int32_t shapes = std::min<int32_t>(
        lp->Count, static_cast<int32_t>(std::min({lp->Shape.size(), lp->X.size(), lp->Y.size(), lp->Angle.size(),
                                                  lp->Scale.size(), lp->Step.size()})));
    if (shapes <= 0)
        return;
    const double scale = curLineTypeScale;
    const double cycle = scale * (lp->Step[0] != 0 ? lp->Step[0] : lp->SegmentLength);
    // A cycle that does not advance along the line would never end.
    if (!(cycle > 0) || !std::isfinite(cycle))
        return;
    double total = 0;
    for (int32_t i = 1; i < Count; ++i)
        total += Length(Points[i].X - Points[i - 1].X, Points[i].Y - Points[i - 1].Y);
    if (!std::isfinite(total) || total / cycle * shapes > static_cast<double>(MaxLinePatternSteps))
        return;
    int32_t k = 0;
    double d = 0;
    // Shape offsets far behind the cycle would keep the walk on one segment.
    int64_t steps = 0;
    for (int32_t i = 1; i < Count && steps <= MaxLinePatternSteps; ++i) {
        const double ax = Points[i - 1].X, ay = Points[i - 1].Y;
        const double dx = Points[i].X - ax, dy = Points[i].Y - ay;
        const double len = Length(dx, dy);
        double t = std::atan2(dy, dx);
        if (t < 0)
            t += 2 * M_PI;
        const double ct = std::cos(t), st = std::sin(t);
        double o;
        while ((o = scale * lp->X[static_cast<size_t>(k)] + d) <= len && ++steps <= MaxLinePatternSteps) {
            double q = scale * lp->Y[static_cast<size_t>(k)];
            if (curLineTypeInvert)
                q = -q;
            if (const polyra::vcTShape* shape = lp->Shape[static_cast<size_t>(k)])
                DrawLineTypeShape(*shape, ax + o * ct - q * st, ay + o * st + q * ct,
                                  t + lp->Angle[static_cast<size_t>(k)], scale * lp->Scale[static_cast<size_t>(k)]);
            k = (k + 1) % shapes;
            if (k == 0)
                d += cycle;
        }
        d -= len;
    }
}

void TGenericOutput::DrawLineTypeShape(const polyra::vcTShape& Shape, double x, double y, double angle, double scale)
{
    double a = angle + Shape.Angle;
    if (curLineTypeInvert)
        a += M_PI;
    const double ox = x + Shape.X, oy = y + Shape.Y, f = scale * Shape.Scale;
    const double ca = std::cos(a), sa = std::sin(a);
    auto mx = [&](double u, double v) { return ox + f * (u * ca - v * sa); };
    auto my = [&](double u, double v) { return oy + f * (u * sa + v * ca); };
    auto line = [&](double u1, double v1, double u2, double v2) {
        DriverLine(mx(u1, v1), my(u1, v1), mx(u2, v2), my(u2, v2));
    };
    const int32_t count = std::min<int32_t>(Shape.Count, static_cast<int32_t>(Shape.Code.size()));
    for (int32_t i = 0; i < count; ++i) {
        auto A = [&](int n) {
            const auto& v = Shape.Arg[static_cast<size_t>(n - 1)];
            return static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0.0;
        };
        switch (Shape.Code[static_cast<size_t>(i)]) {
        case 0: DriverPoint(mx(A(1), A(2)), my(A(1), A(2))); break;
        case 1: line(A(1), A(2), A(3), A(4)); break;
        case 2:
        case 7:
            line(A(1), A(2), A(3), A(2));
            line(A(3), A(2), A(3), A(4));
            line(A(3), A(4), A(1), A(4));
            line(A(1), A(4), A(1), A(2));
            break;
        case 3:
        case 8:
            line(A(1), A(2), A(3), A(4));
            line(A(3), A(4), A(5), A(6));
            line(A(5), A(6), A(1), A(2));
            break;
        case 4:
        case 9:
            line(A(1), A(2), A(3), A(4));
            line(A(3), A(4), A(5), A(6));
            line(A(5), A(6), A(7), A(8));
            line(A(7), A(8), A(1), A(2));
            break;
        case 5:
        case 10:
            DriverEllipseArc(mx(A(1), A(2)), my(A(1), A(2)), f * A(3), f * A(3), 0, 0, 2 * M_PI);
            break;
        case 6:
        case 11:
            DriverEllipseArc(mx(A(1), A(2)), my(A(1), A(2)), f * A(3), f * A(4), a, 0, 2 * M_PI);
            break;
        default: break;
        }
    }
}

// ---- grid and rulers ----

namespace {

// The coordinates of a grid range: from floor((c - a) / step) x step up to
// c + a + step, the first value also when the range is empty; nothing for
// steps that would not advance or ranges of more than MaxGridLines values.
std::vector<double> GridRange(double c, double a, double step)
{
    std::vector<double> values;
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(c) || !std::isfinite(a))
        return values;
    const double first = std::floor((c - a) / step) * step, last = c + a + step;
    const double n = std::floor((last - first) / step) + 1;
    if (!(n <= static_cast<double>(MaxGridLines)))
        return values;
    values.push_back(first);
    for (int64_t i = 1;; ++i) {
        const double v = first + static_cast<double>(i) * step;
        if (v > last || i >= MaxGridLines)
            break;
        values.push_back(v);
    }
    return values;
}


// The crossing of two segments, the parameters within a tolerance of 1e-5.
bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       double& x, double& y)
{
    const double d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    if (std::fabs(d) < 1e-12)
        return false;
    const double t = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
    const double u = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
    constexpr double tol = 1e-5;
    if (t < -tol || t > 1 + tol || u < -tol || u > 1 + tol)
        return false;
    x = x1 + t * (x2 - x1);
    y = y1 + t * (y2 - y1);
    return true;
}

}  // namespace

std::string GridNodeLabel(const char* prefix, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%0.2f", prefix, v);
    std::string s(buf);
    if (s.size() >= 3 && s.compare(s.size() - 3, 3, ".00") == 0)
        s.resize(s.size() - 3);
    return s;
}

void GridCrossArms(const GridInfoRec& aGrid, double ScaleX, double ScaleY, double& ax, double& ay)
{
    ax = ay = 1;
    if (aGrid.CrossUnit == 0) {
        ax = aGrid.CrossLen / 200 * ScaleX;
        ay = aGrid.CrossLen / 200 * ScaleY;
    } else if (aGrid.CrossUnit == 1) {
        ax = ay = aGrid.CrossLen / 2;
    }
}

void TGenericOutput::PrnGrid(const GridInfoRec& aGrid)
{
    if (aGrid.GridType != 1 && aGrid.GridType != 2)
        return;
    const double a = std::sqrt(PageWidth * PageWidth + PageHeight * PageHeight) / 2;
    const std::vector<double> xs = GridRange(Xc, a, aGrid.GridStep), ys = GridRange(Yc, a, aGrid.GridStep);
    if (xs.empty() || ys.empty())
        return;
    PrnSetPen(aGrid.CrossColor, 10, 1, 1, false);
    if (aGrid.GridType == 1) {
        for (double x : xs)
            PrnLine(x, Yc - a, x, Yc + a);
        for (double y : ys)
            PrnLine(Xc - a, y, Xc + a, y);
        return;
    }
    double hx = 1, hy = 1;
    GridCrossArms(aGrid, ScaleX, ScaleY, hx, hy);
    if (static_cast<double>(xs.size()) * static_cast<double>(ys.size()) > static_cast<double>(MaxLinePatternSteps))
        return;
    for (double y : ys) {
        for (double x : xs) {
            PrnLine(x - hx, y, x + hx, y);
            PrnLine(x, y - hy, x, y + hy);
            if (aGrid.CrossLabel) {
                PrnString(GridNodeLabel("X=", x), polyra::vcalMiddleLeft, aGrid.CrossFont, polyra::vcTFontStyles{},
                          aGrid.CrossLabelColor, aGrid.CrossFontSize, 90, x - 0.001 * ScaleX, y + 0.001 * ScaleY, 0);
                PrnString(GridNodeLabel("Y=", y), polyra::vcalBottomLeft, aGrid.CrossFont, polyra::vcTFontStyles{},
                          aGrid.CrossLabelColor, aGrid.CrossFontSize, 0, x + 0.001 * ScaleX, y + 0.001 * ScaleY, 0);
            }
        }
    }
}

void TGenericOutput::PrnRulers(const GridInfoRec& aGrid)
{
    if (!aGrid.Rulers || ScaleX == 0 || ScaleY == 0)
        return;
    const double ux = cosStrofi, uy = -sinStrofi, vx = sinStrofi, vy = cosStrofi;
    const double W = (PageWidth + 2 * xRuler) / 2, H = (PageHeight + 2 * yRuler) / 2;
    const polyra::vcTVector2 O[4] = {polyra::vcVector2(Xc - W * ux - H * vx, Yc - W * uy - H * vy),
                                     polyra::vcVector2(Xc + W * ux - H * vx, Yc + W * uy - H * vy),
                                     polyra::vcVector2(Xc + W * ux + H * vx, Yc + W * uy + H * vy),
                                     polyra::vcVector2(Xc - W * ux + H * vx, Yc - W * uy + H * vy)};
    const TPageCorner* P = PageCorners;
    PrnSetPen(0xFFFFFE, 10, 1, 1, false);
    PrnSetBrush(0xFFFFFE, &SolidPolygonPattern());
    for (int i = 0; i < 4; ++i) {
        const int n = (i + 1) % 4;
        PrnPolygonBegin();
        PrnPolyPoint(O[i].X, O[i].Y);
        PrnPolyPoint(O[n].X, O[n].Y);
        PrnPolyPoint(P[n].X, P[n].Y);
        PrnPolyPoint(P[i].X, P[i].Y);
        PrnPolygonEnd();
    }
    PrnSetPen(aGrid.CrossColor, 10, 1, 1, false);
    PrnPolylineBegin(false);
    for (int i = 0; i <= 4; ++i)
        PrnPolyPoint(P[i % 4].X, P[i % 4].Y);
    PrnPolylineEnd(0);
    if (aGrid.GridType != 1 && aGrid.GridType != 2)
        return;
    const double a = std::sqrt(PageWidth * PageWidth + PageHeight * PageHeight) / 2;
    const std::vector<double> xs = GridRange(Xc, a, aGrid.GridStep), ys = GridRange(Yc, a, aGrid.GridStep);
    // One edge: its two corners, the outward direction, the tick length, the
    // label's alignment and angle.
    struct TEdge {
        int From, To;
        double Ox, Oy, Tick;
        polyra::vcTRectAlignment Align;
        double Angle;
    };
    const TEdge bottom{0, 1, -vx, -vy, 0.001 * ScaleY, polyra::vcalTopMiddle, -Strofi};
    const TEdge top{3, 2, vx, vy, 0.001 * ScaleY, polyra::vcalBottomMiddle, -Strofi};
    const TEdge left{0, 3, -ux, -uy, 0.001 * ScaleX, polyra::vcalBottomMiddle, 90 - Strofi};
    const TEdge right{1, 2, ux, uy, 0.001 * ScaleX, polyra::vcalTopMiddle, 90 - Strofi};
    // The lines of one family (vertical: x values) against two opposite
    // edges; whether any crossed.
    auto mark = [&](const std::vector<double>& values, bool vertical, const TEdge& e1, const TEdge& e2) {
        bool found = false;
        const std::string& suffix = vertical ? aGrid.CrossLabelX : aGrid.CrossLabelY;
        for (double v : values) {
            const double x1 = vertical ? v : Xc - a, y1 = vertical ? Yc - a : v;
            const double x2 = vertical ? v : Xc + a, y2 = vertical ? Yc + a : v;
            for (const TEdge* e : {&e1, &e2}) {
                double qx, qy;
                if (!IntersectSegments(x1, y1, x2, y2, P[e->From].X, P[e->From].Y, P[e->To].X, P[e->To].Y, qx, qy))
                    continue;
                found = true;
                const double tx = qx + e->Ox * e->Tick, ty = qy + e->Oy * e->Tick;
                PrnSetPen(aGrid.CrossColor, 10, 1, 1, false);
                PrnLine(qx, qy, tx, ty);
                PrnString(PatNumberText(v) + suffix, e->Align, aGrid.RulerFont, polyra::vcTFontStyles{},
                          aGrid.RulerColor, aGrid.RulerFontSize, e->Angle, tx, ty, 0);
            }
        }
        return found;
    };
    if (mark(xs, true, bottom, top))
        mark(ys, false, left, right);
    else if (mark(ys, false, bottom, top))
        mark(xs, true, left, right);
}

}  // namespace vialtro
