// The validation of a breakline while it is drawn, beside GEOS answering
// the same questions, in the same run.
//
// The terrain: 708 x 708 jittered grid points 10 m apart (501,264 points;
// the validation reads points and lines only, so no triangles are made) and
// 2,000 breaklines of 6 points each, random walks from grid point to grid
// point; fixed seed. The drawing: a 20-vertex breakline across the square,
// 50 pointer moves around each vertex, 1,000 in all, each a validation of
// the segment from the vertex to the grid point under the pointer (both
// passes: the chain with its points on and near the segment, the near
// points of the chain, the crossings with every line, the verdict).
//
// GEOS, per move: a line string of the segment, GEOSPreparedIntersects
// against a prepared multi line string of all 2,000 lines, and an STRtree
// query of the points in the segment's wedge envelope. Both must agree on
// which moves meet a line (moves from or to a line's vertex aside, which
// GEOS counts as touching), or the run fails.
// Counters: validation_ms and geos_ms (1,000 moves, thread CPU time, the
// fastest of the iterations), geos_per_validation, us_per_move, and
// allocations_per_move of ours (operator new calls during the timed moves,
// after one warm-up pass).
#include "thread_clock.h"
#include "core/program_settings.h"
#include "terrain/editing/terrain_line_validation.h"
#include "terrain/terrain.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <numbers>
#include <random>
#include <vector>

using namespace vialtro;
using vialtro::bench::ThreadMilliseconds;
using vialtro::bench::TThreadClock;

namespace {
std::atomic<int64_t> Allocations{0};
}

void* operator new(std::size_t n)
{
    ++Allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int32_t Side = 708;
constexpr double Step = 10;
constexpr int32_t LineCount = 2000;

struct TScene {
    std::unique_ptr<TTerrain> Terrain;
    std::vector<std::pair<int32_t, int32_t>> Moves;  // (vertex, pointer point)
};

int32_t At(int32_t i, int32_t j) { return j * Side + i; }

const TScene& Scene()
{
    static TScene s = [] {
        TScene r;
        r.Terrain = std::make_unique<TTerrain>(nullptr);
        TTerrain& t = *r.Terrain;
        t.Settings.PointNaming = false;
        t.CurrentLayer = t.NewLayer();
        std::mt19937_64 rng(20261230);
        std::uniform_real_distribution<double> jitter(-2, 2);
        t.PointList.reserve(static_cast<size_t>(Side) * Side);
        for (int32_t j = 0; j < Side; ++j)
            for (int32_t i = 0; i < Side; ++i) {
                TTerrainPoint& p = t.NewPoint();
                p.FX = i * Step + jitter(rng);
                p.FY = j * Step + jitter(rng);
                p.FZ = 100;
                p.SetEnabled(true);
            }
        std::uniform_int_distribution<int32_t> cell(2, Side - 3), dir(-2, 2);
        for (int32_t k = 0; k < LineCount; ++k) {
            TTerrainLine& l = t.NewLine(pobBreakline);
            int32_t i = cell(rng), j = cell(rng);
            for (int v = 0; v < 6; ++v) {
                l.NewPoint(t, At(i, j));
                i = std::clamp(i + dir(rng), 0, Side - 1);
                j = std::clamp(j + dir(rng) + 1, 0, Side - 1);
            }
        }
        // The breakline drawn: 20 vertices on a diagonal, about 250 m apart,
        // the pointer within 25 cells of the vertex.
        std::uniform_int_distribution<int32_t> around(-25, 25);
        for (int32_t v = 0; v < 20; ++v) {
            const int32_t vi = 40 + v * 25, vj = 60 + v * 30;
            for (int m = 0; m < 50; ++m) {
                const int32_t pi = std::clamp(vi + 5 + around(rng), 0, Side - 1);
                const int32_t pj = std::clamp(vj + 5 + around(rng), 0, Side - 1);
                if (pi == vi && pj == vj) continue;
                r.Moves.emplace_back(At(vi, vj), At(pi, pj));
            }
        }
        return r;
    }();
    return s;
}

// Whether a point is a vertex of a line.
const std::vector<uint8_t>& OnLine()
{
    static const std::vector<uint8_t> on = [] {
        const TTerrain& t = *Scene().Terrain;
        std::vector<uint8_t> r(t.PointList.size(), 0);
        for (const TTerrainLine& l : t.POBList)
            for (int32_t p : l.POBPointList) r[static_cast<size_t>(p)] = 1;
        return r;
    }();
    return on;
}

double Ours(TTerrainLineValidation& v, std::vector<uint8_t>& crossed, int64_t* allocations)
{
    const TScene& s = Scene();
    crossed.assign(s.Moves.size(), 0);
    const int64_t before = Allocations.load();
    const auto t0 = TThreadClock::now();
    for (size_t k = 0; k < s.Moves.size(); ++k) {
        v.ValidatePOBPass1(s.Moves[k].first, s.Moves[k].second, true, true);
        v.ValidatePOBPass2(false);
        // 2: not to be compared, the chain passes a line's vertex, which
        // GEOS counts as meeting the line and the validation does not.
        crossed[k] = !v.Intersections.empty();
        for (int32_t p : v.NodeIndex)
            if (OnLine()[static_cast<size_t>(p)]) crossed[k] = 2;
    }
    const double ms = ThreadMilliseconds(TThreadClock::now() - t0);
    if (allocations) *allocations = Allocations.load() - before;
    return ms;
}

void Quiet(const char*, ...) {}

struct TGeos {
    GEOSContextHandle_t H = nullptr;
    GEOSGeometry* Lines = nullptr;
    const GEOSPreparedGeometry* Prepared = nullptr;
    GEOSSTRtree* Tree = nullptr;
    std::vector<GEOSGeometry*> Points;

    TGeos()
    {
        const TTerrain& t = *Scene().Terrain;
        H = GEOS_init_r();
        GEOSContext_setNoticeHandler_r(H, Quiet);
        GEOSContext_setErrorHandler_r(H, Quiet);
        std::vector<GEOSGeometry*> parts;
        for (const TTerrainLine& l : t.POBList) {
            GEOSCoordSequence* q = GEOSCoordSeq_create_r(H, static_cast<unsigned>(l.Count()), 2);
            for (int32_t k = 0; k < l.Count(); ++k) {
                const TTerrainPoint& p = t.PointList[static_cast<size_t>(l.POBPointList[static_cast<size_t>(k)])];
                GEOSCoordSeq_setXY_r(H, q, static_cast<unsigned>(k), p.FX, p.FY);
            }
            parts.push_back(GEOSGeom_createLineString_r(H, q));
        }
        Lines = GEOSGeom_createCollection_r(H, GEOS_MULTILINESTRING, parts.data(), static_cast<unsigned>(parts.size()));
        Prepared = GEOSPrepare_r(H, Lines);
        Tree = GEOSSTRtree_create_r(H, 10);
        Points.reserve(t.PointList.size());
        for (size_t i = 0; i < t.PointList.size(); ++i) {
            GEOSGeometry* g = GEOSGeom_createPointFromXY_r(H, t.PointList[i].FX, t.PointList[i].FY);
            Points.push_back(g);
            GEOSSTRtree_insert_r(H, Tree, g, reinterpret_cast<void*>(i));
        }
        // Builds the tree.
        GEOSGeometry* e = GEOSGeom_createPointFromXY_r(H, 0, 0);
        GEOSSTRtree_query_r(H, Tree, e, [](void*, void*) {}, nullptr);
        GEOSGeom_destroy_r(H, e);
    }
    ~TGeos()
    {
        GEOSSTRtree_destroy_r(H, Tree);
        for (GEOSGeometry* g : Points) GEOSGeom_destroy_r(H, g);
        GEOSPreparedGeom_destroy_r(H, Prepared);
        GEOSGeom_destroy_r(H, Lines);
        GEOS_finish_r(H);
    }
};

double Geos(TGeos& g, std::vector<uint8_t>& crossed, int64_t& found)
{
    const TScene& s = Scene();
    const TTerrain& t = *s.Terrain;
    const double spread = std::tan(TerrainLinePointInclusionAngle * std::numbers::pi / 180);
    crossed.assign(s.Moves.size(), 0);
    found = 0;
    const auto t0 = TThreadClock::now();
    for (size_t k = 0; k < s.Moves.size(); ++k) {
        const TTerrainPoint& a = t.PointList[static_cast<size_t>(s.Moves[k].first)];
        const TTerrainPoint& b = t.PointList[static_cast<size_t>(s.Moves[k].second)];
        GEOSCoordSequence* q = GEOSCoordSeq_create_r(g.H, 2, 2);
        GEOSCoordSeq_setXY_r(g.H, q, 0, a.FX, a.FY);
        GEOSCoordSeq_setXY_r(g.H, q, 1, b.FX, b.FY);
        GEOSGeometry* seg = GEOSGeom_createLineString_r(g.H, q);
        crossed[k] = GEOSPreparedIntersects_r(g.H, g.Prepared, seg) == 1;
        const double len = std::hypot(b.FX - a.FX, b.FY - a.FY) * spread;
        GEOSGeometry* box = GEOSGeom_createRectangle_r(g.H, std::min(a.FX, b.FX) - len, std::min(a.FY, b.FY) - len,
                                                     std::max(a.FX, b.FX) + len, std::max(a.FY, b.FY) + len);
        GEOSSTRtree_query_r(g.H, g.Tree, box, [](void*, void* n) { ++*static_cast<int64_t*>(n); }, &found);
        GEOSGeom_destroy_r(g.H, box);
        GEOSGeom_destroy_r(g.H, seg);
    }
    return ThreadMilliseconds(TThreadClock::now() - t0);
}

void BM_DrawBreaklineOverLargeTerrain(benchmark::State& state)
{
    TTerrain& t = *Scene().Terrain;
    TTerrainLineValidation v(t);
    TGeos g;
    std::vector<uint8_t> ours, peer;
    int64_t found = 0, allocations = 0;
    Ours(v, ours, nullptr);  // the point index and the lists' room
    double best = HUGE_VAL, bestGeos = HUGE_VAL;
    int iteration = 0;
    for (auto _ : state) {
        double a, b;
        if (iteration++ % 2 == 0) {
            a = Ours(v, ours, &allocations);
            b = Geos(g, peer, found);
        } else {
            b = Geos(g, peer, found);
            a = Ours(v, ours, &allocations);
        }
        best = std::min(best, a);
        bestGeos = std::min(bestGeos, b);
        int64_t disagree = 0, compared = 0;
        for (size_t k = 0; k < ours.size(); ++k)
            if (ours[k] != 2) {
                ++compared;
                disagree += ours[k] != peer[k];
            }
        state.counters["compared_moves"] = static_cast<double>(compared);
        if (disagree > 0) state.SkipWithError("the crossings differ");
        state.counters["crossing_moves"] = static_cast<double>(std::count(ours.begin(), ours.end(), 1));
    }
    const double moves = static_cast<double>(Scene().Moves.size());
    state.counters["validation_ms"] = best;
    state.counters["geos_ms"] = bestGeos;
    state.counters["geos_per_validation"] = best > 0 ? bestGeos / best : 0;
    state.counters["us_per_move"] = best * 1000 / moves;
    state.counters["allocations_per_move"] = static_cast<double>(allocations) / moves;
    state.counters["geos_points_per_move"] = static_cast<double>(found) / moves;
}

}  // namespace

BENCHMARK(BM_DrawBreaklineOverLargeTerrain)->Unit(benchmark::kMillisecond)->Iterations(6);
