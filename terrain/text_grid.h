#pragma once
// TTextGrid: thins text labels so that no two overlap. The labels'
// rectangles (grown by LabelBorder on every side) are spread over at most
// 128 x 128 cells of at least MinCellSize; each label, in list order, is
// tested against the labels already accepted in the cells it touches and is
// rejected when it overlaps one (touching counts as overlapping). The
// caller decides priority by the order of the list.
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace vialtro {

class TTextGridLabel {
public:
    virtual ~TTextGridLabel() = default;
    // Left/top and right/bottom, top the smaller vertical coordinate.
    polyra::vcTRectangle Bounds{};
    bool Rejected = false;
    // Bounds grown by Border on all four sides.
    polyra::vcTRectangle GetBounds(double Border) const;
};

class TTextGrid {
public:
    TTextGrid(double AMinCellSize, double ALabelBorder) : MinCellSize(AMinCellSize), LabelBorder(ALabelBorder) {}

    polyra::vcTRectangle Bounds{};
    double CellWidth = 0, CellHeight = 0;
    double MinCellSize;
    double LabelBorder;
    int32_t ColCount = 0, RowCount = 0;

    // Sets every label's Rejected.
    void ValidateLabels(const std::vector<TTextGridLabel*>& ALabels);

private:
    void CalibrateGrid(const std::vector<TTextGridLabel*>& ALabels);
    // The clamped cell range of a bordered rectangle; false when the grid has no cells.
    bool CellRange(const polyra::vcTRectangle& R, int32_t& c1, int32_t& r1, int32_t& c2, int32_t& r2) const;
    bool ValidateLabel(const TTextGridLabel& ALabel) const;
    void InsertLabel(TTextGridLabel* ALabel);

    // [column * RowCount + row]: the accepted labels of a cell, not owned.
    std::vector<std::vector<TTextGridLabel*>> FCells;
};

}  // namespace vialtro
