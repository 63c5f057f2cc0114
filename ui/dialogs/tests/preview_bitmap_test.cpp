// The preview page bitmap: resampling averages the areas it shrinks, keeps
// at least one pixel, and the fit leaves the margin on the tighter side.
#include "ui/dialogs/preview_bitmap.h"

#include <gtest/gtest.h>

#include <QColor>

using namespace vialtro;

TEST(PreviewBitmap, ShrinkingAveragesTheAreasAndNeverReachesZeroPixels)
{
    QImage page(4, 2, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The left half black: halving gives black, white.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            page.setPixel(x, y, qRgb(0, 0, 0));
    TPreviewBitmap b;
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(b.Scaled(1).isNull());
    b.Assign(page);
    const QImage half = b.Scaled(0.5);
    ASSERT_EQ(half.size(), QSize(2, 1));
    EXPECT_EQ(qRed(half.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(half.pixel(1, 0)), 255);
    // A quarter: one pixel, the average grey.
    const QImage quarter = b.Scaled(0.25);
    ASSERT_EQ(quarter.size(), QSize(1, 1));
    EXPECT_NEAR(qRed(quarter.pixel(0, 0)), 127, 1);
    EXPECT_EQ(b.Scaled(0.001).size(), QSize(1, 1));
    EXPECT_TRUE(b.Scaled(1) == page);
    b.Clear();
    EXPECT_TRUE(b.Empty());
}

TEST(PreviewBitmap, FitLeavesTheMarginOnTheTighterSide)
{
    TPreviewBitmap b;
    EXPECT_EQ(b.FitScale(QSize(100, 100), 0.7), 0.7) << "no page: the scale stays";
    QImage page(2048, 1024, QImage::Format_RGB32);
    page.fill(Qt::white);
    b.Assign(page);
    EXPECT_DOUBLE_EQ(b.FitScale(QSize(1044, 1000), 1), 1024.0 / 2048);
    EXPECT_DOUBLE_EQ(b.FitScale(QSize(2000, 532), 1), 512.0 / 1024);
}
