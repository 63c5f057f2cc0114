#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_rasterizer.h"
#include "engine/raster_frame.h"

#include <gtest/gtest.h>

namespace polyra {
namespace {

using testing::TDrawingTest;

class LineTest : public TDrawingTest {
protected:
    uint32_t Lane(int32_t X, int32_t Y) const { return Pixel(X, Y) & 255; }
};

TEST_F(LineTest, OpaqueUnsmoothedLineFadesItsEndsAndWrites253Inside)
{
    vcSetLineSmoothing(false);
    vcSetColor(0xFFFFFFFFu);
    vcLine(2, 10, 20, 10);
    EXPECT_EQ(Pixel(2, 10), 0x7E7E7E7Eu);  // the start on a pixel centre: half weight
    for (int32_t x = 3; x <= 19; ++x)
        EXPECT_EQ(Pixel(x, 10), 0xFDFDFDFDu) << x;
    EXPECT_EQ(Pixel(20, 10), 0x7E7E7E7Eu);
    // The extra last step has no coverage at an integral end.
    EXPECT_EQ(Pixel(21, 10), 0u);
    EXPECT_EQ(CountOther(0), 19);
}

TEST_F(LineTest, ZeroLengthLineDrawsNothingAndKeepsThePattern)
{
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0xF0F0F0F0u);
    vcCurrentState.LinePatternOffset = 12345;
    vcLine(5, 5, 5, 5);
    EXPECT_EQ(CountOther(0), 0);
    EXPECT_EQ(vcCurrentState.LinePatternOffset, 12345);
}

TEST_F(LineTest, DiagonalIsXMajorOnePixelPerColumn)
{
    vcSetLineSmoothing(false);
    vcLine(2, 2, 12, 12);
    for (int32_t x = 3; x <= 11; ++x)
        EXPECT_NE(Pixel(x, x), 0u) << x;
    EXPECT_EQ(CountOther(0), 11);
}

TEST_F(LineTest, FourPixelFilterWritesFourSymmetricPixelsAcross)
{
    vcSetLineFilter(2);
    vcLine(2, 20, 40, 20);
    EXPECT_EQ(Pixel(10, 18), 0u);
    EXPECT_EQ(Pixel(10, 23), 0u);
    uint32_t centre = Lane(10, 20);
    EXPECT_GT(centre, Lane(10, 19));
    EXPECT_EQ(Lane(10, 19), Lane(10, 21));  // distance 1 on either side
    EXPECT_GT(Lane(10, 19), 0u);
    const vcTRasterFrame& f = vcRasterFrame;
    for (int i = 0; i <= 64; ++i)
        EXPECT_EQ(f.FilterTable4[64 - i], f.FilterTable4[64 + i]);
}

TEST_F(LineTest, LongLinesKeepTheirSlopeBeyondTheOldMinorLimit)
{
    // A minor extent of 2500 pixels overflowed a 32-bit slope numerator.
    Open(3010, 2510);
    vcSetLineSmoothing(false);
    vcLine(0, 0, 3000, 2500);
    EXPECT_NE(Pixel(1500, 1250), 0u);
    EXPECT_EQ(Pixel(1500, 1249), 0u);
    EXPECT_EQ(Pixel(1500, 1251), 0u);
    EXPECT_NE(Pixel(2400, 2000), 0u);
}

TEST_F(LineTest, StippledPolylineCarriesThePatternAcrossOutsideSegments)
{
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0xFF00FF00u);
    vcCurrentState.LinePatternOffset = 0;
    vcBegin(vcpmLineStrip);
    vcVertex2(5, 5);
    vcVertex2(-10, 5);   // leaves the surface
    vcVertex2(-10, 40);  // wholly outside
    vcVertex2(5, 40);
    vcEnd();
    EXPECT_EQ(vcCurrentState.LinePatternOffset, (15 + 35 + 15) * 65536);
}

TEST_F(LineTest, ReversedLineRunsItsPatternFromTheFirstGivenPoint)
{
    vcSetLineSmoothing(false);
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0xFFFF0000u);
    vcCurrentState.LinePatternOffset = 0;
    vcLine(2, 5, 40, 5);
    EXPECT_NE(Pixel(17, 5), 0u);
    EXPECT_EQ(Pixel(18, 5), 0u);
    vcCurrentState.LinePatternOffset = 0;
    vcLine(40, 9, 2, 9);
    EXPECT_NE(Pixel(39, 9), 0u);
    EXPECT_NE(Pixel(25, 9), 0u);
    EXPECT_EQ(Pixel(24, 9), 0u);
}

TEST_F(LineTest, PatternsOfNothingAndBelowOneSixteenthPixel)
{
    vcSetLineSmoothing(false);
    vcSetLineStippling(true);
    vcSetLinePatternIndex(0);
    vcLine(2, 5, 40, 5);
    EXPECT_EQ(CountOther(0), 0);
    // Below 1/16 pixel per entry the level-5 average (half) is drawn.
    vcSetLinePatternIndex(0xFFFF0000u);
    vcSetLinePatternScale(1.0 / 32);
    vcLine(2, 9, 40, 9);
    for (int32_t x = 3; x < 40; ++x)
        EXPECT_EQ(Pixel(x, 9), 0x7E7E7E7Eu) << x;
}

TEST_F(LineTest, LinearStippleInterpolatesTowardTheFirstEntryAtTheEnd)
{
    vcSetLinePatternIndex(0x80000001u);  // entries 0 and 31 on
    vcSetLinePatternFilter(1);
    EXPECT_EQ(vcSWLinePatternLinear(65536, 31 * 65536 + 32768), 65536u);
    vcSetLinePatternIndex(0x00000001u);  // entry 31 only
    EXPECT_EQ(vcSWLinePatternLinear(65536, 31 * 65536 + 32768), 32768u);
    EXPECT_EQ(vcSWLinePatternNearest(65536, 31 * 65536 + 32768), 65536u);
}

TEST_F(LineTest, BlendFunctions)
{
    struct TCase {
        int32_t Function;
        uint32_t Background, Destination, Color, Factor, Expected;
    };
    const TCase cases[] = {
        // Signed add below the background darkens, clamped at 0.
        {1, 0x808080, 0xFF808080u, 0xFF404040u, 0, 0xFF404040u},
        {1, 0x808080, 0xFF202020u, 0xFF404040u, 0, 0xFF000000u},
        // Add saturates at 255, alpha included.
        {2, 0, 0x80F00010u, 0xFF202020u, 0, 0xFFFF1F2Fu},
        // Tint mixes toward the grey times TextureFactor, alpha toward 0.
        {3, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF0000FFu, 0x010101FDu},
    };
    vcSetLineSmoothing(false);
    int32_t y = 2;
    for (const TCase& c : cases) {
        vcCurrentState.LineBlendBackground = int32_t(c.Background);
        vcSetLineBlendFunction(c.Function);
        vcSetTextureFactor(c.Factor);
        Surface->Fill(c.Destination, 1, 0, y, 64, 1);
        vcSetColor(c.Color);
        vcLine(2, y, 30, y);
        EXPECT_EQ(Pixel(10, y), c.Expected) << c.Function << " " << std::hex << c.Destination;
        y += 3;
    }
}

// 3D lines are not cut to the line clip rectangle: the pixels beside them
// and their last step reach past the surface and the scissor.
TEST_F(LineTest, LinesAlongTheBorderWriteNothingOutsideTheScissor)
{
    vcSetLineFilter(2);
    vcSWLoadTargetRegisters();
    vcTScreenVertex a{}, b{};
    a.XF = 0, a.YF = 0, a.Color = 0xFFFFFFFFu;
    b.XF = 63 * 16, b.YF = 0, b.Color = 0xFFFFFFFFu;
    vcSWRasterLine(a, b);
    a.XF = 0, a.YF = 47 * 16;
    b.XF = 63 * 16, b.YF = 47 * 16 + 15;
    vcSWRasterLine(a, b);
    EXPECT_NE(Pixel(30, 0), 0u);
    EXPECT_NE(Pixel(30, 47), 0u);

    Surface->Fill(0, 1);
    vcSetScissor(10, 10, 40, 30);
    vcSWLoadTargetRegisters();
    a.XF = 0, a.YF = 10 * 16;
    b.XF = 63 * 16, b.YF = 10 * 16;
    vcSWRasterLine(a, b);
    a.XF = 40 * 16, a.YF = 0;
    b.XF = 40 * 16, b.YF = 47 * 16;
    vcSWRasterLine(a, b);
    EXPECT_NE(Pixel(20, 10), 0u);
    EXPECT_TRUE(UntouchedOutside(10, 10, 40, 30, 0));
}

TEST_F(LineTest, DepthTestedWalkerSkipsStepsBehindAndPassesEqualDepth)
{
    Surface->CreateDepthBuffer();
    Surface->Fill(0, 2);
    vcSetLineSmoothing(false);
    vcSetDepthBufferRead(true);
    vcSWLoadTargetRegisters();
    auto depth = [&](int32_t X, int32_t Y) {
        return reinterpret_cast<uint32_t*>(Surface->DepthBuffer.Offset + Y * Surface->DepthBuffer.Pitch) + X;
    };
    for (int32_t x = 0; x < 64; ++x)
        *depth(x, 5) = x < 20 ? 1000 : 500;
    vcTScreenVertex a{}, b{};
    a.XF = 2 * 16, a.YF = 5 * 16, a.ZF = 1000, a.Color = 0xFFFFFFFFu;
    b.XF = 40 * 16, b.YF = 5 * 16, b.ZF = 1000, b.Color = 0xFFFFFFFFu;
    vcSWRasterLine(a, b);
    EXPECT_NE(Pixel(10, 5), 0u);  // equal depth passes
    EXPECT_EQ(Pixel(30, 5), 0u);  // behind
    EXPECT_EQ(*depth(10, 5), 1000u);  // lines never write depth
}

}  // namespace
}  // namespace polyra
