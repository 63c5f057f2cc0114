#include "engine/qt/bitmap_bridge.h"

#include "core/error.h"
#include "engine/memory_surface.h"
#include "engine/surface.h"

#include <QPainter>
#include <QRect>

#include <algorithm>

namespace polyra {

QImage SurfaceToBitmap(const vcTSurface& Surface)
{
    QImage image(std::max(Surface.Width, 0), std::max(Surface.Height, 0), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    Surface.CopyTo(vcMemorySurface(image.width(), image.height(), image.bits(), image.sizeInBytes(),
                                   image.bytesPerLine()));
    return image;
}

void PremultiplyBitmapAlpha(QImage& Bitmap)
{
    if (Bitmap.format() != QImage::Format_ARGB32 && Bitmap.format() != QImage::Format_ARGB32_Premultiplied)
        Bitmap = Bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Bitmap.height(); ++y) {
        uint8_t* p = Bitmap.scanLine(y);  // blue, green, red, alpha
        for (int x = 0; x < Bitmap.width(); ++x, p += 4)
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(p[c] * p[3] / 255);
    }
    Bitmap.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage BlendSurfacesToBitmap(const vcTSurface& Surface, const vcTSurface& Other, double Alpha)
{
    if (Surface.Width != Other.Width || Surface.Height != Other.Height)
        throw vialtro::EVialtroError("Surfaces must have the same size");
    vcTSurface blend(Surface.Width, Surface.Height, 32, true);
    Surface.CopyTo(blend);
    Other.BlendOn(blend, Alpha);
    QImage image = SurfaceToBitmap(blend);
    PremultiplyBitmapAlpha(image);
    return image;
}

void AlphaBlendBitmapDC(QPainter& DC, int X, int Y, const QImage& Bitmap, int Alpha)
{
    DC.save();
    DC.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DC.setOpacity(std::clamp(Alpha, 0, 255) / 255.0);
    DC.drawImage(X, Y, Bitmap);
    DC.restore();
}

void AlphaBlendBitmap(QPainter& Canvas, int X, int Y, const QImage& Bitmap, int Alpha)
{
    AlphaBlendBitmapDC(Canvas, X, Y, Bitmap, Alpha);
}

void AlphaBlendBitmapRect(QPainter& Canvas, int X, int Y, const QRect&, const QImage& Bitmap, int Alpha)
{
    AlphaBlendBitmapDC(Canvas, X, Y, Bitmap, Alpha);
}

}  // namespace polyra
