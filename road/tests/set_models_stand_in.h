#pragma once
// A road set's profile and ordinary cross-section set as the project holds
// them, for the road's tests: nothing but their road set.
#include "document/cloneable.h"
#include "document/project.h"
#include "document/project_models.h"

#include <cstdint>
#include <vector>

namespace vialtro::testing {

class TSetProfile : public TCloneable, public TProfileModel {
public:
    TSetProfile(TProject& project, int32_t id) : TCloneable(&project), Id(id) {}
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    int32_t RoadSetId() const override { return Id; }
    void SetRoadSetId(int32_t id) override { Id = id; }
    TBuildInfo BuildInfo() const override { return {}; }
    std::vector<TSectionStation> SectionStations() const override { return {}; }
    int32_t Id;
};
class TSetSections : public TCloneable, public TSectionSetModel {
public:
    TSetSections(TProject& project, int32_t id) : TCloneable(&project), Id(id) {}
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    int32_t RoadSetId() const override { return Id; }
    void SetRoadSetId(int32_t id) override { Id = id; }
    TBuildInfo BuildInfo() const override { return {}; }
    std::vector<TSectionStation> SectionStations() const override { return {}; }
    bool Composite() const override { return false; }
    void SetComposite(bool) override {}
    void FixCompositeStructure() override {}
    void Comp_FixLinksIntegrity() override {}
    void Comp_DeleteGuides(int32_t) override {}
    void Comp_ReleaseSubSections() override {}
    void InitializeComposite() override {}
    int32_t Id;
};

}  // namespace vialtro::testing
