// The outline segments of an intersection's roads and their corner
// outlines, on crossings and a ring whose stations carry section results.
#include "junctions/island.h"
#include "road/dia_place.h"
#include "road/intersection_side_slopes.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/tests/corner_outline_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vialtro {
namespace {

using namespace test_junction;

TEST(CornerOutlinesExplore, Dump)
{
    for (TSlopeKind k : {TSlopeKind::Crossing90Fill, TSlopeKind::Crossing90OneCut, TSlopeKind::Ring3}) {
        TSlopePlan p(k);
        const bool ok = p.Calculate();
        p.FillSections();
        p.UpdateSlopes();
        std::string all = "ok " + std::to_string(ok) + "\n";
        for (TIntersection* x : p.X)
            all += DumpCornerOutlines(*x);
        std::ofstream("/tmp/segx/dump" + std::to_string(int(k)) + ".txt") << all;
    }
}

}  // namespace
}  // namespace vialtro
namespace vialtro { namespace {
TEST(CornerOutlinesExplore, Edges)
{
    using namespace test_junction;
    TSlopePlan p(TSlopeKind::Crossing90Fill);
    p.Calculate();
    TIntersection* x = p.X[0]; p.J.Main->CalcDiaplacesWidths();
    std::printf("calc %d main %g type %d\n", x->Calculated, x->MainXth, x->Options[1].QuarterType);
    for (const auto& d : p.J.Main->DiaPlaceList) {
        if (d->KiloPos < 980 || d->KiloPos > 1000) continue;
        TRealPoint P{d->X, d->Y}; TRealPoint E = d->GetEdgePoint(-101);
        double dist=-1; TRealPoint M;
        bool ok = x->CalcCornerMarkPoint(P, TRealPoint{P.xi + (E.xi-P.xi)*50, P.yi+(E.yi-P.yi)*50}, 2, 1, dist, M);
        std::printf("%g kat %g odo %g ang %g P %g %g E %g %g ok %d dist %g\n", d->KiloPos, d->KatPlatosLeft, d->OdoPlatosLeft, d->Azimuth(0,0), P.xi, P.yi, E.xi, E.yi, ok, dist);
    }
}
}}
