#include "app/window_bounds.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

// The main window once ignored the stored size and always opened at
// 1024 x 720: the stored values are used, placed and clamped against the
// work area.
TEST(WindowBounds, MainWindowSizeFollowsTheSettings)
{
    struct TCase {
        int Left, Top, Width, Height, AreaWidth, AreaHeight;
        TWindowBounds Bounds;
        int StoredLeft, StoredTop, StoredWidth, StoredHeight;
    };
    const TCase cases[] = {
        // The defaults of a 1920 x 1080 screen, no stored place: centred.
        {-1, -1, 1792, 1016, 1920, 1040, {64, 12, 1792, 1016}, 64, 12, 1792, 1016},
        // Unset size: the window's current one (1024 x 720).
        {10, 20, -1, -1, 1920, 1040, {10, 20, 1024, 720}, 10, 20, 1024, 720},
        // Too small, and beyond the area: clamped, then moved back in.
        {1900, 1000, 100, 50, 1920, 1040, {1664, 784, 256, 256}, 1900, 1000, 256, 256},
        // Larger than the area: the area's size, at its corner.
        {-50, -50, 5000, 4000, 1366, 728, {0, 0, 1366, 728}, 0, 0, 1366, 728},
    };
    for (const TCase& c : cases) {
        int left = c.Left, top = c.Top, width = c.Width, height = c.Height;
        const TWindowBounds b = RestoreWindowBounds(left, top, width, height, c.AreaWidth, c.AreaHeight, 1024, 720);
        EXPECT_EQ(b.Left, c.Bounds.Left) << c.Left << " " << c.Width;
        EXPECT_EQ(b.Top, c.Bounds.Top) << c.Top << " " << c.Height;
        EXPECT_EQ(b.Width, c.Bounds.Width) << c.Width;
        EXPECT_EQ(b.Height, c.Bounds.Height) << c.Height;
        EXPECT_EQ(left, c.StoredLeft);
        EXPECT_EQ(top, c.StoredTop);
        EXPECT_EQ(width, c.StoredWidth);
        EXPECT_EQ(height, c.StoredHeight);
    }
}

}  // namespace
}  // namespace vialtro
