// A "Recent.dat" as it may be found in the settings folder: every line read
// from it is valid UTF-8 without NUL bytes and nothing is read out of bounds.
#include "app/recent_files.h"
#include "core/codepage.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() > vialtro::TRecentFiles::MaxReadBytes)
        bytes = bytes.substr(0, vialtro::TRecentFiles::MaxReadBytes);
    for (const std::string& line : vialtro::ParseRecentFile(bytes)) {
        if (line.empty() || line.find('\0') != std::string::npos || !vialtro::IsValidUtf8(line))
            std::abort();
        if (line.find_first_of("\r\n") != std::string::npos)
            std::abort();
    }
    // What is written reads back the same.
    const auto lines = vialtro::ParseRecentFile(bytes);
    if (vialtro::ParseRecentFile(vialtro::FormatRecentFile(lines)) != lines)
        std::abort();
    return 0;
}
