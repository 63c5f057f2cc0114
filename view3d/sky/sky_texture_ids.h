#pragma once
// The sky's textures as shared textures of the engine application's texture
// manager: linear magnification, trilinear minification, RGBA8 from BGRA.
#include <cstdint>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

// Drops the old id (when set) and registers a copy of the surface; the new id.
int32_t RegisterSkyTexture(const polyra::vcTSurface& Surface, int32_t OldId);
// Drops the id when set, and sets it to 0.
void UnloadSkyTexture(int32_t& Id);
// Binds the texture when the id is set.
void BindSkyTexture(int32_t Id);

}  // namespace vialtro
