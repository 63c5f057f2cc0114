// The corner design of an at-grade crossing of two 2 km curved roads (the
// crossing points, line passes and corner solutions of the pavement, deck
// and hard-shoulder lines in all four quarters, then the mark points) and
// of an access on a ring of radius 25 (its line pass with the ring fitting
// and its corner solutions), beside the two roads' own calculation in the
// same run. The goal is a corner design at most 0.2 times the roads'
// calculation (the corners_over_calculate row); the fine fit's passes and
// the time per corner are reported too.
#include "core/road_options.h"
#include "document/manager.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"
#include "geometry/plane_geometry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Builds one plan holding both cases, the crossing and the ring access, and swaps the global model
// registry for its own as long as it lives. Plan is borrowed from Project, so it must not be used
// after Project is reset.
struct TSetup {
    // This initialiser runs before the constructor body, so it copies the registry before the body
    // empties it.
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    THoriz* Plan = nullptr;
    TRoad* Main = nullptr;
    TRoad* Sec = nullptr;
    TIntersection* Crossing = nullptr;
    TRoad* RingRoad = nullptr;
    TRoad* Branch = nullptr;
    TIntersection* Access = nullptr;

    TRoad* Curved(std::initializer_list<std::pair<double, double>> pts, double R, double A)
    {
        TRoad* road = Plan->NewRoad(true);
        for (auto [x, y] : pts) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        TRoadPI& pi = *road->iPI(1);
        pi.KorType = KorClassic;
        pi.DefaultElements();
        for (const int e : {0, 2}) {
            auto* t = static_cast<TKlothElement*>(pi.Element(e));
            t->R = R;
            t->A = A;
            KlothParams(R, t->A, t->L, t->e, 0);
        }
        static_cast<TCycleElement*>(pi.Element(1))->R = R;
        road->Calculate();
        return road;
    }

    TSetup()
    {
        // The registry has to be filled before TProject is created: the cast of Project->Horiz to
        // THoriz below relies on the plan model registered here.
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        Plan = static_cast<THoriz*>(Project->Horiz.get());
        // Two 2 km roads of 20 vertices with clothoid groups; the second
        // turned a right angle about the first one's middle.
        Main = Plan->NewRoad(true);
        test_road::BuildAccuracyRoad(*Main, 20261230, 20);
        Main->Calculate();
        Sec = Plan->NewRoad(true);
        test_road::BuildAccuracyRoad(*Sec, 20261231, 20);
        const TRealPoint mid = [&] {
            TRealPoint p;
            Main->ItemsofAxis(Main->EndXth() / 2, p);
            return p;
        }();
        // Offsets from (2000, 2000) are exchanged and laid off from mid: a vertex at (2100, 2000)
        // has dx 100 and dy 0 and lands at (mid.xi, mid.yi + 100). Exchanging the axes also
        // mirrors the road, so its left and right bends change places. The vertices move here,
        // hence the Calculate after the loop.
        for (int i = 0; i < Sec->PICount(); ++i) {
            TRoadPI& pi = *Sec->iPI(i);
            const double dx = pi.X - 2000, dy = pi.Y - 2000;
            pi.X = mid.xi + dy;
            pi.Y = mid.yi + dx;
        }
        Sec->Calculate();
        // The crossing of the two axes, from their points a metre apart.
        const auto samples = [](const TRoad& road) {
            // Points lie at 0, 1, 2 and so on up to the road's end; a last part shorter than a
            // metre is left out, so a road of 2000.4 m ends at 2000.
            std::vector<TRealPoint> pts;
            for (double u = 0; u <= road.EndXth(); u += 1) {
                TRealPoint p;
                road.ItemsofAxis(u, p);
                pts.push_back(p);
            }
            return pts;
        };
        const std::vector<TRealPoint> ma = samples(*Main), sa = samples(*Sec);
        // Undefined in xi means not found yet. The break below leaves the inner loop only; the
        // outer loop stops because its condition sees xi set. Two roads of 2 km need up to about 4
        // million segment tests, made once in the setup and never timed.
        TRealPoint cross{Undefined, Undefined};
        for (size_t u = 1; u < ma.size() && cross.xi == Undefined; ++u)
            for (size_t v = 1; v < sa.size(); ++v) {
                TRealPoint p;
                bool on1 = false, on2 = false;
                if (SegmentsIntersection(ma[u - 1], ma[u], sa[v - 1], sa[v], p, on1, on2) && on1 && on2) {
                    cross = p;
                    break;
                }
            }
        Crossing = Plan->NewInterSection(false);
        Crossing->MainRoadId = Main->RoadSetID;
        Crossing->SecondaryRoadId = Sec->RoadSetID;
        Crossing->MainXth = Main->KmPosOfPoint(cross);
        Crossing->SecXth = Sec->KmPosOfPoint(cross);
        Crossing->InterX = cross.xi;
        Crossing->InterY = cross.yi;
        if (std::getenv("VIALTRO_BENCH_VERBOSE"))
            std::fprintf(stderr, "crossing (%g, %g) at %g on the main road, %g on the secondary road\n", cross.xi,
                         cross.yi, Crossing->MainXth, Crossing->SecXth);
        // Options is used from index 1 to 4, one per quarter. QuarterType gets 0 to 3, so the four
        // quarters each run a different corner type.
        for (int q = 1; q <= 4; ++q) {
            TIntersectionOptions& o = Crossing->Options[q];
            o.QuarterType = q - 1;  // one arc, three arcs by angles, by offsets, tapers
            o.RightTurn = true;
            o.DeckWidthMain = o.DeckWidthSec = 0.5;
            o.ShoulderWidthMain = o.ShoulderWidthSec = 0.5;
        }

        // The circle is entered as two points, its centre (0, 5000) and then a point 25 m away at
        // (25, 5000), which gives the radius of 25.
        RingRoad = Plan->NewRoad(true);
        TRoadEditState s;
        RoadPreCreate(s, RoadCircle, 0);
        std::string status;
        RoadPreInsert(*RingRoad, s, 0, 5000, true, status);
        RoadPreInsert(*RingRoad, s, 25, 5000, true, status);
        RoadPreDone(*RingRoad, s, 0);
        RingRoad->Calculate();
        Branch = Plan->NewRoad(true);
        // The branch starts on the ring's lowest point, 5000 - 25 = 4975, and runs 275 m straight
        // away from the centre. The access point set below is the same (0, 4975).
        for (auto [x, y] : {std::pair{0.0, 4975.0}, std::pair{0.0, 4700.0}}) {
            TRoadPI* pi = Branch->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        Branch->Calculate();
        Access = Plan->NewInterSection(true);
        Access->MainRoadId = RingRoad->RoadSetID;
        Access->SecondaryRoadId = Branch->RoadSetID;
        Access->ConnectedRoad = true;
        Access->FlippedRoad2 = true;
        Access->MainXth = RingRoad->KmPosOfPoint(TRealPoint{0, 4975});
        Access->InterX = 0;
        Access->InterY = 4975;
    }
    ~TSetup()
    {
        // Reset by hand so that the project goes while the registry it was built with is still in
        // place; as a member it would otherwise be destroyed after the registry is restored.
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
};

TSetup& Setup()
{
    static TSetup setup;
    return setup;
}

// One corner design of the crossing; the number of corners solved.
int DesignCrossing(TIntersection& x)
{
    // recs and codes run in parallel: the same index gives a line's record and its code.
    TQuarterRec* recs[] = {&x.ROdo, &x.RKat, &x.RLea};
    const int codes[] = {51, 101, 245};
    // Each pass starts with all four quarters active, whatever the last pass left in the flags the
    // count below reads.
    for (int q = 1; q <= 4; ++q)
        x.Options[q].Active = true;
    x.MessageList.clear();
    if (!x.CalcRoadLineSect(51, x.ROdo))
        return 0;
    for (int l = 0; l < 3; ++l) {
        // The first line was already passed by the check above, so only the other two are
        // calculated here. All three lines are prepared before the first corner is solved.
        if (l > 0)
            x.CalcRoadLineSect(codes[l], *recs[l]);
        x.SetQuarterLineParams(codes[l], *recs[l]);
    }
    int corners = 0;
    for (int l = 0; l < 3; ++l) {
        x.SolveCorners(*recs[l], codes[l]);
        // Counted after each line, so a quarter that stays active through all three adds 3 and a
        // full crossing gives 12.
        for (int q = 1; q <= 4; ++q)
            corners += x.Options[q].Active ? 1 : 0;
    }
    x.CalculateMarkPoints();
    if (std::getenv("VIALTRO_BENCH_VERBOSE"))
        for (const auto& m : x.MessageList)
            std::fprintf(stderr, "%s\n", m.Text.c_str());
    return corners;
}

// Follows the same steps as DesignCrossing, with the access versions of the length and corner
// steps, and returns the corners solved.
int DesignAccess(TIntersection& x)
{
    TQuarterRec* recs[] = {&x.ROdo, &x.RKat, &x.RLea};
    const int codes[] = {51, 101, 245};
    for (int q = 1; q <= 4; ++q) {
        x.Options[q].Active = true;
        x.Options[q].RestoreEntered();
        for (TQuarterRec* r : recs)
            r->RValid[q] = true;
    }
    x.MessageList.clear();
    if (!x.CalcRoadLineSect(51, x.ROdo))
        return 0;
    for (int l = 0; l < 3; ++l) {
        if (l > 0)
            x.CalcRoadLineSect(codes[l], *recs[l]);
        x.AdjustQuarterLineLengths(codes[l], *recs[l]);
    }
    int corners = 0;
    for (int l = 0; l < 3; ++l) {
        x.SolveAccessCorners(*recs[l], codes[l]);
        // A corner needs its quarter active and its own line valid: a quarter valid on the first
        // two lines but not on the third adds 2.
        for (int q = 1; q <= 4; ++q)
            corners += x.Options[q].Active && recs[l]->RValid[q] ? 1 : 0;
    }
    x.CalculateMarkPoints();
    return corners;
}

void BM_CornerDesign(benchmark::State& state)
{
    // Taken before the loop, so building the plan on the first call is not timed.
    TSetup& s = Setup();
    double calculate = 0, corners = 0, access = 0;
    int64_t n = 0;
    int solved = 0, solvedAccess = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        s.Main->Calculate();
        s.Sec->Calculate();
        const auto t1 = std::chrono::steady_clock::now();
        solved = DesignCrossing(*s.Crossing);
        const auto t2 = std::chrono::steady_clock::now();
        solvedAccess = DesignAccess(*s.Access);
        const auto t3 = std::chrono::steady_clock::now();
        calculate += std::chrono::duration<double, std::milli>(t1 - t0).count();
        // Covers both designs, from t1 to t3, while access covers the second alone. With 3 ms for
        // the crossing and 1 ms for the access, corners grows by 4 and access by 1.
        corners += std::chrono::duration<double, std::milli>(t3 - t1).count();
        access += std::chrono::duration<double, std::milli>(t3 - t2).count();
        ++n;
    }
    if (n == 0)
        return;
    // The fine fit's passes of the crossing's pavement corners.
    TIntersection& x = *s.Crossing;
    int passes = 0, fits = 0;
    for (int q = 1; q <= 4; ++q) {
        // A copy, so that this extra run after the timed loop leaves the crossing's own record as
        // it was.
        TQuarterRec r = x.ROdo;
        const TIntersectionOptions o = x.QuarterLineOptions(q, 51, r);
        TRealPoint V = r.Cross[q], M, S;
        if (!x.CalcQuarterLengthPoints(q, 51, o, V, M, S))
            continue;
        const int p = x.RefineQuarterLengthPoints(q, 51, o, V, M, S);
        // Corners without a fine pass stay out of the average: passes of 3, 0, 5 and 4 give 12 / 3
        // = 4 per corner.
        if (p > 0) {
            passes += p;
            ++fits;
        }
    }
    state.counters["calculate_ms"] = calculate / n;
    state.counters["corners_ms"] = corners / n;
    state.counters["access_ms"] = access / n;
    // Both are totals over the same passes, so n cancels: 60 ms over 400 ms gives 0.15, within the
    // limit of 0.2.
    state.counters["corners_over_calculate"] = calculate > 0 ? corners / calculate : 0;
    state.counters["corners_over_calculate_limit"] = 0.2;
    state.counters["corners_solved"] = solved + solvedAccess;
    // The time per pass shared among the corners of the last pass: 4 ms and 16 corners give 0.25.
    state.counters["ms_per_corner"] = solved + solvedAccess > 0 ? corners / n / (solved + solvedAccess) : 0;
    state.counters["fit_passes_per_corner"] = fits > 0 ? static_cast<double>(passes) / fits : 0;
}
BENCHMARK(BM_CornerDesign)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
