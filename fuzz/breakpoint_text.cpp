// Breakpoint lines as a settings file may hold them: any bytes. Reading
// gives true or false and never fails otherwise; a line that reads back is
// written again as a line that reads to the same breakpoint.
#include "script/interpreter/breakpoint.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TBreakpoint breakpoint("", 0);
    if (!breakpoint.Deserialize(text))
        return 0;
    const std::string written = breakpoint.Serialize();
    TBreakpoint again("", 0);
    if (!again.Deserialize(written))
        __builtin_trap();
    if (again.Enabled != breakpoint.Enabled || again.Location.LineIndex != breakpoint.Location.LineIndex ||
        again.Pass.CountOp != breakpoint.Pass.CountOp || again.Pass.CountArg != breakpoint.Pass.CountArg)
        __builtin_trap();
    return 0;
}
