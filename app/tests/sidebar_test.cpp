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
    // Indices 0 to 5 run from fastest reverse to fastest forward. No factor is zero: index 3 is
    // normal speed, and a pause is kept apart in TrackPaused.
    const double speeds[] = {-16, -4, -1, 1, 4, 16};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(SidebarSpeedFactor(i), speeds[i]);
    EXPECT_EQ(SidebarTrackTimeText(0, 65, 3), "00:00 / 01:05");
    // Fractions of a second are cut, not rounded, so 61.9 shows as 01:01. Index 1 is factor -4,
    // written as "rev x4", while normal speed in the line above gets no suffix.
    EXPECT_EQ(SidebarTrackTimeText(61.9, 65, 1), "01:01 / 01:05 (rev x4)");
    EXPECT_EQ(SidebarTrackTimeText(3, 65, 5), "00:03 / 01:05 (x16)");
    // Below the period of 15 the idle time is cut to at most 5: 10 becomes 5, while 5 and 3 stay
    // as they are. 17 is already past the period and is kept.
    EXPECT_EQ(SidebarIdleAfterRelease(10, 15), 5);
    EXPECT_EQ(SidebarIdleAfterRelease(17, 15), 17);
    EXPECT_EQ(SidebarIdleAfterRelease(5, 15), 5);
    EXPECT_EQ(SidebarIdleAfterRelease(3, 15), 3);
}

namespace {

// Views of fake tracks: the track named "broken" raises when it renders.
struct TFakeViews : TAnimationTrackViews {
    // Render hands out a pointer to this member, so the views object must live as long as anything
    // still uses the picture.
    polyra::vcTSurface Picture{400, 320, 32, true};
    int BrokenRenders = 0, GoodRenders = 0, Loads = 0;
    void LoadProject(TAnimationTrack&) override { ++Loads; }
    void InitializeGraphics(TAnimationTrack&) override {}
    void Finalize(TAnimationTrack&) override {}
    void Resize(TAnimationTrack&) override {}
    polyra::vcTSurface* Render(TAnimationNode& Node, int32_t) override
    {
        if (Node.Owner->Name == "broken") {
            // Counted before the throw, so the number shows attempts to render and reveals a
            // retry.
            ++BrokenRenders;
            throw EVialtroError("broken view");
        }
        ++GoodRenders;
        // Green is 0xA0 with red and blue at zero, so a test can recognise the picture in the band
        // by green exceeding red.
        Picture.Fill(0xFF00A000u, 1);
        return &Picture;
    }
};

// The presentation settings of a test, given back at its end; not the
// program's first run.
struct TPresentationSettings {
    // These initialisers copy the settings before the constructor body overwrites them. The period
    // is saved as well, although the constructor leaves it alone, because a test may set it
    // afterwards.
    bool Delay = PresentationDelay, Shown = Presentation, FirstRun = FirstTimeDemoRuns;
    int Period = PresentationDelayPeriod;
    TPresentationSettings(bool ADelay, bool AShown)
    {
        PresentationDelay = ADelay;
        Presentation = AShown;
        FirstTimeDemoRuns = false;
    }
    ~TPresentationSettings()
    {
        PresentationDelay = Delay;
        Presentation = Shown;
        PresentationDelayPeriod = Period;
        FirstTimeDemoRuns = FirstRun;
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
    // The sidebar reads its time from this callback, so a test moves the clock by changing now and
    // the results don't depend on real time.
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
        // One byte is enough, since the LoadProject of the fake views doesn't read the file.
        std::ofstream(file) << "x";
        TAnimationTrack* track = sidebar.AnimationTrackList->AddTrack(file.string());
        track->Name = name;
        // The two nodes of 30 and 35 seconds make the track 65 seconds long, which is the 01:05 in
        // the time text.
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
    // Six frames are drawn; asking for four good ones leaves room for the frame lost to the broken
    // track and the change to the next.
    EXPECT_GE(views.GoodRenders, 4);
    EXPECT_EQ(sidebar.AnimationTrackIndex, 1);
    ASSERT_NE(sidebar.AnimationTrack, nullptr);
    EXPECT_EQ(sidebar.AnimationTrack->Name, "good");
    // The playing track has index 1 of two, so the next one wraps round to 0.
    EXPECT_EQ(sidebar.NextTrackIndex, 0);
    // Its picture shows through the band.
    EXPECT_GT((context.Context.Surface->GetPixel(150, 150) >> 8) & 0xFF,
              (context.Context.Surface->GetPixel(150, 150) >> 16) & 0xFF);
    // The first eight characters are the current time and " / ", for example "00:02 / ". Cutting
    // them leaves the total, so the check doesn't depend on the exact position.
    EXPECT_EQ(sidebar.TrackTimeText().substr(8), "01:05");
    // Reverse playback at 16 times stops at the start, paused at normal speed.
    sidebar.TrackSpeedIndex = 0;
    // Ten seconds at factor -16 would go back 160 seconds, far more than the 65-second track
    // holds, so the time has to stop at 0.
    now += 10;
    sidebar.Render();
    EXPECT_EQ(sidebar.AnimationTrack->FrameTime, 0);
    EXPECT_TRUE(sidebar.TrackPaused);
    EXPECT_EQ(sidebar.TrackSpeedIndex, 3);
    // Reset lets go of the playing track while views still exists; views is declared after sidebar
    // and is therefore destroyed before it.
    sidebar.Reset();
    EXPECT_EQ(sidebar.AnimationTrack, nullptr);
}

using vialtro::testing::ImageOf;

TEST(Sidebar, TheStartButtonTakesAClickOnlyWhileTheIntroductionWaitsAndThenFadesOut)
{
    TCurrentContext context(320, 600);
    polyra::vcSetWindow(0, 320, 600, 0);  // the page's pixels, y down
    TPresentationSettings settings(true, true);
    PresentationDelayPeriod = 15;
    TInputManager input;
    double now = 100;
    {
        // The inner block ends the sidebar's life before that of input, so the check after the
        // block can see whether the button was taken out of WaitingObjects.
        TSidebar sidebar(1, &input);
        sidebar.Now = [&] { return now; };
        sidebar.Resize(304, 600);
        // A reference, not a copy: Progress is read through it later and shows the value left by
        // the latest Render.
        const TAnimationInput2& start = *sidebar.AnimationInput2;
        // Position is the button's corner, and 32 more in each direction reaches its middle: 152
        // is half of the band's width of 304.
        const int32_t cx = start.Position.X + 32, cy = start.Position.Y + 32;
        EXPECT_EQ(cx, 152) << "centred across the band";
        auto click = [&] {
            bool handled = false;
            // The pointer is moved onto the button before the press, as with a real mouse. The
            // handled flag is not returned; the test judges a click by StartReq.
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
        // The click only records the request. State changes in the next Render, which is why the
        // clock moves on and a frame is drawn before State is checked.
        EXPECT_TRUE(sidebar.StartReq);
        now += 0.1;
        sidebar.Render();
        EXPECT_EQ(sidebar.State, 2) << "the fade-out starts at once";
        // Only 10.6 seconds have passed since the first frame, so the sidebar's time was moved
        // ahead to the end of the wait instead of running up to it.
        EXPECT_DOUBLE_EQ(sidebar.SidebarTime, 16);
        now += 0.5;
        sidebar.Render();
        click();
        // This also shows that the earlier request was cleared when the fade-out began; otherwise
        // StartReq would still be true here.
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
    // The callback runs inside each AnimationTrackListInitializing call. Recording the list's size
    // every time gives 1 and then 2, which proves that a stage is presented as it arrives and not
    // in one batch at the end.
    sidebar.OnPresentLoadingStage = [&] {
        sidebar.DrawLoadingStages();
        shown.push_back(sidebar.Tasks.size());
    };
    // The first argument is the stage's level in the list, so the second stage, at level 1, comes
    // back as Tasks[1].Level.
    sidebar.AnimationTrackListInitializing(0, "Φόρτωση έργου");
    sidebar.AnimationTrackListInitializing(1, "Έδαφος");
    EXPECT_EQ(shown, (std::vector<size_t>{1, 2}));
    ASSERT_EQ(sidebar.Tasks.size(), 2u);
    EXPECT_EQ(sidebar.Tasks[1].Level, 1);
    // The list's rows: text in the band below the title's underline.
    int32_t dark = 0;
    // A pixel counts as text when its lowest colour byte is under 150. More than 20 of them is a
    // loose limit, so the check doesn't hang on the exact shape of the letters.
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
    // Set before the first frame, so every picture of this test goes through the slideshow's path.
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
    // Only the first node is turned grey. The fake picture is pure green, so equal colour bytes
    // can only come from this post-processing.
    track->AddNode2d(30, fmSeparate)->PostProcessing.ConvertToGrayscale = true;
    track->AddNode2d(35, fmSeparate);
    track->Close();
    // Ten steps of half a second cover 5 seconds, well inside the first node's 30. Ten frames with
    // a single render show that the picture is kept.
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
    // The sidebar's own counter must agree with the number of calls the views received.
    EXPECT_EQ(sidebar.SlideRenders, 2);
    sidebar.Resize(300, 300);
    now += 0.5;
    sidebar.Render();
    EXPECT_EQ(views.GoodRenders, 2) << "the same size keeps the pictures";
    sidebar.Resize(320, 300);
    now += 0.5;
    sidebar.Render();
    // One render more, not two: the cross-fade is over, so only the second node's picture is
    // needed at the new width.
    EXPECT_EQ(views.GoodRenders, 3) << "a new size renders again";
}

namespace {

// Views whose pictures are a plain colour of the band's display size.
struct TPlainViews : TAnimationTrackViews {
    polyra::vcTSurface Picture{340, 620, 32, true};
    void LoadProject(TAnimationTrack&) override {}
    void InitializeGraphics(TAnimationTrack&) override {}
    void Finalize(TAnimationTrack&) override {}
    void Resize(TAnimationTrack&) override {}
    polyra::vcTSurface* Render(TAnimationNode&, int32_t) override
    {
        // A constant colour keeps the golden images the same from run to run.
        Picture.Fill(0xFF5A8CB4u, 1);
        return &Picture;
    }
};

// A list of tracks of two nodes (30 and 35 seconds) over fake project files.
std::unique_ptr<TAnimationTrackList> TwoNodeTracks(const fs::path& Folder, TAnimationTrackViews& Views,
                                                   std::initializer_list<const char*> Names)
{
    auto list = std::make_unique<TAnimationTrackList>();
    // The list keeps a plain pointer, so the caller's views must outlive the list and the sidebar
    // that takes it over.
    list->Views = &Views;
    for (const char* name : Names) {
        const fs::path file = Folder / (std::string(name) + ".qzw");
        std::ofstream(file) << "x";
        TAnimationTrack* track = list->AddTrack(file.string());
        // The prefix is there to be removed: the playback panel's labels show "First", not
        // "WelcomeScreen/First".
        track->Name = "WelcomeScreen/" + std::string(name);
        track->AddNode2d(30, fmSeparate);
        track->AddNode2d(35, fmSeparate);
        track->Close();
    }
    return list;
}

// The first-run setting of a test, given back at its end.
struct TFirstRun {
    // Initialised before the constructor body runs, so it holds the value from before the change.
    bool Saved = FirstTimeDemoRuns;
    explicit TFirstRun(bool Value) { FirstTimeDemoRuns = Value; }
    ~TFirstRun() { FirstTimeDemoRuns = Saved; }
};

// Ties the shared button icons to a scope. Declare it before the sidebar, so that the sidebar is
// destroyed first and the icons are freed after it.
struct TIcons {
    TIcons() { MakeAnimationIcons(); }
    ~TIcons() { FreeAnimationIcons(); }
};

}  // namespace

TEST(Sidebar, TheFirstRunOfTheProgramSkipsTheIntroductionAndLaterRunsWait)
{
    TCurrentContext context(320, 300);
    polyra::vcSetWindow(0, 320, 300, 0);
    TPresentationSettings settings(true, true);
    double now = 100;
    for (const bool first : {true, false}) {
        // TPresentationSettings has already set FirstTimeDemoRuns to false, so this must come
        // after it. Its destructor restores that value at the end of each pass, and each pass
        // builds a new sidebar.
        TFirstRun run(first);
        TSidebar sidebar(1);
        sidebar.Now = [&] { return now; };
        sidebar.Resize(304, 300);
        sidebar.Render();
        now += 2;
        sidebar.Render();
        // Two seconds are enough to leave the fade-in: a first run is then already playing in
        // state 3, a later one waits in state 1.
        EXPECT_EQ(sidebar.State, first ? 3 : 1) << (first ? "the first run plays at once" : "later runs wait");
    }
}

TEST(Sidebar, ThePlaybackPanelPausesSeeksChangesSpeedAndChoosesTheNextTrack)
{
    TTemp t;
    TIcons icons;
    TCurrentContext context(320, 600);
    polyra::vcSetWindow(0, 320, 600, 0);
    TPresentationSettings settings(false, true);
    TPlainViews views;  // outlives the sidebar, which finalises its track
    TInputManager input;
    double now = 100;
    TSidebar sidebar(1, &input);
    sidebar.Now = [&] { return now; };
    sidebar.Resize(304, 600);
    // A button's position is relative to the panel, so both positions are added, plus 5 pixels to
    // land inside the button. The result is true only when both the press and the release were
    // handled.
    auto press = [&](const TAnimationButton& B) {
        const int32_t x = sidebar.AnimationInput->Position.X + B.Position.X + 5;
        const int32_t y = sidebar.AnimationInput->Position.Y + B.Position.Y + 5;
        bool moved = false, down = false, up = false;
        input.MouseMove({}, x, y, moved);
        input.MouseDown(TMouseButton::mbLeft, {}, x, y, down);
        input.MouseUp(TMouseButton::mbLeft, {}, x, y, up);
        return down && up;
    };
    // The still band without tracks: the panel is neither drawn nor clicked.
    sidebar.Render();
    EXPECT_EQ(sidebar.State, 3);
    EXPECT_FALSE(press(*sidebar.bnPause));

    // The tracks are put in without SetTrackList, so no first track is drawn by chance and the
    // next frame starts with the first one.
    sidebar.AnimationTrackList = TwoNodeTracks(t.Path, views, {"First", "Second", "Third"});
    const TAnimationInput& panel = *sidebar.AnimationInput;
    EXPECT_EQ(panel.Position.X, (304 - 192) / 2) << "centred in the band";
    EXPECT_EQ(panel.Position.Y, (600 - 192) / 2);
    sidebar.Render();
    ASSERT_NE(sidebar.AnimationTrack, nullptr);
    EXPECT_EQ(sidebar.lbCurrentTrackName->Text, "First");
    EXPECT_EQ(sidebar.lbNextTrackName->Text, "Second");
    EXPECT_EQ(sidebar.lbTrackTime->Text, "00:00 / 01:05");
    EXPECT_EQ(sidebar.bnPause->Hint, "Pause animation");

    // Playing: faster up to 16 times, where the increase is disabled.
    EXPECT_TRUE(press(*sidebar.bnIncSpeed2));
    EXPECT_TRUE(press(*sidebar.bnIncSpeed2));
    EXPECT_EQ(sidebar.TrackSpeedIndex, 5);
    EXPECT_FALSE(sidebar.bnIncSpeed2->Enabled);
    EXPECT_FALSE(press(*sidebar.bnIncSpeed2)) << "a disabled button takes no click";
    EXPECT_EQ(sidebar.bnPause->Hint, "Resume animation") << "at another speed the first button resumes";
    now += 0.5;
    sidebar.Render();
    // Half a second at factor 16 moves the track by 8 seconds.
    EXPECT_DOUBLE_EQ(sidebar.AnimationTrack->FrameTime, 8);
    EXPECT_EQ(sidebar.lbTrackTime->Text, "00:08 / 01:05 (x16)");
    EXPECT_TRUE(press(*sidebar.bnPause));
    EXPECT_EQ(sidebar.TrackSpeedIndex, 3) << "resumed at normal speed";
    // Skipping to the next node while playing.
    const double second = sidebar.AnimationTrack->Nodes[1]->Time;
    // The same button has two meanings: while playing it jumps to the next node, while paused it
    // moves forward by one second.
    EXPECT_TRUE(press(*sidebar.bnIncSpeed1));
    EXPECT_DOUBLE_EQ(sidebar.AnimationTrack->FrameTime, second);

    // Paused: the row seeks by 1 and 10 seconds instead.
    EXPECT_TRUE(press(*sidebar.bnPause));
    EXPECT_TRUE(sidebar.TrackPaused);
    EXPECT_EQ(sidebar.bnPause->Hint, "Resume animation");
    EXPECT_EQ(sidebar.bnIncSpeed2->Hint, "Move animation forward by 10 sec");
    EXPECT_TRUE(press(*sidebar.bnIncSpeed2));
    EXPECT_TRUE(press(*sidebar.bnDecSpeed1));
    // Forward by 10 and back by 1 gives 9 seconds past the second node. No frame is drawn in
    // between, so the buttons themselves change FrameTime.
    EXPECT_DOUBLE_EQ(sidebar.AnimationTrack->FrameTime, second + 9);
    now += 5;
    sidebar.Render();
    EXPECT_DOUBLE_EQ(sidebar.AnimationTrack->FrameTime, second + 9) << "the paused track's time stands";
    // The result of press is ignored here, because the button is disabled once the time reaches 0
    // and a further press is then refused.
    for (int i = 0; i < 5; ++i)
        press(*sidebar.bnDecSpeed2);
    EXPECT_DOUBLE_EQ(sidebar.AnimationTrack->FrameTime, 0);
    EXPECT_FALSE(sidebar.bnDecSpeed2->Enabled) << "nothing before the start";
    EXPECT_FALSE(sidebar.bnDecSpeed1->Enabled);

    // The next track: back past the first wraps round to the last; the
    // play button starts the chosen one at once.
    EXPECT_TRUE(press(*sidebar.bnPrevTrack));
    EXPECT_TRUE(press(*sidebar.bnPrevTrack));
    // The next track was index 1 while track 0 plays. One step back gives 0, and the second wraps
    // round to 2, the last of three.
    EXPECT_EQ(sidebar.NextTrackIndex, 2);
    EXPECT_EQ(sidebar.lbNextTrackName->Text, "Third");
    EXPECT_TRUE(press(*sidebar.bnGotoTrack));
    EXPECT_EQ(sidebar.lbCurrentTrackName->Text, "Third");
    // Track 2 now plays, so the choice for the next one moves on and wraps to 0.
    EXPECT_EQ(sidebar.NextTrackIndex, 0);
    // The pause from before survives the change of track, so this press resumes playback.
    EXPECT_TRUE(press(*sidebar.bnPause));
    EXPECT_FALSE(sidebar.TrackPaused);

    // Seen: the panel over the playing track, the pointer on "next track".
    sidebar.Render();
    now += 6;
    bool handled = false;
    input.MouseMove({}, panel.Position.X + sidebar.bnNextTrack->Position.X + 8,
                    panel.Position.Y + sidebar.bnNextTrack->Position.Y + 8, handled);
    sidebar.Render();
    EXPECT_EQ(sidebar.lbHint->Text, "Select next track");
    EXPECT_DOUBLE_EQ(panel.Visibility, 1);
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(ImageOf(*context.Context.Surface), "sidebar_playback_panel"));
    // Leaving the panel fades it out over a second.
    input.MouseMove({}, 2, 2, handled);
    now += 0.5;
    sidebar.Render();
    EXPECT_DOUBLE_EQ(panel.Visibility, 0.5);
}

TEST(Sidebar, TheFirstTrackIsDrawnAmongThoseWithoutRenderedFramesOrIsTheFirstWhenAllHaveThem)
{
    TTemp t;
    TPlainViews views;
    TSidebar sidebar(1);
    // Twenty seeds give the draw many chances to pick a wrong track. Tracks 0 and 2 are marked as
    // having rendered frames, so only 1 and 3 may come out.
    for (uint32_t seed = 0; seed < 20; ++seed) {
        auto list = TwoNodeTracks(t.Path, views, {"a", "b", "c", "d"});
        list->Tracks[0]->FileSections.Rendering3D = true;
        list->Tracks[2]->FileSections.Rendering3D = true;
        // The sidebar takes over the list, so a new one is built for each seed.
        sidebar.SetTrackList(std::move(list), seed);
        EXPECT_TRUE(sidebar.NextTrackIndex == 1 || sidebar.NextTrackIndex == 3) << sidebar.NextTrackIndex;
    }
    auto list = TwoNodeTracks(t.Path, views, {"a", "b"});
    for (auto& track : list->Tracks)
        track->FileSections.Rendering3D = true;
    // With every track marked there is nothing to draw from, and the index is 0 whatever the seed.
    sidebar.SetTrackList(std::move(list), 7);
    EXPECT_EQ(sidebar.NextTrackIndex, 0);
    // A null list is accepted and also leaves the index at 0.
    sidebar.SetTrackList(nullptr, 7);
    EXPECT_EQ(sidebar.NextTrackIndex, 0);
}
