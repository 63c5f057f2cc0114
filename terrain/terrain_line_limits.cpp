// The plan limits of a terrain line.
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"

#include <algorithm>

namespace vialtro {

void TTerrainLine::ExpandLimits(TTerrain& T, double X, double Y)
{
    // The creation values are inverted, so the first point sets all four: a lone (5, 7) gives
    // minimum and maximum 5 in X, 7 in Y.
    FminX = std::min(FminX, X);
    FminY = std::min(FminY, Y);
    FmaxX = std::max(FmaxX, X);
    FmaxY = std::max(FmaxY, Y);
    T.Change();
}

void TTerrainLine::ReCalcLimits(const TTerrain& T)
{
    for (int32_t p : POBPointList) {
        // Split markers fail this test and add nothing to the limits.
        if (p < 0 || p >= T.PointCount())
            continue;
        const TTerrainPoint& q = T.PointList[static_cast<size_t>(p)];
        FminX = std::min(FminX, q.FX);
        FminY = std::min(FminY, q.FY);
        FmaxX = std::max(FmaxX, q.FX);
        FmaxY = std::max(FmaxY, q.FY);
    }
    FLimitsInvalidated = false;
}

}  // namespace vialtro
