/*
 * Draws the star pattern into an owned surface through its viewport and copies it between planes.
 * Set TextureSize and Intensity before Generate, which borrows the engine state and the shared
 * random generator and restores both.
 */
#include "view3d/sky/star_texture.h"

#include "engine/colors.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "engine/rounding.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "visuals/texture_random.h"

#include <algorithm>

namespace vialtro {

using namespace polyra;

TStarTexture::TStarTexture() { vcCreateSurfaceViewport(Texture, 1, 1, Viewport); }

TStarTexture::~TStarTexture() { vcFreeSurface(Texture); }

void TStarTexture::CopyFrom(const TStarTexture& Other)
{
    if (&Other == this)
        return;
    TextureSize = Other.TextureSize;
    Density = Other.Density;
    Intensity = Other.Intensity;
    // The surface takes the other's size before its texels. Viewport is not copied, as each
    // belongs to its own surface.
    Texture->Resize(Other.Texture->Width, Other.Texture->Height);
    Texture->CopyFrom(*Other.Texture);
}

void TStarTexture::Generate()
{
    const int32_t size = std::max(TextureSize, 1);
    Texture->Resize(size, size);
    vcPushState(vcsmViewport);
    vcSetViewport(Viewport);
    // Surface pixels as world units.
    vcSetTransformation(false);
    vcClear();
    TTextureRandom& random = SharedRandom();
    const uint32_t saved = random.GetSeed();
    random.SetSeed(0);
    vcSetColor4(vcColor4(1, 1, 1, 1));
    for (int32_t i = 0; i < 16; ++i) {
        // Keeps a margin of 4 texels: with size 512 and reals from 0 to 1, centres fall between 4
        // and 508, so points are not cut at the tile edges. Each star takes three draws in this
        // order; changing that moves the later stars.
        const double x = vcRoundHalfEven((TextureSize - 8) * random.NextReal()) + 4;
        const double y = vcRoundHalfEven((TextureSize - 8) * random.NextReal()) + 4;
        // Intensity shows only as point size: a draw of 0.9 at intensity 0.25 gives 0.15, so size
        // 1.15.
        const double b = std::max(random.NextReal() - (1 - Intensity), 0.0);
        vcSetPointSize(b + 1);
        vcPoint(x, y);
    }
    random.SetSeed(saved);
    vcPopState();
}

}  // namespace vialtro
