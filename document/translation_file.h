#pragma once
// The translation table's file, i18n.alf: a chunk file, in the binary form or
// else the text form. Each top-level chunk of id 0 is one entry (a group);
// inside it, chunks of id 0 hold form keys and chunks of id 1 the entry's
// text in one language, which holds the language code (id 0) and then the
// text (id 1). Chunks of other ids are skipped at every level; a language
// text whose code is not one of the four languages is ignored from the code
// on.
#include "core/translate.h"

#include <array>
#include <filesystem>
#include <vector>

namespace vialtro {

struct TTranslationFile {
    std::vector<TGroupEntry> Entries;  // in file order
    std::array<bool, TranslationLanguageCount> Present{};
};

// Reads the file in either form. Raises EQZWError for a damaged file, the
// stream's error for one that cannot be read, EVialtroError for one far too
// large to be a translation table.
TTranslationFile ReadTranslationFile(const std::filesystem::path& fileName);

enum class TChunkForm { Binary, Text };
// Writes the entries, each text that is not empty with its language code.
void WriteTranslationFile(const std::filesystem::path& fileName, const std::vector<TGroupEntry>& entries,
                          TChunkForm form);

// Fills the translation table from the file; true when it was read. A file
// that cannot be read shows "Failed to read localization data: " with the
// reason, and the program runs untranslated.
bool LoadTranslations(const std::filesystem::path& fileName);

}  // namespace vialtro
