#pragma once
// The convex hull of a terrain's points, made into a perimeter: collect the
// enabled points (or only the selected ones), trace the hull by gift
// wrapping, then append it to the terrain as a new perimeter line. One hull
// at a time per object; the lists live from the collection to the line.
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;
class TTerrainLine;

class TTerrainHull {
public:
    // Every enabled point of the terrain in point order (only the selected
    // ones when OnlySelected); false, with the lists released, for fewer
    // than three.
    bool CollectHullPoints(TTerrain& Terrain, bool OnlySelected);
    // Traces the hull of the collected points into the hull list, counter-
    // clockwise from the lowest point (then the leftmost), with the points
    // on its sides, nearest first. Only after CollectHullPoints gave true.
    void CalculateConvexHull();
    // Appends to the terrain a perimeter (kind 2) through the hull's points
    // in hull order, the start not repeated; releases the lists.
    TTerrainLine& CreateHullBoundaryLine();

    // The hull's point indices in order.
    const std::vector<int32_t>& Hull() const { return FHull; }

private:
    struct TEntry {
        int32_t Point;
        double X, Y;
    };
    TTerrain* FTerrain = nullptr;
    std::vector<TEntry> FEntries;  // one spare entry past the points
    std::vector<int32_t> FHull;
};

}  // namespace vialtro
