// 100 frames of 640 x 360 along the sample's road, in software, each saved
// as a JPEG file of quality 98: through a worker of the video render grid
// (the frame rendered under the view lock, then encoded on the worker's
// thread, then written as the client writes it) beside the recorder of the
// video window writing the same frames into a frame folder, in the same
// run. The ratio recorder_per_grid is recorder / grid (goal: at least
// 1 / 1.15).
#include "engine/surface.h"
#include "grid/server.h"
#include "view3d/video/frame_video.h"
#include "view3d/video/grid/tests/sample_scene.h"
#include "view3d/video/grid/video_grid_server.h"
#include "view3d/video/video_recording.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

using namespace vialtro;
namespace fs = std::filesystem;

constexpr int32_t W = 640, H = 360, Frames = 100;

// The sample, the grid's view on it and one worker in the recording state
// with the road object and the state of the walk; both runs render from
// this set-up of the view.
struct TBenchScene {
    videogridtest::TSampleScene Sample;
    std::unique_ptr<TT3dVideoGridView> View;
    TGridServer Server;
    TT3dVideoGridWorker* Worker = nullptr;
    std::unique_ptr<TT3dVideoGridServerObject> Object;
    TT3dVideoGridServerState State;
    fs::path Folder;

    TBenchScene(const char* What)
    {
        if (!Sample.Grx)
            return;
        View = std::make_unique<TT3dVideoGridView>(&Sample.Project, *Sample.Grx);
        Worker = new TT3dVideoGridWorker(&Server, *View);
        Worker->AddRef();
        Worker->EnterRecordingState();
        Object = std::make_unique<TT3dVideoGridServerObject>(View.get());
        Object->T3dObject = &Sample.RoadObject();
        State.State = Sample.State(W, H, Frames);
        Folder = fs::temp_directory_path() / ("vialtro-bench-video-grid-" + std::to_string(::getpid()) + What);
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    ~TBenchScene()
    {
        if (Worker) {
            Worker->LeaveRecordingState();
            Worker->Release();
        }
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }
};

double Ms(std::chrono::steady_clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

// Each iteration: the 100 frames through the worker, then through the
// recorder, on the same view. Counters per frame: grid_ms, recorder_ms and
// recorder_per_grid.
void VideoGridFrames(benchmark::State& State)
{
    TBenchScene scene("");
    if (!scene.Worker) {
        State.SkipWithError("the sample does not open");
        return;
    }
    polyra::vcTSurface picture(W, H, 32, true);
    TMemoryStream jpeg;
    std::mt19937 random(1);
    double grid = 0, recorder = 0;
    for (auto _ : State) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < Frames; ++i) {
            scene.Worker->RenderItem(*scene.Object, scene.State, i, picture);
            TT3dVideoGridWorker::SaveFrameToJPEG(picture, jpeg);
            std::ofstream((scene.Folder / GetFrameFileName(i)).string(), std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.Memory()), std::streamsize(jpeg.DataSize()));
        }
        const auto t1 = std::chrono::steady_clock::now();
        // The recorder's loop renders through the same recording context,
        // with the view as the worker left it.
        vcTVideoRecorderFrames frames((scene.Folder / "frames").string(), W, H, 25);
        frames.SeparateFiles = true;
        frames.FrameIndexDigits = 3;
        frames.FrameFormat = 4;
        frames.FrameJPEGQuality = 98;
        frames.RecordingBegin();
        RecordFrames(*scene.State.State, scene.View->Renderer, frames, {}, random);
        frames.RecordingEnd();
        const auto t2 = std::chrono::steady_clock::now();
        fs::remove_all(scene.Folder / "frames");
        grid += Ms(t1 - t0);
        recorder += Ms(t2 - t1);
    }
    const double n = double(State.iterations()) * Frames;
    State.counters["grid_ms"] = grid / n;
    State.counters["recorder_ms"] = recorder / n;
    State.counters["recorder_per_grid"] = recorder / grid;
}

BENCHMARK(VideoGridFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
