// A default typical-sections file whose list block "_Typikh" and typical
// blocks "_Typikh0" to "_Typikh3" all hold the input, taken into a new set:
// the list is believed only as far as its record goes, each id once, and
// the set ends with the typical sections read or with its own.
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "fuzz_temp_file.h"
#include "sections/project/sec_project_model.h"
#include "sections/works/set_defaults.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vialtro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = fuzz::TempFilePath("default_typicals.KTD");
    {
        auto container = TKesFile::Rewrite(file);
        for (const std::string name : {"_Typikh", "_Typikh0", "_Typikh1", "_Typikh2", "_Typikh3"}) {
            TBlockStream block = TBlockStream::CreateNew(*container, name);
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
        }
        container->Close();
    }
    TSecProjectModel set(nullptr);
    const int32_t before = set.TypikhCount();
    const int32_t taken = LoadDefaultTypikes(set, file);
    if (taken < 0 || taken > 4 || (taken == 0 && set.TypikhCount() != before) ||
        (taken > 0 && set.TypikhCount() != taken)) {
        std::fputs("the typical sections taken do not match the set's\n", stderr);
        std::abort();
    }
    return 0;
}
