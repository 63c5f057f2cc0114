// The road marking manager driven through synthetic events on an input
// manager: insertion at the pointer, moving and turning picked markings,
// kinds by page keys, deletion, and events over terrain.
#include "view3d/road/road_marking_manager.h"
#include "view3d/road/road_furniture.h"
#include "view3d/tuning/tuning_switches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "engine/vectors.h"
#include "road_model_test_support.h"

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing_road;


struct TMarkingFixture : ::testing::Test {
    TTestRoad Road;
    TYUpSpace Space;
    std::unique_ptr<TCSectionList> L;
    TPickView View;
    TInputManager Input;
    std::unique_ptr<TMarkingManager> Manager;
    T3dTuningSwitches Switches = T3dSwitches();

    void SetUp() override
    {
        AddFixtureSections(Road, 12, 12.5, 1000);
        Road.Catalogue[6] = {6, "asphalt", 0x404040};
        L = std::make_unique<TCSectionList>(&Road, &Space);
        Build(*L);
        L->ProjectPointsDistance();
        T3dSwitches().SnapPositionX = T3dSwitches().SnapPositionY = T3dSwitches().SnapAngle = 0;
        T3dSwitches().MarkingKind = mkArrow;
        T3dSwitches().MarkingColor = 0;
        Manager = std::make_unique<TMarkingManager>(&View);
        Manager->CSectionList = L.get();
        Manager->RegisterWithInputManager(&Input);
    }
    void TearDown() override
    {
        Manager->Unregister();
        Manager.reset();
        L.reset();
        T3dSwitches() = Switches;
    }
    bool Move(double X, double Y)
    {
        bool h = false;
        Input.MouseMove({}, View.ScreenX(X), TPickView::ScreenY(Y), h);
        return h;
    }
    bool Up(TMouseButton B, double X, double Y)
    {
        bool h = false;
        Input.MouseUp(B, {}, View.ScreenX(X), TPickView::ScreenY(Y), h);
        return h;
    }
    bool Key(uint16_t K)
    {
        bool h = false;
        Input.KeyDown(K, {}, h);
        return h;
    }
    std::vector<std::unique_ptr<TMarking>>& Markings() { return L->ManagedMarkings; }
};

TEST_F(TMarkingFixture, RegisteredAsMarkingsAtPriorityTwoThousandWithTheActionNames)
{
    ASSERT_EQ(Input.WaitingObjects.size(), 1u);
    const TInputObject& o = *Input.WaitingObjects[0];
    EXPECT_EQ(o.Name, "Markings");
    EXPECT_EQ(o.Priority(), 2000);
    EXPECT_EQ(o.Actor, Manager.get());
    const struct {
        TMarkingActionTag Tag;
        const char* Text;
    } names[] = {{maNone, "None"}, {maInsert, "Insert"}, {maModifyPosition, "M. Position"},
                 {maModifyAngle, "M. Angle"}};
    for (const auto& n : names) {
        Manager->Action.Tag = n.Tag;
        EXPECT_EQ(o.GetActionString(), n.Text);
    }
    Manager->Action.Tag = maNone;
}

TEST_F(TMarkingFixture, InsertionFollowsThePointerPlacesOnClickAndEscapeKeepsTheLastOne)
{
    Manager->BeginMarking();
    EXPECT_EQ(Input.ActiveObjects.size(), 1u);  // it hears the events first
    ASSERT_EQ(Markings().size(), 1u);
    EXPECT_TRUE(Markings()[0]->IsCurrent());
    EXPECT_FALSE(Move(-2.7, 40.2));  // moves reach the other objects too
    EXPECT_NEAR(Markings()[0]->Position().X, -2.7, 1e-9);
    EXPECT_NEAR(Markings()[0]->Position().Y, 40.2, 1e-9);
    EXPECT_TRUE(Up(TMouseButton::mbLeft, -2.5, 40));
    // Placed; the next one follows the pointer.
    ASSERT_EQ(Markings().size(), 2u);
    EXPECT_NEAR(Markings()[0]->Position().X, -2.5, 1e-9);
    EXPECT_FALSE(Markings()[0]->IsCurrent());
    EXPECT_TRUE(Markings()[1]->IsCurrent());
    Move(-2, 80);
    EXPECT_TRUE(Key(vkMarkingEscape));
    EXPECT_EQ(Manager->Action.Tag, maNone);
    EXPECT_EQ(Markings().size(), 2u);
    EXPECT_NEAR(Markings()[1]->Position().Y, 80, 1e-9);
    EXPECT_TRUE(Input.ActiveObjects.empty());
    EXPECT_EQ(Manager->Action.CurrentMarking(), nullptr);
    // The marking pass draws them; the counters hold their triangles.
    for (auto& m : Markings())
        m->Generate();
    EXPECT_GT(Markings()[0]->CSectionMarkingNode->TotalTriangles, 0);
    EXPECT_EQ(Markings()[0]->CSectionMarkingNode->Marking()->Color.A, 0.6);
    L->GetPrimitiveCounts();
    EXPECT_EQ(T3dDebug().Primitives.MarkingTriangles, Markings()[0]->CSectionMarkingNode->TotalTriangles +
                                                          Markings()[1]->CSectionMarkingNode->TotalTriangles);

    // The right button during insertion deletes the marking at the pointer.
    Manager->BeginMarking();
    ASSERT_EQ(Markings().size(), 3u);
    EXPECT_TRUE(Up(TMouseButton::mbRight, -2, 60));
    EXPECT_EQ(Markings().size(), 2u);
    EXPECT_EQ(Manager->Action.Tag, maNone);
}

TEST_F(TMarkingFixture, APickNearThePositionMovesItFartherAwayOnlyMakesItCurrent)
{
    Manager->BeginMarking();
    Up(TMouseButton::mbLeft, -2.7, 50);
    Key(vkMarkingEscape);
    TMarking& m = *Markings()[0];
    // The arrow, 0.5 x 3.6 m, stands centred on its position. Inside it,
    // 1.5 m from the position: current, not moved.
    EXPECT_FALSE(Up(TMouseButton::mbLeft, -2.7, 51.5));
    EXPECT_EQ(Manager->Action.Tag, maNone);
    EXPECT_EQ(Manager->Action.CurrentMarking(), &m);
    EXPECT_NEAR(m.Position().Y, 50, 1e-9);
    // On empty road: nothing current, unhandled.
    EXPECT_FALSE(Up(TMouseButton::mbLeft, -1, 90));
    EXPECT_EQ(Manager->Action.CurrentMarking(), nullptr);
    // Within 0.5 m: moved with the grab offset kept.
    EXPECT_TRUE(Up(TMouseButton::mbLeft, -2.6, 50.2));
    EXPECT_EQ(Manager->Action.Tag, maModifyPosition);
    Move(-1.6, 60.2);
    EXPECT_NEAR(m.Position().X, -1.7, 1e-9);
    EXPECT_NEAR(m.Position().Y, 60, 1e-9);
    EXPECT_TRUE(Up(TMouseButton::mbLeft, -1.6, 60.2));
    EXPECT_EQ(Manager->Action.Tag, maNone);
    // With snapping on, the position goes to the grid.
    T3dSwitches().SnapPositionX = T3dSwitches().SnapPositionY = 1;  // 1 m
    Up(TMouseButton::mbLeft, -1.7, 60);
    ASSERT_EQ(Manager->Action.Tag, maModifyPosition);
    Move(-1.4, 70.3);
    EXPECT_EQ(m.Position().X, -1);
    EXPECT_EQ(m.Position().Y, 70);
    Up(TMouseButton::mbRight, 0, 0);
    EXPECT_EQ(Manager->Action.Tag, maNone);
}

TEST_F(TMarkingFixture, TheRightButtonTurnsAMarkingAboutItsPosition)
{
    Manager->BeginMarking();
    Up(TMouseButton::mbLeft, -2.5, 50);
    Key(vkMarkingEscape);
    TMarking& m = *Markings()[0];
    ASSERT_EQ(m.Angle(), 0);
    // Grabbed 1 m behind the position (angle 3 pi / 2 of the offset).
    EXPECT_TRUE(Up(TMouseButton::mbRight, -2.5, 49));
    EXPECT_EQ(Manager->Action.Tag, maModifyAngle);
    EXPECT_NEAR(Manager->Action.AnchorAngle, -1.5 * std::numbers::pi, 1e-9);
    // Dragged to the right of it: a quarter turn.
    Move(-1.5, 50);
    EXPECT_NEAR(m.Angle(), -1.5 * std::numbers::pi, 1e-9);
    Move(-2.5, 51);
    EXPECT_NEAR(m.Angle(), -std::numbers::pi, 1e-9);
    EXPECT_TRUE(Up(TMouseButton::mbLeft, -2.5, 51));
    EXPECT_EQ(Manager->Action.Tag, maNone);
    // No marking under the right button: unhandled.
    EXPECT_FALSE(Up(TMouseButton::mbRight, -3, 10));
}

TEST_F(TMarkingFixture, PageKeysCycleTheKindDeleteRemovesAndTerrainDoesNothing)
{
    Manager->BeginMarking();
    TMarking* m = Manager->Action.CurrentMarking();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(Key(vkMarkingPageUp));
    EXPECT_EQ(m->Kind(), mkTest);
    EXPECT_EQ(T3dSwitches().MarkingKind, mkTest);  // the next markings too
    EXPECT_TRUE(Key(vkMarkingPageDown));
    EXPECT_EQ(m->Kind(), mkArrow);
    for (TMarkingKind k : {mkText, mkZebra, mkTest, mkArrow}) {
        Key(vkMarkingPageDown);
        EXPECT_EQ(m->Kind(), k);
        m->Generate();
        ASSERT_NE(m->CSectionMarkingNode, nullptr);
    }
    // Over terrain neither moves nor clicks do anything.
    const vcTVector2 before = m->Position();
    const size_t count = Markings().size();
    bool h = false;
    Input.MouseMove({}, 10, -5, h);
    Input.MouseUp(TMouseButton::mbLeft, {}, 10, -5, h);
    EXPECT_FALSE(h);
    EXPECT_EQ(m->Position().X, before.X);
    EXPECT_EQ(Markings().size(), count);
    EXPECT_EQ(Manager->Action.Tag, maInsert);
    // Delete takes the current marking away.
    EXPECT_TRUE(Key(vkMarkingDelete));
    EXPECT_EQ(Markings().size(), count - 1);
    EXPECT_EQ(Manager->Action.Tag, maNone);
    // Without a current marking the keys are not handled.
    EXPECT_FALSE(Key(vkMarkingDelete));
    EXPECT_FALSE(Key(vkMarkingPageUp));
    EXPECT_FALSE(Key(vkMarkingEscape));
    // Without a road model nothing at all.
    Manager->CSectionList = nullptr;
    Manager->BeginMarking();
    EXPECT_EQ(Manager->Action.CurrentMarking(), nullptr);
    EXPECT_FALSE(Key(vkMarkingEscape));
    Manager->SetAction(maNone);
    Manager->CSectionList = L.get();
}

}  // namespace
}  // namespace vialtro
