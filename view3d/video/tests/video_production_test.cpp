// The producer's model: which source frames make the output at another rate,
// the digits of frame names, the production settings put right as they are
// read, encoding a frame video at another size and rate (checked with
// ffprobe), and converting between the two frame containers, including
// aborts and failures.
#include "view3d/video/video_production.h"

#include "core/global_texts.h"
#include "core/program_settings.h"
#include "engine/surface.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/video_exceptions.h"
#include "view3d/video/video_state.h"

#include "view3d/video/tests/production_settings_guard.h"
#include "view3d/video/tests/run_command.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace vialtro {
namespace {

namespace fs = std::filesystem;
using polyra::vcTSurface;

TEST(VideoProduction, OtherRatesDropOrRepeatSourceFramesByTruncation)
{
    // Output frame i shows source frame i * 25 / 10, cut to a whole number: 0, 2.5, 5, 7.5 and 10
    // give 0, 2, 5, 7, 10. The next would be 12, past the last index 10, so the list ends.
    EXPECT_EQ(ProducedSourceFrames(25, 11, 10), (std::vector<int32_t>{0, 2, 5, 7, 10}));
    // At twice the rate i * 25 / 50 shows each source frame twice; i = 7 gives 3, and i = 8 would
    // give 4, which four frames do not have.
    EXPECT_EQ(ProducedSourceFrames(25, 4, 50), (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(ProducedSourceFrames(25, 3, 25), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(ProducedSourceFrames(25, 0, 25).empty());
    // A source of rate 0 would never end: it is refused.
    EXPECT_THROW(ProducedSourceFrames(0, 10, 25), EVideoFailedToGetStreamInfo);
    EXPECT_THROW(ProducedSourceFrames(25, 10, 0), EVideoFailedToGetStreamInfo);
}

TEST(VideoProduction, FrameNamesGetTheDigitsOfTheirCountAndNoFramesAreRefused)
{
    struct Case {
        int32_t Count, Digits;
    };
    // The digits are those of the last index, Count - 1: 10 frames end at 9 and need one, 11 end
    // at 10 and need two, 1000 end at 999 and need three. A single frame gets none.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{10, 1}, Case{11, 2}, Case{250, 3}, Case{1000, 3},
                         Case{1001, 4}, Case{2500, 4}})
        EXPECT_EQ(FrameIndexDigitsFor(c.Count), c.Digits) << c.Count;
    EXPECT_THROW(FrameIndexDigitsFor(0), EVideoFailedToCreateStream);
    EXPECT_THROW(FrameIndexDigitsFor(-3), EVideoFailedToCreateStream);
}

// The program's production settings, restored after each test.
class ProductionSettingsTest : public ::testing::Test {
protected:
    // As a member it is built before the test's body runs, so it holds the values from before the
    // test changes them.
    testing::TProductionSettingsGuard Guard;
};

TEST_F(ProductionSettingsTest, StoredValuesOutOfRangeComeBackAsTheDefaults)
{
    ProductionTag = 7;
    // A bad entry is replaced by the default for its own place in the list: width 1000 becomes 960
    // and height 800 becomes 768, while 1024 at index 1 stays.
    ProducerResolutions.Widths = {1000, 1024, 1280};
    ProducerResolutions.Heights = {800, 768, 720};
    ProductionTypicalWidth = 1000;
    ProductionTypicalHeight = 600;
    ProductionTypicalRate = 26;
    ProductionCustomWidth = 100;
    ProductionCustomHeight = 700;
    ProductionCustomRate = 61;
    // One past the 10 that the next test stores and gets back.
    ProductionQuality = 11;
    const TProductionSettings s = LoadProductionSettings();
    EXPECT_EQ(s.Tag, pcNative);
    EXPECT_EQ(s.DefaultWidths[0], 960);
    EXPECT_EQ(s.DefaultHeights[0], 768);
    EXPECT_EQ(s.DefaultWidths[1], 1024);
    EXPECT_EQ(s.State.TypicalWidth, 1280);
    EXPECT_EQ(s.State.TypicalHeight, 720);
    EXPECT_EQ(s.State.TypicalRate, 25);
    EXPECT_EQ(s.State.CustomWidth, 1280);
    EXPECT_EQ(s.State.CustomHeight, 720);
    EXPECT_EQ(s.State.CustomRate, 25);
    EXPECT_EQ(s.State.Quality, 2);
}

TEST_F(ProductionSettingsTest, ValidValuesAndTheChoiceSurviveAStoreAndALoad)
{
    TProductionSettings s;
    s.Tag = pcCustom;
    s.DefaultWidths = {1280, 800, 768};
    s.DefaultHeights = {1024, 600, 432};
    s.State.TypicalWidth = 800;
    s.State.TypicalHeight = 600;
    s.State.TypicalRate = 60;
    s.State.CustomWidth = 2048;
    s.State.CustomHeight = 128;
    s.State.CustomRate = 10;
    s.State.Quality = 10;
    StoreProductionSettings(s);
    TProductionSettings back = LoadProductionSettings();
    EXPECT_EQ(back.Tag, pcCustom);
    EXPECT_EQ(back.DefaultWidths, s.DefaultWidths);
    EXPECT_EQ(back.DefaultHeights, s.DefaultHeights);
    EXPECT_EQ(back.State.TypicalWidth, 800);
    EXPECT_EQ(back.State.TypicalRate, 60);
    EXPECT_EQ(back.State.CustomWidth, 2048);
    EXPECT_EQ(back.State.CustomHeight, 128);
    EXPECT_EQ(back.State.Quality, 10);
    // The last three arguments are the source's own width, height and rate. The custom and typical
    // choices take their values from the state instead, so 64, 48 and 25 do not show up in the
    // results.
    ApplyProductionChoice(back.State, back.Tag, 64, 48, 25);
    EXPECT_EQ(back.State.Width, 2048);
    ApplyProductionChoice(back.State, pcTypical, 64, 48, 25);
    EXPECT_EQ(back.State.Height, 600);
    EXPECT_EQ(back.State.Rate, 60);
    // The native choice passes the source's values on even when they are 0, replacing what the
    // typical choice had left in Width and Rate.
    ApplyProductionChoice(back.State, pcNative, 0, 0, 0);
    EXPECT_EQ(back.State.Width, 0);
    EXPECT_EQ(back.State.Rate, 0);
}

using testing::RunCommand;

class FrameProduction : public ::testing::Test {
protected:
    fs::path Root = fs::temp_directory_path() /
                    ("video_production_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(Root); }
    void TearDown() override { fs::remove_all(Root); }

    // Red tells the frames apart, green the columns and blue the rows. At 64 x 48 the largest
    // values are 63 * 4 = 252 and 47 * 5 = 235, so neither wraps and a shifted or flipped picture
    // is noticed. Red goes up by 20 a frame, reaching 180 in the tenth.
    static void Paint(vcTSurface& S, uint32_t Frame)
    {
        for (int32_t y = 0; y < S.Height; ++y)
            for (int32_t x = 0; x < S.Width; ++x)
                reinterpret_cast<uint32_t*>(S.GetScanlineOffset(y))[x] =
                    0xFF000000u | (Frame * 20 % 256) << 16 | uint32_t(x * 4 % 256) << 8 | uint32_t(y * 5 % 256);
    }
    // A frame video of 64 x 48 at 25 fps.
    fs::path Record(const std::string& Name, bool Folder, int32_t Frames)
    {
        const fs::path target = Root / Name;
        vcTVideoRecorderFrames r(target.string(), 64, 48, 25);
        r.SeparateFiles = Folder;
        r.FrameFormat = 1;
        // Ten frames give one digit, so the frames of a folder are numbered 0 to 9.
        r.FrameIndexDigits = FrameIndexDigitsFor(Frames);
        r.RecordingBegin();
        // 32 bits a pixel, because Paint writes whole 32-bit values. One surface serves all
        // frames: Paint sets all its pixels again, so nothing AppendFrame may have done to the
        // last picture carries over.
        vcTSurface s(64, 48, 32, true);
        for (int32_t i = 0; i < Frames; ++i) {
            Paint(s, uint32_t(i));
            r.AppendFrame(s);
        }
        r.RecordingEnd();
        return target;
    }
};

TEST_F(FrameProduction, AFrameVideoEncodesAtASmallerSizeAndLowerRateThatFfprobeSees)
{
    const fs::path source = Record("frames", true, 10);
    vcTVideoPlayerFrames player(source.string());
    player.Open();
    const fs::path avi = Root / "out.avi";
    vcTVideoRecorderAVI recorder(avi.string(), 32, 24, 10);
    recorder.FCCHandler = MakeFourCC("MJPG");
    std::vector<int32_t> shown;
    TProductionProgress progress;
    // Position is the index of the source frame, not of the output frame, and the picture has
    // already been scaled to the recorder's size.
    progress.OnFrame = [&](int32_t Position, const vcTSurface& Frame) {
        shown.push_back(Position);
        EXPECT_EQ(Frame.Width, 32);
    };
    // EncodeFrames begins and ends the recording itself, so the test calls neither RecordingBegin
    // nor RecordingEnd.
    EXPECT_TRUE(EncodeFrames(player, recorder, progress));
    // i * 25 / 10 gives 0, 2.5, 5 and 7.5, cut to whole numbers; the next, 10, is past the last
    // source frame 9. Hence the four frames that ffprobe must count.
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 2, 5, 7}));
    // The checks above have already run, so a machine without ffprobe still tests the encoding and
    // skips only the look into the file.
    if (std::system("ffprobe -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffprobe is not installed";
    // With -count_frames ffprobe reads the stream through and reports the frames it got as
    // nb_read_frames. The output format gives plain key=value lines, which the searches below rely
    // on.
    const std::string out = RunCommand(
        "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
        "stream=codec_name,width,height,r_frame_rate,nb_read_frames -of default=nw=1 '" +
        avi.string() + "'");
    EXPECT_NE(out.find("codec_name=mjpeg"), std::string::npos) << out;
    EXPECT_NE(out.find("width=32"), std::string::npos) << out;
    EXPECT_NE(out.find("height=24"), std::string::npos) << out;
    EXPECT_NE(out.find("r_frame_rate=10/1"), std::string::npos) << out;
    EXPECT_NE(out.find("nb_read_frames=4"), std::string::npos) << out;
}

TEST_F(FrameProduction, AnAbortedEncodingStopsAtTheFrameAndEndsTheFile)
{
    const fs::path source = Record("one.avf", false, 10);
    vcTVideoPlayerFrames player(source.string());
    player.Open();
    vcTVideoRecorderAVI recorder((Root / "cut.avi").string(), 64, 48, 25);
    recorder.FCCHandler = 0;
    int frames = 0;
    TProductionProgress progress;
    progress.OnFrame = [&](int32_t, const vcTSurface&) { ++frames; };
    // Asks for the stop once three frames have been shown. Those three must all be in the file,
    // and no fourth.
    progress.QueryAbort = [&] { return frames == 3; };
    EXPECT_FALSE(EncodeFrames(player, recorder, progress));
    vcTVideoPlayerAVI back((Root / "cut.avi").string());
    // The player can open the file and read its count only if the aborted encoding still finished
    // it.
    back.Open();
    EXPECT_EQ(back.FrameCount, 3);
}

TEST_F(FrameProduction, ASingleFileBecomesAFrameFolderAndBackFrameForFrame)
{
    const fs::path source = Record("walk.avf", false, 10);
    vcTVideoPlayerFrames player(source.string());
    player.Open();
    const fs::path folder = Root / "walk";
    // An empty progress has no callbacks, so nothing is shown and nothing asks for a stop.
    EXPECT_TRUE(ConvertFrames(player, folder.string(), true, {}));
    std::ifstream header(folder / "Header.txt");
    // The header is text in this order. Starting from 0 makes a missing or short header fail the
    // checks instead of leaving chance values.
    int32_t w = 0, h = 0, rate = 0, count = 0;
    header >> w >> h >> rate >> count;
    EXPECT_EQ(count, 10);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(rate, 25);
    vcTVideoPlayerFrames folderPlayer(folder.string());
    folderPlayer.Open();
    const fs::path file = Root / "again.avf";
    EXPECT_TRUE(ConvertFrames(folderPlayer, file.string(), false, {}));
    vcTVideoPlayerFrames again(file.string());
    again.Open();
    // An assertion that ends the test, since the loop below asks for ten frames.
    ASSERT_EQ(again.FrameCount, 10);
    vcTSurface expected(64, 48, 32, true);
    for (int32_t i = 0; i < 10; ++i) {
        Paint(expected, uint32_t(i));
        const vcTSurface* f = again.GetSurfaceFromIndex(i);
        ASSERT_NE(f, nullptr);
        // Rows are fetched by number through GetScanlineOffset, so the order in which each surface
        // keeps them in memory does not matter. 64 * 4 bytes is one row of 32-bit pixels, alpha
        // included.
        for (int32_t y = 0; y < 48; ++y)
            ASSERT_EQ(std::memcmp(f->GetScanlineOffset(y), expected.GetScanlineOffset(y), 64 * 4), 0) << i;
    }
}

TEST_F(FrameProduction, AFailedConversionRemovesOnlyItsOwnFramesAndReportsTheError)
{
    const fs::path source = Record("walk.avf", false, 10);
    vcTVideoPlayerFrames player(source.string());
    player.Open();
    // The user's folder with a file of their own; the 4th frame cannot be
    // written because a folder stands in its place.
    const fs::path folder = Root / "mine";
    // Ten frames get one digit, so the fourth is Frame3.bmp, and a file cannot be created where a
    // folder has that name.
    fs::create_directories(folder / "Frame3.bmp");
    std::ofstream(folder / "notes.txt") << "keep";
    EXPECT_THROW(ConvertFrames(player, folder.string(), true, {}), EVideoException);
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    // Frames 0 to 2 come before the one that fails, so the conversion has to take them back along
    // with its header.
    EXPECT_FALSE(fs::exists(folder / "Frame0.bmp"));
    EXPECT_FALSE(fs::exists(folder / "Header.txt"));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(FrameRecorder, EndingASingleFileThatNeverBeganIsAVideoErrorNotACrash)
{
    // RecordingBegin is left out on purpose, so RecordingEnd finds no file begun and must answer
    // with an exception that callers can catch.
    vcTVideoRecorderFrames r((std::filesystem::temp_directory_path() / "never_begun.avf").string(), 8, 8, 25);
    r.FrameFormat = 3;
    EXPECT_THROW(r.RecordingEnd(), EVideoFailedToCreateFile);
}

}  // namespace
}  // namespace vialtro
