// The vector shape text (the logo's resource), split into lines as the
// file reader does, read and fitted. A bad number or palette index raises
// the program's error, which is an answer, not a fault.
#include "core/error.h"
#include "visuals/vector_shapes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    vialtro::TShapeList list;
    list.Aspect = 1.5;
    try {
        list.LoadFromStringList(lines);
    } catch (const vialtro::EVialtroError&) {
    }
    list.Process();
    for (const auto& shape : list.Shapes) {
        (void)shape->PointInside(0, 0);
        (void)shape->PointInside(0.25, -0.125);
    }
    return 0;
}
