// The profile's hot paths: the recomputation of a grade line of 500 PIs,
// which runs on every mouse move while a PI is dragged, and a million
// elevation lookups at increasing and at random stations on that grade
// line's curve and on a ground line of 10^4 stations, each beside GSL's
// linear interpolation with an accelerator on the same nodes; and the
// grade line's lookups on lines of 40 and 400 PIs beside a plain scan of
// its pieces from the first.
#include "gsl_interp_comparison.h"
#include "profile/model/lse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

using TClock = std::chrono::steady_clock;

double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// PIs 100 m apart on grades of +-4 % with curves of 1000 m that fit.
TPolyLine* ZigZag(TLse& lse, int count)
{
    TPolyLine* line = lse.NewPLine();
    for (int i = 0; i < count; ++i)
        line->Addpoint(-1, 100.0 * i, 100 + (i % 2 ? 4 : 0))->_ArcRadius = 1000;
    line->CalcAllPIs();
    return line;
}

TMhkoLine* Ground(TLse& lse, int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(5, 25), dy(-1, 1);
    TMhkoLine* line = lse.NewMLine();
    double x = 0, y = 100;
    for (int i = 0; i < count; ++i) {
        lse.NewSection(-1)->x = x;
        line->Addpoint(-1, y, true);
        x += step(random);
        y += dy(random);
    }
    return line;
}

std::vector<double> Stations(double from, double to, int n, bool random)
{
    std::vector<double> xs(static_cast<size_t>(n));
    std::mt19937 engine(11);
    std::uniform_real_distribution<double> any(from, to);
    for (int i = 0; i < n; ++i)
        xs[static_cast<size_t>(i)] = random ? any(engine) : from + (to - from) * i / (n - 1);
    return xs;
}

void BM_CalcAllPIs(benchmark::State& state)
{
    TLse lse;
    TPolyLine* line = ZigZag(lse, 500);
    TLsePolyPI* dragged = line->PIList[250];
    double ms = 0;
    int64_t n = 0;
    for (auto _ : state) {
        dragged->y += n % 2 ? 0.01 : -0.01;  // as a drag moves it
        auto t0 = TClock::now();
        line->CalcAllPIs();
        ms += Ms(TClock::now() - t0);
        ++n;
    }
    state.counters["calc_ms"] = ms / n;
    // A tenth of a 60 Hz frame.
    state.counters["frame_tenth_ms"] = 1000.0 / 60 / 10;
}
BENCHMARK(BM_CalcAllPIs)->Unit(benchmark::kMicrosecond);

void BM_CurveYatX(benchmark::State& state)
{
    TLse lse;
    TPolyLine* line = ZigZag(lse, 500);
    std::vector<double> nx, ny;
    for (int64_t i = 0; i < line->Curve.Count(); ++i) {
        nx.push_back(line->Curve[i]->x);
        ny.push_back(line->Curve[i]->y);
    }
    const auto xs = Stations(nx.front(), nx.back(), 1000000, state.range(0) != 0);
    bench::CompareWithGslLinear(state, "profile", nx, ny, xs, [line](double x) {
        double y = 0;
        line->Curve.YatX(x, y);
        return y;
    });
}
BENCHMARK(BM_CurveYatX)->Arg(0)->Arg(1)->ArgName("random")->Unit(benchmark::kMillisecond)->Iterations(10);

// The elevation of the finished line by a scan of its pieces from the
// first: the first that holds the station and has a point on it answers.
double ScanYatX(const TCurvePointList& curve, double x)
{
    for (int64_t i = 1; i < curve.Count(); ++i) {
        const TCurvePoint& a = *curve[i - 1];
        const TCurvePoint& b = *curve[i];
        if (!(x > a.x - 0.0005 && x < b.x + 0.0005))
            continue;
        if (!b.isArc)
            return b.x == a.x ? b.y : b.y - (b.y - a.y) / (b.x - a.x) * (b.x - x);
        const double h2 = b.Radious * b.Radious - (x - b.cx) * (x - b.cx);
        if (h2 < 0)
            continue;
        const auto cross = [](double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; };
        const bool ccw = cross(a.x - b.cx, a.y - b.cy, b.x - b.cx, b.y - b.cy) > 0;
        for (double y : {b.cy - std::sqrt(h2), b.cy + std::sqrt(h2)})
            if (ccw ? cross(x - a.x, y - a.y, b.x - a.x, b.y - a.y) >= 0
                    : cross(x - b.x, y - b.y, a.x - b.x, a.y - b.y) >= 0)
                return y;
    }
    return -98765.0;
}

// A million lookups at increasing or random stations on a line of 40 or
// 400 PIs, ours and the scan's, which must agree.
void BM_CurveYatXBesideScan(benchmark::State& state)
{
    TLse lse;
    TPolyLine* line = ZigZag(lse, static_cast<int>(state.range(0)));
    TCurvePointList& curve = line->Curve;
    const auto xs = Stations(curve[0]->x, curve[curve.Count() - 1]->x, 1000000, state.range(1) != 0);
    double oursMs = 1e100, scanMs = 1e100, sum = 0, scanSum = 0;
    for (auto _ : state) {
        sum = scanSum = 0;
        auto t0 = TClock::now();
        for (double x : xs) {
            double y = 0;
            curve.YatX(x, y);
            sum += y;
        }
        auto t1 = TClock::now();
        for (double x : xs)
            scanSum += ScanYatX(curve, x);
        auto t2 = TClock::now();
        oursMs = std::min(oursMs, Ms(t1 - t0));
        scanMs = std::min(scanMs, Ms(t2 - t1));
    }
    if (sum != scanSum)
        state.SkipWithError("the lookups and the scan disagree");
    state.counters["profile_ms"] = oursMs;
    state.counters["scan_ms"] = scanMs;
    state.counters["scan_per_profile"] = oursMs > 0 ? scanMs / oursMs : 0;
}
BENCHMARK(BM_CurveYatXBesideScan)
    ->ArgsProduct({{40, 400}, {0, 1}})
    ->ArgNames({"pis", "random"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_GroundYatX(benchmark::State& state)
{
    TLse lse;
    TMhkoLine* line = Ground(lse, 10000);
    std::vector<double> nx, ny;
    for (int64_t i = 0; i < line->Points.Count(); ++i) {
        nx.push_back(lse.Sections[i]->x);
        ny.push_back(line->Points[i]->y);
    }
    const auto xs = Stations(nx.front(), nx.back(), 1000000, state.range(0) != 0);
    bench::CompareWithGslLinear(state, "profile", nx, ny, xs, [line](double x) {
        double y = 0;
        line->Points.YatX(x, y);
        return y;
    });
}
BENCHMARK(BM_GroundYatX)->Arg(0)->Arg(1)->ArgName("random")->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
