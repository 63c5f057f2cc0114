/*
 * Checks the animation timeline without real drawing: a fake view object records the calls the
 * tracks make on it, and the tests compare that log, the progress messages and the computed times,
 * positions and blend factors. Nodes added to a track follow one another in time; the track turns
 * its frame time into a current node, an optional previous node and a crossfade factor. Most of
 * this is tested on bare nodes, while the loading test runs the path from a file on disk through
 * rendering to the final reset.
 */
#include "visuals/animation_track.h"

#include "core/error.h"
#include "core/translate.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Views that record what the tracks ask of them.
class TFakeViews : public TAnimationTrackViews {
public:
    // One log for all the callbacks, so the order between different kinds of call can be compared
    // too.
    std::vector<std::string> Log;
    polyra::vcTSurface Picture{4, 4, 32, true}, Second{4, 4, 32, true};
    void LoadProject(TAnimationTrack& Track) override
    {
        Log.push_back("load " + Track.Name);
        // The repeated report must give a single progress entry, which the loading test checks.
        Track.ProjectFileBlockOpen("Oriz", "Drawing");
        Track.ProjectFileBlockOpen("Oriz", "Drawing");
        Track.ProjectFileBlockOpen("Terrain", "Terrain");
    }
    void InitializeGraphics(TAnimationTrack& Track) override { Log.push_back("graphics " + Track.Name); }
    void Finalize(TAnimationTrack& Track) override { Log.push_back("finalize " + Track.Name); }
    void Resize(TAnimationTrack& Track) override { Log.push_back("resize " + Track.Name); }
    polyra::vcTSurface* Render(TAnimationNode& Node, int32_t BufferIndex) override
    {
        Log.push_back("render " + std::to_string(Node.TimeStamp) + " " + std::to_string(BufferIndex));
        // This returns a surface for any index, so the null that the loading test gets for index 2
        // comes from the node, without a call here.
        return BufferIndex == 0 ? &Picture : &Second;
    }
};

TEST(AnimationTrack, NodesTileTheTimelineAndCrossfadeFromTheirPredecessor)
{
    TAnimationTrackList list;
    TAnimationTrack* track = list.AddTrack("x.qzw");
    // The nodes cover 0 to 10, 10 to 15 and 15 to 23 seconds.
    track->AddNode2d(10, fmSeparate);
    track->AddNode2d(5, fmContinuePrevious);
    track->AddNode3dFree(8, fmSeparate);
    track->Close();
    EXPECT_DOUBLE_EQ(track->CurrentDuration, 23);
    EXPECT_DOUBLE_EQ(list.TotalDuration, 23);
    EXPECT_TRUE(track->ReqGraphics2d);
    EXPECT_TRUE(track->ReqGraphics3dEditor);
    EXPECT_FALSE(track->ReqGraphics3dRendering);
    EXPECT_TRUE(track->FileSections.Has(TProjectFileSections::fs3DEditor));

    // Outputs of GetNodes, left uninitialised here; at 23.5 s the call returns false and must
    // still set curr to null.
    TAnimationNode *prev, *curr;
    double u = 0;
    track->FrameTime = 10;  // the first node's end: still current
    ASSERT_TRUE(track->GetNodes(prev, curr, u, false));
    EXPECT_EQ(curr, track->Nodes[0].get());
    EXPECT_FALSE(prev) << "the first node of a track that does not loop fades from nothing";
    track->FrameTime = 11;  // a continuing node never crossfades
    track->GetNodes(prev, curr, u, false);
    EXPECT_EQ(curr, track->Nodes[1].get());
    EXPECT_FALSE(prev);
    EXPECT_EQ(u, 1);
    track->FrameTime = 16.5;  // 1.5 s into the 2 s fade of node 1
    track->GetNodes(prev, curr, u, false);
    EXPECT_EQ(curr, track->Nodes[2].get());
    EXPECT_EQ(prev, track->Nodes[1].get());
    EXPECT_DOUBLE_EQ(u, 0.75);
    EXPECT_DOUBLE_EQ(prev->TimeStamp, 16.5);
    // The previous node began at 10, so 16.5 is 6.5 s into it, past its own 5 s but within the
    // fade.
    EXPECT_DOUBLE_EQ(prev->TrackToNode(16.5), 6.5) << "its motion goes on while it fades";
    track->GetNodes(prev, curr, u, true);
    EXPECT_DOUBLE_EQ(curr->TimeStamp, 15) << "static mode renders each node at its start";
    track->FrameTime = 23.5;
    EXPECT_FALSE(track->GetNodes(prev, curr, u, false));
    EXPECT_FALSE(curr);

    // Looping: the first node fades in from the last.
    track->Looping = true;
    track->FrameTime = 0;
    EXPECT_TRUE(track->GetNodes(prev, curr, u, false));
    EXPECT_FALSE(prev) << "only while the time lies inside the last node's fade";
}

TEST(AnimationTrack, NodeTimeFavoursTheCurrentZoneAndRefusesOtherTimes)
{
    TAnimationTrack track(nullptr);
    TAnimationNode2d* a = track.AddNode2d(4, fmSeparate);
    EXPECT_DOUBLE_EQ(a->TrackToNode(4), 4);
    // The node ends at 4 but stays valid through its 2 s fade, so 5.5 is accepted and 7 is
    // refused.
    EXPECT_DOUBLE_EQ(a->TrackToNode(5.5), 5.5);
    try {
        a->TrackToNode(7);
        ADD_FAILURE();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Node is not active at time 7.00");
    }
}

TEST(AnimationTrack, ContinuingNodesStartWherePredecessorsStandAndUnrelatedKindsRefuse)
{
    TAnimationTrackList list;
    TAnimationTrack* track = list.AddTrack("x");
    // There is no node to continue from. The refused node must not stay on the track, or the start
    // times used below would shift by 3 s.
    EXPECT_THROW(track->AddNode2d(3, fmContinuePrevious), EVialtroError);
    TAnimationNode2d* a = track->AddNode2d(10, fmSeparate);
    // These values have to be set before b is added, since b takes its start from them at that
    // moment: 100 + 2 * 10 = 120 and 200 - 1 * 10 = 190.
    a->Position = polyra::vcTVector2{{{100, 200}}};
    a->PositionStep = polyra::vcTVector2{{{2, -1}}};
    a->Scale = polyra::vcTVector2{{{1, 1}}};
    a->ViewSettings.RenderingMode = r2Sketch;
    a->LogoKind = lkNone;
    TAnimationNode2d* b = track->AddNode2d(5, fmContinuePreviousFade);
    EXPECT_DOUBLE_EQ(b->Position.X, 120);
    EXPECT_DOUBLE_EQ(b->Position.Y, 190);
    EXPECT_DOUBLE_EQ(b->PositionStep.X, 2);
    EXPECT_EQ(b->ViewSettings.RenderingMode, r2Sketch);
    EXPECT_EQ(b->LogoKind, lkNone);
    // Node b starts at 10, so track time 12 is 2 s into it: 120 + 2 * 2 = 124.
    EXPECT_DOUBLE_EQ(b->GetPosition(12).X, 124);
    EXPECT_DOUBLE_EQ(b->GetPosition(17).X, 134) << "two seconds into its fade";
    try {
        track->AddNode3dFree(2, fmContinuePrevious);
        ADD_FAILURE();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Cannot follow previous node");
    }
    // Road survey and road surface continue each other along the road.
    TAnimationTrack* road = list.AddTrack("y");
    TAnimationNode3dRoadSurface* s = road->AddNode3dRoadSurface(10, fmSeparate);
    s->Position = polyra::vcTVector3{{{1.5, 1.2, 40}}};
    s->PositionStep = polyra::vcTVector3{{{0, 0, 3}}};
    s->ViewSettings.RenderingMode = r3Rendering;
    TAnimationNode3dRoadSurvey* v = road->AddNode3dRoadSurvey(10, fmContinuePrevious);
    // The survey node holds a single distance, which continues the surface node's Z: 40 + 3 * 10 =
    // 70.
    EXPECT_DOUBLE_EQ(v->Position, 70);
    EXPECT_DOUBLE_EQ(v->PositionStep, 3);
    EXPECT_DOUBLE_EQ(v->FrameFactor, 1);
    // Changed after v was made, and picked up when w is added: 70 + 2 * 10 = 90.
    v->PositionStep = 2;
    TAnimationNode3dRoadSurface* w = road->AddNode3dRoadSurface(10, fmContinuePrevious);
    EXPECT_DOUBLE_EQ(w->Position.Z, 90);
    EXPECT_DOUBLE_EQ(w->Position.X, 0) << "the other components keep their own values";
    // Set on s alone, so the mode has passed through v to reach w.
    EXPECT_EQ(w->ViewSettings.RenderingMode, r3Rendering);
    road->Close();
    EXPECT_TRUE(w->PostProcessing.FlipVertical);
    EXPECT_TRUE(road->ReqGraphics3dRendering);
    EXPECT_EQ(w->GetLogoKind(), lkNone);
    EXPECT_EQ(w->GetAnimationInputStyle().Panel.Border.Color.B, AnimationInputStyleBlue.Panel.Border.Color.B);
    EXPECT_EQ(a->GetLogoKind(), lkNone);
    a->LogoKind = lkAuto;
    // lkAuto is resolved on reading: node a, in sketch mode, answers with the hatched logo, while
    // its explicit lkNone came back as it was.
    EXPECT_EQ(a->GetLogoKind(), lkHatched);
    // The look-at direction is normalised.
    TAnimationNode3dLookAt* l = road->AddNode3dLookAt(4, fmSeparate);
    l->Target = polyra::vcTVector3{{{3, 4, 0}}};
    const polyra::vcTVector3 n = l->GetNormal(l->Time);
    EXPECT_DOUBLE_EQ(n.X, 0.6);
    EXPECT_DOUBLE_EQ(n.Y, 0.8);
}

TEST(AnimationTrack, SkippingAndTimeStepsStayInsideTheTimeline)
{
    TAnimationTrack track(nullptr);
    // Close is not called here, yet the end at 30 is already known from the added nodes.
    track.AddNode2d(10, fmSeparate);
    track.AddNode2d(10, fmSeparate);
    track.AddNode2d(10, fmSeparate);
    track.FrameTime = 3;
    track.ChangeTime(-10);
    EXPECT_EQ(track.FrameTime, 0);
    track.ChangeTime(100);
    EXPECT_EQ(track.FrameTime, 30);
    track.FrameTime = 5;
    // Steps count from the node at FrameTime and land on the target's start. A target beyond
    // either end leaves the time alone, where ChangeTime would stop at the limit.
    track.SkipToNode(-1);
    EXPECT_EQ(track.FrameTime, 5) << "no node before the first";
    track.SkipToNode(1);
    EXPECT_EQ(track.FrameTime, 10);
    track.FrameTime = 25;
    track.SkipToNode(1);
    EXPECT_EQ(track.FrameTime, 25) << "no node after the last";
    track.SkipToNode(-2);
    EXPECT_EQ(track.FrameTime, 0);
}

TEST(AnimationTrack, LoadingGoesThroughTheViewsWithItsProgressAndFinalisesThePreviousTrack)
{
    // LoadTrack needs an existing file, but the fake view does not read it, so the content is
    // arbitrary. The process id keeps parallel runs apart.
    const fs::path file = fs::temp_directory_path() / ("vialtro_track_" + std::to_string(::getpid()) + ".qzw");
    std::ofstream(file) << "x";
    TFakeViews views;
    TAnimationTrackList list;
    list.Views = &views;
    std::vector<std::string> progress;
    list.OnInitializing = [&](int32_t Level, const std::string& Text) {
        progress.push_back(std::to_string(Level) + " " + Text);
    };
    TAnimationTrack* a = list.AddTrack(file.string());
    a->Name = "A";
    int loaded = 0;
    a->OnLoadProject = [&](TAnimationTrack&) { ++loaded; };
    TAnimationNode2d* node = a->AddNode2d(10, fmSeparate);
    a->Close();
    TAnimationTrack* missing = list.AddTrack((fs::temp_directory_path() / "no_such_demo.qzw").string());
    missing->Name = "B";

    EXPECT_EQ(list.LoadTrack(0), a);
    EXPECT_EQ(loaded, 1);
    // Each stage in the interface's language, a block once however often
    // it is reported.
    const std::string reading = "1 " + TranslateText("Ανάγνωση") + " ";
    EXPECT_EQ(progress, (std::vector<std::string>{"0 " + TranslateText("Φόρτωση αρχείου"), reading + "Drawing",
                                                  reading + "Terrain", "0 " + TranslateText("Αρχικοποίηση γραφικών")}));
    a->FrameTime = 2.5;
    TAnimationNode *prev, *curr;
    double u;
    ASSERT_TRUE(a->GetNodes(prev, curr, u, false));
    EXPECT_EQ(curr->Render(0), &views.Picture);
    EXPECT_EQ(curr->Render(1), &views.Second);
    EXPECT_EQ(curr->Render(2), nullptr);
    int rendered = 0;
    node->OnRender = [&](TAnimationNode2d&, int32_t) { ++rendered; };
    // The callback runs in addition to the view's Render, which the third render line of the log
    // shows.
    curr->Render(0);
    EXPECT_EQ(rendered, 1);
    // The 7 does not reach the listener; it gets level 3 and the text.
    list.ShowProgress3d(7, "Sky");
    EXPECT_EQ(progress.back(), "3 Sky");
    list.Resize();
    try {
        list.LoadTrack(1);
        ADD_FAILURE();
    } catch (const EVialtroError& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_demo.qzw not found"), std::string::npos) << e.what();
    }
    EXPECT_THROW(list.LoadTrack(2), EVialtroError);
    list.Reset();
    EXPECT_EQ(list.CurrentTrackIndex, -1);
    // A is finalised once over both failed loads and the Reset, and nothing of B is logged.
    EXPECT_EQ(views.Log, (std::vector<std::string>{"load A", "graphics A", "render 2.500000 0", "render 2.500000 1",
                                                   "render 2.500000 0", "resize A", "finalize A"}));
    fs::remove(file);
}

}  // namespace
}  // namespace vialtro
