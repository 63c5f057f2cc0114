// The icon-button manager driven through synthetic events on an input
// manager: hot, pressed and clicked buttons, overlapping buttons, a press
// that leaves its button, the hidden manager, the turn of client rows, and
// the icons it makes.
#include "view3d/input/gui_manager.h"

#include "engine/context.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/utils.h"
#include "engine/line_mesh.h"
#include "engine/triangle_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using namespace polyra;

class THighContext : public vcTContext {
public:
    int32_t GetHeight() const override { return 600; }
};

vcTVector2i V(int32_t X, int32_t Y) { return vcTVector2i{{{X, Y}}}; }

struct TGuiFixture : ::testing::Test {
    THighContext Context;
    TInputManager Input;
    TGuiManager Manager;
    int32_t Invalidations = 0;
    std::vector<TGuiButton*> Clicked;

    void SetUp() override
    {
        Manager.Position = V(32, 32);
        Manager.Visible = true;
        Manager.GetContextProc = [this](TGuiManager&) { return &Context; };
        Manager.InvalidateProc = [this] { ++Invalidations; };
        Manager.RegisterWithInputManager(&Input);
    }
    TGuiButton* Add(int32_t X, int32_t Y, int32_t W = 40, int32_t H = 40)
    {
        return Manager.AddButton(3, V(X, Y), V(W, H), vcTColor3{0.2, 0.4, 0.8},
                                 [this](TGuiButton& B) { Clicked.push_back(&B); });
    }
    // Events in manager pixels (y up), sent as client pixels.
    bool Move(int32_t X, int32_t Y)
    {
        bool h = false;
        Input.MouseMove({}, X, 599 - Y, h);
        return h;
    }
    bool Down(int32_t X, int32_t Y)
    {
        bool h = false;
        Input.MouseDown(TMouseButton::mbLeft, {}, X, 599 - Y, h);
        return h;
    }
    bool Up(int32_t X, int32_t Y)
    {
        bool h = false;
        Input.MouseUp(TMouseButton::mbLeft, {}, X, 599 - Y, h);
        return h;
    }
};

// A window makes its manager before any view is drawn: the letters are
// made all the same, and the engine has nothing to warn about.
TEST(TGuiManager, MadeWithoutACurrentViewportItsLettersAreBuiltWithoutEngineWarnings)
{
    std::vector<std::string> warnings;
    const vcTDebugOutputHandler saved =
        vcSetDebugOutputHandler([&warnings](std::string_view Text) { warnings.emplace_back(Text); });
    vcPushState(vcsmViewport);
    vcSetViewport(nullptr);
    {
        TGuiManager m;
        ASSERT_GE(m.Icons.size(), 7u);
        for (size_t i : {5u, 6u}) {
            ASSERT_NE(m.Icons[i]->LineMesh, nullptr) << i;
            EXPECT_GT(m.Icons[i]->LineMesh->LineCount, 0) << i;
        }
    }
    vcPopState();
    vcSetDebugOutputHandler(saved);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(TGuiFixture, RegisteredAsGuiAtPriorityOneThousandWithoutKeysAndWithTheActionNames)
{
    ASSERT_EQ(Input.WaitingObjects.size(), 1u);
    TInputObject& o = *Input.WaitingObjects[0];
    EXPECT_EQ(o.Name, "Gui");
    EXPECT_EQ(o.Priority(), 1000);
    EXPECT_FALSE(o.OnKeyDown);
    const struct {
        TGuiActionTag Tag;
        const char* Text;
    } names[] = {{gaNone, "None"}, {gaBtnHot, "BtnHot"}, {gaBtnPress, "BtnPress"}};
    for (const auto& n : names) {
        Manager.Action.Tag = n.Tag;
        EXPECT_EQ(o.GetActionString(), n.Text);
    }
    Manager.Action.Tag = gaNone;
    EXPECT_EQ(Manager.ButtonCornerRadius, 8);
    EXPECT_EQ(Manager.ButtonSpacing, 8);
}

TEST_F(TGuiFixture, TheLowestClientRowIsGuiRowZero)
{
    EXPECT_EQ(Manager.ClientToGui(5, 599).Y, 0);
    EXPECT_EQ(Manager.ClientToGui(5, 0).Y, 599);
    EXPECT_EQ(Manager.ClientToGui(5, 0).X, 5);
}

TEST_F(TGuiFixture, OfOverlappingButtonsTheLastIsPickedAndAllAreHot)
{
    TGuiButton* a = Add(0, 0);
    TGuiButton* b = Add(20, 0);
    Add(100, 0);
    // The edges belong to the button.
    EXPECT_EQ(Manager.DoPicking(V(32 + 40, 32 + 40)), 1);
    EXPECT_TRUE(a->Hot);
    EXPECT_TRUE(b->Hot);
    EXPECT_FALSE(Manager.Buttons[2]->Hot);
    EXPECT_EQ(Manager.DoPicking(V(32 + 41, 32)), 1);
    EXPECT_FALSE(a->Hot);
    EXPECT_EQ(Manager.DoPicking(V(31, 32)), -1);
}

TEST_F(TGuiFixture, APressReleasedOverItsButtonClicksOnceAndOneThatLeavesDoesNotClickOnReturn)
{
    TGuiButton* b = Add(0, 0);
    EXPECT_TRUE(Move(50, 50));  // entering is handled
    EXPECT_EQ(Manager.Action.Tag, gaBtnHot);
    EXPECT_EQ(Input.ActiveObjects.size(), 1u);
    EXPECT_FALSE(Move(52, 50));  // moves over it go on to the others
    EXPECT_TRUE(Down(52, 50));
    EXPECT_TRUE(b->Pressed);
    EXPECT_EQ(Manager.Action.Tag, gaBtnPress);
    EXPECT_TRUE(Up(52, 50));
    ASSERT_EQ(Clicked.size(), 1u);
    EXPECT_EQ(Clicked[0], b);
    EXPECT_FALSE(b->Pressed);
    EXPECT_EQ(Manager.Action.Tag, gaNone);
    EXPECT_TRUE(Input.ActiveObjects.empty());
    // Pressed, out and back: the press ended when the pointer left.
    Move(50, 50);
    Down(50, 50);
    EXPECT_TRUE(Move(200, 200));
    EXPECT_FALSE(b->Pressed);
    EXPECT_EQ(Manager.Action.Tag, gaNone);
    Move(50, 50);
    EXPECT_FALSE(Up(50, 50));
    EXPECT_EQ(Clicked.size(), 1u);
    EXPECT_GT(Invalidations, 0);
}

TEST_F(TGuiFixture, AHiddenManagerLeavesEveryEventToTheOthers)
{
    Add(0, 0);
    Manager.Visible = false;
    EXPECT_FALSE(Move(50, 50));
    EXPECT_EQ(Manager.Action.Tag, gaNone);
    Manager.Visible = true;
    Move(50, 50);
    Manager.Visible = false;
    EXPECT_FALSE(Down(50, 50));
    EXPECT_EQ(Manager.Action.Tag, gaBtnHot);
}

TEST(TGuiIcons, ElevenIconsCentredOnTheOriginAtThirtyTwoPixelsForTenUnits)
{
    TGuiManager m;
    ASSERT_EQ(m.Icons.size(), 11u);
    for (size_t i = 0; i < m.Icons.size(); ++i) {
        const vcTLineMesh& mesh = *m.Icons[i]->LineMesh;
        EXPECT_GT(mesh.LineCount, 0) << i;
        EXPECT_EQ(m.Icons[i]->FaceMesh, nullptr) << i;
        // The letters are moved by half their size from the text origin.
        if (i == 5 || i == 6)
            continue;
        EXPECT_NEAR(mesh.BoundingBox.P1.X + mesh.BoundingBox.P2.X, 0, 1e-6) << i;
        EXPECT_NEAR(mesh.BoundingBox.P1.Y + mesh.BoundingBox.P2.Y, 0, 1e-6) << i;
    }
    // The box of icon 3 is 6 x 8 units.
    EXPECT_NEAR(m.Icons[3]->Size.X, 6 * 3.2, 1e-9);
    EXPECT_NEAR(m.Icons[3]->Size.Y, 8 * 3.2, 1e-9);
    // Icon 1: two loops of four and two single lines; icon 7: ten lines.
    EXPECT_EQ(m.Icons[1]->LineMesh->LineCount, 10);
    EXPECT_EQ(m.Icons[7]->LineMesh->LineCount, 10);
    // Icon 10 is icon 9 upside down.
    const vcTLineMesh& up = *m.Icons[9]->LineMesh;
    const vcTLineMesh& down = *m.Icons[10]->LineMesh;
    ASSERT_EQ(up.VertexCount, down.VertexCount);
    for (int32_t i = 0; i < up.VertexCount; ++i)
        EXPECT_NEAR(up.Vertices[size_t(i)].Y, -down.Vertices[size_t(i)].Y, 1e-9);
    // The bar turned by 45 degrees spans as far across as up.
    EXPECT_NEAR(m.Icons[2]->Size.X, m.Icons[2]->Size.Y, 1e-9);
}

TEST(TGuiIcons, TheTwoArrowsOfTheRunPointLeftAndRightWithFaces)
{
    CreateGuiArrowIcons();
    ASSERT_NE(GuiArrowIconLeft, nullptr);
    ASSERT_NE(GuiArrowIconRight, nullptr);
    for (const TGuiIcon* icon : {GuiArrowIconLeft.get(), GuiArrowIconRight.get()}) {
        ASSERT_NE(icon->FaceMesh, nullptr);
        EXPECT_EQ(icon->FaceMesh->FaceCount, 5);  // seven corners
        EXPECT_NEAR(icon->Size.X, 8 * 3.2, 1e-9);
        EXPECT_NEAR(icon->Size.Y, 10 * 3.2, 1e-9);
    }
    // The tip: leftmost for the left arrow, rightmost for the right one.
    EXPECT_NEAR(GuiArrowIconLeft->LineMesh->Vertices[6].X, GuiArrowIconLeft->LineMesh->BoundingBox.P1.X, 1e-9);
    EXPECT_NEAR(GuiArrowIconRight->LineMesh->Vertices[6].X, GuiArrowIconRight->LineMesh->BoundingBox.P2.X, 1e-9);
    FreeGuiArrowIcons();
    EXPECT_EQ(GuiArrowIconLeft, nullptr);
}

}  // namespace
}  // namespace vialtro
