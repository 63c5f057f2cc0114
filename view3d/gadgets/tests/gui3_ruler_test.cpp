// The ruler: its ticks are long at every tenth index (a multiple of 10 is
// also one of 5) on both sides of zero, it makes its axis again when the
// view's axis size changes but not when nothing it shows changed, and its
// buttons reach the view.
#include "view3d/gadgets/gui3_ruler.h"

#include "engine/line_mesh.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using namespace polyra;

struct TFakeView final : TGui3View {
    double Elevation = 128, AxisSize = 1000, Heading = 0;
    int Defaults = 0;
    double Gui3AxisElevation() const override { return Elevation; }
    double Gui3AxisSize() const override { return AxisSize; }
    double Gui3Heading() const override { return Heading; }
    void OnGui3SetDefaults(TGui3Object&) override { ++Defaults; }
    void OnGui3ChangeElevation(double V) override { Elevation += V; }
    void OnGui3ChangeAxisSize(double V) override { AxisSize = std::clamp(AxisSize + V, 1000.0, 2000.0); }
    void OnGui3ChangeHeading(double V) override { Heading += V; }
};

class Ruler : public ::testing::Test {
protected:
    void SetUp() override { BuildGui3Icons(); }
    void TearDown() override { FreeGui3Icons(); }
    TGui3ObjectManager Manager;
    TFakeView View;
};

TEST_F(Ruler, TicksAreLongEveryTenthMediumEveryFifthOnBothSides)
{
    const std::pair<int64_t, double> cases[] = {{0, 80}, {10, 80}, {-10, 80}, {20, 80}, {5, 40}, {-5, 40},
                                                {15, 40}, {1, 8}, {-1, 8}, {-13, 8}};
    for (const auto& [k, half] : cases)
        EXPECT_EQ(TGui3AxisSystem::TickHalfLength(k), half) << k;
}

TEST_F(Ruler, TheAxisIsMadeAgainForANewSizeButNotWhenNothingChanged)
{
    TGui3AxisSystem r(Manager, View);
    r.UpdateGeometry();
    EXPECT_EQ(r.AxisBuilds, 1);
    const vcTLineMesh& axis = *r.Meshes[size_t(r.IndexMeshAxis)].AsLineMesh;
    EXPECT_GE(axis.BoundingBox.P2.X, 1032);  // the "X" beyond the axis end
    const int32_t lines = axis.LineCount;
    r.UpdateGeometry();  // the pointer only moved
    EXPECT_EQ(r.AxisBuilds, 1);
    View.AxisSize = 1100;
    r.UpdateGeometry();
    EXPECT_EQ(r.AxisBuilds, 2);
    EXPECT_GT(axis.LineCount, lines);  // ten more ticks a side
    EXPECT_GE(axis.BoundingBox.P2.X, 1132);
    // Moving the gadget moves the ticks under it: made again.
    r.Position.X = 7;
    r.UpdateGeometry();
    EXPECT_EQ(r.AxisBuilds, 3);
    // A view size that is not a number draws no ticks and does not hang.
    View.AxisSize = std::nan("");
    r.UpdateGeometry();
    EXPECT_EQ(r.AxisBuilds, 4);
}

TEST_F(Ruler, ItsButtonsReachTheView)
{
    TGui3AxisSystem r(Manager, View);
    ASSERT_EQ(r.ControlIcons.size(), 11u);
    EXPECT_EQ(r.ControlIcons[4].Image, icAlpha);
    r.OnIconPressed(itUser, 4);
    EXPECT_EQ(View.Defaults, 1);
    r.OnIconPressed(itUser, 7);
    EXPECT_EQ(View.Elevation, 138);
    r.OnIconPressed(itUser, 8);
    EXPECT_EQ(View.Elevation, 128);
    r.OnIconPressed(itUser, 9);
    EXPECT_EQ(View.AxisSize, 1100);
    r.OnIconPressed(itUser, 10);
    r.OnIconPressed(itUser, 10);
    EXPECT_EQ(View.AxisSize, 1000);
    r.OnIconPressed(itUser, 5);  // "Μεγέθυνση" has no event
    EXPECT_EQ(r.HitAreas.size(), 1u);
    EXPECT_EQ(r.HitAreas[0].AsCircle.Radius, 128);
}

}  // namespace
}  // namespace vialtro
