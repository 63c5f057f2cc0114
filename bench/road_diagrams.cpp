// The rebuild of a road set's diagrams on the 20 km test road of 200
// vertices with 1,000 stations: the width and half-axis diagrams from the
// widenings, the cross slopes from every curve group's run-offs with their
// joins, the cant and the straights and curves, and the stations' widths
// and cross slopes read back from the diagrams (the reads walk ascending
// stations). The time per 100 vertices is the counter "ms_per_100".
// The stations of a road 15 m beside it taken from its 1,000 stations
// (PiknosiFrom), beside GEOS crossing the same section lines with the
// other road's axis densified every metre and measuring the chainage of
// each crossing along it (GEOSIntersection_r, GEOSProject_r).
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>

#include <chrono>
#include <memory>

using namespace vialtro;

namespace {

// Puts a calculated road, with its widenings and stations, in a project of its own. The model
// registry it fills is shared by the whole program, so both the constructor and the destructor set
// it back to an empty one. Two of these alive at once would therefore clear each other's
// registrations.
struct TBenchRoad {
    TBenchRoad()
    {
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        project = std::make_unique<TProject>();
        // The number matches the RoadSetID given to the road below.
        project->Manager->AddRoadSet(1);
        road = std::make_unique<TRoad>(project.get());
        road->RoadSetID = 1;
        test_road::BuildAccuracyRoad(*road, 20261217, 200, 5);
        TRoadOptions& o = road->Options;
        o.PlatosLeft = o.PlatosRight = 3.5;
        o.ErismaLeft = o.ErismaRight = 1.5;
        o.PlatosCircLeft = o.PlatosCircRight = 3.5;
        o.EpNormLeft = o.EpNormRight = 2.5;
        o.EpCalcType = 1;
        o.EniaiaEpiklish = 2;
        o.DsMin = 0.35;
        o.UnionDistOmoropes = o.UnionDistAntiropes = 30;
        road->AutoDiaPlace = false;
        // The first and last vertices are left out: with 200 vertices i runs from 1 to 198.
        for (int i = 1; i < road->PICount() - 1; ++i) {
            road->iPI(i)->MaxEpCurve = 6;
            road->iPI(i)->MaxEpCurve2 = 6;
            road->iPI(i)->DsCycle = 0.5;
            road->iPI(i)->EpiklInLine = 50;
        }
        road->Calculate(true);
        // Twenty widenings from 500 to 19500. The side changes at each k and the sign of 0.5 after
        // every two, so both sides get both signs: k = 0 gives -51 with 0.5, k = 3 gives 51 with
        // -0.5 at 3500.
        for (int k = 0; k < 20; ++k)
            road->NewDiaplat(k % 2 ? 51 : -51, 500.0 + 1000.0 * k, k % 4 < 2 ? 0.5 : -0.5, 30, 5, 5, k % 5, nullptr);
        const double end = road->EndXth();
        // Dividing by 999 puts station 0 at the start and station 999 at the end of the axis, in
        // ascending order. The length has to be read after Calculate.
        for (int k = 0; k < 1000; ++k)
            road->AddDiaPlace(end * k / 999);
    }
    ~TBenchRoad() { ProjectModelRegistry() = TProjectModelRegistry{}; }
    // Declared before the road so that it is destroyed after it: the road is built on a pointer to
    // this project.
    std::unique_ptr<TProject> project;
    std::unique_ptr<TRoad> road;
};

void BM_DiagramRebuild(benchmark::State& state)
{
    TBenchRoad b;
    TRoad& road = *b.road;
    if (!road.Calculated) {
        // SkipWithError does not leave the function, hence the return.
        state.SkipWithError("the road does not calculate");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CalculateWidthDiagrams(road, 0);
        CalculateEpiklDiagrams(road, true);
        // The station reads come after both diagram builds; placed earlier they would pick up the
        // diagrams of the previous pass.
        CalcDiaplacesWidthsFromDiagramms(road);
        CalcDiaplacesEpikl(road);
        benchmark::DoNotOptimize(road.DiaPlaceList.back()->OdoEpiklLeft);
    }
    state.counters["vertices"] = road.PICount();
    state.counters["stations"] = static_cast<double>(road.DiaPlaceList.size());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The mean time of a pass scaled to 100 vertices: a pass of 8 ms on 200 vertices gives 4.
    state.counters["ms_per_100"] = ms / static_cast<double>(state.iterations()) * 100 / road.PICount();
}
BENCHMARK(BM_DiagramRebuild)->Unit(benchmark::kMillisecond);

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_PiknosiFromBesideGeos(benchmark::State& state)
{
    TBenchRoad b;
    TRoad& main = *b.road;
    // Declared after b, so it is gone before the project it points to.
    TRoad beside(b.project.get());
    beside.RoadSetID = 2;
    test_road::BuildAccuracyRoad(beside, 20261217, 200, 5);
    // The same build arguments as the main road give the same shape, and the shift comes before
    // Calculate so that the axis is worked out in its new place.
    beside.Translate(0, 15, 0);
    beside.AutoDiaPlace = false;
    beside.Calculate(true);
    if (!main.Calculated || !beside.Calculated) {
        state.SkipWithError("the roads do not calculate");
        return;
    }
    GEOSContextHandle_t ctx = GEOS_init_r();
    const double end = beside.EndXth();
    // Points at 0, 1, 2 and so on, plus one for the end. With end = 20000.4, n is 20002 and the
    // last index, 20001, is cut back to 20000.4; a whole-numbered end just repeats the last point.
    const auto n = static_cast<unsigned>(std::floor(end)) + 2;
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, n, 2);
    for (unsigned i = 0; i < n; ++i) {
        TRealPoint p;
        beside.ItemsofAxis(std::min(static_cast<double>(i), end), p);
        GEOSCoordSeq_setXY_r(ctx, seq, i, p.xi, p.yi);
    }
    // The line string takes over the coordinate sequence, so seq is not destroyed separately.
    GEOSGeometry* axis = GEOSGeom_createLineString_r(ctx, seq);
    double oursMs = 0, geosMs = 0, chainageSum = 0;
    int runs = 0, ours = 0, geos = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        beside.PiknosiFrom(main, nullptr, -1, -1, false, 45);
        const auto t1 = std::chrono::steady_clock::now();
        int found = 0;
        for (const auto& d : main.DiaPlaceList) {
            const double a = DegToRad(d->DiaAngle() - d->Angle);
            // Half of the section line, which reaches 60 to both sides of the station and so spans
            // the 15 between the roads. At a = 90 degrees it runs from Y + 60 to Y - 60.
            const double ux = 60 * std::cos(a), uy = 60 * std::sin(a);
            GEOSCoordSequence* ls = GEOSCoordSeq_create_r(ctx, 2, 2);
            GEOSCoordSeq_setXY_r(ctx, ls, 0, d->X + ux, d->Y + uy);
            GEOSCoordSeq_setXY_r(ctx, ls, 1, d->X - ux, d->Y - uy);
            GEOSGeometry* line = GEOSGeom_createLineString_r(ctx, ls);
            GEOSGeometry* x = GEOSIntersection_r(ctx, line, axis);
            // A section line that misses the axis gives an empty geometry, which is neither
            // measured nor counted.
            if (x && GEOSGetNumCoordinates_r(ctx, x) > 0) {
                chainageSum += GEOSProject_r(ctx, axis, x);
                ++found;
            }
            GEOSGeom_destroy_r(ctx, x);
            GEOSGeom_destroy_r(ctx, line);
        }
        const auto t2 = std::chrono::steady_clock::now();
        oursMs += Milliseconds(t1 - t0);
        geosMs += Milliseconds(t2 - t1);
        ours = static_cast<int>(beside.DiaPlaceList.size());
        geos = found;
        ++runs;
    }
    // Uses the summed chainages so that the projections cannot be optimized away.
    benchmark::DoNotOptimize(chainageSum);
    GEOSGeom_destroy_r(ctx, axis);
    GEOS_finish_r(ctx);
    state.counters["piknosifrom_ms"] = oursMs / runs;
    state.counters["geos_ms"] = geosMs / runs;
    // Above 1 means GEOS took longer: 6 ms against 2 ms gives 3.
    state.counters["geos_per_piknosifrom"] = oursMs > 0 ? geosMs / oursMs : 0;
    state.counters["stations_ours"] = ours;
    state.counters["crossings_geos"] = geos;
}
BENCHMARK(BM_PiknosiFromBesideGeos)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

