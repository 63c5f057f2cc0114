#pragma once
// The engine work that the raster-content drivers share: a scratch viewport
// made current while the engine lays out texts and images when no viewport
// is (the engine keeps its state stacks on the current viewport), the tiles
// of a raster box, and the rendering of one tile of a placed image.
#include <cstdint>
#include <memory>
#include <vector>

namespace polyra {
enum vcTRectAlignment : int32_t;
class vcTSurface;
class vcTViewport;
class vcTImage;
}  // namespace polyra

namespace vialtro {

// A viewport of one pixel, made on first use.
struct TEngineScratch {
    TEngineScratch() = default;
    ~TEngineScratch();
    TEngineScratch(const TEngineScratch&) = delete;
    TEngineScratch& operator=(const TEngineScratch&) = delete;
    std::unique_ptr<polyra::vcTSurface> Surface;
    polyra::vcTViewport* Viewport = nullptr;
};

// Makes the scratch viewport current for the engine calls of one operation
// when no viewport is current, and leaves none current again (the settings
// in force without a viewport come back as they were).
class TEngineScope {
public:
    explicit TEngineScope(TEngineScratch& Scratch);
    ~TEngineScope();
    TEngineScope(const TEngineScope&) = delete;
    TEngineScope& operator=(const TEngineScope&) = delete;

private:
    bool FOwn;
    struct TSaved;
    std::unique_ptr<TSaved> FSaved;
};

// The largest side of a raster tile, device pixels.
inline constexpr int32_t RasterTileSize = 512;

// One tile of a box W × H pixels, its rows counted from the bottom.
struct TRasterTile {
    int32_t OffsetX = 0, OffsetY = 0, Width = 0, Height = 0;
};
// The tiles of a box: rows from the bottom (OffsetY 0, 512, …), each of at
// most RasterTileSize × RasterTileSize pixels; none for an empty box.
std::vector<TRasterTile> RasterTiles(int64_t W, int64_t H);

// Pushes the engine's image and matrix state and sets it up to place an image
// as the printing drivers do: device units, aspect kept, Size and
// Displacement in pixels, turned by Orientation radians, the current point at
// (X, Y). The caller pops the state (vcPopState).
void PushImagePlacement(polyra::vcTRectAlignment Alignment, double Size, double Orientation, double X, double Y,
                        double Displacement);

// Renders one tile of an image centred in a box of W × H pixels, PixelScale
// pixels per image pixel, turned by Orientation radians (in the raster's
// rows, which run downwards): Kind 0 the mask (white, the image black),
// 1 the colours (on black). Pixels $00RRGGBB, rows top down. False when the
// engine could not (logged).
bool RenderPlacedImageTile(int32_t Kind, const polyra::vcTImage& Image, double PixelScaleX, double PixelScaleY,
                           double Orientation, int32_t W, int32_t H, const TRasterTile& Tile,
                           std::vector<uint32_t>& Pixels);

}  // namespace vialtro
