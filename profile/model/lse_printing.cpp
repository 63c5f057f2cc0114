/*
 * Fills the two style lists of a print job with built-in entries, bands in DefAxes and print
 * styles in DefPrints, each looked up by its code. The constructor fills empty lists. A profile's
 * load clears each list, reads the stored styles into it and only then fills it again, so that
 * stored entries win and the tables supply just the codes the file lacked.
 */
#include "profile/model/lse_printing.h"

#include "core/translate.h"

#include <memory>

namespace vialtro {

// During construction these virtual calls reach this class's own versions, so a derived job's
// override does not take part here.
TLsePrinting::TLsePrinting()
{
    DefAxesDefaults();
    DefPrintsDefaults();
}

void TLsePrinting::DefAxesDefaults()
{
    struct TDefault {
        int code;
        const char* title;
        const char* layer;
        bool printAxis;
        bool printLine;
        int order;
    };
    // The code identifies a band, not its row: if a file stored only code 3, the other fourteen
    // rows are appended behind it, and AxisOrder still carries each one's place.
    static const TDefault defaults[] = {
        {0, "Διατομές#HOR#", "DIATOMES#Layer Name#", true, true, 0},
        {1, "Αποστάσεις μεταξύ", "APOSTASEIS_METAXY#Layer Name#", true, true, 1},
        {2, "Χιλιομετρική Θέση", "KM_POS#Layer Name#", true, true, 2},
        {3, "Χιλιομέτρηση", "XILIOMETRHSH#Layer Name#", true, true, 3},
        {36, "Απόσταση από σελίδα", "DIST_FROM_PAGE#Layer Name#", false, true, 4},
        {5, "Διάγραμμα καμπυλότητας", "DIAG_KAMPYLOTHTAS#Layer Name#", true, true, 5},
        {6, "Διάγραμμα επικλίσεων", "DIAG_EPIKLISEWN#Layer Name#", true, true, 6},
        {7, "Επικλίσεις αριστερά", "EPIKLISEIS_ARISTERA#Layer Name#", true, true, 7},
        {8, "Επικλίσεις δεξιά", "EPIKLISEIS_DEXIA#Layer Name#", true, true, 8},
        {37, "Υπερύψωση", "SUPEREL#Layer Name#", true, true, 7},
        {11, "Πλάτος οδοστρώματος αριστερά", "WIDTH_LEFT#Layer Name#", false, true, 9},
        {12, "Πλάτος οδοστρώματος δεξιά", "WIDTH_RIGHT#Layer Name#", false, true, 10},
        {9, "Υψόμετρο αριστερής οριογραμμής", "LEFT_HEIGHT#Layer Name#", false, true, 11},
        {10, "Υψόμετρο δεξιάς οριογραμμής", "RIGHT_HEIGHT#Layer Name#", false, true, 12},
        {38, "Υψομετρικές διαφορές", "ELEVATION_DIFFERENCES#Layer Name#", false, false, 13},
    };
    for (const TDefault& d : defaults) {
        if (DefAxes.ByCode(d.code))
            continue;
        auto h = std::make_unique<TLineHeader>();
        h->code = d.code;
        h->Visible = true;
        h->Name = h->AxisName = TranslateText(d.title);
        h->Layer.clear();
        h->AxisLayer = TranslateText(d.layer);
        h->LWidth = 1;
        h->LType = 1;
        h->LTypeFactor = 1.0;
        h->Color = 16777215;
        h->AxisFont = "Arial";
        h->AxisFontSize = 0.2;
        h->PrintAxis = d.printAxis;
        h->PrintLine = d.printLine;
        h->AxisOrder = d.order;
        // Only code 3 gets its decimals here; the other bands keep what the TLineHeader
        // constructor set.
        if (d.code == 3)
            h->AxisDecs = 1;
        DefAxes.Add(std::move(h));
    }
}

void TLsePrinting::DefPrintsDefaults()
{
    struct TDefault {
        int code;
        const char* title;
        const char* layer;
        double size;
        int decs;  // -1: the constructor's
    };
    static const TDefault defaults[] = {
        {0, "Υψ.Διαφορές", "DY#Layer Name#", 0.13, 2},
        {1, "Σημαίες κορυφών", "FLAGS_KORYFWN#Layer Name#", 0.13, 4},
        {2, "Γραμμές πινάκων", "AXES_LINES#Layer Name#", 0.13, -1},
        {3, "Κλίμακες", "SCALES#Layer Name#", 0.3, -1},
        {6, "Όνομα Δρόμου", "NAME#Layer Name#", 0.3, -1},
        {4, "Κάνναβος", "GRID#Layer Name#", 0.15, -1},
        {5, "Σημαίες επαφής", "FLAGS_EPAFHS#Layer Name#", 0.13, 2},
        {34, "Στοιχεία τεχνικών", "STOIXEIA_TEXNIKVN#Layer Name#", 0.13, 2},
    };
    for (const TDefault& d : defaults) {
        // A style already in the list keeps its stored settings; for code 2 the name alone is
        // overwritten.
        if (TLineHeader* had = DefPrints.ByCode(d.code)) {
            // A stored name of the table lines never survives.
            if (d.code == 2)
                had->Name = TranslateText(d.title);
            continue;
        }
        auto h = std::make_unique<TLineHeader>();
        h->code = d.code;
        h->Visible = true;
        h->Name = h->AxisName = TranslateText(d.title);
        h->Layer = h->AxisLayer = TranslateText(d.layer);
        h->Color = 16777215;
        h->AxisFont = "Arial";
        h->AxisFontSize = d.size;
        // Zero would count as a real number of decimals, so only a negative value leaves the
        // constructor's.
        if (d.decs >= 0)
            h->AxisDecs = d.decs;
        if (d.code == 2 || d.code == 4) {
            h->LWidth = 1;
            h->LType = 1;
            h->LTypeFactor = 1.0;
        }
        // This and the colour below override values set above for every style, so they must stay
        // after those assignments.
        if (d.code == 2)
            h->AxisName.clear();
        if (d.code == 4)
            h->Color = 16579668;  // FCFC54
        DefPrints.Add(std::move(h));
    }
}

// TLse::Save calls this after closing the profile's record, so an override writes a block of its
// own.
void TLsePrinting::Save(TKesFile&) const {}

// TLse::Load gets here only when the profile's record was read without an error.
void TLsePrinting::Load(TKesFile&) {}

}  // namespace vialtro
