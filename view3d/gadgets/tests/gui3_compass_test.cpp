// The compass: its marks leave gaps at the arms, its arms start where the
// arm line leaves the disc, a clockwise turn lowers the view's heading by
// 5 degrees and the arms follow the heading at their next update only.
#include "view3d/gadgets/gui3_compass.h"

#include "engine/matrices.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vialtro {
namespace {

using namespace polyra;

constexpr double Deg = std::numbers::pi / 180;

struct TFakeView final : TGui3View {
    double Heading = 0;
    double Gui3AxisElevation() const override { return 0; }
    double Gui3AxisSize() const override { return 1000; }
    double Gui3Heading() const override { return Heading; }
    void OnGui3SetDefaults(TGui3Object&) override { Heading = 0; }
    void OnGui3ChangeElevation(double) override {}
    void OnGui3ChangeAxisSize(double) override {}
    void OnGui3ChangeHeading(double V) override { Heading += V; }
};

TEST(Gui3CompassShapes, ArmsStartOnTheCircleAndMarksLeaveTheArmsFree)
{
    const TGui3ArmBase b = Gui3ArmBase(32, 160);
    EXPECT_NEAR(std::hypot(b.X, b.Y), 32, 1e-9);
    EXPECT_GT(b.X, 0);  // the far crossing, towards the tip
    EXPECT_NEAR(b.Y, 24 * (1 - b.X / 160), 1e-9);  // on the line from (0, 24) to (160, 0)
    const double a3 = std::atan2(Gui3ArmBase(104, 160).Y, Gui3ArmBase(104, 160).X);
    const std::vector<TGui3Mark> marks = Gui3Marks(a3);
    for (const TGui3Mark& m : marks)
        for (int q = 0; q <= 4; ++q)
            EXPECT_GT(std::abs(m.Angle - q * std::numbers::pi / 2), a3 + 2 * Deg - 1e-6) << m.Angle / Deg;
    // 45 degrees is a long mark, 15 a medium one, 20 a short one.
    const auto at = [&](double D) {
        for (const TGui3Mark& m : marks)
            if (std::abs(m.Angle - D * Deg) < 1e-9)
                return m.Length;
        return 0.0;
    };
    EXPECT_EQ(at(45), 32);
    EXPECT_EQ(at(30), 16);
    EXPECT_EQ(at(20), 8);
    EXPECT_EQ(at(0), 0);
    EXPECT_EQ(at(355), 0);
}

TEST(Gui3CompassGadget, AClockwiseTurnLowersTheHeadingAndTheArmsFollowAtTheUpdate)
{
    BuildGui3Icons();
    {
        TGui3ObjectManager manager;
        TFakeView view;
        TGui3Compass c(manager, view);
        // Four entries of a kind share one mesh.
        EXPECT_EQ(c.Meshes[size_t(c.IndexMeshArmF[0])].AsFaceMesh, c.Meshes[size_t(c.IndexMeshArmF[3])].AsFaceMesh);
        ASSERT_EQ(c.HitAreas.size(), 1u);
        EXPECT_EQ(c.HitAreas[0].AsCircle.Radius, 164);
        c.UpdateGeometry();
        c.OnIconPressed(itUser, 5);  // "Στροφή προς τα δεξιά"
        EXPECT_EQ(view.Heading, -0.0872664600610733);
        const vcTMatrix4 before = c.Meshes[size_t(c.IndexMeshArmL[1])].Matrix;
        c.UpdateGeometry();
        const vcTMatrix4 after = c.Meshes[size_t(c.IndexMeshArmL[1])].Matrix;
        const vcTVector3 x = vcMatrix4TransformPoint(after, vcVector3(1, 0, 0));
        EXPECT_NEAR(std::atan2(x.Y, x.X), 90 * Deg - 0.0872664600610733, 1e-12);
        EXPECT_NE(before[0][0], after[0][0]);
        c.OnIconPressed(itUser, 6);
        c.OnIconPressed(itUser, 6);
        EXPECT_NEAR(view.Heading, 0.0872664600610733, 1e-15);
        c.OnIconPressed(itUser, 4);
        EXPECT_EQ(view.Heading, 0);
        EXPECT_GT(c.BoundingBox.P2.X, 160);
    }
    FreeGui3Icons();
}

}  // namespace
}  // namespace vialtro
