#pragma once
// Engine matrices (column vectors, [row][column]) into OpenGL's current
// matrix, which reads columns first.
#include "engine/vector_types.h"

namespace vialtro {

void LoadGLMatrix(const polyra::vcTMatrix4& M);

}  // namespace vialtro
