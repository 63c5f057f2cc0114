// The hot paths of the geometry kernel: clothoid points over mixed
// parameters and lengths, point-to-segment projections, and the curve
// solvers that every curve group of a road calculation runs.
#include "geometry/basket_curve.h"
#include "geometry/clothoid.h"
#include "geometry/egg_curve.h"
#include "geometry/plane_geometry.h"
#include "geometry/transition_curve.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace vialtro;

namespace {

// Every run cycles through a table of 65,536 prepared cases, so random numbers are drawn before
// the timing. A run of 10,000,000 items passes over it about 152 times. As a power of two, it lets
// i % Batch compile to a bit mask.
constexpr std::size_t Batch = 1 << 16;

// Road clothoids: A from 10 to 2000, lengths up to the 90-degree point or 1000 m.
struct TClothoidCase {
    // Length along the clothoid and its parameter, with radius A * A / L at that length.
    double L, A;
};

std::vector<TClothoidCase> ClothoidCases()
{
    // The fixed seed gives the same cases on every run, so timings of two builds can be compared.
    std::mt19937_64 rng(8);
    std::uniform_real_distribution<double> a(10.0, 2000.0), f(0.0, 1.0);
    std::vector<TClothoidCase> cases(Batch);
    for (auto& c : cases) {
        c.A = a(rng);
        // The tangent has turned by L * L / (2 * A * A), which reaches 90 degrees at L = A *
        // sqrt(pi). For A = 100 the length stays below 177.2; from A of about 564 the 1000 m cap
        // decides instead.
        c.L = f(rng) * std::min(1000.0, c.A * 1.7724538509055159);
    }
    return cases;
}

struct TSegmentCase {
    double x1, y1, x2, y2, px, py;
};

std::vector<TSegmentCase> SegmentCases()
{
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> c(-1000.0, 1000.0);
    std::vector<TSegmentCase> cases(Batch);
    // A braced list is evaluated from left to right, so the six draws land in the fields in a
    // fixed order.
    for (auto& s : cases)
        s = {c(rng), c(rng), c(rng), c(rng), c(rng), c(rng)};
    return cases;
}

void BM_KlothXY(benchmark::State& state)
{
    const auto cases = ClothoidCases();
    const auto total = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        double sx = 0.0, sy = 0.0;
        for (std::size_t i = 0; i < total; ++i) {
            const TClothoidCase& c = cases[i % Batch];
            double x, y;
            KlothXY(c.L, c.A, x, y);
            sx += x;
            sy += y;
        }
        // The sums depend on every point, and handing them over here keeps the compiler from
        // dropping the calls as unused.
        benchmark::DoNotOptimize(sx);
        benchmark::DoNotOptimize(sy);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * total));
}
// One iteration is ten million points, so a reported 100 ms means 10 ns per point.
BENCHMARK(BM_KlothXY)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_ProjectOnSegment(benchmark::State& state)
{
    const auto cases = SegmentCases();
    const auto total = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i < total; ++i) {
            const TSegmentCase& s = cases[i % Batch];
            double dist, fx, fy;
            // The returned value, fx and dist all enter the sum, which ties the projection's
            // results to the value kept below.
            sum += ProjectOnSegmentXY(s.x1, s.y1, s.x2, s.y2, s.px, s.py, dist, fx, fy) + fx + dist;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_ProjectOnSegment)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// One clothoid-arc-clothoid vertex: complete both clothoids from A and take
// their elements, as every curve group does.
void BM_ClothoidCurveGroup(benchmark::State& state)
{
    std::mt19937_64 rng(10);
    std::uniform_real_distribution<double> r(50.0, 2000.0), f(0.2, 0.9);
    for (auto _ : state) {
        // Both draws happen inside the timed loop and count towards the result. A lies between 0.2
        // R and 0.9 R, so L = A * A / R runs from 0.04 R to 0.81 R; R = 1000 with A = 500 gives
        // 250.
        const double R = r(rng), A = f(rng) * R;
        double a = A, L = 0, p = 0, x, y, xm, rs, tau;
        // Must come before KlothElements, which takes the L and p that start at zero here. Mode 0
        // starts from the parameter in a.
        KlothParams(R, a, L, p, 0);
        KlothElements(R, L, a, p, x, y, xm, rs, tau);
        benchmark::DoNotOptimize(xm);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClothoidCurveGroup);

void BM_KlothParamsFromShift(benchmark::State& state)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> r(50.0, 2000.0), f(0.001, 0.02);
    for (auto _ : state) {
        const double R = r(rng);
        // Here only p is given, between 0.1 and 2 percent of the radius, and mode 2 solves from
        // it. A and L restart at zero so no solution carries over to the next iteration.
        double A = 0, L = 0, p = f(rng) * R;
        benchmark::DoNotOptimize(KlothParams(R, A, L, p, 2));
        benchmark::DoNotOptimize(A);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KlothParamsFromShift);

void BM_KlothLengthAtX(benchmark::State& state)
{
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> a(50.0, 1000.0), f(0.05, 0.8);
    for (auto _ : state) {
        const double A = a(rng);
        // The target x scales with A and ends at 0.8 A, short of the roughly 1.38 A where the
        // tangent has turned by 90 degrees.
        benchmark::DoNotOptimize(KlothLengthAtX(A, f(rng) * A));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KlothLengthAtX);

void BM_KlothRadiusFromTangent(benchmark::State& state)
{
    std::mt19937_64 rng(13);
    std::uniform_real_distribution<double> d(10.0, 120.0), t(50.0, 400.0);
    // Only the first two arguments vary; 80.0 and 120.0 stay fixed in every call.
    for (auto _ : state)
        benchmark::DoNotOptimize(KlothRadiusFromTangentByParams(d(rng), t(rng), 80.0, 120.0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KlothRadiusFromTangent);

void BM_TransitionParams(benchmark::State& state)
{
    std::mt19937_64 rng(14);
    std::uniform_real_distribution<double> r(100.0, 2000.0), f(0.1, 0.5);
    int type = 0;
    for (auto _ : state) {
        const double R = r(rng);
        double A = 0, L = f(rng) * R, p = 0;
        // Mode 1 starts from the length, between 0.1 R and 0.5 R. The same L, R and type then go
        // to TransitionLengthAtXR, so both calls treat the same curve.
        TransitionParams(R, A, L, p, 1, type);
        benchmark::DoNotOptimize(TransitionLengthAtXR(L, R, type));
        // Runs through types 0 to 6 in turn, so the reported time is a mean over the seven types
        // and not the cost of one.
        type = (type + 1) % 7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransitionParams);

void BM_FitTransitionBetween(benchmark::State& state)
{
    // The inputs are constants, so this times one geometry again and again and says nothing about
    // how the time varies with the input.
    for (auto _ : state) {
        int status;
        benchmark::DoNotOptimize(FitTransitionBetween(400.0, 30.0, 50.0, 600.0, 300.0, 150.0, 120.0, 10.0, status));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FitTransitionBetween);

void BM_CalcKanistrCurve(benchmark::State& state)
{
    TKorAngles v;
    v.Alpha = 180.0;
    v.Delta = 60.0;
    v.Beta = 120.0;
    v.Lamda = 120.0;
    for (auto _ : state) {
        // Declared inside the loop so that every solve starts from 15, 20 and zeros, whatever the
        // previous call left in them.
        double a1 = 15, a2 = 20, s1 = 0, s2 = 0, T1 = 0, T2 = 0;
        benchmark::DoNotOptimize(CalcKanistrCurve(300.0, 150.0, 250.0, {0.0, 0.0}, v, a1, a2, s1, s2, T1, T2, 0));
        benchmark::DoNotOptimize(T1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcKanistrCurve);

}  // namespace
