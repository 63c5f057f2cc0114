// The road calculation and the point-to-station search on a 20 km road of
// 200 vertices with clothoid groups, every fifth one a basket group. The search runs beside a brute-force
// search over every straight and every element (smallest |offset|) on the
// same points; the answers that differ by more than 1e-6 m are counted.
// The growth of the full calculation and of the search from 200 to 3,200
// vertices is measured in one run each.
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include "document/field_stream.h"
#include "document/kes_file.h"
#include "core/memory_stream.h"
#include "document/record_stream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

struct TQuery {
    double x, y;
};

struct TSetup {
    TRoad Road;
    std::vector<TQuery> Points;
    TSetup()
    {
        test_road::BuildAccuracyRoad(Road, 20261217, 200, 5);
        Road.Calculate();
        std::mt19937 rng(11);
        auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); };
        const double end = Road.EndXth();
        Points.reserve(1000000);
        for (int i = 0; i < 1000000; ++i) {
            TRealPoint p;
            const double az = Road.ItemsofAxis(uniform(0, end), p);
            const double off = uniform(-50, 50);
            Points.push_back({p.xi + off * std::cos(DegToRad(az - 90)), p.yi + off * std::sin(DegToRad(az - 90))});
        }
    }
};

TSetup& Setup()
{
    static TSetup setup;
    return setup;
}

// Every straight and every element; the answer with the smallest |offset|.
double BruteForce(const TRoad& road, double px, double py, double& offset)
{
    double best = Undefined;
    offset = 1e100;
    const int n = road.PICount();
    for (int i = 1; i < n; ++i) {
        double xth, ax, ay;
        road.EndofPrevKor(i, xth, ax, ay);
        const TRealPoint e = road.iPI(i)->CurveStartXY();
        double fx, fy;
        const double d = PerpFootOnSegmentXY(ax, ay, e.xi, e.yi, px, py, fx, fy);
        if (d != Undefined && std::fabs(d) < std::fabs(offset)) {
            offset = d;
            best = xth + Distance2D(ax, ay, fx, fy);
        }
        for (const auto& el : road.iPI(i)->Elements) {
            double km, dd;
            if (el->Length > 0 && el->KmPosOfPoint(px, py, km, dd) && std::fabs(dd) < std::fabs(offset)) {
                offset = dd;
                best = km;
            }
        }
    }
    return best;
}

void BM_Calculate(benchmark::State& state)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 20261217, 200, 5);
    for (auto _ : state) {
        road.Calculate();
        benchmark::DoNotOptimize(road.Calculated);
    }
    state.counters["vertices"] = road.PICount();
    int baskets = 0;
    for (const auto& pi : road.PIList)
        baskets += pi->KorType == KorKanistr;
    state.counters["basket vertices"] = baskets;
    if (!road.Calculated)
        state.SkipWithError("the road does not calculate");
}
BENCHMARK(BM_Calculate)->Unit(benchmark::kMicrosecond);

void BM_CalculatePreviewAfterMovingOneVertex(benchmark::State& state)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 20261217, 200, 5);
    road.Calculate();
    TRoadPI& pi = *road.iPI(100);
    double step = 0.05;
    for (auto _ : state) {
        pi.X += step;
        step = -step;
        road.Calculate(true);
        benchmark::DoNotOptimize(road.Calculated);
    }
}
BENCHMARK(BM_CalculatePreviewAfterMovingOneVertex)->Unit(benchmark::kMicrosecond);

// What the check of the outline adds to the calculation: the full
// calculation and the preview after moving one vertex, each timed with the
// check and without it in the same pass, with the most the check may add.
void BM_OutlineCheckCost(benchmark::State& state)
{
    const bool preview = state.range(0) != 0;
    TRoad road;
    test_road::BuildAccuracyRoad(road, 20261217, 200, 5);
    road.Calculate();
    TRoadPI& pi = *road.iPI(100);
    double step = 0.05;
    double with = 0, without = 0;
    const auto once = [&](bool check) {
        TRoad::OutlineCheckOn = check;
        pi.X += step;
        step = -step;
        const auto t0 = std::chrono::steady_clock::now();
        road.Calculate(preview);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(road.Calculated);
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    };
    for (auto _ : state) {
        with += once(true);
        without += once(false);
    }
    TRoad::OutlineCheckOn = true;
    const double n = static_cast<double>(state.iterations());
    state.counters["with_check_ms"] = with / n;
    state.counters["without_check_ms"] = without / n;
    state.counters["with_check_over_without_check"] = without > 0 ? with / without : 0;
    state.counters["with_check_over_without_check_limit"] = 1.2;
    if (!road.Calculated)
        state.SkipWithError("the road does not calculate");
}
BENCHMARK(BM_OutlineCheckCost)->ArgName("preview")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_KmPosOfPoint(benchmark::State& state)
{
    TSetup& s = Setup();
    size_t i = 0;
    for (auto _ : state) {
        const TQuery& q = s.Points[i++ % s.Points.size()];
        double d;
        benchmark::DoNotOptimize(s.Road.KmPosOfPoint(q.x, q.y, d, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KmPosOfPoint)->Iterations(1000000);

void BM_KmPosOfPointBruteForce(benchmark::State& state)
{
    TSetup& s = Setup();
    size_t i = 0;
    for (auto _ : state) {
        const TQuery& q = s.Points[i++ % s.Points.size()];
        double d;
        benchmark::DoNotOptimize(BruteForce(s.Road, q.x, q.y, d));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KmPosOfPointBruteForce)->Iterations(1000000);

// The answers of both searches on all points, once.
void BM_AnswersThatDiffer(benchmark::State& state)
{
    TSetup& s = Setup();
    long differ = 0;
    for (auto _ : state) {
        differ = 0;
        for (const TQuery& q : s.Points) {
            double d1, d2;
            const double k1 = s.Road.KmPosOfPoint(q.x, q.y, d1, 0);
            const double k2 = BruteForce(s.Road, q.x, q.y, d2);
            if (std::fabs(k1 - k2) > 1e-6 || std::fabs(d1 - d2) > 1e-6)
                ++differ;
        }
    }
    state.counters["differ"] = static_cast<double>(differ);
    state.counters["points"] = static_cast<double>(s.Points.size());
}
BENCHMARK(BM_AnswersThatDiffer)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- growth with the road's length ----
// Roads of 200 and 3,200 vertices (20 and 320 km). Each benchmark times
// both sizes in the same run and reports the times with the ratio of the
// larger to the smaller (the growth printed by scripts/bench.py); a linear
// cost grows 16-fold, a cost that does not depend on the length stays 1.

constexpr int SmallRoad = 200;
constexpr int LargeRoad = 3200;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The mean times at both sizes, their ratio and the most it may be.
void ReportGrowth(benchmark::State& state, double smallMs, double largeMs, double limit)
{
    state.counters["v200_ms"] = smallMs;
    state.counters["v3200_ms"] = largeMs;
    state.counters["v3200_over_v200"] = largeMs / smallMs;
    state.counters["v3200_over_v200_limit"] = limit;
}

// A full calculation with the automatic stations, as a user's edit ends.
void BM_CalculateWithStationsGrowth(benchmark::State& state)
{
    TRoad small, large;
    test_road::BuildAccuracyRoad(small, 20261217, SmallRoad, 5);
    test_road::BuildAccuracyRoad(large, 20261217, LargeRoad, 5);
    double smallMs = 0, largeMs = 0;
    long passes = 0;
    constexpr int SmallRepeats = 8;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int k = 0; k < SmallRepeats; ++k)
            small.Calculate();
        const auto t1 = Clock::now();
        large.Calculate();
        const auto t2 = Clock::now();
        smallMs += Ms(t0, t1) / SmallRepeats;
        largeMs += Ms(t1, t2);
        ++passes;
    }
    // The stations grow with the length as the vertices do, so no placing
    // can grow less than 16-fold; n log n in stations and vertices allows
    // 16 * ln(3200) / ln(200), about 24.4.
    ReportGrowth(state, smallMs / static_cast<double>(passes), largeMs / static_cast<double>(passes), 24.4);
    state.counters["stations at 3200"] = static_cast<double>(large.DiaPlaceList.size());
    if (!small.Calculated || !large.Calculated || small.DiaPlaceList.empty() || large.DiaPlaceList.empty())
        state.SkipWithError("a road does not calculate or has no stations");
}
BENCHMARK(BM_CalculateWithStationsGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

// Points up to 50 m beside the axis of a calculated road, at random stations.
std::vector<TQuery> PointsBeside(const TRoad& road, int count)
{
    std::mt19937 rng(11);
    auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); };
    std::vector<TQuery> points;
    const double end = road.EndXth();
    for (int i = 0; i < count; ++i) {
        TRealPoint p;
        const double az = road.ItemsofAxis(uniform(0, end), p);
        const double off = uniform(-50, 50);
        points.push_back({p.xi + off * std::cos(DegToRad(az - 90)), p.yi + off * std::sin(DegToRad(az - 90))});
    }
    return points;
}

// 20,000 point-to-station queries on each road (times in ms for all of
// them), and on the larger one the same queries asking every vertex.
void BM_KmPosOfPointGrowth(benchmark::State& state)
{
    TRoad small, large;
    test_road::BuildAccuracyRoad(small, 20261217, SmallRoad, 5);
    test_road::BuildAccuracyRoad(large, 20261217, LargeRoad, 5);
    small.AutoDiaPlace = large.AutoDiaPlace = false;
    small.Calculate();
    large.Calculate();
    constexpr int Queries = 20000;
    const std::vector<TQuery> smallPoints = PointsBeside(small, Queries), largePoints = PointsBeside(large, Queries);
    auto run = [](const TRoad& road, const std::vector<TQuery>& points, bool scan) {
        double sum = 0;
        for (const TQuery& q : points) {
            double d;
            sum += scan ? road.KmPosOfPointByScan(q.x, q.y, d, 0) : road.KmPosOfPoint(q.x, q.y, d, 0);
        }
        benchmark::DoNotOptimize(sum);
    };
    double smallMs = 0, largeMs = 0, scanMs = 0;
    long passes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        run(small, smallPoints, false);
        const auto t1 = Clock::now();
        run(large, largePoints, false);
        const auto t2 = Clock::now();
        run(large, largePoints, true);
        const auto t3 = Clock::now();
        smallMs += Ms(t0, t1);
        largeMs += Ms(t1, t2);
        scanMs += Ms(t2, t3);
        ++passes;
    }
    // Beside it at 3,200 vertices, the same search asking every vertex.
    state.counters["scan_ms"] = scanMs / static_cast<double>(passes);
    state.counters["cells_ms"] = largeMs / static_cast<double>(passes);
    state.counters["scan_per_cells"] = scanMs / largeMs;
    ReportGrowth(state, smallMs / static_cast<double>(passes), largeMs / static_cast<double>(passes), 2);
    state.counters["us per query at 3200"] = state.counters["v3200_ms"] * 1000 / Queries;
    if (!small.Calculated || !large.Calculated)
        state.SkipWithError("a road does not calculate");
}
BENCHMARK(BM_KmPosOfPointGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- the road record ----

// A stream that records the size of every field written to it and answers
// the record controls as a record stream would.
class TFieldSizes : public TStream {
public:
    std::vector<int32_t> Sizes;
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t count) override
    {
        if (count > 0)
            Sizes.push_back(count);
        return count;
    }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
    void SetSize(int64_t) override {}
};

// 50 roads of 200 vertices, calculated, with their standard lines and
// stations, through one block of a container in memory-backed storage; beside
// it the same fields (same sizes, same order) written with TFieldWriter into
// a memory stream and read back with TFieldReader.
void BM_RoadRecordRoundTrip(benchmark::State& state)
{
    TRoad road;
    test_road::BuildAccuracyRoad(road, 20261217, 200, 5);
    road.Calculate();
    constexpr int Roads = 50;
    TFieldSizes sizes;
    road.SaveToStream(sizes);
    const std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                          : std::filesystem::temp_directory_path();
    const std::filesystem::path file = dir / ("vialtro-bench-road-" + std::to_string(::getpid()) + ".qzw");
    using Clock = std::chrono::steady_clock;
    double recordMs = 0, plainMs = 0;
    long passes = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            auto container = TKesFile::Rewrite(file);
            TRecordStream s = TRecordStream::CreateNew(*container, "R");
            for (int k = 0; k < Roads; ++k)
                road.SaveToStream(s);
            s.Close();
            container->Close();
        }
        {
            auto container = TKesFile::CreateRead(file);
            TRecordStream s(*container, "R");
            vertices = 0;
            for (int k = 0; k < Roads; ++k) {
                TRoad back;
                back.LoadFromStream(s);
                vertices += static_cast<size_t>(back.PICount());
            }
        }
        const auto t1 = Clock::now();
        {
            TMemoryStream m;
            TFieldWriter w(m);
            const double d = 1.5;
            const char bytes[64] = {};
            for (int k = 0; k < Roads; ++k)
                for (int32_t n : sizes.Sizes) {
                    if (n == 8)
                        w.Double(d);
                    else if (n == 4)
                        w.Int32(7);
                    else if (n == 1)
                        w.Byte(1);
                    else
                        for (int32_t left = n; left > 0; left -= 64)
                            w.Bytes(bytes, std::min(left, 64));
                }
            m.SetPosition(0);
            TFieldReader r(m, m.DataSize());
            double sum = 0;
            char sink[64];
            for (int k = 0; k < Roads; ++k)
                for (int32_t n : sizes.Sizes) {
                    if (n == 8)
                        sum += r.Double();
                    else if (n == 4)
                        sum += r.Int32();
                    else if (n == 1)
                        sum += r.Byte();
                    else
                        for (int32_t left = n; left > 0; left -= 64)
                            r.Bytes(sink, std::min(left, 64));
                }
            benchmark::DoNotOptimize(sum);
        }
        const auto t2 = Clock::now();
        recordMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        plainMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++passes;
    }
    std::filesystem::remove(file);
    state.counters["record_ms"] = recordMs / static_cast<double>(passes);
    state.counters["plain_ms"] = plainMs / static_cast<double>(passes);
    state.counters["plain_per_record"] = plainMs / recordMs;
    state.counters["fields per road"] = static_cast<double>(sizes.Sizes.size());
    state.counters["lines"] = static_cast<double>(road.ParLinesList.size());
    state.counters["stations"] = static_cast<double>(road.DiaPlaceList.size());
    if (vertices != static_cast<size_t>(Roads) * 200)
        state.SkipWithError("the roads did not come back whole");
}
BENCHMARK(BM_RoadRecordRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
