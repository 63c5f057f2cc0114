#pragma once
// TFromSecUpdateRec: which point of every cross section of a set an
// operation reads (its height, its offset): a dimension point of the
// computed section (a flag), or a point of a reference line found from the
// axis, from a diagram's value at the section or by its number on the line.
// And the reading of that point in one section.
#include "geometry/section_constants.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TDiagramma;
class TDiatomh;
class TErgasiaItem;

struct TFromSecUpdateRec {
    std::string Name;
    // The work whose line is the reference line; nullptr when none.
    const TErgasiaItem* SrcLine = nullptr;
    // 1 the first, 2 the second, ..., -1 the last, -2 the one before it, in
    // order of insertion.
    int32_t SrcLineNo = 1;
    // 0 from a flag, 1 from the axis, 2 from a diagram, 3 from a reference
    // point; -1 a record never filled.
    int32_t xMode = -1;
    double Dx = 0;
    double DxAxis = 0;
    const TDiagramma* Diag = nullptr;
    bool RevDiag = false;
    TDimFlag Flag = dfOdo;
    // 1 the first point, -1 the last, -2 the one before it.
    int32_t RefNo = 1;
    int32_t FlagSide = 1;  // 1 left, 2 right
};

// The offset and height of the point the record chooses in a section, every
// reference line taken in order of insertion; false where the section gives
// none. A flag's point is read from the section's dimension points as they
// stand.
bool PointFromSection(TDiatomh& Section, const TFromSecUpdateRec& Rec, double& X, double& Height);
// Its height alone; false also for a record never filled.
bool HeightFromSection(TDiatomh& Section, const TFromSecUpdateRec& Rec, double& Height);

}  // namespace vialtro
