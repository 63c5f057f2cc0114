// The 2D world overlay: interval steps, subdivision levels, unit texts, the
// layout of the elements, the input areas with their auto-repeat, scroll
// bar visibility, ruler levels, grid snapping, dimensions, and golden
// pictures of the overlay in every ruler style.
#include "grx_test_support.h"

#include "drawing_test_support.h"

#include "graphics/overlay_timer.h"
#include "graphics/screen_drawing.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_dimensions.h"
#include "graphics/world_overlay2d_grid.h"
#include "graphics/world_overlay2d_input_manager.h"
#include "graphics/world_overlay2d_rulers.h"
#include "graphics/world_overlay2d_scroll_bars.h"

#include "engine/image_list.h"
#include "engine/transforms_2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;
using polyra::testing::MatchesGolden;

namespace {

// Tests the overlay in two ways. The plain tests call the step, unit text, level, layout and input
// code on objects of their own, with a manual timer that moves by Advance. The OverlayView fixture
// paints a view and its overlay into a memory surface. Painting lays out the scroll bars and their
// input areas, so the tests that point at a bar paint before they read its bounds, and paint again
// to see the effect of a mouse call. The golden tests compare the painted surface with stored
// pictures.
TEST(OverlayStep, IntervalStepsRoundUpOrToTheNearest)
{
    struct TCase {
        double lo, hi;
        bool roundUp;
        int count;
        double step, gridLo, gridHi;
    };
    // The raw step is the span over the count: 1000 / 8 = 125 goes up to 200, or to 100 when the
    // nearest is asked for. The bounds then widen outwards to multiples of the step: -3 to 17 with
    // a step of 5 becomes -5 to 20, and 2000 to 4600 with 500 ends at 5000. An empty range such as
    // 7 to 7 gives the step 0 and keeps its bounds.
    for (const TCase& c : {TCase{0, 1000, true, 8, 200, 0, 1000}, TCase{0, 1000, false, 8, 100, 0, 1000},
                           TCase{-3, 17, true, 4, 5, -5, 20}, TCase{2000, 4600, true, 10, 500, 2000, 5000},
                           TCase{7, 7, true, 5, 0, 7, 7}}) {
        // The step starts at -1 so that the 0 expected for the empty range can come only from the
        // call.
        double lo = 0, hi = 0, step = -1;
        CalcOverlayIntervalStep(c.lo, c.hi, c.roundUp, c.count, lo, hi, step);
        // The power of ten is a single-precision value.
        EXPECT_NEAR(step, c.step, 1e-7 * c.step) << c.lo << " " << c.hi;
        EXPECT_NEAR(lo, c.gridLo, 1e-7);
        EXPECT_NEAR(hi, c.gridHi, 1e-7);
    }
    // Just above the single-precision power of ten the power itself is taken.
    double lo, hi, step;
    // 0.1 / 10 is 0.01 as a double, while the float nearest to 0.01 is about 2e-10 smaller. A
    // strict rounding up would therefore pass over 0.01 to the next larger step; the tolerance of
    // 1e-9 accepts either form of 0.01 but not that step.
    CalcOverlayIntervalStep(0, 0.1, true, 10, lo, hi, step);
    EXPECT_NEAR(step, 0.01, 1e-9);
}

TEST(OverlayStep, LengthTextsTakeTheirUnit)
{
    // The size of the value picks the unit, without regard to its sign, and the digits are an
    // upper limit: 1234.5678 is rounded to 1.235km, but 0.05 is 5cm without trailing zeros.
    EXPECT_EQ(LengthUnitText(0.0042, 3), "4.2mm");
    EXPECT_EQ(LengthUnitText(0.05, 3), "5cm");
    EXPECT_EQ(LengthUnitText(1234.5678, 3), "1.235km");
    EXPECT_EQ(LengthUnitText(-250, 3), "-250m");
    EXPECT_EQ(LengthUnitText(0, 3), "0m");
    // Decimals enough to tell a value from its neighbour a step away: 21.5
    // million metres in km with steps of a millimetre need 6.
    struct TCase {
        double Value, Step;
        int32_t Digits;
    };
    // The step counts in the unit of the text: 0.1 m is 0.0001 km, so 1234.5 needs 4 decimals. The
    // third argument is the least number returned: 0.05 reads in cm, where a millimetre needs one
    // decimal, and still gets 3. A step of zero, NaN or below zero also gives that least number.
    for (const TCase& c : std::vector<TCase>{{21530815.123, 0.001, 6}, {21530815, 10, 3}, {1234.5, 0.1, 4},
                                             {250, 0.001, 3}, {250, 0.0001, 4}, {0.05, 0.001, 3},
                                             {1e9, 1e-12, 15}, {1e9, 0, 3}, {1e9, NAN, 3}, {5, -0.01, 3}}) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(LengthUnitDigits(c.Value, c.Step, 3), c.Digits) << c.Step;
    }
    // With three decimals both values would read 21530.815km; the sixth decimal is the first that
    // differs.
    EXPECT_NE(LengthUnitText(21530815.123, 6), LengthUnitText(21530815.124, 6));
}

TEST(OverlayLevels, InactiveLevelsMapToTheHighestDividingActiveOne)
{
    TWorldOverlay2d o(1);
    // At a grid step of 10 the levels stand for 1, 5, 10, 25 and 50. A level left out of the set
    // takes the largest active one that divides it, or gsNone: 1 and 5 lie below the smallest
    // active level, 10.
    o.MapSubdivisions(SetOf({gsOne, gsMajor}));
    EXPECT_EQ(o.MappedSubdivisions[gsTenth], gsNone);
    EXPECT_EQ(o.MappedSubdivisions[gsHalf], gsNone);
    EXPECT_EQ(o.MappedSubdivisions[gsOne], gsOne);
    EXPECT_EQ(o.MappedSubdivisions[gsHalfMajor], gsNone);  // 25 is not a multiple of 10
    EXPECT_EQ(o.MappedSubdivisions[gsMajor], gsMajor);
    o.MapSubdivisions(SetOf({gsTenth, gsHalf, gsOne, gsHalfMajor, gsMajor}));
    // The third argument is the remainder of the value by the grid step. 125 is a multiple of 25
    // but not of 50, so it is a half major; 35 is a multiple of 5 only, and 37 of none but the
    // tenth.
    EXPECT_EQ(o.GetSubdivision(125, 10, 5), gsHalfMajor);
    EXPECT_EQ(o.GetSubdivision(250, 10, 0), gsMajor);
    EXPECT_EQ(o.GetSubdivision(30, 10, 0), gsOne);
    EXPECT_EQ(o.GetSubdivision(35, 10, 5), gsHalf);
    EXPECT_EQ(o.GetSubdivision(37, 10, 7), gsTenth);
}

TEST(OverlayRulers, TopRulerLevelsAtGridStepTenAndTheBlack2Mapping)
{
    TWorldOverlay2d o(1);
    o.MapSubdivisions(o.Rulers->Options.Ticks);
    const TWorldOverlay2dOptionsRulers& r = o.Rulers->Options;
    for (double v : {0.0, 50.0, 100.0}) {
        EXPECT_EQ(o.GetSubdivision(v, 10, 0), gsMajor);
        EXPECT_TRUE(InSet(r.Labels, gsMajor));
        EXPECT_EQ(r.LabelStyles[gsMajor].Styles & 1, 1);  // bold
    }
    for (double v : {10.0, 20.0, 30.0, 40.0})
        EXPECT_EQ(o.GetSubdivision(v, 10, 0), gsOne);
    for (double v : {25.0, 75.0})
        EXPECT_EQ(o.GetSubdivision(v, 10, 5), gsHalfMajor);
    EXPECT_FALSE(InSet(r.Labels, gsHalfMajor));  // ticks without labels
    EXPECT_EQ(o.GetSubdivision(15, 10, 5), gsHalf);
    EXPECT_EQ(o.GetSubdivision(13, 10, 3), gsTenth);
    o.Rulers->Options.SetDefaultsBlack2(1);
    // The levels must be mapped again after the preset changes the ticks, since GetSubdivision
    // answers from the last mapping. With this preset 25 falls to gsHalf, because 5 divides it and
    // 10 does not.
    o.MapSubdivisions(o.Rulers->Options.Ticks);
    EXPECT_EQ(o.GetSubdivision(25, 10, 5), gsHalf);
}

TEST(OverlayLayout, CornersComeFirstAndNonAdjacentEdgesRaise)
{
    TWorldOverlay2d o(1);
    o.ClientRect = {0, 0, 399, 299};
    // The corner takes its square first and the top ruler starts behind it, after the spacing.
    // Rectangles include their last pixel: a ruler 36 high from row 0 ends at row 35, as a client
    // 400 wide ends at 399.
    o.Options.Corners = SetOf({coTopLeft});
    o.Rulers->Options.SetDefaultsGray(1);
    const TOverlayRect top = o.GetElementRect(oeRuler, oeTop, 36, o.Rulers->Options.CornerRulerSpacing);
    EXPECT_EQ(top.Left, o.Options.CornerSize + o.Rulers->Options.CornerRulerSpacing);
    EXPECT_EQ(top.Bottom, 35);
    // Without the corner the left ruler's own corner size applies.
    o.Options.Corners = 0;
    EXPECT_EQ(o.GetElementRect(oeRuler, oeTop, 36, 1).Left, 36 + 1);
    try {
        // Left and right share no corner. The call is in a try block rather than in EXPECT_THROW
        // because the message is compared too.
        TWorldOverlay2d::GetCornerFromEdges(oeLeft, oeRight);
        FAIL();
    } catch (const EWorldOverlayError& e) {
        EXPECT_STREQ(e.what(), "TWorldOverlay.GetCornerFromEdges: Edges not adjacent");
    }
    EXPECT_EQ(TWorldOverlay2d::GetCornerFromEdges(oeBottom, oeLeft), coBottomLeft);
}

// ---- input areas ------------------------------------------------------------------

TManualOverlayTimer& TimerOf(TWorldOverlay2dInputManager& m) { return static_cast<TManualOverlayTimer&>(m.Timer()); }

TEST(OverlayInput, AHeldButtonRepeatsAtFiveHundredThenEveryHundredAndClicksOnce)
{
    TWorldOverlay2dInputManager m(nullptr);
    std::vector<uint32_t> fired;
    uint32_t now = 0;
    int clicks = 0;
    TWorldOverlay2dInputArea& b = m.NewAutoRepeatButton([&](auto&) { fired.push_back(now); });
    b.Bounds = {10, 10, 20, 20};
    b.OnClick = [&](auto&) { ++clicks; };
    bool handled = false;
    m.OnMouseDown(15, 15, handled);
    EXPECT_TRUE(handled);
    while (now < 750) {
        // The clock moves before Advance, because the button's callback runs inside Advance and
        // records the time it finds here.
        now += 10;
        TimerOf(m).Advance(10);
    }
    // The press itself fires at 0, the first repeat waits 500 ms and the later ones 100 ms. The
    // loop stops at 750, so the repeat due at 800 is not reached.
    EXPECT_EQ(fired, (std::vector<uint32_t>{0, 500, 600, 700}));
    m.OnMouseUp(15, 15, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(TimerOf(m).Enabled());
    // Leaving the button stops the repeats and the click.
    fired.clear();
    m.OnMouseDown(15, 15, handled);
    m.OnMouseMove(40, 15, handled);
    EXPECT_FALSE(b.Down);
    TimerOf(m).Advance(1000);
    m.OnMouseUp(40, 15, handled);
    EXPECT_FALSE(handled);
    // The one entry is the immediate fire of the second press. A timer still running would have
    // added repeats during the 1000 ms.
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(clicks, 1);
}

TEST(OverlayInput, TheFirstVisibleAreaTakesThePress)
{
    TWorldOverlay2dInputManager m(nullptr);
    int first = 0, second = 0;
    TWorldOverlay2dInputArea& a = m.NewArea(akButton);
    a.Bounds = {0, 0, 10, 10};
    a.OnDown = [&](auto&) { ++first; };
    TWorldOverlay2dInputArea& b = m.NewArea(akButton);
    b.Bounds = {5, 5, 15, 15};
    b.OnDown = [&](auto&) { ++second; };
    bool handled = false;
    // The point (7, 7) lies in both areas, so the order in which they were made decides. Hiding
    // the first hands the press to the second, and hiding both leaves the press unhandled.
    m.OnMouseDown(7, 7, handled);
    m.OnMouseUp(7, 7, handled);
    a.Visible = false;
    m.OnMouseDown(7, 7, handled);
    m.OnMouseUp(7, 7, handled);
    b.Visible = false;
    m.OnMouseDown(7, 7, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Hot tracking is not a handled move.
    b.Visible = true;
    m.OnMouseMove(12, 12, handled);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(b.Hot);
}

TEST(OverlayInput, AThumbDraggedToItsFirstPixelShowsTheProjectStart)
{
    TWorldOverlay2d o(1);
    o.ProjectRect = {100, 80, 300, 20};
    double vx = 150, vy = 50;
    // The overlay reads and sets the view position through these two callbacks, so two local
    // numbers can stand for the view.
    o.GetViewPosProc = [&](double& x, double& y) { x = vx, y = vy; };
    o.SetViewPosProc = [&](double x, double y) { vx = x, vy = y; };
    TWorldOverlay2dInputManager& m = *o.InputManager;
    // These areas were made before the thumb below, and the first visible area under the pointer
    // takes the press.
    for (const auto& area : m.Areas)
        area->Visible = false;  // the scroll bars' own
    TWorldOverlay2dInputArea& thumb = m.NewArea(akHorThumb);
    thumb.Bounds = {40, 0, 60, 10};
    thumb.Value = 50;
    thumb.MinValue = 20;
    thumb.MaxValue = 219;
    bool handled = false;
    m.OnMouseDown(45, 5, handled);
    ASSERT_EQ(m.ActionTag, acHorThumbMove);
    m.OnMouseMove(15, 5, handled);  // 15 + (50 - 45) = MinValue
    EXPECT_TRUE(handled);
    EXPECT_DOUBLE_EQ(vx, 100);
    EXPECT_DOUBLE_EQ(vy, 50);
    // The grab offset of 5 makes this pixel 120, which is 100 of the 200 pixels from 20 to 219.
    // The project is 200 wide and starts at 100, so the view goes to 100 + 100 = 200. Counting 199
    // pixels instead would give about 200.5.
    m.OnMouseMove(115, 5, handled);
    EXPECT_DOUBLE_EQ(vx, 200);
    m.OnMouseUp(115, 5, handled);
    EXPECT_EQ(m.ActionTag, acNone);
}

// ---- a view with the overlay -------------------------------------------------------

// Left-pointing, right, up and down arrows of 7 x 7 pixels.
class TArrowIcons : public polyra::vcTPlatformImageList {
public:
    int32_t Count() const override { return 4; }
    int32_t Width() const override { return 7; }
    int32_t Height() const override { return 7; }
    void GetBitmap(int32_t Index, polyra::vcTSurface& Bitmap) const override
    {
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 7; ++x) {
                // The tip at the pointing side, the base three pixels away.
                const int32_t d = Index == 0 ? x - 1 : Index == 1 ? 5 - x : Index == 2 ? y - 1 : 5 - y;
                const int32_t across = Index < 2 ? y : x;
                // The arrow widens by one pixel to each side per step from its tip. For index 0
                // the tip is the single pixel (1, 3), and column 4, at d = 3, is lit over all
                // seven rows; columns 0, 5 and 6 stay outside.
                const bool in = d >= 0 && d <= 3 && std::abs(across - 3) <= d;
                // Written straight, past the engine's pixel operation.
                *reinterpret_cast<uint32_t*>(Bitmap.GetPixelOffset(x, y)) = in ? 0xFF202020u : 0xFFFF00FFu;
            }
    }
};

// Draws the overlay after the view's own content, so that rulers and bars lie on top of it.
class TOverlayView : public TTestView {
public:
    using TTestView::TTestView;
    void Draw() override
    {
        TTestView::Draw();
        DrawOverlay();
    }
};

class OverlayView : public ::testing::Test, public TViewTarget {
protected:
    void SetUp() override
    {
        auto view = std::make_unique<TOverlayView>(&Project);
        // The plain pointer is taken before the view moves into the project's list, which owns it
        // from then on.
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
    }
    void Open(int32_t w, int32_t h) { TViewTarget::Open(*View, w, h); }
    void Paint()
    {
        // Every test frame starts by reporting a change of the world, the same call the overlay's
        // InvalidateWorldProc makes in the test at DPI scale two, so that options and positions
        // set since the last frame are drawn.
        View->ChangeWorld();
        TViewTarget::Paint(*View);
    }
    // The engine's context is global and would otherwise outlive the surface of this test.
    void TearDown() override { polyra::vcSetContext(nullptr); }
    // A scene dark on the left and bright on the right, larger than the
    // window so that both bars show.
    void AddHalves()
    {
        TTestItem& dark = Add("dark");
        dark.Kind = 1;
        dark.Points = {{-600, -500}, {0, -500}, {0, 500}, {-600, 500}};
        dark.Color = 0xFF000000;
        dark.ReCalcLimits();
        TTestItem& bright = Add("bright");
        bright.Kind = 1;
        bright.Points = {{0, -500}, {600, -500}, {600, 500}, {0, 500}};
        bright.Color = 0xFFE8E8E8;
        bright.ReCalcLimits();
        // The view's limits are built from those of its items, so this comes after both
        // ReCalcLimits calls. The scene is then 1200 x 1000 around the origin.
        View->ForceReCalcLimits();
    }
    TTestItem& Add(std::string name)
    {
        // Each item has its own allocation, so the reference returned here and the pointer in the
        // view's list stay valid when the vector grows.
        Items.push_back(std::make_unique<TTestItem>(&Project, &View->Log, std::move(name)));
        View->Items.push_back(Items.back().get());
        return *Items.back();
    }
    // Writes its settings into the overlay the view has at this moment. A test that replaces the
    // overlay or resets the view's options has to do so before this call.
    void PrepareLikeAView(int preset)
    {
        TWorldOverlay2d& o = *View->WorldOverlay;
        View->WorldOverlayOptions.Corners = SetOf({coTopLeft});
        o.Rulers->Options.SetPreset(preset, View->DPIScale);
        o.ScrollBars->Options.ButtonVerStep = -32;
        o.ScrollBars->Options.GrooveVerStep = -64;
        o.Dimensions->Options.Visible = false;
        o.Images->SetImageList(&Icons);
    }
    // Members are destroyed in reverse order: the items go before the project that owns the view,
    // so an item that ends still finds its view alive.
    TProject Project;
    TOverlayView* View = nullptr;
    std::vector<std::unique_ptr<TTestItem>> Items;
    TArrowIcons Icons;
};

TEST_F(OverlayView, BarsShowOnlyWhileTheWindowIsSmallerThanTheExtentAndHiddenBarsTakeNoClicks)
{
    Open(640, 480);
    AddHalves();
    PrepareLikeAView(3);
    TWorldOverlay2dScrollBars& bars = *View->WorldOverlay->ScrollBars;
    View->SetExtents(-300, 300, -200, 200);  // 640 pixels show less than 1200
    Paint();
    EXPECT_TRUE(bars.arScrollBarBtn1[oeBottom]->Visible);
    EXPECT_TRUE(bars.arScrollBarThumb[oeRight]->Visible);
    // The whole extent in sight: no bars, and their areas are gone.
    View->SetViewScale(0.4);
    View->SetViewPosition(0, 0);
    Paint();
    for (TOverlayEdge e : {oeRight, oeBottom}) {
        EXPECT_FALSE(bars.arScrollBarBtn1[e]->Visible);
        EXPECT_FALSE(bars.arScrollBarBtn2[e]->Visible);
        EXPECT_FALSE(bars.arScrollBarThumb[e]->Visible);
    }
    // Starts as true so that the check below shows that the call itself reports the press as not
    // handled.
    bool handled = true;
    View->WorldOverlay->InputManager->OnMouseDown(635, 475, handled);
    EXPECT_FALSE(handled);
    // Exactly the extent: hidden; 1e-9 less: shown.
    TWorldOverlay2d& o = *View->WorldOverlay;
    o.ProjectRect = {0, 10, 100, 0};
    o.ViewRect = {0, 10, 100, 0};
    EXPECT_FALSE(bars.IsScrollBarVisible(oeBottom));
    o.ViewRect = {1e-9, 10, 100 - 1e-9, 0};
    bars.ProjectRect = o.ProjectRect;
    bars.ViewRect = o.ViewRect;
    EXPECT_TRUE(bars.IsScrollBarVisible(oeBottom));
}

TEST_F(OverlayView, AHeldGroovePagesUntilTheThumbReachesThePointer)
{
    Open(640, 480);
    AddHalves();
    PrepareLikeAView(3);
    View->SetExtents(-300, 300, -200, 200);
    // Starts far to the left, so that the groove behind the thumb is long enough for several
    // pages.
    View->SetViewPosition(-250, 0);
    Paint();
    TWorldOverlay2d& o = *View->WorldOverlay;
    TWorldOverlay2dScrollBars& bars = *o.ScrollBars;
    const TOverlayRect groove = bars.arScrollBarGroove2[oeBottom]->Bounds;
    const int32_t px = groove.Right - 40, py = (groove.Top + groove.Bottom) / 2;
    // The pointer is held still for the repeats, which ask for its position through this callback.
    // The comma expression sets both coordinates and then returns true.
    o.GetCursorPosProc = [&](int32_t& x, int32_t& y) { return x = px, y = py, true; };
    bool handled = false;
    o.InputManager->OnMouseDown(px, py, handled);
    ASSERT_TRUE(handled);
    const double start = View->ViewX;
    int ticks = 0;
    // No mouse button is released: the action has to end by itself once the thumb is under the
    // pointer. The limit of 100 ticks turns a groove that pages on for ever into a failed check
    // instead of a hanging test.
    while (o.InputManager->ActionTag == acButtonDown && ticks < 100) {
        Paint();  // every page redraws the view and moves its areas
        TimerOf(*o.InputManager).Advance(100);
        ++ticks;
    }
    EXPECT_EQ(o.InputManager->ActionTag, acNone);
    EXPECT_GT(View->ViewX, start);
    // Moves the thumb's area to the final position before its bounds are tested.
    Paint();
    EXPECT_TRUE(bars.arScrollBarThumb[oeBottom]->ContainsPoint(px, py));
    EXPECT_GT(ticks, 1);
}

TEST_F(OverlayView, GridSnapsToTheNodesOfALevel)
{
    TWorldOverlay2d& o = *View->WorldOverlay;
    // 800 pixels over 100 units give a grid step of 10. Both coordinates are 2.4 units from their
    // nearest node, 10 and 20, so a tolerance of 3 snaps and one of 2 does not.
    o.ViewRect = {0, 100, 100, 0};
    o.ClientWidth = o.ClientHeight = 800;
    double sx = 0, sy = 0;
    EXPECT_TRUE(o.Grid->SnapToGrid(12.4, 17.6, gsOne, 3, 3, sx, sy));
    EXPECT_DOUBLE_EQ(o.GridStepX, 10);
    EXPECT_DOUBLE_EQ(sx, 10);
    EXPECT_DOUBLE_EQ(sy, 20);
    // A refused snap must leave the results untouched, which the -1 values make visible.
    sx = sy = -1;
    EXPECT_FALSE(o.Grid->SnapToGrid(12.4, 17.6, gsOne, 2, 2, sx, sy));
    EXPECT_EQ(sx, -1);
    EXPECT_EQ(sy, -1);
}

TEST_F(OverlayView, AShortDimensionAndAnEmptyClientDrawNothing)
{
    Open(320, 240);
    TWorldOverlay2d& o = *View->WorldOverlay;
    o.Surface = Off->Surface.get();
    Off->Surface->Fill(0, 1);
    View->SetViewPosition(0, 0);
    View->SetViewScale(1);
    Paint();  // loads the transform; nothing to draw
    // Wipes what the paint may have left, so that each pixel of the comparisons must be zero.
    Off->Surface->Fill(0, 1);
    polyra::vcSetTransformation(false);
    o.Dimensions->Surface = o.Surface;
    // Both ends count: 100 to 119 is 20 pixels, as is 10 to 29 in the vertical one.
    o.Dimensions->DrawHorDimension(100, 119, 200, 20);  // 20 pixels
    o.Dimensions->DrawVerDimension(100, 10, 29, 20);
    EXPECT_EQ(polyra::testing::SurfacePixels(*Off->Surface), std::vector<uint32_t>(320 * 240, 0));
    // The right side 9 is one less than the left side 10, so the width with both ends counted is 9
    // - 10 + 1 = 0.
    o.OverlayRect = {10, 10, 9, 100};  // no width
    o.Draw();
    EXPECT_EQ(polyra::testing::SurfacePixels(*Off->Surface), std::vector<uint32_t>(320 * 240, 0));
}

TEST_F(OverlayView, ADimensionTooShortForItsLabelDrawsOneUnbrokenLine)
{
    Open(320, 240);
    View->SetViewPosition(0, 0);
    View->SetViewScale(1);
    Paint();
    TWorldOverlay2d& o = *View->WorldOverlay;
    TWorldOverlay2dDimensions& d = *o.Dimensions;
    d.Surface = Off->Surface.get();
    polyra::vcSetTransformation(false);
    polyra::vcSetSurfaceShaderOp(OverlayPlainOp);
    d.Options.LineColor = 0xFFFFFFFFu;
    d.Options.TextColor = 0xFFFFFFFFu;
    // Looks at the lowest byte only, which is enough because line and text are white; faint edge
    // pixels do not count as lit.
    auto Lit = [&](int32_t x, int32_t y) { return (Off->Surface->GetPixel(x, y) & 0xFF) > 0x80; };
    auto run = [&](int32_t y) {  // the lit pixels of the row
        int32_t lit = 0;
        for (int32_t x = 0; x < 320; ++x)
            lit += Lit(x, y);
        return lit;
    };
    Off->Surface->Fill(0, 1);
    d.DrawHorDimension(100, 139, 50, 40);  // 40 pixels: no room for "40m"
    // The distance from an end of the dimension to the inner end of its arrow. The loop tests the
    // line between the two arrows only, and needs each pixel of it lit.
    const int32_t g = d.Options.BarArrowSpacing + d.Options.ArrowSize + 1;
    for (int32_t x = 100 + g + 1; x <= 139 - g - 1; ++x)
        EXPECT_TRUE(Lit(x, 50)) << x;
    EXPECT_TRUE(Lit(100, 50 - d.Options.BarSize / 2));  // the end bar
    Off->Surface->Fill(0, 1);
    d.DrawHorDimension(20, 299, 50, 280);  // room for the label: the line has a gap
    // The dimension covers 280 pixels. The row must lose at least the spacing on both sides of the
    // label, while the lower limit of 200 shows that the line itself was drawn.
    EXPECT_LT(run(50), 299 - 20 + 1 - 2 * d.Options.ArrowTextSpacing);
    EXPECT_GT(run(50), 200);
}

TEST_F(OverlayView, TickAndGridLoopsEndWhenTheStepCannotAdvance)
{
    Open(200, 150);
    TTestItem& far = Add("far");
    far.Kind = 0;
    far.Points = {{1e9, 1e9}, {1e9 + 1, 1e9 + 1}};
    far.ReCalcLimits();
    View->ForceReCalcLimits();
    PrepareLikeAView(0);
    View->SetViewPosition(1e9, 1e9);
    View->SetViewScale(10000);  // steps below the 6 decimals the loops round to
    Paint();
    // There is nothing to compare: getting here is the result, because a loop whose value rounds
    // back to itself would not end.
    SUCCEED();
}

// Far from the origin at a high zoom the ruler's labels lie a millimetre
// apart; rounded to three decimals of a kilometre they all read the same
// ("21530.815km").
TEST_F(OverlayView, RulerLabelsFarFromTheOriginAtAHighZoomDiffer)
{
    Open(400, 300);
    TTestItem& far = Add("far");
    far.Kind = 0;
    far.Points = {{21530815, 4205300}, {21530816, 4205301}};
    far.ReCalcLimits();
    View->ForceReCalcLimits();
    PrepareLikeAView(0);
    std::vector<std::string> labels;
    // Has to be set before the paint, which asks for the texts. It formats with the digits the
    // overlay passes in, so the test covers the overlay's choice of digits; texts asked for with
    // another tag are formatted but not collected.
    View->WorldOverlay->GetUnitStringProc = [&labels](int32_t Tag, double Value, int32_t Digits) {
        std::string text = LengthUnitText(Value, Digits);
        if (Tag == 0)
            labels.push_back(text);
        return text;
    };
    View->SetViewPosition(21530815.5, 4205300.5);
    View->SetViewScale(20000);  // a millimetre is 20 pixels
    Paint();
    // With fewer than two labels the comparison below would hold without proving anything.
    ASSERT_GE(labels.size(), 2u);
    std::vector<std::string> distinct = labels;
    // std::unique drops equal neighbours only, hence the sort. It works on a copy so that a
    // failure prints the labels in the order they were drawn.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), labels.size()) << ::testing::PrintToString(labels);
}

// ---- golden pictures -------------------------------------------------------------

TEST_F(OverlayView, GoldenOverlayInEveryRulerStyle)
{
    const char* names[5] = {"black1", "black1orange", "black2", "gray", "textured"};
    for (int preset = 0; preset < 5; ++preset) {
        SCOPED_TRACE(names[preset]);
        Open(640, 480);
        // The fixture lives through all five rounds, so the scene is added in the first one only.
        if (Items.empty())
            AddHalves();
        PrepareLikeAView(preset);
        View->SetExtents(-300, 300, -200, 200);
        View->SetViewPosition(37, 12);
        // The first paint lays out the bars whose buttons are pointed at below; the second one
        // shows those buttons as hot and held.
        Paint();
        // The bottom bar's first button hot, the right bar's second held.
        TWorldOverlay2dScrollBars& bars = *View->WorldOverlay->ScrollBars;
        TWorldOverlay2dInputManager& m = *View->WorldOverlay->InputManager;
        bool handled = false;
        const TOverlayRect hot = bars.arScrollBarBtn1[oeBottom]->Bounds;
        m.OnMouseMove((hot.Left + hot.Right) / 2, (hot.Top + hot.Bottom) / 2, handled);
        const TOverlayRect held = bars.arScrollBarBtn2[oeRight]->Bounds;
        m.OnMouseDown((held.Left + held.Right) / 2, (held.Top + held.Bottom) / 2, handled);
        Paint();
        EXPECT_TRUE(MatchesGolden(*Off->Surface, std::string("overlay_") + names[preset]));
        // Ends the held action and moves the pointer to the middle of the window, so that the next
        // style starts with no button hot or held. The position is set again in each round,
        // whatever the held button scrolled.
        m.OnMouseUp((held.Left + held.Right) / 2, (held.Top + held.Bottom) / 2, handled);
        m.OnMouseMove(320, 240, handled);
    }
}

TEST_F(OverlayView, GoldenThumbDragWithItsLabel)
{
    Open(640, 480);
    AddHalves();
    PrepareLikeAView(3);
    View->SetExtents(-300, 300, -200, 200);
    Paint();
    TWorldOverlay2dScrollBars& bars = *View->WorldOverlay->ScrollBars;
    TWorldOverlay2dInputManager& m = *View->WorldOverlay->InputManager;
    const TWorldOverlay2dInputArea& thumb = *bars.arScrollBarThumb[oeBottom];
    const int32_t y = (thumb.Bounds.Top + thumb.Bounds.Bottom) / 2;
    bool handled = false;
    m.OnMouseDown(thumb.Value, y, handled);
    m.OnMouseMove(thumb.Value + 60, y, handled);
    // Painted before the button is released, since the label belongs to a drag in progress.
    Paint();
    EXPECT_TRUE(MatchesGolden(*Off->Surface, "overlay_thumb_drag"));
    m.OnMouseUp(0, 0, handled);
}

TEST_F(OverlayView, GoldenOverlayAtDPIScaleTwo)
{
    Open(640, 480);
    AddHalves();
    View->DPIScale = 2;
    View->WorldOverlay = std::make_unique<TWorldOverlay2d>(2);
    // The new overlay does not have the callbacks of the one it replaces, so its way of asking the
    // view for a redraw is set again.
    View->WorldOverlay->InvalidateWorldProc = [this] { View->ChangeWorld(); };
    View->WorldOverlayOptions.SetDefaults(2);
    PrepareLikeAView(0);
    View->SetExtents(-300, 300, -200, 200);
    Paint();
    EXPECT_TRUE(MatchesGolden(*Off->Surface, "overlay_dpi2"));
    // This scale is global and would carry over into the tests that follow.
    CurrentDPIScale = 1;
}

}  // namespace
