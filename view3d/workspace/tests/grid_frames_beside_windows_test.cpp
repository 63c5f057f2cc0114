// The render grid's workers draw frames of the sample project's 3D view on
// their own threads while the program's windows go on painting on the main
// thread: the engine's drawing state is one for the process, so the frames
// must come out as they do when nothing else draws, and nothing may crash.
#include "engine/drawing_turn.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "view3d/resources/common_resources.h"
#include "view3d/video/grid/tests/sample_scene.h"
#include "view3d/video/frame_video.h"
#include "view3d/video/grid/video_grid_server.h"
#include "view3d/video/video_recording.h"
#include "view3d/workspace/t3d_view_form.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace vialtro {
namespace {

using videogridtest::MaxDifference;
using videogridtest::TSampleScene;

// The sample's view shared with a server node and one worker in the
// recording state, the road object and a state as the main service makes
// their contexts.
struct TGridOnSample {
    TSampleScene Sample;
    std::unique_ptr<TT3dVideoGridView> View;
    std::unique_ptr<TT3dVideoGridServer> Node;
    TT3dVideoGridWorker* Worker = nullptr;
    TGridServerContext* Object = nullptr;
    TGridServerContext* State = nullptr;

    TGridOnSample(int32_t Width, int32_t Height, int32_t Frames)
    {
        if (!Sample.Grx)
            return;
        View = std::make_unique<TT3dVideoGridView>(&Sample.Project, *Sample.Grx);
        Node = std::make_unique<TT3dVideoGridServer>(1, *View);
        UseVideoGridClasses(*Node);
        Worker = dynamic_cast<TT3dVideoGridWorker*>(Node->Server.ClassWorker(&Node->Server));
        Worker->AddRef();
        Node->ServerCreateWorker(Worker);
        NewTask(Width, Height, Frames);
    }
    ~TGridOnSample()
    {
        if (!Node)
            return;
        ReleaseTask();
        Node->ServerDestroyWorker(Worker);
        Worker->Release();
        Node->Server.AbortBenchmark();
    }
    // The contexts of a new task, as the main service makes them from a
    // client's bytes: the road object comes into the scene anew.
    void NewTask(int32_t Width, int32_t Height, int32_t Frames)
    {
        ReleaseTask();
        TMemoryStream bytes;
        TT3dObject& road = Sample.RoadObject();
        road.UsingMemoryStream = true;
        road.SaveToStream(bytes);
        road.UsingMemoryStream = false;
        Object = Node->Server.NewBenchContext(VideoGridObjectContext);
        bytes.SetPosition(0);
        Object->Data->Deserialize(bytes);
        bytes.SetSize(0);
        Sample.State(Width, Height, Frames)->SaveToStream(bytes);
        bytes.SetPosition(0);
        State = Node->Server.NewBenchContext(VideoGridStateContext);
        State->Data->Deserialize(bytes);
    }
    void ReleaseTask()
    {
        if (Object)
            Object->Release();
        if (State)
            State->Release();
        Object = State = nullptr;
    }
    const TT3dVideoState& VideoState() const { return *static_cast<TT3dVideoGridServerState&>(*State->Data).State; }
    void Render(int32_t Frame, polyra::vcTSurface& Picture)
    {
        Worker->RenderItem(static_cast<TT3dVideoGridServerObject&>(*Object->Data),
                           static_cast<TT3dVideoGridServerState&>(*State->Data), Frame, Picture);
    }
};

// Fault: the software pipeline's primitive input, the matrices and the
// current context are process globals; a worker drawing its frame while
// the docked "3D" view painted crashed in the line clipper (or drew pieces
// of the other view). The worker's frames equal the frames it draws alone,
// and the docked view paints again once the worker is done.
TEST(GridFramesBesideWindows, AWorkerFrameWhileTheDockedViewPaintsNeitherCrashesNorTakesTheViewsDrawing)
{
    const int32_t frames = 4;
    TGridOnSample grid(160, 120, frames);
    ASSERT_TRUE(grid.Sample.Grx) << "the sample does not open";
    std::vector<std::unique_ptr<polyra::vcTSurface>> alone;
    for (int32_t i = 0; i < frames; ++i) {
        alone.push_back(std::make_unique<polyra::vcTSurface>(160, 120, 32, true));
        grid.Render(i, *alone.back());
    }

    auto dock = std::make_unique<TT3dViewForm>();
    dock->resize(320, 240);
    dock->Project = &grid.Sample.Project;
    dock->Initialize();
    ASSERT_NE(dock->Grx3d, nullptr);
    dock->show();
    QApplication::processEvents();

    std::atomic<bool> done = false;
    int32_t worst = 0;
    std::thread worker([&] {
        polyra::vcTSurface picture(160, 120, 32, true);
        for (int32_t round = 0; round < 4; ++round)
            for (int32_t i = 0; i < frames; ++i) {
                grid.Render(i, picture);
                worst = std::max(worst, MaxDifference(picture, *alone[size_t(i)]));
            }
        done = true;
    });
    int32_t paints = 0;
    while (!done) {
        dock->Grx3d->ChangeWorld();
        dock->PolyraControl->repaint();
        ++paints;
    }
    worker.join();
    EXPECT_GT(paints, 0);
    EXPECT_EQ(worst, 0) << "a frame drawn beside the window's paints differs from the frame drawn alone";

    // The paints left out come back: the view draws the whole window.
    {
        polyra::vcTPaintTurn turn;
        EXPECT_TRUE(turn.Taken());
    }
    dock->Grx3d->ChangeWorld();
    dock->PolyraControl->repaint();
    EXPECT_TRUE(dock->PaintErrorText.empty()) << dock->PaintErrorText;
    dock->Finalize();
    dock.reset();
    FreeLoadedResources();
}


// Keeps the pictures the recorder's loop hands it, top row first.
class TKeptFrames : public vcTVideoRecorder {
public:
    TKeptFrames(int32_t W, int32_t H, bool BottomUp) : vcTVideoRecorder("", W, H, 25), BottomUp(BottomUp) {}
    void RecordingBegin() override {}
    void AppendFrame(polyra::vcTSurface& Surface) override
    {
        Frames.push_back(std::make_unique<polyra::vcTSurface>(Surface.Width, Surface.Height, 32, true));
        Surface.CopyTo(*Frames.back());
        if (BottomUp)
            Frames.back()->FlipVertical();
    }
    void RecordingEnd() override {}
    const bool BottomUp;
    std::vector<std::unique_ptr<polyra::vcTSurface>> Frames;
};

// Fault: in OpenGL the first frame of every grid task came out wrong (no
// overlays on a new context, then only the sky's colour on the next task)
// while frames 1 and on were right. A task's object context brings a new
// scene object, which the docked "3D" view follows and repaints for, and
// that paint went through the engine while the worker drew its first frame.
// Two tasks of two frames, each task's contexts made on the worker's thread
// while the docked view repaints: every frame, the first as well, is the
// recorder's frame of the same state, in software and in OpenGL.
TEST(GridFramesBesideWindows, TheFirstFrameOfEachTaskIsTheRecordersFrameWhileTheDockedViewRepaints)
{
    for (const bool openGL : {false, true}) {
        SCOPED_TRACE(openGL ? "OpenGL" : "software");
        const int32_t w = 96, h = 72, frames = 2;
        TGridOnSample grid(w, h, frames);
        ASSERT_TRUE(grid.Sample.Grx) << "the sample does not open";
        TGrx3d& view = *grid.Sample.Grx;
        if (openGL) {
            SoftwareRenderingOnly = false;
            view.FUseSoftware = false;
            view.CreateDemonstrationContext(64, 48);
            if (view.UseSoftwareOnly || !GLCapabilities().GLPBuffers) {
                ClearOpenGLCapabilities();
                GTEST_SKIP() << "no OpenGL off-screen context on this machine";
            }
        }
        // The recorder's frames of the state: the worker writes it into the
        // view, then the recorder's loop draws every frame.
        polyra::vcTSurface picture(w, h, 32, true);
        grid.Render(0, picture);
        ASSERT_EQ(grid.View->Renderer.Software(), !openGL);
        TKeptFrames recorded(w, h, openGL);
        std::mt19937 random(1);
        ASSERT_TRUE(RecordFrames(grid.VideoState(), grid.View->Renderer, recorded, {}, random));
        ASSERT_EQ(recorded.Frames.size(), size_t(frames));
        grid.ReleaseTask();

        auto dock = std::make_unique<TT3dViewForm>();
        dock->resize(480, 360);
        dock->Project = &grid.Sample.Project;
        dock->Initialize();
        ASSERT_NE(dock->Grx3d, nullptr);
        dock->Grx3d->FUseSoftware = true;
        dock->show();
        QApplication::processEvents();
        // As the main window does: the dock follows the scene on its thread.
        TT3dViewForm* shown = dock.get();
        grid.Sample.Project.OnT3dObjectsChanged = [shown] {
            QMetaObject::invokeMethod(shown, [shown] { shown->UpdateT3dObjects(); }, Qt::QueuedConnection);
        };

        std::atomic<bool> done = false;
        std::vector<int32_t> worst(size_t(2 * frames), 0);
        std::thread worker([&] {
            polyra::vcTSurface frame(w, h, 32, true);
            for (int32_t task = 0; task < 2; ++task) {
                grid.NewTask(w, h, frames);
                for (int32_t i = 0; i < frames; ++i) {
                    grid.Render(i, frame);
                    worst[size_t(task * frames + i)] = MaxDifference(frame, *recorded.Frames[size_t(i)]);
                }
            }
            grid.ReleaseTask();
            done = true;
        });
        while (!done) {
            QApplication::processEvents();
            dock->Grx3d->ChangeWorld();
            dock->PolyraControl->repaint();
        }
        worker.join();
        grid.Sample.Project.OnT3dObjectsChanged = nullptr;
        QApplication::processEvents();
        for (size_t k = 0; k < worst.size(); ++k)
            EXPECT_LE(worst[k], 2) << "task " << k / frames << ", frame " << k % frames;
        dock->Finalize();
        dock.reset();
        // What OpenGL made goes while its contexts are there.
        if (openGL)
            grid.Node->ServerDestroyWorker(grid.Worker);
        FreeLoadedResources();
        if (openGL) {
            view.ContextD.reset();
            polyra::vcSetContext(nullptr);
            ClearOpenGLCapabilities();
        }
    }
}

}  // namespace
}  // namespace vialtro
