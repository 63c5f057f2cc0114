#pragma once
// Intersections with their islands, shared by the tests and the benchmark:
// the right-angle crossing of the intersection fixture with a left and a
// right turn with corridor in every quarter, the same on a secondary road
// that crosses at 60 degrees and bends beyond the crossing (teardrop radii
// 8 m in, 20 m out), the right-angle crossing on a main road with a median
// and a left-turn waiting lane in quarter 2 (large teardrops), and the text of
// every island an intersection holds.
#include "junctions/island.h"
#include "road/tests/intersection_fixture.h"

#include <memory>
#include <string>

namespace vialtro::test_junction {

enum class TIslandKind { Crossing90, Curved60, Median };

class TIslandPlan {
public:
    explicit TIslandPlan(TIslandKind kind);
    // The design calculation of the intersection; its result.
    bool Calculate();
    TJunctionPlan J{TKind::Crossing};
    TIntersection* X = nullptr;
};

// Two T-junctions 10 m apart on the main road of the intersection fixture:
// the fixture's secondary road leaving it to the left at station 1000 (X,
// quarters 1 and 3) and a second one leaving it to the right at 1010 (Y,
// quarters 2 and 4), both asking for islands.
class TTwinPlan {
public:
    TTwinPlan();
    // The calculation of X with Y marked for recalculation: the pair's.
    bool Calculate();
    TJunctionPlan J{TKind::TJunction};
    TRoad* Sec2 = nullptr;
    TIntersection* X = nullptr;
    TIntersection* Y = nullptr;
};

// Turns on the left turn, the right turn and the right-turn corridor of
// every quarter.
void AskForIslands(TIntersection& x);

// The two ends of an outline element in running order, and the arc when
// it is one.
struct TEnds {
    TRealPoint First, Last;
    const TIslandArc* Arc = nullptr;
};
TEnds Ends(const TIslandElement* e);
// The first fault of a closed outline: consecutive elements (the last
// before the first) that neither meet within 1e-6 m nor are joined by a
// straight piece touching the arcs it joins (a closing point is reached
// along the arc before it), or a value that is no number; empty
// when there is none.
std::string OutlineFault(const TIsland& island);

// Every island of the intersection: its kind, line id, flags and hatch
// angle, then each element with its points, centre, radius, angles and
// direction, numbers to 0.001; then the messages.
std::string DumpIslands(const TIntersection& x);

}  // namespace vialtro::test_junction
