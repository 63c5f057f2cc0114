// A resource pack as it comes from disk: opened, listed, every entry fetched
// by name (also under nested Push and Pop), then a missing name.
#include "document/memory_stream.h"
#include "document/resource_stream.h"
#include "fuzz_temp_file.h"

using namespace vialtro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto& path = vialtro::fuzz::WriteTempFile("resource_pack", data, size);
    try {
        TResourceStream pack(path, TFileMode::fmRead);
        int n = 0;
        try {
            for (const auto& entry : pack.GetFiles()) {
                (void)pack.GetMemoryStream(entry.Name).Size();
                if (++n % 2 == 0) {
                    pack.Push();
                    pack.GetMemoryStream(entry.Name);
                    pack.Pop();
                }
                if (n > 2000)
                    break;
            }
        } catch (const EVialtroError&) {
        }
        try {
            pack.GetMemoryStream("no such entry");
        } catch (const EVialtroError&) {
        }
        pack.Close();
    } catch (const EVialtroError&) {
    }
    return 0;
}
