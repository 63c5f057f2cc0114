// The gadget manager and the gadget base: the nearest gadget is picked (the
// first registered on a tie), the focus outlives its loss by 1000 ms of a
// wrapping tick count, the frame and its panel keep their least sizes, the
// icon presses run once and only on release, the resize stays within its
// scale range and a shared mesh is freed once.
#include "view3d/gadgets/gui3_object.h"

#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/vectors.h"
#include "visuals/gui2_control.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using namespace polyra;

uint32_t FakeTick = 0;
uint32_t FakeTickSource() { return FakeTick; }

vcTVector2 V2(double X, double Y)
{
    vcTVector2 v;
    v.X = X;
    v.Y = Y;
    return v;
}

// A straight-down ray onto the plane point (x, z), in manager coordinates
// of a manager at the world origin.
void Down(double X, double Z, vcTVector3& Ro, vcTVector3& Rd)
{
    Ro = vcVector3(X, 50, Z);
    Rd = vcVector3(0, -1, 0);
}

class Gui3 : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGui3Icons();
        SavedTick = SetGui2TickSource(&FakeTickSource);
    }
    void TearDown() override
    {
        SetGui2TickSource(SavedTick);
        FreeGui3Icons();
    }
    TGui2TickSource SavedTick = nullptr;
    TGui3ObjectManager Manager;
};

TEST_F(Gui3, TheNearerGadgetIsPickedAndTheFirstRegisteredOnATie)
{
    TGui3Object a(Manager), b(Manager);
    a.AddHitCircle(V2(0, 0), 10);
    b.AddHitRectangle(V2(-10, -10), V2(10, 10));
    vcTVector3 ro, rd;
    Down(5, 5, ro, rd);
    double t = 0;
    TGui3Object* hit = nullptr;
    ASSERT_TRUE(Manager.DoPicking(ro, rd, t, hit));
    EXPECT_EQ(hit, &a);  // both at 50: the first stays
    EXPECT_DOUBLE_EQ(t, 50);
    // The manager's plane: an origin raised by 20 brings the plane nearer.
    b.Position = V2(100, 0);
    Down(100, 0, ro, rd);
    Manager.Position = vcVector3(0, 20, 0);
    ASSERT_TRUE(Manager.DoPicking(ro, rd, t, hit));
    EXPECT_EQ(hit, &b);
    EXPECT_DOUBLE_EQ(t, 30);
    // Invisible gadgets and rays along or away from the plane hit nothing.
    b.Visible = false;
    EXPECT_FALSE(Manager.DoPicking(ro, rd, t, hit));
    EXPECT_FALSE(Manager.DoPicking(ro, vcVector3(1, 0, 0), t, hit));
    EXPECT_FALSE(Manager.DoPicking(ro, vcVector3(0, 1, 0), t, hit));
    // The scale widens the areas; their bounds count.
    a.Scale = 2;
    Manager.Position = vcVector3(0, 0, 0);
    Down(20, 0, ro, rd);
    EXPECT_TRUE(Manager.DoPicking(ro, rd, t, hit));
    Down(20.001, 0, ro, rd);
    EXPECT_FALSE(Manager.DoPicking(ro, rd, t, hit));
}

TEST_F(Gui3, ALostFocusKeepsTheFrameForASecondAcrossTheTickWrap)
{
    TGui3Object a(Manager);
    bool update = false;
    Manager.SetFocus(&a, update);
    EXPECT_TRUE(update);
    EXPECT_TRUE(a.ControlHasFocus);
    FakeTick = 0xFFFFFF00u;  // 256 ms before the wrap
    Manager.SetFocus(nullptr, update = false);
    EXPECT_TRUE(Manager.FocusLost);
    FakeTick = 0x000002E7u;  // 999 ms later, past the wrap
    Manager.UpdateFocus(update = false);
    EXPECT_FALSE(update);
    EXPECT_EQ(Manager.Gui3Object, &a);
    // Picked again within the grace: kept, and no redraw asked for it.
    Manager.SetFocus(&a, update = false);
    EXPECT_FALSE(update);
    EXPECT_FALSE(Manager.FocusLost);
    Manager.SetFocus(nullptr, update);
    FakeTick += 1000;
    Manager.UpdateFocus(update = false);
    EXPECT_TRUE(update);
    EXPECT_EQ(Manager.Gui3Object, nullptr);
    EXPECT_FALSE(a.ControlHasFocus);
}

TEST_F(Gui3, TheFrameIsAtLeast136AndThePanelAtLeast96)
{
    TGui3Object a(Manager);
    a.SetControlArea(V2(-20, -10), V2(20, 10));
    a.GetControlAreas();
    // 136 - 160 leaves no room, the icons page (80 less): the frame grows
    // until the panel is 96.
    EXPECT_TRUE(a.ControlPanelNextIcon);
    EXPECT_DOUBLE_EQ(a.ControlPanelWidth, 96);
    EXPECT_DOUBLE_EQ(a.ControlAreaSized.X2 - a.ControlAreaSized.X1, 136 + (96 - (136 - 160 - 80)));
    EXPECT_DOUBLE_EQ(a.ControlAreaSized.Y2 - a.ControlAreaSized.Y1, 136);
    // On side 1 the panel runs along y.
    a.ControlSide = 1;
    a.GetControlAreas();
    EXPECT_DOUBLE_EQ(a.ControlAreaSized.X2 - a.ControlAreaSized.X1, 136);
    EXPECT_DOUBLE_EQ(a.ControlAreaSized.Y2 - a.ControlAreaSized.Y1, 336);
    // A wide frame keeps its width; the panel is 160 shorter.
    a.ControlSide = 0;
    a.SetControlArea(V2(-300, -10), V2(300, 10));
    a.GetControlAreas();
    EXPECT_DOUBLE_EQ(a.ControlPanelWidth, 440);
    EXPECT_FALSE(a.ControlPanelNextIcon);
    EXPECT_EQ(a.ControlIconAreas.size(), 4u);  // the four user icons, no paging
    // Bounds: the frame grown by 64, the panel 56 below it, the union and 32 more.
    EXPECT_DOUBLE_EQ(a.ControlAreaBounds[0].X1, -364);
    EXPECT_DOUBLE_EQ(a.ControlAreaBounds[1].Y2, a.ControlAreaSized.Y1 - 56 + 28);
    EXPECT_DOUBLE_EQ(a.ControlAreaBounds[3].Y1, a.ControlAreaBounds[2].Y1 - 32);
}

TEST_F(Gui3, ASingleRowPagesItsIconsAndNextAdvancesByOne)
{
    TGui3Object a(Manager);
    for (int i = 0; i < 8; ++i)
        a.AddIcon(icPlus, iaUser, "x", nullptr);
    a.SetControlArea(V2(-20, -10), V2(20, 10));
    a.GetControlAreas();
    ASSERT_TRUE(a.ControlPanelNextIcon);
    EXPECT_FALSE(a.ControlPanelPrevIcon);
    EXPECT_TRUE(a.ControlPanelViewIcon);
    // The next-page icon is a system area of index 1: press and release it.
    size_t next = a.ControlIconAreas.size();
    for (size_t i = 0; i < a.ControlIconAreas.size(); ++i)
        if (a.ControlIconAreas[i].Tag == itSystem && a.ControlIconAreas[i].Index == 1)
            next = i;
    ASSERT_LT(next, a.ControlIconAreas.size());
    a.OnIconPressed(itSystem, 1);
    EXPECT_EQ(a.ControlIconIndex, 1);
    a.GetControlAreas();
    EXPECT_TRUE(a.ControlPanelPrevIcon);
    EXPECT_EQ(a.ControlIconAreas.front().Index, 1);
    // All rows: every icon laid out, the rows below one another.
    a.OnIconPressed(itSystem, 2);
    a.GetControlAreas();
    EXPECT_FALSE(a.ControlPanelNextIcon);
    EXPECT_GT(a.ControlPanelHeightExt, 0);
    int users = 0;
    for (const TControlIconArea& ar : a.ControlIconAreas)
        users += ar.Tag == itUser;
    EXPECT_EQ(users, 12);
}

TEST_F(Gui3, AnIconRunsOnReleaseOnlyAndLeavingItCancelsThePress)
{
    int pressed = 0;
    TGui3Object a(Manager);
    a.AddIcon(icPlus, iaUser, "plus", [&](TGui3Object&) { ++pressed; });
    a.SetControlArea(V2(-300, -10), V2(300, 10));
    a.GetControlAreas();
    bool update = false;
    Manager.SetFocus(&a, update);
    // The centre of the fifth user icon's area, from panel to plane.
    const TControlIconArea& area = a.ControlIconAreas[4];
    ASSERT_EQ(area.Index, 4);
    const vcTVector3 at = vcMatrix4TransformPoint(a.ControlPanelMatrix, vcVector3(area.Position.X, 0, area.Position.Y));
    vcTVector3 ro, rd;
    Down(at.X, at.Z, ro, rd);
    double t = 0;
    TGui3Object* hit = nullptr;
    ASSERT_TRUE(Manager.DoPicking(ro, rd, t, hit));
    ASSERT_EQ(a.HitRecord.Tag, hcGui3Icon);
    Manager.MouseDown(0, 0, ro, rd, update);
    EXPECT_TRUE(a.ControlIcons[4].Pressed);
    EXPECT_TRUE(Manager.MouseMove(0, ro, rd, update));  // still on it
    Manager.MouseUp(0, 0, ro, rd, update);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(a.ControlIcons[4].Pressed);
    // Pressed, then moved off: cancelled, no event.
    Manager.DoPicking(ro, rd, t, hit);
    Manager.MouseDown(0, 0, ro, rd, update);
    vcTVector3 away, awayd;
    Down(at.X + 1000, at.Z, away, awayd);
    EXPECT_FALSE(Manager.MouseMove(0, away, awayd, update));
    EXPECT_FALSE(a.ControlIcons[4].Pressed);
    Manager.MouseUp(0, 0, away, awayd, update);
    EXPECT_EQ(pressed, 1);
    // "Κλείσιμο" hides the gadget, "Επαναφορά" gives the scale 1 back.
    a.Scale = 3;
    a.OnIconPressed(itUser, 2);
    EXPECT_EQ(a.Scale, 1);
    a.OnIconPressed(itUser, 0);
    EXPECT_FALSE(a.Visible);
}

TEST_F(Gui3, MovingDragsTheGadgetAndResizingStaysWithinItsScales)
{
    TGui3Object a(Manager);
    a.AddHitCircle(V2(0, 0), 10);
    bool update = false;
    vcTVector3 ro, rd;
    Down(3, 4, ro, rd);
    double t = 0;
    TGui3Object* hit = nullptr;
    ASSERT_TRUE(Manager.DoPicking(ro, rd, t, hit));
    Manager.SetFocus(hit, update);
    Manager.MouseDown(0, 0, ro, rd, update);
    EXPECT_EQ(a.Action.Tag, acGui3Move);
    Down(13, 24, ro, rd);
    Manager.MouseMove(0, ro, rd, update);
    EXPECT_DOUBLE_EQ(a.Position.X, 10);
    EXPECT_DOUBLE_EQ(a.Position.Y, 20);
    Manager.MouseUp(0, 0, ro, rd, update);
    EXPECT_EQ(a.Action.Tag, acGui3None);
    a.Action.Tag = acGui3Resize;
    a.Action.AnchorScale1 = 10;
    a.Action.AnchorScale2 = 1;
    for (const auto& [x, scale] : {std::pair{10.0 + 1000, 10.0}, {10.0 + 1, 0.5}, {10.0 + 30, 3.0}}) {
        Down(x, 20, ro, rd);
        Manager.MouseMove(0, ro, rd, update);
        EXPECT_DOUBLE_EQ(a.Scale, scale) << x;
    }
    Manager.MouseUp(1, 0, ro, rd, update);
    EXPECT_EQ(a.Action.Tag, acGui3None);
}

TEST_F(Gui3, ASharedMeshIsFreedOnceAndTheBoxFollowsTheMatrices)
{
    TGui3Object a(Manager);
    auto* mesh = new vcTLineMesh();
    mesh->BoundingBox.P1 = vcVector3(-1, -1, 0);
    mesh->BoundingBox.P2 = vcVector3(1, 1, 0);
    for (int i = 0; i < 4; ++i)
        a.AddMesh(mesh, vcMatrix4Translation(10.0 * i, 0, 0));
    a.CalculateBoundingBox();
    EXPECT_DOUBLE_EQ(a.BoundingBox.P1.X, -1);
    EXPECT_DOUBLE_EQ(a.BoundingBox.P2.X, 31);
    a.SetControlAreaFromBoundingBox();
    EXPECT_DOUBLE_EQ(a.ControlArea.X2, 31);
    a.ClearMeshes();  // once, or the sanitizer reports a double free
    EXPECT_EQ(a.MeshCount(), 0);
}

TEST_F(Gui3, AFreedGadgetLeavesTheManager)
{
    auto a = std::make_unique<TGui3Object>(Manager);
    TGui3Object b(Manager);
    bool update = false;
    Manager.SetFocus(a.get(), update);
    a.reset();
    ASSERT_EQ(Manager.Gui3Objects.size(), 1u);
    EXPECT_EQ(Manager.Gui3Objects[0], &b);
    EXPECT_EQ(Manager.Gui3Object, nullptr);
}

}  // namespace
}  // namespace vialtro
