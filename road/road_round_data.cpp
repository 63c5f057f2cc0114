// The default ring dimensions of a roundabout's ring road.
#include "core/real_point.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

// Derives the ring's dimensions from a circular road's radius and side widths,
// RightTrafficDirection making the left side the inner one; for any other road it returns false
// and leaves GradeOptions untouched.
bool TRoad::DefaultRoundAboutData()
{
    TRealPoint c;
    if (PICount() < 1 || !IsCircularRoad(c))
        return false;
    const double a = std::hypot(iPI(0)->X - c.xi, iPI(0)->Y - c.yi) - 0.0004;
    const TRoadOptions& o = Options;
    const bool innerLeft = o.RightTrafficDirection;
    const double platosOuter = innerLeft ? o.PlatosRight : o.PlatosLeft;
    TGradeOptions& g = GradeOptions;
    // A radius a of 15 with an outer width of 4 gives 38.
    g.ICD = 2 * (a + platosOuter);
    g.Apron = innerLeft ? o.ErismaLeft : o.ErismaRight;
    g.InnMargin = innerLeft ? o.LeaLeft : o.LeaRight;
    g.RingWidth = o.PlatosLeft + o.PlatosRight - o.LeaLeft - o.LeaRight;
    g.Margin = innerLeft ? o.LeaRight : o.LeaLeft;
    g.Shoulder = innerLeft ? o.ErismaRight : o.ErismaLeft;
    return true;
}

}  // namespace vialtro
