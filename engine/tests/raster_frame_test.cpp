#include "engine/raster_frame.h"

#include <gtest/gtest.h>

using namespace polyra;

namespace {

vcTFixedVertex V(int32_t X, int32_t Y, uint32_t Color = 0xFF000000, int32_t U = 0, int32_t Vv = 0)
{
    return {X, Y, Color, U, Vv};
}

// A scissor in surface pixels loaded into the clip registers.
void Scissor(int32_t L, int32_t T, int32_t R, int32_t B)
{
    vcTRectanglei s;
    s.Left = L;
    s.Top = T;
    s.Right = R;
    s.Bottom = B;
    vcSWSetClipRectangles(s);
}

void Polygon(std::initializer_list<vcTFixedVertex> Vertices)
{
    vcRasterFrame.Input.Count = 0;
    for (const vcTFixedVertex& v : Vertices)
        vcSWAddPolygonVertex(v);
}

}  // namespace

TEST(RasterFrame, ClipRectanglesFromTheScissor)
{
    Scissor(0, 0, 99, 49);
    const vcTRasterFrame& f = vcRasterFrame;
    EXPECT_EQ(f.ScissorRect.Right, 99 * 16);
    EXPECT_EQ(f.LineClipRect.Left, 32);
    EXPECT_EQ(f.LineClipRect.Bottom, 49 * 16 - 32);
    EXPECT_EQ(f.PolygonClipRect.Right, 100 * 16);
    EXPECT_EQ(f.PolygonClipRect.Bottom, 50 * 16);
}

TEST(RasterFrame, PolygonInsideComesBackRotated)
{
    Scissor(0, 0, 99, 99);
    Polygon({V(16, 16), V(160, 16), V(160, 160), V(16, 160), V(80, 200)});
    vcSWClipPolygon();
    const vcTFixedVertexList& in = vcRasterFrame.Input;
    ASSERT_EQ(in.Count, 5);
    // Each pass starts with the successor of the first vertex: after four
    // passes the first is the one whose index was 4 mod 5.
    EXPECT_EQ(in.Vertex[0].X, 80);
    EXPECT_EQ(in.Vertex[0].Y, 200);
    EXPECT_EQ(in.Vertex[1].X, 16);
    EXPECT_EQ(in.Vertex[1].Y, 16);
}

TEST(RasterFrame, PolygonOutsideLeavesNothing)
{
    Scissor(0, 0, 9, 9);
    Polygon({V(500, 500), V(600, 500), V(600, 600)});
    vcSWClipPolygon();
    EXPECT_EQ(vcRasterFrame.Input.Count, 0);
}

TEST(RasterFrame, EmptyScissorKeepsNoPolygonAtAll)
{
    Scissor(0, 0, -1, -1);
    Polygon({V(0, 0), V(16, 0), V(16, 16), V(0, 16)});
    vcSWClipPolygon();
    EXPECT_EQ(vcRasterFrame.Input.Count, 0);
}

TEST(RasterFrame, SharedEdgeIsCutAtTheSamePointBothWays)
{
    Scissor(0, 0, 9, 9);  // right side at 160
    Polygon({V(100, 10, 0xFF0000FF), V(333, 77, 0xFFFF0000), V(100, 150)});
    vcTFixedVertex a = vcSWIntersectClipSide(0, 1, 2);
    vcTFixedVertex b = vcSWIntersectClipSide(1, 0, 2);
    EXPECT_EQ(a.X, 160);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.Color, b.Color);
    // t = (60 << 16) div 233 = 16876; y = 10 + 16876 * 67 / 65536 = 27; blue
    // 255 + trunc(16876 * -255 / 65536) = 190.
    EXPECT_EQ(a.Y, 27);
    EXPECT_EQ(a.Color & 0xFF, 190u);
}

TEST(RasterFrame, VertexOnASideIsInsideAndTheLastColumnIsCovered)
{
    Scissor(0, 0, 9, 9);
    Polygon({V(0, 0), V(160, 0), V(160, 160), V(0, 160)});
    EXPECT_TRUE(vcSWInsideClipSide(1, 2));
    vcSWClipPolygon();
    EXPECT_EQ(vcRasterFrame.Input.Count, 4);
}

TEST(RasterFrame, ClipLineCasesInTwentyEightFour)
{
    Scissor(0, 0, 99, 99);  // line clip rectangle 32 .. 1552
    int32_t x0, y0, x1, y1;
    EXPECT_FALSE(vcSWClipLine(400, 400, 400, 400, x0, y0, x1, y1));
    EXPECT_EQ(x0, 400);
    EXPECT_EQ(y1, 400);
    EXPECT_TRUE(vcSWClipLine(0, 0, 0, 0, x0, y0, x1, y1));
    ASSERT_FALSE(vcSWClipLine(0, 800, 3200, 800, x0, y0, x1, y1));
    EXPECT_EQ(x0, 32);
    EXPECT_EQ(x1, 1552);
    EXPECT_EQ(y0, 800);
    EXPECT_TRUE(vcSWClipLine(0, 0, 0, 3200, x0, y0, x1, y1));
}

TEST(RasterFrame, LookupTables)
{
    const int32_t* r = vcSWReciprocalTable();
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 1 << 30);
    EXPECT_EQ(r[3], (1 << 30) / 3);
    EXPECT_EQ(r[vcSWReciprocalTableSize - 1], (1 << 30) / 262136);
    const int32_t* s = vcSWSlopeLengthTable();
    EXPECT_EQ(s[0], 32768);
    EXPECT_EQ(s[256], 46340);
    const auto& w = vcSWBilinearWeights();
    EXPECT_EQ(w[0][0], 0x00FF00FF00FF00FFull);  // (15 * 15) * 17 / 15 = 255
    EXPECT_EQ(w[0][1], 0u);
    // fx = 7, fy = 0: 8 * 15 * 17 / 15 = 136 and 7 * 15 * 17 / 15 = 119.
    EXPECT_EQ(w[7][0] & 0xFFFF, 136u);
    EXPECT_EQ(w[7][1] & 0xFFFF, 119u);
    // 1 * 1 * 17 / 15 = 1.133 rounds to 1.
    EXPECT_EQ(w[1 * 16 + 1][3] & 0xFFFF, 1u);
}

TEST(RasterFrame, VertexListsGrowInSteps)
{
    Polygon({});
    for (int i = 0; i < 5000; ++i)
        vcSWAddPolygonVertex(V(i, i));
    EXPECT_EQ(vcRasterFrame.Input.Count, 5000);
    EXPECT_GE(vcRasterFrame.Input.Vertex.size(), 5000u);
    EXPECT_EQ(vcRasterFrame.Input.Vertex[4999].X, 4999);
}

// A coordinate that is not a number or lies beyond the fixed range
// converts to INT32_MIN; ordering the ends of an edge by X * 2^32 + Y then
// overflowed (vcTriangleFilled(-1e300, -5, 60, 40, 10, 10) aborted the
// sanitizer build). The edge is cut the same way from either end.
TEST(RasterFrame, OrderKeyOverflowAtInt32Min)
{
    Scissor(0, 0, 9, 9);
    Polygon({V(INT32_MIN, -80), V(960, 640), V(160, 160)});
    for (int32_t side = 0; side < 4; ++side) {
        const vcTFixedVertex a = vcSWIntersectClipSide(0, 1, side);
        const vcTFixedVertex b = vcSWIntersectClipSide(1, 0, side);
        EXPECT_EQ(a.X, b.X) << side;
        EXPECT_EQ(a.Y, b.Y) << side;
    }
    vcSWClipPolygon();
    for (int32_t i = 0; i < vcRasterFrame.Input.Count; ++i) {
        EXPECT_GE(vcRasterFrame.Input.Vertex[i].X, 0);
        EXPECT_LE(vcRasterFrame.Input.Vertex[i].X, 160);
    }
}
