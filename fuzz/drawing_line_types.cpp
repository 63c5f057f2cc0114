// The DrawingLineTypes block of a project as it may be found in a file: the
// input is the block's bytes. Reading it adds line types or stops at the
// damage, never reads out of bounds and never allocates more than the block
// holds.
#include "fuzz_block_file.h"
#include "graphics/line_type.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    if (LineTypeCount() != BuiltInLineTypeCount)
        CreateLineTypes();
    try {
        auto container = vialtro::fuzz::BlockFile("drawing_line_types.qzw", DrawingLineTypesBlock, data, size);
        const TLineTypeRemap remap = LoadDrawingLineTypes(*container);
        for (int32_t n = 0; n < 60; ++n)
            if (const TLineType* t = LineTypeByNumber(remap.Map(n)); !t && remap.Map(n) != 0)
                __builtin_trap();
        container->Close();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    return 0;
}
