// What a road asks of the connected intersections of its plan: the
// intersection zone of its side lines, the corner islands that bend its
// slope starts there, the quarters and corner stations that bound a road
// between roundabouts, and the recalculation of its plan's junctions.
#include "road/intersection_road_services.h"

#include "geometry/plane_geometry.h"
#include "junctions/island.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"

#include <cmath>

namespace vialtro {

namespace {

const THoriz* PlanOf(const TRoad& road) { return dynamic_cast<const THoriz*>(road.Owner); }

// The chainage on road of quarter q's deck-level corner on the
// intersection's secondary road; Undefined when the road does not pass it.
double CornerXth(const TRoad& road, const TIntersection& x, int q)
{
    const TRealPoint p = x.RKat.Sec[q];
    if (p.xi == Undefined || p.yi == Undefined || !std::isfinite(p.xi) || !std::isfinite(p.yi))
        return Undefined;
    const double k = road.KmPosOfPoint(p);
    return std::isfinite(k) ? k : Undefined;
}

}  // namespace

bool IntersectionZoneLimit(const TRoad& road, int parId, bool& OnStart, double& Xlimit)
{
    OnStart = false;
    const THoriz* plan = PlanOf(road);
    if (!plan)
        return false;
    const TIntersection* x = plan->GetIntersectionWithHelpRoad_Connected(&road);
    if (!x) {
        TIntersection *first = nullptr, *last = nullptr;
        const int n = plan->GetIntersectionsWithSecRoad_Connected(&road, first, last);
        if (n == 2) {
            // Between two roundabouts all of the road is in the zone.
            OnStart = true;
            Xlimit = Undefined;
            return true;
        }
        if (n == 1)
            x = first;
    }
    if (!x)
        return false;
    x->HalfSecond(OnStart);
    const int q = x->QuarterFromSecSideSign(parId < 0 ? -1 : 1, OnStart ? 1 : -1);
    const double k = CornerXth(road, *x, q);
    if (k == Undefined)
        return false;
    Xlimit = OnStart ? k + 5 : k - 5;
    return true;
}

bool CornerIslandCrossings(const TRoad& road, int s, double mid, double L, double& deck, bool& hasPavement,
                           double& pavement)
{
    hasPavement = false;
    deck = pavement = 0;
    const THoriz* plan = PlanOf(road);
    const TIntersection* x = plan ? plan->GetIntersectionWithHelpRoad_Connected(&road) : nullptr;
    if (!x)
        return false;
    bool onStart = false;
    x->HalfSecond(onStart);
    const int q = x->QuarterFromSecSideSign(s < 0 ? -1 : 1, onStart ? 1 : -1);
    const double k = CornerXth(road, *x, q);
    if (k == Undefined || (onStart ? !(mid < k) : !(mid > k)))
        return false;
    const TIsland* island = x->GetIsland(102, q + 16);
    if (!island)
        return false;
    TRealPoint P{};
    const double azimuth = road.ItemsofAxis(mid, P);
    if (azimuth == Undefined || !std::isfinite(azimuth))
        return false;
    const TRealPoint P2 = PolarPoint(P, L, azimuth - (s < 0 ? -1 : 1) * 90);
    TRealPoint t{};
    double length = 0;
    if (!island->GetLineSect(P, P2, 30, t, length))
        return false;
    deck = PointDistance(P, t);
    if (const TIsland* island2 = x->GetIsland(52, q + 16)) {
        TRealPoint t2{};
        if (island2->GetLineSect(P, P2, 30, t2, length)) {
            hasPavement = true;
            pavement = PointDistance(P, t2);
        }
    }
    return true;
}

double IntersectionSecXth(const TIntersection& x, int Quarter)
{
    const TRoad* sec = x.SecRoad();
    return sec ? CornerXth(*sec, x, Quarter) : Undefined;
}

void RegisterIntersectionRoadServices(TRoadServices& services)
{
    services.IntersectionZoneLimit = IntersectionZoneLimit;
    services.CornerIslandCrossings = CornerIslandCrossings;
    services.IntersectionQ1Q2 = [](const TIntersection& x, int& Q1, int& Q2, bool& OnStart) {
        x.GetQ1Q2(Q1, Q2, OnStart);
        return true;
    };
    services.IntersectionSecXth = IntersectionSecXth;
    services.FinalizeInterchanges = [](TRoad& road) {
        if (auto* plan = dynamic_cast<THoriz*>(road.Owner))
            plan->FinalizeInterchanges();
    };
}

}  // namespace vialtro
