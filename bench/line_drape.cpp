// Draped road lines on a 10 km road model (a section every 10 m with 60
// points each, about 1.2e5 surface triangles, all of asphalt): 200 lines of
// 24 vertices wandering over the carriageway, 0.15 m wide, composed once,
// then clipped to the asphalt triangles and draped on the road (the line
// mesh with the LinesClipping switch on), beside GEOS intersecting the same
// line triangles with the asphalt triangles its STR tree finds under each
// of them.
// Ratio: geos_per_drape = GEOS time / ours (goal >= 1.25, that is ours at
// most 0.8 of GEOS's time).
#include "bench/geos_asphalt_tree.h"
#include "bench/thread_clock.h"
#include "engine/vectors.h"
#include "view3d/road/road_lines.h"
#include "view3d/road/tests/road_model_test_support.h"
#include "view3d/tuning/tuning_switches.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace vialtro;
using namespace polyra;
using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

constexpr int Lines = 200;
constexpr int LineVertices = 24;

struct TBuiltModel {
    testing_road::TTestRoad Road = testing_road::MakeLongRoad(1001, 60);
    testing_road::TYUpSpace Space;
    std::unique_ptr<TCSectionList> Model;
    TBuiltModel()
    {
        // Both works asphalt.
        Road.Catalogue[2] = {6, "asphalt", 0x404040};
        Road.Catalogue[3] = {6, "asphalt 2", 0x505050};
        Model = std::make_unique<TCSectionList>(&Road, &Space);
        testing_road::Build(*Model);
        Model->ProjectPointsDistance();
    }
};

void BM_LineDrape(benchmark::State& state)
{
    TBuiltModel m;
    T3dSwitches().LinesClipping = true;
    std::mt19937 rng(140);
    std::uniform_real_distribution<double> lateral(-12, 12), start(5, 9700), step(2, 12), swing(-1.5, 1.5);
    std::vector<std::unique_ptr<TCSectionLine>> lines;
    for (int i = 0; i < Lines; ++i) {
        auto l = std::make_unique<TCSectionLine>(m.Model.get());
        l->SetWidth(0.15);
        l->SetJoinStyle(jsMiter);
        double x = lateral(rng), y = start(rng);
        for (int k = 0; k < LineVertices; ++k) {
            l->AddVertex(vcVector2(x, y));
            x = std::clamp(x + swing(rng), -14.0, 14.0);
            y += step(rng);
        }
        l->Compose();
        lines.push_back(std::move(l));
    }

    // GEOS: the asphalt triangles in road coordinates, in an STR tree.
    const bench::TGeosAsphaltTree tree(*m.Model);

    TClock::duration ours{}, peer{};
    int64_t runs = 0, ourTriangles = 0, peerPieces = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        ourTriangles = 0;
        for (auto& l : lines) {
            l->GenerateC();
            ourTriangles += l->CSectionTriangleCount;
        }
        auto t1 = TClock::now();
        peerPieces = 0;
        for (auto& l : lines)
            for (const auto& piece : l->Lines)
                for (int32_t k = 0; k < piece->TriangleCount(); ++k) {
                    const TThickLineTriangle& t = piece->Triangles[size_t(k)];
                    vcTVector2 ring[4];
                    for (unsigned j = 0; j < 4; ++j)
                        ring[j] = piece->MeshVertices[size_t(t.Indices[j % 3])];
                    peerPieces += tree.Pieces(ring, 4);
                }
        auto t2 = TClock::now();
        ours += t1 - t0;
        peer += t2 - t1;
        ++runs;
    }
    T3dSwitches().LinesClipping = false;
    const double k = double(std::max<int64_t>(runs, 1));
    state.counters["drape_ms"] = Ms(ours) / k;
    state.counters["geos_ms"] = Ms(peer) / k;
    state.counters["geos_per_drape"] = Ms(ours) > 0 ? Ms(peer) / Ms(ours) : 0;
    state.counters["line_triangles"] = double(ourTriangles);
    state.counters["geos_pieces"] = double(peerPieces);
}
BENCHMARK(BM_LineDrape)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
