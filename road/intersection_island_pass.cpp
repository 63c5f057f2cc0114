// The island pass of an at-grade intersection: the teardrops of the sides
// it owns, then the triangular islands of their quarters.
#include "road/intersection_islands.h"
#include "road/plan_junctions.h"

namespace vialtro {

bool IslandMedianCase(const TQuarterArray<TIntersectionOptions>& Opts)
{
    return (Opts[2].LeftTurn && Opts[2].LeftWaitingLane && Opts[1].Active && Opts[3].Active) ||
           (Opts[3].LeftTurn && Opts[3].LeftWaitingLane && Opts[2].Active && Opts[4].Active);
}

// Index i is side - 1 throughout. A side's left-turn test looks at quarters 1 and 2 for side 1 and
// at 3 and 4 for side 2, a different pairing from the completeness test. The teardrops must run
// before the quarter loop, which reads the circles and tail points they leave in Out.
void CalculateIslands(TIntersection& Self, const TIntersection& First, const TIntersection& Second,
                      TTeardropOutputs& Out, const TQuarterArray<TIntersectionOptions>& Opts)
{
    // Ownership goes by address, so a copy of Self passed as First or Second would own nothing.
    const bool own[2] = {&Self == &First, &Self == &Second};
    const bool complete[2] = {Opts[1].Active && Opts[3].Active, Opts[2].Active && Opts[4].Active};
    const bool leftTurn[2] = {Opts[1].LeftTurn || Opts[2].LeftTurn, Opts[3].LeftTurn || Opts[4].LeftTurn};
    bool built[2] = {false, false};
    // Only the large teardrop call receives these two radii, so after small teardrops they are
    // still -1 and the quarter loop falls back to the ordinary exit circle.
    Out.R3 = Out.R2 = -1;
    if (IslandMedianCase(Opts)) {
        for (int side = 1; side <= 2; ++side) {
            const int i = side - 1;
            if (complete[i] && own[i] && leftTurn[i])
                built[i] = CalcLargeTeardrop(Self, side, side + 2, Out.CenterOut[i], Out.TailOut[i], Out.CenterIn[i],
                                             Out.TailIn[i], side == 1 ? Out.Center3 : Out.Center2, Out.ROut[i],
                                             Out.RIn[i], side == 1 ? Out.R3 : Out.R2, Out.MedianIn[i],
                                             Out.MedianOut[i], Opts);
        }
    } else {
        for (int side = 1; side <= 2; ++side) {
            TIslandOptions& so = Self.StagonaOptions[side - 1];
            // Left turns are not asked for here: an owned, complete side is reset even when no
            // teardrop is built for it.
            if (complete[side - 1] && own[side - 1] && so.Major) {
                so.Major = false;
                Self.DefaultStagonesOptions(side, false);
            }
    }
    for (int side = 1; side <= 2; ++side) {
        const int i = side - 1;
        if (complete[i] && own[i] && leftTurn[i])
            built[i] = CalcSmallTeardrop(Self, side, side + 2, Out.CenterOut[i], Out.TailOut[i], Out.CenterIn[i],
                                         Out.TailIn[i], Out.ROut[i], Out.RIn[i]);
    }
    }

    // The turning circle each quarter's triangular island keeps clear of:
    // the entry circle in quarters 1 and 4, the exit circle in 3 and 2.
    for (int q = 1; q <= 4; ++q) {
        const int i = q == 1 || q == 3 ? 0 : 1;
        const TIntersectionOptions& o = Opts[q];
        // A side without a finished teardrop is skipped because its centres and radii in Out may
        // not have been set.
        if (!o.RightTurn || !o.RightCorridor || !o.Active || !own[i] || !built[i])
            continue;
        if (q == 1 || q == 4) {
            CalcTriangularIsland(Self, q, Out.CenterIn[i], Out.TailIn[i], Out.RIn[i]);
            continue;
        }
        // With R3 = 30, quarter 3 takes Center3 and radius 30 but still the tail point TailOut[0];
        // with R3 = -1 it takes CenterOut[0] and ROut[0].
        const double r = q == 3 ? Out.R3 : Out.R2;
        if (r >= 0)
            CalcTriangularIsland(Self, q, q == 3 ? Out.Center3 : Out.Center2, Out.TailOut[i], r);
        else
            CalcTriangularIsland(Self, q, Out.CenterOut[i], Out.TailOut[i], Out.ROut[i]);
    }
}

void CalcMedianIslandFrom(TIntersection& x, const TTeardropOutputs& Out, const TQuarterArray<TIntersectionOptions>& Opts)
{
    // The argument order changes halfway: median points go entry before exit, centres and radii
    // exit before entry. Swapped arguments of the same type would still compile.
    CalcMedianIsland(x, Out.MedianIn[0], Out.MedianOut[0], Out.MedianIn[1], Out.MedianOut[1], Out.CenterOut[0],
                     Out.CenterIn[0], Out.CenterOut[1], Out.CenterIn[1], Out.ROut[0], Out.RIn[0], Out.ROut[1],
                     Out.RIn[1], Opts);
}

}  // namespace vialtro
