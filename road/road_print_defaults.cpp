// The built-in plan print defaults.
#include "core/translate.h"
#include "road/road_print_options.h"

namespace vialtro {

namespace {

// The colours of the program's colour table the defaults name.
constexpr int BlackWhite = 0xFFFFFF, Red = 0xFF0000, Orange = 0xFF8000, Cyan = 0x00FFFF, DarkRed = 0x800000,
              Brown = 0x804000, PastelGreen = 0x80FF80, PastelCyan = 0x80FFFF, Grey25 = 0x404040,
              Grey50 = 0x808080, Grey75 = 0xC0C0C0;

// One row of the line table. The texts stay untranslated here and go through TranslateText only
// when InitHorizontalLineDefaults copies them, so the table itself can be a compile-time constant.
struct TLineDefault {
    const char* Name;
    const char* Layer;
    int Color, LnType, LnWidth;
    bool Print;
};

// A row's position is its identity: row i fills LineOptions[i], which the settings file stores
// under a section ending in i. Inserting, removing or reordering rows would attach saved settings
// to other lines, so rows with equal contents, such as 6 and 7, still count as two. The size must
// match LineOptions; a row left out at the end would have null texts.
constexpr TLineDefault LineDefaults[27] = {
    {"Πολυγωνική", "POLYGONIKI#Layer Name#", Grey75, 1, 10, true},
    {"Αξονική", "AXONIKI#Layer Name#", Grey25, 4, 10, true},
    {"Οδόστρωμα", "ODOSTROMA#Layer Name#", Grey25, 1, 30, true},
    {"Κατάστρωμα", "KATASTROMA#Layer Name#", Red, 1, 30, true},
    {"Νησίδες", "NHSIDES#Layer Name#", Cyan, 1, 10, true},
    {"Άκρο τάφρου", "ATAFRO#Layer Name#", BlackWhite, 1, 10, true},
    {"Πυθμένας τάφρου", "TAFROS#Layer Name#", BlackWhite, 2, 10, true},
    {"Πυθμένας τάφρου", "TAFROS#Layer Name#", BlackWhite, 2, 10, true},
    {"Κατάληψη ορυγ.", "KATALIPSI_OR#Layer Name#", Orange, 1, 30, true},
    {"Κατάληψη επιχ.", "KATALIPSI_EP#Layer Name#", Orange, 1, 30, true},
    {"Αρχή πρανούς ορυγ.", "APRAN_OR#Layer Name#", Brown, 1, 10, true},
    {"Αρχή πρανούς επιχ.", "APRAN_EP#Layer Name#", Orange, 1, 10, true},
    {"Πρανή ορυγ.", "PRANH_OR#Layer Name#", Orange, 1, 20, true},
    {"Πρανή επιχ.", "PRANH_EP#Layer Name#", Red, 1, 20, true},
    {"Ακτίνες", "AKTINES#Layer Name#", BlackWhite, 4, 10, true},
    {"Πίνακες Κορ.", "PINAKAKI#Layer Name#", BlackWhite, 1, 10, true},
    {"Λωρ. αλλαγής ταχύτ.", "LANES#Layer Name#", Grey25, 2, 10, true},
    {"Τεχνικά", "TEXNIKA#Layer Name#", BlackWhite, 1, 10, true},
    {"Βοηθ. κόμβων", "INTERSECTIONS#Layer name#", Cyan, 2, 10, false},
    {"Γραμμές διατομών", "STATIONLINES#Layer name#", BlackWhite, 1, 10, false},
    {"ΛΕΑ", "LEA#Layer Name#", Grey25, 1, 10, true},
    {"Συμπαγές οδόστρωμα", "ODOSTROMAF#Layer name#", Grey50, 1, 10, true},
    {"Συμπαγές έρεισμα", "EREISMAF#Layer name#", Grey25, 1, 10, true},
    {"Συμπαγή πρανή", "PRANHF#Layer name#", DarkRed, 1, 10, true},
    {"Διαπλατύνσεις", "DIAPLATYNSEIS#Layer name#", BlackWhite, 1, 10, false},
    {"Περιβάλλουσα αρ.", "PERIVALLOYSA#Layer name#", PastelCyan, 1, 10, false},
    {"Περιβάλλουσα δεξ.", "PERIVALLOYSA#Layer name#", PastelGreen, 1, 10, false},
};

// Holds no colour or typeface, since all the texts get the same ones when the table is copied.
struct TLetterDefault {
    const char* Name;
    const char* Layer;
    double Size;
    unsigned FontStyle;
    bool Print;
};

// Matched by position to LetterOptions, as the lines are. Rows may share a layer: 0 and 4 name the
// same one, as do 1 and 7, and row 3 names the layer of line row 15.
constexpr TLetterDefault LetterDefaults[8] = {
    {"Ονόματα κορυφών", "KORYFES#Layer Name#", 0.2, 0, true},
    {"Ονόματα διατομών", "DIATOMES#Layer Name#", 0.1, PrintFontBold, true},
    {"Δείκτες χιλιομέτρησης", "CHAINAGEANNOT#Layer Name#", 0.15, 0, true},
    {"Πίνακες κορυφών", "PINAKAKI#Layer Name#", 0.2, 0, true},
    {"Κέντρα", "KORYFES#Layer Name#", 0.1, 0, true},
    {"Αποστάσεις μεταξύ", "DISTANCES#Layer Name#", 0.1, 0, true},
    {"Κείμενα τεχνικών", "TEXNIKA#Layer Name#", 0.1, 0, true},
    {"Χιλιομέτρηση ανά διατομή", "DIATOMES#Layer Name#", 0.1, 0, false},
};

// A symbol label: the Greek labels and those with a tag go through the
// translation lookup, the Latin ones stand as they are.
std::vector<std::string> Labels(std::initializer_list<const char*> labels)
{
    std::vector<std::string> out;
    for (const char* l : labels) {
        // The first byte decides: a Greek letter starts at 0x80 or above, and the cast is needed
        // because a signed char would make that byte negative and pass it as Latin. So "R" is kept
        // as it is, while "β#Angle#" is looked up. A '#' sends even a label that starts with a
        // Latin letter to the lookup.
        const bool latin = static_cast<unsigned char>(l[0]) < 0x80 && std::string_view(l).find('#') == std::string_view::npos;
        out.push_back(latin ? std::string(l) : TranslateText(l));
    }
    return out;
}

// Builds one symbol group. The last list holds zero-based positions in symm, whose check marks
// start cleared; they are not range-checked, so each must be below the length of symm. The in and
// out labels have no check marks.
TSymbolGroup Group(std::initializer_list<const char*> symm, std::initializer_list<const char*> in,
                   std::initializer_list<const char*> out, std::initializer_list<int> unchecked)
{
    TSymbolGroup g;
    g.lblSymm = Labels(symm);
    g.lblIn = Labels(in);
    g.lblOut = Labels(out);
    // Sized from lblSymm, so this must follow its assignment.
    g.lblCheck.assign(g.lblSymm.size(), true);
    for (int i : unchecked)
        g.lblCheck[static_cast<size_t>(i)] = false;
    return g;
}

}  // namespace

// Overwrites every field of the shared record, including anything loaded earlier. It has to run
// before LoadGeneralPrintOptions for two reasons: a key missing from the file keeps the value set
// here, and the symbol lists get their lengths here, without which no label or check mark would be
// read.
void InitHorizontalLineDefaults()
{
    TRoadPrintOptions& o = GeneralPrintOptions();
    o.Print = true;
    o.DiaOffRoad = false;
    o.PointsInRoad = true;
    o.IsoInRoad = false;
    o.DiatomesRight = false;
    o.PrintDInCycle = true;
    o.DistInCycle = true;
    o.AddLayerSuffix = true;
    o.LayerSuffixInFront = true;
    o.FilledRoad = true;
    o.BlockTables = true;
    o.DiaVert = false;
    o.MaxRadLength = 100;
    o.PranhInterval = 1;
    o.EkatometraInterval = 100;
    for (size_t i = 0; i < o.LineOptions.size(); ++i) {
        const TLineDefault& d = LineDefaults[i];
        // The values are given by position in the option's own field order, where the layer comes
        // last, not in the order of TLineDefault.
        o.LineOptions[i] = {TranslateText(d.Name), d.Print, d.Color, d.LnType, d.LnWidth, TranslateText(d.Layer)};
    }
    for (size_t i = 0; i < o.LetterOptions.size(); ++i) {
        const TLetterDefault& d = LetterDefaults[i];
        o.LetterOptions[i] = {TranslateText(d.Name), d.Print,    BlackWhite, "Arial",
                              d.FontStyle,           d.Size,     TranslateText(d.Layer)};
    }
    // The cleared positions 0, 4, 6, 14 and 15 are V, γ, ΧΘΔ, ΑΔ and ΩΔ. Adding a label in the
    // middle shifts the later ones, so this list must be adjusted with it.
    o.Symbols[0] = Group({"V", "X", "Y", "β#Angle#", "γ#Angle#", "R", "ΧΘΔ", "ΚΔ", "ΑΑ'", "ΩΩ'", "L",
                          "Α#Cloth Paremeter#", "ε#Cloth DR#", "ΚΑ", "ΑΔ", "ΩΔ"},
                         {"L1", "Α1#Cloth Paremeter#", "ε1#Cloth DR#", "ΚΑ", "ΑΔ", "ΩΔ"},
                         {"L2", "Α2#Cloth Paremeter#", "ε2#Cloth DR#", "ΚΑ'", "ΔΑ'", "ΔΩ'"}, {0, 4, 6, 14, 15});
    o.Symbols[1] = Group({"V", "X", "Y", "β#Angle#", "γ#Angle#", "R", "ΧΘ", "ΚΔ", "ΑΑ'", "ΩΩ'", "L0",
                          "Α0#Cloth Paremeter#", "ε0#Cloth DR#", "ΚΕ0"},
                         {"L1", "Α1#Cloth Paremeter#", "ε1#Cloth DR#", "ΚΑ"},
                         {"L2", "Α2#Cloth Paremeter#", "ε2#Cloth DR#", "KA'"}, {0, 4, 6});
    // Here φ stands at 6, so ΧΘΔ moves to 7 and the cleared list ends in 7 instead of 6.
    o.Symbols[2] = Group({"V", "X", "Y", "β#Angle#", "γ#Angle#", "R", "φ#Angle#", "ΧΘΔ", "ΚΔ", "ΑΑ'", "ΩΩ'", "R",
                          "φ#Angle#", "ε#Cloth DR#", "L", "ΚΑ"},
                         {"R1", "φ1#Angle#", "ε1#Cloth DR#", "L1", "ΚΑ"},
                         {"R2", "φ2#Angle#", "ε2#Cloth DR#", "L2", "KA'"}, {0, 4, 7});
}

}  // namespace vialtro
