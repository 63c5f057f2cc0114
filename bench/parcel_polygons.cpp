// The parcels' polygon kernel beside GEOS (no prepared geometry), same
// inputs, same run:
// (a) 10,000 parcels of 12 vertices each (a 100 x 100 map of 50 m cells
//     sharing their corners and side points, at Greek-grid coordinates)
//     intersected with a 5 km burden zone of 2,000 vertices
//     (GEOSIntersection_r);
// (b) the union of 500 adjacent parcels (GEOSUnaryUnion_r);
// (c) the structure repair of the 10,000 parcels (tolerance 0.001), alone.
#include "parcels/kernel/poly_intersect.h"
#include "parcels/kernel/structure_checker.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro::parcels;

namespace {

// With coordinates this far from the origin, the kernels work on large numbers that differ by
// little, as real parcel maps do.
constexpr double X0 = 480000, Y0 = 4200000, Cell = 50;
constexpr int N = 100;

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Holds every parcel twice, as a TPolySet and as a GEOS polygon, at the same index j * N + i in
// both lists. The benchmarks share one instance and must leave it unchanged.
struct TMap {
    GEOSContextHandle_t Ctx = GEOS_init_r();
    std::vector<std::unique_ptr<TPolySet>> Parcels;
    std::vector<GEOSGeometry*> GeosParcels;
    TPolySet Zone;
    GEOSGeometry* GeosZone = nullptr;

    GEOSGeometry* Polygon(const std::vector<TVector2>& p)
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(Ctx, static_cast<unsigned>(p.size() + 1), 2);
        // GEOS wants a ring closed by its first point. The loop runs one step past the end and the
        // modulo wraps it: 12 points give 13 coordinates, the last being p[0]. An empty p is not
        // allowed.
        for (size_t k = 0; k <= p.size(); ++k)
            GEOSCoordSeq_setXY_r(Ctx, seq, static_cast<unsigned>(k), p[k % p.size()].X, p[k % p.size()].Y);
        // The ring takes over the sequence and the polygon the ring, so the caller has one
        // geometry to destroy.
        return GEOSGeom_createPolygon_r(Ctx, GEOSGeom_createLinearRing_r(Ctx, seq), nullptr, 0);
    }
    TMap()
    {
        // A lattice of points every third of a cell, jittered, so that
        // neighbours share their corners and side points.
        const int M = 3 * N + 1;
        std::mt19937 rng(17);
        // Lattice points are 16.7 m apart, so a shift of up to 4 m leaves neighbours in order and
        // at least 8.7 m apart along their shared axis.
        std::uniform_real_distribution<double> jitter(-4, 4);
        std::vector<TVector2> lattice(static_cast<size_t>(M) * M);
        for (int j = 0; j < M; ++j)
            for (int i = 0; i < M; ++i)
                lattice[static_cast<size_t>(j) * M + i] = TVector2{X0 + i * Cell / 3 + jitter(rng), Y0 + j * Cell / 3 + jitter(rng)};
        // Adjacent parcels read the same stored point, so their common vertices agree to the last
        // bit.
        auto at = [&](int i, int j) { return lattice[static_cast<size_t>(j) * M + i]; };
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                std::vector<TVector2> ring;
                // Each of the four sides adds its starting corner and two side points and leaves
                // its end corner to the next side. That gives 12 points, none repeated,
                // counterclockwise from the lower left.
                for (int k = 0; k < 3; ++k)
                    ring.push_back(at(3 * i + k, 3 * j));
                for (int k = 0; k < 3; ++k)
                    ring.push_back(at(3 * i + 3, 3 * j + k));
                for (int k = 0; k < 3; ++k)
                    ring.push_back(at(3 * i + 3 - k, 3 * j + 3));
                for (int k = 0; k < 3; ++k)
                    ring.push_back(at(3 * i, 3 * j + 3 - k));
                auto set = std::make_unique<TPolySet>();
                TVertexList* l = set->NewLine(true);
                for (const TVector2& p : ring)
                    l->AddAfterLast(p);
                GeosParcels.push_back(Polygon(ring));
                Parcels.push_back(std::move(set));
            }
        // The zone: 40 m either side of a winding 5 km line, 1,000 points a side.
        std::vector<TVector2> lower, upper;
        for (int k = 0; k < 1000; ++k) {
            const double x = X0 + 1.3 + k * 5.0;
            // The centre line swings 600 m around the middle of the map, so y stays between about
            // 1,900 and 3,100 m above Y0.
            const double y = Y0 + 2500.7 + 600 * std::sin(k / 160.0);
            lower.push_back(TVector2{x, y - 40});
            upper.push_back(TVector2{x, y + 40});
        }
        std::vector<TVector2> outline = lower;
        // The upper side is appended backwards so that the outline runs along one side and returns
        // along the other, without crossing itself.
        outline.insert(outline.end(), upper.rbegin(), upper.rend());
        TVertexList* z = Zone.NewLine(true);
        for (const TVector2& p : outline)
            z->AddAfterLast(p);
        GeosZone = Polygon(outline);
    }
    ~TMap()
    {
        // The geometries are destroyed first, since this needs the context that is finished last.
        for (GEOSGeometry* g : GeosParcels)
            GEOSGeom_destroy_r(Ctx, g);
        GEOSGeom_destroy_r(Ctx, GeosZone);
        GEOS_finish_r(Ctx);
    }
};

TMap& Map()
{
    static TMap map;
    return map;
}

void BM_ParcelsAgainstAZone(benchmark::State& state)
{
    TMap& m = Map();
    // One intersector serves all parcels and iterations, and its construction is not timed.
    TPolyIntersector x;
    double oursMs = 0, geosMs = 0, oursArea = 0, geosArea = 0;
    int runs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double area = 0;
        TPolySet res;
        for (auto& p : m.Parcels) {
            x.Intersect(*p, m.Zone, res, 0);
            // Both sides compute the area within their timed part. The sums also appear as
            // counters, where a difference shows that the two kernels disagree.
            area += res.CalcSurface();
        }
        auto t1 = std::chrono::steady_clock::now();
        double garea = 0;
        for (GEOSGeometry* g : m.GeosParcels) {
            GEOSGeometry* r = GEOSIntersection_r(m.Ctx, g, m.GeosZone);
            double a = 0;
            GEOSArea_r(m.Ctx, r, &a);
            garea += a;
            // Each intersection returns a new geometry that belongs to the caller, so freeing it
            // counts in the GEOS time.
            GEOSGeom_destroy_r(m.Ctx, r);
        }
        auto t2 = std::chrono::steady_clock::now();
        oursMs += Milliseconds(t1 - t0);
        geosMs += Milliseconds(t2 - t1);
        oursArea = area;
        geosArea = garea;
        ++runs;
    }
    state.counters["intersect_ms"] = oursMs / runs;
    state.counters["geos_ms"] = geosMs / runs;
    state.counters["geos_per_intersect"] = oursMs > 0 ? geosMs / oursMs : 0;
    state.counters["area_ours"] = oursArea;
    state.counters["area_geos"] = geosArea;
}
BENCHMARK(BM_ParcelsAgainstAZone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnionOfAdjacentParcels(benchmark::State& state)
{
    TMap& m = Map();
    std::vector<TPolySet*> block;
    std::vector<GEOSGeometry*> geosBlock;
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 25; ++i) {
            // Takes 25 parcels from each of the first 20 rows, a closed block of 500; stepping by
            // N moves one row up in the full map.
            block.push_back(m.Parcels[static_cast<size_t>(j) * N + i].get());
            // The collection takes ownership of its members. Cloning keeps the map's own polygons
            // out of it, which would otherwise be freed here and again by the map's destructor.
            geosBlock.push_back(GEOSGeom_clone_r(m.Ctx, m.GeosParcels[static_cast<size_t>(j) * N + i]));
        }
    GEOSGeometry* coll = GEOSGeom_createCollection_r(m.Ctx, GEOS_MULTIPOLYGON, geosBlock.data(),
                                                     static_cast<unsigned>(geosBlock.size()));
    double oursMs = 0, geosMs = 0, oursArea = 0, geosArea = 0;
    int runs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        TPolySet all;
        UnionAll(block, all);
        auto t1 = std::chrono::steady_clock::now();
        GEOSGeometry* u = GEOSUnaryUnion_r(m.Ctx, coll);
        auto t2 = std::chrono::steady_clock::now();
        // Taken after t2, as is the area of the other result, so this benchmark times the union
        // alone.
        GEOSArea_r(m.Ctx, u, &geosArea);
        GEOSGeom_destroy_r(m.Ctx, u);
        oursArea = all.CalcSurface();
        oursMs += Milliseconds(t1 - t0);
        geosMs += Milliseconds(t2 - t1);
        ++runs;
    }
    GEOSGeom_destroy_r(m.Ctx, coll);
    state.counters["unionall_ms"] = oursMs / runs;
    state.counters["geos_ms"] = geosMs / runs;
    state.counters["geos_per_unionall"] = oursMs > 0 ? geosMs / oursMs : 0;
    state.counters["area_ours"] = oursArea;
    state.counters["area_geos"] = geosArea;
}
BENCHMARK(BM_UnionOfAdjacentParcels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StructureCheckOfTheMap(benchmark::State& state)
{
    TMap& m = Map();
    double ms = 0;
    int runs = 0, snaps = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<TPolySet>> copies;
        std::vector<TPolySet*> sets;
        for (auto& p : m.Parcels) {
            // The check works on the sets it is given, so each iteration gets new copies and the
            // shared map stays as it was. The copying is done before the clock starts.
            copies.push_back(std::make_unique<TPolySet>());
            p->CopyTo(*copies.back());
            sets.push_back(copies.back().get());
        }
        auto t0 = std::chrono::steady_clock::now();
        TStructureChecker c;
        c.Calculate(sets, 0.001, nullptr);
        auto t1 = std::chrono::steady_clock::now();
        ms += Milliseconds(t1 - t0);
        // Overwritten each time, so the counter shows the last iteration; all of them start from
        // equal copies.
        snaps = c.VertexVertexSnaps() + c.VertexSegmentSnaps();
        ++runs;
    }
    state.counters["structure_check_ms"] = ms / runs;
    state.counters["snaps"] = snaps;
}
// A fixed number of iterations keeps runs above zero for the division.
BENCHMARK(BM_StructureCheckOfTheMap)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
