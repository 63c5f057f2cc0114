/*
 * Drives the 2D matrix operations and checks what they leave in the global transform state: the
 * current matrix, its inverse, and the tables and selector used to turn coordinates into fixed
 * point. The selector indexes an array of converters, and the chosen converter reads the matching
 * table, so both have to follow every matrix change. Positions come out in sixteenths of a pixel
 * and texture coordinates with 24 fraction bits. The later tests call the converters directly,
 * with tables of their own or against the plain formulas.
 */
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

using namespace polyra;
using polyra::testing::TEngineTest;

namespace {

class Transforms2D : public TEngineTest {
protected:
    void SetUp() override
    {
        vcCreateSurfaceViewport(Surface, 200, 100, Viewport);
        vcSetViewport(Viewport);
    }
    void TearDown() override
    {
        // The matrix stacks are global, so pushes left over from a test are undone here. Only the
        // stack of the current mode is emptied: a test that switches the mode has to switch it
        // back.
        while (vcTransforms2D.StackDepth[vcCurrentState.CurrentMatrix] > 0)
            vcPopMatrix();
        TEngineTest::TearDown();
        vcFreeSurface(Surface);
    }
    // Converts one double point with the selected converter.
    std::pair<int32_t, int32_t> Fix(double X, double Y)
    {
        // One point is converted, but the arrays are 16-byte aligned and have room for two.
        alignas(16) double xs[2] = {X, 0}, ys[2] = {Y, 0};
        alignas(16) int32_t out[4];
        vcSWFixConvertersD[vcTransforms2D.PositionSelector](1, xs, ys, out, *vcTransforms2D.PositionTableD);
        return {out[0], out[1]};
    }
    std::unique_ptr<vcTSurface> Surface;
    vcTViewport* Viewport = nullptr;
};

}  // namespace

TEST_F(Transforms2D, WithoutTransformationCoordinatesArePixels)
{
    vcSetTransformation(false);
    EXPECT_EQ(vcTransforms2D.PositionSelector, 0);
    // Sixteenths of a pixel: 10.5 * 16 = 168 and 3.25 * 16 = 52.
    EXPECT_EQ(Fix(10.5, 3.25), std::make_pair(168, 52));
    vcSetTransformation(true);
    EXPECT_EQ(vcTransforms2D.PositionSelector, 1);  // the window is scaled and offset
}

TEST_F(Transforms2D, SelectorOfTheViewportMatrix)
{
    // A one-to-one window at the surface origin: x' = x, y' = y (world y down).
    vcSetWindow(0, 200, 100, 0);
    EXPECT_EQ(vcCurrentState.Matrix[0][4], 1);
    EXPECT_EQ(vcTransforms2D.PositionSelector, 0);
    // A window of 100 x 50 on 200 x 100 pixels scales by 2, so the plain pixel converter no longer
    // fits and the one with scale and offset is chosen.
    vcSetWindow(0, 100, 0, -50);
    EXPECT_EQ(vcTransforms2D.PositionSelector, 1);
    vcRotate(0.25);
    EXPECT_EQ(vcTransforms2D.PositionSelector, 2);
    vcRotate(-0.25);
    // Turning back by -0.25 can leave rounding residue. Starting from the identity makes the
    // selector below depend on the 2 pi rotation alone.
    vcLoadIdentity();
    vcRotate(2 * std::numbers::pi);
    EXPECT_EQ(vcTransforms2D.PositionSelector, 2);  // sin(2 pi) is not exactly 0
}

TEST_F(Transforms2D, ConversionTruncatesTowardZero)
{
    vcSetTransformation(false);
    // -0.03 * 16 = -0.48 becomes 0, where rounding down would give -1; likewise -1.99 * 16 =
    // -31.84 becomes -31, not -32.
    EXPECT_EQ(Fix(-0.03, 0.03).first, 0);
    EXPECT_EQ(Fix(-1.99, 0).first, -31);
    float xs[1] = {-0.03f}, ys[1] = {2.0f};
    int32_t out[2];
    vcSWFixScale(1, xs, ys, out, *vcTransforms2D.PositionTableS);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 32);
}

TEST_F(Transforms2D, RotateAboutAPoint)
{
    vcSetTransformation(true);
    vcSetWindow(0, 200, 100, 0);
    // Relative to (1, 1) the point (2, 1) is (1, 0); a quarter turn makes that (0, 1), hence (1,
    // 2). The inverse has to lead back.
    vcRotateAbout(std::numbers::pi / 2, 1, 1);
    EXPECT_NEAR(vcTransformX(2, 1), 1, 1e-12);
    EXPECT_NEAR(vcTransformY(2, 1), 2, 1e-12);
    double x = 1, y = 2;
    vcInverseTransformPoint(x, y);
    EXPECT_NEAR(x, 2, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
}

TEST_F(Transforms2D, TheLastOperationActsFirst)
{
    vcSetWindow(0, 200, 100, 0);
    vcTranslate(10, 0);
    vcScale(2, 2);
    // Scaled first, then moved: (1, 1) -> (2, 2) -> (12, 2).
    EXPECT_DOUBLE_EQ(vcTransformX(1, 1), 12);
    // Distances and deltas ignore the translation of 10: the length of (3, 4) is 5, doubled to 10,
    // and the inverse halves 10 to 5.
    EXPECT_DOUBLE_EQ(vcTransformDistance(3, 4), 10);
    EXPECT_DOUBLE_EQ(vcInverseTransformDistance(6, 8), 5);
    double dx = 4, dy = 2;
    vcInverseTransformDelta(dx, dy);
    EXPECT_DOUBLE_EQ(dx, 2);
    EXPECT_DOUBLE_EQ(dy, 1);
    // Scaling by 0.5 about 3 maps x to 1.5 + 0.5x, and the earlier 10 + 2x turns that into 13 + x.
    // After the uniform scale it is 13 + 2x, so x = 1 gives 15.
    vcScaleAbout(0.5, 0.5, 3, 3);
    vcScaleUniform(2);
    // About (3, 3): translation 10 + 2*3 - 3 = 13, scale 1, then 2.
    EXPECT_DOUBLE_EQ(vcTransformX(1, 1), 15);
}

TEST_F(Transforms2D, MatrixStackHoldsThirtyTwo)
{
    for (int i = 0; i < 32; ++i)
        vcPushMatrix();
    EXPECT_FALSE(Debug.Saw("Matrix stack full"));
    // The 33rd push is reported and saves nothing, so 32 pops are enough to empty the stack and
    // the translation made after it is gone.
    vcPushMatrix();
    EXPECT_TRUE(Debug.Saw("Matrix stack full"));
    vcTranslate(5, 5);
    for (int i = 0; i < 32; ++i)
        vcPopMatrix();
    EXPECT_EQ(vcCurrentState.Matrix[1][6], 0);
    vcPopMatrix();
    EXPECT_TRUE(Debug.Saw("Matrix stack empty"));
}

TEST_F(Transforms2D, TextureMatrixFeedsOnlyItsScale)
{
    vcSetMatrixMode(2);
    // Every change of the texture matrix raises the generation by one. The rotation leaves the
    // selector at 0, as only the scale reaches the texture converter.
    uint32_t generation = vcTransforms2D.TextureGeneration;
    vcRotate(0.5);
    EXPECT_EQ(vcTransforms2D.TextureGeneration, generation + 1);
    EXPECT_EQ(vcTransforms2D.TextureSelector, 0);
    vcLoadIdentity();
    vcScale(0.5, 0.25);
    alignas(16) float u[4] = {1, 0, 0, 0}, v[4] = {1, 0, 0, 0};
    alignas(16) int32_t out[8];
    vcSWFixConvertersS[vcTransforms2D.TextureSelector](1, u, v, out, *vcTransforms2D.TextureTableS);
    // 1.0 is 1 << 24 here, so scales of 0.5 and 0.25 give 1 << 23 and 1 << 22.
    EXPECT_EQ(out[0], 1 << 23);
    EXPECT_EQ(out[1], 1 << 22);
    // TearDown pops the stack of the current mode, so mode 1 has to be back by then.
    vcSetMatrixMode(1);
}

TEST_F(Transforms2D, SingularTransformIsReported)
{
    // A zero x scale makes the determinant 0. The error appears at the scale itself, without an
    // inverse transform being asked for.
    vcScale(0, 1);
    EXPECT_TRUE(Debug.Saw("Cannot invert matrix"));
    vcLoadIdentity();
}

TEST_F(Transforms2D, ConvertersAgreeWithTheFormulasOnEveryCount)
{
    // Window, rotation and uneven scale together keep the terms of both formulas from vanishing,
    // so a swapped row would show.
    vcSetWindow(-50, 150, -20, 80);
    vcRotate(0.7);
    vcScale(1.5, 0.5);
    const vcTTransformTableD& d = *vcTransforms2D.PositionTableD;
    const vcTTransformTableS& s = *vcTransforms2D.PositionTableS;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    // The counts cover empty input and the remainders left by groups of two or four points.
    for (int32_t count : {0, 1, 2, 3, 4, 5, 7, 8, 33}) {
        std::vector<double> x(count), y(count);
        std::vector<float> xf(count), yf(count);
        for (int32_t i = 0; i < count; ++i) {
            x[i] = coordinate(random);
            y[i] = coordinate(random);
            xf[i] = static_cast<float>(x[i]);
            yf[i] = static_cast<float>(y[i]);
        }
        // Two extra slots filled with -7 show a write past the last pair.
        std::vector<int32_t> outD(2 * count + 2, -7), outS(2 * count + 2, -7);
        vcSWFixAffineD(count, x.data(), y.data(), outD.data(), d);
        vcSWFixAffine(count, xf.data(), yf.data(), outS.data(), s);
        for (int32_t i = 0; i < count; ++i) {
            // The terms are added in the converter's order. Floating-point sums depend on the
            // order, and a difference in the last bit can change the truncated integer.
            ASSERT_EQ(outD[2 * i], static_cast<int32_t>(x[i] * d.Row[0][0] + d.Row[2][0] + y[i] * d.Row[1][0]));
            ASSERT_EQ(outD[2 * i + 1], static_cast<int32_t>(y[i] * d.Row[4][0] + d.Row[5][0] + x[i] * d.Row[3][0]));
            float fx = xf[i] * s.Row[0][0];
            fx = fx + s.Row[2][0];
            float fy = yf[i] * s.Row[1][0];
            ASSERT_EQ(outS[2 * i], static_cast<int32_t>(fx + fy));
        }
        EXPECT_EQ(outD[2 * count], -7);  // nothing written past Count
        EXPECT_EQ(outS[2 * count], -7);
    }
}

TEST_F(Transforms2D, ValueConvertersAndGathers)
{
    vcTTransformTableS t{};
    vcTTransformTableD td{};
    for (int l = 0; l < 4; ++l) {
        t.Row[0][l] = 16;
        t.Row[1][l] = 8;
    }
    // Lane 1 gets an offset of 1, so equal inputs reveal which lane converted them: 16, 17, then
    // 16 again for the third value.
    for (int l = 0; l < 2; ++l) {
        td.Row[0][l] = 16;
        td.Row[1][l] = static_cast<double>(l);
    }
    float values[5] = {0, 1, 2, 3, -1};
    int32_t out[5];
    vcSWFloatsToFixed(5, values, out, t);
    // Value times 16 plus 8: 1 gives 24 and -1 gives -8.
    EXPECT_EQ(out[1], 24);
    EXPECT_EQ(out[4], -8);
    double dvalues[3] = {1, 1, 1};
    vcSWDoublesToFixed(3, dvalues, out, td);
    EXPECT_EQ(out[0], 16);
    EXPECT_EQ(out[1], 17);
    EXPECT_EQ(out[2], 16);
    struct TVertex {
        int32_t X, Y;
        float Extra;
    } vertices[3] = {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}};
    int32_t xs[3], ys[3];
    vcSWDeinterleavePairs(3, vertices, sizeof(TVertex), xs, ys);
    EXPECT_EQ(xs[2], 5);
    EXPECT_EQ(ys[1], 4);
    // Starting at the first vertex's Y and stepping by the whole vertex size collects the Y
    // column, passing over Extra.
    vcSWGatherInt32(3, &vertices[0].Y, sizeof(TVertex), xs);
    EXPECT_EQ(xs[0], 2);
    EXPECT_EQ(xs[2], 6);
}
