#pragma once
// TProjectUpdateHub: the road's way to the cross-view updates. Registered
// at start-up (RegisterUpdateHub) as the road services' update hub, with
// the road's ground-height step over the project's current terrain.
#include "road/road_services.h"

namespace vialtro {

class TProjectUpdateHub final : public TRoadUpdateHub {
public:
    bool UpdateProfileFromPlan(TProject* project, int32_t roadSetId, int32_t flags,
                               std::vector<std::string>& report) override;
    bool UpdateSectionsFromPlan(TProject* project, int32_t roadSetId, int32_t flags,
                                std::vector<std::string>& report) override;
};

// RoadServices().UpdateHub, RoadHooks().GroundHeight, the side lines
// rebuilt from the stations (RoadHooks().SideLineFromSec) and the reset of
// the slope ticks (RoadHooks().ResetPranh) set, and the section step of
// accesses (IntersectionSteps().UpdateHelperSecIfNeeded).
void RegisterUpdateHub();

}  // namespace vialtro
