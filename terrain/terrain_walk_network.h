#pragma once
// TTerrainWalkNetwork: what the walks of segments over a terrain's triangles
// read, copied into two flat lists in plan order: the triangles' corners
// with their coordinates, and per triangle its corners, the triangles across
// its sides and the sides' edges. The terrain's own lists keep the order in
// which points were imported and triangles made, so that a walk from a
// triangle to its neighbour lands anywhere in memory; here neighbours lie
// side by side (both lists along a Hilbert curve), and a walk's next
// triangle is mostly in the cache already.
//
// Made by TTerrain::PrepareWalks and kept while the terrain is not changed
// (its edit count and its element counts as they were); the walks answer
// from it exactly as from the terrain's lists (the same edges, in the same
// order, with the same crossings and heights), and so do the seeded
// search's first steps and the heights at a path's ends. A network that a
// walk would refuse (a corner outside the point list, a side without its
// edge, an edge that does not name its triangle) or that links two edges to
// one side of a triangle is not copied: the walks then read the terrain's
// lists and raise its errors as before.
#include "terrain/terrain_triangle_edge.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;

// How the walks read a triangle's edge links. The side of a triangle with
// corners P that Edge joins: k for the side from P[k] to P[(k + 1) % 3], the
// first that matches; 3 for none.
inline size_t SideJoinedBy(const TTerrainTriangleEdge& Edge, const std::array<int32_t, 3>& P)
{
    for (size_t j = 0; j < 3; ++j)
        if (Edge.SameVertices(P[j], P[(j + 1) % 3]))
            return j;
    return 3;
}

// The triangle on Edge's other side from triangle T (-1 at the boundary);
// false when Edge names T on neither side.
inline bool OtherSideOf(const TTerrainTriangleEdge& Edge, int32_t T, int32_t& B)
{
    if (Edge.Triangles[0] == T)
        B = Edge.Triangles[1];
    else if (Edge.Triangles[1] == T)
        B = Edge.Triangles[0];
    else
        return false;
    return true;
}

class TTerrainWalkNetwork {
public:
    struct TCorner {
        double X, Y, Z;
    };
    struct TTriangle {
        // Places in Corners, in the order of the terrain triangle's Points.
        std::array<int32_t, 3> Corner;
        // Side k runs from Corner[k] to Corner[(k + 1) % 3]: the place of
        // the triangle across it (-1 at the boundary) and the terrain's index
        // of its edge.
        std::array<int32_t, 3> Across;
        std::array<int32_t, 3> Edge;
        // The terrain's index of this triangle.
        int32_t Origin;
        // Bit k: side k's edge carries no walk mark (its flags' None);
        // bit 3 + k: the edge runs from Corner[k] (its first point).
        uint8_t Sides;
    };

    // The copy of T's network as it stands (the edges made first).
    explicit TTerrainWalkNetwork(const TTerrain& T);

    // Whether this copy was made from T as T stands now (its edit count and
    // its element counts unchanged).
    bool MadeFrom(const TTerrain& T) const;
    // Whether the walks may read this copy in place of T's lists: made from
    // T as it stands, and T's network was fit to copy.
    bool Serves(const TTerrain& T) const { return FUsable && MadeFrom(T); }
    // Whether the copy was made (false for a network the walks refuse).
    bool Usable() const { return FUsable; }

    // The height at (X, Y) in the plane of the triangle at Place, as
    // TTerrain::GetZFromTriangle answers it for the terrain's triangle.
    double ZAt(int32_t Place, double X, double Y) const;

    std::vector<TTriangle> Triangles;
    std::vector<TCorner> Corners;
    // The place of each terrain triangle in Triangles.
    std::vector<int32_t> PlaceOf;
    // The terrain's index of each corner.
    std::vector<int32_t> PointOf;

private:
    bool Copy(const TTerrain& T);
    uint64_t FEditCount = 0;
    size_t FPointCount = 0, FTriangleCount = 0, FEdgeCount = 0;
    bool FUsable = false;
};

}  // namespace vialtro
