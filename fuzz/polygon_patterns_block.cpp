// The block "Polygon patterns (r2011.03.03)" of a project as it may be found
// in a file: the input is the block's bytes. Reading it keeps the patterns
// before the damage, never reads out of bounds and never allocates more
// than the block holds.
#include "engine/polygon_pattern.h"
#include "fuzz_block_file.h"
#include "graphics/project_polygon_patterns.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        auto container = vialtro::fuzz::BlockFile("polygon_patterns_block.qzw", PolygonPatternsBlock, data, size);
        TProjectPolygonPatterns patterns;
        patterns.Load(*container);
        for (const TPolygonPattern* p : patterns.UsedPolygonPatterns) {
            if (!p || p->Tag != ppGeometric || !p->Pattern || p->Pattern->LineCount > static_cast<int32_t>(size))
                __builtin_trap();
        }
        container->Close();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    return 0;
}
