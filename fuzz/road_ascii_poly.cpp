// A road polygon file read into a road of its plan: the first byte picks
// the separator (odd: the CSV one). The text is refused whole or read
// whole: a refusal adds no vertex, a read adds at most one vertex a line,
// each at finite coordinates, and the road then calculates.
#include "core/error.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_plan_road.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size < 1 || size > (1u << 16))
        return 0;
    fuzz::TFuzzPlanRoad fixture;
    TRoad& road = fixture.Road;
    const bool csv = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        road.LoadFromASCIIPolyText(text, csv);
    } catch (const EVialtroError&) {
        if (road.PICount() != 0)
            std::abort();  // a refused text adds nothing
        return 0;
    }
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (road.PICount() > lines)
        std::abort();
    for (int i = 0; i < road.PICount(); ++i)
        if (!std::isfinite(road.iPI(i)->X) || !std::isfinite(road.iPI(i)->Y))
            std::abort();
    if (road.PICount() >= 2)
        road.Calculate();
    return 0;
}
