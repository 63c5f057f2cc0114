#pragma once
// Primitives of the immediate mode with a vertex that the 32-bit fixed
// point of the rasteriser cannot hold: beyond its range, or not a number.
// The conversion gives such a vertex the integer "indefinite" (INT32_MIN),
// which puts a vertex far to the right on the far left, so the primitive is
// rebuilt from its positions in double precision: clipped to a guard square
// well inside the fixed range (far beyond any surface) before conversion.
// Points beyond it are dropped, segments clipped, triangles, quads and
// polygons clipped as polygons (triangles and quads then drawn as fans);
// an undefined vertex drops what uses it. Primitives with per-vertex
// colours or texture coordinates draw nothing then (their attributes
// cannot follow the clipped vertices).
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace polyra {

struct vcTTransformTableD;

// Whether a converted position holds the conversion's "indefinite".
inline bool vcSWHasFarPosition(int32_t Count, const vcTVector2i* Positions)
{
    bool far = false;
    for (int32_t i = 0; i < Count; ++i)
        far |= (Positions[i].X == INT32_MIN) | (Positions[i].Y == INT32_MIN);
    return far;
}

// The primitive of Kind (points to filled polygon) on the positions X, Y
// through the table (Selector 0 scale, 1 scale and offset, 2 affine),
// rebuilt into Out (fixed point) and Kind (lines for strips and loops,
// triangles for quads).
void vcSWClipFarPrimitive(int32_t& Kind, int32_t Count, const double* X, const double* Y, const float* XS,
                          const float* YS, const vcTTransformTableD& Table, int32_t Selector, bool Attributes,
                          std::vector<vcTVector2i>& Out);

}  // namespace polyra
