/*
 * Draws the same few corners through the immediate 3D calls in different ways and compares the
 * resulting surfaces. Vertices come either directly between vcBegin3 and vcEnd3 or from a vertex
 * array picked by index. The surface is cleared between drawings, so each check sees one step
 * only.
 */
#include "drawing_3d_support.h"

#include <vector>

namespace polyra {
namespace {

using testing::SurfacePixels;
using testing::TDrawing3DTest;
using testing::V3;

// One holds 1 in every channel, so each additive pass over a pixel raises all four by one and the
// passes can be counted.
constexpr uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu, One = 0x01010101u;

using Immediate3 = TDrawing3DTest;

const double Corners[4][3] = {{-0.8, -0.7, 0.2}, {0.6, -0.8, 0.4}, {0.7, 0.6, 0.6}, {-0.5, 0.9, 0.8}};

TEST_F(Immediate3, IndexedAndPlainTrianglesGiveOneImage)
{
    vcSetPolygonShading(true);
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int32_t order[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t colors[6] = {Red, Green, Blue, Red, Blue, Green};
    vcBegin3(vcpmTriangles3, false);
    for (int32_t i = 0; i < 6; ++i) {
        vcSetColor(colors[i]);
        vcVertex3(Corners[order[i]][0], Corners[order[i]][1], Corners[order[i]][2]);
    }
    vcEnd3();
    std::vector<uint32_t> plain = SurfacePixels(*Surface);
    // Keeps the later comparison from passing on two empty images.
    EXPECT_GT(CountOther(0), 1000);

    Surface->Fill(0, 3);
    vcBeginVertexArray3();
    for (const auto& c : Corners)
        vcArrayVertex3(c[0], c[1], c[2]);
    vcEndVertexArray3();
    vcBegin3(vcpmTriangles3, true);
    for (int32_t i = 0; i < 6; ++i) {
        vcSetColor(colors[i]);  // the colour comes with the index
        vcIndex3(order[i]);
    }
    vcEnd3();
    EXPECT_EQ(SurfacePixels(*Surface), plain);
}

TEST_F(Immediate3, SecondEndDrawsAgainAndFansDrawNothing)
{
    vcSetSurfaceShaderOp(5);
    vcSetColor(One);
    vcBegin3(vcpmQuads3, false);
    for (const auto& c : Corners)
        vcVertex3(c[0], c[1], 0.5);
    vcVertex3(0, 0, 0.5);  // a fifth vertex is ignored
    vcEnd3();
    EXPECT_EQ(Pixel(32, 24), One);
    // Nothing is begun in between: the vertices of the last primitive are still held, and the
    // pixel goes from 0x01010101 to 0x02020202.
    vcEnd3();
    EXPECT_EQ(Pixel(32, 24), 2 * One);

    Surface->Fill(0, 3);
    for (vcTPrimitive3 kind : {vcpmTriangleFan3, vcpmTriangleStrip3, vcpmQuadStrip3}) {
        vcBegin3(kind, false);
        for (const auto& c : Corners)
            vcVertex3(c[0], c[1], c[2]);
        vcEnd3();
    }
    EXPECT_EQ(CountOther(0), 0);
}

TEST_F(Immediate3, PointsOnAPlaneAreDrawnAndIndicesOutsideTheArrayAreSkipped)
{
    vcSetColor(Red);
    vcPoint3(1, 0, 0.5);   // on the right plane: outcode 0
    vcPoint3(1.01, 0, 0.5);
    EXPECT_GT(CountOther(0), 0);
    Surface->Fill(0, 3);

    vcBeginVertexArray3();
    vcArrayVertex3(-0.5, -0.5, 0.5);
    vcArrayVertex3(0.5, -0.5, 0.5);
    vcArrayVertex3(0, 0.5, 0.5);
    vcBegin3(vcpmTriangles3, true);
    // Read in threes: (0, 1, 7) and (0, 2, -1) are dropped as whole triangles, and (2, 1, 0)
    // remains. The two bad indices give a single report.
    for (int32_t i : {0, 1, 7, 0, 2, -1, 2, 1, 0})
        vcIndex3(i);
    vcEnd3();
    int32_t reports = 0;
    for (const std::string& t : Debug.Texts)
        reports += t == "Vertex index out of range";
    EXPECT_EQ(reports, 1);
    EXPECT_GT(CountOther(0), 0);  // the third triangle is drawn
}

}  // namespace
}  // namespace polyra
