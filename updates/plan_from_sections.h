#pragma once
// The sections-to-plan update: what the computed cross sections of a road
// set found, carried back into the plan road's stations: the user widths of
// the pavement and deck edges, the ditch points and the slope start and
// end, each station's slope type and ditch kind, then the road's lines that
// follow the sections rebuilt. The road takes the set's build stamp.
#include <cstdint>
#include <vector>

namespace vialtro {

class TCloneable;
class TProject;
struct TFromSecUpdateRec;

// Option bits of UpdatePlanFromSections.
inline constexpr int32_t spEdges = 0x100;
inline constexpr int32_t spWalls = 0x200;
inline constexpr int32_t spSelective = 0x800;
inline constexpr int32_t spBenches = 0x2000;

// The last choice of the point that plan lines follow, for the whole run of
// the program; its xMode is -1 until it was first chosen.
TFromSecUpdateRec& LastFromSecUpdate();

// True when the update ran; false on a refusal or a No. Updated: the
// computed sections that gave their values to a station; Total: the road's
// stations (both the stations without spEdges).
bool UpdatePlanFromSections(TProject& Project, int32_t RoadSetId, int32_t Options, int32_t& Updated,
                            int32_t& Total);

// What the update changes in the plan, for a step that records it: the
// road set's road and the junctions whose outlines follow its lines; empty
// without the road.
std::vector<TCloneable*> PlanObjectsFromSections(TProject& Project, int32_t RoadSetId);

// A station's slope type from the heights of the slope start (B) and end
// (E) on each side, a side missing when its flag says so: 1 or 3 by the left
// side (1 fill, 3 cut; 1 without it), plus 1 when the right side falls from
// its start to its end.
int32_t SlopeType(bool LeftFound, double yBL, double yEL, bool RightFound, double yBR, double yER);

}  // namespace vialtro
