/*
 * Records short AVI clips from painted surfaces, then checks them from outside with ffprobe and
 * from inside with the video player. Most clips come from the fixture's Record, which paints frame
 * i with Paint and appends it; MaxError later repaints the same frame number, so no reference
 * images are stored. The codec tests run against whatever encoders the machine offers, so they
 * look up x264 and x265 first and expect either a working result or the matching error. The rest
 * covers refused files, the text form of the compression options, and time and index limits.
 */
#include "view3d/video/avi_video.h"

#include "core/message_box.h"
#include "engine/surface.h"
#include "view3d/video/video_state.h"

#include "view3d/video/tests/run_command.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace vialtro {
namespace {

namespace fs = std::filesystem;
using polyra::vcTSurface;

// A moving pattern of smooth gradients, so that lossy codecs keep it close.
void Paint(vcTSurface& s, int32_t frame)
{
    // On a 64 x 48 surface over 25 frames no channel wraps: blue peaks at 63 * 3 + 24 = 213, green
    // at 47 * 5 = 235 and red at 128 + 24 = 152. A wrap from 255 to 0 would put a hard edge into
    // the picture, which lossy codecs blur beyond the tolerance used below.
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) {
            const uint32_t b = uint32_t(x * 3 + frame) & 255, g = uint32_t(y * 5) & 255, r = uint32_t(128 + frame);
            const uint32_t v = 0xFF000000u | (r << 16) | (g << 8) | b;
            std::memcpy(s.GetPixelOffset(x, y), &v, 4);
        }
}

using testing::RunCommand;

class AviVideo : public ::testing::Test {
protected:
    // The test name and the process id keep test programs running side by side out of each other's
    // folders, since TearDown deletes the whole tree.
    fs::path Root = fs::path(::testing::TempDir()) /
                    ("avi_video_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(Root); }
    void TearDown() override { fs::remove_all(Root); }

    // Writes a finished clip and returns its path. The codec and quality are set before
    // RecordingBegin, and the size is compared only after RecordingEnd, when the recorder's
    // FileSize must equal what is on disk. Zero frames is a valid request and still has to leave a
    // file.
    fs::path Record(const char* name, uint32_t fcc, int32_t frames = 25)
    {
        const fs::path file = Root / name;
        vcTVideoRecorderAVI r(file.string(), 64, 48, 25);
        r.FCCHandler = fcc;
        r.Quality = 10;
        r.InputPreserve = true;
        r.RecordingBegin();
        vcTSurface s(64, 48, 32, true);
        for (int32_t i = 0; i < frames; ++i) {
            Paint(s, i);
            r.AppendFrame(s);
        }
        r.RecordingEnd();
        EXPECT_EQ(r.FileSize, static_cast<int64_t>(fs::file_size(file)));
        return file;
    }
};

TEST(AviCodecs, CodesCompareWithoutCaseAndTheEncodersCarryTheirRiffTags)
{
    // The second pair differs in its last letter only, so a comparison that ignored more than case
    // would be caught.
    EXPECT_TRUE(SameFCCHandler(MakeFourCC("xvid"), MakeFourCC("XVID")));
    EXPECT_FALSE(SameFCCHandler(MakeFourCC("xvid"), MakeFourCC("XVIX")));
    const auto codecs = GetSupportedVideoCodecs(true);
    vcTVideoCodec c;
    // The lookup uses lower case on purpose, and is an ASSERT because c holds nothing worth
    // checking if it fails.
    ASSERT_TRUE(GetCodecByFCCHandler(codecs, MakeFourCC("mjpg"), c));
    EXPECT_EQ(c.Name, "mjpeg");
    EXPECT_EQ(c.FCCType, MakeFourCC("vidc"));
}

TEST_F(AviVideo, CompressionFinalizeRightAfterInitializeLooksForX265)
{
    vcTVideoRecorderAVI r((Root / "a.avi").string(), 64, 48, 25);
    // Initialize puts X265 into FCCHandler whether or not an encoder for it exists; the search
    // happens in CompressionFinalize. Erasing the entry from the recorder's own Codecs list
    // therefore gives the same failure on machines with and without x265.
    r.CompressionInitialize();
    EXPECT_EQ(r.FCCHandler, MakeFourCC("X265"));
    r.Codecs.erase(std::remove_if(r.Codecs.begin(), r.Codecs.end(),
                                  [](const vcTVideoCodec& c) { return SameFCCHandler(c.FCCHandler, MakeFourCC("X265")); }),
                   r.Codecs.end());
    EXPECT_THROW(r.CompressionFinalize(), EVideoFailedToFindCodec);
    // The same recorder can be finalized again after a failure once its code names a codec still
    // in the list, here in lower case.
    r.FCCHandler = MakeFourCC("fmp4");
    EXPECT_NO_THROW(r.CompressionFinalize());
}

TEST_F(AviVideo, FfprobeSeesTheCodecSizeRateAndEveryFrame)
{
    if (std::system("ffprobe -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffprobe is not installed";
    struct Case {
        const char* file;
        uint32_t fcc;
        const char* codec;
        const char* tag;
    };
    // A code of 0 means uncompressed frames. ffprobe prints unprintable tag bytes as numbers in
    // brackets, so four zero bytes appear as [0][0][0][0].
    for (const Case& c : {Case{"m4.avi", MakeFourCC("FMP4"), "mpeg4", "FMP4"},
                          Case{"mj.avi", MakeFourCC("MJPG"), "mjpeg", "MJPG"},
                          Case{"raw.avi", 0, "rawvideo", "[0][0][0][0]"}}) {
        const fs::path file = Record(c.file, c.fcc);
        const std::string out =
            RunCommand("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                "stream=codec_name,codec_tag_string,width,height,r_frame_rate,nb_read_frames -of default=nw=1 '" +
                file.string() + "'");
        EXPECT_NE(out.find(std::string("codec_name=") + c.codec), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("codec_tag_string=") + c.tag), std::string::npos) << out;
        EXPECT_NE(out.find("width=64"), std::string::npos) << out;
        EXPECT_NE(out.find("height=48"), std::string::npos) << out;
        EXPECT_NE(out.find("r_frame_rate=25/1"), std::string::npos) << out;
        // -count_frames makes ffprobe decode the stream, so this counts frames that can really be
        // read and not just the number in the header.
        EXPECT_NE(out.find("nb_read_frames=25"), std::string::npos) << out;
    }
}

// Goes by the encoder's name in the list of supported codecs, because the same FourCC lookup is
// what the test below is checking.
bool HaveX265()
{
    for (const vcTVideoCodec& c : GetSupportedVideoCodecs(true))
        if (c.Name == "libx265")
            return true;
    return false;
}

TEST_F(AviVideo, TheDefaultCodeX265RecordsHevcThatFfprobeReadsInsteadOfFindingNoCodec)
{
    // The codes other writers use for HEVC record the same, in either case.
    for (const char* code : {"X265", "hevc", "H265"}) {
        SCOPED_TRACE(code);
        const fs::path file = Root / (std::string(code) + ".avi");
        vcTVideoRecorderAVI r(file.string(), 64, 48, 25);
        r.CompressionInitialize();
        // The default is checked first and then replaced by the code of this round, so the
        // assignment has to follow CompressionInitialize.
        ASSERT_EQ(r.FCCHandler, MakeFourCC("X265"));
        char fourcc[5] = {code[0], code[1], code[2], code[3], 0};
        r.FCCHandler = MakeFourCC(fourcc);
        if (!HaveX265()) {
            // Without x265 the codec is missing, and says so.
            try {
                r.CompressionFinalize();
                ADD_FAILURE() << "HEVC without x265";
            } catch (const EVideoFailedToFindCodec& e) {
                EXPECT_STREQ(e.what(), "Could not find codec");
            }
            // RecordingBegin must refuse as well, so a caller who ignores the failed
            // CompressionFinalize still cannot start a recording.
            EXPECT_THROW(r.RecordingBegin(), EVideoFailedToFindCodec);
            continue;
        }
        ASSERT_NO_THROW(r.CompressionFinalize());
        EXPECT_EQ(r.Codec.Name, "libx265");
        r.RecordingBegin();
        vcTSurface s(64, 48, 32, true);
        for (int32_t i = 0; i < 3; ++i) {
            Paint(s, i);
            r.AppendFrame(s);
        }
        r.RecordingEnd();
        // A missing ffprobe leaves out only this block; the player check below still runs.
        if (std::system("ffprobe -version > /dev/null 2>&1") == 0) {
            const std::string out =
                RunCommand("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                           "stream=codec_name,codec_tag_string,width,height,nb_read_frames -of default=nw=1 '" +
                           file.string() + "'");
            EXPECT_NE(out.find("codec_name=hevc"), std::string::npos) << out;
            // The tag in the file is HEVC for all three requested codes, so the request decides
            // the encoder and not the tag written.
            EXPECT_NE(out.find("codec_tag_string=HEVC"), std::string::npos) << out;
            EXPECT_NE(out.find("width=64"), std::string::npos) << out;
            EXPECT_NE(out.find("nb_read_frames=3"), std::string::npos) << out;
        }
        // The program's own player reads the video back.
        vcTVideoPlayerAVI p(file.string());
        EXPECT_EQ(p.FrameCount, 3);
        p.Open();
        EXPECT_NE(p.GetSurfaceFromIndex(2), nullptr);
        // The recorder names the encoder, libx265, while the player names the format it decodes,
        // hevc.
        EXPECT_EQ(p.Codec.Name, "hevc");
        p.Close();
    }
    // The skip comes after the loop so that the missing-codec errors are still checked on machines
    // without x265.
    if (!HaveX265())
        GTEST_SKIP() << "no x265 encoder";
}

// The largest difference of a channel between the decoded frame, bottom row
// first, and the frame painted.
int MaxError(const vcTSurface& got, int32_t frame)
{
    vcTSurface want(64, 48, 32, true);
    Paint(want, frame);
    int worst = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            // Row 0 of the painted frame is compared with row 47 of the decoded one. Only the
            // first three bytes, blue, green and red, count; alpha is left out.
            const uint8_t* a = got.GetPixelOffset(x, 47 - y);
            const uint8_t* b = want.GetPixelOffset(x, y);
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
        }
    return worst;
}

TEST_F(AviVideo, FramesReadBackExactlyUncompressedAndCloselyFromLossyCodecs)
{
    struct Case {
        const char* file;
        uint32_t fcc;
        int tolerance;
    };
    // Uncompressed frames must match to the bit, while the lossy codecs may miss by up to 24 of
    // 255 in a channel.
    for (const Case& c : {Case{"raw.avi", 0, 0}, Case{"m4.avi", MakeFourCC("FMP4"), 24},
                          Case{"mj.avi", MakeFourCC("MJPG"), 24}}) {
        Record(c.file, c.fcc);
        vcTVideoPlayerAVI p((Root / c.file).string());
        // Size, rate and frame count are known from construction on, before Open is called.
        EXPECT_EQ(p.Width, 64);
        EXPECT_EQ(p.Height, 48);
        EXPECT_EQ(p.Rate, 25);
        ASSERT_EQ(p.FrameCount, 25);
        p.Open();
        for (int32_t i : {0, 1, 12, 24, 3}) {  // backwards too
            vcTSurface* s = p.GetSurfaceFromIndex(i);
            ASSERT_NE(s, nullptr);
            EXPECT_LE(MaxError(*s, i), c.tolerance) << c.file << " frame " << i;
        }
        // One past the last index gives null and not an exception.
        EXPECT_EQ(p.GetSurfaceFromIndex(p.IndexStart + p.IndexLength), nullptr);
        // 25 frames at 25 a second last 1000 ms. 999 ms falls in frame 24, the last one, and 1000
        // ms is already past the end.
        EXPECT_NE(p.GetSurfaceFromTime(999), nullptr);
        EXPECT_EQ(p.GetSurfaceFromTime(1000), nullptr);
        p.Close();
    }
}

TEST_F(AviVideo, AnEmptyRecordingAndBadFilesGiveVideoErrors)
{
    Record("empty.avi", MakeFourCC("MJPG"), 0);
    EXPECT_TRUE(fs::exists(Root / "empty.avi"));
    EXPECT_THROW(vcTVideoPlayerAVI((Root / "none.avi").string()), EVideoFailedToOpenFile);
    std::FILE* f = std::fopen((Root / "junk.avi").c_str(), "wb");
    std::fputs("RIFF not really", f);
    std::fclose(f);
    // The junk file has the right first four letters but no valid structure. EXPECT_THROW accepts
    // derived types, so naming the base class leaves open which video error is raised.
    EXPECT_THROW(vcTVideoPlayerAVI((Root / "junk.avi").string()), EVideoException);
    vcTVideoRecorderAVI r((Root / "small.avi").string(), 64, 48, 25);
    r.FCCHandler = MakeFourCC("MJPG");
    r.RecordingBegin();
    vcTSurface wrong(32, 32, 32, true);
    EXPECT_THROW(r.AppendFrame(wrong), EVideoFailedToWriteKeyFrame);
    // The recorder's constructor already fails when the folder is missing, without waiting for
    // RecordingBegin.
    EXPECT_THROW(vcTVideoRecorderAVI((Root / "no" / "dir.avi").string(), 64, 48, 25), EVideoFailedToCreateFile);
}

// A damaged header whose frame count and rate give a length of more
// milliseconds than an int holds (about 1.8e11) is refused as the stream
// info it cannot be, instead of a length that overflows.
TEST(AviPlayer, AHeaderWhoseLengthInMillisecondsOverflowsIsRefused)
{
    const fs::path file = fs::path(VIALTRO_TEST_DATA) / "avi_length_beyond_an_int.avi";
    // Without this check a missing data file would raise a different error and look like a failure
    // of the overflow test.
    ASSERT_TRUE(fs::exists(file));
    EXPECT_THROW(vcTVideoPlayerAVI p(file.string()), EVideoFailedToGetStreamInfo);
}

TEST_F(AviVideo, CompressionOptionsSaveToTheirTwoFilesAndReadBackOutOfRangeQualityIgnored)
{
    vcTVideoRecorderAVI r((Root / "o.avi").string(), 64, 48, 25);
    r.FCCHandler = MakeFourCC("MJPG");
    r.Quality = 7;
    const std::string base = (Root / "opts").string();
    r.CompressionSaveToFile(base);
    // Binary mode keeps the carriage returns, which are part of the expected text.
    auto read = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    EXPECT_EQ(read(base + "(lpFormat).dat"), "Codec=MJPG\r\nWidth=64\r\nHeight=48\r\nRate=25\r\n");
    EXPECT_EQ(read(base + "(lpParms).dat"), "Quality=7\r\n");
    vcTVideoRecorderAVI q((Root / "q.avi").string(), 64, 48, 25);
    q.CompressionSetFormat(read(base + "(lpFormat).dat"));
    q.CompressionSetParameters(read(base + "(lpParms).dat"));
    EXPECT_EQ(q.FCCHandler, MakeFourCC("MJPG"));
    EXPECT_EQ(q.Quality, 7);
    // Too large, negative, followed by a stray letter, and empty: each of these must leave the 7
    // read just before, without throwing.
    for (const char* bad : {"Quality=11", "Quality=-1", "Quality=3x", "Quality="})
        q.CompressionSetParameters(bad);
    EXPECT_EQ(q.Quality, 7);
    EXPECT_THROW(r.CompressionSaveToFile((Root / "no" / "x").string()), EVideoFailedToCreateFile);
}

TEST(AviCodecs, TheX264CheckAsksOnlyWhenTheEncoderIsMissing)
{
    int asked = 0;
    // The handler captures a local by reference, so the previous one, returned here, has to be put
    // back before the test ends.
    auto saved = SetMessageBoxHandler([&](const TMessageRequest& r) {
        ++asked;
        EXPECT_EQ(r.Kind, TMsgKind::Warning);
        return int(mrNo);
    });
    bool have = false;
    for (const vcTVideoCodec& c : GetSupportedVideoCodecs(true))
        have = have || c.Name == "libx264";
    // The check returns true exactly when libx264 is listed. Otherwise it asks once, gets the
    // answer No and returns false.
    EXPECT_EQ(CheckX264Codec(), have);
    EXPECT_EQ(asked, have ? 0 : 1);
    SetMessageBoxHandler(saved);
}

}  // namespace
}  // namespace vialtro
