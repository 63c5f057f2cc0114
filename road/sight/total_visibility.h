#pragma once
// The total available sight distance of a road side, the lower envelope of
// the plan and the profile diagram, and the share of the road where it
// reaches the needed stopping sight distance times a factor. In these
// diagrams an invalid node or a value above 49999 is unlimited sight.
#include "road/sight/intersections.h"

namespace vialtro::sight {

class TTotalVisibilityFinder {
public:
    TTotalVisibilityFinder() : fIntersections(128) {}
    // Fills fUpperCurve with the lower envelope of fCurveA and fCurveB:
    // unlimited (invalid, -98765) only where both are. An empty input gives
    // the other curve. The argument has no effect.
    void FindLowerCurve(double ratio = 0);

    TMyIntersectionList fIntersections;
    const TCurve* fCurveA = nullptr;
    const TCurve* fCurveB = nullptr;
    TCurve* fUpperCurve = nullptr;
};

class TAvailToNeededFiner {
public:
    TAvailToNeededFiner() : fIntersections(64) {}
    // Sets fRatio: 1 less the share of the needed curve's length where the
    // total available distance is below the needed one times
    // fNeededMultiplier. An empty curve or a needed curve of no length
    // gives 0 and a log line.
    void FindRatio();

    TMyIntersectionList fIntersections;
    const TCurve* fTtlAvailVisLength = nullptr;
    const TCurve* fNeededVisLength = nullptr;
    double fRatio = 0;
    double fNeededMultiplier = 1.3;
};

}  // namespace vialtro::sight
