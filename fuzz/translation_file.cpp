// A translation table as it may be found on disk, in either chunk form: it
// reads as a table or fails with an error, and never reads out of bounds.
#include "document/translation_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vialtro-fuzz-i18n-" + std::to_string(::getpid()) + ".alf");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        vialtro::TTranslationFile table = vialtro::ReadTranslationFile(file);
        for (const vialtro::TGroupEntry& e : table.Entries)
            for (const std::string& t : e.Texts)
                (void)vialtro::FinishText(t);
    } catch (const std::exception&) {
        // A damaged table is refused with an error; that is all.
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
