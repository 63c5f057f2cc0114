/*
 * Checks the 2D vertex stream: when cached positions are reused, what makes them refresh, and how
 * indices and bindings select entries. An attribute refers to an array owned by the test, and a
 * stream refers to attributes, so both must outlive the draws. The usual pattern is to draw once
 * to fill the cache, change one piece of global state or data, clear the surface and draw again.
 * Draw counts vertices here, so 0, 6 means two triangles.
 */
#include "drawing_test_support.h"

#include "engine/immediate_2d.h"
#include "engine/transforms_2d.h"
#include "engine/vertex_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace polyra {
namespace {

using testing::TDrawingTest;

class StreamTest : public TDrawingTest {
protected:
    // The base class sets up the surface first; the shader operation and the colour are then set
    // for the tests that bind no colours.
    void SetUp() override
    {
        TDrawingTest::SetUp();
        vcSetSurfaceShaderOp(1);
        vcSetColor(0xFFFFFFFFu);
    }
    // Two triangles covering (2, 2) - (30, 20), as single-precision pairs.
    std::vector<float> Quad{2, 2, 30, 2, 30, 20, 2, 2, 30, 20, 2, 20};
};

TEST_F(StreamTest, UnchangedViewDrawsFromTheCache)
{
    vcTVertexAttribute positions(vcvfVertex2f, Quad.data(), 6);
    vcTVertexStream stream;
    stream.SetPerVertex(&positions);
    stream.Draw(vcpmTriangles, 0, 6);
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu);
    // The id identifies the cache contents. If it is unchanged after the second draw, the
    // positions were not transformed again.
    int32_t id = positions.L1CacheId;
    // The data changes without notice: the cache still draws the old place.
    Quad[0] = Quad[6] = Quad[10] = 40;
    Surface->Fill(0, 1);
    stream.Draw(vcpmTriangles, 0, 6);
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(positions.L1CacheId, id);
    positions.InvalidateL1Cache();
    Surface->Fill(0, 1);
    stream.Draw(vcpmTriangles, 0, 6);
    EXPECT_EQ(Pixel(10, 10), 0u);
    EXPECT_EQ(Pixel(35, 10), 0xFFFFFFFFu);
}

TEST_F(StreamTest, TransformChangesRefreshThePositions)
{
    vcTVertexAttribute positions(vcvfVertex2f, Quad.data(), 6);
    vcTVertexStream stream;
    stream.SetPerVertex(&positions);
    stream.Draw(vcpmTriangles, 0, 6);
    vcSetTransformation(true);  // the viewport maps the world window (0..1) onto the surface
    Surface->Fill(0, 1);
    stream.Draw(vcpmTriangles, 0, 6);
    EXPECT_EQ(Pixel(10, 10), 0u);
    vcSetTransformation(false);
    vcSetMatrixMode(1);
    vcTranslate(20, 20);
    Surface->Fill(0, 1);
    stream.Draw(vcpmTriangles, 0, 6);
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu);  // the world matrix plays no part with the transformation off
    vcSetTransformation(true);
    // Takes back the translation made above.
    vcLoadIdentity();
}

TEST_F(StreamTest, ScissorChangesRecomputeTheOutcodes)
{
    vcTVertexAttribute positions(vcvfVertex2f, Quad.data(), 6);
    vcTVertexStream stream;
    stream.SetPerVertex(&positions);
    stream.Draw(vcpmTriangles, 0, 6);
    // Only rows 0 to 5 stay visible. The positions are unchanged, so the stream has to notice the
    // new rectangle by itself, even after the empty vcBegin and vcEnd pair has already taken it
    // up.
    vcSetScissor(0, 0, 63, 5);
    vcBegin(vcpmTriangles);  // another primitive uses the new rectangle first
    vcEnd();
    Surface->Fill(0, 1);
    stream.Draw(vcpmTriangles, 0, 6);
    EXPECT_EQ(Pixel(10, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(10, 10), 0u);
}

TEST_F(StreamTest, IndexedDrawingAndItsBindingsAgree)
{
    const float corners[8] = {2, 2, 30, 2, 30, 20, 2, 20};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    vcTVertexAttribute positions(vcvfVertex2f, corners, 4);
    vcTVertexStream stream;
    stream.SetPerVertex(1, indices, 0, 2, &positions);
    stream.Draw(vcpmTriangles, 0, 6);
    std::vector<uint32_t> perVertex = testing::SurfacePixels(*Surface);
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu);
    // Both pixels lie below the diagonal from (2, 2) to (30, 20), in the second triangle, so they
    // depend on indices 3 to 5.
    EXPECT_EQ(Pixel(10, 19), 0xFFFFFFFFu);
    Surface->Fill(0, 1);
    vcTVertexStream other;
    // Positions bound this way with the same indices must still give one entry per corner, and so
    // the same picture.
    other.SetPerPrimitive(1, indices, 0, 2, &positions);
    other.Draw(vcpmTriangles, 0, 6);
    EXPECT_EQ(testing::SurfacePixels(*Surface), perVertex);
}

// Indices were followed into whatever memory they named.
TEST_F(StreamTest, IndicesOutsideTheAttributeAreNotFollowed)
{
    const float corners[8] = {2, 2, 30, 2, 30, 20, 2, 20};
    // The last index is far past the four entries, so the second triangle is dropped. Pixel (25,
    // 5) belongs to the first triangle and (5, 15) to the second.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 4000000};
    vcTVertexAttribute positions(vcvfVertex2f, corners, 4);
    vcTVertexStream stream;
    stream.SetPerVertex(2, indices, 0, 4, &positions);
    stream.Draw(vcpmTriangles, 0, 6);
    EXPECT_TRUE(Debug.Saw("Vertex index out of range"));
    EXPECT_EQ(Pixel(25, 5), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(5, 15), 0u);
    // A direct range past the end draws what lies inside it.
    vcTVertexStream direct;
    direct.SetPerVertex(&positions);
    Surface->Fill(0, 1);
    // Starting at entry 1 leaves entries 1, 2 and 3 of the 50 asked for: one triangle, (30, 2),
    // (30, 20), (2, 20), which contains (25, 15).
    direct.Draw(vcpmTriangles, 1, 50);
    EXPECT_EQ(Pixel(25, 15), 0xFFFFFFFFu);
}

TEST_F(StreamTest, ColoursPerPrimitiveAndUnsupportedSources)
{
    // One colour for each triangle: the first covers (25, 5), the second (5, 15).
    const uint32_t colors[2] = {0xFF0000FFu, 0xFF00FF00u};
    vcTVertexAttribute positions(vcvfVertex2f, Quad.data(), 6);
    vcTVertexAttribute colours(vcvfColor, colors, 2);
    vcTVertexStream stream;
    stream.SetPerVertex(&positions);
    stream.SetPerPrimitive(&colours);
    stream.Draw(vcpmTriangles, 0, 6);
    EXPECT_EQ(Pixel(25, 5), 0xFF0000FFu);
    EXPECT_EQ(Pixel(5, 15), 0xFF00FF00u);
    // Interleaved doubles have no packed copy: nothing is drawn.
    const double doubles[4] = {2, 2, 30, 2};
    vcTVertexAttribute wide(vcvfVertex2d, doubles, 2);
    vcTVertexStream lines;
    lines.SetPerVertex(&wide);
    Surface->Fill(0, 1);
    lines.Draw(vcpmLines, 0, 2);
    EXPECT_TRUE(Debug.Saw("Not supported"));
    EXPECT_EQ(CountOther(0), 0);
    // A stream with no attribute bound reports an error of its own when drawn.
    vcTVertexStream empty;
    empty.Draw(vcpmLines, 0, 2);
    EXPECT_TRUE(Debug.Saw("Invalid vertex stream"));
}

}  // namespace
}  // namespace polyra
