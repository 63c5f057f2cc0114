#pragma once
// A texture of the 3D views: a shared texture of the engine application's
// texture manager and the scale that world coordinates in metres are
// multiplied by to address it.
#include "engine/vector_types.h"

#include <cstdint>

namespace vialtro {

class TT3dTexture {
public:
    int32_t Id = 0;
    double Scale = 0;
    polyra::vcTVector2 TexCoords[2]{};
};

}  // namespace vialtro
