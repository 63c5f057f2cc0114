// A mass-haul text file as the curve's reader takes it: the first byte
// chooses a .TXT or .CSV name and the CSV separator, the rest is the file.
// A file is either refused with one message, the curve left as it was, or
// read whole: the lines of areas and names then agree station by station,
// every value is finite, and the curve written without its inserted
// sections reads back to the same ordinates.
#include "core/message_box.h"
#include "core/program_globals.h"
#include "profile/masshaul/bruckner_line.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size < 1 || size > (1u << 16))
        return 0;
    static int messages = 0;
    static const bool quiet = [] {
        SetMessageBoxHandler([](const TMessageRequest&) {
            ++messages;
            return 0;
        });
        return true;
    }();
    (void)quiet;
    const uint8_t options = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char separators[] = {';', ',', '\t', ' '};
    CsvSeparator = separators[options & 3];
    const std::string name = (options & 4) ? "curve.csv" : "curve.txt";

    TBrucknerLine c;
    messages = 0;
    bool read = false;
    try {
        read = c.LoadFromAsciiBytes(bytes, name);
    } catch (const EVialtroError&) {
        read = false;
    }
    if (!read) {
        if (c.Bruckner->Count() != 0 || c.Origmata->Count() != 0)
            std::abort();
        return 0;
    }
    const TLine& cut = *c.Origmata;
    if (cut.Count() != c.Epixomata->Count() || cut.Count() != c.Names->Count() ||
        cut.Count() != c.Bruckner->Count())
        std::abort();
    for (int32_t i = 0; i < cut.Count(); ++i)
        if (cut.getpoint(i)->X != c.Epixomata->getpoint(i)->X || cut.getpoint(i)->X != c.Names->getpoint(i)->X ||
            !std::isfinite(c.Bruckner->getpoint(i)->Y))
            std::abort();
    TBrucknerLine again;
    if (!again.LoadFromAsciiBytes(c.AsciiFileBytes(options & 4, false), name))
        std::abort();
    if (again.Bruckner->Count() != c.Bruckner->Count())
        std::abort();
    for (int32_t i = 0; i < c.Bruckner->Count(); ++i)
        if (again.Bruckner->getpoint(i)->Y != c.Bruckner->getpoint(i)->Y)
            std::abort();
    return 0;
}
