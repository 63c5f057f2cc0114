#pragma once
// The plane tests of the road model's ear clipping, on the (U, V)
// coordinates of model vertices.
#include "view3d/road/road_model.h"

#include <cstddef>
#include <vector>

namespace vialtro {

// The orientation test of RoadModelOrientation on three vertices' (U, V).
int32_t RoadModelOrientation(const TCSectionVertex& A, const TCSectionVertex& B, const TCSectionVertex& C);
// P inside or on the triangle ABC: every barycentric coordinate >= -1e-9.
bool RoadModelInsideTriangle(const TCSectionVertex& A, const TCSectionVertex& B, const TCSectionVertex& C,
                             const TCSectionVertex& P);
// No vertex of Ring at another position than J, J + 1, J + 2 lies inside or
// on the triangle of those three.
bool RoadModelIsEar(const std::vector<TCSectionVertex>& Vertices, const std::vector<int32_t>& Ring, size_t J);

}  // namespace vialtro
