#pragma once
// Forcing the segment between two vertices of a terrain's TIN to be an
// edge. The triangles that the segment crosses are the cavity; its outline
// splits into the polygon left of the segment and the polygon right of it,
// each triangulated by constrained Delaunay vertices (each new triangle's
// circle through its base holds no other point of its polygon), and the
// two halves are joined by the new edge. The new triangles and edges take
// the list slots of the removed ones, so no index elsewhere changes.
#include <array>
#include <cstdint>
#include <vector>

namespace vialtro {

class TTerrain;

// What ConstructCavity does with the result.
inline constexpr int32_t CavityPreview = 0;  // the triangles into PreviewTriangles; the TIN unchanged
inline constexpr int32_t CavityApply = 1;    // the TIN changed, normals and render streams renewed
inline constexpr int32_t CavityBulk = 2;     // the TIN changed, nothing else (the triangulation)

// The results of ConstructCavity.
inline constexpr int32_t CavityDone = 0;            // also when the edge exists already
inline constexpr int32_t CavityVertexOnSegment = 2; // a vertex lies on the segment
inline constexpr int32_t CavityNoCrossing = 3;      // no way across, the segment leaves the TIN, or no triangulation
inline constexpr int32_t CavityFirstFree = 4;       // P1 belongs to no triangle
inline constexpr int32_t CavitySecondFree = 5;      // P2 belongs to no triangle

class TTerrainCavity {
public:
    struct TPreviewTriangle {
        std::array<double, 3> X, Y, Z;
    };

    // Makes P1-P2 an edge of the terrain's TIN. Results 2 to 5 leave the
    // TIN unchanged: every test is made before the first slot is reused.
    // Exact orientation and in-circle tests throughout. A TIN whose links
    // disagree raises ETerrainStructureInvalid from the edge lookup.
    int32_t ConstructCavity(TTerrain& Terrain, int32_t P1, int32_t P2, int32_t State);

    // The triangles of the last preview (state 0), clockwise.
    const std::vector<TPreviewTriangle>& PreviewTriangles() const { return FPreview; }

private:
    struct TSidePoint {
        int32_t P;  // the point
        int32_t E;  // the boundary edge to the previous point of its side (-1 for P1)
        int32_t T;  // the triangle outside that edge (may be -1)
        int32_t S;  // the slot of that edge which holds the outside triangle (1 or 2)
    };
    int32_t AdjacentTriangle(TTerrain& Terrain, int32_t P1, int32_t P2, int32_t& E, int32_t& T);
    int32_t NextTriangle(TTerrain& Terrain, int32_t P1, int32_t P2, int32_t& E, int32_t& T);
    void AddSidePoint(TTerrain& Terrain, int32_t Side, int32_t P, int32_t Q, int32_t T);
    bool PlanSide(const TTerrain& Terrain, int32_t Side);
    void Apply(TTerrain& Terrain, int32_t P1, int32_t P2, int32_t State);

    std::array<std::vector<TSidePoint>, 2> FSide;
    // Per side, the triangles as positions in its polygon (base, apex, base).
    std::array<std::vector<std::array<int32_t, 3>>, 2> FPlan;
    std::vector<int32_t> FEdges, FTriangles;  // the crossed edges and triangles, whose slots are reused
    std::vector<TPreviewTriangle> FPreview;
};

}  // namespace vialtro
