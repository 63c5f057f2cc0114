// Printing a PI flag and the start and end flags of its vertical curve on
// a print page, in the print job's style of code 1 and code 5.
#include "core/real_point.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "graphics/generic_output.h"
#include "graphics/polygon_pattern_library.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "profile/model/poly_line.h"

#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {

std::string Format(const char* format, double v, int decs = -1)
{
    char buffer[64];
    if (decs >= 0)
        std::snprintf(buffer, sizeof buffer, format, decs, v);
    else
        std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

void Style(TGenericOutput& prn, const TLineHeader& s)
{
    prn.SetLayer(s.Layer);
    prn.PrnSetPen(s.Color, s.LWidth, s.LType, 1.0, false);
    prn.PrnSetBrush(s.Color, &NonePolygonPattern());
}

void Text(TGenericOutput& prn, const TLineHeader& s, const std::string& text, polyra::vcTRectAlignment align,
          double angle, double x, double y)
{
    prn.PrnString(text, align, s.AxisFont, polyra::vcTFontStyles{}, s.Color, s.AxisFontSize, angle, x, y, 0);
}

double Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

void TPIFlag::Print(double k1, double k2, TGenericOutput& Prn)
{
    const TLsePolyPI* pi = PI();
    TPolyLine* line = Line();
    const TLse* lse = Lse();
    if (!pi || !line || !lse || pi->isInterpolation || !isPrintable)
        return;
    const TLineHeader* style = lse->Printing.DefPrints.ByCode(1);
    if (!style)
        return;
    const double s = lse->Printing.PrintScaleX;
    const double h = 0.0005 * s;
    const double R = lse->FlagR * s, LR = lse->FlagLRLen * s, Top = lse->FlagTopLen * s;
    const double ratio = lse->Printing.PRatio;
    const double fx = x();
    const double Y0 = (y() + Dy()) * ratio;
    const double Yp = (pi->y + Dy()) * ratio;
    const bool narrow = lse->Printing.NarrowFlags;
    Style(Prn, *style);
    Prn.PrnCircleArc(fx, Y0, R, 0, 359, false, 0);
    if (narrow) {
        Text(Prn, *style, Format("%0.2f", pi->y), polyra::vcalCenter, 0, fx, Y0);
    } else {
        Prn.PrnLine(fx - R, Y0, fx + R, Y0);
        Text(Prn, *style, Format("H = %0.2f", pi->y), polyra::vcalBottomMiddle, 0, fx, Y0 + h);
        Text(Prn, *style, TranslateText("Χ.Θ.") + " = " + ChainageText(pi->xs()), polyra::vcalTopMiddle, 0, fx,
             Y0 - h);
    }
    if (Y0 - R > Yp)
        Prn.PrnLine(fx, Y0 - R, pi->x, Yp);
    else if (Yp > Y0 + R)
        Prn.PrnLine(fx, Y0 + R, pi->x, Yp);
    double yC = 0;
    line->Curve.YatX(pi->x, yC);
    Text(Prn, *style, ChainageText(pi->xs()), polyra::vcalBottomLeft, 90, fx - h, Yp);
    Text(Prn, *style, Format("H = %0.2f", yC), polyra::vcalTopLeft, 90, fx + h, Yp);
    if (!narrow) {
        const auto arm = [&](double k, double side) {
            const double dy = Sign(k) * 0.001 * s * side;
            const double x0 = fx + side * R, x1 = fx + side * (R + LR);
            const double y1 = Y0 + dy;
            Prn.PrnLine(x0, Y0, x1, y1);
            const double angle = k == 0 ? 0 : NormalizeAngle360(AngleOfVector(LR, Sign(k) * 0.001 * s));
            Text(Prn, *style, Format("%.*f", std::abs(k), style->AxisDecs), polyra::vcalBottomMiddle, angle,
                 (x0 + x1) / 2, (Y0 + y1) / 2 + h);
        };
        if (k1 != Undefined)
            arm(k1, -1);
        if (k2 != Undefined)
            arm(k2, 1);
    }
    const double E = narrow ? 3 * R : R;
    Prn.PrnPolylineBegin(false);
    Prn.PrnPolyPoint(fx, Y0 + R);
    Prn.PrnPolyPoint(fx, Y0 + R + Top * 12 / 14);
    Prn.PrnPolyPoint(fx + E, Y0 + R + Top * 12 / 14);
    Prn.PrnPolyPoint(fx, Y0 + R + Top * 10 / 14);
    Prn.PrnPolylineEnd(0);
    Prn.PrnSetBrush(style->Color, &SolidPolygonPattern());
    Prn.PrnTriangle(fx, Y0 + R + Top, fx + E, Y0 + R + Top * 12 / 14, fx, Y0 + R + Top * 12 / 14, true);
    Prn.PrnSetBrush(style->Color, &NonePolygonPattern());
    if (pi->Radius() > 0) {
        const double tx = fx + h;
        Text(Prn, *style, Format("R = %.2f", pi->Radius()), polyra::vcalMiddleLeft, 0, tx, Y0 + R + Top * 7 / 14);
        Text(Prn, *style, Format("T = %.2f", pi->T), polyra::vcalMiddleLeft, 0, tx, Y0 + R + Top * 5 / 14);
        Text(Prn, *style, TranslateText("δ#LSE#") + " = " + Format("%.2f", pi->d), polyra::vcalMiddleLeft, 0, tx,
             Y0 + R + Top * 3 / 14);
    }
}

void TPIFlag::PrintTFlags(double StartX, double StopX, TGenericOutput& Prn)
{
    const TLsePolyPI* pi = PI();
    const TPolyLine* line = Line();
    const TLse* lse = Lse();
    if (!pi || !line || !lse || pi->isInterpolation || !isPrintable || !(pi->Radius() > 0))
        return;
    const TLineHeader* style = lse->Printing.DefPrints.ByCode(5);
    if (!style || !style->Visible)
        return;
    const double s = lse->Printing.PrintScaleX;
    const double a = 0.003 * s, c = 0.003 * s, h = 0.0005 * s;
    const double e = lse->TFlagLen * s + c;
    const double ratio = lse->Printing.PRatio;
    const bool start = pi->_ArcE1X >= StartX - a && pi->_ArcE1X <= StopX;
    const bool end = pi->_ArcE2X >= StartX - a && pi->_ArcE2X <= StopX;
    if (!start && !end)
        return;
    Style(Prn, *style);
    const double beside = (style->AxisFontSize / 100 + 0.0015) * s;
    const auto flag = [&](double K, double elevation, double dir, polyra::vcTRectAlignment align) {
        const double dyAt = line->SectionDy(K, false);
        const double Y = (elevation + (dyAt == Undefined ? 0 : dyAt)) * ratio;
        Prn.PrnPolylineBegin(false);
        Prn.PrnPolyPoint(K, Y);
        Prn.PrnPolyPoint(K, Y + e);
        Prn.PrnPolyPoint(K + dir * a, Y + e - c / 2);
        Prn.PrnPolyPoint(K, Y + e - c);
        Prn.PrnPolylineEnd(0);
        if (lse->Printing.NarrowFlags)
            return;
        const double ty = Y + e - c - h;
        Text(Prn, *style, ChainageText(K + lse->StartKilometer()), align, 90, K + dir * h, ty);
        Text(Prn, *style, Format("H = %0.*f", elevation, style->AxisDecs), align, 90, K + dir * beside, ty);
    };
    if (start)
        flag(pi->_ArcE1X, pi->_ArcE1Y, 1, polyra::vcalTopRight);
    if (end)
        flag(pi->_ArcE2X, pi->_ArcE2Y, -1, polyra::vcalBottomRight);
}

}  // namespace vialtro
