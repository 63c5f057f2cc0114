#pragma once
// Puts the sight-distance kernel at the roads' service: their curves are
// sight::TCurve (read and written in the same stored layout), the total
// sight distance and the ratio of available to needed distance, the safety
// table and the finders of the needed free space and of the available sight
// distance on the plan and on the profile.
namespace vialtro {
class TRoad;
class TRoadSightCurve;
}  // namespace vialtro

namespace vialtro::sight {

void RegisterSightServices();

// What the road's sight commands run: the needed free space (its diagrams
// in the road set's), the available sight distance on the plan and on the
// profile (over the grade line of the road set's profile diagram). Each
// computes the road's safety table first; an error leaves the curves the
// road handed in partly filled, which the road then drops.
void FindRoadNeededFreeSpace(TRoad& road, TRoadSightCurve& Left, TRoadSightCurve& Right);
void FindRoadPlanVisibility(TRoad& road, TRoadSightCurve& Left, TRoadSightCurve& Right);
void FindRoadProfileVisibility(TRoad& road, TRoadSightCurve& Left, TRoadSightCurve& Right);

}  // namespace vialtro::sight
