// Every calculation of a road computes its culverts again: those that the
// road's change reached. On a 20 km road of 40 bends over a 500,000-point
// ground model, with its deck and land-take lines, a station every 20 m and
// a grade line 8 m above the ground, 200 box culverts a hundred metres
// apart: the road's own calculation (its culverts set aside) beside the
// calculation of all its culverts in the same run, and a road edit (the
// last vertex moved, a middle vertex moved, every vertex moved) calculated
// as the program does, the culverts' batch timed inside it; the culverts
// should take at most a tenth of the road's time.
#include "analysis/culverts/orz_texniko_item.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/sight/tests/sight_roads.h"
#include "terrain/terrain_set.h"
#include "terrain/tests/terrain_test_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace vialtro;

constexpr int Culverts = 200;
constexpr int GridSide = 708;  // 501,264 ground points

double Ground(double x, double y) { return 50 + 0.002 * x + 0.001 * y + 2 * std::sin(x / 300) * std::cos(y / 400); }

struct TSetup {
    TProject Project;
    TRoad* Road = nullptr;
    std::unique_ptr<TRoad> Owned;
    int Complete = 0;
    TSetup()
    {
        TOrzTexnikoItem::Register();
        TRoadSet* set = Project.Manager->AddRoadSet(-1);
        auto diagrams = std::make_unique<TDiagrammata>(&Project);
        TDiagramma& grade = diagrams->NewDiagramma(0, "grade");
        for (int code : {-4, 4}) {
            TDiagramma& d = diagrams->NewDiagramma(code, "d" + std::to_string(code));
            d.NewPoint(0, 0);
            d.NewPoint(30000, 0);
        }
        set->Diagrammata = std::move(diagrams);
        Owned = std::make_unique<TRoad>(&Project);
        Road = Owned.get();
        Road->RoadSetID = set->Id;
        sight::test::PlainOptions(*Road);
        std::vector<sight::test::TVertex> vertices;
        double x = 200, y = 2000, heading = 0;
        for (int i = 0; i < 42; ++i) {
            const bool end = i == 0 || i == 41;
            vertices.push_back({x, y, end ? 0.0 : 450.0 + 50 * (i % 5), end ? 0.0 : 220.0});
            heading += (i % 2 ? -1 : 1) * 0.26;
            x += 490 * std::cos(heading);
            y += 490 * std::sin(heading);
        }
        sight::test::BuildRoad(*Road, vertices);
        sight::test::StationsEvery(*Road, 20);
        const double end = Road->iPI(-1)->CurveEnd();
        for (double s = 0; s < end + 250; s += 250) {
            TRealPoint p;
            Road->ItemsofAxis(std::min(s, end), p);
            grade.NewPoint(std::min(s, end), Ground(p.xi, p.yi) + 8);
        }
        for (int side : {-1, 1}) {
            TParLine* l = Road->NewParLine(121 * side);
            for (double at : {0.0, end}) {
                TParPoint* p = l->NewPoint();
                p->_SetXth(at);
                p->_SetW(30 * side);
            }
        }
        auto terrains = std::make_unique<TTerrainSet>(&Project);
        auto terrain = std::make_unique<TTerrain>(terrains.get());
        const double spacing = 22000.0 / (GridSide - 1);
        terrain_test::GridNetwork(*terrain, GridSide, spacing, Ground, [](int, int) { return false; });
        terrain->CalculateExtents();
        terrains->CurrentTerrain = terrain.get();
        terrains->Terrains.push_back(std::move(terrain));
        Project.TerrainSet = std::move(terrains);
        Road->Calculate();
        for (int i = 0; i < Culverts; ++i) {
            TOrzTexniko* t = Road->NewTexniko();
            t->Calculator().SetKmPos(50 + 100.0 * i);
        }
        Road->RecalcAllTexnika();
        for (const auto& t : Road->Texnika)
            Complete += t->CalcLevel() == 3;
    }
};

TSetup& Setup()
{
    static TSetup setup;
    return setup;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_CulvertsBesideTheRoadCalculation(benchmark::State& state)
{
    TSetup& s = Setup();
    TRoad& road = *s.Road;
    double roadMs = 0, culvertsMs = 0;
    int64_t n = 0;
    for (auto _ : state) {
        // The road's own calculation, its culverts set aside.
        std::vector<std::unique_ptr<TOrzTexniko>> kept;
        kept.swap(road.Texnika);
        const auto t0 = std::chrono::steady_clock::now();
        road.Calculate();
        const auto t1 = std::chrono::steady_clock::now();
        road.Texnika.swap(kept);
        road.RecalcAllTexnika();
        const auto t2 = std::chrono::steady_clock::now();
        roadMs += Ms(t1 - t0);
        culvertsMs += Ms(t2 - t1);
        ++n;
    }
    if (n == 0)
        return;
    int complete = 0;
    for (const auto& t : road.Texnika)
        complete += t->CalcLevel() == 3;
    state.counters["road_ms"] = roadMs / n;
    state.counters["culverts_ms"] = culvertsMs / n;
    state.counters["culverts_over_road"] = roadMs > 0 ? culvertsMs / roadMs : 0;
    state.counters["culverts_over_road_limit"] = 0.1;
    state.counters["culverts"] = static_cast<double>(road.Texnika.size());
    state.counters["complete"] = complete;
    state.counters["km"] = road.iPI(-1)->CurveEnd() / 1000;
    if (complete < Culverts / 2)
        state.SkipWithError("most culverts do not calculate");
}
BENCHMARK(BM_CulvertsBesideTheRoadCalculation)->Unit(benchmark::kMillisecond)->Iterations(3);

// A road edit as the program calculates it: the vertices From..To moved by
// one metre (back again on the next pass), the whole calculation timed and
// the culverts' batch inside it timed through the road's service.
void EditAndCalculate(benchmark::State& state, int From, int To)
{
    TSetup& s = Setup();
    TRoad& road = *s.Road;
    const int first = From < 0 ? road.PICount() + From : From;
    const int last = To < 0 ? road.PICount() + To : To;
    double wholeMs = 0, culvertsMs = 0;
    int recomputed = 0;
    int64_t n = 0;
    auto& service = RoadServices().RecalcTexnika;
    const std::function<void(TRoad&, bool)> batch = service;
    service = [&](TRoad& r, bool full) {
        const auto t0 = std::chrono::steady_clock::now();
        batch(r, full);
        culvertsMs += Ms(std::chrono::steady_clock::now() - t0);
    };
    // The road as the last full calculation left it, so that the first
    // edit is measured against it.
    road.Calculate();
    culvertsMs = 0;
    double sign = 1;
    for (auto _ : state) {
        for (int i = first; i <= last; ++i) {
            road.iPI(i)->X += sign;
            road.iPI(i)->Y += sign;
        }
        sign = -sign;
        const auto t0 = std::chrono::steady_clock::now();
        road.Calculate();
        wholeMs += Ms(std::chrono::steady_clock::now() - t0);
        ++n;
    }
    service = batch;
    if (n == 0)
        return;
    for (const auto& t : road.Texnika)
        recomputed += t->CalcLevel() == 3;
    const double roadMs = wholeMs - culvertsMs;
    state.counters["road_ms"] = roadMs / n;
    state.counters["culverts_ms"] = culvertsMs / n;
    state.counters["culverts_over_road"] = roadMs > 0 ? culvertsMs / roadMs : 0;
    state.counters["culverts_over_road_limit"] = 0.1;
    state.counters["complete"] = recomputed;
    if (recomputed < Culverts / 2)
        state.SkipWithError("most culverts do not calculate");
}

void BM_CulvertsAfterAnEditAtTheEnd(benchmark::State& state) { EditAndCalculate(state, -1, -1); }
BENCHMARK(BM_CulvertsAfterAnEditAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CulvertsAfterAnEditInTheMiddle(benchmark::State& state) { EditAndCalculate(state, 20, 20); }
BENCHMARK(BM_CulvertsAfterAnEditInTheMiddle)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CulvertsAfterAnEditOfTheWholeRoad(benchmark::State& state) { EditAndCalculate(state, 0, -1); }
BENCHMARK(BM_CulvertsAfterAnEditOfTheWholeRoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// One culvert placed and computed, the step every edit of a culvert takes.
void BM_OneCulvert(benchmark::State& state)
{
    TSetup& s = Setup();
    TOrzTexniko& t = *s.Road->Texnika[Culverts / 2];
    for (auto _ : state)
        benchmark::DoNotOptimize(t.Calculator().CalcTexnikoAuto());
}
BENCHMARK(BM_OneCulvert)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
