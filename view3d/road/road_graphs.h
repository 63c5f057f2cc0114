#pragma once
// The slope map of a road model's surface: the slope classes of the whole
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
#include <vector>

namespace vialtro {

class TCSectionList;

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
