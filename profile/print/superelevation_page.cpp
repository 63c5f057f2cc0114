// One page of the superelevation print job: the scale legend, the grid,
// the edge lines or the cant line with their labels, the bands and the
// frame. Coordinates are the job's world: x the station, y the diagram
// value lifted by the base offset.
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "geometry/line.h"
#include "graphics/generic_output.h"
#include "graphics/measure_text.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/mhko_point.h"
#include "profile/model/poly_line.h"
#include "profile/print/band_text.h"
#include "profile/print/printing_page.h"
#include "profile/print/superelevation_print.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

using profileprint::BandNumber;
using profileprint::BandRound;
using profileprint::GeneralNumber;
using profileprint::TPrintingPage;

namespace {

// Stands for "no value here". It is compared with ==, so it must be handed on unchanged and tested
// before any arithmetic.
constexpr double NoValue = -98765.0;
constexpr double Pi = 3.14159265358979323846;

// Takes lengths on paper, not world lengths: the two axes have different scales, and an angle from
// world values would not match the line as printed.
double Degrees(double dy, double dx) { return std::atan2(dy, dx) * 180 / Pi; }

bool Equal4(double a, double b) { return CompareReal1e4(a, b) == 0; }

// The width in cm of paper. Callers multiply by S / 100 to get a length in stations, so 2 cm at
// 1:1000 covers 20, and by S / 200 to get half of it.
double LengthCm(const std::string& t, const std::string& font, double size)
{
    double w = 0, h = 0;
    MeasureText(t, font, polyra::vcTFontStyles{}, size, 100, w, h);
    return w;
}

// The drawing of one page.
struct TPage {
    // References only: a TPage is built for one PrintWorld call and must not outlive the job, the
    // output or the page.
    TSuperElevationPrint& Job;
    TGenericOutput& Prn;
    const TPrintingPage& P;
    // S turns metres of paper into stations, E turns centimetres of paper into diagram values, and
    // B is where the value zero lies. With S = 1000 and E = 2, one centimetre is 10 along and 2
    // up, so a height given in metres takes 100 * E.
    double S, E, B;
    // The page's edges in world units, left, right, bottom and top.
    double xL, xR, yB, yT;
    bool First;

    TLse& Lse() const { return Job.Lse(); }
    int32_t NSec() const { return Lse().SectionsCount(); }
    double SecX(int32_t i) const { return Lse().Sections[i]->x; }

    void StdPen() { Prn.PrnSetPen(0, 10, 1, 1.0, false); }
    // A text whole on the page its anchor stands on, 2 mm inside its
    // edges (a page sets its em at 96/72 of the text's height).
    void Text(const std::string& t, polyra::vcTRectAlignment a, const TLineHeader& st, int32_t color, double angle,
              double x, double y, double disp = 0)
    {
        // PlaceTextOnPage may shift x to keep the text between the left and right edges; when it
        // answers false the text is not written at all. The height y is not checked here.
        const double em = S / 100 * 96 / 72;
        if (!profileprint::PlaceTextOnPage(x, a, angle, Len(t, st) * em, st.AxisFontSize * em, xL, xR, 0.002 * S))
            return;
        Prn.PrnString(t, a, st.AxisFont, polyra::vcTFontStyles{}, color, st.AxisFontSize, angle, x, y, disp);
    }
    double Len(const std::string& t, const TLineHeader& st) const { return LengthCm(t, st.AxisFont, st.AxisFontSize); }
    // AxisH is in metres of paper up from the page's bottom: 0.05 with E = 2 puts the band's top
    // at yB + 10. The band reaches down from there by its Height.
    double BandTop(const TLineHeader& b) const { return yB + b.AxisH * 100 * E; }
    double BandBottom(const TLineHeader& b) const { return BandTop(b) - b.Height * 100 * E; }
    void Title(const TLineHeader& b, polyra::vcTRectAlignment a, double y)
    {
        if (First)
            Text(b.AxisName, a, b, b.AxisColor, 0, xL + 0.001 * S, y);
    }
    // The lowest and highest station of the diagrams the page draws: the
    // edge lines, or the cant line of a railway; 0 to 1 without either.
    void Extent(double& xmin, double& xmax) const
    {
        // The range starts inside out, so the first diagram found sets both ends; if it is still
        // inside out after the loop, no bound diagram had points.
        xmin = 1e100;
        xmax = -1e100;
        for (const TSuperElevationPrint::TBound* d : {&Job.LEpikl, &Job.REpikl, &Job.SuperElev})
            if (d->Bound && !d->Points.empty()) {
                xmin = std::min(xmin, d->MinX);
                xmax = std::max(xmax, d->MaxX);
            }
        if (xmin > xmax) {
            xmin = 0;
            xmax = 1;
        }
    }
    double ValueOf(const TSuperElevationPrint::TBound& d, double x) const
    {
        // An unbound diagram, a profile without diagrams and a value that is not finite all end as
        // NoValue, so callers have one case to test.
        const ILseDiagrams* diagrams = Lse().Diagrammata;
        if (!d.Bound || !diagrams)
            return NoValue;
        const double v = diagrams->ValueAt(d.Code, x);
        return std::isfinite(v) ? v : NoValue;
    }

    void ScaleLegend();
    void Grid();
    void Diagrams();
    void EdgeLabels(const TSuperElevationPrint::TBound& D, const TLineHeader& T, bool left);
    void CantLabels();
    void SectionNames(const TLineHeader& b);
    void Distances(const TLineHeader& b);
    template <class V>
    void ValueBand(const TLineHeader& b, V value);
    void KilometreBand(const TLineHeader& b);
    void AlignmentBand(const TLineHeader& b);
};

void TPage::ScaleLegend()
{
    const TLineHeader* item = Job.DefPrints.ByCode(3);
    if (!First || !item || !item->Visible)
        return;
    Prn.SetLayer(item->AxisLayer);
    const double x0 = xL, H = item->AxisFontSize;
    const double pitch = profileprint::StackedTextPitch;
    // Starts from the middle of the space above the names box: half the box height, H * 50 * E,
    // above the page's centre. The first line stands one text pitch higher and the next ones step
    // down.
    double y = P.Yc() + Job.AxesNamesBox.H * 50 * E + pitch * H * E;
    Text(TranslateTextFmt("Κλίμακα 1:%s", {BandNumber(Job.PrintScaleX, item->AxisDecs)}), polyra::vcalBottomLeft,
         *item, item->AxisColor, 0, x0, y);
    y -= pitch * H * E;
    // With CorridorType 1 the legend ends with the cant scale; otherwise the percent per
    // centimetre follows, with a sample of each edge line.
    if (Lse().Options.CorridorType == 1) {
        Text(TranslateText("Υπερύψωσης") + " 1/" + BandNumber(Job.SuperElScale, item->AxisDecs),
             polyra::vcalBottomLeft, *item, item->AxisColor, 0, x0, y);
        return;
    }
    Text("1cm=" + BandNumber(Job.Epikl41cm, item->AxisDecs) + "%", polyra::vcalBottomLeft, *item, item->AxisColor, 0,
         x0, y);
    y -= 0.8 * E;
    for (const auto& [style, name] :
         {std::pair<const TLineHeader*, const char*>{&Job.PropsEpiklR, "Δεξιά οριογραμμή"},
          std::pair<const TLineHeader*, const char*>{&Job.PropsEpiklL, "Αριστερή οριογραμμή"}}) {
        Text(TranslateText(name), polyra::vcalMiddleLeft, *style, style->Color, 0, x0 + 0.008 * S, y);
        Prn.PrnSetPen(style->Color, 10, style->LType, 1.0, false);
        // The sample is 7.5 mm long and its name starts at 8 mm, so the two do not touch.
        Prn.PrnLine(x0, y, x0 + 0.0075 * S, y);
        y -= pitch * style->AxisFontSize * E;
    }
}

void TPage::Grid()
{
    const TLineHeader* item = Job.DefPrints.ByCode(4);
    if (!item || !item->Visible)
        return;
    Prn.SetLayer(item->AxisLayer);
    Prn.PrnSetPen(item->Color, item->LWidth, item->LType, 1.0, false);
    double xmin = 0, xmax = 1;
    Extent(xmin, xmax);
    // The first page has the band titles at its left, so its grid starts at the first station of
    // the diagrams; later pages start at their edge.
    const double left = First ? xmin : xL;
    const double dy = Job.GridStepY * Job.PrintScaleY / 100;
    // Steps that would draw without end are not drawn.
    if (std::isfinite(dy) && dy > 0 && (yT - B) / dy < 100000 && std::fabs(Job.HRef) / dy < 100000) {
        // Lines are counted from the value zero at B, upwards here and downwards in the next loop,
        // which starts at 1 because B is already drawn. With B = 6, a step of 2 and HRef = -5 the
        // lower lines are 4 and 2; 0 lies below HRef + B = 1. Each y is computed from j, so
        // rounding does not add up.
        for (int32_t j = 0;; ++j) {
            const double y = B + j * dy;
            if (!(y < yT))
                break;
            Prn.PrnLine(left, y, xR, y);
        }
        for (int32_t j = 1;; ++j) {
            const double y = B - j * dy;
            if (!(y > Job.HRef + B))
                break;
            Prn.PrnLine(left, y, xR, y);
        }
    }
    const double step = Job.GridStepX;
    if (std::isfinite(step) && step > 0 && (xR - left) / step < 100000) {
        const double y1 = yB + Job.AxesNamesBox.H * 100 * E - 0.5 * E;
        for (int32_t j = 0;; ++j) {
            const double x = left + j * step;
            if (!(x < xR))
                break;
            Prn.PrnLine(x, y1, x, yT);
        }
    }
    // The zero line comes after the grid at twice its width, so that it shows on top, and runs
    // only over the stations of the diagrams.
    Prn.PrnSetPen(0, 2 * item->LWidth, 4, 1.0, false);
    Prn.PrnLine(xmin, B, xmax, B);
}

void TPage::Diagrams()
{
    const std::pair<const TSuperElevationPrint::TBound*, const TLineHeader*> lines[] = {
        {&Job.LEpikl, &Job.PropsEpiklL}, {&Job.REpikl, &Job.PropsEpiklR}, {&Job.SuperElev, &Job.PropsSuperEl}};
    for (const auto& [d, style] : lines) {
        if (!d->Bound)
            continue;
        Prn.PrnSetPen(style->Color, style->LWidth, style->LType, 1.0, false);
        Prn.SetLayer(style->Layer);
        if (!d->Points.empty()) {
            // The points hold plain diagram values, and B is added only as they are written. The
            // whole line is passed on each page, without cutting it to the page's edges here.
            Prn.PrnPolylineBegin(false);
            for (const TRealPoint& p : d->Points)
                Prn.PrnPolyPoint(p.xi, p.yi + B);
            Prn.PrnPolylineEnd(0);
        }
        // The labels are chosen by which TBound this is, so the table must hold the addresses of
        // the job's own members and not copies.
        if (d == &Job.SuperElev)
            CantLabels();
        else
            EdgeLabels(*d, *style, d == &Job.LEpikl);
    }
}

void TPage::EdgeLabels(const TSuperElevationPrint::TBound& D, const TLineHeader& T, bool left)
{
    const ILseDiagrams* diagrams = Lse().Diagrammata;
    if (!diagrams)
        return;
    // The breaks between straight pieces of the diagram; fewer than two make no segment to label.
    const std::vector<TRealPoint> br = diagrams->StraightLines(D.Code);
    if (br.size() < 2)
        return;
    const TSuperElevationPrint::TBound& O = left ? Job.REpikl : Job.LEpikl;
    const auto other = [&](double x) { return ValueOf(O, x); };
    // The width that turns a change of crossfall into the edge's rotation rate: 3.5 * (4 - (-2)) /
    // 60 gives "Δs" = 0.35%.
    const double rotation = left ? Lse().Options.PlatosCircLeft : Lse().Options.PlatosCircRight;
    const double normal = left ? -Lse().Options.EpNormLeft : -Lse().Options.EpNormRight;

    const auto segment = [&](const TRealPoint& a, const TRealPoint& b) {
        std::string t;
        const bool level = Equal4(a.yi, b.yi);
        if (level) {
            t = "q=" + BandNumber(a.yi, T.AxisDecs) + "%";
        } else {
            // A step (both ends at one station) has no rotation rate.
            if (std::fabs(b.xi - a.xi) < 1e-9)
                return;
            t = TranslateText("Δs") + "=" + BandNumber(rotation * (b.yi - a.yi) / (b.xi - a.xi), T.AxisDecs) + "%";
        }
        double xl = (a.xi + b.xi) / 2, yl = (a.yi + b.yi) / 2;
        const double oa = other(a.xi), ob = other(b.xi);
        // The differences to the other edge have opposite signs at the two ends, so the lines
        // cross in between and a label in the middle could fall on the crossing. It moves to a
        // fifth of the way: from 100 to 160 it stands at 112, at the height the diagram has there.
        if (oa != NoValue && ob != NoValue && (a.yi - oa) * (b.yi - ob) < -0.0001) {
            xl = a.xi + 0.2 * (b.xi - a.xi);
            const double v = ValueOf(D, xl);
            yl = v != NoValue ? v : a.yi;
        }
        const double theta = level ? 0 : Degrees((b.yi - a.yi) / E / 100, (b.xi - a.xi) / S);
        const double paper = std::hypot((b.xi - a.xi) / S, (b.yi - a.yi) / E / 100);
        // Both sides are metres of paper, the text's cm being divided by 100. A text longer than
        // its segment is left out.
        if (!(paper > Len(t, T) / 100))
            return;
        const double r = theta * Pi / 180;
        // A shift of 0.5 mm at right angles to the segment. It is worked out on paper and brought
        // to world units separately for each axis, so it stays square to the printed line.
        const double dx = -std::sin(r) * 0.0005 * S, dy = std::cos(r) * 0.0005 * E * 100;
        const double vo = other(xl);
        const bool atStart = xl == a.xi;
        // The label goes on the side away from the other edge: above the higher line, below the
        // lower one, and above when the other has no value. Where both coincide exactly, only the
        // left line writes it.
        if ((Equal4(yl, vo) && left) || vo == NoValue || yl > vo)
            Text(t, atStart ? polyra::vcalBottomLeft : polyra::vcalBottomMiddle, T, T.AxisColor, theta, xl + dx,
                 yl + B + dy);
        else if (vo > yl)
            Text(t, atStart ? polyra::vcalTopLeft : polyra::vcalTopMiddle, T, T.AxisColor, theta, xl - dx,
                 yl + B - dy);
    };
    // A break the left edge line shares with the right one, at its value,
    // is written once, by the left line.
    std::vector<TRealPoint> shared;
    if (!left && Job.LEpikl.Bound)
        shared = diagrams->StraightLines(Job.LEpikl.Code);
    const auto breakLabel = [&](const TRealPoint& p) {
        if (std::any_of(shared.begin(), shared.end(),
                        [&](const TRealPoint& q) { return Equal4(q.xi, p.xi) && Equal4(q.yi, p.yi); }))
            return;
        const std::string t = ChainageText(p.xi + Lse().StartKilometer());
        // At a break on the normal crossfall the chainage stands one more text height away from
        // the line: with a font of 0.3 and E = 2 that is 0.6 + 0.1 = 0.7.
        const double s = p.yi == normal ? T.AxisFontSize * E : 0;
        const double o = other(p.xi);
        // The text is turned upright and reads away from the line, starting at the break when this
        // edge is the higher one and ending at it otherwise.
        if (o == NoValue || CompareReal1e4(p.yi, o) == 1)
            Text(t, polyra::vcalMiddleLeft, T, T.AxisColor, 90, p.xi, p.yi + B + s + 0.05 * E);
        else
            Text(t, polyra::vcalMiddleRight, T, T.AxisColor, 90, p.xi, p.yi + B - s - 0.05 * E);
    };
    for (size_t i = 0; i + 1 < br.size(); ++i) {
        segment(br[i], br[i + 1]);
        breakLabel(br[i]);
    }
    // The loop labels only the start of each segment, so the last break needs its own call.
    breakLabel(br.back());
}

void TPage::CantLabels()
{
    const TLineHeader& T = Job.PropsSuperEl;
    const std::vector<TRealPoint>& pts = Job.SuperElev.Points;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const TRealPoint& a = pts[i];
        const TRealPoint& b = pts[i + 1];
        // Steps shorter than 1 mm are passed over, which also keeps the division by the run below
        // from meeting zero, and so are stretches without cant.
        if (std::fabs(a.xi - b.xi) < 0.001 || (std::fabs(a.yi) < 0.001 && std::fabs(b.yi) < 0.001))
            continue;
        const double xm = (a.xi + b.xi) / 2, ym = (a.yi + b.yi) / 2 + B;
        if (std::fabs(a.yi - b.yi) < 0.001) {
            Text(BandNumber(a.yi, 2), polyra::vcalTopMiddle, T, T.AxisColor, 0, xm, ym, 0);
            continue;
        }
        // The diagram's own slope, rounded once as written.
        const double run = b.xi - a.xi;
        // Per thousand of the run: a cant rising by 0.06 over 60 gives 0.06 / 60 * 1000 = 1‰.
        const double slope = (b.yi - a.yi) / run * 1000;
        const double theta = Degrees((b.yi - a.yi) / E / 100, (b.xi - a.xi) / S);
        Text(BandNumber(slope, LseShowSlopeDecs) + "‰", polyra::vcalTopMiddle, T, T.AxisColor, theta, xm, ym, 0.05);
    }
}

void TPage::SectionNames(const TLineHeader& b)
{
    const double yN = BandTop(b) - 0.1 * E;
    Title(b, polyra::vcalTopLeft, yN);
    StdPen();
    Prn.PrnLine(xL, BandTop(b), xR, BandTop(b));
    const int32_t n = NSec();
    // The row below is set up from the last section, so a profile without sections stops here with
    // only the title and the line drawn.
    if (n == 0)
        return;
    // Names half a text height apart at the least: names that touched
    // read as one ("54ST5").
    profileprint::TNameRow row{b.AxisFontSize / 200 * S,
                               SecX(n - 1) - Len(std::string(Lse().Sections[n - 1]->Name.View()), b) / 200 * S};
    const double em = S / 100 * 96 / 72;
    for (int32_t i = 0; i < n; ++i) {
        const std::string name(Lse().Sections[i]->Name.View());
        const double e = Len(name, b) / 200 * S;
        // Where Text writes it: a name by an edge is moved in.
        double x = SecX(i);
        if (!profileprint::PlaceTextOnPage(x, polyra::vcalTopMiddle, 0, Len(name, b) * em, b.AxisFontSize * em, xL,
                                           xR, 0.002 * S))
            x = SecX(i);
        // The row decides with the place the name will really take, while Text gets the unshifted
        // station because it makes the same shift itself. The last name is announced as such,
        // since the row was built with room kept for it.
        if (row.Take(x, e, i == n - 1))
            Text(name, polyra::vcalTopMiddle, b, b.AxisColor, 0, SecX(i), yN);
    }
}

void TPage::Distances(const TLineHeader& b)
{
    const double yN = BandTop(b) - 0.1 * E;
    Title(b, polyra::vcalTopLeft, yN);
    StdPen();
    Prn.PrnLine(xL, BandTop(b), xR, BandTop(b));
    for (int32_t i = 1; i < NSec(); ++i) {
        const double x0 = SecX(i - 1), x1 = SecX(i);
        const std::string t = GeneralNumber(BandRound(x1 - x0, b.AxisDecs), 15);
        // Written only where the interval is wider than the text: 1.2 cm at 1:500 needs more than
        // 6 between the sections. The separators are drawn in either case.
        if (x1 - x0 > Len(t, b) / 100 * S)
            Text(t, polyra::vcalTopMiddle, b, b.AxisColor, 0, (x0 + x1) / 2, yN);
        // Both ends are drawn for each interval, so an inner station gets its line twice, and the
        // first and last need no case of their own.
        Prn.PrnLine(x0, BandTop(b), x0, BandBottom(b));
        Prn.PrnLine(x1, BandTop(b), x1, BandBottom(b));
    }
}

// Writes one upright number per section, where value(i, x) gives the number for section i at
// station x, or NoValue to leave it blank.
template <class V>
void TPage::ValueBand(const TLineHeader& b, V value)
{
    const double y0 = BandBottom(b) + 0.1 * E;
    Title(b, polyra::vcalBottomLeft, y0);
    StdPen();
    Prn.PrnLine(xL, BandTop(b), xR, BandTop(b));
    const int32_t n = NSec();
    if (n == 0)
        return;
    const double r = SecX(n - 1) - Len(std::string(Lse().Sections[n - 1]->Name.View()), b) / 200 * S;
    double p = -1e100;
    const double e = b.AxisFontSize / 200 * S;
    for (int32_t i = 0; i < n; ++i) {
        const double x = SecX(i);
        const double v = value(i, x);
        // A blank leaves p as it was, so the room it would have taken stays free for the next
        // number.
        if (v == NoValue || !std::isfinite(v))
            continue;
        // An upright number takes its font size along the stations: 0.3 at 1:1000 makes e = 1.5,
        // so neighbours must be more than 3 apart. The last section's number skips this test, and
        // the others must also end before r.
        if (i == n - 1 || (x - e > p && r > x + e)) {
            Text(BandNumber(v, b.AxisDecs), polyra::vcalMiddleLeft, b, b.AxisColor, 90, x, y0);
            p = x + e;
        }
    }
}

void TPage::KilometreBand(const TLineHeader& b)
{
    const double ya = BandTop(b) - 0.1 * E;
    Title(b, polyra::vcalBottomLeft, BandBottom(b) + 0.1 * E);
    Prn.PrnLine(xL, BandTop(b), xR, BandTop(b));
    // Ticks start 1 mm below the text's height and are 2 mm long; the axis line drawn next passes
    // through their middle.
    const double h1 = (b.AxisFontSize + 0.1) * E, h2 = h1 + 0.2 * E;
    double xmin = 0, xmax = 1;
    Extent(xmin, xmax);
    Prn.PrnLine(xmin, ya - (h1 + h2) / 2, xmax, ya - (h1 + h2) / 2);
    const double start = Lse().StartKilometer();
    // The first full hundred after the start: with xmin = 0 and a start of 1230, c is 1300 and w
    // is 70. A start exactly on a hundred gets no tick of its own.
    double c = (std::floor((xmin + start) / 100) + 1) * 100;
    double w = c - start, p = -1e100;
    // No more ticks than a page can tell apart.
    if ((xmax - w) / 100 > 1e6)
        return;
    while (w <= xmax) {
        const std::string t = ChainageText(c);
        const double half = Len(t, b) / 200 * S;
        // A chainage that would overlap the one before is left out, but its tick is still drawn.
        if (w - half > p) {
            Text(t, polyra::vcalTopMiddle, b, b.AxisColor, 0, w, ya);
            p = w + half;
        }
        Prn.PrnLine(w, ya - h1, w, ya - h2);
        // w is the place on the drawing and c the chainage written there; they differ by the
        // profile's start and must advance together.
        w += 100;
        c += 100;
    }
}

void TPage::AlignmentBand(const TLineHeader& b)
{
    Title(b, polyra::vcalBottomLeft, BandBottom(b) + 0.1 * E);
    Prn.PrnLine(xL, BandTop(b), xR, BandTop(b));
    const std::vector<TRealPoint>& pts = Job.Tangents.Points;
    // The diagram stores radii, with 0 for a straight. Heights follow 1 / R, so straights lie on
    // the middle line and sharper curves further from it.
    const auto curvature = [](double R) { return R != 0 && std::isfinite(R) ? 1 / R : 0.0; };
    // The sharpest curve is drawn Cm4MinRadius from the middle and the others in proportion: with
    // 1 cm and E = 2, a radius of 200 lies 2 away and one of 400 lies 1 away.
    double kmax = -1e100;
    for (const TRealPoint& p : pts)
        kmax = std::max(kmax, std::fabs(curvature(p.yi)));
    // Without any curve everything lies on the middle line, and this flag keeps the divisions by
    // kmax from running. An empty list ends here too.
    const bool flat = !(kmax > 0);
    const double C = Job.Cm4MinRadius;
    const double ym = yB + (b.AxisH - b.Height / 2) * 100 * E;
    const auto yOf = [&](double R) { return flat ? ym : ym + curvature(R) / kmax * C * E; };

    Prn.PrnSetPen(0, 10, 6, 1.0, false);
    // The middle line covers only the part of the page that lies between the first and the last
    // section.
    if (NSec() > 0)
        Prn.PrnLine(std::max(xL, SecX(0)), ym, std::min(xR, SecX(NSec() - 1)), ym);
    Prn.PrnSetPen(Job.PropsTangents.Color, Job.PropsTangents.LWidth, Job.PropsTangents.LType, 1.0, false);
    if (!pts.empty()) {
        Prn.PrnPolylineBegin(false);
        for (const TRealPoint& p : pts)
            Prn.PrnPolyPoint(p.xi, yOf(p.yi));
        Prn.PrnPolylineEnd(0);
    }

    const ILseDiagrams* diagrams = Lse().Diagrammata;
    if (!diagrams)
        return;
    const std::vector<TRealPoint> br = diagrams->StraightLines(Job.Tangents.Code);
    // The two ends of a whole curve, transitions included. They point into br, which therefore
    // must not change during the loop.
    const TRealPoint* s = nullptr;
    const TRealPoint* t = nullptr;
    const auto text = [&](const std::string& str, polyra::vcTRectAlignment a, double angle, double x, double y) {
        Text(str, a, b, b.Color, angle, x, y);
    };
    for (size_t i = 0; i + 1 < br.size(); ++i) {
        const TRealPoint& a = br[i];
        const TRealPoint& q = br[i + 1];
        const bool aStraight = Equal4(a.yi, 0), qStraight = Equal4(q.yi, 0);
        // With radii 0, 0, 300, 300, 0 the second point becomes s, where the straight ends, and
        // the fifth becomes t, where the next one begins.
        if (aStraight && !qStraight)
            s = &a;
        if (!aStraight && qStraight)
            t = &q;
        const bool arc = Equal4(a.yi, q.yi) && !aStraight;
        const std::string len =
            (arc ? TranslateText("ΩΩ'") + "=" : std::string("L=")) + BandNumber(q.xi - a.xi, b.AxisDecs);
        const double ka = curvature(a.yi), kb = curvature(q.yi);
        // The change of height in metres of paper, so that it can be set against the run divided
        // by S for the angle and the printed length.
        const double rise = flat ? 0 : (kb - ka) / kmax * C / 100;
        double theta = 0;
        if (Equal4(a.yi, q.yi))
            theta = 0;
        else if (a.xi == q.xi)
            theta = q.yi > a.yi ? 90 : -90;
        else
            theta = Degrees(rise, (q.xi - a.xi) / S);
        const double xm = (a.xi + q.xi) / 2;
        const double ym2 = flat ? ym : ym + (ka + kb) / 2 / kmax * C * E;
        const double paper = std::hypot((q.xi - a.xi) / S, rise);
        if (paper > Len(len, b) / 100) {
            const double r = theta * Pi / 180;
            const double dx = -std::sin(r) * 0.0005 * S, dy = std::cos(r) * 0.0005 * E * 100;
            // The length stands above the line unless the segment ends on a negative radius, whose
            // curve lies below the middle line.
            if (CompareReal1e4(q.yi, 0) != 2)
                text(len, polyra::vcalBottomMiddle, theta, xm + dx, ym2 + dy);
            else
                text(len, polyra::vcalTopMiddle, theta, xm - dx, ym2 - dy);
        }
        if (arc) {
            // The radius stacked over (under) the arc's length; where the
            // band has no room for it there, on the arc's other side,
            // towards the straight.
            const std::string rt = TranslateText("R#Radious#") + "=" + BandNumber(a.yi, b.AxisDecs);
            const double high = profileprint::StackedTextPitch * b.AxisFontSize * E, over = 0.05 * E + high;
            if (q.xi - a.xi > Len(rt, b) * 0.01 * S) {
                if (CompareReal1e4(a.yi, 0) != 2) {
                    if (ym2 + over + high <= BandTop(b))
                        text(rt, polyra::vcalBottomMiddle, theta, xm, ym2 + over);
                    else
                        text(rt, polyra::vcalTopMiddle, theta, xm, ym2 - 0.05 * E);
                } else if (ym2 - over - high >= BandBottom(b)) {
                    text(rt, polyra::vcalTopMiddle, theta, xm, ym2 - over);
                } else {
                    text(rt, polyra::vcalBottomMiddle, theta, xm, ym2 + 0.05 * E);
                }
            }
        }
        // Reached when the curve is complete. Point a is still on the curve then, so its sign
        // tells the side, and the text goes to the opposite side of the middle line. Both ends are
        // then cleared for the next curve.
        if (s && t) {
            const std::string g = TranslateText("ΑΑ'") + "=" + BandNumber(t->xi - s->xi, b.AxisDecs);
            if (t->xi - s->xi > Len(g, b) * 0.01 * S) {
                const double x = (s->xi + t->xi) / 2;
                if (a.yi > 0)
                    text(g, polyra::vcalTopMiddle, 0, x, ym - 0.05 * E);
                else
                    text(g, polyra::vcalBottomMiddle, 0, x, ym + 0.05 * E);
            }
            s = t = nullptr;
        }
    }
}

}  // namespace

// Lifts the diagram so that an upright chainage can hang below its zero: the length of the last
// station's text plus 0.2 cm, in diagram values. A text of 1.8 cm at 2 per cm gives (1.8 + 0.2) *
// 2 = 4.
double TSuperElevationPrint::DiagramBaseOffset() const
{
    const TLse& lse = Lse();
    const int32_t n = lse.SectionsCount();
    // A profile without sections lifts the diagram by the margin alone.
    const double len = n > 0 ? LengthCm(ChainageText(lse.Sections[n - 1]->x), PropsEpiklL.AxisFont,
                                        PropsEpiklL.AxisFontSize)
                             : 0.0;
    return (len + 0.2) * Epikl41cm;
}

void TSuperElevationPrint::PrintWorld(TPrintingPage& aPl, bool)
{
    if (!Prn)
        return;
    const double S = PrintScaleX, E = Epikl41cm;
    // The values fill TPage's fields in the order they are declared, so reordering either side
    // mixes them up without a compile error where the types agree.
    TPage pg{*this, *Prn, aPl, S, E, DiagramBaseOffset(), aPl.Xc() - aPl.Width() / 200 * S,
             aPl.Xc() + aPl.Width() / 200 * S, aPl.Yc() - aPl.Height() / 2 * E, aPl.Yc() + aPl.Height() / 2 * E,
             aPl.Index == 0};
    // The grid goes down before the diagrams so that the lines lie over it; the bands and the
    // frame follow.
    pg.ScaleLegend();
    pg.Grid();
    pg.Diagrams();
    pg.StdPen();

    TLse& lse = Lse();
    // An index outside its list gives a null line, and the bands that depend on it are then left
    // out.
    const int32_t cp = lse.CurrentPoly();
    TPolyLine* grade = cp >= 0 && cp < static_cast<int32_t>(lse.PLines.Count()) ? lse.PLines[cp] : nullptr;
    const int32_t cm = lse.CurrentMhko;
    TMhkoLine* ground = cm >= 0 && cm < static_cast<int32_t>(lse.MLines.Count()) ? lse.MLines[cm] : nullptr;
    const auto gradeAt = [&](int32_t, double x) {
        double h = 0;
        // A negative answer from YatX counts as no grade at this station, and the band leaves that
        // section blank.
        return grade && grade->Curve.YatX(x, h) >= 0 ? h : NoValue;
    };
    for (TLineHeader* axis : Axes) {
        // DefAxes only decides whether the code is known; the position and style used below come
        // from the axis itself.
        const TLineHeader* b = DefAxes.ByCode(axis->code);
        if (!b)
            continue;
        const TLineHeader& band = *axis;
        // Called inside the cases, so the output's layer changes only for a band that is really
        // drawn.
        const auto layer = [&] { Prn->SetLayer(band.AxisLayer); };
        switch (band.code) {
        case 0: layer(); pg.SectionNames(band); break;
        case 1: layer(); pg.Distances(band); break;
        case 2:
            layer();
            pg.ValueBand(band, [&](int32_t, double x) { return lse.StartKilometer() + x; });
            break;
        case 3: layer(); pg.KilometreBand(band); break;
        case 5:
            if (Tangents.Bound) {
                layer();
                pg.AlignmentBand(band);
            }
            break;
        case 7:
        case 8:
        case 37: {
            const TBound& d = band.code == 7 ? LEpikl : band.code == 8 ? REpikl : SuperElev;
            if (d.Bound) {
                layer();
                pg.ValueBand(band, [&](int32_t, double x) { return pg.ValueOf(d, x); });
            }
            break;
        }
        case 9:
        case 10: {
            const bool left = band.code == 9;
            // The height of an edge needs its width diagram, its crossfall diagram and a grade
            // line; if one is missing the whole band is dropped, title included.
            if ((left ? LOdostr : ROdostr).Bound && (left ? LEpikl : REpikl).Bound && grade) {
                layer();
                pg.ValueBand(band, [&](int32_t, double x) { return EdgeHeight(x, left); });
            }
            break;
        }
        case 11:
        case 12: {
            const TBound& d = band.code == 11 ? LOdostr : ROdostr;
            if (d.Bound) {
                layer();
                pg.ValueBand(band, [&](int32_t, double x) { return pg.ValueOf(d, x); });
            }
            break;
        }
        case -3:
            if (grade) {
                layer();
                pg.ValueBand(band, gradeAt);
            }
            break;
        case -1:
            if (ground) {
                layer();
                pg.ValueBand(band, [&](int32_t i, double) {
                    // Ground points are matched to sections by index, not by station, so a section
                    // beyond the ground line's points stays blank.
                    const TMhkoPoint* p = i < ground->Points.Count() ? ground->Points[i] : nullptr;
                    return p ? p->y : NoValue;
                });
            }
            break;
        default: break;
        }
    }

    // The bands leave their own pen and layer behind, so both are set again before the frame.
    pg.StdPen();
    Prn->SetLayer("0");
    if (pg.First) {
        // The right edge of the names column, drawn 4 mm short of the box width and on the first
        // page only.
        const double x = pg.xL + (AxesNamesBox.W - 0.004) * S;
        Prn->PrnLine(x, pg.yB + 0.05 * E, x, pg.yT);
    }
    Prn->PrnLine(pg.xL, pg.yB + 0.05 * E, pg.xR, pg.yB + 0.05 * E);
}

}  // namespace vialtro
