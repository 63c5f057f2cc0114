#pragma once
// TDesignIntersection: the intersection that the plan makes, with its design
// calculation. The steps that belong to the corner, island and access code
// come through IntersectionSteps() (road/intersection_steps.h).
#include "road/plan_junctions.h"

namespace vialtro {

class TDesignIntersection : public TIntersection {
public:
    using TIntersection::TIntersection;

    // The plan's recalculation: Calculate(First) with the retry on
    // exchanged roads allowed when First.
    void Calculate(bool First) override { CalculateIntersection(First); }
    // The parallel lines of its roads interrupted at the corners
    // (road/intersection_cuts.h).
    void CutParlines(int Mode) override;
    // The width diagrams through the diagrams' code (IntersectionSteps()):
    // for an at-grade intersection the main road's then the secondary
    // road's, for an access the secondary road's then the helper roads'.
    void SyncWidthDiagrams() override;
    void SyncIntersectionDiagramsMain() override;
    void SyncIntersectionDiagramsSec() override;
    void SyncWidthDiagramsHelpers() override;

    // The whole calculation: the crossing, the quarters that get a corner,
    // the widenings of both roads (a trial pass, then the final one), the
    // corners on the four road lines, the islands and the corner curves,
    // the parallel lines of both roads, and for an access its fixed-middle
    // axes and helper roads; the messages of each step. True when it
    // succeeded. AllowFlip allows one retry with the roads exchanged when no
    // corner can be built on one side of the crossing.
    //
    // On failure (a road missing or not calculated, axes that do not
    // cross, no corner before or after the crossing, no quarter left, new
    // widenings overlapping older ones) the intersection's widenings are
    // removed from both roads and the failure message ends the list. A
    // corner line or curve that does not work out leaves it uncalculated
    // without the failure path.
    bool CalculateIntersection(bool AllowFlip);

private:
    // The failure path: uncalculated, own widenings removed, limits again,
    // the failure message.
    void Failed();
};

}  // namespace vialtro
