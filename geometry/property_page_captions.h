#pragma once
// The translated captions of the standard property pages and groups under
// which every model object registers its properties for the inspector.
#include <string>

namespace vialtro {

struct TPropertyPageCaptions {
    std::string Standard;       // "Γενικά"
    std::string Additional;     // "Πρόσθετα"
    std::string Debug;          // "Debug", not translated
    std::string Layer;          // "Ενότητα"
    std::string Ground;         // "Έδαφος"
    std::string Project;        // "Έργο"
    std::string Basic;          // "Βασικά"
    std::string Lines;          // "Γραμμές"
    std::string Type;           // "Τύπος"
    std::string Shapes;         // "Σχήματα"
    std::string Geometry;       // "Γεωμετρία"
    std::string Miscellaneous;  // "Διάφορα"
    std::string Position;       // "Θέση"
};

extern TPropertyPageCaptions PropertyPageCaptions;

// At start-up, after the decimal separator is fixed and before the line
// types are made, in the current language.
void FillPropertyPageCaptions();
// At exit.
void FreePropertyPageCaptions();

}  // namespace vialtro
