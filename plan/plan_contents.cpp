#include "plan/plan_contents.h"

#include "document/project.h"
#include "graphics/drawing.h"
#include "road/diaplat.h"
#include "road/road.h"
#include "terrain/terrain_set.h"

namespace vialtro {

TPlanContentsHooks& PlanContentsHooks()
{
    static TPlanContentsHooks hooks;
    return hooks;
}

std::vector<TRoad*> TProjectPlanContents::Roads() const
{
    std::vector<TRoad*> roads;
    if (!FProject->Horiz)
        return roads;
    for (int32_t id : FProject->Horiz->RoadSetIds())
        if (auto* road = dynamic_cast<TRoad*>(FProject->Horiz->RoadByRoadSetId(id)))
            roads.push_back(road);
    return roads;
}

TDrawing* TProjectPlanContents::Drawing() const { return dynamic_cast<TDrawing*>(FProject->PlanDrawing.get()); }

TTerrainSet* TProjectPlanContents::TerrainSet() const
{
    return dynamic_cast<TTerrainSet*>(FProject->TerrainSet.get());
}

namespace {
std::vector<TGrxItem*> Listed(const std::function<std::vector<TGrxItem*>(TProject&)>& hook, TProject& project)
{
    return hook ? hook(project) : std::vector<TGrxItem*>{};
}
}  // namespace

std::vector<TGrxItem*> TProjectPlanContents::Intersections() const
{
    return Listed(PlanContentsHooks().Intersections, *FProject);
}

std::vector<TGrxItem*> TProjectPlanContents::Interchanges() const
{
    return Listed(PlanContentsHooks().Interchanges, *FProject);
}

std::vector<TGrxItem*> TProjectPlanContents::Merges() const { return Listed(PlanContentsHooks().Merges, *FProject); }

std::vector<TGrxItem*> TProjectPlanContents::PrintPages() const
{
    return Listed(PlanContentsHooks().PrintPages, *FProject);
}

TRoad* TProjectPlanContents::JunctionMainRoad(const TGrxItem& junction) const
{
    return PlanContentsHooks().JunctionMainRoad ? PlanContentsHooks().JunctionMainRoad(junction) : nullptr;
}

TRoad* TProjectPlanContents::JunctionSecRoad(const TGrxItem& junction) const
{
    return PlanContentsHooks().JunctionSecRoad ? PlanContentsHooks().JunctionSecRoad(junction) : nullptr;
}

void TProjectPlanContents::SetJunctionDrawCount(TGrxItem& junction, int32_t count)
{
    if (PlanContentsHooks().SetJunctionDrawCount)
        PlanContentsHooks().SetJunctionDrawCount(junction, count);
}

TRoad* TProjectPlanContents::WideningCreatorMainRoad(const TDiaplat& widening) const
{
    const auto* creator = dynamic_cast<const TGrxItem*>(widening.CreatedBy);
    return creator ? JunctionMainRoad(*creator) : nullptr;
}

bool TProjectPlanContents::HasSectionSet(int32_t roadSetId) const
{
    return FProject->SecByRoadSetId(roadSetId, false) != nullptr;
}

}  // namespace vialtro
