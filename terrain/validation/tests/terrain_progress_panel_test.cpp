// The progress panel of the terrain runs, drawn into an off-screen context
// over a dark view background.
#include "terrain/validation/terrain_progress_panel.h"

#include "drawing_test_support.h"

#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using polyra::testing::MatchesGolden;

constexpr uint32_t Background = 0xFF202830u;

struct TPanelPicture {
    polyra::vcTOffScreen Off;
    TPanelPicture(int32_t w, int32_t h) : Off(w, h)
    {
        polyra::vcSetContext(&Off);
        Off.Surface->Fill(Background, 1);
        // The panel clears its box with the view's clear colour.
        polyra::vcSetClearColor(Background);
    }
    ~TPanelPicture() { polyra::vcSetContext(nullptr); }
    // The pixels that differ from the background, and their bounds.
    int32_t Changed(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const
    {
        const polyra::vcTSurface& s = *Off.Surface;
        int32_t n = 0;
        x0 = y0 = 1 << 30;
        x1 = y1 = -1;
        for (int32_t y = 0; y < s.Height; ++y)
            for (int32_t x = 0; x < s.Width; ++x)
                if (s.GetPixel(x, y) != Background) {
                    ++n;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return n;
    }
};

TEST(TerrainProgressPanel, DrawnInTheBottomRightCornerAsTheGolden)
{
    TPanelPicture pic(480, 320);
    TTerrainWorkProgress p;
    p.Title = "Υπολογισμός - Βόρειο";
    p.Fraction = {1, 0.6, 0, 0, 0, 0};
    p.Stage = 1;
    DrawTerrainWorkProgress(p, 480, 320, 1);
    int32_t x0, y0, x1, y1;
    ASSERT_GT(pic.Changed(x0, y0, x1, y1), 0);
    // Inside the panel's 192 x 136 box at (480 - 239, 320 - 183).
    EXPECT_GE(x0, 241);
    EXPECT_GE(y0, 137);
    EXPECT_LE(x1, 241 + 191);
    EXPECT_LE(y1, 137 + 135);
    EXPECT_TRUE(MatchesGolden(*pic.Off.Surface, "terrain_progress_panel"));
}

TEST(TerrainProgressPanel, ScalesWithTheScreenButKeepsItsCorner)
{
    TPanelPicture pic(800, 600);
    TTerrainWorkProgress p;
    p.Title = "Έλεγχος - Βόρειο";
    p.Fraction = {1, 1, 1, 0.25, 0, 0};
    p.Stage = 3;
    DrawTerrainWorkProgress(p, 800, 600, 2);
    int32_t x0, y0, x1, y1;
    ASSERT_GT(pic.Changed(x0, y0, x1, y1), 0);
    EXPECT_GE(x0, 800 - 96 - 382);
    EXPECT_GE(y0, 600 - 96 - 270);
    // 192 x 136 scaled from the scaled corner: one pixel past it.
    EXPECT_LE(x1, 800 - 96 + 1);
    EXPECT_LE(y1, 600 - 96 + 1);
    EXPECT_GT(x1 - x0, 300) << "the panel grows with the scale";
}

}  // namespace
}  // namespace vialtro
