#pragma once
// The representatives of coincident vertices, as the plain pairwise pass
// gives them: walking i in order, a vertex that no earlier representative
// lies within Tolerance of (per coordinate) is a representative; every other
// vertex j gets the last representative i < j within Tolerance of it. Found
// through a hash of cells of twice the tolerance, so the pass is linear for
// meshes whose vertices do not all crowd into a few cells.
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace polyra {

std::vector<int32_t> vcWeldRepresentatives(const vcTVector3* Vertices, int32_t Count, double Tolerance);

}  // namespace polyra
