// The side-slope update that follows a road's recalculation: a 3 km main
// road with a station every 5 m (about 600) crossed by four secondary roads at
// right angles, each crossing an intersection whose stations carry section
// results; beside it the ring of the corner-outline fixture with its three
// accesses. After the main road (or the ring) is calculated again and its
// section lines rebuilt, its intersections rebuild their outline segments
// and corner outlines; that update is timed against the road's own
// calculation in the same run. The goal is an update of at most a quarter
// of the calculation (the update_over_calculate rows).
#include "core/real_point.h"
#include "document/project.h"
#include "junctions/island.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/tests/corner_outline_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace vialtro;
using namespace vialtro::test_junction;

namespace {

// The main road with its four crossings.
struct TNetwork {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    THoriz* Plan = nullptr;
    TRoad* Main = nullptr;
    std::vector<TIntersection*> X;
    int Calculated = 0;
    TNetwork()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Plan = static_cast<THoriz*>(Project->Horiz.get());
        Main = NewSlopeTestRoad(*Plan, {{0, 0}, {3000, 0}});
        Main->Options.DiaLineStep = 5;
        Main->Calculate();
        for (double at : {600.0, 1200.0, 1800.0, 2400.0}) {
            TRoad* sec = NewSlopeTestRoad(*Plan, {{at, -400}, {at, 400}});
            sec->Options.DiaLineStep = 5;
            sec->Calculate();
            TIntersection* x = Plan->NewInterSection(false);
            x->MainRoadId = Main->RoadSetID;
            x->SecondaryRoadId = sec->RoadSetID;
            x->Calculate(true);
            Calculated += x->Calculated ? 1 : 0;
            X.push_back(x);
        }
    }
    ~TNetwork()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    void Fill(TRoad& road) const { FillSectionResults(road, {}, CornerEdges(X)); }
    // Every road once, so that both sides of every intersection exist.
    void UpdateAll() const
    {
        for (TIntersection* x : X)
            for (TRoad* r : {x->MainRoad(), x->SecRoad()}) {
                Fill(*r);
                r->UpdatePranhOnIntersections();
            }
    }
};

// The two runs of one road: its calculation, then (untimed) its section
// lines from the stations, then the update of its intersections.
struct TTimes {
    double Calculate = 0, Update = 0;
    int64_t Runs = 0;
};

template <class Fill>
void Run(TRoad& road, Fill fill, TTimes& t)
{
    const auto t0 = std::chrono::steady_clock::now();
    road.Calculate();
    const auto t1 = std::chrono::steady_clock::now();
    fill(road);
    const auto t2 = std::chrono::steady_clock::now();
    road.UpdatePranhOnIntersections();
    // The side-slope ticks of the road's intersections, as the next paint
    // computes them.
    if (auto* plan = dynamic_cast<THoriz*>(road.Owner))
        for (const auto& x : plan->InterSectionList)
            if (x->MainRoadId == road.RoadSetID || x->SecondaryRoadId == road.RoadSetID ||
                x->InRoadId == road.RoadSetID || x->OutRoadId == road.RoadSetID)
                x->PrecalcPranh(false);
    const auto t3 = std::chrono::steady_clock::now();
    t.Calculate += std::chrono::duration<double, std::milli>(t1 - t0).count();
    t.Update += std::chrono::duration<double, std::milli>(t3 - t2).count();
    ++t.Runs;
}

void Report(benchmark::State& state, const TTimes& t, int outlines)
{
    if (t.Runs == 0)
        return;
    state.counters["calculate_ms"] = t.Calculate / double(t.Runs);
    state.counters["update_ms"] = t.Update / double(t.Runs);
    state.counters["update_over_calculate"] = t.Calculate > 0 ? t.Update / t.Calculate : 0;
    state.counters["update_over_calculate_limit"] = 0.25;
    state.counters["corner_outlines"] = outlines;
}

int CornerOutlineCount(const std::vector<TIntersection*>& X)
{
    int n = 0;
    for (const TIntersection* x : X)
        for (const auto& i : x->IslandList)
            n += i->iType >= 17 && i->iType <= 20 && i->Count() > 0 ? 1 : 0;
    return n;
}

void BM_MainRoadWithFourCrossings(benchmark::State& state)
{
    static TNetwork net;
    net.UpdateAll();
    TTimes t;
    for (auto _ : state)
        Run(*net.Main, [&](TRoad& r) { net.Fill(r); }, t);
    Report(state, t, CornerOutlineCount(net.X));
    state.counters["intersections_calculated"] = net.Calculated;
    state.counters["stations"] = double(net.Main->DiaPlaceList.size());
}
BENCHMARK(BM_MainRoadWithFourCrossings)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SecondaryRoadOfACrossing(benchmark::State& state)
{
    static TNetwork net;
    net.UpdateAll();
    TTimes t;
    TRoad* sec = net.X[1]->SecRoad();
    for (auto _ : state)
        Run(*sec, [&](TRoad& r) { net.Fill(r); }, t);
    Report(state, t, CornerOutlineCount(net.X));
}
BENCHMARK(BM_SecondaryRoadOfACrossing)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RingWithThreeAccesses(benchmark::State& state)
{
    static TSlopePlan ring(TSlopeKind::Ring3);
    static const bool calculated = ring.Calculate();
    ring.FillSections();
    ring.UpdateSlopes();
    ring.UpdateSlopes();
    TTimes t;
    for (auto _ : state)
        Run(*ring.J.Main, [&](TRoad& r) { FillSectionResults(r, ring.InCut, CornerEdges(ring.X)); }, t);
    Report(state, t, CornerOutlineCount(ring.X));
    state.counters["accesses_calculated"] = calculated ? 3 : 0;
}
BENCHMARK(BM_RingWithThreeAccesses)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
