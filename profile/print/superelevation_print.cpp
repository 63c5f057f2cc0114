// The superelevation print job: its styles, bands and print items, the
// layout of its bands and pages, its outputs and its record.
#include "profile/print/superelevation_print.h"

#include "core/log.h"
#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/dxf/dxf.h"
#include "graphics/generic_output.h"
#include "graphics/measure_text.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/band_text.h"
#include "profile/print/job_styles.h"
#include "profile/print/printing_page.h"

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
using profileprint::TPrintingPage;

namespace {

// Written as the first field of the job record. LoadFromStream reads it back without branching on
// it, so a change to the field order or count needs a branch there as well as a new number here.
constexpr int32_t StreamVersion = 4;
// The mark for a missing value, compared with ==. Test for it before doing arithmetic on a value:
// once scaled or added to, it would pass for a real height or slope.
constexpr double NoValue = -98765.0;

// A line style of the job: visible, width 1, line type 1, axis and line
// printed, Arial 0.2.
void StyleDefaults(TLineHeader& h, int32_t code, int32_t color, const char* title, const char* layer,
                   const char* axisLayer, int32_t order)
{
    h.code = code;
    h.Visible = true;
    h.Name = TranslateText(title);
    h.AxisName = h.Name;
    // Bands pass a null layer because they have no diagram line of their own, and they get an
    // empty layer name. The test keeps the null pointer out of TranslateText.
    h.Layer = layer ? TranslateText(layer) : std::string();
    h.AxisLayer = TranslateText(axisLayer);
    h.Color = color;
    h.LWidth = 1;
    h.LType = 1;
    h.LTypeFactor = 1.0;
    h.PrintAxis = true;
    h.PrintLine = true;
    h.AxisFont = "Arial";
    h.AxisFontSize = 0.2;
    h.AxisOrder = order;
}

// NaN already fails v > 0; isfinite is there to turn away infinity.
bool Positive(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

TSuperElevationPrint::TSuperElevationPrint(TLse& aOwner)
    : TLEktyp(aOwner), PropsEpiklL(this), PropsEpiklR(this), PropsTangents(this), PropsSuperEl(this)
{
    // The base filled the profile job's styles: this job has its own.
    DefAxes.Clear();
    // Both lists must be empty before the defaults run, since those add just the codes that are
    // missing. A base style left under the same code would be kept in place of this job's own.
    DefPrints.Clear();
    DefAxesDefaults();
    DefPrintsDefaults();
    PRatio = 1.0;
    StyleDefaults(PropsEpiklL, 7, 0xFF0000, "Επίκλιση αριστερής οριογραμμής", "EPIKL_L#Layer Name#",
                  "EPIKL_AXIS#Layer Name#", -1);
    StyleDefaults(PropsEpiklR, 8, 0x00A800, "Επίκλιση δεξιάς οριογραμμής", "EPIKL_R#Layer Name#",
                  "EPIKL_AXIS#Layer Name#", -1);
    StyleDefaults(PropsTangents, 5, 0xFFFFFF, "Ευθυγραμμίες - Καμπύλες", "TANGENTS#Layer Name#",
                  "TANGENTS_AXIS#Layer Name#", -1);
    StyleDefaults(PropsSuperEl, 37, 0xA800A8, "Υπερύψωση", "SUPEREL#Layer Name#", "SUPEREL_AXIS#Layer Name#", -1);
    // The values are copied once, so a later change to the profile job's scales does not reach
    // this job. The profile's Printing must already exist when this constructor runs.
    const TLsePrinting& profileJob = aOwner.Printing;
    PrintScaleX = profileJob.PrintScaleX;
    PrintScaleY = 100;
    Epikl41cm = profileJob.Epikl41cm;
    // Cm4MinRadius belongs to TLEktyp, so a profile job of another type has none to give and the
    // inherited default stays.
    if (const auto* job = dynamic_cast<const TLEktyp*>(&profileJob))
        Cm4MinRadius = job->Cm4MinRadius;
}

TSuperElevationPrint::~TSuperElevationPrint() = default;

std::string TSuperElevationPrint::SheetName() const { return TranslateText("Διάγραμμα επικλίσεων"); }

void TSuperElevationPrint::DefAxesDefaults()
{
    struct TBand {
        int32_t code;
        const char* title;
        const char* layer;
        int32_t order;
    };
    // The last column is the AxisOrder that sorts the bands for printing, independent of the row's
    // place here: code 3 stands sixth in the table but has order 9.
    static const TBand bands[] = {
        {2, "Χιλιομετρική Θέση", "KM_POS#Layer Name#", 0},
        {0, "Διατομές#HOR#", "DIATOMES#Layer Name#", 1},
        {1, "Αποστάσεις μεταξύ", "APOSTASEIS_METAXY#Layer Name#", 2},
        {-3, "Υψόμετρο ερυθράς", "PROFILE#Layer Name#", 3},
        {-1, "Υψόμετρο εδάφους", "GROUND#Layer Name#", 4},
        {3, "Χιλιομέτρηση", "XILIOMETRHSH#Layer Name#", 9},
        {7, "Επίκλιση οδοστρώματος αριστερά", "EPIKL_L#Layer Name#", 5},
        {8, "Επίκλιση οδοστρώματος δεξιά", "EPIKL_R#Layer Name#", 6},
        {9, "Υψόμετρο αριστερής οριογραμμής", "LEFT_HEIGHT#Layer Name#", 7},
        {10, "Υψόμετρο δεξιάς οριογραμμής", "RIGHT_HEIGHT#Layer Name#", 8},
        {5, "Ευθυγραμμίες καμπύλες", "EK#Layer Name#", 10},
        {11, "Πλάτος οδοστρώματος αριστερά", "WIDTH_LEFT#Layer Name#", 11},
        {12, "Πλάτος οδοστρώματος δεξιά", "WIDTH_RIGHT#Layer Name#", 12},
        {37, "Υπερύψωση", "SUPEREL#Layer Name#", 13},
    };
    // Skipping codes already present makes this repeatable, which the constructor, the loading and
    // each page layout rely on. After a record that held just bands 0 and 1, the other twelve are
    // appended and the two loaded styles stay untouched.
    for (const TBand& b : bands) {
        if (DefAxes.ByCode(b.code))
            continue;
        auto h = std::make_unique<TLineHeader>(this);
        StyleDefaults(*h, b.code, 0xFFFFFF, b.title, nullptr, b.layer, b.order);
        DefAxes.Add(std::move(h));
    }
}

void TSuperElevationPrint::DefPrintsDefaults()
{
    // Codes are unique within one list, not across both: code 3 is the scales item here but the
    // chainage band in DefAxes.
    if (!DefPrints.ByCode(4)) {
        auto h = std::make_unique<TLineHeader>(this);
        StyleDefaults(*h, 4, 0xA8A8A8, "Κάνναβος", "GRID#Layer Name#", "GRID#Layer Name#", 1000);
        h->AxisFontSize = 0.15;
        DefPrints.Add(std::move(h));
    }
    if (!DefPrints.ByCode(3)) {
        auto h = std::make_unique<TLineHeader>(this);
        StyleDefaults(*h, 3, 0xFFFFFF, "Κλίμακες", "SCALES#Layer Name#", "SCALES#Layer Name#", 1000);
        h->LWidth = 10;
        h->AxisFontSize = 0.3;
        h->AxisDecs = 0;
        DefPrints.Add(std::move(h));
    }
}

void TSuperElevationPrint::FillPrintedAxes()
{
    // CalcAuxBoxes sizes what is in Axes, so this has to run first whenever bands were added,
    // loaded or switched on or off.
    Axes = PrintedBands(DefAxes);
}

void TSuperElevationPrint::Bind(TBound& b, bool bind)
{
    const ILseDiagrams* d = Lse().Diagrammata;
    b.Bound = bind && d && d->HasDiagram(b.Code);
    b.Points.clear();
    // Inverted limits let the first point set all four. An unbound diagram keeps them, so test
    // Bound before using the limits.
    b.MinX = b.MinY = 1e100;
    b.MaxX = b.MaxY = -1e100;
    if (!b.Bound)
        return;
    for (const TRealPoint& p : d->DiagramPoints(b.Code)) {
        // A point without a finite station or value is no part of a print.
        if (!std::isfinite(p.xi) || !std::isfinite(p.yi) || p.yi == NoValue)
            continue;
        b.Points.push_back(p);
        b.MinX = std::min(b.MinX, p.xi);
        b.MaxX = std::max(b.MaxX, p.xi);
        b.MinY = std::min(b.MinY, p.yi);
        b.MaxY = std::max(b.MaxY, p.yi);
    }
    // A bound diagram with no usable point gets limits of 0, which look like real values. The page
    // layout therefore tests Points.empty() as well, so that these zeros do not stretch the
    // station range.
    if (b.Points.empty())
        b.MinX = b.MaxX = b.MinY = b.MaxY = 0;
}

double TSuperElevationPrint::EdgeHeight(double x, bool left) const
{
    const TBound& q = left ? LEpikl : REpikl;
    const TBound& w = left ? LOdostr : ROdostr;
    const TLse& lse = Lse();
    const ILseDiagrams* d = lse.Diagrammata;
    const int32_t cp = lse.CurrentPoly();
    // Bound is set by Bind, so CalcAuxBoxes must have run before this gives heights. On a railway
    // the cross slopes are unbound and every station returns NoValue.
    if (!q.Bound || !w.Bound || !d || cp < 0 || cp >= static_cast<int32_t>(lse.PLines.Count()))
        return NoValue;
    double h = 0;
    // A negative result from YatX counts as no grade height at this station, and h is then not
    // used.
    if (lse.PLines[cp]->Curve.YatX(x, h) < 0 || !std::isfinite(h) || h == NoValue)
        return NoValue;
    const double qv = d->ValueAt(q.Code, x), wv = d->ValueAt(w.Code, x);
    if (qv == NoValue || wv == NoValue || !std::isfinite(qv) || !std::isfinite(wv))
        return NoValue;
    // The slope is in percent, hence the 100. With a grade height of 120, a slope of -2.5 and a
    // width of 4, the edge lies at 120 - 0.1 = 119.9.
    return h + qv * wv / 100;
}

void TSuperElevationPrint::CalcAuxBoxes()
{
    TLse& lse = Lse();
    const bool railway = lse.Options.CorridorType == 1;
    // Binding comes first because the band sizes below read the limits, and EdgeHeight reads the
    // Bound flags, that it sets.
    Bind(LEpikl, !railway);
    Bind(REpikl, !railway);
    Bind(LOdostr, true);
    Bind(ROdostr, true);
    Bind(Tangents, true);
    // A road has no cant: a job that printed a railway before forgets it.
    Bind(SuperElev, railway);

    AxesNamesBox.W = 0;
    AxesNamesBox.H = 0;
    double s = 0;
    const int32_t cp = lse.CurrentPoly();
    const bool grade = cp >= 0 && cp < static_cast<int32_t>(lse.PLines.Count());
    const int32_t cm = lse.CurrentMhko;
    const bool ground = cm >= 0 && cm < static_cast<int32_t>(lse.MLines.Count());
    const int32_t nSec = lse.SectionsCount();
    // minY and maxY are read further down, so limits marked as out of date are recalculated before
    // that.
    if (grade && lse.PLines[cp]->GetLimitsInvalidated())
        lse.PLines[cp]->ReCalcLimits();
    if (ground && lse.MLines[cm]->GetLimitsInvalidated())
        lse.MLines[cm]->ReCalcLimits();

    // Stacks a band on those already placed. AxisH is the band's top edge measured from the bottom
    // of the block: heights of 0.004 and then 0.014 give AxisH 0.004 and 0.018.
    const auto give = [&](TLineHeader& b, double height) {
        b.Height = height;
        AxesNamesBox.H += height;
        s += height;
        b.AxisH = s;
    };
    // The names column is as wide as the longest name. Text lengths come in centimetres and become
    // metres of paper, with 1 mm added.
    const auto nameWidth = [&](const TLineHeader& b) {
        AxesNamesBox.W = std::max(AxesNamesBox.W, AxisTextLengthCm(b.AxisName, b) / 100 + 0.001);
    };
    const auto valueBand = [&](TLineHeader& b, double v1, double v2) {
        // Limits of a line without points are no values to print.
        if (!(std::fabs(v1) < 1e99) || !(std::fabs(v2) < 1e99))
            return;
        // The band's height comes from the length of its numbers. Both extremes are measured
        // because the smaller value can have the longer text: -10.25 against 9.50. A longest text
        // of 1.2 cm gives 0.012 + 0.002 = 0.014 m.
        const double l = std::max(AxisTextLengthCm(BandNumber(v1, b.AxisDecs), b),
                                  AxisTextLengthCm(BandNumber(v2, b.AxisDecs), b));
        give(b, l / 100 + 0.002);
    };
    const auto edgeExtremes = [&](bool left, double& lo, double& hi) {
        lo = 1e100;
        hi = -1e100;
        for (int32_t i = 0; i < nSec; ++i) {
            const double h = EdgeHeight(lse.Sections[i]->x, left);
            if (h == NoValue)
                continue;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        // If no section had an edge height, lo is still 1e100 and hi -1e100, so the result is
        // false and neither may be used.
        return lo <= hi;
    };

    // Axes is sorted from the top band down while the heights add up from the bottom, hence the
    // reverse walk.
    for (auto it = Axes.rbegin(); it != Axes.rend(); ++it) {
        TLineHeader& b = **it;
        double lo = 0, hi = 0;
        switch (b.code) {
        case 0:
        case 1:
            nameWidth(b);
            // One line of text plus 2 mm: a font size of 0.2 cm gives 0.004 m.
            give(b, b.AxisFontSize / 100 + 0.002);
            break;
        case 3:
            nameWidth(b);
            give(b, b.AxisFontSize / 100 + 0.005);
            break;
        case 5:
            if (Tangents.Bound) {
                nameWidth(b);
                // Radius, two text heights and 1.5 mm, all doubled. With a radius of 1 cm and a
                // font of 0.2 cm this is (0.01 + 0.004 + 0.0015) * 2 = 0.031 m.
                give(b, (Cm4MinRadius / 100 + 2 * b.AxisFontSize / 100 + 0.0015) * 2);
            }
            break;
        case 2:
            nameWidth(b);
            // The first and last sections stand for the extremes of the chainage; without sections
            // there is no index to read.
            if (nSec > 0)
                valueBand(b, lse.StartKilometer() + lse.Sections[nSec - 1]->x,
                          lse.StartKilometer() + lse.Sections[0]->x);
            break;
        case 7:
        case 8:
        case 11:
        case 12:
        case 37: {
            nameWidth(b);
            const TBound& d = b.code == 7 ? LEpikl : b.code == 8 ? REpikl : b.code == 11 ? LOdostr
                              : b.code == 12                     ? ROdostr
                                                                 : SuperElev;
            if (d.Bound)
                valueBand(b, d.MaxY, d.MinY);
            break;
        }
        case 9:
        case 10:
            nameWidth(b);
            // Without a station that has an edge height the band shows
            // nothing and takes no height.
            if (edgeExtremes(b.code == 9, lo, hi))
                valueBand(b, lo, hi);
            break;
        case -3:
            nameWidth(b);
            if (grade)
                valueBand(b, lse.PLines[cp]->maxY(), lse.PLines[cp]->minY());
            break;
        case -1:
            nameWidth(b);
            if (ground)
                valueBand(b, lse.MLines[cm]->maxY(), lse.MLines[cm]->minY());
            break;
        // A band with any other code adds neither height nor name width.
        default:
            break;
        }
    }
    AxesNamesBox.H += 0.005;
    // CreatePrintPages overwrites AxesNamesBox.W with a wider column, so the width the bands alone
    // need is kept apart.
    BandNamesW = AxesNamesBox.W;
}

double TSuperElevationPrint::ScaleLegendWidth() const
{
    const TLineHeader* item = DefPrints.ByCode(3);
    if (!item)
        return 0;
    const std::string t1 = TranslateTextFmt("Κλίμακα 1:%s", {BandNumber(PrintScaleX, item->AxisDecs)});
    const std::string t2 = "1cm=" + BandNumber(Epikl41cm, item->AxisDecs) + "%";
    return std::max(AxisTextLengthCm(t1, *item), AxisTextLengthCm(t2, *item)) / 100;
}

bool TSuperElevationPrint::CreatePrintPages(bool)
{
    Message.clear();
    SetPagesAside();
    // HRef becomes the lowest plotted slope or cant value, and the band block ends there at its
    // top. With nothing plotted it falls back to 0.
    HRef = 1e100;
    for (const TBound* d : {&LEpikl, &REpikl, &SuperElev})
        if (d->Bound)
            for (const TRealPoint& p : d->Points)
                HRef = std::min(HRef, p.yi);
    if (HRef > 9.9e99)
        HRef = 0;
    DefAxesDefaults();
    // From the column the bands need, so that a second layout gives the
    // same pages.
    AxesNamesBox.W = std::max(BandNamesW, ScaleLegendWidth()) + 0.005;
    PaperReport.clear();
    TakeLayoutPaper(Printer, true, PrnRec, PaperReport);
    // The paper record counts in millionths of a metre: 297000 becomes 0.297 m.
    PaperInPm.W = PrnRec.W / 1e6;
    PaperInPm.H = PrnRec.H / 1e6;
    // This check and the next keep g, the divisor in the page count, above zero.
    if (PrintScaleX < 1 || !Positive(Epikl41cm)) {
        Message = TranslateText("Οι κλίμακες εκτύπωσης πρέπει να είναι τουλάχιστον 1.");
        return false;
    }
    if (!Positive(PaperInPm.W) || !Positive(PaperInPm.H)) {
        Message = TranslateText("Το χαρτί του εκτυπωτή δεν έχει μέγεθος: δεν δημιουργήθηκαν σελίδες.");
        LogLine("Superelevation print: " + Message);
        return false;
    }
    double xmin = 1e100, xmax = -1e100;
    for (const TBound* d : {&LEpikl, &REpikl, &SuperElev})
        if (d->Bound && !d->Points.empty()) {
            xmin = std::min(xmin, d->MinX);
            xmax = std::max(xmax, d->MaxX);
        }
    // With no diagram points a range of one metre stands in, so a layout still yields a page for
    // the bands.
    if (xmin > xmax) {
        xmin = 0;
        xmax = 1;
    }
    const double S = PrintScaleX, E = Epikl41cm;
    // g is the stretch of road one page covers, and the names column takes its share of it. At
    // 1:1000 on paper 0.4 m wide g is 400 m; a range of 1500 m with a 0.05 m column needs 1550 /
    // 400 = 3.875, so 4 pages.
    const double g = PaperInPm.W * S;
    const double n = std::ceil((xmax - xmin + AxesNamesBox.W * S) / g);
    // The negated test also catches NaN, and it must stand before the cast, as a value too large
    // for int32_t has no defined result there.
    if (!(n <= MaxPages)) {
        Message = TranslateText("Η εκτύπωση θα είχε πάρα πολλές σελίδες: δεν δημιουργήθηκαν σελίδες.");
        return false;
    }
    // 100 * E turns metres of paper into diagram units. With E = 2, HRef = -4, bands 0.1 m high
    // and paper 0.3 m high, the page bottom is -4 - 20 = -24 and the centre -24 + 30 = 6.
    const double yc = HRef - AxesNamesBox.H * 100 * E + PaperInPm.H / 2 * 100 * E;
    for (int32_t k = 0; k < static_cast<int32_t>(n); ++k) {
        TPrintingPage* page = NewPrintingPage();
        // Shifting by the names column puts it left of xmin on the first page. With xmin 0, g 400
        // and a 50 m column, the centres are 150, 550 and so on, and the pages cover -50 to 350,
        // 350 to 750, without gap or overlap.
        page->SetXc(xmin + (k + 0.5) * g - AxesNamesBox.W * S);
        page->SetYc(yc);
    }
    return true;
}

void TSuperElevationPrint::SetPageWorld(TGenericOutput& out, const TPrintingPage& page)
{
    // The vertical scale below is per metre of paper, hence Epikl41cm times 100.
    PRatio = 1;
    out.SetWorld(page.Xc(), page.Yc(), page.Width(), page.Height(), 0, PrintScaleX, Epikl41cm * 100,
                 TPageMargins{});
}

std::unique_ptr<TPrintingPage> TSuperElevationPrint::DxfPage() const
{
    const TPrintingPage* first = PrintingPage(0);
    if (!first)
        return nullptr;
    // The page is built outside the job's page list and belongs to the caller. The cast is needed
    // because a page takes a non-const job.
    auto page = std::make_unique<TPrintingPage>(const_cast<TSuperElevationPrint*>(this));
    page->SetXc(first->Xc());
    page->SetYc(first->Yc());
    page->SetWidth(first->Width());
    page->SetHeight(first->Height());
    page->AxisH = first->AxisH;
    page->Index = first->Index;
    double xmin = 9999999, xmax = -9999999;
    for (const TBound* d : {&LEpikl, &REpikl, &SuperElev})
        if (d->Bound && !d->Points.empty()) {
            xmin = std::min(xmin, d->MinX);
            xmax = std::max(xmax, d->MaxX);
        }
    if (xmin > xmax) {
        xmin = 0;
        xmax = 1;
    }
    const double S = PrintScaleX;
    // Page widths are in centimetres. For a range of 0 to 1500 at 1:1000 with a 0.05 m column the
    // width is 155 and the centre 725, so the page covers -50 to 1500. Height and vertical centre
    // stay those of the first page.
    page->SetWidth((AxesNamesBox.W + (xmax - xmin) / S) * 100);
    page->SetXc(xmin + (page->Width() / 200 - AxesNamesBox.W) * S);
    return page;
}

void TSuperElevationPrint::DxfOut(const std::string& aFileName, TAcadVersion aAcadVersion)
{
    if (std::unique_ptr<TPrintingPage> page = DxfPage())
        DxfOutPage(*page, Epikl41cm * 100, aFileName, aAcadVersion);
}

void TSuperElevationPrint::SaveToStream(TStream& st) const
{
    TFieldWriter w(st);
    StreamBeginRecord(st);
    // LoadFromStream reads these fields in the same order, so the two must change together. The
    // counts go first because the bands and print items follow after the record has ended.
    w.Int32(StreamVersion);
    w.Int32(static_cast<int32_t>(DefAxes.Count()));
    w.Int32(static_cast<int32_t>(DefPrints.Count()));
    w.Int32(PrintScaleX);
    w.Double(Epikl41cm);
    w.Double(Cm4MinRadius);
    w.Double(GridStepX);
    w.Double(GridStepY);
    w.Double(SuperElScale);
    PropsSuperEl.SaveToStream(st);
    StreamEndRecord(st);
    // These styles lie outside the job's record, unlike the cant style, and are read back in this
    // order.
    PropsEpiklL.SaveToStream(st);
    PropsEpiklR.SaveToStream(st);
    PropsTangents.SaveToStream(st);
    for (size_t i = 0; i < DefAxes.Count(); ++i)
        DefAxes.GetItem(static_cast<int64_t>(i))->SaveToStream(st);
    for (size_t i = 0; i < DefPrints.Count(); ++i)
        DefPrints.GetItem(static_cast<int64_t>(i))->SaveToStream(st);
}

namespace {

void KeepPositive(double& field, double read)
{
    // A rejected value leaves the field as it is, which is the default just in a job whose setting
    // was not changed before.
    if (Positive(read) && read < 1e12)
        field = read;
}

}  // namespace

bool TSuperElevationPrint::LoadFromStream(TStream& st)
{
    const int32_t length = StreamReadRecord(st);
    if (length < 0)
        return false;
    if (length < 4) {
        // A record without its version: every setting keeps its default,
        // and nothing of the job follows it.
        StreamEndRecord(st);
        return true;
    }
    // The fields go into locals first, so a record that ends too early changes no setting.
    // Complete() is asked once, after the last read.
    TFieldReader r(st, length);
    const int32_t version = r.Int32();
    const int32_t nAxes = r.Int32();
    const int32_t nPrints = r.Int32();
    const int32_t scaleX = r.Int32();
    const double epikl = r.Double();
    const double cm4 = r.Double();
    const double stepX = r.Double();
    const double stepY = r.Double();
    const double superElScale = r.Double();
    const bool whole = r.Complete();
    if (whole) {
        // The cant style's record lies inside this one.
        PropsSuperEl.LoadFromStream(st);
    }
    // Ends the record on the failing path too, before the result is returned.
    StreamEndRecord(st);
    if (!whole)
        return false;
    (void)version;  // every version so far has this layout
    if (scaleX >= 1)
        PrintScaleX = scaleX;
    KeepPositive(Epikl41cm, epikl);
    KeepPositive(Cm4MinRadius, cm4);
    KeepPositive(GridStepX, stepX);
    KeepPositive(GridStepY, stepY);
    KeepPositive(SuperElScale, superElScale);

    for (TLineHeader* h : {&PropsEpiklL, &PropsEpiklR, &PropsTangents})
        if (!ReadStyleRecord(st, *h))
            return false;
    // The counts are checked before the lists are cleared, so refusing them leaves the present
    // bands and print items in place.
    if (!StyleCountsFit(st, "Superelevation print job", nAxes, nPrints))
        return false;
    DefAxes.Clear();
    DefPrints.Clear();
    const bool styles = ReadStyleLists(st, this, nAxes, nPrints, false, DefAxes, DefPrints);
    // The defaults are filled in even when reading the lists failed, so both lists hold every
    // standard code whatever is returned.
    DefAxesDefaults();
    DefPrintsDefaults();
    return styles;
}

void RegisterSuperElevationPrintJob()
{
    // The hook is used when a profile is made, so this has to run before the first profile that
    // should own such a job.
    TLse::NewSuperElevationPrint = [](TLse& lse) -> std::unique_ptr<TLsePrinting> {
        return std::make_unique<TSuperElevationPrint>(lse);
    };
}

}  // namespace vialtro
