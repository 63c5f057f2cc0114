// TIntersection: the handle points by which the user picks a quarter.
#include "geometry/plane_geometry.h"
#include "road/plan_junctions.h"
#include "road/road.h"

namespace vialtro {

void TIntersection::CalculateHandles()
{
    const TRoad* main = MainRoad();
    const TRoad* sec = SecRoad();
    if (!main || !sec || !main->Calculated || !sec->Calculated)
        return;
    const double s = FlippedRoad2 ? 1 : -1;
    // A handle past an end of the main road lies on a ring further round
    // it, on an open road on its end tangent prolonged.
    const bool ring = main->IsRoadClosed();
    const double length = main->EndXth();
    const auto onMain = [&](double x) {
        if (ring && length > 0)
            x = x < 0 ? x + length : x > length ? x - length : x;
        TRealPoint P;
        main->ExtItemsofAxis(x, P);
        return P;
    };
    const auto onSec = [&](double x) {
        double px = 0, py = 0;
        int koryfi = 0, element = 0;
        sec->ExtItemsofAxis(x, px, py, koryfi, element, 0);
        return TRealPoint{px, py};
    };
    P21 = onMain(MainXth - 5);
    P34 = onMain(MainXth + 5);
    P21T = onMain(MainXth - 3);
    P34T = onMain(MainXth + 3);
    P13 = onSec(SecXth - 5 * s);
    P42 = onSec(SecXth + 5 * s);
    P13T = onSec(SecXth - 3 * s);
    P42T = onSec(SecXth + 3 * s);
    if (TwinExists)
        return;
    // The point moved 2 m further along the direction from `from` to it.
    const auto further = [](TRealPoint from, TRealPoint p) {
        const double d = PointDistance(from, p);
        return d > 0 ? PointOnLineAtDist(1, d + 2, from, p) : p;
    };
    if (!Options[2].Active && !Options[4].Active) {
        P21 = further(P13, P21);
        P34 = further(P13, P34);
        P42 = MidPoint(P21, P34);
        P42T = MidPoint(P21T, P34T);
    }
    if (!Options[1].Active && !Options[3].Active) {
        P21 = further(P42, P21);
        P34 = further(P42, P34);
        P13 = MidPoint(P21, P34);
        P13T = MidPoint(P21T, P34T);
    }
}

}  // namespace vialtro
