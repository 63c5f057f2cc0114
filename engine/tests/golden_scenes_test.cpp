// Small reference scenes drawn through the immediate mode and compared with
// the PNG files under data/golden exactly.
#include "drawing_test_support.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace polyra {
namespace {

using testing::MatchesGolden;
using testing::TDrawingTest;


// Every scene starts from a white 128 x 96 surface. The comparison is exact, so a change of a
// single pixel value in the drawing code fails the scene.
class GoldenTest : public TDrawingTest {
protected:
    void SetUp() override { Open(128, 96, 0xFFFFFFFFu); }
    // A fan of lines from (X, Y) at every 15 degrees up to 90.
    void Fan(double X, double Y, double Length)
    {
        // Seven lines share one start; pi / 12 is 15 degrees, so k = 6 gives the 90 degree line.
        for (int32_t k = 0; k <= 6; ++k) {
            double a = k * std::numbers::pi / 12;
            vcLine(X, Y, X + Length * std::cos(a), Y + Length * std::sin(a));
        }
    }
};

TEST_F(GoldenTest, LinesOfEveryWidthAndFilter)
{
    const uint32_t colors[4] = {0xFF000000u, 0xFFC00000u, 0xFF0060C0u, 0xFF008020u};
    for (int32_t w = 0; w < 4; ++w) {
        vcSetLineSmoothing(w > 0);
        if (w > 0)
            vcSetLineFilter(w - 1);
        vcSetColor(colors[w]);
        Fan(4 + 31.0 * w, 4.3, 26);
        vcLine(4 + 31.0 * w, 44.5, 30 + 31.0 * w, 44.5);
        vcLine(4 + 31.0 * w, 50.25, 30 + 31.0 * w, 58.75);
        // Translucent: half the alpha.
        vcSetColor((colors[w] & 0x00FFFFFFu) | 0x80000000u);
        // Only the alpha is replaced. The lines overlap near their common start, so the blending
        // adds up there.
        Fan(4 + 31.0 * w, 64.6, 26);
    }
    EXPECT_TRUE(MatchesGolden(*Surface, "lines_widths"));
}

TEST_F(GoldenTest, StipplesScalesAndBlendFunctions)
{
    vcSetLineStippling(true);
    vcSetColor(0xFF000000u);
    const uint32_t patterns[4] = {0xFF00FF00u, 0xF0F0F0F0u, 0xFFFCCCC0u, 0xAAAAAAAAu};
    for (int32_t i = 0; i < 4; ++i) {
        vcSetLinePatternIndex(patterns[i]);
        // The filter alternates, and the last turn leaves it at 1, so the scaled lines below are
        // drawn with it as well.
        vcSetLinePatternFilter(i % 2);
        vcLine(4, 4.5 + 5 * i, 124, 4.5 + 5 * i);
    }
    const double scales[4] = {2, 0.5, 0.2, 1.0 / 32};
    vcSetLinePatternIndex(0xFF00FF00u);
    for (int32_t i = 0; i < 4; ++i) {
        vcSetLinePatternScale(scales[i]);
        vcLine(4, 26.5 + 5 * i, 124, 26.5 + 5 * i);
    }
    // A stippled polyline that leaves the surface and comes back.
    vcSetLinePatternScale(1);
    // The strip begins from a set pattern offset, whatever the lines before it left behind.
    vcSetLinePatternOffset(0);
    // The third vertex, at x = -20, is the one off the surface: the second segment is cut at its
    // end and the third at its start. The dashes of the parts that remain depend on how the cut
    // length is counted.
    vcBegin(vcpmLineStrip);
    vcVertex2(4, 50);
    vcVertex2(60, 90);
    vcVertex2(-20, 70);
    vcVertex2(60, 52);
    vcVertex2(64, 60);
    vcEnd();
    vcSetLineStippling(false);
    // Blend functions over a grey band.
    Surface->Fill(0xFF808080u, 1, 70, 48, 58, 48);
    // The same grey as the band just filled.
    vcCurrentState.LineBlendBackground = 0x808080;
    vcSetTextureFactor(0xFFFF8000u);
    const uint32_t lineColors[4] = {0xFF2040C0u, 0xFFFFC040u, 0xFFC0A080u, 0xFF40C0FFu};
    // Each function gets three slanted lines spanning 12 pixels, from 74 to 86 for the first, and
    // a step of 13 keeps the groups apart.
    for (int32_t f = 0; f < 4; ++f) {
        vcSetLineBlendFunction(f);
        vcSetColor(lineColors[f]);
        for (int32_t k = 0; k < 3; ++k)
            vcLine(74 + 3 * k + 13 * f, 50, 80 + 3 * k + 13 * f, 92);
    }
    EXPECT_TRUE(MatchesGolden(*Surface, "stipples_blends"));
}

TEST_F(GoldenTest, FlatGradientAndTexturedTriangles)
{
    // Flat, opaque and translucent over each other.
    vcBeginFormat(vcpmTriangles, vcvfVertex2d | vcvfColor);
    vcSetColor(0xFFE03020u);
    vcVertex2(4, 4);
    vcVertex2(44, 10.5);
    vcVertex2(14.25, 40);
    // The second triangle has alpha $80 and must come after the opaque one, so that it blends over
    // it.
    vcSetColor(0x802060E0u);
    vcVertex2(20, 6);
    vcVertex2(40, 44);
    vcVertex2(2, 30);
    vcEnd();

    // A gradient through a 1D ramp, and a texture through a checker, both
    // sampled bilinear.
    std::unique_ptr<vcTSurface> ramp, checker;
    vcCreateSurface(ramp, 8, 1);
    for (int32_t i = 0; i < 8; ++i) {
        // Red climbs from 0 to 252 while blue falls from 255 to 3.
        uint32_t c = 0xFF000000u | uint32_t(i * 36) << 16 | uint32_t(255 - i * 36);
        std::memcpy(ramp->GetPixelOffset(i, 0), &c, 4);
    }
    vcCreateSurface(checker, 8, 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            uint32_t c = ((x + y) & 1) ? 0xFFFFD040u : 0xFF304080u;
            std::memcpy(checker->GetPixelOffset(x, y), &c, 4);
        }
    vcSetTextureShaderColorArg1(1);
    vcSetTextureShaderColorOp(0);
    vcSetTextureMagFilter(1);
    vcSetTextureMinFilter(1);
    vcSetTexture(ramp.get(), 0);
    // In these formats a texture coordinate follows the vertex it belongs to; moving it before the
    // vertex would shift the coordinates by one corner.
    vcBeginFormat(vcpmTriangles, vcvfVertex2d | vcvfTexCoord1d);
    vcVertex2(50, 4);
    vcTexCoord1d(0.05);
    vcVertex2(124, 8);
    vcTexCoord1d(0.95);
    vcVertex2(70, 44);
    vcTexCoord1d(0.5);
    vcEnd();
    vcSetTexture(checker.get(), 0);
    vcBeginFormat(vcpmQuads, vcvfVertex2d | vcvfTexCoord2d);
    vcVertex2(10, 50);
    vcTexCoord2d(0, 0);
    vcVertex2(60, 56);
    vcTexCoord2d(1, 0);
    vcVertex2(54, 92);
    vcTexCoord2d(1, 1);
    vcVertex2(6, 88);
    vcTexCoord2d(0, 1);
    vcEnd();
    // Modulated by the primitive colour.
    vcSetTextureShaderColorOp(2);
    // Modulation by this colour roughly halves red and blue and keeps green.
    vcSetColor(0xFF80FF80u);
    vcBeginFormat(vcpmQuads, vcvfVertex2d | vcvfTexCoord2d);
    vcVertex2(70, 50);
    vcTexCoord2d(0, 0);
    vcVertex2(122, 50);
    // Coordinates up to 2 go beyond the texture's edge over half of each direction.
    vcTexCoord2d(2, 0);
    vcVertex2(122, 92);
    vcTexCoord2d(2, 2);
    vcVertex2(70, 92);
    vcTexCoord2d(0, 2);
    vcEnd();
    // ramp and checker are freed at the end of the test, so neither may stay bound.
    vcSetTexture(nullptr, 0);
    EXPECT_TRUE(MatchesGolden(*Surface, "triangles"));
}

TEST_F(GoldenTest, ArcsCirclesEllipsesAndBezierCurves)
{
    // World units with y up, one unit a pixel.
    vcSetWindow(0, 128, 0, 96);
    vcSetTransformation(true);
    vcSetPolygonFillMode(1);
    vcSetColor(0xFF000000u);
    vcCircle(20, 76, 16);
    // The two arcs share centre and end angles and differ in the last argument; radii of 16 and 12
    // keep them apart in the picture.
    vcArc(56, 76, 16, 3 * std::numbers::pi / 2, std::numbers::pi / 2, true);
    vcSetColor(0xFFC00000u);
    vcArc(56, 76, 12, 3 * std::numbers::pi / 2, std::numbers::pi / 2, false);
    vcSetColor(0xFF0060C0u);
    vcRotatedEllipseOutline(100, 76, 22, 10, std::numbers::pi / 6);
    vcEllipticArc(100, 76, 14, 6, 0, 0, std::numbers::pi, true);
    vcSetColor(0xFF008020u);
    // A bulge is the tangent of a quarter of the swept angle, its sign choosing the side. On this
    // chord of 34, a bulge of -1 is a half circle of radius 17.
    vcBulgeArc(6, 44, 40, 44, 0.5, true);
    vcBulgeArc(6, 44, 40, 44, -1, true);
    vcRingSectorOutline(64, 40, 8, 18, std::numbers::pi / 8, 7 * std::numbers::pi / 8, true);
    vcRoundRectOutline(88, 28, 122, 54, 6);
    vcSetColor(0xFF800080u);
    // The control point at y = -20 is outside the window, but the curve itself stays inside.
    vcBezier(4, 4, 30, 40, 60, -20, 80, 22);
    vcBegin(vcpmSmoothCurve);
    vcVertex2(84, 6);
    vcVertex2(96, 20);
    vcVertex2(108, 8);
    vcVertex2(124, 18);
    vcEnd();
    // Set last, so that only the final small circle is drawn with this quality.
    vcSetCurveQuality(6);
    vcSetColor(0xFF404040u);
    vcCircleOutline(20, 76, 8);
    EXPECT_TRUE(MatchesGolden(*Surface, "curves"));
}

TEST_F(GoldenTest, PrimitivesCutAtTheScissor)
{
    vcSetScissor(16, 12, 111, 83);
    vcSetColor(0xFF3050A0u);
    // Each triangle has corners on both sides of the scissor, so its edges have to be cut and not
    // just kept or dropped.
    vcBegin(vcpmTriangles);
    vcVertex2(-20, -10);
    vcVertex2(70, 30);
    vcVertex2(10, 120);
    vcVertex2(100, 40);
    vcVertex2(160, 60);
    vcVertex2(120, 110);
    vcEnd();
    vcSetColor(0xFF000000u);
    vcSetLineFilter(2);
    vcLine(0, 0, 127, 95);
    vcLine(127, 20, 0, 60);
    vcLine(60, -30, 66, 130);
    vcSetLineSmoothing(false);
    vcSetColor(0xFFC00000u);
    vcSetPolygonFillMode(1);
    vcCircle(112, 14, 20);
    vcSetPointSize(5);
    vcPoint(17, 50);   // outside the line clip rectangle: not drawn
    vcPoint(30, 50);
    vcSetPointSize(9);
    // Half of 9 is 4.5, so the point reaches x = 112.5 and y = 85.5, past the scissor on two
    // sides.
    vcPoint(108, 81);  // partly outside the scissor: cut
    EXPECT_TRUE(MatchesGolden(*Surface, "clipped"));
}

}  // namespace
}  // namespace polyra
