// The plan's look-ups:
// - RoadAt (the road under the pointer, with its status text) for 100,000
//   random points over 500 roads of 100 vertices with their edge lines,
//   beside GEOS answering the same question (an STRtree of the roads' axes
//   sampled every 2 m, a box query of 50 m about the point, then the
//   distance to each candidate);
// - FindParlineCrossXth, the crossing of the pavement edges of two 5 km
//   roads, per call.
#include "document/project.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <chrono>
#include <random>

using namespace vialtro;

namespace {

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct TAllVisible : TPlanPickView {
    bool RoadsVisible() const override { return true; }
    bool RoadVisible(int) const override { return true; }
};

// A project whose plan holds the roads of the grid: 25 columns 12 km apart
// and 20 rows 300 m apart, each road of 100 vertices (about 10 km) with its
// standard lines; limits up to date, as after the view drew them.
struct TPlanGrid {
    std::unique_ptr<TProject> Project;
    THoriz* Plan = nullptr;
    double MinX = 1e300, MinY = 1e300, MaxX = -1e300, MaxY = -1e300;
    TPlanGrid()
    {
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Plan = static_cast<THoriz*>(Project->Horiz.get());
        for (int k = 0; k < 500; ++k) {
            TRoad* road = Plan->NewRoad(true);
            test_road::BuildAccuracyRoad(*road, 1000 + static_cast<uint32_t>(k), 100);
            const double dx = (k % 25) * 12000.0, dy = (k / 25) * 300.0;
            for (const auto& pi : road->PIList) {
                pi->X += dx;
                pi->Y += dy;
            }
            road->Calculate();
            road->ReCalcLimits();
            for (const auto& line : road->ParLinesList)
                line->ReCalcLimits();
            MinX = std::min(MinX, road->GetminX());
            MinY = std::min(MinY, road->GetminY());
            MaxX = std::max(MaxX, road->GetmaxX());
            MaxY = std::max(MaxY, road->GetmaxY());
        }
    }
};

TPlanGrid& Grid()
{
    static TPlanGrid grid;
    return grid;
}

struct TGeosRoads {
    GEOSContextHandle_t Ctx = GEOS_init_r();
    std::vector<GEOSGeometry*> Axes;
    std::vector<int> Index;
    GEOSSTRtree* Tree = nullptr;
    explicit TGeosRoads(const THoriz& plan)
    {
        Tree = GEOSSTRtree_create_r(Ctx, 10);
        Index.resize(static_cast<size_t>(plan.Count()));
        for (int i = 0; i < plan.Count(); ++i) {
            const TRoad& road = *plan.Road(i);
            const double end = road.EndXth();
            const auto n = static_cast<unsigned>(end / 2) + 2;
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(Ctx, n, 2);
            for (unsigned k = 0; k < n; ++k) {
                TRealPoint p;
                road.ItemsofAxis(std::min(end, 2.0 * k), p);
                GEOSCoordSeq_setXY_r(Ctx, seq, k, p.xi, p.yi);
            }
            Axes.push_back(GEOSGeom_createLineString_r(Ctx, seq));
            Index[static_cast<size_t>(i)] = i;
            GEOSSTRtree_insert_r(Ctx, Tree, Axes.back(), &Index[static_cast<size_t>(i)]);
        }
    }
    ~TGeosRoads()
    {
        GEOSSTRtree_destroy_r(Ctx, Tree);
        for (GEOSGeometry* g : Axes)
            GEOSGeom_destroy_r(Ctx, g);
        GEOS_finish_r(Ctx);
    }
    // The first road (by index) whose axis lies within 50 m of the point.
    int RoadAt(double x, double y)
    {
        struct TQuery {
            TGeosRoads* Self;
            GEOSGeometry* Point;
            int Best;
        } q{this, GEOSGeom_createPointFromXY_r(Ctx, x, y), -1};
        GEOSGeometry* box = GEOSGeom_createRectangle_r(Ctx, x - 50, y - 50, x + 50, y + 50);
        GEOSSTRtree_query_r(
            Ctx, Tree, box,
            [](void* item, void* data) {
                auto& query = *static_cast<TQuery*>(data);
                const int i = *static_cast<int*>(item);
                if (query.Best >= 0 && i > query.Best)
                    return;
                double d = 0;
                if (GEOSDistance_r(query.Self->Ctx, query.Point, query.Self->Axes[static_cast<size_t>(i)], &d) &&
                    d < 50)
                    query.Best = i;
            },
            &q);
        GEOSGeom_destroy_r(Ctx, box);
        GEOSGeom_destroy_r(Ctx, q.Point);
        return q.Best;
    }
};

void BM_RoadAtBesideGeos(benchmark::State& state)
{
    TPlanGrid& grid = Grid();
    TGeosRoads geos(*grid.Plan);
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> ux(grid.MinX, grid.MaxX), uy(grid.MinY, grid.MaxY);
    std::vector<TRealPoint> points(100000);
    for (TRealPoint& p : points)
        p = {ux(random), uy(random)};
    TAllVisible view;
    std::string info;
    double oursMs = 0, geosMs = 0;
    int64_t oursHits = 0, geosHits = 0, runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const TRealPoint& p : points)
            oursHits += grid.Plan->RoadAt(p.xi, p.yi, info, &view, -1) >= 0;
        const auto t1 = std::chrono::steady_clock::now();
        for (const TRealPoint& p : points)
            geosHits += geos.RoadAt(p.xi, p.yi) >= 0;
        const auto t2 = std::chrono::steady_clock::now();
        oursMs += Milliseconds(t1 - t0);
        geosMs += Milliseconds(t2 - t1);
        ++runs;
    }
    state.counters["roadat_ms"] = oursMs / static_cast<double>(runs);
    state.counters["geos_ms"] = geosMs / static_cast<double>(runs);
    state.counters["geos_per_roadat"] = oursMs > 0 ? geosMs / oursMs : 0;
    state.counters["hits_ours"] = static_cast<double>(oursHits) / static_cast<double>(runs);
    state.counters["hits_geos"] = static_cast<double>(geosHits) / static_cast<double>(runs);
}
BENCHMARK(BM_RoadAtBesideGeos)->Unit(benchmark::kMillisecond)->Iterations(2);

// Two 5 km roads: the test road of 50 vertices and a straight crossing it
// at its station 2500.
void BM_FindParlineCrossXth(benchmark::State& state)
{
    RegisterPlanNetwork(ProjectModelRegistry());
    TProject project;
    auto& plan = static_cast<THoriz&>(*project.Horiz);
    TRoad* a = plan.NewRoad(true);
    test_road::BuildAccuracyRoad(*a, 77, 50);
    a->Calculate();
    TRealPoint at;
    a->ItemsofAxis(2500, at);
    TRoad* b = plan.NewRoad(true);
    for (double dy : {-2500.0, 2500.0}) {
        TRoadPI* pi = b->NewPI();
        pi->X = at.xi + 1;
        pi->Y = at.yi + dy;
    }
    b->Calculate();
    const TParLine* src = a->ParLineByID(51);
    const TParLine* dst = b->ParLineByID(51);
    double x = 0, y = 0, s = 0;
    for (auto _ : state) {
        s = FindParlineCrossXth(src, dst, 2450, x, y);
        benchmark::DoNotOptimize(s);
    }
    state.counters["station"] = s;
    if (s == Undefined)
        state.SkipWithError("no crossing found");
}
BENCHMARK(BM_FindParlineCrossXth)->Unit(benchmark::kMicrosecond);

}  // namespace
