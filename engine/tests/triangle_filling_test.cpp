#include "drawing_test_support.h"

#include "engine/immediate_2d.h"
#include "engine/raster_frame.h"
#include "engine/triangle_filling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;

constexpr uint32_t White = 0xFFFFFFFFu;

class TriangleTest : public TDrawingTest {
protected:
    void SetUp() override
    {
        TDrawingTest::SetUp();
        vcSetSurfaceShaderOp(1);
        vcSetColor(White);
    }
    void Triangle(double X1, double Y1, double X2, double Y2, double X3, double Y3)
    {
        vcBegin(vcpmTriangles);
        vcVertex2(X1, Y1);
        vcVertex2(X2, Y2);
        vcVertex2(X3, Y3);
        vcEnd();
    }
    int32_t RowCount(int32_t Y) const
    {
        int32_t n = 0;
        for (int32_t x = 0; x < Surface->Width; ++x)
            n += Pixel(x, Y) != 0;
        return n;
    }
};

TEST_F(TriangleTest, RowsRunFromCeilOfTopToCeilOfBottomMinusOne)
{
    Triangle(2, 2.5, 30, 2.5, 2, 10);
    EXPECT_EQ(RowCount(2), 0);
    EXPECT_GT(RowCount(3), 0);
    EXPECT_GT(RowCount(9), 0);
    EXPECT_EQ(RowCount(10), 0);
    // Pixels from floor(left x) to floor(right x) - 1.
    EXPECT_EQ(Pixel(2, 3), White);
    EXPECT_EQ(Pixel(1, 3), 0u);
}

// The span fillers were chosen by the texture settings only: after a
// pass-through surface shader a blending one kept storing colours as they
// are.
TEST_F(TriangleTest, SpanFillersFollowTheSurfaceShader)
{
    Surface->Fill(0xFF000000u, 1);
    vcSetSurfaceShaderOp(9);
    vcSetColor(0x80FFFFFFu);
    Triangle(2, 2, 30, 2, 2, 30);
    EXPECT_EQ(Pixel(4, 4), 0xBF7F7F7Fu);
}

TEST_F(TriangleTest, TriangleWithinOneRowBandFillsNothing)
{
    Triangle(2, 3.1, 30, 3.5, 9, 3.9);
    EXPECT_EQ(CountOther(0), 0);
}

TEST_F(TriangleTest, CullModesDropOneWindingEach)
{
    auto both = [&] {
        Surface->Fill(0, 1);
        Triangle(2, 2, 20, 2, 2, 20);  // winding product positive: not negative
        int32_t first = CountOther(0);
        Surface->Fill(0, 1);
        Triangle(2, 2, 2, 20, 20, 2);  // the same triangle, negative
        return std::pair(first, CountOther(0));
    };
    auto none = both();
    EXPECT_GT(none.first, 0);
    EXPECT_EQ(none.first, none.second);
    vcSetPolygonCullMode(1);
    auto one = both();
    EXPECT_EQ(one.first, none.first);
    EXPECT_EQ(one.second, 0);
    vcSetPolygonCullMode(2);
    auto two = both();
    EXPECT_EQ(two.first, 0);
    EXPECT_EQ(two.second, none.second);
}

// The unclipped flat fill works from the positions alone and writes four
// pixels at a time; for triangles inside the clip rectangle it must give
// the pixels of the general fill that the clipped one runs: both windings
// under each cull mode, solid and blended spans, rows and columns shared
// with the vertices (a coarse grid of them) and spans of every length.
TEST_F(TriangleTest, UnclippedFlatFillGivesThePixelsOfTheGeneralFill)
{
    std::mt19937 random(60);
    std::uniform_int_distribution<int32_t> xs(0, Surface->Width * 16), ys(0, Surface->Height * 16), grid(0, 8);
    const uint32_t background = 0x80402010u;
    for (int32_t op : {1, 9}) {
        vcSetSurfaceShaderOp(op);
        for (int32_t cull : {0, 1, 2}) {
            vcSetPolygonCullMode(cull);
            for (int32_t n = 0; n < 300; ++n) {
                vcTVector2i p[3];
                for (vcTVector2i& v : p)
                    v = n % 2 == 0 ? vcTVector2i{{{xs(random), ys(random)}}}
                                   : vcTVector2i{{{grid(random) * Surface->Width * 2, grid(random) * Surface->Height * 2}}};
                const uint32_t color = uint32_t(random());
                std::vector<uint32_t> drawn[2];
                for (int32_t clipped = 0; clipped < 2; ++clipped) {
                    Surface->Fill(background, 1);
                    vcSWLoadTargetRegisters();
                    vcRasterFrame.PrimitiveColor = color;
                    (clipped ? vcSWFillTriangleFlatClipped : vcSWFillTriangleFlat)(p[0], p[1], p[2]);
                    drawn[clipped] = testing::SurfacePixels(*Surface);
                }
                ASSERT_EQ(drawn[0], drawn[1]) << "op " << op << " cull " << cull << " (" << p[0].X << "," << p[0].Y
                                              << ") (" << p[1].X << "," << p[1].Y << ") (" << p[2].X << "," << p[2].Y
                                              << ")";
            }
        }
    }
    vcSetPolygonCullMode(0);
}

TEST_F(TriangleTest, QuadFillsItsDiagonalRowsOnce)
{
    vcSetSurfaceShaderOp(5);  // add: a pixel filled twice would show it
    vcSetColor(0x01010101u);
    vcBegin(vcpmQuads);
    vcVertex2(5.3, 3.7);
    vcVertex2(50.1, 9.2);
    vcVertex2(40.6, 44.4);
    vcVertex2(2.2, 30.9);
    vcEnd();
    int32_t filled = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            uint32_t p = Pixel(x, y);
            EXPECT_TRUE(p == 0 || p == 0x01010101u) << x << "," << y;
            filled += p != 0;
        }
    EXPECT_GT(filled, 1000);
}

TEST_F(TriangleTest, TriangleOutsideTheClipRectangleDrawsNothing)
{
    Triangle(-10, -10, 10, -30, -30, 10);  // around the corner, outside
    Triangle(-5, 5, -1, 20, -9, 30);       // beyond the left side
    EXPECT_EQ(CountOther(0), 0);
    Triangle(-10, -10, 30, 10, -10, 30);  // crosses: clipped
    EXPECT_EQ(Pixel(0, 0), White);
    EXPECT_EQ(Pixel(5, 20), White);
}

// The span tables held 2048 rows, whatever the surface.
TEST_F(TriangleTest, TrianglesTallerThan2048RowsFillEveryRow)
{
    Open(8, 3000);
    vcSetSurfaceShaderOp(1);
    vcBegin(vcpmQuads);
    vcVertex2(0, 0);
    vcVertex2(8, 0);
    vcVertex2(8, 3000);
    vcVertex2(0, 3000);
    vcEnd();
    EXPECT_EQ(CountOther(White), 0);
}

// Winding and area products of far-away vertices overflowed 32 bits.
TEST_F(TriangleTest, HugeTrianglesAreClippedAndFillTheSurface)
{
    Triangle(-1e8, -1e8, 1e8, -1e8, 0, 1e8);
    Triangle(-1e8, -1e8, 0, 1e8, -1e8, 1e8);
    EXPECT_EQ(CountOther(White), 0);
    // Called directly, unclipped: the spans are still cut to the surface.
    Surface->Fill(0, 1);
    vcSWLoadTargetRegisters();
    vcRasterFrame.PrimitiveColor = White;
    vcSWFillTriangleFlat({{{-1 << 30, -1 << 30}}}, {{{1 << 30, -1 << 30}}}, {{{0, 1 << 30}}});
    EXPECT_EQ(Pixel(32, 24), White);
}

TEST_F(TriangleTest, GradientModulationUsesTheBorderLookupWhateverTheFilters)
{
    std::unique_ptr<vcTSurface> ramp;
    vcCreateSurface(ramp, 4, 1);
    const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, White};
    for (int32_t i = 0; i < 4; ++i)
        std::memcpy(ramp->GetPixelOffset(i, 0), &texels[i], 4);
    vcSetTextureBorderLoColor(0xFF102030u);
    vcSetTextureBorderHiColor(0xFF405060u);
    vcSetTextureShaderColorArg1(1);
    vcSetTextureShaderColorOp(2);
    vcSetTextureMagFilter(1);
    vcSetTexture(ramp.get(), 0);
    vcBeginFormat(vcpmQuads, vcvfVertex2d | vcvfTexCoord1d);
    vcVertex2(0, 0);
    vcTexCoord1d(-0.5);
    vcVertex2(64, 0);
    vcTexCoord1d(1.5);
    vcVertex2(64, 48);
    vcTexCoord1d(1.5);
    vcVertex2(0, 48);
    vcTexCoord1d(-0.5);
    vcEnd();
    EXPECT_EQ(Pixel(8, 20), 0xFE0F1F2Fu);   // below 0: the low border
    EXPECT_EQ(Pixel(28, 20), 0xFE00FE00u);  // texel 1
    EXPECT_EQ(Pixel(56, 20), 0xFE3F4F5Fu);  // 1 and above: the high border
    vcSetTexture(nullptr, 0);
}

TEST_F(TriangleTest, AlphaTestFunctions)
{
    vcCurrentState.AlphaRef = 0.5;
    vcRasterFrame.AlphaReference = 128;
    const bool expected[8][3] = {{1, 1, 1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 1},
                                 {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 1, 1}};
    const uint32_t alphas[3] = {127, 128, 129};
    for (int32_t f = 0; f < 8; ++f)
        for (int32_t i = 0; i < 3; ++i) {
            vcCurrentState.AlphaFunc = f;
            EXPECT_EQ(vcSWAlphaTestPasses(alphas[i] << 24), expected[f][i]) << f << " " << alphas[i];
        }
}

}  // namespace
}  // namespace polyra
