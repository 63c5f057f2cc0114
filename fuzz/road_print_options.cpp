// A plan print settings file as it may be found on disk: every value reads
// without failing, the symbol groups keep their lengths, and the record
// written back reads as the same record (a second write gives the same
// text).
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "road/road_print_options.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    static const bool ready = [] {
        SetTranslations({}, {});  // texts come back as they are, without logging
        InitHorizontalLineDefaults();
        return true;
    }();
    (void)ready;
    // Names below a file that is no folder, so a run leaves no files behind.
    TMyIniFile ini("/dev/null/VialtroPrn.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    TRoadPrintOptions options = GeneralPrintOptions();
    options.LoadFrom(ini);
    for (size_t g = 0; g < options.Symbols.size(); ++g) {
        const TSymbolGroup& read = options.Symbols[g];
        const TSymbolGroup& defaults = GeneralPrintOptions().Symbols[g];
        if (read.lblSymm.size() != defaults.lblSymm.size() || read.lblIn.size() != defaults.lblIn.size() ||
            read.lblOut.size() != defaults.lblOut.size() || read.lblCheck.size() != defaults.lblCheck.size())
            __builtin_trap();
    }
    TMyIniFile first("/dev/null/first.ini", std::string_view());
    options.SaveTo(first);
    TRoadPrintOptions again = GeneralPrintOptions();
    again.LoadFrom(first);
    TMyIniFile second("/dev/null/second.ini", std::string_view());
    again.SaveTo(second);
    if (first.Text() != second.Text())
        __builtin_trap();
    return 0;
}
