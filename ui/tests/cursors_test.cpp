#include "ui/cursors.h"

#include "engine/surface.h"
#include "ui/icons/cursors32.h"
#include "ui/image_list.h"

#include <gtest/gtest.h>

#include <QPixmap>

using namespace vialtro;

namespace {

QImage Picture(const QCursor& c) { return c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

// The whole table in one test: it belongs to the program, and loading it
// cannot be undone.
TEST(CursorTable, LoadingReplacesTheSystemCursorsByTheProgramsOwnPictures)
{
    // Before loading, every entry answers the system cursor of its use.
    for (int32_t i = 1; i <= 10; ++i)
        EXPECT_FALSE(ScreenCursorSet(i)) << i;
    EXPECT_EQ(ScreenCursor(1).shape(), Qt::ArrowCursor);
    EXPECT_EQ(ScreenCursor(3).shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(ScreenCursor(4).shape(), Qt::CrossCursor);

    LoadResourceCursors();
    TCursors32 drawn;
    const char* names[] = {"RES_NORMAL",      "RES_ZOOM",    "RES_PAN",       "RES_INSERT",     "RES_ZOOM",
                           "RES_SELECTOBJECT", "RES_ONITEMSMALL", "RES_ROTATE", "RES_ROTATEPHI", "RES_ROTATETHETA"};
    for (int32_t i = 1; i <= 10; ++i) {
        SCOPED_TRACE(names[i - 1]);
        EXPECT_TRUE(ScreenCursorSet(i));
        const QCursor c = ScreenCursor(i);
        ASSERT_EQ(c.shape(), Qt::BitmapCursor);
        const TCursorPicture picture = drawn.Draw(names[i - 1]);
        EXPECT_EQ(c.hotSpot(), QPoint(picture.HotX, picture.HotY));
        EXPECT_EQ(Picture(c), SurfaceImage(*picture.Image));
    }
    // Zoom by a window (5) shows the zoom cursor (2); distinct uses differ.
    EXPECT_EQ(Picture(ScreenCursor(5)), Picture(ScreenCursor(2)));
    EXPECT_NE(Picture(ScreenCursor(1)), Picture(ScreenCursor(7)));
    EXPECT_NE(Picture(ScreenCursor(8)), Picture(ScreenCursor(9)));
    // Numbers the table does not hold stay the arrow.
    EXPECT_FALSE(ScreenCursorSet(11));
    EXPECT_EQ(ScreenCursor(11).shape(), Qt::ArrowCursor);
    EXPECT_EQ(ScreenCursor(0).shape(), Qt::ArrowCursor);
}

}  // namespace
