#pragma once
// What the 3D road model reads of a road set: its computed cross sections
// in station-index order, the plan road's section stations, the profile and
// superelevation diagrams, the deck widths, the operating speed, the lane
// options, the two total sight-distance curves and the earthwork catalogue.
// The road set adapter fills it from the plan road and the section set;
// tests give their own.
#include "sections/works/existing_road.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

// Undefined angle or value of the plan and the sight-distance curves.
inline constexpr double RoadModelUndefined = -98765;

struct TRoadModelCurve {
    int32_t eCode = 0;                              // work code; 1 is the natural ground
    std::vector<std::pair<double, double>> Points;  // (x, y) in the section
};

struct TRoadModelBarrierCurve {
    int32_t Side = 1;  // 1 left, 2 right, 3 both
    double FirstX = 0;
};

// One entry of the section set's station index with its cross section.
struct TRoadModelCrossSection {
    std::string Name;
    double KmAA = 0;
    bool DyoKladoi = false;
    double AxisCoordinate = 0;
    std::vector<TRoadModelCurve> Curves;
    // The design line's points from Fill3DPoints, left to right; empty when
    // the axis coordinate lies outside the line.
    bool Points3DValid = true;
    T3DSecArray Points3D;
    double HorX = 0, HorY = 0, Azimuth = 0;  // degrees
    std::vector<TRoadModelBarrierCurve> BarrierCurves;
};

struct TRoadModelStation {
    double KiloPos = 0;
    double X = 0, Y = 0;
    double DiaAngle = RoadModelUndefined;  // degrees; the azimuth + 90
    double Angle = 0;                      // the station's own skew, degrees
};

struct TRoadModelCatalogueItem {
    int32_t Family = 0;
    std::string Name;
    uint32_t Color = 0;  // red in bits 16..23, green 8..15, blue 0..7
};

struct TRoadModelLaneOptions {
    double PlatosLeft = 0, LeaLeft = 0, PlatosRight = 0, LeaRight = 0, CircLane = 3.5;
};

// Nodes (station, value) in order; value -98765 where undefined.
using TRoadSightCurveNodes = std::vector<std::pair<double, double>>;

class TRoadModelSource {
public:
    virtual ~TRoadModelSource() = default;
    virtual bool HasRoad() const = 0;
    virtual int32_t RoadBuildInfo() const = 0;
    virtual int32_t SectionsBuildInfo() const = 0;
    virtual std::vector<TRoadModelCrossSection> CrossSections() const = 0;
    virtual std::vector<TRoadModelStation> Stations() const = 0;
    // The profile diagram (code 0); false when the road set has none.
    virtual bool HasProfile() const = 0;
    virtual double ProfileValueAt(double Station) const = 0;
    virtual double ProfileSlopeAt(double Station) const = 0;
    // Superelevation in per cent, left (code -4) and right (code 4).
    virtual double SuperelevationAt(bool Left, double Station) const = 0;
    // The axis point and azimuth (degrees) at a station.
    virtual void AxisAt(double Station, double& X, double& Y, double& AzimuthDegrees) const = 0;
    // The width of the left or right deck line at a station.
    virtual double DeckWidthAt(bool Left, double Station) const = 0;
    virtual double V85SpeedAt(double Station) const = 0;
    virtual TRoadModelLaneOptions LaneOptions() const = 0;
    // Both total available sight-distance curves, or nothing.
    virtual std::optional<std::pair<TRoadSightCurveNodes, TRoadSightCurveNodes>> SightCurves() const = 0;
    virtual TRoadModelCatalogueItem Ergasia(int32_t Code) const = 0;

    // What the slope map of the road surface reads of the plan road; a
    // source that cannot answer gives an empty map (no chainage, no step).
    virtual std::string RoadName() const { return {}; }
    // The chainage of the plan road's last vertex.
    virtual double LastVertexChainage() const { return 0; }
    // The signed lateral distances of the left and right pavement edges at
    // a chainage; false where the road has no such edge.
    virtual bool PavementEdgesAt(double Chainage, double& Left, double& Right) const
    {
        (void)Chainage;
        Left = Right = 0;
        return false;
    }
    // The surface's slope at a chainage and lateral distance.
    virtual double SlopeAt(double Chainage, double Distance) const
    {
        (void)Chainage;
        (void)Distance;
        return 0;
    }
    // The road's slope sampling steps (metres): the grid's and the finest.
    virtual double SlopeMaxSamplingStep() const { return 0; }
    virtual double SlopeMinSamplingStep() const { return 0; }
};

}  // namespace vialtro
