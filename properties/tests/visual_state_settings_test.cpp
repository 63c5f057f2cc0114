// The display states in the settings file: names split at their last
// blank, attributes in any case, defaults never written, bad lines skipped.
#include "properties/visual_state_settings.h"

#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "properties/visual_states.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

// The states live in one collection that outlasts a test, so it is emptied both before and after
// each one. Without that, the size checks would count entries left by an earlier test.
struct VisualStateSettings : ::testing::Test {
    void SetUp() override { VisualStates().clear(); }
    void TearDown() override { VisualStates().clear(); }
    // The text is handed over directly. The path lies below a device, not a directory, so no file
    // can exist there.
    static TMyIniFile Ini(const std::string& text) { return TMyIniFile("/dev/null/states.ini", text); }
};

TEST_F(VisualStateSettings, ANameSplitsAtItsLastBlankAndAttributesReadInAnyCase)
{
    // "Road Axis Height" must split into "Road Axis" and "Height", not at the first blank. Two
    // lines share that identifier, so three lines make two states. The blanks around the 1 must
    // not spoil the number.
    LoadObjectPropertyVisualStates(Ini("[Object Property Settings]\n"
                                       "Road Axis Height=120\n"
                                       "Road Axis visible=0\n"
                                       "Terrain MINIMIZED= 1 \n"));
    EXPECT_EQ(GetPropertyHeight("Road Axis"), 120);
    EXPECT_FALSE(IsPropertyVisible("road axis")) << "identifiers compare without case";
    EXPECT_TRUE(IsPropertyMinimized("Terrain"));
    EXPECT_EQ(VisualStates().size(), 2u);
}

TEST_F(VisualStateSettings, LinesWithoutBlankNonIntegersAndUnknownAttributesAreSkipped)
{
    LoadObjectPropertyVisualStates(Ini("[Object Property Settings]\n"
                                       "Lonely=0\n"
                                       "A Height=tall\n"
                                       "A Height=12.5\n"
                                       "B Colour=3\n"
                                       "C Height=7\n"));
    // A height of -1 means none is set. The query comes before the size check, so the count of 1
    // also shows that asking for an unknown identifier makes no state.
    EXPECT_EQ(GetPropertyHeight("A"), -1);
    EXPECT_EQ(GetPropertyHeight("C"), 7);
    EXPECT_EQ(VisualStates().size(), 1u) << "only C made a state";
}

TEST_F(VisualStateSettings, OnlyValuesAwayFromTheDefaultsAreWrittenAndTheyReadBack)
{
    // GetVisualState makes the entry it is asked for, so four states exist here, yet only three
    // keys may be written.
    GetVisualState("Plain");  // all defaults: no key
    GetVisualState("Road Axis").Height = 120;
    GetVisualState("Hidden").Visible = false;
    GetVisualState("Folded").Minimized = true;
    TMyIniFile ini = Ini("[Object Property Settings]\nOld Height=3\n");
    SaveObjectPropertyVisualStates(ini);
    const auto values = ini.ReadSectionValues("Object Property Settings");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"Road Axis Height", "120"}));
    EXPECT_EQ(values[1], (std::pair<std::string, std::string>{"Hidden Visible", "0"}));
    EXPECT_EQ(values[2], (std::pair<std::string, std::string>{"Folded Minimized", "1"}));
    // Emptied so that the checks below can only be met by what the ini text holds.
    VisualStates().clear();
    LoadObjectPropertyVisualStates(ini);
    EXPECT_EQ(GetPropertyHeight("Road Axis"), 120);
    EXPECT_FALSE(IsPropertyVisible("Hidden"));
    EXPECT_TRUE(IsPropertyMinimized("Folded"));
    EXPECT_EQ(GetPropertyHeight("Old"), -1) << "the section was erased first";
}

TEST_F(VisualStateSettings, AThousandLinesOfOneIdentifierMakeOneState)
{
    // Later lines overwrite earlier ones, so the last number, 999, stays.
    std::string text = "[Object Property Settings]\n";
    for (int i = 0; i < 1000; ++i)
        text += "Same Height=" + std::to_string(i) + "\n";
    LoadObjectPropertyVisualStates(Ini(text));
    EXPECT_EQ(VisualStates().size(), 1u);
    EXPECT_EQ(GetPropertyHeight("Same"), 999);
}

TEST_F(VisualStateSettings, TheStatesRoundTripThroughTheProgramsSettingsFile)
{
    vialtro::testing::TempFolder folder;
    const auto file = folder.Path / "Vialtro.ini";
    // Clients left from elsewhere would take part in the write and the read, so only the one
    // registered next remains.
    ClearSettingsFileClients();
    RegisterVisualStateSettingsFileClient();
    GetVisualState("Road Axis").Height = 96;
    GetVisualState("Terrain").Visible = false;
    WriteProgramSettings(file);
    VisualStates().clear();
    ReadProgramSettings(file, TScreenSize{1920, 1080});
    EXPECT_EQ(GetPropertyHeight("Road Axis"), 96);
    EXPECT_FALSE(IsPropertyVisible("Terrain"));
    ClearSettingsFileClients();
}

}  // namespace
}  // namespace vialtro
