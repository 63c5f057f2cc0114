// The direct squares against the primitives they stand for (the line strip
// of the outline and the filled polygon, drawn through vcBegin ... vcEnd
// with the direct path off) on the same noisy pixels: they must give the
// same bytes, the same primitive colour and the same outcodes' rectangle,
// at every position within a pixel, at sides up to and past the largest, in
// every colour, writer, filter and clipping the views draw them with.
#include "drawing_test_support.h"

#include "engine/outcodes.h"
#include "engine/raster_frame.h"
#include "engine/square_marks.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace polyra {
namespace {

using testing::SurfacePixels;
using testing::TDrawingTest;

enum TShape { Outline, Filled, Mark };
const char* const ShapeNames[] = {"outline", "fill", "outlined and filled"};

class SquareMarkTest : public TDrawingTest {
protected:
    static constexpr int32_t Width = 96, Height = 64;
    void SetUp() override
    {
        Open(Width, Height);
        std::mt19937 random(206);
        Background.resize(size_t(Width) * Height);
        for (uint32_t& p : Background)
            p = uint32_t(random());
        vcSetPolygonFillMode(2);
        vcSetLineSmoothing(true);
        vcSetLineFilter(1);
    }
    void TearDown() override
    {
        vcSetDirectSquareMarks(true);
        vcSetWideSquareMarkLanes(true);
        TDrawingTest::TearDown();
    }
    // F with the outline's channels mixed in both widths of register (the
    // wide one where the processor has it).
    template <class F>
    void BothWidths(F Test)
    {
        for (const bool wide : {true, false}) {
            SCOPED_TRACE(vcSetWideSquareMarkLanes(wide) ? "wide lanes" : "narrow lanes");
            Test();
        }
    }

    struct TDrawn {
        std::vector<uint32_t> Pixels;
        uint32_t PrimitiveColor;
        vcTOutcodeRect Outcodes;
    };
    // The square drawn over the background, directly or through its
    // primitives.
    TDrawn Draw(TShape Shape, double X, double Y, double H, bool Direct)
    {
        for (int32_t y = 0; y < Height; ++y)
            std::memcpy(Surface->GetScanlineOffset(y), &Background[size_t(y) * Width], size_t(Width) * 4);
        vcRasterFrame.PrimitiveColor = 0x5A5A5A5Au;
        vcSWOutcodeRect = {-7, -7, -7, -7};
        // Off, the squares are drawn through their primitives.
        vcSetDirectSquareMarks(Direct);
        switch (Shape) {
        case Outline: vcSquareOutline(X, Y, H); break;
        case Filled: vcSquareFilled(X, Y, H); break;
        case Mark: vcSquareMark(X, Y, H); break;
        }
        vcSetDirectSquareMarks(true);
        const vcTOutcodeRect& o = vcSWOutcodeRect;
        return {SurfacePixels(*Surface), vcRasterFrame.PrimitiveColor, {o.XMin, o.YMin, o.XMax, o.YMax}};
    }
    // The first difference of the two ways, if any.
    ::testing::AssertionResult Same(TShape Shape, double X, double Y, double H)
    {
        // A stippled line carries its pattern on from line to line: both
        // ways start where the pattern stands.
        const int32_t pattern = vcCurrentState.LinePatternOffset;
        const TDrawn direct = Draw(Shape, X, Y, H, true);
        const int32_t directPattern = vcCurrentState.LinePatternOffset;
        vcCurrentState.LinePatternOffset = pattern;
        const TDrawn general = Draw(Shape, X, Y, H, false);
        std::ostringstream where;
        where.precision(17);
        where << ShapeNames[Shape] << " at (" << X << ", " << Y << ") half side " << H << " colour " << std::hex
              << vcCurrentState.Color << std::dec << ": ";
        for (size_t i = 0; i < direct.Pixels.size(); ++i)
            if (direct.Pixels[i] != general.Pixels[i])
                return ::testing::AssertionFailure()
                    << where.str() << "pixel (" << i % Width << ", " << i / Width << ") " << std::hex
                    << direct.Pixels[i] << " instead of " << general.Pixels[i];
        if (directPattern != vcCurrentState.LinePatternOffset)
            return ::testing::AssertionFailure() << where.str() << "the line pattern carried on otherwise";
        if (direct.PrimitiveColor != general.PrimitiveColor)
            return ::testing::AssertionFailure() << where.str() << "another primitive colour";
        const vcTOutcodeRect &a = direct.Outcodes, &b = general.Outcodes;
        if (a.XMin != b.XMin || a.YMin != b.YMin || a.XMax != b.XMax || a.YMax != b.YMax)
            return ::testing::AssertionFailure() << where.str() << "another outcodes' rectangle";
        return ::testing::AssertionSuccess();
    }
    // Every shape at every sixteenth of a pixel (and between two) about
    // (X, Y), or at Count of them spread over the pixel.
    void EveryPosition(double X, double Y, double H, int32_t Count = 256)
    {
        for (int32_t k = 0; k < 256; k += 256 / Count)
            for (const double between : {0.0, 0.0217})
                for (const TShape shape : {Outline, Filled, Mark}) {
                    const double x = X + (k % 16) / 16.0 + between, y = Y + (k / 16) / 16.0 + between;
                    ASSERT_TRUE(Same(shape, x, y, H));
                }
    }
    std::vector<uint32_t> Background;
};

// The marks of the views are squares of half side 2; the direct path holds
// sides of up to 16 pixels, past which (and below a pixel) it must give
// what the primitives give all the same.
TEST_F(SquareMarkTest, DirectSquaresLeaveThePixelsOfTheirPrimitivesAtEverySixteenthAndSide)
{
    vcSetColor(0xFF785028u);
    BothWidths([this] {
        const int64_t before = vcDirectSquareMarks();
        EveryPosition(40, 30, 2);
        EXPECT_GT(vcDirectSquareMarks() - before, 3 * 2 * 200) << "the squares did not take the direct path";
        for (const double h : {0.25, 0.5, 1.0, 1.5, 2.03125, 3.0, 4.47, 7.96875, 8.0, 8.0625, 9.5})
            EveryPosition(40, 30, h, 16);
    });
}

// The colour's alpha weighs the outline and the blending fill; a replacing
// fill writes the colour; the other writers, the unsmoothed and the one- and
// four-pixel filters, a stippled or dashed line, a hatched fill and a fill
// mode that outlines or draws nothing are drawn as their primitives draw them.
TEST_F(SquareMarkTest, DirectSquaresFollowTheColourWriterFilterAndFillOfTheState)
{
    struct TCase {
        const char* Name;
        void (*Set)();
    };
    const TCase cases[] = {
        {"opaque", [] { vcSetColor(0xFF785028u); }},
        {"selected", [] { vcSetColor4f(100 / 255.0f, 100 / 255.0f, 216 / 255.0f, 0.8f); }},
        {"faint", [] { vcSetColor(0x1A10E0F0u); }},
        {"clear", [] { vcSetColor(0x00FFFFFFu); }},
        {"replacing", [] { vcSetSurfaceShaderOp(1); }},
        {"adding", [] { vcSetSurfaceShaderOp(5); }},
        {"blending, keeping alpha", [] { vcSetSurfaceShaderOp(11); }},
        {"unsmoothed", [] { vcSetLineSmoothing(false); }},
        {"one-pixel filter", [] { vcSetLineFilter(0); }},
        {"four-pixel filter", [] { vcSetLineFilter(2); }},
        {"additive line", [] { vcSetLineBlendFunction(1); }},
        {"stippled", [] {
             vcSetLinePatternIndex(0xFF00FF00u);
             vcSetLineStippling(true);
         }},
        {"outlined polygons", [] { vcSetPolygonFillMode(1); }},
        {"no polygons", [] { vcSetPolygonFillMode(0); }},
    };
    BothWidths([&] {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            vcPushState(vcsmAll);
            vcSetColor(0xFF785028u);
            c.Set();
            EveryPosition(40, 30, 2, 32);
            EveryPosition(20.5, 40.25, 3.5, 8);
            vcPopState();
        }
    });
}

// Squares across each side of a scissor, touching it, wholly beyond it and
// at the edges of the surface: the outline's clip rectangle lies two pixels
// inside the scissor, the fill's up to its far edges, and what lies past
// the write rectangle is not written.
TEST_F(SquareMarkTest, DirectSquaresAtTheClipEdgesLeaveThePixelsOfTheirPrimitives)
{
    vcSetColor(0xCC3060A0u);
    for (const bool scissor : {true, false}) {
        SCOPED_TRACE(scissor ? "scissor" : "surface");
        if (scissor)
            vcSetScissor(10, 10, 50, 36);
        const int32_t left = scissor ? 10 : 0, top = scissor ? 10 : 0;
        const int32_t right = scissor ? 50 : Width - 1, bottom = scissor ? 36 : Height - 1;
        for (double d = -8; d <= 8; d += 0.3125 + 0.0039) {
            for (const TShape shape : {Outline, Filled, Mark}) {
                ASSERT_TRUE(Same(shape, left + d, (top + bottom) / 2.0, 2));
                ASSERT_TRUE(Same(shape, right + d, (top + bottom) / 2.0 + 0.4, 2));
                ASSERT_TRUE(Same(shape, (left + right) / 2.0 + 0.1, top + d, 2));
                ASSERT_TRUE(Same(shape, (left + right) / 2.0, bottom + d, 3));
                ASSERT_TRUE(Same(shape, left + d, top + d, 2));
                ASSERT_TRUE(Same(shape, right - d, bottom + d, 1.5));
            }
        }
        vcSetScissor(0, 0, Width - 1, Height - 1);
    }
}

// Through a world transform the corners may come out in either order, at
// the rounding of the transform, turned (then no longer a rectangle along
// the axes) or beyond the fixed range.
TEST_F(SquareMarkTest, DirectSquaresThroughTransformsLeaveThePixelsOfTheirPrimitives)
{
    vcSetColor(0xFF20A040u);
    struct TCase {
        const char* Name;
        void (*Set)();
        double X, Y, H;
    };
    const TCase cases[] = {
        {"scaled, y up", [] { vcScale(1.37, -0.81); }, 30.3, -41.7, 2.2},
        {"mirrored, moved", [] {
             vcTranslate(97.3, 3.1);
             vcScale(-2.0, 1.25);
         }, 20.1, 22.9, 1.3},
        {"turned", [] { vcRotateAbout(0.3, 40, 30); }, 40.2, 30.7, 2.0},
        {"far", [] {}, 1e12, 30, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        vcSetMatrixMode(1);
        vcPushMatrix();
        c.Set();
        vcSetTransformation(true);
        for (int32_t k = 0; k < 40; ++k)
            for (const TShape shape : {Outline, Filled, Mark})
                ASSERT_TRUE(Same(shape, c.X + k * 0.0413, c.Y - k * 0.0291, c.H));
        vcSetTransformation(false);
        vcPopMatrix();
        vcSetMatrixMode(0);
    }
}

// Squares of every kind of position, side and colour drawn one after the
// other, more kinds than the direct path keeps at once, with the line filter
// changed between them and the registers' width in turn: each must still
// give its primitives' pixels.
TEST_F(SquareMarkTest, ManyKindsOfSquareInTurnLeaveThePixelsOfTheirPrimitives)
{
    std::mt19937 random(2060);
    std::uniform_real_distribution<double> x(6, Width - 6), y(6, Height - 6), h(0.5, 5);
    const uint32_t alphas[] = {255, 204, 128, 51};
    for (int32_t n = 0; n < 3000; ++n) {
        if (n == 1500)
            vcSetLineFilter(2);
        vcSetWideSquareMarkLanes(n % 2 == 0);
        vcSetColor((uint32_t(random()) & 0x00FFFFFFu) | alphas[n % 4] << 24);
        ASSERT_TRUE(Same(TShape(n % 3), x(random), y(random), std::round(h(random) * 4) / 4));
    }
}

}  // namespace
}  // namespace polyra
