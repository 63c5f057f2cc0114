#pragma once
// Polygons clipped in double precision before they meet the 32-bit fixed
// point of the rasteriser: a vertex beyond its range, or not a number,
// cannot be converted faithfully (the conversion gives the integer
// "indefinite", a vertex on the far side of the plane).
#include "engine/vector_types.h"

#include <vector>

namespace polyra {

// Sutherland-Hodgman against the rectangle [Left, Right] x [Top, Bottom]:
// the part of the closed polygon inside it, as a closed polygon whose
// even-odd interior is that of the input within the rectangle (edges may
// run along the rectangle's sides). Empty when nothing is inside, and when
// a vertex is not finite.
std::vector<vcTVector2> vcClipPolygonToRect(const std::vector<vcTVector2>& Polygon, double Left, double Top,
                                            double Right, double Bottom);

}  // namespace polyra
