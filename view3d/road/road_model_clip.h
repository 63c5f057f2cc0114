#pragma once
// The road model as the terrain clipping sees it: its sections' profiles
// between the two build stages, and the cut points added back into the
// sections' own vertices.
#include "terrain/clipping/road_outline.h"
#include "view3d/road/road_model.h"

namespace vialtro {

class TRoadModelClipOutline : public TTerrainClipRoadOutline {
public:
    // Projects every section's profile into its (U, height) plane, against
    // which the cap points are matched.
    explicit TRoadModelClipOutline(TCSectionList& AModel);

    int32_t SectionCount() const override { return int32_t(Model.CSections.size()); }
    double SectionStation(int32_t Section) const override { return Model.CSections.at(size_t(Section))->Position; }
    std::vector<polyra::vcTVector3> SectionProfile(int32_t Section) const override;
    int32_t NewUniqueId() override { return Model.GetUniqueId(); }
    void AddSidePoint(int32_t Section, int32_t Side, int32_t SideZ, const polyra::vcTVector3& P,
                      int32_t UniqueId) override;
    void AddCapPoint(int32_t Section, const polyra::vcTVector3& P, double U, int32_t UniqueId) override;

private:
    TCSectionList& Model;
};

}  // namespace vialtro
