/*
 * Checks a panel that is drawn into one surface per state and later blended onto the frame buffer
 * from the surface of its current state. Colours and other settings go in before Generate, which
 * builds the surfaces; State and position can change afterwards, and Render then draws. A
 * resizable panel is kept as end pieces with a middle between them, and Render builds it again
 * when its width has changed. The tests read pixels from the panel's own surfaces or from the
 * frame buffer.
 */
#include "visuals/glossy_panel.h"

#include "drawing_test_support.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using polyra::testing::MatchesGolden;
using polyra::testing::TDrawingTest;

void ExpectColor(const polyra::vcTColor3& C, double R, double G, double B)
{
    EXPECT_DOUBLE_EQ(C.R, R);
    EXPECT_DOUBLE_EQ(C.G, G);
    EXPECT_DOUBLE_EQ(C.B, B);
}

TEST(GlossyColors, HotPresetsAreTheirBaseLightenedAQuarterTowardWhite)
{
    // A channel c becomes c + (1 - c) / 4: 0 gives 0.25, 0.25 gives 0.4375, 0.5 gives 0.625 and 1
    // stays 1.
    ExpectColor(GlossyColorsOrangeHot.Color1, 0.625, 0.25, 0.25);
    ExpectColor(GlossyColorsOrangeHot.Color2, 1, 0.625, 0.25);
    ExpectColor(GlossyColorsBlueHot.Color1, 0.25, 0.25, 0.625);
    ExpectColor(GlossyColorsBlueHot.Color2, 0.25, 0.625, 1);
    ExpectColor(GlossyColorsGreenHot.Color1, 0.25, 0.4375, 0.25);
    ExpectColor(GlossyColorsGreenHot.Color2, 0.25, 0.625, 0.25);
    ExpectColor(GlossyColorsBrownHot.Color1, 0.625, 0.25, 0.25);
    ExpectColor(GlossyColorsBrownHot.Color2, 0.625, 0.4375, 0.25);
    ExpectColor(GlossyColorsGray.Color1, 0.1, 0.1, 0.1);
    ExpectColor(GlossyColorsGray.Color2, 0.5, 0.5, 0.5);
}

// Sets all three states, because a state left unset draws black; the disabled one is grey whatever
// the presets. Call it before Generate, which puts the colours into the surfaces.
void SetPresets(TGlossyPanel& Panel, const TGlossyPanelColors& Enabled, const TGlossyPanelColors& Hot)
{
    Panel.Colors[psDisabled] = GlossyColorsGray;
    Panel.Colors[psEnabled] = Enabled;
    Panel.Colors[psHot] = Hot;
}

// The start page's frame: one world unit per pixel, origin top left, y down.
class GlossyPanelTest : public TDrawingTest {
protected:
    // Hides the base Open and adds the window, so a test that calls it again keeps the one-to-one
    // mapping at its new size.
    void Open(int32_t W, int32_t H, uint32_t Background)
    {
        TDrawingTest::Open(W, H, Background);
        polyra::vcSetWindow(0, W, H, 0);
        polyra::vcSetTransformation(true);
        polyra::vcSetTextFont("DejaVu Sans");
    }
    void SetUp() override { Open(64, 48, 0xFFFFFFFFu); }
};

TEST_F(GlossyPanelTest, DefaultsFollowTheDisplayScale)
{
    TGlossyPanel panel(100, 30, 10, 10, 1.5);
    EXPECT_EQ(panel.State, psEnabled);
    // The scale of 1.5 applies to the offsets, a shadow of 8 becoming 12, but not to the width and
    // height given: 100 + 12 = 112 and 30 + 12 = 42.
    EXPECT_EQ(panel.ShadowOffset, 12);
    EXPECT_EQ(panel.GlowOffset.X, 12);
    EXPECT_EQ(panel.GlowOffset.Y, 3);
    EXPECT_EQ(panel.Scale(3), 4) << "4.5 rounds to the even neighbour";
    EXPECT_DOUBLE_EQ(panel.PanelAlpha, 0.5);
    EXPECT_DOUBLE_EQ(panel.ShadowAlpha, 0.2);
    EXPECT_EQ(panel.SuperSampling, 2);
    ExpectColor(panel.Colors[psHot].Color1, 0, 0, 0);
    panel.Generate();
    EXPECT_EQ(panel.TotalWidth, 112);
    EXPECT_EQ(panel.TotalHeight, 42);
    EXPECT_EQ(panel.CornerWidth, 30);
    for (const auto& s : panel.Surfaces) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Width, 112);
        EXPECT_EQ(s->Height, 42);
    }
}

TEST_F(GlossyPanelTest, EverySuperSamplingExponentGivesTheTargetSize)
{
    for (int32_t s : {0, 1, 2, 3}) {
        TGlossyPanel panel(20, 10, 4, 4, 1);
        panel.SuperSampling = s;
        SetPresets(panel, GlossyColorsBlue, GlossyColorsBlueHot);
        panel.Generate();
        ASSERT_TRUE(panel.Surfaces[psEnabled]) << s;
        EXPECT_EQ(panel.Surfaces[psEnabled]->Width, 28) << s;
        EXPECT_EQ(panel.Surfaces[psEnabled]->Height, 18) << s;
        // The body's opacity in the alpha channel, the shadow's beyond it.
        EXPECT_EQ(panel.Surfaces[psEnabled]->GetPixel(10, 8) >> 24, 128u) << s;
        // This point is beyond the 20 by 10 body but under its shadow, whose opacity 0.2 * 255 is
        // 51; in the body 0.5 * 255 rounds to 128. The next point, at the top right, is outside
        // both.
        EXPECT_EQ(panel.Surfaces[psEnabled]->GetPixel(24, 15) >> 24, 51u) << s;
        EXPECT_EQ(panel.Surfaces[psEnabled]->GetPixel(27, 0) >> 24, 0u) << s;
    }
}

TEST_F(GlossyPanelTest, UnsetStateColoursDrawBlack)
{
    TGlossyPanel panel(20, 10, 2, 2, 1);
    // The gloss would lighten the body, so it is turned off to leave the bare state colour.
    panel.GlossAlpha1 = 0;
    panel.Generate();
    const uint32_t p = panel.Surfaces[psHot]->GetPixel(10, 8);
    EXPECT_EQ(p & 0xFFFFFFu, 0u);
}

TEST_F(GlossyPanelTest, IconOutsideTheFourDrawsNothing)
{
    TGlossyPanel a(40, 30, 4, 4, 1), b(40, 30, 4, 4, 1);
    for (TGlossyPanel* p : {&a, &b}) {
        SetPresets(*p, GlossyColorsOrange, GlossyColorsOrangeHot);
        p->Content = pcIcon;
        p->GlossAlpha1 = 0;
    }
    a.Icon = static_cast<TGlossyPanelIcon>(7);
    b.Icon = piLargeArrowLeft;
    a.Generate();
    b.Generate();
    // Without an icon the panel's centre keeps its gradient colour; the
    // left arrow whitens it.
    const uint32_t plain = a.Surfaces[psEnabled]->GetPixel(20, 15);
    const uint32_t arrow = b.Surfaces[psEnabled]->GetPixel(20, 15);
    // Green separates the two: the orange gradient keeps it at 0.5 or less, and the white arrow
    // raises it.
    EXPECT_LT((plain >> 8) & 255, 0x80u);
    EXPECT_GT((arrow >> 8) & 255, 0xA0u);
    TGlossyPanel none(40, 30, 4, 4, 1);
    SetPresets(none, GlossyColorsOrange, GlossyColorsOrangeHot);
    none.Content = pcIcon;
    none.GlossAlpha1 = 0;
    none.Icon = static_cast<TGlossyPanelIcon>(-1);
    none.Generate();
    for (int32_t y = 0; y < 38; ++y)
        for (int32_t x = 0; x < 48; ++x)
            ASSERT_EQ(none.Surfaces[psEnabled]->GetPixel(x, y), a.Surfaces[psEnabled]->GetPixel(x, y));
}

TEST_F(GlossyPanelTest, ResizablePanelMadeWithWidthZeroRegeneratesAtItsFirstRender)
{
    Open(200, 40, 0xFFFFFFFFu);
    TGlossyPanel panel(0, 20, 6, 6, 1);
    panel.Resizable = true;
    SetPresets(panel, GlossyColorsBlue, GlossyColorsBlueHot);
    panel.Generate();
    // With Width 0 just the shadow offset remains. No second Generate follows the change to 150;
    // Render has to notice it and rebuild to 150 + 8 = 158.
    EXPECT_EQ(panel.TotalWidth, 8);
    panel.Width = 150;
    panel.X = 10;
    panel.Y = 5;
    panel.Render();
    EXPECT_EQ(panel.TotalWidth, 158);
    ASSERT_TRUE(panel.CachedSurfaces[psEnabled][1]);
    EXPECT_EQ(panel.CachedSurfaces[psEnabled][1]->Width, panel.CornerWidth);
    // The middle is drawn: its centre is no longer white.
    EXPECT_NE(Pixel(85, 15), 0xFFFFFFFFu);
    // Nothing outside the panel with its shadow.
    EXPECT_TRUE(UntouchedOutside(10, 5, 10 + 157, 5 + 27, 0xFFFFFFFFu));
}

TEST_F(GlossyPanelTest, ResizablePanelNarrowerThanItsTwoEndsShowsOnlyTheEnds)
{
    Open(100, 40, 0xFFFFFFFFu);
    TGlossyPanel panel(20, 20, 6, 6, 1);
    panel.Resizable = true;
    SetPresets(panel, GlossyColorsBlue, GlossyColorsBlueHot);
    panel.Generate();
    ASSERT_LT(panel.TotalWidth, 2 * panel.CornerWidth);
    panel.Render();
    // Blending the two ends alone gives the same picture.
    auto expected = std::make_unique<polyra::vcTSurface>(100, 40, 32, true);
    expected->Fill(0xFFFFFFFFu, 1);
    // ApplyTo blends through the current shader op, so it is set before the two calls. The left
    // end goes first and the right over it, an order that matters where they overlap.
    polyra::vcSetSurfaceShaderOp(9);
    panel.CachedSurfaces[psEnabled][0]->ApplyTo(*expected, 0, 0);
    panel.CachedSurfaces[psEnabled][1]->ApplyTo(*expected, panel.TotalWidth - panel.CornerWidth, 0);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(Pixel(x, y), expected->GetPixel(x, y)) << x << ", " << y;
}

TEST_F(GlossyPanelTest, ProgressBarRunsFromNothingToTheWholeMiddle)
{
    // Opens a new frame buffer for each call, so no earlier bar shows through. Row 10 is the
    // middle of the 20 pixel height.
    auto barColumn = [this](double Progress, int32_t Column) {
        Open(200, 40, 0xFFFFFFFFu);
        TGlossyPanel panel(180, 20, 6, 6, 1);
        panel.Resizable = true;
        panel.Style = 2;
        panel.GlossAlpha1 = 0;
        // Grey presets have equal red and green, so a difference between the two can come just
        // from the bar.
        SetPresets(panel, GlossyColorsGray, GlossyColorsGray);
        panel.Progress = Progress;
        panel.Generate();
        panel.Render();
        return Pixel(Column, 10);
    };
    // Red over grey raises red above green.
    auto reddish = [](uint32_t P) { return ((P >> 16) & 255) > ((P >> 8) & 255) + 10; };
    EXPECT_FALSE(reddish(barColumn(0, 30)));
    EXPECT_TRUE(reddish(barColumn(1, 30)));
    EXPECT_TRUE(reddish(barColumn(1, 160)));
    // Half progress must reach column 60 but not 150, the centre of the 188 pixel panel being at
    // 94.
    EXPECT_TRUE(reddish(barColumn(0.5, 60)));
    EXPECT_FALSE(reddish(barColumn(0.5, 150)));
}

// Section headings, an arrow button and the progress bar of the start page,
// in their three states, over the page's light background.
TEST_F(GlossyPanelTest, PanelsMatchTheirGoldenPicture)
{
    Open(360, 200, 0xFFF0F0F0u);
    const TGlossyPanelState states[3] = {psDisabled, psEnabled, psHot};
    auto place = [&](TGlossyPanel& Panel, const TGlossyPanelColors& Enabled, const TGlossyPanelColors& Hot,
                     int32_t X, int i) {
        // Generate draws all three states at once, so State is chosen after it. Rows are 48 apart,
        // enough for a height of 36 plus the 8 of shadow.
        SetPresets(Panel, Enabled, Hot);
        Panel.Generate();
        Panel.State = states[i];
        Panel.X = X;
        Panel.Y = 8 + 48 * i;
        Panel.Render();
    };
    for (int i = 0; i < 3; ++i) {
        TGlossyPanel heading(200, 36, 12, 12, 1);
        heading.Text = "Για Να Ξεκινήσετε";
        heading.TextSize = 14;
        heading.Style = i == 2 ? 1 : 0;
        place(heading, GlossyColorsOrange, GlossyColorsOrangeHot, 8, i);

        TGlossyPanel arrow(40, 36, 8, 8, 1);
        arrow.Content = pcIcon;
        // Together with the green button below, the rows show all four icons.
        arrow.Icon = i == 0 ? piLargeArrowLeft : (i == 1 ? piLargeArrowRight : piSmallArrowRight);
        place(arrow, GlossyColorsBlue, GlossyColorsBlueHot, 230, i);

        TGlossyPanel green(50, 36, 8, 8, 1);
        green.Content = pcIcon;
        green.Icon = piSmallArrowLeft;
        place(green, GlossyColorsGreen, GlossyColorsGreenHot, 290, i);
    }
    // Made with width 0 and not passed to Generate: the first Render builds it at 330.
    TGlossyPanel bar(0, 24, 8, 8, 1);
    bar.Resizable = true;
    bar.Style = 2;
    SetPresets(bar, GlossyColorsBrown, GlossyColorsBrownHot);
    bar.Text = "Ανάγνωση";
    bar.TextSize = 14;
    bar.Width = 330;
    bar.Progress = 0.4;
    bar.X = 8;
    bar.Y = 156;
    bar.Render();
    EXPECT_TRUE(MatchesGolden(*Surface, "glossy_panels"));
}

}  // namespace
}  // namespace vialtro
