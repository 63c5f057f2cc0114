// The closed outlines of a street grid of about 20,000 segments: streets
// drawn block by block one way and three blocks at a time the other (so
// that they cross inside segments), half streets drawn twice with an offset
// (collinear overlaps) and short tails at the corners, beside GEOS noding
// the same segments and polygonizing them, in the same run.
#include "plan/line_merge.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cstdarg>
#include <cstdio>
#include <random>

using namespace vialtro;

namespace {

constexpr int Streets = 80;
constexpr double Block = 50.0;

// Three lines per street and 4,200 tails make the input: 80 * 79 segments across, 80 * 27 up, 80 *
// 39 overlapping and 4,200 * 2 in tails, 20,000 in all. The fixed seed gives both benchmarks of a
// run the same grid.
std::vector<TMergeLine> StreetGrid()
{
    std::vector<TMergeLine> lines;
    auto add = [&](std::vector<TRealPoint> p) {
        // The third value is the line's place in the list, read before the push grows it, so the
        // first line gets 0.
        lines.push_back({std::move(p), false, static_cast<int32_t>(lines.size())});
    };
    const double end = (Streets - 1) * Block;
    for (int j = 0; j < Streets; ++j) {
        std::vector<TRealPoint> h;
        for (int i = 0; i < Streets; ++i)
            h.push_back({i * Block, j * Block});
        add(std::move(h));
        std::vector<TRealPoint> v;
        for (int i = 0; i < Streets; i += 3)
            v.push_back({j * Block, i * Block});
        // The steps of three stop at 78 * 50 = 3900; this point carries the street one block
        // further to 3950, where the last cross street lies, so the outermost row of blocks
        // closes.
        v.push_back({j * Block, end});
        add(std::move(v));
        // The middle half of the street again, half a block on.
        std::vector<TRealPoint> o;
        for (int i = Streets / 4; i < 3 * Streets / 4; ++i)
            o.push_back({i * Block + Block / 2, j * Block});
        add(std::move(o));
    }
    std::mt19937 rng(140);
    std::uniform_int_distribution<int> at(1, Streets - 2);
    for (int k = 0; k < 4200; ++k) {
        const double x = at(rng) * Block + Block / 2, y = at(rng) * Block;
        // A tail leaves a street in mid-block and ends 12.5 along and 6.25 above its start,
        // touching no other street, so it bounds no block by itself. The draws can repeat a place,
        // which lays one tail on another.
        add({{x, y}, {x + Block / 8, y + Block / 8}, {x + Block / 4, y + Block / 8}});
    }
    return lines;
}

int64_t SegmentCount(const std::vector<TMergeLine>& lines)
{
    int64_t n = 0;
    // A line of n points has n - 1 segments. The size is made signed before the subtraction, so a
    // line without points would count as -1 and not wrap round.
    for (const TMergeLine& l : lines)
        n += static_cast<int64_t>(l.Points.size()) - 1;
    return n;
}

void BM_MergeIntoClosedOutlines(benchmark::State& state)
{
    const std::vector<TMergeLine> lines = StreetGrid();
    size_t outlines = 0, open = 0;
    for (auto _ : state) {
        const auto out = MergeIntoClosedOutlines(lines);
        // Reset in each iteration, so the counters give the outlines of one merge and not a sum
        // over the iterations.
        outlines = open = 0;
        for (const TMergeOutline& o : out)
            ++(o.Open ? open : outlines);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["segments"] = static_cast<double>(SegmentCount(lines));
    state.counters["outlines"] = static_cast<double>(outlines);
    state.counters["open"] = static_cast<double>(open);
}

// Has the variadic signature GEOS wants of a message handler and drops the text, so that notices
// do not mix with the benchmark's output.
void Quiet(const char*, ...) {}

void BM_GeosNodePolygonize(benchmark::State& state)
{
    const std::vector<TMergeLine> lines = StreetGrid();
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSContext_setNoticeHandler_r(h, Quiet);
    GEOSContext_setErrorHandler_r(h, Quiet);
    int polygons = 0, dangles = 0;
    for (auto _ : state) {
        std::vector<GEOSGeometry*> parts;
        parts.reserve(lines.size());
        for (const TMergeLine& l : lines) {
            // The conversion of the points to GEOS geometries is inside the timed loop. The line
            // string takes over the sequence, so the sequence is not destroyed separately.
            GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(l.Points.size()), 2);
            for (size_t i = 0; i < l.Points.size(); ++i)
                GEOSCoordSeq_setXY_r(h, s, static_cast<unsigned>(i), l.Points[i].xi, l.Points[i].yi);
            parts.push_back(GEOSGeom_createLineString_r(h, s));
        }
        // The collection takes over the line strings but not the array of pointers: destroying the
        // collection frees them, and destroying the parts as well would free them twice.
        GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts.data(),
                                                        static_cast<unsigned>(parts.size()));
        // Polygonizing joins lines only at their end points, so the crossings inside segments and
        // the overlaps must first be noded; without this step blocks would be missed.
        GEOSGeometry* noded = GEOSNode_r(h, all);
        GEOSGeometry* cuts = nullptr;
        GEOSGeometry* dangling = nullptr;
        GEOSGeometry* invalid = nullptr;
        GEOSGeometry* faces = GEOSPolygonize_full_r(h, noded, &cuts, &dangling, &invalid);
        polygons = GEOSGetNumGeometries_r(h, faces);
        dangles = GEOSGetNumGeometries_r(h, dangling);
        for (GEOSGeometry* g : {all, noded, faces, cuts, dangling, invalid})
            if (g)
                GEOSGeom_destroy_r(h, g);
    }
    GEOS_finish_r(h);
    state.counters["segments"] = static_cast<double>(SegmentCount(lines));
    state.counters["outlines"] = polygons;
    // Counts the dangling edges GEOS reports, which is its own measure and need not equal the open
    // outlines of the merge.
    state.counters["open"] = dangles;
}

}  // namespace

BENCHMARK(BM_MergeIntoClosedOutlines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosNodePolygonize)->Unit(benchmark::kMillisecond);
