#pragma once
// The representatives of coincident vertices, as the plain pairwise pass
// gives them: walking i in order, a vertex that no earlier representative
// lies within Tolerance of (per coordinate) is a representative; every other
// vertex j gets the last representative i < j within Tolerance of it
// (taken in 0 .. 1e300; 0 is vcSameReal's relative tolerance). Found through
// a hash of cells far wider than the tolerance, a vertex near a cell's
// border looking into the neighbours; the cells keep their width whatever
// the extent of the mesh (wider only where doubles are sparser), so the pass
// is linear unless many vertices, all more than the tolerance apart, crowd
// within a few dozen tolerances. A vertex with a coordinate that is not
// finite is its own.
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace polyra {

std::vector<int32_t> vcWeldRepresentatives(const vcTVector3* Vertices, int32_t Count, double Tolerance);
// What a pass did: the cells it looked into and the vertex pairs it compared.
struct vcTWeldCost {
    int64_t CellsLookedAt = 0, Comparisons = 0;
};
std::vector<int32_t> vcWeldRepresentatives(const vcTVector3* Vertices, int32_t Count, double Tolerance,
                                           vcTWeldCost* Cost);

}  // namespace polyra

namespace polyra {

// The vertex-array steps that line and triangle meshes share; Count, not the
// array's length, is the number of vertices.
// Appends V, growing the array by the meshes' step rule.
void vcAppendMeshVertex(std::vector<vcTVector3>& Vertices, int32_t& Count, const vcTVector3& V);
void vcTransformMeshVertices(std::vector<vcTVector3>& Vertices, int32_t Count, const vcTMatrix4& M);
// x := x / (D + z), y := y / (D + z).
void vcProjectMeshVertices(std::vector<vcTVector3>& Vertices, int32_t Count, double D);
// The component minimum and maximum, starting from ± the largest double.
void vcMeshVertexBounds(const std::vector<vcTVector3>& Vertices, int32_t Count, vcTAxisAlignedBox3& Box);
// Welds the vertices within 1e-8 to their representatives, keeps the
// representatives in order at the front of the array (its length is kept)
// and returns every old index's new index.
std::vector<int32_t> vcWeldMeshVertices(std::vector<vcTVector3>& Vertices, int32_t& Count);

}  // namespace polyra
