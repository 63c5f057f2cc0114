#pragma once
// Comparison of names without regard to letter case, as section and key names
// of settings files and the names of languages are compared: Latin letters
// (ASCII and Latin-1) and Greek letters, accented ones included, match their
// capitals. Texts are UTF-8.
#include <string>
#include <string_view>

namespace vialtro {

// The text with every capital letter of those scripts made small.
std::u16string FoldCase16(std::string_view text);
std::string FoldCase(std::string_view text);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// The narrower comparison of line-type names and language codes: only the
// letters A to Z match their small forms; every other byte, Greek and
// accented letters included, must be the same.
bool SameTextIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace vialtro
