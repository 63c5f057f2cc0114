// One page of the sight-distance diagram: world x is the station, world y
// the sight distance in metres from HRef up; the bands lie below HRef. A
// length of d metres of paper is d × PrintScaleX across and d ×
// PrintScaleY up.
#include "core/translate.h"
#include "graphics/generic_output.h"
#include "graphics/measure_text.h"
#include "profile/model/lse_stripes.h"
#include "profile/print/band_text.h"
#include "profile/print/printing_page.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/sight_curve.h"
#include "road/sight/visibility_print.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vialtro::sight {

namespace {

// The value of an undefined node, which breaks a curve's line.
constexpr double NoValue = -98765.0;
// Steps along the road beyond this many stop, whatever dXth is.
constexpr int MaxSteps = 1000000;

using TNode = TCurveNodeValue;

std::vector<TNode> NodesOf(const TRoadSightCurve& curve) { return CurveNodeValues(curve); }

// Null means either an unknown code or a curve the road does not hold, so a caller tests the
// result before reading nodes from it. The curve stays the road's. Odd codes are left curves and
// even codes right ones; Curves and PrintWorld rely on that parity to pick the side.
const TRoadSightCurve* CurveOfCode(const TRoad& road, int32_t code)
{
    switch (code) {
    case 25: return road.OrzAvailableVisLengthL.get();
    case 26: return road.OrzAvailableVisLengthR.get();
    case 27: return road.NeededVisLengthL.get();
    case 28: return road.NeededVisLengthR.get();
    case 29: return road.LseAvailableVisLengthL.get();
    case 30: return road.LseAvailableVisLengthR.get();
    case 31: return road.TtlAvailableVisLengthL.get();
    case 32: return road.TtlAvailableVisLengthR.get();
    default: return nullptr;
    }
}

// The working state of one page, filled by PrintWorld for a single call. It refers to the job, the
// driver and the road and owns none of them. PrintWorld fills the members by position, and as S to
// Top are all doubles, a changed order here would still compile but mix up scales and edges.
struct TPage {
    TVisibilityPrint& Job;
    TGenericOutput& Prn;
    const TRoad& Road;
    double S, Sy;
    double Left, Right, Foot, Top;
    bool First;

    void Pen(const TLineHeader& st) { Prn.PrnSetPen(st.Color, st.LWidth, st.LType, 1.0, false); }
    void StdPen() { Prn.PrnSetPen(0, 10, 1, 1.0, false); }
    // AxisH and Height are metres of paper measured up from the page's foot, so Sy turns them into
    // world y. With Sy 100, AxisH 0.03 and Height 0.01 the band runs from Foot + 2 to Foot + 3,
    // and its texts stand 1 mm of paper higher than its lower edge, at Foot + 2.1.
    double Upper(const TLineHeader& b) const { return Foot + b.AxisH * Sy; }
    double Lower(const TLineHeader& b) const { return Foot + (b.AxisH - b.Height) * Sy; }
    double TextLine(const TLineHeader& b) const { return Foot + (b.AxisH - b.Height + 0.001) * Sy; }
    void Text(const TLineHeader& b, const std::string& t, polyra::vcTRectAlignment a, double angle, double x,
              double y)
    {
        Prn.PrnString(t, a, b.AxisFont, polyra::vcTFontStyles{}, b.AxisColor, b.AxisFontSize, angle, x, y, 0);
    }
    // A band text at x written whole on the page its anchor stands on, 2 mm
    // inside its edges (a page sets its em at 96/72 of the text's height):
    // x is moved so; false on the other pages.
    bool OnPage(const TLineHeader& b, const std::string& t, polyra::vcTRectAlignment a, double angle, double& x) const
    {
        // Turns a text size in centimetres of paper into metres of station. At S 1000 the factor
        // is 13.33, so a font size of 0.25 covers about 3.33 m along the road, and the 2 mm margin
        // is 2 m.
        const double em = S / 100 * 96 / 72;
        return profileprint::PlaceTextOnPage(x, a, angle, Length(b, t) * em, b.AxisFontSize * em, Left, Right,
                                             0.002 * S);
    }
    // The width of t as if written level, in the unit of AxisFontSize; callers scale it to paper
    // or to stations themselves. The measured height is dropped because AxisFontSize stands for
    // it.
    double Length(const TLineHeader& b, const std::string& t) const
    {
        double w = 0, h = 0;
        MeasureText(t, b.AxisFont, polyra::vcTFontStyles{}, b.AxisFontSize, 100, w, h);
        return w;
    }

    void Grid();
    void Curves();
    void ScaleTexts();
    // The band row of code, its name on the first page and its upper edge;
    // nothing (false) without the row.
    const TLineHeader* Frame(int32_t code);
    // A label at x by the spacing rule: left out within 2 mm of paper of
    // the last one printed.
    void Label(const TLineHeader& b, const std::string& t, double x, double& last);
    void Sections();
    // With perSection the entries stand at the road's cross-sections, otherwise at every dXth
    // metres.
    void Stations(bool perSection);
    void Distances(bool perSection);
    void Values(int32_t code, bool perSection);
};

void TPage::Grid()
{
    const TLineHeader* item = Job.DefPrints.ByCode(4);
    if (!item || !item->Visible)
        return;
    Prn.SetLayer(item->Layer);
    Pen(*item);
    double from = Left;
    // The first page begins with the names column, so its grid starts at the road's first point
    // instead of the page edge. The other pages are ruled from edge to edge.
    if (First && Road.PICount() > 0)
        from = Road.iPI(0)->CurveStart();
    // One line every 2 cm of paper, 2 m of sight distance at Sy 100. Each y is computed from k
    // rather than summed up, so rounding errors do not pile up over many lines.
    const double dy = 0.02 * Sy;
    for (int k = 0; k < MaxSteps; ++k) {
        const double y = Job.HRef + k * dy;
        if (!(y < Top))
            break;
        Prn.PrnLine(from, y, Right, y);
    }
    for (const auto& d : Road.DiaPlaceList) {
        const double s = d->KiloPos;
        if (s < from)
            continue;
        // Stopping here relies on DiaPlaceList running in ascending KiloPos. A section exactly on
        // the edge between two pages gets its line on both.
        if (s > Right)
            break;
        Prn.PrnLine(s, Job.HRef, s, Top);
    }
}

void TPage::Curves()
{
    const struct {
        int32_t Code;
        TLineHeader* Style;
    } order[] = {{27, &Job.PropsNeededL},   {28, &Job.PropsNeededR},   {29, &Job.PropsLseAvailL},
                 {30, &Job.PropsLseAvailR}, {25, &Job.PropsOrzAvailL}, {26, &Job.PropsOrzAvailR},
                 {31, &Job.PropsTtlAvailL}, {32, &Job.PropsTtlAvailR}};
    // The array gives the drawing order: needed curves first, then profile, plan and total, so a
    // later curve lies over an earlier one where they meet.
    for (const auto& [code, style] : order) {
        const bool left = code % 2 == 1;
        if (!(left ? Job.PrintL : Job.PrintR) || !style->PrintLine)
            continue;
        const TRoadSightCurve* curve = CurveOfCode(Road, code);
        if (!curve)
            continue;
        Prn.SetLayer(style->Layer);
        Pen(*style);
        // The line is cut into pieces at undefined nodes: each one ends the open polyline and
        // begins another, so no stroke bridges the gap. The exact comparison works because NoValue
        // is a marker and not a computed number. All nodes are sent on every page; nothing is cut
        // at Left or Right here.
        Prn.PrnPolylineBegin(false);
        for (const TNode& n : NodesOf(*curve)) {
            if (n.Y == NoValue) {
                Prn.PrnPolylineEnd(0);
                Prn.PrnPolylineBegin(false);
            } else {
                Prn.PrnPolyPoint(n.X, n.Y);
            }
        }
        Prn.PrnPolylineEnd(0);
    }
}

void TPage::ScaleTexts()
{
    const TLineHeader* item = Job.DefPrints.ByCode(3);
    if (!First || !item || !item->Visible)
        return;
    Prn.SetLayer(item->Layer);
    const double x = Left;
    double y = (Foot + Top) / 2;
    Text(*item, TranslateTextFmt("Κλίμακα X:1:%s", {BandNumberText(Job.PrintScaleX, item->AxisDecs)}),
         polyra::vcalTopLeft, 0, x, y);
    // The second text goes one font height plus 2 mm of paper lower. With a font size of 0.25 and
    // Sy 100 that is 0.45 in world y.
    y -= (item->AxisFontSize + 0.2) * Sy / 100;
    Text(*item, TranslateTextFmt("Κλίμακα Y:1:%s", {BandNumberText(Job.PrintScaleY, item->AxisDecs)}),
         polyra::vcalTopLeft, 0, x, y);
}

const TLineHeader* TPage::Frame(int32_t code)
{
    const TLineHeader* b = Job.DefAxes.ByCode(code);
    if (!b)
        return nullptr;
    // The layer set here also holds for what the caller draws in the band afterwards, so Frame
    // comes first in each band method.
    Prn.SetLayer(b->AxisLayer);
    if (First)
        Text(*b, b->AxisName, polyra::vcalBottomLeft, 0, Left + 0.001 * S, TextLine(*b));
    // Just the upper edge is drawn: the lower edge of a band is the upper edge of the one beneath
    // it, or the frame line at the foot.
    Prn.PrnLine(Left, Upper(*b), Right, Upper(*b));
    return b;
}

// last is the right end, as a station, of the latest label that took room in the band, so labels
// have to come in ascending x. OnPage may shift x first, and the spacing is then judged at the
// shifted place.
void TPage::Label(const TLineHeader& b, const std::string& t, double x, double& last)
{
    const polyra::vcTRectAlignment a = b.Horizontal ? polyra::vcalBottomMiddle : polyra::vcalMiddleLeft;
    const double angle = b.Horizontal ? 0 : 90;
    // A label of another page takes no room on this one.
    if (!OnPage(b, t, a, angle, x))
        return;
    // Half the room the label takes along the road: half its width when level, half its font
    // height when turned by 90 degrees. At S 1000 a turned label of size 0.25 has half 1.67 m, so
    // with the 2 m gap two such labels need centres more than 5.33 m apart.
    const double half = (b.Horizontal ? Length(b, t) : b.AxisFontSize) / 200 * S * 96 / 72;
    if (!(x - half > last + 0.002 * S))
        return;
    last = x + half;
    // An empty label (an undefined value) takes its place but writes nothing.
    if (!t.empty())
        Text(b, t, a, angle, x, TextLine(b));
}

void TPage::Sections()
{
    const TLineHeader* b = Frame(0);
    if (!b)
        return;
    // A value far below any station lets the first label through the spacing test.
    double last = -1e100;
    for (const auto& d : Road.DiaPlaceList)
        Label(*b, d->Name, d->KiloPos, last);
}

void TPage::Stations(bool perSection)
{
    const TLineHeader* b = Frame(2);
    if (!b)
        return;
    // The start kilometre goes into the text only, never into the place. With a start of 1200 the
    // section at 50 is drawn at 50 and reads 1250.
    const double start = Road.StartKilometer();
    double last = -1e100;
    if (perSection) {
        for (const auto& d : Road.DiaPlaceList)
            Label(*b, BandNumberText(d->KiloPos + start, b->AxisDecs), d->KiloPos, last);
        return;
    }
    const auto& places = Road.DiaPlaceList;
    // The list must hold a place before front and back are read, and a dXth of 0 would put every
    // step on the same station.
    if (places.empty() || !(Job.dXth > 0))
        return;
    const double from = places.front()->KiloPos, to = places.back()->KiloPos;
    for (int k = 0; k < MaxSteps; ++k) {
        const double x = from + k * Job.dXth;
        // Strictly before the last section: from 0 to 200 with dXth 50 the labels are 0, 50, 100
        // and 150.
        if (!(x < to))
            break;
        Label(*b, BandNumberText(x + start, b->AxisDecs), x, last);
    }
}

void TPage::Distances(bool perSection)
{
    const TLineHeader* b = Frame(1);
    if (!b)
        return;
    const double up = Upper(*b), down = Lower(*b);
    // The text of gap between a and c at their middle, when it fits.
    const auto span = [&](double a, double c, double gap) {
        // Both dividing lines are drawn whether or not the text between them finds room.
        Prn.PrnLine(a, up, a, down);
        Prn.PrnLine(c, up, c, down);
        const std::string t = BandNumberText(gap, b->AxisDecs);
        double x = (a + c) / 2;
        if (b->Horizontal) {
            // The gap is compared with the text's paper length turned into stations, less a small
            // tolerance. For turned text the font height counts: size 0.25 at S 1000 needs a gap
            // above 2 m. OnPage comes last because it may move x.
            if (gap > (Length(*b, t) / 100 - 0.00005) * S && OnPage(*b, t, polyra::vcalBottomMiddle, 0, x))
                Text(*b, t, polyra::vcalBottomMiddle, 0, x, TextLine(*b));
        } else if (gap > (b->AxisFontSize / 100 - 0.0005) * S && OnPage(*b, t, polyra::vcalMiddleLeft, 90, x)) {
            Text(*b, t, polyra::vcalMiddleLeft, 90, x, TextLine(*b));
        }
    };
    const auto& places = Road.DiaPlaceList;
    if (perSection) {
        for (size_t k = 1; k < places.size(); ++k)
            span(places[k - 1]->KiloPos, places[k]->KiloPos, places[k]->KiloPos - places[k - 1]->KiloPos);
        return;
    }
    if (places.empty() || !(Job.dXth > 0))
        return;
    const double from = places.front()->KiloPos, to = places.back()->KiloPos;
    for (int k = 1; k < MaxSteps; ++k) {
        const double m = from + k * Job.dXth;
        if (!(m < to))
            break;
        span(m - Job.dXth, m, Job.dXth);
    }
}

void TPage::Values(int32_t code, bool perSection)
{
    const TLineHeader* b = Frame(code);
    if (!b)
        return;
    // The curve is dereferenced untested: PrintWorld calls this only after CurveOfCode has
    // returned one for the same code.
    const std::vector<TNode> nodes = NodesOf(*CurveOfCode(Road, code));
    // A curve without nodes shows nothing in its band.
    if (nodes.empty())
        return;
    // p and q are the ends of the current segment. They only move forward, so stations must be
    // asked for in ascending order, and the whole band takes one pass over the nodes. A curve of a
    // single node has no segment and gives no label.
    size_t p = 0, q = 1;
    double last = -1e100;
    // The curve's value at x, NoValue on an invalid segment; false past its
    // last node.
    const auto valueAt = [&](double x, double& v) {
        while (q < nodes.size() && x > nodes[q].X) {
            p = q;
            ++q;
        }
        if (q >= nodes.size())
            return false;
        const TNode &a = nodes[p], &c = nodes[q];
        // Linear between the two nodes: from 80 at station 100 to 100 at station 120, station 110
        // gives 90. Two nodes at one station count as undefined, which also avoids a division by
        // zero.
        v = a.Invalid || c.Invalid || c.X == a.X ? NoValue : a.Y + (c.Y - a.Y) / (c.X - a.X) * (x - a.X);
        return true;
    };
    const auto label = [&](double x) {
        double v = 0;
        if (!valueAt(x, v))
            return false;
        Label(*b, v == NoValue ? std::string() : BandNumberText(v, b->AxisDecs), x, last);
        return true;
    };
    if (perSection) {
        for (const auto& d : Road.DiaPlaceList)
            if (!label(d->KiloPos))
                break;
        return;
    }
    if (!(Job.dXth > 0))
        return;
    // The steps count from the curve's first node, not from the first cross-section as in
    // Stations.
    const double from = nodes.front().X, to = nodes.back().X;
    for (int k = 0; k < MaxSteps; ++k) {
        const double x = from + k * Job.dXth;
        if (!(x < to) || !label(x))
            break;
    }
}

}  // namespace

void TVisibilityPrint::PrintWorld(profileprint::TPrintingPage& aPl, bool /*FirstPage*/)
{
    const auto* road = dynamic_cast<const TRoad*>(Owner);
    // A scale of 0 or less has no page to draw on.
    if (!Prn || !road || PrintScaleX <= 0 || PrintScaleY <= 0)
        return;
    const double S = PrintScaleX, Sy = PrintScaleY;
    // Page sizes are in centimetres and Xc, Yc are the world centre, so dividing by 200 gives half
    // a side in metres of paper. A width of 40 at S 1000 around Xc 500 spans stations 300 to 700.
    // Whether it is the first page is read from Index, not from the second argument.
    TPage pg{*this,
             *Prn,
             *road,
             S,
             Sy,
             aPl.Xc() - aPl.Width() / 200 * S,
             aPl.Xc() + aPl.Width() / 200 * S,
             aPl.Yc() - aPl.Height() / 200 * Sy,
             aPl.Yc() + aPl.Height() / 200 * Sy,
             aPl.Index == 0};
    pg.Grid();
    pg.Curves();
    pg.ScaleTexts();
    // The standard pen is set again for each band since the grid and the curves leave their own. A
    // band with a code not handled below draws nothing.
    for (TLineHeader* band : Axes) {
        Prn->PrnSetPen(0, 10, 1, 1.0, false);
        const int32_t code = band->code;
        if (code == 0) {
            pg.Sections();
        } else if (code == 1) {
            pg.Distances(PerSection);
        } else if (code == 2) {
            pg.Stations(PerSection);
        } else if (code >= 25 && code <= 32) {
            const bool left = code % 2 == 1;
            // This test also protects Values, which reads the curve without checking it.
            if ((left ? PrintL : PrintR) && CurveOfCode(*road, code))
                pg.Values(code, PerSection);
        }
    }
    Prn->SetLayer("0");
    pg.StdPen();
    // The frame line stands 0.2 mm of paper inside the page's lower edge.
    const double foot = pg.Foot + 0.0002 * Sy;
    if (pg.First) {
        // The names column is closed 4 mm before its full width: with W 0.03 at S 1000 the line
        // stands at Left + 26.
        const double x = pg.Left + (AxesNamesBox.W - 0.004) * S;
        Prn->PrnLine(x, foot, x, pg.Top);
    }
    Prn->PrnLine(pg.Left, foot, pg.Right, foot);
}

}  // namespace vialtro::sight
