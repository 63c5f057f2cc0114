#include "terrain/ui/terrain_simplify_form.h"

#include "core/message_box.h"
#include "terrain/terrain.h"
#include "terrain/tests/terrain_test_support.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace vialtro {
namespace {

// 21 x 21 points one apart at height 0, named, with its extents.
struct TGround {
    TTerrain T{nullptr};
    TGround()
    {
        T.Name = "Δοκιμή";
        terrain_test::GridNetwork(T, 21, 1.0, [](double, double) { return 0.0; }, [](int, int) { return false; });
        T.CalculateExtents();
    }
};

struct TForm {
    TGround G;
    TTerrainSimplifyForm F;
    int AxisCalls = 0;
    std::vector<polyra::vcTArrayOfVector2> Axes;
    TForm()
    {
        F.resize(674, 428);
        F.Preview->resize(400, 300);
        F.Initialize(G.T, [this] {
            ++AxisCalls;
            return Axes;
        });
    }
};

TEST(TerrainSimplifyForm, StartsFromTheDefaultsWithOkDisabledUntilARunAsTheGolden)
{
    TForm f;
    EXPECT_EQ(f.F.windowTitle().toStdString(), "Απλοποίηση Εδάφους");
    EXPECT_TRUE(f.F.rbUseSphere->isChecked());
    EXPECT_EQ(f.F.edSphereRadius->text().toStdString(), "10");
    EXPECT_EQ(f.F.edCylinderRadius->text().toStdString(), "10");
    EXPECT_EQ(f.F.edCylinderHeight->text().toStdString(), "1");
    EXPECT_EQ(f.F.edMinDistanceFromRoads->text().toStdString(), "50");
    EXPECT_TRUE(f.F.cbPreserveLinePoints->isChecked());
    EXPECT_FALSE(f.F.cbPreserveTerrainCloseToRoads->isChecked());
    EXPECT_FALSE(f.F.bnOk->isEnabled());
    EXPECT_EQ(f.F.lbPanels[0]->text().toStdString(), "Δοκιμή");
    EXPECT_TRUE(f.F.lbPanels[1]->text().isEmpty());
    EXPECT_FALSE(f.F.pbProgress->isEnabled());
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f.F, "terrain_simplify_form_before_run"));
}

TEST(TerrainSimplifyForm, ARunMarksPointsAndShowsTheCountsAsTheGolden)
{
    TForm f;
    f.F.edSphereRadius->setText("1,5");
    f.F.cbPreserveLinePoints->setChecked(false);
    ASSERT_TRUE(f.F.RunAlgorithm());
    f.F.UpdateView();
    EXPECT_TRUE(f.F.TestHasBeenRun);
    EXPECT_TRUE(f.F.bnOk->isEnabled());
    EXPECT_DOUBLE_EQ(f.F.TerrainSimplify.Options.SphereRadius, 1.5);
    const int marked = f.F.TerrainSimplify.PointsMarked;
    EXPECT_GT(marked, 0);
    EXPECT_EQ(f.F.lbPanels[1]->text().toStdString(), "441 / 441");
    EXPECT_EQ(f.F.lbPanels[2]->text().toStdString(), std::to_string(441 - marked) + " / 441");
    EXPECT_EQ(f.F.pbProgress->value(), static_cast<int>(std::nearbyint((441 - marked) * 100.0 / 441)));
    // Nothing changed before the commit.
    EXPECT_EQ(f.G.T.PointCount(), 441);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f.F, "terrain_simplify_form_after_run"));
}

TEST(TerrainSimplifyForm, ABadNumberStopsTheRunKeepingTheNumbersReadBeforeIt)
{
    TForm f;
    f.F.edSphereRadius->setText("3");
    f.F.edCylinderRadius->setText("abc");
    EXPECT_FALSE(f.F.RunAlgorithm());
    EXPECT_FALSE(f.F.TestHasBeenRun);
    EXPECT_DOUBLE_EQ(f.F.TerrainSimplify.Options.SphereRadius, 3);
    EXPECT_DOUBLE_EQ(f.F.TerrainSimplify.Options.CylinderRadius, 10);
    EXPECT_EQ(f.F.TerrainSimplify.PointsMarked, 0);
}

TEST(TerrainSimplifyForm, TheCommitDeletesTheMarksOfTheLastRunAndEveryTriangleTouchingThem)
{
    TForm f;
    f.F.edSphereRadius->setText("1.5");
    f.F.cbPreserveLinePoints->setChecked(false);
    ASSERT_TRUE(f.F.RunAlgorithm());
    const int marked = f.F.TerrainSimplify.PointsMarked;
    int untouched = 0;
    const auto& pts = f.F.TerrainSimplify.Points;
    for (const auto& t : f.G.T.TriangleList)
        untouched += !(pts[t.Points[0]].Marked || pts[t.Points[1]].Marked || pts[t.Points[2]].Marked);
    // Options changed after the run do not count.
    f.F.edSphereRadius->setText("5");
    f.F.CommitResults();
    EXPECT_EQ(f.G.T.PointCount(), 441 - marked);
    EXPECT_EQ(f.G.T.TriangleCount(), untouched);
}

TEST(TerrainSimplifyForm, RoadDistancesAreReusedForALowerThresholdAndRecomputedForAHigherOne)
{
    TForm f;
    f.Axes = {{{0, 10}, {20, 10}}};
    f.F.cbPreserveTerrainCloseToRoads->setChecked(true);
    f.F.edMinDistanceFromRoads->setText("2");
    f.F.cbPreserveLinePoints->setChecked(false);
    f.F.edSphereRadius->setText("1.5");
    ASSERT_TRUE(f.F.RunAlgorithm());
    EXPECT_EQ(f.AxisCalls, 1);
    EXPECT_DOUBLE_EQ(f.F.MinDistanceCovered, 2);
    EXPECT_DOUBLE_EQ(f.F.TerrainSimplify.Points[10 * 21 + 3].Metric, 0);
    EXPECT_DOUBLE_EQ(f.F.TerrainSimplify.Points[11 * 21 + 3].Metric, 1);
    // Beyond the threshold from every axis: the largest double.
    EXPECT_EQ(f.F.TerrainSimplify.Points[3].Metric, std::numeric_limits<double>::max());
    f.F.edMinDistanceFromRoads->setText("1");
    ASSERT_TRUE(f.F.RunAlgorithm());
    EXPECT_EQ(f.AxisCalls, 1);
    f.F.edMinDistanceFromRoads->setText("4");
    ASSERT_TRUE(f.F.RunAlgorithm());
    EXPECT_EQ(f.AxisCalls, 2);
    EXPECT_DOUBLE_EQ(f.F.MinDistanceCovered, 4);
}

TEST(TerrainSimplifyForm, WithoutRoadsTheDistanceOptionLocksNothing)
{
    TForm f;
    f.F.cbPreserveLinePoints->setChecked(false);
    f.F.cbPreserveTerrainCloseToRoads->setChecked(true);
    ASSERT_TRUE(f.F.RunAlgorithm());
    EXPECT_EQ(f.F.TerrainSimplify.PointsIncluded, 441);
}

TEST(TerrainSimplifyForm, TheWheelZoomsAboutTheCursorByAtMostTwo)
{
    TForm f;
    f.F.ZoomExtents();
    const double s = f.F.Camera.Scale;
    const auto before = f.F.ScreenToWorld(50, 60);
    f.F.WheelZoom(50, 60, 120);
    EXPECT_NEAR(f.F.Camera.Scale, s * 1.12, 1e-12);
    const auto after = f.F.ScreenToWorld(50, 60);
    EXPECT_NEAR(after.X, before.X, 1e-9);
    EXPECT_NEAR(after.Y, before.Y, 1e-9);
    f.F.WheelZoom(50, 60, -120);
    EXPECT_NEAR(f.F.Camera.Scale, s, 1e-12);
    f.F.WheelZoom(50, 60, 1200);
    EXPECT_NEAR(f.F.Camera.Scale, 2 * s, 1e-12);
    f.F.WheelZoom(50, 60, 5000);
    EXPECT_NEAR(f.F.Camera.Scale, 4 * s, 1e-12);
}

TEST(TerrainSimplifyForm, ZoomExtentsFitsBySpansAndGivesScaleOneForASinglePosition)
{
    TForm f;
    f.F.ZoomExtents();
    EXPECT_DOUBLE_EQ(f.F.Camera.Position.X, 10);
    EXPECT_DOUBLE_EQ(f.F.Camera.Scale, std::min(400 / 20.0, 300 / 20.0));
    f.G.T.MaximumX = f.G.T.MinimumX;
    f.F.ZoomExtents();
    EXPECT_DOUBLE_EQ(f.F.Camera.Scale, 300 / 20.0);
    f.G.T.MaximumY = f.G.T.MinimumY;
    f.F.ZoomExtents();
    EXPECT_DOUBLE_EQ(f.F.Camera.Scale, 1);
}

TEST(TerrainSimplifyForm, DistanceToAPolylineWithoutSegmentsIsTheLargestDouble)
{
    EXPECT_EQ(DistanceToPolyline({{1, 1}}, 0, 0), std::numeric_limits<double>::max());
    EXPECT_DOUBLE_EQ(DistanceToPolyline({{0, 0}, {10, 0}}, 5, 3), 3);
    EXPECT_DOUBLE_EQ(DistanceToPolyline({{0, 0}, {10, 0}}, 13, 4), 5);
}

// A terrain with a point the grid of the points cannot index (X 2.2e31)
// is refused with the error's message: the window is not bound, the
// terrain keeps its points, nothing escapes to the command.
TEST(TerrainSimplifyForm, ATerrainWithAPositionOutsideTheProjectRangeIsRefusedWithAMessage)
{
    TGround g;
    g.T.NewPoint().FX = 2.2e31;
    const int32_t points = g.T.PointCount();
    std::vector<std::string> shown;
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        shown.push_back(r.Text);
        return 1;
    });
    TTerrainSimplifyForm f;
    const bool bound = f.Initialize(g.T, [] { return std::vector<polyra::vcTArrayOfVector2>{}; });
    SetMessageBoxHandler(old);
    EXPECT_FALSE(bound);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(std::to_string(points)), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("1e9"), std::string::npos) << shown[0];
    EXPECT_EQ(f.Terrain, nullptr);
    EXPECT_EQ(g.T.PointCount(), points);
}

}  // namespace
}  // namespace vialtro
