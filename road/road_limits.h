#pragma once
// The limits of a road in the plan: its vertices with the limits of their
// own and, on a calculated road, the centres of its vertex tables and of
// its arcs.
#include "road/road.h"

namespace vialtro {

// The road's limits made again from its vertices; only the vertices From to
// To make their own limits again (the others are where they were, with
// their groups, since their limits were last made), and any vertex whose
// limits were invalidated.
void ReCalcRoadLimits(TRoad& Road, int From, int To);

}  // namespace vialtro
