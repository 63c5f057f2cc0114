#include "core/language.h"

namespace vialtro {

// Greek, the language the program is written in, until a language is chosen.
std::string CurrentLanguage = "EL";

}  // namespace vialtro
