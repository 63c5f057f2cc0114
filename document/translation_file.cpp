/*
 * Moves the translation table between its chunk file and memory. Reading goes down three nested
 * loops, one for each chunk level, and each loop closes a chunk with ReadEnd before it asks for
 * the next. One TTranslationFile is handed down, so that the innermost loop can mark the languages
 * it meets. Writing puts out the same nesting, and loading hands the finished result to
 * SetTranslations.
 */
#include "document/translation_file.h"

#include "core/log.h"
#include "core/message_box.h"
#include "document/qzw_binary.h"
#include "document/qzw_file.h"
#include "document/qzw_text.h"

#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

// The table of a program of this kind is well below a megabyte; a file far
// beyond that is not one.
constexpr std::uintmax_t MaxTranslationFileSize = 64u << 20;

// Chunk ids and the names the file's symbol table gives them.
constexpr uint32_t GroupId = 0;
// An id has meaning only inside its parent chunk, so 0 can stand at each level for something else.
constexpr uint32_t FormKeyId = 0;
constexpr uint32_t TextId = 1;
constexpr uint32_t LanguageId = 0;
constexpr uint32_t ValueId = 1;

void ReadLanguageText(TQZW& f, TGroupEntry& entry, TTranslationFile& file)
{
    // A value that comes before any language code counts as Greek, without marking Greek as
    // present.
    size_t column = GreekLanguageIndex;
    while (f.ReadBegin()) {
        const uint32_t id = f.Chunk().Id;
        bool stop = false;
        if (id == LanguageId) {
            if (auto index = LanguageIndexByCode(f.LoadString())) {
                column = static_cast<size_t>(*index);
                file.Present[column] = true;
            } else {
                stop = true;  // not a language of the table: the rest is ignored
            }
        } else if (id == ValueId) {
            entry.Texts[column] = f.LoadString();
        }
        // This runs before the break too: the inner chunk must be closed before the caller's
        // ReadEnd closes the language text, its value still unread.
        f.ReadEnd();
        if (stop)
            break;
    }
}

TGroupEntry ReadGroup(TQZW& f, TTranslationFile& file)
{
    TGroupEntry entry;
    while (f.ReadBegin()) {
        if (f.Chunk().Id == FormKeyId)
            entry.FormKeys.push_back(f.LoadString());
        else if (f.Chunk().Id == TextId)
            ReadLanguageText(f, entry, file);
        f.ReadEnd();
    }
    return entry;
}

}  // namespace

TTranslationFile ReadTranslationFile(const fs::path& fileName)
{
    // A size that cannot be read raises nothing here; opening the file comes next. Exactly
    // 67108864 bytes still passes.
    std::error_code ec;
    const auto size = fs::file_size(fileName, ec);
    if (!ec && size > MaxTranslationFileSize)
        throw EVialtroError("The file is too large for a translation table: " + fileName.string());
    TTranslationFile file;
    auto f = OpenQZWFile(fileName);
    while (f->ReadBegin()) {
        if (f->Chunk().Id == GroupId)
            file.Entries.push_back(ReadGroup(*f, file));
        f->ReadEnd();
    }
    f->Close();
    return file;
}

void WriteTranslationFile(const fs::path& fileName, const std::vector<TGroupEntry>& entries, TChunkForm form)
{
    std::unique_ptr<TQZW> f;
    if (form == TChunkForm::Binary)
        f = TQZWBinary::Open(TQZWMode::fmWrite, fileName);
    else
        f = TQZWText::Open(TQZWMode::fmWrite, fileName);
    for (const TGroupEntry& entry : entries) {
        f->WriteBegin(GroupId, "Group");
        for (const std::string& key : entry.FormKeys)
            f->WriteString(FormKeyId, "FormKey", key);
        for (size_t i = 0; i < entry.Texts.size(); ++i) {
            // Greek is written even when empty; an entry with only its second text filled gets two
            // Text chunks.
            if (entry.Texts[i].empty() && i != GreekLanguageIndex)
                continue;
            f->WriteBegin(TextId, "Text");
            // The code goes first, since the reader files a value under the language read last.
            f->WriteString(LanguageId, "Language", TranslationLanguages[i].Code);
            f->WriteString(ValueId, "Value", entry.Texts[i]);
            f->WriteEnd();
        }
        f->WriteEnd();
    }
    f->Close();
}

bool LoadTranslations(const fs::path& fileName)
{
    try {
        // Read into a local first, so a failure halfway never reaches SetTranslations.
        TTranslationFile file = ReadTranslationFile(fileName);
        SetTranslations(std::move(file.Entries), file.Present);
        return true;
    } catch (const std::exception& e) {
        // A damaged or missing table leaves the program untranslated.
        LogLine(std::string("Failed to read localization data: ") + e.what());
        ShowMessageBox(std::string("Failed to read localization data: \r\n\r\n") + e.what(), TMsgKind::Error);
        return false;
    }
}

}  // namespace vialtro
