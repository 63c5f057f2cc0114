/*
 * Checks the settings file class: how it parses text in several encodings, converts values, keeps
 * content it does not understand and writes itself back. Most tests build an object over a file in
 * a temporary folder or over text given directly, call the typed read and write methods, and
 * compare the values or the bytes on disk. A changed object is written by UpdateFile or when it is
 * destroyed; one that was only read leaves its file alone. The last test covers OpenSettingsFile,
 * which moves an unreadable file out of the way and goes on with empty settings.
 */
#include "core/my_ini_file.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace std::string_literals;

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::testing::ReadFile;
using vialtro::testing::TempFolder;

namespace {

void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

}  // namespace

TEST(MyIniFile, NamesMatchWithoutCaseAndUnknownContentIsKept)
{
    TempFolder t;
    fs::path file = t.Path / "a.ini";
    // The text mixes CR LF, lone LF and lone CR line ends, spaces around a name and its value, and
    // a line that is neither section nor key.
    WriteBytes(file,
               "; made by hand\r\n[View Settings]\r\n Gamma = 1,8 \r\nweird line\r\n\r\n[Τύπος 1]\nDesign Speed=80\n"
               "[Unknown]\rKey=Value\r");
    {
        TMyIniFile ini(file);
        EXPECT_EQ(ini.ReadString("view settings", "GAMMA", ""), "1,8");
        EXPECT_DOUBLE_EQ(ini.ReadFloat("View Settings", "Gamma", 0), 1.8);
        // Case is ignored for Greek letters too, accented ones included, so comparing ASCII
        // letters alone would not be enough.
        EXPECT_TRUE(ini.SectionExists("ΤΎΠΟΣ 1"));
        EXPECT_EQ(ini.ReadInteger("τύπος 1", "design speed", 0), 80);
        EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"View Settings", "Τύπος 1", "Unknown"}));
        EXPECT_FALSE(ini.Modified());
        ini.WriteInteger("View Settings", "Fixed Font Height", 9);
        ini.WriteString("New", "A", "b");
        ini.UpdateFile();
    }
    // Writing normalises the layout: a byte-order mark in front, CR LF ends, no spaces around "="
    // and an empty line between sections. The comment and the odd line survive, and the new key
    // goes directly after the last key of its section, ahead of that odd line.
    EXPECT_EQ(ReadFile(file),
              "\xEF\xBB\xBF; made by hand\r\n\r\n[View Settings]\r\nGamma=1,8\r\nFixed Font Height=9\r\nweird line\r\n"
              "\r\n[Τύπος 1]\r\nDesign Speed=80\r\n\r\n[Unknown]\r\nKey=Value\r\n\r\n[New]\r\nA=b\r\n");
}

TEST(MyIniFile, ValuesThatDoNotConvertGiveTheDefault)
{
    TempFolder memFolder;  // a changed object writes itself back when it goes
    const fs::path memIni = memFolder.Path / "mem.ini";
    TMyIniFile ini(memIni,
                   "[S]\nPoint=1.8\nComma=1,8\nEmpty=\nLetters=abc\nBoth=1,234.5\nHex=$FF\nHex2=0x10\nBig=4294967296\n"
                   "Neg=-7\nTrue=True\nTwo=2\nDate=2024-02-29\nDate2=29/2/2024\nBadDate=2023-02-29\nExp=1e3\n");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Point", 2.2), 1.8);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Comma", 2.2), 1.8);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Empty", 2.2), 2.2);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Letters", 2.2), 2.2);
    // Either a comma or a point may be the decimal sign, but a value with both is refused and
    // gives the default.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Both", 2.2), 2.2);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Exp", 0), 1000);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Missing", 2.2), 2.2);
    EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 255);
    EXPECT_EQ(ini.ReadInteger("S", "Hex2", 0), 16);
    // 4294967296 is 2 to the power 32, too large for a 32-bit integer, so the default comes back
    // and not a wrapped value.
    EXPECT_EQ(ini.ReadInteger("S", "Big", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "Neg", 0), -7);
    EXPECT_EQ(ini.ReadInteger("S", "Letters", 5), 5);
    EXPECT_TRUE(ini.ReadBool("S", "Two", false));
    EXPECT_FALSE(ini.ReadBool("S", "True", false));  // Booleans are numbers
    // Dates are day counts in which 0 is 1899-12-30, so 2024-02-29 is 45351. Both year-first and
    // day-first spellings are read; 2023 has no 29 February, so BadDate gives the default.
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "Date", 0), 45351);
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "Date2", 0), 45351);
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "BadDate", -1), -1);
}

TEST(MyIniFile, WritesRealsAndDatesSoThatTheyReadBack)
{
    TempFolder memFolder;  // a changed object writes itself back when it goes
    const fs::path memIni = memFolder.Path / "mem.ini";
    // Locals are destroyed in reverse order, so the object, declared after the folder, writes
    // itself back while the folder object still exists.
    TMyIniFile ini(memIni, "");
    for (double v : {1.8, 0.1, -3.0, 1e-7, 123456789.125}) {
        ini.WriteFloat("S", "R", v);
        // Compared exactly and not within a tolerance: the written digits have to give back the
        // very same double, for 0.1 and 1e-7 as well.
        EXPECT_EQ(ini.ReadFloat("S", "R", 0), v);
    }
    ini.WriteFloat("S", "R", 2.0);
    EXPECT_EQ(ini.ReadString("S", "R", ""), "2");
    // The fraction .75 is a time of day and is dropped, as a date is stored without it.
    ini.WriteDate("S", "D", 45351.75);
    EXPECT_EQ(ini.ReadString("S", "D", ""), "2024-02-29");
    ini.WriteDate("S", "D", 0);
    EXPECT_EQ(ini.ReadString("S", "D", ""), "1899-12-30");
    ini.WriteString("S", "Line", "a\r\nb");
    // CR and LF each become a space, hence two of them. A line break kept in the value would start
    // a new line in the file.
    EXPECT_EQ(ini.ReadString("S", "Line", ""), "a  b");
}

TEST(MyIniFile, ReadsByteOrderMarksAndGreekCodePage)
{
    TempFolder memFolder;  // a changed object writes itself back when it goes
    const fs::path memIni = memFolder.Path / "mem.ini";
    // "Όνομα" in UTF-16 LE and BE, and in Windows-1253.
    const std::string le = "\xFF\xFE[\0S\0]\0\n\0K\0=\0\x8C\x03\xBD\x03\xBF\x03\xBC\x03\xB1\x03"s;
    // The s suffix keeps the zero bytes inside the literal; without it the string would end at the
    // first one.
    const std::string be = "\xFE\xFF\0[\0S\0]\0\n\0K\0=\x03\x8C\x03\xBD\x03\xBF\x03\xBC\x03\xB1"s;
    // There is no byte-order mark here, and these bytes are not valid UTF-8, so the reader has to
    // turn to the Greek code page.
    const std::string cp1253 = "[S]\nK=\xBC\xED\xEF\xEC\xE1\n";
    for (const std::string& bytes : {le, be, cp1253})
        EXPECT_EQ(TMyIniFile(memIni, bytes).ReadString("S", "K", ""), "Όνομα");
}

TEST(MyIniFile, PureReaderNeverRewritesTheFile)
{
    TempFolder t;
    fs::path file = t.Path / "a.ini";
    WriteBytes(file, "[S]\nK = 1\n");
    {
        // The inner block destroys the object before the file is compared. A rewrite would have
        // dropped the spaces around "=" and added a byte-order mark, so equal bytes prove that
        // none took place.
        TMyIniFile ini(file);
        ini.ReadInteger("S", "K", 0);
        ini.WriteInteger("S", "K", 1);  // the same value changes nothing
    }
    EXPECT_EQ(ReadFile(file), "[S]\nK = 1\n");
}

TEST(MyIniFile, KeysAreDeletedAndSectionsErased)
{
    TempFolder memFolder;  // a changed object writes itself back when it goes
    const fs::path memIni = memFolder.Path / "mem.ini";
    TMyIniFile ini(memIni, "[A]\nx=1\ny=2\n[B]\nz=3\n");
    ini.DeleteKey("a", "X");
    ini.EraseSection("b");
    EXPECT_EQ(ini.ReadSection("A"), std::vector<std::string>{"y"});
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_TRUE(ini.Modified());
}

TEST(MyIniFile, FailedWriteRaisesAndLeavesNoTemporaryFile)
{
    TempFolder t;
    fs::path blocker = t.Path / "file";
    WriteBytes(blocker, "x");
    // Creating the object does not fail over a path that cannot exist; the error comes only when
    // the change has to be written.
    TMyIniFile ini(blocker / "sub" / "a.ini");  // its folder cannot exist
    ini.WriteString("S", "K", "v");
    EXPECT_THROW(ini.UpdateFile(), EIniFileError);
    EXPECT_EQ(ReadFile(blocker), "x");
    // The blocking file is the one entry left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Path), fs::directory_iterator()), 1);
}

TEST(OpenSettingsFile, SetsAnUnreadableFileAsideKeepingEarlierBackups)
{
    TempFolder t;
    fs::path file = t.Path / "VialtroLoc.ini";
    fs::create_directory(file);  // a folder in the file's place cannot be read as one
    WriteBytes(file / "inside", "x");
    // The ".old" name is already taken, so the unreadable folder must go to ".old1" and leave this
    // earlier copy untouched.
    WriteBytes(t.Path / "VialtroLoc.ini.old", "older copy");
    auto ini = OpenSettingsFile(file);
    EXPECT_TRUE(ini->ReadSections().empty());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadFile(t.Path / "VialtroLoc.ini.old"), "older copy");
    EXPECT_TRUE(fs::is_directory(t.Path / "VialtroLoc.ini.old1"));
    // Opened directly, the same folder raises an error; only OpenSettingsFile turns that failure
    // into empty settings.
    EXPECT_THROW(TMyIniFile{t.Path / "VialtroLoc.ini.old1"}, EIniFileError);
    // A second failure takes the next free number.
    fs::create_directory(file);
    auto again = OpenSettingsFile(file);
    EXPECT_TRUE(fs::is_directory(t.Path / "VialtroLoc.ini.old2"));
    EXPECT_TRUE(fs::is_directory(t.Path / "VialtroLoc.ini.old1"));
}
