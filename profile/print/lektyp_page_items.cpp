// The items a profile print page carries in the profile area (the grid,
// the grade-minus-ground texts, the mandatory points) and on its datum
// line and names column (the datum marks, the scales, the road name).
#include "core/translate.h"
#include "document/road_set.h"
#include "graphics/generic_output.h"
#include "graphics/measure_text.h"
#include "graphics/polygon_pattern_library.h"
#include "profile/model/curve_point.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/band_text.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vialtro {

using profileprint::BandNumber;
using profileprint::BandRound;

namespace {

// Marks a height that is not there. The comparison in Defined is exact, so a height must be given
// this very value to count as missing.
constexpr double NoValue = -98765.0;

bool Defined(double v) { return std::isfinite(v) && v != NoValue; }

// An item style's layer and pen.
void ItemPen(TGenericOutput& prn, const TLineHeader& style)
{
    prn.SetLayer(style.Layer);
    prn.PrnSetPen(style.Color, style.LWidth, style.LType, 1.0, false);
}

void ItemText(TGenericOutput& prn, const TLineHeader& style, const std::string& t, polyra::vcTRectAlignment align,
              double angle, double x, double y)
{
    prn.PrnString(t, align, style.AxisFont, polyra::vcTFontStyles{}, style.AxisColor, style.AxisFontSize, angle, x, y,
                  0);
}

// Ground points go with the sections by index, and the line can be shorter than the section list.
// Null covers an index outside the points, an invalid point and a height without a value, so loops
// over sections need just this one test.
const TMhkoPoint* ValidPoint(const TMhkoLine& line, int32_t i)
{
    const TMhkoPoint* p = i >= 0 && i < line.Points.Count() ? line.Points[i] : nullptr;
    return p && p->Valid && Defined(p->y) ? p : nullptr;
}

}  // namespace

// yTop is a drawn height, already multiplied by PRatio, while the ground heights are elevations
// that are shifted and multiplied here. An elevation passed as yTop would end the lines away from
// the datum line.
void TLEktyp::PrintGrid(double yTop, int32_t FromSec, int32_t ToSec, const TLineHeader& style)
{
    const TMhkoLine* ground = PrintFys;
    if (!Prn || !ground)
        return;
    ItemPen(*Prn, style);
    const int32_t n = FLse.SectionsCount();
    for (int32_t i = std::max(FromSec, 0); i <= std::min(ToSec, n - 1); ++i) {
        const TMhkoPoint* p = ValidPoint(*ground, i);
        if (!p)
            continue;
        const TSection& s = *FLse.Sections[i];
        Prn->PrnLine(s.x, (p->y + s.dy) * PRatio, s.x, yTop);
        // At a drawing break the ground stands at two heights over one station, with this
        // section's shift and with the next one's, so a second line reaches the other height.
        if (s.BreakPoint && i + 1 < n)
            Prn->PrnLine(s.x, (p->y + FLse.Sections[i + 1]->dy) * PRatio, s.x, yTop);
    }
}

void TLEktyp::PrintHeightDiffs(int32_t FromSec, int32_t ToSec, const TLineHeader& style, double Datum,
                               double ClearTo, double ClearTop)
{
    TPolyLine* grade = PrintTex;
    const TMhkoLine* ground = PrintFys;
    if (!Prn || !grade || !ground || !grade->CurveProps.PrintLine)
        return;
    ItemPen(*Prn, style);
    // S is the number of world units in one metre of paper, so 0.001 * S is a millimetre on the
    // page. Texts keep a distance of h: a size of 0.2 at 1:1000 gives 0.2 * 0.01 * 1000 = 2, so
    // after a text at station 100 a station at 102 is passed over and one at 102.5 is taken.
    const double S = PrintScaleX;
    const double h = style.AxisFontSize * 0.01 * S;
    double lastX = -1e100;
    const int32_t n = FLse.SectionsCount();
    for (int32_t i = std::max(FromSec, 0); i <= std::min(ToSec, n - 1); ++i) {
        const TSection& s = *FLse.Sections[i];
        const double x = s.x;
        double z = NoValue;
        if (grade->Curve.YatX(x, z) < 0 || !Defined(z) || x <= lastX + h)
            continue;
        const TMhkoPoint* p = ValidPoint(*ground, i);
        if (!p)
            continue;
        lastX = x;
        // Both heights are rounded first to the decimals of their own lines, so the difference
        // agrees with the rounded heights. With two decimals, 12.346 and 10.114 give 12.35 - 10.11
        // = 2.24, where the plain difference of 2.232 would give 2.23.
        const double d = BandRound(
            BandRound(z, grade->CurveProps.AxisDecs) - BandRound(p->y, ground->Props.AxisDecs), style.AxisDecs);
        // Whole on the page its station stands on, 2 mm inside its edges.
        const std::string t = BandNumber(std::fabs(d), style.AxisDecs);
        // The text has no sign; its side tells it. A grade above the ground is written upwards
        // from the grade line, a grade below it ends under the line.
        const polyra::vcTRectAlignment align = d >= 0 ? polyra::vcalBottomLeft : polyra::vcalBottomRight;
        double at = x;
        double w = 0, th = 0;
        MeasureText(t, style.AxisFont, polyra::vcTFontStyles{}, style.AxisFontSize, 100, w, th);
        const double em = S / 100 * 96 / 72;
        if (!profileprint::PlaceTextOnPage(at, align, 90, w * S / 100, style.AxisFontSize * em, FromX_Pl, ToX_Pl,
                                           0.002 * S))
            continue;
        // A text is lifted until it clears the datum line by 1 mm, and the texts at the page start
        // too when its left edge lies before ClearTo. A negative difference hangs down from y, so
        // its length is added: with the floor at 100, S = 1000 and a length of 8, y is at least
        // 109 and the text spans 101 to 109.
        const auto write = [&](double dy) {
            double y = (z + dy) * PRatio + (d >= 0 ? 0.001 : -0.001) * S;
            const double floor = (at - style.AxisFontSize * em * 1.15 < ClearTo ? std::max(Datum, ClearTop) : Datum);
            y = std::max(y, floor + 0.001 * S + (d < 0 ? w * S / 100 : 0));
            ItemText(*Prn, style, t, align, 90, at, y);
        };
        write(s.dy);
        if (s.BreakPoint && i + 1 < n)
            write(FLse.Sections[i + 1]->dy);
    }
}

void TLEktyp::PrintMandatoryPoint(double x, double z, const TLineHeader& style)
{
    if (!Prn)
        return;
    // A shift without a value counts as zero, so the point is then drawn at its plain elevation.
    const double dy = FLse.Sections.Count() > 0 ? FLse.Sections.SectionDy(x) : 0;
    const double y = (z + (Defined(dy) ? dy : 0)) * PRatio;
    ItemPen(*Prn, style);
    Prn->PrnSetBrush(style.Color, &SolidPolygonPattern());
    const double S = PrintScaleX;
    Prn->PrnCircle(x, y, 0.0018 * S, false);
    const double r = 0.0009 * S;
    Prn->PrnLine(x - r, y - r, x + r, y + r);
    Prn->PrnLine(x - r, y + r, x + r, y - r);
}

void TLEktyp::PrintDatumMarks(bool FirstPage, double D, int32_t FromSec, int32_t ToSec, const TLineHeader& style)
{
    if (!Prn)
        return;
    Prn->SetLayer(style.Layer);
    Prn->PrnSetPen(style.AxisColor, style.LWidth, style.LType, 1.0, false);
    const double u = PrintScaleX * 0.001;
    const int32_t n = FLse.SectionsCount();
    const double datum = PRatio != 0 ? D / PRatio : HRef;
    // The profile is drawn at elevation plus the section's shift, so the datum line stands for the
    // datum less that shift. With a datum of 100 and a shift of -20 the mark reads 120. An index
    // outside the sections counts as no shift.
    const auto mark = [&](double x, int32_t j) {
        const double dy = j >= 0 && j < n ? FLse.Sections[j]->dy : 0;
        const std::string t = "H = " + BandNumber(datum - dy, style.AxisDecs);
        Prn->PrnSetBrush(style.AxisColor, &NonePolygonPattern());
        Prn->PrnPolylineBegin(false);
        for (auto [px, py] : {std::pair{x + 3 * u, D + 4 * u}, {x, D + 4 * u}, {x, D}, {x - u, D + 3 * u},
                              {x, D + 3 * u}})
            Prn->PrnPolyPoint(px, py);
        Prn->PrnPolylineEnd(0);
        Prn->PrnSetBrush(style.AxisColor, &SolidPolygonPattern());
        Prn->PrnTriangle(x, D, x + u, D + 3 * u, x, D + 3 * u, true);
        ItemText(*Prn, style, t, polyra::vcalMiddleLeft, 0, x + 3.5 * u, D + 4 * u);
    };
    // The first page has a mark in any case, at the right edge of the names column; a later page
    // gets one at its start only when its datum differs from HRef.
    if (FirstPage)
        mark(FromX_Pl + AxesNamesBox.W, 0);
    else if (std::abs(datum - HRef) > 1e-9)
        mark(FromX, std::clamp(FromSec, 0, std::max(n - 1, 0)));
    for (int32_t k = std::max(FromSec, 0); k <= std::min(ToSec, n - 1); ++k)
        if (FLse.Sections[k]->BreakPoint)
            mark(FLse.Sections[k]->x, k + 1);
}

// Works out the room that PrintDatumMarks and PrintOwnScaleY take at the page start, so that flags
// and height differences can keep clear of it. The sizes repeat those in the two methods and must
// change with them. FromX and FromX_Pl must already be set for the page.
double TLEktyp::PageStartTextsTop(bool FirstPage, const profileprint::TPrintingPage& page, double D,
                                  double& Right) const
{
    const double S = PrintScaleX, u = 0.001 * S, em = S / 100 * 96 / 72;
    const auto length = [&](const TLineHeader& st, const std::string& t) {
        double w = 0, h = 0;
        MeasureText(t, st.AxisFont, polyra::vcTFontStyles{}, st.AxisFontSize, 100, w, h);
        return w * S / 100;
    };
    // With nothing printed there, both limits stay far below the stations and heights in use, so
    // comparisons with them change nothing.
    double top = -1e300;
    Right = -1e300;
    // The mark's text as PrintDatumMarks writes it, 4 mm over the line.
    const TLineHeader* mark = DefPrints.ByCode(0);
    const double datum = PRatio != 0 ? D / PRatio : HRef;
    if (mark && (FirstPage || std::abs(datum - HRef) > 1e-9)) {
        const double x = (FirstPage ? FromX_Pl + AxesNamesBox.W : FromX) + 3.5 * u;
        Right = x + length(*mark, "H = " + BandNumber(datum, mark->AxisDecs)) + u;
        top = D + 4 * u + mark->AxisFontSize * em * 1.15 / 2;
    }
    const TLineHeader* st = DefPrints.ByCode(3);
    if (!FirstPage && page.PageScaleY > 0 && st && st->Visible) {
        const double e = st->AxisFontSize / 100 * S;
        const double markTop = 0.004 * S + (mark ? mark->AxisFontSize * em / 2 : 0);
        Right = std::max(Right, FromX_Pl + e +
                                    length(*st, TranslateTextFmt("Υψών 1:%s", {std::to_string(PrintScaleY)})) + u);
        top = std::max(top, D + markTop + u + st->AxisFontSize * em * 1.15);
    }
    return top;
}

void TLEktyp::PrintScales(double X, double Datum)
{
    // Datum is an elevation here and is multiplied by PRatio below, unlike the D of
    // PrintOwnScaleY, which is a drawn height already.
    if (Datum == Undefined)
        Datum = HRef;
    const TLineHeader* st = DefPrints.ByCode(3);
    if (!Prn || !st || !st->Visible)
        return;
    ItemPen(*Prn, *st);
    const double S = PrintScaleX;
    const double x = X + InfoBox.W / 2, c = Datum * PRatio + InfoBox.H / 2;
    const double e = 1.5 * st->AxisFontSize / 100 * S;
    ItemText(*Prn, *st, st->Name, polyra::vcalCenter, 0, x, c + e);
    ItemText(*Prn, *st, TranslateTextFmt("Μηκών 1:%s", {std::to_string(PrintScaleX)}), polyra::vcalCenter, 0, x, c);
    ItemText(*Prn, *st, TranslateTextFmt("Υψών 1:%s", {std::to_string(PrintScaleY)}), polyra::vcalCenter, 0, x,
             c - e);
}

void TLEktyp::PrintOwnScaleY(double X, double D)
{
    const TLineHeader* st = DefPrints.ByCode(3);
    if (!Prn || !st || !st->Visible)
        return;
    ItemPen(*Prn, *st);
    const double S = PrintScaleX;
    const double e = st->AxisFontSize / 100 * S;
    // The mark's text stands 4 mm over the datum line, half a line high.
    const TLineHeader* mark = DefPrints.ByCode(0);
    const double markTop = 0.004 * S + (mark ? mark->AxisFontSize * S / 100 * 96 / 72 / 2 : 0);
    ItemText(*Prn, *st, TranslateTextFmt("Υψών 1:%s", {std::to_string(PrintScaleY)}), polyra::vcalBottomLeft, 0, X + e,
             D + markTop + 0.001 * S);
}

void TLEktyp::PrintRoadName(double X, double Datum)
{
    if (Datum == Undefined)
        Datum = HRef;
    const TLineHeader* st = DefPrints.ByCode(6);
    if (!Prn || !st || !st->Visible)
        return;
    ItemPen(*Prn, *st);
    const TRoadSet* rs = FLse.GetRoadSet();
    ItemText(*Prn, *st, rs ? rs->Name : std::string(), polyra::vcalCenter, 0, X + InfoBox.W / 2,
             Datum * PRatio + 1.5 * st->AxisFontSize / 100 * PrintScaleX);
}

}  // namespace vialtro
