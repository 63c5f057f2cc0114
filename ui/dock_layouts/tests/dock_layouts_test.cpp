#include "core/codepage.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vialtro {
namespace {

struct DockLayouts : ::testing::Test {
    void SetUp() override { BuildDockSettingsList(1920, 1080); }
    void TearDown() override { FreeDockSettingsList(); }
};

TEST(WindowString, CommasBlanksAndQuotesSplitAlike)
{
    EXPECT_EQ(SplitWindowString("HorInspector SecControls"), SplitWindowString("HorInspector,SecControls"));
    EXPECT_EQ(SplitWindowString(" a ,, b\t\"c d\",\"e\"\"f\" "),
              (std::vector<std::string>{"a", "b", "c d", "e\"f"}));
    EXPECT_TRUE(SplitWindowString("").empty());
    EXPECT_TRUE(SplitWindowString(" , ,").empty());
}

TEST(DefaultLayout, ChosenByScreenSize)
{
    const struct {
        int W, H;
        const char* Name;
    } cases[] = {{1366, 768, "Default Normal 2"}, {1024, 768, "Default Normal 1"}, {1920, 1080, "Default Large 2"},
                 {1280, 1024, "Default Normal 3"}, {800, 600, "Default Tiny"},      {1024, 600, "Default Small"},
                 {1600, 900, "Default Large 1"}};
    for (const auto& c : cases)
        EXPECT_EQ(DefaultDockSettingsName(c.W, c.H), c.Name) << c.W << "x" << c.H;
}

TEST_F(DockLayouts, BuiltInListAndCurrentLayout)
{
    ASSERT_EQ(DockSettingsList.size(), 9u);
    for (auto& l : DockSettingsList)
        EXPECT_TRUE(l->System);
    EXPECT_EQ(DockSettingsByIndex(0).Name, TranslateText("Ελεύθερο#Undocked#"));
    EXPECT_EQ(DockSettingsByIndex(3).Name, "3D 1");
    EXPECT_EQ(DockSettingsByIndex(1).Sites[3].Docked, "Messages ScriptInteractive");
    EXPECT_TRUE(DockSettingsByIndex(1).Sites[3].TabHost);
    EXPECT_TRUE(DockSettingsByIndex(4).Sites[2].TabHost);
    EXPECT_EQ(DockSettingsByIndex(5).Sites[1].Docked, "SecInspector HorRoadProfile HorRoadCrossSection T3dView DiagramsView");
    EXPECT_THROW(DockSettingsByIndex(9), EDockSettingsError);
    ASSERT_TRUE(CurrentDockSettings);
    EXPECT_EQ(AppliedDockSettings, CurrentDockSettings.get());
    EXPECT_EQ(CurrentDockSettings->Visible, "HorInspector SecControls QuickSettings T3dView Messages DiagramsView");
    EXPECT_EQ(CurrentDockSettings->Sites[3].Docked, "Messages DiagramsView");
    const TDockSettingsFrame& f = CurrentDockSettings->FindFrame("ScriptIDE");
    EXPECT_EQ(f.Left, -1) << "no place until the window has floated";
    EXPECT_EQ(f.Width, 640);
    EXPECT_EQ(CurrentDockSettings->Frames.size(), 15u);
    EXPECT_THROW(CurrentDockSettings->FindFrame("scriptide"), EDockSettingsError);
    EXPECT_EQ(FindDockSettings("3d 2"), &DockSettingsByIndex(4));
    EXPECT_EQ(FindDockSettings("nothing"), nullptr);
}

TEST_F(DockLayouts, UniqueNameFillsTheFirstGap)
{
    for (const char* n : {"Configuration 1", "Configuration 3"}) {
        auto l = std::make_unique<TVialtroDockSettings>();
        l->Name = n;
        DockSettingsList.push_back(std::move(l));
    }
    EXPECT_EQ(UniqueDockSettingsName("Configuration "), "Configuration 2");
}

TEST_F(DockLayouts, StoredLayoutsRoundTripAndBuiltInsAreNeverWritten)
{
    TMyIniFile ini("/dev/null/none.ini", "[Docking Configuration X]\r\nName=Y\r\nVisible=Messages\r\n"
                                         "Site 3 Tabbed=7\r\nSite 3 Size=abc\r\nSite 3 Docked=Messages\r\n"
                                         "HorInspector Left=-1\r\nHorInspector Top=-1\r\nHorInspector Width=300\r\n"
                                         "HorInspector Height=400\r\nUnknown Key=5\r\n"
                                         "[Current Docking Configuration]\r\nSite 0 Size=210\r\n"
                                         "[docking configuration lower]\r\nName=Z\r\n");
    ReadDockSettings(ini);
    ASSERT_EQ(DockSettingsList.size(), 10u);  // the lower-case section is not a layout
    TVialtroDockSettings& y = *DockSettingsList.back();
    EXPECT_EQ(y.Name, "Y");
    EXPECT_FALSE(y.System);
    EXPECT_TRUE(y.Sites[3].TabHost);
    EXPECT_EQ(y.Sites[3].Size, 0);  // a bad integer keeps the default
    const TDockSettingsFrame& f = y.FindFrame("HorInspector");
    EXPECT_EQ(f.Left, -1) << "a docked window's frame keeps having no place";
    EXPECT_EQ(f.Top, -1);
    EXPECT_EQ(f.Width, 300);
    EXPECT_EQ(f.Height, 400);
    EXPECT_EQ(CurrentDockSettings->Sites[0].Size, 210);
    EXPECT_EQ(CurrentDockSettings->Sites[3].Docked, "Messages DiagramsView");  // missing keys keep the default

    WriteDockSettings(ini);
    const auto sections = ini.ReadSections();
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "Docking Configuration X"), 0);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "Docking Configuration Y"), 1);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "Current Docking Configuration"), 1);
    for (const auto& s : sections) {
        for (const auto& l : DockSettingsList) {
            if (l->System) {
                EXPECT_EQ(s.find(l->Name), std::string::npos) << s;
            }
        }
    }
    EXPECT_EQ(ini.ReadString("Docking Configuration Y", "Site 3 Tabbed", ""), "1");
    EXPECT_EQ(ini.ReadString("Docking Configuration Y", "HorInspector Left", ""), "-1");
}

TEST_F(DockLayouts, ALayoutsKeysAreWrittenNameVisibleSitesThenFramesInRegistrationOrder)
{
    TMyIniFile ini("/dev/null/none.ini", "");
    WriteDockSettings(ini);
    const std::vector<std::string> keys = ini.ReadSection("Current Docking Configuration");
    ASSERT_EQ(keys.size(), 2u + 4 * 3 + 4 * CurrentDockSettings->Frames.size());
    EXPECT_EQ(keys[0], "Name");
    EXPECT_EQ(keys[1], "Visible");
    EXPECT_EQ(keys[2], "Site 0 Tabbed");
    EXPECT_EQ(keys[3], "Site 0 Size");
    EXPECT_EQ(keys[4], "Site 0 Docked");
    EXPECT_EQ(keys[13], "Site 3 Docked");
    EXPECT_EQ(keys[14], "HorInspector Left");
    EXPECT_EQ(keys[15], "HorInspector Top");
    EXPECT_EQ(keys[16], "HorInspector Width");
    EXPECT_EQ(keys[17], "HorInspector Height");
    EXPECT_EQ(keys.back(), CurrentDockSettings->Frames.back().Name + " Height");
}

TEST_F(DockLayouts, NamesWithBracketsAndLineEndsReadBackEqual)
{
    // A byte of no UTF-8 sequence (from "\x8D" in a stored name) was written
    // raw: the file then read as Greek code page and the names came back
    // changed. Greek names keep their letters.
    const std::string names[] = {"a]b",          "line\nbreak\r\n", "back\\slash\\n", "[x]",
                                 "a\x8D;",       "\xCE\xB1\xCE",    "\xCE\xBF\xCE\xB4\xCF\x8C\xCF\x82",
                                 "\xF0\x9F\x98\x80 \xC0\xAF"};
    for (const std::string& n : names) {
        auto l = std::make_unique<TVialtroDockSettings>();
        l->Name = n;
        l->Visible = "Messages";
        DockSettingsList.push_back(std::move(l));
    }
    TMyIniFile ini("/dev/null/none.ini", "");
    WriteDockSettings(ini);
    EXPECT_TRUE(IsValidUtf8(ini.Text()));
    EXPECT_NE(ini.Text().find("Name=\xCE\xBF\xCE\xB4\xCF\x8C\xCF\x82\r\n"), std::string::npos);
    TMyIniFile again("/dev/null/again.ini", ini.Text());
    FreeDockSettingsList();
    BuildDockSettingsList(1920, 1080);
    ReadDockSettings(again);
    ASSERT_EQ(DockSettingsList.size(), 9u + std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(DockSettingsList[9 + i]->Name, names[i]);
}

}  // namespace
}  // namespace vialtro
