// The hint palette and templates of the 3D views.
#include "view3d/scene/grx3d_hints.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

TEST(Grx3dHints, PaletteKeepsOneEntryPerColourAndTemplatesFollowTheTable)
{
    TGrx3dHintSetup s = MakeGrx3dHintSetup();
    ASSERT_EQ(s.Colors.size(), 22u);
    EXPECT_EQ(s.Colors[2].R, 0.05);
    EXPECT_EQ(s.Colors[21].G, 0.75);
    // The second (0, 0.5, 0) finds the first.
    EXPECT_EQ(s.AddColor({0, 0.5, 0}), 20);
    EXPECT_EQ(s.AddColor({1, 1, 1}), 1);
    ASSERT_EQ(s.Themes[0].size(), 15u);
    const THintLayoutTemplate& t2 = s.Themes[0][2];
    EXPECT_EQ(t2.BgColor[0], 19);
    EXPECT_EQ(t2.BgColor[1], 21);
    EXPECT_EQ(t2.BgOpacity, 8);
    EXPECT_EQ(t2.TextAlignment, polyra::vcalCenter);
    EXPECT_EQ(t2.TextSize, 10);
    EXPECT_EQ(t2.TextSlackY, 6);
    const THintLayoutTemplate& t9 = s.Themes[0][9];
    EXPECT_EQ(t9.FgColor, 12);
    EXPECT_TRUE(t9.TextSmoothing);
    // Template 1 keeps the default opacity and foreground 0; 12 keeps its
    // colours.
    EXPECT_EQ(s.Themes[0][1].BgOpacity, 10);
    EXPECT_EQ(s.Themes[0][1].FgColor, 0);
    EXPECT_EQ(s.Themes[0][12].BgColor[0], 0);
    // The second theme: the same, with fainter backgrounds from template 2.
    EXPECT_EQ(s.Themes[1][1].BgOpacity, 10);
    for (int32_t k = 2; k <= 14; ++k) {
        EXPECT_EQ(s.Themes[1][size_t(k)].BgOpacity, 5) << k;
        EXPECT_EQ(s.Themes[1][size_t(k)].TextSize, s.Themes[0][size_t(k)].TextSize) << k;
    }
}

}  // namespace
}  // namespace vialtro
