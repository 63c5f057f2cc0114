// The page layout of a profile print job: the printed bands and their
// heights, the names column and the pages laid along the profile.
#include "profile/print/lektyp.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "geometry/kor_element.h"
#include "graphics/measure_text.h"
#include "profile/model/curve_point.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/mhko_point.h"
#include "profile/model/pi_flag.h"
#include "profile/model/poly_line.h"
#include "profile/print/printing_page.h"
#include "profile/print/tidy_scale.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

TPrinterAccess* TLEktyp::Printer = nullptr;

namespace {

// The length of a text in cm of paper.
double TextLength(const std::string& text, const TLineHeader& style)
{
    double w = 0, h = 0;
    MeasureText(text, style.AxisFont, polyra::vcTFontStyles{}, style.AxisFontSize, 100, w, h);
    return w;
}

// The height of a band showing values between lo and hi.
double ValueBandHeight(const TLineHeader& st, double hi, double lo, double S)
{
    const double s = st.AxisFontSize;
    const double len = std::max({TextLength(FixedText(hi, st.AxisDecs), st),
                                 TextLength(FixedText(lo, st.AxisDecs), st), s});
    return (len / 100 + 0.001) * S;
}

struct TRange {
    double Min = 1e100, Max = -1e100;
    void Add(double v)
    {
        Min = std::min(Min, v);
        Max = std::max(Max, v);
    }
    bool Empty() const { return Min > Max; }
};

TRange DiagramRange(const ILseDiagrams& d, int code)
{
    TRange r;
    for (const TRealPoint& p : d.DiagramPoints(code))
        if (std::isfinite(p.yi) && p.yi != Undefined)
            r.Add(p.yi);
    return r;
}

// The lowest and highest elevation the printed lines reach between two
// stations, as drawn (raised by the drawing offsets of the breaks): the
// ground lines and the grade lines whose lines print (not the PI polygons,
// whose vertices may lie far off the line), the ends of the stretch
// interpolated.
TRange PrintedRange(TLse& lse, double from, double to)
{
    TRange r;
    const auto add = [&](double y) {
        if (std::isfinite(y) && y != Undefined)
            r.Add(y);
    };
    const auto span = [&](double x0, double y0, double x1, double y1, double dy0, double dy1) {
        if (x1 < from || x0 > to)
            return;
        const auto at = [&](double x) { return x1 == x0 ? y1 : y0 + (y1 - y0) * (x - x0) / (x1 - x0); };
        add(x0 < from ? at(from) + dy1 : y0 + dy0);
        add(x1 > to ? at(to) + dy0 : y1 + dy1);
    };
    // The drawing offsets of the print mode, whatever mode the profile is
    // in now.
    const auto dy = [&](double x) {
        const double d = lse.Sections.SectionDy(x);
        return d == Undefined ? 0.0 : d;
    };
    const int64_t n = lse.Sections.Count();
    for (const auto& line : lse.MLines) {
        if (!line->Props.PrintLine)
            continue;
        const int64_t m = std::min<int64_t>(line->Points.Count(), n);
        for (int64_t k = 0; k + 1 < m; ++k) {
            const TMhkoPoint& a = *line->Points[k];
            const TMhkoPoint& b = *line->Points[k + 1];
            if (a.Valid && b.Valid)
                span(lse.Sections[k]->x, a.y, lse.Sections[k + 1]->x, b.y, lse.Sections[k]->dy,
                     lse.Sections[k + 1]->dy);
        }
    }
    // A grade line at the ends of the stretch, at its points and at the top
    // or bottom of each vertical curve within it.
    for (const auto& line : lse.PLines) {
        if (!line->CurveProps.PrintLine)
            continue;
        TCurvePointList& curve = line->Curve;
        const auto at = [&](double x) {
            double y = Undefined;
            if (x >= from && x <= to && curve.YatX(x, y) >= 0 && y != Undefined)
                add(y + dy(x));
        };
        at(from);
        at(to);
        for (int64_t k = 0; k < curve.Count(); ++k) {
            const TCurvePoint& p = *curve[k];
            at(p.x);
            if (p.isArc && p.cx != Undefined)
                at(p.cx);
        }
    }
    return r;
}

// An elevation that must stand under the page's top with Paper metres of
// paper over it.
struct TTop {
    double Elevation, Paper;
};

// The flags standing between from and to: each PI's flag over its PI, or
// over the grade line at the PI with what the page writes there between
// them, and each curve end's flag over the curve.
void AddFlagTops(const TLEktyp& job, const TLse& lse, double from, double to, std::vector<TTop>& tops)
{
    const TLineHeader* flags = lse.Printing.DefPrints.ByCode(1);
    const TLineHeader* ends = lse.Printing.DefPrints.ByCode(5);
    for (const auto& line : lse.PLines)
        for (const auto& pi : line->PIList) {
            if (!pi->Flag || pi->isInterpolation || !pi->Flag->isPrintable)
                continue;
            const double f = pi->Flag->x(), dy = pi->Flag->Dy();
            if (flags && flags->Visible && line->KoryfesProps.PrintLine && f >= from && f <= to) {
                double y = Undefined;
                const double stack = pi->Flag->PrintedHeight();
                tops.push_back({pi->y + dy, stack});
                const TFlagRoom room = job.FlagRoom(*pi->Flag, from, to, 1e300, -1e300, -1e300);
                if (line->Curve.YatX(pi->x, y) >= 0 && y != Undefined)
                    tops.push_back({y + dy, room.OverGrade / job.PrintScaleX + stack});
            }
            if (ends && ends->Visible && line->CurveProps.PrintLine && pi->Radius() > 0 && pi->T > 0)
                for (const auto& [k, y] : {std::pair{pi->_ArcE1X, pi->_ArcE1Y}, {pi->_ArcE2X, pi->_ArcE2Y}})
                    if (k >= from && k <= to)
                        tops.push_back({y + dy, pi->Flag->PrintedTFlagHeight()});
        }
}

}  // namespace

double TLEktyp::DifferencesHeight() const
{
    const TLineHeader* diffs = DefPrints.ByCode(0);
    if (!diffs || !diffs->Visible)
        return 0;
    return 0.001 + TextLength(FixedText(888.888, diffs->AxisDecs), *diffs) / 100;
}

bool TLEktyp::WritesDifferencesBetween(double x0, double x1) const
{
    const TLineHeader* diffs = DefPrints.ByCode(0);
    if (!diffs || !diffs->Visible || !FLse.Tex() || !FLse.Fys())
        return false;
    // A text lies a line's height before its station; one moved in from a
    // page's edge stays nearer to it than a flag's texts can stand.
    const double line = diffs->AxisFontSize * PrintScaleX / 100 * 96 / 72 * 1.15, gap = 0.0005 * PrintScaleX;
    for (int64_t i = 0; i < FLse.Sections.Count(); ++i) {
        const double x = FLse.Sections[i]->x;
        if (x >= x0 - gap && x <= x1 + line + gap)
            return true;
    }
    return false;
}

TFlagRoom TLEktyp::FlagRoom(const TPIFlag& flag, double From, double To, double Top, double ClearTo,
                            double ClearTop) const
{
    TFlagRoom room;
    room.Left = From;
    room.Right = To;
    room.Top = Top;
    room.Margin = 0.002 * PrintScaleX;
    room.ClearTo = ClearTo;
    room.ClearTop = ClearTop;
    double k1 = 0, k2 = 0, a = 0, b = 0;
    flag.Grades(k1, k2);
    flag.PrintedX(k1, k2, room, a, b);
    room.OverGrade = ((WritesDifferencesBetween(a, b) ? DifferencesHeight() : 0) + 0.0005) * PrintScaleX;
    return room;
}

void TLEktyp::FillPrintedAxes()
{
    Axes.clear();
    for (size_t i = 0; i < DefAxes.Count(); ++i)
        if (TLineHeader* h = DefAxes.GetItem(static_cast<int64_t>(i)); h->PrintAxis)
            Axes.push_back(h);
    for (const auto& line : FLse.MLines)
        if (line->Props.PrintAxis)
            Axes.push_back(&line->Props);
    for (const auto& line : FLse.PLines)
        for (TLineHeader* h : {&line->KoryfesProps, &line->CurveProps, &line->SlopeProps, &line->TangentSlopeProps,
                               &line->RealLengthProps})
            if (h->PrintAxis)
                Axes.push_back(h);
    // Equal orders (the superelevation band shares 7) print in list order.
    std::stable_sort(Axes.begin(), Axes.end(),
                     [](const TLineHeader* a, const TLineHeader* b) { return a->AxisOrder < b->AxisOrder; });
}

void TLEktyp::CalcAuxBoxes()
{
    AxesNamesBox = {};
    InfoBox = {};
    FillPrintedAxes();
    const double S = PrintScaleX;
    if (const TLineHeader* scales = DefPrints.ByCode(3); scales && scales->Visible) {
        double m = TextLength(scales->AxisName, *scales);
        m = std::max(m, TextLength(TranslateTextFmt("ΜΗΚΩΝ 1:%s", {std::to_string(PrintScaleX)}), *scales));
        m = std::max(m, TextLength(TranslateTextFmt("ΥΨΩΝ 1:%s", {std::to_string(PrintScaleY)}), *scales));
        AxesNamesBox.W = std::max(AxesNamesBox.W, (m / 100 + 0.002) * S);
    }
    const ILseDiagrams* dg = FLse.Diagrammata;
    const auto has = [&](int code) { return dg && dg->HasDiagram(code); };
    for (TLineHeader* st : Axes) {
        const double s = st->AxisFontSize;
        double H = -1;  // no height
        switch (st->code) {
        case 0:
        case 1:
        case 33:
            H = (1.3 * s / 100 + 0.001) * S;
            break;
        case 2:
        case 35:
        case 36:
        case 38:
            H = (std::max(TextLength(FixedText(988.66666666666, st->AxisDecs), *st), s) / 100 + 0.001) * S;
            break;
        case 3:
            H = std::max(s / 100 + 0.002, 1.3 * s / 100 + 0.001) * S;
            break;
        case 4:
            if (FLse.Tex())
                H = (std::max(4 * s + 0.003, s) / 100 + 0.001) * S;
            break;
        case 5:
            if (has(15)) {
                const TRange r = DiagramRange(*dg, 15);
                const bool bothSides = !r.Empty() && r.Min < 0 && r.Max > 0;
                const double v = bothSides ? 2 * Cm4MinRadius + 4 * (s + 0.05) : Cm4MinRadius + 3 * (s + 0.05);
                H = (std::max(v, s) * 0.01 + 0.002) * S;
            }
            break;
        case 6: {
            TRange r;
            for (int code : {-4, 4})
                if (has(code)) {
                    const TRange d = DiagramRange(*dg, code);
                    if (!d.Empty()) {
                        r.Add(d.Min);
                        r.Add(d.Max);
                    }
                }
            double mx = r.Max, mn = r.Min;
            if (!r.Empty() && mx - mn < 1e-6) {
                if (mn < 0)
                    mx = -mn;
                else if (mx > 0)
                    mn = -mx;
            }
            if (!r.Empty() && mx >= mn && Epikl41cm > 0) {
                const double v = (mx - mn) / Epikl41cm + 2 * (s + 0.05);
                H = (std::max(v, s) * 0.01 + 0.002) * S;
            }
            break;
        }
        case 7:
        case 8:
        case 37: {
            const int code = st->code == 7 ? -4 : st->code == 8 ? 4 : 16;
            if (has(code))
                if (const TRange r = DiagramRange(*dg, code); !r.Empty())
                    H = ValueBandHeight(*st, r.Max, r.Min, S);
            break;
        }
        case 9:
        case 10: {
            const int w = st->code == 9 ? -2 : 2, e = st->code == 9 ? -4 : 4;
            TPolyLine* tex = FLse.Tex();
            if (has(w) && has(e) && tex) {
                TRange r;
                for (int64_t i = 0; i < FLse.Sections.Count(); ++i) {
                    const double x = FLse.Sections[i]->x;
                    double z = Undefined;
                    if (tex->Curve.YatX(x, z) < 0)
                        continue;
                    const double wv = dg->ValueAt(w, x), ev = dg->ValueAt(e, x);
                    if (wv != Undefined && ev != Undefined)
                        r.Add(z + ev * wv / 100);
                }
                if (!r.Empty())
                    H = ValueBandHeight(*st, r.Max, r.Min, S);
            }
            break;
        }
        case 11:
        case 12: {
            TRange r;
            for (int code : {-2, 2})
                if (has(code))
                    if (const TRange d = DiagramRange(*dg, code); !d.Empty()) {
                        r.Add(d.Min);
                        r.Add(d.Max);
                    }
            H = r.Empty() ? ValueBandHeight(*st, 1, 0, S) : ValueBandHeight(*st, r.Max, r.Min, S);
            break;
        }
        case -2:
        case -3: {
            TRange r;
            for (const auto& line : FLse.PLines)
                if (&line->KoryfesProps == st || &line->CurveProps == st)
                    for (const auto& pi : line->PIList)
                        r.Add(pi->y);
            if (!r.Empty())
                H = ValueBandHeight(*st, r.Max, r.Min, S);
            break;
        }
        case -1: {
            TRange r;
            for (const auto& line : FLse.MLines)
                if (&line->Props == st)
                    for (int64_t i = 0; i < line->Points.Count(); ++i)
                        if (line->Points[i]->Valid)
                            r.Add(line->Points[i]->y);
            if (!r.Empty())
                H = ValueBandHeight(*st, r.Max, r.Min, S);
            break;
        }
        default:
            break;
        }
        if (H < 0)
            continue;
        st->AxisH = H;
        AxesNamesBox.H += H;
        AxesNamesBox.W = std::max(AxesNamesBox.W, (TextLength(st->AxisName, *st) / 100 + 0.002) * S);
    }
    InfoBox.W = AxesNamesBox.W;
    InfoBox.H = PaperInPm.H * S - AxesNamesBox.H;
}

bool TLEktyp::CreatePrintPages(bool KeepPrnRec)
{
    Message.clear();
    PaperReport.clear();
    SetPagesAside();
    // No printer and no paper stored (a blank record): the pages take the
    // fallback paper, and keep it in the record they are sized from.
    TakeLayoutPaper(Printer, !KeepPrnRec, PrnRec, PaperReport);
    if (PrintScaleX < 1 || PrintScaleY < 1) {
        Message = TranslateText("Οι κλίμακες εκτύπωσης πρέπει να είναι τουλάχιστον 1.");
        return false;
    }
    PaperInPm.W = PrnRec.W / 1000000.0;
    PaperInPm.H = PrnRec.H / 1000000.0;
    CalcAuxBoxes();
    PRatio = static_cast<double>(PrintScaleX) / PrintScaleY;
    if (FLse.MLines.Empty() && FLse.PLines.Empty())
        return true;
    const double S = PrintScaleX;
    const double Pw = PaperInPm.W * S, Ph = PaperInPm.H * S;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    FLse.ReCalcLimitsMP(minX, minY, maxX, maxY);
    if (!FLse.PlotAllMhko) {
        const double start = FLse.StartKilometer();
        minX = FLse.StartPlotXth - start;
        if (FLse.StopPlotXth > 0)
            maxX = FLse.StopPlotXth - start;
    }
    const double advance = Pw - (FLse.PlotLabelsInEveryPage ? AxesNamesBox.W : 0);
    if (!(advance > 0) || !std::isfinite(minX) || !std::isfinite(maxX)) {
        Message = TranslateText("Η σελίδα δεν χωράει τη στήλη των ονομάτων: δεν δημιουργήθηκαν σελίδες.");
        return false;
    }
    double L = minX - AxesNamesBox.W - (MarginsInPcm.W / 100 + 0.002) * S;
    if (HRef == Undefined && std::isfinite(minY))
        HRef = std::floor(minY);
    if ((maxX - L) / advance > MaxPages) {
        Message = TranslateText("Η εκτύπωση θα είχε πάρα πολλές σελίδες: δεν δημιουργήθηκαν σελίδες.");
        return false;
    }
    // The elevations a page has room for above its datum, and the paper
    // kept over the highest line for what is written above it, 2 mm inside
    // the page's top: the differences standing upright a millimetre over
    // the grade line, the PI flags over them, the flags of the curves' ends.
    const double room = (Ph - AxesNamesBox.H - MarginsInPcm.H / 100 * S) / PRatio;
    const double over = DifferencesHeight();
    FLse.UpdateFlags();
    while (L < maxX) {
        profileprint::TPrintingPage* page = NewPrintingPage();
        page->SetWidth(PaperInPm.W * 100);
        page->SetHeight(PaperInPm.H * 100);
        page->SetXc(L + Pw / 2);
        const double names = ShowsNames(Count() - 1) ? AxesNamesBox.W : 0;
        const TRange r = PrintedRange(FLse, L + names, L + Pw);
        // What stands under the page's top, 2 mm inside it: the lines with
        // the differences over them, the flags.
        std::vector<TTop> tops;
        if (!r.Empty())
            tops.push_back({r.Max, over});
        AddFlagTops(*this, FLse, L + names, L + Pw, tops);
        const double paper = room * PRatio / S;  // metres of paper over the datum
        const auto fits = [&](double base, double scaleY) {
            for (const TTop& t : tops)
                if ((t.Elevation - base) / scaleY + t.Paper + 0.002 > paper)
                    return false;
            return true;
        };
        // A page whose stretch of the lines does not fit above the datum of
        // the profile takes its own, the whole metre below its lowest point.
        double datum = HRef;
        if (!r.Empty() && (r.Min < HRef || !fits(HRef, PrintScaleY)))
            datum = std::floor(r.Min);
        // A stretch taller than that room, above its datum, takes the
        // smallest tidy vertical scale at which it fits: the page then
        // shows every line, and its band table names its scale.
        double ratio = PRatio;
        page->PageScaleY = 0;
        if (!r.Empty() && !fits(datum, PrintScaleY)) {
            int32_t scale = PrintScaleY;
            for (const TTop& t : tops)
                if (const std::optional<int32_t> sy = TidyVerticalScale(t.Elevation - datum, paper - t.Paper - 0.002))
                    scale = std::max(scale, *sy);
            if (scale > PrintScaleY) {
                page->PageScaleY = scale;
                ratio = S / scale;
            }
        }
        page->SetYc((datum * ratio - AxesNamesBox.H - MarginsInPcm.H / 100 * S + Ph / 2) / ratio);
        page->AxisH = datum;
        page->ReCalcLimits();
        L += advance;
    }
    return true;
}

bool TLEktyp::RegeneratePages()
{
    Message.clear();
    // A printer that tells no paper leaves the recorded one.
    PrinterInfoRec current = PrnRec;
    if (Printer && Printer->HasDevice())
        GetPrinterPaper(*Printer, current);
    if (HasNoPaper(current) || (current.W == PrnRec.W && current.H == PrnRec.H))
        return CreatePrintPages(true);
    switch (ShowMessageBoxEx(
        TranslateText("Η σελίδα του εκτυπωτή έχει αλλάξει.#13Θέλετε αναδημιουργία βάσει της νέας σελίδας του εκτυπωτή;"),
        TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No}))) {
    case mrYes: return CreatePrintPages(false);
    case mrNo: return CreatePrintPages(true);
    default: return false;
    }
}

}  // namespace vialtro
