// Plan view frames with intersections beside the same frames without them,
// in the same run, on a 1920 x 1080 software off-screen context: the plan
// view benchmark's plan (17 calculated roads of 200 vertices over a terrain
// of about 100,000 triangles) with a main road of 21 km along x below it,
// crossed at right angles by 20 secondary roads 1 km apart, each crossing a
// calculated intersection with teardrops and triangular islands in every
// quarter. Frames pan over the whole plan, and over 2 km of the main road
// (two intersections at about a pixel a metre); each frame is the whole
// plan view frame (limits, lists, z-order, items, overlay). The island
// points are kept between frames. The goal is a frame with the
// intersections at most 1.2 times the frame without (with_over_without).
#include "plan/grx_oriz.h"

#include "document/project.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "road/design_intersection.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/island_fixture.h"
#include "road/tests/test_road_builder.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace vialtro;

namespace {

constexpr int32_t Width = 1920, Height = 1080;
constexpr int Crossings = 20, RoadCount = 17, Vertices = 200, TerrainSide = 225;

TRoad* NewRoad(THoriz& plan, double x0, double y0, double x1, double y1)
{
    TRoad* road = plan.NewRoad(true);
    TRoadOptions& o = road->Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1.0;
    o.LeaLeft = o.LeaRight = 0.5;
    for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road->Calculate();
    return road;
}

class TBenchView : public TGrxOriz {
public:
    using TGrxOriz::TGrxOriz;
    polyra::vcTContext* GetContext() override { return Target; }
    polyra::vcTContext* Target = nullptr;
};

struct TScene {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    THoriz* Plan = nullptr;
    TBenchView* View = nullptr;
    polyra::vcTOffScreen Off{Width, Height};
    int Calculated = 0;

    TScene()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Plan = static_cast<THoriz*>(Project->Horiz.get());
        // The plan view benchmark's roads, north of the crossings.
        double minX = 0, maxX = 1000.0 * (Crossings + 1), minY = -1000, maxY = 1000;
        for (int r = 0; r < RoadCount; ++r) {
            TRoad* road = Plan->NewRoad(true);
            test_road::BuildAccuracyRoad(*road, 20261217 + r, Vertices);
            for (const auto& pi : road->PIList) {
                pi->Y += 1200.0 * r + 2000;
                minX = std::min(minX, pi->X);
                maxX = std::max(maxX, pi->X);
                maxY = std::max(maxY, pi->Y);
            }
            road->Calculate();
        }
        // The terrain under everything: two triangles a cell.
        if (auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get())) {
            TTerrain* t = set->NewTerrain();
            set->CurrentTerrain = t;
            const double sx = (maxX - minX) / (TerrainSide - 1), sy = (maxY - minY) / (TerrainSide - 1);
            for (int j = 0; j < TerrainSide; ++j)
                for (int i = 0; i < TerrainSide; ++i) {
                    TTerrainPoint& p = t->NewPoint();
                    p.FX = minX + i * sx;
                    p.FY = minY + j * sy;
                    p.FZ = 100 + 0.01 * i * j;
                }
            for (int j = 0; j + 1 < TerrainSide; ++j)
                for (int i = 0; i + 1 < TerrainSide; ++i) {
                    const int32_t a = j * TerrainSide + i, c = a + TerrainSide;
                    t->NewTriangle().Points = {a, c, c + 1};
                    t->NewTriangle().Points = {a, c + 1, a + 1};
                }
            t->SetVertexOrder();
            t->LinkTriangles();
            t->LinkPointsToTriangles();
            t->CalculateExtents();
        }
        TRoad* main = NewRoad(*Plan, 0, 0, 1000.0 * (Crossings + 1), 0);
        for (int k = 1; k <= Crossings; ++k) {
            TRoad* sec = NewRoad(*Plan, 1000.0 * k, -600, 1000.0 * k, 600);
            TIntersection* x = Plan->NewInterSection(false);
            x->MainRoadId = main->RoadSetID;
            x->SecondaryRoadId = sec->RoadSetID;
            x->InterX = 1000.0 * k;
            x->InterY = 0;
            test_junction::AskForIslands(*x);
            if (auto* d = dynamic_cast<TDesignIntersection*>(x); d && d->CalculateIntersection(true))
                ++Calculated;
        }
        auto view = std::make_unique<TBenchView>(Project.get());
        View = view.get();
        Project->ListOfGrx.push_back(std::move(view));
        Project->GrxInProject = View;
        View->CreateDefaultViewSettings();
        View->Target = &Off;
        polyra::vcSetContext(&Off);
        polyra::vcSetWindow(-Width / 2.0, Width / 2.0, -Height / 2.0, Height / 2.0);
    }
    ~TScene()
    {
        polyra::vcSetContext(nullptr);
        Project.reset();
        ProjectModelRegistry() = Saved;
    }

    double Frame(bool intersections)
    {
        View->ViewVars.IntersectionsVisible = intersections;
        polyra::vcSetContext(&Off);
        const auto t0 = std::chrono::steady_clock::now();
        View->ChangeWorld();
        View->RenderScene();
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Off.Surface->PixelBuffer.Offset);
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
};

// Left to the end of the process, as the plan view benchmark does: the
// engine's memory pool may be gone before a static scene would be freed.
TScene& Scene()
{
    static TScene* scene = new TScene;
    return *scene;
}

// Pan frames over the view the zoom leaves: 0 the whole plan, else that
// many metres of the main road around its fifth crossing.
void Frames(benchmark::State& state, double span)
{
    TScene& scene = Scene();
    TBenchView& view = *scene.View;
    if (span > 0)
        view.SetExtents(5000 - span / 2, 5000 + span / 2, -span * 0.28, span * 0.28);
    else
        view.ZoomExtents();
    double with = 0, without = 0;
    int frame = 0;
    for (auto _ : state) {
        view.MoveWorldPixels((frame++ % 20 < 10 ? 1 : -1) * 8.0, 0);
        // Each case drawn twice: the second frame is the one timed, so that
        // neither pays for the switch of the other.
        scene.Frame(true);
        with += scene.Frame(true);
        scene.Frame(false);
        without += scene.Frame(false);
    }
    const double n = double(state.iterations());
    state.counters["with_ms"] = with / n;
    state.counters["without_ms"] = without / n;
    state.counters["with_over_without"] = without > 0 ? with / without : 0;
    state.counters["with_over_without_limit"] = 1.2;
    state.counters["calculated"] = scene.Calculated;
}

void BM_WholePlanWithAndWithoutIntersections(benchmark::State& state) { Frames(state, 0); }
void BM_TwoKilometresWithAndWithoutIntersections(benchmark::State& state) { Frames(state, 2000); }

}  // namespace

BENCHMARK(BM_WholePlanWithAndWithoutIntersections)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_TwoKilometresWithAndWithoutIntersections)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
