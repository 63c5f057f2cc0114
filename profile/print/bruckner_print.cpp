// The mass-haul print job: styles, bands and print items, tidy vertical
// scales, the layout of bands and pages, and its record.
#include "profile/print/bruckner_print.h"

#include "core/log.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "geometry/line.h"
#include "graphics/measure_text.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse.h"
#include "profile/print/band_text.h"
#include "profile/print/job_styles.h"
#include "profile/print/printing_page.h"
#include "profile/print/tidy_scale.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vialtro {

using profileprint::AxisTextLengthCm;
using profileprint::PrintedBands;
using profileprint::BandNumber;
using profileprint::ReadStyleLists;
using profileprint::ReadStyleRecord;
using profileprint::StyleCountsFit;
using profileprint::StyleRecordBytes;
using profileprint::TPrintingPage;

namespace {

// SaveToStream writes this first in the record. LoadFromStream reads past it without branching, so
// the order and width of the fields must stay as they are for stored jobs to load.
constexpr int32_t StreamVersion = 7;

// With translate false the key itself is the text, which is how the literal name and layer
// "BRUCKNER" pass through unchanged.
std::string Tr(const char* key, bool translate) { return translate ? TranslateText(key) : std::string(key); }

// Sets the starting style shared by the seven curve styles and the bands. A null layer leaves
// Layer empty, while axisLayer is translated in every case and must not be null.
void LineStyle(TLineHeader& h, int32_t code, const char* name, bool translateName, const char* layer,
               bool translateLayer, const char* axisLayer, int32_t color)
{
    h.code = code;
    h.Visible = true;
    h.LWidth = 1;
    h.LType = 1;
    h.LTypeFactor = 1.0;
    h.PrintAxis = true;
    h.PrintLine = true;
    h.AxisFont = "Arial";
    h.AxisFontSize = 0.2;
    // -1 means no place among the bands. DefAxesDefaults overwrites it with the band's own order
    // straight after this call.
    h.AxisOrder = -1;
    h.Name = Tr(name, translateName);
    h.AxisName = h.Name;
    h.Layer = layer ? Tr(layer, translateLayer) : std::string();
    h.AxisLayer = TranslateText(axisLayer);
    h.Color = color;
}

// A stored vertical scale: positive, or not chosen.
int32_t VerticalScale(int32_t v) { return v > 0 ? v : -1; }

}  // namespace

TBrucknerPrint::TBrucknerPrint(TLse& aOwner)
    : TLEktyp(aOwner), PropsBruckner(this), PropsHelpDistr(this), PropsDistr(this), PropsFreeDist(this),
      PropsSOrig(this), PropsSEpix(this), PropsSDiff(this)
{
    // The base filled the profile job's styles: this job has its own.
    DefAxes.Clear();
    DefPrints.Clear();
    // Both default methods skip codes already in their list, so the lists have to be empty here.
    // Otherwise a base entry with the same code would stay in place of this job's style.
    DefAxesDefaults();
    DefPrintsDefaults();
    PRatio = 1.0;
    // No printer and no paper stored: the fallback paper.
    PaperReport.clear();
    TakeLayoutPaper(Printer, true, PrnRec, PaperReport);
    // PrnRec holds the paper in millionths of a metre and PaperInPm in metres, so 297000 becomes
    // 0.297. The band boxes are in metres too, which lets the layout add and subtract them
    // directly.
    PaperInPm.W = PrnRec.W / 1e6;
    PaperInPm.H = PrnRec.H / 1e6;
    // The codes of these curve styles come from the same numbering as the bands: 13, 17, 18 and 19
    // also appear in DefAxesDefaults, while 20, 21 and 22 have no band.
    LineStyle(PropsBruckner, 13, "Bruckner", false, "BRUCKNER", false, "BRUCKNER_AXIS#Layer Name#", 0xFFFFFF);
    LineStyle(PropsHelpDistr, 20, "Βοηθητικές γραμμές διανομής", true, "HLP_DISTR_LINES#Layer Name#", true,
              "HLP_DISTR_LINES_AXIS#Layer Name#", 0x5454FC);
    LineStyle(PropsDistr, 21, "Γραμμές διανομής", true, "DISTR_LINES#Layer Name#", true,
              "DISTR_LINES_AXIS#Layer Name#", 0x0000A8);
    LineStyle(PropsFreeDist, 22, "Αποστάσεις ελευθέρων μεταφορών", true, "FREE_DISTANCES#Layer Name#", true,
              "FREE_DISTANCES_AXIS#Layer Name#", 0x00A800);
    LineStyle(PropsSOrig, 17, "Εμβαδά ορυγμάτων", true, "SURFACES_ORIG#Layer Name#", true,
              "SURFACES_ORIG_AXIS#Layer Name#", 0xFF0000);
    LineStyle(PropsSEpix, 18, "Εμβαδά επιχωμάτων", true, "SURFACES_EPIX#Layer Name#", true,
              "SURFACES_EPIX_AXIS#Layer Name#", 0x00A800);
    LineStyle(PropsSDiff, 19, "Αυτοδιανομές", true, "SURFACES_SELF_DISTR#Layer Name#", true,
              "SURFACES_SELF_DISTR_AXIS#Layer Name#", 0xFFFFFF);
    PrintScaleX = aOwner.Printing.PrintScaleX;
    // Not chosen yet. CreatePrintPages sets it from one of the two vertical scales, depending on
    // the mode.
    PrintScaleY = -1;
}

TBrucknerPrint::~TBrucknerPrint() = default;

// Returns a pointer that the owner keeps, null while the owner has no mass-haul line. The layout
// methods test it before use.
TBrucknerLine* TBrucknerPrint::BrucknerLine() const { return Lse().BrucknerLine.get(); }

std::string TBrucknerPrint::SheetName() const { return TranslateText("Διάγραμμα Bruckner"); }

// Adds the bands whose code is missing and leaves existing ones alone, so it can run again after
// loading and before each layout without losing edited styles.
void TBrucknerPrint::DefAxesDefaults()
{
    struct TBand {
        int32_t code;
        const char* name;
        bool translate;
        const char* layer;
        const char* axisLayer;
        int32_t order;
        bool horizontal;
    };
    static const TBand bands[] = {
        {2, "Χιλιομετρική Θέση", true, "KM_POS#Layer Name#", "KM_POS_AXIS#Layer Name#", 0, false},
        {0, "Διατομές#HOR#", true, "DIATOMES#Layer Name#", "DIATOMES_AXIS#Layer Name#", 1, true},
        {1, "Αποστάσεις μεταξύ", true, "APOSTASEIS_METAXY#Layer Name#", "APOSTASEIS_METAXY_AXIS#Layer Name#", 2, true},
        {17, "Εμβαδό ορυγμάτων", true, "SURFACES_ORIG#Layer Name#", "SURFACES_ORIG_AXIS#Layer Name#", 3, false},
        {18, "Εμβαδό επιχωμάτων", true, nullptr, "SURFACES_EPIX_AXIS#Layer Name#", 4, false},
        {19, "Αυτοδιανομές", true, "SURFACES_SELF_DISTR#Layer Name#", "SURFACES_SELF_DISTR_AXIS#Layer Name#", 5,
         false},
        {14, "Όγκοι ορυγμάτων", true, "VOLUMES_ORIG#Layer Name#", "VOLUMES_ORIG_AXIS#Layer Name#", 6, true},
        {15, "Όγκοι επιχωμάτων", true, "VOLUMES_EPIX#Layer Name#", "VOLUMES_EPIX_AXIS#Layer Name#", 7, true},
        {16, "Διαφορά όγκων", true, "VOLUMES_DIFF#Layer Name#", "VOLUMES_DIFF_AXIS#Layer Name#", 8, true},
        {13, "Bruckner", false, "BRUCKNER", "BRUCKNER_AXIS#Layer Name#", 9, false},
    };
    for (const TBand& b : bands) {
        if (DefAxes.ByCode(b.code))
            continue;
        auto h = std::make_unique<TLineHeader>(this);
        // The layer name is translated for each band but 13, whose layer is a literal name.
        LineStyle(*h, b.code, b.name, b.translate, b.layer, b.code != 13, b.axisLayer, 0xFFFFFF);
        h->AxisOrder = b.order;
        h->Horizontal = b.horizontal;
        DefAxes.Add(std::move(h));
    }
}

// Fills in missing print items by code, like DefAxesDefaults. Item 3 also matters to the layout:
// its font and decimals set how wide the scale texts are in CreatePrintPages.
void TBrucknerPrint::DefPrintsDefaults()
{
    struct TItem {
        int32_t code;
        const char* name;
        const char* layer;
        int32_t color;
        double size;
    };
    static const TItem items[] = {
        {4, "Κάνναβος", "GRID#Layer Name#", 0xA8A8A8, 0},
        {3, "Κλίμακες", "SCALES#Layer Name#", 0xFFFFFF, 0.3},
        {23, "Όγκοι", "VOLUME_LEVELS#Layer Name#", 0xFFFFFF, 0.2},
        {24, "Χ.Θ. ορίων γραμμών", "DISTR_KM#Layer Name#", 0xA8A8A8, 0.2},
    };
    for (const TItem& it : items) {
        if (DefPrints.ByCode(it.code))
            continue;
        auto h = std::make_unique<TLineHeader>(this);
        h->code = it.code;
        h->Visible = true;
        h->Name = TranslateText(it.name);
        h->AxisName = h->Name;
        h->Layer = TranslateText(it.layer);
        h->AxisLayer = h->Layer;
        h->Color = it.color;
        // The grid is made of lines and gets line properties. The other items are text and get a
        // font and a size instead.
        if (it.code == 4) {
            h->LWidth = 1;
            h->LType = 1;
            h->LTypeFactor = 1.0;
            h->AxisDecs = 0;
        } else {
            h->AxisFont = "Arial";
            h->AxisFontSize = it.size;
        }
        DefPrints.Add(std::move(h));
    }
}

// Rebuilds Axes from DefAxes. CalcAuxBoxes walks Axes, so this has to run first, or the heights
// are measured on an older selection.
void TBrucknerPrint::FillPrintedAxes()
{
    Axes = PrintedBands(DefAxes);
}

// Measures the printed bands: the width of the name column, each band's height and the running
// offset AxisH. The vertical scales and the page layout both subtract or add AxesNamesBox, so they
// depend on this having run.
void TBrucknerPrint::CalcAuxBoxes()
{
    AxesNamesBox.W = 0;
    AxesNamesBox.H = 0;
    double s = 0;
    const TBrucknerLine* c = BrucknerLine();
    const double start = Lse().StartKilometer();
    // The largest and smallest of a band's values; none for a band of no
    // values.
    const auto segments = [&](const TLine* line, auto value, double& lo, double& hi) {
        // The limits start crossed, so a line with fewer than two points leaves lo above hi, and
        // the test further down takes that as no values.
        lo = 1e100;
        hi = -1e100;
        if (!line)
            return;
        for (int32_t i = 1; i < line->Count(); ++i) {
            const double v = value(*line->getpoint(i - 1), *line->getpoint(i));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    // Mean of the two end areas times the distance: areas 10 and 14 at points 20 apart give 12 *
    // 20 = 240.
    const auto volume = [](const TLinePoint& a, const TLinePoint& b) { return (a.Y + b.Y) / 2 * (b.X - a.X); };
    // Goes from the last band to the first, so AxisH is the distance from the bottom of the stack
    // to the top of the band. Heights of 0.012 for the last band and 0.004 for the one before give
    // AxisH 0.012 and 0.016.
    for (auto it = Axes.rbegin(); it != Axes.rend(); ++it) {
        TLineHeader& b = **it;
        AxesNamesBox.W = std::max(AxesNamesBox.W, AxisTextLengthCm(b.AxisName, b) / 100 + 0.001);
        if (b.Horizontal) {
            // Text along the band needs only its font size: 0.2 cm becomes 0.002 m, plus 2 mm of
            // margin, 0.004 m.
            b.Height = b.AxisFontSize / 100 + 0.002;
        } else {
            // Text across the band makes its length the height, so the longest text to be printed
            // has to be found first.
            double lo = 1e100, hi = -1e100;
            std::string t1, t2;
            if (c) {
                switch (b.code) {
                case 0:
                    // Names have no numeric range, so the longest caption as measured in this
                    // band's font is taken.
                    for (int32_t i = 0; i < c->Names->Count(); ++i) {
                        const std::string& cap = c->Names->getpoint(i)->Caption;
                        if (t1.empty() || AxisTextLengthCm(cap, b) > AxisTextLengthCm(t1, b))
                            t1 = cap;
                    }
                    break;
                case 1: segments(c->Names.get(), [](const TLinePoint& a, const TLinePoint& q) { return q.X - a.X; }, lo, hi); break;
                // The line counts from its own origin. Adding the start kilometre gives the values
                // as printed, which may have more digits.
                case 2: lo = c->Bruckner->fMinX + start; hi = c->Bruckner->fMaxX + start; break;
                case 13: lo = c->Bruckner->fMinY; hi = c->Bruckner->fMaxY; break;
                case 14: segments(c->Origmata.get(), volume, lo, hi); break;
                case 15: segments(c->Epixomata.get(), volume, lo, hi); break;
                case 16: {
                    lo = 1e100;
                    hi = -1e100;
                    // The two area lines are paired by index, so the loop stops at the shorter
                    // one. The difference is taken per interval, because the largest cut and the
                    // smallest fill may lie in different places.
                    const int32_t n = std::min(c->Origmata->Count(), c->Epixomata->Count());
                    for (int32_t i = 1; i < n; ++i) {
                        const double v = volume(*c->Origmata->getpoint(i - 1), *c->Origmata->getpoint(i)) -
                                         volume(*c->Epixomata->getpoint(i - 1), *c->Epixomata->getpoint(i));
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                    break;
                }
                case 17: lo = c->Origmata->fMinY; hi = c->Origmata->fMaxY; break;
                case 18: lo = c->Epixomata->fMinY; hi = c->Epixomata->fMaxY; break;
                case 19:
                    // These are bounds on the difference, not its exact extremes: cuts 0 to 40 and
                    // fills 5 to 25 give -25 to 35. The band may come out slightly taller than
                    // needed.
                    lo = c->Origmata->fMinY - c->Epixomata->fMaxY;
                    hi = c->Origmata->fMaxY - c->Epixomata->fMinY;
                    break;
                default: break;
                }
            }
            // A band without values takes the height of its name alone.
            if (b.code != 0 && lo <= hi && std::fabs(lo) < 1e99 && std::fabs(hi) < 1e99) {
                t1 = BandNumber(hi, b.AxisDecs);
                t2 = BandNumber(lo, b.AxisDecs);
            }
            // Both ends are measured because the smaller value can be the longer text: -120.5
            // takes more room than 98.0.
            const double l = std::max(AxisTextLengthCm(t1, b), AxisTextLengthCm(t2, b));
            b.Height = l / 100 + 0.002;
        }
        AxesNamesBox.H += b.Height;
        s += b.Height;
        b.AxisH = s;
    }
    // Kept apart because CreatePrintPages widens AxesNamesBox.W for the scale texts and the
    // margin.
    BandNamesW = AxesNamesBox.W;
}

bool TBrucknerPrint::FindNiceYScaleBruckner()
{
    const TBrucknerLine* c = BrucknerLine();
    if (!c || c->Bruckner->Count() == 0)
        return false;
    // The curve has to fit in the paper height left above the bands, so the paper and
    // AxesNamesBox.H must be current. When no scale is found, the stored one is left untouched.
    const auto v = TidyVerticalScale(c->Bruckner->fMaxY - c->Bruckner->fMinY, PaperInPm.H - AxesNamesBox.H);
    if (v)
        PrnScaleYBruckner = *v;
    return v.has_value();
}

bool TBrucknerPrint::FindNiceYScaleSurf()
{
    const TBrucknerLine* c = BrucknerLine();
    if (!c || c->Origmata->Count() == 0)
        return false;
    // Cuts are drawn upwards and fills downwards from zero, so the span is the sum of the two
    // maxima: 40 and 25 need room for 65.
    const auto v = TidyVerticalScale(c->Origmata->fMaxY + c->Epixomata->fMaxY, PaperInPm.H - AxesNamesBox.H);
    if (v)
        PrnScaleYSurf = *v;
    return v.has_value();
}

// Lays out the pages for the current mode and returns false when none can be made; Message then
// says why, except when there is no line to print. It uses Axes and the boxes as PreparePages left
// them.
bool TBrucknerPrint::CreatePrintPages(bool)
{
    Message.clear();
    SetPagesAside();
    const TBrucknerLine* c = BrucknerLine();
    if (!c || c->Bruckner->Count() == 0)
        return false;
    const bool massHaul = Lse().LseMode == 3;
    // HRef is the lowest value drawn, which sits on top of the bands: the curve's minimum in mode
    // 3, otherwise the largest fill area taken downwards from zero.
    HRef = massHaul ? c->Bruckner->fMinY : -c->Epixomata->fMaxY;
    PrintScaleY = massHaul ? PrnScaleYBruckner : PrnScaleYSurf;
    DefAxesDefaults();
    double w = 0;
    if (const TLineHeader* item = DefPrints.ByCode(3)) {
        const std::string t1 = TranslateTextFmt("Κλίμακα 1:%s", {BandNumber(PrintScaleX, 0)});
        // The vertical scale is in units per metre of paper, so a centimetre stands for a
        // hundredth of it: scale 500 prints as 1cm=5.
        const std::string t2 =
            "1cm=" + BandNumber(PrintScaleY / 100.0, item->AxisDecs) + (massHaul ? " m3" : " m2");
        w = std::max(AxisTextLengthCm(t1, *item), AxisTextLengthCm(t2, *item));
    }
    // From the column the bands need, so that a second layout gives the
    // same pages.
    AxesNamesBox.W = std::max(BandNamesW, w / 100) + 0.005;
    // No printer and no paper stored: the fallback paper.
    PaperReport.clear();
    TakeLayoutPaper(Printer, true, PrnRec, PaperReport);
    PaperInPm.W = PrnRec.W / 1e6;
    PaperInPm.H = PrnRec.H / 1e6;
    // Checked before the page count, which divides by the paper width times PrintScaleX.
    if (PrintScaleX < 1 || PrintScaleY < 1) {
        Message = TranslateText("Οι κλίμακες εκτύπωσης πρέπει να είναι τουλάχιστον 1.");
        return false;
    }
    if (!(PaperInPm.W > 0) || !(PaperInPm.H > 0)) {
        Message = TranslateText("Το χαρτί του εκτυπωτή δεν έχει μέγεθος: δεν δημιουργήθηκαν σελίδες.");
        return false;
    }
    const TLine& L = massHaul ? *c->Bruckner : *c->Origmata;
    const double S = PrintScaleX, P = PaperInPm.W * S;
    // P is the ground length one page covers, and the name column uses up part of the first page.
    // At 1:1000 on paper 0.40 wide with a column of 0.05, a line of 1000 m gives 1050 / 400 =
    // 2.625, so 3 pages.
    const double n = std::ceil((L.fMaxX - L.fMinX + AxesNamesBox.W * S) / P);
    // Compared while still a double, before the cast to an integer, so a huge count cannot
    // overflow. Written with a negation so that a NaN is refused as well.
    if (!(n <= MaxPages)) {
        Message = TranslateText("Η εκτύπωση θα είχε πάρα πολλές σελίδες: δεν δημιουργήθηκαν σελίδες.");
        return false;
    }
    // Puts the lower edge of the page one band stack below HRef. With HRef 0, scale 1000, bands
    // 0.08 and paper 0.28, the centre is -80 + 140 = 60 and the page spans -80 to 200.
    const double yc = HRef - AxesNamesBox.H * PrintScaleY + PaperInPm.H / 2 * PrintScaleY;
    for (int32_t i = 0; i < static_cast<int32_t>(n); ++i) {
        TPrintingPage* page = NewPrintingPage();
        // Pages follow each other without a gap, the first starting one name column before the
        // line. In the example above with the line starting at 0, the centres are 150, 550 and
        // 950, and page one covers -50 to 350.
        page->SetXc(L.fMinX + (i + 0.5) * P - AxesNamesBox.W * S);
        page->SetYc(yc);
    }
    return true;
}

// The full preparation: choose the bands, measure them, take the paper, find missing vertical
// scales, then lay out. Each step uses results of the ones before, so the order matters.
bool TBrucknerPrint::PreparePages(bool KeepPrnRec)
{
    FillPrintedAxes();
    CalcAuxBoxes();
    // The printer's paper, or without a printer the fallback paper (said).
    std::string report;
    if (!KeepPrnRec) {
        TakeLayoutPaper(Printer, true, PrnRec, report);
        PaperInPm.W = PrnRec.W / 1e6;
        PaperInPm.H = PrnRec.H / 1e6;
    }
    // Only a scale not chosen yet is searched for; a stored or earlier one is kept. Both are
    // tried, but only the one for the current mode is required below.
    if (PrnScaleYBruckner < 0)
        FindNiceYScaleBruckner();
    if (PrnScaleYSurf < 0)
        FindNiceYScaleSurf();
    if ((Lse().LseMode == 3 ? PrnScaleYBruckner : PrnScaleYSurf) < 0) {
        Message = TranslateText("Οι κλίμακες εκτύπωσης πρέπει να είναι τουλάχιστον 1.");
        // CreatePrintPages does this itself, but it is not reached on this path.
        SetPagesAside();
        return false;
    }
    const bool laid = CreatePrintPages(KeepPrnRec);
    // CreatePrintPages clears PaperReport and takes the paper again. The report from the first
    // attempt is used only if the second one had nothing to say.
    if (PaperReport.empty())
        PaperReport = report;
    return laid;
}

// Writes one record of six integers, then the seven curve styles, the bands and the print items.
// LoadFromStream reads in exactly this order, so any change has to be made in both. PrintScaleY is
// left out because each layout derives it.
void TBrucknerPrint::SaveToStream(TStream& st) const
{
    TFieldWriter w(st);
    StreamBeginRecord(st);
    w.Int32(StreamVersion);
    w.Int32(static_cast<int32_t>(DefAxes.Count()));
    w.Int32(static_cast<int32_t>(DefPrints.Count()));
    w.Int32(PrintScaleX);
    w.Int32(PrnScaleYBruckner);
    w.Int32(PrnScaleYSurf);
    StreamEndRecord(st);
    for (const TLineHeader* h :
         {&PropsBruckner, &PropsHelpDistr, &PropsDistr, &PropsFreeDist, &PropsSOrig, &PropsSEpix, &PropsSDiff})
        h->SaveToStream(st);
    for (size_t i = 0; i < DefAxes.Count(); ++i)
        DefAxes.GetItem(static_cast<int64_t>(i))->SaveToStream(st);
    for (size_t i = 0; i < DefPrints.Count(); ++i)
        DefPrints.GetItem(static_cast<int64_t>(i))->SaveToStream(st);
}

bool TBrucknerPrint::LoadFromStream(TStream& st)
{
    const int32_t length = StreamReadRecord(st);
    if (length < 0)
        return false;
    if (length < 4) {
        // A record without its fields (as written while the job was not
        // part of the program): every setting keeps its default.
        StreamEndRecord(st);
        return true;
    }
    TFieldReader r(st, length);
    r.Int32();  // the version: every version so far has this layout
    const int32_t nAxes = r.Int32();
    const int32_t nPrints = r.Int32();
    const int32_t scaleX = r.Int32();
    const int32_t scaleBruckner = r.Int32();
    const int32_t scaleSurf = r.Int32();
    const bool whole = r.Complete();
    // The record is closed before the result is judged, so the stream is past it in either case.
    StreamEndRecord(st);
    if (!whole)
        return false;
    // A scale below 1 is ignored and the one taken from the owner in the constructor stays. The
    // vertical scales instead fall back to not chosen, and PreparePages then searches for them.
    if (scaleX >= 1)
        PrintScaleX = scaleX;
    PrnScaleYBruckner = VerticalScale(scaleBruckner);
    PrnScaleYSurf = VerticalScale(scaleSurf);
    for (TLineHeader* h :
         {&PropsBruckner, &PropsHelpDistr, &PropsDistr, &PropsFreeDist, &PropsSOrig, &PropsSEpix, &PropsSDiff})
        if (!ReadStyleRecord(st, *h))
            return false;
    // The counts come from the stream, so they are checked before they drive the reading of the
    // lists.
    if (!StyleCountsFit(st, "Mass-haul print job", nAxes, nPrints))
        return false;
    TLineAxesList axes, prints;
    const bool styles = ReadStyleLists(st, this, nAxes, nPrints, true, axes, prints);
    // The lists are taken over even when reading them failed part way. The defaults then add the
    // missing codes, so the job has a style for each standard band and item, and the result still
    // reports the failure.
    DefAxes = std::move(axes);
    DefPrints = std::move(prints);
    DefAxesDefaults();
    DefPrintsDefaults();
    return styles;
}

void RegisterBrucknerPrintJob()
{
    // The hook is static, so one call serves each TLse, and a second call just stores the same
    // function again. The new job keeps a reference to the TLse it is made for.
    TLse::NewBrucknerPrint = [](TLse& lse) -> std::unique_ptr<TLsePrinting> {
        return std::make_unique<TBrucknerPrint>(lse);
    };
}

}  // namespace vialtro
