/*
 * Answers the plan view's questions from the project's models at the moment of each call, keeping
 * nothing but the project pointer, so a changed plan shows in the next answer. Roads, drawing,
 * terrain and junctions are found by casting the project's members to their concrete types, and a
 * failed cast gives an empty or null answer. Parcels and print pages go through one process-wide
 * table of hooks, where an unset hook gives an empty list or infinity.
 */
#include "plan/plan_contents.h"

#include "document/project.h"
#include "graphics/drawing.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "terrain/terrain_set.h"

namespace vialtro {

TPlanContentsHooks& PlanContentsHooks()
{
    // Built on the first call, so code registering a hook during static initialisation finds it
    // ready. All projects share it, which is why most hooks take the project as an argument.
    static TPlanContentsHooks hooks;
    return hooks;
}

std::vector<TRoad*> TProjectPlanContents::Roads() const
{
    std::vector<TRoad*> roads;
    if (auto* plan = dynamic_cast<THoriz*>(FProject->Horiz.get())) {
        roads.reserve(static_cast<size_t>(plan->Count()));
        for (int i = 0; i < plan->Count(); ++i)
            roads.push_back(plan->Road(i));
        return roads;
    }
    // Reached when the plan is absent or is not a THoriz. Ids that yield no TRoad are skipped, so
    // the result can be shorter than the id list.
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

// The junctions of a list that the plan view can show (those that are
// drawable items).
template <class T>
std::vector<TGrxItem*> Drawable(const std::vector<std::unique_ptr<T>>& list)
{
    std::vector<TGrxItem*> items;
    // The list keeps ownership: a returned pointer dangles once its junction is removed.
    for (const auto& j : list)
        if (auto* item = dynamic_cast<TGrxItem*>(j.get()))
            items.push_back(item);
    return items;
}

}  // namespace

std::vector<TGrxItem*> TProjectPlanContents::Intersections() const
{
    auto* plan = dynamic_cast<THoriz*>(FProject->Horiz.get());
    return plan ? Drawable(plan->InterSectionList) : std::vector<TGrxItem*>{};
}

std::vector<TGrxItem*> TProjectPlanContents::Interchanges() const
{
    auto* plan = dynamic_cast<THoriz*>(FProject->Horiz.get());
    return plan ? Drawable(plan->InterChangeList) : std::vector<TGrxItem*>{};
}

std::vector<TGrxItem*> TProjectPlanContents::Merges() const
{
    auto* plan = dynamic_cast<THoriz*>(FProject->Horiz.get());
    return plan ? Drawable(plan->InterMergeList) : std::vector<TGrxItem*>{};
}

std::vector<TGrxItem*> TProjectPlanContents::ParcelItems(bool SelectableOnly, bool WithLabels) const
{
    // Tested before the call because invoking an empty std::function throws.
    const auto& hook = PlanContentsHooks().ParcelItems;
    return hook ? hook(*FProject, SelectableOnly, WithLabels) : std::vector<TGrxItem*>{};
}

std::vector<TGrxItem*> TProjectPlanContents::ParcelPrintItems() const
{
    const auto& hook = PlanContentsHooks().ParcelPrintItems;
    return hook ? hook(*FProject) : std::vector<TGrxItem*>{};
}

double TProjectPlanContents::SnapParcels(TGrx& View, double X, double Y, double& SX, double& SY, int& Code,
                                         TGrxItem*& Item) const
{
    const auto& hook = PlanContentsHooks().SnapParcels;
    // Infinity loses to every finite distance when the caller takes the nearest snap. Without a
    // hook the output arguments keep their old values.
    return hook ? hook(*FProject, View, X, Y, SX, SY, Code, Item) : std::numeric_limits<double>::infinity();
}

std::vector<TGrxItem*> TProjectPlanContents::PrintPages() const
{
    return PlanContentsHooks().PrintPages ? PlanContentsHooks().PrintPages(*FProject) : std::vector<TGrxItem*>{};
}

TRoad* TProjectPlanContents::JunctionMainRoad(const TGrxItem& junction) const
{
    if (auto* j = dynamic_cast<const TIntersection*>(&junction))
        return j->MainRoad();
    if (auto* j = dynamic_cast<const TInterchange*>(&junction))
        return j->MainRoad();
    if (auto* j = dynamic_cast<const TInterMerge*>(&junction))
        return j->MainRoad();
    return nullptr;
}

TRoad* TProjectPlanContents::JunctionSecRoad(const TGrxItem& junction) const
{
    auto* j = dynamic_cast<const TIntersection*>(&junction);
    return j ? j->SecRoad() : nullptr;
}

void TProjectPlanContents::SetJunctionDrawCount(TGrxItem& junction, int32_t count)
{
    // Other junction kinds are left untouched.
    if (auto* x = dynamic_cast<TIntersection*>(&junction))
        x->DrawCount = count;
}

TRoad* TProjectPlanContents::WideningCreatorMainRoad(const TDiaplat& widening) const
{
    // A null CreatedBy casts to null, as does a creator that is no drawable item, so both give no
    // road.
    const auto* creator = dynamic_cast<const TGrxItem*>(widening.CreatedBy);
    return creator ? JunctionMainRoad(*creator) : nullptr;
}

bool TProjectPlanContents::HasSectionSet(int32_t roadSetId) const
{
    return FProject->SecByRoadSetId(roadSetId, false) != nullptr;
}

}  // namespace vialtro
