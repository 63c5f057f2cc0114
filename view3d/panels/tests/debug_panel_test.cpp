// The panel toolkit, its trees and memos and the panel manager, driven on
// the 3D window's host panel with synthetic mouse events.
#include "view3d/panels/debug_panels3d.h"
#include "view3d/panels/debug_panels_road.h"

#include "drawing_test_support.h"

#include "core/error.h"
#include "engine/polygon_pattern.h"
#include "engine/state_setters.h"
#include "view3d/gadgets/gui3_object.h"
#include "view3d/resources/common_resources.h"
#include "view3d/tuning/tuning_switches.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro::panels3d {
namespace {

using namespace polyra;

// The coordinates sit in nested aggregates, so the braces have to reach through each layer.
vcTVector2i V(int32_t X, int32_t Y) { return vcTVector2i{{{X, Y}}}; }

// Called with an empty list it gives the state with no button held, the same as the default
// argument of Move.
TShiftState Buttons(std::initializer_list<TShiftFlag> Flags)
{
    TShiftState s;
    for (auto f : Flags)
        s.Include(f);
    return s;
}

// A waiting input object of a camera.
class TStandIn : public TInputObject {
public:
    using TInputObject::TInputObject;
    std::string GetActionString() const override { return "Idle"; }
};

// The manager of a window with an input manager, the host panel and the
// software drawing state the text extents need.
class DebugPanels : public polyra::testing::TDrawingTest {
protected:
    // The drawing state is opened first, because text extents depend on it and composing a panel
    // measures text. The input object of the panels is registered before the camera is queued.
    void SetUp() override
    {
        Open(1024, 768);
        vcSetTransformation(false);
        Manager.RegisterWithInputManager(&Input);
        // The camera has priority 4100 against the 500 of the panels, so it stands behind them and
        // sees a move only when they let it through. It counts and handles what it gets, which
        // makes CameraMoves the measure of what passed the panels.
        auto camera = std::make_unique<TStandIn>(&Input);
        camera->Name = "Camera";
        camera->SetPriority(4100);
        camera->OnMouseMove = [this](TShiftState, int32_t, int32_t, bool& Handled) {
            ++CameraMoves;
            Handled = true;
        };
        Input.InsertToWaiting(std::move(camera));
        CreateDebugPanels3d(Manager);
        Manager.Visible = true;
        Manager.InvalidateProc = [this] { ++Repaints; };
        // The manager owns the panel through its Panels list and this is a borrowed pointer, valid
        // until TearDown clears the list. The cast relies on CreateDebugPanels3d having put a
        // TDebugPanelCustomPanel first.
        Panel = static_cast<TDebugPanelCustomPanel*>(Manager.Panels[0].get());
    }
    void TearDown() override
    {
        // Members are destroyed after TearDown has returned, so without this the panels would
        // outlive the drawing state that the base class takes down.
        Manager.Panels.clear();
        TDrawingTest::TearDown();
    }

    // A true result says that somebody handled the move, not that a panel did: the camera handles
    // what reaches it too. Tests that need to tell the two apart look at CameraMoves.
    bool Move(int32_t X, int32_t Y, TShiftState S = {})
    {
        bool handled = false;
        Input.MouseMove(S, X, Y, handled);
        return handled;
    }
    // The move comes first, as with a real mouse, so that the manager has picked what lies under
    // the pointer before the press. The release carries an empty shift state because the button is
    // already up by then.
    void Click(int32_t X, int32_t Y)
    {
        bool handled = false;
        Move(X, Y);
        Input.MouseDown(TMouseButton::mbLeft, Buttons({ssLeft}), X, Y, handled);
        Input.MouseUp(TMouseButton::mbLeft, {}, X, Y, handled);
    }
    // The screen centre of a listed node of the front panel's tree.
    vcTVector2i NodeCentre(TDebugPanel& P, const std::string& Caption)
    {
        // Node positions come from the layout, so the page is composed before they are read. The
        // point holds until the layout changes, which is why tests ask for it again after a click
        // that may alter a row.
        P.Compose();
        auto* tree = dynamic_cast<TDebugPanelTree*>(P.MainControl);
        // EXPECT_NE does not leave the function, so the loop below tests tree again and a page
        // that is no tree ends in the failure at the bottom.
        EXPECT_NE(tree, nullptr);
        // The first match wins. On a page with a caption listed twice, such as "Markings" on the
        // road page, the second node can't be reached through this helper.
        for (int32_t i = 0; tree && i < tree->NodeCount; ++i) {
            TDebugPanelTreeNode& n = *tree->Nodes[size_t(i)];
            if (n.Columns[0].Text == Caption)
                return n.ClientToScreen(V(n.Columns[0].Position.X + n.Columns[0].Size.X / 2, n.Size.Y / 2));
        }
        ADD_FAILURE() << "no node " << Caption;
        return V(-1, -1);
    }
    // Unlike NodeCentre this does not compose. The button has to come from FindButton, or the
    // panel has to be composed, before its position is read.
    vcTVector2i ButtonCentre(TDebugPanelToolBarButton& B) { return B.ClientToScreen(V(B.Size.X / 2, B.Size.Y / 2)); }
    template <class T>
    T* FindButton(TDebugPanel& P)
    {
        // The search goes from the controls of the panel to its racks, from those to their tool
        // bars and then to the buttons. Whatever fails a cast is passed over, the first button of
        // the wanted type is returned, and the result is null when no bar holds one.
        P.Compose();
        for (auto& c : P.Controls)
            if (auto* rack = dynamic_cast<TDebugPanelRack*>(c.get()))
                for (auto& r : rack->Rackables)
                    if (auto* bar = dynamic_cast<TDebugPanelToolBar*>(r.get()))
                        for (auto& b : bar->Buttons)
                            if (auto* t = dynamic_cast<T*>(b.get()))
                                return t;
        return nullptr;
    }

    // Members are destroyed in reverse order, so Input has to stay declared before Manager: the
    // manager is registered with it and must go first.
    TInputManager Input;
    TDebugPanelManager3d Manager{nullptr};
    TDebugPanelCustomPanel* Panel = nullptr;
    int32_t Repaints = 0, CameraMoves = 0;
};

TEST_F(DebugPanels, TheWindowsPanelStartsAt32OnTheRootPageSizedToItsContent)
{
    EXPECT_EQ(Panel->Position.X, 32);
    EXPECT_EQ(Panel->Position.Y, 32);
    ASSERT_NE(Panel->MainControl, nullptr);
    EXPECT_EQ(Panel->MainControl->ClassType(), &TDebugPanelRoot::Class);
    EXPECT_EQ(Panel->Title->Text, "Root");
    // Sizes are settled by Compose; before it UserSize and RequiredSize need not agree.
    Panel->Compose();
    EXPECT_EQ(Panel->UserSize.X, Panel->RequiredSize.X);
    EXPECT_EQ(Panel->UserSize.Y, Panel->RequiredSize.Y);
    // The frame adds 16 pixels across, 8 on each side.
    EXPECT_EQ(Panel->Size.X, Panel->ClientSize.X + 16);
    // The Root button is disabled on the root page, Back too.
    EXPECT_FALSE(FindButton<TDebugPanelToolBarButtonRoot>(*Panel)->Enabled);
    EXPECT_FALSE(FindButton<TDebugPanelToolBarButtonBack>(*Panel)->Enabled);
}

TEST_F(DebugPanels, BackAtTheFirstPageRaisesAndANewPageAfterBackDropsTheForwardPages)
{
    // The message is compared here, which EXPECT_THROW can't do, as it checks the type alone. FAIL
    // leaves the test if PerformBack returns normally.
    try {
        Panel->PerformBack();
        FAIL() << "no exception";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Cannot go back");
    }
    EXPECT_THROW(Panel->PerformForward(), EVialtroError);
    // The history now reads Root, Debug, Input. Two steps back lead to index 0, and opening the
    // memo from there cuts off Debug and Input before it is added, which leaves Root and Log: two
    // pages with the index at 1 and nothing ahead.
    Panel->NewMainControl(&TDebugPanelDebug::Class);
    Panel->NewMainControl(&TDebugPanelInput::Class);
    EXPECT_EQ(Panel->HistoryCount, 3);
    Panel->PerformBack();
    Panel->PerformBack();
    EXPECT_EQ(Panel->MainControl->ClassType(), &TDebugPanelRoot::Class);
    Panel->NewMainControl(&TDebugPanelCustomMemo::Class);
    EXPECT_EQ(Panel->HistoryCount, 2);
    EXPECT_EQ(Panel->HistoryIndex, 1);
    EXPECT_EQ(Panel->Title->Text, "Log");
    EXPECT_THROW(Panel->PerformForward(), EVialtroError);
    // The status rack shows the tool bar of the current tree only.
    Panel->PerformBack();
    // Several pages have been shown by now. A bar left behind by one of them would push the count
    // above 2.
    int32_t bars = 0;
    for (auto& r : Panel->Rack2->Rackables)
        bars += dynamic_cast<TDebugPanelToolBar*>(r.get()) != nullptr;
    EXPECT_EQ(bars, 2);
    // The step back from Log to Root leaves Log ahead in the history, so Forward has somewhere to
    // go.
    EXPECT_TRUE(FindButton<TDebugPanelToolBarButtonForward>(*Panel)->Enabled);
}

TEST_F(DebugPanels, ClickingALinkOpensThePageAndHidesItsLinkEverywhere)
{
    const vcTVector2i debug = NodeCentre(*Panel, "Debug");
    Click(debug.X, debug.Y);
    EXPECT_EQ(Panel->MainControl->ClassType(), &TDebugPanelDebug::Class);
    EXPECT_EQ(Panel->Title->Text, "Debug");
    // A second panel on the root page does not list the open page.
    TDebugPanelCustomPanel* other = Manager.NewPanel<TDebugPanelCustomPanel>();
    // This panel shows Root while the first one shows Debug, so a missing link proves that the
    // list takes account of pages open in other panels.
    other->NewMainControl(&TDebugPanelRoot::Class);
    other->Compose();
    auto* tree = static_cast<TDebugPanelTree*>(other->MainControl);
    for (int32_t i = 0; i < tree->NodeCount; ++i)
        EXPECT_NE(tree->Nodes[size_t(i)]->Columns[0].Text, "Debug");
    // Root comes back through the tool bar.
    TDebugPanelToolBarButtonRoot* root = FindButton<TDebugPanelToolBarButtonRoot>(*Panel);
    ASSERT_TRUE(root->Enabled);
    // The second panel may lie over the first, and the click has to reach the button of the first
    // one.
    Manager.BringToForeground(Panel);
    const vcTVector2i at = ButtonCentre(*root);
    Click(at.X, at.Y);
    EXPECT_EQ(Panel->MainControl->ClassType(), &TDebugPanelRoot::Class);
}

TEST_F(DebugPanels, HoveringMovesThePanelsToTheActiveListAndAwayBackToWaiting)
{
    const vcTVector2i input = NodeCentre(*Panel, "Input");
    EXPECT_TRUE(Move(input.X, input.Y));
    EXPECT_EQ(Manager.Action.Tag, paHotTreeControl);
    // An ASSERT, because the next lines index the list and must not run when it is empty.
    ASSERT_EQ(Input.ActiveObjects.size(), 1u);
    EXPECT_EQ(Input.ActiveObjects[0]->Name, "Panels");
    EXPECT_EQ(Input.ActiveObjects[0]->GetActionString(), "HotTreeControl");
    EXPECT_EQ(CameraMoves, 0);
    // This point is inside the window but off the panel. The one move both returns the panels to
    // waiting and reaches the camera, so CameraMoves goes from 0 to 1.
    Move(900, 700);
    EXPECT_EQ(Manager.Action.Tag, paNone);
    EXPECT_TRUE(Input.ActiveObjects.empty());
    EXPECT_EQ(CameraMoves, 1);
    // Hidden panels let every event through.
    Manager.Visible = false;
    // The move is still reported as handled, this time by the camera; the count rising to 2 shows
    // that the panels did not take it.
    EXPECT_TRUE(Move(input.X, input.Y));
    EXPECT_EQ(CameraMoves, 2);
}

TEST_F(DebugPanels, ADisabledButtonIsNeverPicked)
{
    // A fresh panel has one page at index 0, so Back has nowhere to go and is disabled without
    // further setup.
    TDebugPanelToolBarButtonBack* back = FindButton<TDebugPanelToolBarButtonBack>(*Panel);
    ASSERT_FALSE(back->Enabled);
    const vcTVector2i at = ButtonCentre(*back);
    Move(at.X, at.Y);
    // Only the button action is ruled out. The pointer is still over the panel, so another action
    // could be set there.
    EXPECT_NE(Manager.Action.Tag, paHotToolBarButton);
    EXPECT_FALSE(back->Hot);
    Click(at.X, at.Y);
    // Had the click reached the button, PerformBack would have raised, as there is no earlier
    // page.
    EXPECT_EQ(Panel->HistoryIndex, 0);
    // An enabled one is.
    TDebugPanelToolBarButtonMinimize* minimise = FindButton<TDebugPanelToolBarButtonMinimize>(*Panel);
    const vcTVector2i m = ButtonCentre(*minimise);
    Move(m.X, m.Y);
    EXPECT_EQ(Manager.Action.Tag, paHotToolBarButton);
    EXPECT_TRUE(minimise->Hot);
}

TEST_F(DebugPanels, AMinimisedPanelShowsAndPicksOnlyItsPersistentControls)
{
    Panel->Compose();
    // Both sizes are read while the panel is open, since minimising changes its height.
    const int32_t titleHeight = Panel->Rack1->Size.Y;
    const int32_t width = Panel->Size.X;
    TDebugPanelToolBarButtonMinimize* minimise = FindButton<TDebugPanelToolBarButtonMinimize>(*Panel);
    const vcTVector2i m = ButtonCentre(*minimise);
    Click(m.X, m.Y);
    ASSERT_TRUE(Panel->Minimized);
    Panel->Compose();
    // What remains is the title rack plus 8 pixels of frame above and below it. The width is kept
    // although the tree that needed it is hidden.
    EXPECT_EQ(Panel->Size.Y, titleHeight + 16);
    EXPECT_EQ(Panel->Size.X, width);
    EXPECT_EQ(minimise->IconIndex, 1);
    // Below the title is frame or nothing: no tree node is hit.
    Manager.DoPicking(Panel->Position.X + 20, Panel->Position.Y + 8 + titleHeight + 2);
    EXPECT_NE(Panel->HitControl, Panel->MainControl);
    // The same point serves to restore the panel, because minimising moves neither the panel nor
    // its title row.
    Click(m.X, m.Y);
    EXPECT_FALSE(Panel->Minimized);
}

TEST_F(DebugPanels, ResizingNeverGrowsAPanelBeyondItsContentOrItsMaximum)
{
    Panel->Compose();
    // A copy, so that the later checks compare with the size before the drag, whatever further
    // composing does to the field.
    const vcTVector2i required = Panel->RequiredSize;
    // The grip at the bottom right of the client area.
    const vcTVector2i grip = Panel->ClientToScreen(V(Panel->ClientSize.X + 2, Panel->ClientSize.Y + 2));
    bool handled = false;
    Move(grip.X, grip.Y);
    Input.MouseDown(TMouseButton::mbLeft, Buttons({ssLeft}), grip.X, grip.Y, handled);
    ASSERT_EQ(Manager.Action.Tag, paResize);
    // The drag asks for far more than the content needs. Each side stops at the content size or at
    // 512, whichever is less.
    Move(grip.X + 400, grip.Y + 600, Buttons({ssLeft}));
    EXPECT_EQ(Panel->UserSize.X, std::min(required.X, 512));
    EXPECT_EQ(Panel->UserSize.Y, std::min(required.Y, 512));
    // The size follows the offset from the press, not from the previous move. After the clamped
    // drag of +400, +600, an offset of -60, -40 gives exactly the required size less 60 and 40;
    // adding up steps from the clamped size would not.
    Move(grip.X - 60, grip.Y - 40, Buttons({ssLeft}));
    EXPECT_EQ(Panel->UserSize.X, required.X - 60);
    EXPECT_EQ(Panel->UserSize.Y, required.Y - 40);
    Input.MouseUp(TMouseButton::mbLeft, {}, grip.X, grip.Y, handled);
    // The corner has moved in by 60 and 40 pixels, so the old grip point now lies outside the
    // panel and nothing is hot there.
    Move(grip.X, grip.Y);
    EXPECT_EQ(Manager.Action.Tag, paNone);
    // Smaller than its content it keeps its size and shows scroll bars
    // whose thumbs are never shorter than the least thumb.
    Panel->Compose();
    // A panel that the user made smaller than its content is not fitted again by Compose, unlike
    // one that matched its content.
    EXPECT_EQ(Panel->UserSize.X, required.X - 60);
    EXPECT_TRUE(Panel->MainControl->ScrollBarsVisible);
    for (TDebugPanelScrollBar* bar : {Panel->MainControl->ScrollBarH.get(), Panel->MainControl->ScrollBarV.get()}) {
        const TRectangle& t = bar->HitAreas[aiScrollBarThumb];
        // Both end pixels count, hence the + 1: a thumb from 3 to 19 is 17 long, just the least
        // allowed.
        const int32_t length = bar->Kind == skVertical ? t.P2.Y - t.P1.Y + 1 : t.P2.X - t.P1.X + 1;
        EXPECT_GE(length, 17);
    }
}

TEST_F(DebugPanels, TheWheelScrollsTheFrontPanelByAnEighthNeverAboveTheTop)
{
    Panel->NewMainControl(&TDebugPanelInput::Class);
    // The height is cut to less than the page needs, as a page that fits has nothing to scroll.
    Panel->UserSize.Y = 120;
    Panel->Compose();
    const vcTVector2i at = Panel->ClientToScreen(V(20, 60));
    bool handled = false;
    // An eighth of -120 is -15, and a negative offset moves the page up. The later turn of 240
    // would add 30 and end at +15, but the offset is held at 0, the top of the page.
    Input.MouseWheel({}, -120, at.X, at.Y, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Panel->MainControl->Offset.Y, -15);
    Input.MouseWheel({}, 240, at.X, at.Y, handled);
    EXPECT_EQ(Panel->MainControl->Offset.Y, 0);
    // The earlier turns left this true. Without the reset the check could not tell whether the
    // turn outside the panel was handled.
    handled = false;
    Input.MouseWheel({}, -120, 1000, 760, handled);
    EXPECT_FALSE(handled);
    // A page shorter than its panel stays at the top.
    Panel->NewMainControl(&TDebugPanelRoot::Class);
    Panel->UserSize.Y = 400;
    Panel->Compose();
    Input.MouseWheel({}, -120, at.X, at.Y, handled);
    EXPECT_EQ(Panel->MainControl->Offset.Y, 0);
}

TEST_F(DebugPanels, AnEmptyPageGivesAThumbWithoutDividingByZero)
{
    // The log is shared by the process and may hold lines from other tests. The memo page shows
    // it, so clearing it gives a page of no height.
    T3dDebugLog().clear();
    Panel->NewMainControl(&TDebugPanelCustomMemo::Class);
    Panel->Compose();
    TDebugPanelMainControl& memo = *Panel->MainControl;
    EXPECT_EQ(memo.AdjSize.Y, 0);
    // A page with no extent at all, as a panel shows it when the user made
    // it larger than the page: the thumb fills the track.
    memo.AdjSize = V(0, 0);
    // The two bars are composed by themselves, so they work from the sizes set by hand here and
    // the panel does not lay the page out again.
    memo.Size = V(200, 120);
    memo.ScrollBarV->Compose();
    memo.ScrollBarH->Compose();
    const TRectangle& t = memo.ScrollBarV->HitAreas[aiScrollBarThumb];
    const TRectangle& track = memo.ScrollBarV->HitAreas[aiScrollBar];
    // With nothing scrolled the thumb begins 3 pixels inside the track.
    EXPECT_EQ(t.P1.Y, track.P1.Y + 3);
    EXPECT_GE(t.P2.Y - t.P1.Y + 1, 17);
    EXPECT_LE(t.P2.Y, track.P2.Y);
    const TRectangle& h = memo.ScrollBarH->HitAreas[aiScrollBarThumb];
    EXPECT_GE(h.P2.X - h.P1.X + 1, 17);
    // Nothing is checked afterwards: the empty page has to get through drawing without raising.
    Manager.Render(true);
}

TEST_F(DebugPanels, DraggingALinkOutOfEveryPanelTearsThePageOffIntoANewPanel)
{
    const vcTVector2i log = NodeCentre(*Panel, "Log");
    bool handled = false;
    Move(log.X, log.Y);
    Input.MouseDown(TMouseButton::mbLeft, Buttons({ssLeft}), log.X, log.Y, handled);
    ASSERT_EQ(Manager.Action.Tag, paDragTreeControl);
    // Two pixels are not enough to leave the panel, so the link is being dragged but no page is
    // torn off yet.
    Move(log.X, log.Y + 2, Buttons({ssLeft}));
    EXPECT_EQ(Manager.Panels.size(), 1u);
    // This point is outside the panel. The page is torn off during the move, and the same press
    // goes on as a move of the new panel: the action changes from paDragTreeControl to paMove with
    // no release between.
    Move(700, 500, Buttons({ssLeft}));
    ASSERT_EQ(Manager.Panels.size(), 2u);
    EXPECT_EQ(Manager.Action.Tag, paMove);
    TDebugPanel* torn = Manager.Panels[1].get();
    EXPECT_EQ(torn->MainControl->ClassType(), &TDebugPanelCustomMemo::Class);
    Move(720, 520, Buttons({ssLeft}));
    // The new panel hangs 16 pixels up and left of the pointer: 720 - 16 is 704 and 520 - 16 is
    // 504.
    EXPECT_EQ(torn->Position.X, 704);
    EXPECT_EQ(torn->Position.Y, 504);
    Input.MouseUp(TMouseButton::mbLeft, {}, 720, 520, handled);
    EXPECT_EQ(Manager.Action.Tag, paNone);
    // The drag did not count as a click on the link, so the first panel still shows Root.
    EXPECT_EQ(Panel->MainControl->ClassType(), &TDebugPanelRoot::Class);
}

TEST_F(DebugPanels, TheInputPageListsADisabledObjectWithATilde)
{
    // The last waiting object is the camera, whose 4100 puts it after the panels with 500. The
    // rows below come in the same order.
    Input.WaitingObjects.back()->SetEnabled(false);
    Panel->NewMainControl(&TDebugPanelInput::Class);
    Panel->Compose();
    auto* page = static_cast<TDebugPanelInput*>(Panel->MainControl);
    EXPECT_EQ(page->Rows[0]->Columns[0].Text, "Panels");
    EXPECT_EQ(page->Rows[0]->Columns[1].Text, "500");
    EXPECT_EQ(page->Rows[1]->Columns[0].Text, "~Camera");
    EXPECT_EQ(page->Rows[1]->Columns[1].Text, "4100");
    // Two objects are waiting, so the third row is present but blank.
    EXPECT_EQ(page->Rows[2]->Columns[0].Text, "");
    // Pairs at different depths share one split.
    int32_t split = -1;
    for (int32_t i = 0; i < page->NodeCount; ++i)
        if (page->Nodes[size_t(i)]->ColumnCount == 2) {
            if (split < 0)
                split = page->Nodes[size_t(i)]->Columns[1].Position.X;
            EXPECT_EQ(page->Nodes[size_t(i)]->Columns[1].Position.X, split);
        }
    EXPECT_EQ(split, page->PositionSplit);
    // The split lies a multiple of 8 from the first column: with the column at 12 it may be at
    // 100, since both leave 4.
    EXPECT_EQ(split % 8, (page->Rows[0]->Columns[0].Position.X) % 8);
}

TEST_F(DebugPanels, CollapsingShrinksAPanelThatFittedItsContent)
{
    Panel->Compose();
    // The panel has not been resized, so this is the height of the whole content and the mark to
    // return to after expanding.
    const int32_t tall = Panel->UserSize.Y;
    TDebugPanelToolBarButtonCollapse* collapse = FindButton<TDebugPanelToolBarButtonCollapse>(*Panel);
    ASSERT_TRUE(collapse->Enabled);
    const vcTVector2i at = ButtonCentre(*collapse);
    Click(at.X, at.Y);
    Panel->Compose();
    // The height follows the content down because the two were equal before the click. A panel the
    // user had shrunk would keep its own size.
    EXPECT_LT(Panel->UserSize.Y, tall);
    EXPECT_EQ(Panel->UserSize.Y, Panel->RequiredSize.Y);
    EXPECT_FALSE(collapse->Enabled);
    TDebugPanelToolBarButtonExpand* expand = FindButton<TDebugPanelToolBarButtonExpand>(*Panel);
    const vcTVector2i e = ButtonCentre(*expand);
    Click(e.X, e.Y);
    Panel->Compose();
    EXPECT_EQ(Panel->UserSize.Y, tall);
}

TEST_F(DebugPanels, MemoCommandsSlashColourAndStyle)
{
    Panel->NewMainControl(&TDebugPanelCustomMemo::Class);
    auto* memo = static_cast<TDebugPanelMemo*>(Panel->MainControl);
    double x = 0;
    // ParseText adds the width of the text to x. The doubled slash stands for one plain slash, so
    // four characters measure like the three of "a/b".
    memo->ParseText(x, 16, "a//b", true);
    // PanelTextWidth measures in the style that is set at the moment, so the style the text was
    // parsed in is set before comparing. The result is rounded because x advances by whole pixels.
    memo->DefaultTextStyle.SetStyle();
    EXPECT_EQ(x, std::nearbyint(PanelTextWidth("a/b")));
    x = 0;
    try {
        // The slash at the end has no letter after it and counts as an unknown command, like the
        // unknown letter in "/x". "/T" raises as well, since its number is missing.
        memo->ParseText(x, 16, "abc/", true);
        FAIL() << "no exception";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Unknown command");
    }
    EXPECT_THROW(memo->ParseText(x, 16, "/x", true), EVialtroError);
    EXPECT_THROW(memo->ParseText(x, 16, "/T", true), EVialtroError);
    memo->TextString = "FF0000z";
    // TextIndex counts from 1. ParseColor takes hex digits from there and stops at the first other
    // character, so LookAhead(0) then finds the z.
    memo->TextIndex = 1;
    const vcTColor4 red = memo->ParseColor();
    EXPECT_EQ(red.A, 0);
    EXPECT_EQ(red.R, 1);  // the six digits are the low ones: $00FF0000
    EXPECT_EQ(red.G, 0);
    EXPECT_EQ(memo->LookAhead(0), 'z');
    memo->TextString = "80FF0000";
    memo->TextIndex = 1;
    // With eight digits the first two give the alpha: 80 in hex is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(memo->ParseColor().A, 128 / 255.0, 1e-12);
    // A style index past the table takes its last entry instead of
    // reading past it.
    x = 0;
    // The number ends at the w, so "wide" is the text and 99 the style. The expected width is
    // therefore measured in the last style of the table.
    memo->ParseText(x, 16, "/T99wide", true);
    memo->TextStyles.back().SetStyle();
    EXPECT_EQ(x, std::nearbyint(PanelTextWidth("wide")));
}

}  // namespace
}  // namespace vialtro::panels3d

namespace vialtro::panels3d {
namespace {

// The terrain pages edit the process-wide tuning switches: they are saved
// and restored around each test.
class TerrainPages : public DebugPanels {
protected:
    void SetUp() override
    {
        // T3dSwitches hands out the shared object itself, so a full copy is kept. TearDown goes
        // the other way round and puts the values back once the panels are gone.
        Saved = T3dSwitches();
        DebugPanels::SetUp();
    }
    void TearDown() override
    {
        DebugPanels::TearDown();
        T3dSwitches() = Saved;
    }
    // Composing first makes the row show the switches as they are now. The caption must belong to
    // a row with a value column. A missing row gives "?", which differs from the "-" a page shows
    // for a value it can't supply.
    std::string Value(TDebugPanel& P, const std::string& Caption)
    {
        P.Compose();
        auto* tree = static_cast<TDebugPanelTree*>(P.MainControl);
        for (int32_t i = 0; i < tree->NodeCount; ++i)
            if (tree->Nodes[size_t(i)]->Columns[0].Text == Caption)
                return tree->Nodes[size_t(i)]->Columns[1].Text;
        return "?";
    }
    T3dTuningSwitches Saved;
};

TEST_F(TerrainPages, ClicksStepTheSwitchesThroughTheirCyclesAndShowThemAtOnce)
{
    // Starting from the defaults makes the first text of each cycle predictable, whatever ran
    // before.
    T3dSwitches() = T3dTuningSwitches{};
    Panel->NewMainControl(&TDebugPanelTerrainDEM::Class);
    std::vector<std::string> errors, distances;
    // The value starts at 2. Fourteen clicks bring it to 16, the next wraps to 1 and the sixteenth
    // is back at 2, one full cycle.
    for (int32_t i = 0; i < 16; ++i) {
        const vcTVector2i at = NodeCentre(*Panel, "Screen error");
        Click(at.X, at.Y);
        errors.push_back(Value(*Panel, "Screen error"));
    }
    EXPECT_EQ(errors.front(), "3");
    EXPECT_EQ(errors[13], "16");
    EXPECT_EQ(errors[14], "1");
    EXPECT_EQ(errors[15], "2");
    EXPECT_EQ(Value(*Panel, "Drawing distance"), "15000");
    // From 15000 each click adds 1000. The fifth reaches 20000 and the sixth wraps to 10000, not
    // to the starting value.
    for (int32_t i = 0; i < 6; ++i) {
        const vcTVector2i at = NodeCentre(*Panel, "Drawing distance");
        Click(at.X, at.Y);
        distances.push_back(Value(*Panel, "Drawing distance"));
    }
    EXPECT_EQ(distances[0], "16000");
    EXPECT_EQ(distances[4], "20000");
    EXPECT_EQ(distances[5], "10000");

    int32_t invalidations = 0;
    Manager.ViewInfo.InvalidateTerrainStreams = [&invalidations] { ++invalidations; };
    Panel->NewMainControl(&TDebugPanelTerrainTIN::Class);
    EXPECT_EQ(Value(*Panel, "Threshold"), "25 degrees");
    // Setting the switch directly saves many clicks and does not call the hook, so the count of 2
    // below comes from the two clicks. At five degrees a step the click from 16 to 17 shows 85,
    // and the next wraps to 0.
    T3dSwitches().TinSlopeThreshold = 16;
    vcTVector2i at = NodeCentre(*Panel, "Threshold");
    Click(at.X, at.Y);
    EXPECT_EQ(Value(*Panel, "Threshold"), "85 degrees");
    at = NodeCentre(*Panel, "Threshold");
    Click(at.X, at.Y);
    EXPECT_EQ(Value(*Panel, "Threshold"), "0 degrees");
    EXPECT_EQ(invalidations, 2);
    EXPECT_EQ(Value(*Panel, "Tiling"), "100");
    EXPECT_EQ(Value(*Panel, "Function"), "Step");
}

TEST_F(TerrainPages, TheMiscPageCyclesTheInsetAndSwitchesTheExternalCameras)
{
    T3dSwitches() = T3dTuningSwitches{};
    int32_t switches = 0;
    Manager.ViewInfo.ExternalViewChanged = [&switches] { ++switches; };
    Panel->NewMainControl(&TDebugPanelMisc::Class);
    std::vector<std::string> insets;
    // Four clicks are the whole cycle, so the last entry is also the position it started from.
    for (int32_t i = 0; i < 4; ++i) {
        const vcTVector2i at = NodeCentre(*Panel, "Inset position");
        Click(at.X, at.Y);
        insets.push_back(Value(*Panel, "Inset position"));
    }
    EXPECT_EQ(insets, (std::vector<std::string>{"Top", "Left", "Bottom", "Right"}));
    vcTVector2i at = NodeCentre(*Panel, "External view");
    Click(at.X, at.Y);
    EXPECT_TRUE(T3dSwitches().ExternalView);
    EXPECT_EQ(switches, 1);
    at = NodeCentre(*Panel, "SlopeGraph");
    Click(at.X, at.Y);
    EXPECT_EQ(Value(*Panel, "SlopeGraph"), "False");
}

TEST_F(TerrainPages, TheRootLinksToTheTerrainPageAndItToBothRenderers)
{
    const vcTVector2i terrain = NodeCentre(*Panel, "Terrain");
    Click(terrain.X, terrain.Y);
    ASSERT_EQ(Panel->MainControl->ClassType(), &TDebugPanelTerrain::Class);
    EXPECT_EQ(Value(*Panel, "Mode"), "TIN");
    const vcTVector2i mode = NodeCentre(*Panel, "Mode");
    Click(mode.X, mode.Y);
    EXPECT_EQ(Value(*Panel, "Mode"), "DEM");
    EXPECT_EQ(T3dSwitches().TerrainMode, 1);
    // NodeCentre compares the first column alone, so it finds the link named "DEM" and not the
    // Mode row, whose value now reads "DEM" too.
    const vcTVector2i dem = NodeCentre(*Panel, "DEM");
    Click(dem.X, dem.Y);
    EXPECT_EQ(Panel->MainControl->ClassType(), &TDebugPanelTerrainDEM::Class);
    EXPECT_EQ(Panel->Title->Text, "DEM");
}


// The gadget page edits the view's gadget manager: without a focused
// gadget its values show "-" and their clicks change nothing.
TEST_F(TerrainPages, TheGui3PageShowsADashWithoutAFocusedGadgetAndStepsTheManager)
{
    Click(NodeCentre(*Panel, "Gui3").X, NodeCentre(*Panel, "Gui3").Y);
    ASSERT_EQ(Panel->MainControl->ClassType(), &TDebugPanelGui3::Class);
    EXPECT_EQ(Panel->Title->Text, "Gui3");
    // No gadget manager yet (the view has not made its gadgets).
    EXPECT_EQ(Value(*Panel, "Panel style"), "-");
    TGui3ObjectManager manager;
    // Declared after the manager it refers to, so it is destroyed before it.
    TGui3Object gadget(manager);
    // The page is already open and picks the manager up through this hook the next time it is
    // composed; it need not be opened again.
    Manager.ViewInfo.Gui3Manager = [&manager] { return &manager; };
    const auto click = [this](const char* Caption) {
        const vcTVector2i at = NodeCentre(*Panel, Caption);
        Click(at.X, at.Y);
        return Value(*Panel, Caption);
    };
    EXPECT_EQ(Value(*Panel, "Control side"), "-");
    EXPECT_EQ(click("Control side"), "-");
    EXPECT_EQ(click("Control sideways"), "-");
    // A dash in the row could hide a change underneath, so the gadget is checked as well: the
    // clicks had no focused gadget to act on.
    EXPECT_EQ(gadget.ControlSide, 0);
    EXPECT_FALSE(gadget.ControlSideways);
    manager.Gui3Object = &gadget;
    EXPECT_EQ(Value(*Panel, "Control side"), "0");
    std::vector<std::string> sides;
    for (int32_t i = 0; i < 4; ++i)
        sides.push_back(click("Control side"));
    EXPECT_EQ(sides, (std::vector<std::string>{"1", "2", "3", "0"}));
    EXPECT_EQ(click("Control sideways"), "True");
    std::vector<std::string> styles;
    for (int32_t i = 0; i < 3; ++i)
        styles.push_back(click("Panel style"));
    EXPECT_EQ(styles, (std::vector<std::string>{"1", "2", "0"}));
    EXPECT_EQ(click("View Hit Areas"), "True");
    EXPECT_TRUE(manager.DebugHit);
    EXPECT_EQ(click("View Control Areas"), "True");
    EXPECT_TRUE(manager.DebugControl);
    // The gadget is destroyed first at the end of the test, so the focus is cleared to keep the
    // manager from holding a pointer to it.
    manager.Gui3Object = nullptr;
}

// The road pages: links, follow-ups through the view and derived values.
TEST_F(TerrainPages, TheRoadPageLinksEveryRoadSettingsPage)
{
    Click(NodeCentre(*Panel, "Road").X, NodeCentre(*Panel, "Road").Y);
    ASSERT_EQ(Panel->MainControl->ClassType(), &TDebugPanelRoad::Class);
    // Pages are told apart by the address of their class record, so pointers are enough here.
    const std::pair<const char*, const TDebugPanelMainControlClassRec*> links[] = {
        {"Cross Sections", &TDebugPanelCrossSections::Class}, {"Stripes", &TDebugPanelStripes::Class},
        {"Lines", &TDebugPanelLines::Class},                  {"Markings", &TDebugPanelMarkings::Class},
        {"Barriers", &TDebugPanelBarriers::Class},            {"Tags", &TDebugPanelTags::Class},
        {"Models", &TDebugPanelModels::Class},                {"Car", &TDebugPanelCar::Class},
        {"Editor", &TDebugPanelEditor::Class}};
    for (const auto& [caption, cls] : links) {
        const vcTVector2i at = NodeCentre(*Panel, caption);
        Click(at.X, at.Y);
        EXPECT_EQ(Panel->MainControl->ClassType(), cls) << caption;
        Panel->PerformBack();
        // The next round looks its caption up on the road page. If Back led elsewhere, the
        // remaining rounds would fail for the wrong reason, so the test stops.
        ASSERT_EQ(Panel->MainControl->ClassType(), &TDebugPanelRoad::Class);
    }
    // The templates: the second "Stripes", "Lines" and "Markings".
    auto* road = static_cast<TDebugPanelTree*>(Panel->MainControl);
    int32_t seen = 0;
    for (int32_t i = 0; i < road->NodeCount; ++i)
        seen += road->Nodes[size_t(i)]->Columns[0].Text == "Markings";
    EXPECT_EQ(seen, 2);
    // Opened by class because NodeCentre would find the first "Markings", which is the settings
    // page.
    Panel->NewMainControl(&TDebugPanelTemplateMarkings::Class);
    EXPECT_EQ(Panel->Title->Text, "Marking Template");
    EXPECT_EQ(Value(*Panel, "Kind"), "Arrow");
}

TEST_F(TerrainPages, TheStripeTemplateWidthFollowsRoadTypeAndWideAtOnce)
{
    T3dSwitches() = T3dTuningSwitches{};
    Panel->NewMainControl(&TDebugPanelTemplateStripes::Class);
    EXPECT_EQ(Value(*Panel, "Width"), "0.12 m");
    EXPECT_EQ(Value(*Panel, "Type"), "Single dashed 2:1");
    for (int32_t i = 0; i < 2; ++i) {
        const vcTVector2i at = NodeCentre(*Panel, "Road type");
        Click(at.X, at.Y);
    }
    EXPECT_EQ(Value(*Panel, "Road type"), "Highway");
    // Width is a derived row. It moves from 0.12 to 0.15 with the road type and on to 0.30 when
    // Wide is switched on, without being clicked itself.
    EXPECT_EQ(Value(*Panel, "Width"), "0.15 m");
    const vcTVector2i wide = NodeCentre(*Panel, "Wide");
    Click(wide.X, wide.Y);
    EXPECT_EQ(Value(*Panel, "Width"), "0.30 m");
    EXPECT_EQ(StripeTemplateWidth(1, true), 0.25);
    EXPECT_EQ(StripeTemplateWidth(2, false), 0.12);
}

TEST_F(TerrainPages, TheLineTemplateHatchNameWrapsToNoneAndStaysThereWithoutPatterns)
{
    T3dSwitches() = T3dTuningSwitches{};
    // The list is shared by the process and owns its patterns, so it is moved aside and put back
    // in the last line. Keep ASSERT out of this test: it would return before the list is restored.
    // The clear makes the moved-from vector surely empty.
    auto saved = std::move(RoadLinePatterns);
    RoadLinePatterns.clear();
    Panel->NewMainControl(&TDebugPanelTemplateLines::Class);
    EXPECT_EQ(Value(*Panel, "Name"), "None");
    for (int32_t i = 0; i < 2; ++i) {
        const vcTVector2i at = NodeCentre(*Panel, "Name");
        Click(at.X, at.Y);
        EXPECT_EQ(Value(*Panel, "Name"), "None");
        EXPECT_EQ(T3dSwitches().LinePatternName, 0);
    }
    // With two patterns the cycle has three places: None at 0, then ANSI31, then GRASS, and back
    // to None.
    for (const char* name : {"ANSI31", "GRASS"}) {
        auto p = std::make_unique<vcTPolygonPattern>();
        p->Name = name;
        RoadLinePatterns.push_back(std::move(p));
    }
    std::vector<std::string> names;
    for (int32_t i = 0; i < 3; ++i) {
        const vcTVector2i at = NodeCentre(*Panel, "Name");
        Click(at.X, at.Y);
        names.push_back(Value(*Panel, "Name"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ANSI31", "GRASS", "None"}));
    // The selected dash pattern's derived rows.
    for (int32_t i = 0; i < 2; ++i) {
        const vcTVector2i at = NodeCentre(*Panel, "Segments");
        Click(at.X, at.Y);
    }
    EXPECT_EQ(Value(*Panel, "Segments"), "[2, 1, 4, 1]");
    EXPECT_EQ(Value(*Panel, "Axis"), "Segments");
    // The length is the sum of the segments: 2 + 1 + 4 + 1 is 8.
    EXPECT_EQ(Value(*Panel, "Length"), "8");
    EXPECT_EQ(Value(*Panel, "Scale"), "0.32");
    RoadLinePatterns = std::move(saved);
}

TEST_F(TerrainPages, RoadPageClicksRebuildWhatTheyChangeThroughTheView)
{
    T3dSwitches() = T3dTuningSwitches{};
    // One counter for each hook, so a click that rebuilds the wrong thing shows up as a wrong
    // count.
    int32_t stripes = 0, lines = 0, markings = 0, streams = 0;
    Manager.ViewInfo.InvalidateStripes = [&] { ++stripes; };
    Manager.ViewInfo.InvalidateLines = [&] { ++lines; };
    Manager.ViewInfo.InvalidateMarkings = [&] { ++markings; };
    Manager.ViewInfo.InvalidateRoadStreams = [&] { ++streams; };
    const auto click = [&](const char* Caption) {
        const vcTVector2i at = NodeCentre(*Panel, Caption);
        Click(at.X, at.Y);
    };
    Panel->NewMainControl(&TDebugPanelStripes::Class);
    EXPECT_EQ(Value(*Panel, "Sampling step"), "0.200 m");
    click("Sampling step");
    EXPECT_EQ(Value(*Panel, "Sampling step"), "0.100 m");
    click("Wireframe");  // drawn only: nothing to make again
    // Two switches were clicked but only the sampling step changes the stripes themselves, so the
    // count stays at 1.
    EXPECT_EQ(stripes, 1);
    Panel->NewMainControl(&TDebugPanelLines::Class);
    click("Clipping");
    click("Clip strips");  // shown only
    EXPECT_EQ(Value(*Panel, "Clip strips"), "False");
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(T3dSwitches().LinesClipping);
    Panel->NewMainControl(&TDebugPanelMarkings::Class);
    click("Type");
    EXPECT_EQ(Value(*Panel, "Type"), "Texture based");
    EXPECT_EQ(markings, 1);
    Panel->NewMainControl(&TDebugPanelBarriers::Class);
    click("Post type");
    EXPECT_EQ(Value(*Panel, "Post type"), "I-Beam");
    EXPECT_EQ(streams, 1);
    Panel->NewMainControl(&TDebugPanelEditor::Class);
    std::vector<std::string> steps;
    for (int32_t i = 0; i < 5; ++i) {
        click("Rotation");
        steps.push_back(Value(*Panel, "Rotation"));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"60.0 degrees", "45.0 degrees", "30.0 degrees", "15.0 degrees", "None"}));
    click("Position X");
    EXPECT_EQ(Value(*Panel, "Position X"), "1.0 m");
    // Without the view's hooks a click still changes its value.
    Manager.ViewInfo = {};
    Panel->NewMainControl(&TDebugPanelStripes::Class);
    click("Lod");
    EXPECT_FALSE(T3dSwitches().StripesLod);
}

}  // namespace
}  // namespace vialtro::panels3d
