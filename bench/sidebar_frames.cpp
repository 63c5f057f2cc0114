// The sidebar's frames through the demonstration track views beside the
// same views drawn directly, 512 x 384, software: 250 frames of a plan
// node (on paper, the whole sample plan, panning) and 250 frames of a 3D
// editor node (a road survey along the sample's road). The track path
// writes the node's settings, camera or view position into the view, draws
// and copies the picture into its buffer; the direct path sets the same
// position and draws. Counters tracks_ms, direct_ms (per 250 frames) and
// direct_per_tracks.
#include "app/animation_view_settings.h"
#include "app/demonstration_track_views.h"

#include "core/program_settings.h"
#include "document/project.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/state_stack.h"
#include "graphics/graphics_start.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "terrain/terrain_start.h"
#include "view3d/camera/camera.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <numbers>

using namespace vialtro;

namespace {

using TClock = std::chrono::steady_clock;
// Going through a floating-point duration keeps the fraction of a millisecond: 1,500,000 ns gives
// 1.5, where an integer millisecond count would give 1.
double Ms(TClock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

// Serves both as the length given to each node and as the count of every timed loop, so the frame
// times i = 0 to 249 stay inside the node. The two _ms counters are per this many frames.
constexpr int32_t Frames = 250;

const std::filesystem::path SampleFile = std::filesystem::path(VIALTRO_SOURCE_DIR) / "samples" / "Sample.qzw";

struct TScene {
    TAnimationTrackList List;
    TDemonstrationTrackViews Views;
    TAnimationNode2d* Plan = nullptr;
    TAnimationNode3dRoadSurvey* Survey = nullptr;
    TScene()
    {
        SoftwareRenderingOnly = true;
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        RegisterProjectScene3d();
        List.DisplayWidth = 512;
        List.DisplayHeight = 384;
        // The list keeps the address of a member of this same object, so a TScene must stay where
        // it was built and not be copied or moved.
        List.Views = &Views;
        TAnimationTrack* t = List.AddTrack(SampleFile.string());
        t->FileSections.Drawing = t->FileSections.Road = true;
        Plan = t->AddNode2d(Frames, fmSeparate);
        Plan->ViewSettings.RenderingMode = r2DefaultOnPaper;
        Survey = t->AddNode3dRoadSurvey(Frames, fmSeparate);
        Survey->PositionStep = 1;
        Survey->Angles = {{{std::numbers::pi / 8, 7 * std::numbers::pi / 8, 300}}};
        t->Close();
        List.LoadTrack(0);
        // Needs the drawing that LoadTrack has just brought in. The node then takes its start
        // position and scale from the fitted view, so the first frame shows the whole plan.
        Views.Plan->ZoomExtents();
        Plan->Position = {Views.Plan->ViewX, Views.Plan->ViewY};
        Plan->PositionStep = {0.5, 0};
        Plan->Scale = {Views.Plan->ViewScaleX, Views.Plan->ViewScaleY};
    }
};

void Report(benchmark::State& State, double Tracks, double Direct)
{
    // The sums cover all iterations: with 2 iterations, sums of 600 and 500 ms are reported as 300
    // and 250. The ratio needs no such division because n cancels out (500 / 600 = 0.83).
    const double n = static_cast<double>(State.iterations());
    State.counters["tracks_ms"] = Tracks / n;
    State.counters["direct_ms"] = Direct / n;
    State.counters["direct_per_tracks"] = Tracks > 0 ? Direct / Tracks : 0;
}

TScene& Scene()
{
    // Built on the first call and shared by both benchmarks, so the sample is loaded once. It is
    // never deleted, so no view or context is torn down during static destruction at exit.
    static TScene* s = new TScene;
    return *s;
}

void BM_SidebarPlanFrames(benchmark::State& state)
{
    // Fetched before the timed loop, so that loading the sample does not count in either sum.
    TScene& s = Scene();
    TGrxOriz& view = *s.Views.Plan;
    double tracks = 0, direct = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        for (int32_t i = 0; i < Frames; ++i) {
            s.Plan->TimeStamp = s.Plan->Time + i;
            benchmark::DoNotOptimize(s.Plan->Render(0));
        }
        auto t1 = TClock::now();
        for (int32_t i = 0; i < Frames; ++i) {
            const polyra::vcTVector2 p = s.Plan->GetPosition(s.Plan->Time + i);
            // Only the position is set here. The scale and rendering mode are those the track loop
            // left in the view, so that loop has to run first.
            view.SetViewPosition(p.X, p.Y);
            polyra::vcPushState(polyra::vcsmContext);
            polyra::vcSetContext(view.ContextD.get());
            view.ChangeWorld();
            view.RenderScene();
            polyra::vcPopState();
        }
        auto t2 = TClock::now();
        tracks += Ms(t1 - t0);
        direct += Ms(t2 - t1);
    }
    Report(state, tracks, direct);
}

void BM_SidebarEditorFrames(benchmark::State& state)
{
    TScene& s = Scene();
    TGrx3d& view = *s.Views.View3d;
    double tracks = 0, direct = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        for (int32_t i = 0; i < Frames; ++i) {
            s.Survey->TimeStamp = s.Survey->Time + i;
            benchmark::DoNotOptimize(s.Survey->Render(0));
        }
        auto t1 = TClock::now();
        // Requires the view to have at least one camera.
        TCamera& camera = *view.Cameras[0];
        for (int32_t i = 0; i < Frames; ++i) {
            const double t = s.Survey->Time + i;
            camera.AsRoadSurvey.SetPosition(s.Survey->GetPosition(t));
            camera.AsRoadSurvey.SetAngles(s.Survey->GetAngles(t));
            polyra::vcPushState(polyra::vcsmContext);
            polyra::vcSetContext(view.ContextD.get());
            view.ChangeWorld();
            view.RenderScene();
            // Puts the cost of reading the picture back into the direct time too; the plan's
            // direct loop has no such step.
            benchmark::DoNotOptimize(view.ReadPicture());
            polyra::vcPopState();
        }
        auto t2 = TClock::now();
        tracks += Ms(t1 - t0);
        direct += Ms(t2 - t1);
    }
    Report(state, tracks, direct);
}

// The benchmark's own time column covers both paths together, 2 x 250 frames an iteration; only
// the counters separate them.
BENCHMARK(BM_SidebarPlanFrames)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SidebarEditorFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
