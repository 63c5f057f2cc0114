#pragma once
// vcTImage: a picture the engine draws as a textured rectangle anywhere in
// a view (drawing images, raster backgrounds, thumbnails, icons). The
// software texture path needs sides that are powers of two, so the picture
// lies in the top-left Width x Height pixels of a surface whose sides are
// the smallest powers of two not below them, and U, V are the texture
// coordinates of its last column and row: (Width - 1) / surface width and
// (Height - 1) / surface height. Texture coordinate (0, 0) is the picture's
// top-left corner.
#include "engine/surface.h"

#include <cstdint>
#include <memory>

namespace polyra {

class vcTImage {
public:
    double U = 0;
    double V = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::unique_ptr<vcTSurface> Surface;  // 32 bits per pixel
};

// A new image of that size (each side at least 1) with a cleared surface,
// stored in Image (which frees the image it held); returns the surface to
// draw or copy the picture into. Sides beyond 2^30 raise
// EPolyraCreateSurfaceFailed, as a surface beyond the engine's limit does.
vcTSurface* vcCreateImage(std::unique_ptr<vcTImage>& Image, int32_t Width, int32_t Height);
// The same with the source's size and a copy of its pixels, made opaque.
vcTSurface* vcCreateImageFromSurface(std::unique_ptr<vcTImage>& Image, const vcTSurface& Source);
// Frees the image and its surface; a null variable stays null.
void vcFreeImage(std::unique_ptr<vcTImage>& Image);

// Moves the cursor to (X, Y) and draws the image there: the placed
// rectangle of vcImageQuad textured with the picture (the texels replacing
// the colour, the image filters of the state), the texture settings restored
// afterwards. The picture's top row lies along the rectangle's upper edge.
void vcDrawImage(double X, double Y, const vcTImage& Image);

}  // namespace polyra
