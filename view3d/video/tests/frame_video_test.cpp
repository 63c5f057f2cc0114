/*
 * Records videos as numbered image files in a folder or as one file with a trailer, and reads them
 * back through the matching player. Paint derives a frame's pixels from its number, so a test can
 * tell which frame it was given by painting the same number again. Several tests compare or patch
 * the written bytes directly, which fixes the header and trailer layout as a file format. The
 * others cover damaged input, undoing a recording, and the row order of the surfaces.
 */
#include "view3d/video/frame_video.h"

#include "engine/surface.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vialtro {
namespace {

namespace fs = std::filesystem;
using polyra::vcTSurface;

// Binary mode keeps line ends and zero bytes as they are in the file.
std::string ReadAll(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void Paint(vcTSurface& s, uint32_t seed)
{
    // Seed 1 at x 1, y 0 gives 40503 + 977 = 41480, so 0xFF00A208. The arithmetic is unsigned and
    // may wrap, and the mask keeps it out of the alpha byte.
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) {
            const uint32_t v = 0xFF000000u | ((seed * 40503u + uint32_t(x) * 977u + uint32_t(y) * 131u) & 0xFFFFFFu);
            std::memcpy(s.GetPixelOffset(x, y), &v, 4);
        }
}

// Alpha is dropped so that a comparison does not depend on whether a file format stores it.
uint32_t Rgb(const vcTSurface& s, int32_t x, int32_t y)
{
    uint32_t v;
    std::memcpy(&v, s.GetPixelOffset(x, y), 4);
    return v & 0xFFFFFFu;
}

class FrameVideo : public ::testing::Test {
protected:
    fs::path Root = fs::path(::testing::TempDir()) /
                    ("frame_video_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(Root); }
    void TearDown() override { fs::remove_all(Root); }

    // Records frames painted with the seeds 0, 1, 2 and so on, so a frame's index is also its seed
    // when it is read back.
    void Record(const fs::path& target, bool separate, int32_t frames, int32_t format, int32_t w = 8, int32_t h = 6)
    {
        vcTVideoRecorderFrames r(target.string(), w, h, 25);
        r.SeparateFiles = separate;
        r.FrameFormat = format;
        r.FrameJPEGQuality = 90;
        r.FrameIndexDigits = 3;
        r.RecordingBegin();
        vcTSurface s(w, h, 32, true);
        for (int32_t i = 0; i < frames; ++i) {
            Paint(s, uint32_t(i));
            r.AppendFrame(s);
        }
        r.RecordingEnd();
        // The recorder is gone when this method returns, so its final size is kept for the tests
        // to compare.
        LastSize = r.FileSize;
    }
    int64_t LastSize = 0;
};

TEST(FrameVideoNames, FrameNumbersArePaddedToTheDigitsAndLongerOnesWrittenInFull)
{
    // The arguments after the folder are the frame number, the digits and the format, where 1 is
    // raw, 2 is tga, 3 is bmp and 4 is jpg. The digits are a minimum: 1000 with three digits keeps
    // all four.
    EXPECT_EQ(FrameFilePath("v", 0, 3, 3), fs::path("v") / "Frame000.bmp");
    EXPECT_EQ(FrameFilePath("v", 999, 3, 3), fs::path("v") / "Frame999.bmp");
    EXPECT_EQ(FrameFilePath("v", 1000, 3, 4), fs::path("v") / "Frame1000.jpg");
    EXPECT_EQ(FrameFilePath("v", 10, 0, 1), fs::path("v") / "Frame10.raw");
    // A negative number of digits means no padding, just like 0.
    EXPECT_EQ(FrameFilePath("v", 1, -2, 2), fs::path("v") / "Frame1.tga");
    // An unknown format gives an empty path and not a name without an extension.
    EXPECT_TRUE(FrameFilePath("v", 1, 3, 5).empty());
}

TEST_F(FrameVideo, HeaderHoldsTheQualityLineOnlyForJpegAndEndsWithTheFrameBytes)
{
    Record(Root / "bmp", true, 2, 3);
    const int64_t bytes = fs::file_size(Root / "bmp" / "Frame000.bmp") + fs::file_size(Root / "bmp" / "Frame001.bmp");
    // The lines are width, height, rate, frame count, index digits, format and the total size of
    // the frames. LastSize equals that total, so the header itself is not counted.
    EXPECT_EQ(ReadAll(Root / "bmp" / "Header.txt"), "8\r\n6\r\n25\r\n2\r\n3\r\n3\r\n" + std::to_string(bytes) + "\r\n");
    EXPECT_EQ(LastSize, bytes);
    Record(Root / "jpg", true, 0, 4);
    // With JPEG the quality, 90, comes between the format and the size, which is 0 here as no
    // frame was written.
    EXPECT_EQ(ReadAll(Root / "jpg" / "Header.txt"), "8\r\n6\r\n25\r\n0\r\n3\r\n4\r\n90\r\n0\r\n");
}

TEST_F(FrameVideo, AnEmptySingleFileIsItsTrailerOffsetAndTrailer)
{
    Record(Root / "e.avf", false, 0, 3);
    // The first eight bytes hold the trailer's offset, low byte first; with no frames the trailer
    // follows at once, at 8. It begins with width 8, height 6, rate 25, frame count 0 and format 3
    // as 32-bit values. The explicit length of 32 is needed because the text contains zero bytes.
    const std::string expected("\x08\0\0\0\0\0\0\0"
                               "\x08\0\0\0\x06\0\0\0\x19\0\0\0\0\0\0\0\x03\0\0\0\0\0\0\0",
                               32);
    EXPECT_EQ(ReadAll(Root / "e.avf"), expected);
    EXPECT_EQ(LastSize, 32);
    Record(Root / "j.avf", false, 0, 4);
    // JPEG makes the trailer four bytes longer, 36 instead of 32.
    EXPECT_EQ(fs::file_size(Root / "j.avf"), 36u);
}

TEST_F(FrameVideo, FramesReadBackExactlyFromFolderAndSingleFile)
{
    for (bool separate : {true, false}) {
        // JPEG, format 4, is left out because it is lossy and the pixels must match exactly.
        for (int32_t format : {1, 2, 3}) {
            const fs::path target = Root / ("v" + std::to_string(format) + (separate ? "" : ".avf"));
            Record(target, separate, 3, format);
            vcTVideoPlayerFrames p(target.string());
            // Set before Open, which needs to know whether the path is a folder or a file.
            p.SeparateFiles = separate;
            p.Open();
            ASSERT_EQ(p.FrameCount, 3);
            ASSERT_EQ(p.Width, 8);
            EXPECT_EQ(p.FrameFormat, format);
            vcTSurface expected(8, 6, 32, true);
            // Out of order, so a player that only stepped forwards would fail.
            for (int32_t i : {2, 0, 1}) {
                Paint(expected, uint32_t(i));
                vcTSurface* s = p.GetSurfaceFromIndex(i);
                ASSERT_NE(s, nullptr);
                for (auto [x, y] : {std::pair{0, 0}, {7, 5}, {3, 2}})
                    EXPECT_EQ(Rgb(*s, x, y), Rgb(expected, x, y)) << format << separate << i;
            }
            p.Close();
        }
    }
}

TEST_F(FrameVideo, TimeMapsToFramesAndTheEndGivesNone)
{
    // 250 frames at 25 a second, written as raw frames of 2 x 2 pixels.
    Record(Root / "t.avf", false, 250, 1, 2, 2);
    vcTVideoPlayerFrames p((Root / "t.avf").string());
    p.Open();
    ASSERT_EQ(p.FrameCount, 250);
    vcTSurface expected(2, 2, 32, true);
    // At 25 frames a second each frame lasts 40 ms. 39 ms is still frame 0, 40 ms is frame 1, and
    // 9999 ms is the last frame, 249.
    for (auto [time, frame] : {std::pair{9999, 249}, {39, 0}, {40, 1}}) {
        Paint(expected, uint32_t(frame));
        vcTSurface* s = p.GetSurfaceFromTime(time);
        ASSERT_NE(s, nullptr) << time;
        EXPECT_EQ(Rgb(*s, 1, 1), Rgb(expected, 1, 1)) << time;
    }
    // 250 frames end at exactly 10000 ms, which already belongs to no frame.
    EXPECT_EQ(p.GetSurfaceFromTime(10000), nullptr);
    EXPECT_EQ(p.GetPointerFromTime(10000), nullptr);
}

TEST_F(FrameVideo, DamagedHeadersAndTrailersFailToOpen)
{
    Record(Root / "f", true, 1, 3);
    const std::string good = ReadAll(Root / "f" / "Header.txt");
    // In the first case the search starts before the final line end and so finds the one before
    // it. Cutting just after that drops the last line whole and leaves the others intact.
    const std::string cases[] = {
        good.substr(0, good.rfind("\r\n", good.size() - 3) + 2),  // the last line missing
        "8\r\n6\r\n0\r\n1\r\n3\r\n3\r\n10\r\n",                  // rate 0
        "8\r\nsix\r\n25\r\n1\r\n3\r\n3\r\n10\r\n",                // not a number
        "99999\r\n6\r\n25\r\n1\r\n3\r\n3\r\n10\r\n",              // too wide
        "8\r\n6\r\n25\r\n1\r\n3\r\n3\r\n10\r\n5\r\n",             // a line too many
        "",
    };
    // Only the header is replaced each time; the frame file stays good, so the failure comes from
    // the header alone.
    for (const std::string& header : cases) {
        std::ofstream(Root / "f" / "Header.txt", std::ios::binary | std::ios::trunc) << header;
        vcTVideoPlayerFrames p((Root / "f").string());
        p.SeparateFiles = true;
        EXPECT_THROW(p.Open(), EVideoFailedToOpenFile) << header;
    }

    Record(Root / "s.avf", false, 2, 3);
    const std::string file = ReadAll(Root / "s.avf");
    std::string huge = file;
    const int32_t count = 1 << 28;
    // The file ends with the 24-byte trailer and 16 more bytes, eight for each of the two frames.
    // Stepping 12 bytes into the trailer passes width, height and rate and reaches the frame
    // count.
    std::memcpy(huge.data() + (file.size() - 16 - 24 + 12), &count, 4);
    // The three damaged files have a cut end, a length of only 20 bytes, and a count of 2^28
    // frames that the file is far too small to hold.
    for (const std::string& bytes : {file.substr(0, file.size() - 3), file.substr(0, 20), huge}) {
        std::ofstream(Root / "bad.avf", std::ios::binary | std::ios::trunc) << bytes;
        vcTVideoPlayerFrames p((Root / "bad.avf").string());
        EXPECT_THROW(p.Open(), EVideoFailedToOpenFile) << bytes.size();
    }
    vcTVideoPlayerFrames missing((Root / "none.avf").string());
    EXPECT_THROW(missing.Open(), EVideoFailedToOpenFile);
}

TEST_F(FrameVideo, AFrameOfAnotherSizeFailsToBeGot)
{
    Record(Root / "f", true, 2, 3);
    vcTSurface other(5, 5, 32, true);
    // Puts a valid bitmap of 5 x 5 in the place of a frame the header says is 8 x 6.
    other.SaveToFileBitmap((Root / "f" / "Frame001.bmp").string());
    vcTVideoPlayerFrames p((Root / "f").string());
    p.SeparateFiles = true;
    // Open accepts the folder because frames are looked at only when asked for.
    p.Open();
    EXPECT_NO_THROW(p.GetSurfaceFromIndex(0));
    EXPECT_THROW(p.GetSurfaceFromIndex(1), EVideoFailedToGetFrame);
    fs::remove(Root / "f" / "Frame000.bmp");
    // Frame 0 was read without trouble above, but asking again after its file is gone must fail
    // and not give an old picture.
    EXPECT_THROW(p.GetSurfaceFromIndex(0), EVideoFailedToGetFrame);
}

TEST_F(FrameVideo, AnAbandonedRecordingIntoTheUsersFolderRemovesOnlyItsOwnFiles)
{
    const fs::path chosen = Root / "chosen";
    fs::create_directory(chosen);
    std::ofstream(chosen / "notes.txt") << "mine";
    std::ofstream(chosen / "Frame000.bmp") << "old";  // overwritten, so not the recorder's to delete
    vcTVideoRecorderFrames r(chosen.string(), 4, 4, 25);
    r.SeparateFiles = true;
    r.FrameFormat = 3;
    r.FrameIndexDigits = 3;
    r.RecordingBegin();
    vcTSurface s(4, 4, 32, true);
    for (int i = 0; i < 3; ++i)
        r.AppendFrame(s);
    // RecordingEnd has not been called, as when a recording is broken off. Undo deletes the frames
    // the recorder created and leaves what was in the folder before, even the frame it wrote over.
    r.Written().Undo();
    EXPECT_TRUE(fs::exists(chosen / "notes.txt"));
    EXPECT_TRUE(fs::exists(chosen / "Frame000.bmp"));
    EXPECT_FALSE(fs::exists(chosen / "Frame001.bmp"));
    EXPECT_FALSE(fs::exists(chosen / "Frame002.bmp"));

    // This time the recorder makes the folder itself, so Undo after a finished recording removes
    // the folder too.
    vcTVideoRecorderFrames n((Root / "made").string(), 4, 4, 25);
    n.SeparateFiles = true;
    n.FrameFormat = 3;
    n.RecordingBegin();
    n.AppendFrame(s);
    n.RecordingEnd();
    n.Written().Undo();
    EXPECT_FALSE(fs::exists(Root / "made"));
}

TEST_F(FrameVideo, RecorderFailuresAreVideoErrorsNamingThePath)
{
    std::ofstream(Root / "plain") << "x";
    // The parent is an ordinary file, so the folder cannot be created whatever rights the user
    // has.
    const fs::path bad = Root / "plain" / "sub";
    vcTVideoRecorderFrames r(bad.string(), 4, 4, 25);
    r.SeparateFiles = true;
    try {
        r.RecordingBegin();
        FAIL();
    } catch (const EVideoFailedToCreateFile& e) {
        // The message has to contain the path, so that the user can see which target failed.
        EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos);
    }
    // Here the target is a file below the same ordinary file. The constructor accepts it and the
    // failure comes at RecordingBegin.
    vcTVideoRecorderFrames f((Root / "plain" / "x.avf").string(), 4, 4, 25);
    EXPECT_THROW(f.RecordingBegin(), EVideoFailedToCreateFile);
}

TEST_F(FrameVideo, TopDownInputIsFlippedForWritingAndBackWhenPreserved)
{
    for (bool preserve : {false, true}) {
        const fs::path target = Root / (preserve ? "p" : "n");
        vcTVideoRecorderFrames r(target.string(), 2, 2, 25);
        r.SeparateFiles = true;
        r.FrameFormat = 3;
        r.InputTopDown = true;
        r.InputPreserve = preserve;
        r.RecordingBegin();
        vcTSurface s(2, 2, 32, true);
        // Only the first pixel of the top row is set, to blue, so its row afterwards shows whether
        // the surface was flipped.
        const uint32_t top = 0xFF0000FFu;
        std::memcpy(s.GetPixelOffset(0, 0), &top, 4);
        r.AppendFrame(s);
        r.RecordingEnd();
        // The recorder flips the caller's surface in place. Without InputPreserve the blue pixel
        // is left in row 1; with it the surface is flipped back and the pixel is in row 0 again.
        EXPECT_EQ(Rgb(s, 0, preserve ? 0 : 1), 0x0000FFu);
        vcTVideoPlayerFrames p(target.string());
        p.SeparateFiles = true;
        p.Open();
        // The player gives rows bottom first, so the top-left pixel is found in row 1 in both
        // rounds: InputPreserve affects the caller's surface and not the recording.
        EXPECT_EQ(Rgb(*p.GetSurfaceFromIndex(0), 0, 1), 0x0000FFu);
    }
}

}  // namespace
}  // namespace vialtro
