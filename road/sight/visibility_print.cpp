/*
 * Holds the settings of the sight-distance diagram and lays it out on pages. PreparePages drives
 * the layout: it chooses a vertical scale if none is set, collects the bands to print, measures
 * them and then cuts the road into pages. These steps share the paper size, the names box and the
 * scales as members, so their order matters. The rest keeps the default rows complete and saves,
 * loads and copies the settings; after a load or a copy the pages must be prepared again.
 */
#include "road/sight/visibility_print.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "core/stream.h"
#include "document/stream_helpers.h"
#include "graphics/generic_output.h"
#include "graphics/measure_text.h"
#include "profile/model/lse_stripes.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "profile/print/tidy_scale.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/sight/safety_table.h"
#include "road/sight/sight_curve.h"

#include <cmath>

#include <algorithm>
#include <array>
#include <optional>

namespace vialtro::sight {

namespace {

constexpr int32_t White = 16777215;
// Metres of paper kept free over the diagram's highest line for the texts
// written above it.
constexpr double SheetTextRoom = 0.005;

// A default text in the current language, its context note removed also
// where no translation table is loaded.
std::string Tx(const char* text) { return FinishText(TranslateText(text)); }

// One row describes a curve twice: as the style member that Field points to and as the band row
// with the same code in DefAxes. The member pointer lets the constructor and CurveStyle walk the
// table instead of naming eight members.
struct TCurveDefault {
    TLineHeader TVisibilityPrint::*Field;
    int32_t Code;
    const char* Name;
    const char* Layer;
    const char* AxisLayer;
    int32_t CurveOrder;  // AxisOrder of the curve style
    int32_t BandOrder;   // AxisOrder of its band row
};

// The two orders run opposite ways and add up to 7 in each row, so the first curve has the last of
// the curve bands. Orders 8 to 10 belong to the plain bands of DefAxesDefaults.
constexpr std::array<TCurveDefault, 8> CurveDefaults{{
    {&TVisibilityPrint::PropsOrzAvailL, 25, "Διαθ. μήκος ορατ. αριστ. (ορίζ.)", "AVAILABLE_LENGTH_L_ORIZ#Layer Name#",
     "AVAILABLE_LENGTH_L_ORIZ_AXIS#Layer Name#", 0, 7},
    {&TVisibilityPrint::PropsOrzAvailR, 26, "Διαθ. μήκος ορατ. δεξιά (ορίζ.)", "AVAILABLE_LENGTH_R_ORIZ#Layer Name#",
     "AVAILABLE_LENGTH_R_ORIZ_AXIS#Layer Name#", 1, 6},
    {&TVisibilityPrint::PropsLseAvailL, 29, "Διαθ. μήκος ορατ. αριστ. (μηκ.)", "AVAILABLE_LENGTH_L_LSE#Layer Name#",
     "AVAILABLE_LENGTH_L_LSE_AXIS#Layer Name#", 2, 5},
    {&TVisibilityPrint::PropsLseAvailR, 30, "Διαθ. μήκος ορατ. δεξιά (μηκ.)", "AVAILABLE_LENGTH_R_LSE#Layer Name#",
     "AVAILABLE_LENGTH_R_LSE_AXIS#Layer Name#", 3, 4},
    {&TVisibilityPrint::PropsTtlAvailL, 31, "Διαθ. μήκος ορατ. αριστ. (ολικό)", "TOTAL_AVAIL_LENGTH_L#Layer Name#",
     "TOTAL_AVAIL_LENGTH_L_AXIS#Layer Name#", 4, 3},
    {&TVisibilityPrint::PropsTtlAvailR, 32, "Διαθ. μήκος ορατ. δεξιά (ολικό)", "TOTAL_AVAIL_LENGTH_R#Layer Name#",
     "TOTAL_AVAIL_LENGTH_R_AXIS#Layer Name#", 5, 2},
    {&TVisibilityPrint::PropsNeededL, 27, "Απαιτ. μήκος ορατ. αριστ.", "NEEDED_LENGTH_L#Layer Name#",
     "NEEDED_LENGTH_L_AXIS#Layer Name#", 6, 1},
    {&TVisibilityPrint::PropsNeededR, 28, "Απαιτ. μήκος ορατ. δεξιά", "NEEDED_LENGTH_R#Layer Name#",
     "NEEDED_LENGTH_R_AXIS#Layer Name#", 7, 0},
}};

// The curve styles of the record, in its order; version 4 holds the first
// four.
constexpr std::array<TLineHeader TVisibilityPrint::*, 8> StreamOrder{
    &TVisibilityPrint::PropsOrzAvailL, &TVisibilityPrint::PropsOrzAvailR, &TVisibilityPrint::PropsNeededL,
    &TVisibilityPrint::PropsNeededR,   &TVisibilityPrint::PropsLseAvailL, &TVisibilityPrint::PropsLseAvailR,
    &TVisibilityPrint::PropsTtlAvailL, &TVisibilityPrint::PropsTtlAvailR};

// The common values of a curve style and of a band row.
void SetStyle(TLineHeader& h, int32_t code, const std::string& name, const std::string& layer,
              const std::string& axisLayer, int32_t order)
{
    // The code is the row's identity: ByCode, CurveStyle and the band measuring all select by it,
    // so it must stay unique within a list.
    h.code = code;
    h.Visible = true;
    h.Name = h.AxisName = name;
    h.Layer = layer;
    h.AxisLayer = axisLayer;
    h.Color = White;
    h.LWidth = 1;
    h.LType = 1;
    h.LTypeFactor = 1.0;
    h.PrintAxis = h.PrintLine = true;
    h.AxisFont = "Arial";
    h.AxisFontSize = 0.2;
    h.AxisOrder = order;
}

// The records a stream can still hold: each takes its marker and length.
int64_t RecordsLeft(TStream& St)
{
    // Returns -1 when the stream cannot tell its size or position, which ReadRows treats
    // differently from 0, no room left. With 80 bytes left the answer is 10, an upper limit since
    // real records are longer than their 8 byte head.
    const int64_t size = St.Size();
    const int64_t at = St.Position();
    if (size < 0 || at < 0)
        return -1;
    return std::max<int64_t>(0, size - at) / 8;
}

// Count rows read into a new list: a row is read only while the stream may
// still hold its record.
void ReadRows(TStream& St, TLineAxesList& List, int32_t Count, TCloneable* Owner)
{
    List.Clear();
    const int64_t room = RecordsLeft(St);
    // The count comes from the stream and may be damaged. A count of 2000000000 with 80 bytes left
    // tries 10 rows at most; where the size is unknown the limit is 100000.
    const int64_t n = room < 0 ? std::min<int64_t>(Count, 100000) : std::min<int64_t>(Count, room);
    for (int64_t i = 0; i < n; ++i) {
        auto row = std::make_unique<TLineHeader>(Owner);
        row->LoadFromStream(St);
        List.Add(std::move(row));
    }
}

}  // namespace

TVisibilityPrint::TVisibilityPrint(TCloneable* aOwner)
    : TRoadPrintRecord(aOwner), PropsLseAvailL(this), PropsLseAvailR(this), PropsOrzAvailL(this),
      PropsOrzAvailR(this), PropsNeededL(this), PropsNeededR(this), PropsTtlAvailL(this), PropsTtlAvailR(this)
{
    // The base gave the profile's rows; this print has its own.
    DefAxes.Clear();
    // Both lists must be empty before the defaults are added, because the Defaults methods skip a
    // code that is already there and would keep the base's row.
    DefPrints.Clear();
    DefAxesDefaults();
    DefPrintsDefaults();
    PRatio = 1.0;
    for (const TCurveDefault& d : CurveDefaults)
        SetStyle(this->*d.Field, d.Code, Tx(d.Name), Tx(d.Layer), Tx(d.AxisLayer),
                 d.CurveOrder);
    PrintScaleX = 1000;
    // Negative means not chosen yet and makes PreparePages look for a scale. Zero does not:
    // CreatePrintPages refuses it.
    PrintScaleY = -1;
}

TVisibilityPrint::~TVisibilityPrint() = default;

// Adds only the bands whose code is missing and leaves existing rows as they are, so it can be
// called repeatedly. Loading relies on this to complete a list saved with fewer bands.
void TVisibilityPrint::DefAxesDefaults()
{
    struct TBand {
        int32_t Code;
        const char* Name;
        const char* Layer;
        const char* AxisLayer;
        int32_t Order;
        bool Horizontal;
    };
    // Horizontal false means the values are written upright, so CalcAuxBoxes sizes that band by
    // its longest text instead of by its font size.
    static const TBand plain[] = {
        {2, "Χιλιομετρική Θέση", "KM_POS#Layer Name#", "KM_POS_AXIS#Layer Name#", 10, false},
        {0, "Διατομές#HOR#", "DIATOMES#Layer Name#", "DIATOMES_AXIS#Layer Name#", 9, true},
        {1, "Αποστάσεις μεταξύ", "APOSTASEIS_METAXY#Layer Name#", "APOSTASEIS_METAXY_AXIS#Layer Name#", 8, true},
    };
    const auto add = [this](int32_t code, const char* name, const char* layer, const char* axisLayer, int32_t order,
                            bool horizontal) {
        if (DefAxes.ByCode(code))
            return;
        auto row = std::make_unique<TLineHeader>(this);
        SetStyle(*row, code, Tx(name), Tx(layer), Tx(axisLayer), order);
        row->Horizontal = horizontal;
        DefAxes.Add(std::move(row));
    };
    for (const TBand& b : plain)
        add(b.Code, b.Name, b.Layer, b.AxisLayer, b.Order, b.Horizontal);
    for (const TCurveDefault& d : CurveDefaults)
        add(d.Code, d.Name, d.Layer, d.AxisLayer, d.BandOrder, true);
}

// Like DefAxesDefaults, it fills in only what is missing: the grid under code 4 and the scale
// captions under code 3. CreatePrintPages looks up code 3 to make room for those captions.
void TVisibilityPrint::DefPrintsDefaults()
{
    if (!DefPrints.ByCode(4)) {
        auto grid = std::make_unique<TLineHeader>(this);
        grid->code = 4;
        grid->Name = grid->AxisName = Tx("Κάνναβος");
        grid->Layer = grid->AxisLayer = Tx("GRID#Layer Name#");
        grid->Visible = true;
        grid->LWidth = 1;
        grid->LType = 1;
        grid->LTypeFactor = 1.0;
        grid->AxisDecs = 0;
        // The three colour bytes are equal, which gives a grey whatever their order.
        grid->Color = 168 * 65536 + 168 * 256 + 168;
        DefPrints.Add(std::move(grid));
    }
    if (!DefPrints.ByCode(3)) {
        auto scales = std::make_unique<TLineHeader>(this);
        scales->code = 3;
        scales->Name = scales->AxisName = Tx("Κλίμακες");
        scales->Layer = scales->AxisLayer = Tx("SCALES#Layer Name#");
        scales->Visible = true;
        scales->Color = White;
        scales->AxisFont = "Arial";
        scales->AxisFontSize = 0.3;
        scales->AxisDecs = 0;
        DefPrints.Add(std::move(scales));
    }
}

// Axes borrows pointers to rows that DefAxes owns, so it has to be rebuilt after DefAxes is
// cleared, as loading does. The stable sort keeps rows of equal AxisOrder in list order.
void TVisibilityPrint::FillPrintedAxes()
{
    Axes.clear();
    for (size_t i = 0; i < DefAxes.Count(); ++i)
        if (TLineHeader* row = DefAxes.GetItem(static_cast<int64_t>(i)); row->PrintAxis)
            Axes.push_back(row);
    std::stable_sort(Axes.begin(), Axes.end(),
                     [](const TLineHeader* a, const TLineHeader* b) { return a->AxisOrder < b->AxisOrder; });
}

// Spans the horizontal and lengthwise available curves and the extremes of the safety table.
// Without any value it returns false but still hands out 0 to 1000, so callers can go on with a
// usable range. A single value returns true with Lo equal to Hi.
bool TVisibilityPrint::FindValueRange(double& Lo, double& Hi) const
{
    Lo = 1e100;
    Hi = -1e100;
    if (const auto* road = dynamic_cast<const TRoad*>(Owner)) {
        for (const auto* curve : {road->OrzAvailableVisLengthR.get(), road->OrzAvailableVisLengthL.get(),
                                  road->LseAvailableVisLengthL.get(), road->LseAvailableVisLengthR.get()}) {
            // A TCurve is walked node by node so that invalid nodes can be left out; other curves
            // are read through Point, which gives no such mark here.
            if (const auto* c = dynamic_cast<const TCurve*>(curve)) {
                for (pCurveNode n = c->First(); n; n = n->fNext)
                    if (!n->fInvalid) {
                        Lo = std::min(Lo, n->fPoint.Y);
                        Hi = std::max(Hi, n->fPoint.Y);
                    }
            } else if (curve) {
                for (int i = 0; i < curve->Count(); ++i) {
                    double x = 0, y = 0;
                    curve->Point(i, x, y);
                    Lo = std::min(Lo, y);
                    Hi = std::max(Hi, y);
                }
            }
        }
        if (auto* table = dynamic_cast<TSafetyTable*>(road->SafetyTable.get())) {
            double shMax = 0, shMin = 0;
            table->FindMinMaxSh(shMax, shMin);
            Hi = std::max(Hi, shMax);
            Lo = std::min(Lo, shMin);
        }
    }
    // The start values 1e100 and -1e100 are still crossed only if nothing was read.
    if (Lo > Hi) {
        Lo = 0;
        Hi = 1000;
        return false;
    }
    return true;
}

// Leaves the paper size in metres in PaperInPm: a PrnRec.W of 420000 becomes 0.42. Without a
// printer, or when it reports no paper, the fallback size steps in, so the layout does not depend
// on an installed printer.
void TVisibilityPrint::ReadPaper()
{
    if (TLEktyp::Printer)
        GetPrinterPaper(*TLEktyp::Printer, PrnRec);
    if (HasNoPaper(PrnRec))
        PrnRec = FallbackPaper();
    PaperInPm.W = PrnRec.W / 1e6;
    PaperInPm.H = PrnRec.H / 1e6;
}

// Picks the finest round scale at which the value range fits above the bands. It runs before
// CalcAuxBoxes, so it uses the band height left by an earlier layout; CreatePrintPages tests the
// fit again with the measured bands.
bool TVisibilityPrint::FindNiceYScale()
{
    // Before any page layout there is no paper height yet: read the paper.
    if (!(PaperInPm.H - AxesNamesBox.H > 0))
        ReadPaper();
    double lo = 0, hi = 0;
    // The result is ignored on purpose of the fallback range: a road without values gets a scale
    // for 0 to 1000.
    FindValueRange(lo, hi);
    const double range = hi - lo;
    const double free = PaperInPm.H - AxesNamesBox.H;
    // Without paper above the bands, or without a range, no scale fits.
    if (!(free > 0)) {
        Message = Tx("Δεν υπάρχει χώρος για το διάγραμμα πάνω από τις ζώνες της σελίδας.");
        return false;
    }
    if (!(range > 0) || !std::isfinite(range)) {
        Message = Tx("Τα μήκη ορατότητας του δρόμου έχουν όλα την ίδια τιμή: ορίστε την κατακόρυφη κλίμακα στις "
                     "προδιαγραφές εκτύπωσης.");
        return false;
    }
    // The next power of ten at or above the exact scale. A range of 300 over 0.2 m of paper needs
    // 1:1500, so e is 10000.
    const float e = std::pow(10.0f, std::ceil(std::log10(static_cast<float>(range / free))));
    double s = e;
    // Goes on to finer scales while the range still fits with room to spare. With e = 10000 and
    // 0.2 m, factor 0.2 covers 400, more than 300, but 0.1 covers only 200, so the loop stops and
    // leaves 1:2000. If even 0.5 is too fine, e itself remains.
    for (double f : {0.5, 0.4, 0.3, 0.25, 0.2, 0.1, 0.05}) {
        if (!(e * f * free > range))
            break;
        s = e * f;
    }
    // Written as a negated test so that NaN fails too. The upper limit keeps the rounded value
    // within int32_t.
    if (!(s >= 1 && s < 2e9)) {
        Message = Tx("Δεν υπάρχει χώρος για το διάγραμμα πάνω από τις ζώνες της σελίδας.");
        return false;
    }
    PrintScaleY = static_cast<int32_t>(std::lround(s));
    return true;
}

// The order is fixed: CalcAuxBoxes measures the bands in Axes, and CreatePrintPages needs the
// names box it computes. A scale found here is stored in PrintScaleY, so the next call does not
// search again.
bool TVisibilityPrint::PreparePages()
{
    if (PrintScaleY < 0 && !FindNiceYScale())
        return false;
    FillPrintedAxes();
    CalcAuxBoxes();
    return CreatePrintPages(false);
}

// Gives each printed band its height and adds up the names box, in metres of paper. Text widths
// and font sizes are in centimetres, hence the divisions by 100.
void TVisibilityPrint::CalcAuxBoxes()
{
    AxesNamesBox.W = 0;
    AxesNamesBox.H = 0;
    double top = 0;
    const auto* road = dynamic_cast<const TRoad*>(Owner);
    const auto length = [](const TLineHeader& band, const std::string& text) {
        double w = 0, h = 0;
        MeasureText(text, band.AxisFont, polyra::vcTFontStyles{}, band.AxisFontSize, 100, w, h);
        return w;
    };
    // Runs from the highest AxisOrder down. AxisH becomes the running total including the band
    // itself: heights of 0.004 and 0.017 give 0.004 and 0.021.
    for (auto it = Axes.rbegin(); it != Axes.rend(); ++it) {
        TLineHeader& band = **it;
        const int32_t code = band.code;
        const bool left = code == 25 || code == 27 || code == 29 || code == 31;
        const bool right = code == 26 || code == 28 || code == 30 || code == 32;
        // A band of a side that is switched off takes no room, and its Height and AxisH keep their
        // old values.
        if ((left && !PrintL) || (right && !PrintR))
            continue;
        AxesNamesBox.W = std::max(AxesNamesBox.W, length(band, band.AxisName) / 100 + 0.001);
        // One line of text plus 2 mm: a font size of 0.2 gives 0.004 m.
        double h = band.AxisFontSize / 100 + 0.002;
        if (!band.Horizontal) {
            // Values written upright: the longest of the band's extreme texts.
            std::vector<std::string> texts;
            const auto number = [&](double v) { texts.push_back(BandNumberText(v, band.AxisDecs)); };
            if (road) {
                const auto& places = road->DiaPlaceList;
                if (code == 0) {
                    for (const auto& d : places)
                        texts.push_back(d->Name);
                } else if (code == 1) {
                    // Only the longest distance between neighbouring sections is measured, since
                    // it stands for the widest number in the band.
                    double most = 0;
                    for (size_t k = 1; k < places.size(); ++k)
                        most = std::max(most, places[k]->KiloPos - places[k - 1]->KiloPos);
                    number(most);
                } else if (code == 2) {
                    const double start = road->StartKilometer();
                    number(start);
                    if (!places.empty())
                        number(places.back()->KiloPos + start);
                } else if (code == 27 || code == 28) {
                    // The needed lengths come from the safety table and not from a curve, so these
                    // two codes are handled before the curve lookup.
                    if (auto* table = dynamic_cast<TSafetyTable*>(road->SafetyTable.get())) {
                        double shMax = 0, shMin = 0;
                        table->FindMinMaxSh(shMax, shMin);
                        number(shMin);
                        number(shMax);
                    }
                } else {
                    const TRoadSightCurve* curve = nullptr;
                    switch (code) {
                    case 25: curve = road->OrzAvailableVisLengthL.get(); break;
                    case 26: curve = road->OrzAvailableVisLengthR.get(); break;
                    case 29: curve = road->LseAvailableVisLengthL.get(); break;
                    case 30: curve = road->LseAvailableVisLengthR.get(); break;
                    case 31: curve = road->TtlAvailableVisLengthL.get(); break;
                    case 32: curve = road->TtlAvailableVisLengthR.get(); break;
                    default: break;
                    }
                    // An absent curve is not read: the band keeps the text height.
                    if (curve && curve->Count() > 0) {
                        double lo = 1e100, hi = -1e100;
                        for (int i = 0; i < curve->Count(); ++i) {
                            double x = 0, y = 0;
                            curve->Point(i, x, y);
                            lo = std::min(lo, y);
                            hi = std::max(hi, y);
                        }
                        number(lo);
                        number(hi);
                    }
                }
            }
            if (!texts.empty()) {
                double v = 0;
                for (const std::string& t : texts)
                    v = std::max(v, length(band, t));
                // The longest text now sets the height: 1.5 cm gives 0.017 m. With no texts the
                // band keeps the height of one line.
                h = v / 100 + 0.002;
            }
        }
        AxesNamesBox.H += h;
        band.Height = h;
        top += h;
        band.AxisH = top;
    }
}

// Starts by dropping the old pages, so every failure leaves an empty list and the reason in
// Message. CalcAuxBoxes must have run just before, because the names box is widened here.
bool TVisibilityPrint::CreatePrintPages(bool /*KeepPrnRec*/)
{
    Pages.clear();
    Message.clear();
    const auto* road = dynamic_cast<const TRoad*>(Owner);
    if (PrintScaleY <= 0 || PrintScaleX <= 0) {
        Message = Tx("Δεν έχει οριστεί κλίμακα του διαγράμματος.");
        return false;
    }
    if (!road || road->DiaPlaceList.empty()) {
        Message = Tx("Ο δρόμος δεν έχει διατομές.");
        return false;
    }
    double lo = 0, hi = 0;
    const bool values = FindValueRange(lo, hi);
    ReadPaper();
    // Above the datum (a millimetre below the smallest value) the diagram
    // has the paper over the bands less room for the texts written over
    // its highest line.
    SheetScaleY = PrintScaleY;
    const double room = PaperInPm.H - AxesNamesBox.H - 0.001 - SheetTextRoom;
    // Only SheetScaleY is made coarser; the user's PrintScaleY stays. With 0.297 m of paper and
    // 0.1 m of bands the room is 0.191 m: a range of 300 takes 0.3 m at 1:1000 and needs a coarser
    // scale, while at 1:2000 it takes 0.15 m and stays.
    if (values && room > 0 && hi > lo && (hi - lo) / SheetScaleY > room)
        if (const std::optional<int32_t> s = TidyVerticalScale(hi - lo, room); s && *s > SheetScaleY)
            SheetScaleY = *s;
    // The datum lies 1 mm of paper below the smallest value: with lo = 100 at 1:2000 it is 98.
    HRef = lo - SheetScaleY * 0.001;
    DefAxesDefaults();
    double scales = 0;
    if (const TLineHeader* item = DefPrints.ByCode(3)) {
        // The names column must also hold both scale captions, so they are measured with the same
        // texts and decimals as the settings give.
        for (const std::string& text :
             {TranslateTextFmt("Κλίμακα 1:%s", {BandNumberText(PrintScaleX, item->AxisDecs)}),
              TranslateTextFmt("Κλίμακα Y:1:%s", {BandNumberText(SheetScaleY, item->AxisDecs)})}) {
            double w = 0, h = 0;
            MeasureText(text, item->AxisFont, polyra::vcTFontStyles{}, item->AxisFontSize, 100, w, h);
            scales = std::max(scales, w);
        }
    }
    // The 5 mm are added to the stored width, so a second call without CalcAuxBoxes in between
    // would widen the column again.
    AxesNamesBox.W = std::max(AxesNamesBox.W, scales / 100) + 0.005;
    const double span = PaperInPm.W * PrintScaleX;
    const double first = road->DiaPlaceList.front()->KiloPos, last = road->DiaPlaceList.back()->KiloPos;
    // The names column takes its share of the first sheet. At 1:1000 on 0.42 m paper a sheet spans
    // 420 m; 1500 m of road and a 0.05 m column need 1550 / 420 = 3.69, so 4 pages.
    const double n = std::ceil((last - first + AxesNamesBox.W * PrintScaleX) / span);
    // The negated comparisons also catch NaN, and a span of 0, which makes n infinite or NaN, ends
    // here before n is converted to int.
    if (!(span > 0) || !(n >= 1) || n > TLEktyp::MaxPages) {
        Message = Tx("Οι σελίδες του διαγράμματος δεν χωρούν στο χαρτί.");
        return false;
    }
    for (int i = 0; i < static_cast<int>(n); ++i) {
        auto page = std::make_unique<profileprint::TPrintingPage>(this);
        page->SetWidth(PaperInPm.W * 100);
        page->SetHeight(PaperInPm.H * 100);
        page->Index = i;
        // With the numbers above, page 0 is centred at first + 210 - 50 = first + 160 and so
        // begins 50 m before the first station; each later page continues where the one before
        // ends.
        page->SetXc(first + (i + 0.5) * span - AxesNamesBox.W * PrintScaleX);
        // The page's lower edge lies under the datum by the height of the bands. With a datum of
        // 98, 0.1 m of bands and 0.297 m of paper at 1:2000 the centre is 98 - 200 + 297 = 195.
        page->SetYc(HRef - AxesNamesBox.H * SheetScaleY + PaperInPm.H / 2 * SheetScaleY);
        Pages.push_back(std::move(page));
    }
    return true;
}

TGrxItem* TVisibilityPrint::PageItem(int32_t i) const { return PrintingPage(i); }

// Null for an index outside the list. Preview and DxfOut use that as their test for a page, while
// the print loops limit their range first.
profileprint::TPrintingPage* TVisibilityPrint::PrintingPage(int32_t i) const
{
    return i >= 0 && i < PageCount() ? Pages[static_cast<size_t>(i)].get() : nullptr;
}

// Knows only the eight curve codes and returns null for the plain bands. The style it returns can
// be edited although the method is const.
TLineHeader* TVisibilityPrint::CurveStyle(int32_t Code) const
{
    for (const TCurveDefault& d : CurveDefaults)
        if (d.Code == Code)
            return const_cast<TLineHeader*>(&(this->*d.Field));
    return nullptr;
}

// Only the counts and scales sit in the opening record; the eight styles, the bands and the print
// items follow as records of their own. LoadFromStream reads them in this same order, so the two
// must change together.
void TVisibilityPrint::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(StreamVersion);
    w.Int32(static_cast<int32_t>(DefAxes.Count()));
    w.Int32(static_cast<int32_t>(DefPrints.Count()));
    w.Int32(PrintScaleX);
    w.Int32(PrintScaleY);
    StreamEndRecord(St);
    for (auto field : StreamOrder)
        (this->*field).SaveToStream(St);
    for (size_t i = 0; i < DefAxes.Count(); ++i)
        DefAxes.GetItem(static_cast<int64_t>(i))->SaveToStream(St);
    for (size_t i = 0; i < DefPrints.Count(); ++i)
        DefPrints.GetItem(static_cast<int64_t>(i))->SaveToStream(St);
}

bool TVisibilityPrint::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    TFieldReader r(St, length);
    const int32_t version = r.Int32();
    int32_t bands = r.Int32();
    int32_t items = r.Int32();
    const int32_t scaleX = r.Int32();
    const int32_t scaleY = r.Int32();
    // Completeness is noted before the record is closed, and members are set only after the check,
    // so a short opening record changes no setting.
    const bool whole = r.Complete();
    StreamEndRecord(St);
    if (!whole)
        return false;
    // A scale of 0 or less would divide the stations by nothing.
    PrintScaleX = scaleX > 0 ? scaleX : 1000;
    // Taken as it is: a negative value makes PreparePages choose a scale.
    PrintScaleY = scaleY;
    // Version 4 fills the horizontal and needed styles, and the other four keep the values they
    // had. A version other than 4 or 8 reads no styles.
    const int styles = version == 4 ? 4 : (version == 8 ? 8 : 0);
    for (int i = 0; i < styles; ++i)
        (this->*StreamOrder[static_cast<size_t>(i)]).LoadFromStream(St);
    // The old rows are destroyed here, so the pointers in Axes are stale until PreparePages runs.
    // Negative counts are read as 0.
    ReadRows(St, DefAxes, std::max(bands, 0), this);
    DefAxesDefaults();
    ReadRows(St, DefPrints, std::max(items, 0), this);
    DefPrintsDefaults();
    return true;
}

// Creates an object with default settings only; AssignTo carries the values over. Without a new
// owner the clone shares this one's.
std::unique_ptr<TCloneable> TVisibilityPrint::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TVisibilityPrint>(aOwner ? aOwner : Owner);
}

// The clone must be a TVisibilityPrint, since the cast is unchecked. Pages, Axes, SheetScaleY and
// the output driver are not copied, so the clone needs its own PreparePages.
void TVisibilityPrint::AssignTo(TCloneable& clone) const
{
    auto& c = static_cast<TVisibilityPrint&>(clone);
    c.PrintL = PrintL;
    c.PrintR = PrintR;
    c.PerSection = PerSection;
    c.dXth = dXth;
    c.PrintScaleX = PrintScaleX;
    c.PrintScaleY = PrintScaleY;
    c.PRatio = PRatio;
    for (auto field : StreamOrder)
        (this->*field).CopyTo(c.*field);
    for (auto [from, to] : {std::pair{&DefAxes, &c.DefAxes}, std::pair{&DefPrints, &c.DefPrints}}) {
        // The clone's constructor has already added default rows; without clearing them each code
        // would appear twice. The new rows get the clone as their owner.
        to->Clear();
        for (size_t i = 0; i < from->Count(); ++i) {
            auto row = std::make_unique<TLineHeader>(&c);
            from->GetItem(static_cast<int64_t>(i))->CopyTo(*row);
            to->Add(std::move(row));
        }
    }
}

// Must run before a road asks RoadServices for its print record. The road passed in becomes the
// Owner that the layout methods cast back to TRoad.
void RegisterVisibilityPrint()
{
    RoadServices().NewVisibilityPrint = [](TRoad& road) -> std::unique_ptr<TRoadPrintRecord> {
        return std::make_unique<TVisibilityPrint>(&road);
    };
}

}  // namespace vialtro::sight
