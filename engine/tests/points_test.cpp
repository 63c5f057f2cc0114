#include "drawing_test_support.h"

#include "engine/immediate_2d.h"
#include "engine/pixel_combiners.h"
#include "engine/points.h"
#include "engine/raster_frame.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;

// Points write through the surface combiner: replace, so that the
// coverage alpha shows as it is.
class PointTest : public TDrawingTest {
protected:
    void SetUp() override
    {
        TDrawingTest::SetUp();
        vcSetSurfaceShaderOp(1);
    }
};

// Pixels of a point: x = 16c + 8 is the centre of pixel c.
TEST_F(PointTest, OnePixelPointCoversExactlyItsPixelOrHalvesAtTheEdge)
{
    vcSetPointSize(1);
    vcSetColor(0xFFFFFFFFu);
    vcPoint(10.5, 5.5);
    EXPECT_EQ(Pixel(10, 5), 0xFFFFFFFFu);
    EXPECT_EQ(CountOther(0), 1);
    Surface->Fill(0, 1);
    vcPoint(10, 5.5);  // x = 16 * 10: half in pixel 9, half in pixel 10
    EXPECT_EQ(Pixel(9, 5) >> 24, 0x7Fu);
    EXPECT_EQ(Pixel(10, 5) >> 24, 0x7Fu);
    EXPECT_EQ(CountOther(0), 2);
}

TEST_F(PointTest, PointOutsideTheLineClipRectangleIsNotDrawn)
{
    vcSetPointSize(3);
    vcSetColor(0xFFFFFFFFu);
    vcPoint(1.5, 20.5);  // one pixel inside the scissor, outside the line clip rectangle
    EXPECT_EQ(CountOther(0), 0);
    vcPoint(2.5, 20.5);
    EXPECT_EQ(CountOther(0), 9);
}

// A point wider than the 2-pixel inset of the line clip rectangle reached
// past the scissor and the surface.
TEST_F(PointTest, WidePointsAreClippedToTheScissor)
{
    vcSetPointSize(40);
    vcSetColor(0xFFFFFFFFu);
    vcPoint(3, 3);
    vcPoint(60, 44);
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(63, 47), 0xFFFFFFFFu);
    Surface->Fill(0, 1);
    vcSetScissor(10, 10, 30, 30);
    vcPoint(13, 13);
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_TRUE(UntouchedOutside(10, 10, 30, 30, 0));
}

TEST_F(PointTest, PointBehindTheDepthAtItsFirstPixelIsDroppedWhole)
{
    Surface->CreateDepthBuffer();
    Surface->Fill(0xFFFFFFFFu, 2);
    vcSetPointSize(2);
    vcSWLoadTargetRegisters();
    auto depth = [&](int32_t X, int32_t Y) {
        return reinterpret_cast<uint32_t*>(Surface->DepthBuffer.Offset + Y * Surface->DepthBuffer.Pitch) + X;
    };
    *depth(9, 9) = 100;
    vcTScreenVertex v{};
    v.XF = 10 * 16, v.YF = 10 * 16, v.ZF = 200, v.Color = 0xFFFFFFFFu;
    vcSWPlotPoint(v);  // block from pixel (9, 9)
    EXPECT_EQ(CountOther(0), 0);
    v.ZF = 100;
    vcSWPlotPoint(v);
    EXPECT_EQ(CountOther(0), 4);
}

// Points blending by their alpha, nearly all of a plan's, blend inline
// instead of through the combiner's pixel form, those up to a pixel wide
// by a block of their own. Points of every size at
// random places, some cut by the surface's edges, over random pixels: the
// sources the replacing combiner writes, blended by the pixel form, are
// what the inline blend leaves.
TEST_F(PointTest, InlineBlendGivesThePixelFormsBytes)
{
    std::mt19937 random(60);
    const double sizes[] = {0.125, 0.25, 0.5, 0.75, 1, 1.5, 2, 3, 5};
    auto pixels = [&] {
        std::vector<uint32_t*> p;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x)
                p.push_back(reinterpret_cast<uint32_t*>(Surface->GetPixelOffset(x, y)));
        return p;
    }();
    for (int round = 0; round < 3000; ++round) {
        vcSetPointSize(sizes[round % 9]);
        const vcTVector2i at{{{int32_t(random() % (64 * 16 + 160)) - 80, int32_t(random() % (48 * 16 + 160)) - 80}}};
        const uint32_t alphas[] = {0, 1, 128, 255, uint32_t(random()) & 255};
        vcRasterFrame.PrimitiveColor = (uint32_t(random()) & 0x00FFFFFFu) | 0x00010101u | (alphas[round % 5] << 24);
        std::vector<uint32_t> background(pixels.size()), source(pixels.size(), 0);
        for (uint32_t& b : background)
            b = uint32_t(random());

        vcSetSurfaceShaderOp(1);
        vcSWLoadTargetRegisters();
        for (size_t i = 0; i < pixels.size(); ++i)
            *pixels[i] = 0;
        vcSWPlotPoint2(at);
        for (size_t i = 0; i < pixels.size(); ++i)
            source[i] = *pixels[i];

        vcSetSurfaceShaderOp(9);
        vcSWLoadTargetRegisters();
        ASSERT_EQ(vcRasterFrame.SurfaceCombiner, vcSWSurfaceCombiner(9).Pixel);
        for (size_t i = 0; i < pixels.size(); ++i)
            *pixels[i] = background[i];
        vcSWPlotPoint2(at);
        for (size_t i = 0; i < pixels.size(); ++i) {
            uint32_t expected = background[i];
            if (source[i] != 0)
                vcSWSurfaceCombiner(9).Pixel(&expected, source[i], 255);
            ASSERT_EQ(*pixels[i], expected) << "round " << round << " pixel " << i;
        }
    }
}

}  // namespace
}  // namespace polyra
