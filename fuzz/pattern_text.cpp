// A hatch pattern text (.pat) read by the pattern reader and, when it reads,
// every pattern hatched over a square. A malformed text must raise the
// reader's report and nothing else; a text that reads must give records
// whose counts match their lists, and no pattern may make the hatch
// generator run away.
#include "core/error.h"
#include "engine/current_state.h"
#include "engine/pattern_parser.h"
#include "engine/polygon_pattern.h"
#include "engine/state_setters.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace polyra;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        vcLoadPolygonPatternsFromText(text);
    } catch (const patterns::EPatternSyntaxError& e) {
        if (std::strncmp(e.what(), "[Error] ", 8) != 0)
            __builtin_trap();
        return 0;
    }
    for (const patterns::hpTPattern& p : patterns::hpPatterns) {
        if (p.LineCount != int32_t(p.Line.size()))
            __builtin_trap();
        for (const patterns::hpTLine& l : p.Line)
            if (l.SegmentCount != int32_t(l.Segment.size()))
                __builtin_trap();
    }
    if (vcPolygonPatternCount != patterns::hpPatternCount)
        __builtin_trap();
    for (int32_t i = 0; i < vcPolygonPatternCount && i < 8; ++i) {
        vcSetPolygonPattern(vcPolygonPatterns[size_t(i)].get());
        vcHatchReset();
        vcHatchVertex(0, 0);
        vcHatchVertex(100, 0);
        vcHatchVertex(100, 100);
        vcHatchVertex(0, 100);
        vcHatchGenerate();
        if (vcHatchDotCount + int64_t(vcHatchDashCount) > 2 * vcMaxHatchSteps)
            __builtin_trap();
    }
    vcSetPolygonPattern(nullptr);
    vcFreePolygonPatterns();
    return 0;
}
