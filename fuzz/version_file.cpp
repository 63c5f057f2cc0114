// The version file as the maker's web server sends it, parsed for the
// program's build kind and for every kind the text names.
#include "online/version_check.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vialtro::TLatestVersionInfo own = vialtro::ParseVersionFile(text);
    if (own.Code == vialtro::lvSuccess)
        (void)vialtro::IsNewerVersion(own);
    // The kind of the text's first line, which a line of its own must find.
    const vialtro::TLatestVersionInfo first = vialtro::ParseVersionFile(text, text.substr(0, text.find(',')));
    (void)first;
    return 0;
}
