#pragma once
// Checks and small repairs of hand-drawn or imported polygon sets: edges
// shorter than a tolerance dropped, tiny rings dropped and rings turned
// counter-clockwise, and sets whose boundary crosses itself flagged.
#include "parcels/kernel/poly_set.h"

#include <vector>

namespace vialtro::parcels {

// In every line, a vertex closer than Tolerance to the one before goes; in a
// ring, the first goes when the last lies within 2e-5 of it. Lines left
// empty are deleted.
void RemoveShortEdges(TPolySet& Set, double Tolerance);
void RemoveShortEdges(const std::vector<TPolySet*>& Sets, double Tolerance);

// With DropSmall a line of absolute area below MinArea is deleted; with
// MakeCounterClockwise one of area below -MinArea is reversed.
void NormalizeRings(TPolySet& Set, bool MakeCounterClockwise, bool DropSmall, double MinArea);
void NormalizeRings(const std::vector<TPolySet*>& Sets, bool MakeCounterClockwise, bool DropSmall, double MinArea);

// Sets IsSelfIntersecting of each set: an edge of a simple ring meets
// exactly three edges of its set (itself and its two neighbours); any other
// count flags the set. Edges are paired through a sweep over their boxes,
// so that only edges whose boxes overlap are intersected.
class TSelfIntersectingFilter {
public:
    void Find(const std::vector<TPolySet*>& Sets);
    void ProcessPolySet(TPolySet& ASet);
};

}  // namespace vialtro::parcels
