// The view object: the world window, zoom and fit, change requests and the
// render layers, the world cache during a creation, selection, the
// insertion protocol and extension snapping.
#include "grx_test_support.h"

#include "drawing_test_support.h"

#include "graphics/extension_vertex.h"
#include "graphics/screen_drawing.h"

#include "engine/transforms_2d.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using namespace vialtro::testing;
using polyra::testing::MatchesGolden;

namespace {

// A view rendering into a software off-screen context of its own.
class ViewTest : public ::testing::Test, public TViewFixture, public TViewTarget {
protected:
    // The qualified name reaches the base function that this one hides; an unqualified call would
    // not find the overload taking a view.
    void Open(int32_t w, int32_t h) { TViewTarget::Open(*View, w, h); }
    void Paint() { TViewTarget::Paint(*View); }
    // The off-screen context belongs to the fixture and is destroyed after this, so the engine
    // must stop pointing at it first.
    void TearDown() override { polyra::vcSetContext(nullptr); }
};

TEST_F(ViewTest, ZoomStaysInsideTheScaleRange)
{
    View->SetViewScale(9000);
    // 9000 times 1.4 is 12600, which is held at the upper bound of 10000. Further down, 0.0002
    // times 0.1 is 0.00002 and is held at the lower bound of 0.0001.
    View->ZoomWorld(1.4);
    EXPECT_DOUBLE_EQ(View->ViewScaleX, 10000);
    EXPECT_DOUBLE_EQ(View->ViewScaleY, 10000);
    View->SetViewScale(0.0002);
    View->ZoomWorld(0.1);
    EXPECT_DOUBLE_EQ(View->ViewScaleX, 0.0001);
}

TEST_F(ViewTest, ZoomAboutAPixelKeepsTheWorldPointUnderIt)
{
    Open(200, 100);
    View->SetViewPosition(30, -7);
    View->SetViewScale(3);
    double x0, y0;
    View->PixelToWorld(40, 20, x0, y0);
    // The pixel lies 60 left of the middle of the 200 pixel view, so at scale 3 it shows x = 30 -
    // 60 / 3 = 10. At scale 6 the view centre has to move to x = 20 for the pixel to show 10
    // again.
    View->ZoomWorld(2, 40, 20);
    EXPECT_DOUBLE_EQ(View->ViewScaleX, 6);
    double x1, y1;
    View->PixelToWorld(40, 20, x1, y1);
    EXPECT_NEAR(x1, x0, 1e-12);
    EXPECT_NEAR(y1, y0, 1e-12);
    // The engine's transform of a paint maps that point to the same pixel.
    Paint();
    double px = x0, py = y0;
    polyra::vcTransformPoint(px, py);
    EXPECT_NEAR(px, 40, 1e-9);
    EXPECT_NEAR(py, 20, 1e-9);
}

TEST_F(ViewTest, FitCentresTheBoxAndCountsANarrowBoxTwentyWide)
{
    Open(200, 100);
    // The box has no width, so it is taken as 20 wide around x = 5, from -5 to 15. The scale is
    // then 200 / 20 = 10 across, and 100 / 10 = 10 upwards.
    View->SetExtents(5, 5, 0, 10);
    EXPECT_DOUBLE_EQ(View->ViewX, 5);
    EXPECT_DOUBLE_EQ(View->ViewY, 5);
    EXPECT_DOUBLE_EQ(View->ViewScaleX, 10);
    EXPECT_DOUBLE_EQ(View->ViewScaleY, 10);
    double l, r, b, t;
    View->GetExtents(l, r, b, t);
    EXPECT_DOUBLE_EQ(l, -5);
    EXPECT_DOUBLE_EQ(r, 15);
    EXPECT_DOUBLE_EQ(b, 0);
    EXPECT_DOUBLE_EQ(t, 10);
}

// A view whose own fit divides by a zero width (as the mass-haul fit of
// a profile does) or asks for a scale outside the range.
class TBadFitView : public TTestView {
public:
    using TTestView::TTestView;
    // For a box of zero width sX becomes infinite, vY is 0 / 0 and so not a number, and sY is
    // finite but far above the range. One fit thus exercises rejection and clamping together.
    void ComputeExtents(double Left, double Right, double, double, int32_t w, int32_t, double& vX, double& vY,
                        double& sX, double& sY) override
    {
        vX = (Left + Right) / 2;
        vY = 0.0 / Zero;
        sX = (w - 35) / (Right - Left);
        sY = 1e9;
    }
    double Zero = 0;
};

TEST_F(ViewTest, FitOfAViewIsGuardedAndClampedWhateverItComputes)
{
    TBadFitView bad(&Project);
    polyra::vcTOffScreen off(200, 100);
    bad.Target = &off;
    bad.SetViewPosition(1, 2);
    bad.SetViewScale(3);
    bad.SetExtents(4, 4, 0, 10);  // zero width: infinite scale
    // The computed x is a usable 4, yet x stays at 1 as well: one bad coordinate rejects the whole
    // centre.
    EXPECT_DOUBLE_EQ(bad.ViewX, 1);  // a centre that is not a number keeps the old one
    EXPECT_DOUBLE_EQ(bad.ViewY, 2);
    EXPECT_DOUBLE_EQ(bad.ViewScaleX, 3);  // an infinite scale keeps the old one
    // 1e9 is finite, so it is clamped to the bound and not dropped like the infinite scale.
    EXPECT_DOUBLE_EQ(bad.ViewScaleY, 10000);
    // The width is valid this time, but (200 - 35) / 1e12 falls far below the smallest scale and
    // is raised to it.
    bad.SetExtents(0, 1e12, 0, 10);
    EXPECT_DOUBLE_EQ(bad.ViewScaleX, 0.0001);
}

TEST_F(ViewTest, ZoomExtentsFitsTheItemsAndAnEmptyViewKeepsItsWindow)
{
    Open(200, 100);
    View->SetViewPosition(7, 8);
    // Without items there are no limits to fit, so the position set above must survive.
    View->ZoomExtents();
    EXPECT_DOUBLE_EQ(View->ViewX, 7);
    EXPECT_DOUBLE_EQ(View->ViewY, 8);
    AddRect("a", 0, 0, 10, 10, 0xFFFFFFFF);
    AddRect("b", 30, -10, 40, 0, 0xFFFFFFFF);
    // Together the items span 0 to 40 by -10 to 10, which puts the centre at 20, 0. Both
    // directions give the same scale, 200 / 40 and 100 / 20.
    View->ZoomExtents();
    EXPECT_DOUBLE_EQ(View->ViewX, 20);
    EXPECT_DOUBLE_EQ(View->ViewY, 0);
    EXPECT_DOUBLE_EQ(View->ViewScaleX, 5);
}

TEST_F(ViewTest, PaintSetsPickAndSnapTolerancesOfSixAndFifteenPixels)
{
    Open(64, 48);
    View->ViewScaleX = 2;
    View->ViewScaleY = 4;
    View->DPIScale = 2;
    Paint();
    // A tolerance is the pixel count divided by the scale of its axis: 6 / 2 = 3 and 6 / 4 = 1.5
    // for picking, 15 / 2 = 7.5 and 15 / 4 = 3.75 for snapping. The DPI scale of 2 does not enter
    // into it.
    EXPECT_DOUBLE_EQ(View->MouseClickNearX, 3);
    EXPECT_DOUBLE_EQ(View->MouseClickNearY, 1.5);
    EXPECT_DOUBLE_EQ(View->MouseSnapNearX, 7.5);
    EXPECT_DOUBLE_EQ(View->MouseSnapNearY, 3.75);
    EXPECT_EQ(CurrentDPIScale, 2);
    // The paint copied the view's DPI scale into this global, which outlives the test and would
    // carry the 2 into later ones.
    CurrentDPIScale = 1;
}

TEST(ViewChanges, RequestsBetweenTwoPaintsInvalidateTheControlOnce)
{
    TViewFixture f;
    TCountingHost host(64, 48);
    f.View->CreateContext(&host);
    // Counting starts here, whatever creating the context has requested.
    host.Invalidations = 0;
    TTestItem& item = f.AddRect("a", -5, -5, 5, 5, 0xFFFFFFFF);
    item.SelectItem();
    f.View->ForceReCalcLimits();
    f.View->ChangeWorld();
    f.View->ChangeWorld();
    f.View->ChangeCurrent();
    EXPECT_EQ(host.Invalidations, 1);
    // No control paint runs in this test, so the view's own context is made current by hand before
    // RenderScene.
    polyra::vcSetContext(f.View->ContextW.get());
    f.View->Log.clear();
    f.View->RenderScene();
    // The item is both selected and current, so DrawSelected runs twice: once at the end of the
    // world layer, then for the current layer on top, where DrawOp is 1 and the log says
    // "current".
    const std::vector<std::string> expected = {"world", "draw a", "selected a", "current a"};
    EXPECT_EQ(f.View->Log, expected);
    EXPECT_FALSE(f.View->Changed || f.View->CurrentChanged || f.View->PreChanged);
    // A paint without requests keeps the picture.
    f.View->Log.clear();
    f.View->RenderScene();
    EXPECT_TRUE(f.View->Log.empty());
    f.View->ChangeCurrent();
    // The paint cleared the pending requests, so the next one reaches the control again and the
    // count goes from 1 to 2.
    EXPECT_EQ(host.Invalidations, 2);
    // The current context is owned by the view, which goes away with the fixture at the end of
    // this test.
    polyra::vcSetContext(nullptr);
}

TEST_F(ViewTest, AbsBoxInWorldWantsAnOrderedBoxWhereBoxInWorldTakesAnyCorners)
{
    Open(200, 100);
    View->SetExtents(0, 20, 0, 10);
    // The left corner, 15, is greater than the right one, 5, so the ordered test refuses a box
    // that plainly lies in the window of 0 to 20.
    EXPECT_FALSE(View->AbsBoxInWorld(15, 2, 5, 8));
    EXPECT_TRUE(View->BoxInWorld(15, 2, 5, 8));
    EXPECT_TRUE(View->AbsBoxInWorld(5, 2, 15, 8));
    EXPECT_FALSE(View->AbsBoxInWorld(31, 2, 40, 8));
    // The last argument widens the test: 21 less a margin of 2 is 19, inside the right edge at 20,
    // whereas 21 less 0.5 is 20.5 and still outside.
    EXPECT_TRUE(View->TwoPointsInWorld(21, 2, 40, 8, 2));
    EXPECT_FALSE(View->TwoPointsInWorld(21, 2, 40, 8, 0.5));
}

// Reports a fixed distance and snap point wherever the mouse is, so a test decides by numbers
// alone which vertex counts as closer. It is also its own extension owner.
class TMarkedVertex : public IExtensionVertex, public IExtensionOwner {
public:
    TMarkedVertex(int distance, double x, double y) : Distance(distance), X(x), Y(y) {}
    int ExtensionSnap(double, double, int& distance, int& index, double& sX, double& sY) override
    {
        distance = Distance;
        index = 7;
        sX = X;
        sY = Y;
        return Code;
    }
    IExtensionOwner* ExtensionOwner() override { return this; }
    void DrawExtension(double, double, int) override {}
    double VertexX() const override { return X; }
    double VertexY() const override { return Y; }
    int Distance;
    double X, Y;
    int Code = SnapExtension;
};

TEST_F(ViewTest, ExtensionSnapKeepsTwoVerticesEachCloserThanTheLastCounted)
{
    struct TCase {
        int d1, d2, d3;
        double expectX;
        double second;  // x of the second record
    };
    // With distances 5, 3, 1 the first vertex fills record 0 and the second, being closer, fills
    // record 1; the third is closest but finds both records taken. With 3, 5, 1 the second is not
    // closer than 3 and is passed over, so the third fills record 1. The snap point comes from the
    // last vertex counted.
    for (const TCase c : {TCase{5, 3, 1, 2, 2}, TCase{3, 5, 1, 3, 3}}) {
        TMarkedVertex v1(c.d1, 1, 10), v2(c.d2, 2, 20), v3(c.d3, 3, 30);
        // The view keeps plain pointers to vertices that live for one pass of the loop, so the
        // whole list is replaced in each pass.
        View->ExtMarkedPnt = {&v1, &v2, &v3};
        View->CurrentData.PreSnap = SnapNone;
        double sx = 0, sy = 0;
        EXPECT_EQ(View->SnapOnExtension(100, 100, sx, sy), SnapExtension);
        EXPECT_EQ(sx, c.expectX);
        EXPECT_EQ(View->ExtSnaps[0].X, 1);
        EXPECT_EQ(View->ExtSnaps[1].X, c.second);
        EXPECT_EQ(View->ExtSnaps[1].Index, 7);
    }
    // After an intersection snap the point stays, the snaps are recorded.
    TMarkedVertex v1(5, 1, 10), v2(3, 2, 20);
    View->ExtMarkedPnt = {&v1, &v2};
    View->CurrentData.PreSnap = SnapIntersection;
    double sx = -1, sy = -2;
    EXPECT_EQ(View->SnapOnExtension(100, 100, sx, sy), SnapIntersection);
    EXPECT_EQ(sx, -1);
    EXPECT_EQ(sy, -2);
    EXPECT_EQ(View->ExtSnaps[1].Item, &v2);
    // No marked vertex: no snap, the point untouched; snapping off: none.
    View->CurrentData.PreSnap = SnapNone;
    View->SnapEnabled = false;
    EXPECT_EQ(View->SnapOnExtension(100, 100, sx, sy), SnapNone);
    // With snapping off the mouse position is still written to the result.
    EXPECT_EQ(sx, 100);
    View->ClearExtMarks();
    sx = -1;
    // Snapping is still off here, yet the point stays at -1: an empty list of marks ends the
    // search before the mouse position is written.
    EXPECT_EQ(View->SnapOnExtension(100, 100, sx, sy), SnapNone);
    EXPECT_EQ(sx, -1);
}

TEST_F(ViewTest, AVertexRestingHalfASecondIsMarkedAndAgainUnmarked)
{
    uint32_t now = 1000;
    // The test supplies the clock, so half a second passes by adding to a variable and the
    // threshold can be hit to the millisecond.
    GrxServices().TickCount = [&now] { return now; };
    TMarkedVertex v(1, 0, 0);
    // The same vertex rests twice. The first rest marks it and the second, finding it marked,
    // takes the mark away.
    for (bool marked : {true, false}) {
        View->SetExtPntCandidate(&v);
        now += 500;
        View->ExtensionPulse();
        EXPECT_EQ(View->ExtPntCandidate, &v);  // not yet: more than 500 ms
        now += 1;
        // Cleared so that a true value below can come only from this pulse.
        View->Changed = false;
        View->ExtensionPulse();
        // The pulse uses up the candidate, which is why each pass has to set it again.
        EXPECT_EQ(View->ExtPntCandidate, nullptr);
        EXPECT_EQ(View->ExtMarkedPnt.size(), marked ? 1u : 0u);
        EXPECT_TRUE(View->Changed);
    }
    // The function holds a reference to the local clock variable and must not outlive it.
    GrxServices().TickCount = nullptr;
}

// ---- items and the insertion protocol --------------------------------------------

TEST_F(ViewTest, SelectItemAnswersTrueOnlyOnTheCurrentItemAndAddsAnItemOnce)
{
    TTestItem& a = AddRect("a", 0, 0, 1, 1, 0xFFFFFFFF);
    TTestItem& b = AddRect("b", 0, 0, 1, 1, 0xFFFFFFFF);
    // The first call makes the item current but answers false; true means that it was current
    // before the call.
    EXPECT_FALSE(a.SelectItem());
    EXPECT_EQ(View->CurrentItem(), &a);
    EXPECT_TRUE(a.SelectItem());
    EXPECT_EQ(View->SelectedItems.size(), 1u);
    EXPECT_FALSE(b.SelectItem());
    EXPECT_EQ(View->CurrentItem(), &b);
    EXPECT_EQ(View->SelectedItems.size(), 2u);
    // While a creation runs nothing changes.
    ASSERT_EQ(b.PreCreate(0), 0);
    // The item b is being created, so selecting a is refused and b stays current. Selecting b
    // itself still answers true.
    EXPECT_FALSE(a.SelectItem());
    EXPECT_EQ(View->CurrentItem(), &b);
    EXPECT_TRUE(b.SelectItem());
    EXPECT_EQ(b.PreDone(), 0);
    // Deselecting the current item leaves none current.
    b.DeselectItem();
    EXPECT_EQ(View->CurrentItem(), nullptr);
    EXPECT_EQ(View->CurrentData.Item, -1);
    // The item a remains selected although no item is current any more: the selection and the
    // current item are separate states.
    EXPECT_EQ(View->SelectedItems.size(), 1u);
    View->Changed = false;
    View->ClearSelected();
    View->ClearSelected();  // an empty selection still resets and redraws
    EXPECT_TRUE(View->Changed);
    EXPECT_FALSE(a.GetSelected());
    EXPECT_TRUE(View->SelectedItems.empty());
}

TEST_F(ViewTest, InsertionAnswersMinusOneOutsideItsOwnCreation)
{
    TTestItem& a = AddRect("a", 0, 0, 1, 1, 0xFFFFFFFF);
    TTestItem& b = AddRect("b", 0, 0, 1, 1, 0xFFFFFFFF);
    a.SelectItem();
    // A creation can start only on the current item, and that is a. Inserting and finishing need a
    // running creation, so those calls on a are refused too.
    EXPECT_EQ(b.PreCreate(0), -1);  // not the current item
    EXPECT_EQ(a.PreInsert(1, 1, true), -1);
    EXPECT_EQ(a.PreDone(), -1);
    EXPECT_EQ(a.PreCreate(3), 0);
    EXPECT_TRUE(View->PreviewMode);
    EXPECT_EQ(View->PreItem, &a);
    EXPECT_EQ(View->WorldCaching, TWorldCaching::wcOn);
    // The argument of PreCreate is kept as the mode, while the phase and the snap start from their
    // resting values.
    EXPECT_EQ(View->CurrentData.PreMode, 3);
    EXPECT_EQ(View->CurrentData.PrePhase, -1);
    EXPECT_EQ(View->CurrentData.PreSnap, SnapNone);
    EXPECT_EQ(a.PreCreate(0), -1);  // a second one
    // A running creation belongs to one item, so b can neither insert into it nor end it.
    EXPECT_EQ(b.PreInsert(1, 1, true), -1);
    EXPECT_EQ(b.PreDone(), -1);
    EXPECT_EQ(a.PreInsert(1, 1, true), 0);
    int changes = 0;
    // Hooked up only now, so the count covers PreDone alone: finishing a creation tells the
    // project exactly once.
    Project.OnChange = [&changes] { ++changes; };
    EXPECT_EQ(a.PreDone(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(View->PreviewMode);
    EXPECT_EQ(View->PreItem, nullptr);
    EXPECT_EQ(View->WorldCaching, TWorldCaching::wcOff);
    double sx = 0, sy = 0;
    // The test item brings no snapping of its own, so no snap is reported and the given point
    // comes back unchanged.
    EXPECT_EQ(a.PreSnap(4, 5, sx, sy), SnapNone);
    EXPECT_EQ(sx, 4);
    EXPECT_EQ(sy, 5);
}

TEST_F(ViewTest, ClearingLimitsDuringACreationDoesNotNotifyWideningDoes)
{
    TTestItem& a = AddRect("a", 0, 0, 1, 1, 0xFFFFFFFF);
    int changes = 0;
    Project.OnChange = [&changes] { ++changes; };
    // Outside a creation the same call does notify, which gives the later count of zero its
    // meaning.
    a.ClearLimits();
    EXPECT_EQ(changes, 1);
    a.SelectItem();
    a.PreCreate(0);
    changes = 0;
    a.ClearLimits();
    EXPECT_EQ(changes, 0);
    Paint();  // a paint, so that the next widening tells the project again
    a.ExpandLimits(3, Undefined);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a.minX(), 3);
    EXPECT_EQ(a.maxX(), 3);
    EXPECT_GT(a.minY(), a.maxY());  // Y stays empty
}

TEST_F(ViewTest, WideningByManyPointsTellsTheProjectOnceUntilThePaint)
{
    Open(32, 32);
    TTestItem& a = Add("polyline");
    int changes = 0;
    Project.OnChange = [&changes] { ++changes; };
    // The points run from 0, 0 to 99999, -99999 and nearly every one widens the box, yet only the
    // first reaches the project before a paint.
    for (int i = 0; i < 100000; ++i)
        a.ExpandLimits(i, -i);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a.maxX(), 99999);
    EXPECT_EQ(a.minY(), -99999);
    Paint();
    // Each call widens one axis: the smallest x goes from 0 to -1 and the largest y from 0 to 5.
    // Coming after one paint, the two add a single notification.
    a.ExpandHorLimits(-1);
    a.ExpandVerLimits(5);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(a.minX(), -1);
    EXPECT_EQ(a.maxY(), 5);
}

TEST_F(ViewTest, AnItemTakesNoViewButNothingAndNearLimitsFollowsTheView)
{
    TTestItem& a = AddRect("a", 0, 0, 1, 1, 0xFFFFFFFF);
    a.SetGrxView(View);
    EXPECT_EQ(a.GetGrx(), View);
    EXPECT_FALSE(a.NearLimits(50, 50, 1));
    // The point is 0.5 beyond the right edge at x = 1, within the distance of 1; the point 50, 50
    // above is not.
    EXPECT_TRUE(a.NearLimits(1.5, 0.5, 1));
    // When a view snaps along its items, a far point must not be ruled out by the box, so the
    // distance no longer counts.
    View->AlongItems = true;
    EXPECT_TRUE(a.NearLimits(50, 50, 1));
    a.SetGrxView(nullptr);
    EXPECT_EQ(a.GetGrx(), nullptr);
    // An item without an owner has no view to ask and answers false even for a wide distance.
    TTestItem orphan(nullptr, nullptr, "orphan");
    EXPECT_FALSE(orphan.NearLimits(0, 0, 100));
}

TEST_F(ViewTest, SelectionMarksGoLastSelectedFirstAndImagesOverAllOthers)
{
    Open(64, 48);
    View->SetExtents(-10, 10, -10, 10);
    TTestItem& img = AddRect("img", 0, 0, 1, 1, 0xFFFFFFFF);
    img.Image = true;
    TTestItem& a = AddRect("a", 0, 0, 1, 1, 0xFFFFFFFF);
    TTestItem& b = AddRect("b", 0, 0, 1, 1, 0xFFFFFFFF);
    TTestItem& far = AddRect("far", 100, 100, 101, 101, 0xFFFFFFFF);
    img.SelectItem();
    a.SelectItem();
    b.SelectItem();
    far.SelectItem();
    View->ForceReCalcLimits();
    View->Log.clear();
    View->DrawSelected();
    // The marks are drawn from the last selected backwards, so b comes before a. The image was
    // selected first but is held back to the end, and the item at 100, 100 is left out because it
    // lies outside the window.
    const std::vector<std::string> expected = {"selected b", "selected a", "selected img"};
    EXPECT_EQ(View->Log, expected);
}

// ---- the world cache ---------------------------------------------------------------

TEST_F(ViewTest, APreviewRestoresTheCachedWorldAndDrawsNoItem)
{
    Open(64, 48);
    TTestItem& a = AddRect("a", -20, -15, 20, 15, 0xFF00FF00);
    TTestItem& b = AddRect("b", -10, -10, 10, 10, 0xFFFFFFFF);
    View->SetExtents(-32, 32, -24, 24);
    Paint();
    // The picture before the creation serves as the reference for what the cache has to bring
    // back.
    const std::vector<uint32_t> world = polyra::testing::SurfacePixels(*Off->Surface);
    b.SelectItem();
    ASSERT_EQ(b.PreCreate(0), 0);
    // These two corners are what TTestItem::PreDraw outlines, here a square from -5, -5 to 5, 5.
    View->CurrentData.PrePnt[0] = {-5, -5};
    View->CurrentData.PrePnt[1] = {5, 5};
    a.DrawCalls = b.DrawCalls = 0;
    Paint();
    EXPECT_EQ(a.DrawCalls, 0);
    std::vector<uint32_t> shown = polyra::testing::SurfacePixels(*Off->Surface);
    EXPECT_NE(shown, world);
    // The next preview starts from the cached world again.
    View->CurrentData.PrePnt[1] = {-5, -5};
    b.PreInsert(0, 0, false);
    Paint();
    EXPECT_EQ(a.DrawCalls, 0);
    shown = polyra::testing::SurfacePixels(*Off->Surface);
    int differing = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        differing += shown[i] != world[i];
    EXPECT_LE(differing, 1);  // only the degenerate preview's pixel
    // A world change during the creation redraws and refreshes the cache.
    a.Color = 0xFFFF0000;
    View->ChangeWorld();
    Paint();
    // The count was zero until here, so 1 means that the world was redrawn once for the colour
    // change, although caching stays on.
    EXPECT_EQ(a.DrawCalls, 1);
    EXPECT_EQ(View->WorldCaching, TWorldCaching::wcOn);
    const std::vector<uint32_t> redrawn = polyra::testing::SurfacePixels(*Off->Surface);
    View->ChangePreview();
    Paint();
    EXPECT_EQ(a.DrawCalls, 1);
    // A preview request alone must give the same picture from the refreshed cache, without drawing
    // the item a second time.
    EXPECT_EQ(polyra::testing::SurfacePixels(*Off->Surface), redrawn);
    EXPECT_EQ(b.PreDone(), 0);
    EXPECT_FALSE(Off->Surface->Caching);
}

TEST_F(ViewTest, AViewWithoutPixelsDrawsNothingAndKeepsItsRequests)
{
    AddRect("a", 0, 0, 1, 1, 0xFFFFFFFF);
    View->ChangeWorld();
    View->RenderScene();  // no context at all
    EXPECT_TRUE(View->Log.empty());
    // The request must survive the failed attempt, or the first paint with a real context would
    // have nothing to do.
    EXPECT_TRUE(View->Changed);
    Open(64, 48);
    Paint();
    EXPECT_FALSE(View->Log.empty());
}

TEST_F(ViewTest, SketchRenderingTilesThePaperFromPixelFourFour)
{
    Open(40, 30);
    // Each texel stores its own position, x in the red byte and y in the green one, so a pixel
    // read back tells which texel it came from.
    polyra::vcTSurface paper(8, 8, 32, true);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            *reinterpret_cast<uint32_t*>(paper.GetPixelOffset(x, y)) = 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8;
    View->PaperTexture = &paper;
    // A fill that is no texel colour, so pixels the paper did not touch can be recognised.
    Off->Surface->Fill(0x12345678u, 1);
    View->Demonstration = true;
    View->RenderingMode = TGrxRenderingMode::rmSketch;
    View->ChangeWorld();
    Paint();
    EXPECT_EQ(Off->Surface->GetPixel(3, 3), 0x12345678u);  // outside the paper
    // The tiles start 8 pixels left of x = 4: pixel (4, 4) is texel (0, 0).
    EXPECT_EQ(Off->Surface->GetPixel(4, 4), 0xFF000000u);
    // Pixel 7, 5 less the origin 4, 4 is texel 3, 1. Pixel 13, 12 gives 9, 8, which wraps at 8 to
    // texel 1, 0.
    EXPECT_EQ(Off->Surface->GetPixel(7, 5), 0xFF030100u);
    EXPECT_EQ(Off->Surface->GetPixel(13, 12), 0xFF010000u);
    EXPECT_FALSE(View->Changed);
}

TEST_F(ViewTest, DemonstrationRenderingRefusesTheHatchedSketch)
{
    Open(16, 16);
    View->Demonstration = true;
    View->RenderingMode = TGrxRenderingMode::rmHatchedSketch;
    View->ChangeWorld();
    EXPECT_THROW(Paint(), EGrxError);
    // Both globals describe the paint in progress and have to be reset even when it ends in an
    // exception, otherwise later drawing would still see this view.
    EXPECT_EQ(RenderingGrx, nullptr);
    EXPECT_FALSE(DemonstrationRendering);
}

// ---- golden pictures -------------------------------------------------------------

void AddScene(TViewFixture& f)
{
    f.AddRect("frame", -280, -200, 280, 200, 0xFF808080);
    TTestItem& poly = f.Add("poly");
    poly.Kind = 1;
    poly.Points = {{-200, -120}, {-60, -150}, {-20, -20}, {-150, 40}};
    poly.Color = 0x8000A0FF;
    // The limits do not follow the points by themselves. With its limits left empty the item would
    // fail the window test in TTestView::Draw and be missing from the picture.
    poly.ReCalcLimits();
    TTestItem& circle = f.Add("circle");
    circle.Kind = 2;
    circle.Points = {{120, 60}};
    circle.Radius = 70;
    circle.Color = 0xFFFFC000;
    circle.ReCalcLimits();
    TTestItem& line = f.Add("line");
    line.Kind = 3;
    line.Points = {{-250, 150}, {-100, 120}, {0, 170}, {200, -150}};
    line.Color = 0xFF40FF40;
    line.ReCalcLimits();
}

TEST_F(ViewTest, GoldenItemsWithSelectionAndCurrentItem)
{
    Open(640, 480);
    AddScene(*this);
    View->SetExtents(-300, 300, -220, 220);
    // Index 2 is the circle, after the frame and the polygon. It is selected first so that it ends
    // up selected but not current.
    Items[2]->SelectItem();
    Items[1]->SelectItem();  // the polygon is current
    View->ForceReCalcLimits();
    View->ChangeWorld();
    View->ChangeCurrent();
    Paint();
    EXPECT_TRUE(MatchesGolden(*Off->Surface, "view_items_selection"));
}

TEST_F(ViewTest, GoldenPreviewOverTheCachedWorld)
{
    Open(640, 480);
    AddScene(*this);
    View->SetExtents(-300, 300, -220, 220);
    Paint();
    // This item gets no points, so it adds nothing to the world picture and shows only through its
    // preview. It has to be selected before PreCreate, which accepts the current item alone.
    TTestItem& rubber = Add("rubber");
    rubber.SelectItem();
    ASSERT_EQ(rubber.PreCreate(0), 0);
    View->CurrentData.PrePnt[0] = {-100, -100};
    View->CurrentData.PrePnt[1] = {150, 80};
    Paint();
    EXPECT_TRUE(MatchesGolden(*Off->Surface, "view_preview_over_cache"));
    rubber.PreDone();
}

}  // namespace
