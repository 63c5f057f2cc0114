// The road calculation and the point-to-station search on a 20 km road of
// 200 vertices with clothoid groups, every fifth one a basket group. The search runs beside a brute-force
// search over every straight and every element (smallest |offset|) on the
// same points; the answers that differ by more than 1e-6 m are counted.
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include <benchmark/benchmark.h>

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

}  // namespace
