// The swept paths of both sides of a 10 km road (100 vertices with
// clothoids and arcs) for a tractor with two trailers at a step of 0.1 m,
// about 100,000 steps a side, with the envelopes; and the projection of a
// track point on the axis from the estimate of the run beside the road's
// search without one (from_estimate_over_kmpos at most 0.2).
#include "analysis/swept/car_library.h"
#include "analysis/swept/swept_path_calc.h"
#include "core/program_settings.h"
#include "core/road_options.h"
#include "document/project.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/tests/test_road_builder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace vialtro;

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct TFixture {
    TProject Project;
    TRoad Road{&Project};
    TSweptPathCalc Calc{Road};
    TFixture()
    {
        test_road::BuildAccuracyRoad(Road, 20261217, 100);
        Road.Options.RightTrafficDirection = true;
        Road.Options.SweptPathDistLeft = Road.Options.SweptPathDistRight = 1.75;
        Road.Calculate();
        CarLibrary.Clear();
        CreateBuiltInCars();
        SweptPathCar = "WB-20D_DoubleTrailerCombination";
        // Every curve of the test road is driven through to the end.
        for (TPartFrame& p : CurrentCar()->Part)
            p.StAngle = 89;
        SweptPathStep = 0.1;
    }
};

void BM_SweptPathBothSidesComb3(benchmark::State& state)
{
    TFixture f;
    double ms = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f.Calc.CreateSweptPath(0);
        ms += Ms(std::chrono::steady_clock::now() - t0);
        ++runs;
    }
    int points = 0;
    for (int id : {301, 302, -301, -302})
        if (const TParLine* line = f.Road.ParLineByID(id))
            points += line->Count();
    state.counters["road_km"] = f.Road.EndXth() / 1000;
    state.counters["swept_ms"] = ms / runs;
    state.counters["swept_ms_limit"] = 2000;
    state.counters["envelope_points"] = points;
}
BENCHMARK(BM_SweptPathBothSidesComb3)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ProjectionFromTheEstimate(benchmark::State& state)
{
    TFixture f;
    // Points beside the axis every 0.5 m, 3 m to the right, with the
    // estimate 4 m short as the run gives it for a trailer.
    std::vector<TRealPoint> pts;
    std::vector<double> est;
    for (double s = 0; s < f.Road.EndXth(); s += 0.5) {
        TRealPoint p;
        f.Road.ExtPointPerpToAxis(s, 3, p.xi, p.yi);
        pts.push_back(p);
        est.push_back(s - 4);
    }
    double fromEstimate = 0, kmpos = 0, worst = 0;
    for (auto _ : state) {
        double sum = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < pts.size(); ++i) {
            double w = 0;
            sum += f.Calc.KmPosOfPointFrom(pts[i], est[i], w);
        }
        fromEstimate += Ms(std::chrono::steady_clock::now() - t0);
        t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < pts.size(); ++i) {
            double w = 0;
            const double a = f.Road.KmPosOfPoint(pts[i].xi, pts[i].yi, w, 0);
            double w2 = 0;
            const double b = f.Calc.KmPosOfPointFrom(pts[i], est[i], w2);
            worst = std::max(worst, std::fabs(a - b));
            sum += a;
        }
        kmpos += Ms(std::chrono::steady_clock::now() - t0);
        benchmark::DoNotOptimize(sum);
    }
    // The second loop also ran the walk once more: take it off.
    kmpos -= fromEstimate;
    state.counters["from_estimate_ms"] = fromEstimate;
    state.counters["kmpos_ms"] = kmpos;
    state.counters["from_estimate_over_kmpos"] = kmpos > 0 ? fromEstimate / kmpos : 0;
    state.counters["from_estimate_over_kmpos_limit"] = 0.2;
    state.counters["largest_station_difference"] = worst;
}
BENCHMARK(BM_ProjectionFromTheEstimate)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
