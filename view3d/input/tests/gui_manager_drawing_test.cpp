// The icon buttons drawn in the software back end: the body filled in the
// button's colour, lighter when hot, with its white icon and the shadow
// beside it, and nothing outside.
#include "view3d/input/gui_manager.h"

#include "drawing_test_support.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

class GuiButtonDrawing : public polyra::testing::TDrawingTest { };

uint32_t Green(uint32_t P) { return (P >> 8) & 0xFF; }
uint32_t Blue(uint32_t P) { return P & 0xFF; }

TEST_F(GuiButtonDrawing, TheBodyIsFilledInItsColourBrighterWhenHotAndNothingLiesOutsideTheShadow)
{
    // 104 rows: the button's rows 32 to 72 are the same seen from either edge.
    Open(104, 104, 0xFF000000u);
    TGuiManager m;
    m.Position = polyra::vcTVector2i{{{32, 32}}};
    TGuiButton* b = m.AddButton(3, polyra::vcTVector2i{{{0, 0}}}, polyra::vcTVector2i{{{40, 40}}},
                                polyra::vcTColor3{0, 0, 1}, nullptr);
    m.Render(true);
    // Beside the icon, inside the body: blue.
    const uint32_t normal = Pixel(38, 52);
    EXPECT_GT(Blue(normal), 0x80u);
    EXPECT_LT(Green(normal), 0x20u);
    // The icon is white at its outline (a box of 19.2 x 25.6 about the centre).
    int32_t white = 0;
    for (int32_t y = 34; y < 71; ++y)
        for (int32_t x = 34; x < 71; ++x)
            white += Green(Pixel(x, y)) > 0x80;
    EXPECT_GT(white, 60);  // about two sides of 26 and two of 19 pixels
    EXPECT_LT(white, 200);
    EXPECT_TRUE(UntouchedOutside(29, 28, 76, 75, 0xFF000000u));
    Open(104, 104, 0xFF000000u);
    b->Hot = true;
    b->RenderS(0.8, 0.9);
    EXPECT_GT(Blue(Pixel(38, 52)), Blue(normal));
}

}  // namespace
}  // namespace vialtro
