/*
 * Creates pictures on surfaces whose sides are rounded up to powers of two, and draws them as
 * textured quads through the immediate-mode calls. Creation stores the coordinates of the
 * picture's last column and row, and drawing uses them to leave out the padding. Drawing brackets
 * its texture settings with a pushed and popped state.
 */
#include "engine/image.h"

#include "engine/curves.h"
#include "engine/current_state.h"
#include "engine/immediate_2d.h"
#include "engine/polyra_exception.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_placement.h"

#include <algorithm>

namespace polyra {

namespace {

int32_t PowerOfTwoAtLeast(int32_t N)
{
    // Past 2^30 the doubling below would overflow int32_t before reaching N; 2^30 itself still
    // passes.
    if (N > (1 << 30))
        throw EPolyraCreateSurfaceFailed();
    int32_t p = 1;
    while (p < N)
        p <<= 1;
    return p;
}

}  // namespace

vcTSurface* vcCreateImage(std::unique_ptr<vcTImage>& Image, int32_t Width, int32_t Height)
{
    Width = std::max(Width, 1);
    Height = std::max(Height, 1);
    // Built aside and moved in last, so a failed allocation leaves the caller's earlier image in
    // place.
    auto image = std::make_unique<vcTImage>();
    const int32_t w = PowerOfTwoAtLeast(Width), h = PowerOfTwoAtLeast(Height);
    image->Surface = std::make_unique<vcTSurface>(w, h, 32, true);
    image->Width = Width;
    image->Height = Height;
    // A width of 100 gives w = 128 and U = 99 / 128 = 0.7734375.
    image->U = double(Width - 1) / w;
    image->V = double(Height - 1) / h;
    Image = std::move(image);
    return Image->Surface.get();
}

vcTSurface* vcCreateImageFromSurface(std::unique_ptr<vcTImage>& Image, const vcTSurface& Source)
{
    vcTSurface* surface = vcCreateImage(Image, Source.Width, Source.Height);
    if (Source.BitsPerPixel == 32)
        surface->CopyFrom(Source);
    vcSetSurfaceAlpha(*surface, 1.0);
    return surface;
}

void vcFreeImage(std::unique_ptr<vcTImage>& Image) { Image.reset(); }

void vcDrawImage(double X, double Y, const vcTImage& Image)
{
    vcMoveTo(X, Y);
    if (!Image.Surface)
        return;
    const vcTCurrentState& s = vcCurrentState;
    vcPushState(vcsmTexture);
    const vcTQuad q = vcImageQuad(Image);
    vcSetTexture(Image.Surface.get(), 0);
    vcSetTextureMagFilter(s.ImageMagFilter);
    vcSetTextureMinFilter(s.ImageMinFilter);
    vcSetTextureMipFilter(s.ImageMipFilter1, s.ImageMipFilter2);
    vcSetTextureMipBias(s.ImageMipBias);
    vcSetTextureShaderArg1(1);
    vcSetTextureShaderArg2(0);
    vcSetTextureShaderOp(0);
    vcBeginFormat(vcpmQuads, vcvfVertex2d | vcvfTexCoord2d);
    // P4 is the upper left corner and the order runs clockwise from it.
    vcTexCoord2d(0, 0);
    vcVertex2v(q.P4);
    vcTexCoord2d(Image.U, 0);
    vcVertex2v(q.P3);
    vcTexCoord2d(Image.U, Image.V);
    vcVertex2v(q.P2);
    vcTexCoord2d(0, Image.V);
    vcVertex2v(q.P1);
    vcEnd();
    vcPopState();
}

}  // namespace polyra
