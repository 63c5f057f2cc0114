/*
 * Runs short scripts that use the IO module on real files and checks their output, their error
 * texts and the bytes left on disk. TFolder gives a test an empty folder and removes it at the
 * end. Script texts and messages are in code page 1253 while the test's own strings are UTF-8, so
 * Greek names are converted on the way in and messages on the way out. The last test covers file
 * searches and their attribute bits.
 */
#include "core/codepage.h"
#include "core/file_error_text.h"
#include "core/translate.h"
#include "script/interpreter/run_time.h"
#include "script_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

using namespace vialtro;
using vialtro::test::RunScript;

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes that run at the same time apart. Two objects
// alive in one process would share the folder, and the first to go would delete it for both.
struct TFolder {
    TFolder() : Path(fs::temp_directory_path() / ("vialtro-io-" + std::to_string(::getpid())))
    {
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~TFolder() { fs::remove_all(Path); }
    std::string File(const std::string& name) const { return (Path / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end
        // of the statement, so the bytes are on disk before a script opens the file.
        std::ofstream(Path / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path Path;
};

// Each line read is written as its bytes in hexadecimal.
std::string ReadLines(const TFolder& folder, const std::string& bytes)
{
    folder.Write("in.txt", bytes);
    // Inspects lines until eof, then reads once more: a read past the end gives an empty text, and
    // eof stays true. That is why the expected outputs finish with an empty string and true.
    const auto run = RunScript("import IO\r\nf = FileStream('" + folder.File("in.txt") +
                               "', 'r')\r\nwhile not f.eof() do\r\n  inspect(f.read())\r\ninspect(f.read())\r\n"
                               "writeLn(f.eof())\r\nf.close()\r\n");
    EXPECT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
    return run.Output;
}

}  // namespace

TEST(ScriptIO, OnlyCrLfEndsALine)
{
    TFolder folder;
    EXPECT_EQ(ReadLines(folder, "a\r\nb\rx\nc"),
              "String: 'a'\r\nString: 'b\rx\nc'\r\nString: ''\r\ntrue\r\n");
    // Here the whole text comes back as one line: a line feed after two carriage returns does not
    // end it.
    EXPECT_EQ(ReadLines(folder, "a\r\r\nb"), "String: 'a\r\r\nb'\r\nString: ''\r\ntrue\r\n");
    EXPECT_EQ(ReadLines(folder, "a\r"), "String: 'a\r'\r\nString: ''\r\ntrue\r\n");
}

TEST(ScriptIO, WritingCreatesCrLfLinesAndModesAreChecked)
{
    TFolder folder;
    const std::string name = folder.File("out.txt");
    // Mode 'c' creates the file, and write adds the CR LF itself. The name and the mode can still
    // be read after close.
    auto run = RunScript("import IO\r\nf = FileStream('" + name + "', 'c')\r\nf.write('a b')\r\nf.close()\r\n"
                         "writeLn(f.fileName == '" + name + "')\r\nwriteLn(f.mode)\r\n");
    EXPECT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
    EXPECT_EQ(run.Output, "true\r\nc\r\n");
    EXPECT_EQ(folder.Read("out.txt"), "a b\r\n");
    run = RunScript("import IO\r\nf = FileStream('" + name + "', 'a')\r\n");
    EXPECT_EQ(run.Results.ErrorMsg, "Invalid file mode 'a'");
    run = RunScript("import IO\r\nf = FileStream('" + name + "', 'r')\r\nf.close()\r\nf.close()\r\n");
    EXPECT_EQ(run.Results.ErrorMsg, "FileStream has already been closed");
    // The error belongs to the second close, the fourth line of the script counted from one.
    EXPECT_EQ(run.Results.LineIndex, 4);
    run = RunScript("import IO\r\nf = FileStream('" + name + "', 'r')\r\nf.close()\r\nx = f.eof()\r\n");
    EXPECT_EQ(run.Results.ErrorMsg, "FileStream is closed");
    run = RunScript("import IO\r\nf = FileStream('" + folder.File("missing.txt") + "', 'r')\r\n");
    EXPECT_EQ(run.Results.ErrorClass, ecRuntimeError);
    // The mode can be read but not assigned, so the script gets the error of an imported value
    // without a set procedure.
    run = RunScript("import IO\r\nf = FileStream('" + name + "', 'r')\r\nf.mode = 'w'\r\n");
    EXPECT_EQ(run.Results.ErrorMsg, "Cannot write external value");
}

// A file stream that cannot be opened says which file and why from the
// program's table, in the interface's language; it said the system's
// words (in the machine's language), and "it is in use" in English.
TEST(ScriptIO, AFileThatCannotBeOpenedIsToldWithItsNameAndTheReason)
{
    TFolder folder;
    folder.Write("plain", "x");
    fs::create_directories(folder.Path / "folder");
    // Error is the system error whose text the message must give. For example, plain is a file, so
    // plain/out.txt fails with ENOTDIR, and creating a file under the name of an existing folder
    // fails with EISDIR.
    const struct {
        const char* Kind;
        std::string File;
        const char* Mode;
        int Error;
    } cases[] = {
        {"MissingFile", folder.File("none.txt"), "r", ENOENT},
        {"MissingFolder", folder.File("missing/out.txt"), "c", ENOENT},
        {"NameOfAFolder", folder.File("folder"), "c", EISDIR},
        {"FolderUnderAFile", folder.File("plain/out.txt"), "c", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        const auto run = RunScript("import IO\r\nf = FileStream('" + c.File + "', '" + c.Mode + "')\r\n");
        EXPECT_EQ(Cp1253ToUtf8(run.Results.ErrorMsg), FileErrorText(TFileStep::OpenFile, c.File, c.Error));
    }
    // A file another stream of the script holds.
    const std::string held = folder.File("held.txt");
    // The first stream creates the file and is never closed by the script, so the second open
    // fails because the file is held and not because it is missing.
    const auto run = RunScript("import IO\r\nf = FileStream('" + held + "', 'c')\r\ng = FileStream('" + held +
                               "', 'rw')\r\n");
    EXPECT_EQ(Cp1253ToUtf8(run.Results.ErrorMsg), FileErrorText(TFileStep::OpenFile, held, EBUSY));
}

// The message is a text of the script, in its code page as every other: the
// Greek interface's words came in UTF-8 and the messages window, which reads
// a script's texts in the code page, showed "Î”ÎµÎ½ ÎµÎ¯Î½Î±Î¹..."; a Greek
// file name given by the script came back as its code page's bytes amid UTF-8.
TEST(ScriptIO, AFileErrorIsAScriptTextInEitherLanguageWithAGreekName)
{
    TFolder folder;
    const std::string name = folder.File("αρχείο.txt");
    for (const char* language : {"EL", "EN"}) {
        SCOPED_TRACE(language);
        TGroupEntry open, missing;
        // Texts holds Greek first and English second, the two places switched on in the flags
        // below.
        open.Texts = {"Δεν είναι δυνατό το άνοιγμα του αρχείου \"%s\".", "Cannot open the file \"%s\".", "", ""};
        missing.Texts = {"Ο φάκελος ή το αρχείο δεν υπάρχει", "The folder or file does not exist", "", ""};
        SetTranslations({open, missing}, {true, true, false, false});
        SetTranslationLanguages("EL", language);
        const auto run = RunScript("import IO\r\nf = FileStream('" + Utf8ToCp1253(name) + "', 'r')\r\n");
        const std::string told = Cp1253ToUtf8(run.Results.ErrorMsg);
        EXPECT_EQ(told, FileErrorText(TFileStep::OpenFile, name, ENOENT));
        // Compares with the written-out sentence as well, because FileErrorText uses the same
        // translation table and would agree with a wrong text. It also fixes how message and
        // reason are joined.
        EXPECT_EQ(told, std::string(language) == "EL"
                            ? "Δεν είναι δυνατό το άνοιγμα του αρχείου \"" + name + "\". Ο φάκελος ή το αρχείο δεν υπάρχει."
                            : "Cannot open the file \"" + name + "\". The folder or file does not exist.");
        // The table outlives the loop body, so it is freed before the next language and before
        // other tests run. A failed EXPECT does not return, so this line is still reached.
        FreeTranslations();
    }
}

TEST(ScriptIO, SearchesHideDotFilesAndMatchAttributeBits)
{
    TFolder folder;
    folder.Write("a.txt", "x");
    folder.Write("b.txt", "yy");
    folder.Write(".hidden.txt", "z");
    folder.Write("c.dat", "z");
    fs::create_directories(folder.Path / "sub.txt");
    auto search = [&](int attributes) {
        // getNext has to succeed before result is read. The script counts the names it collected,
        // so the output is just the number of matches.
        const auto run = RunScript("import IO\r\ns = FileSearch('" + folder.File("*.txt") + "', " +
                                   std::to_string(attributes) +
                                   ")\r\nn = []\r\nwhile s.getNext() do\r\n  n += [s.result.fileName]\r\n"
                                   "s.close()\r\nwriteLn(sizeof n)\r\n");
        EXPECT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
        return run.Output;
    };
    // Without any bits nothing matches. 32 finds a.txt and b.txt, 16 finds the folder sub.txt, and
    // 32 | 2 adds .hidden.txt to the two files. c.dat fails the name pattern in all four searches.
    EXPECT_EQ(search(0), "0\r\n");
    EXPECT_EQ(search(32), "2\r\n");
    EXPECT_EQ(search(16), "1\r\n");
    EXPECT_EQ(search(32 | 2), "3\r\n");
    const auto twice = RunScript("import IO\r\ns = FileSearch('" + folder.File("*") + "', 32)\r\ns.close()\r\ns.close()\r\n");
    EXPECT_EQ(twice.Results.ErrorMsg, "FileSearch has already been closed");
}
