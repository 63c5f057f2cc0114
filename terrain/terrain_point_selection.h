#pragma once
// Selecting terrain points by criteria: a part of the name (letter case
// ignored, Latin and Greek) or conditions on a coordinate, all of which
// have to hold. The points' items join the selection of their view, or
// leave it in one pass over the view's list, so that a million points cost
// one scan and no redraw.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TGrx;
class TTerrain;
class TTerrainPoint;

enum class TPointProperty : uint8_t { X, Y, Z };
enum class TPointComparison : uint8_t { Greater, Smaller, Equal };

struct TPointCondition {
    TPointProperty Property = TPointProperty::X;
    TPointComparison Comparison = TPointComparison::Greater;
    double Value = 0;
};

// Whether every condition holds for the point ("=" without tolerance); false
// without conditions.
bool PointMeetsConditions(const TTerrainPoint& Point, const std::vector<TPointCondition>& Conditions);

// The points, in point order, whose name contains NamePart (when not empty)
// or that meet the conditions (when there are any).
std::vector<int32_t> FindTerrainPoints(const TTerrain& Terrain, const std::string& NamePart,
                                       const std::vector<TPointCondition>& Conditions);

// Selects the points in the view of the terrain's project, or takes them out
// of its selection (Remove).
void SelectTerrainPoints(TTerrain& Terrain, const std::vector<int32_t>& Points, bool Remove);

// SelectTerrainPoints of the points FindTerrainPoints finds, selecting each
// point as the scan finds it.
void SelectTerrainPointsWhere(TTerrain& Terrain, const std::string& NamePart,
                              const std::vector<TPointCondition>& Conditions, bool Remove);

// View's selection cleared and replaced by the points FindTerrainPoints
// finds, as View.ClearSelected() then SelectTerrainPointsWhere would leave
// it, with one redraw. The terrain's own point items of the old selection
// are told by their addresses and their marks set anew in the scan of the
// points, so that a large old selection costs no visit of its items.
void SelectOnlyTerrainPointsWhere(TGrx& View, TTerrain& Terrain, const std::string& NamePart,
                                  const std::vector<TPointCondition>& Conditions);

}  // namespace vialtro
