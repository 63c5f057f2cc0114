/*
 * Pins down the lookup tables for resolutions and frame rates, the texts made from sizes,
 * durations and speed steps, and the numbering of new files.
 */
#include "view3d/video/video_tables.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vialtro {
namespace {

TEST(VideoTables, LookupsFindTheFirstClassAndMissWhatIsNotListed)
{
    EXPECT_EQ(VideoResolutionIndex(2, 1280, 720), 4);
    EXPECT_EQ(VideoResolutionIndex(0, 1280, 1024), 6);
    // Arguments are class, width, height; the result is a position within that class. A class past
    // the last, such as 3, gives -1 like an unlisted size.
    EXPECT_EQ(VideoResolutionIndex(0, 480, 384), 1);
    EXPECT_EQ(VideoResolutionIndex(3, 1280, 720), -1);
    EXPECT_EQ(VideoResolutionClass(1920, 1080), -1);
    EXPECT_EQ(VideoResolutionClass(1024, 768), 1);
    // The 99s are no valid result, so they reveal whether a failed search writes to its outputs;
    // it must leave both alone.
    int32_t c = 99, i = 99;
    EXPECT_FALSE(FindVideoResolution(1920, 1080, c, i));
    EXPECT_EQ(c, 99);
    EXPECT_EQ(i, 99);
    EXPECT_EQ(VideoFrameRateIndex(25), 4);
    EXPECT_EQ(VideoFrameRateIndex(26), -1);
    EXPECT_EQ(VideoResolutions()[0].size(), 7u);
    EXPECT_EQ(VideoResolutions()[1].size(), 7u);
    EXPECT_EQ(VideoResolutions()[2].size(), 5u);
}

TEST(VideoTables, TextsOfAspectDurationAndSpeed)
{
    EXPECT_EQ(AspectRatioName(1280, 720), "16:9");
    EXPECT_EQ(AspectRatioName(1024, 768), "4:3");
    EXPECT_EQ(AspectRatioName(1280, 1024), "5:4");
    EXPECT_EQ(AspectRatioName(1000, 700), "Άτυπη");
    EXPECT_EQ(AspectRatioName(0, 0), "5:4");  // the tests run in order
    // 3723500 ms is 1 h, 2 min and 3.5 s; the half second is cut off. Hours are not padded and run
    // on past 24.
    EXPECT_EQ(FormatDurationHMS(3723500), "1:02:03");
    EXPECT_EQ(FormatDurationHMS(0), "0:00:00");
    EXPECT_EQ(FormatDurationHMS(int64_t{100} * 3600000), "100:00:00");
    // The tested steps follow 2^(step - 2): step 3 gives 2, step 0 gives 0.25.
    EXPECT_EQ(FormatSpeedFactor(3), "(x2.00)");
    EXPECT_EQ(FormatSpeedFactor(0), "(x0.25)");
    EXPECT_EQ(FormatSpeedFactor(2), "(x1.00)");
    EXPECT_EQ(FormatSpeedFactor(4), "(x4.00)");
}

TEST(VideoTables, NumberedFileNamesSkipTakenNumbersAndDanglingLinks)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("video_names_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string base = (dir / "a").string();
    std::ofstream(base + " (1).bmp") << "x";
    // An existence check that follows links would call this name free; the link itself takes the
    // number. The result carries no extension, and numbers taken by .bmp files do not count for
    // .avi.
    fs::create_symlink(dir / "missing", base + " (2).bmp");
    EXPECT_EQ(UniqueNumberedFileName(base, ".bmp"), base + " (3)");
    EXPECT_EQ(UniqueNumberedFileName(base, ".avi"), base + " (1)");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vialtro
