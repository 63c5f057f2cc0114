// A console script file of arbitrary bytes read as the console reads it;
// each line is then split into directive words.
#include "grid/ui/console_script.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    std::vector<std::string> lines;
    std::string error;
    if (!ParseConsoleScript(reinterpret_cast<const char*>(data), size, lines, error))
        return 0;
    std::size_t total = 0;
    for (const std::string& line : lines) {
        total += line.size();
        if (!line.empty() && line[0] == '#')
            for (const std::string& w : SplitDirectiveWords(line.substr(1)))
                if (w.size() > line.size())
                    std::abort();
    }
    if (total > size)
        std::abort();
    return 0;
}
