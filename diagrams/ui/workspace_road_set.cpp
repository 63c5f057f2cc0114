/*
 * Maps a work window to a road set number by its dynamic type, trying the plan window first and
 * then the view behind Grx().
 */
#include "road/road.h"

#include "diagrams/ui/workspace_road_set.h"

#include "document/project_models.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"

namespace vialtro {

int32_t WorkspaceRoadSetId(TCommonForm* Workspace)
{
    if (auto* plan = dynamic_cast<TOrizForm*>(Workspace)) {
        const TRoad* road = plan->CurrentRoadOrSelect(false).Road;
        return road ? road->RoadSetID : -1;
    }
    if (Workspace)
        if (const auto* view = dynamic_cast<const TProjectView*>(Workspace->Grx()))
            return view->RoadSetId();
    return -1;
}

int32_t WorkspaceCurrentRoadSetId(TCommonForm* Workspace)
{
    if (auto* plan = dynamic_cast<TOrizForm*>(Workspace)) {
        const TRoad* road = plan->CurrentRoad();
        return road ? road->RoadSetID : -1;
    }
    // A plan window has returned above, so this call cannot reach CurrentRoadOrSelect.
    return WorkspaceRoadSetId(Workspace);
}

}  // namespace vialtro
