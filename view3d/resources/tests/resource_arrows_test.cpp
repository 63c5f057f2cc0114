// The arrow symbols of the 3D views' common meshes.
#include "view3d/resources/resource_arrows.h"

#include "engine/line_mesh.h"
#include "engine/triangle_mesh.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

TEST(ResourceArrows, ArrowsTipAtTheOriginPointingDown)
{
    const auto line = BuildArrowLineMesh();
    ASSERT_EQ(line->VertexCount, 7);
    EXPECT_EQ(line->LineCount, 7);
    // The tip (5, 10) at the origin, the shaft above it: the arrow points
    // down.
    EXPECT_NEAR(line->Vertices[6].X, 0, 1e-12);
    EXPECT_NEAR(line->Vertices[6].Y, 0, 1e-12);
    EXPECT_NEAR(line->Vertices[2].Y, 8, 1e-12);
    EXPECT_NEAR(line->Vertices[0].X, 5, 1e-12);
    const auto tri = BuildArrowTriangleMesh();
    EXPECT_EQ(tri->FaceCount, 5);
    const auto curved = BuildCurvedArrowLineMesh();
    EXPECT_GT(curved->VertexCount, 7);
    EXPECT_NEAR(curved->BoundingBox.P1.X + curved->BoundingBox.P2.X, 0, 1e-9);
    EXPECT_NEAR(curved->BoundingBox.P1.Y + curved->BoundingBox.P2.Y, 0, 1e-9);
    const auto filled = BuildCurvedArrowTriangleMesh();
    EXPECT_GT(filled->FaceCount, 10);
    EXPECT_NEAR(filled->BoundingBox.P1.X + filled->BoundingBox.P2.X, 0, 1e-9);
    // Scaled by 3.2: the outer sector (radius 4.5) spans more than 3.2 x 9 in x.
    EXPECT_GT(filled->BoundingBox.P2.X - filled->BoundingBox.P1.X, 3.2 * 9 - 1e-6);
}

}  // namespace
}  // namespace vialtro
