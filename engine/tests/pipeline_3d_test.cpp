#include "drawing_3d_support.h"

#include "engine/depth_triangles.h"
#include "engine/vertex_stream_3d.h"

#include <xmmintrin.h>

#include <cmath>
#include <limits>
#include <memory>

namespace polyra {
namespace {

using testing::TDrawing3DTest;
using testing::V3;

constexpr uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u;

using Pipeline3 = TDrawing3DTest;

TEST_F(Pipeline3, ScreenMappingTruncatesToFixedPoint)
{
    // x = 10.99 pixels: -1 + 10.99 / 32 in clip space.
    vcTClipVertex3 v{-1 + 10.99 / 32, 0, 0.25, 1, Red, 0, 0, 0, 1};
    vcTScreenVertex s{};
    ASSERT_TRUE(vcSWToScreen3(v, s));
    EXPECT_EQ(s.XF, 175);
    EXPECT_EQ(s.YF, 24 * 16);
    EXPECT_EQ(s.ZF, 1 << 22);
    EXPECT_EQ(s.Color, Red);
    // W = 0 and values that are not finite never reach the conversions.
    v.W = 0;
    EXPECT_FALSE(vcSWToScreen3(v, s));
    v.W = 1;
    v.X = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(vcSWToScreen3(v, s));
    v.X = 1e12;
    EXPECT_FALSE(vcSWToScreen3(v, s));
}

TEST_F(Pipeline3, DepthOffsetNeedsBothFactorAndUnits)
{
    struct {
        double Factor, Units, M, Offset;
    } cases[] = {
        {0, 5, 0.5, 0},                     // units alone: 0
        {2, 0, 0.5, 0},                     // factor alone: 0
        {1, 2.5, 0, 2},                     // head-on: the units, halves to even
        {1, 3.5, 0, 4},
        {0.5, 1, 1.0 / 16777216, 2},        // 0.5 * 2^24 * m + 1 = 1.5 -> 2
        {2, -1, 0.25, 2 * 16777216.0 * 0.25 - 1},
    };
    for (const auto& c : cases) {
        vcSetDepthOffset(c.Factor, c.Units);
        EXPECT_EQ(vcSWDepthOffset3(c.M), c.Offset) << c.Factor << " " << c.Units << " " << c.M;
    }
}

TEST_F(Pipeline3, CullModesByScreenWindingAndDegenerateTriangles)
{
    // Counter-clockwise on screen in y-up clip space: negative area in the
    // downward screen rows.
    vcSetColor(Red);
    vcSetPolygonCullMode(1);
    Triangle3(V3(-0.5, -0.5, 0.5), V3(0.5, -0.5, 0.5), V3(0, 0.5, 0.5));
    EXPECT_EQ(CountOther(0), 0);
    Triangle3(V3(-0.5, -0.5, 0.5), V3(0, 0.5, 0.5), V3(0.5, -0.5, 0.5));
    int32_t drawn = CountOther(0);
    EXPECT_GT(drawn, 0);
    vcSetPolygonCullMode(2);
    Surface->Fill(0, 3);
    Triangle3(V3(-0.5, -0.5, 0.5), V3(0.5, -0.5, 0.5), V3(0, 0.5, 0.5));
    EXPECT_EQ(CountOther(0), drawn);

    // A degenerate triangle (area 0): mode 2 drops it before the depth
    // offset is computed, mode 1 sends it on.
    vcSetDepthOffset(1, 1);
    const vcTVector3 a = V3(-0.5, 0, 0.5), b = V3(0, 0, 0.5), c = V3(0.5, 0, 0.5);
    vcRasterFrame.DepthOffset = 99;
    Triangle3(a, b, c);
    EXPECT_EQ(vcRasterFrame.DepthOffset, 99);
    vcSetPolygonCullMode(1);
    vcRasterFrame.DepthOffset = 99;
    Triangle3(a, b, c);
    EXPECT_EQ(vcRasterFrame.DepthOffset, 0);
}

TEST_F(Pipeline3, ClippedTrianglesAndLinesAreDrawnInsideTheVolume)
{
    vcSetColor(Green);
    // One vertex behind the near plane: clipped into a quadrilateral.
    Triangle3(V3(-0.5, -0.5, -0.5), V3(0.5, -0.5, 0.5), V3(0, 0.5, 0.5));
    EXPECT_GT(CountOther(0), 0);
    // A line with both ends beyond the far plane is dropped.
    Surface->Fill(0, 3);
    vcLine3(-0.5, 0, 1.5, 0.5, 0, 2);
    EXPECT_EQ(CountOther(0), 0);
    // One crossing the near plane is drawn up to it.
    vcLine3(-0.5, 0, -1, 0.5, 0, 1);
    EXPECT_GT(CountOther(0), 0);
    EXPECT_EQ(Pixel(10, 24), 0u);  // the part at Z < 0 is cut away
}

TEST_F(Pipeline3, StreamDrawsRunUnderTheirFloatControlAndRestoreIt)
{
    const uint32_t before = _mm_getcsr();
    uint32_t inside = 0;
    vcSetDebugOutputHandler([&](std::string_view) { inside = _mm_getcsr(); });
    vcTVertexStream3 stream(vcpmTriangles3);
    stream.Draw(vcaeXY | vcaeZ, 0, 1);  // no position source: reported from inside the draw
    EXPECT_EQ(inside & 0xFFC0u, vcStreamFloatControl);
    EXPECT_EQ(_mm_getcsr(), before);
    try {
        vcTFloatControlScope scope(vcStreamFloatControl);
        EXPECT_EQ(_mm_getcsr() & 0xFFC0u, vcStreamFloatControl);
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(_mm_getcsr(), before);
}

TEST_F(Pipeline3, NearestTexelsRoundDownInStreamDrawsAndToNearestInEnd3)
{
    // Two columns, red and blue; u = 0.7 everywhere: u (W - 1) = 0.7.
    auto texture = std::make_unique<vcTSurface>(2, 2, 32, true);
    for (int32_t y = 0; y < 2; ++y) {
        texture->SetPixel(0, y, Red);
        texture->SetPixel(1, y, 0xFF0000FFu);
    }
    vcSetTexture(texture.get(), 0);
    vcSetTextureShaderColorArg1(1);
    ASSERT_TRUE(vcRasterFrame.Texturing);
    vcSetColor(0xFFFFFFFFu);
    vcBegin3(vcpmTriangles3, false);
    vcSetTexCoord3(0.7, 0);
    vcVertex3(-0.8, -0.8, 0.5);
    vcVertex3(0, 0.8, 0.5);
    vcVertex3(0.8, -0.8, 0.5);
    vcEnd3();
    EXPECT_EQ(Pixel(32, 30) & 0xFFFFFF, 0x0000FEu);  // rounded to the nearest: column 1

    Surface->Fill(0, 3);
    vcTVertexAttribute3 pos(vcvsPos3Tex2s);
    pos.Pos3Tex2s(-0.8f, -0.8f, 0.5f, 0.7f, 0);
    pos.Pos3Tex2s(0, 0.8f, 0.5f, 0.7f, 0);
    pos.Pos3Tex2s(0.8f, -0.8f, 0.5f, 0.7f, 0);
    pos.Finalize();
    const uint16_t index[3] = {0, 1, 2};
    vcTVertexStream3 stream(vcpmTriangles3);
    stream.SetPerVertex(index, 2, &pos);
    stream.Draw(vcaeXY | vcaeZ | vcaeWUV, 0, 1);
    EXPECT_EQ(Pixel(32, 30) & 0xFFFFFF, 0xFE0000u);  // rounded down: column 0
    vcSetTexture(nullptr, 0);
}

}  // namespace
}  // namespace polyra
