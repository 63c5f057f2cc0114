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
    std::vector<int32_t> SectionProfileIds(int32_t Section) const override;
    int32_t NewUniqueId() override { return Model.GetUniqueId(); }
    void AddSidePoint(int32_t Section, int32_t Side, int32_t SideZ, const polyra::vcTVector3& P,
                      int32_t UniqueId) override;
    int32_t AddCapPoint(int32_t Section, const polyra::vcTVector3& P, double U, int32_t UniqueId) override;
    // Both rows of the section are made again with the crossings in place
    // (a crossing on a profile point shares that point).
    void AddCapCrossings(int32_t Section, const std::vector<TTerrainClipCapCrossing>& Crossings) override;
    int32_t NewTerrainVertex(const polyra::vcTVector3& P) override { return Model.NewVertex(P, false, 0); }
    void NewTerrainTriangle(int32_t V1, int32_t V2, int32_t V3) override { Model.NewTerrainTriangle(V1, V2, V3); }
    void NewTerrainLine(int32_t POBType, const std::vector<int32_t>& Points) override;

private:
    TCSectionList& Model;
};

}  // namespace vialtro
