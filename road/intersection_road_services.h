#pragma once
// The road services that the connected intersections of a road's plan
// answer (see TRoadServices): registered with the plan network.
namespace vialtro {

class TIntersection;
class TRoad;
struct TRoadServices;

// The intersection zone of the road's side line parId: the connected
// intersection whose in-road or out-road the road is (else the only one
// whose secondary road it is) gives OnStart (it lies at the road's start)
// and Xlimit, 5 m past the chainage on the road of its deck-level corner
// of that side; two intersections on the road as secondary road give
// OnStart and Xlimit -98765 (the whole road). False without one, or when
// the corner does not lie on the road.
bool IntersectionZoneLimit(const TRoad& road, int parId, bool& OnStart, double& Xlimit);
// The corner islands of the connected intersection whose in-road or
// out-road the road is, on the side of sign s, at chainage mid inside its
// zone: the distances from the axis point at mid to where the segment of
// length L square to the axis on that side crosses the deck-edge island
// (and, when hasPavement, the pavement-edge island). False outside the
// zone, without such an intersection or without a deck-edge crossing.
bool CornerIslandCrossings(const TRoad& road, int s, double mid, double L, double& deck, bool& hasPavement,
                           double& pavement);
// The chainage on the secondary road of the intersection's deck-level
// corner of a quarter (1 to 4); -98765 without the road or off it.
double IntersectionSecXth(const TIntersection& x, int Quarter);

// Fills the intersection services of the road and the recalculation of
// its plan's marked junctions.
void RegisterIntersectionRoadServices(TRoadServices& services);

}  // namespace vialtro
