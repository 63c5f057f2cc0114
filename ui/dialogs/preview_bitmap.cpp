/*
 * Holds a page both as an image and as a channel table made once by Assign. Scaled resamples from
 * that table each time, so repeated zooming does not add up losses, and FitScale finds the scale
 * for a box.
 */
#include "ui/dialogs/preview_bitmap.h"

#include "visuals/image_resampler.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

void TPreviewBitmap::Assign(const QImage& Page)
{
    FPage = Page.convertToFormat(QImage::Format_RGB32);
    const int32_t w = FPage.width(), h = FPage.height();
    // Each pixel takes 12 bytes in the table, so a row of 100 pixels takes 1200; Scaled must pass
    // the same pitch.
    const int64_t pitch = static_cast<int64_t>(w) * 12;
    FTable.assign(static_cast<size_t>(pitch) * static_cast<size_t>(h), 0);
    if (w > 0 && h > 0)
        BitmapToChannels(TBitmapPixels{FPage.constBits(), FPage.bytesPerLine(), w, h, 32}, FTable.data(), pitch);
}

void TPreviewBitmap::Clear()
{
    FPage = QImage();
    FTable.clear();
}

QImage TPreviewBitmap::Scaled(double Scale) const
{
    if (FPage.isNull() || FTable.empty())
        return QImage();
    // A side that rounds to zero is kept at one pixel.
    const int32_t w = std::max<int32_t>(1, static_cast<int32_t>(std::lround(FPage.width() * Scale)));
    const int32_t h = std::max<int32_t>(1, static_cast<int32_t>(std::lround(FPage.height() * Scale)));
    QImage shown(w, h, QImage::Format_RGB32);
    shown.fill(Qt::white);
    ResampleChannelsToPixels(0, 0, FPage.width(), FPage.height(), FTable.data(),
                             static_cast<int64_t>(FPage.width()) * 12, w, h, shown.bits(), shown.bytesPerLine());
    return shown;
}

double TPreviewBitmap::FitScale(QSize Box, double Current, double Margin) const
{
    if (FPage.isNull())
        return Current;
    // Fits the width first, then the height if still too tall: a 1000 by 2000 page in a 520 square
    // with margin 20 gets 0.5, then 0.25.
    double s = (Box.width() - Margin) / FPage.width();
    if (FPage.height() * s > Box.height() - Margin)
        s = (Box.height() - Margin) / FPage.height();
    return s;
}

}  // namespace vialtro
