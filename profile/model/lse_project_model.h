#pragma once
// TLseProjectModel: a road set's profile as the project holds it, and the
// registration that lets every project make one per road set.
#include "document/project_models.h"
#include "profile/model/lse.h"

namespace vialtro {

class TLseProjectModel final : public TLse, public TProfileModel {
public:
    explicit TLseProjectModel(TCloneable* aOwner) : TLse(aOwner) {}

    void Load(TKesFile& archive) override { TLse::Load(archive); }
    void Save(TKesFile& archive) override { TLse::Save(archive); }
    void FixIntegrity() override { TLse::FixIntegrity(); }
    int32_t RoadSetId() const override { return TLse::RoadSetId(); }
    void SetRoadSetId(int32_t roadSetId) override { TLse::SetRoadSetId(roadSetId); }
    TBuildInfo BuildInfo() const override { return TLse::BuildInfo; }
    TUndo* History() override { return LseUndo.get(); }
    // The profile stations with their names, in order.
    std::vector<TSectionStation> SectionStations() const override;
};

// The profile of a project's road set (ProjectModelRegistry().Profile),
// and the writer of a ring road's profile (RegisterRoundAboutProfile).
void RegisterProfileModel(TProjectModelRegistry& registry);

// Lets a ring road's profile update write into its road set's profile
// (RoadServices().RoundAboutProfile).
void RegisterRoundAboutProfile();

}  // namespace vialtro
