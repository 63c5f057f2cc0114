#pragma once
// The server node of the video render grid: its contexts become a scene
// object of the host project and a video state; its workers render one
// frame per item off screen through the project's 3D view, one frame at a
// time under the view lock, and return the frame as a JPEG file.
#include "grid/server_node.h"
#include "view3d/video/grid/video_grid_payloads.h"

#include <atomic>
#include <memory>
#include <random>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TT3dVideoGridServer;

// Samples a pixel of the render context: none in software or at GPU level
// 0; 2, 4, 8 for levels 1, 2, 3 (and 8 for 4).
int32_t VideoGridSamples(int32_t GPU, bool Software);

class TT3dVideoGridWorker : public TGridServerWorker {
public:
    TT3dVideoGridWorker(TGridServer* AParent, TT3dVideoGridView& AView);
    // Leaves the recording state when the node's event has not.
    ~TT3dVideoGridWorker() override;

    // One item: its frame rendered under the view lock (motion blur when
    // the state asks for two or more renders), then encoded as JPEG on
    // this thread after the lock is released.
    void Process() override;

    // Under the view lock. The first worker of the view begins its
    // recording state and the last ends it, putting back the view's
    // current object.
    void EnterRecordingState();
    void LeaveRecordingState();
    // The render context at the state's size and samples, kept while they
    // stay; DestroyVideoContext frees it.
    void StartFrame();
    void DestroyVideoContext();
    // The view shows T3dObject with the state's layout and cameras (fields
    // of view as stored, new cameras of 90 degrees, near 1, far 20000 on
    // the object), and in OpenGL its sky and sight-distance display.
    void WriteVideoStateGrx();
    // The picture at frame position F: station Start + (Finish - Start) F /
    // (FrameCount - 1) within the path (Start for a video of one frame).
    void RenderWorld(double F, polyra::vcTSurface& Picture);
    // The item's frame into Picture (top row first) under the view lock.
    void RenderItem(TT3dVideoGridServerObject& Object, TT3dVideoGridServerState& State, int32_t FrameIndex,
                    polyra::vcTSurface& Picture);
    static void SaveFrameToJPEG(const polyra::vcTSurface& Picture, TMemoryStream& Frame);

    TT3dVideoGridView& View;
    TProject* const Project;
    TGrx3d& Grx;
    std::recursive_mutex& GrxLock;
    TT3dObject* T3dObject = nullptr;
    TT3dVideoState* VideoCurrent = nullptr;
    // Ends the renders of a motion-blurred frame early when set.
    std::atomic<bool> VideoAborted{false};

private:
    bool FRecording = false;
    std::mt19937 FRandom;
    std::unique_ptr<polyra::vcTSurface> FPicture;
};

class TT3dVideoGridServerSession : public TGridNetServerSession {
public:
    using TGridNetServerSession::TGridNetServerSession;
    // Eight items (frames 0 to 7) of the stored benchmark scene:
    // BenchmarkFolder/"benchmark (Object).dat" and "benchmark (State).dat",
    // the same bytes as a video task's two context files.
    bool Benchmark() override;
};

class TT3dVideoGridServer : public TGridNetServer {
public:
    TT3dVideoGridServer(int32_t AId, TT3dVideoGridView& AView);

    void ServerCreateContext(TGridServerContext* Context) override;
    void ServerDestroyContext(TGridServerContext* Context) override;
    void ServerCreateWorker(TGridServerWorker* Worker) override;
    void ServerDestroyWorker(TGridServerWorker* Worker) override;

    TT3dVideoGridView& View;
    // Where the benchmark files lie: "Grid/Server/Benchmark/" of the
    // current folder unless set.
    std::string BenchmarkFolder = "Grid/Server/Benchmark/";
};

// Sets the node's item payloads, worker and session classes to the video
// grid's.
void UseVideoGridClasses(TT3dVideoGridServer& Node);

}  // namespace vialtro
