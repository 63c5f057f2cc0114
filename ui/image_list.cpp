#include "ui/image_list.h"

#include "core/error.h"
#include "engine/memory_surface.h"
#include "engine/surface.h"

namespace vialtro {

namespace {

QImage With32BitColor(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TImageList::TImageList(int width, int height, bool masked, int growBy)
    : FWidth(width), FHeight(height), FMasked(masked), FGrowBy(growBy)
{
}

void TImageList::Add(const QImage& image)
{
    if (image.width() != FWidth || image.height() != FHeight)
        throw EVialtroError("Invalid image size");
    FImages.push_back(With32BitColor(image));
}

void TImageList::MakeImages32()
{
    if (FWidth <= 0 || FHeight <= 0)
        throw EVialtroError("Invalid ImageList");
    for (QImage& image : FImages)
        image = With32BitColor(image);
}

TImageList NewImageList(int width, int height)
{
    return TImageList(width, height, false);
}

void MakeImageList32(TImageList& list)
{
    list.MakeImages32();
}

QImage SurfaceImage(const polyra::vcTSurface& surface)
{
    QImage image(surface.Width, surface.Height, QImage::Format_ARGB32);
    surface.CopyTo(polyra::vcMemorySurface(surface.Width, surface.Height, image.bits(), image.sizeInBytes(),
                                           image.bytesPerLine()));
    return image;
}

void AddSurfaceToImageList(TImageList& list, const polyra::vcTSurface& surface)
{
    if (surface.Width != list.Width() || surface.Height != list.Height())
        throw EVialtroError("Invalid image size");
    list.Add(SurfaceImage(surface));
}

}  // namespace vialtro
