// Every island of an at-grade intersection made with its defaults closes
// its outline, at every crossing angle an intersection takes.
#include "document/project.h"
#include "junctions/island.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/plan_test_project.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace vialtro {
namespace {

using test_plan::TPlanProject;

TRoad& Road(THoriz& plan, TRealPoint A, TRealPoint B)
{
    TRoad& road = *plan.NewRoad(true);
    for (TRealPoint p : {A, B}) {
        TRoadPI* pi = road.NewPI();
        pi->X = p.xi;
        pi->Y = p.yi;
    }
    road.Calculate();
    return road;
}

// The large teardrops' hatched tails, where the entry arc is missing,
// closed on a chord 181.9 mm long at 60 degrees: each island's elements
// meet end to start.
TEST(TeardropClosure, EveryIslandOfADefaultIntersectionClosesAtCrossingAnglesFrom45To135Degrees)
{
    const TRealPoint C{478360, 4205400};
    // Each crossing angle with the crossing road both ways.
    for (const double angle : {45.0, 52.5, 60.0, 67.5, 75.0, 82.5, 90.0, 97.5, 105.0, 112.5, 120.0, 127.5, 135.0,
                               225.0, 240.0, 270.0, 300.0, 315.0}) {
        SCOPED_TRACE(std::to_string(angle) + " degrees");
        TPlanProject pp;
        const double a = angle * std::numbers::pi / 180;
        TRoad& second = Road(pp.Plan(), {C.xi - 200, C.yi}, {C.xi + 200, C.yi});
        TRoad& third = Road(pp.Plan(), {C.xi - 200 * std::cos(a), C.yi - 200 * std::sin(a)},
                            {C.xi + 200 * std::cos(a), C.yi + 200 * std::sin(a)});
        ASSERT_TRUE(pp.Plan().CreateIntersection({&second, &third}, false, nullptr));
        const TIntersection* x = pp.Plan().iIntersection(0);
        ASSERT_NE(x, nullptr);
        int teardrops = 0, hatched = 0;
        for (const auto& island : x->IslandList) {
            if (island->Helper || island->Segments || island->Count() == 0)
                continue;
            teardrops += island->iType == 5 || island->iType == 6;
            hatched += (island->iType == 5 || island->iType == 6) && island->PatternAngle >= 0;
            EXPECT_LT(island->LargestGap(), 1e-6)
                << "island of kind " << int(island->iType) << (island->PatternAngle >= 0 ? ", hatched" : "");
        }
        EXPECT_GE(teardrops, 2) << "the intersection made no teardrops";
        EXPECT_GE(hatched, 1) << "the teardrops have no hatched tail";
    }
}

}  // namespace
}  // namespace vialtro
