// A hatch pattern file as it may be found: the input is the file's text.
// Reading it never fails, keeps every value finite (a "nan" or an overflow
// reads as 0) and caps the lines of a pattern and the dashes of a line, so
// that no pattern makes an endless or unbounded hatch record.
#include "graphics/dxf/dxf_hatch.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    vialtro::TDXF_HatchesDefinitions definitions;
    definitions.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& p : definitions.Paterns) {
        if (p->Lines.size() > vialtro::MaxHatchLines || !p->Finite())
            __builtin_trap();
        for (const auto& l : p->Lines)
            if (l.Dashes.size() > vialtro::MaxHatchDashes)
                __builtin_trap();
    }
    if (!definitions.Paterns.empty() && definitions.GetHatch("\n") != definitions.Paterns.front().get())
        __builtin_trap();
    return 0;
}
