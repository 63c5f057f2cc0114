// The mass-haul curve of a long road: built from 5,000 sections (inserted
// sections, ordinates, help lines, free-haul chords and perimeters), twenty
// balancing lines placed and one optimised, and the crossings a paint of
// 1080 pixels asks for every 10 pixels of height; beside a plain cumulative
// trapezoid sum and a linear scan of the segments for the crossings.
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/mass_haul_sections.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TRow {
    double x, cut, fill;
};

// Serves the rows from memory. The index is not checked, so callers must stay within 0 to
// SectionCount() - 1.
class TBenchSections : public IMassHaulSections {
public:
    std::vector<TRow> Rows;
    int32_t SectionCount() const override { return static_cast<int32_t>(Rows.size()); }
    double SectionStation(int32_t i) const override { return Rows[static_cast<size_t>(i)].x; }
    std::string SectionName(int32_t i) const override { return "S" + std::to_string(i); }
    double SectionCut(int32_t i) const override { return Rows[static_cast<size_t>(i)].cut; }
    double SectionFill(int32_t i) const override { return Rows[static_cast<size_t>(i)].fill; }
    // Constant, as nothing here changes the rows once Road has returned them.
    int32_t SecBuildNo() const override { return 1; }
};

// A road alternating between cut and fill stretches of a few hundred metres.
TBenchSections Road(int n)
{
    TBenchSections s;
    std::mt19937 rng(85);
    std::uniform_real_distribution<double> noise(0, 4);
    for (int i = 0; i < n; ++i) {
        const double x = 20.0 * i;
        const double wave = 30 * std::sin(x / 350) + 10 * std::sin(x / 97);
        // Only one of cut and fill gets the wave; the other is noise alone. At i = 25, x is 500
        // and the wave about 20.7, so cut lies between 20.7 and 24.7 and fill between 0 and 4. The
        // braces evaluate in order, cut drawing its noise before fill; swapping them gives another
        // road.
        s.Rows.push_back({x, std::max(0.0, wave) + noise(rng), std::max(0.0, -wave) + noise(rng)});
    }
    return s;
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

template <class A, class B>
void Compare(benchmark::State& state, const char* ours, const char* theirs, const char* ratio, A a, B b)
{
    double ta = 0, tb = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(a());
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(b());
        const auto t2 = std::chrono::steady_clock::now();
        ta += Milliseconds(t1 - t0);
        tb += Milliseconds(t2 - t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[ours] = ta / n;
    state.counters[theirs] = tb / n;
    // Above 1 the first side is faster: 20 ms against 50 ms gives 2.5. The guard avoids a division
    // by zero.
    state.counters[ratio] = ta > 0 ? tb / ta : 0;
}

// The ordinates as a plain running sum of the sections' trapezoids.
double PlainSum(const TBenchSections& s)
{
    std::vector<double> y(s.Rows.size());
    double S = 0;
    for (size_t i = 1; i < s.Rows.size(); ++i) {
        const TRow& a = s.Rows[i - 1];
        const TRow& b = s.Rows[i];
        // Mean net volume rate of the two sections times their distance: cuts 10 and 14, fills 2
        // and 2, 20 apart give (24 - 4) / 2 * 20 = 200.
        S += (a.cut + b.cut - a.fill - b.fill) / 2 * (b.x - a.x);
        // Only the stored ordinate is rounded to hundredths; the running sum keeps its full
        // precision, so rounding errors do not add up along the road.
        y[i] = std::nearbyint(S * 100) / 100;
    }
    // Needs at least one row; with a single one the result is 0.
    return y.back();
}

void BM_BuildFromSections(benchmark::State& state)
{
    const TBenchSections s = Road(static_cast<int>(state.range(0)));
    Compare(
        state, "curve_ms", "plain_sum_ms", "plain_sum_per_curve",
        [&] {
            // A new curve in each run, so its construction and destruction are timed with the
            // loading.
            TBrucknerLine c;
            c.LoadFromSections(s);
            return c.Bruckner->Count();
        },
        [&] { return PlainSum(s); });
}

// The levels of a paint 1080 pixels high, one every 10 pixels.
std::vector<double> PaintLevels(const TLine& b)
{
    std::vector<double> levels;
    for (int px = 0; px < 1080; px += 10)
        levels.push_back(b.fMinY + (b.fMaxY - b.fMinY) * px / 1080.0 + 0.003);
    return levels;
}

void BM_PaintCrossings(benchmark::State& state)
{
    TBrucknerLine c;
    // The road is a temporary that ends with this statement; the rest reads only the loaded line.
    c.LoadFromSections(Road(static_cast<int>(state.range(0))));
    const TLine& b = *c.Bruckner;
    std::vector<std::pair<double, double>> pts;
    // Copied before the timing, so the scan pays nothing for reaching the points through the line.
    for (int32_t i = 0; i < b.Count(); ++i)
        pts.emplace_back(b.getpoint(i)->X, b.getpoint(i)->Y);
    const std::vector<double> levels = PaintLevels(b);
    Compare(
        state, "line_ms", "linear_scan_ms", "linear_scan_per_line",
        [&] {
            int64_t n = 0;
            for (double y : levels)
                n += b.FindIntersections(y, -LineInfinity, LineInfinity)->Count();
            return n;
        },
        [&] {
            int64_t n = 0;
            std::vector<double> xs;
            for (double y : levels) {
                xs.clear();
                for (size_t i = 1; i < pts.size(); ++i) {
                    const auto [x0, y0] = pts[i - 1];
                    const auto [x1, y1] = pts[i];
                    // A point exactly on the level counts as not below it. Heights 2, 3, 6 at
                    // level 3 thus give one crossing, not two, and a level segment gives none, so
                    // the division never meets y1 = y0. From (100, 2) to (120, 6), level 3 is
                    // crossed at 105.
                    if ((y0 < y) != (y1 < y))
                        xs.push_back(x0 + (y - y0) / (y1 - y0) * (x1 - x0));
                }
                n += static_cast<int64_t>(xs.size());
            }
            return n;
        });
}

// Twenty balancing lines at levels spread over the curve, then the first
// one optimised.
void BM_LinesAndOptimize(benchmark::State& state)
{
    const TBenchSections s = Road(static_cast<int>(state.range(0)));
    int64_t placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Inserted lines stay in the curve, so each iteration needs a fresh one; it is built with
        // the clock stopped.
        TBrucknerLine c;
        c.LoadFromSections(s);
        const TLine& b = *c.Bruckner;
        state.ResumeTiming();
        // One level, halfway up the curve's range, serves all the lines.
        const double y = (b.fMinY + b.fMaxY) / 2 + 0.003;
        auto crossings = b.FindIntersections(y, -LineInfinity, LineInfinity);
        // Takes neighbouring crossings in pairs, 0 with 1, 2 with 3, so no two lines share a
        // crossing; of seven crossings the last stays unused. A pair that is refused is passed
        // over and does not count towards the twenty.
        for (int32_t k = 0; k + 1 < crossings->Count() && c.DistrLines.Count() < 20; k += 2)
            if (c.InsertDistributionLine(y, k, k + 1) == 0)
                ++placed;
        // A curve with too few crossings, or with every pair refused, has no line to optimise.
        if (c.DistrLines.Count() > 0)
            c.DistrLines.getitem(0)->Optimize();
    }
    // The count runs over all iterations, so it is divided to give the lines per curve.
    state.counters["lines"] = static_cast<double>(placed) / static_cast<double>(state.iterations());
}

}  // namespace

// Each size is ten times the one before, so the counters show how the build time grows with the
// sections.
BENCHMARK(BM_BuildFromSections)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCrossings)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesAndOptimize)->Arg(5000)->Unit(benchmark::kMillisecond);
