#include "ui/window_helpers.h"

#include "core/shared_tools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>

using namespace vialtro;

TEST(WindowHelpers, HiddenAndShownItemsTakeBothFlags)
{
    QAction item("x");
    item.setEnabled(false);
    HideMenuItem(&item);
    EXPECT_FALSE(item.isVisible() || item.isEnabled());
    ShowMenuItem(&item);
    EXPECT_TRUE(item.isVisible() && item.isEnabled());
}

TEST(WindowHelpers, RotateBitmap)
{
    QImage image(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, x < 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const QImage original = image;
    RotateBitmap(image, 270);
    EXPECT_EQ(image, original);
    RotateBitmap(image, 180);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
    image = original;
    RotateBitmap(image, 90);  // the left half becomes the top
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 3), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(3, 0), qRgb(255, 0, 0));
}

TEST(WindowHelpers, ColorComboHoldsARowPerColourAndTheByLayerEntry)
{
    const std::vector<TDrawingColor> saved = DrawingColors;
    DrawingColors.assign(20, TDrawingColor{"x", 1});
    QComboBox combo;
    for (int i = 0; i < 5; ++i)
        combo.addItem("old");
    PrepareColorCombo(&combo, false);
    EXPECT_EQ(combo.count(), 21);
    EXPECT_TRUE(combo.itemText(0).isEmpty());
    PrepareColorCombo(&combo, true);
    EXPECT_EQ(combo.count(), 22);
    DrawingColors = saved;
}
