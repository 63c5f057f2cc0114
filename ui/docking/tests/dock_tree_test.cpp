// The zone tree's layout and sizing with a stand-in site and stand-in
// windows: no widgets.
#include "ui/docking/dock_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vialtro;

namespace {

// Answers the tree's questions about the site from plain fields, so a test resizes the site by
// assigning Client. That assignment alone tells the tree nothing: the test then calls ResetBounds
// and ResizeZones itself.
struct TSite : IDockSite {
    TDockRect Client{0, 0, 400, 300};
    TDockPoint Origin{1000, 500};  // the site's client origin on the screen
    int Invalidations = 0;
    TDockRect DockClientRect() const override { return Client; }
    void InvalidateSite() override { ++Invalidations; }
    // A pure shift by Origin, so client point 0,0 is 1000,500 on the screen. SiteScreenToClient
    // must stay its exact inverse, or the round trip in the zone point test fails.
    TDockPoint SiteClientToScreen(const TDockPoint& P) const override { return {P.X + Origin.X, P.Y + Origin.Y}; }
    TDockPoint SiteScreenToClient(const TDockPoint& P) const override { return {P.X - Origin.X, P.Y - Origin.Y}; }
};

// Records what the tree assigns, bounds and orientation, and hands it back when asked. Shown is
// set by the tests directly and sends no notice, so a test that wants the room redistributed also
// calls ControlVisibilityChanged.
struct TClient : IDockClient {
    bool Shown = true;
    TDockRect Bounds;
    // Lies outside the client area, so DockButtonAt answers -1 until a test places a button.
    TDockRect ButtonRect{-1, -1, -1, -1};
    TDockOrientation Orientation = doNoOrient;
    bool DockVisible() const override { return Shown; }
    void SetDockOrientation(TDockOrientation O) override { Orientation = O; }
    TDockOrientation DockOrientation() const override { return Orientation; }
    TDockRect DockBounds() const override { return Bounds; }
    void SetDockBounds(const TDockRect& R) override { Bounds = R; }
    // The 3 is an arbitrary button code; the hit test is expected to pass it through unchanged.
    int32_t DockButtonAt(int32_t X, int32_t Y) const override { return ButtonRect.Contains(X, Y) ? 3 : -1; }
};

class DockTree : public ::testing::Test {
protected:
    TSite Site;
    // Titles are 24 pixels and splitters 16, the source of most numbers below: a zone with a
    // splitter needs at least 40, the last one 24. Site has to stay declared above Tree, since
    // members are built in declaration order and Tree is constructed from it.
    TDockTreeEx Tree{Site, 24, 16};
    TClient A, B, C;

    // Gives three rows of 100 pixels in the 300 high site, with limits at 100, 200 and 300. A and
    // B end in a splitter, C does not.
    void Stack3()
    {
        Tree.InsertControl(A, alTop, nullptr);
        Tree.InsertControl(B, alBottom, &A);
        Tree.InsertControl(C, alBottom, &B);
        Tree.ResetBounds(true);
    }
    // The whole extent of the zone, title and splitter included, not that of the window. The
    // client must be docked: the zone pointer is used unchecked, and GetZoneFromControl returns
    // null for a removed window.
    int32_t Size(TClient& X) { return Tree.GetZoneFromControl(&X)->LimitSize(); }
    // The far edge of the zone measured from the start of the site, so a zone's size is its limit
    // less the limit of the zone before it.
    int32_t Limit(TClient& X) { return Tree.GetZoneFromControl(&X)->ZoneLimit(); }
};

}  // namespace

TEST_F(DockTree, ASecondWindowDockedBelowMakesTwoHalvesWithASplitterOnTheFirstOnly)
{
    Tree.InsertControl(A, alLeft, nullptr);
    EXPECT_EQ(A.Bounds, (TDockRect{0, 24, 400, 300}));
    // The second window fixes the direction of the split; the alLeft given for the lone first one
    // has no lasting effect.
    Tree.InsertControl(B, alBottom, &A);
    EXPECT_EQ(Tree.TopZone()->Orientation(), doHorizontal);
    TDockZoneEx* a = Tree.GetZoneFromControl(&A);
    TDockZoneEx* b = Tree.GetZoneFromControl(&B);
    EXPECT_EQ(a->LimitSize(), 150);
    EXPECT_EQ(b->LimitSize(), 150);
    EXPECT_TRUE(a->HasSplitter());
    EXPECT_FALSE(b->HasSplitter());
    // The splitter is the last 16 pixels of the first zone's own 150, from 134 to 150, and A's
    // window ends where it starts.
    EXPECT_EQ(a->SplitterRect(), (TDockRect{0, 134, 400, 150}));
    EXPECT_EQ(A.Bounds, (TDockRect{0, 24, 400, 134}));
    EXPECT_EQ(a->TitleRect(), (TDockRect{0, 0, 400, 24}));
    EXPECT_EQ(B.Bounds, (TDockRect{0, 174, 400, 300}));
    EXPECT_EQ(b->TitleRect(), (TDockRect{0, 150, 400, 174}));
}

TEST_F(DockTree, AZoneNarrowerThan128PixelsHasItsTitleOnTheLeft)
{
    Tree.InsertControl(A, alLeft, nullptr);
    Tree.InsertControl(B, alRight, &A);
    Tree.InsertControl(C, alRight, &B);  // three columns of 133, 133, 134
    Site.Client = {0, 0, 300, 300};
    Tree.ResetBounds(true);
    // With false the zones get equal shares, here 300 / 3 = 100. The earlier columns of 133 were
    // still above the 128 limit, so it is this narrowing that moves the title.
    Tree.ResizeZones(false);
    TDockZoneEx* a = Tree.GetZoneFromControl(&A);
    EXPECT_EQ(a->LimitSize(), 100);
    EXPECT_FALSE(a->TitleOnTop());
    EXPECT_EQ(a->TitleRect(), (TDockRect{0, 0, 24, 300}));
    EXPECT_EQ(A.Bounds, (TDockRect{24, 0, 84, 300}));  // less the splitter on its right
    EXPECT_EQ(a->SplitterRect(), (TDockRect{84, 0, 100, 300}));
}

TEST_F(DockTree, HitCodesNameClientCaptionSplitterAndButton)
{
    Tree.InsertControl(A, alTop, nullptr);
    Tree.InsertControl(B, alBottom, &A);
    // Lies inside A's title band, 0 to 24, so point 375,10 is in both and shows that the button
    // wins over the caption.
    A.ButtonRect = {370, 4, 386, 20};
    // A start value other than -1 keeps an unwritten code from passing as the -1 expected on the
    // caption.
    int32_t flag = -5, code = -5;
    EXPECT_EQ(Tree.DoHitTest(10, 50, flag, code), Tree.GetZoneFromControl(&A));
    EXPECT_EQ(flag, HTDockClient);
    Tree.DoHitTest(10, 10, flag, code);
    EXPECT_EQ(flag, HTDockCaption);
    EXPECT_EQ(code, -1);
    Tree.DoHitTest(375, 10, flag, code);
    EXPECT_EQ(flag, HTDockButton);
    EXPECT_EQ(code, 3);
    Tree.DoHitTest(10, 140, flag, code);
    EXPECT_EQ(flag, HTDockSplitter);
    EXPECT_EQ(Tree.DoHitTest(10, 299, flag, code), Tree.GetZoneFromControl(&B));
    EXPECT_EQ(flag, HTDockClient);
    // The tree is not notified here, so the hit test has to follow the windows' own visibility.
    A.Shown = B.Shown = false;
    EXPECT_EQ(Tree.DoHitTest(10, 10, flag, code), nullptr);
    EXPECT_EQ(flag, HTNothing);
}

TEST_F(DockTree, AReShownZoneRegainsItsSizeOnlyWhenItsNeighbourKeepsEnough)
{
    Stack3();  // 100, 100, 100
    B.Shown = false;
    Tree.ControlVisibilityChanged(B, false);
    EXPECT_EQ(Limit(A), 200);  // the previous zone takes the room
    // This first notice arrives while B still reports itself hidden; the sizes are checked after
    // the second, when both agree.
    Tree.ControlVisibilityChanged(B, true);
    B.Shown = true;
    Tree.ControlVisibilityChanged(B, true);
    EXPECT_EQ(Limit(A), 100);
    EXPECT_EQ(Limit(B), 200);

    // The neighbour would keep less than title + splitter + 14: equal shares.
    C.Shown = false;
    Tree.ControlVisibilityChanged(C, false);  // C kept 100; B now reaches the bottom
    // SetControlSize takes the window's extent without title and splitter: 200 + 24 + 16 makes the
    // zone 240, leaving 60 of the 300 for B.
    Tree.SetControlSize(A, 240 - 40);         // A 240 high, B 60
    EXPECT_EQ(Size(B), 60);
    C.Shown = true;
    // C would want its 100 back, but B has 60 and must keep 24 + 16 + 14 = 54, so all three are
    // reset to 300 / 3.
    Tree.ControlVisibilityChanged(C, true);
    EXPECT_EQ(Size(A), 100);
    EXPECT_EQ(Size(B), 100);
    EXPECT_EQ(Limit(C), 300);
}

TEST_F(DockTree, MinimisingTheLastOfThreeEnlargesThePreviousAndRestoringGivesItBack)
{
    Stack3();
    Tree.MinimizeZone(C);
    EXPECT_EQ(Size(C), 24);  // the last zone has no splitter
    EXPECT_EQ(Limit(C), 300);
    // The 76 pixels C gives up go to the zone before it. C's limit stays at 300, so it shrinks by
    // its start moving down.
    EXPECT_EQ(Size(B), 176);
    EXPECT_TRUE(Tree.GetZoneFromControl(&C)->IsMinimized());
    EXPECT_TRUE(Tree.GetZoneFromControl(&C)->CanBeRestored());
    Tree.RestoreZone(C);
    EXPECT_EQ(Size(C), 100);
    EXPECT_FALSE(Tree.GetZoneFromControl(&C)->CanBeRestored());

    Tree.MinimizeZone(B);
    EXPECT_EQ(Size(B), 40);  // title and splitter
    // A middle zone gives its room to the next one instead: 100 + 60, while A keeps its 100.
    EXPECT_EQ(Size(C), 160);
}

TEST_F(DockTree, MaximisingShrinksTheOthersToTheirMinimumAndEqualSharesComeBack)
{
    Stack3();
    EXPECT_TRUE(Tree.GetZoneFromControl(&B)->CanBeMaximized());
    Tree.MaximizeZone(B);
    EXPECT_EQ(Size(A), 40);
    EXPECT_EQ(Size(C), 24);
    // What remains of 300 after A's title and splitter, 40, and C's title, 24.
    EXPECT_EQ(Size(B), 236);
    EXPECT_TRUE(Tree.GetZoneFromControl(&B)->IsMaximized());
    Tree.ResizeZones(false);
    EXPECT_EQ(Size(A), 100);
    EXPECT_EQ(Size(B), 100);
    EXPECT_EQ(Size(C), 100);
    EXPECT_FALSE(Tree.GetZoneFromControl(&B)->CanBeRestored());

    // A separate site and tree are needed because the fixture's already holds three windows; with
    // one zone there is nothing to shrink.
    TClient only;
    TSite site;
    TDockTreeEx single(site, 24, 16);
    single.InsertControl(only, alTop, nullptr);
    EXPECT_FALSE(single.GetZoneFromControl(&only)->CanBeMaximized());
}

TEST_F(DockTree, APanelResizeKeepsTheSharesAndTheLastZoneTakesTheRemainder)
{
    Stack3();
    Tree.SetControlSize(A, 100 - 40 + 20);  // A 120 high
    EXPECT_EQ(Size(A), 120);
    // Takes the shares from the current sizes 120, 80 and 100 while the site is still 300 high;
    // ResizeZones(true) then applies them to the new height.
    Tree.CalculateZoneRatios(Tree.TopZone());
    Site.Client = {0, 0, 400, 451};
    Tree.ResetBounds(false);
    Tree.ResizeZones(true);
    EXPECT_EQ(Size(A), 180);                 // 120 / 300 x 451 = 180.4
    EXPECT_EQ(Size(B), 120);                 // 80 / 300 x 451 = 120.3
    EXPECT_EQ(Limit(C), 451);                // the last zone takes the remainder
    // Fractions are dropped for A and B, so C gets 151 rather than its own 150.3 and no gap is
    // left at the bottom.
    EXPECT_EQ(Size(C), 451 - 180 - 120);

    TClient lonely;
    // A window that was not docked is refused, and the sizes of the docked ones stay as they were.
    EXPECT_THROW(Tree.SetControlSize(lonely, 50), EDockError);
    EXPECT_EQ(Size(A), 180);
}

TEST_F(DockTree, DraggingASplitterMovesTheZonesLiveAndPushesThePreviousOnesToTheirTitles)
{
    Stack3();
    TDockZoneEx* b = Tree.GetZoneFromControl(&B);
    Tree.SplitterMouseDown(*b, 10, 195);
    Tree.SplitterMouseMove(10, 222);
    // The splitter is centred on the pointer wherever it was grabbed: 222 + 16 / 2 = 230.
    EXPECT_EQ(Limit(B), 230);
    EXPECT_EQ(Size(C), 70);
    // Far up: B and then A shrink to their minimum.
    Tree.SplitterMouseMove(10, 20);
    EXPECT_EQ(Size(B), 40);
    EXPECT_EQ(Size(A), 40);
    Tree.SplitterMouseUp();
    EXPECT_EQ(Tree.SizingZone(), nullptr);
    // A and B at 40 each stop the splitter at 80, although the pointer at 20 asked for 28; C has
    // the rest.
    EXPECT_EQ(Size(C), 220);
}

TEST_F(DockTree, InsertingAWindowThatIsAlreadyTheOnlyOneLeavesOneZone)
{
    Tree.InsertControl(A, alLeft, nullptr);
    Tree.InsertControl(A, alTop, nullptr);
    EXPECT_EQ(Tree.TopZone()->ChildCount(), 1);
    EXPECT_NE(Tree.TopZone()->FirstChild()->ChildControl(), nullptr);
    Tree.InsertControl(B, alBottom, &A);
    // Inserting a docked window again moves it, so the count stays at two.
    Tree.InsertControl(B, alTop, &A);  // moved above A
    EXPECT_EQ(Tree.TopZone()->ChildCount(), 2);
    EXPECT_EQ(Tree.TopZone()->FirstChild()->ChildControl(), &B);
}

TEST_F(DockTree, RemovingTheMiddleOfThreeGivesItsRoomToTheFirst)
{
    Stack3();
    Tree.RemoveControl(B);
    EXPECT_EQ(Tree.GetZoneFromControl(&B), nullptr);
    EXPECT_EQ(Limit(A), 200);
    EXPECT_EQ(Limit(C), 300);
    Tree.RemoveControl(A);
    Tree.RemoveControl(C);
    // The top zone outlives its last child and can still be asked.
    EXPECT_EQ(Tree.TopZone()->FirstChild(), nullptr);
}

TEST_F(DockTree, TheProposedDockRectIsTheHalfOfTheWindowDroppedOnOrOfTheSiteOnTheScreen)
{
    TClient D;
    // Repeats the 1000,500 of TSite::Origin by hand, so the two have to be changed together.
    auto screen = [](TDockRect R) { return TDockRect{R.Left + 1000, R.Top + 500, R.Right + 1000, R.Bottom + 500}; };
    // An empty site offers its whole client area, whatever the side.
    EXPECT_EQ(Tree.PositionDockRect(D, nullptr, alLeft), screen({0, 0, 400, 300}));
    // One window, alone in the site (no orientation): the site's half on the drop side.
    Tree.InsertControl(A, alTop, nullptr);
    Tree.ResetBounds(true);
    // Without an orientation the halves come from the site, not from A's bounds: the top half is 0
    // to 150, although A starts at 24 below its title.
    EXPECT_EQ(A.Orientation, doNoOrient);
    const struct {
        TAlign Align;
        TDockRect Site;
    } alone[] = {{alTop, {0, 0, 400, 150}},
                 {alBottom, {0, 150, 400, 300}},
                 {alLeft, {0, 0, 200, 300}},
                 {alRight, {200, 0, 400, 300}},
                 {alClient, {0, 0, 400, 300}}};
    for (const auto& c : alone)
        EXPECT_EQ(Tree.PositionDockRect(D, &A, c.Align), screen(c.Site)) << c.Align;
    // Three stacked windows: the half of the one dropped on (B's bounds are
    // 0,124 to 400,184 below its title, above its splitter).
    Tree.InsertControl(B, alBottom, &A);
    Tree.InsertControl(C, alBottom, &B);
    Tree.ResetBounds(true);
    ASSERT_EQ(B.Bounds, (TDockRect{0, 124, 400, 184}));
    EXPECT_EQ(B.Orientation, doHorizontal);
    const struct {
        TAlign Align;
        TDockRect Half;
    } stacked[] = {{alTop, {0, 124, 400, 154}},
                   {alBottom, {0, 154, 400, 184}},
                   {alLeft, {0, 124, 200, 184}},
                   {alRight, {200, 124, 400, 184}},
                   {alNone, {0, 124, 400, 184}}};
    for (const auto& c : stacked)
        EXPECT_EQ(Tree.PositionDockRect(D, &B, c.Align), screen(c.Half)) << c.Align;
    // No window dropped on: the site's half beside the shown ones.
    EXPECT_EQ(Tree.PositionDockRect(D, nullptr, alBottom), screen({0, 150, 400, 300}));
    // With only one of them still shown, B's own orientation no longer counts.
    A.Shown = C.Shown = false;
    // B alone counts as shown, so the drop falls back to the site's half, 0 to 150, instead of B's
    // 124 to 154.
    EXPECT_EQ(Tree.VisibleDockClientCount(), 1);
    EXPECT_EQ(Tree.PositionDockRect(D, &B, alTop), screen({0, 0, 400, 150}));
}

TEST_F(DockTree, ZonePointsConvertThroughTheSiteRelativeToTheZonesTopLeft)
{
    Stack3();
    const TDockZoneEx* b = Tree.GetZoneFromControl(&B);
    ASSERT_EQ(b->Top(), 100);
    // Offsets count from the zone's corner, title included, not from the window at 124: 500 + 100
    // + 6 = 606.
    EXPECT_EQ(b->ClientToScreen({5, 6}), (TDockPoint{1005, 606}));
    EXPECT_EQ(b->ScreenToClient({1005, 606}), (TDockPoint{5, 6}));
    EXPECT_EQ(Tree.GetZoneFromControl(&A)->ClientToScreen({0, 0}), (TDockPoint{1000, 500}));
}
