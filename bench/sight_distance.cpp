// The sight chords of a 20 km road against its driver's path: 40,000
// chords, each from a path node to the node 150 m ahead, crossed with the
// path and clipped. Ours: the crossings over the path nodes between the
// chord's ends (a moving window), then the clip of a copy of that stretch;
// beside GEOS: each chord tested against the prepared path
// (GEOSPreparedIntersects_r) and, when it meets it, intersected with it
// (GEOSIntersection_r). Also the total sight distance and the ratio of a
// road side per km, and the whole chain of a 20 km road with 40 bends and
// 30 crests (safety table, needed distance, needed free space, plan,
// profile and total sight distance) per km.
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/sight/intersections.h"
#include "road/sight/sight_services.h"
#include "road/sight/tests/sight_roads.h"
#include "road/sight/total_visibility.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace vialtro::sight;

constexpr int RoadMetres = 20000;
constexpr int Chords = 40000;
constexpr int Ahead = 150;

// A winding path: 40 bends, one node a metre.
void MakePath(TCurve& c)
{
    double x = 0, y = 0, a = 0;
    for (int i = 0; i <= RoadMetres; ++i) {
        pCurveNode n = c.AddAfterLast(vcTVector2{{{x, y}}});
        n->fXth = i;
        a = 0.6 * std::sin(2 * std::numbers::pi * 40 * i / RoadMetres);
        x += std::cos(a);
        y += std::sin(a);
    }
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_SightChordsBesideGeos(benchmark::State& state)
{
    TCurve path(256);
    MakePath(path);
    std::vector<pCurveNode> nodes;
    for (pCurveNode n = path.First(); n; n = n->fNext)
        nodes.push_back(n);
    const int step = (RoadMetres - Ahead) / Chords > 0 ? (RoadMetres - Ahead) / Chords : 1;
    (void)step;

    GEOSContextHandle_t ctx = GEOS_init_r();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(nodes.size()), 2);
    for (size_t i = 0; i < nodes.size(); ++i)
        GEOSCoordSeq_setXY_r(ctx, seq, static_cast<unsigned>(i), nodes[i]->fPoint.X, nodes[i]->fPoint.Y);
    GEOSGeometry* line = GEOSGeom_createLineString_r(ctx, seq);
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(ctx, line);

    double oursMs = 0, geosMs = 0;
    int64_t oursHits = 0, geosHits = 0, runs = 0;
    TMyIntersectionList list(64);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < Chords; ++k) {
            const size_t i = static_cast<size_t>(k) * (RoadMetres - Ahead) / Chords;
            // The chord, moved 0.5 m to the inside of the bends so that it
            // cuts the path where it bends away.
            TCurveNode a = *nodes[i], b = *nodes[i + Ahead];
            a.fPoint.Y += 0.5;
            b.fPoint.Y += 0.5;
            IntersectCurveWithChord(path, list, &a, &b, nodes[i], nodes[i + Ahead]);
            oursHits += list.Count();
        }
        const auto t1 = std::chrono::steady_clock::now();
        for (int k = 0; k < Chords; ++k) {
            const size_t i = static_cast<size_t>(k) * (RoadMetres - Ahead) / Chords;
            GEOSCoordSequence* cs = GEOSCoordSeq_create_r(ctx, 2, 2);
            GEOSCoordSeq_setXY_r(ctx, cs, 0, nodes[i]->fPoint.X, nodes[i]->fPoint.Y + 0.5);
            GEOSCoordSeq_setXY_r(ctx, cs, 1, nodes[i + Ahead]->fPoint.X, nodes[i + Ahead]->fPoint.Y + 0.5);
            GEOSGeometry* chord = GEOSGeom_createLineString_r(ctx, cs);
            if (GEOSPreparedIntersects_r(ctx, prepared, chord) == 1) {
                GEOSGeometry* cut = GEOSIntersection_r(ctx, chord, line);
                if (cut) {
                    geosHits += GEOSGetNumGeometries_r(ctx, cut);
                    GEOSGeom_destroy_r(ctx, cut);
                }
            }
            GEOSGeom_destroy_r(ctx, chord);
        }
        const auto t2 = std::chrono::steady_clock::now();
        oursMs += Milliseconds(t1 - t0);
        geosMs += Milliseconds(t2 - t1);
        ++runs;
    }
    state.counters["chords_ms"] = oursMs / static_cast<double>(runs);
    state.counters["geos_ms"] = geosMs / static_cast<double>(runs);
    state.counters["geos_per_chords"] = oursMs > 0 ? geosMs / oursMs : 0;
    state.counters["hits_ours"] = static_cast<double>(oursHits) / static_cast<double>(runs);
    state.counters["hits_geos"] = static_cast<double>(geosHits) / static_cast<double>(runs);
    GEOSPreparedGeom_destroy_r(ctx, prepared);
    GEOSGeom_destroy_r(ctx, line);
    GEOS_finish_r(ctx);
}
BENCHMARK(BM_SightChordsBesideGeos)->Unit(benchmark::kMillisecond)->Iterations(3);

// The total and the ratio of one side of a 20 km road with a value every
// metre, per km.
void BM_TotalAndRatioPerKm(benchmark::State& state)
{
    TCurve plan(256), profile(256), needed(256), total(256);
    for (int i = 0; i <= RoadMetres; ++i) {
        plan.AddAfterLast(i, 200 + 150 * std::sin(i / 310.0));
        pCurveNode p = profile.AddAfterLast(vcTVector2{{{double(i), 250 + 180 * std::cos(i / 170.0)}}});
        p->fInvalid = (i / 1000) % 3 == 0;
        needed.AddAfterLast(i, 120 + 20 * std::sin(i / 500.0));
    }
    for (auto _ : state) {
        TTotalVisibilityFinder t;
        t.fCurveA = &plan;
        t.fCurveB = &profile;
        t.fUpperCurve = &total;
        t.FindLowerCurve(0);
        TAvailToNeededFiner r;
        r.fTtlAvailVisLength = &total;
        r.fNeededVisLength = &needed;
        r.FindRatio();
        benchmark::DoNotOptimize(r.fRatio);
    }
    state.counters["km"] = RoadMetres / 1000.0;
}
BENCHMARK(BM_TotalAndRatioPerKm)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole chain on a 20 km road: 40 bends (legs of 490 m, radii 450 to
// 650 m), 30 crests with sags between, a station every 25 m with free
// space beside it.
void BM_FullChainPerKm(benchmark::State& state)
{
    using namespace vialtro;
    RegisterSightServices();
    TProject project;
    TRoadSet* set = project.Manager->AddRoadSet(-1);
    auto diags = std::make_unique<TDiagrammata>(&project);
    TDiagramma& grade = diags->ReNewDiagramma(0, "grade");
    set->Diagrammata = std::move(diags);
    TRoad road(&project);
    road.RoadSetID = set->Id;
    test::PlainOptions(road);
    road.Options.RoadType = 2;
    road.Options.LeaRight = 1.5;
    road.Options.LeaLeft = 0.5;
    std::vector<test::TVertex> vertices;
    double x = 0, y = 0, heading = 0;
    for (int i = 0; i < 42; ++i) {
        const bool end = i == 0 || i == 41;
        vertices.push_back({x, y, end ? 0.0 : 450.0 + 50 * (i % 5), end ? 0.0 : 220.0});
        heading += (i % 2 ? -1 : 1) * 0.26;
        x += 490 * std::cos(heading);
        y += 490 * std::sin(heading);
    }
    test::BuildRoad(road, vertices);
    for (int i = 0; i < road.PICount(); ++i) {
        road.iPI(i)->DesignSpeed = 90;
        road.iPI(i)->AllowedSpeed = 70 + 10 * (i % 3);
    }
    const double end = road.iPI(-1)->CurveEnd();
    test::StationsEvery(road, 25);
    int k = 0;
    for (auto& d : road.DiaPlaceList) {
        d->FreeSpaceR = 7.5 + (k % 3);
        d->FreeSpaceL = -(7 + (k % 4) * 0.5);
        ++k;
    }
    // 30 crests: the grade rises and falls every end / 60 metres.
    for (int i = 0; i <= 60; ++i)
        grade.NewPoint(end * i / 60, 100 + (i % 2 ? 9.0 : 0.0)).R = i == 0 || i == 60 ? 0 : 4000;
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        road.SafetyTable = RoadServices().NewSafetyTable(road);
        road.FindNeededVisLength();
        road.FindNeededFreeSpace();
        road.FindOrzAvailableVisLength();
        road.FindLseAvailableVisLength();
        road.FindTtlAvailableVisLength();
        benchmark::DoNotOptimize(road.AvailToNeededRatioR);
        ms += Milliseconds(std::chrono::steady_clock::now() - t0);
    }
    state.counters["km"] = end / 1000.0;
    state.counters["ms_per_km"] = ms / static_cast<double>(state.iterations()) / (end / 1000.0);
}
BENCHMARK(BM_FullChainPerKm)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
