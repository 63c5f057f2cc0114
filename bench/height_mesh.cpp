// Ray picking on the 3D view's height mesh beside CGAL's AABB tree, in the
// same run: a tiling 513 x 513 mesh of smooth hills (vertical scale 512),
// 10,000 rays from above the mesh at random slants (fixed seed), each asked
// for its nearest hit. Ours descends the mesh's box tree over the tile
// copies near the origin; CGAL answers first_intersection on the same
// 524,288 triangles of one tile (rays aimed inside that tile, so both see
// the same first hit). Tree building is outside the timing for both; the
// counters report how many rays hit and the largest difference of the hit
// distances.
#include "terrain/terrain_dem.h"

#include "thread_clock.h"

#include <benchmark/benchmark.h>

#if VIALTRO_HAVE_CGAL
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#endif

#include <algorithm>
#include <cmath>
#include <list>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

constexpr int32_t Size = 513;
constexpr int32_t Rays = 10000;

struct TRay {
    polyra::vcTVector3 O, D;
};

void MakeMesh(TTerrainDEM& m)
{
    m.SetSize(Size);
    m.Tiling = true;
    m.VerticalScale = 512;
    const double k = 2 * 3.14159265358979323846 / (Size - 1);
    for (int32_t r = 0; r < Size; ++r)
        for (int32_t c = 0; c < Size; ++c)
            m.Vertex(c, r).Height = 0.5 + 0.2 * std::sin(3 * k * c) * std::cos(2 * k * r) +
                                    0.1 * std::sin(7 * k * (c + r)) + 0.05 * std::cos(13 * k * c);
    m.CalculateNormals();
    m.CalculateSlopes();
    m.CalculateTextures();
    m.GeneratePatches();
    m.GenerateArrays();
    m.GenerateTree(8);
    m.RayRange = 8192;
}

// Rays from 600..800 above, aimed at a point of the tile's inner part.
std::vector<TRay> MakeRays()
{
    std::mt19937_64 rng(20261230);
    const double e = 16.0 * (Size - 1);
    std::uniform_real_distribution<double> aim(0.25 * e, 0.75 * e), off(-0.2 * e, 0.2 * e), up(600, 800);
    std::vector<TRay> rays(Rays);
    for (TRay& r : rays) {
        const double tx = aim(rng), tz = aim(rng);
        r.O.X = tx + off(rng), r.O.Y = up(rng), r.O.Z = tz + off(rng);
        r.D.X = tx - r.O.X, r.D.Y = 0 - r.O.Y, r.D.Z = tz - r.O.Z;
    }
    return rays;
}

void BM_PickTriangle(benchmark::State& state)
{
    TTerrainDEM m;
    MakeMesh(m);
    const std::vector<TRay> rays = MakeRays();
    std::vector<double> ours(rays.size(), -1);
#if VIALTRO_HAVE_CGAL
    using K = CGAL::Simple_cartesian<double>;
    using Triangle = K::Triangle_3;
    using Primitive = CGAL::AABB_triangle_primitive<K, std::vector<Triangle>::iterator>;
    using Tree = CGAL::AABB_tree<CGAL::AABB_traits<K, Primitive>>;
    std::vector<Triangle> triangles;
    triangles.reserve(size_t(2) * (Size - 1) * (Size - 1));
    const auto at = [&](int32_t c, int32_t r) { return K::Point_3(16.0 * c, 512 * m.Vertex(c, r).Height, 16.0 * r); };
    for (int32_t r = 0; r + 1 < Size; ++r)
        for (int32_t c = 0; c + 1 < Size; ++c) {
            triangles.emplace_back(at(c, r), at(c + 1, r), at(c + 1, r + 1));
            triangles.emplace_back(at(c, r), at(c + 1, r + 1), at(c, r + 1));
        }
    Tree tree(triangles.begin(), triangles.end());
    tree.build();
    tree.accelerate_distance_queries();
    std::vector<double> theirs(rays.size(), -1);
#endif
    TClock::duration our{}, peer{};
    int64_t runs = 0, hits = 0, peerHits = 0;
    for (auto _ : state) {
        hits = peerHits = 0;
        auto t0 = TClock::now();
        for (size_t i = 0; i < rays.size(); ++i) {
            double t = 0;
            polyra::vcTVector3 p{};
            if (m.PickTriangle(rays[i].O, rays[i].D, t, p)) {
                ours[i] = t;
                ++hits;
            }
        }
        auto t1 = TClock::now();
#if VIALTRO_HAVE_CGAL
        for (size_t i = 0; i < rays.size(); ++i) {
            const K::Ray_3 ray(K::Point_3(rays[i].O.X, rays[i].O.Y, rays[i].O.Z),
                               K::Vector_3(rays[i].D.X, rays[i].D.Y, rays[i].D.Z));
            const auto hit = tree.first_intersection(ray);
            if (hit) {
                if (const K::Point_3* p = boost::get<K::Point_3>(&hit->first)) {
                    const double dx = p->x() - rays[i].O.X, dy = p->y() - rays[i].O.Y, dz = p->z() - rays[i].O.Z;
                    const double l = std::sqrt(rays[i].D.X * rays[i].D.X + rays[i].D.Y * rays[i].D.Y +
                                               rays[i].D.Z * rays[i].D.Z);
                    theirs[i] = std::sqrt(dx * dx + dy * dy + dz * dz) / l;
                    ++peerHits;
                }
            }
        }
#endif
        auto t2 = TClock::now();
        our += t1 - t0;
        peer += t2 - t1;
        ++runs;
    }
    const double k = runs > 0 ? double(runs) : 1;
    state.counters["mesh_ms"] = Ms(our) / k;
    state.counters["hits"] = double(hits);
#if VIALTRO_HAVE_CGAL
    state.counters["cgal_ms"] = Ms(peer) / k;
    state.counters["cgal_per_mesh"] = Ms(our) > 0 ? Ms(peer) / Ms(our) : 0;
    state.counters["cgal_hits"] = double(peerHits);
    double worst = 0;
    for (size_t i = 0; i < rays.size(); ++i)
        if (ours[i] >= 0 && theirs[i] >= 0)
            worst = std::max(worst, std::fabs(ours[i] - theirs[i]));
    state.counters["max_t_difference"] = worst;
#endif
}
BENCHMARK(BM_PickTriangle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
