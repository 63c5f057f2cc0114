/*
 * Writes small ini texts, reads them into the program's global settings, and checks either those
 * globals or the keys written back to disk. Because the settings are globals shared by all tests
 * in the process, the fixture starts by reading a file that does not exist, which puts them at
 * their defaults. A typical test then calls Write, Read, WriteProgramSettings and Value in that
 * order. The last test does the same for the separate language file.
 */
#include "core/global_texts.h"
#include "core/language.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::testing::PortableInstallation;
using vialtro::testing::ReadFile;

namespace {

struct Settings : ::testing::Test {
    PortableInstallation Installation;
    // Must stay below Installation: members are built in order of declaration, so SettingsFolder
    // is looked up only after the installation has been constructed.
    fs::path File = SettingsFolder / "Vialtro.ini";
    Settings()
    {
        // Set by hand because an earlier test may have left another language in this global.
        CurrentLanguage = "EL";
        ReadProgramSettings(SettingsFolder / "none.ini", TScreenSize{});  // every setting at its default
    }
    // A client registered by one test would otherwise still be called when the next test reads its
    // settings.
    ~Settings() override { ClearSettingsFileClients(); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so a Read
    // that follows sees all the text.
    void Write(const std::string& text) { std::ofstream(File, std::ios::binary) << text; }
    void Read(TScreenSize screen = {}) { ReadProgramSettings(File, screen); }
    // Opens the file afresh, so it sees what was written to disk and not the globals. The marker
    // "<missing>" tells an absent key from one with an empty value.
    std::string Value(const char* section, const char* key)
    {
        TMyIniFile ini(File);
        return ini.ValueExists(section, key) ? ini.ReadString(section, key, "") : "<missing>";
    }
};

}  // namespace

TEST_F(Settings, MainWindowDefaultsComeFromTheScreen)
{
    struct Case {
        TScreenSize Screen;
        int Width, Height;
        bool Maximized;
    };
    // The default window is the screen less a margin: 1920 x 1080 loses 128 and 64, 1280 x 1024
    // loses 64 and 32, and 1024 x 800 loses 32 both ways. The 1366 x 768 screen is filled whole
    // and the window maximized.
    const Case cases[] = {
        {{1920, 1080}, 1792, 1016, false},
        {{1366, 768}, 1366, 768, true},
        {{1280, 1024}, 1216, 992, false},
        {{1024, 800}, 992, 768, false},
    };
    for (const Case& c : cases) {
        Read(c.Screen);
        EXPECT_EQ(MainFormWidth, c.Width);
        EXPECT_EQ(MainFormHeight, c.Height);
        EXPECT_EQ(MainFormMaximized, c.Maximized);
        // The position stays at -1 on each of these screens; only the size and the maximized state
        // follow the screen.
        EXPECT_EQ(MainFormLeft, -1);
        EXPECT_EQ(MainFormTop, -1);
    }
}

TEST_F(Settings, RealsReadWithCommaOrPointAndBadValuesTakeTheirDefault)
{
    for (const char* gamma : {"1,8", "1.8"}) {
        Write(std::string("[View Settings]\nGamma=") + gamma + "\n");
        Read();
        EXPECT_DOUBLE_EQ(DisplayGamma, 1.8) << gamma;
    }
    // A key that is present but empty counts as a bad value and not as zero, so both cases give
    // 2.2.
    for (const char* gamma : {"", "abc"}) {
        Write(std::string("[View Settings]\nGamma=") + gamma + "\n");
        Read();
        EXPECT_DOUBLE_EQ(DisplayGamma, 2.2) << gamma;
    }
}

TEST_F(Settings, ProfileDecimalsAreClampedButTheirAsciiCounterpartsAreNot)
{
    Write("[LongSection Settings]\nShow Y Decs=25\nShow X Decs=-3\nShow Ascii Y Decs=25\n");
    Read();
    // The range is 0 to 20, so 25 comes down to 20 and -3 goes up to 0.
    EXPECT_EQ(LseShowYDecs, 20);
    EXPECT_EQ(LseShowXDecs, 0);
    EXPECT_EQ(LseShowAsciiYDecs, 25);
}

TEST_F(Settings, PendingLanguageBecomesCurrentAndResetsTheDefaultLibraries)
{
    Write("[Interface Settings]\nLanguage=EL\nNextLanguage=EN\n[CrossSection Settings]\nDefault Tasks=My.KTE\n");
    Read();
    // The two codes differ, so the change takes effect during this read, and the stored My.KTE
    // gives way to the new language's library.
    EXPECT_EQ(CurrentLanguage, "EN");
    EXPECT_EQ(NextLanguage, "EN");
    EXPECT_EQ(DefaultTasksFile, (fs::path("EN") / "CrossSections" / "Default.KTE").string());
    EXPECT_EQ(DefaultWallsFile, (fs::path("EN") / "CrossSections" / "Default.KST").string());
    WriteProgramSettings(File);
    // Both keys now hold EN, so the next read finds no change pending and leaves the libraries
    // alone.
    EXPECT_EQ(Value("Interface Settings", "Language"), "EN");
    EXPECT_EQ(Value("Interface Settings", "NextLanguage"), "EN");

    // Without a change the stored libraries stay.
    Write("[Interface Settings]\nLanguage=EN\nNextLanguage=EN\n[CrossSection Settings]\nDefault Tasks=My.KTE\n");
    Read();
    EXPECT_EQ(DefaultTasksFile, "My.KTE");
}

// The code becomes part of folder names, so nothing else may become the
// language.
TEST_F(Settings, UnknownLanguageCodesAreNotTaken)
{
    Write("[Interface Settings]\nLanguage=../../tmp\nNextLanguage=XX\nCountry Specifications=GR\n");
    Read();
    // Neither the path nor the unknown XX is taken, and EL stays current.
    EXPECT_EQ(CurrentLanguage, "EL");
    // A code written by hand in small letters names the same folders.
    Write("[Interface Settings]\nLanguage=fr\nNextLanguage=fr\n");
    Read();
    EXPECT_EQ(CurrentLanguage, "FR");
    EXPECT_EQ(NextLanguage, "FR");
}

TEST_F(Settings, AdministrationModeNeverSurvivesAStart)
{
    Write("[CrossSection Settings]\nCrossSection Admin=1\n");
    Read();
    // The stored 1 is ignored on reading, and the write below puts 0 in its place.
    EXPECT_FALSE(CrossSectionAdmin);
    WriteProgramSettings(File);
    EXPECT_EQ(Value("CrossSection Settings", "CrossSection Admin"), "0");
}

TEST_F(Settings, InternalFeaturesKeyIsWrittenOnlyWhenOn)
{
    Write("[Interface Settings]\nEnable Internal Features=0\n");
    Read();
    WriteProgramSettings(File);
    // The file held this key as 0 before the write, so writing has to remove it, not merely
    // refrain from adding it.
    EXPECT_EQ(Value("Interface Settings", "Enable Internal Features"), "<missing>");
    Write("[Interface Settings]\nEnable Internal Features=1\n");
    Read();
    EXPECT_TRUE(InternalFeaturesEnabled);
    WriteProgramSettings(File);
    EXPECT_EQ(Value("Interface Settings", "Enable Internal Features"), "1");
}

TEST_F(Settings, TheFirstRunsDemoKeyHoldsForTheRunAndIsWrittenBackAsFalse)
{
    // No key: the first start; it stays so for the run, the file says false.
    Write("[Interface Settings]\n");
    Read();
    EXPECT_TRUE(FirstTimeDemoRuns);
    WriteProgramSettings(File);
    // Writing stores false without touching the global, so code that asks later in the same run
    // still gets true.
    EXPECT_TRUE(FirstTimeDemoRuns);
    EXPECT_EQ(Value("Interface Settings", "First Time Demo Runs"), "0");
    Read();
    EXPECT_FALSE(FirstTimeDemoRuns);
    // A stored true (a reset by hand) is taken, and written back as false.
    Write("[Interface Settings]\nFirst Time Demo Runs=1\n");
    Read();
    EXPECT_TRUE(FirstTimeDemoRuns);
    WriteProgramSettings(File);
    EXPECT_EQ(Value("Interface Settings", "First Time Demo Runs"), "0");
    FirstTimeDemoRuns = true;
}

TEST_F(Settings, WritingKeepsUnknownSectionsAndOrdersNewOnes)
{
    Write("[Startup Settings]\nWelcome Screen=0\n[My Own]\nA=b\n");
    Read();
    EXPECT_FALSE(WelcomeScreen);
    // The one key Welcome Screen sets both globals.
    EXPECT_FALSE(StartupWelcomeScreen);
    WriteProgramSettings(File);
    TMyIniFile ini(File);
    auto sections = ini.ReadSections();
    // The checks below index up to 4, so a shorter list must stop the test here.
    ASSERT_GE(sections.size(), 5u);
    // Sections already in the file keep their places, even the unknown one; those the writer adds
    // come after them in its own order.
    EXPECT_EQ(sections[0], "Startup Settings");
    EXPECT_EQ(sections[1], "My Own");
    EXPECT_EQ(sections[2], "View Settings");
    EXPECT_EQ(sections[3], "Interface Settings");
    EXPECT_EQ(sections[4], "Plot Grid Settings");
    EXPECT_EQ(sections.back(), "Options");
    EXPECT_EQ(ini.ReadString("My Own", "A", ""), "b");
    // The file is written with a UTF-8 byte order mark, although the text it was read from had
    // none.
    EXPECT_EQ(ReadFile(File).substr(0, 3), "\xEF\xBB\xBF");
    // The language and country follow "Drawing Attributes Visible".
    auto keys = ini.ReadSection("Interface Settings");
    auto at = std::find(keys.begin(), keys.end(), "Drawing Attributes Visible");
    ASSERT_NE(at, keys.end());
    EXPECT_EQ(*(at + 1), "Language");
    EXPECT_EQ(*(at + 2), "NextLanguage");
    EXPECT_EQ(*(at + 3), "Country Specifications");
}

TEST_F(Settings, SettingsSurviveAWriteAndARead)
{
    FixedFontStyle = FontStyleBold | FontStyleItalics;
    DisplayGamma = 1.25;
    LastCheckedVersion = 45351;
    RoadDressing.LightStep = 9;
    HighwayDressing.AxisType = 7;
    VideoStateColumns[15] = {false, 99};
    VideoStateColumns[16] = {false, 11};  // not stored
    PosostaDefaults[4].BulkingFactor = 1.3;
    ProjectCrs = "epsg:3857";
    WriteProgramSettings(File);
    // Puts the globals back to their defaults, so the values checked after the next Read can only
    // have come from the file.
    ReadProgramSettings(SettingsFolder / "none.ini", TScreenSize{});
    EXPECT_EQ(FixedFontStyle, 0u);
    Read();
    EXPECT_EQ(FixedFontStyle, FontStyleBold | FontStyleItalics);
    EXPECT_DOUBLE_EQ(DisplayGamma, 1.25);
    EXPECT_DOUBLE_EQ(LastCheckedVersion, 45351);
    EXPECT_EQ(RoadDressing.LightStep, 9);
    EXPECT_EQ(HighwayDressing.AxisType, 7);
    EXPECT_FALSE(VideoStateColumns[15].Visible);
    EXPECT_EQ(VideoStateColumns[15].Width, 99);
    EXPECT_DOUBLE_EQ(PosostaDefaults[4].BulkingFactor, 1.3);
    EXPECT_EQ(ProjectCrs, "epsg:3857");
    EXPECT_EQ(Value("Object Inspector Settings", "Mass Inspect Threshold"), "<missing>");
}

TEST_F(Settings, SweptVehicleLayerIsWrittenButNeverRead)
{
    // The key's spelling is part of the file format and is matched as text, so it must stay as it
    // is.
    Write("[Vialtro3d Road Settings]\nSwept Vechicle Layer=Trucks\n");
    Read();
    EXPECT_EQ(SweptVehicleLayer, "Vehicle");
    WriteProgramSettings(File);
    EXPECT_EQ(Value("Vialtro3d Road Settings", "Swept Vechicle Layer"), "Vehicle");
    // With the old file gone, the order of the keys is the writer's alone and owes nothing to what
    // was there before.
    fs::remove(File);
    WriteProgramSettings(File);
    TMyIniFile ini(File);
    auto keys = ini.ReadSection("Vialtro3d Road Settings");
    EXPECT_EQ(keys[0], "Swept Path Car");
    EXPECT_EQ(keys[1], "Swept Direction");
    EXPECT_EQ(keys[2], "Swept Vechicle Layer");
    EXPECT_EQ(keys[3], "Swept Vechicle Layer Current");
    EXPECT_EQ(keys.back(), "Highway Light Step");
}

// A section that its reader cannot take used to end the reading, and the
// exit then wrote the later sections back with their built-in values.
TEST_F(Settings, ABadSectionCostsOnlyThatSection)
{
    // This client throws on every read, whatever the file holds, so the reader has to catch the
    // exception and carry on.
    RegisterSettingsFileClient({"object properties", [](const TMyIniFile&) { throw std::runtime_error("x"); }, {}});
    Write("[Object Property Settings]\nPlan Visible=abc\n[Options]\nGeneral Options Active Section=Files\n"
          "[Interface Settings]\nLanguage=EL\nNextLanguage=EN\n");
    Read();
    EXPECT_EQ(GeneralOptionsActiveSection, "Files");
    // The pending change to EN is still carried out, so the default libraries follow the new
    // language despite the failed section.
    EXPECT_EQ(DefaultTasksFile, (fs::path("EN") / "CrossSections" / "Default.KTE").string());
    bool logged = false;
    for (const std::string& line : Installation.LogLines())
        logged |= line == "Settings of object properties not read: x";
    EXPECT_TRUE(logged);
}

TEST_F(Settings, CameraFactorsFollowTheSensitivities)
{
    // The three sensitivities differ and so do the expected factors, so a factor worked out from
    // the wrong key would show.
    Write("[Camera Settings]\nSensitivity Move=5\nSensitivity Rotate=2\nSensitivity Zoom=10\n");
    Read();
    EXPECT_DOUBLE_EQ(CameraMoveFactor, 3.0);
    EXPECT_DOUBLE_EQ(CameraRotateFactor, 6.0);
    EXPECT_DOUBLE_EQ(CameraZoomFactor, 0.2);
}

TEST_F(Settings, OlderFileIsReadAndTheNewOneWritten)
{
    fs::path pelvo = SettingsFolder / "Pelvo.ini";
    std::ofstream(pelvo, std::ios::binary) << "[File Settings]\nMax Backup Files=7\n";
    ReadProgramSettings(pelvo, TScreenSize{});
    EXPECT_EQ(MaxBackupFiles, 7);
    // The globals carry the value from one file to the other: it is read from Pelvo.ini, written
    // to Vialtro.ini, and the older file keeps its exact bytes.
    WriteProgramSettings(File);
    EXPECT_EQ(Value("File Settings", "Max Backup Files"), "7");
    EXPECT_EQ(ReadFile(pelvo), "[File Settings]\nMax Backup Files=7\n");
}

TEST_F(Settings, LanguageFileReplacesOnlyTheNamesItHolds)
{
    fs::path loc = SettingsFolder / "VialtroLoc.ini";
    // All five names are set first, so the ones the file leaves out can be seen to keep their
    // values; K1 is index 0.
    PosostaNames = {"Γαίες", "Ημίβραχος", "Βράχος", " - ", " - "};
    std::ofstream(loc, std::ios::binary) << "[CrossSection Settings]\nK1 Name=Χώμα\n";
    ReadLanguageSettings(loc);
    EXPECT_EQ(PosostaNames[0], "Χώμα");
    EXPECT_EQ(PosostaNames[1], "Ημίβραχος");
    EXPECT_EQ(PosostaNames[4], " - ");

    // An unreadable file is set aside; the names stay and a new file is written.
    fs::remove(loc);
    // A folder under the file's name exists but cannot be read as a file.
    fs::create_directory(loc);
    ReadLanguageSettings(loc);
    EXPECT_TRUE(fs::exists(SettingsFolder / "VialtroLoc.ini.old"));
    // Moving the folder aside freed the name, so a new file can be created there. It gets the
    // names still in memory, among them the K1 name from the first read.
    WriteLanguageSettings(loc);
    EXPECT_EQ(TMyIniFile(loc).ReadString("CrossSection Settings", "K1 Name", ""), "Χώμα");
}
