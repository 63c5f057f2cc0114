#pragma once
// TTerrainTriangleEdge: one edge of a terrain's network, kept by value in the
// terrain's edge list (TTerrain::TriangleEdges): two end points and the triangle on each side
// (-1 where there is none, the boundary). Edges are derived data: the terrain
// rebuilds them from the triangles (LinkTriangles), so their indexes change
// whenever it does. An opened terrain makes them when they are first asked
// for (TTerrain::EnsureTriangleEdges).
//
// An edge is oriented in triangle T when T.Lines[k] is this edge and
// T.Points[k] equals Points[0]. In a consistently ordered network an inner
// edge is oriented in exactly one of its two triangles.
#include "terrain/terrain_flags.h"

#include <array>
#include <cstdint>

namespace polyra {
struct vcTVector3;
}

namespace vialtro {

class TTerrain;

class TTerrainTriangleEdge {
public:
    int32_t Index = -1;
    std::array<int32_t, 2> Points{-1, -1};
    std::array<int32_t, 2> Triangles{-1, -1};
    TTerrainFlags Flags;

    bool GetSelected() const { return Flags.Get(TTerrainFlags::Selected); }
    void SetSelected(bool value) { Flags.Set(TTerrainFlags::Selected, value); }
    bool GetLimitsInvalidated() const { return Flags.Get(TTerrainFlags::LimitsInvalidated); }
    void SetLimitsInvalidated(bool value) { Flags.Set(TTerrainFlags::LimitsInvalidated, value); }
    bool SameVertices(int32_t P1, int32_t P2) const
    {
        return (Points[0] == P1 && Points[1] == P2) || (Points[0] == P2 && Points[1] == P1);
    }

    double GetminX(const TTerrain& T) const;
    double GetminY(const TTerrain& T) const;
    double GetmaxX(const TTerrain& T) const;
    double GetmaxY(const TTerrain& T) const;

    // The vertex of each side triangle that is not on this edge; -1 for a
    // missing triangle.
    void GetOppositePoints(const TTerrain& T, int32_t& P1, int32_t& P2) const;
    // -1 when this edge is none of T's edges, 1 when it is oriented in T, else 0.
    int32_t GetOriented(const TTerrain& T, int32_t Triangle) const;
    // 1 on the boundary; 0 when the quadrilateral of the two triangles is
    // strictly convex (the flip is possible); 2 otherwise, also when its four
    // corners are collinear.
    int32_t GetFlipStatus(const TTerrain& T) const;
    // Exchanges the diagonal of the quadrilateral of the two triangles, then
    // recomputes their normals and lights them with the direction and the
    // ambient level. Call only after GetFlipStatus answered 0. When the second
    // triangle does not name this edge it reports the structure problem in a
    // message box and changes nothing; ETerrainStructureInvalid when a
    // triangle lacks an expected edge. Afterwards this edge runs O1-O0 and is
    // oriented in its first triangle; the points' recorded triangles stay valid.
    void Flip(TTerrain& T, const polyra::vcTVector3& Direction, double Ambient);
    // Exchanges this edge and the edge at AIndex, rewriting the triangles'
    // Lines. Call it on the list entry.
    void SwapWith(TTerrain& T, int32_t AIndex);
    // Removes this edge at once by moving the last edge into its slot (for
    // edges no triangle names: the triangles that named this edge keep it).
    void DeleteItem(TTerrain& T);
};

}  // namespace vialtro
