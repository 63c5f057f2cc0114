// The bands that draw diagrams under a printed profile: the grade slopes,
// the superelevation diagram and the curvature diagram.
#include "core/translate.h"
#include "graphics/generic_output.h"
#include "graphics/measure_text.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/poly_line.h"
#include "profile/print/band_text.h"
#include "profile/print/lektyp.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <limits>
#include <string>
#include <vector>

namespace vialtro {

using profileprint::BandNumber;
using profileprint::BandRound;

namespace {

// Stands for a missing diagram's value, and is recognised by exact comparison.
constexpr double NoValue = -98765.0;
constexpr double Pi = 3.14159265358979323846;

// The direction of (dx, dy) in degrees, 0 to 360.
double Direction(double dx, double dy)
{
    // atan2 answers from -180 to 180, so a falling line comes out negative: (1, -1) gives -45 and
    // is returned as 315.
    double a = std::atan2(dy, dx) * 180 / Pi;
    if (a < 0)
        a += 360;
    return a;
}

// A diagram band of one page: its style, its pen and its texts.
struct TDiagramBand {
    TLEktyp& Job;
    TGenericOutput& Prn;
    const TLineHeader& Style;
    bool FirstPage;
    // The caller's own variable: End lowers it by the band's height, so positions must be worked
    // out before that.
    double& CurY;

    double S() const { return Job.PrintScaleX; }
    // The band's height; none while the layout has given it none.
    double Height() const { return std::isfinite(Style.AxisH) && Style.AxisH != -98765.0 ? Style.AxisH : 0.0; }
    double H() const { return Style.AxisFontSize * 0.01 * S(); }
    // The world width of a text in the band's font, and its width in cm.
    double Width(const std::string& t) const { return WidthCm(t) * 0.01 * S(); }
    double WidthCm(const std::string& t) const
    {
        // Measured in centimetres, which Width turns into world units.
        double w = 0, h = 0;
        MeasureText(t, Style.AxisFont, polyra::vcTFontStyles{}, Style.AxisFontSize, 100, w, h);
        return w;
    }
    // A text whole on the page its anchor stands on.
    void Text(const std::string& t, polyra::vcTRectAlignment align, double angle, double x, double y)
    {
        Job.PageText(Style, t, align, angle, x, y);
    }
    // The height of a line of the band's texts as printed (an em of 96/72
    // of the text's height, from the font's descent to its ascent): the
    // band's height holds two such lines on either side of its axis, closer
    // than the tables' StackedTextPitch.
    double LineHeight() const { return H() * 96 / 72 * 1.15; }
    // Takes the line type from the caller, so one band can draw several kinds of line. The layer
    // is not touched and has to be set separately.
    void Pen(int32_t lineType) { Prn.PrnSetPen(Style.AxisColor, Style.LWidth, lineType, 1.0, false); }
    const TLineHeader* TableLines() const { return Job.DefPrints.ByCode(2); }
    // Switches both layer and pen to the table's. Whoever draws in the band afterwards must set
    // the band's own again.
    void TableLinesPen()
    {
        if (const TLineHeader* t = TableLines()) {
            Prn.SetLayer(t->Layer);
            Prn.PrnSetPen(t->Color, t->LWidth, t->LType, 1.0, false);
        }
    }
    // The separator of the names column, on the first page.
    void Separator()
    {
        if (!FirstPage)
            return;
        TableLinesPen();
        const double x = Job.FromX_Pl + Job.AxesNamesBox.W;
        Prn.PrnLine(x, CurY - Height(), x, CurY);
    }
    // The height is the caller's choice, because the slopes band writes its name slightly under
    // the middle.
    void Title(double y)
    {
        if (FirstPage)
            Text(Style.AxisName, polyra::vcalCenter, 0, Job.FromX_Pl + Job.AxesNamesBox.W / 2, y);
    }
    void End()
    {
        // The closing line is drawn while CurY is still the band's top, and the step down comes
        // after it.
        TableLinesPen();
        Prn.PrnLine(Job.FromX_Pl, CurY - Height(), Job.ToX, CurY - Height());
        CurY -= Height();
    }
    void Polyline(const std::vector<std::pair<double, double>>& pts)
    {
        Prn.PrnPolylineBegin(false);
        for (auto [x, y] : pts)
            Prn.PrnPolyPoint(x, y);
        Prn.PrnPolylineEnd(0);
    }
};

// The grade line one of whose styles is style; nullptr when none.
TPolyLine* GradeOf(const TLse& lse, const TLineHeader& style)
{
    // Compares addresses, so style must be the very object held by the line, not a copy.
    for (const auto& line : lse.PLines)
        for (const TLineHeader* h : {&line->KoryfesProps, &line->CurveProps, &line->SlopeProps,
                                     &line->TangentSlopeProps, &line->RealLengthProps})
            if (h == &style)
                return line.get();
    return nullptr;
}

// The last point before from (the first point when none) and the first
// point beyond to (the last when none); stations by x(i).
// The points are in station order: both found by halving.
template <class X>
void PointRange(int32_t n, X x, double from, double to, int32_t& start, int32_t& end)
{
    // Gives the first index whose station meets pred, or n when there is none. It relies on the
    // points being sorted, so that pred turns from false to true once.
    const auto firstWhere = [&](auto pred) {
        int32_t lo = 0, hi = n;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (pred(x(mid)))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const int32_t atOrAfter = firstWhere([&](double v) { return !(v < from); });
    // Steps one point back so that the segment crossing the page's edge is included. For points at
    // 0, 50, 100, 150 and a page from 60 to 90, start is 1 and end is 2.
    start = atOrAfter > 0 ? atOrAfter - 1 : 0;
    const int32_t beyond = firstWhere([&](double v) { return v > to; });
    // With n = 0 this would be -1, so callers test for an empty list first.
    end = beyond < n ? beyond : n - 1;
}

}  // namespace

// Draws, for each tangent between two points of the grade line, a short tilted stroke with the
// slope above and the length below, plus vertical lines at the points and small marks at the arc
// ends.
void TLEktyp::PrintSlopesAxis(bool FirstPage, double& CurY, int32_t, int32_t, const TLineHeader& style)
{
    if (!Prn)
        return;
    TDiagramBand b{*this, *Prn, style, FirstPage, CurY};
    const double S = PrintScaleX;
    // One and three millimetres of paper: the size of the arc marks, with e also the rise of the
    // slope stroke.
    const double e = 0.001 * S, g = 0.003 * S;
    const TLineHeader* km = DefAxes.ByCode(2);
    const int32_t K = km ? km->AxisDecs : 2;
    const TPolyLine* line = GradeOf(FLse, style);

    // A sample number sets the stroke's length, so the strokes are equally long whatever their
    // slope. The 0.2 cm leaves some room around the text.
    const double lw = b.WidthCm(BandNumber(33.333333333333336, style.AxisDecs) + "%") + 0.2;
    const double B = lw * 0.01 * S / 2;
    // The tilt is a symbol and not the true slope: 0.1 cm over lw, so a width of 2 cm gives about
    // 2.9 degrees for a 1 % and a 10 % grade alike.
    const double aUp = Direction(lw, 0.1), aDown = Direction(lw, -0.1);
    const double ym = CurY - b.Height() / 2 - e / 2;

    // The separator leaves the table's layer and pen behind, so the band's own are set after it.
    b.Separator();
    Prn->SetLayer(style.AxisLayer);
    b.Pen(style.LType);
    b.Title(ym);
    const int32_t n = line ? static_cast<int32_t>(line->PIList.Count()) : 0;
    if (n > 0) {
        const auto pi = [&](int32_t i) { return line->PIList.GetItem(i); };
        int32_t start = 0, end = 0;
        PointRange(n, [&](int32_t i) { return pi(i)->x; }, FromX, ToX, start, end);
        int32_t prev = start;
        for (int32_t j = start + 1; j <= end; ++j) {
            const TLsePolyPI& J = *pi(j);
            // An interpolated point does not become prev, so the tangent runs on to the next real
            // point and is labelled once.
            if (J.isInterpolation)
                continue;
            const TLsePolyPI& P = *pi(prev);
            // A small triangle's edge under the top line where the previous arc ends, pointing
            // back over the arc. Its mirror image follows where the next arc begins.
            if (P._ArcRadius > 0 && P._ArcE2X > FromX)
                b.Polyline({{P._ArcE2X - g, CurY}, {P._ArcE2X, CurY - e}, {P._ArcE2X, CurY}});
            if (J._ArcRadius > 0 && J._ArcE1X > FromX)
                b.Polyline({{J._ArcE1X, CurY}, {J._ArcE1X, CurY - e}, {J._ArcE1X + g, CurY}});
            Prn->PrnLine(J.x, CurY - b.Height(), J.x, CurY);
            const double M = (J.x + P.x) / 2;
            // The tangent's own length and slope, each rounded once as
            // written.
            const double len = J.x - P.x;
            // Guards the division below, and leaves out a stroke that would begin before the page.
            if (len != 0 && M - B >= FromX) {
                // In percent: a rise of 1.5 over 50 is 3.
                const double p = (J.y - P.y) / len * 100;
                const std::string slope = BandNumber(std::fabs(p), style.AxisDecs) + "%";
                const std::string length = BandNumber(len, K) + "m";
                double angle = 0;
                if (p > 0) {
                    // Rises by e in total over 2 * B, which is the tilt aUp was computed from, so
                    // the texts run parallel to it.
                    Prn->PrnLine(M - B, ym - e / 2, M + B, ym + e / 2);
                    angle = aUp;
                } else if (p < 0) {
                    Prn->PrnLine(M - B, ym + e / 2, M + B, ym - e / 2);
                    angle = aDown;
                } else {
                    Prn->PrnLine(M - B, ym, M + B, ym);
                }
                // Apart over and under the line, turned along it.
                const double up = (p == 0 ? 0 : e / 2) + 0.0005 * S;
                b.Text(slope, polyra::vcalBottomMiddle, angle, M, ym + up);
                b.Text(length, polyra::vcalTopMiddle, angle, M, ym - up);
            }
            prev = j;
        }
    }
    b.End();
}

namespace {

// What the two sides share: the zero line's height y0, the world height k of one percent, and the
// extent minX to maxX. Both sides widen the same extent, which the zero line needs afterwards.
struct TEpiklSide {
    TDiagramBand& B;
    double y0, k;
    double& minX;
    double& maxX;
};

// One side's diagram D (other: the other side's, empty when missing).
void PrintEpiklSide(TEpiklSide& s, const std::vector<TRealPoint>& D, const ILseDiagrams* diagrams, int32_t otherCode,
                    bool left, double b, double qn)
{
    // An empty diagram returns before the extent is touched, so it does not disturb the other
    // side's.
    const int32_t n = static_cast<int32_t>(D.size());
    if (n == 0)
        return;
    TLEktyp& job = s.B.Job;
    const double S = job.PrintScaleX;
    const int32_t decs = s.B.Style.AxisDecs;
    int32_t start = 0, end = 0;
    PointRange(n, [&](int32_t i) { return D[static_cast<size_t>(i)].xi; }, job.FromX, job.ToX, start, end);
    double xa = D[static_cast<size_t>(start)].xi, va = D[static_cast<size_t>(start)].yi;
    // The diagram begins before the page, so its first point is moved to the edge by
    // interpolation. With -2 at 0 and 4 at 100, a page from 50 starts at 1.
    if (xa < job.FromX && start < n - 1) {
        const TRealPoint& p = D[static_cast<size_t>(start)];
        const TRealPoint& q = D[static_cast<size_t>(start + 1)];
        // Two points at one station would divide by zero; the first one's value is then kept.
        const double t = q.xi != p.xi ? (job.FromX - p.xi) / (q.xi - p.xi) : 0;
        xa = job.FromX;
        va = p.yi + (q.yi - p.yi) * t;
    }
    s.minX = std::min(s.minX, xa);
    s.maxX = std::max(s.maxX, D[static_cast<size_t>(end)].xi);
    const bool otherExists = diagrams && diagrams->HasDiagram(otherCode);
    const auto otherAt = [&](double x) { return otherExists ? diagrams->ValueAt(otherCode, x) : NoValue; };

    s.B.Prn.PrnPolylineBegin(false);
    s.B.Prn.PrnPolyPoint(xa, s.y0 + va * s.k);
    // The texts are collected while the polyline is open and written after it is closed. The four
    // numbers are x, y, angle and alignment.
    std::vector<std::pair<std::string, std::array<double, 4>>> labels;
    for (int32_t i = start + 1; i <= end; ++i) {
        const TRealPoint& P = D[static_cast<size_t>(i - 1)];
        const TRealPoint& Q = D[static_cast<size_t>(i)];
        s.B.Prn.PrnPolyPoint(Q.xi, s.y0 + Q.yi * s.k);
        const double dv = Q.yi - P.yi, dx = Q.xi - P.xi;
        const double L = std::hypot(Q.xi - xa, Q.yi - va);
        const double xm = (xa + Q.xi) / 2;
        if (dv != 0) {
            // A changing stretch is labelled when it ends at zero or above, or starts above zero;
            // one that stays under zero gets no text.
            if (dx != 0 && (Q.yi >= 0 || P.yi > 0)) {
                // The rate at which the edge rises against the axis: a width of 3.5 and a change
                // of 5 % over 50 give 0.35 %.
                const std::string t =
                    TranslateText("ΔS") + "=" + BandNumber(std::fabs(b * dv / dx), decs) + "%";
                if (L >= s.B.Width(t)) {
                    // Uses the drawn height dv * k, so the text follows the line as it appears on
                    // paper.
                    const double angle = Direction(dx, dv * s.k);
                    const bool below = (P.yi + Q.yi) / 2 < 0;
                    const double y = s.y0 + (Q.yi + va) / 2 * s.k + (below ? -0.0005 : 0.0005) * S;
                    labels.push_back({t, {xm, y, angle, below ? 1.0 : 7.0}});
                }
            }
        } else {
            const std::string t = "q=" + BandNumber(Q.yi, decs) + "%";
            // A constant value is written on the left side wherever it fits. On the right side the
            // normal value qn is first compared with the left.
            bool write = L >= s.B.Width(t) && (Q.yi != qn || left);
            if (L >= s.B.Width(t) && !left && Q.yi == qn) {
                write = true;
                // The right side's normal value is left out when the left diagram has the same
                // value at the start, the middle or the end of the stretch, where it would be
                // repeated.
                for (double x : {P.xi, (P.xi + Q.xi) / 2, Q.xi}) {
                    const double o = otherAt(x);
                    if (o != NoValue && o == Q.yi)
                        write = false;
                }
            }
            if (write) {
                const bool neg = Q.yi < 0;
                const double y = s.y0 + Q.yi * s.k + (neg ? -0.0005 : 0.0005) * S;
                labels.push_back({t, {xm, y, 0, neg ? 1.0 : 7.0}});
            }
        }
        // From the second segment on, xa and va are the diagram's own points; the cut at the
        // page's edge affects the first one alone.
        xa = Q.xi;
        va = Q.yi;
    }
    s.B.Prn.PrnPolylineEnd(0);
    for (const auto& [t, v] : labels)
        s.B.Text(t, static_cast<polyra::vcTRectAlignment>(static_cast<int32_t>(v[3])), v[2], v[0], v[1]);
}

}  // namespace

void TLEktyp::PrintEpiklDiagramAxis(bool FirstPage, double& CurY, int32_t, int32_t, const TLineHeader& style)
{
    const ILseDiagrams* d = FLse.Diagrammata;
    // With neither side present the band takes no height, and CurY is left as it was.
    if (!Prn || !d || (!d->HasDiagram(-4) && !d->HasDiagram(4)))
        return;
    TDiagramBand b{*this, *Prn, style, FirstPage, CurY};
    const double S = PrintScaleX;
    const std::vector<TRealPoint> left = d->HasDiagram(-4) ? d->DiagramPoints(-4) : std::vector<TRealPoint>{};
    const std::vector<TRealPoint> right = d->HasDiagram(4) ? d->DiagramPoints(4) : std::vector<TRealPoint>{};
    double vmax = -1e100, vmin = 1e100;
    for (const auto* pts : {&left, &right})
        for (const TRealPoint& p : *pts) {
            vmax = std::max(vmax, p.yi);
            vmin = std::min(vmin, p.yi);
        }
    // A constant negative crossfall would put the zero line above the band's top. Mirroring it,
    // -2.5 to 2.5, leaves as much room over the zero line as the value takes under it.
    if (std::fabs(vmin - vmax) < 1e-6 && vmin < 0)
        vmax = -vmin;
    const double epikl = Epikl41cm > 0 ? Epikl41cm : 6.0;
    // Leaves room above the zero line for the highest value and a text over it. A maximum of 6 at
    // 6 % per cm with a font size of 0.2 puts it 1 + 0.2 + 0.15 = 1.35 cm under the top.
    const double y0 = CurY - (vmax / epikl + style.AxisFontSize + 0.15) * 0.01 * S;
    const double k = 0.01 / epikl * S;
    double minX = 1e100, maxX = -1e100;
    TEpiklSide side{b, y0, k, minX, maxX};

    b.Separator();
    Prn->SetLayer(style.AxisLayer);
    b.Pen(style.LType);
    b.Title(CurY - b.Height() / 2);
    const TLseRoadOptions& o = FLse.Options;
    if (d->HasDiagram(-4)) {
        // Each side gets a layer and a line type of its own, so the two can be told apart where
        // they overlap.
        Prn->SetLayer(style.AxisLayer + TranslateText("_LEPIKL#Layer Name Extension#"));
        b.Pen(2);
        PrintEpiklSide(side, left, d, 4, true, o.PlatosCircLeft, -o.EpNormLeft);
    }
    if (d->HasDiagram(4)) {
        Prn->SetLayer(style.AxisLayer + TranslateText("_REPIKL#Layer Name Extension#"));
        b.Pen(1);
        PrintEpiklSide(side, right, d, -4, false, o.PlatosCircRight, -o.EpNormRight);
    }
    // Back from the sides' layers to the band's own, for the zero line and its texts.
    Prn->SetLayer(style.AxisLayer);
    b.Pen(4);
    // Known once both sides have been drawn, since they set maxX. That can lie beyond the page,
    // hence the limit at ToX.
    const double zeroEnd = std::min(ToX, maxX);
    if (FirstPage) {
        b.Text("1cm=" + BandNumber(Epikl41cm, style.AxisDecs) + "%", polyra::vcalTopLeft, 0, minX + 0.0005 * S,
               CurY - 0.0005 * S);
        Prn->PrnLine(minX, y0, zeroEnd, y0);
        b.Text("q=0%", polyra::vcalBottomLeft, 0, minX + 0.0005 * S, y0 + 0.0005 * S);
    } else {
        Prn->PrnLine(FromX_Pl, y0, zeroEnd, y0);
    }
    b.End();
}

// Draws curvature from a diagram of signed radii, where 0 means a straight. Heights go with 1 / R,
// so tighter curves stand further from the zero line, and the sign picks the side.
void TLEktyp::PrintCurvatureAxis(bool FirstPage, double& CurY, int32_t, int32_t, const TLineHeader& style)
{
    const ILseDiagrams* d = FLse.Diagrammata;
    if (!Prn || !d || !d->HasDiagram(15))
        return;
    TDiagramBand b{*this, *Prn, style, FirstPage, CurY};
    const double S = PrintScaleX;
    const TLineHeader* km = DefAxes.ByCode(2);
    const int32_t K = km ? km->AxisDecs : 2;
    const int32_t decs = style.AxisDecs;

    b.Separator();
    Prn->SetLayer(style.AxisLayer);
    b.Pen(4);
    b.Title(CurY - b.Height() / 2);

    const std::vector<TRealPoint> D = d->DiagramPoints(15);
    const int32_t n = static_cast<int32_t>(D.size());
    double lo = 1e100, hi = -1e100, rmin = 1e100;
    for (const TRealPoint& p : D) {
        lo = std::min(lo, p.yi);
        hi = std::max(hi, p.yi);
        // Straights are passed over, as a radius of 0 would otherwise count as the tightest curve.
        if (p.yi != 0)
            rmin = std::min(rmin, std::fabs(p.yi));
    }
    const double gap = (style.AxisFontSize + 0.15) * 0.01 * S;
    double y0 = CurY - b.Height() / 2;
    // With straights and curves to one side alone, the zero line moves near the band's edge and
    // gives the curves the height. With curves to both sides it stays in the middle.
    if (lo == 0)
        y0 = CurY - b.Height() + gap;
    else if (hi == 0)
        y0 = CurY - gap;
    // Chosen so that the smallest radius is drawn Cm4MinRadius centimetres high: with a smallest
    // radius of 200, a curve of 400 gets half that height.
    const double C = Cm4MinRadius * rmin * 0.01 * S;
    const auto height = [&](double R) { return R != 0 && std::isfinite(R) ? C / R : 0.0; };
    const double lift = 0.0005 * S;

    double minX = FromX_Pl, maxX = ToX;
    if (n > 0) {
        int32_t start = 0, end = 0;
        PointRange(n, [&](int32_t i) { return D[static_cast<size_t>(i)].xi; }, FromX, ToX, start, end);
        double xa = D[static_cast<size_t>(start)].xi, Ra = D[static_cast<size_t>(start)].yi;
        if (xa < FromX && start < n - 1) {
            const TRealPoint& p = D[static_cast<size_t>(start)];
            const TRealPoint& q = D[static_cast<size_t>(start + 1)];
            const double t = q.xi != p.xi ? (FromX - p.xi) / (q.xi - p.xi) : 0;
            // Interpolates the heights and not the radii, because the drawn line is straight in 1
            // / R. Halfway from a straight to a radius of 200 the radius is 400.
            const double hh = height(p.yi) + (height(q.yi) - height(p.yi)) * t;
            xa = FromX;
            // A height of zero is a straight, held as an infinite radius, for which height gives 0
            // again.
            Ra = hh != 0 ? C / hh : std::numeric_limits<double>::infinity();
        }
        minX = xa;
        maxX = D[static_cast<size_t>(end)].xi;
        double A = 0;
        for (int32_t i = start + 1; i <= end; ++i) {
            const TRealPoint& P = D[static_cast<size_t>(i - 1)];
            const TRealPoint& Q = D[static_cast<size_t>(i)];
            // dx is the element's full length, which is what the texts state; da is the part from
            // the page's edge, which is the room they have.
            const double dx = Q.xi - P.xi, da = Q.xi - xa;
            const double L = std::isfinite(Ra) ? std::hypot(Q.xi - xa, Q.yi - Ra) : std::numeric_limits<double>::infinity();
            const double xm = (xa + Q.xi) / 2;
            Prn->PrnLine(xa, y0 + height(Ra), Q.xi, y0 + height(Q.yi));
            if (P.yi == 0 && Q.yi == 0) {
                const std::string t = "L=" + BandNumber(dx, K);
                if (da >= b.Width(t))
                    b.Text(t, polyra::vcalBottomMiddle, 0, xm, y0 + lift);
                A = 0;
            } else if (P.yi == Q.yi) {
                const double R = Q.yi;
                const bool above = R > 0;
                double y = y0 + C / R + (above ? lift : -lift);
                const polyra::vcTRectAlignment align = above ? polyra::vcalBottomMiddle : polyra::vcalTopMiddle;
                const std::string t = TranslateText("ΩΩ'") + "=" + BandNumber(dx, K);
                // The length stands next to the line and the radius one line further out. If the
                // length does not fit, y stays and the radius takes its place.
                if (da >= b.Width(t)) {
                    b.Text(t, align, 0, xm, y);
                    y += (above ? 1 : -1) * (b.LineHeight() + lift);
                }
                const std::string r =
                    "R=" + profileprint::GeneralNumber(above ? BandRound(R, decs) : BandRound(-R, K), 14);
                if (da >= b.Width(r))
                    b.Text(r, align, 0, xm, y);
                // A adds up the lengths of a whole curve, from its first transition through the
                // arc to the closing one.
                A += dx;
            } else {
                // The rise of the drawn line when one end is a straight: from 0 to 200 it is C /
                // 200, and from 200 to 0 it is -C / 200.
                const double dh = height(Q.yi - P.yi);
                if (dh != 0) {
                    const std::string t = "L=" + BandNumber(BandRound(dx, K), decs);
                    const double angle = Direction(dx, dh);
                    const double hm = (height(Q.yi) + height(Ra)) / 2;
                    if (L >= b.Width(t)) {
                        if (hm > 0)
                            b.Text(t, polyra::vcalBottomMiddle, angle, xm, y0 + hm + lift);
                        else
                            b.Text(t, polyra::vcalTopMiddle, angle, xm, y0 + hm - lift);
                    }
                    // Nothing summed yet, so this transition opens the curve. Otherwise it closes
                    // it: 40 + 60 + 40 is written as 140, centred 70 before its end.
                    if (A == 0) {
                        A = dx;
                    } else {
                        A += dx;
                        const std::string g = "AA'=" + BandNumber(BandRound(A, K), decs);
                        if (L >= b.Width(g) && Q.xi - A / 2 > FromX) {
                            // Placed across the zero line from the curve, where its own texts do
                            // not stand.
                            if (Ra > 0)
                                b.Text(g, polyra::vcalTopMiddle, 0, Q.xi - A / 2, y0 - lift);
                            else
                                b.Text(g, polyra::vcalBottomMiddle, 0, Q.xi - A / 2, y0 + lift);
                        }
                        A = 0;
                    }
                }
            }
            xa = Q.xi;
            Ra = Q.yi;
        }
    }
    // On the first page the zero line begins with the diagram, on the others at the page's left
    // edge, and it ends with the diagram or the page, whichever comes first.
    Prn->PrnLine(FirstPage ? minX : FromX_Pl, y0, std::min(ToX, maxX), y0);
    b.End();
}

}  // namespace vialtro
