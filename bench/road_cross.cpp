// The crossings of two roads' axes as the ramp builders look for them
// (THoriz::FindRoadCross: both axes as polylines of 1 m steps, the first 20
// crossings in the order of the first axis), on two 20 km axes that cross
// 40 times: two zigzags of 500 m legs, curved almost all along (arcs of
// 1000 m on the flat one, 150 m on the steep one), so that both polylines
// hold a point about every metre. Beside GEOS: GEOSIntersection of the same
// two polylines, made into line strings before the clock starts. Checks
// that the 20 crossings found are GEOS's first 20 along the first axis.
#include "core/real_point.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "geometry/cycle_element.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

using namespace vialtro;

namespace {

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A zigzag of legs + 1 vertices 500 m apart from (x0, ±amplitude), every inner
// vertex on an arc of radius R without transitions.
TRoad* Zigzag(THoriz& plan, double x0, double amplitude, double R, int legs)
{
    TRoad* road = plan.NewRoad(true);
    for (int i = 0; i <= legs; ++i) {
        TRoadPI* pi = road->NewPI();
        pi->X = x0 + 500.0 * i;
        pi->Y = i % 2 ? amplitude : -amplitude;
        pi->KorType = KorClassic;
        pi->ZeroedElements();
        if (auto* arc = dynamic_cast<TCycleElement*>(pi->Element(1)))
            arc->R = R;
    }
    road->Calculate();
    return road;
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

void BM_RoadCrossBesideGeos(benchmark::State& state)
{
    RegisterPlanNetwork(ProjectModelRegistry());
    TProject project;
    auto& plan = static_cast<THoriz&>(*project.Horiz);
    TRoad* flat = Zigzag(plan, 0, 60, 1000, 41);
    TRoad* zig = Zigzag(plan, 250, 400, 150, 40);
    TParLine* a = flat->ParLineByID(0);
    TParLine* b = zig->ParLineByID(0);
    if (!a || !b || !flat->Calculated || !zig->Calculated) {
        state.SkipWithError("the test roads were not made");
        return;
    }

    GEOSContextHandle_t ctx = GEOS_init_r();
    GEOSGeometry* ga = LineString(ctx, *a);
    GEOSGeometry* gb = LineString(ctx, *b);
    std::vector<TRealPoint> points;
    std::vector<double> geosStations;
    int geosCount = 0;
    double oursMs = 0, geosMs = 0, polylineMs = 0, polylinePoints = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        plan.FindRoadCross(a, b, points, 0);
        const auto t1 = std::chrono::steady_clock::now();
        GEOSGeometry* cross = GEOSIntersection_r(ctx, ga, gb);
        const auto t2 = std::chrono::steady_clock::now();
        geosCount = cross ? GEOSGetNumGeometries_r(ctx, cross) : 0;
        geosStations.clear();
        for (int i = 0; i < geosCount; ++i) {
            double x = 0, y = 0;
            const GEOSGeometry* p = GEOSGetGeometryN_r(ctx, cross, i);
            if (GEOSGeomGetX_r(ctx, p, &x) && GEOSGeomGetY_r(ctx, p, &y))
                geosStations.push_back(flat->KmPosOfPoint(TRealPoint{x, y}));
        }
        GEOSGeom_destroy_r(ctx, cross);
        // The polylines alone, which the crossing search makes first.
        const auto t3 = std::chrono::steady_clock::now();
        TDrawPntArray pa, pb;
        a->MakePolyline(pa, 1.0, false);
        b->MakePolyline(pb, 1.0, false);
        polylineMs += Milliseconds(std::chrono::steady_clock::now() - t3);
        polylinePoints = static_cast<double>(pa.size() + pb.size());
        oursMs += Milliseconds(t1 - t0);
        geosMs += Milliseconds(t2 - t1);
        ++runs;
    }
    GEOSGeom_destroy_r(ctx, ga);
    GEOSGeom_destroy_r(ctx, gb);
    GEOS_finish_r(ctx);

    state.counters["roadcross_ms"] = oursMs / static_cast<double>(runs);
    state.counters["geos_ms"] = geosMs / static_cast<double>(runs);
    state.counters["geos_per_roadcross"] = oursMs > 0 ? geosMs / oursMs : 0;
    state.counters["polylines_ms"] = polylineMs / static_cast<double>(runs);
    state.counters["polyline_points"] = polylinePoints;
    state.counters["crossings_ours"] = static_cast<double>(points.size());
    state.counters["crossings_geos"] = geosCount;
    // The 20 found are GEOS's first 20 along the first axis, in its order.
    std::sort(geosStations.begin(), geosStations.end());
    bool same = points.size() == 20 && geosStations.size() >= 20;
    for (size_t i = 0; same && i < points.size(); ++i)
        same = std::fabs(flat->KmPosOfPoint(points[i]) - geosStations[i]) < 1e-6;
    if (!same)
        state.SkipWithError("the crossings found are not GEOS's first 20 in order");
}
BENCHMARK(BM_RoadCrossBesideGeos)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
