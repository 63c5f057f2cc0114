#include "drawing_3d_support.h"

#include "engine/depth_triangles.h"

#include <utility>

namespace polyra {
namespace {

using testing::TDrawing3DTest;

constexpr uint32_t Red = 0xFFFF0000u, Blue = 0xFF0000FFu, One = 0x01010101u;

class DepthTriangles : public TDrawing3DTest {
protected:
    // A screen vertex at pixel (X, Y) (28.4 from the pixel position) and depth Z (8.24).
    static vcTScreenVertex S(double X, double Y, int32_t Z, uint32_t Color)
    {
        vcTScreenVertex v{};
        v.X = float(X);
        v.Y = float(Y);
        v.XF = int32_t(X * 16);
        v.YF = int32_t(Y * 16);
        v.ZF = Z;
        v.Color = Color;
        v.RHW = 1;
        return v;
    }
    // The fillers' winding, as the pipeline leaves it.
    static void Order(vcTScreenVertex& A, vcTScreenVertex& B, vcTScreenVertex& C)
    {
        (void)B;
        int64_t area = (int64_t(B.XF) - A.XF) * (int64_t(C.YF) - A.YF) - (int64_t(C.XF) - A.XF) * (int64_t(B.YF) - A.YF);
        if (area > 0)
            std::swap(A, C);
    }
    void Flat(vcTScreenVertex A, vcTScreenVertex B, vcTScreenVertex C)
    {
        Order(A, B, C);
        vcSWLoadTargetRegisters();
        vcSWFillTriangleFlatZ(A, B, C);
    }
    void Shaded(vcTScreenVertex A, vcTScreenVertex B, vcTScreenVertex C)
    {
        Order(A, B, C);
        vcSWLoadTargetRegisters();
        vcSWFillTriangleShadedZ(A, B, C);
    }
};

TEST_F(DepthTriangles, PixelPassesWhenNotBehindTheStoredDepth)
{
    // Winding of the fillers: (x1 - x0)(y2 - y0) - (x2 - x0)(y1 - y0) <= 0.
    const int32_t half = 1 << 23;
    Flat(S(4, 4, half, Red), S(20, 4, half, Red), S(4, 20, half, Red));
    EXPECT_EQ(Pixel(6, 6), Red);
    EXPECT_EQ(Depth(6, 6), uint32_t(half));
    // Equal depth passes; a farther one does not; a negative one always does.
    Flat(S(4, 4, half, Blue), S(20, 4, half, Blue), S(4, 20, half, Blue));
    EXPECT_EQ(Pixel(6, 6), Blue);
    Flat(S(4, 4, half + 1, Red), S(20, 4, half + 1, Red), S(4, 20, half + 1, Red));
    EXPECT_EQ(Pixel(6, 6), Blue);
    Flat(S(4, 4, -5, Red), S(20, 4, -5, Red), S(4, 20, -5, Red));
    EXPECT_EQ(Pixel(6, 6), Red);
    EXPECT_EQ(Depth(6, 6), uint32_t(-5));
    // Reading off: everything passes; writing off: the depth buffer stays.
    vcSetDepthBufferRead(false);
    vcSetDepthBufferWrite(false);
    Flat(S(4, 4, half, Blue), S(20, 4, half, Blue), S(4, 20, half, Blue));
    EXPECT_EQ(Pixel(6, 6), Blue);
    EXPECT_EQ(Depth(6, 6), uint32_t(-5));
}

TEST_F(DepthTriangles, SameTriangleTwiceDrawsTwiceAndSharedEdgesOnce)
{
    vcSetSurfaceShaderOp(5);  // add: every write shows
    const int32_t z = 1 << 20;
    Flat(S(2, 2, z, One), S(30, 2, z, One), S(2, 30, z, One));
    Flat(S(2, 2, z, One), S(30, 2, z, One), S(2, 30, z, One));
    EXPECT_EQ(Pixel(4, 4), 2 * One);

    Surface->Fill(0, 3);
    // A quad split along its diagonal, and a horizontal shared edge.
    Flat(S(1.5, 1.25, z, One), S(40.5, 1.25, z, One), S(1.5, 30.75, z, One));
    Flat(S(40.5, 1.25, z, One), S(40.5, 30.75, z, One), S(1.5, 30.75, z, One));
    Flat(S(1.5, 30.75, z, One), S(40.5, 30.75, z, One), S(1.5, 45.5, z, One));
    int32_t covered = 0;
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            ASSERT_LE(Pixel(x, y), One) << x << " " << y;
            covered += Pixel(x, y) == One;
        }
    EXPECT_EQ(Pixel(2, 2), One);
    EXPECT_EQ(Pixel(40, 30), One);
    EXPECT_GT(covered, 39 * 29);
}

TEST_F(DepthTriangles, ShadedChannelsInterpolateAndTrianglesInOneRowBandDrawNothing)
{
    Shaded(S(0, 0, 0, 0xFF000000u), S(64, 0, 0, 0xFFFF0000u), S(0, 48, 0, 0xFF000000u));
    uint32_t left = Pixel(1, 1) >> 16 & 255, right = Pixel(50, 1) >> 16 & 255;
    EXPECT_LT(left, 10u);
    EXPECT_GT(right, 190u);
    Surface->Fill(0, 3);
    Flat(S(0, 3.1, 0, Red), S(60, 3.2, 0, Red), S(10, 3.9, 0, Red));
    EXPECT_EQ(CountOther(0), 0);
}

TEST_F(DepthTriangles, AlphaTestAndDepthOffset)
{
    // A flat colour that fails the alpha test draws nothing at all.
    vcCurrentState.AlphaTest = true;
    vcCurrentState.AlphaFunc = 6;  // greater
    vcRasterFrame.AlphaReference = 128;
    Flat(S(4, 4, 0, 0x40FF0000u), S(20, 4, 0, 0x40FF0000u), S(4, 20, 0, 0x40FF0000u));
    EXPECT_EQ(CountOther(0), 0);
    Flat(S(4, 4, 0, Red), S(20, 4, 0, Red), S(4, 20, 0, Red));
    EXPECT_EQ(Pixel(6, 6), Red);
    vcCurrentState.AlphaTest = false;
    // The triangle's depth offset is added to every depth it writes.
    vcRasterFrame.DepthOffset = 1000;
    Flat(S(30, 4, 5000, Blue), S(50, 4, 5000, Blue), S(30, 20, 5000, Blue));
    EXPECT_EQ(Depth(32, 6), 6000u);
    vcRasterFrame.DepthOffset = 0;
}

TEST_F(DepthTriangles, SpanTableServesSurfacesTallerThan2048Rows)
{
    Open3D(4, 3000);
    Flat(S(0, 0, 0, Red), S(4, 0, 0, Red), S(0, 3000, 0, Red));
    Flat(S(4, 0, 0, Red), S(4, 3000, 0, Red), S(0, 3000, 0, Red));
    EXPECT_EQ(CountOther(Red), 0);
    EXPECT_GE(vcSWDepthSpanRows(), 3000);
}

}  // namespace
}  // namespace polyra
