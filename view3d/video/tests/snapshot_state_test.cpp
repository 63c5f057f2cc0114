// The snapshot state and the snapshot window's size rules: where stored
// sizes show, the custom boxes and their ratio, settings that are out of
// range, GPU samples and the automatic file name.
#include "view3d/video/snapshot_state.h"

#include "core/my_ini_file.h"
#include "core/tests/test_folders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vialtro {
namespace {

using polyra::vcTVector2i;

vcTVector2i S(int32_t W, int32_t H) { return vcTVector2i{{{W, H}}}; }

// The lookup gives an aspect, a position in that aspect's list and the size to show. A size in
// none of the lists gets 4:3, position 5, 1600 x 1200.
TEST(SnapshotState, StoredSizesShowInTheirClassOrAs1600x1200)
{
    struct Case {
        vcTVector2i Size;
        TSnapshotAspect Aspect;
        // Counted from 0: 800 x 640 is at 0 in its list, and 2048 x 1536 at 6 is the last of the
        // seven 4:3 sizes.
        int32_t Position;
        vcTVector2i Shown;
    };
    // The order of the sides matters: 1280 x 720 is found under 16:9, while 720 x 1280 is treated
    // as unknown, just like 1000 x 700.
    for (const Case& c : {Case{S(1280, 720), saSixteenOverNine, 2, S(1280, 720)},
                          Case{S(1000, 700), saFourOverThree, 5, S(1600, 1200)},
                          Case{S(800, 640), saFiveOverFour, 0, S(800, 640)},
                          Case{S(2048, 1536), saFourOverThree, 6, S(2048, 1536)},
                          Case{S(720, 1280), saFourOverThree, 5, S(1600, 1200)}}) {
        const auto p = FindSnapshotResolution(c.Size);
        EXPECT_EQ(p.Aspect, c.Aspect) << c.Size.X << "x" << c.Size.Y;
        EXPECT_EQ(p.Position, c.Position) << c.Size.X << "x" << c.Size.Y;
        EXPECT_EQ(p.Size.X, c.Shown.X);
        EXPECT_EQ(p.Size.Y, c.Shown.Y);
    }
    EXPECT_EQ(SnapshotResolutionList(saFiveOverFour).size(), 6u);
    EXPECT_EQ(SnapshotResolutionList(saFourOverThree).size(), 7u);
    EXPECT_EQ(SnapshotResolutionList(saSixteenOverNine).size(), 5u);
}

TEST(SnapshotState, CustomBoxesKeepTheRatioAndRejectSidesOutside32To2048)
{
    TSnapshotCustomSize c;
    // Loading sets the ratio that the boxes keep: with 1600 x 900, a width of 800 gives 800 * 900
    // / 1600 = 450.
    c.Load(S(1600, 900));
    EXPECT_TRUE(c.SetWidthText("800"));
    EXPECT_EQ(c.HeightText, "450");
    // The values just outside both limits, then a trailing letter, no text, an exponent, a sign, a
    // fraction and a number too large for 32 bits. The height stays at 450 because a refused width
    // is not carried over to it.
    for (const char* bad : {"31", "2049", "12a", "", "1e3", "-64", "3.5", "99999999999"}) {
        EXPECT_FALSE(c.SetWidthText(bad)) << bad;
        EXPECT_FALSE(c.WidthValid) << bad;
        EXPECT_EQ(c.HeightText, "450") << bad;
        EXPECT_FALSE(c.Size().has_value()) << "an invalid box never reaches the state: " << bad;
    }
    // 1152 * 1600 / 900 = 2048, exactly the upper limit. The width box still held the last bad
    // text, so this also shows that a derived value makes it valid again.
    EXPECT_TRUE(c.SetHeightText("1152"));
    EXPECT_EQ(c.WidthText, "2048");
    EXPECT_TRUE(c.WidthValid);
    ASSERT_TRUE(c.Size().has_value());
    EXPECT_EQ(c.Size()->X, 2048);
    // A height whose kept-ratio width would exceed the range marks the width.
    EXPECT_TRUE(c.SetHeightText("1500"));
    // 1500 * 1600 / 900 = 2666.67, rounded to 2667. The call returned true because the typed
    // height is fine by itself, yet Size stays empty until both boxes are valid.
    EXPECT_EQ(c.WidthText, "2667");
    EXPECT_FALSE(c.WidthValid);
    EXPECT_FALSE(c.Size().has_value());
    // Without the kept ratio each box stands alone; checking it takes the
    // ratio of the boxes.
    c.SetPreserveRatio(false);
    EXPECT_TRUE(c.SetWidthText("640"));
    EXPECT_EQ(c.HeightText, "1500");
    EXPECT_TRUE(c.SetHeightText("480"));
    // The ratio now comes from 640 x 480, not from the 1600 x 900 loaded at first, so 1024 gives
    // 1024 * 480 / 640 = 768.
    c.SetPreserveRatio(true);
    EXPECT_TRUE(c.SetWidthText("1024"));
    EXPECT_EQ(c.HeightText, "768");
    // A state whose stored custom size is out of range has no ratio.
    TSnapshotCustomSize d;
    // The width of 4000 is over 2048. A ratio of 0 means there is none, so the new width leaves
    // the height text at 900.
    d.Load(S(4000, 900));
    EXPECT_EQ(d.Ratio, 0);
    EXPECT_TRUE(d.SetWidthText("800"));
    EXPECT_EQ(d.HeightText, "900");
}

TEST(SnapshotState, DefaultsComeFromTheSettingsAndBadValuesFallBack)
{
    testing::TempFolder Folder;
    {
        TMyIniFile ini(Folder.Path / "none.ini", "");
        TT3dSnapshotState s(nullptr);
        s.SetDefaultSettings(ini);
        EXPECT_EQ(s.Resolution.Tag, 0);
        EXPECT_EQ(s.Resolution.Width, 1280);
        EXPECT_EQ(s.Resolution.Height, 720);
        EXPECT_EQ(s.Antialiasing.GPU, 2);
        EXPECT_TRUE(s.Overlay.Logo);
        EXPECT_FALSE(s.Overlay.Version);
        EXPECT_EQ(s.Visibility.ColorScaleIndex, 7);
    }
    // Each antialiasing value is judged by itself: GPU level 9 falls back to 2, while CPU level 3
    // beside it is kept.
    TMyIniFile ini(Folder.Path / "s.ini", "[Snapshot Settings]\r\nResolution Tag=2\r\nCustom Width=5000\r\n"
                                          "Custom Height=900\r\nGPU Antialiasing=9\r\nCPU Antialiasing=3\r\n");
    TT3dSnapshotState s(nullptr);
    s.SetDefaultSettings(ini);
    EXPECT_EQ(s.Resolution.Tag, 2);
    EXPECT_EQ(s.Resolution.Width, 1280) << "a custom side out of range falls back";
    EXPECT_EQ(s.Antialiasing.GPU, 2);
    EXPECT_EQ(s.Antialiasing.CPU, 3);
    // Written back and read again, the choices survive.
    s.Resolution.Tag = 0;
    // With Tag 0 the size comes from Predefined, which is why the state read back below has a
    // width of 1920.
    s.Resolution.Predefined = S(1920, 1080);
    s.Antialiasing.GPU = 4;
    s.Overlay.Version = true;
    TMyIniFile out(Folder.Path / "o.ini", "");
    s.SaveSettings(out);
    TT3dSnapshotState t(nullptr);
    t.SetDefaultSettings(out);
    EXPECT_EQ(t.Resolution.Width, 1920);
    EXPECT_EQ(t.Resolution.Height, 1080);
    EXPECT_EQ(t.Antialiasing.GPU, 4);
    EXPECT_TRUE(t.Overlay.Version);
    // A copy derives its size from its own kind.
    TT3dSnapshotState u(nullptr);
    u.SetDefaultSettings(out);
    // Only Tag and MainWindow change here; the width of t was last seen as 1920. The copy can show
    // 1366 only by working its size out from Tag and MainWindow.
    t.Resolution.Tag = 1;
    t.Resolution.MainWindow = S(1366, 700);
    u.CopyFrom(t);
    EXPECT_EQ(u.Resolution.Width, 1366);
    EXPECT_EQ(u.Resolution.Height, 700);
}

TEST(SnapshotState, GpuLevelsGiveTheirSampleCounts)
{
    // Paired by index with the levels below. Levels 3 and 4 both give 8 samples, and the levels
    // outside 0 to 4, here 5 and -1, give 0.
    const int32_t expected[] = {0, 2, 4, 8, 8, 0, 0};
    const int32_t levels[] = {0, 1, 2, 3, 4, 5, -1};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(SnapshotSamplesGPU(levels[i]), expected[i]) << levels[i];
}

TEST(SnapshotState, AutomaticNamesAreNumberedAndStayInTheFolder)
{
    testing::TempFolder Folder;
    const std::string dir = Folder.Path.string();
    // The name is made of the project file's name without folder and extension, " - ", the second
    // name and ".bmp".
    const std::string first = SnapshotAutomaticFileName(dir, "/home/u/Έργα/Οδός Α.vpr", "Κόμβος 1");
    EXPECT_EQ(first, dir + "/Οδός Α - Κόμβος 1.bmp");
    // The file has to exist for the numbering to start: with the first name taken, the same call
    // gives " (1)".
    std::ofstream(first).put('x');
    EXPECT_EQ(SnapshotAutomaticFileName(dir, "/home/u/Έργα/Οδός Α.vpr", "Κόμβος 1"), dir + "/Οδός Α - Κόμβος 1 (1).bmp");
    // Separators and ".." in the names cannot lead out of the folder.
    const std::string bad = SnapshotAutomaticFileName(dir, "C:\\work\\a.vpr", "../../etc/x");
    // The parent must be exactly the folder, so a separator left in either name would fail here by
    // adding a level.
    EXPECT_EQ(std::filesystem::path(bad).parent_path().string(), dir) << bad;
    // This searches the whole path, so the temporary folder's own path must not contain ".."
    // either.
    EXPECT_EQ(bad.find(".."), std::string::npos) << bad;
}

}  // namespace
}  // namespace vialtro
