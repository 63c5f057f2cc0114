#pragma once
// What the drawing of an intersection reads of the plan view and of its
// roads' print options: the junction switches, how each road is shown, the
// colours of the road lines and the print option of a road line.
#include "road/road_services.h"

#include <cstdint>

namespace vialtro {

class TGenericOutput;
class TIntersection;
class TRoad;
struct TLinesPrintOption;

// The switches of the plan view showing the intersection's main road (its
// secondary road without one).
TJunctionViewFlags IntersectionViewFlags(const TIntersection& x);

// How the plan view shows a road; nothing of a missing road.
struct TRoadShows {
    bool Visible = false;
    bool Filled = false;
    bool Deck = false;
    bool Slopes = false;
};
TRoadShows RoadShowsOf(const TRoad* road);

// The engine colour of a packed 0xRRGGBB colour, with that alpha.
void SetPackedRGB(int64_t c, float alpha);

// The print option of the road's line ParId (or of the other side's when
// the road lacks that one); nothing when there is neither.
const TLinesPrintOption* RoadLinePrintOption(const TRoad* road, int ParId, bool OnCut);
// The option's layer (with the road's suffix) and pen to the driver.
void UseLinePrintOption(TGenericOutput& out, const TRoad& road, const TLinesPrintOption& o);

}  // namespace vialtro
