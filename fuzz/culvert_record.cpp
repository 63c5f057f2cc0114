// The record of a plan culvert read from arbitrary bytes. A record that is
// taken has a skew strictly inside (-90, 90), types inside their tables and
// curves no longer than the record allows; writing it and reading the
// written bytes gives the same bytes again.
#include "analysis/culverts/texniko_record.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TOrzTexnikoData d;
    if (!ReadTexnikoRecord(bytes, d)) {
        // What a kept record shows stays inside its tables.
        TOrzTexnikoData shown;
        PeekTexnikoRecord(bytes, shown);
        if (!(shown.fPhi > -90 && shown.fPhi < 90) || shown.fTexType < -1 || shown.fTexType > 1 ||
            !std::isfinite(shown.fWidth) || shown.fState.fCalcLevel != 0)
            std::abort();
        return 0;
    }
    if (!(d.fPhi > -90 && d.fPhi < 90) || d.fTexType < -1 || d.fTexType > 1 || d.fFixedPoint < 0 ||
        d.fFixedPoint > 3 || d.fState.fCalcLevel < 0 || d.fState.fCalcLevel > 3)
        std::abort();
    if ((d.fPranes.size() + d.fGround.size()) * 26 > size)
        std::abort();
    const std::string once = WriteTexnikoRecord(d);
    TOrzTexnikoData again;
    if (!ReadTexnikoRecord(once, again) || WriteTexnikoRecord(again) != once)
        std::abort();
    return 0;
}
