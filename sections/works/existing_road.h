#pragma once
// What a computed section gives from its design outline: the design line
// fitted to an existing road (with the old pavement removed between the
// limits of its diagrams), the dimension points of the section and the
// points of one curve handed to the 3D road model.
#include "geometry/section_constants.h"

#include <cstdint>
#include <vector>

namespace vialtro {

class TCurve;
class TDiagrammata;
class TDiatomh;
class TWorksClosing;

inline constexpr int32_t ExistingRoadFamily = 16;
inline constexpr int32_t ExistingRoadStripWork = 19;

// One point for the 3D road model: offset, height, work code, side (-1 left
// of the axis, 0 the axis point, 1 right) and whether it is the axis point.
struct T3DSecPoint {
    double dx = 0;
    double z = 0;
    int32_t code = 0;
    int32_t side = 0;
    bool Axis = false;
};
using T3DSecArray = std::vector<T3DSecPoint>;

// The design line fitted to the existing-road curves and, with the
// section's OdoYfistamenosDel, the old pavement removed between the
// offsets of diagrams -5 and 5 (a missing diagram or an undefined value
// leaves its limit at the ground's end). The design line keeps its points
// when no fit was found; the ground outline gets its points back and the
// design outline becomes a copy of it. False when a closing failed.
bool CalcYfistameno(TDiatomh& section, const TDiagrammata* diagrams, TWorksClosing& closing);

// The dimension points of the design outline (the first point met of a
// kind wins: on the left from the start, on the right from the end), the
// edge pairs of the berms and the roadway outline.
void FillDimPoints(TDiatomh& section, TDimPointArray& DimPoints);
// Every point of every curve of a positive family loses its marks.
void ClearAllDimPoints(TDiatomh& section);

// The points of tc for the 3D road model with exactly one axis point (a
// point of tc on the main axis, or one inserted there); empty and false
// when tc does not reach the axis.
bool Fill3DPoints(TCurve& tc, T3DSecArray& p);

}  // namespace vialtro
