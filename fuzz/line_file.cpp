// A drawing line text file as it may be found: the input is the file's
// text. Reading it gives polylines of at least two vertices with finite
// coordinates, in one pass over the text, never more vertices than rows.
#include "graphics/drawing_exchange.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    int64_t rows = 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t vertices = 0;
    for (const vialtro::TLineFilePolyline& l : vialtro::ParseLineFile(text, ';', rows)) {
        if (l.XYZ.size() < 6 || l.XYZ.size() % 3 != 0)
            __builtin_trap();
        for (double v : l.XYZ)
            if (!std::isfinite(v))
                __builtin_trap();
        vertices += l.XYZ.size() / 3;
    }
    if (static_cast<int64_t>(vertices) > rows)
        __builtin_trap();
    return 0;
}
