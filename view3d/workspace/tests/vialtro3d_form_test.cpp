// The "3D" window on the sample project: it opens on the first scene
// object with its cameras in the window's input manager, draws the
// software frame the golden image holds, and the wheel, drags and keys
// reach the cameras and the view.
#include "view3d/workspace/vialtro3d_form.h"

#include "core/program_settings.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/project_models.h"
#include "engine/context.h"
#include "engine/qt/bitmap_bridge.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "profile/model/lse_project_model.h"
#include "road/horiz.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain_start.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/workspaces.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/workspace/workspace3d.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

namespace vialtro {
namespace {

const std::filesystem::path Sample =
    std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() / "samples" /
    "Sample.qzw";

class Vialtro3dWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedRegistry = ProjectModelRegistry();
        SavedFactories = WorkspaceFactories();
        SavedSoftware = SoftwareRenderingOnly;
        SoftwareRenderingOnly = true;
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterProjectScene3d();
        RegisterWorkspace3d();
        Project = std::make_unique<TProject>();
        ASSERT_TRUE(Project->ReadDocument(Sample));
    }
    void TearDown() override
    {
        delete Form;
        Project.reset();
        SoftwareRenderingOnly = SavedSoftware;
        WorkspaceFactories() = SavedFactories;
        ProjectModelRegistry() = SavedRegistry;
    }
    // The window from the main window's factory, its control 1024 x 768.
    void Open()
    {
        TWorkspaceArgs args;
        args.Project = Project.get();
        Form = dynamic_cast<TVialtro3dForm*>(WorkspaceFactories().at(Workspace3d)(args));
        ASSERT_NE(Form, nullptr);
        Form->PolyraControl->setFixedSize(1024, 768);
        Form->show();
        QApplication::processEvents();
        ASSERT_NE(Form->View(), nullptr);
        ASSERT_NE(Form->View()->GetContext(), nullptr);
    }
    QImage Frame()
    {
        using namespace polyra;
        vcPushState(vcsmContext);
        vcSetContext(Form->View()->GetContext());
        Form->View()->Draw();
        std::unique_ptr<vcTSurface> s = Form->View()->ReadPicture();
        vcPopState();
        return polyra::SurfaceToBitmap(*s);
    }

    TProjectModelRegistry SavedRegistry;
    std::map<int32_t, TWorkspaceFactory> SavedFactories;
    bool SavedSoftware = false;
    std::unique_ptr<TProject> Project;
    TVialtro3dForm* Form = nullptr;
};

TEST_F(Vialtro3dWindow, OpensOnTheFirstObjectWithItsCamerasInTheWindowsInput)
{
    Open();
    TGrx3d& view = *Form->View();
    EXPECT_EQ(view.CurrentT3dObjectIndex(), 0);
    ASSERT_NE(view.Cameras[0], nullptr);
    EXPECT_EQ(view.Cameras[0]->InputManager, &Form->InputManager);
    EXPECT_EQ(view.FocusCamera(), view.Cameras[0]);
    // A second window on the project shows the same view.
    EXPECT_EQ(Project->FindOrCreateGrx3d(), &view);
}

TEST_F(Vialtro3dWindow, TheSoftwareFrameOfTheSample)
{
    Open();
    const QImage frame = Frame();
    ASSERT_EQ(frame.size(), QSize(1024, 768));
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
    EXPECT_TRUE(testing::ImageMatchesGolden(frame, "vialtro3d_sample_software"));
}

TEST_F(Vialtro3dWindow, TheRoadObjectDrawsItsRoadModelOverItsTerrain)
{
    Open();
    TGrx3d& view = *Form->View();
    ASSERT_NE(view.RoadPasses, nullptr);
    view.SetCurrentT3dObjectIndex(1);
    Form->BindInput();
    ASSERT_TRUE(view.CurrentT3dObject()->HasRoads());
    view.GetViewPanelPlacement();
    view.ZoomExtents();
    view.ChangeWorld();
    const QImage frame = Frame();
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
    EXPECT_TRUE(testing::ImageMatchesGolden(frame, "vialtro3d_sample_road_software"));
}

TEST_F(Vialtro3dWindow, TheWheelAndTheDragsMoveTheFocusCameraAndPageKeysChangeTheElevation)
{
    Open();
    TGrx3d& view = *Form->View();
    Frame();
    TCamera& camera = *view.Cameras[0];
    const auto before = camera.GetWorldPosition();
    QWheelEvent wheel(QPointF(512, 384), Form->PolyraControl->mapToGlobal(QPointF(512, 384)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form->PolyraControl, &wheel);
    const auto afterWheel = camera.GetWorldPosition();
    EXPECT_NE(before.X - afterWheel.X + before.Y - afterWheel.Y + before.Z - afterWheel.Z, 0.0);

    // A right drag turns the camera about the point it looks at, a middle
    // drag moves it over the ground.
    Frame();
    const auto m0 = camera.GetViewTransform();
    QTest::mousePress(Form->PolyraControl, Qt::RightButton, {}, QPoint(500, 400));
    for (int x : {510, 530, 560, 600})
        QTest::mouseMove(Form->PolyraControl, QPoint(x, 400));
    EXPECT_TRUE(view.InputActive());
    QTest::mouseRelease(Form->PolyraControl, Qt::RightButton, {}, QPoint(600, 400));
    EXPECT_FALSE(view.InputActive());
    const auto m1 = camera.GetViewTransform();
    EXPECT_NE(std::memcmp(&m0, &m1, sizeof m0), 0) << "a right drag turned nothing";
    Frame();
    const auto p0 = camera.GetWorldPosition();
    QTest::mousePress(Form->PolyraControl, Qt::MiddleButton, {}, QPoint(512, 600));
    for (int y : {610, 630, 660})
        QTest::mouseMove(Form->PolyraControl, QPoint(512, y));
    QTest::mouseRelease(Form->PolyraControl, Qt::MiddleButton, {}, QPoint(512, 660));
    const auto p1 = camera.GetWorldPosition();
    EXPECT_GT(std::abs(p0.X - p1.X) + std::abs(p0.Z - p1.Z), 0.0) << "a middle drag moved nothing";
    EXPECT_DOUBLE_EQ(p0.Y, p1.Y);

    // The cameras do not take Page Up / Down: the view's elevation moves.
    const double elevation = view.Elevation;
    QTest::keyClick(Form->PolyraControl, Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(view.Elevation, elevation + 10);
    QTest::keyClick(Form->PolyraControl, Qt::Key_PageDown);
    QTest::keyClick(Form->PolyraControl, Qt::Key_PageDown);
    EXPECT_DOUBLE_EQ(view.Elevation, elevation - 10);
}

TEST_F(Vialtro3dWindow, TheStatusBarTellsTheGroundPointUnderThePointer)
{
    Open();
    Frame();
    const std::string status = Form->PointerStatus(512, 500);
    EXPECT_EQ(status.rfind("X=", 0), 0u) << status;
    EXPECT_NE(status.find("  Y="), std::string::npos) << status;
    // Three decimals after each point.
    const size_t dot = status.find('.');
    ASSERT_NE(dot, std::string::npos);
    EXPECT_EQ(status.find("  Y=") - dot, 4u) << status;
}

TEST_F(Vialtro3dWindow, DeletingTheCurrentObjectLeavesTheViewOnTheOtherAndItsCamerasInTheInput)
{
    Open();
    TGrx3d& view = *Form->View();
    auto& scene = dynamic_cast<TProjectVialtro3d&>(*Project->Vialtro3d);
    ASSERT_EQ(scene.Count(), 2);
    TT3dObject* first = scene.GetT3dObject(0);
    TT3dObject* second = scene.GetT3dObject(1);
    scene.RemoveT3dObject(first);
    ASSERT_EQ(scene.Count(), 1);
    EXPECT_EQ(view.CurrentT3dObject(), second);
    EXPECT_EQ(view.ViewSettings->T3dObjectViewSettings.size(), 1u);
    Form->BindInput();
    EXPECT_EQ(view.Cameras[0]->InputManager, &Form->InputManager);
    const QImage frame = Frame();
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
}

}  // namespace
}  // namespace vialtro
