// Stroking a 100,000-point polyline (width 3, miter joins, round caps): the
// engine's TThickLine.Compose beside QPainterPathStroker::createStroke of
// the same path.
#include "engine/thick_line.h"
#include "engine/vectors.h"

#include <benchmark/benchmark.h>

#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>
#include <random>
#include <vector>

using namespace polyra;

namespace {

constexpr int PointCount = 100000;

// A wandering plan-view polyline: steps of 2 to 10 units turning by up to
// 60 degrees either way.
const std::vector<vcTVector2>& Points()
{
    static const std::vector<vcTVector2> points = [] {
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> step(2, 10), turn(-1.05, 1.05);
        std::vector<vcTVector2> p;
        double x = 0, y = 0, a = 0;
        for (int i = 0; i < PointCount; ++i) {
            p.push_back(vcVector2(x, y));
            a += turn(rng);
            const double s = step(rng);
            x += s * std::cos(a);
            y += s * std::sin(a);
        }
        return p;
    }();
    return points;
}

void BM_ThickLineCompose(benchmark::State& State)
{
    TThickLine line;
    line.SetWidth(3);
    line.SetJoinStyle(jsMiter);
    line.SetCapStyle(csRound);
    for (auto _ : State) {
        line.Vertices = Points();
        line.Invalidate();
        line.Compose();
        benchmark::DoNotOptimize(line.TriangleCount());
    }
    State.counters["triangles"] = line.TriangleCount();
}

void BM_QPainterPathStroker(benchmark::State& State)
{
    QPainterPath path;
    const auto& p = Points();
    path.moveTo(p[0].X, p[0].Y);
    for (size_t i = 1; i < p.size(); ++i)
        path.lineTo(p[i].X, p[i].Y);
    QPainterPathStroker stroker;
    stroker.setWidth(3);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(2);
    stroker.setCapStyle(Qt::RoundCap);
    for (auto _ : State) {
        QPainterPath stroke = stroker.createStroke(path);
        benchmark::DoNotOptimize(stroke.elementCount());
    }
}

}  // namespace

BENCHMARK(BM_ThickLineCompose)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QPainterPathStroker)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
