// A drawing block of a project as it may be found in a file: the input is
// the block's bytes. Reading it keeps the layers and items before the
// damage, never reads out of bounds, never allocates more than the block
// holds, and leaves a drawing that can be measured and written again.
#include "fuzz_block_file.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/line_type.h"

#include "document/project.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    static const bool lineTypes = (CreateLineTypes(), true);
    (void)lineTypes;
    try {
        auto container = vialtro::fuzz::BlockFile("drawing_block.qzw", PlanDrawingBlock, data, size);
        TProject project;
        TDrawing drawing(&project);
        drawing.Load(*container);
        drawing.FixIntegrity();
        size_t vertices = 0;
        for (int32_t i = 0; i < drawing.Count(); ++i) {
            TDrawingLayer& layer = *drawing.Layer(i);
            for (const auto& item : layer.List) {
                if (!item->Pattern)
                    __builtin_trap();
                item->ReCalcLimits();
                if (auto* line = dynamic_cast<TDrawingLine*>(item.get())) {
                    vertices += static_cast<size_t>(line->Count());
                    line->GetLnLength();
                }
            }
        }
        if (vertices > size)
            __builtin_trap();  // every vertex takes bytes of the block
        container->Close();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    return 0;
}
