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
#include "view3d/panels/debug_panels3d.h"
#include "view3d/scene/grx3d.h"
#include "view3d/sky/sky_state.h"
#include "view3d/sky/t3d_sky.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/workspace/workspace3d.h"

#include <gtest/gtest.h>

#include <QAction>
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

TEST_F(Vialtro3dWindow, TheObjectLayoutCameraAndSkyButtonsStepAndWrapAround)
{
    Open();
    TGrx3d& view = *Form->View();
    auto trigger = [this](const char* Name) {
        QAction* a = Form->findChild<QAction*>(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
    };
    // Two objects: 0, 1, 0, the new object's cameras taking the input.
    trigger("tbCurrentT3dObject");
    EXPECT_EQ(view.CurrentT3dObjectIndex(), 1);
    EXPECT_EQ(view.Cameras[0]->InputManager, &Form->InputManager);
    trigger("tbCurrentT3dObject");
    EXPECT_EQ(view.CurrentT3dObjectIndex(), 0);

    // From the inset the next layout is single, unlinked, camera 0 focused;
    // "single" from the list unlinks but keeps the focus.
    TT3dObjectViewSettings& s = *view.GetT3dObjectViewSettings();
    s.ViewMode = vmInset;
    s.ViewLocked = true;
    view.Cameras[1]->SetFocus();
    trigger("tbViewMode");
    EXPECT_EQ(s.ViewMode, vmSingle);
    EXPECT_FALSE(s.ViewLocked);
    EXPECT_EQ(view.FocusCamera(), view.Cameras[0]);
    trigger("tbViewMode");
    EXPECT_EQ(s.ViewMode, vmSplitVertical);
    s.ViewLocked = true;
    view.Cameras[1]->SetFocus();
    trigger("mi_Single");
    EXPECT_EQ(s.ViewMode, vmSingle);
    EXPECT_FALSE(s.ViewLocked);
    EXPECT_EQ(view.FocusCamera(), view.Cameras[1]);

    // Object 0 is the terrain alone: free and roaming only, a road mode kept.
    view.Cameras[0]->SetFocus();
    TCamera& c = *view.FocusCamera();
    c.Mode = cmFree;
    trigger("tbCameraMode");
    EXPECT_EQ(c.Mode, cmRoaming);
    trigger("tbCameraMode");
    EXPECT_EQ(c.Mode, cmFree);
    c.Mode = cmRoadSurvey;
    trigger("tbCameraMode");
    EXPECT_EQ(c.Mode, cmRoadSurvey);
    // The road object goes through every mode.
    Form->SetCurrentObject(1);
    TCamera& r = *view.FocusCamera();
    r.Mode = cmFree;
    for (TCameraMode m : {cmRoadSurvey, cmRoadSurface, cmRoaming, cmFree}) {
        trigger("tbCameraMode");
        EXPECT_EQ(r.Mode, m);
    }

    // The last sky state is followed by the first.
    TT3dSky& sky = *view.Sky;
    const int32_t n = int32_t(sky.Settings.States.size());
    ASSERT_GT(n, 1);
    sky.ReqSettings.CopyFrom(sky.Settings);
    sky.ReqSettings.StateIndex = n - 1;
    sky.ApplySettings();
    ASSERT_EQ(sky.Settings.StateIndex, n - 1);
    trigger("tbSkyState");
    EXPECT_EQ(sky.Settings.StateIndex, 0);
    trigger("tbSkyState");
    EXPECT_EQ(sky.Settings.StateIndex, 1);

    // The buttons were all captioned alike ("State" twice): each names what
    // it shows now, as its menu's item does.
    const auto text = [this](const char* Name) { return Form->findChild<QAction*>(Name)->text(); };
    EXPECT_EQ(text("tbSkyState"), QString::fromStdString(sky.Settings.States[1]->Name));
    EXPECT_EQ(text("tbCameraMode"), text("mi_FreeCamera"));
    EXPECT_EQ(text("tbViewMode"), text("mi_Single"));
    EXPECT_EQ(text("tbT3dState"), text(view.FUseSoftware ? "mi_Editor" : "mi_Rendering"));
}

TEST_F(Vialtro3dWindow, LinkingTheViewsMakesTheOtherCameraFollowAndUnlinkingMovesNothing)
{
    Open();
    TGrx3d& view = *Form->View();
    TT3dObjectViewSettings& s = *view.GetT3dObjectViewSettings();
    s.ViewMode = vmSplitVertical;
    s.ViewLocked = false;
    Frame();
    // The second camera stands elsewhere; linking brings it to the first.
    view.Cameras[1]->AsFree.Position.X += 50;
    view.Cameras[0]->SetFocus();
    const auto p0 = view.Cameras[0]->AsFree.Position;
    Form->findChild<QAction*>("tbCameraLock")->trigger();
    EXPECT_TRUE(s.ViewLocked);
    EXPECT_TRUE(Form->findChild<QAction*>("tbCameraLock")->isChecked());
    EXPECT_DOUBLE_EQ(view.Cameras[1]->AsFree.Position.X, p0.X);
    EXPECT_DOUBLE_EQ(view.Cameras[1]->AsFree.Position.Z, p0.Z);
    // Unlinking moves neither camera.
    view.Cameras[1]->AsFree.Position.X += 20;
    Form->findChild<QAction*>("tbCameraLock")->trigger();
    EXPECT_FALSE(s.ViewLocked);
    EXPECT_DOUBLE_EQ(view.Cameras[0]->AsFree.Position.X, p0.X);
    EXPECT_DOUBLE_EQ(view.Cameras[1]->AsFree.Position.X, p0.X + 20);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

using namespace panels3d;

// The in-view panels: a developer command shown only with internal
// features on; shown, the host panel is drawn over the frame and takes the
// pointer before the cameras.
TEST_F(Vialtro3dWindow, TheDeveloperPanelsCommandShowsTheHostPanelOverTheFrame)
{
    const bool saved = InternalFeaturesEnabled;
    InternalFeaturesEnabled = false;
    Open();
    QAction* command = Form->findChild<QAction*>("tbDebugPanels");
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->isVisible());
    InternalFeaturesEnabled = true;
    Form->UpdateControls();
    EXPECT_TRUE(command->isVisible());
    ASSERT_NE(Form->DebugPanels, nullptr);
    EXPECT_FALSE(Form->DebugPanels->Visible);
    command->trigger();
    EXPECT_TRUE(Form->DebugPanels->Visible);
    const QImage frame = Frame();
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
    EXPECT_TRUE(testing::ImageMatchesGolden(frame, "vialtro3d_panels_software"));

    // A link of the root page is hot under the pointer; the camera does not
    // see the move.
    TDebugPanel& panel = *Form->DebugPanels->Panels[0];
    panel.Compose();
    auto* tree = static_cast<TDebugPanelTree*>(panel.MainControl);
    TDebugPanelTreeNode* link = nullptr;
    for (int32_t i = 0; i < tree->NodeCount; ++i)
        if (tree->Nodes[size_t(i)]->Columns[0].Text == "Debug")
            link = tree->Nodes[size_t(i)];
    ASSERT_NE(link, nullptr);
    const polyra::vcTVector2i at = link->ClientToScreen({{{30, 8}}});
    bool handled = false;
    Form->InputManager.MouseMove({}, at.X, at.Y, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Form->DebugPanels->Action.Tag, paHotTreeControl);
    TShiftState left;
    left.Include(ssLeft);
    Form->InputManager.MouseDown(TMouseButton::mbLeft, left, at.X, at.Y, handled);
    Form->InputManager.MouseUp(TMouseButton::mbLeft, {}, at.X, at.Y, handled);
    EXPECT_EQ(panel.MainControl->ClassType(), &TDebugPanelDebug::Class);
    command->trigger();
    EXPECT_FALSE(Form->DebugPanels->Visible);
    InternalFeaturesEnabled = saved;
}

}  // namespace
}  // namespace vialtro
