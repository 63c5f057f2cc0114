// The DrawingLineTypes block of a project as it may be found in a file: the
// input is the block's bytes. Reading it adds line types or stops at the
// damage, never reads out of bounds and never allocates more than the block
// holds.
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "fuzz_temp_file.h"
#include "graphics/line_type.h"

#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("drawing_line_types.qzw");
    if (LineTypeCount() != BuiltInLineTypeCount)
        CreateLineTypes();
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*container, DrawingLineTypesBlock);
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            container->Close();
        }
        auto container = TKesFile::CreateRead(file);
        const TLineTypeRemap remap = LoadDrawingLineTypes(*container);
        for (int32_t n = 0; n < 60; ++n)
            if (const TLineType* t = LineTypeByNumber(remap.Map(n)); !t && remap.Map(n) != 0)
                __builtin_trap();
        container->Close();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
