/*
 * Checks how the live drawing state moves between viewports, contexts and the two kinds of state
 * stack. Setters write vcCurrentState and derive vcRasterFrame from it; making another viewport
 * current saves the live state in the one that is left and loads that of the new one. Pushed
 * drawing groups go to the current viewport's own stack, while pushed viewports and contexts go to
 * a global one. Misuse of the stacks is reported as a debug message, which the tests look up
 * through Debug.Saw.
 */
#include "engine/polyra_exception.h"
#include "engine/raster_frame.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

using namespace polyra;
using polyra::testing::TEngineTest;
using polyra::testing::TTestContext;

namespace {

// Gives the tests two viewports on one surface, neither of them current at the start, so that a
// test can switch between them or work without one.
class StateStacks : public TEngineTest {
protected:
    void SetUp() override
    {
        vcCreateSurfaceViewport(Surface, 64, 64, First);
        vcCreateViewport(Second, 8, 8, 16, 16);
        // First comes attached to the surface that is created with it; Second is created on its
        // own and has to be attached.
        Second->AttachSurface(Surface.get());
    }
    void TearDown() override
    {
        // The base class cleans up while the surface and its viewports still exist; the surface is
        // freed after that.
        TEngineTest::TearDown();
        vcFreeSurface(Surface);
    }
    std::unique_ptr<vcTSurface> Surface;
    vcTViewport* First = nullptr;
    vcTViewport* Second = nullptr;
};

}  // namespace

TEST_F(StateStacks, ViewportMatrixMapsTheWindowToPixels)
{
    vcTViewport v;
    v.FLeft = 0;
    v.FTop = 1;
    v.FScaleX = 100;
    v.FScaleY = -100;
    v.FX = 10;
    v.FY = 20;
    vcSetViewport(&v);
    // A missing surface is reported but does not stop the viewport from becoming current.
    EXPECT_TRUE(Debug.Saw("Viewport not attached to any surface"));
    EXPECT_EQ(vcGetViewport(), &v);
    // x = (0.5 - 0) * 100 + 10 = 60 and y = (0.5 - 1) * -100 + 20 = 70; the negative scale turns
    // the y axis over.
    EXPECT_DOUBLE_EQ(vcTransformX(0.5, 0.5), 60);
    EXPECT_DOUBLE_EQ(vcTransformY(0.5, 0.5), 70);
    // The viewport is a local variable, so it must not stay current past the end of the test.
    vcSetViewport(nullptr);
}

TEST_F(StateStacks, ReleasingTheViewportKeepsTheSettingsAndRestoresThemLater)
{
    vcSetViewport(First);
    vcSetPointSize(3);
    vcSetLineSmoothing(false);
    // Releasing saves the settings in First but leaves the live ones as they are, so the point
    // size still reads 3 with no viewport.
    vcSetViewport(nullptr);
    EXPECT_EQ(vcGetViewport(), nullptr);
    EXPECT_EQ(vcCurrentState.PointSize, 3);
    vcSetViewport(Second);
    EXPECT_EQ(vcCurrentState.PointSize, 1);
    vcSetViewport(First);
    EXPECT_EQ(vcCurrentState.PointSize, 3);
    // Half of 3 pixels in sixteenths is 24. The derived values are built again on the switch, not
    // just the plain settings.
    EXPECT_EQ(vcRasterFrame.PointHalfSize, 24);
    EXPECT_EQ(vcRasterFrame.LineWalker2D, vcTLineWalker::Walk1);
}

TEST_F(StateStacks, TwoViewportsKeepTheirOwnColourLineAndText)
{
    vcSetViewport(First);
    // Written straight to the live state, without a setter: the switch saves vcCurrentState
    // itself, so this is kept as well.
    vcCurrentState.Color = 0xFF112233;
    vcSetLinePatternIndex(0xFF00FF00);
    vcSetTextFont("First");
    vcSetViewport(Second);
    vcCurrentState.Color = 0xFF445566;
    vcSetTextFont("Second");
    // The second round shows that the saving done by the switches of the first has not mixed the
    // two states.
    for (int round = 0; round < 2; ++round) {
        vcSetViewport(First);
        EXPECT_EQ(vcCurrentState.Color, 0xFF112233u);
        EXPECT_EQ(vcCurrentState.TextFont, "First");
        EXPECT_TRUE(vcRasterFrame.LineStippling);
        vcSetViewport(Second);
        EXPECT_EQ(vcCurrentState.Color, 0xFF445566u);
        EXPECT_EQ(vcCurrentState.TextFont, "Second");
        // Second still has the solid default pattern, and a solid pattern is drawn without
        // stippling.
        EXPECT_FALSE(vcRasterFrame.LineStippling);
    }
}

TEST_F(StateStacks, PushAndPopOfTheLineGroupRestoresTheRoutines)
{
    vcSetViewport(First);
    vcPushState(vcsmLine);
    vcSetLineSmoothing(false);
    vcSetPointSize(7);
    EXPECT_EQ(vcRasterFrame.LineWalker2D, vcTLineWalker::Walk1);
    vcPopState();
    EXPECT_TRUE(vcCurrentState.LineSmoothing);
    EXPECT_EQ(vcRasterFrame.LineWalker2D, vcTLineWalker::Walk3);
    EXPECT_EQ(vcRasterFrame.LineFilterWidth, 3);
    EXPECT_EQ(vcCurrentState.PointSize, 7);  // not in the pushed groups
}

// A print or an export draws through its output with no viewport current:
// a push there was reported ("No current viewport") and its pop too ("Global
// state stack empty"), and what was set between stayed set. A state scope
// keeps and restores the state either way, and reports nothing.
TEST_F(StateStacks, AStateScopeRestoresWithAndWithoutAViewportAndReportsNothing)
{
    ASSERT_EQ(vcGetViewport(), nullptr);
    const uint32_t before = vcCurrentState.Color;
    {
        const vcTStateScope scope(vcsmColor);
        vcCurrentState.Color = 0xFF445566;
    }
    EXPECT_EQ(vcCurrentState.Color, before);
    vcSetViewport(First);
    vcCurrentState.Color = 0xFF112233;
    {
        const vcTStateScope scope(vcsmColor);
        // With a viewport current the scope takes a slot on that viewport's stack and gives it
        // back at the closing brace.
        EXPECT_EQ(First->StateStackPointer, 1);
        vcCurrentState.Color = 0xFF445566;
    }
    EXPECT_EQ(First->StateStackPointer, 0);
    EXPECT_EQ(vcCurrentState.Color, 0xFF112233u);
    EXPECT_FALSE(Debug.Saw("No current viewport"));
    EXPECT_FALSE(Debug.Saw("Global state stack empty"));
}

TEST_F(StateStacks, NinthPushIsReportedNotRaised)
{
    vcSetViewport(First);
    for (int i = 0; i < 8; ++i)
        vcPushState(vcsmColor);
    EXPECT_FALSE(Debug.Saw("State stack full"));
    // The stack holds eight entries. The ninth push is dropped, so the eight pops below match the
    // eight pushes that were kept.
    vcPushState(vcsmColor);
    EXPECT_TRUE(Debug.Saw("State stack full"));
    EXPECT_EQ(First->StateStackPointer, 8);
    for (int i = 0; i < 8; ++i)
        vcPopState();
    EXPECT_EQ(First->StateStackPointer, 0);
    // With the viewport's stack empty a pop turns to the global stack, which is why the message
    // names that one.
    vcPopState();
    EXPECT_TRUE(Debug.Saw("Global state stack empty"));
}

TEST_F(StateStacks, GlobalStackFullIsReported)
{
    // Viewport pushes need no current viewport; they go to the global stack, which also holds
    // eight.
    for (int i = 0; i < 9; ++i)
        vcPushState(vcsmViewport);
    EXPECT_TRUE(Debug.Saw("Global state stack full"));
    EXPECT_EQ(vcGlobalStateStackDepth(), 8);
    for (int i = 0; i < 8; ++i)
        vcPopState();
    EXPECT_EQ(vcGlobalStateStackDepth(), 0);
}

TEST_F(StateStacks, PushedViewportComesBackAndTheOtherIsCaptured)
{
    vcSetViewport(First);
    vcPushState(vcsmViewport);
    vcSetViewport(Second);
    vcPushState(vcsmLine);
    vcSetLineStippling(false);
    // The colour is not part of the pushed line group, so the next pop leaves it, and it is blue
    // when Second is saved.
    vcCurrentState.Color = 0xFF0000FF;
    vcPopState();  // the line group of the second viewport
    EXPECT_TRUE(vcCurrentState.LineStippling);
    vcPopState();  // the first viewport
    EXPECT_EQ(vcGetViewport(), First);
    // Going back to First saved the live state in Second first: the new colour together with the
    // line group already restored.
    EXPECT_EQ(Second->State.Color, 0xFF0000FFu);
    EXPECT_TRUE(Second->State.LineStippling);
}

TEST_F(StateStacks, PushedAbsentContextIsReleasedAgain)
{
    TTestContext context;
    // With a context in the mask the push goes to the global stack. It records that there was no
    // context, so the pop has to release the one set in between.
    vcPushState(vcsmContext | vcsmColor);
    vcSetContext(&context);
    EXPECT_EQ(vcGetContext(), &context);
    // Setting a context also makes the first viewport of its surface current.
    EXPECT_EQ(vcGetViewport(), context.Surface->Viewport[0]);
    vcPopState();
    EXPECT_EQ(vcGetContext(), nullptr);
    EXPECT_EQ(vcGetViewport(), nullptr);
    EXPECT_EQ(vcGlobalStateStackDepth(), 0);
}

TEST_F(StateStacks, FailedReleaseOfAnOpenGLContextRaisesAndKeepsIt)
{
    TTestContext context(16, 16, 1);
    vcSetContext(&context);
    EXPECT_TRUE(vcIsOpenGLContext());
    // A failed release must leave the context current, or the engine's record would differ from
    // what the thread really has.
    context.ReleaseSucceeds = false;
    EXPECT_THROW(vcSetContext(nullptr), EPolyraMakeCurrentFailed);
    EXPECT_EQ(vcGetContext(), &context);
    context.ReleaseSucceeds = true;
    vcSetContext(nullptr);
    EXPECT_EQ(vcGetContext(), nullptr);
    EXPECT_FALSE(vcIsOpenGLContext());
    // The failed attempt counts as a release too.
    EXPECT_EQ(context.Releases, 2);
}

TEST_F(StateStacks, DestroyedContextIsForgottenByTheStack)
{
    auto context = std::make_unique<TTestContext>();
    vcSetContext(context.get());
    vcPushState(vcsmContext);
    context.reset();  // current and on the stack
    EXPECT_EQ(vcGetContext(), nullptr);
    EXPECT_EQ(vcGetViewport(), nullptr);
    vcPopState();  // restores "no context" instead of a freed one
    EXPECT_EQ(vcGetContext(), nullptr);
}

TEST_F(StateStacks, FreedViewportIsForgottenByTheStack)
{
    vcTViewport* loose = nullptr;
    vcCreateViewport(loose, 0, 0, 4, 4);
    loose->AttachSurface(Surface.get());
    vcSetViewport(loose);
    vcPushState(vcsmViewport);
    // Freeing takes the viewport out of three places: it is no longer current, the surface goes
    // back to its two others, and the pushed entry now stands for no viewport.
    vcFreeViewport(loose);
    EXPECT_EQ(vcGetViewport(), nullptr);
    EXPECT_EQ(Surface->ViewportCount, 2);
    vcPopState();
    EXPECT_EQ(vcGetViewport(), nullptr);
}

TEST_F(StateStacks, GammaGoesToTheCurrentContext)
{
    // Without a context there is nothing to set the mode on, and the call says so by returning
    // false.
    EXPECT_FALSE(vcSetGammaMode(1));
    TTestContext context;
    vcSetContext(&context);
    EXPECT_TRUE(vcSetGammaMode(1));
    EXPECT_EQ(context.GammaMode, 1);
    EXPECT_FALSE(vcRequestGammaMode(2));
    vcSetGamma(2.2);
    // A single gamma value is spread over the three channels.
    EXPECT_EQ(context.Gamma, (std::vector<double>{2.2, 2.2, 2.2}));
    vcSetContext(nullptr);
}

TEST_F(StateStacks, SetPixelHonoursTheScissorEdgesIncluded)
{
    vcSetViewport(First);
    // This operation replaces the pixel, so the written colour can be compared as it is, without
    // blending.
    vcSetSurfaceShaderOp(1);
    vcSetScissor(2, 2, 5, 5);
    // The scissor takes in its right and bottom edges: 2 to 5 is four pixels each way, and (5, 5)
    // is the last one inside.
    vcSetPixel(5, 5, 0xFFABCDEF);
    vcSetPixel(6, 5, 0xFFABCDEF);
    vcSetPixel(1, 2, 0xFFABCDEF);
    EXPECT_EQ(Surface->GetPixel(5, 5), 0xFFABCDEFu);
    EXPECT_EQ(Surface->GetPixel(6, 5), 0u);
    EXPECT_EQ(Surface->GetPixel(1, 2), 0u);
}

TEST_F(StateStacks, SurfaceCachingMakesClearARestore)
{
    vcSetViewport(First);
    Surface->Fill(0xFF00FF00, 1);
    vcSetSurfaceCaching(true);
    EXPECT_TRUE(Surface->Caching);
    ASSERT_NE(Surface->PixelBufferCache.Offset, nullptr);
    // Turning caching on kept a copy of the green pixels. The red fill changes the surface but not
    // the copy, so the clear brings green back.
    Surface->Fill(0xFFFF0000, 1);
    vcClear();
    EXPECT_EQ(Surface->GetPixel(10, 10), 0xFF00FF00u);
    vcSetSurfaceCaching(false);
    EXPECT_FALSE(Surface->Caching);
    EXPECT_EQ(Surface->PixelBufferCache.Offset, nullptr);
    EXPECT_EQ(Surface->PixelBufferCache.Pitch, 0);
    // With the copy gone, a clear fills with the clear colour again, which is 0 by default.
    vcClear();
    EXPECT_EQ(Surface->GetPixel(10, 10), 0u);
}
