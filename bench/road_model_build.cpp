// The road model's second build stage (registration, matching, strips,
// walls, caps, linking, object space) with the rendering set's normals and
// light, on a 10 km road of a section every 10 m with 60 points each,
// beside CGAL's constrained Delaunay triangulation of the same (U, V)
// vertices with every section's row as a constraint chain; and the model's
// edge linking beside the engine's vertex adjacency over the same
// triangles.
#include "engine/mesh_adjacency.h"
#include "thread_clock.h"
#include "view3d/road/road_model.h"
#include "view3d/road/tests/road_model_test_support.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace vialtro;
using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

constexpr int Sections = 1001;  // 10 km, one per 10 m
constexpr int Points = 60;

// The 10 km road of the benchmark.
testing_road::TTestRoad MakeRoad() { return testing_road::MakeLongRoad(Sections, Points); }

void BM_RoadModelUpdate2(benchmark::State& state)
{
    const testing_road::TTestRoad road = MakeRoad();
    testing_road::TIdentitySpace space;
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    using CDT = CGAL::Constrained_Delaunay_triangulation_2<K>;
    TClock::duration ours{}, peer{};
    int64_t runs = 0;
    size_t triangles = 0, peerTriangles = 0;
    for (auto _ : state) {
        // Each run gets a fresh model, and Update1 stays ahead of t0, so neither the construction
        // nor the first stage enters the model's time.
        TCSectionList model(&road, &space);
        model.Update1();
        auto t0 = TClock::now();
        model.Update2();
        model.GenerateNormalsR();
        model.LightR(polyra::vcTVector3{{{0.3, 0.9, 0.3}}}, 0.3, 0.6, 0.2);
        auto t1 = TClock::now();
        triangles = model.CSectionTriangles.size();
        // The same vertices in the surface's (U, V) plane: relative arc
        // length across, station along.
        std::vector<std::vector<K::Point_2>> rows;
        rows.reserve(model.CSections.size());
        for (const auto& s : model.CSections) {
            std::vector<K::Point_2>& row = rows.emplace_back();
            // u is the running length across the section, gathered in a first pass because the
            // scaling below needs the total, which is known only at the last point.
            double u = 0;
            std::vector<double> us;
            for (size_t k = 0; k < s->Points[0].size(); ++k) {
                if (k > 0) {
                    // A section point holds an index into the model's vertex array, not a
                    // position, so the coordinates are looked up there.
                    const auto& a = model.CSectionVertices[size_t(s->Points[0][k - 1].Index)].Pos;
                    const auto& b = model.CSectionVertices[size_t(s->Points[0][k].Index)].Pos;
                    // The length is taken in all three axes, so a vertical step still advances u.
                    // Points at the same place get the same u, and CGAL keeps one vertex for them,
                    // which can leave cgal_vertices below the number of points inserted.
                    u += std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y) + (b.Z - a.Z) * (b.Z - a.Z));
                }
                us.push_back(u);
            }
            // Dividing by the total brings each row to 0..1: lengths 0, 3, 5 become 0, 0.6, 1. A
            // section of zero length puts its points at 0 instead of dividing by zero, and an
            // empty one never reaches us.back().
            for (double x : us)
                row.emplace_back(us.back() > 0 ? x / us.back() : 0.0, s->Position);
        }
        // The clock is read again here, so the making of the rows between t1 and t2 counts for
        // neither side.
        auto t2 = TClock::now();
        CDT cdt;
        // A row has one V and its u never decreases, so the chains of sections at different
        // stations run parallel and cannot cross.
        for (const auto& row : rows)
            cdt.insert_constraint(row.begin(), row.end());
        auto t3 = TClock::now();
        peerTriangles = size_t(cdt.number_of_faces());
        state.counters["cgal_vertices"] = double(cdt.number_of_vertices());
        benchmark::DoNotOptimize(peerTriangles);
        ours += t1 - t0;
        peer += t3 - t2;
        ++runs;
    }
    // With no finished run the divisor is 1, so the averages come out as 0.
    const double k = runs > 0 ? double(runs) : 1;
    state.counters["model_ms"] = Ms(ours) / k;
    state.counters["cgal_ms"] = Ms(peer) / k;
    // A value above 1 means CGAL took longer: 50 ms against 20 ms gives 2.5.
    state.counters["cgal_per_model"] = Ms(ours) > 0 ? Ms(peer) / Ms(ours) : 0;
    state.counters["triangles"] = double(triangles);
    state.counters["cgal_triangles"] = double(peerTriangles);
}
BENCHMARK(BM_RoadModelUpdate2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RoadModelLinkTriangles(benchmark::State& state)
{
    const testing_road::TTestRoad road = MakeRoad();
    testing_road::TIdentitySpace space;
    TCSectionList model(&road, &space);
    model.Update1();
    model.Update2();
    // The corners are flattened before the loop, three entries per triangle, so copying them is
    // not charged to the adjacency. Triangle 2 occupies entries 6, 7 and 8.
    std::vector<int32_t> corners;
    corners.reserve(model.CSectionTriangles.size() * 3);
    for (const TCSectionTriangle& t : model.CSectionTriangles)
        corners.insert(corners.end(), {t.V[0], t.V[1], t.V[2]});
    const int32_t vertices = int32_t(model.CSectionVertices.size());
    const int32_t items = int32_t(model.CSectionTriangles.size());
    TClock::duration ours{}, peer{};
    int64_t runs = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        model.LinkTriangles();
        auto t1 = TClock::now();
        // The callback fills c with the corners of item i and returns how many it wrote, which is
        // 3 for a triangle.
        const polyra::vcTVertexItems adjacency(vertices, items, [&](int32_t i, int32_t* c) {
            c[0] = corners[size_t(3 * i)];
            c[1] = corners[size_t(3 * i + 1)];
            c[2] = corners[size_t(3 * i + 2)];
            return 3;
        });
        auto t2 = TClock::now();
        // Using the result after t2 keeps the compiler from dropping the construction, without
        // adding to its time.
        benchmark::DoNotOptimize(adjacency.Begin(0));
        ours += t1 - t0;
        peer += t2 - t1;
        ++runs;
    }
    const double k = runs > 0 ? double(runs) : 1;
    state.counters["link_ms"] = Ms(ours) / k;
    state.counters["adjacency_ms"] = Ms(peer) / k;
    state.counters["adjacency_per_link"] = Ms(ours) > 0 ? Ms(peer) / Ms(ours) : 0;
    state.counters["edges"] = double(model.CSectionEdges.size());
}
BENCHMARK(BM_RoadModelLinkTriangles)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
