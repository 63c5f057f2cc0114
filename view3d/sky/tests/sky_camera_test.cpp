// The sky preview's camera: pans and turns stay within their bounds, and
// the rays and the projection agree about the pixel at the centre.
#include "view3d/sky/sky_camera.h"

#include "engine/matrices.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

TEST(SkyPreviewCamera, PanKeepsTheHeightAndRotationThePolarAngleWithinTheirBounds)
{
    TT3dSkyCamera c;
    c.Position = polyra::vcVector3(100, 256, 100);
    c.Pan(c.Position, 0, 5000);
    EXPECT_EQ(c.Position.Y, TT3dSkyCamera::MaxHeight);
    c.Pan(c.Position, 0, -1e9);
    EXPECT_EQ(c.Position.Y, TT3dSkyCamera::MinHeight);
    // Looking along +X, a sideways pan moves along z.
    c.Pan(polyra::vcVector3(0, 10, 0), 3, 0);
    EXPECT_NEAR(c.Position.X, 0, 1e-12);
    EXPECT_NEAR(c.Position.Z, 3, 1e-12);
    c.Rotate(10, 7);
    EXPECT_EQ(c.Phi, TT3dSkyCamera::MaxPhi);
    c.Rotate(-10, 7);
    EXPECT_EQ(c.Phi, TT3dSkyCamera::MinPhi);
    EXPECT_EQ(c.Theta, 14);  // the azimuth is unbounded
    c.Rotate(std::nan(""), 0);  // a NaN turn leaves the angle bounded
    EXPECT_GE(c.Phi, TT3dSkyCamera::MinPhi);
}

TEST(SkyPreviewCamera, RaysLeaveTheNearPlaneThroughThePixelAndOnlyInsideTheViewport)
{
    TT3dSkyCamera c;
    c.FOV = 1.5707963267948966;
    c.NearZ = 2;
    c.FarZ = 100;
    c.Viewport.X = 0;
    c.Viewport.Y = 0;
    c.Viewport.Width = 200;
    c.Viewport.Height = 100;
    c.Position = polyra::vcVector3(5, 6, 7);
    polyra::vcTVector3 ro, rd;
    ASSERT_TRUE(c.GetRay(100, 50, ro, rd));
    // The centre looks straight ahead (+X at Theta 0, level).
    EXPECT_NEAR(rd.X, 1, 1e-9);
    EXPECT_NEAR(rd.Y, 0, 1e-9);
    EXPECT_NEAR(ro.X, 7, 1e-9);
    EXPECT_FALSE(c.GetRay(200, 50, ro, rd));
    EXPECT_FALSE(c.GetRay(-1, 50, ro, rd));
    c.GetRayAlt(400, 50, ro, rd);  // outside, formed all the same
    EXPECT_GT(std::abs(rd.Z), 0.5);
    // The point ahead projects to the middle of the frustum.
    const polyra::vcTMatrix4 pv = polyra::vcMatrix4Multiply(c.GetProjectionTransform(), c.GetViewTransform());
    const polyra::vcTVector4 q = polyra::vcMatrix4Transform(pv, polyra::vcTVector4{{{55, 6, 7, 1}}});
    EXPECT_NEAR(q.X / q.W, 0, 1e-9);
    EXPECT_NEAR(q.Y / q.W, 0, 1e-9);
    EXPECT_GT(q.Z / q.W, -1);
    EXPECT_LT(q.Z / q.W, 1);
    c.Move(10);
    EXPECT_NEAR(c.Position.X, 15, 1e-9);
    EXPECT_EQ(c.Position.Y, 6);
}

}  // namespace
}  // namespace vialtro
