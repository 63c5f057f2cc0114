// The intersection options: built-in defaults, the settings sections and the
// access clamps.
#include "junctions/intersection_options.h"

#include "core/folders.h"
#include "core/my_ini_file.h"
#include "core/tests/test_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vialtro {
namespace {

// Points the program-wide settings folder at a temporary one for the lifetime of the object. Old
// is initialised before the constructor body overwrites SettingsFolder, and the destructor body
// restores it before the temporary folder member is destroyed.
struct TSettingsHere {
    testing::TempFolder Folder;
    TPath Old = SettingsFolder;
    TSettingsHere() { SettingsFolder = Folder.Path; }
    ~TSettingsHere() { SettingsFolder = Old; }
};

void WriteFile(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// Binary mode keeps the \r\n line ends, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string, which makes a golden comparison with non-empty text fail.
std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void CheckGolden(const std::string& name, const std::string& text)
{
    const std::filesystem::path golden = std::filesystem::path(VIALTRO_TEST_DATA) / name;
    // When the variable is set, the golden file is rewritten first and then compared with the text
    // just written to it, so such a run accepts new output instead of testing it.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        WriteFile(golden, text);
    EXPECT_EQ(text, ReadFile(golden)) << golden;
}

TEST(IntersectionDefaults, BuiltInValuesDeriveOuterRadiiAndAccessColumns)
{
    TIntersectionDefaults d;
    d.SetDefaults();
    EXPECT_EQ(d.QuarterType, 2);
    EXPECT_EQ(d.RasRadius, 10);
    // The outer radii follow the middle one as 2 : 1 : 3, so 12 gives 24 and 36. The 16 and 24 of
    // the four-arc and taper types below stand in the same 2 : 3 ratio.
    EXPECT_EQ(d.RasRadius2, 12);
    EXPECT_EQ(d.RasRadius1, 24);
    EXPECT_EQ(d.RasRadius3, 36);
    EXPECT_EQ(d.Ras4Radius1, 16);
    EXPECT_EQ(d.Ras4Radius3, 24);
    EXPECT_EQ(d.Taper3Radius1, 16);
    EXPECT_EQ(d.Taper3Radius3, 24);
    EXPECT_EQ(d.Specifications, 1);

    TIntersectionDefaults entry, exit;
    entry.SetAccessDefaults(true);
    exit.SetAccessDefaults(false);
    EXPECT_EQ(entry.QuarterType, 0);
    EXPECT_EQ(entry.RasRadius, 20);
    EXPECT_EQ(entry.ClothParam1, 10);
    EXPECT_EQ(entry.MedianRadiusOffset, 3.0);
    EXPECT_EQ(entry.Specifications, 0);
    EXPECT_EQ(exit.RasRadius, 40);
    EXPECT_EQ(exit.ClothParam1, 20);
    EXPECT_EQ(exit.AashtoRadius1, 60);
    // Entry and exit differ in the values above but share these with the intersection record. A
    // change to one of these defaults has to reach all three records.
    for (const TIntersectionDefaults* a : {&entry, &exit}) {
        EXPECT_EQ(a->Ras4Radius2, d.Ras4Radius2);
        EXPECT_EQ(a->Ras4RadiusAngle4, d.Ras4RadiusAngle4);
        EXPECT_EQ(a->Taper3Radius1, d.Taper3Radius1);
        EXPECT_EQ(a->Taper3Offset, d.Taper3Offset);
        EXPECT_EQ(a->Ras4TaperLength, 5.0);
    }
}

TEST(IntersectionDefaults, SavedSectionMatchesGoldenKeyOrder)
{
    TIntersectionDefaults d;
    d.SetDefaults();
    testing::TempFolder folder;
    TMyIniFile ini(folder.Path / "defaults.ini", "");
    d.SaveToIni(ini);
    TIslandOptions major, minor;
    major.SetMajorDefaults();
    minor.SetMinorDefaults();
    major.SaveToIni(ini);
    minor.SaveToIni(ini);
    CheckGolden("intersection_defaults.ini", ini.Text());
    // The small island's centre distance has its own key; the flags are
    // not written.
    EXPECT_EQ(ini.ReadFloat(MinorIslandSection, "Rot. Distance", 0), 10.0);
    EXPECT_FALSE(ini.ValueExists(MinorIslandSection, "Max Width"));
    EXPECT_EQ(ini.ReadFloat(MajorIslandSection, "Max Width", 0), 5.0);
    for (const char* flag : {"Enabled", "ForceSmall", "HideZebra", "Major"})
        EXPECT_FALSE(ini.ValueExists(MajorIslandSection, flag)) << flag;
    EXPECT_FALSE(ini.ValueExists(IntersectionOptionsSection, "Ras4 Taper Length"));
}

TEST(IntersectionDefaults, ReadingKeepsValuesForMissingOrBadKeysAndClampsTheType)
{
    TIntersectionDefaults d;
    d.SetDefaults();
    // One key per case: a decimal comma is accepted (12,5 gives 12.5), text that is no number
    // leaves the default of 20, and type 11 is clamped to 7. Taper3 Angle 3 is absent and keeps
    // 20.25.
    TMyIniFile ini("x.ini", "[Intersection Options]\r\nRas Radius=12,5\r\nCloth Radius=abc\r\n"
                            "Quarter Type=11\r\nTaper3 Angle 1=7.5\r\n");
    d.LoadFromIni(ini);
    EXPECT_EQ(d.RasRadius, 12.5);
    EXPECT_EQ(d.ClothRadius, 20.0);
    EXPECT_EQ(d.QuarterType, 7);
    EXPECT_EQ(d.Taper3Angle1, 7.5);
    EXPECT_EQ(d.Taper3Angle3, 20.25);
    TMyIniFile negative("y.ini", "[Intersection Options]\r\nQuarter Type=-3\r\n");
    // Loaded into the same record, so the type goes from 7 to 0: the clamp has a lower end too.
    d.LoadFromIni(negative);
    EXPECT_EQ(d.QuarterType, 0);
}

TEST(IntersectionDefaults, StartUpReadsOlderFileAndIslandSectionsSurviveRestart)
{
    TSettingsHere here;
    WriteFile(here.Folder.Path / "Pelvo.ini",
              "[Intersection Options]\r\nRas Radius=14\r\n[Connected Intersection Options Out]\r\nRas Radius=55\r\n");
    LoadIntersectionDefaults();
    EXPECT_EQ(IntersectionDefaults().RasRadius, 14);
    // The older file has no entry section, so the entry record keeps its built-in 20, while the
    // exit record takes 55 from its own section.
    EXPECT_EQ(AccessEntryDefaults().RasRadius, 20);
    EXPECT_EQ(AccessExitDefaults().RasRadius, 55);

    // Confirmed island defaults are written to the newer file and read back
    // at the next start; from then on the older file is not read.
    MajorIslandDefaults().RadiusIn = 33;
    MajorIslandDefaults().SaveToIni();
    MinorIslandDefaults().MaxWidth = 7;
    MinorIslandDefaults().SaveToIni();
    LoadIntersectionDefaults();
    EXPECT_EQ(MajorIslandDefaults().RadiusIn, 33);
    EXPECT_EQ(MinorIslandDefaults().MaxWidth, 7);
    // Back to 10, not 14: loading restores the built-in values before it reads, and the newer file
    // holds just the island sections at this point.
    EXPECT_EQ(IntersectionDefaults().RasRadius, 10);

    IntersectionDefaults().RasRadius = 16;
    IntersectionDefaults().SaveToIni();
    AccessEntryDefaults().SaveConnected(true);
    LoadIntersectionDefaults();
    EXPECT_EQ(IntersectionDefaults().RasRadius, 16);
    EXPECT_EQ(AccessEntryDefaults().RasRadius, 20);
    LoadIntersectionDefaults();

    // Leave the program-wide records as built in for other tests.
    std::filesystem::remove(here.Folder.Path / "Vialtro.ini");
    // Both files must go before the reload. With the older one left behind, its radii of 14 and 55
    // would be read again. The reload also has to happen while SettingsFolder still points at the
    // temporary folder.
    std::filesystem::remove(here.Folder.Path / "Pelvo.ini");
    LoadIntersectionDefaults();
    EXPECT_EQ(MajorIslandDefaults().RadiusIn, 15);
}

TEST(IntersectionOptions, AdjustForAccessClampsFromEnteredValues)
{
    TIntersectionOptions o;
    o.ClothRadius = 20;
    o.ClothParam1 = 40;
    o.Taper2Radius1 = 30;
    o.Taper2Radius2 = 20;
    o.Taper2Offset2 = 50;
    o.TaperRadius = 3;
    o.TaperLT1 = o.TaperLT2 = 10;
    // Must follow the assignments above: AdjustForAccess works from the Entered copy, so a value
    // set later without updating Entered would not be what gets clamped.
    o.KeepEntered();
    const TCornerParams entered = o.Entered;
    o.AdjustForAccess(true);
    // The limits scale with the radii: 30 is 1.5 * ClothRadius, 36 is 1.2 * Taper2Radius1, 18 is
    // half of that raised 36, and 6 is 2 * TaperRadius. The flag picks the taper side, so with
    // true TaperLT1 keeps its 10.
    EXPECT_EQ(o.ClothParam1, 30);
    EXPECT_EQ(o.Taper2Radius2, 36);
    EXPECT_LE(o.Taper2Offset2, 18);
    EXPECT_EQ(o.TaperLT2, 6);
    EXPECT_EQ(o.TaperLT1, 10);
    EXPECT_EQ(o.Entered, entered);
    o.AdjustForAccess(false);
    EXPECT_EQ(o.TaperLT1, 6);

    // Below the lower bound, so 0.5 is raised to 1.0. The next step enters 25, inside 1 to 30, and
    // must get it back unchanged rather than a value narrowed by the earlier calls.
    o.Entered.ClothParam1 = 0.5;
    o.AdjustForAccess(true);
    EXPECT_EQ(o.ClothParam1, 1.0);
    // The clamp is recomputed from the entered values every time.
    o.Entered.ClothParam1 = 25;
    o.AdjustForAccess(true);
    EXPECT_EQ(o.ClothParam1, 25);
}

TEST(IntersectionDefaults, AssignFromIntersectionTakesFirstCorridorSetFromQuarterTwo)
{
    TIntersectionDefaults d;
    d.SetDefaults();
    TIntersectionOptions q[4];
    q[0].QuarterType = 4;
    q[0].RightCorridor = true;
    q[0].LeftTurnCorridorWidth = 7;
    q[0].RightTurnCorridorWidth = 8;
    q[0].RWWidening.IsIslandWidening = true;
    q[1].LeftTurnCorridorWidth = 9;
    q[1].RightTurnCorridorLength = 11;
    q[1].RightTurnCorridorWidth = 12;
    // Value-initialised, so the members not set here do not hold leftover memory when the record
    // is passed on.
    TIntersectionDefaults::TIntersectionWide wide{};
    wide.IslandLength2 = 70;
    // The quarter number counts from 1 and selects q[0], which supplies the type and the fields
    // ending in 2. The fields without the 2 come from q[1]: widths 9 and 12 against 7 and 8.
    d.AssignFromIntersection(wide, q, 1);
    EXPECT_EQ(d.QuarterType, 4);
    EXPECT_TRUE(d.RightCorridor2);
    EXPECT_EQ(d.LeftTurnCorridorWidth2, 7);
    EXPECT_EQ(d.RightTurnCorridorWidth2, 8);
    EXPECT_EQ(d.LeftTurnCorridorWidth, 9);
    EXPECT_EQ(d.RightTurnCorridorLength, 11);
    EXPECT_EQ(d.RightTurnCorridorWidth, 12);
    EXPECT_EQ(d.IslandMinLength, 70);
    // Set to true in q[0] above, so this shows that the widening flag is not carried over into the
    // defaults.
    EXPECT_FALSE(d.RWWidening.IsIslandWidening);
    EXPECT_EQ(d.Specifications, 1);
}

}  // namespace
}  // namespace vialtro
