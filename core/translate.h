#pragma once
// The translation lookup: the Greek source text is the key, the result is the
// text of the current language. Until the translation table is loaded, a
// text comes back as it is, and the lookup is logged as
// "I18N not initialized for " followed by the text.
#include <string>
#include <string_view>

namespace vialtro {

std::string TranslateText(std::string_view text);

}  // namespace vialtro
