// The five gadgets drawn through the software pipeline as the 3D view
// places them, the ruler focused with its frame and panel, over their
// shadows: the picture the golden image holds.
#include "view3d/gadgets/gui3_axis_legend.h"
#include "view3d/gadgets/gui3_compass.h"
#include "view3d/gadgets/gui3_lighting.h"

#include "drawing_3d_support.h"
#include "engine/matrices.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using namespace polyra;

// Constant answers and empty handlers keep the scene the same from run to run, which a comparison
// with a stored picture needs. The heading of 0.3 is not zero, so a compass that ignored it would
// show.
struct TFakeView final : TGui3View {
    double Gui3AxisElevation() const override { return 128; }
    double Gui3AxisSize() const override { return 1000; }
    double Gui3Heading() const override { return 0.3; }
    void OnGui3SetDefaults(TGui3Object&) override {}
    void OnGui3ChangeElevation(double) override {}
    void OnGui3ChangeAxisSize(double) override {}
    void OnGui3ChangeHeading(double) override {}
};

class Gui3Frame : public polyra::testing::TDrawing3DTest {
protected:
    void SetUp() override
    {
        Open3D(480, 360, 0xFF203040u);
        BuildGui3Icons();
    }
    void TearDown() override
    {
        // The gadgets live in an inner scope of the test and are gone by now, so none outlives the
        // icons.
        FreeGui3Icons();
        TDrawing3DTest::TearDown();
    }
};

TEST_F(Gui3Frame, TheFiveGadgetsWithTheFocusedRulersPanelAndTheShadows)
{
    {
        // Declared ahead of the gadgets, the manager is destroyed after them, and each can still
        // leave its list.
        TGui3ObjectManager manager;
        TFakeView view;
        TGui3AxisSystem ruler(manager, view);
        TGui3AxisSystemS cross(manager, view);
        TGui3Compass compass(manager, view);
        TGui3Lighting lighting(manager, view);
        TGui3Legend legend(manager, view);
        cross.Position = {{{-512, -512}}};
        compass.Position = {{{-512, 512}}};
        lighting.Position = {{{512, -512}}};
        legend.Position = {{{512, 512}}};
        manager.Position = vcVector3(0, 40, 0);
        manager.LightDirection = vcVector3(0.6, -1, 0.4);
        bool update = false;
        // The focus is set before the first drawing, so that the ruler's frame and panel are in
        // the picture.
        manager.SetFocus(&ruler, update);
        const double aspect = 480.0 / 360, n = 10;
        // At the near distance 10 the half height is 6 and the half width 8, a vertical opening of
        // about 62 degrees.
        vcLoadProjectionMatrix3(vcMatrix4Frustum(-n * 0.6 * aspect, n * 0.6 * aspect, -n * 0.6, n * 0.6, n, 10000, true),
                                true);
        vcLoadMatrix3(vcMatrix4LookAt(vcVector3(0, 1700, -1500), vcVector3(0, 0, 50), vcVector3(0, 1, 0)));
        manager.Render(true);
        // Drawing again changes nothing: the ruler is not rebuilt.
        const int32_t builds = ruler.AxisBuilds;
        manager.Render(true);
        EXPECT_EQ(ruler.AxisBuilds, builds);
        EXPECT_FALSE(ruler.ControlIconAreas.empty());
    }
    // Compared after the scope has closed: the pixels stay in the surface when the gadgets are
    // gone.
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "gui3_gadgets"));
}

}  // namespace
}  // namespace vialtro
