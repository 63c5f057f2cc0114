#pragma once
// TTerrainWalk: the scratch of one walk over a terrain's triangles at a
// time (the triangles it queued, the edges it took, its queue and the edges
// it found), kept apart from the terrain so that walks with their own
// scratch may run on several threads over one unchanging terrain. Marks are
// round numbers: a new walk starts a new round instead of clearing them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrainWalk {
public:
    // A new walk over a network of the given size: nothing marked.
    void Start(size_t Triangles, size_t Edges)
    {
        if (FTriangle.size() < Triangles)
            FTriangle.resize(Triangles, 0);
        if (FEdge.size() < Edges)
            FEdge.resize(Edges, 0);
        if (++FRound == 0) {
            std::fill(FTriangle.begin(), FTriangle.end(), 0);
            std::fill(FEdge.begin(), FEdge.end(), 0);
            FRound = 1;
        }
        Queue.clear();
        Head = 0;
    }
    // Marks triangle t; false when this walk had marked it already.
    bool MarkTriangle(int32_t t)
    {
        uint32_t& m = FTriangle[static_cast<size_t>(t)];
        if (m == FRound)
            return false;
        m = FRound;
        return true;
    }
    bool EdgeTaken(int32_t e) const { return FEdge[static_cast<size_t>(e)] == FRound; }
    // Takes edge e into Items (once a walk).
    void TakeEdge(int32_t e)
    {
        FEdge[static_cast<size_t>(e)] = FRound;
        Items.push_back(e);
    }

    // The breadth-first queue: Queue[Head ..] still to visit.
    std::vector<int32_t> Queue;
    size_t Head = 0;
    // The edges a segment crosses, in the walk's order.
    std::vector<int32_t> Items;

private:
    std::vector<uint32_t> FTriangle, FEdge;
    uint32_t FRound = 0;
};

}  // namespace vialtro
