#pragma once
// The walks of two segments over a terrain's edges taken in turn, one
// triangle of each at a time, for paths that are closed together (the two
// sides of a section line): each answers as GetEdgeListFromLine with the
// triangle T1 holding its start, its edges in its own walk's Items.
#include <cstdint>

namespace vialtro {

class TTerrain;
class TTerrainWalk;

struct TSegmentToWalk {
    double X1, Y1, X2, Y2;
    int32_t T1;  // the triangle holding the start, never -1
    TTerrainWalk& Walk;
};

struct TWalkedSegment {
    int32_t T2 = -1;
    bool Discontinuity = false;
    // The places of T1 and T2 in the walks' copy (TTerrainWalkNetwork) when
    // the walk read it, else -1.
    int32_t Place1 = -1, Place2 = -1;
};

// ETerrainStructureInvalid as GetEdgeListFromLine raises it, for either.
void WalkTwoSegments(const TTerrain& T, const TSegmentToWalk& A, const TSegmentToWalk& B, TWalkedSegment& AOut,
                     TWalkedSegment& BOut);

}  // namespace vialtro
