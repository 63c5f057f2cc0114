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
#include "visuals/animation_track.h"

#include "welcome_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

}  // namespace

TEST(Sidebar, ABrokenTrackIsSkippedAndNoTracksDrawTheStillBand)
{
    TTemp t;
    TCurrentContext context(400, 300);
    const bool delay = PresentationDelay, presentation = Presentation;
    PresentationDelay = false;
    Presentation = true;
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
    PresentationDelay = delay;
    Presentation = presentation;
}

