#pragma once
// A road set's profile and ordinary cross-section set as the project holds
// them, for the road's tests: nothing but their road set.
#include "document/cloneable.h"
#include "document/project.h"
#include "document/project_models.h"

#include <cstdint>
#include <vector>

namespace vialtro::testing {

// What a profile and a section set answer alike: their road set's id.
template <class Model>
class TSetModelOf : public TCloneable, public Model {
public:
    TSetModelOf(TProject& project, int32_t id) : TCloneable(&project), Id(id) {}
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    int32_t RoadSetId() const override { return Id; }
    void SetRoadSetId(int32_t id) override { Id = id; }
    TBuildInfo BuildInfo() const override { return {}; }
    std::vector<TSectionStation> SectionStations() const override { return {}; }
    int32_t Id;
};

class TSetProfile : public TSetModelOf<TProfileModel> {
public:
    using TSetModelOf::TSetModelOf;
};

class TSetSections : public TSetModelOf<TSectionSetModel> {
public:
    using TSetModelOf::TSetModelOf;
    bool Composite() const override { return false; }
    void SetComposite(bool) override {}
    void FixCompositeStructure() override {}
    void Comp_FixLinksIntegrity() override {}
    void Comp_DeleteGuides(int32_t) override {}
    void Comp_ReleaseSubSections() override {}
    void InitializeComposite() override {}
};

}  // namespace vialtro::testing
