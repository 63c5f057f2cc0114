#pragma once
// Two roads crossing at different levels: each road's profile receives
// mandatory points where the other road's axis and pavement edges pass, at
// the other road's grade height there (the edge points with the other
// road's cross slope of that side). The plan geometry is never changed.
#include "core/real_point.h"

#include <string>
#include <vector>

namespace vialtro {

class TCloneable;
class THoriz;
class TParLine;

// Whether the selection is exactly two roads, neither of them the diverging
// road of an interchange on the other.
bool ShowCreateTwoLevelCrossing(const THoriz& Plan, const std::vector<TCloneable*>& Selected);

// The mandatory points of the two selected roads at the crossings of their
// axes and of each axis with the other road's pavement edges, renewed by
// caption so that a second run replaces them; one undo block in each
// profile changed. The count written is told in a message box and
// returned; -1 when the command could not run (also told).
int CreateTwoLevelCrossing(THoriz& Plan, const std::vector<TCloneable*>& Selected);

// One crossing of a line of road 1 with a line of road 2: road 2's profile
// receives the point Road2MandName at road 1's height there and, with
// BothRoads, road 1's profile the point Road1MandName at road 2's height.
// Without a crossing only BothRoads uses (CrossX, CrossY); with several and
// a non-zero reference point the nearest crossing is taken. SecMandatory
// becomes road 2's point (station, height), (0, 0) when none. 0 nothing
// written, 1 one point, 2 both; a point whose height cannot be found is not
// written.
int NewMandAtRoadCross(THoriz& Plan, TParLine* Road1Par, TParLine* Road2Par, TRealPoint& SecMandatory,
                       const std::string& Road2MandName, const std::string& Road1MandName, bool BothRoads,
                       double CrossX, double CrossY);

}  // namespace vialtro
