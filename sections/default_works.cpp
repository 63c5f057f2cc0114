/*
 * Answers work and family codes from two constant tables. A caller goes from a work code through
 * Ergasia to its family code, and with that through Family to the target and rule; work 5, for
 * example, leads to family 6, whose target is family -2. Both lookups scan by code and translate
 * the name on each call, so the tables themselves stay in one language.
 */
#include "sections/default_works.h"

#include "core/translate.h"

#include <iterator>

namespace vialtro {

namespace {

// Names are plain pointers so that the table can be constexpr; the std::string is made only for
// the answer.
struct RFamilyRow {
    int32_t fCode;
    const char* Name;
    // Tells whether Target means anything, since rows without a target carry 0 there. It is
    // separate from Rule: family 12 has a target and still rule 2.
    bool HasTarget;
    int32_t Target;
    int32_t Rule;
};

// Codes have gaps, 0 and 7 among them, so a row's position says nothing about its code.
constexpr RFamilyRow Families[] = {
    {-7, "Π.ΣΕΚ.", false, 0, 0},  {-6, "ΚΑΤ", false, 0, 2},     {-5, "Π.ΑΚΑΤ.", false, 0, 0},
    {-4, "Π.ΑΝΑΒ.", false, 0, 0}, {-3, "Π.ΚΣΤ.", false, 0, 0},  {-2, "Π.ΤΕΧ.", false, 0, 0},
    {-1, "Π.ΦΥΣ.", false, 0, 0},  {1, "ΤΕΧ", true, -2, 0},      {2, "ΦΥΣ", false, 0, 0},
    {3, "ΦΥΤ", true, -1, 0},      {4, "ΕΞΓ", true, -1, 1},      {5, "ΣΧΔ", false, 0, 2},
    {6, "ΣΟ", true, -2, 1},       {8, "ΣΕΓΚ", false, 0, 2},     {9, "ΚΣΤ", true, -3, 1},
    {10, "ΑΝΒ", true, -4, 1},     {11, "ΑΚΤ", true, -5, 1},     {12, "ΤΟΙΧ", true, -1, 2},
    {13, "ΕΠΝΔ", true, -2, 1},    {14, "ΜΣΟ", false, 0, 0},     {15, "ΣΤΡΓ", true, -2, 0},
    {16, "ΥΦ", true, -2, 1},      {17, "ΠΘΕ", true, -1, 1},     {18, "ΠΤΕ", true, -2, 1},
    {19, "ΟΔΓ", false, 0, 2},     {20, "ΘΜΟ", true, -2, 1},     {21, "ΠΘΟ", true, -2, 1},
    {22, "ΠΤΟ", true, -2, 1},     {23, "ΣΕΚ", true, -7, 1},
};

struct RWorkRow {
    int32_t eCode;
    int32_t fCode;
    const char* Name;
};

// Work and family codes are separate numberings that agree only in places: work 1 belongs to
// family 2 and work 2 to family 1. Each fCode here needs a row in Families, or its family lookup
// falls back to the default.
constexpr RWorkRow Works[] = {
    {-7, -7, "Περ. Στάθμης Εκσκαφής"},
    {-6, -6, "Κατάστρωμα"},
    {-5, -5, "Περ. Ακαταλλήλων"},
    {-4, -4, "Περ. Αναβαθμών"},
    {-3, -3, "Περ. ΚΣ Τεχνητού"},
    {-2, -2, "Περ. Τεχνητού"},
    {-1, -1, "Περ. Φυσικού"},
    {1, 2, "Φυσικό Έδαφος"},
    {2, 1, "Χωματουργικό"},
    {3, 3, "Φυτικές Γαίες"},
    {4, 6, "Αντιολισθηρή"},
    {5, 6, "Βάση"},
    {6, 6, "Υπόβαση"},
    {7, 8, "Επενδ. Τάφρος"},
    {8, 8, "N.Jersey"},
    {9, 6, "Έρεισμα"},
    {10, 13, "Επένδυση Πρανών"},
    {11, 12, "Τοιχίο"},
    {12, 9, "Β Υλικό Επίχωσης"},
    {13, 10, "Αναβαθμός"},
    {14, 11, "Ακατάλληλα"},
    {15, 4, "Εξυγίανση"},
    {16, 5, "Σχέδιο"},
    {17, 14, "Μεταλλικό Στηθαίο"},
    {18, 15, "Στραγγιστήρι"},
    {19, 16, "Υφ. Δρόμος"},
    {20, 17, "Πλήρωση Θεμελίου Επ."},
    {21, 18, "Πλήρωση Τοιχίου Επ."},
    {22, 6, "Ασφαλτική Κυκλοφορίας"},
    {23, 6, "Ασφ. Προεπάλειψη"},
    {24, 6, "Ασφαλτική Βάση"},
    {25, 4, "Θεμελίωση Επ."},
    {26, 13, "Πλήρωση ΖΑΚ"},
    {27, 19, "Οδηγός"},
    {28, 19, "Αρχικά Πρανή"},
    {29, 20, "Θεμελίωση Ορ."},
    {30, 21, "Πλήρωση Θεμελίου Ορ."},
    {31, 22, "Πλήρωση Τοιχίου Ορ."},
    {32, 23, "Στάθμη Εκσκαφής"},
};

}  // namespace

RSectionWork TDefaultSectionWorks::Ergasia(int32_t eCode) const
{
    for (const RWorkRow& w : Works)
        if (w.eCode == eCode)
            return {w.eCode, w.fCode, TranslateText(w.Name)};
    // An unknown code gives work 0 of family 0 with an empty name, and Family(0) in turn finds no
    // row and answers without a target.
    return {};
}

RSectionFamily TDefaultSectionWorks::Family(int32_t fCode) const
{
    for (const RFamilyRow& f : Families)
        if (f.fCode == fCode)
            return {f.fCode, TranslateText(f.Name), f.HasTarget, f.Target, f.Rule};
    return {};
}

const TSectionWorks& DefaultSectionWorks()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const TDefaultSectionWorks works;
    return works;
}

}  // namespace vialtro
