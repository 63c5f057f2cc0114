// The works lists paint each work's swatch in its colour, red in the lowest
// byte of the stored colour.
#include "ui/controls/work_color_delegate.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

using namespace vialtro;

TEST(WorkColors, SwatchTakesTheStoredColourWithRedInTheLowestByte)
{
    EXPECT_EQ(SwapRedBlue(0xFF112233u), 0x00332211u);
    EXPECT_EQ(WorkQColor(0x0000FF).rgb() & 0xFFFFFFu, 0xFF0000u);  // stored red shows red
    QComboBox combo;
    UseWorkColors(&combo);
    AddWorkItem(&combo, "Work", 0x00FF00u);
    combo.addItem("None");
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QStyleOptionViewItem opt;
    opt.rect = QRect(0, 0, 60, 20);
    opt.palette.setColor(QPalette::Base, Qt::white);
    combo.itemDelegate()->paint(&p, opt, combo.model()->index(0, 0));
    p.end();
    EXPECT_EQ(image.pixel(2, 10) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFFu, 0xFFFFFFu);   // one pixel shorter at the top
    EXPECT_EQ(image.pixel(4, 10) & 0xFFFFFFu, 0xFFFFFFu);  // 3 pixels wide
    QImage other(60, 20, QImage::Format_RGB32);
    other.fill(Qt::white);
    QPainter q(&other);
    combo.itemDelegate()->paint(&q, opt, combo.model()->index(1, 0));
    q.end();
    EXPECT_EQ(other.pixel(2, 10) & 0xFFFFFFu, 0u);  // no colour: black
}
