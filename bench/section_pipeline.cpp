// The cross sections of a 20 km road computed from their ground lines and
// the default three-layer typical section.
//
// The road: 200 vertices with clothoid groups (every fifth a basket group),
// 20.3 km; a section every 20 m from 10 m on (1,001). The ground: 500,000 random points in
// a band of 200 m along the road, heights from a smooth surface with noise,
// triangulated once in the set-up (about 1,000,000 triangles). Each
// section's ground line is the terrain's profile along a 120 m line
// across the road (TTerrainPath::GetCrossSection, each worker on a path
// of its own over the terrain prepared for walks);
// its axis height swings 4 m above and below the ground so that sections
// in cut, in fill and across both follow each other.
//   Ground lines: the 1,001 profiles by the terrain's path beside the same
//     profiles by brute force (every triangle against the section line), of
//     which every tenth section is timed and the time scaled to all;
//     compare brute_per_path.
//   Sections: the whole pass (each section's ground line taken by its
//     worker, then its computation) of the 1,001 sections on one worker
//     and on eight; compare one_per_eight, eight_ms against a second, and
//     the computation alone (the ground lines taken before on one thread),
//     compute1_per_compute8.
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "road/road.h"
#include "road/tests/test_road_builder.h"
#include "sections/pipeline/section_pass.h"
#include "sections/sec_set.h"
#include "sections/typical/tests/typ_station_support.h"
#include "sections/typical/typ_typikh.h"
#include "terrain/terrain.h"
#include "terrain/terrain_path.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/triangulation/triangulate_terrain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t GroundPoints = 500000;
constexpr double Band = 100;      // half width of the ground band
constexpr double HalfLine = 60;   // half length of a section line
constexpr double Spacing = 20;
constexpr int32_t SectionCount = 1001;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Surface(double x, double y)
{
    return 100 + 8 * std::sin(x / 700) + 6 * std::cos(y / 900) + 1.5 * std::sin(x / 90 + y / 130);
}

struct TSectionLine {
    double X1, Y1, X2, Y2;
};

struct TScene {
    TRoad Road;
    std::unique_ptr<TTerrain> Terrain;
    std::vector<TSectionLine> Lines;
    test::TStationSet Source;
    std::unique_ptr<TTypikh> Typ;
    TSec Set;
    std::vector<TDiatomh*> Sections;
    std::vector<std::unique_ptr<TTerrainPath>> Paths;  // one a worker

    TScene()
    {
        // The texts come back as they are, as in the program with its table.
        SetTranslations({}, {true, false, false, false});
        test_road::BuildAccuracyRoad(Road, 20261217, 200, 5);
        Road.Calculate();
        const double end = Road.EndXth();
        const auto across = [&](double km, double off) {
            TRealPoint p;
            const double az = Road.ItemsofAxis(km, p);
            const double a = (az - 90) * M_PI / 180;
            return TRealPoint{p.xi + off * std::cos(a), p.yi + off * std::sin(a)};
        };
        Terrain = std::make_unique<TTerrain>(nullptr);
        Terrain->Settings.MaximumEdgeLengthCheck = false;
        std::mt19937 rng(20261229);
        std::uniform_real_distribution<double> along(0, end), off(-Band, Band), noise(-0.2, 0.2);
        for (int32_t i = 0; i < GroundPoints; ++i) {
            const TRealPoint q = across(along(rng), off(rng));
            TTerrainPoint& p = Terrain->NewPoint();
            p.FX = q.xi;
            p.FY = q.yi;
            p.FZ = Surface(q.xi, q.yi) + noise(rng);
        }
        if (!TriangulateTerrain(*Terrain, nullptr, false))
            std::abort();

        const auto diagram = [&](int32_t code, double v) {
            TDiagramma& d = Source.Diagrams.ReNewDiagramma(code, "d");
            d.NewPoint(0, v);
            d.NewPoint(end + 1, v);
        };
        diagram(0, 100);
        for (int32_t side : {-1, 1}) {
            diagram(2 * side, 3.5);
            diagram(3 * side, 5);
            diagram(4 * side, -2.5);
            diagram(5 * side, 0);
        }
        Typ = std::make_unique<TTypikh>(&Source);
        Typ->DefaultPranh();
        Typ->Default3Str();

        // From 10 m on, so that every section line lies in the ground band.
        for (int32_t i = 0; i < SectionCount && 10 + i * Spacing <= end; ++i) {
            const double km = 10 + i * Spacing;
            const TRealPoint a = across(km, -HalfLine), b = across(km, HalfLine), c = across(km, 0);
            Lines.push_back({a.xi, a.yi, b.xi, b.yi});
            TDiatomh* d = nullptr;
            if (!Set.NewDiatByKmAA(std::to_string(static_cast<int>(km)), km, DiaMode::dmIndexed, d))
                std::abort();
            d->Errors = Set.Errors.get();
            d->MeTypikh = 1;
            d->AxesRef[2].YApoDiag = 0;
            d->AxesRef[2].XApoDiag = 0;
            d->AxesRef[2].Dy = Surface(c.xi, c.yi) + 4 * std::sin(km / 300);
            d->FytDepth = Typ->FytDepth;
            d->FytType = Typ->FytType;
            d->FytYfistamenosDel = Typ->FytYfistamenosDel;
            Sections.push_back(d);
        }
        Terrain->PrepareWalks();
        for (int32_t w = 0; w < 8; ++w)
            Paths.push_back(std::make_unique<TTerrainPath>(Terrain.get()));
        for (int32_t i = 0; i < static_cast<int32_t>(Sections.size()); ++i)
            IndexOf[Sections[static_cast<size_t>(i)]] = i;
    }

    // The ground line of section i by worker w's path, started from the
    // triangle under the line's start: walked to from the one under the
    // worker's previous section's start, else found by the terrain's
    // quadtree.
    std::unordered_map<const TDiatomh*, int32_t> IndexOf;
    int32_t LastSeed[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    void Ground(int32_t w, TDiatomh& d, int32_t i)
    {
        TTerrainPath& path = *Paths[static_cast<size_t>(w)];
        const TSectionLine& l = Lines[static_cast<size_t>(i)];
        const TTerrain& terrain = *Terrain;
        int32_t& last = LastSeed[w];
        int32_t seed = last >= 0 ? terrain.GetTriangleFromXY(l.X1, l.Y1, last, path.Walk()) : -1;
        if (seed < 0)
            seed = terrain.GetTriangleFromXYWithTree(l.X1, l.Y1);
        last = seed;
        path.GetCrossSection(l.X1, l.Y1, l.X2, l.Y2, seed);
        TCurve* g = d.Fys();
        g->ClearPoints();
        for (int32_t k = 0; k < path.PointCount; ++k) {
            const TTerrainPathPoint& p = path.Point[static_cast<size_t>(k)];
            if (p.ValidZ)
                g->NewPoint(-1, spPoint, std::hypot(p.X - l.X1, p.Y - l.Y1) - HalfLine, p.Z, 0);
        }
    }

    // The ground lines of every section, on the caller's thread: the
    // terrain answers one question at a time (its walks share one work
    // queue).
    void GroundAll()
    {
        for (int32_t i = 0; i < static_cast<int32_t>(Sections.size()); ++i)
            Ground(0, *Sections[static_cast<size_t>(i)], i);
    }

    int32_t Compute(int32_t workers, bool withGround = false)
    {
        TSectionPass pass;
        pass.Sections = Sections;
        pass.Typikh = Typ.get();
        pass.CopyTypikh = [this](const TTypikh& t) {
            return std::unique_ptr<TTypikh>(static_cast<TTypikh*>(t.CloneObject(&Source).release()));
        };
        pass.Diagrams = &Source.Diagrams;
        pass.Workers = workers;
        if (withGround)
            pass.Prepare = [this](int32_t w, TDiatomh& d, TTypikh*) { Ground(w, d, IndexOf.at(&d)); };
        return ComputeSections(pass);
    }
};

TScene& Scene()
{
    static TScene scene;
    return scene;
}

// The profile of a line by brute force: every triangle's edges crossed with
// the line; the crossings sorted along it. The number of points.
int32_t BruteForceProfile(const TTerrain& t, const TSectionLine& l, std::vector<std::pair<double, double>>& out)
{
    out.clear();
    const double dx = l.X2 - l.X1, dy = l.Y2 - l.Y1;
    const double len = std::hypot(dx, dy);
    const double minX = std::min(l.X1, l.X2), maxX = std::max(l.X1, l.X2);
    const double minY = std::min(l.Y1, l.Y2), maxY = std::max(l.Y1, l.Y2);
    const auto& pts = t.PointList;
    for (const TTerrainTriangle& tri : t.TriangleList) {
        const TTerrainPoint& a = pts[static_cast<size_t>(tri.Points[0])];
        const TTerrainPoint& b = pts[static_cast<size_t>(tri.Points[1])];
        const TTerrainPoint& c = pts[static_cast<size_t>(tri.Points[2])];
        if (std::max({a.FX, b.FX, c.FX}) < minX || std::min({a.FX, b.FX, c.FX}) > maxX ||
            std::max({a.FY, b.FY, c.FY}) < minY || std::min({a.FY, b.FY, c.FY}) > maxY)
            continue;
        const TTerrainPoint* v[3] = {&a, &b, &c};
        for (int e = 0; e < 3; ++e) {
            const TTerrainPoint& p = *v[e];
            const TTerrainPoint& q = *v[(e + 1) % 3];
            const double ex = q.FX - p.FX, ey = q.FY - p.FY;
            const double den = dx * ey - dy * ex;
            if (den == 0)
                continue;
            const double s = ((p.FX - l.X1) * ey - (p.FY - l.Y1) * ex) / den;
            const double r = ((p.FX - l.X1) * dy - (p.FY - l.Y1) * dx) / den;
            if (s < 0 || s > 1 || r < 0 || r > 1)
                continue;
            out.emplace_back(s * len, p.FZ + r * (q.FZ - p.FZ));
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(),
                          [](const auto& u, const auto& w) { return std::fabs(u.first - w.first) < 1e-9; }),
              out.end());
    return static_cast<int32_t>(out.size());
}

void BM_GroundLines(benchmark::State& state)
{
    TScene& s = Scene();
    const int32_t n = static_cast<int32_t>(s.Lines.size());
    double pathMs = 0, bruteMs = 0;
    int64_t pathPoints = 0, brutePoints = 0, bruteSections = 0;
    std::vector<std::pair<double, double>> out;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int32_t i = 0; i < n; ++i) {
            s.Ground(0, *s.Sections[static_cast<size_t>(i)], i);
            pathPoints += s.Paths[0]->PointCount;
        }
        pathMs = Ms(t0, Clock::now());
        t0 = Clock::now();
        bruteSections = 0;
        for (int32_t i = 0; i < n; i += 10) {
            brutePoints += BruteForceProfile(*s.Terrain, s.Lines[static_cast<size_t>(i)], out);
            ++bruteSections;
        }
        bruteMs = Ms(t0, Clock::now()) * n / static_cast<double>(bruteSections);
    }
    state.counters["path_ms"] = pathMs;
    state.counters["brute_ms"] = bruteMs;
    state.counters["brute_per_path"] = bruteMs / pathMs;
    state.counters["triangles"] = static_cast<double>(s.Terrain->TriangleList.size());
    state.counters["sections"] = n;
    state.counters["path points per section"] = static_cast<double>(pathPoints) / n;
    state.counters["brute points per section"] = static_cast<double>(brutePoints) / bruteSections;
}
BENCHMARK(BM_GroundLines)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Sections(benchmark::State& state)
{
    TScene& s = Scene();
    double groundMs = 0, compute1Ms = 0, compute8Ms = 0;
    int32_t okOne = 0, okEight = 0;
    double oneMs = 0, eightMs = 0;
    for (auto _ : state) {
        s.Compute(8, true);  // warm
        auto t0 = Clock::now();
        s.GroundAll();
        groundMs = Ms(t0, Clock::now());
        t0 = Clock::now();
        okOne = s.Compute(1);
        compute1Ms = Ms(t0, Clock::now());
        s.GroundAll();
        t0 = Clock::now();
        s.Compute(8);
        compute8Ms = Ms(t0, Clock::now());
        t0 = Clock::now();
        s.Compute(1, true);
        oneMs = Ms(t0, Clock::now());
        t0 = Clock::now();
        okEight = s.Compute(8, true);
        eightMs = Ms(t0, Clock::now());
    }
    // The whole pass: each section's ground line, then its computation.
    state.counters["one_ms"] = oneMs;
    state.counters["eight_ms"] = eightMs;
    state.counters["one_per_eight"] = oneMs / eightMs;
    state.counters["ground_ms"] = groundMs;
    state.counters["compute1_ms"] = compute1Ms;
    state.counters["compute8_ms"] = compute8Ms;
    state.counters["compute1_per_compute8"] = compute1Ms / compute8Ms;
    state.counters["computed"] = okOne;
    state.counters["computed on eight"] = okEight;
    state.counters["messages"] = s.Set.Errors->Count();
    if (std::getenv("SECTION_MESSAGES"))
        for (int32_t i = 0; i < std::min(12, s.Set.Errors->Count()); ++i)
            std::fprintf(stderr, "%s\n", s.Set.Errors->Item(i)->Msg.Mess.c_str());
}
BENCHMARK(BM_Sections)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
