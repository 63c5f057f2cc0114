// Road stripes over a 10 km road: ten lines across the road in twenty
// pieces of 500 m (200 stripes of every kind), sampled every 0.2 m (about
// five samples a metre) with both edges draped on the road's triangles (two
// picks of the scene's tree a sample), simplified and turned into ribbons,
// the arrays reused from one build to the next.
//
// The simplification alone beside GEOS's Douglas-Peucker simplifier on the
// same sample lines (each stripe's range sampled as one continuous line, at
// the stripes' tolerance of 0.005 m): ours reduces the 3D centre line in
// place, so the samples are copied back in before every run and the time of
// that copy alone (timed apart) is taken off; GEOS reduces line strings made
// before the timing in plan (x, z) and returns a new geometry.
//
// And the segment matcher on 5,000 pairs of consecutive sections of 30
// segments, each row the one before with a few surfaces changed, added or
// dropped, matched and expanded into steps.
#include "bench/geos_simplify_comparison.h"
#include "visuals/section_stripe.h"
#include "visuals/segment_matcher.h"
#include "visuals/tests/stripe_test_road.h"

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace vialtro;
using testing::EvenStations;
using testing::TStripeTestRoad;

double Ms(std::chrono::steady_clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

// A 10 km climb on a 2 km radius, sections every 20 m.
std::unique_ptr<TStripeTestRoad> TenKilometres()
{
    auto road = std::make_unique<TStripeTestRoad>(EvenStations(10000, 20), 2000, 0.03, -0.025, 6);
    road->Step = 0.2;
    road->Tolerance = 0.005;
    return road;
}

std::vector<std::unique_ptr<TCSectionStripe>> Stripes(TStripeTestRoad& Road)
{
    const TCSectionStripeKind kinds[] = {skSingleContinuous, skSingleDashed1To2, skSingleDashed1To1,
                                         skSingleDashed2To1, skDoubleContinuous, skDoubleDashed2To1,
                                         skDoubleContinuousDashed1To2};
    std::vector<std::unique_ptr<TCSectionStripe>> stripes;
    for (int i = 0; i < 200; ++i) {
        auto s = std::make_unique<TCSectionStripe>(&Road);
        s->SetKind(kinds[i % 7]);
        s->SetRoadKind(TCSectionStripeRoadKind(i % 3));
        s->SetRangeLo(500.0 * (i % 20));
        s->SetRangeHi(500.0 * (i % 20) + 500);
        s->SetDisplacement(-4.5 + (i / 20));
        s->SetRoadAsSource(true);
        stripes.push_back(std::move(s));
    }
    return stripes;
}

void BM_Generate200StripesOver10Km(benchmark::State& state)
{
    auto road = TenKilometres();
    auto stripes = Stripes(*road);
    int64_t vertices = 0, triangles = 0;
    for (auto _ : state) {
        vertices = triangles = 0;
        for (auto& s : stripes) {
            s->Invalidate();
            s->Generate();
            vertices += s->VertexCount;
            triangles += s->TriangleCount;
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["stripes"] = static_cast<double>(stripes.size());
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_Generate200StripesOver10Km)->Unit(benchmark::kMillisecond);

void BM_SimplifyBesideGeosDouglasPeucker(benchmark::State& state)
{
    auto road = TenKilometres();
    auto stripes = Stripes(*road);
    // The sample lines, each stripe's range as one continuous line.
    std::vector<TCSectionStripePointArray> lines;
    int64_t samples = 0;
    for (auto& s : stripes) {
        const auto [first, second] = road->GetCSectionsFromPosition(s->RangeLo());
        s->GetSegmentPoints(s->RangeLo(), s->RangeHi(), 0, 0.15, first, second);
        lines.emplace_back(s->Points.begin(), s->Points.begin() + s->PointCount);
        samples += s->PointCount;
    }
    GEOSContextHandle_t geos = GEOS_init_r();
    std::vector<GEOSGeometry*> strings;
    for (const auto& line : lines) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(line.size()), 2);
        for (size_t k = 0; k < line.size(); ++k)
            GEOSCoordSeq_setXY_r(geos, seq, static_cast<unsigned>(k), line[k].Center.World.X, line[k].Center.World.Z);
        strings.push_back(GEOSGeom_createLineString_r(geos, seq));
    }
    TCSectionStripe& work = *stripes[0];
    const auto copyIn = [&](const TCSectionStripePointArray& Line) {
        if (work.Points.size() < Line.size())
            work.Points.resize(Line.size());
        std::copy(Line.begin(), Line.end(), work.Points.begin());
        work.PointCount = static_cast<int32_t>(Line.size());
    };
    double ours = 0, peer = 0, copies = 0;
    int64_t oursPoints = 0, peerPoints = 0;
    for (auto _ : state) {
        const auto c0 = std::chrono::steady_clock::now();
        for (const auto& line : lines)
            copyIn(line);
        benchmark::DoNotOptimize(work.Points.data());
        const auto t0 = std::chrono::steady_clock::now();
        oursPoints = 0;
        for (const auto& line : lines) {
            copyIn(line);
            work.Simplify();
            oursPoints += work.PointCount;
        }
        const auto t1 = std::chrono::steady_clock::now();
        copies += Ms(t0 - c0);
        peerPoints = GeosSimplifiedPoints(geos, strings, road->Tolerance);
        const auto t2 = std::chrono::steady_clock::now();
        ours += Ms(t1 - t0) - Ms(t0 - c0);
        peer += Ms(t2 - t1);
        benchmark::DoNotOptimize(oursPoints);
    }
    FinishGeosLines(geos, strings);
    CountBesideGeos(state, ours, peer, oursPoints, peerPoints);
    state.counters["samples"] = static_cast<double>(samples);
    state.counters["copy_ms"] = copies / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimplifyBesideGeosDouglasPeucker)->Unit(benchmark::kMillisecond);

void BM_MatchSegments5000SectionPairsOf30(benchmark::State& state)
{
    std::mt19937 random(30);
    std::vector<std::vector<int32_t>> rows{{}};
    for (int k = 0; k < 30; ++k)
        rows[0].push_back(int32_t(random() % 8));
    for (int i = 0; i < 5000; ++i) {
        std::vector<int32_t> next = rows.back();
        for (int change = int(random() % 4); change > 0; --change) {
            const size_t at = random() % next.size();
            switch (random() % 3) {
            case 0: next[at] = int32_t(random() % 8); break;
            case 1: next.insert(next.begin() + std::ptrdiff_t(at), int32_t(random() % 8)); break;
            default: if (next.size() > 20) next.erase(next.begin() + std::ptrdiff_t(at)); break;
            }
        }
        while (next.size() > 40)
            next.pop_back();
        rows.push_back(std::move(next));
    }
    int64_t steps = 0;
    for (auto _ : state) {
        steps = 0;
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            const TMatchResults expanded = ExpandMatchResults(MatchSegments(rows[i], rows[i + 1]));
            steps += expanded[0].Groups1.Count();
        }
        benchmark::DoNotOptimize(steps);
    }
    state.counters["pairs"] = static_cast<double>(rows.size() - 1);
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_MatchSegments5000SectionPairsOf30)->Unit(benchmark::kMillisecond);

}  // namespace
