/*
 * Drives the immediate-mode 2D calls and checks them through pixels read back from a surface, the
 * vertex buffers and the current state. The fixture replaces the handlers for filled polygons and
 * composite lines with recorders, so those leave counts and points instead of pixels, while plain
 * outlines still reach the surface. The state, buffers and handlers are global, so a test that
 * sets a texture, a context or a composite pattern has to undo it before it ends.
 */
#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/primitive_assemblers.h"
#include "engine/state_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;

// Records what vcEnd hands to the polygon filler and the composite lines.
struct TRecorder {
    // Static, because the handlers are given functions without an object. The values therefore
    // outlive a test, and SetUp zeroes the counters.
    static inline int32_t Flushes = 0, FlushedCount = 0, CompositeKind = 0;
    static inline std::vector<double> PolylineX;
    static void Flush()
    {
        ++Flushes;
        FlushedCount = vcSWAssembler.Count;
    }
    static void Composite(int32_t Kind)
    {
        CompositeKind = Kind;
        const vcTImmediateBuffers& b = vcImmediateBuffers;
        // Copies just the first PolylineCount entries, so the record has the exact length of the
        // polyline and does not change when the buffers are used again.
        PolylineX.assign(b.PolylineX.begin(), b.PolylineX.begin() + b.PolylineCount);
    }
};

class ImmediateTest : public TDrawingTest {
protected:
    void SetUp() override
    {
        TDrawingTest::SetUp();
        // The handlers are shared by the whole program: they are saved before being replaced, and
        // TearDown puts them back before the base fixture closes down.
        Saved = vcImmediateHandlers;
        vcImmediateHandlers.FlushPolygon = &TRecorder::Flush;
        vcImmediateHandlers.DrawCompositeLine = &TRecorder::Composite;
        TRecorder::Flushes = TRecorder::FlushedCount = TRecorder::CompositeKind = 0;
        vcSetLineSmoothing(false);
    }
    void TearDown() override
    {
        vcImmediateHandlers = Saved;
        TDrawingTest::TearDown();
    }
    // A rectangle 30 wide and 20 high. Pixel (25, 10) lies on its first edge, (10, 20) on the
    // closing edge from the fourth vertex back to the first, and (25, 20) inside.
    void Square(int32_t Kind)
    {
        vcBegin(Kind);
        vcVertex2(10, 10);
        vcVertex2(40, 10);
        vcVertex2(40, 30);
        vcVertex2(10, 30);
        vcEnd();
    }
    vcTImmediateHandlers Saved;
};

TEST_F(ImmediateTest, GrowingPastTheFirstBlockKeepsEveryVertex)
{
    vcBegin(vcpmPoints);
    // One vertex more than 2^16. X = i and Y = -i make a lost, moved or swapped coordinate show
    // up.
    for (int32_t i = 0; i < 65537; ++i)
        vcVertex2(i, -i);
    const vcTImmediateBuffers& b = vcImmediateBuffers;
    ASSERT_EQ(b.DoublePositions.Count, 65537);
    EXPECT_GE(b.DoublePositions.Capacity, 65537);
    // Collected in one flag so that a failure gives one report instead of thousands.
    bool kept = true;
    for (int32_t i = 0; i < 65537; ++i)
        kept &= b.DoublePositions.X[i] == i && b.DoublePositions.Y[i] == -i;
    EXPECT_TRUE(kept);
    vcEnd();
}

TEST_F(ImmediateTest, PolygonKindFollowsTheFillMode)
{
    // Mode 1 draws the closed outline without the filler, mode 0 draws nothing at all, and mode 2
    // makes one flush with all four vertices. The surface stays empty in mode 2 because the
    // recorder does not paint.
    vcSetPolygonFillMode(1);
    Square(vcpmPolygon);
    EXPECT_NE(Pixel(25, 10), 0u);
    EXPECT_NE(Pixel(10, 20), 0u);  // closed
    EXPECT_EQ(Pixel(25, 20), 0u);
    EXPECT_EQ(TRecorder::Flushes, 0);
    Surface->Fill(0, 1);
    vcSetPolygonFillMode(0);
    Square(vcpmPolygon);
    EXPECT_EQ(CountOther(0), 0);
    EXPECT_EQ(TRecorder::Flushes, 0);
    vcSetPolygonFillMode(2);
    Square(vcpmPolygon);
    EXPECT_EQ(TRecorder::Flushes, 1);
    EXPECT_EQ(TRecorder::FlushedCount, 4);
    EXPECT_EQ(CountOther(0), 0);
}

TEST_F(ImmediateTest, ColourSettersRoundHalvesToEven)
{
    // 0.5 * 255 is 127.5, which goes to its even neighbour 128 = 0x80. In the next call 0.2 * 255
    // gives 51 = 0x33, and the three-component setter fills in alpha 0xFF.
    vcSetColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(vcCurrentState.Color, 0x80808080u);
    vcSetColor3f(1, 0, 0.2f);
    EXPECT_EQ(vcCurrentState.Color, 0xFFFF0033u);
    vcSetColor4(vcColor4(0, 1, 0, 0));
    EXPECT_EQ(vcCurrentState.Color, 0x0000FF00u);
    vcSetClearColor4f(0, 0, 1, 1);
    EXPECT_EQ(vcCurrentState.ClearColor, 0xFF0000FFu);
    // Outside a primitive nothing is appended.
    EXPECT_EQ(vcImmediateBuffers.Kind, 0);
}

TEST_F(ImmediateTest, OpenGLDrawingTakesTheSetColoursAndOnlyItsContextDrawsLines)
{
    vcLineGL(0, 0, 5, 5);  // no context: nothing to draw with
    // The contexts differ only in their last argument. The one made with 0 must record neither
    // colours nor lines.
    testing::TTestContext software(64, 48, 0), gl(64, 48, 1);
    vcSetContext(&software);
    vcSetColor(0xFF0000FFu);
    vcLineGL(0, 0, 5, 5);
    EXPECT_TRUE(software.Colors.empty());
    EXPECT_TRUE(software.Lines.empty());
    vcSetContext(&gl);
    vcSetColor(0x80FF0000u);
    vcSetColor4f(0.25f, 0.5f, 0.75f, 1);
    vcSetColor3(vcColor3(0, 1, 0));
    vcSetColor4(vcColor4(0, 0, 1, 0));
    vcSetClearColor(0xFF000000u);
    vcSetClearColor4f(1, 1, 1, 0);
    using C = std::vector<double>;
    // Each setter reaches the context once and in call order. 0x80FF0000 arrives as red 1 and
    // alpha 128 / 255, and the three-component colour arrives with alpha 1.
    EXPECT_EQ(gl.Colors, (std::vector<C>{{1, 0, 0, 128 / 255.0}, {0.25, 0.5, 0.75, 1}, {0, 1, 0, 1}, {0, 0, 1, 0}}));
    EXPECT_EQ(gl.ClearColors, (std::vector<C>{{0, 0, 0, 1}, {1, 1, 1, 0}}));
    // The packed state colour is kept up to date under an OpenGL context too: blue 1 with alpha 0
    // is 0x000000FF.
    EXPECT_EQ(vcCurrentState.Color, 0x000000FFu);
    vcLineGL(1, 2, 3, 4);
    EXPECT_EQ(gl.Lines, (std::vector<C>{{1, 2, 3, 4}}));
    // Both contexts are locals, so the global pointer has to let go of them before they are
    // destroyed.
    vcSetContext(nullptr);
}

TEST_F(ImmediateTest, EndWithoutBeginReportsAndDrawsNothing)
{
    vcEnd();
    EXPECT_TRUE(Debug.Saw("vcBegin/vcEnd stream not open"));
    EXPECT_EQ(CountOther(0), 0);
}

TEST_F(ImmediateTest, CompositePatternsTakeTheirOwnPathUnlessPlainSolid)
{
    vcCurrentState.LinePattern.Composite = true;
    vcCurrentState.LinePattern.Axis = 1;
    vcCurrentState.LinePattern.Count = 0;
    Square(vcpmLineStrip);  // solid axis, no shapes: a plain strip
    EXPECT_EQ(TRecorder::CompositeKind, 0);
    EXPECT_NE(Pixel(25, 10), 0u);
    Surface->Fill(0, 1);
    vcCurrentState.LinePattern.Axis = 2;
    Square(vcpmPolygonOutline);
    // An outline reaches the handler as a line loop whose first point is repeated at the end,
    // hence five X values for four vertices.
    EXPECT_EQ(TRecorder::CompositeKind, vcpmLineLoop);
    EXPECT_EQ(TRecorder::PolylineX, (std::vector<double>{10, 40, 40, 10, 10}));
    EXPECT_EQ(CountOther(0), 0);
    vcCurrentState.LinePattern.Composite = false;
}

TEST_F(ImmediateTest, SmoothCurveMeetsTheMiddlePointWithAHorizontalTangent)
{
    vcBegin(vcpmSmoothCurve);
    vcVertex2(10, 40);
    vcVertex2(30, 20);
    vcVertex2(50, 40);
    vcEnd();
    // The top of the curve is the middle point: a flat run on its row with
    // nothing above.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 64; ++x)
            EXPECT_EQ(Pixel(x, y), 0u) << x << "," << y;
    for (int32_t x = 29; x <= 31; ++x)
        EXPECT_NE(Pixel(x, 20), 0u) << x;
    // The vertices mirror each other about x = 30, so columns 20 and 40, ten pixels to either
    // side, must be covered alike.
    for (int32_t y = 21; y < 40; ++y)
        EXPECT_EQ(Pixel(20, y) != 0, Pixel(40, y) != 0) << y;
}

TEST_F(ImmediateTest, FewerCoordinatesThanVerticesDrawUntextured)
{
    std::unique_ptr<vcTSurface> tex;
    vcCreateSurface(tex, 4, 4);
    tex->Fill(0xFF00FF00u, 1);
    vcSetTextureShaderColorArg1(1);
    vcSetTexture(tex.get(), 0);
    vcSetSurfaceShaderOp(1);
    vcSetColor(0xFFFFFFFFu);
    // Three vertices but a single coordinate: the triangle must come out in the white of the
    // current colour, not in the green of the texture.
    vcBeginFormat(vcpmTriangles, vcvfVertex2d | vcvfTexCoord2d);
    vcVertex2(2, 2);
    vcTexCoord2d(0, 0);
    vcVertex2(30, 2);
    vcVertex2(2, 30);
    vcEnd();
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);
    // The state holds a raw pointer to the surface, which tex frees at the end of the test.
    vcSetTexture(nullptr, 0);
}

}  // namespace
}  // namespace polyra
