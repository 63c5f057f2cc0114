#include "updates/road_update_hub.h"

#include "document/project.h"
#include "document/undo.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/intersection_steps.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "profile/model/lse.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "updates/helper_sections.h"
#include "updates/intersection_profiles.h"
#include "updates/plan_from_sections.h"
#include "updates/profile_section_updates.h"
#include "updates/profile_plan_updates.h"
#include "updates/sections_from_plan.h"
#include "updates/update_messages.h"

#include <cstdlib>

namespace vialtro {

namespace {

// A road's design pass inside a step of the plan's history (an edit of the
// plan, a junction deleted) is part of that step, whose record of the road
// holds its profile and sections: the step is what shows the change, and
// its Undo is back at the file. Only a pass outside a step marks the
// project. Whatever no step gives back Close still finds, comparing what
// Save would write with the file.
template <class TUpdate>
bool InPlanStep(TProject& Project, const TUpdate& Update)
{
    const bool marked = Project.ForceSave;
    const bool ok = Update();
    if (Project.OrizUndo && Project.OrizUndo->StartedBlock())
        Project.ForceSave = marked;
    return ok;
}

}  // namespace

bool TProjectUpdateHub::UpdateProfileFromPlan(TProject* project, int32_t roadSetId, int32_t flags,
                                              std::vector<std::string>& report)
{
    return project && InPlanStep(*project, [&] {
               return vialtro::UpdateProfileFromPlan(*project, roadSetId, static_cast<uint32_t>(flags), &report);
           });
}

bool TProjectUpdateHub::UpdateSectionsFromPlan(TProject* project, int32_t roadSetId, int32_t flags,
                                               std::vector<std::string>& report)
{
    return project &&
           InPlanStep(*project, [&] { return vialtro::UpdateSectionsFromPlan(*project, roadSetId, flags, &report); });
}

void RegisterUpdateHub()
{
    static TProjectUpdateHub hub;
    RoadServices().UpdateHub = &hub;
    RoadServices().TerrainZAtXY = [](TProject& project, double x, double y, double& z) {
        auto* set = dynamic_cast<TTerrainSet*>(project.TerrainSet.get());
        TTerrain* terrain = set ? set->CurrentTerrain : nullptr;
        return terrain && terrain->GetZFromXY(x, y, z);
    };
    RoadServices().AddTerrainPoints = [](TProject& project, const std::vector<TRoadGroundPoint>& points) {
        auto* set = dynamic_cast<TTerrainSet*>(project.TerrainSet.get());
        TTerrain* terrain = set ? set->CurrentTerrain : nullptr;
        if (!terrain)
            return false;
        for (const TRoadGroundPoint& g : points) {
            TTerrainPoint& p = terrain->NewPoint();
            p.FX = g.X;
            p.FY = g.Y;
            p.FZ = g.Z;
            p.FName = g.Name;
        }
        if (!points.empty())
            project.Change();
        return true;
    };
    RoadHooks().GroundHeight = [](TRoad& road, double x, double y, double& z) {
        TProject* project = road.Project();
        return project && RoadServices().TerrainZAtXY(*project, x, y, z);
    };
    RoadServices().PlanFromSections = [](TProject& project, int32_t roadSetId, int32_t options, int32_t& updated,
                                         int32_t& total) {
        return UpdatePlanFromSections(project, roadSetId, options, updated, total);
    };
    // The readiness checks count the sections not yet computed.
    RoadServices().UncalculatedSections = [](const TSectionSetModel& model) {
        const auto* set = dynamic_cast<const TSec*>(&model);
        if (!set)
            return 0;
        int count = 0;
        for (const TIndexItem* entry : set->SecIndex)
            if (!entry->Diatomh || !entry->Diatomh->CalcOk)
                ++count;
        return count;
    };
    // The mass-haul curve offers to compute the sections it would read
    // without areas: those of the road set's ordinary set not computed;
    // the user is told which stay so and why.
    TLse::ComputeMassHaulSections = [](const TLse& lse) {
        TProject* project = lse.Project();
        auto* set = project ? dynamic_cast<TSecProjectModel*>(project->SecByRoadSetId(lse.RoadSetId(), false)) : nullptr;
        if (!set)
            return std::string();
        std::vector<TDiatomh*> sections;
        for (const TIndexItem* entry : set->SecIndex)
            if (entry->Diatomh && !entry->Diatomh->CalcOk && entry->KmAA > UnsetKmAA / 2)
                sections.push_back(entry->Diatomh.get());
        return ComputeSectionsForUser(*set, sections);
    };
    // The side lines the stations' section values give.
    RoadHooks().SideLineFromSec = [](TRoad& road, int id) {
        switch (std::abs(id)) {
        case 52: road.CalcUserOdostromaFromSec(id); break;
        case 102: road.CalcUserKatastromaFromSec(id); break;
        case 141:
        case 142:
        case 143: road.CalcTafroFromSec(id); break;
        case 111: road.CalcBegPranesFromSec(id); break;
        case 121: road.CalcKatalipsiFromSec(id); break;
        default: break;
        }
    };
    RoadHooks().ResetPranh = [](TRoad& road) { road.ResetPranh(); };
    // The slope ticks of intersections join the road's own.
    RoadHooks().AddPranTick = [](TRoad& road, bool Left, bool Printing, TRealPoint a, TRealPoint b, int Code) {
        road.AddPranTick(Left, Printing, a.xi, a.yi, b.xi, b.yi, Code);
    };
    // An access's helper roads: their sections marked as built from the
    // road when they agree with its stations.
    IntersectionSteps().UpdateHelperSecIfNeeded = [](TIntersection& x, bool In) {
        if (TProject* project = x.Project())
            UpdateHelperSecIfNeeded(*project, In ? x.InRoadId : x.OutRoadId);
    };
    // The widths of sections that cross a corner of an intersection on
    // their road obliquely: measured along the section line to the corner.
    // The main road's widths follow only at-grade intersections, as its
    // width diagrams do.
    const auto oblique = [](const TDiaPlace& place, int32_t lineId, double& width, bool onMain) {
        const TRoad* road = place.Road();
        const auto* plan = road ? dynamic_cast<const THoriz*>(road->Owner) : nullptr;
        if (!plan || road->RoadSetID < 0)
            return false;
        bool answered = false;
        for (const auto& x : plan->InterSectionList) {
            if (!x || !x->Calculated)
                continue;
            if (onMain ? x->MainRoadId == road->RoadSetID && !x->ConnectedRoad &&
                             x->FixObliqueWidthMain(place, lineId, width)
                       : x->SecondaryRoadId == road->RoadSetID && x->FixObliqueWidthSec(place, lineId, width))
                answered = true;
        }
        return answered;
    };
    UpdateHooks().FixObliqueWidthMain = [oblique](const TDiaPlace& place, int32_t lineId, double& width) {
        return oblique(place, lineId, width, true);
    };
    UpdateHooks().FixObliqueWidthSec = [oblique](const TDiaPlace& place, int32_t lineId, double& width) {
        return oblique(place, lineId, width, false);
    };
    RegisterIntersectionProfiles();
}

}  // namespace vialtro
