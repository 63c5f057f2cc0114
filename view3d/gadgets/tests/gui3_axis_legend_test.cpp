// The axis cross picks on its disc and along its two arms only; the legend
// writes its title and twelve rows from its state when asked.
#include "view3d/gadgets/gui3_axis_legend.h"

#include "engine/line_mesh.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using namespace polyra;

// Records what the gadgets ask for. Elevation is kept apart from Gui3AxisElevation, which stays 0,
// so a test reads the field to see the effect of a button.
struct TFakeView final : TGui3View {
    double Elevation = 128;
    double Gui3AxisElevation() const override { return 0; }
    double Gui3AxisSize() const override { return 1000; }
    double Gui3Heading() const override { return 0; }
    void OnGui3SetDefaults(TGui3Object&) override { Elevation = 128; }
    void OnGui3ChangeElevation(double V) override { Elevation += V; }
    void OnGui3ChangeAxisSize(double) override {}
    void OnGui3ChangeHeading(double) override {}
    void OnGui3ChangeZoneColorScheme(TGui3Object&) override { ++Schemes; }
    int Schemes = 0;
};

class AxisAndLegend : public ::testing::Test {
protected:
    // The icons are built before a test body creates its gadget and freed after that gadget is
    // gone. Manager and View are fixture members, so they outlive it too.
    void SetUp() override { BuildGui3Icons(); }
    void TearDown() override { FreeGui3Icons(); }
    TGui3ObjectManager Manager;
    TFakeView View;
};

TEST_F(AxisAndLegend, TheAxisCrossIsPickedOnItsDiscAndArmsOnly)
{
    TGui3AxisSystemS g(Manager, View);
    // Casts a ray straight down from height 10; the plane's y is the world's Z. The distance t is
    // not checked.
    const auto picked = [&](double X, double Z) {
        double t = 0;
        return g.DoPicking(vcVector3(X, 10, Z), vcVector3(0, -1, 0), t);
    };
    EXPECT_TRUE(picked(0, 0));
    EXPECT_TRUE(picked(150, 20));
    EXPECT_TRUE(picked(-20, 150));
    // This point lies between the two arms, and the next on the side of the disc that has no arm.
    EXPECT_FALSE(picked(150, 150));
    EXPECT_FALSE(picked(-150, 0));
    g.OnIconPressed(itUser, 7);  // up
    // 128 from the start plus one step of 10.
    EXPECT_EQ(View.Elevation, 138);
    EXPECT_GE(g.BoundingBox.P2.X, 168);  // the "X" beyond the arm
}

TEST_F(AxisAndLegend, TheLegendWritesItsRowsWhenAsked)
{
    TGui3Legend g(Manager, View);
    EXPECT_EQ(g.Meshes[size_t(g.IndexMeshText)].AsLineMesh->LineCount, 0);  // nothing set: empty
    g.State = {"Heights", 100, 12.5, 0};
    // Setting State alone writes nothing; the rows appear with this call.
    g.UpdateText();
    EXPECT_GT(g.Meshes[size_t(g.IndexMeshText)].AsLineMesh->LineCount, 0);
    double t = 0;
    EXPECT_TRUE(g.DoPicking(vcVector3(300, 10, 150), vcVector3(0, -1, 0), t));
    EXPECT_FALSE(g.DoPicking(vcVector3(310, 10, 0), vcVector3(0, -1, 0), t));
    // Asserted rather than expected, because the next line indexes entry 5.
    ASSERT_EQ(g.ControlIcons.size(), 6u);
    EXPECT_EQ(g.ControlIcons[5].Image, icTriangle);
    g.OnIconPressed(itUser, 5);
    EXPECT_EQ(View.Schemes, 1);
}

}  // namespace
}  // namespace vialtro
