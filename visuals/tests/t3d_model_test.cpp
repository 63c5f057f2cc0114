/*
 * Checks the sphere and box meshes that a model builds around its first node, and the case where
 * that node is absent. Both tests fill Node3ds by hand, call GetBoundingVolumes and look at what
 * it leaves in the model.
 */
#include "visuals/t3d_model.h"

#include "engine/model_3ds.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using namespace polyra;

TEST(T3dModel, BoundingVolumesTakeTheWholeSubtreeOfTheFirstNodeCentredAndLitFromPlusX)
{
    TNode3ds node;
    node.BoundingSphere[0].R = 0.5;  // the node's own mesh only
    node.BoundingSphere[1].R = 2;
    // The box measures 2 x 4 x 6 around (5, 0, 0), so once centred it must span -1..1, -2..2 and
    // -3..3.
    node.BoundingBox[1].C1 = vcVector3(4, -2, -3);
    node.BoundingBox[1].C2 = vcVector3(6, 2, 3);
    TT3dModel model;
    model.Node3ds[0] = &node;
    model.GetBoundingVolumes();
    ASSERT_TRUE(model.BoundingSphere && model.BoundingBox);
    model.BoundingBox->CalculateBoundingBox();
    EXPECT_NEAR(model.BoundingBox->BoundingBox.P1.X, -1, 1e-12);  // centred, not at the box's place
    EXPECT_NEAR(model.BoundingBox->BoundingBox.P2.Y, 2, 1e-12);
    EXPECT_NEAR(model.BoundingBox->BoundingBox.P2.Z, 3, 1e-12);
    for (int32_t i = 0; i < model.BoundingSphere->VertexCount; ++i) {
        const vcTVector3& v = model.BoundingSphere->Vertices[size_t(i)];
        ASSERT_NEAR(std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z), 2, 1e-9);
    }
    // A box side is two triangles, so a count of 2 means a whole side: the one facing -X has red
    // above 0.5, the one facing +X has red 0 and full alpha.
    int lit = 0, dark = 0;
    for (int32_t i = 0; i < model.BoundingBox->FaceCount; ++i) {
        const vcTFace3& f = model.BoundingBox->Faces[size_t(i)];
        if (f.Normals[0].X < -0.5)
            lit += f.Colors[0].R > 0.5;
        if (f.Normals[0].X > 0.5)
            dark += f.Colors[0].R == 0 && f.Colors[0].A == 1;
    }
    EXPECT_EQ(lit, 2);
    EXPECT_EQ(dark, 2);
}

TEST(T3dModel, AModelWithoutItsFirstNodeHasNoBoundingVolumes)
{
    TNode3ds node;
    TT3dModel model;
    // Only the second slot is filled, and it must not stand in for the first.
    model.Node3ds[1] = &node;
    model.GetBoundingVolumes();
    EXPECT_FALSE(model.BoundingSphere);
    EXPECT_FALSE(model.BoundingBox);
    EXPECT_DOUBLE_EQ(model.Transform[2][2], 1);
    EXPECT_FALSE(model.Visible);
}

}  // namespace
}  // namespace vialtro
