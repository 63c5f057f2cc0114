#pragma once
// The page of a print preview window: drawn once into a bitmap, split once
// into an area-sum table, then resampled at every zoom or fit without
// drawing the page again.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace vialtro {

class TPreviewBitmap {
public:
    // The drawn page (any format; kept as 32-bit RGB) and its table.
    void Assign(const QImage& Page);
    void Clear();
    bool Empty() const { return FPage.isNull(); }
    const QImage& Page() const { return FPage; }
    // The page at Scale (at least one pixel each way), by area averaging.
    QImage Scaled(double Scale) const;
    // The scale at which the whole page fits a box of that size with
    // Margin pixels to spare; Current without a page.
    double FitScale(QSize Box, double Current, double Margin = 20) const;

private:
    QImage FPage;
    std::vector<uint8_t> FTable;  // 12 bytes a pixel
};

}  // namespace vialtro
