/*
 * Checks how 3D vertex attributes are padded, transformed, cached and assembled into primitives,
 * by drawing on a small surface and reading pixels back. A test fills an attribute, calls
 * Finalize, binds it to a stream with or without indices, and then draws or calls Process
 * directly. Positions pass through the current matrix into a cache held by the attribute, so a
 * later draw depends on what an earlier one left there. Colour and matrix are global state set by
 * the vc functions, which the streams and the immediate calls share.
 */
#include "drawing_3d_support.h"

#include "engine/matrices.h"
#include "engine/vertex_stream_3d.h"

#include <cstring>
#include <limits>
#include <vector>

namespace polyra {
namespace {

using testing::SurfacePixels;
using testing::TDrawing3DTest;

constexpr uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu, White = 0xFFFFFFFFu;

// Lines may be smoothed or fall on a neighbouring row, so the tests look for a dominant colour
// near the expected row instead of one exact pixel.
class Stream3 : public TDrawing3DTest {
protected:
    // The strongest pixel of column X within two rows of Y.
    uint32_t Brightest(int32_t X, int32_t Y) const
    {
        uint32_t best = 0;
        // Starting at -1 lets even a black pixel, with sum 0, be taken first. On equal sums the
        // upper row wins.
        int32_t sum = -1;
        for (int32_t y = Y - 2; y <= Y + 2; ++y) {
            uint32_t p = Pixel(X, y);
            int32_t s = int32_t(p >> 16 & 255) + int32_t(p >> 8 & 255) + int32_t(p & 255);
            if (s > sum)
                best = p, sum = s;
        }
        // The channel that dominates, as a pure colour.
        uint32_t r = best >> 16 & 255, g = best >> 8 & 255, b = best & 255;
        // A channel dominates when it exceeds twice the sum of the other two: (200, 60, 30) gives
        // 200 > 180 and counts as Red. White and black pass none of the three tests and come back
        // as read.
        if (r > 2 * (g + b))
            return Red;
        if (g > 2 * (r + b))
            return Green;
        if (b > 2 * (r + g))
            return Blue;
        return best;
    }
};

// Positions are filled up with zeros to a multiple of four, and even an empty attribute gets one
// group of four. Colours are not padded. The packed form is alpha, red, green, blue from the top
// byte down, and 0.5 becomes 0x80.
TEST(VertexAttribute3, FinalizePadsToAMultipleOfFour)
{
    vcTVertexAttribute3 empty(vcvsPos3s);
    empty.Finalize();
    EXPECT_EQ(empty.DataCount, 4);
    vcTVertexAttribute3 five(vcvsPos3s);
    for (int32_t i = 0; i < 5; ++i)
        five.Pos3s(float(i + 1), 1, 1);
    five.Finalize();
    ASSERT_EQ(five.DataCount, 8);
    EXPECT_EQ(five.DataOffset[0][4], 5.0f);
    for (int32_t i = 5; i < 8; ++i)
        EXPECT_EQ(five.DataOffset[0][i], 0.0f);
    vcTVertexAttribute3 colors(vcvsColor);
    colors.Color(1.0, 0.5, 0.0, 1.0);
    colors.Finalize();
    EXPECT_EQ(colors.DataCount, 1);
    EXPECT_EQ(colors.PackedColor(0), 0xFFFF8000u);
}

TEST_F(Stream3, CameraMovedByLessThanTheToleranceReusesTheCaches)
{
    vcTVertexAttribute3 pos(vcvsPos3s);
    pos.Pos3s(0.5f, 0.25f, 0.5f);
    pos.Finalize();
    pos.Process(vcaeXY | vcaeZ);
    EXPECT_EQ(pos.L1CacheOffset[0][0], 0.5f);
    pos.DataOffset[0][0] = -0.5f;  // changed behind the cache's back
    vcTMatrix4 m = vcMatrix4Identity();
    // A shift of 1e-16 counts as no move, while the 1e-9 used below does. The stale 0.5 in the
    // cache, against -0.5 in the data, shows which of the two was read.
    m[0][3] = 1e-16;
    vcLoadMatrix3(m);
    pos.Process(vcaeXY | vcaeZ);
    EXPECT_EQ(pos.L1CacheOffset[0][0], 0.5f);
    // More elements than the cache holds, or a real move, transform again.
    pos.Process(vcaeXY | vcaeZ | vcaeXYZs);
    EXPECT_EQ(pos.L1CacheOffset[0][0], -0.5f);
    // The data changes once more because the cache now holds -0.5; only a new transform can
    // produce 0.25. The shift of 1e-9 itself is lost in single precision.
    pos.DataOffset[0][0] = 0.25f;
    m[0][3] = 1e-9;
    vcLoadMatrix3(m);
    pos.Process(vcaeXY | vcaeZ);
    EXPECT_FLOAT_EQ(pos.L1CacheOffset[0][0], 0.25f);
}

TEST_F(Stream3, LineColoursNumberCornersPerVertexAndPrimitivesPerPrimitive)
{
    vcTVertexAttribute3 pos(vcvsPos3s), colors(vcvsColor);
    // Two horizontal lines.
    for (float y : {0.5f, -0.5f}) {
        pos.Pos3s(-0.8f, y, 0.5f);
        pos.Pos3s(0.8f, y, 0.5f);
    }
    pos.Finalize();
    for (uint32_t c : {Red, Green, Blue, White})
        colors.Color(c);
    // The 2 passed with this array is the size of one index in bytes; 32-bit indices pass 4. Draw
    // takes the first primitive and the number of primitives, so 0, 2 means both lines.
    const uint16_t index[4] = {0, 1, 2, 3};
    vcTVertexStream3 stream(vcpmLines3);
    stream.SetPerVertex(index, 2, &pos);
    stream.SetPerVertex(&colors);
    vcSetLineSmoothing(false);
    stream.Draw(vcaeXY | vcaeZ, 0, 2);
    // Line i starts in colour 2i: red, then blue.
    EXPECT_EQ(Brightest(8, 12), Red);
    EXPECT_EQ(Brightest(8, 36), Blue);

    Surface->Fill(0, 3);
    stream.SetPerPrimitive(&colors);
    stream.Draw(vcaeXY | vcaeZ, 0, 2);
    // Line i in colour i at both ends: red, then green.
    EXPECT_EQ(Brightest(8, 12), Red);
    EXPECT_EQ(Brightest(55, 12), Red);
    EXPECT_EQ(Brightest(8, 36), Green);
    EXPECT_EQ(Brightest(55, 36), Green);
}

TEST_F(Stream3, TrianglesMatchVcEnd3AndBadIndicesAreSkippedOnce)
{
    vcTVertexAttribute3 pos(vcvsPos3s);
    const float corners[4][3] = {{-0.8f, -0.7f, 0.2f}, {0.6f, -0.8f, 0.4f}, {0.7f, 0.6f, 0.6f}, {-0.5f, 0.9f, 0.8f}};
    for (const auto& c : corners)
        pos.Pos3s(c[0], c[1], c[2]);
    pos.Finalize();
    // The third triangle names entry 9 of an attribute with four corners. It is dropped and
    // reported once, and the two before it still draw.
    const uint32_t index[9] = {0, 1, 2, 0, 2, 3, 0, 9, 1};
    vcTVertexStream3 stream(vcpmTriangles3);
    stream.SetPerVertex(index, 4, &pos);
    vcSetColor(Green);
    stream.Draw(vcaeXY | vcaeZ, 0, 3);
    int32_t reports = 0;
    for (const std::string& t : Debug.Texts)
        reports += t == "Vertex index out of range";
    EXPECT_EQ(reports, 1);
    std::vector<uint32_t> streamed = SurfacePixels(*Surface);
    // Guards the comparison below, which two blank surfaces would pass as well.
    EXPECT_GT(CountOther(0), 1000);

    Surface->Fill(0, 3);
    vcBegin3(vcpmTriangles3, false);
    for (int32_t i : {0, 1, 2, 0, 2, 3})
        vcVertex3(corners[i][0], corners[i][1], corners[i][2]);
    vcEnd3();
    // The stream maps in single precision: allow a pixel of difference on
    // the edges only.
    std::vector<uint32_t> ended = SurfacePixels(*Surface);
    int32_t differ = 0;
    for (size_t i = 0; i < ended.size(); ++i)
        differ += ended[i] != streamed[i];
    EXPECT_LT(differ, 20);
}

TEST_F(Stream3, EntriesWithoutAFiniteClipPositionDropTheirPrimitives)
{
    vcTVertexAttribute3 pos(vcvsPos3s);
    pos.Pos3s(-0.8f, -0.8f, 0.5f);
    pos.Pos3s(0.8f, -0.8f, 0.5f);
    pos.Pos3s(0.0f, 0.8f, 0.5f);
    pos.Pos3s(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.5f);
    pos.Pos3s(std::numeric_limits<float>::infinity(), 0.0f, 0.5f);
    pos.Finalize();
    // The first two triangles each contain one bad entry, 3 (NaN) or 4 (infinity); the third uses
    // finite corners only.
    const uint16_t index[9] = {0, 2, 3, 4, 1, 2, 0, 2, 1};
    vcTVertexStream3 stream(vcpmTriangles3);
    stream.SetPerVertex(index, 2, &pos);
    vcSetColor(Red);
    stream.Draw(vcaeXY | vcaeZ, 0, 2);
    // 0x3F has all six low bits set. The outcodes are computed during Draw, so they can be read
    // only after it.
    EXPECT_EQ(pos.Outcodes[3], 0x3F);
    EXPECT_EQ(pos.Outcodes[4], 0x3F);
    EXPECT_EQ(CountOther(0), 0);
    stream.Draw(vcaeXY | vcaeZ, 2, 1);  // the sound triangle draws
    EXPECT_GT(CountOther(0), 200);
}

TEST_F(Stream3, TriangleBehindTheNearPlaneIsClippedAndFanned)
{
    vcTVertexAttribute3 pos(vcvsPos3s);
    pos.Pos3s(-0.8f, -0.8f, -0.5f);
    pos.Pos3s(0.8f, -0.8f, 0.5f);
    pos.Pos3s(0.0f, 0.8f, 0.5f);
    pos.Finalize();
    // The edges from corner 0 run from Z -0.5 to 0.5 and cross Z = 0 halfway, at (0, -0.8) and
    // (-0.4, 0). Cutting there leaves four corners, which take two triangles to fill.
    const uint16_t index[3] = {0, 2, 1};
    vcTVertexStream3 stream(vcpmTriangles3);
    stream.SetPerVertex(index, 2, &pos);
    vcSetColor(Red);
    stream.Draw(vcaeXY | vcaeZ, 0, 1);
    EXPECT_GT(CountOther(0), 200);
    EXPECT_EQ(Pixel(8, 42), 0u);  // the corner at Z < 0 is cut away
}

}  // namespace
}  // namespace polyra
