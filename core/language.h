#pragma once
// The language of the user interface and the design country.
#include <string>

namespace vialtro {

// The language code of this run ("EL", "EN", "FR", "HR"), chosen once at
// start-up.
extern std::string CurrentLanguage;

}  // namespace vialtro
