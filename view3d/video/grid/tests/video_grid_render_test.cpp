// The server side of the video render grid on the sample project in
// software: the golden frame, what a worker writes into the shared view
// and when, the stations of motion-blurred frames, and a server node and a
// client node on 127.0.0.1 that render a small video and publish its AVI.
#include "core/folders.h"
#include "core/tests/test_folders.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "grid/session_receiver.h"
#include "grid/tests/grid_session_support.h"
#include "sample_scene.h"
#include "view3d/video/grid/video_grid_client.h"
#include "view3d/video/grid/video_grid_server.h"
#include "view3d/resources/common_resources.h"
#include "view3d/video/tests/run_command.h"
#include "view3d/video/video_recording.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace vialtro;
using namespace vialtro::videogridtest;
namespace fs = std::filesystem;

namespace {

// Takes DataSize bytes from the start of the buffer whatever the stream's position is, so zero
// bytes inside the data are kept.
std::string Bytes(TMemoryStream& S) { return std::string(reinterpret_cast<const char*>(S.Memory()), size_t(S.DataSize())); }

void ObjectBytes(TT3dObject& Object, TMemoryStream& To)
{
    // Emptying the stream first lets a caller use one stream for several images, as the node test
    // does for the object and then the state.
    To.SetSize(0);
    // The flag is up only around the save, because the object belongs to the sample and is used
    // again afterwards.
    Object.UsingMemoryStream = true;
    Object.SaveToStream(To);
    Object.UsingMemoryStream = false;
    // Rewound so that a payload's Deserialize starts at the first byte.
    To.SetPosition(0);
}

void StateBytes(const TT3dVideoState& State, TMemoryStream& To)
{
    To.SetSize(0);
    State.SaveToStream(To);
    To.SetPosition(0);
}

// The sample, its view for the grid, a server node on it (no services) and
// one worker in the recording state.
struct TRenderFixture {
    // The order of these members matters: they are destroyed in reverse, so the node goes before
    // the view it was built on, and the view before the sample's project and Grx.
    TSampleScene Sample;
    std::unique_ptr<TT3dVideoGridView> View;
    std::unique_ptr<TT3dVideoGridServer> Node;

    TRenderFixture()
    {
        // View and Node stay null when the sample did not open, which is why the tests assert
        // Sample.Grx before they use anything else here.
        if (!Sample.Grx)
            return;
        View = std::make_unique<TT3dVideoGridView>(&Sample.Project, *Sample.Grx);
        Node = std::make_unique<TT3dVideoGridServer>(1, *View);
        UseVideoGridClasses(*Node);
    }
    ~TRenderFixture()
    {
        // Contexts and workers are given back in the destructor's body, while Node and its Server
        // still exist; the members are destroyed only after it.
        for (TGridServerContext* c : Contexts)
            c->Release();
        for (TT3dVideoGridWorker* w : Workers)
            w->Release();
    }
    TT3dVideoGridWorker& NewWorker()
    {
        // The worker comes from the factory that UseVideoGridClasses set in the constructor.
        // Without that call the cast could give null.
        auto* w = dynamic_cast<TT3dVideoGridWorker*>(Node->Server.ClassWorker(&Node->Server));
        // This is the fixture's own reference, matched by the Release in the destructor. A test
        // that calls ServerDestroyWorker ends the worker's recording but leaves this reference
        // alone.
        w->AddRef();
        Node->ServerCreateWorker(w);
        Workers.push_back(w);
        return *w;
    }
    // A context made as the main service makes one: the node's event, then
    // the payload reads the bytes.
    TGridServerContext* NewContext(int32_t ClassId, TMemoryStream& Bytes)
    {
        // No reference is added here, unlike in NewWorker. The fixture releases each context once:
        // in the destructor, or in a test that then empties Contexts.
        TGridServerContext* c = Node->Server.NewBenchContext(ClassId);
        c->Data->Deserialize(Bytes);
        Contexts.push_back(c);
        return c;
    }
    TGridServerContext* ObjectContext()
    {
        // The stream lives only until the return, so the payload must have taken what it needs
        // from it by the end of Deserialize.
        TMemoryStream m;
        ObjectBytes(Sample.RoadObject(), m);
        return NewContext(VideoGridObjectContext, m);
    }
    TGridServerContext* StateContext(const TT3dVideoState& State)
    {
        TMemoryStream m;
        StateBytes(State, m);
        return NewContext(VideoGridStateContext, m);
    }
    static TT3dVideoGridServerObject& Object(TGridServerContext* C)
    {
        // The cast is not checked: the context must have been made with VideoGridObjectContext, as
        // ObjectContext does. State below needs VideoGridStateContext in the same way.
        return static_cast<TT3dVideoGridServerObject&>(*C->Data);
    }
    static TT3dVideoGridServerState& State(TGridServerContext* C)
    {
        return static_cast<TT3dVideoGridServerState&>(*C->Data);
    }
    TT3dObjectViewSettings& ViewSettings() { return *Sample.Grx->GetT3dObjectViewSettings(); }

    std::vector<TT3dVideoGridWorker*> Workers;
    std::vector<TGridServerContext*> Contexts;
};

// Polls Done about every 20 ms for up to Ms milliseconds. Done is asked before the clock is looked
// at, so a condition that already holds succeeds even with a limit of 0. The steady clock keeps
// the limit right when the system time is changed.
template <class F>
bool WaitUntil(F Done, int Ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

TEST(VideoGridRender, TheSamplesFirstFrameAt64x48InSoftwareMatchesItsGolden)
{
    TRenderFixture f;
    ASSERT_TRUE(f.Sample.Grx) << "the sample does not open";
    TGridServerContext* object = f.ObjectContext();
    auto state = f.Sample.State(64, 48, 10);
    TGridServerContext* s = f.StateContext(*state);
    polyra::vcTSurface picture(64, 48, 32, true);
    f.NewWorker().RenderItem(f.Object(object), f.State(s), 0, picture);

    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "sample_frame_64x48.png";
    // With the variable set to 1 the drawn frame replaces the golden file before it is loaded, so
    // that run compares the picture with its own PNG copy and says nothing about the earlier
    // golden.
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        picture.SaveToFilePNG(golden.string());
    polyra::vcTSurface expected(1, 1, 32, false);
    expected.LoadFromFilePNG(golden.string());
    // The sizes are asserted before the comparison, so MaxDifference gets two pictures of 64 by
    // 48.
    ASSERT_EQ(expected.Width, 64);
    ASSERT_EQ(expected.Height, 48);
    const int32_t d = MaxDifference(picture, expected);
    // A difference of up to 2 passes. From 3 on, the drawn frame is saved beside the build so that
    // it can be compared by eye.
    if (d > 2) {
        picture.SaveToFilePNG((vialtro::testing::OutputFolder() / "sample_frame_64x48.png").string());
        FAIL() << "the frame differs by " << d << " from " << golden << "; the drawn one is in the build folder";
    }
    // The frame travels as a JPEG file of that size.
    TMemoryStream jpeg;
    TT3dVideoGridWorker::SaveFrameToJPEG(picture, jpeg);
    // The size is asserted first because the next two lines read bytes 0 and 1. FF D8 is the
    // marker that opens a JPEG file.
    ASSERT_GT(jpeg.DataSize(), 4);
    EXPECT_EQ(jpeg.Memory()[0], 0xFF);
    EXPECT_EQ(jpeg.Memory()[1], 0xD8);
    polyra::vcTSurface back(1, 1, 32, false);
    back.LoadFromStreamJPEG(jpeg);
    EXPECT_EQ(back.Width, 64);
    EXPECT_EQ(back.Height, 48);
}

TEST(VideoGridRender, TheStateIsWrittenOncePerViewAndTheContextMadeAnewOnlyForAnotherSize)
{
    TRenderFixture f;
    ASSERT_TRUE(f.Sample.Grx) << "the sample does not open";
    TGrx3d& grx = *f.Sample.Grx;
    TGridServerContext* object = f.ObjectContext();
    auto single = f.Sample.State(64, 48, 10);
    auto split = f.Sample.State(64, 48, 10);
    // Only the view mode tells this state from the single one; the size is the same.
    // ViewSettings().ViewMode therefore shows which of the two was written last.
    split->View.Mode = vvmSplitVertical;
    auto wider = f.Sample.State(80, 48, 10);
    TGridServerContext *s1 = f.StateContext(*single), *s2 = f.StateContext(*split), *s3 = f.StateContext(*wider);
    TT3dVideoGridWorker& a = f.NewWorker();
    TT3dVideoGridWorker& b = f.NewWorker();
    polyra::vcTSurface small(64, 48, 32, true), large(80, 48, 32, true);

    a.RenderItem(f.Object(object), f.State(s1), 0, small);
    // Kept only to compare addresses after the next renders; it owns nothing.
    const polyra::vcTOffScreen* context = grx.ContextR.get();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(grx.CurrentT3dObject(), f.Object(object).T3dObject);
    EXPECT_EQ(f.ViewSettings().ViewMode, vmSingle);
    // A second frame of the same contexts does not write the state again.
    f.ViewSettings().ViewMode = vmInset;
    a.RenderItem(f.Object(object), f.State(s1), 1, small);
    // The single state would set vmSingle, so the hand-set vmInset survives only if the second
    // render left the view's settings alone.
    EXPECT_EQ(f.ViewSettings().ViewMode, vmInset);
    // Another worker with another state of the same size: written, the
    // context kept.
    b.RenderItem(f.Object(object), f.State(s2), 0, small);
    EXPECT_EQ(f.ViewSettings().ViewMode, vmSplitVertical);
    EXPECT_EQ(grx.ContextR.get(), context);
    // The first worker's state is written again: the view showed another's.
    a.RenderItem(f.Object(object), f.State(s1), 2, small);
    EXPECT_EQ(f.ViewSettings().ViewMode, vmSingle);
    // Another size makes another context.
    a.RenderItem(f.Object(object), f.State(s3), 0, large);
    ASSERT_NE(grx.ContextR, nullptr);
    // The width is checked and not the address, since a new context may be allocated where the old
    // one lay.
    EXPECT_EQ(grx.ContextR->GetWidth(), 80);
}

TEST(VideoGridRender, MotionBlurredFramesRenderAtTheirSubFrameStationsWithinThePath)
{
    TRenderFixture f;
    ASSERT_TRUE(f.Sample.Grx) << "the sample does not open";
    TGridServerContext* object = f.ObjectContext();
    TT3dVideoGridWorker& w = f.NewWorker();
    struct TCase {
        const char* What;
        double Start, Finish;
        int32_t Frame, Samples;
        // The step is the path's length over the frame count less one. For 0 to 20 with 20 frames
        // it is 20/19, so frame 10 lies at 10.526. The last of four renders is three quarters of a
        // frame later, at 10.75 * 20/19 = 11.316. For 30 to 20 with 10 frames, frame 9 is already
        // at 20; three quarters more would give 19.17, and the station is held at 20.
        double Last;  // the station of the last render
    };
    // One metre a frame: Finish - Start frames, the last at Finish.
    for (const TCase& c : {TCase{"one render", 0, 20, 10, 1, 10 * 20.0 / 19}, TCase{"four renders", 0, 20, 10, 4, 10.75 * 20.0 / 19},
                           TCase{"backwards, past the end", 30, 20, 9, 4, 20}}) {
        auto state = f.Sample.State(32, 24, 10);
        state->Path.Start = c.Start;
        state->Path.Finish = c.Finish;
        TGridServerContext* s = f.StateContext(*state);
        // Motion blur is changed on the state that the payload read. The local state was already
        // turned into bytes, so a change to it would not reach the render.
        TT3dVideoState& st = *f.State(s).State;
        // The count follows the path set above and not the 10 passed to State: 20 frames for 0 to
        // 20, 10 frames for 30 to 20.
        ASSERT_EQ(st.Properties.FrameCount, 10 + (c.Start == 0 ? 10 : 0)) << c.What;
        st.MotionBlur.SampleCount = c.Samples;
        // Without jitter the stations are fixed numbers, which is what allows a tolerance of 1e-9.
        st.MotionBlur.Jittering = false;
        polyra::vcTSurface picture(32, 24, 32, true);
        w.RenderItem(f.Object(object), f.State(s), c.Frame, picture);
        ASSERT_NE(f.Sample.Grx->Cameras[0], nullptr);
        // The camera keeps the station of the last render, so this one value covers both the
        // sub-frame step and the limit at the path's end.
        EXPECT_NEAR(f.Sample.Grx->Cameras[0]->AsRoadSurvey.Position, c.Last, 1e-9) << c.What;
    }
    // A video of one frame stays at its start.
    auto one = f.Sample.State(32, 24, 1);
    one->Path.Start = 5;
    one->Path.Finish = 6;
    TGridServerContext* s = f.StateContext(*one);
    // With one frame, the count less one is zero and cannot serve as a divisor for the step. The
    // station expected below is simply the start, 5.
    ASSERT_EQ(f.State(s).State->Properties.FrameCount, 1);
    polyra::vcTSurface picture(32, 24, 32, true);
    w.RenderItem(f.Object(object), f.State(s), 0, picture);
    EXPECT_NEAR(f.Sample.Grx->Cameras[0]->AsRoadSurvey.Position, 5, 1e-9);
}

TEST(VideoGridRender, TheLastWorkerPutsBackTheViewsObjectAndAContextsObjectLeavesTheScene)
{
    TRenderFixture f;
    ASSERT_TRUE(f.Sample.Grx) << "the sample does not open";
    TGrx3d& grx = *f.Sample.Grx;
    // Selects a known object, so that the index to be put back at the end is 0.
    grx.SetCurrentT3dObjectIndex(0);
    // The new object goes to the end of the scene. With n objects at 0 to n - 1 its index is n, so
    // this count also serves as the expected index below.
    const int32_t objects = grx.Scene.Count();
    {
        TGridServerContext* object = f.ObjectContext();
        EXPECT_EQ(grx.Scene.Count(), objects + 1);
        EXPECT_EQ(f.Object(object).T3dObject->Id, -1);
        auto state = f.Sample.State(32, 24, 4);
        TGridServerContext* s = f.StateContext(*state);
        TT3dVideoGridWorker& a = f.NewWorker();
        // This worker never renders. It still counts as recording, because NewWorker runs the
        // node's create event for it.
        TT3dVideoGridWorker& b = f.NewWorker();
        polyra::vcTSurface picture(32, 24, 32, true);
        a.RenderItem(f.Object(object), f.State(s), 0, picture);
        EXPECT_EQ(grx.CurrentT3dObjectIndex(), objects);
        // Only the node's event is run here; the fixture's references to both workers stay until
        // its destructor.
        f.Node->ServerDestroyWorker(&a);
        EXPECT_EQ(grx.CurrentT3dObjectIndex(), objects) << "another worker still records";
        f.Node->ServerDestroyWorker(&b);
        EXPECT_EQ(grx.CurrentT3dObjectIndex(), 0);
        EXPECT_EQ(grx.ContextR, nullptr);
    }
    // Released here to see the scene without the object. The list is emptied afterwards so that
    // the destructor does not release the same contexts again.
    for (TGridServerContext* c : f.Contexts)
        c->Release();
    f.Contexts.clear();
    f.Node->Server.AbortBenchmark();
    EXPECT_EQ(grx.Scene.Count(), objects);
    EXPECT_EQ(grx.CurrentT3dObjectIndex(), 0);
}

TEST(VideoGridNodes, AServerAndAClientOnLoopbackRenderASmallVideoAndPublishAnAVIThatFfprobeAccepts)
{
    TSampleScene sample;
    ASSERT_TRUE(sample.Grx) << "the sample does not open";
    // The process number keeps runs at the same time apart, and remove_all clears what an earlier
    // run with the same number may have left.
    const fs::path dir = fs::temp_directory_path() / ("vialtro-video-grid-nodes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Each node has its own System folder, but the same user is in both, so one login line serves
    // the server's session and the client's console.
    for (const char* node : {"server", "client"}) {
        fs::create_directories(dir / node / "System");
        std::ofstream(dir / node / "System" / "Users.txt", std::ios::binary)
            << GridUserLine("anna", "pw", true, 1000) << "\r\n";
    }
    // The folder is a program-wide variable, changed for this test and put back once both nodes
    // are gone.
    const TPath statesBefore = VideoStatesFolder;
    VideoStatesFolder = dir / "States";
    fs::create_directories(VideoStatesFolder);
    {
        TMemoryStream m;
        ObjectBytes(sample.RoadObject(), m);
        // DoTask builds this file name from the task's name plus " (msObject).dat", and the
        // state's with " (msState).dat". From "Sample.final - Scene" it takes the video name
        // "Sample", hence the Sample.avi expected later.
        std::ofstream(VideoStatesFolder / "Sample.final - Scene (msObject).dat", std::ios::binary) << Bytes(m);
        auto state = sample.State(64, 48, 6);
        // A handler other than zero replaces the recorder's own in EncodeVideo, so the codec does
        // not depend on a default.
        state->Encoding.FCCHandler = MakeFourCC("FMP4");
        StateBytes(*state, m);
        std::ofstream(VideoStatesFolder / "Sample.final - Scene (msState).dat", std::ios::binary) << Bytes(m);
    }
    const fs::path results = dir / "client" / "User" / "anna" / "Results";
    {
        // The view is declared before the server that uses it, and the console after the client it
        // talks to. At the end of the block they go in the reverse order.
        TT3dVideoGridView view(&sample.Project, *sample.Grx);
        TT3dVideoGridServer server(1, view);
        server.SystemDir = (dir / "server" / "System").string() + "/";
        server.LoadUsers();
        // Must come before the "worker create" queries, which rely on the video grid's classes
        // being set.
        UseVideoGridClasses(server);
        TGridNetSession* local = server.NewSession(nullptr);
        // Two workers: their frames take turns on the one view.
        for (const char* q : {"login 'anna' 'pw'", "service 'main' start 0", "service 'broadcast' start 0",
                              "worker create", "worker create", "worker 0 start", "worker 1 start",
                              "worker 0 resume", "worker 1 resume", "start"}) {
            auto r = local->DoLocalQuery(q);
            // The cast gives null for a missing reply and for a reply of another type, so only an
            // explicit failure stops the test.
            ASSERT_EQ(dynamic_cast<TGridNetReplyFailure*>(r.get()), nullptr) << q;
        }
        TT3dVideoGridClient client(2);
        client.SystemDir = (dir / "client" / "System").string() + "/";
        client.UserDir = (dir / "client" / "User").string() + "/";
        client.LoadUsers();
        // Set before the remote service starts, so that the console's session is a
        // TT3dVideoGridClientSession and understands "task create".
        UseVideoGridClasses(client);
        // The broadcast goes straight to the server on the loopback address. Its port is asked for
        // because the service was started with 0, which leaves the choice to the system.
        client.Client.BroadcastTargets.push_back({NetLoopbackIP, server.Server.BroadcastPort()});
        client.ServiceRemoteStart(0);

        TGridSessionReceiver console;
        console.Connect(0, {NetLoopbackIP, client.RemotePort()});
        ASSERT_EQ(console.State, TGridSessionClientState::csConnected);
        using gridtest::Ask;
        EXPECT_EQ(Ask(console, "login 'anna' 'pw'"), -1);
        EXPECT_EQ(Ask(console, "service 'broadcast' start 0"), -1);
        EXPECT_EQ(Ask(console, "broadcast"), -1);
        // The server is found through an answer that arrives in its own time, so the list is
        // polled and not read once.
        ASSERT_TRUE(WaitUntil([&] { return client.Client.Servers.Count() == 1; }, 60000));
        std::unique_ptr<TGridNetReply> reply;
        ASSERT_EQ(Ask(console, "servers", &reply), -1);
        // The connect query needs the number that the client gave this server, so it is read from
        // the reply.
        const int32_t serverId = static_cast<TGridNetReplyServers&>(*reply).List.at(0)->Id;
        EXPECT_EQ(Ask(console, "server " + std::to_string(serverId) + " connect"), -1);
        // Two arguments fit neither form of "task create", which takes one or three, so DoTask
        // answers with error 16. Ask gives -1 for a query that succeeded.
        EXPECT_EQ(Ask(console, "task create 'Sample.final - Scene' 'x'"), 16);
        ASSERT_EQ(Ask(console, "task create 'Sample.final - Scene'"), -1);
        // The AVI is written in the scratch folder and renamed into Results, both under the
        // client's user folder, so it appears there complete and its existence is enough to wait
        // for.
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(results / "Sample.avi"); }, 120000));
        // Only the video remains of the task.
        EXPECT_TRUE(WaitUntil([&] { return fs::is_empty(dir / "client" / "User" / "anna" / "Scratch"); }, 10000));
        console.Disconnect();
        server.CloseSession(local);
    }
    VideoStatesFolder = statesBefore;
    // ffprobe counts the frames by decoding them, so the check covers their content and not just
    // the header. Its errors are sent to the same output and show up in the failure message.
    const std::string out = vialtro::testing::RunCommand(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=nb_read_frames,width,height,r_frame_rate -of default=noprint_wrappers=1 '" +
        (results / "Sample.avi").string() + "' 2>&1");
    EXPECT_NE(out.find("nb_read_frames=6"), std::string::npos) << out;
    EXPECT_NE(out.find("width=64"), std::string::npos) << out;
    EXPECT_NE(out.find("height=48"), std::string::npos) << out;
    EXPECT_NE(out.find("r_frame_rate=25/1"), std::string::npos) << out;
    fs::remove_all(dir);
}

TEST(VideoGridRender, InOpenGLTheFrameComesBackTopRowFirstFromAMultisampledContext)
{
    TRenderFixture f;
    ASSERT_TRUE(f.Sample.Grx) << "the sample does not open";
    TGrx3d& grx = *f.Sample.Grx;
    SoftwareRenderingOnly = false;
    grx.FUseSoftware = false;
    // Makes a context before the capabilities are read; the software flags above have to be off by
    // then.
    grx.CreateDemonstrationContext(64, 48);
    if (grx.UseSoftwareOnly || !GLCapabilities().GLPBuffers) {
        ClearOpenGLCapabilities();
        GTEST_SKIP() << "no OpenGL off-screen context on this machine";
    }
    TGridServerContext* object = f.ObjectContext();
    auto state = f.Sample.State(64, 48, 10);
    state->Antialiasing.GPU = 2;
    TGridServerContext* s = f.StateContext(*state);
    polyra::vcTSurface picture(64, 48, 32, true);
    f.NewWorker().RenderItem(f.Object(object), f.State(s), 3, picture);
    // Makes sure that OpenGL drew the frame. A software picture could pass the comparison below
    // without saying anything about the row order read back from OpenGL.
    EXPECT_FALSE(f.View->Renderer.Software());
    ASSERT_NE(grx.ContextR, nullptr);
    EXPECT_NE(grx.ContextR->EGL(), nullptr);
    EXPECT_EQ(grx.ContextR->GetWidth(), 64);

    // The view's own picture of the same frame, which has its top row first.
    grx.OverlayVersion = grx.OverlayLogo = true;
    grx.Chainage = true;
    // The same frame number, 3, as in RenderItem above, so that both pictures show the same
    // chainage.
    grx.ChainageValue = FrameChainage(*f.State(s).State, 3);
    std::unique_ptr<polyra::vcTSurface> reference = grx.GetRecordingSurface();
    ASSERT_NE(reference, nullptr);
    const int32_t same = MaxDifference(picture, *reference);
    reference->FlipVertical();
    const int32_t flipped = MaxDifference(picture, *reference);
    // The two limits work together. A picture that looks alike upside down would pass the first
    // one either way; the second shows that this frame has a clear top and bottom.
    EXPECT_LE(same, 8);
    EXPECT_GT(flipped, 40) << "the frame cannot tell its top from its bottom";
    TMemoryStream jpeg;
    TT3dVideoGridWorker::SaveFrameToJPEG(picture, jpeg);
    EXPECT_GT(jpeg.DataSize(), 100);
    // The workers stop recording first, so none of them still uses the view when its resources are
    // freed.
    for (TT3dVideoGridWorker* w : f.Workers)
        f.Node->ServerDestroyWorker(w);
    // What OpenGL loaded goes before the program's textures do.
    if (RenderResourcesReady) {
        // OpenGL objects can be deleted only while a context exists, so both calls come before the
        // context is dropped and unset.
        FreeCommonResources();
        FreeRenderResources();
    }
    grx.ContextD.reset();
    polyra::vcSetContext(nullptr);
    ClearOpenGLCapabilities();
}
