#pragma once
// Lookups of ours beside GSL's linear interpolation with an accelerator on
// the same nodes and stations, for the benchmarks of station lookups: the
// counters <ours>_ms, gsl_ms and gsl_per_<ours> that scripts/bench.py
// prints.
#include <benchmark/benchmark.h>
#include <gsl/gsl_interp.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace vialtro::bench {

template <class Ours>
void CompareWithGslLinear(benchmark::State& state, const std::string& oursName, const std::vector<double>& nx,
                          const std::vector<double>& ny, const std::vector<double>& xs, Ours ours)
{
    using TClock = std::chrono::steady_clock;
    const auto ms = [](TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    gsl_interp* interp = gsl_interp_alloc(gsl_interp_linear, nx.size());
    gsl_interp_init(interp, nx.data(), ny.data(), nx.size());
    gsl_interp_accel* accel = gsl_interp_accel_alloc();
    // The shortest of the runs, each side's: the machine's other load only
    // ever adds time.
    double oursMs = 1e100, gslMs = 1e100, sum = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        for (double x : xs)
            sum += ours(x);
        auto t1 = TClock::now();
        for (double x : xs)
            sum += gsl_interp_eval(interp, nx.data(), ny.data(), x, accel);
        auto t2 = TClock::now();
        oursMs = std::min(oursMs, ms(t1 - t0));
        gslMs = std::min(gslMs, ms(t2 - t1));
    }
    benchmark::DoNotOptimize(sum);
    gsl_interp_accel_free(accel);
    gsl_interp_free(interp);
    state.counters[oursName + "_ms"] = oursMs;
    state.counters["gsl_ms"] = gslMs;
    state.counters["gsl_per_" + oursName] = oursMs > 0 ? gslMs / oursMs : 0;
}

}  // namespace vialtro::bench
