// The sidebar's rules: speeds, the clock text, the idle rule, tracks played
// through their views, a broken track left out and the still band without
// tracks.
#include "app/sidebar.h"
#include "core/error.h"
#include "core/program_settings.h"
#include "engine/off_screen.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "visuals/animation_input.h"
#include "visuals/animation_track.h"
#include "visuals/input_manager.h"
#include "ui/tests/widget_golden.h"

#include "welcome_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QImage>

using namespace vialtro;
using namespace vialtro::welcome;
namespace fs = std::filesystem;

namespace {

using TTemp = vialtro::testing::TWelcomeTemp;
using vialtro::testing::TCurrentContext;


}  // namespace

// ---- sidebar ---------------------------------------------------------------------

TEST(Sidebar, SpeedsClockAndTheIdleRule)
{
    const double speeds[] = {-16, -4, -1, 1, 4, 16};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(SidebarSpeedFactor(i), speeds[i]);
    EXPECT_EQ(SidebarTrackTimeText(0, 65, 3), "00:00 / 01:05");
    EXPECT_EQ(SidebarTrackTimeText(61.9, 65, 1), "01:01 / 01:05 (rev x4)");
    EXPECT_EQ(SidebarTrackTimeText(3, 65, 5), "00:03 / 01:05 (x16)");
    EXPECT_EQ(SidebarIdleAfterRelease(10, 15), 5);
    EXPECT_EQ(SidebarIdleAfterRelease(17, 15), 17);
    EXPECT_EQ(SidebarIdleAfterRelease(5, 15), 5);
    EXPECT_EQ(SidebarIdleAfterRelease(3, 15), 3);
}

namespace {

// Views of fake tracks: the track named "broken" raises when it renders.
struct TFakeViews : TAnimationTrackViews {
    polyra::vcTSurface Picture{400, 320, 32, true};
    int BrokenRenders = 0, GoodRenders = 0, Loads = 0;
    void LoadProject(TAnimationTrack&) override { ++Loads; }
    void InitializeGraphics(TAnimationTrack&) override {}
    void Finalize(TAnimationTrack&) override {}
    void Resize(TAnimationTrack&) override {}
    polyra::vcTSurface* Render(TAnimationNode& Node, int32_t) override
    {
        if (Node.Owner->Name == "broken") {
            ++BrokenRenders;
            throw EVialtroError("broken view");
        }
        ++GoodRenders;
        Picture.Fill(0xFF00A000u, 1);
        return &Picture;
    }
};

// The presentation settings of a test, given back at its end.
struct TPresentationSettings {
    bool Delay = PresentationDelay, Shown = Presentation;
    int Period = PresentationDelayPeriod;
    TPresentationSettings(bool ADelay, bool AShown)
    {
        PresentationDelay = ADelay;
        Presentation = AShown;
    }
    ~TPresentationSettings()
    {
        PresentationDelay = Delay;
        Presentation = Shown;
        PresentationDelayPeriod = Period;
    }
};

}  // namespace

TEST(Sidebar, ABrokenTrackIsSkippedAndNoTracksDrawTheStillBand)
{
    TTemp t;
    TCurrentContext context(400, 300);
    TPresentationSettings settings(false, true);
    TSidebar sidebar(1);
    double now = 100;
    sidebar.Now = [&] { return now; };
    sidebar.Resize(300, 300);
    // Without any track the presentation is the still band, frame after frame.
    for (int i = 0; i < 3; ++i)
        sidebar.Render();
    EXPECT_EQ(sidebar.AnimationTrack, nullptr);
    const uint32_t still = context.Context.Surface->GetPixel(150, 290);
    EXPECT_NE(still, 0u);

    TFakeViews views;
    sidebar.AnimationTrackList = std::make_unique<TAnimationTrackList>();
    sidebar.AnimationTrackList->Views = &views;
    for (const char* name : {"broken", "good"}) {
        const fs::path file = t.Path / (std::string(name) + ".qzw");
        std::ofstream(file) << "x";
        TAnimationTrack* track = sidebar.AnimationTrackList->AddTrack(file.string());
        track->Name = name;
        track->AddNode2d(30, fmSeparate);
        track->AddNode2d(35, fmSeparate);
        track->Close();
    }
    for (int i = 0; i < 6; ++i) {
        now += 0.5;
        sidebar.Render();
    }
    // The broken track raised once and was not tried again; the other plays.
    EXPECT_EQ(views.BrokenRenders, 1);
    EXPECT_GE(views.GoodRenders, 4);
    EXPECT_EQ(sidebar.AnimationTrackIndex, 1);
    ASSERT_NE(sidebar.AnimationTrack, nullptr);
    EXPECT_EQ(sidebar.AnimationTrack->Name, "good");
    EXPECT_EQ(sidebar.NextTrackIndex, 0);
    // Its picture shows through the band.
    EXPECT_GT((context.Context.Surface->GetPixel(150, 150) >> 8) & 0xFF,
              (context.Context.Surface->GetPixel(150, 150) >> 16) & 0xFF);
    EXPECT_EQ(sidebar.TrackTimeText().substr(8), "01:05");
    // Reverse playback at 16 times stops at the start, paused at normal speed.
    sidebar.TrackSpeedIndex = 0;
    now += 10;
    sidebar.Render();
    EXPECT_EQ(sidebar.AnimationTrack->FrameTime, 0);
    EXPECT_TRUE(sidebar.TrackPaused);
    EXPECT_EQ(sidebar.TrackSpeedIndex, 3);
    sidebar.Reset();
    EXPECT_EQ(sidebar.AnimationTrack, nullptr);
}


namespace {

QImage ImageOf(const polyra::vcTSurface& s)
{
    QImage image(s.Width, s.Height, QImage::Format_RGB32);
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x)
            image.setPixel(x, y, s.GetPixel(x, y) | 0xFF000000u);
    return image;
}

}  // namespace

TEST(Sidebar, TheStartButtonTakesAClickOnlyWhileTheIntroductionWaitsAndThenFadesOut)
{
    TCurrentContext context(320, 600);
    polyra::vcSetWindow(0, 320, 600, 0);  // the page's pixels, y down
    TPresentationSettings settings(true, true);
    PresentationDelayPeriod = 15;
    TInputManager input;
    double now = 100;
    {
        TSidebar sidebar(1, &input);
        sidebar.Now = [&] { return now; };
        sidebar.Resize(304, 600);
        const TAnimationInput2& start = *sidebar.AnimationInput2;
        const int32_t cx = start.Position.X + 32, cy = start.Position.Y + 32;
        EXPECT_EQ(cx, 152) << "centred across the band";
        auto click = [&] {
            bool handled = false;
            input.MouseMove({}, cx, cy, handled);
            input.MouseDown(TMouseButton::mbLeft, {}, cx, cy, handled);
            input.MouseUp(TMouseButton::mbLeft, {}, cx, cy, handled);
        };
        sidebar.Render();
        EXPECT_EQ(sidebar.State, 0);
        click();
        EXPECT_FALSE(sidebar.StartReq) << "no click during the fade-in";
        // Waiting, half way through the countdown: the ring half gone, the
        // overlay picture in the corner.
        now += 10.5;
        sidebar.Render();
        EXPECT_EQ(sidebar.State, 1);
        EXPECT_DOUBLE_EQ(start.Progress, 0.5);
        EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(ImageOf(*context.Context.Surface), "sidebar_waiting"));
        click();
        EXPECT_TRUE(sidebar.StartReq);
        now += 0.1;
        sidebar.Render();
        EXPECT_EQ(sidebar.State, 2) << "the fade-out starts at once";
        EXPECT_DOUBLE_EQ(sidebar.SidebarTime, 16);
        now += 0.5;
        sidebar.Render();
        click();
        EXPECT_FALSE(sidebar.StartReq) << "no click during the fade-out";
    }
    EXPECT_TRUE(input.WaitingObjects.empty()) << "the sidebar unregisters its button";
}

TEST(Sidebar, EachLoadingStageIsListedAndPresentedWhileTheTrackLoads)
{
    TCurrentContext context(320, 300);
    polyra::vcSetWindow(0, 320, 300, 0);
    TSidebar sidebar(1);
    sidebar.Resize(304, 300);
    std::vector<size_t> shown;
    sidebar.OnPresentLoadingStage = [&] {
        sidebar.DrawLoadingStages();
        shown.push_back(sidebar.Tasks.size());
    };
    sidebar.AnimationTrackListInitializing(0, "Φόρτωση έργου");
    sidebar.AnimationTrackListInitializing(1, "Έδαφος");
    EXPECT_EQ(shown, (std::vector<size_t>{1, 2}));
    ASSERT_EQ(sidebar.Tasks.size(), 2u);
    EXPECT_EQ(sidebar.Tasks[1].Level, 1);
    // The list's rows: text in the band below the title's underline.
    int32_t dark = 0;
    for (int32_t y = 60; y < 110; ++y)
        for (int32_t x = 16; x < 200; ++x)
            dark += (context.Context.Surface->GetPixel(x, y) & 0xFF) < 150;
    EXPECT_GT(dark, 20);
}

TEST(Sidebar, ASlideshowRendersEachNodeOnceAndPostProcessesItsPicture)
{
    TTemp t;
    TCurrentContext context(400, 300);
    TPresentationSettings settings(false, true);
    TFakeViews views;  // outlives the sidebar, which finalises its track
    TSidebar sidebar(1);
    sidebar.SlideshowMode = true;
    double now = 100;
    sidebar.Now = [&] { return now; };
    sidebar.Resize(300, 300);
    sidebar.AnimationTrackList = std::make_unique<TAnimationTrackList>();
    sidebar.AnimationTrackList->Views = &views;
    const fs::path file = t.Path / "slides.qzw";
    std::ofstream(file) << "x";
    TAnimationTrack* track = sidebar.AnimationTrackList->AddTrack(file.string());
    track->Name = "slides";
    track->AddNode2d(30, fmSeparate)->PostProcessing.ConvertToGrayscale = true;
    track->AddNode2d(35, fmSeparate);
    track->Close();
    for (int i = 0; i < 10; ++i) {
        now += 0.5;
        sidebar.Render();
    }
    ASSERT_NE(sidebar.AnimationTrack, nullptr);
    EXPECT_EQ(views.GoodRenders, 1) << "the first node's picture is rendered once";
    ASSERT_NE(sidebar.SurfaceCurrLast, nullptr);
    const uint32_t grey = sidebar.SurfaceCurrLast->GetPixel(100, 100);
    EXPECT_EQ((grey >> 16) & 255, grey & 255) << "the node's picture turned grey";
    EXPECT_EQ((grey >> 8) & 255, grey & 255);
    // Into the cross-fade and past it: the second node once more, the first
    // not again.
    sidebar.AnimationTrack->FrameTime = 29.5;
    for (int i = 0; i < 10; ++i) {
        now += 0.5;
        sidebar.Render();
    }
    EXPECT_EQ(views.GoodRenders, 2);
    EXPECT_EQ(sidebar.SlideRenders, 2);
    sidebar.Resize(300, 300);
    now += 0.5;
    sidebar.Render();
    EXPECT_EQ(views.GoodRenders, 2) << "the same size keeps the pictures";
    sidebar.Resize(320, 300);
    now += 0.5;
    sidebar.Render();
    EXPECT_EQ(views.GoodRenders, 3) << "a new size renders again";
}
