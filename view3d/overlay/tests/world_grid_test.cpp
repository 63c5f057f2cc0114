// The ground grid's extent and line looks, and the point marker's size.
#include "view3d/overlay/world_grid.h"
#include "view3d/overlay/overlay.h"

#include "engine/matrices.h"
#include "engine/vectors.h"
#include "view3d/camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using namespace polyra;

// A free camera with no view, its eye at Eye looking along Normal.
struct TFreeCamera {
    TCamera Camera{nullptr, 1.0, 1, 5000};
    TFreeCamera(const vcTVector3& Eye, const vcTVector3& Normal)
    {
        Camera.SetViewport(0, 0, 400, 300);
        Camera.Mode = cmFree;
        Camera.AsFree.Initialized = true;
        Camera.AsFree.Position = Eye;
        Camera.AsFree.Normal = vcVector3Normalize(Normal);
    }
};

TEST(WorldGrid, LineLooksByPlanIndex)
{
    struct Case {
        int64_t N;
        double Alpha;
        int32_t Filter;
    };
    // Plan multiples of 200 m, of 100 m, and the others, either side of 0.
    const Case cases[] = {{0, 0.5, 2},  {10, 0.5, 2}, {-20, 0.5, 2}, {5, 0.4, 1},
                          {-15, 0.4, 1}, {1, 0.2, 1},  {-3, 0.2, 1},  {7, 0.2, 1}};
    for (const Case& c : cases) {
        const TWorldGridLineStyle s = WorldGridLineStyle(c.N);
        EXPECT_EQ(s.Alpha, c.Alpha) << c.N;
        EXPECT_EQ(s.Filter, c.Filter) << c.N;
    }
}

TEST(WorldGrid, NoGridWhenTheCameraLooksAtTheSky)
{
    TFreeCamera up(vcVector3(0, 50, 0), vcVector3(0, 1, 0.05));
    EXPECT_FALSE(WorldGridExtent(up.Camera, vcVector3(0, 0, 0), false).has_value());
    EXPECT_FALSE(WorldGridExtent(up.Camera, vcVector3(0, 0, 0), true).has_value());
}

TEST(WorldGrid, ExtentIsTheSquareAroundTheEyeSnappedToThePlanGrid)
{
    TFreeCamera cam(vcVector3(13, 40, 27), vcVector3(0.3, -1, 0.2));
    const vcTVector3 offset = vcVector3(1005, 0, 2003);
    const auto e = WorldGridExtent(cam.Camera, offset, false);
    ASSERT_TRUE(e.has_value());
    // The plan coordinates of the ends are multiples of 20 enclosing
    // eye +- 10000.
    for (double v : {e->MinX + offset.X, e->MaxX + offset.X, e->MinZ + offset.Z, e->MaxZ + offset.Z})
        EXPECT_NEAR(std::remainder(v, 20), 0, 1e-6) << v;
    EXPECT_LE(e->MinX, 13 - 10000.0);
    EXPECT_GT(e->MinX, 13 - 10020.0);
    EXPECT_GE(e->MaxX, 13 + 10000.0);
    EXPECT_LT(e->MaxX, 13 + 10020.0);
    EXPECT_LE(e->MinZ, 27 - 10000.0);
    EXPECT_GE(e->MaxZ, 27 + 10000.0);
    // The infinite grid covers the ground in sight only: within the far
    // distance of the eye.
    const auto v = WorldGridExtent(cam.Camera, offset, true);
    ASSERT_TRUE(v.has_value());
    EXPECT_GT(v->MinX, 13 - 5020.0);
    EXPECT_LT(v->MaxX, 13 + 5020.0);
    EXPECT_LT(v->MaxX - v->MinX, e->MaxX - e->MinX);
}

TEST(WorldGrid, ExtentOfACameraWithoutViewportArea)
{
    TFreeCamera cam(vcVector3(0, 40, 0), vcVector3(0, -1, 0.5));
    cam.Camera.SetViewport(0, 0, 0, 0);
    // No crash and a finite answer or none.
    const auto e = WorldGridExtent(cam.Camera, vcVector3(0, 0, 0), true);
    if (e) {
        EXPECT_TRUE(std::isfinite(e->MinX) && std::isfinite(e->MaxZ));
    }
}

TEST(WorldGrid, ProjectOffsetsOfAMapGridStaySnappedAndNaNEyesDrawNoGrid)
{
    // A scene whose corner lies at map coordinates in the millions.
    TFreeCamera cam(vcVector3(40, 60, 40), vcVector3(0.2, -1, 0.4));
    const vcTVector3 offset = vcVector3(512345.37, 0, 4198765.91);
    const auto e = WorldGridExtent(cam.Camera, offset, false);
    ASSERT_TRUE(e.has_value());
    for (double v : {e->MinX + offset.X, e->MaxX + offset.X, e->MinZ + offset.Z, e->MaxZ + offset.Z})
        EXPECT_NEAR(std::remainder(v, 20), 0, 1e-6) << v;
    TFreeCamera lost(vcVector3(std::nan(""), 60, 0), vcVector3(0, -1, 0.1));
    EXPECT_FALSE(WorldGridExtent(lost.Camera, offset, false).has_value());
    EXPECT_FALSE(WorldGridExtent(lost.Camera, offset, true).has_value());
}

TEST(Overlay, ChainageRoundsHalvesToEven)
{
    EXPECT_EQ(OverlayChainageText(1234.5), "1234");
    EXPECT_EQ(OverlayChainageText(1235.5), "1236");
    EXPECT_EQ(OverlayChainageText(1234.49), "1234");
    EXPECT_EQ(OverlayChainageText(-0.5), "0");
    EXPECT_EQ(OverlayChainageText(std::nan("")), "-");
}

}  // namespace
}  // namespace vialtro
