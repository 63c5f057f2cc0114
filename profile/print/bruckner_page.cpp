// One page of the mass-haul print job: the grid, the mass-haul curve with
// its balancing lines, haul arrows and level labels (mass-haul mode) or the
// cut, fill and cut-minus-fill areas (areas mode), the scale texts, the
// bands and the frame. World x is the station, world y m³ or m²; a length
// on paper of d metres is d × PrintScaleX across and d × PrintScaleY up.
#include "core/text_helpers.h"
#include "core/translate.h"
#include "geometry/kor_element.h"
#include "geometry/line.h"
#include "graphics/generic_output.h"
#include "graphics/measure_text.h"
#include "graphics/polygon_pattern_library.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse.h"
#include "profile/print/band_text.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/printing_page.h"

#include <algorithm>
#include <vector>
#include <array>
#include <cmath>
#include <string>

namespace vialtro {

using profileprint::BandNumber;
using profileprint::BandRound;
using profileprint::TPrintingPage;

namespace {

// Loops over levels or labels that would run without end on absurd
// scales stop here.
constexpr int32_t MaxSteps = 100000;

struct TExtent {
    double W = 0, H = 0;  // cm of paper
};

TExtent Measure(const std::string& t, const std::string& font, double size)
{
    TExtent e;
    MeasureText(t, font, polyra::vcTFontStyles{}, size, 100, e.W, e.H);
    return e;
}

struct TPage {
    TBrucknerPrint& Job;
    TGenericOutput& Prn;
    const TPrintingPage& P;
    const TBrucknerLine& C;
    double S, Sy;
    double xL, xR, yB, yT;
    bool First, MassHaul;
    double Start;
    // The boxes (x1, y1, x2, y2) of the level labels written on the page.
    std::vector<std::array<double, 4>> Levels = {};

    double Mx(double mm) const { return mm / 1000 * S; }
    double My(double mm) const { return mm / 1000 * Sy; }
    // Texts this far beyond the page edges are not sent to the driver.
    bool Near(double x) const { return x >= xL - 0.05 * S && x <= xR + 0.05 * S; }
    // A text centred at x, half as wide as half along the pages: the page
    // it stands on (from its left edge up to its right one) writes it
    // whole, two millimetres off an edge it would come near; false on the
    // other pages.
    bool OnPage(double& x, double half) const
    {
        if (!(x >= xL && x < xR))
            return false;
        x = std::max(std::min(x, xR - half - Mx(2)), xL + half + Mx(2));
        return true;
    }
    // Half a text's extent along the pages as the page writes it (world
    // units), from its measure along them (cm): a page sets its em at
    // 96/72 of the text's height.
    double HalfOnPage(double across) const { return across / 200 * S * 96 / 72; }
    void Pen(const TLineHeader& st, double factor) { Prn.PrnSetPen(st.Color, st.LWidth, st.LType, factor, false); }
    void StdPen() { Prn.PrnSetPen(0, 10, 1, 1.0, false); }

    void Grid();
    void Markers(const TLine& line, double sign);
    void Marker(double x, double y, bool extra);
    void Curve(const TLine& line, const TLineHeader& st, double factor, double sign);
    void AreasDiagram();
    void BalancingLines();
    void LevelLabel(const TLineHeader& item, double value, double x, double width);
    // A text centred at (x, y) where its width fits in width (paper m).
    void FittingText(const TLineHeader& item, const std::string& t, polyra::vcTRectAlignment align, double x, double y,
                     double width);
    void HaulTexts();
    void Arrows(const TDistributionLine& d);
    void Arrow(double x, double y, double length, double dir);
    void Hatch();
    void LineLimits();
    void ScaleTexts();
    void Bands();
    void PointBand(const TLineHeader& b, double base, const TLine& line, int32_t code);
    void SegmentBand(const TLineHeader& b, double base, const TLine& line, int32_t code);
    void Frame();
};

void TPage::Grid()
{
    const TLineHeader* item = Job.DefPrints.ByCode(4);
    if (!item || !item->Visible)
        return;
    Prn.SetLayer(item->Layer);
    Pen(*item, 1.0);
    const TLine& L = *C.Bruckner;
    const double e = First ? L.fMinX : xL;
    const double H = Job.HRef, dy = My(20);
    for (int32_t k = 0; k < MaxSteps; ++k) {
        const double y = H + k * dy;
        if (!(y < yT))
            break;
        Prn.PrnLine(e, y, xR, y);
    }
    if (H * yT < 0)
        Prn.PrnLine(e, 0, xR, 0);
    if (L.Count() == 0)
        return;
    int32_t i0 = L.FindPointBefore(e), i1 = L.FindPointAfter(xR);
    if (i0 < 0)
        i0 = 0;
    if (i1 < 0)
        i1 = L.Count() - 1;
    for (int32_t i = i0; i <= i1; ++i) {
        const double x = L.getpoint(i)->X;
        Prn.PrnLine(x, H, x, yT);
    }
}

void TPage::Marker(double x, double y, bool extra)
{
    Prn.PrnSetBrush(0, &NonePolygonPattern());
    const double a = extra ? 0.35 : 0.25;
    const double dx = Mx(a), dy = My(a);
    Prn.PrnPolylineBegin(true);
    if (extra) {
        Prn.PrnPolyPoint(x - dx, y);
        Prn.PrnPolyPoint(x, y + dy);
        Prn.PrnPolyPoint(x + dx, y);
        Prn.PrnPolyPoint(x, y - dy);
    } else {
        Prn.PrnPolyPoint(x - dx, y - dy);
        Prn.PrnPolyPoint(x - dx, y + dy);
        Prn.PrnPolyPoint(x + dx, y + dy);
        Prn.PrnPolyPoint(x + dx, y - dy);
    }
    Prn.PrnPolylineEnd(0);
}

// The line's points (y × sign) as one polyline, then a marker at each.
void TPage::Curve(const TLine& line, const TLineHeader& st, double factor, double sign)
{
    Prn.SetLayer(st.Layer);
    Pen(st, factor);
    if (line.Count() == 0)
        return;
    Prn.PrnPolylineBegin(false);
    for (int32_t i = 0; i < line.Count(); ++i)
        Prn.PrnPolyPoint(line.getpoint(i)->X, sign * line.getpoint(i)->Y);
    Prn.PrnPolylineEnd(0);
    for (int32_t i = 0; i < line.Count(); ++i) {
        const TLinePoint& p = *line.getpoint(i);
        if (Near(p.X))
            Marker(p.X, sign * p.Y, p.ExtraFlag);
    }
}

void TPage::AreasDiagram()
{
    Curve(*C.Origmata, Job.PropsSOrig, Job.PropsSOrig.LTypeFactor, 1);
    Curve(*C.Epixomata, Job.PropsSEpix, Job.PropsSEpix.LTypeFactor, -1);
    const TLineHeader& st = Job.PropsSDiff;
    Prn.SetLayer(st.Layer);
    Pen(st, st.LTypeFactor);
    const int32_t n = std::min(C.Origmata->Count(), C.Epixomata->Count());
    if (n == 0)
        return;
    const auto diff = [&](int32_t i) { return C.Origmata->getpoint(i)->Y - C.Epixomata->getpoint(i)->Y; };
    Prn.PrnPolylineBegin(false);
    for (int32_t i = 0; i < n; ++i)
        Prn.PrnPolyPoint(C.Origmata->getpoint(i)->X, diff(i));
    Prn.PrnPolylineEnd(0);
    for (int32_t i = 0; i < n; ++i)
        if (Near(C.Origmata->getpoint(i)->X))
            Marker(C.Origmata->getpoint(i)->X, diff(i), C.Origmata->getpoint(i)->ExtraFlag);
}

void TPage::LevelLabel(const TLineHeader& item, double value, double x, double width)
{
    const std::string t = BandNumber(BandRound(value, 2), 2) + "m3";
    const double L = Measure(t, item.AxisFont, item.AxisFontSize).W;
    double at = x;
    if (!(width > L / 100 * S) || !OnPage(at, HalfOnPage(L)))
        return;
    // A level close to one already labelled (a free-haul chord under its
    // balancing line) writes its figure over that one's, half a
    // millimetre apart, not into it.
    const double half = HalfOnPage(L) + Mx(0.5), high = item.AxisFontSize / 100 * Sy * 96 / 72;
    double y = value + My(1.4);
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& b : Levels)
            if (at - half < b[2] && at + half > b[0] && y < b[3] && y + high + My(0.5) > b[1]) {
                y = b[3] + My(0.5);
                moved = true;
            }
    }
    Levels.push_back({at - half, y, at + half, y + high});
    Prn.PrnString(t, polyra::vcalBottomMiddle, item.AxisFont, polyra::vcTFontStyles{}, item.Color, item.AxisFontSize,
                  0, at, y, 0);
    Prn.PrnSetPen(item.Color, 10, 1, 1.0, false);
    const double x1 = at - L / 200 * S, x2 = at + L / 200 * S;
    Prn.PrnPolylineBegin(false);
    Prn.PrnPolyPoint(x1, value + My(0.9));
    Prn.PrnPolyPoint(x2, value + My(0.9));
    Prn.PrnPolyPoint(x2 - Mx(0.45), value);
    Prn.PrnPolyPoint(x2 - Mx(0.9), value + My(0.9));
    Prn.PrnPolylineEnd(0);
}

void TPage::FittingText(const TLineHeader& item, const std::string& t, polyra::vcTRectAlignment align, double x,
                        double y, double width)
{
    const double L = Measure(t, item.AxisFont, item.AxisFontSize).W;
    if (width > L / 100 * S && OnPage(x, HalfOnPage(L)))
        Prn.PrnString(t, align, item.AxisFont, polyra::vcTFontStyles{}, item.Color, item.AxisFontSize, 0, x, y, 0);
}

// The overhaul of each distribution, where the screen writes it.
void TPage::HaulTexts()
{
    const TLineHeader* item = Job.DefPrints.ByCode(23);
    if (!item || !item->Visible)
        return;
    Prn.SetLayer(item->Layer);
    for (int32_t n = 0; n < C.MovementTable.RowCount(); ++n) {
        const TMovementTableRec& row = C.MovementTable.Item(n);
        THaulLabelPlace at;
        if (!HaulLabelPlace(row, C.Option_Lf, at) || !Near((at.X1 + at.X2) / 2))
            continue;
        FittingText(*item, FixedText(row.Col(7), 2) + " (km*m3)", polyra::vcalCenter, (at.X1 + at.X2) / 2, at.Y,
                    std::fabs(at.X2 - at.X1));
    }
}

// Each segment of the list as a horizontal line at the level of its
// second point.
void Chords(TGenericOutput& prn, const TLineList* list)
{
    if (!list)
        return;
    for (int32_t j = 0; j < list->Count(); ++j) {
        const TLine& s = *list->getline(j);
        if (s.Count() >= 2)
            prn.PrnLine(s.getpoint(0)->X, s.getpoint(1)->Y, s.getpoint(1)->X, s.getpoint(1)->Y);
    }
}

void TPage::BalancingLines()
{
    const TLineHeader* item = Job.DefPrints.ByCode(23);
    for (int32_t k = 0; k < C.DistrLines.Count(); ++k) {
        const TDistributionLine& d = *C.DistrLines.getitem(k);
        if (!d.Line || !d.HasSpan())
            continue;
        const TLine& L = *d.Line;
        Prn.SetLayer(Job.PropsDistr.Layer);
        Pen(Job.PropsDistr, Job.PropsDistr.LTypeFactor);
        const TLinePoint& a = *L.getpoint(d.Left);
        const TLinePoint& b = *L.getpoint(d.Right);
        Prn.PrnLine(a.X, a.Y, b.X, b.Y);
        for (int32_t i = std::min(d.Left, d.Right); i <= std::max(d.Left, d.Right); ++i) {
            const TLinePoint& p = *L.getpoint(i);
            Prn.PrnLine(p.X, p.Y + My(2.5), p.X, p.Y - My(2.5));
        }
        Prn.SetLayer(Job.PropsFreeDist.Layer);
        Pen(Job.PropsFreeDist, Job.PropsFreeDist.LTypeFactor);
        Chords(Prn, d.FreeDistances.get());
        Prn.SetLayer(Job.PropsHelpDistr.Layer);
        Pen(Job.PropsHelpDistr, Job.PropsHelpDistr.LTypeFactor);
        Chords(Prn, d.HelpDistrLines.get());
        if (!item || !item->Visible)
            continue;
        Prn.SetLayer(item->Layer);
        LevelLabel(*item, L.getpoint(0)->Y, (a.X + b.X) / 2, std::fabs(b.X - a.X));
        // The length of each segment of the span, under the level, as the
        // screen shows it.
        for (int32_t i = std::min(d.Left, d.Right) + 1; i <= std::max(d.Left, d.Right); ++i) {
            const TLinePoint& p = *L.getpoint(i - 1);
            const TLinePoint& q = *L.getpoint(i);
            FittingText(*item, FixedText(Round2(q.X) - Round2(p.X), 2) + "m", polyra::vcalTopMiddle, (p.X + q.X) / 2,
                        p.Y - My(0.9), std::fabs(q.X - p.X));
        }
        const auto segment = [&](const TLine& s) {
            if (s.Count() > 0)
                LevelLabel(*item, s.fMinY, (s.fMinX + s.fMaxX) / 2, s.fMaxX - s.fMinX);
        };
        if (d.FreeDistances)
            for (int32_t j = 0; j < d.FreeDistances->Count(); ++j)
                if (d.FindOverlapingHelpOfFree(j) == -1)
                    segment(*d.FreeDistances->getline(j));
        if (d.HelpDistrLines)
            for (int32_t j = 0; j < d.HelpDistrLines->Count(); ++j)
                segment(*d.HelpDistrLines->getline(j));
    }
}

// An arrow of the length from x along dir (+1 right, -1 left) with its
// head at the far end.
void TPage::Arrow(double x, double y, double length, double dir)
{
    const double end = x + dir * length;
    Prn.PrnLine(x, y, end, y);
    const double back = end - dir * Mx(1.5);
    Prn.PrnTriangle(end, y, back, y + My(0.5), back, y - My(0.5), true);
}

void TPage::Arrows(const TDistributionLine& d)
{
    if (!d.Distributions)
        return;
    const double a = My(2.5);
    for (int32_t j = 0; j < d.Distributions->Count(); ++j) {
        const TLine& r = *d.Distributions->getline(j);
        double tx1 = 0, tx2 = 0, ty = 0, bx1 = 0, bx2 = 0, by = 0;
        // Regions away from the page draw nothing on it.
        if (r.Count() < 3 || r.fMaxX < xL - 0.05 * S || r.fMinX > xR + 0.05 * S ||
            !r.FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by))
            continue;
        if (CompareReal1e4(std::fabs(tx2 - tx1), C.Option_Lf) == 2 ||
            CompareReal1e4(std::fabs(bx2 - bx1), C.Option_Lf) == 2)
            continue;
        const bool right = r.fArea() < 0;
        for (int32_t k = 0; k < MaxSteps; ++k) {
            const double y = right ? by + a / 2 + k * a : ty - a / 2 - k * a;
            if (right ? !(y <= ty - a / 2) : !(y >= by + a / 2))
                break;
            const std::unique_ptr<TLine> xs = r.FindIntersections(y, -1e100, 1e100);
            if (!xs || xs->Count() < 2)
                continue;
            const double x0 = xs->getpoint(0)->X, x1 = xs->getpoint(1)->X;
            const double length = std::min(Mx(4), x1 - x0);
            if (length < Mx(1.5))
                continue;
            if (right)
                Arrow(x0, y, length, 1);
            else
                Arrow(x1, y, length, -1);
        }
    }
}

void TPage::Hatch()
{
    const TLine& L = *C.Bruckner;
    if (C.DistrLines.Count() == 0 || L.Count() < 2)
        return;
    Prn.SetLayer(Job.PropsBruckner.Layer);
    const double step = My(1.5);
    for (int32_t k = 0; k < MaxSteps; ++k) {
        const double y = L.fMinY + k * step;
        if (!(y <= L.fMaxY))
            break;
        const std::unique_ptr<TLine> xs = L.FindIntersections(y, -1e100, 1e100);
        if (!xs)
            continue;
        for (int32_t i = 0; i < xs->Count(); ++i) {
            const double X = xs->getpoint(i)->X;
            if (!Near(X) || C.DistrLines.FindLineThatContains(X) != -1)
                continue;
            double Y = 0;
            int32_t nb = -1, na = -1, nc = -1;
            L.AcquireX(X, Y, nb, na, nc);
            if (nc >= 0 && nc < L.Count()) {
                const TLinePoint& p = *L.getpoint(nc);
                if (CompareReal1e4(p.X, X) == 0 && CompareReal1e4(p.Y, y) == 0 && (p.BelongsTo || p.EndOfProperty))
                    continue;
            }
            Prn.PrnLine(X, y, X + Mx(1.2), y);
        }
    }
}

void TPage::LineLimits()
{
    const TLineHeader* item = Job.DefPrints.ByCode(24);
    if (!item || !item->Visible || !C.SingleLine)
        return;
    Prn.SetLayer(item->Layer);
    const TLine& L = *C.SingleLine;
    const double y = yB + Job.AxesNamesBox.H * Sy;
    double p = -1e100;
    for (int32_t i = 0; i < L.Count(); ++i) {
        const TLinePoint& q = *L.getpoint(i);
        if (!(q.X - p > (item->AxisFontSize / 100 + 0.001) * S))
            continue;
        p = q.X;
        if (!Near(q.X))
            continue;
        const std::string t = BandNumber(q.X + Start, item->AxisDecs);
        Prn.PrnString(t, polyra::vcalMiddleLeft, item->AxisFont, polyra::vcTFontStyles{}, item->Color,
                      item->AxisFontSize, 90, q.X, y, 0);
        const double len = Measure(t, item->AxisFont, item->AxisFontSize).W;
        Prn.PrnLine(q.X, y + len * Sy / 100, q.X, q.Y);
    }
}

void TPage::ScaleTexts()
{
    const TLineHeader* item = Job.DefPrints.ByCode(3);
    if (!First || !item || !item->Visible)
        return;
    Prn.SetLayer(item->Layer);
    const double y = P.Yc();
    const auto text = [&](const std::string& t, double at) {
        Prn.PrnString(t, polyra::vcalTopLeft, item->AxisFont, polyra::vcTFontStyles{}, item->AxisColor,
                      item->AxisFontSize, 0, xL, at, 0);
    };
    text(TranslateTextFmt("Κλίμακα 1:%s", {BandNumber(S, 0)}), y);
    text("1cm=" + BandNumber(Sy / 100, item->AxisDecs) + (MassHaul ? " m3" : " m2"),
         y - (item->AxisFontSize + 0.2) * Sy / 100);
}

// A band text's extent along the band, cm: the length of an upright text,
// the height of one written at 90°.
double Across(const TLineHeader& b, const std::string& t)
{
    const TExtent e = Measure(t, b.AxisFont, b.AxisFontSize);
    return b.Horizontal ? e.W : e.H;
}

void TPage::PointBand(const TLineHeader& b, double base, const TLine& line, int32_t code)
{
    // The texts the page writes, from its left: where each stands, the
    // extent it takes along the band and the point it belongs to.
    struct TKept {
        double X, Right;
        std::string Text;
        int32_t Point;
    };
    std::vector<TKept> kept;
    for (int32_t i = 0; i < line.Count(); ++i) {
        const TLinePoint& q = *line.getpoint(i);
        std::string t;
        switch (code) {
        case 0: t = q.Caption; break;
        case 2: t = BandNumber(q.X + Start, b.AxisDecs); break;
        case 19: {
            const double fill = i < C.Epixomata->Count() ? C.Epixomata->getpoint(i)->Y : 0;
            t = BandNumber(q.Y - fill, b.AxisDecs);
            break;
        }
        default: t = BandNumber(q.Y, b.AxisDecs); break;
        }
        // A point's text stands whole on the page its point stands on and
        // is left out within 2 mm of the one before it there (measured
        // where the page's edge has moved them). The line's last point,
        // the road's end, is written whatever it crowds: the texts before
        // it within 2 mm of it are left out instead, the line's start
        // aside.
        const double e = Across(b, t), half = e / 200 * S;
        double x = q.X;
        if (!OnPage(x, HalfOnPage(e)))
            continue;
        const auto clear = [&] { return kept.empty() || x - half > kept.back().Right + Mx(2); };
        if (i == line.Count() - 1)
            while (!clear() && kept.back().Point > 0)
                kept.pop_back();
        if (!clear())
            continue;
        kept.push_back({x, x + half, std::move(t), i});
    }
    for (const TKept& k : kept) {
        if (b.Horizontal)
            Prn.PrnString(k.Text, polyra::vcalBottomMiddle, b.AxisFont, polyra::vcTFontStyles{}, b.AxisColor,
                          b.AxisFontSize, 0, k.X, base, 0);
        else
            Prn.PrnString(k.Text, polyra::vcalMiddleLeft, b.AxisFont, polyra::vcTFontStyles{}, b.AxisColor,
                          b.AxisFontSize, 90, k.X, base, 0);
    }
}

void TPage::SegmentBand(const TLineHeader& b, double base, const TLine& line, int32_t code)
{
    const double top = yB + b.AxisH * Sy, bottom = top - b.Height * Sy;
    const double t0 = code == 1 && b.Horizontal ? 0.00005 : 0.0005;
    const auto volume = [](const TLine& l, int32_t i) {
        const TLinePoint& a = *l.getpoint(i - 1);
        const TLinePoint& q = *l.getpoint(i);
        return (q.Y + a.Y) / 2 * (q.X - a.X);
    };
    // A cell's text and half its length on the page (as measured: the page
    // writes a level text that long); none (0) where the cell is too narrow
    // for it.
    const auto cell = [&](int32_t i, std::string& t) {
        const double x0 = line.getpoint(i - 1)->X, x1 = line.getpoint(i)->X;
        double v = 0;
        switch (code) {
        case 1: v = x1 - x0; break;
        case 14:
        case 15: v = volume(line, i); break;
        default: {
            const double fill = i < C.Epixomata->Count() ? volume(*C.Epixomata, i) : 0;
            v = Round2(volume(line, i)) - Round2(fill);
            break;
        }
        }
        t = BandNumber(v, b.AxisDecs);
        const double e = Across(b, t);
        return x1 - x0 > (e / 100 - t0) * S ? e / 200 * S : 0.0;
    };
    const double gap = Mx(0.5), m = Mx(2);
    // Where a level text of cell i may end on its right: short of the
    // room the next cell's text, centred, leaves free (half that cell
    // without a text), or within the tolerance past the line's end.
    const auto rightEnd = [&](int32_t i) {
        const double x1 = line.getpoint(i)->X;
        if (i + 1 >= line.Count())
            return x1 + t0 * S / 2;
        std::string t;
        const double half = cell(i + 1, t), width = line.getpoint(i + 1)->X - x1;
        return x1 + std::max(std::max(0.0, width / 2 - half) - gap, t0 * S / 2);
    };
    // Where it may begin on its left, the text before aside: into half the
    // cell before it, or within the tolerance before the line's start.
    const auto leftEnd = [&](int32_t i) {
        const double x0 = line.getpoint(i - 1)->X;
        return i >= 2 ? x0 - (x0 - line.getpoint(i - 2)->X) / 2 : x0 - t0 * S / 2;
    };
    // The right end of the last level text the page wrote in the band.
    double last = -1e300;
    for (int32_t i = 1; i < line.Count(); ++i) {
        const double x0 = line.getpoint(i - 1)->X, x1 = line.getpoint(i)->X;
        if (!Near(x0) && !Near(x1) && !(x0 < xL && x1 > xR))
            continue;
        Prn.PrnLine(x0, top, x0, bottom);
        Prn.PrnLine(x1, top, x1, bottom);
        std::string t;
        const double half = cell(i, t);
        if (!(half > 0))
            continue;
        double x = (x0 + x1) / 2;
        const bool anchored = OnPage(x, b.Horizontal ? half : HalfOnPage(Across(b, t)));
        if (b.Horizontal) {
            // A level text stands in its cell, moved aside as far as its
            // neighbours' texts leave room, and is left out where it would
            // come within half a millimetre of the one before it. A cell a
            // page's edge cuts shows it whole in its part on the page its
            // middle stands on; where that part is too narrow, in its part
            // on the page beyond the edge when that one holds it.
            const auto fits = [&](double lo, double hi, double after, double& from, double& to) {
                from = std::max({leftEnd(i), after + gap, lo});
                to = std::min(rightEnd(i), hi);
                return to - from >= 2 * half;
            };
            double from = 0, to = 0, beyondFrom = 0, beyondTo = 0;
            const bool here = fits(xL + m, xR - m, last, from, to);
            if (!anchored) {
                const double mid = (x0 + x1) / 2;
                const bool crosses = mid >= xR ? x0 < xR : x1 > xL;
                if (!crosses || fits(mid >= xR ? xR + m : -1e300, mid >= xR ? 1e300 : xL - m, -1e300, beyondFrom,
                                     beyondTo))
                    continue;
            }
            if (!here)
                continue;
            x = std::clamp((x0 + x1) / 2, from + half, to - half);
            last = x + half;
        } else if (!anchored) {
            continue;
        }
        if (b.Horizontal)
            Prn.PrnString(t, polyra::vcalBottomMiddle, b.AxisFont, polyra::vcTFontStyles{}, b.AxisColor,
                          b.AxisFontSize, 0, x, base, 0);
        else
            Prn.PrnString(t, polyra::vcalMiddleLeft, b.AxisFont, polyra::vcTFontStyles{}, b.AxisColor,
                          b.AxisFontSize, 90, x, base, 0);
    }
}

void TPage::Bands()
{
    for (const TLineHeader* axis : Job.Axes) {
        const TLineHeader& b = *axis;
        const TLine* line = nullptr;
        bool points = true;
        switch (b.code) {
        case 0: line = C.Names.get(); break;
        case 2:
        case 13: line = C.Bruckner.get(); break;
        case 17:
        case 19: line = C.Origmata.get(); break;
        case 18: line = C.Epixomata.get(); break;
        case 1: line = C.Names.get(); points = false; break;
        case 14:
        case 16: line = C.Origmata.get(); points = false; break;
        case 15: line = C.Epixomata.get(); points = false; break;
        default: break;
        }
        if (!line)
            continue;
        Prn.SetLayer(b.AxisLayer);
        const double base = yB + (b.AxisH - b.Height + 0.001) * Sy;
        if (First)
            Prn.PrnString(b.AxisName, polyra::vcalBottomLeft, b.AxisFont, polyra::vcTFontStyles{}, b.AxisColor,
                          b.AxisFontSize, 0, xL + Mx(1), base, 0);
        const double top = yB + b.AxisH * Sy;
        Prn.PrnLine(xL, top, xR, top);
        if (points)
            PointBand(b, base, *line, b.code);
        else
            SegmentBand(b, base, *line, b.code);
    }
}

void TPage::Frame()
{
    Prn.SetLayer("0");
    StdPen();
    if (First) {
        const double x = P.Xc() - (P.Width() / 200 - Job.AxesNamesBox.W + 0.004) * S;
        Prn.PrnLine(x, yB + My(0.5), x, yT);
    }
    Prn.PrnLine(xL, yB + My(0.5), xR, yB + My(0.5));
}

}  // namespace

void TBrucknerPrint::PrintWorld(TPrintingPage& aPl, bool)
{
    const TBrucknerLine* c = BrucknerLine();
    if (!Prn || !c)
        return;
    const double S = PrintScaleX, Sy = PrintScaleY;
    TPage pg{*this,
             *Prn,
             aPl,
             *c,
             S,
             Sy,
             aPl.Xc() - aPl.Width() / 200 * S,
             aPl.Xc() + aPl.Width() / 200 * S,
             aPl.Yc() - aPl.Height() / 200 * Sy,
             aPl.Yc() + aPl.Height() / 200 * Sy,
             aPl.Index == 0,
             Lse().LseMode == 3,
             Lse().StartKilometer()};
    pg.Grid();
    if (pg.MassHaul) {
        pg.Curve(*c->Bruckner, PropsBruckner, 1.0, 1);
        pg.BalancingLines();
        pg.HaulTexts();
        pg.StdPen();
        Prn->PrnSetBrush(0, &SolidPolygonPattern());
        Prn->SetLayer(PropsBruckner.Layer);
        for (int32_t k = 0; k < c->DistrLines.Count(); ++k)
            pg.Arrows(*c->DistrLines.getitem(k));
        pg.Hatch();
        pg.LineLimits();
    } else {
        pg.AreasDiagram();
    }
    pg.ScaleTexts();
    pg.Bands();
    pg.Frame();
}

void TBrucknerPrint::SetPageWorld(TGenericOutput& out, const TPrintingPage& page)
{
    PRatio = 1;
    out.SetWorld(page.Xc(), page.Yc(), page.Width(), page.Height(), 0, PrintScaleX, PrintScaleY, TPageMargins{});
}

std::unique_ptr<TPrintingPage> TBrucknerPrint::DxfPage() const
{
    const TPrintingPage* first = PrintingPage(0);
    const TBrucknerLine* c = BrucknerLine();
    if (!first || !c || c->Bruckner->Count() == 0)
        return nullptr;
    auto page = std::make_unique<TPrintingPage>(const_cast<TBrucknerPrint*>(this));
    page->SetYc(first->Yc());
    page->SetHeight(first->Height());
    page->AxisH = first->AxisH;
    page->Index = first->Index;
    const double S = PrintScaleX;
    // Room past the road's end for the texts of its last point, which a
    // page whose edge stood at the end left out.
    constexpr double EndRoomCm = 2;
    page->SetWidth(AxesNamesBox.W * 100 + (c->Bruckner->fMaxX - c->Bruckner->fMinX) / S * 100 + EndRoomCm);
    page->SetXc(c->Bruckner->fMinX + (page->Width() / 200 - AxesNamesBox.W) * S);
    return page;
}

void TBrucknerPrint::DxfOut(const std::string& aFileName, TAcadVersion aAcadVersion)
{
    if (std::unique_ptr<TPrintingPage> page = DxfPage())
        DxfOutPage(*page, PrintScaleY, aFileName, aAcadVersion);
}

}  // namespace vialtro
