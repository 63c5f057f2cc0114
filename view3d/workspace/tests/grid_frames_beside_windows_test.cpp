// The render grid's workers draw frames of the sample project's 3D view on
// their own threads while the program's windows go on painting on the main
// thread: the engine's drawing state is one for the process, so the frames
// must come out as they do when nothing else draws, and nothing may crash.
#include "engine/drawing_turn.h"
#include "engine/qt/polyra_control.h"
#include "engine/surface.h"
#include "view3d/resources/common_resources.h"
#include "view3d/video/grid/tests/sample_scene.h"
#include "view3d/video/grid/video_grid_server.h"
#include "view3d/workspace/t3d_view_form.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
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
    ~TGridOnSample()
    {
        if (!Node)
            return;
        Node->ServerDestroyWorker(Worker);
        Worker->Release();
        Object->Release();
        State->Release();
        Node->Server.AbortBenchmark();
    }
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
    dock->resize(640, 480);
    dock->Project = &grid.Sample.Project;
    dock->Initialize();
    ASSERT_NE(dock->Grx3d, nullptr);
    dock->show();
    QApplication::processEvents();

    std::atomic<bool> done = false;
    int32_t worst = 0;
    std::thread worker([&] {
        polyra::vcTSurface picture(160, 120, 32, true);
        for (int32_t round = 0; round < 6; ++round)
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

}  // namespace
}  // namespace vialtro
