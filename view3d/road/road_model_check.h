#pragma once
// What must hold of a road model after a complete build: every point,
// side point and triangle names a model vertex and a registered task, the
// sections' own vertex arrays are empty, the object-space copy has one
// vertex per model vertex, every triangle has its three edges, and an edge
// has a second triangle exactly when a triangle runs it the other way.
#include "view3d/road/road_model.h"

#include <string>

namespace vialtro {

// Empty when the invariants hold, otherwise what failed first.
std::string CheckRoadModel(const TCSectionList& L);

}  // namespace vialtro
