/*
 * Checks the animation control panel from the outside: mouse events enter through an input
 * manager, which passes them to the registered panel, and the tests then read the panel's action,
 * its button flags and the callback counters. Time comes from a value that a test advances by
 * hand, so fades and hint delays need no waiting. Style blending and icon geometry are checked
 * directly on their values, and panel and start buttons are compared with a golden image. The icon
 * meshes are globals, made before and freed after use.
 */
#include "visuals/animation_input.h"

#include "drawing_test_support.h"
#include "engine/line_mesh.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using polyra::testing::MatchesGolden;
using polyra::testing::TDrawingTest;

// A panel of three icon buttons and a text button, on a manager, with a
// clock the test moves.
struct TPanel {
    TInputManager Manager;
    TAnimationInput Input;
    // Read by the panel's clock through the captured this, as the two counters are reached by
    // their callbacks; a copied or moved TPanel would leave them pointing at the old object.
    double Now = 100;
    int32_t Clicks = 0, Invalidations = 0;
    TPanel()
    {
        // Must come first: the icon globals are read into the array below and would otherwise hold
        // no meshes.
        MakeAnimationIcons();
        Input.Clock = [this] { return Now; };
        Input.InvalidateProc = [this] { ++Invalidations; };
        const polyra::vcTLineMesh* icons[3] = {IconPlay, IconPause, IconNextTrack};
        // Buttons start at x 0, 28 and 56 and are 24 wide, which leaves gaps of 4 pixels; just the
        // middle one cannot be pressed.
        for (int32_t i = 0; i < 3; ++i) {
            TAnimationButtonIcon* b = Input.CreateButtonIcon();
            b->Icon = icons[i];
            b->Position = polyra::vcTVector2i{{{i * 28, 0}}};
            b->Size = polyra::vcTVector2i{{{24, 24}}};
            b->Pressable = i != 1;
            b->Hint = "hint " + std::to_string(i);
            b->OnClick = [this](TAnimationButton&) { ++Clicks; };
        }
        TAnimationButtonText* t = Input.CreateButtonText();
        t->Text = "x4";
        t->TextSize = 12;
        t->Position = polyra::vcTVector2i{{{88, 0}}};
        t->Size = polyra::vcTVector2i{{{40, 24}}};
        t->TextSlack = polyra::vcTVector2i{{{4, 6}}};
        Input.AfterCreate();
        // Places the panel away from the origin, so the events' coordinates include this offset:
        // (30, 40) is (10, 10) inside the first button.
        Input.Position = polyra::vcTVector2i{{{20, 30}}};
        Input.StylePrev = Input.StyleCurr = AnimationInputStyleOrange;
        Input.RegisterWithInputManager(Manager);
    }
    ~TPanel() { FreeAnimationIcons(); }
    // The three event helpers return the handled flag, which starts false; true means the event
    // was consumed.
    bool Down(int32_t X, int32_t Y)
    {
        bool h = false;
        Manager.MouseDown(TMouseButton::mbLeft, {}, X, Y, h);
        return h;
    }
    bool Up(int32_t X, int32_t Y)
    {
        bool h = false;
        Manager.MouseUp(TMouseButton::mbLeft, {}, X, Y, h);
        return h;
    }
    bool Move(int32_t X, int32_t Y)
    {
        bool h = false;
        Manager.MouseMove({}, X, Y, h);
        return h;
    }
};

TEST(AnimationInput, RectanglesCoverTheButtonsAndTheirMargin)
{
    TPanel p;
    EXPECT_EQ(p.Input.BoundingRect.Left, 0);
    // The text button starts at 88 and is 40 wide, so its last pixel is 127, the edges being
    // inclusive. The margin of 16 on each side makes the surface 128 + 32 = 160 wide and 24 + 32 =
    // 56 high.
    EXPECT_EQ(p.Input.BoundingRect.Right, 127);
    EXPECT_EQ(p.Input.BoundingRect.Bottom, 23);
    EXPECT_EQ(p.Input.PanelRect.Left, -16);
    EXPECT_EQ(p.Input.PanelRect.Bottom, 39);
    EXPECT_EQ(p.Input.PanelSurfaces[0]->Width, 160);
    EXPECT_EQ(p.Input.PanelSurfaces[1]->Height, 56);
    ASSERT_EQ(p.Manager.WaitingObjects.size(), 1u);
    EXPECT_EQ(p.Manager.WaitingObjects[0]->Name, "Animation");
    EXPECT_EQ(p.Manager.WaitingObjects[0]->Priority(), 1000);
}

TEST(AnimationInput, PressAndReleaseOnAButtonClicksOnce)
{
    TPanel p;
    EXPECT_TRUE(p.Down(30, 40));
    EXPECT_EQ(p.Input.Action.Tag, aaBtnPress);
    EXPECT_TRUE(p.Input.Buttons[0]->Pressed);
    ASSERT_EQ(p.Manager.ActiveObjects.size(), 1u) << "the press makes the panel active";
    EXPECT_EQ(p.Manager.ActiveObjects[0]->GetActionString(), "BtnPress");
    EXPECT_FALSE(p.Move(31, 41)) << "moving on the pressed button is left to others";
    EXPECT_TRUE(p.Up(31, 41));
    EXPECT_EQ(p.Clicks, 1);
    EXPECT_FALSE(p.Input.Buttons[0]->Pressed);
    EXPECT_EQ(p.Input.Action.Tag, aaNone);
    EXPECT_TRUE(p.Manager.ActiveObjects.empty());
    EXPECT_EQ(p.Manager.WaitingObjects[0]->GetActionString(), "None");
    EXPECT_FALSE(p.Up(31, 41)) << "a release without a press";
    EXPECT_FALSE(p.Down(5, 5)) << "a press beside the buttons";
}

TEST(AnimationInput, PressOnAButtonThatIsNotPressableIsSwallowedWithoutAClick)
{
    TPanel p;
    // Pixel 5 of the second button. The press is handled although it starts no action, so the
    // release that follows finds nothing to finish.
    EXPECT_TRUE(p.Down(20 + 28 + 5, 40));
    EXPECT_EQ(p.Input.Action.Tag, aaNone);
    EXPECT_FALSE(p.Up(20 + 28 + 5, 40));
    EXPECT_EQ(p.Clicks, 0);
}

TEST(AnimationInput, LeavingThePressedButtonEndsThePressWithoutAClick)
{
    TPanel p;
    p.Down(30, 40);
    EXPECT_TRUE(p.Move(20 + 56 + 5, 40)) << "onto another button";
    EXPECT_EQ(p.Input.Action.Tag, aaNone);
    EXPECT_FALSE(p.Input.Buttons[0]->Pressed);
    p.Move(30, 40);
    EXPECT_FALSE(p.Up(30, 40)) << "coming back does not renew the press";
    EXPECT_EQ(p.Clicks, 0);
}

TEST(AnimationInput, DisabledButtonIsNeverHotAndHintsGoTwoSecondsAfterThePointerLeft)
{
    TPanel p;
    p.Input.Buttons[0]->Enabled = false;
    // Over a disabled button neither move nor press is handled, unlike the button that is merely
    // not pressable, which still swallows its press.
    EXPECT_FALSE(p.Move(30, 40));
    EXPECT_FALSE(p.Input.Buttons[0]->Hot);
    EXPECT_FALSE(p.Down(30, 40));
    EXPECT_TRUE(p.Move(20 + 28 + 5, 40));
    EXPECT_TRUE(p.Input.Buttons[1]->Hot);
    EXPECT_TRUE(p.Input.HintShowing);
    EXPECT_EQ(p.Input.Hint, "hint 1");
    EXPECT_TRUE(p.Move(10, 10)) << "leaving hides the hint";
    EXPECT_FALSE(p.Input.HintShowing);
    EXPECT_FALSE(p.Input.Buttons[1]->Hot);
    // The two steps put the clock at 1.5 and then 2.1 seconds after the pointer left, on either
    // side of the two-second limit.
    p.Now += 1.5;
    p.Input.UpdateVisibility();
    EXPECT_EQ(p.Input.Hint, "hint 1") << "the text stays a while for a fading hint";
    p.Now += 0.6;
    p.Input.UpdateVisibility();
    EXPECT_EQ(p.Input.Hint, "");
}

TEST(AnimationInput, PanelFadesInOverOneSecondUnlessConstant)
{
    TPanel p;
    p.Input.UpdateVisibility();
    EXPECT_EQ(p.Input.Visibility, 0);
    p.Move(30, 40);
    EXPECT_EQ(p.Input.VisibilityTarget, 1);
    // A full fade takes a second, so 0.25 s gives 0.25; the 2 s step would overshoot to 2.25 and
    // must stop at 1.
    p.Now += 0.25;
    p.Input.UpdateVisibility();
    EXPECT_DOUBLE_EQ(p.Input.Visibility, 0.25);
    p.Now += 2;
    p.Input.UpdateVisibility();
    EXPECT_DOUBLE_EQ(p.Input.Visibility, 1) << "never past its target";
    p.Move(0, 0);
    EXPECT_EQ(p.Input.VisibilityTarget, 0);
    p.Now += 0.5;
    p.Input.UpdateVisibility();
    EXPECT_DOUBLE_EQ(p.Input.Visibility, 0.5);
    EXPECT_GE(p.Invalidations, 3);

    TPanel q;
    q.Input.VisibilityConstant = true;
    q.Input.Visibility = 0.7;
    q.Move(30, 40);
    // Five seconds would complete a fade, so an unchanged 0.7 after Render shows that a constant
    // visibility is left alone.
    q.Now += 5;
    auto surface = std::make_unique<polyra::vcTSurface>(200, 100, 32, true);
    polyra::vcTViewport* viewport = nullptr;
    polyra::vcCreateSurfaceViewport(surface, 200, 100, viewport);
    polyra::vcSetViewport(viewport);
    q.Input.Render();
    polyra::vcSetViewport(nullptr);
    EXPECT_DOUBLE_EQ(q.Input.Visibility, 0.7);
}

TEST(AnimationInput, StyleBlendIsExactlyPrevAtZeroAndCurrAtOne)
{
    const TAnimationInputStyle& a = AnimationInputStyleOrange;
    const TAnimationInputStyle& b = AnimationInputStyleBluePlain;
    const TAnimationInputStyle at0 = BlendAnimationInputStyles(a, b, 0);
    EXPECT_EQ(at0.IconButtons.Fill.Visible, true);
    EXPECT_DOUBLE_EQ(at0.IconButtons.Fill.Colors[2].G, 0.5);
    EXPECT_DOUBLE_EQ(at0.IconButtons.Fill.Colors[2].R, 1);
    EXPECT_EQ(at0.Panel.Border.Visible, true);
    const TAnimationInputStyle half = BlendAnimationInputStyles(a, b, 0.5);
    // Colours mix linearly, while a flag has no middle value and changes over at 1.
    EXPECT_DOUBLE_EQ(half.IconButtons.Border.Colors[1].R, 0.5);
    EXPECT_EQ(half.IconButtons.Fill.Visible, true) << "flags are Prev's until the end";
    const TAnimationInputStyle at1 = BlendAnimationInputStyles(a, b, 1);
    EXPECT_EQ(at1.IconButtons.Fill.Visible, false);
    EXPECT_EQ(at1.Panel.Border.Visible, false);
    EXPECT_DOUBLE_EQ(at1.IconButtons.Fill.Colors[0].B, 1);
    // The presets.
    EXPECT_DOUBLE_EQ(a.IconButtons.Fill.Colors[0].A, 0.2);
    EXPECT_DOUBLE_EQ(a.IconButtons.Fill.Colors[3].A, 0.4);
    EXPECT_FALSE(a.TextButtons.Fill.Visible);
    EXPECT_DOUBLE_EQ(a.TextButtons.Content.Colors[1].A, 0.5);
    EXPECT_FALSE(a.Panel.Fill.Visible);
    EXPECT_DOUBLE_EQ(a.Panel.Fill.Color.A, 0.4);
}

TEST(AnimationInput, IconsAreCentredLineMeshesAtOnePointSixTimesTheirOutline)
{
    MakeAnimationIcons();
    const polyra::vcTLineMesh* all[] = {IconPreviousTrack, IconNextTrack, IconPlay,    IconPause,
                                        IconPreviousNode,  IconSlower,    IconNextNode, IconFaster,
                                        IconBack1s,        IconBack10s,   IconForward1s, IconForward10s,
                                        IconGotoTrack};
    // Line counts in the order of the array above; the loop indexes both with one counter, so an
    // icon added there needs its count here.
    const int32_t lines[] = {7, 7, 3, 8, 3, 6, 3, 6, 4, 7, 4, 7, 8};
    for (size_t i = 0; i < std::size(all); ++i) {
        ASSERT_TRUE(all[i]);
        EXPECT_EQ(all[i]->LineCount, lines[i]) << i;
    }
    // The previous-track arrow points left: its tip (5, 10) turned to (-6.4, 0) after centring.
    EXPECT_DOUBLE_EQ(IconPreviousTrack->Vertices[6].X, -6.4);
    // The outline's y of 10 is its middle; the tip lies 4 units left of the centre, and 4 * 1.6 =
    // 6.4.
    EXPECT_DOUBLE_EQ(IconPreviousTrack->Vertices[6].Y, 0);
    EXPECT_DOUBLE_EQ(IconNextTrack->Vertices[6].X, 6.4);
    // Go-to-track: arrow and bar centred together.
    double y1 = 1e9, y2 = -1e9;
    for (int32_t k = 0; k < IconGotoTrack->VertexCount; ++k) {
        y1 = std::min(y1, IconGotoTrack->Vertices[size_t(k)].Y);
        y2 = std::max(y2, IconGotoTrack->Vertices[size_t(k)].Y);
    }
    EXPECT_DOUBLE_EQ(y1, -y2);
    EXPECT_DOUBLE_EQ(y2 - y1, 11 * 1.6);
    FreeAnimationIcons();
    EXPECT_FALSE(IconPlay);
}

class AnimationDrawing : public TDrawingTest {};

// The orange panel with a hot and a pressed button over a light picture,
// and the start button at four stages of its progress ring.
TEST_F(AnimationDrawing, PanelAndStartButtonMatchTheirGolden)
{
    Open(320, 160, 0xFFE8EEF4u);
    polyra::vcSetWindow(0, 320, 160, 0);
    polyra::vcSetTransformation(true);
    polyra::vcSetTextFont("DejaVu Sans");
    for (int32_t x = 0; x < 320; x += 20)
        Surface->Fill(0xFF9AB0C8u, 1, x, 0, 10, 160);
    TPanel p;
    p.Input.VisibilityConstant = true;
    p.Input.Visibility = 1;
    p.Input.BlurBackground = true;
    p.Input.StyleCurr = AnimationInputStyleBlue;
    p.Input.StyleU = 0.25;
    // Hover goes to the second button, then the press lands on the first. The order matters, as a
    // move off the pressed button would end the press.
    p.Move(20 + 28 + 5, 40);
    p.Down(20 + 5, 40);
    p.Input.Render();
    // Progress takes the values 0, 1/3, 2/3 and 1; the divisor is a double because i / 3 would be
    // 0 until the last step. The buttons stand 70 pixels apart, below the panel.
    for (int32_t i = 0; i < 4; ++i) {
        TAnimationInput2 start;
        // A fixed time keeps the picture independent of the real clock.
        start.Clock = [] { return 50.0; };
        TAnimationButtonIcon* b = start.CreateButtonIcon();
        b->Size = polyra::vcTVector2i{{{48, 48}}};
        start.AfterCreate();
        start.Position = polyra::vcTVector2i{{{20 + 70 * i, 100}}};
        start.Progress = i / 3.0;
        b->Hot = i == 3;
        start.Render(1);
    }
    EXPECT_TRUE(MatchesGolden(*Surface, "animation_controls"));
}

}  // namespace
}  // namespace vialtro
