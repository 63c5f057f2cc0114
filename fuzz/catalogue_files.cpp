// A typical works file (.KTE) and a typical-sections file (.KTD) made of any
// bytes, read as the catalogue manager and the section set read them: the
// bytes as the whole file, or as the catalogue record "_TypErgasies" and as
// the list block "_Typikh" of a sound container. Nothing may crash, and a
// catalogue that was read is written and read again alike.
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "fuzz_temp_file.h"
#include "sections/catalogue/typ_ergasies_file.h"
#include "sections/project/sec_project_model.h"
#include "sections/works/set_defaults.h"
#include "sections/works_catalogue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

using namespace vialtro;

namespace {
void WriteWhole(const std::filesystem::path& file, const uint8_t* data, size_t size)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteBlocks(const std::filesystem::path& file, const uint8_t* data, size_t size)
{
    auto container = TKesFile::Rewrite(file);
    for (const std::string name : {"_TypErgasies", "_Typikh", "_Typikh0", "_Typikh1"}) {
        TBlockStream block = TBlockStream::CreateNew(*container, name);
        block.Write(data, static_cast<int32_t>(size));
        block.Close();
    }
    container->Close();
}

// The catalogue of the file read; false when it could not be opened.
bool ReadCatalogue(const std::filesystem::path& file, TErgasies& erg)
{
    try {
        auto container = TKesFile::CreateRead(file);
        erg.Load(*container, "");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = fuzz::TempFilePath("catalogue_files.KTE");
    for (int way = 0; way < 2; ++way) {
        try {
            if (way == 0)
                WriteWhole(file, data, size);
            else
                WriteBlocks(file, data, size);
        } catch (const std::exception&) {
            continue;
        }
        TErgasies erg;
        erg.Defaults();
        if (ReadCatalogue(file, erg)) {
            // What was read is written and read again to the same lists.
            const std::filesystem::path& again = fuzz::TempFilePath("catalogue_files_again.KTE");
            if (SaveTypErgasies(erg, again).empty()) {
                TErgasies back;
                back.Defaults();
                if (!ReadCatalogue(again, back) || back.Ergasies.Count() != erg.Ergasies.Count() ||
                    back.Families.Count() != erg.Families.Count() || back.Sthles.Count() != erg.Sthles.Count()) {
                    std::fputs("a written catalogue reads back otherwise\n", stderr);
                    std::abort();
                }
            }
        }
        TSecProjectModel set(nullptr);
        const int32_t before = set.TypikhCount();
        const int32_t taken = LoadDefaultTypikes(set, file);
        if (taken < 0 || (taken == 0 && set.TypikhCount() != before)) {
            std::fputs("the typical sections taken do not match the set's\n", stderr);
            std::abort();
        }
    }
    return 0;
}
