// A million values of a diagram of 2,000 points on straight segments, at
// increasing and at random stations, beside GSL's linear interpolation with
// an accelerator on the same points.
#include "diagrams/model/diagramma.h"
#include "gsl_interp_comparison.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace vialtro;

namespace {

void BM_DiagramValueAt(benchmark::State& state)
{
    const bool random = state.range(0) != 0;
    // A superelevation diagram: straight runs, no roundings.
    TDiagramma diagram;
    diagram.Code = 16;
    std::mt19937 engine(5);
    std::uniform_real_distribution<double> step(5, 40), value(-7, 7);
    double x = 0;
    std::vector<double> nx, ny;
    for (int i = 0; i < 2000; ++i) {
        const double y = value(engine);
        diagram.NewPoint(x, y);
        nx.push_back(x);
        ny.push_back(y);
        x += step(engine);
    }
    const int n = 1000000;
    std::vector<double> xs(static_cast<size_t>(n));
    std::uniform_real_distribution<double> any(0, nx.back());
    for (int i = 0; i < n; ++i)
        xs[static_cast<size_t>(i)] = random ? any(engine) : nx.back() * i / (n - 1);

    bench::CompareWithGslLinear(state, "diagram", nx, ny, xs, [&diagram](double s) { return diagram.ValueAt(s); });
}

}  // namespace

BENCHMARK(BM_DiagramValueAt)->Arg(0)->Arg(1)->ArgName("random")->Unit(benchmark::kMillisecond)->Iterations(5);
