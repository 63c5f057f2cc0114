// The side-slope ticks of the intersections on a road (PrecalcPranh, as
// the drawing asks for them after every update) in the same run as the
// road's own calculation, and beside two other ways to find each tick's
// end: a plain search that crosses its search segment with every piece of
// the land-take outline (arcs in 1 m chords, no boxes), and the outline's
// own crossing search (chords halved down to 0.1 m).
//
// A 3 km main road with a station every 5 m (about 600) carries four
// intersections; each has in every quarter a corner outline of the slope
// start (40 m along each road, a point every 2 m, rounded with a 15 m arc)
// and of the land take 6 m outside it: about 4700 ticks at the road's 1 m
// spacing on the screen, fewer at 5 m on paper. The ticks go to a
// preallocated store, as the road's own store keeps them. The goal is the
// screen ticks at most 0.25 times the road's calculation
// (ticks_over_calculate).
#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "core/road_options.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/road_pi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace vialtro;

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct TTick {
    TRealPoint A, B;
    int Code;
};

// The corner outline of one quarter around the crossing C: sx and sy the
// directions along the main and the secondary road into the quarter; edge
// the outline's distance from both axes, R its rounding (the centre is the
// same for every line); length how far it runs along each road. Passed
// with the quarter's outside on its left, as the ticks look for it there.
void Corner(TIsland& s, TRealPoint C, int sx, int sy, double edge, double R, double length)
{
    const double d0 = edge + R;
    std::vector<TRealPoint> main, sec;  // each from its far end to the rounding
    for (double d = length; d > d0; d -= 2) {
        main.push_back({C.xi + sx * d, C.yi + sy * edge});
        sec.push_back({C.xi + sx * edge, C.yi + sy * d});
    }
    main.push_back({C.xi + sx * d0, C.yi + sy * edge});
    sec.push_back({C.xi + sx * edge, C.yi + sy * d0});
    const bool secFirst = sx * sy > 0;
    std::vector<TRealPoint>& first = secFirst ? sec : main;
    std::vector<TRealPoint>& second = secFirst ? main : sec;
    for (const TRealPoint& p : first)
        s.AddPoint(p);
    const double k = R / std::sqrt(2.0);
    s.AddArc(first.back(), second.back(), {C.xi + sx * (d0 - k), C.yi + sy * (d0 - k)});
    for (auto it = second.rbegin(); it != second.rend(); ++it)
        s.AddPoint(*it);
}

class TTickCase {
public:
    TTickCase()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
        Main = plan.NewRoad(true);
        TRoadOptions& o = Main->Options;
        o.PlatosLeft = o.PlatosRight = 3.5;
        o.ErismaLeft = o.ErismaRight = 1.0;
        o.LeaLeft = o.LeaRight = 0.5;
        o.DiaLineStep = 5;
        for (const double x : {0.0, 3000.0}) {
            TRoadPI* pi = Main->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        Main->Calculate();
        Main->PrintOptions.PranhInterval = 1;
        Ticks.reserve(1 << 16);
        SavedHooks = RoadHooks();
        RoadHooks().AddPranTick = [this](TRoad&, bool, bool, TRealPoint a, TRealPoint b, int code) {
            Ticks.push_back({a, b, code});
        };
        const int sx[] = {0, -1, -1, 1, 1}, sy[] = {0, 1, -1, 1, -1};
        for (const double at : {600.0, 1200.0, 1800.0, 2400.0}) {
            TIntersection& x = *plan.NewInterSection(false);
            x.MainRoadId = Main->RoadSetID;
            x.MainRoadParlines = x.SecRoadParlines = true;
            const TRealPoint C{at, 0};
            for (int q = 1; q <= 4; ++q)
                for (const int id : {111, 121}) {
                    TIsland& s = x.NewIsland(static_cast<uint8_t>(16 + q));
                    s.ParId = id;
                    s.OnCut = false;
                    if (id == 111)
                        Corner(s, C, sx[q], sy[q], 10, 15, 65);
                    else
                        Corner(s, C, sx[q], sy[q], 16, 9, 71);
                }
            X.push_back(&x);
        }
    }
    ~TTickCase()
    {
        RoadHooks() = SavedHooks;
        Project.reset();
        ProjectModelRegistry() = SavedModels;
    }

    // Every tick's search segment of every corner, every 0.5 m along the
    // slope start, handed to find with the land take; the ticks found.
    template <class TFind>
    size_t EveryTick(bool corner, TFind find)
    {
        size_t n = 0;
        for (const TIntersection* x : X)
            for (int q = 1; q <= 4; ++q) {
                const TIsland* F = x->GetIsland(111, 16 + q);
                const TIsland* T = x->GetIsland(121, 16 + q);
                const double L = F->GetLength();
                for (int k = 0; k < 10000 && k * 0.5 < L; ++k) {
                    double a = 0;
                    bool cut = false;
                    const TIslandElement* e = nullptr;
                    const TRealPoint p = F->GetPointAtLength(k * 0.5, a, cut, e);
                    if (!corner)
                        a += 180;
                    TRealPoint hit = p;
                    if (find(*T, PolarPoint(p, 4, a + 180), PolarPoint(p, 100, a), hit) &&
                        PointDistance(p, hit) > 0.05) {
                        Ticks.push_back({p, hit, 2});
                        ++n;
                    }
                }
            }
        return n;
    }

    // The plain search: each segment crossed with every straight piece of
    // the land take as a polyline (arcs in 1 m chords), the crossing
    // nearest the segment's start.
    size_t Scan(bool corner)
    {
        PolyOf = nullptr;
        return EveryTick(corner, [this](const TIsland& T, TRealPoint s1, TRealPoint s2, TRealPoint& hit) {
            // The polyline is made once per outline.
            if (PolyOf != &T)
                Poly.clear();
            for (int k = 0; PolyOf != &T && k < T.Count(); ++k) {
                const TIslandElement* e = T.Element(k);
                if (e->Kind == TIslandElement::TKind::Point) {
                    Poly.push_back(static_cast<const TIslandPoint*>(e)->P);
                } else if (e->Kind == TIslandElement::TKind::Arc) {
                    const auto* a = static_cast<const TIslandArc*>(e);
                    const int pieces = std::max(1, static_cast<int>(a->Length()));
                    for (int i = 0; i <= pieces; ++i) {
                        const double t = static_cast<double>(i) / pieces;
                        Poly.push_back(a->PointAt(a->CCW ? a->A1 + t * a->Sweep() : a->A2 - t * a->Sweep()));
                    }
                }
            }
            PolyOf = &T;
            double best = 1e300;
            for (size_t i = 1; i < Poly.size(); ++i) {
                TRealPoint c;
                bool on1 = false, on2 = false;
                SegmentsIntersection(s1, s2, Poly[i - 1], Poly[i], c, on1, on2);
                if (on1 && on2 && PointDistance(s1, c) < best) {
                    best = PointDistance(s1, c);
                    hit = c;
                }
            }
            return best < 1e300;
        });
    }

    // The outline's own crossing search (chords halved down to 0.1 m).
    size_t Bisect(bool corner)
    {
        return EveryTick(corner, [](const TIsland& T, TRealPoint s1, TRealPoint s2, TRealPoint& hit) {
            return T.GetLineSect(s1, s2, hit);
        });
    }

    TProjectModelRegistry SavedModels = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TRoad* Main = nullptr;
    std::vector<TIntersection*> X;
    TRoadHooks SavedHooks;
    std::vector<TTick> Ticks;
    std::vector<TRealPoint> Poly;
    const TIsland* PolyOf = nullptr;
};

void BM_CornerTicks(benchmark::State& state)
{
    TTickCase c;
    double calc = 0, screen = 0, paper = 0, scan = 0, bisect = 0;
    size_t screenTicks = 0, paperTicks = 0, scanTicks = 0, bisectTicks = 0;
    int n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        c.Main->Calculate();
        auto t1 = std::chrono::steady_clock::now();
        c.Ticks.clear();
        for (TIntersection* x : c.X) {
            x->PrecalcedPranh = false;
            x->PrecalcPranh(false);
        }
        screenTicks = c.Ticks.size();
        auto t2 = std::chrono::steady_clock::now();
        c.Ticks.clear();
        for (TIntersection* x : c.X)
            x->PrecalcPranh(true);
        paperTicks = c.Ticks.size();
        auto t3 = std::chrono::steady_clock::now();
        c.Ticks.clear();
        scanTicks = c.Scan(false);
        auto t4 = std::chrono::steady_clock::now();
        c.Ticks.clear();
        bisectTicks = c.Bisect(false);
        auto t5 = std::chrono::steady_clock::now();
        bisect += Ms(t5 - t4);
        calc += Ms(t1 - t0);
        screen += Ms(t2 - t1);
        paper += Ms(t3 - t2);
        scan += Ms(t4 - t3);
        ++n;
    }
    state.counters["calculate_ms"] = calc / n;
    state.counters["ticks_ms"] = screen / n;
    state.counters["print_ticks_ms"] = paper / n;
    state.counters["scan_ms"] = scan / n;
    state.counters["scan_per_ticks"] = screen > 0 ? scan / screen : 0;
    state.counters["bisect_ms"] = bisect / n;
    state.counters["bisect_per_ticks"] = screen > 0 ? bisect / screen : 0;
    state.counters["bisect_ticks"] = static_cast<double>(bisectTicks);
    state.counters["ticks_over_calculate"] = calc > 0 ? screen / calc : 0;
    state.counters["ticks_over_calculate_limit"] = 0.25;
    state.counters["screen_ticks"] = static_cast<double>(screenTicks);
    state.counters["paper_ticks"] = static_cast<double>(paperTicks);
    state.counters["scan_ticks"] = static_cast<double>(scanTicks);
}

}  // namespace

BENCHMARK(BM_CornerTicks)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
