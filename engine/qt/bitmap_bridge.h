#pragma once
// Engine surfaces as Qt images, and premultiplied images drawn with their
// per-pixel alpha and a constant opacity: how the user interface shows what
// the engine drew into memory (icons, previews, faded overlays).
#include <QImage>

class QPainter;
class QRect;

namespace polyra {

class vcTSurface;

// A new 32-bit image (QImage::Format_ARGB32) of the surface's size holding
// its pixels unchanged, alpha included, in the same orientation.
QImage SurfaceToBitmap(const vcTSurface& Surface);
// Every colour byte becomes colour × alpha / 255 rounded down (alpha
// stays); the image is then marked premultiplied. An image of another
// format is converted to 32 bits first.
void PremultiplyBitmapAlpha(QImage& Bitmap);
// A new premultiplied image of Other blended over Surface with the constant
// Alpha (0 .. 1); "Surfaces must have the same size" otherwise.
QImage BlendSurfacesToBitmap(const vcTSurface& Surface, const vcTSurface& Other, double Alpha);
// Draws a premultiplied image at X, Y, source over, with its own alpha and
// the constant Alpha (0 .. 255).
void AlphaBlendBitmapDC(QPainter& DC, int X, int Y, const QImage& Bitmap, int Alpha);
void AlphaBlendBitmap(QPainter& Canvas, int X, int Y, const QImage& Bitmap, int Alpha);
// The same; Rect is not used.
void AlphaBlendBitmapRect(QPainter& Canvas, int X, int Y, const QRect& Rect, const QImage& Bitmap, int Alpha);

}  // namespace polyra
