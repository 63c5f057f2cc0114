#pragma once
// TTerrainLine: a terrain line through terrain points, named by their
// indexes in order: an oasis (0), a breakline (1, open, at least 2 points)
// or a perimeter (2, closed without repeating its first point, at least 3).
// Lines live by value in the terrain's POBList; Index is the position there.
#include "terrain/terrain_flags.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;

inline constexpr int32_t pobOasis = 0;
inline constexpr int32_t pobBreakline = 1;
inline constexpr int32_t pobPerimeter = 2;
// The entry of a deleted breakline vertex, where the deletion pass splits the line.
inline constexpr int32_t TerrainLineSplitMarker = 0x20000000;
// The colour a line of a kind gets at creation: green for oases and
// perimeters, red for breaklines.
uint32_t TerrainLineDefaultColor(int32_t POBType);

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
    // Plan limits (empty at creation), widened by every vertex added.
    double FminX = DBL_MAX, FminY = DBL_MAX, FmaxX = -DBL_MAX, FmaxY = -DBL_MAX;
    bool FLimitsInvalidated = true;

    int32_t Count() const { return static_cast<int32_t>(POBPointList.size()); }
    bool Closed() const { return FPOBType != pobBreakline; }
    // The entry at Index, counted from the end for -Count < Index < 0 (-1 the
    // last); "TTerrainLine.GetPointIndex: Index %d outside range" otherwise.
    int32_t GetPoint(int32_t Index) const;
    // The least number of points the line may keep.
    int32_t MinimumCount() const { return FPOBType == pobBreakline ? 2 : 3; }
    // Appends the point index and records line and segment on the point: a
    // point on no line gets this line and the position; a point on one line
    // gets position -2, and line -2 when that line is another; a point on
    // several lines stays.
    void NewPoint(TTerrain& T, int32_t PointIndex);
    // Also widens the limits by the point.
    void NewPoint(TTerrain& T, int32_t AIndex, int32_t PointIndex);
    // Widens the limits by (X, Y) and marks the project changed.
    void ExpandLimits(TTerrain& T, double X, double Y);
    // Widens the limits (not emptied first) by every vertex and clears the
    // invalidation mark.
    void ReCalcLimits(const TTerrain& T);
    // Whether the stored limits lie wholly inside the box.
    bool IsItemInBox(double X1, double Y1, double X2, double Y2) const
    {
        return FminX >= X1 && FminY >= Y1 && FmaxX <= X2 && FmaxY <= Y2;
    }
    // The centre of the limits.
    void GetLimitsCenter(double& xc, double& yc) const
    {
        xc = (FminX + FmaxX) / 2;
        yc = (FminY + FmaxY) / 2;
    }
    // Removes the entry, keeping the point links of this line.
    void RemovePoint(TTerrain& T, int32_t AIndex);
    // On a breakline the entry becomes the split marker; on a closed line it
    // is removed. Without a position: the last one.
    void DeletePoint(TTerrain& T, int32_t AIndex);
    void DeletePoint(TTerrain& T) { DeletePoint(T, Count() - 1); }
    // Whether the terrain point may become a vertex: on a breakline when it is
    // enabled; on a closed line when no closed line holds it already.
    bool ValidatePoint(const TTerrain& T, int32_t P) const;
    // Marks every point of the line as lying on several lines (-2, -2).
    void ReplacePointLinks(TTerrain& T, int32_t Index1, int32_t Index2) const;
    // Exchanges this line and the line at AIndex. Call it on the list entry.
    void SwapWith(TTerrain& T, int32_t AIndex);
    // Moves the line to the end of the list and removes it.
    void DeleteItem(TTerrain& T);
    void SetLType(TTerrain& T, int32_t Value);
    void SetLTypeFactor(TTerrain& T, double Value);
    void SetLTypeInvert(TTerrain& T, bool Value);
};

}  // namespace vialtro
