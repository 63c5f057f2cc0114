#pragma once
// What a road's lines and stations ask of the plan container that holds
// the road (its owner): the other roads with their stations, the main
// station of a dependent station, and the junctions that cut the road's
// lines. The plan container implements it; tests use a stand-in.
#include <vector>

namespace vialtro {

class TDiaPlace;
class TRoad;

class TRoadPlanLinks {
public:
    virtual ~TRoadPlanLinks() = default;
    // Every road of the plan.
    virtual std::vector<TRoad*> PlanRoads() const = 0;
    // Whether the main station of a dependent station still exists.
    virtual bool MainDiaplaceExists(const TDiaPlace& station) const = 0;
    // Marks the interchanges and intersections on the road to cut the
    // parallel lines of their roads when the plan finalises its junctions.
    virtual void MarkJunctionsToCutParLines(TRoad& road) = 0;
};

}  // namespace vialtro
