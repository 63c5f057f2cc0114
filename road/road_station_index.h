#pragma once
// The point-to-station search of a road (TRoad::KmPosOfPoint) asks, for each
// vertex i in turn, the straight before it and its curve group. Neither can
// change the search's answer when it lies farther from the point than the
// search radius, so the road keeps, per square cell of the plane, the
// vertices whose straight or group comes within that radius of the cell:
// the search asks only the vertices listed in the point's cell, in the same
// order, and finds the same answer as when it asks every vertex.
//
// Built from a calculated road; the road drops it whenever its vertices or
// their groups change (calculation, uncalculation, moves, loading, copies).
#include <cstdint>
#include <vector>

namespace vialtro {

class TRoad;

// What the search takes from the road's ends before the loop over its
// vertices: the road's closure and the prolongations of its first and last
// straights.
struct TStationSearchEnds {
    bool Closed = false;
    double Lf = 0;    // vertex 0 to vertex 1
    double Ll = 0;    // vertex n - 1 to vertex n - 2
    double ExtF = 0;  // the first straight's prolongation before its start
    double ExtL = 0;  // the last straight's prolongation after its end
    explicit TStationSearchEnds(const TRoad& road);
};

// The straight before vertex i (1 <= i <= n - 1) as the search projects on
// it: from the end of the previous curve group (A) to the start of vertex
// i's group (E), moved apart by 1e-6 m and, on an open road, prolonged
// beyond the road's ends.
void SearchStraight(const TRoad& road, const TStationSearchEnds& ends, int i, double& ax, double& ay, double& ex,
                    double& ey);

class TStationIndex {
public:
    // Reach: the search radius with a margin for rounding.
    TStationIndex(const TRoad& road, double reach);

    // The vertices the search must ask for the point (x, y), ascending, in
    // [first, last); false when the point has no cell (not finite or too far
    // out for the cell numbers): then every vertex is asked.
    bool Candidates(double x, double y, const int32_t*& first, const int32_t*& last) const;

    // The number of vertices of the road it was made from.
    int VertexCount() const { return FVertexCount; }

private:
    struct TEntry {
        uint64_t Cell;
        int32_t Vertex;
    };
    bool CellOf(double x, double y, int64_t& cx, int64_t& cy) const;
    static uint64_t Key(int64_t cx, int64_t cy);

    int FVertexCount = 0;
    double FLeft = 0, FBottom = 0, FCell = 1;
    std::vector<TEntry> FEntries;   // by cell, then vertex
    std::vector<int32_t> FVertices;  // the vertices of FEntries in the same order
    // The vertices whose straight or group is too large to list by cells,
    // asked for every point (merged into the cell's list).
    std::vector<int32_t> FWide;
    mutable std::vector<int32_t> FMerged;
};

}  // namespace vialtro
