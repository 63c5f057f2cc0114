// The stripe manager driven through synthetic events on an input manager:
// insertion along the road and over a range, sideways moves kept and
// undone, splitting with Shift, kinds by page keys, widths by the pad keys,
// deletion, and the keys it leaves to others.
#include "view3d/road/road_stripe_manager.h"
#include "engine/vectors.h"
#include "view3d/road/road_model.h"
#include "view3d/tuning/tuning_switches.h"

#include <gtest/gtest.h>

#include <cmath>

#include "road_model_test_support.h"

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing_road;
using namespace vialtro::road3d;


constexpr uint16_t KeyEscape = 27, KeyPageUp = 33, KeyPageDown = 34, KeyDelete = 46, KeyAdd = 107,
                   KeySubtract = 109;

// A model of the fixture road with a stripe manager registered on Input. Tests send events through
// Input and read the outcome from Manager->Action and the model's stripe list.
struct TStripeFixture : ::testing::Test {
    TTestRoad Road;
    TYUpSpace Space;
    std::unique_ptr<TCSectionList> L;
    std::unique_ptr<TStripeTextured> Textured;
    TPickView View{100};
    TInputManager Input;
    std::unique_ptr<TStripeManager> Manager;
    // A copy taken when the fixture is constructed, before SetUp overwrites the shared switches.
    // TearDown writes it back, so a template changed by one test does not reach the next.
    T3dTuningSwitches Switches = T3dSwitches();

    void SetUp() override
    {
        AddFixtureSections(Road, 12, 12.5, 1000);
        Road.Catalogue[6] = {6, "asphalt", 0x404040};
        L = std::make_unique<TCSectionList>(&Road, &Space);
        Build(*L);
        L->ProjectPointsDistance();
        Textured = std::make_unique<TStripeTextured>(*L);
        T3dSwitches().StripeKind = 0;
        T3dSwitches().StripeWide = false;
        T3dSwitches().StripeColor = 0;
        Manager = std::make_unique<TStripeManager>(&View);
        Manager->CSectionList = L.get();
        Manager->RegisterWithInputManager(&Input);
    }
    void TearDown() override
    {
        // The manager goes first because freeing it still touches the stripes, whose Owner it
        // clears, and those live in L. Textured was built on L and so also goes before it.
        Manager.reset();
        Textured.reset();
        L.reset();
        T3dSwitches() = Switches;
    }
    bool Move(double X, double Y)
    {
        // The flag starts true here but false in Up and Key, so a false result from a move shows
        // that the dispatch cleared it.
        bool h = true;
        Input.MouseMove({}, View.ScreenX(X), TPickView::ScreenY(Y), h);
        return h;
    }
    bool Up(TMouseButton B, double X, double Y, TShiftState S = {})
    {
        bool h = false;
        Input.MouseUp(B, S, View.ScreenX(X), TPickView::ScreenY(Y), h);
        return h;
    }
    bool Key(uint16_t K)
    {
        bool h = false;
        Input.KeyDown(K, {}, h);
        return h;
    }
    // New stripes are added at the end. The model owns them through unique_ptr, so a TStripe*
    // stays good when the vector grows.
    std::vector<std::unique_ptr<TStripe>>& Stripes() { return L->ManagedStripes; }
    // A stripe placed by hand, drawn so that it can be picked.
    TStripe* Place(double Lo, double Hi, double Displacement)
    {
        TStripe* s = Manager->NewStripe();
        s->SetRangeLo(Lo);
        s->SetRangeHi(Hi);
        s->SetDisplacement(Displacement);
        s->Generate();
        return s;
    }
};

TEST_F(TStripeFixture, RegisteredAsStripesAtPriorityTwoThousandWithTheActionNames)
{
    ASSERT_EQ(Input.WaitingObjects.size(), 1u);
    const TInputObject& o = *Input.WaitingObjects[0];
    EXPECT_EQ(o.Name, "Stripes");
    EXPECT_EQ(o.Priority(), 2000);
    const struct {
        TStripeActionTag Tag;
        const char* Text;
    } names[] = {{saNone, "None"},
                 {saInsert, "Insert"},
                 {saInsertFirst, "Insert F."},
                 {saInsertSecond, "Insert S."},
                 {saModify, "Modify"}};
    for (const auto& n : names) {
        Manager->Action.Tag = n.Tag;
        EXPECT_EQ(o.GetActionString(), n.Text);
    }
    Manager->Action.Tag = saNone;
    Manager->Unregister();
    EXPECT_TRUE(Input.WaitingObjects.empty());
}

TEST_F(TStripeFixture, InsertionAlongTheRoadSpansToTheLastWholeMetreAndEscapeDropsTheFollowingStripe)
{
    Manager->BeginStripe();
    EXPECT_EQ(Input.ActiveObjects.size(), 1u);
    ASSERT_EQ(Stripes().size(), 1u);
    EXPECT_TRUE(Stripes()[0]->IsCurrent());
    EXPECT_FALSE(Move(1.7, 30));  // the cameras still see the move
    EXPECT_EQ(Stripes()[0]->RangeLo(), 0);
    EXPECT_EQ(Stripes()[0]->RangeHi(), 137);  // the last section stands at 137.5
    EXPECT_NEAR(Stripes()[0]->Displacement(), 1.7, 1e-9);
    EXPECT_TRUE(Up(TMouseButton::mbLeft, -1.5, 50));
    // The click fixes the first stripe at -1.5 and at once starts another, so the insertion goes
    // on until Escape. Stripe [0] is the placed one and [1] follows the pointer.
    ASSERT_EQ(Stripes().size(), 2u);
    EXPECT_NEAR(Stripes()[0]->Displacement(), -1.5, 1e-9);
    EXPECT_FALSE(Stripes()[0]->IsCurrent());
    EXPECT_TRUE(Stripes()[1]->IsCurrent());
    Move(2, 60);
    EXPECT_TRUE(Key(KeyEscape));
    ASSERT_EQ(Stripes().size(), 1u);
    EXPECT_EQ(Manager->Action.Tag, saNone);
    EXPECT_EQ(Manager->Action.CurrentStripe(), nullptr);
    EXPECT_TRUE(Input.ActiveObjects.empty());
    // The placed stripe is drawn translucent, on the road.
    Stripes()[0]->Generate();
    EXPECT_EQ(Stripes()[0]->CSectionStripe->Color.A, 0.6);
    EXPECT_GT(Stripes()[0]->CSectionStripe->TriangleCount, 0);
    EXPECT_TRUE(Stripes()[0]->ContainsPoint(vcVector2(-1.5, 70)));
}

TEST_F(TStripeFixture, ARangeClickedFromTheFarEndBackGivesTheSameRangeAsFromTheNearEnd)
{
    for (const bool backwards : {false, true}) {
        Manager->BeginStripeRange();
        EXPECT_FALSE(Move(1, 10));  // no range yet: the stripe does not follow
        EXPECT_TRUE(Up(TMouseButton::mbLeft, 1, backwards ? 90 : 20));
        EXPECT_EQ(Manager->Action.Tag, saInsertSecond);
        Move(1.2, 55);
        TStripe* s = Manager->Action.CurrentStripe();
        ASSERT_NE(s, nullptr);
        // The ends are put in order at each step. Backwards, 90 is clicked first, so the pointer
        // at 55 gives 55 to 90 and the click at 20 gives 20 to 90; forwards it is 20 to 55, then
        // 20 to 90.
        EXPECT_NEAR(s->RangeLo(), backwards ? 55 : 20, 1e-9);
        EXPECT_NEAR(s->RangeHi(), backwards ? 90 : 55, 1e-9);
        EXPECT_TRUE(Up(TMouseButton::mbLeft, 1.5, backwards ? 20 : 90));
        EXPECT_EQ(Manager->Action.Tag, saNone);
        EXPECT_NEAR(s->RangeLo(), 20, 1e-9);
        EXPECT_NEAR(s->RangeHi(), 90, 1e-9);
        // The offset comes from the last click, 1.5, and not from the first click at 1 or the move
        // at 1.2.
        EXPECT_NEAR(s->Displacement(), 1.5, 1e-9);
    }
    // One stripe for each direction; unlike BeginStripe, a finished range starts no follower.
    EXPECT_EQ(Stripes().size(), 2u);
    // The right button during a range insertion drops the unfinished one.
    Manager->BeginStripeRange();
    Up(TMouseButton::mbLeft, 1, 10);
    EXPECT_TRUE(Up(TMouseButton::mbRight, 1, 30));
    EXPECT_EQ(Stripes().size(), 2u);
}

TEST_F(TStripeFixture, ASidewaysMoveKeepsTheGrabOffsetAndTheRightButtonPutsTheStripeBack)
{
    TStripe* s = Place(10, 100, 1);
    // The grab 0.05 right of the stripe's centre.
    EXPECT_TRUE(Up(TMouseButton::mbRight, 1.05, 40));
    EXPECT_EQ(Manager->Action.Tag, saModify);
    EXPECT_EQ(Manager->Action.CurrentStripe(), s);
    EXPECT_FALSE(Move(2.05, 45));
    // The grab offset is 1.05 - 1 = 0.05 and is taken off the later pointer positions: 2.05 gives
    // 2, and the final click at 2.55 gives 2.5.
    EXPECT_NEAR(s->Displacement(), 2, 1e-9);
    EXPECT_TRUE(Up(TMouseButton::mbLeft, 2.55, 45));
    EXPECT_NEAR(s->Displacement(), 2.5, 1e-9);
    EXPECT_EQ(Manager->Action.Tag, saNone);
    // The pick works on the drawn shape, so the stripe is drawn again at 2.5 before it is grabbed
    // there.
    s->Generate();
    EXPECT_TRUE(Up(TMouseButton::mbRight, 2.5, 40));
    Move(-1, 40);
    EXPECT_NEAR(s->Displacement(), -1, 1e-9);
    // In saModify the right button cancels: the displacement returns to 2.5, the value at the
    // grab, not to the 1 it was placed with. With no action running, the same button starts a
    // move.
    EXPECT_TRUE(Up(TMouseButton::mbRight, -1, 40));
    EXPECT_NEAR(s->Displacement(), 2.5, 1e-9);
    EXPECT_EQ(Manager->Action.Tag, saNone);
    // A right click beside every stripe starts nothing.
    s->Generate();
    EXPECT_FALSE(Up(TMouseButton::mbRight, -3, 40));
    EXPECT_EQ(Manager->Action.Tag, saNone);
}

TEST_F(TStripeFixture, AShiftClickSplitsTheStripeAtThePointerIntoTwoThatMeetThere)
{
    TStripe* s = Place(10, 100, 1);
    // Width and colour differ from the template set in SetUp (narrow, colour 0), so a clone made
    // from the template alone would fail the checks below.
    s->SetWide(true);
    s->SetColorIndex(1);
    s->Generate();
    TShiftState shift;
    shift.Include(ssShift);
    EXPECT_FALSE(Up(TMouseButton::mbLeft, 1, 40, shift));  // a selection is not handled
    ASSERT_EQ(Stripes().size(), 2u);
    TStripe* clone = Stripes()[1].get();
    EXPECT_EQ(s->RangeLo(), 10);
    // The clicked stripe keeps the near part, 10 to 40, and stays selected; the clone takes 40 to
    // 100 and is added at the end of the list.
    EXPECT_EQ(s->RangeHi(), 40);
    EXPECT_EQ(clone->RangeLo(), 40);
    EXPECT_EQ(clone->RangeHi(), 100);
    EXPECT_EQ(clone->Kind(), s->Kind());
    EXPECT_TRUE(clone->Wide());
    EXPECT_EQ(clone->ColorIndex(), 1);
    EXPECT_EQ(clone->Displacement(), 1);
    EXPECT_TRUE(s->IsCurrent());
    EXPECT_FALSE(clone->IsCurrent());
    // A plain click beside it deselects.
    Up(TMouseButton::mbLeft, -3, 40);
    EXPECT_EQ(Manager->Action.CurrentStripe(), nullptr);
    EXPECT_FALSE(s->IsCurrent());
}

TEST_F(TStripeFixture, PageKeysCycleTheSevenKindsAndThePadKeysSetTheWidthOfTheSelectedStripeOnly)
{
    TStripe* s = Place(10, 100, 1);
    EXPECT_FALSE(Key(KeyPageUp));  // nothing selected
    Up(TMouseButton::mbLeft, 1, 40);
    ASSERT_EQ(Manager->Action.CurrentStripe(), s);
    s->SetKind(skSingleContinuous);
    EXPECT_TRUE(Key(KeyPageUp));
    EXPECT_EQ(s->Kind(), skDoubleContinuousDashed1To2);
    EXPECT_TRUE(Key(KeyPageDown));
    EXPECT_EQ(s->Kind(), skSingleContinuous);
    EXPECT_TRUE(Key(KeyAdd));
    EXPECT_TRUE(s->Wide());
    EXPECT_TRUE(Key(KeySubtract));
    EXPECT_FALSE(s->Wide());
    // Outside an insertion the template stays.
    EXPECT_EQ(T3dSwitches().StripeKind, 0);
    // Delete frees the stripe held in the model's list, so s must not be used after this line.
    EXPECT_TRUE(Key(KeyDelete));
    EXPECT_TRUE(Stripes().empty());
    EXPECT_EQ(Manager->Action.CurrentStripe(), nullptr);
    // During an insertion the template follows, so the next stripes do.
    Manager->BeginStripe();
    EXPECT_TRUE(Key(KeyPageDown));
    EXPECT_TRUE(Key(KeyAdd));
    EXPECT_EQ(T3dSwitches().StripeKind, 1);
    EXPECT_TRUE(T3dSwitches().StripeWide);
    Up(TMouseButton::mbLeft, 0, 20);
    // back() is the follower that the click has just created. It takes its kind and width from the
    // template, 1 and wide, which the keys wrote during the insertion.
    EXPECT_EQ(Stripes().back()->Kind(), skSingleDashed1To2);
    EXPECT_TRUE(Stripes().back()->Wide());
}

TEST_F(TStripeFixture, EscapeWithNoActionOrDuringAMoveIsLeftToTheOthers)
{
    EXPECT_FALSE(Key(KeyEscape));
    Place(10, 100, 1);
    Up(TMouseButton::mbRight, 1, 40);
    ASSERT_EQ(Manager->Action.Tag, saModify);
    // Escape neither ends a move nor counts as handled, unlike in an insertion, where it drops the
    // stripe; the right button is what cancels a move.
    EXPECT_FALSE(Key(KeyEscape));
    EXPECT_EQ(Manager->Action.Tag, saModify);
    // Over terrain nothing reacts.
    EXPECT_FALSE(Up(TMouseButton::mbLeft, 1, -5));
    EXPECT_EQ(Manager->Action.Tag, saModify);
}

TEST_F(TStripeFixture, InvalidateAllMarksEveryStripeAndAFreedManagerLeavesThemToTheModel)
{
    Place(10, 100, 1);
    EXPECT_FALSE(Stripes()[0]->Invalidated());
    Manager->InvalidateAll();
    EXPECT_TRUE(Stripes()[0]->Invalidated());
    // Freeing the manager leaves the stripes to the model.
    Manager.reset();
    ASSERT_EQ(Stripes().size(), 1u);
    EXPECT_EQ(Stripes()[0]->Owner, nullptr);
}

}  // namespace
}  // namespace vialtro
