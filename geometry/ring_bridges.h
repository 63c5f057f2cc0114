#pragma once
// A polygon with holes as the one ring a single-outline fill draws: each
// hole joined to the outline by a bridge walked there and back, the outline
// counter-clockwise and the holes clockwise, so that the fill leaves every
// hole open and the area is the outline's less the holes'.
#include "geometry/plane_geometry.h"

#include <cstddef>
#include <vector>

namespace vialtro {

// Twice the signed area of the ring (positive counter-clockwise).
double RingDoubleArea(const std::vector<TRealPoint>& Ring);

// A vertex of the joined ring: which ring, which of its points.
struct TRingVertex {
    size_t Ring, Index;
};

// Rings[0] the outline, the others its holes, each without its closing
// point. A bridge runs from a hole's vertex to the nearest vertex of the
// ring built so far that it reaches without crossing an edge of the
// outline, of a hole or of another bridge; a hole of fewer than three
// points, one with a point that is not finite, or one no bridge reaches, is
// left out (all of them when the outline has such a point). A bridge's two
// ends appear twice.
std::vector<TRingVertex> BridgeHoles(const std::vector<std::vector<TRealPoint>>& Rings);

}  // namespace vialtro
