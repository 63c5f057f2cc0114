/*
 * Checks panel layout, hit testing, snapping and attaching, then the sliders and buttons, and last
 * the animation clock and the pixel gradient. Most tests build a host and its panels, call
 * Finalize to settle the layout, and then call the hit, move or click methods directly, without a
 * window or real pointer. Tests that attach panels run g2PreRender first, since it finds the
 * neighbours an attach button works on. Handlers write to globals such as Changes, Clicks and
 * Elapsed, which the tests clear or overwrite before relying on them.
 */
#include "visuals/gui2_panel.h"

#include "view_panels_test_support.h"

#include "drawing_test_support.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "visuals/gui2_icons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vialtro {
namespace {

using namespace polyra;
using enum TGui2ButtonState;

// The column of the 3D view's panels: a title bar 16 high over a check
// button and a slider, so that the panel is 92 x 52.
TGui2Panel* MakePanel(TGui2PanelHost& Host, int32_t X, int32_t Y, const std::string& Caption)
{
    // The caller gets a plain pointer into the host's panels, so the host has to stay alive as
    // long as the panel is used.
    TGui2Panel* p = Host.CreateGui2Panel();
    p->CreateTitleBar(16, vcColor3(0.2, 0.3, 0.8), vcColor3(0.1, 0.6, 0.9), Caption);
    p->CreateCheckButton(vcVector2i(0, 0), vcVector2i(20, 20), vcColor3(0.3, 0.3, 0.3), "check");
    p->CreateSlider(vcVector2i(0, 24), vcVector2i(92, 8), vcColor3(0.3, 0.3, 0.3), "slider");
    p->Finalize();
    p->SetPosition(X, Y);
    return p;
}

TEST(Gui2Panel, FinalizePutsTheControlsUnderTheBarAndGivesTheBarItsThreeButtons)
{
    TGui2PanelHost host;
    TGui2Panel* p = MakePanel(host, 0, 0, "Προβολή");
    EXPECT_EQ(p->Size.X, 92);
    // The slider ends at 24 + 8 = 32; the bar adds its 16 and a gap of 4.
    EXPECT_EQ(p->Size.Y, 32 + 16 + 4);
    ASSERT_EQ(p->Controls.size(), 3u);
    EXPECT_EQ(p->Controls.back().get(), p->TitleBar) << "the title bar is the last control";
    // Both controls move down by the same 16 + 4 = 20, from 0 to 20 and from 24 to 44.
    EXPECT_EQ(p->Controls[0]->Position.Y, 20);
    EXPECT_EQ(p->Controls[1]->Position.Y, 44);
    EXPECT_EQ(p->TitleBar->Size.X, 92);
    ASSERT_EQ(p->TitleBar->Buttons.size(), 3u);
    // The buttons stand 12 pixels apart, at 48, 60 and 72 on a bar 92 wide. Their order is fixed:
    // 0 attaches, 1 minimises and 2 closes, and the other tests pick them by these indices.
    const int32_t xs[3] = {92 - 44, 92 - 32, 92 - 20};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p->TitleBar->Buttons[size_t(i)]->Position.X, xs[i]);
        EXPECT_EQ(p->TitleBar->Buttons[size_t(i)]->Position.Y, 4);
        EXPECT_EQ(p->TitleBar->Buttons[size_t(i)]->IconPosition.X, 6);
    }
    EXPECT_EQ(p->TitleBar->Buttons[0]->Hint, "Σύνδεση");
    EXPECT_EQ(p->TitleBar->Buttons[1]->Hint, "Ελαχιστοποίηση");
    EXPECT_EQ(p->TitleBar->Buttons[2]->Hint, "Κλείσιμο");
    // The bar touches both top corners; the slider spans the bottom edge.
    EXPECT_EQ(p->TitleBar->Corners, 1 | 2);
    // Corners is a set of bits: 1 and 2 for the top corners, 4 and 8 for the bottom ones. The
    // check button touches no corner and gets 0.
    EXPECT_EQ(p->Controls[1]->Corners, 4 | 8);
    EXPECT_EQ(p->Controls[0]->Corners, 0);
    // The slider reaches both bottom corners, so it is the one entry of the left list and of the
    // right list.
    ASSERT_EQ(p->CornerL.size(), 1u);
    ASSERT_EQ(p->CornerR.size(), 1u);
    EXPECT_EQ(p->CornerL[0], p->Controls[1].get());
}

TEST(Gui2Panel, SizeCountsFromTheTopLeftControlNotFromTheOrigin)
{
    TGui2PanelHost host;
    TGui2Panel* p = host.CreateGui2Panel();
    p->CreatePushButton(vcVector2i(5, 5), vcVector2i(10, 10), vcColor3(0, 0, 0), "");
    p->CreatePushButton(vcVector2i(20, 7), vcVector2i(10, 10), vcColor3(0, 0, 0), "");
    p->Finalize();
    // The controls span x from 5 to 20 + 10 = 30 and y from 5 to 7 + 10 = 17, which makes 25 x 12.
    EXPECT_EQ(p->Size.X, 25);
    EXPECT_EQ(p->Size.Y, 12);
    EXPECT_EQ(p->Controls[0]->Position.Y, 5) << "no title bar: nothing moves";
    EXPECT_EQ(p->Controls.size(), 2u);
    EXPECT_EQ(p->Controls[0]->Corners, 0) << "the layout assumes controls from (0, 0)";
}

TEST(Gui2Panel, AControlIsHitTwoPixelsAroundItAndTheLaterOneWins)
{
    TGui2PanelHost host;
    TGui2Panel* p = MakePanel(host, 100, 50, "a");
    // The check button lies at x 0..19, y 20..39 of the panel.
    struct TCase {
        int32_t X, Y;
        bool Hit;
    };
    // With a margin of 2, the button's 0..19 takes hits from -2 to 21, so -3 and 22 are the first
    // misses. The last case does the same downwards: 39 + 2 = 41.
    for (const TCase& c : {TCase{-2, 30, true}, TCase{-3, 30, false}, TCase{21, 30, true}, TCase{22, 30, false},
                           TCase{10, 41, true}}) {
        // Starting from -7 keeps an index that was never written from passing for control 0.
        int32_t index = -7, sub = -7;
        const bool hit = p->GetControlsHit(100 + c.X, 50 + c.Y, index, sub);
        // A point may miss the button and still hit another control, so the index is tested along
        // with the result.
        EXPECT_EQ(hit && index == 0, c.Hit) << c.X << ", " << c.Y;
        EXPECT_EQ(p->Controls[0]->Hit, c.Hit) << c.X << ", " << c.Y;
    }
    // y 42 lies within the slider's margin (it starts at 44) and out of the
    // button's: the slider wins; at y 17 the bar (0..15) and the button
    // (from 20) both reach, the bar being later in the list.
    int32_t index = -1, sub = -9;
    ASSERT_TRUE(p->GetControlsHit(110, 92, index, sub));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(sub, -9) << "SubIndex is left alone unless a button panel wins";
    ASSERT_TRUE(p->GetControlsHit(110, 50 + 17, index, sub));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(sub, -1) << "the bar won, no button under the point";
    // The close button starts at 92 - 20 = 72 and y = 4 in the panel; the point lies 3 pixels
    // inside it both ways.
    ASSERT_TRUE(p->GetControlsHit(100 + 92 - 20 + 3, 50 + 4 + 3, index, sub));
    EXPECT_EQ(sub, 2) << "the close button";
}

TEST(Gui2Panel, AMinimisedPanelIsHitOnlyOnItsBarAndHidesThePanelsUnderIt)
{
    TGui2PanelHost host;
    TGui2Panel* top = MakePanel(host, 10, 10, "a");
    TGui2Panel* under = MakePanel(host, 10, 10 + 52 + 4, "b");
    // The contact has to be found before the click, because attaching uses the panel in
    // Contact[0].
    host.g2PreRender();
    ASSERT_EQ(under->Contact[0], top);
    under->TitleBar->Buttons[0]->OnClick(under->TitleBar->Buttons[0].get());
    ASSERT_EQ(under->State, psAttached);
    TGui2PanelButton* minimise = top->TitleBar->Buttons[1].get();
    // The same button minimises and restores, and its hint names what the next click will do.
    minimise->OnClick(minimise);
    EXPECT_EQ(top->State, psMinimized);
    EXPECT_EQ(minimise->Hint, "Επαναφορά");
    EXPECT_EQ(top->Size.Y, 52) << "the size stays as it was";
    int32_t index = -1, sub = -1;
    // Panel y 30 lies on the check button's 20..39, which would be a hit if the panel were open.
    EXPECT_FALSE(top->GetControlsHit(15, 10 + 30, index, sub)) << "the check button is not hit";
    EXPECT_TRUE(top->GetControlsHit(15, 12, index, sub));
    // Nothing was changed on the lower panel itself: GetVisible also takes account of the panels
    // it hangs under, while the Visible field is a panel's own flag.
    EXPECT_FALSE(under->GetVisible());
    EXPECT_FALSE(under->GetControlsHit(15, under->Position.Y + 10, index, sub));
    minimise->OnClick(minimise);
    EXPECT_EQ(top->State, psNormal);
    EXPECT_EQ(minimise->Hint, "Ελαχιστοποίηση");
    EXPECT_TRUE(under->GetVisible());
    // Closing the top hides the column too.
    top->TitleBar->Buttons[2]->OnClick(top->TitleBar->Buttons[2].get());
    EXPECT_FALSE(top->Visible);
    EXPECT_FALSE(under->GetVisible());
}

TEST(Gui2Panel, ADraggedPanelSnapsFourPixelsUnderOrAboveAPanelWithinEightPixels)
{
    TGui2PanelHost host;
    TGui2Panel* p = MakePanel(host, 100, 100, "p");  // bottom at 152
    TGui2Panel* q = MakePanel(host, 300, 300, "q");  // 52 high
    struct TCase {
        int32_t X, Y, ToX, ToY;
    };
    // The distance is taken to p's edge at 152, not to the resting place at 156: y 144 is 12 away
    // from 156 and still snaps, since it is 8 from 152. Eight pixels count as near, nine do not,
    // and X and Y must both be near.
    for (const TCase& c : {TCase{108, 160, 100, 156}, TCase{92, 144, 100, 156}, TCase{109, 156, 109, 156},
                           TCase{100, 161, 100, 161},
                           // above: the bottom of q (Y + 52) within 8 of p's top
                           TCase{95, 100 - 52 - 3, 100, 100 - 52 - 4}, TCase{95, 100 - 52 + 9, 95, 100 - 52 + 9}}) {
        q->ReqPosition(c.X, c.Y);
        EXPECT_EQ(q->Position.X, c.ToX) << c.X << ", " << c.Y;
        EXPECT_EQ(q->Position.Y, c.ToY) << c.X << ", " << c.Y;
    }
    // Hidden and minimised panels are no targets.
    p->Visible = false;
    // With p as a target, this request would end at (100, 156), so an X still at 104 shows that no
    // snapping took place.
    q->ReqPosition(104, 154);
    EXPECT_EQ(q->Position.X, 104);
    p->Visible = true;
    p->State = psMinimized;
    q->ReqPosition(104, 154);
    EXPECT_EQ(q->Position.X, 104);
}

TEST(Gui2Panel, AnAttachedPanelStaysWithinSixteenPixelsAndDetachesBeyond)
{
    testing::TMiscCaptionTexts english("EN");
    TGui2PanelHost host;
    TGui2Panel* p = MakePanel(host, 20, 20, "Προβολή");
    TGui2Panel* q = MakePanel(host, 20, 20 + 52 + 4, "Χώρος");
    TGui2Panel* r = MakePanel(host, 20, 20 + 2 * (52 + 4), "Έδαφος");
    // Both gaps are exactly 4 here, so this pass gives q and r their attach buttons.
    host.g2PreRender();
    EXPECT_FALSE(p->TitleBar->Buttons[0]->Visible) << "nothing above p: no attach button";
    ASSERT_TRUE(q->TitleBar->Buttons[0]->Visible);
    ASSERT_TRUE(r->TitleBar->Buttons[0]->Visible);
    // r first, then q: q's shrinking pulls r up.
    r->TitleBar->Buttons[0]->OnClick(r->TitleBar->Buttons[0].get());
    q->TitleBar->Buttons[0]->OnClick(q->TitleBar->Buttons[0].get());
    EXPECT_EQ(q->Attached[0], p);
    EXPECT_EQ(p->Attached[1], q);
    EXPECT_EQ(q->TitleBar->Size.Y, 4);
    // Attaching cuts the bar from 16 to 4, and the panel's height and its controls' positions go
    // down by the same 12. That leaves q 40 high, so r moves up from 132 to 76 + 40 + 4 = 120.
    EXPECT_EQ(q->Size.Y, 52 - 12);
    EXPECT_EQ(q->Controls[0]->Position.Y, 20 - 12);
    EXPECT_EQ(r->Position.Y, q->Position.Y + q->Size.Y + 4);
    EXPECT_EQ(p->TitleBar->Caption, "General") << "the top of a column is renamed";
    EXPECT_EQ(p->Controls[1]->Corners, 0) << "the top's bottom corners become square";

    // Moving the top moves the column, each panel 4 pixels under the last.
    p->SetPosition(40, 30);
    EXPECT_EQ(q->Position.X, 40);
    EXPECT_EQ(q->Position.Y, 30 + 52 + 4);
    EXPECT_EQ(r->Position.Y, q->Position.Y + q->Size.Y + 4);

    // This has to be a copy, since q->Position itself changes with the requests below.
    const vcTVector2i at = q->Position;
    // The limit holds for each axis by itself and includes 16: a move of 16 on both axes is about
    // 23 pixels long, yet q springs back to its place. One pixel more in X alone breaks it off.
    q->ReqPosition(at.X + 16, at.Y - 16);
    EXPECT_EQ(q->State, psAttached);
    EXPECT_EQ(q->Position.X, at.X);
    EXPECT_EQ(q->Position.Y, at.Y);
    q->ReqPosition(at.X + 17, at.Y);
    EXPECT_EQ(q->State, psNormal);
    EXPECT_EQ(q->Position.X, at.X + 17);
    EXPECT_EQ(q->Attached[0], nullptr);
    EXPECT_EQ(p->Attached[1], nullptr);
    // Detaching undoes what attaching did: the bar and the height get their 12 pixels back, and p,
    // no longer the top of a column, gets its own caption back.
    EXPECT_EQ(q->TitleBar->Size.Y, 16);
    EXPECT_EQ(q->Size.Y, 52);
    EXPECT_EQ(p->TitleBar->Caption, "Προβολή");
    // Whole values: the slider, in both corner lists, ends with the last.
    EXPECT_EQ(p->Controls[1]->Corners, 8);
    EXPECT_EQ(r->Position.X, at.X + 17) << "the panel under q moves with it";
}

// Contact is kept on both sides, with index 0 for the panel above and 1 for the one below. A new
// host for each gap keeps the panels of the earlier passes from being neighbours.
TEST(Gui2Panel, TheAttachButtonIsOfferedOnlyExactlyFourPixelsUnderAPanel)
{
    for (const int32_t gap : {3, 4, 5}) {
        TGui2PanelHost host;
        TGui2Panel* p = MakePanel(host, 20, 20, "p");
        TGui2Panel* q = MakePanel(host, 20, 20 + 52 + gap, "q");
        host.g2PreRender();
        EXPECT_EQ(q->TitleBar->Buttons[0]->Visible, gap == 4) << gap;
        EXPECT_EQ(q->Contact[0], gap == 4 ? p : nullptr) << gap;
        EXPECT_EQ(p->Contact[1], gap == 4 ? q : nullptr) << gap;
    }
}

TEST(Gui2Panel, AttachingWithNothingAboveLeavesThePanelAlone)
{
    TGui2PanelHost host;
    TGui2Panel* p = MakePanel(host, 20, 20, "p");
    // The handler is called directly and without g2PreRender, so it runs with no panel recorded
    // above and has to do nothing in that case.
    p->TitleBar->Buttons[0]->OnClick(p->TitleBar->Buttons[0].get());
    EXPECT_EQ(p->State, psNormal);
    EXPECT_EQ(p->TitleBar->Size.Y, 16);
}

// ---- controls ----

int32_t Changes = 0;
// The count is global and outlives a test, so it has to be zeroed before use.
void CountChange(TGui2Slider*) { ++Changes; }

TEST(Gui2Slider, TheViewsSliderAtNineHasItsKnobAtFortySix)
{
    TGui2PanelHost host;
    TGui2Panel* p = host.CreateGui2Panel();
    TGui2Slider* s = p->CreateSlider(vcVector2i(0, 0), vcVector2i(92, 8), vcColor3(0, 0, 0), "");
    s->SetMax(18);
    s->SetValue(9);
    // The knob's centre runs from 10 to 82 on a slider 92 wide: 10 + 9 / 18 * 72 = 46.
    EXPECT_EQ(s->KnobCenter(), 46);
    // The knob is caught up to 8 pixels from its centre. The anchor keeps the distance between the
    // pointer and the centre, here 54 - 46 = 8.
    s->GetSliderHit(46 + 8);
    EXPECT_TRUE(s->SliderHit);
    EXPECT_DOUBLE_EQ(s->SliderAnchor, 8);
    s->GetSliderHit(46 + 9);
    EXPECT_FALSE(s->SliderHit);
}

TEST(Gui2Slider, SetValueClampsAndFiresEvenWhenNothingChanges)
{
    TGui2PanelHost host;
    TGui2Slider* s = host.CreateGui2Panel()->CreateSlider(vcVector2i(0, 0), vcVector2i(92, 8), vcColor3(0, 0, 0), "");
    s->OnChange = CountChange;
    Changes = 0;
    struct TCase {
        int32_t Value, Stored;
    };
    // The range is 0 to 100 until it is set. The third case stores the 100 that is already there
    // and still has to count as one change.
    for (const TCase& c : {TCase{-5, 0}, TCase{150, 100}, TCase{100, 100}, TCase{40, 40}}) {
        const int32_t before = Changes;
        s->SetValue(c.Value);
        EXPECT_EQ(s->FValue, c.Stored) << c.Value;
        EXPECT_EQ(Changes, before + 1) << c.Value;
    }
    Changes = 0;
    // Unlike SetValue, the bounds fire only when they have to move the value: 40 fits into 10..90,
    // then 40 is raised to 50 and 50 lowered to 45, which makes two changes.
    s->SetMin(10);  // 40 stays
    s->SetMax(90);
    EXPECT_EQ(Changes, 0);
    s->SetMin(50);
    EXPECT_EQ(s->FValue, 50);
    s->SetMax(45);
    EXPECT_EQ(s->FValue, 45);
    EXPECT_EQ(Changes, 2);
}

TEST(Gui2Slider, AnEmptyRangePutsTheKnobAtTheLeftEndInsteadOfDividingByZero)
{
    TGui2PanelHost host;
    TGui2Slider* s = host.CreateGui2Panel()->CreateSlider(vcVector2i(0, 0), vcVector2i(92, 8), vcColor3(0, 0, 0), "");
    s->SetMax(0);
    EXPECT_EQ(s->KnobCenter(), 10);
    // The way back from a position to a value has to cope with the empty range as well, and can
    // only give 0.
    s->SetValueFromPos(50);
    EXPECT_EQ(s->FValue, 0);
}

TEST(Gui2Slider, APositionNearTheLeftEdgeStoresTheMinimum)
{
    TGui2PanelHost host;
    TGui2Panel* p = host.CreateGui2Panel();
    p->Position = vcVector2i(100, 0);
    TGui2Slider* s = p->CreateSlider(vcVector2i(8, 0), vcVector2i(92, 8), vcColor3(0, 0, 0), "");
    s->SetMin(5);
    s->SetMax(23);
    // The slider starts at 100 + 8 = 108 on the screen and its knob's travel 10 pixels further on,
    // so these positions all lie before the travel and are clamped to the minimum.
    for (int32_t x = 1; x <= 9; ++x) {
        // Setting 20 first makes sure that the 5 comes from this pass and was not left by the one
        // before.
        s->SetValue(20);
        s->SetValueFromPos(108 + x);
        EXPECT_EQ(s->FValue, 5) << x;
    }
    // Position 46 is 36 pixels along a travel of 72, half of the 18 steps: 5 + 9 = 14. Position 92
    // lies past the travel's end at 82 and gives the maximum.
    s->SetValueFromPos(108 + 46);
    EXPECT_EQ(s->FValue, 14);
    s->SetValueFromPos(108 + 92);
    EXPECT_EQ(s->FValue, 23);
}

std::vector<std::string> Clicks;
// Handlers and the suspending host write to one list, so their order relative to each other can be
// checked too.
void RecordClick(TGui2Button* B) { Clicks.push_back(B->Hint); }

struct TSuspendingHost : TGui2PanelHost {
    void CachingSuspend() override { Clicks.push_back("suspend"); }
};

TEST(Gui2Button, AnExclusiveCheckButtonUnchecksItsGroupWhichFires)
{
    TGui2PanelHost host;
    TGui2Panel* p = host.CreateGui2Panel();
    TGui2CheckButton* a = p->CreateCheckButton(vcVector2i(0, 0), vcVector2i(20, 20), vcColor3(0, 0, 0), "a");
    TGui2CheckButton* b = p->CreateCheckButton(vcVector2i(24, 0), vcVector2i(20, 20), vcColor3(0, 0, 0), "b");
    TGui2CheckButton* c = p->CreateCheckButton(vcVector2i(48, 0), vcVector2i(20, 20), vcColor3(0, 0, 0), "c");
    for (TGui2CheckButton* x : {a, b, c})
        x->OnClick = RecordClick;
    a->Group = b->Group = 1;
    a->Exclusive = b->Exclusive = true;
    c->Group = 2;
    a->SetChecked(true);
    // SetChecked fires a's handler, so the list is emptied before the part under test.
    Clicks.clear();
    // A check button goes round from up to alpha, down, beta and back to up. Its own handler fires
    // on reaching down and up, but the rest of the group is released as early as alpha.
    b->NextState();  // up to alpha
    EXPECT_EQ(b->State, bsAlpha);
    EXPECT_EQ(a->State, bsUp);
    EXPECT_EQ(Clicks, std::vector<std::string>{"a"});
    b->NextState();  // alpha to down
    EXPECT_TRUE(b->GetChecked());
    EXPECT_EQ(Clicks, (std::vector<std::string>{"a", "b"}));
    b->NextState();  // down to beta: nothing fires
    b->NextState();  // beta to up
    EXPECT_EQ(Clicks, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(c->State, bsUp) << "another group is untouched";
}

TEST(Gui2Button, ARadioButtonSetToItsOwnStateDoesNothing)
{
    TGui2PanelHost host;
    TGui2Panel* p = host.CreateGui2Panel();
    TGui2RadioButton* a = p->CreateRadioButton(vcVector2i(0, 0), vcVector2i(20, 20), vcColor3(0, 0, 0), "a");
    TGui2RadioButton* b = p->CreateRadioButton(vcVector2i(24, 0), vcVector2i(20, 20), vcColor3(0, 0, 0), "b");
    a->OnClick = b->OnClick = RecordClick;
    a->Group = b->Group = 3;
    Clicks.clear();
    a->NextState();
    EXPECT_EQ(Clicks, std::vector<std::string>{"a"});
    // Pressing a radio button that is already down cannot release it; only another button of its
    // group does that, as b does below.
    a->SetState(bsDown);
    a->NextState();
    EXPECT_EQ(Clicks, std::vector<std::string>{"a"});
    b->NextState();
    EXPECT_EQ(a->State, bsUp);
    EXPECT_EQ(Clicks, (std::vector<std::string>{"a", "b"})) << "the one going up does not fire";
}

TEST(Gui2Button, ADisabledButtonIgnoresThePointerButNotItsCaller)
{
    TSuspendingHost host;
    TGui2Panel* p = host.CreateGui2Panel();
    TGui2PushButton* push = p->CreatePushButton(vcVector2i(0, 0), vcVector2i(20, 20), vcColor3(0, 0, 0), "push");
    TGui2CheckButton* check = p->CreateCheckButton(vcVector2i(0, 0), vcVector2i(20, 20), vcColor3(0, 0, 0), "check");
    push->OnClick = check->OnClick = RecordClick;
    Clicks.clear();
    // NextState is the pointer's way in and heeds Enabled, while SetChecked and SetState are the
    // program's way in and work on a disabled button as well.
    push->NextState();
    EXPECT_EQ(push->State, bsDown);
    EXPECT_TRUE(Clicks.empty()) << "a push button fires when it comes back up";
    push->NextState();
    EXPECT_EQ(Clicks, std::vector<std::string>{"push"});
    push->Enabled = check->Enabled = false;
    push->NextState();
    check->NextState();
    EXPECT_EQ(push->State, bsUp);
    EXPECT_EQ(check->State, bsUp);
    check->SetChecked(true);
    EXPECT_EQ(Clicks, (std::vector<std::string>{"push", "check"}));
    // An animating button suspends the view's caching before its handler.
    Clicks.clear();
    push->Animate = true;
    // The button is already up and still disabled, yet setting it up fires again; a radio button
    // would ignore its own state.
    push->SetState(bsUp);
    EXPECT_EQ(Clicks, (std::vector<std::string>{"suspend", "push"}));
}

TEST(Gui2Button, PressedButtonsMapTheirPointsByTheirPressedOffset)
{
    TGui2PanelHost host;
    TGui2Panel* p = host.CreateGui2Panel();
    p->Position = vcVector2i(100, 200);
    TGui2PushButton* push = p->CreatePushButton(vcVector2i(10, 20), vcVector2i(20, 20), vcColor3(0, 0, 0), "");
    TGui2CheckButton* check = p->CreateCheckButton(vcVector2i(10, 20), vcVector2i(20, 20), vcColor3(0, 0, 0), "");
    struct TCase {
        TGui2Button* Button;
        TGui2ButtonState State;
        int32_t Offset;
    };
    // The point (1, 1) lies at 100 + 10 + 1 = 111 and 200 + 20 + 1 = 221 when the button is up.
    // Alpha moves a check button by 2 but a push button not at all, so the offset depends on the
    // kind of button as well as its state.
    for (const TCase& c : {TCase{push, bsUp, 0}, TCase{push, bsDown, 1}, TCase{push, bsAlpha, 0},
                           TCase{check, bsAlpha, 2}, TCase{check, bsDown, 1}, TCase{check, bsBeta, 2}}) {
        c.Button->State = c.State;
        const vcTVector2i s = c.Button->ClientToScreen(vcVector2i(1, 1));
        EXPECT_EQ(s.X, 111 + c.Offset);
        EXPECT_EQ(s.Y, 221 + c.Offset);
        // ScreenToClient has to take off the same offset, or a pressed button would be hit beside
        // its picture.
        EXPECT_EQ(c.Button->ScreenToClient(s).X, 1);
    }
    const THintPosition h = push->GetHintPosition();
    EXPECT_TRUE(h.Transformed);
    // The hint is placed at the middle of the button: 100 + 10 + 20 / 2 = 120.
    EXPECT_EQ(h.Viewport.X, 120);
}

TEST(Gui2ButtonPanel, SmallButtonsAreHitWithoutAMarginAndTheLastHitWins)
{
    TGui2PanelHost host;
    TGui2Panel* p = host.CreateGui2Panel();
    TGui2CheckButtonPanel* row =
        p->CreateCheckButtonPanel(vcVector2i(10, 0), vcVector2i(60, 20), vcColor3(0, 0, 0), "");
    row->AddButton(vcVector2i(0, 0), vcVector2i(20, 20), nullptr, vcVector2i(10, 10), "one");
    row->AddButton(vcVector2i(15, 0), vcVector2i(20, 20), nullptr, vcVector2i(10, 10), "two");
    // The buttons cover 0..19 and 15..34 of a row that starts at 10, so 17 lies on both. The later
    // index is returned, but both are marked as hit.
    EXPECT_EQ(row->GetButtonsHit(10 + 17, 5), 1);
    EXPECT_TRUE(row->Buttons[0]->Hit);
    // Position 35 is the first one past the second button, and 9 is one pixel before the first;
    // neither is forgiven, unlike with whole controls.
    EXPECT_EQ(row->GetButtonsHit(10 + 35, 5), -1);
    EXPECT_EQ(row->GetButtonsHit(9, 5), -1);
    // An invisible button is passed over, which lets the one beneath it take the hit.
    row->Buttons[1]->Visible = false;
    EXPECT_EQ(row->GetButtonsHit(10 + 17, 5), 0);
    // The row stores its buttons by their base type, and GetChecked is needed from the check
    // button's own.
    auto* check = dynamic_cast<TGui2PanelCheckButton*>(row->Buttons[0].get());
    ASSERT_NE(check, nullptr);
    check->NextState();
    check->NextState();
    EXPECT_TRUE(check->GetChecked());
    const THintPosition h = check->GetHintPosition();
    EXPECT_EQ(h.Viewport.X, 10 + 10);
}

// ---- drawing ----

uint32_t FakeTicks = 0;
// Stands in for the system clock, so a test decides exactly how much time has passed.
uint32_t FakeTickCount() { return FakeTicks; }
uint32_t Elapsed = 0;
void RecordElapsed(TGui2Control*, uint32_t TimeElapsed, vcTRectanglei& Rect)
{
    Elapsed = TimeElapsed;
    // The button starts at x = 10 and is 20 wide; the rectangle given to the handler runs from 11
    // to 29.
    EXPECT_EQ(Rect.Left, 11);
    EXPECT_EQ(Rect.Right, 29);
}

class Gui2Drawing : public polyra::testing::TDrawingTest {
protected:
    // The window matches the 64 x 48 surface with y growing downwards, so panel coordinates can be
    // read back as pixel coordinates.
    void SetUp() override
    {
        Open(64, 48, 0xFF000000u);
        vcSetWindow(0, 64, 48, 0);
        vcSetTransformation(true);
    }
};

TEST_F(Gui2Drawing, TheAnimationClockCountsAcrossTheThirtyTwoBitWrap)
{
    TGui2PanelHost host;
    TGui2Panel* p = host.CreateGui2Panel();
    TGui2PushButton* b = p->CreatePushButton(vcVector2i(10, 10), vcVector2i(20, 20), vcColor3(0.5, 0.5, 0.5), "");
    b->OnCustomRender = RecordElapsed;
    p->Finalize();
    int32_t index = -1, sub = -1;
    ASSERT_TRUE(p->GetControlsHit(15, 15, index, sub));
    EXPECT_TRUE(b->PreAnimate);
    // The view starts the animation; the clock then wraps.
    b->Animate = true;
    // The stamp is 5 ticks before the wrap and the clock reads 5 after it. Unsigned subtraction
    // gives 5 - 0xFFFFFFFB = 10, where a signed or wider difference would go wrong.
    b->TimeStamp = 0xFFFFFFFBu;
    FakeTicks = 5;
    const TGui2TickSource previous = SetGui2TickSource(FakeTickCount);
    p->Render();
    // The tick source is global, so the former one is put back at once for whatever draws next.
    SetGui2TickSource(previous);
    EXPECT_EQ(Elapsed, 10u);
    // The point is well outside the button and its margin. Leaving it stops the animation and
    // clears the stamp, so that the next one does not count from an old start.
    ASSERT_FALSE(p->GetControlsHit(60, 45, index, sub));
    EXPECT_FALSE(b->Animate);
    EXPECT_EQ(b->TimeStamp, 0u);
}

TEST_F(Gui2Drawing, TheGradientStaysInsideTheViewportAndAOnePixelGradientIsItsFirstColour)
{
    const vcTColor4 red = vcColor4(1, 0, 0, 1), blue = vcColor4(0, 0, 1, 1);
    // Far beyond every edge: nothing written outside, nothing crashes.
    Gui2PixelGradient(-1000, -5, 5000, 3, red, blue);
    Gui2PixelGradient(-1000, 47, 5000, 100000, red, blue);
    EXPECT_TRUE(UntouchedOutside(0, 0, 63, 47, 0xFF000000u));
    EXPECT_TRUE(UntouchedOutside(0, 0, 63, 3, 0xFF000000u) || UntouchedOutside(0, 0, 63, 47, 0xFF000000u));
    Surface->Fill(0xFF000000u, 1);
    // Both ends are included, so equal X values still draw one column, here on rows 10 to 12. Its
    // width leaves no distance to blend over, hence the first colour throughout.
    Gui2PixelGradient(20, 10, 20, 12, red, blue);
    EXPECT_EQ(Pixel(20, 10), 0xFFFF0000u);
    EXPECT_EQ(Pixel(20, 12), 0xFFFF0000u);
    EXPECT_TRUE(UntouchedOutside(20, 10, 20, 12, 0xFF000000u));
    Gui2PixelGradient(30, 20, 40, 20, red, blue);
    // On eleven pixels the blend reaches both pure colours: red at 30 and blue at 40.
    EXPECT_EQ(Pixel(30, 20), 0xFFFF0000u);
    EXPECT_EQ(Pixel(40, 20), 0xFF0000FFu);
    // The scissor limits it as well.
    Surface->Fill(0xFF000000u, 1);
    vcSetScissor(10, 10, 19, 19);
    Gui2PixelGradient(0, 0, 63, 47, red, blue);
    // The scissor stays set until it is changed, so it is opened to the whole surface again.
    vcSetScissor(0, 0, 63, 47);
    EXPECT_TRUE(UntouchedOutside(10, 10, 19, 19, 0xFF000000u));
    EXPECT_NE(Pixel(15, 15), 0xFF000000u);
    Gui2PixelGradient(30, 20, 29, 20, red, blue);  // reversed: nothing
}

}  // namespace
}  // namespace vialtro
