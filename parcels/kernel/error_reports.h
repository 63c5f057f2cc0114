#pragma once
// The drawable reports of the structure check in reporting mode: two
// vertices of different sets closer than the tolerance but not equal, and a
// vertex that lies within the tolerance of another set's edge. A view shows
// them over the parcels; each keeps the points it reports, so a report stays
// valid when the sets change afterwards.
#include "graphics/grx_item.h"
#include "parcels/kernel/geometry_primitives.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro::parcels {

struct TStructureReport;

class TErrorReportVertexVertex : public vialtro::TBoundedGrxItem {
public:
    TErrorReportVertexVertex(vialtro::TCloneable* aOwner, const TVector2& V1, const TVector2& V2);
    // The segment v1-v2 and a small diamond at each end, in translucent green.
    void Draw() override;
    // Draw, then a blue circle of 8 pixels around v1.
    void DrawSelected() override;
    // The box of v1 and v2.
    void ReCalcLimits() override;
    std::string ObjectIdentifier() const override { return "Vertex to vertex error"; }
    // "(x,y) <-> (x,y)", 3 decimals.
    std::string ToString() const;

    TVector2 v1, v2;
};

class TErrorReportVertexEdge : public vialtro::TBoundedGrxItem {
public:
    TErrorReportVertexEdge(vialtro::TCloneable* aOwner, const TVector2& V, const TVector2& V1, const TVector2& V2,
                           const TVector2& Foot);
    // The segments v-Projected and v1-v2 and a larger filled diamond at v, in
    // translucent green.
    void Draw() override;
    // Draw, then a blue circle of 8 pixels around v.
    void DrawSelected() override;
    // The box of the edge v1-v2.
    void ReCalcLimits() override;
    std::string ObjectIdentifier() const override { return "Vertex to edge error"; }
    // "foot close to v1 -> v2", 3 decimals.
    std::string ToString() const;

    TVector2 v, v1, v2;
    TVector2 Projected;
};

// The reports of one check, owned; every report it makes gets Owner.
class TErrorReportList {
public:
    explicit TErrorReportList(vialtro::TCloneable* aOwner = nullptr) : Owner(aOwner) {}

    std::unique_ptr<TErrorReportVertexVertex> NewVertexVertexError(const TVector2& V1, const TVector2& V2) const;
    std::unique_ptr<TErrorReportVertexEdge> NewVertexEdgeReport(const TVector2& V, const TVector2& V1,
                                                                const TVector2& V2, const TVector2& Foot) const;
    // A drawable report for each finding of a check, in order.
    void AddReports(const std::vector<TStructureReport>& Findings);
    void Clear() { Items.clear(); }
    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    vialtro::TBoundedGrxItem* Item(int32_t i) const { return Items.at(static_cast<size_t>(i)).get(); }

    vialtro::TCloneable* Owner = nullptr;
    std::vector<std::unique_ptr<vialtro::TBoundedGrxItem>> Items;
};

}  // namespace vialtro::parcels
