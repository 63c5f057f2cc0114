#include "graphics/drivers/engine_raster.h"

#include "core/log.h"
#include "engine/current_state.h"
#include "engine/curves.h"
#include "engine/image.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_placement.h"

#include <algorithm>
#include <string>

namespace vialtro {

TEngineScratch::~TEngineScratch()
{
    if (Viewport && polyra::vcGetViewport() == Viewport)
        polyra::vcSetViewport(nullptr);
}

struct TEngineScope::TSaved {
    polyra::vcTCurrentState State;
};

TEngineScope::TEngineScope(TEngineScratch& Scratch) : FOwn(polyra::vcGetViewport() == nullptr)
{
    if (!FOwn)
        return;
    FSaved = std::make_unique<TSaved>(TSaved{polyra::vcCurrentState});
    if (!Scratch.Surface)
        polyra::vcCreateSurfaceViewport(Scratch.Surface, 1, 1, Scratch.Viewport);
    polyra::vcSetViewport(Scratch.Viewport);
}

TEngineScope::~TEngineScope()
{
    if (!FOwn)
        return;
    polyra::vcSetViewport(nullptr);
    polyra::vcCurrentState = FSaved->State;
}

std::vector<TRasterTile> RasterTiles(int64_t W, int64_t H)
{
    std::vector<TRasterTile> tiles;
    if (W <= 0 || H <= 0)
        return tiles;
    for (int64_t oy = 0; oy < H; oy += RasterTileSize)
        for (int64_t ox = 0; ox < W; ox += RasterTileSize)
            tiles.push_back({int32_t(ox), int32_t(oy), int32_t(std::min<int64_t>(W - ox, RasterTileSize)),
                             int32_t(std::min<int64_t>(H - oy, RasterTileSize))});
    return tiles;
}

void PushImagePlacement(polyra::vcTRectAlignment Alignment, double Size, double Orientation, double X, double Y,
                        double Displacement)
{
    polyra::vcPushState(polyra::vcsmImage | polyra::vcsmMatrix);
    polyra::vcSetTransformation(false);
    polyra::vcSetImageAlignment(Alignment);
    polyra::vcSetImageAspectMode(2);
    polyra::vcSetImageDisplacement(Displacement);
    polyra::vcSetImageDisplacementUnits(2);
    polyra::vcSetImageOrientation(Orientation);
    polyra::vcSetImageSize(Size, Size);
    polyra::vcSetImageSizeUnits(2);
    polyra::vcMoveTo(X, Y);
}

bool RenderPlacedImageTile(int32_t Kind, const polyra::vcTImage& Image, double PixelScaleX, double PixelScaleY,
                           double Orientation, int32_t W, int32_t H, const TRasterTile& Tile,
                           std::vector<uint32_t>& Pixels)
{
    std::unique_ptr<polyra::vcTSurface> surface;
    polyra::vcTViewport* viewport = nullptr;
    polyra::vcPushState(polyra::vcsmViewport);
    bool ok = false;
    try {
        polyra::vcCreateSurfaceViewport(surface, Tile.Width, Tile.Height, viewport);
        polyra::vcSetViewport(viewport);
        polyra::vcPushState(polyra::vcsmImage | polyra::vcsmColor | polyra::vcsmTexture | polyra::vcsmMatrix);
        polyra::vcSetTransformation(false);
        polyra::vcSetImageAlignment(polyra::vcalCenter);
        polyra::vcSetImageAspectMode(0);
        polyra::vcSetImageDisplacement(0);
        polyra::vcSetImageOrientation(Orientation);
        polyra::vcSetImageSize(PixelScaleX, PixelScaleY);
        polyra::vcSetImageSizeUnits(1);
        // The image centred in the whole box, the tile showing its part.
        polyra::vcMoveTo(W / 2.0 - Tile.OffsetX, Tile.OffsetY + Tile.Height - H / 2.0);
        const polyra::vcTQuad q = polyra::vcImageQuad(Image);
        if (Kind == 0) {
            surface->Fill(0xFFFFFFFFu, 1);
            polyra::vcSetColor(0xFF000000u);
            polyra::vcBegin(polyra::vcpmQuads);
            for (const polyra::vcTVector2& p : {q.P1, q.P2, q.P3, q.P4})
                polyra::vcVertex2(p.X, p.Y);
            polyra::vcEnd();
        } else {
            surface->Fill(0xFF000000u, 1);
            polyra::vcSetColor(0xFFFFFFFFu);
            polyra::vcSetTexture(Image.Surface.get(), 0);
            polyra::vcSetTextureMagFilter(1);
            polyra::vcSetTextureMinFilter(2);
            polyra::vcSetTextureShaderArg1(1);
            polyra::vcSetTextureShaderArg2(0);
            polyra::vcSetTextureShaderOp(0);
            polyra::vcBeginFormat(polyra::vcpmQuads, polyra::vcvfVertex2d | polyra::vcvfTexCoord2d);
            // The first image row at the top of the device box.
            polyra::vcTexCoord2d(0, 0);
            polyra::vcVertex2v(q.P1);
            polyra::vcTexCoord2d(Image.U, 0);
            polyra::vcVertex2v(q.P2);
            polyra::vcTexCoord2d(Image.U, Image.V);
            polyra::vcVertex2v(q.P3);
            polyra::vcTexCoord2d(0, Image.V);
            polyra::vcVertex2v(q.P4);
            polyra::vcEnd();
        }
        polyra::vcPopState();
        Pixels.resize(size_t(Tile.Width) * size_t(Tile.Height));
        for (int32_t y = 0; y < Tile.Height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(surface->GetScanlineOffset(y));
            for (int32_t x = 0; x < Tile.Width; ++x)
                Pixels[size_t(y) * Tile.Width + x] = row[x] & 0xFFFFFF;
        }
        ok = true;
    } catch (const std::exception& e) {
        LogLine(std::string("Print: an image tile could not be rendered and is left out: ") + e.what());
    }
    polyra::vcPopState();
    surface.reset();
    return ok;
}

}  // namespace vialtro
