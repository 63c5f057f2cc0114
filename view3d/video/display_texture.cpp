#include "view3d/video/display_texture.h"

#include "engine/surface.h"
#include "visuals/image_resampler.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace vialtro {

using polyra::vcTSurface;

int32_t TextureSideFor(int32_t n)
{
    int32_t side = 1;
    while (side < n && side <= MaxDisplayTextureSide)
        side *= 2;
    return side;
}

TDisplayTexture::TDisplayTexture() = default;
TDisplayTexture::~TDisplayTexture() = default;

void TDisplayTexture::Allocate(int32_t AImageWidth, int32_t AImageHeight)
{
    ImageWidth = AImageWidth;
    ImageHeight = AImageHeight;
    if (AImageWidth < 1 || AImageHeight < 1)
        throw std::runtime_error("Texture too small");
    const int32_t w = TextureSideFor(AImageWidth), h = TextureSideFor(AImageHeight);
    if (w > MaxDisplayTextureSide || h > MaxDisplayTextureSide)
        throw std::runtime_error("Texture too large");
    if (TexSurface && w == Width && h == Height)
        return;
    if (TexSurface)
        TexSurface->Resize(w, h);
    else
        TexSurface = std::make_unique<vcTSurface>(w, h, 32, true);
    Width = w;
    Height = h;
}

void TDisplayTexture::CopyFromSurface(const vcTSurface& Surface)
{
    Allocate(Surface.Width, Surface.Height);
    TexSurface->CopyFrom(Surface);
    polyra::vcBuildMipMaps(*TexSurface);
}

void TDisplayTexture::CopyFromPixels(int32_t AImageWidth, int32_t AImageHeight, const void* Pixels)
{
    Allocate(AImageWidth, AImageHeight);
    const auto* src = static_cast<const uint8_t*>(Pixels);
    for (int32_t y = 0; y < AImageHeight; ++y)
        std::memcpy(TexSurface->GetScanlineOffset(y), src + int64_t{4} * AImageWidth * y,
                    static_cast<size_t>(4) * static_cast<size_t>(AImageWidth));
    polyra::vcBuildMipMaps(*TexSurface);
}

void TDisplayTexture::CopyToSurface(vcTSurface& Surface) const
{
    if (!TexSurface)
        return;
    if (Surface.Width == ImageWidth && Surface.Height == ImageHeight) {
        for (int32_t y = 0; y < ImageHeight; ++y)
            std::memcpy(Surface.GetScanlineOffset(y), TexSurface->GetScanlineOffset(y),
                        static_cast<size_t>(4) * static_cast<size_t>(ImageWidth));
        return;
    }
    const int64_t pitch = int64_t{12} * Width;
    std::vector<uint8_t> table(static_cast<size_t>(pitch) * static_cast<size_t>(Height));
    SurfaceToChannels(*TexSurface, table.data(), pitch);
    ResampleChannelsToPixels(0, 0, ImageWidth, ImageHeight, table.data(), pitch, Surface.Width, Surface.Height,
                             Surface.GetScanlineOffset(0), int64_t{4} * Surface.Width);
}

void TDisplayGeometry::SetImageSize(int32_t Width, int32_t Height, int32_t ClientWidth, int32_t ClientHeight,
                                    int32_t PaddingX, int32_t PaddingY)
{
    ImageWidth = Width;
    ImageHeight = Height;
    double k = 1;
    if (Width > 0 && Height > 0)
        k = std::min(static_cast<double>(ClientWidth - PaddingX) / Width,
                     static_cast<double>(ClientHeight - PaddingY) / Height);
    k = std::clamp(k, 0.0, 1.0);  // shrunk only, never enlarged
    DisplayWidth = static_cast<int32_t>(k * Width);
    DisplayHeight = static_cast<int32_t>(k * Height);
    DisplayX = (ClientWidth - DisplayWidth) / 2;
    DisplayY = (ClientHeight - DisplayHeight) / 2;
}

void TDisplayGeometry::ClientToImage(int32_t X, int32_t Y, double& IX, double& IY) const
{
    IX = DisplayWidth > 0 ? static_cast<double>(int64_t{X - DisplayX} * ImageWidth) / DisplayWidth : 0;
    IY = DisplayHeight > 0 ? static_cast<double>(int64_t{Y - DisplayY} * ImageHeight) / DisplayHeight : 0;
}

}  // namespace vialtro
