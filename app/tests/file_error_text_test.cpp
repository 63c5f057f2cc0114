// The reasons a file could not be written, from the program's table by the
// system's error code, in each interface language: the system's own texts
// (std::error_code::message(), strerror) are in the machine's language,
// which need not be the interface's, so that the English interface on a
// Greek machine said "Η λειτουργία δεν επιτρέπεται" and the Greek one
// "Operation not permitted".
#include "core/file_error_text.h"
#include "core/language.h"
#include "core/translate.h"
#include "document/translation_file.h"

#include <gtest/gtest.h>

#include <QString>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

bool HasGreek(const std::string& Text)
{
    const QString t = QString::fromStdString(Text);
    for (QChar c : t)
        if ((c.unicode() >= 0x0370 && c.unicode() <= 0x03FF) || (c.unicode() >= 0x1F00 && c.unicode() <= 0x1FFF))
            return true;
    return false;
}

struct FileErrorTexts : ::testing::Test {
    std::string SavedLanguage = CurrentLanguage;
    FileErrorTexts()
    {
        const TTranslationFile table =
            ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
    }
    ~FileErrorTexts() override
    {
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
    }
};

}  // namespace

TEST_F(FileErrorTexts, EveryCodeAFileWriteMeetsSaysItsReasonInTheInterfacesLanguage)
{
    struct TCase {
        int Code;
        std::string English;
    };
    const TCase cases[] = {
        {EACCES, "Permission denied"},
        {EPERM, "Operation not permitted"},
        {ENOSPC, "No space left on the disk"},
        {EDQUOT, "The disk space allotted to you is used up"},
        {EISDIR, "A folder has this name"},
        {ENOTEMPTY, "The folder is not empty"},
        {EROFS, "The disk is read-only"},
        {ENOENT, "The folder or file does not exist"},
        {ENOTDIR, "A part of the path is not a folder"},
        {ENAMETOOLONG, "The name is too long"},
        {EIO, "A read or write error of the disk"},
        {EHOSTDOWN, "System error " + std::to_string(EHOSTDOWN)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.English);
        SetTranslationLanguages("EL", "EN");
        EXPECT_EQ(FileErrorReason(c.Code), c.English);
        EXPECT_EQ(FileErrorReason(std::error_code(c.Code, std::generic_category())), c.English);
        EXPECT_EQ(FileErrorText(TFileStep::CreateFile, "/a/b.pdf", c.Code),
                  "Cannot create the file \"/a/b.pdf\". " + c.English + ".");
        SetTranslationLanguages("EL", "EL");
        const std::string greek = FileErrorReason(c.Code);
        EXPECT_TRUE(HasGreek(greek)) << greek;
        EXPECT_TRUE(HasGreek(FileErrorText(TFileStep::WriteFile, "/a/b.pdf", c.Code)));
    }
    // A code of another category is named by its number, never by the
    // category's own English words.
    SetTranslationLanguages("EL", "EL");
    EXPECT_TRUE(HasGreek(FileErrorReason(std::make_error_code(std::io_errc::stream))));
    // Without a code the text ends at the name.
    SetTranslationLanguages("EL", "EN");
    EXPECT_EQ(FileErrorText(TFileStep::OpenFile, "x", 0), "Cannot open the file \"x\".");
}

// What the creation of a file meets, found without changing what is there.
TEST(FileCreationError, SaysWhatAPlaceThatTakesNoFileMeetsAndLeavesNothing)
{
    const fs::path dir = fs::temp_directory_path() / ("vialtro-creation-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.pdf");
    std::ofstream(dir / "plain") << "x";
    std::ofstream(dir / "kept.pdf") << "kept";
    EXPECT_EQ(FileCreationError(dir / "folder.pdf"), EISDIR);
    EXPECT_EQ(FileCreationError(dir / "missing" / "a.pdf"), ENOENT);
    EXPECT_EQ(FileCreationError(dir / "plain" / "a.pdf"), ENOTDIR);
    EXPECT_EQ(FileCreationError(dir / "new.pdf"), 0);
    EXPECT_FALSE(fs::exists(dir / "new.pdf"));
    EXPECT_EQ(FileCreationError(dir / "kept.pdf"), 0);
    std::ifstream in(dir / "kept.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    fs::remove_all(dir);
}
