// A text file as the column import reads it: lines in both encodings, split
// by the separators and merge flag that the first byte chooses.
#include "core/error.h"
#include "fuzz_temp_file.h"
#include "ui/controls/delimited_text.h"

using namespace vialtro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const uint8_t options = data[0];
    const std::string separators[] = {",", " \t", ";", std::string(1, '\0'), "\xC2\xA7", ", ;\t"};
    const auto delimiters = DelimitersOf(separators[(options & 7) % 6]);
    const auto& path = vialtro::fuzz::WriteTempFile("delimited_text", data + 1, size - 1);
    try {
        TDelimitedTextFile file(path.string(), (options & 8) != 0);
        std::string line;
        size_t fields = 0;
        while (file.ReadLine(line))
            fields += SplitDelimitedLine(line, delimiters, (options & 16) != 0).size();
        if (fields > size * 2 + 2)
            __builtin_trap();  // never more fields than bytes and line ends
    } catch (const EVialtroError&) {
    }
    return 0;
}
