/*
 * Checks the 3D matrix state and the geometry built on it. Matrix operations multiply onto the
 * current model-view matrix, and the combined matrix and its four-lane table must follow each
 * change and each pop. Matrices are addressed by number: 0 is the projection, 1 the model-view, 2
 * the combined one. The other tests cover the frustum helpers, which need no matrix state, and the
 * mapping of points to the viewport.
 */
#include "drawing_3d_support.h"

#include "core/error.h"
#include "engine/matrices.h"
#include "engine/vectors.h"

#include <cmath>
#include <numbers>

namespace polyra {
namespace {

using testing::TDrawing3DTest;
using testing::V3;

using Transforms3 = TDrawing3DTest;

TEST_F(Transforms3, LaterOperationsActFirstOnModelPoints)
{
    vcLoadIdentity3();
    vcTranslate3(1, 2, 3);
    vcTMatrix4 mv;
    vcGetMatrix3(mv, 1);
    // Translation sits in the last column, so elements are read as [row][column].
    EXPECT_EQ(mv[0][3], 1);
    EXPECT_EQ(mv[1][3], 2);
    EXPECT_EQ(mv[2][3], 3);
    vcScale3(2, 2, 2);
    vcTVector3 p = vcMatrix4Project(vcTransforms3.Combined, V3(1, 1, 1));
    // The scale acts first and the translation second: 2 * 1 + 1 = 3, then 4 and 5.
    EXPECT_EQ(p.X, 3);
    EXPECT_EQ(p.Y, 4);
    EXPECT_EQ(p.Z, 5);
    // The combined table holds C row by row in four equal lanes.
    EXPECT_EQ(vcTransforms3.CombinedTable[3 * 4 + 2], 1.0f);
    // Element 11 is row 2, column 3, the z translation. Its four copies start at 11 * 4, and the
    // first and last are checked.
    EXPECT_EQ(vcTransforms3.CombinedTable[11 * 4 + 0], 3.0f);
    EXPECT_EQ(vcTransforms3.CombinedTable[11 * 4 + 3], 3.0f);
}

TEST_F(Transforms3, StacksRestoreExactlyAndRefuseOverflowAndUnderflow)
{
    vcRotateX3(0.3);
    vcTMatrix4 mv, c;
    vcGetMatrix3(mv, 1);
    vcGetMatrix3(c, 2);
    vcPushMatrix3(1);
    vcRotateY3(1.1);
    vcTranslate3V(V3(4, 5, 6));
    vcPopMatrix3(1);
    vcTMatrix4 mv2, c2;
    vcGetMatrix3(mv2, 1);
    vcGetMatrix3(c2, 2);
    // Exact equality is right here: a pop brings back the saved matrix instead of undoing the
    // rotation by calculation. The combined matrix has to return with it.
    EXPECT_EQ(mv2, mv);
    EXPECT_EQ(c2, c);

    vcLoadProjectionMatrix3(vcMatrix4Scaling(2, 2, 2), false);
    for (int32_t i = 0; i < vcMatrixStackDepth3; ++i)
        vcPushMatrix3(0);
    try {
        vcPushMatrix3(0);
        FAIL() << "no error";
    } catch (const vialtro::EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Matrix stack full");
    }
    // A refused push throws and leaves the depth at its limit, so the same number of pops empties
    // the stack.
    EXPECT_EQ(vcTransforms3.ProjectionDepth, vcMatrixStackDepth3);
    for (int32_t i = 0; i < vcMatrixStackDepth3; ++i)
        vcPopMatrix3(0);
    vcTMatrix4 p;
    vcGetMatrix3(p, 0);
    try {
        vcPopMatrix3(0);
        FAIL() << "no error";
    } catch (const vialtro::EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Matrix stack empty");
    }
    vcTMatrix4 p2;
    vcGetMatrix3(p2, 0);
    EXPECT_EQ(p2, p);
    EXPECT_EQ(vcTransforms3.ProjectionDepth, 0);

    // Other values do nothing.
    vcPushMatrix3(2);
    EXPECT_EQ(vcTransforms3.ModelViewDepth, 0);
    // The copy starts with recognisable values, which shows that an unknown matrix number leaves
    // the output argument unwritten.
    vcTMatrix4 untouched = vcMatrix4Scaling(7, 7, 7), copy = untouched;
    vcGetMatrix3(copy, 3);
    EXPECT_EQ(copy, untouched);
}

TEST_F(Transforms3, FrustumVerticesPlanesAndTests)
{
    // With a 90 degree angle the half extent equals the distance: 1 at the near plane, 10 at the
    // far one.
    std::array<vcTVector3, 8> v = vcFrustumVertices(std::numbers::pi / 2, 1, 1, 10);
    const double expected[8][3] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
                                   {-10, -10, 10}, {10, -10, 10}, {10, 10, 10}, {-10, 10, 10}};
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(v[i].Coords[k], expected[i][k], 1e-12) << i << " " << k;
    std::array<vcTPlane, 6> planes = vcFrustumPlanes(v);
    // Every normal points into the frustum: its centre is on every positive side.
    for (const vcTPlane& p : planes)
        EXPECT_GT(vcVector3Dot(p.N, V3(0, 0, 5)) + p.D, 0);
    EXPECT_EQ(vcSphereInFrustum(planes, V3(0, 0, 5), 1), 1);
    EXPECT_EQ(vcSphereInFrustum(planes, V3(0, 0, 0.5), 1), 1);   // 0.5 behind the near plane: not outside
    // The centre is 1.5 behind the near plane at z = 1, more than the radius of 1, so the sphere
    // is outside.
    EXPECT_EQ(vcSphereInFrustum(planes, V3(0, 0, -0.5), 1), -1);
    EXPECT_EQ(vcBoxInFrustum(planes, V3(-1, -1, 4), V3(1, 1, 6)), 1);
    EXPECT_EQ(vcBoxInFrustum(planes, V3(-1, -1, 20), V3(1, 1, 30)), -1);
    // A box with one corner on the near plane and the others beyond it.
    EXPECT_EQ(vcBoxInFrustum(planes, V3(0, 0, 0), V3(0.5, 0.5, 1)), 0);
}

TEST_F(Transforms3, ProjectionOfPointsToTheViewport)
{
    vcTVector2 c = vcProjectToViewport3(V3(0, 0, 0.5));
    EXPECT_EQ(c.X, 32);
    EXPECT_EQ(c.Y, 24);
    Viewport->Modify(10, 5, 20, 10);
    vcTVector2 w = vcProjectToWindow3(V3(1, 1, 0));
    // x = 1 is the right edge, 10 + 20 = 30. y = 1 is the top edge, which is 5 because window y
    // grows downward.
    EXPECT_EQ(w.X, 30);
    EXPECT_EQ(w.Y, 5);
}

}  // namespace
}  // namespace polyra
