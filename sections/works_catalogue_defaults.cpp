// The built-in families, works and mass-table columns of every catalogue.
#include "core/translate.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace vialtro {

namespace {

// Marks a row whose family starts without a calculation order. Real orders start at 1, so 0 cannot
// collide with one.
constexpr int32_t NoOrder = 0;

// One built-in family. Target, Trim and Join reach a family only when it is created, whereas Name
// and Way are also applied to a family already in the list.
struct RDefaultFamily {
    int32_t fCode;
    const char* Name;
    // Only compared with NoOrder. The order a family really gets is counted in DefaultFamilies, so
    // the sequence of the rows matters and not the number written here.
    int32_t Order;  // NoOrder: none
    int32_t Target, Trim, Join;
    // Cast directly to FamilyCompCalcWay, so it must follow that enum's values: 1 is fcwPerRoad
    // and 2 is fcwCommon.
    int32_t Way;  // 0: not set
};

// In the order in which they are treated.
constexpr std::array<RDefaultFamily, 29> DefaultFamilyTable = {{
    {-5, "Π.ΑΚΑΤ.", NoOrder, 0, 0, 1, 2},
    {-4, "Π.ΑΝΑΒ.", NoOrder, 0, 0, 1, 2},
    {-7, "Π.ΣΕΚ.", NoOrder, 0, 0, 1, 2},
    {-3, "Π.ΚΣΤ.", NoOrder, 0, 0, 1, 2},
    {-1, "Π.ΦΥΣ.", NoOrder, 0, 0, 1, 2},
    {-2, "Π.ΤΕΧ.", NoOrder, 0, 0, 1, 2},
    {2, "ΦΥΣ", NoOrder, 0, 0, 1, 2},
    {3, "ΦΥΤ", 1, -1, 0, 2, 2},
    {4, "ΕΞΓ", 2, -1, 1, 2, 2},
    {17, "ΠΘΕ", 3, -1, 1, 1, 2},
    {12, "ΤΟΙΧ", 4, -1, 2, 1, 2},
    {16, "ΥΦ", 5, -2, 1, 3, 1},
    {1, "ΤΕΧ", 6, -2, 0, 3, 1},
    {15, "ΣΤΡΓ", 7, -2, 0, 6, 2},
    {20, "ΘΜΟ", 8, -2, 1, 2, 2},
    {21, "ΠΘΟ", 9, -2, 1, 1, 2},
    {22, "ΠΤΟ", 10, -2, 1, 1, 2},
    {18, "ΠΤΕ", 11, -2, 1, 1, 2},
    {6, "ΣΟ", 12, -2, 1, 3, 1},
    {13, "ΕΠΝΔ", 13, -2, 1, 1, 2},
    {23, "ΣΕΚ", 14, -7, 1, 2, 2},
    {9, "ΚΣΤ", 15, -3, 1, 1, 2},
    {10, "ΑΝΒ", 16, -4, 1, 2, 2},
    {11, "ΑΚΤ", 17, -5, 1, 2, 2},
    {5, "ΣΧΔ", 18, 0, 2, 1, 2},
    {8, "ΣΕΓΚ", 19, 0, 2, 3, 2},
    {14, "ΜΣΟ", 20, 0, 0, 1, 2},
    {-6, "ΚΑΤ", 21, 0, 2, 0, 1},
    {19, "ΟΔΓ", 22, 0, 2, 0, 0},
}};

// The settings a new built-in family gets beyond the table's columns.
void ApplyNewFamilySettings(TFamilyItem& f)
{
    // Reached only for a family that was just made, so the values a stored family carries for
    // these settings are not overwritten. The code must already be set, as the switch depends on
    // it.
    switch (f.fCode()) {
    case 1:
        f.ShapedByfCode = 8;
        break;
    case 22:
    case 18:
        f.BoundaryfCode = 0;
        break;
    case 6:
        f.ShapedByfCode = 8;
        f.SplitTomes.AddCode(8);
        f.SplitTomes.AddCode(16);
        break;
    case 23:
    case 9:
        f.SortBy = 0;
        break;
    default:
        break;
    }
}

// The settings forced on every run.
void ApplyForcedFamilySettings(TFamilyItem& f)
{
    // Runs for stored and new families alike, after the table's values, and therefore wins over
    // both. A value changed in the table for family 16 or -6 has no effect where it is set again
    // here.
    switch (f.fCode()) {
    case 16:
        f.TargetfCode = -2;
        f.TargetTrimFunction = 1;
        f.TargetJoinWay = 3;
        // A new item starts with both scopes at 1, and the table has no column for them, so this
        // is the only place where family 16 gets -1.
        f.FTScope = -1;
        f.LTScope = -1;
        // From here on SetfCode is ignored, also for a family 16 that came from a stored list.
        f.SetMaster();
        break;
    case 22:
        f.ShapedByfCode = 8;
        break;
    case -6:
        f.TargetTrimFunction = 2;
        f.TargetJoinWay = 0;
        break;
    default:
        break;
    }
}

// One built-in work. The row is used only when the catalogue has no work of that code, so changing
// a row does not alter works already held.
struct RDefaultWork {
    int32_t eCode, fCode;
    const char* Name;
    const char* Layer;
    int32_t Color;
    int32_t PrintOrder;
    // The mass-table column the work feeds, with factor 1. Several works may share one: 25 and 29
    // both feed column 24.
    int32_t Column;  // 0: none
    bool Visible, PrintLine, PrintCoords;
    int32_t LType;
    // Set apart from eCodePlus, which SeteCode makes equal to the work's own code. Work 2 thus
    // ends with plus 2 and minus 1.
    int32_t eCodeMinus;
};

// The same number a new TErgasiaItem has as its Color.
constexpr int32_t Grey = 11053224;

// In creation order.
constexpr std::array<RDefaultWork, 39> DefaultWorkTable = {{
    {-5, -5, "Περ. Ακαταλλήλων", "UNS_Envelope#Layer Name#", Grey, 0, 0, false, false, false, 1, 0},
    {-4, -4, "Περ. Αναβαθμών", "BNC_Envelope#Layer Name#", Grey, 0, 0, false, false, false, 1, 0},
    {-7, -7, "Περ. Στάθμης Εκσκαφής", "CUL_Envelope#Layer Name#", Grey, 0, 0, false, false, false, 1, 0},
    {-3, -3, "Περ. ΚΣ Τεχνητού", "EML_Envelope#Layer Name#", Grey, 0, 0, false, false, false, 1, 0},
    {-2, -2, "Περ. Τεχνητού", "AGD_Envelope#Layer Name#", Grey, 0, 0, false, false, false, 1, 0},
    {-1, -1, "Περ. Φυσικού", "NGD_Envelope#Layer Name#", Grey, 0, 0, false, false, false, 1, 0},
    {1, 2, "Φυσικό Έδαφος", "Natural_Ground#Layer Name#", 43008, 1002, 2, true, true, true, 1, 0},
    {3, 3, "Φυτικές Γαίες", "Top_Soil#Layer Name#", 5569620, 1001, 3, true, true, false, 2, 0},
    {2, 1, "Χωματουργικό", "Artificial_Ground#Layer Name#", 16711680, 1000, 1, true, true, true, 1, 1},
    {19, 16, "Υφ. Δρόμος", "Existing_Road#Layer Name#", 11010216, 15, 0, true, false, false, 1, 0},
    {4, 6, "Αντιολισθηρή", "Surfacing#Layer Name#", Grey, 0, 4, true, true, false, 1, 0},
    {22, 6, "Ασφαλτική Κυκλοφορίας", "Wearing_Course#Layer Name#", Grey, 0, 21, true, true, false, 1, 0},
    {23, 6, "Ασφ. Προεπάλειψη", "Precoating#Layer Name#", Grey, 0, 22, true, true, false, 1, 0},
    {24, 6, "Ασφαλτική Βάση", "Binder_Course#Layer Name#", Grey, 0, 23, true, true, false, 1, 0},
    {5, 6, "Βάση", "Base_Course#Layer Name#", Grey, 1, 5, true, true, false, 1, 0},
    {6, 6, "Υπόβαση", "SubBase_Course#Layer Name#", Grey, 2, 6, true, true, false, 1, 0},
    {9, 6, "Έρεισμα", "Shoulder#Layer Name#", 11031552, 3, 9, true, true, false, 1, 0},
    {7, 8, "Επενδ. Τάφρος", "Gutter#Layer Name#", Grey, 4, 7, true, true, false, 1, 0},
    {8, 8, "N.Jersey", "N_Jersey#Layer Name#", Grey, 13, 8, true, true, false, 1, 0},
    {10, 13, "Επένδυση Πρανών", "Sideslope_Coating#Layer Name#", 16579668, 5, 10, true, true, false, 1, 0},
    {26, 13, "Πλήρωση ΖΑΚ", "Outer_Gutter_Filling#Layer Name#", 16579668, 5, 25, true, true, false, 1, 0},
    {21, 18, "Πλήρωση Τοιχίου Επ.", "Fill_Wall_Filling#Layer Name#", 16579668, 5, 20, true, true, false, 1, 0},
    {31, 22, "Πλήρωση Τοιχίου Ορ.", "Cut_Wall_Filling#Layer Name#", 16579668, 5, 20, true, true, false, 1, 0},
    {11, 12, "Τοιχίο", "Wall#Layer Name#", 43176, 6, 11, true, true, false, 1, 0},
    {32, 23, "Στάθμη Εκσκαφής", "Cutting_Layer#Layer Name#", 11010216, 7, 26, true, true, true, 1, 0},
    {12, 9, "Β Υλικό Επίχωσης", "Embankment_Layer#Layer Name#", 11010216, 7, 12, true, true, true, 1, 0},
    {13, 10, "Αναβαθμός", "Bench#Layer Name#", 5526780, 8, 13, true, true, true, 1, 0},
    {29, 20, "Θεμελίωση Ορ.", "Cut_Foundation#Layer Name#", 5569620, 8, 24, true, true, true, 1, 0},
    {14, 11, "Ακατάλληλα", "Unsuitables#Layer Name#", 16579668, 9, 14, true, true, true, 1, 0},
    {15, 4, "Εξυγίανση", "Soil_Improvement#Layer Name#", 5569620, 10, 15, true, true, true, 1, 0},
    {25, 4, "Θεμελίωση Επ.", "Fill_Foundation#Layer Name#", 5569620, 10, 24, true, true, true, 1, 0},
    {20, 17, "Πλήρωση Θεμελίου Επ.", "Fill_Foundation_Layer#Layer Name#", 11010216, 11, 19, true, true, true, 1, 0},
    {30, 21, "Πλήρωση Θεμελίου Ορ.", "Cut_Foundation_Layer#Layer Name#", 11010216, 11, 19, true, true, true, 1, 0},
    {17, 14, "Μεταλλικό Στηθαίο", "Guardrail#Layer Name#", Grey, 12, 17, true, true, false, 1, 0},
    {16, 5, "Σχέδιο", "Drawing#Layer Name#", Grey, 13, 16, true, true, false, 1, 0},
    {18, 15, "Στραγγιστήρι", "Longitudinal_Drain#Layer Name#", 16536828, 14, 18, true, true, false, 1, 0},
    {-6, -6, "Κατάστρωμα", "Roadway#Layer Name#", 16777215, 0, 0, false, false, true, 1, 0},
    {27, 19, "Οδηγός", "Guide#Layer Name#", 5526780, 0, 0, true, false, false, 1, 0},
    {28, 19, "Αρχικά Πρανή", "Original_Sideslopes#Layer Name#", 5569788, 0, 0, true, false, false, 6, 0},
}};

// One built-in mass-table column. Name also becomes the first heading line and SecondLine the
// second.
struct RDefaultColumn {
    int32_t sCode;
    const char* Name;
    const char* SecondLine;
    int32_t LegendOrder;
    int32_t SynPlin;
    // At most two codes, added in this order. A 0 is skipped, so {5, 0} gives a single sub-column
    // 5.
    std::array<int32_t, 2> SubColumns;  // 0: none
    bool Show;
};

constexpr std::array<RDefaultColumn, 26> DefaultColumnTable = {{
    {1, "Επιχώσεις", "", 15, 0, {1, 2}, true},
    {2, "Εκσκαφές", "", 16, 1, {1, 2}, true},
    {3, "Φυτικά", "", 2, -1, {1, 2}, true},
    {15, "Εξυγίανση", "", 11, -1, {1, 2}, true},
    {4, "Αντιολισθηρή", "", 0, -1, {3, 4}, false},
    {21, "ΠΤΠ Α265", "Ασφ. Κυκλοφορίας", 0, -1, {3, 4}, false},
    {22, "Ασφ. Προεπάλειψη", "", 0, -1, {3, 4}, false},
    {23, "ΠΤΠ Α260", "Ασφ. Βάση", 0, -1, {3, 4}, false},
    {5, "ΠΤΠ Ο155", "Βάση", 1, -1, {1, 2}, true},
    {6, "ΠΤΠ Ο150", "Υπόβαση", 2, -1, {1, 2}, true},
    {9, "Έρεισμα", "", 5, -1, {1, 2}, true},
    {10, "Επένδυση Πρανών", "", 6, -1, {3, 4}, true},
    {25, "Πλήρωση ΖΑΚ", "", 6, -1, {1, 2}, true},
    {7, "Επενδεδυμένη Τάφρος", "", 3, -1, {1, 2}, false},
    {8, "N.Jersey", "", 4, -1, {1, 2}, false},
    {17, "Μεταλλικό Στηθαίο", "", 13, -1, {5, 0}, false},
    {24, "Εκσκαφές Θεμελίων", "", 1, -1, {1, 2}, true},
    {19, "Πλήρωση Θεμελίων", "", 8, -1, {1, 2}, true},
    {11, "Τοιχία", "", 7, -1, {1, 2}, false},
    {20, "Πλήρωση Τοιχίου", "", 8, -1, {1, 2}, true},
    {26, "Στάθμη Εκσκαφής", "", 8, -1, {1, 2}, true},
    {12, "Β Υλικό Επίχωσης", "", 8, -1, {1, 2}, true},
    {13, "Αναβαθμοί", "", 9, -1, {1, 2}, true},
    {14, "Ακατάλληλα", "", 10, -1, {1, 2}, true},
    {16, "Σχέδια", "", 12, -1, {1, 2}, false},
    {18, "Στραγγιστήρι", "", 14, -1, {5, 0}, false},
}};

// "N.Jersey" stands as it is; every other name is a key of the translation.
std::string DefaultName(const char* name)
{
    const std::string_view n = name;
    return n == "N.Jersey" ? std::string(n) : TranslateText(n);
}

// An empty text is answered as it is, without a translation lookup.
std::string SecondLine(const char* text) { return *text ? TranslateText(text) : std::string(); }

}  // namespace

// The default families are ordered after the highest order a family has.
// A stored order too near the top of the range leaves no room for them: the
// positive orders are then numbered again 1, 2, ... in their own sequence,
// which is all that an order means.
void TErgasies::MakeRoomAfterCalcOrders(int32_t room)
{
    // Only positive orders take part. Families without an order, such as those at the initial
    // -1000, keep their value.
    std::vector<TFamilyItem*> ordered;
    for (const auto& f : Families)
        if (f->CalcOrder > 0)
            ordered.push_back(f);
    // The room is subtracted from the limit because adding it to a stored order could overflow.
    // With room 29 the highest order accepted is 2147483618, which leaves exactly 29 numbers above
    // it.
    const bool crowded = std::any_of(ordered.begin(), ordered.end(), [room](const TFamilyItem* f) {
        return f->CalcOrder > std::numeric_limits<int32_t>::max() - room;
    });
    // In the usual case the stored orders stay untouched, gaps included.
    if (!crowded)
        return;
    // Sorting brings equal orders next to each other, which the comparison with the previous order
    // below relies on.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TFamilyItem* a, const TFamilyItem* b) { return a->CalcOrder < b->CalcOrder; });
    // Orders 5, 5, 9 and 2147483647 become 1, 1, 2 and 3, so the highest is never more than the
    // number of ordered families.
    int32_t n = 0;
    int32_t last = 0;
    for (TFamilyItem* f : ordered) {
        // Families of one order keep sharing it.
        if (n == 0 || f->CalcOrder != last)
            ++n;
        // The old order must be remembered before it is overwritten, or the next family would be
        // compared with a new number.
        last = f->CalcOrder;
        f->CalcOrder = n;
    }
}

// Adds the missing built-in families and brings those present into the table's sequence. Stored
// orders are kept as far as they already rise along the table.
void TErgasies::DefaultFamilies()
{
    ConvertCalcOrderOldToNew();
    // Each row raises the counter by at most one step beyond a stored order, so the table's size
    // is enough room for every ++c below.
    MakeRoomAfterCalcOrders(static_cast<int32_t>(DefaultFamilyTable.size()));
    // The highest order reached so far along the table. Orders of families with negative codes
    // that are already in the list do not enter it.
    int32_t c = 0;
    for (const RDefaultFamily& d : DefaultFamilyTable) {
        TFamilyItem* f = Families.Find(d.fCode);
        if (f) {
            if (f->fCode() > 0) {
                // With c at 7, a stored order of 12 stays and c becomes 12, while a stored order
                // of 7 or less is replaced by 8.
                if (f->CalcOrder > c)
                    c = f->CalcOrder;
                else
                    f->CalcOrder = ++c;
            }
        } else {
            auto made = std::make_unique<TFamilyItem>();
            // Must come before SetMaster, after which the code can no longer be set, and before
            // ApplyNewFamilySettings, which reads it.
            made->SetfCode(d.fCode);
            // A family without an order keeps the initial -1000 and does not use up a number.
            if (d.Order != NoOrder)
                made->CalcOrder = ++c;
            made->TargetfCode = d.Target;
            made->TargetTrimFunction = d.Trim;
            made->TargetJoinWay = d.Join;
            ApplyNewFamilySettings(*made);
            made->SetMaster();
            // Taken before the move, because made gives up the item to the list and the steps
            // below still need it.
            f = made.get();
            Families.Add(std::move(made));
        }
        ApplyForcedFamilySettings(*f);
        // Replaces a stored name too, unlike the works and columns, which are left alone here when
        // they exist.
        f->Name = TranslateText(d.Name);
        // A way already chosen is kept. Family 19 has Way 0, so a new one stays at fcwNone.
        if (f->CalcPerRoad == FamilyCompCalcWay::fcwNone && d.Way != 0)
            f->CalcPerRoad = static_cast<FamilyCompCalcWay>(d.Way);
    }
    // Runs after the loop, when the families have their final orders.
    FixCalcOrder();
}

void TErgasies::DefaultErgasies()
{
    for (const RDefaultWork& d : DefaultWorkTable) {
        // A lookup that finds nothing answers the default item, whose code is 0, so a code other
        // than 0 means the work exists. This needs a table without a work of code 0.
        if (Ergasia(d.eCode).eCode() != 0)
            continue;
        auto e = std::make_unique<TErgasiaItem>();
        // The code and the family must be set before SetMaster below, since both setters do
        // nothing on a built-in work.
        e->SeteCode(d.eCode);
        e->SetfCode(d.fCode);
        e->SeteCodeMinus(d.eCodeMinus);
        e->Name = DefaultName(d.Name);
        e->Layer = TranslateText(d.Layer);
        e->Color = d.Color;
        e->PrintAxisOrder = d.PrintOrder;
        e->Visible = d.Visible;
        e->PrintLine = d.PrintLine;
        e->PrintCoords = d.PrintCoords;
        e->LType = d.LType;
        // A work without a column keeps an empty factor list and so adds to no mass-table column.
        if (d.Column != 0)
            e->AddFactor(d.Column, 1.0);
        e->SetMaster();
        Ergasies.Add(std::move(e));
    }
}

void TErgasies::DefaultStiles()
{
    for (const RDefaultColumn& d : DefaultColumnTable) {
        // The same test as for the works: code 0 is the default item, so the column is missing. An
        // existing column is skipped whole, with its names and sub-columns.
        if (Sthlh(d.sCode).sCode != 0)
            continue;
        auto s = std::make_unique<TSthlhItem>();
        s->sCode = d.sCode;
        s->Name = DefaultName(d.Name);
        // Copied after translation, so the first heading line starts out equal to the column's
        // name.
        s->XomatName1 = s->Name;
        s->XomatName2 = SecondLine(d.SecondLine);
        s->YpomnhmaOrder = d.LegendOrder;
        s->YpomnhmaKind = 1;
        s->SynPlin = d.SynPlin;
        s->YpomnhmaShow = d.Show;
        // Index -1 appends, which keeps the sub-columns in the table's order, each with total 0.
        for (int32_t sub : d.SubColumns)
            if (sub != 0)
                s->Yposthles.NewYposthlh(-1, sub);
        Sthles.Add(std::move(s));
    }
}

}  // namespace vialtro
