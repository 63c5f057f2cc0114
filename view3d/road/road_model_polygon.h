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

// Ear clipping of a ring of vertex indices: while more than three remain,
// the first position J whose triple (J, J + 1, J + 2) IsEar(J) accepts is
// emitted and its middle vertex removed, searching again from the start;
// without an ear the rest stays open. Three left are emitted as they are.
template <class TIsEar, class TEmit>
void RoadModelClipEars(std::vector<int32_t>& Ring, TIsEar IsEar, TEmit Emit)
{
    while (Ring.size() > 3) {
        size_t j = 0;
        while (j + 2 < Ring.size() && !IsEar(j))
            ++j;
        if (j + 2 >= Ring.size())
            return;
        Emit(Ring[j], Ring[j + 1], Ring[j + 2]);
        Ring.erase(Ring.begin() + std::ptrdiff_t(j + 1));
    }
    if (Ring.size() == 3)
        Emit(Ring[0], Ring[1], Ring[2]);
}

}  // namespace vialtro
