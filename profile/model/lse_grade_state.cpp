#include "profile/model/lse_grade_state.h"

#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "road/road.h"

namespace vialtro {

namespace {

// The calculated plan road of the profile's road set, which keeps a copy of
// the profile's stamp.
TRoad* CalculatedRoadOf(const TLse& Lse)
{
    const TProject* project = Lse.Project();
    const TRoadSet* set = Lse.GetRoadSet();
    if (!project || !project->Horiz || !set)
        return nullptr;
    auto* road = dynamic_cast<TRoad*>(project->Horiz->RoadByRoadSetId(set->Id));
    return road && road->Calculated ? road : nullptr;
}

}  // namespace

TLseGradeState::TLseGradeState(TLse* aLse) : TCloneable(aLse), FLse(aLse) {}

TLseGradeState::~TLseGradeState() = default;

std::unique_ptr<TCloneable> TLseGradeState::NewClone(TCloneable*) const { return std::make_unique<TLseGradeState>(); }

void TLseGradeState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TLseGradeState&>(clone);
    if (FLse && !c.FLse) {
        c.FBuildInfo = FLse->BuildInfo;
        const TRoad* road = CalculatedRoadOf(*FLse);
        c.FHasRoad = road != nullptr;
        c.FRoadLseBuildNo = road ? road->BuildInfo.LseBuildNo : 0;
        const TRoadSet* set = FLse->GetRoadSet();
        c.FDiagrams = set && set->Diagrammata ? set->Diagrammata->CloneObject(nullptr) : nullptr;
        return;
    }
    if (FLse || !c.FLse)
        return;
    TLse& lse = *c.FLse;
    lse.BuildInfo = FBuildInfo;
    if (TRoadSet* set = lse.GetRoadSet(); set && set->Diagrammata && FDiagrams)
        FDiagrams->CloneObject(*set->Diagrammata);
    if (TRoad* road = CalculatedRoadOf(lse); road && FHasRoad) {
        road->BuildInfo.LseBuildNo = FRoadLseBuildNo;
        // The road places the grade-line diagram again and forgets what it
        // drew from the other line.
        if (TLse::RoadLseChanged)
            TLse::RoadLseChanged(*road, lse);
    }
}

}  // namespace vialtro
