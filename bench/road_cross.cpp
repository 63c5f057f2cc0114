// The crossings of two road axes (THoriz::FindRoadCross) beside GEOS: two
// 20 km roads of long arcs, one running gently along x and one weaving
// across it 20 times, their axes taken as polylines of a point every metre.
// Ours answers at most 20 crossings, so the roads cross exactly that often
// and both sides find every crossing (crossings_ours and crossings_geos
// are equal, same_work 1); our time includes sampling both axes; GEOS is
// given the two prepared LineStrings of the same points (built once,
// outside the timing) and computes GEOSIntersection_r.
#include "core/real_point.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace vialtro;

namespace {

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct TCrossingRoads {
    std::unique_ptr<TProject> Project;
    THoriz* Plan = nullptr;
    TRoad* Straight = nullptr;
    TRoad* Weaving = nullptr;
    TCrossingRoads()
    {
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Plan = static_cast<THoriz*>(Project->Horiz.get());
        // A gentle road along x, 30 m either side every 2 km, with arcs of
        // 20 km radius.
        Straight = Plan->NewRoad(true);
        for (int k = 0; k <= 10; ++k)
            test_road::ArcVertex(*Straight, -100 + 2030.0 * k, k % 2 ? 30 : -30, 20000);
        // Vertices 1 km apart, 300 m either side of it, arcs of 250 m: it
        // crosses the first road once between each pair (20 times).
        Weaving = Plan->NewRoad(true);
        for (int k = 0; k <= 20; ++k)
            test_road::ArcVertex(*Weaving, 1000.0 * k, k % 2 ? 300 : -300, 250);
        Weaving->Calculate();
        Straight->Calculate();
    }
};

TCrossingRoads& Roads()
{
    static TCrossingRoads roads;
    return roads;
}

GEOSGeometry* LineString(GEOSContextHandle_t ctx, TParLine& line)
{
    TDrawPntArray points;
    line.MakePolyline(points, 1.0, false);
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(points.size()), 2);
    for (size_t k = 0; k < points.size(); ++k)
        GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(k), points[k].X, points[k].Y);
    return GEOSGeom_createLineString_r(ctx, seq);
}

void BM_FindRoadCrossBesideGeos(benchmark::State& state)
{
    TCrossingRoads& roads = Roads();
    TParLine* a = roads.Weaving->ParLineByID(0);
    TParLine* b = roads.Straight->ParLineByID(0);
    GEOSContextHandle_t ctx = GEOS_init_r();
    GEOSGeometry* ga = LineString(ctx, *a);
    GEOSGeometry* gb = LineString(ctx, *b);
    const GEOSPreparedGeometry* pa = GEOSPrepare_r(ctx, ga);
    const GEOSPreparedGeometry* pb = GEOSPrepare_r(ctx, gb);
    std::vector<TRealPoint> points;
    TDrawPntArray sampled;
    a->MakePolyline(sampled, 1.0, false);
    state.counters["points_weaving"] = static_cast<double>(sampled.size());
    b->MakePolyline(sampled, 1.0, false);
    state.counters["points_straight"] = static_cast<double>(sampled.size());
    // What sampling both axes alone takes of our time.
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < 10; ++r) {
            a->MakePolyline(sampled, 1.0, false);
            b->MakePolyline(sampled, 1.0, false);
        }
        state.counters["sampling_ms"] = Milliseconds(std::chrono::steady_clock::now() - t0) / 10;
    }
    double oursMs = 0, geosMs = 0;
    int64_t runs = 0, ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ours += roads.Plan->FindRoadCross(a, b, points, 0);
        const auto t1 = std::chrono::steady_clock::now();
        GEOSGeometry* cross = nullptr;
        if (GEOSPreparedIntersects_r(ctx, pa, gb) && GEOSPreparedIntersects_r(ctx, pb, ga))
            cross = GEOSIntersection_r(ctx, ga, gb);
        const auto t2 = std::chrono::steady_clock::now();
        if (cross) {
            theirs += GEOSGetNumGeometries_r(ctx, cross);
            GEOSGeom_destroy_r(ctx, cross);
        }
        oursMs += Milliseconds(t1 - t0);
        geosMs += Milliseconds(t2 - t1);
        ++runs;
    }
    state.counters["findroadcross_ms"] = oursMs / static_cast<double>(runs);
    state.counters["geos_ms"] = geosMs / static_cast<double>(runs);
    state.counters["ours_per_geos"] = geosMs > 0 ? oursMs / geosMs : 0;
    state.counters["crossings_ours"] = static_cast<double>(ours) / static_cast<double>(runs);
    state.counters["crossings_geos"] = static_cast<double>(theirs) / static_cast<double>(runs);
    state.counters["same_work"] = ours == theirs ? 1 : 0;
    GEOSPreparedGeom_destroy_r(ctx, pa);
    GEOSPreparedGeom_destroy_r(ctx, pb);
    GEOSGeom_destroy_r(ctx, ga);
    GEOSGeom_destroy_r(ctx, gb);
    GEOS_finish_r(ctx);
}
BENCHMARK(BM_FindRoadCrossBesideGeos)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
