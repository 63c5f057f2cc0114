#pragma once
// TTerrainLine: a terrain line through terrain points, named by their
// indexes in order: an oasis (0), a breakline (1, open, at least 2 points)
// or a perimeter (2, closed without repeating its first point, at least 3).
// Lines live by value in the terrain's POBList; Index is the position there.
#include "terrain/terrain_flags.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;

inline constexpr int32_t pobOasis = 0;
inline constexpr int32_t pobBreakline = 1;
inline constexpr int32_t pobPerimeter = 2;

class TTerrainLine {
public:
    int32_t Index = -1;
    int32_t FPOBType = pobBreakline;
    int32_t FLevel = 0;
    int32_t FLType = 1;
    double FLTypeFactor = 1.0;
    bool FLTypeInvert = false;
    uint32_t FColor = 0xFFFFFF;
    TTerrainFlags Flags;
    std::vector<int32_t> POBPointList;

    int32_t Count() const { return static_cast<int32_t>(POBPointList.size()); }
    int32_t GetPoint(int32_t Position) const { return POBPointList.at(static_cast<size_t>(Position)); }
    // The least number of points the line may keep.
    int32_t MinimumCount() const { return FPOBType == pobBreakline ? 2 : 3; }
    // Appends the point index and records line and segment on the point
    // (-2 for a point already on a line, as LinkPointsToLines does).
    void NewPoint(TTerrain& T, int32_t PointIndex);
    void SetLType(TTerrain& T, int32_t Value);
    void SetLTypeFactor(TTerrain& T, double Value);
    void SetLTypeInvert(TTerrain& T, bool Value);
};

}  // namespace vialtro
