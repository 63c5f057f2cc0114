// The recording loop: frames walk from Start to Finish (also backwards),
// jittered sub-frames stay within the walk, motion blur renders each frame at
// its evenly spread sub-frame places and averages them, a stop appends no
// half frame, progress reaches 100 %, a video of no frames is refused, and a
// ten-frame recording at 160 x 90 is a video file ffprobe reads and a frame
// folder whose header counts ten frames.
#include "view3d/video/video_recording.h"

#include "engine/surface.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/tests/run_command.h"
#include "view3d/video/tests/test_camera.h"
#include "view3d/video/video_exceptions.h"
#include "view3d/video/video_production.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vialtro {
namespace {

namespace fs = std::filesystem;
using polyra::vcTSurface;

// Paints the chainage into the picture's blue channel and remembers it.
class TStandInRenderer : public TVideoFrameRenderer {
public:
    void RenderFrame(double Chainage, vcTSurface& Surface) override
    {
        Chainages.push_back(Chainage);
        const uint32_t blue = static_cast<uint32_t>(Chainage) & 0xFF;
        for (int32_t y = 0; y < Surface.Height; ++y)
            for (int32_t x = 0; x < Surface.Width; ++x)
                reinterpret_cast<uint32_t*>(Surface.GetScanlineOffset(y))[x] = 0xFF000000u | 0x4000u | blue;
    }
    std::vector<double> Chainages;
};

// The same pictures one render late, as a renderer that reads each back
// while it draws the next.
class TLateRenderer : public TStandInRenderer {
public:
    bool RenderQueuedFrame(double Chainage, vcTSurface& Surface) override
    {
        const std::optional<double> before = Pending;
        RenderFrame(Chainage, Scratch(Surface));
        Pending = Chainage;
        if (!before)
            return false;
        Paint(*before, Surface);
        return true;
    }
    bool TakeQueuedFrame(vcTSurface& Surface) override
    {
        if (!Pending)
            return false;
        Paint(*Pending, Surface);
        Pending.reset();
        return true;
    }
    std::optional<double> Pending;

private:
    std::unique_ptr<vcTSurface> FScratch;
    vcTSurface& Scratch(const vcTSurface& Like)
    {
        if (!FScratch)
            FScratch = std::make_unique<vcTSurface>(Like.Width, Like.Height, 32, true);
        return *FScratch;
    }
    void Paint(double Chainage, vcTSurface& Surface)
    {
        TStandInRenderer painter;
        painter.RenderFrame(Chainage, Surface);
    }
};

// Counts what it is given.
class TCountingRecorder : public vcTVideoRecorder {
public:
    TCountingRecorder() : vcTVideoRecorder("", 16, 8, 25) {}
    void RecordingBegin() override {}
    void AppendFrame(vcTSurface& Surface) override { Blues.push_back(Surface.GetPixel(0, 0) & 0xFF); }
    void RecordingEnd() override {}
    std::vector<uint32_t> Blues;
};

struct Fixture {
    Fixture(double Start, double Finish, int32_t Frames, int32_t Samples, bool Jitter, int32_t W = 16,
            int32_t H = 8)
        : State(test::StandInCameraFactory())
    {
        State.Path.Start = Start;
        State.Path.Finish = Finish;
        State.Properties.FrameCount = Frames;
        State.Properties.Width = W;
        State.Properties.Height = H;
        State.Properties.Rate = 25;
        State.MotionBlur.SampleCount = Samples;
        State.MotionBlur.Jittering = Jitter;
    }
    TT3dVideoState State;
    std::mt19937 Random{7};
};

TEST(VideoRecording, FramesWalkFromStartToFinishAlsoBackwards)
{
    Fixture f(100, 40, 61, 1, false);
    EXPECT_DOUBLE_EQ(FrameChainage(f.State, 0), 100);
    EXPECT_DOUBLE_EQ(FrameChainage(f.State, 30), 70);
    EXPECT_DOUBLE_EQ(FrameChainage(f.State, 60), 40);
    EXPECT_DOUBLE_EQ(FrameChainage(f.State, 60.9), 40);  // clamped past the last frame
    // Jittered sub-frames never leave the walk.
    for (int32_t i = 0; i < 61; ++i)
        for (int32_t k = 0; k < 16; ++k) {
            const double d = FrameChainage(f.State, i + SubFrameOffset(k, 16, true, f.Random));
            ASSERT_GE(d, 40);
            ASSERT_LE(d, 100);
        }
    // One frame: no span to divide by.
    Fixture one(100, 40, 1, 1, false);
    EXPECT_DOUBLE_EQ(FrameChainage(one.State, 0), 100);
    EXPECT_EQ(RecordingProgressPercent(0, 1), 100);
    EXPECT_EQ(RecordingProgressPercent(30, 61), 50);
    EXPECT_EQ(RecordingProgressPercent(1, 9), 12);  // 12.5 rounds to the even neighbour
}

TEST(VideoRecording, MotionBlurRendersEvenSubFramesAndAveragesThem)
{
    // 16 samples without jittering: frame i at i, i + 1/16, ..., i + 15/16.
    Fixture f(0, 32, 3, 16, false);  // 16 m a frame: sub-frame k at 16 i + k
    TStandInRenderer renderer;
    TCountingRecorder recorder;
    ASSERT_TRUE(RecordFrames(f.State, renderer, recorder, {}, f.Random));
    ASSERT_EQ(renderer.Chainages.size(), 48u);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t k = 0; k < 16; ++k)
            EXPECT_DOUBLE_EQ(renderer.Chainages[size_t(16 * i + k)], 16.0 * i + k);
    // The last frame's sub-frames are held at Finish.
    EXPECT_DOUBLE_EQ(renderer.Chainages.back(), 32);
    ASSERT_EQ(recorder.Blues.size(), 3u);
    // The mean of 0..15 is 7.5; the average reads slightly low, as it should.
    EXPECT_NEAR(recorder.Blues[0], 7, 1);
    EXPECT_NEAR(recorder.Blues[1], 23, 1);
    EXPECT_NEAR(recorder.Blues[2], 32, 1);
}

TEST(VideoRecording, AStopAppendsNoHalfFrameAndNoFramesAreRefused)
{
    // Also with pictures that come one render late: the one still waiting
    // is dropped.
    TStandInRenderer now;
    TLateRenderer late;
    for (TStandInRenderer* renderer : {&now, static_cast<TStandInRenderer*>(&late)}) {
        Fixture f(0, 100, 10, 4, true);
        TCountingRecorder recorder;
        TRecordingProgress progress;
        progress.QueryAbort = [&] { return renderer->Chainages.size() == 6; };  // in frame 1
        EXPECT_FALSE(RecordFrames(f.State, *renderer, recorder, progress, f.Random));
        EXPECT_EQ(recorder.Blues.size(), 1u);
    }
    EXPECT_FALSE(late.Pending);
    TStandInRenderer renderer;
    TCountingRecorder recorder;
    Fixture none(0, 100, 0, 1, false);
    EXPECT_THROW(RecordFrames(none.State, renderer, recorder, {}, none.Random), EVideoFailedToCreateStream);
}

// A renderer whose pictures come one render late records the same frames,
// in order, with and without motion blur; nothing is left waiting in it
// when the recording ends, and no sub-frame strays into the next frame.
TEST(VideoRecording, PicturesThatComeOneRenderLateRecordTheSameFrames)
{
    for (const int32_t samples : {1, 16}) {
        Fixture f(0, 32, 3, samples, false), g(0, 32, 3, samples, false);
        TStandInRenderer now;
        TLateRenderer late;
        TCountingRecorder a, b;
        ASSERT_TRUE(RecordFrames(f.State, now, a, {}, f.Random));
        std::vector<int32_t> shown;
        TRecordingProgress progress;
        progress.OnFrame = [&](int32_t I, const vcTSurface&) { shown.push_back(I); };
        ASSERT_TRUE(RecordFrames(g.State, late, b, progress, g.Random));
        EXPECT_EQ(b.Blues, a.Blues) << samples;
        EXPECT_EQ(late.Chainages, now.Chainages) << samples;
        EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2})) << samples;
        EXPECT_FALSE(late.Pending) << samples;
    }
}

// The recorders turn the picture over in place for their files (the video
// one when the picture runs bottom row first, the frames one when it runs
// top row first); the picture shown while recording was taken after that
// and stood upside down. Shown now, each frame's top row is the one
// rendered at the top, with either recorder.
TEST(VideoRecording, TheShownPictureIsUprightWhateverTheRecorderDoesWithIt)
{
    class TTopRowRenderer : public TStandInRenderer {
    public:
        void RenderFrame(double Chainage, vcTSurface& Surface) override
        {
            TStandInRenderer::RenderFrame(Chainage, Surface);
            for (int32_t x = 0; x < Surface.Width; ++x)
                reinterpret_cast<uint32_t*>(Surface.GetScanlineOffset(0))[x] = 0xFFFF0000u;
        }
    };
    const fs::path root = fs::temp_directory_path() / ("video_upright_" + std::to_string(getpid()));
    fs::create_directories(root);
    Fixture f(0, 90, 4, 1, false, 32, 16);
    vcTVideoRecorderAVI avi((root / "walk.avi").string(), 32, 16, 25);
    avi.FCCHandler = MakeFourCC("FMP4");
    avi.InputTopDown = false;  // turned over for the file
    vcTVideoRecorderFrames frames((root / "walk").string(), 32, 16, 25);
    frames.InputTopDown = true;  // turned over for the file
    frames.SeparateFiles = true;
    frames.FrameIndexDigits = FrameIndexDigitsFor(4);
    frames.FrameFormat = 3;
    for (vcTVideoRecorder* recorder : std::initializer_list<vcTVideoRecorder*>{&avi, &frames}) {
        TTopRowRenderer renderer;
        std::vector<uint32_t> top, bottom;
        TRecordingProgress progress;
        progress.OnFrame = [&](int32_t, const vcTSurface& Picture) {
            top.push_back(Picture.GetPixel(0, 0) & 0xFFFFFF);
            bottom.push_back(Picture.GetPixel(0, Picture.Height - 1) & 0xFFFF00);
        };
        recorder->RecordingBegin();
        ASSERT_TRUE(RecordFrames(f.State, renderer, *recorder, progress, f.Random));
        recorder->RecordingEnd();
        EXPECT_EQ(top, std::vector<uint32_t>(4, 0xFF0000u)) << recorder->FileName;
        EXPECT_EQ(bottom, std::vector<uint32_t>(4, 0x004000u)) << recorder->FileName;
    }
    fs::remove_all(root);
}

TEST(VideoRecording, TenFramesAt160By90BecomeAVideoFileAndAFrameFolder)
{
    const fs::path root = fs::temp_directory_path() / ("video_recording_" + std::to_string(getpid()));
    fs::create_directories(root);
    Fixture f(0, 90, 10, 1, false, 160, 90);
    TStandInRenderer renderer;
    std::vector<int32_t> percents;
    TRecordingProgress progress;
    progress.OnFrame = [&](int32_t i, const vcTSurface&) { percents.push_back(RecordingProgressPercent(i, 10)); };
    {
        vcTVideoRecorderAVI avi((root / "walk.avi").string(), 160, 90, 25);
        avi.FCCHandler = MakeFourCC("FMP4");
        avi.RecordingBegin();
        ASSERT_TRUE(RecordFrames(f.State, renderer, avi, progress, f.Random));
        avi.RecordingEnd();
    }
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    {
        vcTVideoRecorderFrames frames((root / "walk").string(), 160, 90, 25);
        frames.SeparateFiles = true;
        frames.FrameIndexDigits = FrameIndexDigitsFor(10);
        frames.FrameFormat = 3;
        frames.FrameJPEGQuality = 100;
        frames.RecordingBegin();
        ASSERT_TRUE(RecordFrames(f.State, renderer, frames, {}, f.Random));
        frames.RecordingEnd();
    }
    std::ifstream header(root / "walk" / "Header.txt");
    int32_t w = 0, h = 0, rate = 0, count = 0;
    header >> w >> h >> rate >> count;
    EXPECT_EQ(count, 10);
    EXPECT_TRUE(fs::exists(root / "walk" / "Frame9.bmp"));
    if (std::system("ffprobe -version > /dev/null 2>&1") == 0) {
        const std::string out = testing::RunCommand(
            "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
            "stream=width,height,r_frame_rate,nb_read_frames -of default=nw=1 '" +
            (root / "walk.avi").string() + "'");
        EXPECT_NE(out.find("width=160"), std::string::npos) << out;
        EXPECT_NE(out.find("height=90"), std::string::npos) << out;
        EXPECT_NE(out.find("r_frame_rate=25/1"), std::string::npos) << out;
        EXPECT_NE(out.find("nb_read_frames=10"), std::string::npos) << out;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace vialtro
