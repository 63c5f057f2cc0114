#pragma once
// Which closed rings hold which: for every ring, the other rings that hold
// at least one of its vertices inside (their box first, then the even-odd
// test). Perimeters and oases are nested this way by the validation and by
// the triangulation, each in its own coordinates.

#include <cstdint>
#include <vector>

namespace vialtro {

struct TRingXY {
    std::vector<double> X, Y;
};

// For every ring j, the rings k != j (ascending) with a vertex of j inside
// k's polygon. A ring of fewer than 3 vertices holds nothing. The rings'
// boxes are spread over a grid of cells, so that a vertex is tested only
// against the rings whose box covers its cell: the work grows with the
// vertices and the pairs of rings whose boxes overlap, not with the square
// of the ring count.
std::vector<std::vector<int32_t>> RingsHoldingVertices(const std::vector<TRingXY>& Rings);

}  // namespace vialtro
