// Clipping a 1M-point terrain by a road-like band, beside GEOS cutting the
// same triangles with the same prepared polygon, in the same run.
//
// The terrain: 1,000 x 1,000 jittered grid points 10 m apart (a 10 km
// square), two clockwise triangles per cell (1,996,002 triangles), linked;
// fixed seed. The band: a winding road axis across the square, offset 10 m
// either side, 1,000 vertices a side (2,000 in all), closed; the terrain
// under it is removed (orientation 1).
//
// Ours: the whole clip into a new terrain (crossings, split, tessellation,
// target points, triangles and links). GEOS: a prepared polygon of the band;
// for every triangle a polygon, the prepared intersects and contains tests,
// and the difference of each crossed triangle with the band. Both sums of
// kept plan area must agree (to 1e-6 relative) or the run fails.
// Counters: clip_ms, geos_ms (the fastest of six runs each, thread CPU
// time), geos_per_clip (GEOS time over ours), and the slowest run of each
// (clip_worst_ms, geos_worst_ms). The
// simplifier (radius 1) and the boundary calculator (1,000 holes) are timed
// on the same terrain, without a peer. With
// CLIP_STAGES set, the time of each stage of our clip goes to stderr; with
// TERRAIN_DIGEST set, the digest of the clipped terrain.
#include "terrain_digest.h"
#include "thread_clock.h"
#include "terrain/clipping/terrain_clip.h"
#include "terrain/simplification/terrain_boundary_calculator.h"
#include "terrain/simplification/terrain_simplification.h"
#include "terrain/terrain.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;
using vialtro::bench::ThreadMilliseconds;
using vialtro::bench::TThreadClock;

namespace {

constexpr int32_t Side = 1000;
constexpr int32_t BandVerticesPerSide = 1000;

TTerrain& Source()
{
    static std::unique_ptr<TTerrain> terrain = [] {
        auto t = std::make_unique<TTerrain>(nullptr);
        t->Settings.PointNaming = false;
        t->CurrentLayer = t->NewLayer();
        std::mt19937_64 rng(20261217);
        std::uniform_real_distribution<double> jitter(-0.3, 0.3), height(100, 140);
        t->PointList.reserve(static_cast<size_t>(Side) * Side);
        for (int32_t j = 0; j < Side; ++j)
            for (int32_t i = 0; i < Side; ++i) {
                TTerrainPoint& p = t->NewPoint();
                p.FX = i * 10.0 + jitter(rng);
                p.FY = j * 10.0 + jitter(rng);
                p.FZ = height(rng);
            }
        t->TriangleList.reserve(static_cast<size_t>(Side - 1) * (Side - 1) * 2);
        for (int32_t j = 0; j + 1 < Side; ++j)
            for (int32_t i = 0; i + 1 < Side; ++i) {
                const int32_t a = j * Side + i, b = a + 1, c = a + Side, d = c + 1;
                t->NewTriangle().Points = {a, c, d};
                t->NewTriangle().Points = {a, d, b};
            }
        t->SetVertexOrder();
        t->LinkTriangles();
        t->LinkPointsToTriangles();
        t->GenerateNormals();
        t->CalculateExtents();
        return t;
    }();
    return *terrain;
}

// The band: an axis from the west edge to the east edge winding north and
// south, its left side then its right side reversed.
const std::vector<std::array<double, 2>>& Band()
{
    static const std::vector<std::array<double, 2>> band = [] {
        std::vector<std::array<double, 2>> axis;
        const double x0 = 150, x1 = 9850;
        for (int32_t k = 0; k < BandVerticesPerSide; ++k) {
            const double s = static_cast<double>(k) / (BandVerticesPerSide - 1);
            axis.push_back({x0 + s * (x1 - x0), 5000 + 3000 * std::sin(s * 6.0) + 400 * std::sin(s * 37.0)});
        }
        std::vector<std::array<double, 2>> left, right;
        for (size_t k = 0; k < axis.size(); ++k) {
            const auto& p = axis[k];
            const auto& a = axis[k == 0 ? 0 : k - 1];
            const auto& b = axis[k + 1 == axis.size() ? k : k + 1];
            double dx = b[0] - a[0], dy = b[1] - a[1];
            const double l = std::hypot(dx, dy);
            dx /= l;
            dy /= l;
            left.push_back({p[0] - 10 * dy, p[1] + 10 * dx});
            right.push_back({p[0] + 10 * dy, p[1] - 10 * dx});
        }
        std::vector<std::array<double, 2>> ring = left;
        ring.insert(ring.end(), right.rbegin(), right.rend());
        return ring;
    }();
    return band;
}

double KeptAreaOurs(const TTerrain& t)
{
    double a = 0;
    for (const TTerrainTriangle& tri : t.TriangleList) {
        const TTerrainPoint& p = t.PointList[static_cast<size_t>(tri.Points[0])];
        const TTerrainPoint& q = t.PointList[static_cast<size_t>(tri.Points[1])];
        const TTerrainPoint& r = t.PointList[static_cast<size_t>(tri.Points[2])];
        a += std::abs((q.FX - p.FX) * (r.FY - p.FY) - (r.FX - p.FX) * (q.FY - p.FY)) / 2;
    }
    return a;
}

double ClipOurs(TTerrain& src, double& ms)
{
    const auto t0 = TThreadClock::now();
    TTerrain target(nullptr);
    target.Settings.PointNaming = false;
    target.CurrentLayer = target.NewLayer();
    ClearClipPolygon();
    for (const auto& v : Band()) {
        polyra::vcTVector3 p;
        p.X = v[0];
        p.Y = v[1];
        p.Z = 120;
        AddClipPolygonVertex(p, 0);
    }
    CloseClipPolygon(1);
    static const bool stages = std::getenv("CLIP_STAGES") != nullptr;
    auto last = TThreadClock::now();
    int32_t prev = -1;
    ClipTerrainAgainstPolygon(src, target, [&](int32_t i, int32_t) {
        if (!stages) return;
        const auto now = TThreadClock::now();
        if (prev >= 0) std::fprintf(stderr, "stage %d: %.1f ms\n", prev, ThreadMilliseconds(now - last));
        prev = i;
        last = now;
    });
    ms = ThreadMilliseconds(TThreadClock::now() - t0);
    bench::ReportTerrainDigest("clip", target);
    return KeptAreaOurs(target);
}

void Quiet(const char*, ...) {}

GEOSGeometry* Ring(GEOSContextHandle_t h, const double* xy, unsigned n)
{
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, n + 1, 2);
    for (unsigned i = 0; i <= n; ++i) GEOSCoordSeq_setXY_r(h, s, i, xy[2 * (i % n)], xy[2 * (i % n) + 1]);
    return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
}

double ClipGeos(const TTerrain& src, double& ms)
{
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSContext_setNoticeHandler_r(h, Quiet);
    GEOSContext_setErrorHandler_r(h, Quiet);
    const auto t0 = TThreadClock::now();
    std::vector<double> bxy;
    for (const auto& v : Band()) {
        bxy.push_back(v[0]);
        bxy.push_back(v[1]);
    }
    GEOSGeometry* band = Ring(h, bxy.data(), static_cast<unsigned>(Band().size()));
    const GEOSPreparedGeometry* prep = GEOSPrepare_r(h, band);
    double kept = 0;
    for (const TTerrainTriangle& tri : src.TriangleList) {
        double xy[6];
        for (int k = 0; k < 3; ++k) {
            const TTerrainPoint& p = src.PointList[static_cast<size_t>(tri.Points[static_cast<size_t>(k)])];
            xy[2 * k] = p.FX;
            xy[2 * k + 1] = p.FY;
        }
        GEOSGeometry* g = Ring(h, xy, 3);
        double a = 0;
        if (!GEOSPreparedIntersects_r(h, prep, g)) {
            GEOSArea_r(h, g, &a);
            kept += a;
        } else if (!GEOSPreparedContainsProperly_r(h, prep, g)) {
            GEOSGeometry* d = GEOSDifference_r(h, g, band);
            if (d) {
                GEOSArea_r(h, d, &a);
                kept += a;
                GEOSGeom_destroy_r(h, d);
            }
        }
        GEOSGeom_destroy_r(h, g);
    }
    GEOSPreparedGeom_destroy_r(h, prep);
    GEOSGeom_destroy_r(h, band);
    ms = ThreadMilliseconds(TThreadClock::now() - t0);
    GEOS_finish_r(h);
    return kept;
}

// Each iteration runs both, ours first in even iterations and GEOS first in
// odd ones; each side reports its fastest run, since on a shared machine the
// slower runs measure the other work on it.
void BM_ClipTerrainByRoadBand(benchmark::State& state)
{
    TTerrain& src = Source();
    double ours = 1e300, geos = 1e300, oursWorst = 0, geosWorst = 0;
    int64_t k = 0;
    for (auto _ : state) {
        double a = 0, b = 0, ka = 0, kb = 0;
        if (k++ % 2 == 0) {
            ka = ClipOurs(src, a);
            kb = ClipGeos(src, b);
        } else {
            kb = ClipGeos(src, b);
            ka = ClipOurs(src, a);
        }
        if (std::abs(ka - kb) > 1e-6 * kb) state.SkipWithError("the kept areas differ");
        ours = std::min(ours, a);
        geos = std::min(geos, b);
        oursWorst = std::max(oursWorst, a);
        geosWorst = std::max(geosWorst, b);
        state.counters["kept_km2"] = ka / 1e6;
    }
    state.counters["clip_ms"] = ours;
    state.counters["geos_ms"] = geos;
    state.counters["geos_per_clip"] = ours > 0 ? geos / ours : 0;
    state.counters["clip_worst_ms"] = oursWorst;
    state.counters["geos_worst_ms"] = geosWorst;
}

// The terrain-driven simplifier with a sphere of radius 1 on the same
// terrain (points 10 m apart: each search finds next to nothing), from the
// grid's build to the counts. No peer: reported for the record.
void BM_SimplifyRadiusOne(benchmark::State& state)
{
    TTerrain& src = Source();
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = TThreadClock::now();
        terrain_simplification::TTerrainSimplify s;
        s.Initialize(src);
        s.Options.SphereRadius = 1;
        s.Options.PreserveLinePoints = false;
        s.Simplify();
        ms += ThreadMilliseconds(TThreadClock::now() - t0);
        state.counters["marked"] = s.PointsMarked;
    }
    state.counters["simplify_ms"] = ms / static_cast<double>(state.iterations());
}

// The boundary calculator on the same terrain less 1,000 scattered
// triangles (1,000 holes): collection, joining and classification. No peer:
// reported for the record.
void BM_BoundariesThousandHoles(benchmark::State& state)
{
    TTerrain& src = Source();
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = TThreadClock::now();
        TTerrainBoundaryCalculator c;
        c.Terrain = &src;
        const int32_t n = src.TriangleCount(), step = n / 1000;
        for (int32_t i = 0; i < n; ++i)
            if (i % step != step / 2 || i / step >= 1000) c.Triangles.push_back(i);
        c.GetBoundaries();
        c.ClassifyBoundaries();
        ms += ThreadMilliseconds(TThreadClock::now() - t0);
        state.counters["strips"] = static_cast<double>(c.LineStrips.size());
        state.counters["empty"] = c.CountEmpty;
    }
    state.counters["boundaries_ms"] = ms / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_BoundariesThousandHoles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SimplifyRadiusOne)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ClipTerrainByRoadBand)->Unit(benchmark::kMillisecond)->Iterations(6);
