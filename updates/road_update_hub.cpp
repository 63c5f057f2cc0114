#include "updates/road_update_hub.h"

#include "document/project.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "updates/profile_plan_updates.h"
#include "updates/sections_from_plan.h"

namespace vialtro {

bool TProjectUpdateHub::UpdateProfileFromPlan(TProject* project, int32_t roadSetId, int32_t flags,
                                              std::vector<std::string>& report)
{
    return project && vialtro::UpdateProfileFromPlan(*project, roadSetId, static_cast<uint32_t>(flags), &report);
}

bool TProjectUpdateHub::UpdateSectionsFromPlan(TProject* project, int32_t roadSetId, int32_t flags,
                                               std::vector<std::string>& report)
{
    return project && vialtro::UpdateSectionsFromPlan(*project, roadSetId, flags, &report);
}

void RegisterUpdateHub()
{
    static TProjectUpdateHub hub;
    RoadServices().UpdateHub = &hub;
    RoadHooks().GroundHeight = [](TRoad& road, double x, double y, double& z) {
        const TProject* project = road.Project();
        auto* set = project ? dynamic_cast<TTerrainSet*>(project->TerrainSet.get()) : nullptr;
        TTerrain* terrain = set ? set->CurrentTerrain : nullptr;
        return terrain && terrain->GetZFromXY(x, y, z);
    };
}

}  // namespace vialtro
