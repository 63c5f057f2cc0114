// The lighting gadget: a dome hit at the zenith reports 90 degrees, the
// lower half is no hit, the patch lies about the light direction and
// dragging it asks the view for a new direction.
#include "view3d/gadgets/gui3_lighting.h"

#include "engine/line_mesh.h"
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
    std::vector<vcTVector3> Directions;
    double Gui3AxisElevation() const override { return 0; }
    double Gui3AxisSize() const override { return 1000; }
    double Gui3Heading() const override { return Heading; }
    void OnGui3SetDefaults(TGui3Object&) override {}
    void OnGui3ChangeElevation(double) override {}
    void OnGui3ChangeAxisSize(double) override {}
    void OnGui3ChangeHeading(double V) override { Heading += V; }
    void OnGui3ChangeLightDirection(TGui3Object&, const vcTVector3& D) override { Directions.push_back(D); }
};

class Lighting : public ::testing::Test {
protected:
    void SetUp() override { BuildGui3Icons(); }
    void TearDown() override { FreeGui3Icons(); }
    TGui3ObjectManager Manager;
    TFakeView View;
};

TEST_F(Lighting, TheZenithIs90DegreesAndTheLowerHalfIsNoDomeHit)
{
    TGui3Lighting g(Manager, View);
    double t = 0;
    ASSERT_TRUE(g.DoPicking(vcVector3(0, 500, 0), vcVector3(0, -1, 0), t));
    EXPECT_TRUE(g.HitDome);
    EXPECT_EQ(g.HitRecord.Tag, hcGui3User);
    EXPECT_NEAR(g.HitCoords.Y, 90 * Deg, 1e-12);
    EXPECT_NEAR(t, 500 - 104, 1e-9);  // on the sphere, not the plane
    EXPECT_EQ(g.GetHintText(), "Θόλος");
    // From below, upwards: the lower hemisphere.
    g.DoPicking(vcVector3(0, -500, 0), vcVector3(0, 1, 0), t);
    EXPECT_FALSE(g.HitDome);
    // Sideways under the plane: no dome hit either.
    g.DoPicking(vcVector3(-500, -10, 0), vcVector3(1, 0, 0), t);
    EXPECT_FALSE(g.HitDome);
    // A scaled gadget has a scaled sphere.
    g.Scale = 2;
    ASSERT_TRUE(g.DoPicking(vcVector3(0, 500, 0), vcVector3(0, -1, 0), t));
    EXPECT_NEAR(t, 500 - 208, 1e-9);
}

TEST_F(Lighting, ThePatchLiesAboutTheLightAndDraggingItAsksForADirection)
{
    TGui3Lighting g(Manager, View);
    const TGui3PatchWindow w = g.CalculatePatchParameters(g.State.LightDirection);
    EXPECT_NEAR(w.Azimuth1, -20 * Deg, 1e-12);
    EXPECT_NEAR(w.Azimuth2, 20 * Deg, 1e-12);
    EXPECT_EQ(w.Elevation1, 0);
    EXPECT_NEAR(w.Elevation2, 20 * Deg, 1e-12);
    // A ray onto the dome at azimuth 10, elevation 10: on the patch.
    const vcTVector3 n = vcVector3(std::cos(10 * Deg) * std::cos(10 * Deg), std::sin(10 * Deg),
                                   std::sin(10 * Deg) * std::cos(10 * Deg));
    const vcTVector3 ro = vcVector3Scale(n, 400);
    const vcTVector3 rd = vcVector3Scale(n, -1);
    double t = 0;
    bool update = false;
    TGui3Object* hit = nullptr;
    ASSERT_TRUE(Manager.DoPicking(ro, rd, t, hit));
    ASSERT_EQ(hit, &g);
    EXPECT_TRUE(g.HitPatch);
    EXPECT_EQ(g.GetHintText(), "Φωτεινή πηγή");
    Manager.SetFocus(&g, update);
    EXPECT_TRUE(g.PatchHot);
    Manager.MouseDown(0, 0, ro, rd, update);
    EXPECT_EQ(g.UserActionTag, acGui3LightingMovePatch);
    // To azimuth 30, elevation 40: the anchor's offset is kept.
    const vcTVector3 m = vcVector3(std::cos(40 * Deg) * std::cos(30 * Deg), std::sin(40 * Deg),
                                   std::cos(40 * Deg) * std::sin(30 * Deg));
    EXPECT_TRUE(Manager.MouseMove(0, vcVector3Scale(m, 400), vcVector3Scale(m, -1), update));
    ASSERT_EQ(View.Directions.size(), 1u);
    const vcTVector3 d = View.Directions[0];
    EXPECT_NEAR(std::asin(d.Y), 30 * Deg, 1e-9);
    EXPECT_NEAR(std::atan2(d.Z, d.X), 20 * Deg, 1e-9);
    // Below the plane: ignored.
    Manager.MouseMove(0, vcVector3(-500, -10, 0), vcVector3(1, 0, 0), update);
    EXPECT_EQ(View.Directions.size(), 1u);
    Manager.MouseUp(1, 0, ro, rd, update);  // any button ends it
    EXPECT_EQ(g.UserActionTag, acGui3LightingNone);
    // The patch and its border are made on request; the dome is lit.
    g.UpdatePatch();
    EXPECT_GT(g.Meshes[size_t(g.IndexMeshPatch)].AsLineMesh->LineCount, 0);
    EXPECT_GT(g.Meshes[size_t(g.IndexMeshPatchBorder)].AsLineMesh->LineCount, 0);
    EXPECT_FALSE(g.Meshes[size_t(g.IndexMeshDome)].CastsShadow);
    g.LightDome();
    EXPECT_FALSE(g.Meshes[size_t(g.IndexMeshDome)].AsLineMesh->Monochrome);
}

}  // namespace
}  // namespace vialtro
