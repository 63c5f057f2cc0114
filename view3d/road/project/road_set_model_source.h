#pragma once
// The road model's source over a project road set: the plan road's section
// stations, axis, deck lines, options and sight curves; the section set's
// station index, computed cross sections and earthwork catalogue; the road
// set's profile and superelevation diagrams; the operating speed of the
// road's safety table.
#include "view3d/road/road_model_source.h"

#include <cstdint>
#include <memory>

namespace vialtro::sight {
class TSafetyTable;
}  // namespace vialtro::sight

namespace vialtro {

class TDiagramma;
class TErgasies;
class TLine;
class TParLine;
class TProject;
class TRoad;
class TSec;

class TRoadSetModelSource final : public TRoadModelSource {
public:
    // Catalogue may be null: the built-in catalogue answers then. The
    // road's safety table is recomputed here once (made when the road has
    // none of its own); when it cannot be computed the speed is 0.
    TRoadSetModelSource(TRoad& Road, TSec& Sections, const TErgasies* Catalogue);
    ~TRoadSetModelSource() override;

    bool HasRoad() const override { return true; }
    int32_t RoadBuildInfo() const override;
    int32_t SectionsBuildInfo() const override;
    std::vector<TRoadModelCrossSection> CrossSections() const override;
    std::vector<TRoadModelStation> Stations() const override;
    bool HasProfile() const override { return Profile != nullptr; }
    double ProfileValueAt(double Station) const override;
    double ProfileSlopeAt(double Station) const override;
    double SuperelevationAt(bool Left, double Station) const override;
    void AxisAt(double Station, double& X, double& Y, double& AzimuthDegrees) const override;
    double DeckWidthAt(bool Left, double Station) const override;
    double V85SpeedAt(double Station) const override;
    TRoadModelLaneOptions LaneOptions() const override;
    std::optional<std::pair<TRoadSightCurveNodes, TRoadSightCurveNodes>> SightCurves() const override;
    TRoadModelCatalogueItem Ergasia(int32_t Code) const override;
    // The slope map's reading of the plan road: its name, its last
    // vertex's chainage, the pavement edge lines (-51, 51), the surface
    // slope of the road's diagrams and the slope sampling options.
    std::string RoadName() const override;
    double LastVertexChainage() const override;
    bool PavementEdgesAt(double Chainage, double& Left, double& Right) const override;
    double SlopeAt(double Chainage, double Distance) const override;
    double SlopeMaxSamplingStep() const override;
    double SlopeMinSamplingStep() const override;
    // The plan road the model is read from.
    TRoad& PlanRoad() const { return Road; }

private:
    TRoad& Road;
    TSec& Sections;
    const TErgasies* Catalogue = nullptr;
    std::unique_ptr<TErgasies> BuiltInCatalogue;
    const TDiagramma* Profile = nullptr;
    const TDiagramma* SuperelevationL = nullptr;
    const TDiagramma* SuperelevationR = nullptr;
    const TParLine* DeckL = nullptr;
    const TParLine* DeckR = nullptr;
    const TParLine* PavementL = nullptr;
    const TParLine* PavementR = nullptr;
    std::unique_ptr<sight::TSafetyTable> OwnSafetyTable;
    const TLine* V85Line = nullptr;
};

// The source of the road set RoadSetId of a project: its plan road and its
// (not composite) section set with the set's catalogue; nullptr when the
// road set has no plan road or no section set.
std::unique_ptr<TRoadSetModelSource> RoadSetModelSource(TProject& Project, int32_t RoadSetId);

}  // namespace vialtro
