// THoriz: the tests of a road end lying on another road before it is
// turned into a junction.
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

bool THoriz::CanDetectDivergeAndMerge(const TRoad& Main, const TRoadPI& K) const
{
    const TRoad* road = K.Road();
    if (!Main.Calculated || !road || road == &Main || road->PICount() < 2)
        return false;
    const int k = road->IndexOfPI(&K);
    if (k != 0 && k != road->PICount() - 1)
        return false;
    const TRoadPI* P = road->iPI(k == 0 ? 1 : -2);
    if (!P || !std::isfinite(K.X) || !std::isfinite(K.Y))
        return false;
    double d = 0;
    const double s = Main.KmPosOfPoint(TRealPoint{K.X, K.Y}, d);
    if (s == Undefined || !std::isfinite(s) || !std::isfinite(d))
        return false;
    const TParLine* deck = Main.ParLineByID(d < 0 ? -101 : 101);
    const double w = deck ? deck->GetWidthAtXth(s) : Undefined;
    if (w == Undefined || !(std::fabs(w) > std::fabs(d)))
        return false;
    if (P->X == K.X && P->Y == K.Y)
        return false;
    const double leg = AngleOfVector(P->X - K.X, P->Y - K.Y);
    // A leg drawn at 30 degrees comes back from its coordinates a hair
    // below it.
    return LineAngleDifference(leg, Main.ItemsofAxis(s)) >= 30 - 1e-9;
}

bool THoriz::ShowDetectDivergeAndMergeItem(const TRoad& Road1, const TRoad& Road2) const
{
    auto ends = [this](const TRoad& main, const TRoad& other) {
        const TRoadPI* first = other.iPI(0);
        const TRoadPI* last = other.iPI(-1);
        return (first && CanDetectDivergeAndMerge(main, *first)) || (last && CanDetectDivergeAndMerge(main, *last));
    };
    return ends(Road1, Road2) || ends(Road2, Road1);
}

}  // namespace vialtro
