// Printing a PI flag and the start and end flags of its vertical curve on
// a print page, in the print job's style of code 1 and code 5.
#include "core/real_point.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "graphics/generic_output.h"
#include "graphics/measure_text.h"
#include "graphics/polygon_pattern_library.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "profile/model/poly_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {

// A decs of 0 or more is passed as the precision ahead of v, so the format must hold a "*" exactly
// when decs is given: "%.*f" with 0.0253 and 3 gives "0.025". Text past 63 characters is cut off.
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
    // These settings stay on the printer for all that follows; the empty brush keeps the circle
    // and the pennant outline unfilled.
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

// The length of a printed text and the height of its line, in world units
// at the scale s: a size of 1 cm of paper prints an em 96/72 cm high.
double PrintedLength(const TLineHeader& st, const std::string& t, double s)
{
    double w = 0, h = 0;
    // The text is measured at the fixed scale 100 and the width then brought to s in proportion,
    // so s = 1 gives metres of paper.
    MeasureText(t, st.AxisFont, polyra::vcTFontStyles{}, st.AxisFontSize, 100, w, h);
    return w * s / 100;
}

// A size of 0.2 at s = 100 gives 0.2 * 100 / 100 * 96 / 72 = 0.267 world units.
double PrintedLine(const TLineHeader& st, double s) { return st.AxisFontSize * s / 100 * 96 / 72; }

// The PI's chainage and the grade line's height there, written upright
// under its flag.
std::pair<std::string, std::string> UprightTexts(const TLsePolyPI& pi, TPolyLine& line)
{
    double yC = 0;
    line.Curve.YatX(pi.x, yC);
    return {ChainageText(pi.xs()), Format("H = %0.2f", yC)};
}

}  // namespace

double TPIFlag::PrintedHeight() const
{
    const TLsePolyPI* pi = PI();
    TPolyLine* line = Line();
    const TLse* lse = Lse();
    const TLineHeader* style = lse ? lse->Printing.DefPrints.ByCode(1) : nullptr;
    if (!pi || !line || !style)
        return 0;
    // The scale 1 makes the lengths paper metres. The sum below repeats the stack that Print
    // builds upwards from the foot: the longer text, a gap of half a millimetre, the circle and
    // the pennant. Texts of 0.020, FlagR 0.006 and FlagTopLen 0.014 give 0.0465. A change to
    // Print's stack has to be made here too.
    const auto [chainage, height] = UprightTexts(*pi, *line);
    const double len = std::max(PrintedLength(*style, chainage, 1), PrintedLength(*style, height, 1));
    return len + 0.0005 + 2 * lse->FlagR + lse->FlagTopLen;
}

double TPIFlag::PrintedTFlagHeight() const
{
    const TLse* lse = Lse();
    // The 0.003 is the pennant's depth, the same as c in PrintTFlags, so the mast below the
    // pennant keeps the length TFlagLen.
    return lse ? lse->TFlagLen + 0.003 : 0;
}

void TPIFlag::Grades(double& k1, double& k2) const
{
    // Both start undefined, so the first PI keeps no k1, the last no k2, and a flag without a PI
    // or line neither.
    k1 = k2 = Undefined;
    const TLsePolyPI* pi = PI();
    const TPolyLine* line = Line();
    if (!pi || !line)
        return;
    // The grade from a to b; 100000 for a vertical step.
    const auto grade = [](const TLsePolyPI& a, const TLsePolyPI& b) {
        return b.x == a.x ? 100000.0 : (b.y - a.y) / (b.x - a.x);
    };
    const int64_t n = line->PIList.Count();
    for (int64_t k = 0; k < n; ++k)
        if (line->PIList.GetItem(k) == pi) {
            // For PIs at (0, 10), (100, 12) and (200, 11) the middle one gets k1 = 0.02 and k2 =
            // -0.01.
            if (k > 0)
                k1 = grade(*line->PIList.GetItem(k - 1), *pi);
            if (k + 1 < n)
                k2 = grade(*pi, *line->PIList.GetItem(k + 1));
        }
}

double TPIFlag::PrintedX(double k1, double k2, const TFlagRoom& Room, double& TextsFrom, double& TextsTo) const
{
    const TLsePolyPI* pi = PI();
    const TLse* lse = Lse();
    const TLineHeader* style = lse ? lse->Printing.DefPrints.ByCode(1) : nullptr;
    TextsFrom = TextsTo = x();
    if (!pi || !style)
        return x();
    const double s = lse->Printing.PrintScaleX;
    const double h = 0.0005 * s;
    const double R = lse->FlagR * s, LR = lse->FlagLRLen * s;
    const bool narrow = lse->Printing.NarrowFlags;
    const double E = narrow ? 3 * R : R;
    const auto grade = [&](double k) { return Format("%.*f", std::abs(k), style->AxisDecs); };
    // The flag's reach to either side of its centre: the circle, the
    // upright texts, the arms with their grades, the pennant and the
    // curve's figures beside the pennant's mast.
    const double em = PrintedLine(*style, s);
    // These reaches have to match what Print draws, or a flag moved by them could still cross the
    // page's edge. The pennant points to the right, so E counts on that side alone.
    double left = std::max(R, h + em), right = std::max({R, E, h + em});
    if (!narrow) {
        // The grade is centred on its arm, so half of its length counts from the arm's middle: an
        // arm of 10 with a text of 16 reaches R + max(10, 5 + 8) = R + 13.
        if (k1 != Undefined)
            left = std::max(left, R + std::max(LR, LR / 2 + PrintedLength(*style, grade(k1), s) / 2));
        if (k2 != Undefined)
            right = std::max(right, R + std::max(LR, LR / 2 + PrintedLength(*style, grade(k2), s) / 2));
    }
    if (pi->Radius() > 0)
        for (const std::string& t : {Format("R = %.2f", pi->Radius()), Format("T = %.2f", pi->T),
                                     TranslateText("δ#LSE#") + " = " + Format("%.2f", pi->d)})
            right = std::max(right, h + PrintedLength(*style, t, s));
    // With Room from 0 to 100, a margin of 5 and reaches of 10 and 20, the centre may stand from
    // 15 to 75, and a flag at 90 moves to 75. When the page is too narrow lo passes hi, which
    // std::clamp does not allow; the middle is taken then and the flag oversteps both margins
    // equally.
    const double lo = Room.Left + Room.Margin + left, hi = Room.Right - Room.Margin - right;
    const double fx = lo <= hi ? std::clamp(x(), lo, hi) : (lo + hi) / 2;
    TextsFrom = fx - h - em;
    TextsTo = fx + h + em;
    return fx;
}

void TPIFlag::Print(double k1, double k2, TGenericOutput& Prn, const TFlagRoom& Room)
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
    const bool narrow = lse->Printing.NarrowFlags;
    const double E = narrow ? 3 * R : R;
    const auto grade = [&](double k) { return Format("%.*f", std::abs(k), style->AxisDecs); };
    const std::string radius = Format("R = %.2f", pi->Radius()), tangent = Format("T = %.2f", pi->T),
                      delta = TranslateText("δ#LSE#") + " = " + Format("%.2f", pi->d);
    const auto [chainage, height] = UprightTexts(*pi, *line);
    double textsFrom = 0, textsTo = 0;
    const double fx = PrintedX(k1, k2, Room, textsFrom, textsTo);
    // The upright texts stand on the PI, or over what the page writes over
    // the grade line when the PI lies lower; the circle over them.
    double yC = 0;
    line->Curve.YatX(pi->x, yC);
    // Heights are multiplied by PRatio, while the flag's own sizes use s both ways, so the
    // circle's radius needs no ratio.
    const double Yp = (pi->y + Dy()) * ratio;
    double foot = std::max(Yp, (yC + Dy()) * ratio + Room.OverGrade);
    // The foot is raised only when the texts begin before ClearTo; the default of -1e300 leaves it
    // where it is.
    if (textsFrom < Room.ClearTo)
        foot = std::max(foot, Room.ClearTop + Room.OverGrade);
    const double len = std::max(PrintedLength(*style, chainage, s), PrintedLength(*style, height, s));
    // The page's top has the last word. With foot 10, len 4, h 0.1 and R 1 the centre stands at
    // 15.1 or higher, but a limit of 14 under the top brings it down to 14. A _dy still undefined
    // gives a very low own height, so the foot decides.
    const double Y0 =
        std::min(std::max((y() + Dy()) * ratio, foot + len + h + R), Room.Top - Room.Margin - R - Top);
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
    // The stem runs down between the upright texts, then to the PI.
    if (Y0 - R > Yp) {
        if (foot > Yp && foot < Y0 - R)
            Prn.PrnLine(fx, Y0 - R, fx, foot);
        Prn.PrnLine(fx, std::min(foot, Y0 - R), pi->x, Yp);
    } else if (Yp > Y0 + R) {
        Prn.PrnLine(fx, Y0 + R, pi->x, Yp);
    }
    Text(Prn, *style, chainage, polyra::vcalBottomLeft, 90, fx - h, foot);
    Text(Prn, *style, height, polyra::vcalTopLeft, 90, fx + h, foot);
    if (!narrow) {
        const auto arm = [&](double k, double side) {
            // The arm shows only the direction of the grade: its outer end is one millimetre of
            // paper off level whatever k is. On the left side -1 turns the shift round, so a
            // rising k1 puts the outer end below the centre and the arm climbs towards the circle.
            const double dy = Sign(k) * 0.001 * s * side;
            const double x0 = fx + side * R, x1 = fx + side * (R + LR);
            const double y1 = Y0 + dy;
            Prn.PrnLine(x0, Y0, x1, y1);
            const double angle = k == 0 ? 0 : NormalizeAngle360(AngleOfVector(LR, Sign(k) * 0.001 * s));
            Text(Prn, *style, grade(k), polyra::vcalBottomMiddle, angle, (x0 + x1) / 2, (Y0 + y1) / 2 + h);
        };
        if (k1 != Undefined)
            arm(k1, -1);
        if (k2 != Undefined)
            arm(k2, 1);
    }
    // With Top = 14 the outline climbs to 12 above the circle, goes out to the tip and returns to
    // the mast at 10. The triangle from 12 to 14 is filled in below, and the curve's figures stand
    // at 7, 5 and 3, under the pennant.
    Prn.PrnPolylineBegin(false);
    Prn.PrnPolyPoint(fx, Y0 + R);
    Prn.PrnPolyPoint(fx, Y0 + R + Top * 12 / 14);
    Prn.PrnPolyPoint(fx + E, Y0 + R + Top * 12 / 14);
    Prn.PrnPolyPoint(fx, Y0 + R + Top * 10 / 14);
    Prn.PrnPolylineEnd(0);
    // The solid brush is for the triangle alone and is taken off right after it, so later shapes
    // stay unfilled.
    Prn.PrnSetBrush(style->Color, &SolidPolygonPattern());
    Prn.PrnTriangle(fx, Y0 + R + Top, fx + E, Y0 + R + Top * 12 / 14, fx, Y0 + R + Top * 12 / 14, true);
    Prn.PrnSetBrush(style->Color, &NonePolygonPattern());
    if (pi->Radius() > 0) {
        const double tx = fx + h;
        Text(Prn, *style, radius, polyra::vcalMiddleLeft, 0, tx, Y0 + R + Top * 7 / 14);
        Text(Prn, *style, tangent, polyra::vcalMiddleLeft, 0, tx, Y0 + R + Top * 5 / 14);
        Text(Prn, *style, delta, polyra::vcalMiddleLeft, 0, tx, Y0 + R + Top * 3 / 14);
    }
}

void TPIFlag::PrintTFlags(double StartX, double StopX, TGenericOutput& Prn, const TFlagRoom& Room)
{
    const TLsePolyPI* pi = PI();
    const TPolyLine* line = Line();
    const TLse* lse = Lse();
    if (!pi || !line || !lse || pi->isInterpolation || !isPrintable || !(pi->Radius() > 0) || !(pi->T > 0))
        return;
    const TLineHeader* style = lse->Printing.DefPrints.ByCode(5);
    if (!style || !style->Visible)
        return;
    const double s = lse->Printing.PrintScaleX;
    const double a = 0.003 * s, c = 0.003 * s, h = 0.0005 * s;
    const double e = PrintedTFlagHeight() * s;
    const double ratio = lse->Printing.PRatio;
    // Each end is tested by itself, since a curve may start on one page and end on the next.
    const bool start = pi->_ArcE1X >= StartX && pi->_ArcE1X <= StopX;
    const bool end = pi->_ArcE2X >= StartX && pi->_ArcE2X <= StopX;
    if (!start && !end)
        return;
    Style(Prn, *style);
    const bool narrow = lse->Printing.NarrowFlags;
    const double beside = (style->AxisFontSize / 100 + 0.0015) * s;
    // The reach covers both columns of text: beside is where the second one starts and the line
    // height is its width. Narrow flags print no texts, so only the pennant counts.
    const double reach = narrow ? a : beside + PrintedLine(*style, s);
    // The start flag points ahead, the end flag back, the texts on the
    // pennant's side, reading up from the curve.
    const auto flag = [&](double K, double elevation, double dir) {
        if (K + dir * reach > Room.Right - Room.Margin || K + dir * reach < Room.Left + Room.Margin)
            dir = -dir;
        // The offset is taken at the curve end's own station, not at the PI's, and counts as zero
        // where it is undefined.
        const double dyAt = line->SectionDy(K, false);
        const double Y = (elevation + (dyAt == Undefined ? 0 : dyAt)) * ratio;
        // A flag that hangs is the same shape mirrored through up, so each height below is taken
        // from Y times up.
        const double up = Y + e > Room.Top - Room.Margin ? -1 : 1;
        Prn.PrnPolylineBegin(false);
        Prn.PrnPolyPoint(K, Y);
        Prn.PrnPolyPoint(K, Y + up * e);
        Prn.PrnPolyPoint(K + dir * a, Y + up * (e - c / 2));
        Prn.PrnPolyPoint(K, Y + up * (e - c));
        Prn.PrnPolylineEnd(0);
        if (narrow)
            return;
        const double ty = Y + up * (e - c - h);
        // The texts read upwards, so over the curve they are aligned right and end just short of
        // the pennant, while under it they are aligned left and start there. Top or bottom
        // alignment keeps their body on the side dir points to.
        const polyra::vcTRectAlignment align = up > 0 ? (dir > 0 ? polyra::vcalTopRight : polyra::vcalBottomRight)
                                                      : (dir > 0 ? polyra::vcalTopLeft : polyra::vcalBottomLeft);
        Text(Prn, *style, ChainageText(K + lse->StartKilometer()), align, 90, K + dir * h, ty);
        // The printed height is the elevation itself, without the drawing offset or the ratio that
        // went into Y.
        Text(Prn, *style, Format("H = %0.*f", elevation, style->AxisDecs), align, 90, K + dir * beside, ty);
    };
    if (start)
        flag(pi->_ArcE1X, pi->_ArcE1Y, 1);
    if (end)
        flag(pi->_ArcE2X, pi->_ArcE2Y, -1);
}

}  // namespace vialtro
