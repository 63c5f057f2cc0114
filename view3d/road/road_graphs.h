#pragma once
// The value maps laid on a road model: the sight-distance graph, a band
// along a lane whose colour shows the available sight distance sample by
// sample, split into segments of one colour class; and the slope map of a
// road model's surface: the slope classes of the whole
// pavement as cells of an adaptive tessellation over (lateral distance,
// chainage), fine along the class borders and coarse where the class holds,
// each cell triangulated and draped just above the road surface.
//
// The grid has a row every sampling step of the road and a last row at the
// chainage of the plan road's last vertex; each row pair is covered by
// square cells clamped to the pavement edges of both rows (trapezoids where
// the width changes). Cells are sampled at their corners and centre and
// split while their classes differ, down to the road's finest step.
#include "document/color_scale.h"
#include "engine/adaptive_tesselation.h"
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TCSectionList;
class TCSectionStripe;

struct TCSectionGraphVertex {
    polyra::vcTVector2 Pos{};
    polyra::vcTVector3 WorldS{};  // 0.05 above the surface (sides)
    polyra::vcTVector3 WorldG{};  // 0.5 above it (sides); the surface point (centre)
};

struct TCSectionGraphPoint {
    bool Required = false;
    TCSectionGraphVertex Center;
    TCSectionGraphVertex Sides[2];
    // The sight distance there, 1e100 for unlimited, and its colour.
    double Value = 0;
    polyra::vcTColor3 Color{0, 0, 0};
};

class TCSectionGraphSegment {
public:
    // The colour class: a zone of the graph's colour scale.
    int32_t Index = 0;
    std::vector<TCSectionGraphPoint> Points;
    int32_t PointCount() const { return int32_t(Points.size()); }
};

class TCSectionGraph {
public:
    explicit TCSectionGraph(TCSectionList* AOwner);
    ~TCSectionGraph();
    TCSectionGraph(const TCSectionGraph&) = delete;
    TCSectionGraph& operator=(const TCSectionGraph&) = delete;

    double RangeLo() const { return FRangeLo; }
    double RangeHi() const { return FRangeHi; }
    double Displacement() const { return FDisplacement; }
    bool RoadAsSource() const { return FRoadAsSource; }
    const TColorScale* ColorScale() const { return FColorScale; }
    bool Invalidated() const { return FInvalidated; }
    void SetRangeLo(double Value);
    void SetRangeHi(double Value);
    void SetDisplacement(double Value);
    void SetRoadAsSource(bool Value);
    // Not owned.
    void SetColorScale(const TColorScale* Value);
    void Invalidate() { FInvalidated = true; }
    // Rebuilds the segments when invalidated: a band 0.5 m wide on the
    // displaced axis, sampled as the road stripes are.
    void Generate();

    TCSectionList* Owner;
    std::vector<std::unique_ptr<TCSectionGraphSegment>> Segments;

private:
    double FRangeLo = 0, FRangeHi = 0, FDisplacement = 0;
    const TColorScale* FColorScale = nullptr;
    bool FRoadAsSource = false;
    bool FInvalidated = true;
    std::unique_ptr<TCSectionStripe> Sampler;
};

struct TCSectionGraph2dVertex {
    polyra::vcTVector2 Pos{};
    polyra::vcTVector3 WorldS{};  // 0.05 above the surface
    polyra::vcTVector3 WorldG{};  // 0.5 above it
    double Value = 0;
    polyra::vcTColor3 Color{0, 0, 0};
};

class TCSectionGraph2d : public TTesselation {
public:
    explicit TCSectionGraph2d(TCSectionList* AOwner);

    TCSectionList* Owner;
    // The slope classes: 0, 0.5, 1, 1.5, 2 and 2.5 per cent, red to green.
    TColorScale ColorScale;
    std::vector<TCSectionGraph2dVertex> T3dVertices;

    // The slope's class (or, with SampleAtVertices, its position on the
    // colour scale) at lateral distance X and chainage Y.
    double SamplePoint(double X, double Y) override;
    void GetSamplePoints();
    void TransformVertices();
    void GetColors();
    // Counts of vertices, outline vertices, cells and triangles on the
    // debug output; leaves the corner flags on the outline vertices.
    void GetStatistics();
    // A fresh map: grid, sampling, merging, outlines, draping, triangles
    // and colours.
    void Calculate();
};

// The table size of the slope grid's edges: enough for every edge of a
// grid of Cells cells over Rows rows at half load.
int64_t SlopeGridEdgeCapacity(int64_t Rows, int64_t Cells);

}  // namespace vialtro
