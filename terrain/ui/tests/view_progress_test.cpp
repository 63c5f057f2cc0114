// The progress box of the terrain commands, drawn into an off-screen frame.
#include "terrain/ui/view_progress.h"

#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vialtro {
namespace {

constexpr uint32_t Background = 0xFF202830u;

// The box is drawn into the view's frame in its corner, again only when its
// percentage changes, and the context current before stays current.
TEST(ViewProgress, DrawsIntoTheFramesCornerOnlyWhenThePercentageChanges)
{
    polyra::vcTOffScreen frame(480, 320);
    frame.Surface->Fill(Background, 1);
    polyra::vcSetContext(nullptr);
    TViewProgress p(&frame, "Γίνεται δημιουργία εδάφους.");
    polyra::vcSetContext(&frame);
    polyra::vcSetClearColor(Background);
    polyra::vcSetContext(nullptr);
    p.Set(0.5);
    EXPECT_EQ(polyra::vcGetContext(), nullptr);
    EXPECT_EQ(p.Draws(), 1);
    int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 480; ++x)
            if (frame.Surface->GetPixel(x, y) != Background) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, 0) << "nothing drawn";
    // The 192 x 90 box ends 48 pixels before the frame's right and bottom.
    EXPECT_GE(x0, 480 - 48 - 191);
    EXPECT_GE(y0, 320 - 48 - 90);
    EXPECT_LE(x1, 480 - 48);
    EXPECT_LE(y1, 320 - 48);
    p.Set(0.502);
    EXPECT_EQ(p.Draws(), 1) << "still 50 %";
    p.Set(0.51);
    EXPECT_EQ(p.Draws(), 2);
    TViewProgress none(nullptr, "x");
    none.Set(0.7);
    EXPECT_EQ(none.Draws(), 0);
}

}  // namespace
}  // namespace vialtro
