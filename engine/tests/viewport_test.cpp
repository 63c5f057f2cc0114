/*
 * Checks how a viewport turns its place on a surface, its window and its scissor into the
 * transforms and clip rectangles that drawing uses. Creating, attaching or modifying a viewport,
 * or resizing its surface, recomputes its derived values, and the tests read these from the
 * viewport or from the global raster frame and 2D transforms. Windows have y pointing up while
 * surfaces count rows downwards, hence the negative y scales. The current viewport is global and
 * is chosen with vcSetViewport.
 */
#include "engine/raster_frame.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

using namespace polyra;
using polyra::testing::TEngineTest;
using polyra::testing::TTestContext;

namespace {

class Viewports : public TEngineTest {
protected:
    // The surface is released only after the base class has finished, because most tests leave
    // viewports attached to it.
    void TearDown() override
    {
        TEngineTest::TearDown();
        Surface.reset();
    }
    // The new viewport is not freed here; the caller gets a plain pointer.
    vcTViewport* Attach(int32_t X, int32_t Y, int32_t W, int32_t H)
    {
        vcTViewport* v = nullptr;
        vcCreateViewport(v, X, Y, W, H);
        v->AttachSurface(Surface.get());
        return v;
    }
    std::unique_ptr<vcTSurface> Surface = std::make_unique<vcTSurface>(400, 300, 32, true);
};

// The order is left, right, bottom, top, the same as for SetWindow.
void ExpectWindow(const vcTViewport& V, double L, double R, double B, double T)
{
    EXPECT_DOUBLE_EQ(V.FLeft, L);
    EXPECT_DOUBLE_EQ(V.FRight, R);
    EXPECT_DOUBLE_EQ(V.FBottom, B);
    EXPECT_DOUBLE_EQ(V.FTop, T);
}

}  // namespace

TEST_F(Viewports, CreatedViewportMapsItsPixels)
{
    vcTViewport* v = nullptr;
    vcCreateViewport(v, 0, 0, 640, 480);
    EXPECT_EQ(v->FWidth, 640);
    EXPECT_EQ(v->FHeight, 480);
    ExpectWindow(*v, 0, 640, 0, 480);
    EXPECT_EQ(v->FScaleX, 1);
    // One pixel per unit with y reversed: window y 0 maps to 480, the lower edge, and y 480 maps
    // to 0.
    EXPECT_EQ(v->FScaleY, -1);
    EXPECT_EQ(v->Surface, nullptr);
    EXPECT_EQ(v->MultiRegionCount, 1);
    vcSetViewport(v);
    EXPECT_DOUBLE_EQ(vcTransformY(0, 0), 480);
    EXPECT_DOUBLE_EQ(vcTransformY(0, 480), 0);
    // Freeing clears the caller's pointer and, as this viewport is the current one, the current
    // viewport too.
    vcFreeViewport(v);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(vcGetViewport(), nullptr);
}

TEST_F(Viewports, ConstraintsKeepTheSizeAtLeastOne)
{
    vcTViewport* v = Attach(0, 0, 0, 10);
    EXPECT_EQ(v->FWidth, 1);
    // Columns -10 to 9 are asked for. The position keeps its negative value, while the scissor
    // starts at column 0 of the surface and ends at -10 + 20 - 1 = 9.
    v->Modify(-10, 5, 20, 20);
    EXPECT_EQ(v->FX, -10);
    EXPECT_EQ(v->State.CurrentScissor.Left, 0);
    EXPECT_EQ(v->State.CurrentScissor.Right, 9);
    EXPECT_EQ(v->State.CurrentScissor.Top, 5);
    // Sizes that would pass the largest coordinate are cut, not wrapped.
    v->Modify(2147483000, 0, 2147483647, 10);
    // The width is cut to 648, so that the last column is 2147483647. The sum is formed in 64 bits
    // because position plus width is one past the 32-bit range.
    EXPECT_EQ(int64_t(v->FX) + v->FWidth - 1, 2147483647);
}

TEST_F(Viewports, DefaultAnchorsFollowTheSurface)
{
    vcTViewport* v = Attach(10, 20, 100, 50);
    vcTViewport* fixed = nullptr;
    vcCreateViewport(fixed, 0, 0, 1, 1);
    // These anchors keep position and size, whereas the defaults keep the distance to all four
    // sides. With the defaults the right margin is 400 - 10 - 100 = 290, giving a width of 800 -
    // 10 - 290 = 500; the bottom margin of 230 gives a height of 350.
    fixed->SetAnchors(1, 2, 1, 2);
    fixed->Modify(10, 20, 100, 50);
    fixed->AttachSurface(Surface.get());
    Surface->Resize(800, 600);
    EXPECT_EQ(v->FX, 10);
    EXPECT_EQ(v->FY, 20);
    EXPECT_EQ(v->FWidth, 500);
    EXPECT_EQ(v->FHeight, 350);
    EXPECT_EQ(800 - (v->FX + v->FWidth), 290);
    EXPECT_EQ(fixed->FX, 10);
    EXPECT_EQ(fixed->FWidth, 100);
    EXPECT_EQ(fixed->FHeight, 50);
}

TEST_F(Viewports, ResizeModeMovesTheNamedSides)
{
    vcTViewport* v = Attach(0, 0, 100, 100);
    v->SetWindow(0, 100, 0, 100);
    // The viewport doubles in width at an unchanged scale, so the window gains 100 units. By
    // default they all go to the right side.
    v->Modify(0, 0, 200, 100);
    ExpectWindow(*v, 0, 200, 0, 100);
    EXPECT_EQ(v->FScaleX, 1);
    vcTViewport* centred = Attach(0, 0, 100, 100);
    // With both sides named the 100 extra units are shared, 50 to each.
    centred->SetResizeMode({vcrsLeft, vcrsRight});
    centred->SetWindow(0, 100, 0, 100);
    centred->Modify(0, 0, 200, 100);
    ExpectWindow(*centred, -50, 150, 0, 100);
}

TEST_F(Viewports, AspectLockMakesTheScalesEqual)
{
    vcTViewport* v = Attach(0, 0, 200, 100);
    // Mode 1 makes y follow x: 200 pixels over 100 units give scale 2, so 100 pixels of height
    // show only 50 units. Of the vertical sides only the top is named, so it moves to 50 and the
    // bottom stays at 0.
    v->SetAspectLock(1, {vcrsTop, vcrsRight});
    v->SetWindow(0, 100, 0, 100);
    EXPECT_EQ(v->FScaleX, 2);
    EXPECT_EQ(v->FScaleY, -2);
    ExpectWindow(*v, 0, 100, 0, 50);
    // Mode 3 on a wide viewport: x follows y, the window centred.
    v->SetAspectLock(3, {vcrsLeft, vcrsTop, vcrsRight, vcrsBottom});
    // The y scale is 100 / 100 = 1, so 200 pixels of width show 200 units, and the 100 extra are
    // split between left and right.
    v->SetWindow(0, 100, 0, 100);
    EXPECT_EQ(v->FScaleX, 1);
    ExpectWindow(*v, -50, 150, 0, 100);
}

TEST_F(Viewports, ScissorIsLimitedToViewportAndSurface)
{
    vcTViewport* v = Attach(350, 10, 100, 50);
    // The rectangle is relative to the viewport and is cut to its size, 0 to 99 by 0 to 49. The
    // current scissor is in surface coordinates and is also cut at the last surface column, 399
    // instead of 449.
    v->SetScissorRectangle(-5, -5, 10000, 10000);
    int32_t x1, y1, x2, y2;
    v->GetScissor(x1, y1, x2, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(x2, 99);
    EXPECT_EQ(y2, 49);
    EXPECT_EQ(v->State.CurrentScissor.Left, 350);
    EXPECT_EQ(v->State.CurrentScissor.Right, 399);
}

TEST_F(Viewports, ViewportWhollyOffTheSurfaceDrawsNothingAtAll)
{
    vcTViewport* v = Attach(500, 10, 50, 50);
    // A rectangle with Left greater than Right is empty. The viewport starts at column 500 of a
    // surface 400 wide, so no column is left.
    const vcTRectanglei& c = v->State.CurrentScissor;
    EXPECT_GT(c.Left, c.Right);  // empty, not the pixel (0, 0)
    vcSetViewport(v);
    vcSetSurfaceShaderOp(1);
    v->SetPixel(0, 0, 0xFFFFFFFF);
    vcSetPixel(0, 0, 0xFFFFFFFF);
    // Lines drawn directly on the surface must leave the pixel alone too, not only those calls
    // that go through the viewport.
    Surface->DrawHorLine(0, 10, 0, 0xFFFFFFFF);
    Surface->DrawVerLine(0, 0, 10, 0xFFFFFFFF);
    EXPECT_EQ(Surface->GetPixel(0, 0), 0u);
    EXPECT_GT(vcRasterFrame.PolygonClipRect.Left, vcRasterFrame.PolygonClipRect.Right);
}

TEST_F(Viewports, SetPixelUsesSurfaceCoordinates)
{
    vcTViewport* v = Attach(10, 10, 20, 20);
    vcSetViewport(v);
    vcSetSurfaceShaderOp(1);
    // Relative to the viewport this would be pixel (25, 25) of the surface; reading (15, 15) back
    // shows that its origin is not added.
    v->SetPixel(15, 15, 0xFF123456);
    v->SetPixel(5, 5, 0xFF123456);  // outside the viewport's scissor
    EXPECT_EQ(Surface->GetPixel(15, 15), 0xFF123456u);
    EXPECT_EQ(v->GetPixel(15, 15), 0xFF123456u);
    EXPECT_EQ(Surface->GetPixel(5, 5), 0u);
}

TEST_F(Viewports, DetachingTheFirstKeepsTheOthersFollowing)
{
    vcTViewport* a = Attach(0, 0, 10, 10);
    vcTViewport* b = Attach(0, 0, 20, 20);
    vcTViewport* c = Attach(0, 0, 30, 30);
    a->DetachSurface();
    ASSERT_EQ(Surface->ViewportCount, 2);
    // The last viewport fills the gap left by the first, so the order becomes c, b. Both must
    // still be found by the resize, which adds 400 to each width; a is detached and keeps its 10.
    EXPECT_EQ(Surface->Viewport[0], c);
    EXPECT_EQ(Surface->Viewport[1], b);
    Surface->Resize(800, 600);
    EXPECT_EQ(b->FWidth, 420);
    EXPECT_EQ(c->FWidth, 430);
    EXPECT_EQ(a->FWidth, 10);
    vcFreeViewport(a);
    // Freeing an attached viewport detaches it.
    vcFreeViewport(b);
    EXPECT_EQ(Surface->ViewportCount, 1);
    EXPECT_EQ(Surface->Viewport[0], c);
}

TEST_F(Viewports, WindowChangeOfTheCurrentViewportUpdatesTheTransform)
{
    vcTViewport* v = Attach(0, 0, 100, 100);
    vcSetViewport(v);
    // The counter has to rise with every change that moves positions, since it is how a change of
    // the transform shows.
    uint32_t generation = vcTransforms2D.PositionGeneration;
    vcSetWindow(0, 10, 0, 10);
    EXPECT_GT(vcTransforms2D.PositionGeneration, generation);
    // Ten units span 100 pixels, so 5 maps to 50 on both axes.
    EXPECT_DOUBLE_EQ(vcTransformX(5, 5), 50);
    EXPECT_DOUBLE_EQ(vcTransformY(5, 5), 50);
    double l, r, b, t;
    vcGetWindow(l, r, b, t);
    EXPECT_EQ(r, 10);
}

TEST_F(Viewports, UpdateSetsTheRasterViewportTransform)
{
    vcTViewport* v = Attach(10, 20, 100, 50);
    EXPECT_EQ(v->HalfWidth, 50);
    // Elements 0 and 1 are half the size, with y negated; 4 and 5 are the centre in surface
    // pixels, 10 + 50 = 60 and 20 + 25 = 45.
    EXPECT_EQ(vcRasterFrame.ViewportTransformD[0], 50);
    EXPECT_EQ(vcRasterFrame.ViewportTransformD[1], -25);
    EXPECT_EQ(vcRasterFrame.ViewportTransformD[4], 60);
    EXPECT_EQ(vcRasterFrame.ViewportTransformD[5], 45);
    // The single-precision copy counts in sixteenths of a pixel: 60 * 16 = 960.
    EXPECT_EQ(vcRasterFrame.ViewportTransformS[4], 960.0f);
    EXPECT_EQ(vcRasterFrame.ViewportTransformS[2], 16777216.0f);
}

TEST_F(Viewports, OpenGLContextGetsViewportAndScissor)
{
    TTestContext context(400, 300, 1);
    vcSetContext(&context);
    vcTViewport* v = context.Surface->Viewport[0];
    // Emptied so that the last entry checked below can only come from Modify.
    context.Scissors.clear();
    v->Modify(10, 20, 100, 50);
    ASSERT_FALSE(context.Viewports.empty());
    // OpenGL measures y from the lower edge: 300 - 20 - 50 = 230.
    EXPECT_EQ(context.Viewports.back(), (std::vector<int32_t>{10, 230, 100, 50}));
    ASSERT_FALSE(context.Scissors.empty());
    EXPECT_EQ(context.Scissors.back(), (std::vector<int32_t>{10, 230, 100, 50}));
    // The context is a local object, so it must stop being the current one before it is destroyed.
    vcSetContext(nullptr);
}

TEST_F(Viewports, RegionsSplitTheViewportAndItsFrustum)
{
    vcTViewport* v = Attach(0, 0, 101, 60);
    v->MultiRegionMode = 1;
    v->SetRegionCount(2);
    ASSERT_EQ(v->MultiRegionCount, 2);
    EXPECT_EQ(v->MultiRegions[0]->Width, 51);  // ceil(0.5 * 101)
    // The second region starts where the first ends and takes the remaining 101 - 51 = 50 columns,
    // so none is lost or covered twice.
    EXPECT_EQ(v->MultiRegions[1]->X, 51);
    EXPECT_EQ(v->MultiRegions[1]->Width, 50);
    double l, r, b, t, n, f;
    v->GetFrustumBounds(l, r, b, t, n, f);  // of the identity projection
    EXPECT_DOUBLE_EQ(l, -1);
    EXPECT_DOUBLE_EQ(r, 1);
    EXPECT_DOUBLE_EQ(t, 1);
    EXPECT_DOUBLE_EQ(f, 1);
    // A count that is too large is reduced to 4.
    v->SetRegionCount(9);
    EXPECT_EQ(v->MultiRegionCount, 4);
}
