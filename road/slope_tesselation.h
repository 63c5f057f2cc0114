#pragma once
// TSlopeTesselation: the pavement of a road coloured by the total slope of
// its design surface. A grid of cells over the pavement in the road's own
// coordinates (offset across, negative left; station along) is sampled
// with the adaptive tessellation, split where the slope's colour zone
// changes, merged where neighbours agree, mapped to the plan and drawn as
// filled polygons.
#include "engine/adaptive_tesselation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TRoad;
struct TColorScale;

class TSlopeTesselation : public TTesselation {
public:
    TRoad* Road = nullptr;                    // not owned
    const TColorScale* ColorScale = nullptr;  // the project's, not owned

    // The colour zone index of the slope (percent) at offset X and station
    // Y; an unknown slope counts as -1, and no scale gives -1.
    double SamplePoint(double X, double Y) override;
    // The root cells: rows every root step along the road, columns of the
    // step across it within the pavement edges (-51, 51) of both stations
    // of the row; a side without its edge line gets none.
    void GetSamplePoints();
    // Every vertex's plan position from its offset and station.
    void TransformVertices();
    // Cells and triangles coloured from the scale by their zone.
    void GetColors();
    // The whole build: scale, root cells, sampling to the depth the root
    // and smallest steps give, merge, outlines, plan positions,
    // simplification within 0.1 m, colours.
    void Calculate();
    // Every valid cell as a filled polygon in its colour.
    void Draw() const;
    // The diagnostic counts of the colouring under the road's name (see
    // StatisticsLines); no log takes them, they are handed back.
    std::vector<std::string> GetStatistics();

    // The steps in use: the road's, the root step at least 0.01 m and
    // widened so that a road never has more than MaxRootCells root cells,
    // the smallest step at least 0.01 m and at most the root step.
    double RootStep() const { return FRootStep; }
    int32_t MaxSubdivisionLevel() const { return FMaxLevel; }
    int64_t RootCellCount() const { return FRootCells; }
    // The most root cells one colouring makes (a 10 km road of 20 m of
    // pavement at 1 m makes 200000).
    int64_t MaxRootCells = 1000000;

    // The steps of the road's options (above); GetSamplePoints uses them.
    void ChooseSteps();

private:
    double FRootStep = 1.0;
    int32_t FMaxLevel = 0;
    int64_t FRootCells = 0;
};

}  // namespace vialtro
