// The bands under the profile of a print page: the frame every band shares,
// its number format and the rules that keep the texts of crowded stations
// apart, and the bands of station values, names, distances and chainage.
#include "core/program_settings.h"
#include "graphics/generic_output.h"
#include "graphics/measure_text.h"
#include "profile/model/lse.h"
#include "profile/model/curve_point.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/band_text.h"
#include "profile/print/lektyp.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <cmath>
#include <cstdio>
#include <string>

namespace vialtro {

namespace profileprint {

// Scales v by a power of ten, rounds to a whole number and scales back. In the default rounding
// mode 0.125 at 2 decimals becomes 12.5, then 12, and comes back as 0.12.
double BandRound(double v, int32_t decs)
{
    decs = std::clamp(decs, 0, 20);
    const double f = std::pow(10.0, decs);
    const double scaled = v * f;
    // Catches NaN and infinity, and also a finite value that overflows when scaled: 1e300 at 20
    // decimals would become infinite, so it is handed back unrounded.
    if (!std::isfinite(scaled))
        return v;
    // Nearest, exact halves to the even neighbour.
    const double r = std::nearbyint(scaled);
    return r / f;
}

// Rounds through BandRound first, so that printf has no tie left to decide and a written number
// agrees with one rounded elsewhere for the same band.
std::string BandNumber(double v, int32_t decs)
{
    decs = std::clamp(decs, 0, 20);
    const double r = BandRound(v, decs);
    // Wide enough for the largest double: 309 digits before the point, a sign, the point and 20
    // decimals come to 331 characters and the terminator.
    char b[400];
    // Negative zero also equals 0, so -0.004 at 2 decimals is written "0.00" and not "-0.00".
    std::snprintf(b, sizeof b, "%.*f", decs, r == 0 ? 0.0 : r);
    return b;
}

// Writes digits significant figures, not decimals, and %g drops trailing zeros: 25.50 becomes
// "25.5". BandNumber, in contrast, keeps a fixed number of decimals.
std::string GeneralNumber(double v, int32_t digits)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.*g", std::clamp(digits, 1, 17), v == 0 ? 0.0 : v);
    return b;
}

// Truncation is toward zero, so the sign survives: 12345.6 gives 345.6 and -1250 gives -250.
double MetresInKilometre(double v) { return v - 1000 * std::trunc(v / 1000); }

// Moves X along the road until the turned text lies Margin inside From and To. Returns false, with
// X untouched, when the anchor itself is off the page. On a page from 0 to 100 with margin 2, a
// centred text 10 wide at 97 reaches 102 and is moved to 93.
bool PlaceTextOnPage(double& X, polyra::vcTRectAlignment Align, double Angle, double Width, double Height,
                     double From, double To, double Margin)
{
    // Written as a negated range test so that a NaN anchor is refused too.
    if (!(X >= From && X <= To))
        return false;
    // The text's box about its anchor, turned: its reach along the road.
    const int32_t column = static_cast<int32_t>(Align) % 3, row = static_cast<int32_t>(Align) / 3;
    // Column 0 lets the text run forward from its anchor, 1 centres it, 2 ends it there. Row 0
    // hangs the box below the anchor and row 2 stands it above.
    const double u0 = -Width * column / 2, u1 = u0 + Width;
    const double v1 = Height * row / 2, v0 = v1 - Height;
    const double c = std::cos(Angle * M_PI / 180), s = std::sin(Angle * M_PI / 180);
    double lo = 1e300, hi = -1e300;
    for (const double u : {u0, u1})
        for (const double v : {v0, v1}) {
            // At 90 degrees this reduces to -v, so a vertical text takes up its height along the
            // road and its width does not matter.
            const double x = u * c - v * s;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    // The far edge is corrected first and the near edge second, so a text wider than the page
    // keeps its start inside and runs over at the far end.
    if (X + hi > To - Margin)
        X = To - Margin - hi;
    if (X + lo < From + Margin)
        X = From + Margin - lo;
    return true;
}

}  // namespace profileprint

using profileprint::BandNumber;
using profileprint::BandRound;

namespace {

// Marks a quantity without a value. It is compared for exact equality, so it has to be recognised
// before any arithmetic is done on it.
constexpr double NoValue = -98765.0;

// The band's layer and pen.
void BandPen(TGenericOutput& prn, const TLineHeader& style)
{
    prn.SetLayer(style.AxisLayer);
    prn.PrnSetPen(style.AxisColor, style.LWidth, style.LType, 1.0, false);
}

// Draws at the given point with no regard to the page's edges. TLEktyp::PageText adds that check
// and then calls this.
void Text(TGenericOutput& prn, const TLineHeader& style, const std::string& text, polyra::vcTRectAlignment align,
          double angle, double x, double y)
{
    prn.PrnString(text, align, style.AxisFont, polyra::vcTFontStyles{}, style.AxisColor, style.AxisFontSize, angle, x,
                  y, 0);
}

}  // namespace

namespace {

// What the band routines share for one band of one page.
struct TBand {
    // The members are references into the calling method's arguments, so a TBand is meant to live
    // no longer than that call.
    TLEktyp& Job;
    TGenericOutput& Prn;
    const TLineHeader& Style;
    bool FirstPage;
    // The top line of the band, shared with the caller. End lowers it, which is how the next band
    // finds its place.
    double& CurY;

    // World units per metre of paper: 0.01 * S() is one centimetre as printed.
    double S() const { return Job.PrintScaleX; }
    // The band's height; none while the layout has given it none.
    double Height() const { return std::isfinite(Style.AxisH) && Style.AxisH != -98765.0 ? Style.AxisH : 0.0; }
    // The world height of the band's texts.
    double H() const { return Style.AxisFontSize * S() / 100; }
    // The line of the vertical station texts: 0.05 cm under the top line.
    double StationY() const { return CurY - 0.0005 * S(); }
    double Half() const { return Height() / 2; }
    // Half the world width of a text in the band's font.
    double HalfWidth(const std::string& t) const
    {
        // The measured width is in centimetres. At a scale of 1000, a width of 1.2 is 12 world
        // units, and 6 is returned.
        double w = 0, h = 0;
        MeasureText(t, Style.AxisFont, polyra::vcTFontStyles{}, Style.AxisFontSize, 100, w, h);
        return w * 0.01 * S() / 2;
    }
    // Has to come before the band's own lines, which are drawn with the layer and pen chosen here.
    // The band's name goes in the middle of the names column, on the first page alone.
    void Begin()
    {
        BandPen(Prn, Style);
        if (FirstPage)
            Text(Prn, Style, Style.AxisName, polyra::vcalCenter, 0, Job.FromX_Pl + Job.AxesNamesBox.W / 2,
                 CurY - Half());
    }
    // Has to come last: it changes layer and pen and moves CurY, from which the band's other
    // positions are measured.
    void End()
    {
        const TLineHeader* lines = Job.DefPrints.ByCode(2);
        // Without this entry the closing line is drawn with whatever pen the band used last.
        if (lines) {
            Prn.SetLayer(lines->Layer);
            Prn.PrnSetPen(lines->Color, lines->LWidth, lines->LType, 1.0, false);
        }
        // Drawn before CurY is lowered, as both ends are measured from the band's top. A band of
        // height 0 leaves CurY where it was.
        Prn.PrnLine(Job.FromX_Pl, CurY - Height(), Job.ToX, CurY - Height());
        CurY -= Height();
    }
    // A text of the band whole on the page its anchor stands on, 2 mm
    // inside its edges (a page sets its em at 96/72 of the text's height).
    void PageText(const std::string& t, polyra::vcTRectAlignment align, double angle, double x, double y)
    {
        Job.PageText(Style, t, align, angle, x, y);
    }
    // A vertical value text at station x.
    void StationText(const std::string& t, double x) { PageText(t, polyra::vcalMiddleRight, 90, x, StationY()); }
};

// The ground line whose band style is style; nullptr when none.
const TMhkoLine* OwnerGround(const TLse& lse, const TLineHeader& style)
{
    // Matched by address, not by content: the caller must pass the style object held in the line
    // itself, as an equal copy would find nothing.
    for (const auto& line : lse.MLines)
        if (&line->Props == &style)
            return line.get();
    return nullptr;
}

// The page's station indexes kept inside the profile.
bool ClampRange(const TLse& lse, int32_t& from, int32_t& to)
{
    // With 12 stations, -3 to 20 becomes 0 to 11. A profile without stations gives to = -1 and so
    // false, which keeps callers from indexing Sections.
    const int32_t n = lse.SectionsCount();
    from = std::max(from, 0);
    to = std::min(to, n - 1);
    return from <= to;
}

// The grade line one of whose styles is style; nullptr when none.
TPolyLine* OwnerGrade(const TLse& lse, const TLineHeader& style)
{
    // Again a match by address. Five styles lead to the same line, so its different bands find it
    // through one lookup.
    for (const auto& line : lse.PLines)
        for (const TLineHeader* h : {&line->KoryfesProps, &line->CurveProps, &line->SlopeProps,
                                     &line->TangentSlopeProps, &line->RealLengthProps})
            if (h == &style)
                return line.get();
    return nullptr;
}

using TValueAt = std::function<std::optional<double>(int32_t)>;

// The overlap rule over the page's stations, the reference being the last
// station written.
void OverlapRule(TBand& b, const TLse& lse, int32_t from, int32_t to, const TValueAt& value)
{
    // The texts stand upright, so one text height is the room each needs along the road. The
    // caller must have passed the range through ClampRange, since from is indexed without a test.
    const double h = b.H();
    const bool overlapping = PrintOverlappingPoints;
    const int32_t decs = b.Style.AxisDecs;
    if (const std::optional<double> v = value(from))
        b.StationText(BandNumber(*v, decs), lse.Sections[from]->x);
    // Set even when the first station had no value, so a station within h of it is still treated
    // as crowded.
    double ref = lse.Sections[from]->x;
    for (int32_t i = from + 1; i <= to; ++i) {
        const std::optional<double> v = value(i);
        if (!v)
            continue;
        const double x = lse.Sections[i]->x;
        // With h = 2 and stations at 0, 1.5 and 3, the setting off drops 1.5 and writes 3. With it
        // on, 1.5 is written at -0.5, becomes the reference, and 3 is written at 1.
        if (x - ref > h)
            b.StationText(BandNumber(*v, decs), x);
        else if (overlapping)
            b.StationText(BandNumber(*v, decs), x - h);
        else
            continue;
        // Holds the station's own x, not the shifted place of its text. A dropped station does not
        // get here and leaves the reference alone.
        ref = x;
    }
}

// The spacing rule: with SearchFirst the first station with a value opens
// the page, else the page's first station when it has one; with
// LastWritten the reference is the last station written, else the station
// before.
void SpacingRule(TBand& b, const TLse& lse, int32_t from, int32_t to, const TValueAt& value, bool SearchFirst,
                 bool LastWritten)
{
    const double h = b.H();
    const int32_t decs = b.Style.AxisDecs;
    // The last station of the whole profile, not of the page: room is kept for its text wherever
    // the page ends.
    const int32_t last = lse.SectionsCount() - 1;
    const double xLast = lse.Sections[last]->x;
    int32_t start = from;
    if (SearchFirst) {
        while (start <= to && !value(start))
            ++start;
        // No station on the page has a value. Leaving here also keeps start from being used beyond
        // the range.
        if (start > to)
            return;
    }
    if (const std::optional<double> v = value(start))
        b.StationText(BandNumber(*v, decs), lse.Sections[start]->x);
    double ref = lse.Sections[start]->x;
    for (int32_t i = start + 1; i <= to; ++i) {
        const double x = lse.Sections[i]->x;
        const std::optional<double> v = value(i);
        // The profile's last station is written however crowded it is, so the others must leave it
        // room. With h = 2 and the end at 100, a station at 98.5 is refused because 1.5 is too
        // little.
        if (v && (i == last || (x - ref > h && xLast - x > h))) {
            b.StationText(BandNumber(*v, decs), x);
            if (LastWritten)
                ref = x;
        }
        // Here skipped stations move the reference too. With h = 2 and stations 1.5 apart, those
        // between the first and the profile's last are left out, whereas LastWritten would write
        // every second one.
        if (!LastWritten)
            ref = x;
    }
}

// Turns the mark, NaN and infinity into an empty optional, so callers test for presence and a true
// 0 still counts as a value.
std::optional<double> Defined(double v)
{
    if (!std::isfinite(v) || v == NoValue)
        return std::nullopt;
    return v;
}

}  // namespace

// The way to the page for texts that must not be cut at its edges: measures the text, shifts x to
// fit and draws it. A text whose anchor is off the page is dropped.
void TLEktyp::PageText(const TLineHeader& style, const std::string& t, polyra::vcTRectAlignment align, double angle,
                       double x, double y)
{
    // A page sets its em at 96/72 of the text's size; the width is as
    // measured.
    const double em = PrintScaleX / 100 * 96 / 72;
    double w = 0, h = 0;
    MeasureText(t, style.AxisFont, polyra::vcTFontStyles{}, style.AxisFontSize, 100, w, h);
    // PlaceTextOnPage changes x in place, so the drawing below uses the moved anchor. y is left as
    // given.
    if (Prn && profileprint::PlaceTextOnPage(x, align, angle, w * PrintScaleX / 100, style.AxisFontSize * em,
                                             FromX_Pl, ToX_Pl, 0.002 * PrintScaleX))
        Text(*Prn, style, t, align, angle, x, y);
}

// Applies OverlapRule's spacing to the points of the ground line that owns style. When no line
// owns it, the frame is still drawn and CurY still moves.
void TLEktyp::PrintGroundHeightsAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                     const TLineHeader& style)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    const TMhkoLine* ground = OwnerGround(FLse, style);
    if (ground && ClampRange(FLse, FromSec, ToSec)) {
        const double h = b.H();
        const bool overlapping = PrintOverlappingPoints;
        const auto valid = [&](int32_t i) {
            // Points run parallel to the stations by index, but the list may be shorter than the
            // stations, hence the bound.
            const TMhkoPoint* p = i < ground->Points.Count() ? ground->Points[i] : nullptr;
            return p && p->Valid && p->y != NoValue && std::isfinite(p->y) ? p : nullptr;
        };
        if (const TMhkoPoint* p = valid(FromSec))
            b.StationText(BandNumber(p->y, style.AxisDecs), FLse.Sections[FromSec]->x);
        double ref = FLse.Sections[FromSec]->x;
        for (int32_t i = FromSec + 1; i <= ToSec; ++i) {
            const TMhkoPoint* p = valid(i);
            if (!p)
                continue;
            const double x = FLse.Sections[i]->x;
            if (x - ref > h) {
                b.StationText(BandNumber(p->y, style.AxisDecs), x);
            } else if (overlapping) {
                b.StationText(BandNumber(p->y, style.AxisDecs), x - h);
            } else {
                continue;
            }
            // Reached after a written text alone, so that the next gap is measured from the last
            // station that has one.
            ref = x;
        }
    }
    b.End();
}

// Writes the metres within the kilometre at each station. Crowding is judged between neighbours,
// so in a dense run a dropped station still counts as the reference for the next.
void TLEktyp::PrintKmPosAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style,
                             int32_t PageIndex)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    if (ClampRange(FLse, FromSec, ToSec)) {
        const double h = b.H();
        const bool overlapping = PrintOverlappingPoints;
        const double s0 = FLse.StartKilometer();
        // A page index of 0 or more makes the values count from where the page's drawing begins,
        // after the names column on the first page. A negative one counts along the whole profile:
        // x = 1250 with a start of 3000 gives 4250, written as 250.
        const double pageStart = PageIndex >= 0 ? FromX_Pl + (FirstPage ? AxesNamesBox.W : 0) : 0;
        const auto text = [&](int32_t i) {
            return BandNumber(profileprint::MetresInKilometre(FLse.Sections[i]->x + s0 - pageStart), style.AxisDecs);
        };
        b.StationText(text(FromSec), FLse.Sections[FromSec]->x);
        for (int32_t i = FromSec + 1; i <= ToSec; ++i) {
            const double x = FLse.Sections[i]->x;
            // Each station against the one before it.
            const double s = x - FLse.Sections[i - 1]->x;
            if (s > h)
                b.StationText(text(i), x);
            else if (overlapping)
                b.StationText(text(i), x - h);
        }
    }
    b.End();
}

// Writes the station names level and centred, leaving out those that would run into a neighbour or
// into the name of the profile's last station.
void TLEktyp::PrintSectionsAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                const TLineHeader& style)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    if (ClampRange(FLse, FromSec, ToSec)) {
        const int32_t last = FLse.SectionsCount() - 1;
        const TSection& end = *FLse.Sections[last];
        // Names half a text height apart at the least: names that touched
        // read as one ("54ST5").
        profileprint::TNameRow row{b.H() / 2, end.x - b.HalfWidth(std::string(end.Name))};
        for (int32_t i = FromSec; i <= ToSec; ++i) {
            const TSection& sec = *FLse.Sections[i];
            const std::string name(sec.Name);
            const double w = b.HalfWidth(name);
            // Where the page writes it: a name by an edge is moved in.
            double x = sec.x;
            // A trial on a copy of the station's x, so that the row is tested against the place
            // the name will really take. The text is level, so the height passed has no effect on
            // its reach.
            if (!profileprint::PlaceTextOnPage(x, polyra::vcalCenter, 0, 2 * w, b.H(), FromX_Pl, ToX_Pl,
                                               0.002 * PrintScaleX))
                x = sec.x;
            // PageText gets the unmoved station and makes the same shift itself.
            if (row.Take(x, w, i == last))
                b.PageText(name, polyra::vcalCenter, 0, sec.x, CurY - b.Half());
        }
    }
    b.End();
}

void TLEktyp::PrintDistancesAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                 const TLineHeader& style)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    if (ClampRange(FLse, FromSec, ToSec)) {
        // Crosses the band from top to bottom, measured from CurY, so the ticks belong before End.
        const auto tick = [&](double x) { Prn->PrnLine(x, CurY, x, CurY - b.Height()); };
        tick(FLse.Sections[FromSec]->x);
        for (int32_t i = FromSec + 1; i <= ToSec; ++i) {
            const double x0 = FLse.Sections[i - 1]->x, x1 = FLse.Sections[i]->x;
            // The stations' own distance, rounded once as written.
            const double d = x1 - x0;
            // Trailing zeros are dropped here: 25.50 is written 25.5.
            const std::string t = profileprint::GeneralNumber(BandRound(d, style.AxisDecs));
            tick(x1);
            // A distance no wider than its text is left out, while the ticks on both sides of it
            // stay.
            if (d > 2 * b.HalfWidth(t))
                b.PageText(t, polyra::vcalCenter, 0, x0 + d / 2, CurY - b.Half());
        }
    }
    b.End();
}

// Walks the chainage in steps of 100 m and ignores the station range. c is a chainage, and c - s0
// turns it back into a position on the page.
void TLEktyp::PrintChainageAxis(bool FirstPage, double& CurY, int32_t, int32_t, const TLineHeader& style)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    const double S = PrintScaleX;
    const double s0 = FLse.StartKilometer();
    const double xl = FromX_Pl + (FirstPage ? AxesNamesBox.W : 0);
    const double y0 = CurY - b.Height() + 0.001 * S;
    Prn->PrnLine(xl, y0, ToX, y0);
    // Finds the first multiple of 100 at or beyond the left end: 1234 gives 1200 and then 1300,
    // and 1200 stays. For -150, truncation already gives -100, so no step is added.
    double c = 100 * std::trunc((xl + s0) / 100);
    if (xl + s0 > c)
        c += 100;
    // A bounded walk: a page spans at most its paper at the print scale.
    for (int32_t n = 0; c <= ToX + s0 && n < 1000000; ++n, c += 100) {
        // Written in kilometres: a chainage of 1300 with 2 decimals reads "1.30".
        b.PageText(BandNumber(c / 1000, style.AxisDecs), polyra::vcalBottomMiddle, 0, c - s0, y0 + 0.0005 * S);
        Prn->PrnLine(c - s0, y0 + 0.00025 * S, c - s0, y0 - 0.00025 * S);
    }
    b.End();
}

// Heights on the straight polygon through the line's points; PrintGradeHeightsAxis reads the Curve
// of the same line instead.
void TLEktyp::PrintPolygonHeightsAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                      const TLineHeader& style)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    if (const TPolyLine* line = OwnerGrade(FLse, style); line && ClampRange(FLse, FromSec, ToSec))
        OverlapRule(b, FLse, FromSec, ToSec, [&](int32_t i) -> std::optional<double> {
            // Preset to the mark, so a lookup that succeeds without setting y still counts as
            // having no value.
            double y = NoValue;
            return line->PIList.YatX(FLse.Sections[i]->x, y) < 0 ? std::nullopt : Defined(y);
        });
    b.End();
}

void TLEktyp::PrintGradeHeightsAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                    const TLineHeader& style)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    if (TPolyLine* line = OwnerGrade(FLse, style); line && ClampRange(FLse, FromSec, ToSec))
        OverlapRule(b, FLse, FromSec, ToSec, [&](int32_t i) -> std::optional<double> {
            double y = NoValue;
            return line->Curve.YatX(FLse.Sections[i]->x, y) < 0 ? std::nullopt : Defined(y);
        });
    b.End();
}

namespace {

// The value of a diagram of the profile's road set at station i.
TValueAt DiagramValues(const TLse& lse, int32_t code)
{
    const ILseDiagrams* d = lse.Diagrammata;
    // The caller gets a function that yields no values, so its band comes out empty but framed.
    if (!d || !d->HasDiagram(code))
        return [](int32_t) { return std::optional<double>(); };
    // Keeps a reference to the profile and the diagram pointer, so the function is good only while
    // both live.
    return [&lse, d, code](int32_t i) { return Defined(d->ValueAt(code, lse.Sections[i]->x)); };
}

}  // namespace

void TLEktyp::PrintEpiklAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style,
                             bool left)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    if (ClampRange(FLse, FromSec, ToSec))
        SpacingRule(b, FLse, FromSec, ToSec, DiagramValues(FLse, left ? -4 : 4), true, true);
    b.End();
}

void TLEktyp::PrintSuperelAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style)
{
    // Leaves before Begin, so without this diagram the band takes no height and the next one moves
    // up into its place.
    if (!Prn || !FLse.Diagrammata || !FLse.Diagrammata->HasDiagram(16))
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    if (ClampRange(FLse, FromSec, ToSec))
        SpacingRule(b, FLse, FromSec, ToSec, DiagramValues(FLse, 16), true, true);
    b.End();
}

// Codes 11 and 12 pick diagrams -2 and 2; another code leaves an empty frame. Spacing is judged
// against the station before, written or not.
void TLEktyp::PrintWidthAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style,
                             int32_t code)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    if ((code == 11 || code == 12) && ClampRange(FLse, FromSec, ToSec))
        SpacingRule(b, FLse, FromSec, ToSec, DiagramValues(FLse, code == 11 ? -2 : 2), false, false);
    b.End();
}

// Writes the grade line's height carried out to the edge by a width and a percentage. A station
// lacking one of the three values gets no text.
void TLEktyp::PrintEdgeHeightAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                  const TLineHeader& style, int32_t code)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    TPolyLine* grade = FLse.Tex();
    if ((code == 9 || code == 10) && grade && ClampRange(FLse, FromSec, ToSec)) {
        const TValueAt w = DiagramValues(FLse, code == 9 ? -2 : 2);
        const TValueAt q = DiagramValues(FLse, code == 9 ? -4 : 4);
        SpacingRule(
            b, FLse, FromSec, ToSec,
            [&](int32_t i) -> std::optional<double> {
                double z = NoValue;
                if (grade->Curve.YatX(FLse.Sections[i]->x, z) < 0 || !Defined(z))
                    return std::nullopt;
                const std::optional<double> wi = w(i), qi = q(i);
                if (!wi || !qi)
                    return std::nullopt;
                // The slope is in percent: a height of 100 with a width of 3.5 and -2.5 % gives
                // 100 - 0.0875 = 99.9125.
                return z + *wi * *qi / 100;
            },
            false, false);
    }
    b.End();
}

void TLEktyp::PrintRealLengthAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                  const TLineHeader& style)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    if (const TPolyLine* line = OwnerGrade(FLse, style); line && ClampRange(FLse, FromSec, ToSec))
        SpacingRule(
            b, FLse, FromSec, ToSec,
            [&](int32_t i) {
                // The length along the line's polygon up to the station, written within its
                // kilometre: 2345.6 becomes 345.6.
                return Defined(profileprint::MetresInKilometre(line->PIList.LengthAtX(FLse.Sections[i]->x)));
            },
            false, false);
    b.End();
}

void TLEktyp::PrintHeightDiffsAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                   const TLineHeader& style)
{
    // Both lines are needed for a difference; without them no frame is drawn and CurY stays.
    if (!Prn || !PrintTex || !PrintFys)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    if (ClampRange(FLse, FromSec, ToSec)) {
        const double h = b.H();
        const int32_t last = FLse.SectionsCount() - 1;
        const double xLast = FLse.Sections[last]->x;
        double lastX = -1e100;
        int32_t ref = FromSec;
        for (int32_t i = FromSec; i <= ToSec; ++i) {
            const double x = FLse.Sections[i]->x;
            double z = NoValue;
            if (PrintTex->Curve.YatX(x, z) < 0 || !Defined(z) || !(x > lastX + h))
                continue;
            const TMhkoPoint* p = i < PrintFys->Points.Count() ? PrintFys->Points[i] : nullptr;
            if (!p || !p->Valid || !Defined(p->y))
                continue;
            lastX = x;
            const double xr = FLse.Sections[ref]->x;
            if (i != last && ref != FromSec && !(x - xr > h && xLast - x > h))
                continue;
            // Positive where the PrintTex line lies above the PrintFys line: 105.2 against 103.7
            // gives 1.5.
            const double d = z - p->y;
            b.StationText(BandNumber(d, style.AxisDecs), x);
            ref = i;
        }
    }
    b.End();
}

void TLEktyp::PrintTangentSlopeAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                    const TLineHeader& style)
{
    if (!Prn)
        return;
    TBand b{*this, *Prn, style, FirstPage, CurY};
    b.Begin();
    TPolyLine* line = OwnerGrade(FLse, style);
    if (line && ClampRange(FLse, FromSec, ToSec)) {
        const int32_t last = FLse.SectionsCount() - 1;
        const TSection& end = *FLse.Sections[last];
        // The left edge of the last station's name at its own position, used as the limit the
        // other texts must stay short of.
        const double L = end.x - b.HalfWidth(std::string(end.Name));
        double R = -1e100;
        for (int32_t i = FromSec; i <= ToSec; ++i) {
            const double x = FLse.Sections[i]->x;
            double slope = 0;
            if (line->Curve.SlopeAtX(x, slope, FLse.Options.PerMilSlopes) < 0)
                continue;
            // Fixed at 3 decimals, whatever the band's own setting.
            const std::string t = BandNumber(slope, 3);
            const double w = b.HalfWidth(t);
            // R is the right edge of the last text written. With w = 4, R = 20 and L = 100, a
            // station at 23 is refused because it starts at 19, 25 is written and sets R to 29,
            // and 97 is refused because it reaches 101.
            if (i == last || (R < x - w && L > x + w)) {
                b.PageText(t, polyra::vcalCenter, 0, x, CurY - b.Half());
                R = x + w;
            }
        }
    }
    b.End();
}

}  // namespace vialtro
