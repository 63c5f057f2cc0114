#pragma once
// The roads a rebuild of the plan's marked intersections widens, for a
// command that designs them again once the rebuild is done
// (THoriz::RebuildJunctionsThenDesign).
#include <vector>

namespace vialtro {

class THoriz;
class TRoad;

// The main and secondary roads of every intersection of the plan marked for
// its rebuild (an access and the accesses it overlaps, an intersection and
// its twin), in the plan's order; a road may come more than once.
std::vector<TRoad*> RoadsOfMarkedIntersections(const THoriz& Plan);

}  // namespace vialtro
