// A script summing the heights of 2^20 terrain points through the program
// modules beside the same loop over a plain script list of as many reals:
// every point is fetched from the terrain at its access (a bound value, its
// position structure and its z), against list elements that are values
// already. terrain_over_list is the time of the first over the second.
#include "script/bindings/vialtro_application.h"
#include "script/bindings/vialtro_run_time.h"

#include "document/project.h"
#include "document/project_models.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace vialtro;

namespace {

// 1,048,576 points. The list script reaches the same length by doubling one element 20 times, so a
// change here needs the matching change to its 1..20.
constexpr int32_t Count = 1 << 20;

const char* TerrainScript = "import VialtroRoot\r\nt = projects[0].horizontal.terrain.terrains[0]\r\ns = 0.0\r\n"
                            "for p in t.points do\r\n  s += p.position.z\r\nwriteLn(s)\r\n";
const char* ListScript = "l = [0.5]\r\nfor k in 1..20 do\r\n  l = l + l\r\ns = 0.0\r\n"
                         "for z in l do\r\n  s += z\r\nwriteLn(s)\r\n";

// Runs the text in a fresh run time and returns what it printed, or the message behind "error: "
// when it failed. Callers time the whole call, so setting up the run time counts on both sides.
std::string Run(const char* text)
{
    TVialtroRunTime runTime;
    runTime.SearchPath = std::string(VIALTRO_SCRIPT_LIB) + ";" + VIALTRO_SCRIPT_VIALTRO_LIB;
    std::string output;
    std::string error;
    runTime.OnStdOut = [&](TRunTime&, const std::string& s) { output += s; };
    runTime.OnStdError = [&](TRunTime&, TRunResults& r) { error = r.ErrorMsg; };
    runTime.Run("", text);
    return error.empty() ? output : "error: " + error;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_TerrainPointsBesideAList(benchmark::State& state)
{
    // A copy of the registry, put back at the end so that the terrain models added here do not
    // stay registered. They must be registered before the project is made, because a project takes
    // the models present at that moment.
    const TProjectModelRegistry registry = ProjectModelRegistry();
    RegisterTerrainModels(ProjectModelRegistry());
    TVialtroProjectList projects;
    IVialtroApplication* previous = SetVialtroApplication(&projects);
    {
        auto project = std::make_unique<TProject>();
        auto* set = dynamic_cast<TTerrainSet*>(project->TerrainSet.get());
        TTerrain& terrain = *set->NewTerrain();
        terrain.PointList.reserve(Count);
        for (int32_t i = 0; i < Count; ++i) {
            TTerrainPoint& p = terrain.NewPoint();
            // Lays the points on a 1024 by 1024 grid: i = 1025 gives (1, 1). Every height is 0.5,
            // as in the list, so both sums are exactly 524,288 and the printed texts can be
            // compared as they are.
            p.FX = i % 1024;
            p.FY = i / 1024;
            p.FZ = 0.5;
        }
        projects.AdoptProject(std::move(project));
    }
    double terrainMs = 0;
    double listMs = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::string a = Run(TerrainScript);
        const auto t1 = std::chrono::steady_clock::now();
        const std::string b = Run(ListScript);
        const auto t2 = std::chrono::steady_clock::now();
        // Compared outside the timed spans; a mismatch leaves before the round is counted.
        if (a != b) {
            state.SkipWithError(("sums differ: " + a + " / " + b).c_str());
            break;
        }
        terrainMs += Ms(t1 - t0);
        listMs += Ms(t2 - t1);
        ++n;
    }
    // The projects are released while their application is still installed; the previous one must
    // return before the local list goes out of scope.
    projects.Owned.clear();
    SetVialtroApplication(previous);
    ProjectModelRegistry() = registry;
    // No round counted means nothing to average, and this avoids dividing by zero.
    if (n == 0)
        return;
    state.counters["terrain_ms"] = terrainMs / static_cast<double>(n);
    state.counters["list_ms"] = listMs / static_cast<double>(n);
    state.counters["terrain_over_list"] = listMs > 0 ? terrainMs / listMs : 0;
    // Reported beside the ratio for comparison only; nothing here enforces it.
    state.counters["terrain_over_list_limit"] = 2.0;
}

}  // namespace

BENCHMARK(BM_TerrainPointsBesideAList)->Unit(benchmark::kMillisecond)->Iterations(1);
