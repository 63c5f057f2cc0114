/*
 * Registers, drops and binds shared textures of the engine, with ids of 0 or less standing for no
 * texture.
 */
#include "view3d/sky/sky_texture_ids.h"

#include "engine/application.h"
#include "engine/texture_manager.h"

namespace vialtro {

using namespace polyra;

int32_t RegisterSkyTexture(const vcTSurface& Surface, int32_t OldId)
{
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    // OldId is a copy, so the caller's own id goes stale here and must take the return value.
    UnloadSkyTexture(OldId);
    return textures.LoadSharedTextureFromSurface(Surface, 0x2601, 0x2703, 0x8058, 0x80E1);
}

void UnloadSkyTexture(int32_t& Id)
{
    if (Id > 0)
        vcGetApplication().TextureManager->UnloadSharedTexture(Id);
    Id = 0;
}

void BindSkyTexture(int32_t Id)
{
    if (Id > 0)
        vcGetApplication().TextureManager->SetTexture(Id);
}

}  // namespace vialtro
