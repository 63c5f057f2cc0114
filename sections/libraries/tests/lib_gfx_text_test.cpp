// The drawings text files: which lines are points, names and comments, the
// CSV and plain exports, the code pages, and files that are refused.
#include "sections/libraries/lib_gfx.h"
#include "sections/libraries/library_text.h"
#include "core/codepage.h"
#include "core/error.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "platform/file_faults.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cerrno>

namespace vialtro {
namespace {

using testing::PointsOf;
using testing::ReadAll;
using testing::SetPoints;
using testing::TXY;
using testing::WriteAll;

// A drawing as plain values, so that whole libraries compare with one ==. Coordinates are compared
// as exact doubles, without a tolerance.
struct TDrawing {
    std::string Name;
    TXY Points;
    bool operator==(const TDrawing&) const = default;
};

std::vector<TDrawing> DrawingsOf(const TLibGfx& lib)
{
    std::vector<TDrawing> d;
    for (const auto& c : lib.CList)
        d.push_back({c->Name, PointsOf(*c)});
    return d;
}

// Settings changed by a test, restored afterwards.
class LibGfxText : public ::testing::Test {
protected:
    void TearDown() override
    {
        SecExportAsciiXYDecs = FDecs;
        OemCharacterSet = FOem;
    }
    std::string File(const char* name) const { return (Folder.Path / name).string(); }
    testing::TempFolder Folder;

private:
    // Read when the fixture object is made, before the test body runs. GoogleTest makes a new
    // object for each test, so these are the values from before the test's changes.
    int FDecs = SecExportAsciiXYDecs;
    int FOem = OemCharacterSet;
};

TEST_F(LibGfxText, LinesAreReadAsPointsNamesAndComments)
{
    const std::string def = DefaultLibCurveName();
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int32_t added;
        std::vector<TDrawing> drawings;
    };
    // A line is a point only when it splits into exactly two finite decimal numbers; otherwise,
    // unless it starts with #, it names the drawing whose points follow. Comma, semicolon, blank
    // and tab all separate, so "1,5 2" has three fields and becomes the name "1 5 2". Of several
    // names in a row the last one counts, as "1 -infinity" does before "3 4".
    const Case cases[] = {
        {"semicolon separates the two numbers", {"A", "1.5;2"}, 1, {{"A", {{1.5, 2}}}}},
        {"two numbers are a point, not a name", {"0 0", "100 200"}, 1, {{def, {{0, 0}, {100, 200}}}}},
        {"a comma splits a number into three fields",
         {"1,5 2", "0 0"},
         1,
         {{"1 5 2", {{0, 0}}}}},
        {"an empty line names the next drawing empty",
         {"A", "0 0", "", "1 1"},
         2,
         {{"A", {{0, 0}}}, {"", {{1, 1}}}}},
        {"points alone make one drawing of the default name", {"0 0", "1 0", "  2\t;1 "}, 1, {{def, {{0, 0}, {1, 0}, {2, 1}}}}},
        {"names and comments alone add nothing", {"# a comment", "A", "B", "#0 0"}, 0, {}},
        {"a name without points is passed over", {"A", "B", "0 0"}, 1, {{"B", {{0, 0}}}}},
        {"runs of separators fold, blanks trimmed", {"  Name,, of;\tmine  ", "0 0"}, 1, {{"Name of mine", {{0, 0}}}}},
        {"not a number is a name", {"0x10 2", "1e3 -2.5e-1"}, 1, {{"0x10 2", {{1000, -0.25}}}}},
        {"NaN and infinities are names", {"nan 1", "inf 2", "1 -infinity", "3 4"}, 1, {{"1 -infinity", {{3, 4}}}}},
        {"one number or three are names", {"5", "1 2 3", "0 0"}, 1, {{"1 2 3", {{0, 0}}}}},
    };
    // Import also turns lines clockwise, which reverses an open line running left. The longer
    // lines in the table run right, so their points come back in the order written.
    for (const Case& c : cases) {
        TLibGfx lib;
        EXPECT_EQ(lib.ImportLines(c.lines), c.added) << c.what;
        EXPECT_EQ(DrawingsOf(lib), c.drawings) << c.what;
    }
}

TEST_F(LibGfxText, ImportedDrawingsAreMadeClockwiseAndAppended)
{
    TLibGfx lib;
    lib.Append(TLibGfx::NewCurve());
    EXPECT_EQ(lib.ImportLines({"L", "0 0", "-1 1"}), 1);
    ASSERT_EQ(lib.Count(), 2);
    EXPECT_EQ(PointsOf(*lib.iCurve(1)), (TXY{{-1, 1}, {0, 0}}));
}

TEST_F(LibGfxText, CsvExportThenImportGivesTheDrawingsAtTheExportedDecimals)
{
    SecExportAsciiXYDecs = 2;
    TLibGfx lib;
    auto a = TLibGfx::NewCurve();
    a->Name = "Τάφρος 1";
    SetPoints(*a, {{0, 0}, {1.234, -0.5}, {2.005, 1e6}});
    lib.Append(std::move(a));
    auto b = TLibGfx::NewCurve();
    b->Name = "";
    SetPoints(*b, {{-1, 1}, {0, 0}});
    lib.Append(std::move(b));

    const std::string csv = File("out.csv");
    lib.ExportTxt(true, csv);
    // The header starts with #, so the import below skips it as a comment. Its second byte also
    // shows the file is in the ANSI code page, since in UTF-8 this Greek letter would take two
    // bytes.
    EXPECT_EQ(ReadAll(csv).substr(0, 2), "#" + Utf8ToAnsi("Ονομασία").substr(0, 1));
    TLibGfx back;
    EXPECT_EQ(back.ImportTxt(csv), 2);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.iCurve(0)->Name, "Τάφρος 1");
    const TXY p = PointsOf(*back.iCurve(0));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[1].first, 1.23);
    EXPECT_DOUBLE_EQ(p[2].second, 1e6);
    EXPECT_EQ(DrawingsOf(back)[1], (TDrawing{"", {{-1, 1}, {0, 0}}}));
}

TEST_F(LibGfxText, ExportLinesHaveTheirFixedLayout)
{
    SecExportAsciiXYDecs = 3;
    TLibGfx lib;
    auto a = TLibGfx::NewCurve();
    a->Name = "A";
    SetPoints(*a, {{1.5, -2}});
    lib.Append(std::move(a));
    // The CSV form gives each number 12 columns, with a semicolon after the first and a blank
    // after the second. The plain form gives each 14 columns and a blank, and has no header lines.
    // So 1.500, five characters long, has 7 blanks before it in one and 9 in the other.
    EXPECT_EQ(lib.ExportLines(true),
              (std::vector<std::string>{"#Ονομασία;", "#X;H;", "A;", "       1.500;      -2.000 "}));
    EXPECT_EQ(lib.ExportLines(false), (std::vector<std::string>{"A", "         1.500         -2.000 "}));
}

TEST_F(LibGfxText, ExportAppendsToTheFileUnlessOverwrite)
{
    TLibGfx lib;
    auto a = TLibGfx::NewCurve();
    a->Name = "A";
    SetPoints(*a, {{0, 0}});
    lib.Append(std::move(a));
    const std::string f = File("d.kdr");
    WriteAll(f, "Old\r\n1 1\r\n");
    lib.ExportTxt(false, f);
    EXPECT_EQ(ReadAll(f), "Old\r\n1 1\r\nA\r\n          0.00           0.00 \r\n");
    lib.ExportTxt(true, f);
    EXPECT_EQ(ReadAll(f), "A\r\n          0.00           0.00 \r\n");
}

TEST_F(LibGfxText, TextIsReadByByteOrderMarkElseAsAnsiAndWrittenAsOemOnRequest)
{
    const std::string name = "Γέφυρα";
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The inputs also differ in their line ends: CR LF, a bare LF, and no line end after the last
    // point. Each must still give one drawing.
    const Case cases[] = {
        {"ANSI", Utf8ToAnsi(name) + "\r\n0 0\r\n"},
        {"UTF-8 with its mark", std::string(Utf8ByteOrderMark) + name + "\n0 0\n"},
        {"UTF-16LE with its mark", "\xFF\xFE" + Utf8ToUtf16LeBytes(name + "\r\n0 0")},
    };
    for (const Case& c : cases) {
        const std::string f = File("in.kdr");
        WriteAll(f, c.bytes);
        TLibGfx lib;
        EXPECT_EQ(lib.ImportTxt(f), 1) << c.what;
        ASSERT_EQ(lib.Count(), 1) << c.what;
        EXPECT_EQ(lib.iCurve(0)->Name, name) << c.what;
    }

    TLibGfx lib;
    lib.ImportLines({name, "0 0"});
    // Setting 2 writes the OEM code page and 0 the ANSI one. Only the bytes of the name are
    // compared, as the point line follows them.
    OemCharacterSet = 2;
    const std::string f = File("oem.kdr");
    lib.ExportTxt(true, f);
    EXPECT_EQ(ReadAll(f).substr(0, Utf8ToOem(name).size()), Utf8ToOem(name));
    OemCharacterSet = 0;
    lib.ExportTxt(true, f);
    EXPECT_EQ(ReadAll(f).substr(0, Utf8ToAnsi(name).size()), Utf8ToAnsi(name));
}

TEST_F(LibGfxText, AFileWithAnOverlongLineIsRefusedAndAddsNothing)
{
    const std::string f = File("long.kdr");
    WriteAll(f, "A\r\n0 0\r\n" + std::string(LibraryTextMaxLine + 1, 'x') + "\r\n1 1\r\n");
    TLibGfx lib;
    // The complete drawing before the long line is not kept either: a file is taken whole or not
    // at all.
    EXPECT_THROW(lib.ImportTxt(f), EVialtroError);
    EXPECT_EQ(lib.Count(), 0);
    // A line of exactly the limit is accepted. It reads as a name without points, so only A is
    // added.
    WriteAll(f, "A\r\n0 0\r\n" + std::string(LibraryTextMaxLine, 'x'));
    EXPECT_EQ(lib.ImportTxt(f), 1);
    EXPECT_THROW(lib.ImportTxt(File("missing.kdr")), EVialtroError);
}

TEST_F(LibGfxText, AFailedExportLeavesTheOldFile)
{
    TLibGfx lib;
    lib.ImportLines({"A", "0 0"});
    const std::string f = File("d.kdr");
    for (const platform::TFileOperation failing :
         {platform::TFileOperation::Write, platform::TFileOperation::Sync, platform::TFileOperation::Rename}) {
        WriteAll(f, "Old\r\n");
        // The seam returns the error code that the operation is to fail with, and 0 lets it go
        // ahead. Each round thus breaks one step of the export, and even in append mode the old
        // bytes must survive it.
        platform::SetFileFaultSeam([&](platform::TFileOperation op, const std::filesystem::path&) {
            return op == failing ? ENOSPC : 0;
        });
        EXPECT_THROW(lib.ExportTxt(false, f), EVialtroError);
        // EXPECT_THROW does not leave the test when it fails, so this line is reached either way.
        // A seam left in place would disturb later tests and keep a reference to a loop variable
        // that is gone.
        platform::SetFileFaultSeam(nullptr);
        EXPECT_EQ(ReadAll(f), "Old\r\n");
        // No temporary file is left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path), std::filesystem::directory_iterator()),
                  1);
    }
}

}  // namespace
}  // namespace vialtro
