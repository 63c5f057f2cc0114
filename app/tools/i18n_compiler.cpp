// Builds the binary translation table from its readable source:
//   vialtro_i18n_compiler <i18n.txt> <i18n.alf>
// Fails, leaving no output, when the source is not a valid table or an entry
// lacks its Greek text.
#include "document/translation_file.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source text table> <binary table>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path source = argv[1], target = argv[2];
    try {
        const vialtro::TTranslationFile file = vialtro::ReadTranslationFile(source);
        for (size_t i = 0; i < file.Entries.size(); ++i) {
            if (file.Entries[i].Texts[vialtro::GreekLanguageIndex].empty() && file.Entries[i].FormKeys.empty()) {
                std::fprintf(stderr, "%s: entry %zu has neither a Greek text nor a form key\n", source.c_str(), i + 1);
                return 1;
            }
        }
        fs::create_directories(target.parent_path());
        const fs::path partial = target.string() + ".partial";
        vialtro::WriteTranslationFile(partial, file.Entries, vialtro::TChunkForm::Binary);
        fs::rename(partial, target);
        std::printf("%s: %zu entries\n", target.c_str(), file.Entries.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", source.c_str(), e.what());
        return 1;
    }
    return 0;
}
