// The scale library files (value lists and colour lists) and the record
// form of an interval colour scale, read from any bytes. The first byte
// chooses the reader.
#include "core/message_box.h"
#include "core/memory_stream.h"
#include "fuzz_temp_file.h"
#include "terrain/color_scale2.h"
#include "terrain/scale_libraries.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    static const bool quiet = [] {
        SetMessageBoxHandler([](const TMessageRequest&) { return int(mrOk); });
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    const uint8_t which = data[0] % 3;
    ++data;
    --size;
    try {
        if (which == 2) {
            TMemoryStream st;
            if (size > 0)
                st.WriteBuffer(data, static_cast<int32_t>(size));
            st.Seek(0, TSeekOrigin::soBeginning);
            TColorScale2 scale;
            ReadColorScale2(st, scale);
            TMemoryStream out;
            WriteColorScale2(out, scale);
            return 0;
        }
        const auto& path = fuzz::WriteTempFile("scale_library.txt", data, size);
        if (which == 0) {
            std::unique_ptr<TListOfRealsGroup> group;
            if (ReadValueListsFile(path, group)) {
                TListOfRealsGroup user;
                user.ExtractFrom(*group, false);
            }
        } else {
            std::unique_ptr<TListOfColorsGroup> group;
            if (ReadColorListsFile(path, group)) {
                TListOfColorsGroup user;
                user.ExtractFrom(*group, false);
            }
        }
    } catch (const EScaleList&) {
    } catch (const EVialtroError&) {
        // File errors and refused records are the readers' answer.
    }
    return 0;
}
