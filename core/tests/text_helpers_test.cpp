/*
 * Checks the helpers that turn values into display text and back: stations, ages, captions,
 * angles, slopes, file names and loosely typed numbers. Most tests run a table of inputs and
 * expected texts through one function. Two reach beyond plain calls: the listing test creates
 * files in a temporary folder, and the angle checks switch the global AnglesInDegrees and then
 * restore it.
 */
#include "core/text_helpers.h"

#include "core/program_settings.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <utility>

using namespace vialtro;
namespace fs = std::filesystem;

TEST(TextHelpers, StationTexts)
{
    // Metres are cut, not rounded: 1234.9 gives 1+234 and 999.99 stays at 0+999. A negative
    // station stands in brackets, except at a full kilometre, where -1000 gives -1+000.
    const std::pair<double, const char*> whole[] = {{0, "0+000"},       {5, "0+005"},      {45, "0+045"},
                                                    {1234.9, "1+234"},  {12000, "12+000"}, {-5, "-(0+5)"},
                                                    {-1234, "-(1+234)"}, {-1000, "-1+000"}, {999.99, "0+999"}};
    for (auto [x, text] : whole)
        EXPECT_EQ(StationText(x), text) << x;
    // At a full kilometre the decimals are left out: 2000 gives 2+000.
    const std::pair<double, const char*> decimals[] = {
        {1234.567, "1+234.57"}, {1005.5, "1+005.50"}, {-20.25, "-(0+20.25)"}, {9.996, "0+0010.00"}, {2000, "2+000"}};
    for (auto [x, text] : decimals)
        EXPECT_EQ(StationTextDec(x), text) << x;
    EXPECT_EQ(StationText(NAN), "0+000");  // never garbage
}

TEST(TextHelpers, AgeTexts)
{
    EXPECT_EQ(DaysText(0), "0 ημέρες");
    EXPECT_EQ(DaysText(1), "1 ημέρα");
    EXPECT_EQ(MonthsText(2), "2 μήνες");
    EXPECT_EQ(YearsText(1), "1 χρόνο");
    // Less than one day has a text of its own.
    EXPECT_EQ(AgeText(0.5), "λιγότερο από 24 ώρες πριν");
    // Years count 365 days and months 30: 395 = 365 + 30. Parts that are zero are left out, and
    // 396 adds the single day.
    EXPECT_EQ(AgeText(395), "1 χρόνο και 1 μήνα πριν");
    EXPECT_EQ(AgeText(31), "1 μήνα και 1 ημέρα πριν");
    EXPECT_EQ(AgeText(396), "1 χρόνο, 1 μήνα και 1 ημέρα πριν");
    EXPECT_EQ(AgeText(3), "3 ημέρες πριν");
    // The text is expected literally, so this line has to change together with the program's
    // version.
    EXPECT_EQ(ProgramVersionText(), "3.9.1 Build 2026.05.20");
    EXPECT_EQ(ProgramInstallationText(), "-");
}

TEST(TextHelpers, BlockCaptions)
{
    // Known parts of a name are replaced, while numbers and revisions in brackets stay. A name
    // without a known part, such as "Manager", comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"UniDiagrams 3", "UniDiagrams 3"},
        {"Lse3_v1_Diagrammata", "Lse3.v1.Diagrams"},
        {"TypDiagr 2", "Typical diagrams 2"},
        {"Έδαφος [πρόσθετα] 1", "Terrain extensions 1"},
        {"Έδαφος (r2003.29.07)", "Terrain (r2003.29.07)"},
        // The terrain's volume block, which kept its Greek in the list.
        {"Έδαφος [ογκομέτρηση] (r2010.10.08)", "Terrain volume (r2010.10.08)"},
        {"ColorScales (r2006.12.19)", "Color scales (r2006.12.19)"},
        {"Επιλογές", "Preferences"},
        {"Manager", "Manager"},
    };
    for (auto [name, caption] : cases) {
        // The caption replaces the text in place, so each case works on a copy.
        std::string s = name;
        FileBlockCaption(s);
        EXPECT_EQ(s, caption);
    }
    // Once a part occurs as written, its other spellings go too.
    std::string mixed = "Diatomh DIATOMH";
    FileBlockCaption(mixed);
    EXPECT_EQ(mixed, "Section Section");
}

TEST(TextHelpers, SmallConversions)
{
    EXPECT_EQ(BoolSign(true), 1);
    EXPECT_EQ(BoolSign(false), -1);
    EXPECT_EQ(AcadVersionFromCode("AC1012"), TAcadVersion::AutoCadv14);
    EXPECT_EQ(AcadVersionFromCode("AC1015"), TAcadVersion::AutoCadv2000);
    // Codes are matched with their case. Lower case counts as unknown, and unknown codes fall to
    // AutoCadv2010.
    EXPECT_EQ(AcadVersionFromCode("ac1015"), TAcadVersion::AutoCadv2010);
    EXPECT_EQ(AcadVersionFromCode("AC9999"), TAcadVersion::AutoCadv2010);
    EXPECT_EQ(URLEncode("a b~"), "a%20b~");
    // Each UTF-8 byte is encoded by itself, so one Greek letter gives two groups.
    EXPECT_EQ(URLEncode("α"), "%CE%B1");
    // Separators and control characters become one underscore each.
    EXPECT_EQ(SafeFileNamePart("a/b:c?\x01"), "a_b_c__");
    // The suffix goes before the extension and is cleaned like a file name part, so its slash
    // makes no folder.
    EXPECT_EQ(FileNameWithSuffix("/x/Road.qzw", "A/B"), "/x/Road_A_B.qzw");
    // The dot in the folder's name is no extension, so the new one is added. In the next case only
    // the last of several extensions is replaced.
    EXPECT_EQ(ChangeExtensionSafe("/a.b/file", ".qzw"), "/a.b/file.qzw");
    EXPECT_EQ(ChangeExtensionSafe("/a/file.Backup.001.qzw", ".jpg"), "/a/file.Backup.001.jpg");
    // 4 lies above pi, so one full turn is taken off, giving about -2.283.
    EXPECT_NEAR(NormalizeAnglePi(4), 4 - 2 * M_PI, 1e-12);
    EXPECT_NEAR(NormalizeAnglePi(-4), -4 + 2 * M_PI, 1e-12);
    EXPECT_EQ(NormalizeAnglePi(1), 1);
    // A global setting, kept here and restored below so that other tests see it unchanged.
    const bool old = AnglesInDegrees;
    AnglesInDegrees = false;
    // A right angle is 100 gon.
    EXPECT_EQ(ToAngleUnit(90), 100);
    EXPECT_EQ(AngleUnitText(), "gon");
    AnglesInDegrees = true;
    EXPECT_EQ(ToAngleUnit(90), 90);
    EXPECT_EQ(AngleUnitText(), "°");
    AnglesInDegrees = old;
}

TEST(TextHelpers, FolderListings)
{
    vialtro::testing::TempFolder folder;
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before they are listed.
    for (const char* name : {"a.qzw", "B.QZW", "c.qzwx", ".hidden.qzw", "d.txt"})
        std::ofstream(folder.Path / name) << "x";
    // A folder whose name fits the pattern; the listings must leave it out.
    fs::create_directory(folder.Path / "sub.qzw");
    // Compares as sets, so the test does not depend on the order of the listing.
    auto names = [](const std::vector<fs::path>& files) {
        std::set<std::string> n;
        for (const auto& f : files)
            n.insert(f.filename().string());
        return n;
    };
    EXPECT_EQ(names(ListFiles(folder.Path, "*.QZW")), (std::set<std::string>{"a.qzw", "B.QZW", ".hidden.qzw"}));
    EXPECT_EQ(names(ListFilesWithExtension(folder.Path, ".qzw")),
              (std::set<std::string>{"a.qzw", "B.QZW", ".hidden.qzw"}));
    // The three .qzw files and c.qzwx; the folder sub.qzw is not counted.
    EXPECT_EQ(ListFiles(folder.Path, "*.qzw*").size(), 4u);
    EXPECT_EQ(ListFiles(folder.Path, "*.txt").front(), folder.Path / "d.txt");
    // A missing folder gives an empty list and does not throw.
    EXPECT_TRUE(ListFiles(folder.Path / "missing", "*").empty());
}

TEST(ChainageText, KilometresAndCentimetresRoundedFirst)
{
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1+234.50"}, {5.25, "0+005.25"}, {-1234.5, "-(1+234.50)"}, {999.999, "1+000.00"},
        {0, "0+000.00"},      {-0.5, "-(0+000.50)"}, {3e9, "??"},             {12000.004, "12+000.00"},
    };
    for (auto [v, text] : cases)
        EXPECT_EQ(ChainageText(v), text) << v;
}

TEST(TextHelpers, SlopeRatioTextsRoundToOneDecimalAndVanishWhenFlatOrVertical)
{
    // The slope is a percentage and its sign is dropped. Up to 100 the text is 1:(100 / slope), so
    // 8 gives 1:12.5; above that it is (slope / 100):1, so 150 gives 1.5:1. A decimal of zero is
    // left out: 99999 gives 999.99, rounded to 1000:1. From 100000 on the slope counts as vertical
    // and the text is empty.
    const std::pair<double, const char*> cases[] = {
        {100, "1:1"}, {-50, "1:2"}, {50, "1:2"},     {3, "1:33.3"}, {150, "1.5:1"},  {1e-5, ""},
        {0, ""},      {2e-5, ""},   {100000, ""},    {-1e6, ""},    {99999, "1000:1"}, {8, "1:12.5"},
        {1e300, ""},
    };
    for (const auto& [slope, text] : cases)
        EXPECT_EQ(SlopeRatioText(slope), text) << slope;
    EXPECT_EQ(SlopeRatioText(std::nan("")), "");
}

TEST(TextHelpers, LooseNumbersDropBlanksPlusSignsAndMetreLetters)
{
    // -98765 is what comes back for text that is no number. The plus in 1+234.50 is dropped, so a
    // station reads as 1234.5. A decimal comma is refused, as are inf, nan and 1e400, which is too
    // large for a double. The whole text must be one number, so 1.2.3 fails.
    const std::pair<const char*, double> cases[] = {
        {"1+234.50", 1234.5}, {"12.5 m", 12.5}, {" -3 M", -3}, {"12,5", -98765}, {"", -98765},
        {"m", -98765},        {"inf", -98765},  {"nan", -98765}, {"1e400", -98765}, {"2e3", 2000},
        {"1.2.3", -98765},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseLooseFloat(text), value) << text;
}
