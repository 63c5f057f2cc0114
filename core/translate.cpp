#include "core/translate.h"

#include "core/log.h"

namespace vialtro {

std::string TranslateText(std::string_view text)
{
    LogLine("I18N not initialized for " + std::string(text));
    return std::string(text);
}

}  // namespace vialtro
