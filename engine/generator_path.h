#pragma once
// The generator path: one module-wide point list that the mesh generators
// and the vector text fill with flattened curves and read right after.
// Cleared, not freed; grown 256 points at a time. One user at a time, on the
// drawing thread.
#include "engine/vector_types.h"

#include <cstdint>
#include <vector>

namespace polyra {

extern std::vector<vcTVector2> vcPathPoints;
extern int32_t vcPathCount;

void vcPathClear();
void vcPathAdd(double X, double Y);

}  // namespace polyra
