#include "engine/clipping_3d.h"

#include <gtest/gtest.h>

namespace polyra {
namespace {

vcTClipVertex3 Vertex(double X, double Y, double Z, double W = 1, uint32_t Color = 0xFF000000u)
{
    return {X, Y, Z, W, Color, 0, 0, 0, 1};
}

TEST(Clipping3, OutcodesKeepPlanesInsideAndTheNearLimitIsZero)
{
    EXPECT_EQ(vcOutcode3(1, -1, 0, 1), 0u);
    EXPECT_EQ(vcOutcode3(0, 0, -1e-9, 1), 16u);
    EXPECT_EQ(vcOutcode3(0, 0, -0.5, 1), 16u);  // inside a -W..W volume, outside this one
    EXPECT_EQ(vcOutcode3(-2, 3, 2, 1), 1u | 8u | 32u);
}

TEST(Clipping3, TriangleCutByAllSixPlanesHasNineVertices)
{
    // A triangle in the plane z = 0.5 - (x + y) / 2, which meets the volume
    // in a hexagon, with each of its edges cutting one more corner off.
    vcClip3.Current = 0;
    vcTClipVertex3* p = vcClip3.Polygon();
    p[0] = Vertex(1.3, 0.0, 0.5 - 1.3 / 2);
    p[1] = Vertex(-1.7, 2.2, 0.5 - 0.5 / 2);
    p[2] = Vertex(0.2, -2.9, 0.5 + 2.7 / 2);
    vcClip3.Count = 3;
    ASSERT_TRUE(vcSWClipPolygon3());
    EXPECT_EQ(vcClip3.Count, 9);
    for (int32_t i = 0; i < vcClip3.Count; ++i) {
        const vcTClipVertex3& v = vcClip3.Polygon()[i];
        EXPECT_LE(vcOutcode3(v.X * (1 - 1e-12), v.Y * (1 - 1e-12), v.Z * (1 - 1e-12) + 1e-12, v.W), 0u) << i;
    }
}

TEST(Clipping3, PolygonOutsideOnePlaneIsRejected)
{
    vcClip3.Current = 0;
    vcTClipVertex3* p = vcClip3.Polygon();
    p[0] = Vertex(1.1, 0, 0.5);
    p[1] = Vertex(2, 0.5, 0.5);
    p[2] = Vertex(2, -0.5, 0.5);
    vcClip3.Count = 3;
    EXPECT_FALSE(vcSWClipPolygon3());
}

TEST(Clipping3, LinesAreCutAtThePlaneWithColoursInterpolated)
{
    vcClip3.Current = 0;
    vcTClipVertex3* p = vcClip3.Polygon();
    p[0] = Vertex(0, 0, -0.5, 1, 0xFF000000u);
    p[1] = Vertex(0, 0, 0.5, 1, 0xFF0000FEu);
    ASSERT_TRUE(vcSWClipLine3());
    EXPECT_DOUBLE_EQ(p[0].Z, 0);
    EXPECT_EQ(p[0].Color, 0xFF00007Fu);
    // From a vertex on a plane to one outside: cut at the vertex itself.
    p[0] = Vertex(1, 0, 0.5);
    p[1] = Vertex(2, 0, 0.5);
    ASSERT_TRUE(vcSWClipLine3());
    EXPECT_EQ(p[1].X, 1);
    // Both beyond one plane.
    p[0] = Vertex(0, 0, -1);
    p[1] = Vertex(0.5, 0, -2);
    EXPECT_FALSE(vcSWClipLine3());
}

}  // namespace
}  // namespace polyra
