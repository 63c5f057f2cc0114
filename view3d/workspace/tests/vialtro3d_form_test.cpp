// The "3D" window on the sample project: it opens on the first scene
// object with its cameras in the window's input manager, draws the
// software frame the golden image holds, and the wheel, drags and keys
// reach the cameras and the view.
#include "view3d/workspace/vialtro3d_form.h"

#include "core/program_settings.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/undo.h"
#include "engine/context.h"
#include "engine/qt/bitmap_bridge.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/vectors.h"
#include "profile/model/lse_project_model.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_services.h"
#include "view3d/scene/project/project_road_model.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain_start.h"
#include "ui/tests/widget_golden.h"
#include "core/folders.h"
#include "ui/workwindow/workspaces.h"
#include "view3d/road/road_marking_manager.h"
#include "view3d/road/road_model.h"
#include "terrain/terrain.h"
#include "view3d/input/road_manager.h"
#include "view3d/input/terrain_manager.h"
#include "view3d/road/road_visibility_marker.h"
#include "core/error.h"
#include "document/road_set.h"
#include "road/road.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/dialogs/t3d_quick_settings_form.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_road_model.h"
#include "view3d/scene/project/road_section_hints.h"
#include "visuals/hints.h"
#include "view3d/sky/sky_state.h"
#include "view3d/sky/t3d_sky.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/workspace/t3d_view_form.h"
#include "view3d/workspace/workspace3d.h"
#include "view3d/dialogs/t3d_object_form.h"
#include "view3d/dialogs/t3d_road_options_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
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

// "Rendering" draws the OpenGL frame (past the loading screen) and it shows
// in the window as drawn; back in "Design" the software frames show again.
TEST_F(Vialtro3dWindow, TheRenderingFrameShowsInTheWindowAndDesignFramesShowAgainAfterIt)
{
    SoftwareRenderingOnly = false;
    // Without the resource packs: the frame draws all the same.
    const std::filesystem::path savedCommon = CommonResourcesFolder;
    CommonResourcesFolder = std::filesystem::path(::testing::TempDir()) / "vialtro3d_no_resources";
    struct TRestore {
        std::filesystem::path Folder;
        ~TRestore() { CommonResourcesFolder = Folder; }
    } restore{savedCommon};
    Open();
    TGrx3d& view = *Form->View();
    EXPECT_FALSE(view.WindowContextHasOpenGL());
    const QImage design = Form->PolyraControl->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Form->findChild<QAction*>("mi_Rendering")->trigger();
    if (view.UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL on this machine";
    ASSERT_TRUE(view.WindowContextHasOpenGL());
    const QImage shown = Form->PolyraControl->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
    EXPECT_TRUE(view.InitializedRendering);
    EXPECT_EQ(view.GetContext()->GraphicsMode, 1);
    polyra::vcPushState(polyra::vcsmContext);
    polyra::vcSetContext(view.GetContext());
    const QImage drawn = polyra::SurfaceToBitmap(*view.ReadPicture()).convertToFormat(QImage::Format_RGB32);
    polyra::vcPopState();
    ASSERT_EQ(shown.size(), QSize(1024, 768));
    EXPECT_EQ(shown, drawn);
    EXPECT_NE(shown, design);
    // The sky is over the horizon, not the loading screen's black.
    EXPECT_NE(shown.pixel(512, 40) & 0xFFFFFFu, 0u);

    Form->findChild<QAction*>("mi_Editor")->trigger();
    EXPECT_EQ(Form->PolyraControl->grab().toImage().convertToFormat(QImage::Format_RGB32), design);
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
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

TEST_F(Vialtro3dWindow, TheRoadMarkingsButtonStartsMarkingsOnTheRoadAndEscapeEndsThem)
{
    Open();
    TGrx3d& view = *Form->View();
    QAction* button = Form->findChild<QAction*>("tbRoadMarkings");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(Form->Markings(), nullptr);
    // The first object has no road: the button does nothing.
    ASSERT_FALSE(view.CurrentT3dObject()->HasRoads());
    EXPECT_EQ(Form->Markings()->CSectionList, nullptr);
    button->trigger();
    EXPECT_EQ(Form->Markings()->Action.Tag, maNone);
    // On the road object a marking follows the pointer, ahead of the cameras.
    view.SetCurrentT3dObjectIndex(1);
    Form->BindInput();
    ASSERT_NE(Form->Markings()->CSectionList, nullptr);
    button->trigger();
    EXPECT_EQ(Form->Markings()->Action.Tag, maInsert);
    ASSERT_EQ(Form->InputManager.ActiveObjects.size(), 1u);
    EXPECT_EQ(Form->InputManager.ActiveObjects[0]->Name, "Markings");
    EXPECT_EQ(Form->Markings()->CSectionList->ManagedMarkings.size(), 1u);
    QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
    EXPECT_EQ(Form->Markings()->Action.Tag, maNone);
    EXPECT_TRUE(Form->InputManager.ActiveObjects.empty());
    // Another object (without a road) ends an action under way.
    button->trigger();
    ASSERT_EQ(Form->Markings()->Action.Tag, maInsert);
    view.SetCurrentT3dObjectIndex(0);
    Form->BindInput();
    EXPECT_EQ(Form->Markings()->Action.Tag, maNone);
    EXPECT_EQ(Form->Markings()->CSectionList, nullptr);
    EXPECT_TRUE(Form->InputManager.ActiveObjects.empty());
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


// ---- the terrain and road editing ----

TEST_F(Vialtro3dWindow, TheTerrainAndRoadManagersWaitBeforeTheCamerasAndAnActionPutsThemFirst)
{
    Open();
    ASSERT_NE(Form->TerrainManager, nullptr);
    ASSERT_NE(Form->RoadManager, nullptr);
    TTerrainManager& terrain = *Form->TerrainManager;
    EXPECT_EQ(terrain.InputObject->Name, "Terrain");
    EXPECT_EQ(Form->RoadManager->InputObject->Name, "Road");
    EXPECT_EQ(terrain.InputObject->Priority(), 3000);
    EXPECT_EQ(Form->RoadManager->InputObject->Priority(), 3000);
    // Both wait after the road markings (2000) and ahead of the cameras
    // (4000 and more).
    std::vector<std::string> waiting;
    for (const auto& o : Form->InputManager.WaitingObjects)
        waiting.push_back(o->Name);
    ASSERT_GE(waiting.size(), 5u);
    EXPECT_EQ(waiting[0], "Markings");
    EXPECT_EQ(waiting[1], "Terrain");
    EXPECT_EQ(waiting[2], "Road");

    // Two actions in a row move the object once; the menu starts them.
    Form->findChild<QAction*>("mi_TerrainFlipTriangles")->trigger();
    Form->findChild<QAction*>("mi_DeleteTriangle")->trigger();
    ASSERT_EQ(Form->InputManager.ActiveObjects.size(), 1u);
    EXPECT_EQ(Form->InputManager.ActiveObjects[0].get(), terrain.InputObject);
    EXPECT_EQ(terrain.InputObject->GetActionString(), "DeleteTriangles");
    EXPECT_TRUE(Form->View()->InputActive());
    QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
    EXPECT_EQ(terrain.Action.Tag, taNone);
    EXPECT_TRUE(Form->InputManager.ActiveObjects.empty());
    EXPECT_EQ(terrain.InputObject->GetActionString(), "None");
}

TEST_F(Vialtro3dWindow, DeletingATriangleIsOneUndoBlockAndLeavesNoIndexOfTheMovedTriangle)
{
    Open();
    Frame();
    TTerrainManager& m = *Form->TerrainManager;
    ASSERT_NE(m.Ground, nullptr);
    TTerrain& ground = *m.Ground;
    const int32_t before = ground.TriangleCount();
    EXPECT_FALSE(Project->HistoriesModified());
    Form->findChild<QAction*>("mi_DeleteTriangle")->trigger();
    QTest::mouseMove(Form->PolyraControl, QPoint(512, 384));
    ASSERT_GE(m.Action.TriangleIndex, 0) << "no terrain triangle under the middle of the view";
    QTest::mouseClick(Form->PolyraControl, Qt::LeftButton, {}, QPoint(512, 384));
    EXPECT_EQ(ground.TriangleCount(), before - 1);
    // The last triangle took the deleted one's slot: the index is dropped.
    EXPECT_EQ(m.Action.TriangleIndex, -1);
    EXPECT_EQ(m.Action.Tag, taDeleteTriangles) << "the action stays on for the next triangle";
    EXPECT_TRUE(Project->HistoriesModified());
    const QImage frame = Frame();
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();

    ASSERT_TRUE(Project->GetUndo()->UndoAction());
    Form->SelectionChanged();
    EXPECT_EQ(ground.TriangleCount(), before);
    EXPECT_EQ(m.Action.Tag, taNone);
    Frame();
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();

    // The right button ends the action.
    Form->findChild<QAction*>("mi_DeleteTriangle")->trigger();
    QTest::mouseClick(Form->PolyraControl, Qt::RightButton, {}, QPoint(512, 384));
    EXPECT_EQ(m.Action.Tag, taNone);
    EXPECT_EQ(ground.TriangleCount(), before);
}

TEST_F(Vialtro3dWindow, OnlyAnEdgeBetweenTwoTrianglesOfAConvexQuadrilateralFlipsButEveryClickIsHandled)
{
    Open();
    Frame();
    TTerrainManager& m = *Form->TerrainManager;
    TTerrain& ground = *m.Ground;
    int32_t border = -1, convex = -1, concave = -1;
    for (int32_t e = 0; e < ground.TriangleLineCount(); ++e) {
        const int32_t status = ground.GetTriangleEdge(e).GetFlipStatus(ground);
        int32_t& slot = status == 1 ? border : status == 0 ? convex : concave;
        if (slot < 0)
            slot = e;
    }
    ASSERT_GE(border, 0);
    ASSERT_GE(convex, 0);
    const auto click = [&](int32_t Edge) {
        m.SetAction(taEdgeFlip);
        const TTerrainTriangleEdge& e = ground.GetTriangleEdge(Edge);
        m.Action.EdgeIndex = Edge;
        m.Action.TriangleIndex = e.Triangles[0] >= 0 ? e.Triangles[0] : e.Triangles[1];
        bool handled = false;
        m.MouseUp(TMouseButton::mbLeft, {}, 512, 384, handled);
        return handled;
    };
    for (int32_t edge : {border, concave}) {
        if (edge < 0)
            continue;
        const auto points = ground.GetTriangleEdge(edge).Points;
        EXPECT_TRUE(click(edge)) << edge;
        EXPECT_EQ(ground.GetTriangleEdge(edge).Points, points) << "edge " << edge << " was flipped";
    }
    EXPECT_FALSE(Project->HistoriesModified());
    const auto points = ground.GetTriangleEdge(convex).Points;
    EXPECT_TRUE(click(convex));
    EXPECT_NE(ground.GetTriangleEdge(convex).Points, points);
    EXPECT_TRUE(Project->HistoriesModified());
    // Without a triangle under the pointer the click goes on to the cameras.
    m.Action.TriangleIndex = -1;
    bool handled = false;
    m.MouseUp(TMouseButton::mbLeft, {}, 512, 384, handled);
    EXPECT_FALSE(handled);
    // The preview of each state draws.
    for (int32_t edge : {border, convex, concave}) {
        if (edge < 0)
            continue;
        m.Action.EdgeIndex = edge;
        m.Action.TriangleIndex = 0;
        Form->View()->ChangePreview();
        Frame();
        EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
    }
}

class Vialtro3dMarkers : public Vialtro3dWindow {
protected:
    // The road object current, with a pixel over its road.
    void OpenOnTheRoad()
    {
        Open();
        TGrx3d& view = *Form->View();
        Form->SetCurrentObject(1);
        ASSERT_TRUE(view.CurrentT3dObject()->HasRoads());
        view.GetViewPanelPlacement();
        view.ZoomExtents();
        Frame();
        Road = Form->RoadManager->CSectionList;
        ASSERT_NE(Road, nullptr);
        for (int y = 100; y < 700 && OnRoad.x() < 0; y += 8)
            for (int x = 100; x < 924 && OnRoad.x() < 0; x += 8) {
                polyra::vcTVector3 ro{}, rd{}, r{}, a{};
                double position = 0;
                int32_t side = 0;
                if (!view.GetRay(x, y, ro, rd))
                    continue;
                ro.Y -= view.ElevationSum();
                if (Road->GetPositionOfPoint(ro, rd, position, r, a, side) && position > 5 &&
                    position < double(Road->T3dFrames.size()) - 5)
                    OnRoad = QPoint(x, y);
            }
        ASSERT_GE(OnRoad.x(), 0) << "no pixel over the road";
    }
    void Move(QPoint P)
    {
        bool handled = false;
        Form->RoadManager->MouseMove({}, P.x(), P.y(), handled);
    }
    TCSectionList* Road = nullptr;
    QPoint OnRoad{-1, -1};
};

TEST_F(Vialtro3dMarkers, InsertingAMarkerFollowsThePointerAndTheRightButtonPutsBothBack)
{
    OpenOnTheRoad();
    TRoadManager& m = *Form->RoadManager;
    ASSERT_TRUE(Form->findChild<QAction*>("tbInsertVisibilityMarker")->isEnabled());
    const bool valid[2] = {Road->VisibilityMarkers[0]->Valid, Road->VisibilityMarkers[1]->Valid};
    Form->findChild<QAction*>("tbInsertVisibilityMarker")->trigger();
    EXPECT_EQ(m.InputObject->GetActionString(), "MarkerInsert");
    Move(OnRoad);
    EXPECT_TRUE(Road->VisibilityMarkers[0]->Valid || Road->VisibilityMarkers[1]->Valid);
    bool handled = false;
    m.MouseUp(TMouseButton::mbRight, {}, OnRoad.x(), OnRoad.y(), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Road->VisibilityMarkers[0]->Valid, valid[0]);
    EXPECT_EQ(Road->VisibilityMarkers[1]->Valid, valid[1]);

    // A left click places it for good, and the model keeps its place.
    Form->findChild<QAction*>("tbInsertVisibilityMarker")->trigger();
    Move(OnRoad);
    handled = false;
    m.MouseUp(TMouseButton::mbLeft, {}, OnRoad.x(), OnRoad.y(), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(m.Action.Tag, raNone);
    const int32_t side = Road->VisibilityMarkers[0]->Valid ? 0 : 1;
    ASSERT_TRUE(Road->VisibilityMarkers[side]->Valid);
    EXPECT_TRUE(Road->VisibilityMarkerPlaces[side].Valid);
    EXPECT_DOUBLE_EQ(Road->VisibilityMarkerPlaces[side].Position, Road->VisibilityMarkers[side]->Position());
    Frame();
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
}

TEST_F(Vialtro3dMarkers, ADraggedMarkerStopsAtTheRoadsEndsAndDeleteDropsItAndKeepsTheOther)
{
    OpenOnTheRoad();
    TRoadManager& m = *Form->RoadManager;
    TT3dVisibilityMarker& right = *Road->VisibilityMarkers[0];
    TT3dVisibilityMarker& left = *Road->VisibilityMarkers[1];
    right.Valid = true;
    right.SetPosition(10);
    left.Valid = true;
    left.SetPosition(20);
    const double last = double(Road->T3dFrames.size()) - 1;
    for (const auto& [anchor, expected] : {std::pair{-1e9, last}, std::pair{1e9, 0.0}}) {
        m.SetAction(raMarkerMove);
        m.Action.MarkerSide = 0;
        m.Action.MarkerAnchor = anchor;
        Move(OnRoad);
        EXPECT_DOUBLE_EQ(right.Position(), expected) << anchor;
        // The right button puts it back.
        bool handled = false;
        m.MouseUp(TMouseButton::mbRight, {}, OnRoad.x(), OnRoad.y(), handled);
        EXPECT_DOUBLE_EQ(right.Position(), 10);
    }
    m.SetAction(raMarkerMove);
    m.Action.MarkerSide = 0;
    m.Action.MarkerAnchor = 0;
    left.SetPosition(25);  // moved during the action: put back as it was
    Move(OnRoad);
    bool handled = false;
    m.KeyDown(46, {}, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(m.Action.Tag, raNone);
    EXPECT_FALSE(right.Valid);
    EXPECT_TRUE(left.Valid);
    EXPECT_DOUBLE_EQ(left.Position(), 20);
    EXPECT_FALSE(Road->VisibilityMarkerPlaces[0].Valid);
}

TEST_F(Vialtro3dMarkers, AClickOnAPlacedMarkerGrabsItAndAMissGoesOnToTheCameras)
{
    OpenOnTheRoad();
    TRoadManager& m = *Form->RoadManager;
    Form->findChild<QAction*>("tbInsertVisibilityMarker")->trigger();
    Move(OnRoad);
    bool handled = false;
    m.MouseUp(TMouseButton::mbLeft, {}, OnRoad.x(), OnRoad.y(), handled);
    Frame();
    // The marker stands on its side's lane: click where the camera shows it.
    TGrx3d& view = *Form->View();
    const int32_t side = Road->VisibilityMarkers[0]->Valid ? 0 : 1;
    const TT3dRoadModel& model = view.CurrentT3dObject()->CSectionListSet->GetCSectionList(0);
    ASSERT_TRUE(model.MarkerValid(side));
    const polyra::vcTMatrix4 t = model.MarkerTransform(side);
    polyra::vcTVector2 screen{};
    ASSERT_TRUE(view.Cameras[0]->WorldToScreen(
        polyra::vcVector3(t[0][3], t[1][3] + view.ElevationSum(), t[2][3]), screen));
    handled = false;
    m.MouseUp(TMouseButton::mbLeft, {}, int32_t(std::lround(screen.X)), int32_t(std::lround(screen.Y)), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(m.Action.Tag, raMarkerMove);
    EXPECT_TRUE(m.Action.MarkerSide == 0 || m.Action.MarkerSide == 1);
    QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
    EXPECT_EQ(m.Action.Tag, raNone);
    handled = false;
    m.MouseUp(TMouseButton::mbLeft, {}, 2, 2, handled);
    EXPECT_FALSE(handled);
}

// ---- hints ----

using Vialtro3dRoadHints = Vialtro3dMarkers;

TEST_F(Vialtro3dRoadHints, ARestingPointerOnACrossSectionShowsItsStationsHintWithTheSectionsPicture)
{
    OpenOnTheRoad();
    TGrx3d& view = *Form->View();
    QPoint at(-1, -1);
    for (int y = 100; y < 700 && at.x() < 0; y += 4)
        for (int x = 100; x < 924 && at.x() < 0; x += 4) {
            polyra::vcTVector3 ro{}, rd{};
            if (!view.GetRay(x, y, ro, rd))
                continue;
            const TGrx3dHit hit = view.DoPicking(x, y, ro, rd);
            TProjectRoadModel* model = nullptr;
            int32_t section = -1;
            if (hit.Tag == hcWorld && hit.AsWorld.ItemClass == T3dClassRoad &&
                CrossSectionUnderRay(view, ro, rd, model, section) && section > 0)
                at = QPoint(x, y);
        }
    ASSERT_GE(at.x(), 0) << "no cross section under any pixel";
    THints& hints = *view.Hints;
    QTest::mouseMove(Form->PolyraControl, at);
    EXPECT_EQ(hints.State, hsClear);
    // The pointer rests: the timer shows the hint.
    hints.Settings.AutoShowDelay = 0;
    QTest::qWait(5);
    Form->TimerProcess();
    ASSERT_EQ(hints.State, hsShown);
    EXPECT_EQ(hints.Hint.Text.rfind("{Bc0LSt3|(T7W32L|", 0), 0u) << hints.Hint.Text;
    EXPECT_NE(hints.Hint.Text.find("Χιλιομετρική Θέση"), std::string::npos);
    EXPECT_FALSE(hints.Hint.Position.Transformed);
    EXPECT_NE(hints.Hint.Camera, nullptr);
    const QImage frame = Frame();
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
    EXPECT_TRUE(testing::ImageMatchesGolden(frame, "vialtro3d_road_section_hint"));
    // Escape hides it, the next move starts the wait again.
    QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
    EXPECT_EQ(hints.State, hsHidden);
    QTest::mouseMove(Form->PolyraControl, at + QPoint(1, 0));
    EXPECT_EQ(hints.State, hsClear);
    // The space bar asks at once.
    QTest::keyClick(Form->PolyraControl, Qt::Key_Space);
    EXPECT_EQ(hints.State, hsShown);
    // No hint while an editing action runs.
    hints.SetState(hsClear);
    Form->findChild<QAction*>("tbInsertVisibilityMarker")->trigger();
    QTest::keyClick(Form->PolyraControl, Qt::Key_Space);
    EXPECT_EQ(hints.State, hsClear);
}

// ---- quick settings ----

QTreeWidgetItem* FindNode(TQuickSettingsTreeView& T, const std::string& Caption, const std::string& Parent = {})
{
    for (QTreeWidgetItem* i : T.Nodes())
        if (i->text(0).toStdString() == Caption &&
            (Parent.empty() || (i->parent() && i->parent()->text(0).toStdString() == Parent)))
            return i;
    ADD_FAILURE() << "no node " << Caption;
    return nullptr;
}

class TOpenQuickSettings : public TT3dQuickSettingsForm {
public:
    using TT3dQuickSettingsForm::DataToState;
};

TEST_F(Vialtro3dWindow, TheQuickSettingsSwitchTheSceneAndChooseTheTerrainColouringForEveryObject)
{
    Open();
    auto* qs = dynamic_cast<TT3dQuickSettingsForm*>(Form->QuickSettingsForm);
    ASSERT_NE(qs, nullptr);
    EXPECT_EQ(qs->Grx3d, Form->View());
    // Two roads named so that only a natural order keeps them apart.
    auto* plan = dynamic_cast<THoriz*>(Project->Horiz.get());
    ASSERT_NE(plan, nullptr);
    ASSERT_GE(plan->Count(), 2);
    plan->RoadList[0]->GetRoadSet()->Name = "Δ10";
    plan->RoadList[1]->GetRoadSet()->Name = "Δ2";
    Form->InitializeForms();
    qs->resize(480, 420);
    qs->UpdateControls();
    qs->show();
    QApplication::processEvents();
    TQuickSettingsTreeView& left = *qs->TreeViewL;
    QTreeWidgetItem* roads = FindNode(left, "Χάραξη");
    ASSERT_NE(roads, nullptr);
    ASSERT_GE(roads->childCount(), 2);
    EXPECT_EQ(roads->child(0)->text(0).toStdString(), "Δ2");
    EXPECT_EQ(roads->child(1)->text(0).toStdString(), "Δ10");

    left.setCurrentItem(FindNode(left, "Χρωματισμός"), 0, QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*qs, "t3d_quick_settings_colouring"));
    TQuickSettingsTreeView& right = *qs->TreeViewR;
    TTerrainSetShading& shading = *Form->View()->ViewSettings->TerrainShading;
    qs->ToggleNode(right, FindNode(right, "Κλίση", "Τρίγωνα"));
    EXPECT_EQ(shading.Triangles.Source, TTerrainSetShadingColorSource::csSlope);
    for (const auto& o : Form->View()->Scene.T3dObjects)
        if (o->Terrain)
            o->Terrain->UpdateStreamsC = false;
    qs->ToggleNode(right, FindNode(right, "Υψόμετρο", "Τρίγωνα"));
    EXPECT_EQ(int32_t(shading.Triangles.Source), 4);
    for (const auto& o : Form->View()->Scene.T3dObjects)
        if (o->Terrain)
            EXPECT_TRUE(o->Terrain->UpdateStreamsC) << o->Name;

    // The road page: the smooth lighting clears the flat one.
    left.setCurrentItem(FindNode(left, "Δρόμος"), 0, QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
    qs->ToggleNode(right, FindNode(right, "Απαλός"));
    EXPECT_EQ(Form->View()->GetT3dObjectViewSettings()->Road.LightingMode, rlSmooth);
    EXPECT_EQ(TQuickSettingsTreeView::StateIndex(FindNode(right, "Επίπεδος")), 6);
    EXPECT_EQ(TQuickSettingsTreeView::StateIndex(FindNode(right, "Απαλός")), 7);
    // A check on the general page switches the grid.
    left.setCurrentItem(FindNode(left, "Γενικά"), 0, QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
    const bool grid = Form->View()->ViewSettings->Grid;
    qs->ToggleNode(right, FindNode(right, "Κάνναβος"));
    EXPECT_NE(Form->View()->ViewSettings->Grid, grid);

    TOpenQuickSettings bare;
    bare.Grx3d = Form->View();
    try {
        bare.DataToState(999, -1, -1, 0);
        FAIL() << "no error";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Unknown node id: 999");
    }
}

// ---- the dockable 3D view ----

TEST_F(Vialtro3dWindow, TheDockableViewShowsTheFirstObjectWithRoadsAndCyclesThroughNoChoice)
{
    auto* scene = dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get());
    ASSERT_NE(scene, nullptr);
    ASSERT_GE(scene->Count(), 2);
    ASSERT_FALSE(scene->T3dObjects[0]->HasRoads());
    ASSERT_TRUE(scene->T3dObjects[1]->HasRoads());
    const size_t views = Project->ListOfGrx.size();
    auto form = std::make_unique<TT3dViewForm>();
    form->resize(773, 537);
    form->Project = Project.get();
    form->Initialize();
    ASSERT_NE(form->Grx3d, nullptr);
    EXPECT_EQ(Project->ListOfGrx.size(), views + 1);
    EXPECT_FALSE(form->Grx3d->Workspace) << "the dockable view is not saved with the work windows";
    EXPECT_EQ(form->T3dObjectId, scene->T3dObjects[1]->Id);
    EXPECT_EQ(form->tbCurrentT3dObject->text().toStdString(), scene->T3dObjects[1]->Name);
    EXPECT_EQ(form->pmCurrentT3dObject->actions().size(), qsizetype(scene->Count() + 1));
    ASSERT_NE(form->Grx3d->Cameras[0], nullptr);
    EXPECT_EQ(form->Grx3d->Cameras[0]->InputManager, form->InputManager.get());
    EXPECT_EQ(form->Grx3d->Cameras[0]->InputObject->Name, "Camera 0");
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*form, "t3d_view_form_road"));

    // From the last object the button shows no choice, then the first again.
    for (int32_t i = 2; i < scene->Count(); ++i)
        form->tbCurrentT3dObjectClick();
    form->tbCurrentT3dObjectClick();
    EXPECT_EQ(form->T3dObjectId, -1);
    EXPECT_EQ(form->tbCurrentT3dObject->text().toStdString(), form->NoObjectText());
    EXPECT_EQ(form->Grx3d->Cameras[0]->InputManager, form->InputManager.get()) << "the cameras stay registered";
    form->tbCurrentT3dObjectClick();
    EXPECT_EQ(form->T3dObjectId, scene->T3dObjects[0]->Id);

    // F4 frames the object after the camera moved away.
    QApplication::processEvents();
    TCamera& camera = *form->Grx3d->Cameras[0];
    const auto framedBefore = camera.GetWorldPosition();
    QWheelEvent wheel(QPointF(300, 300), form->PolyraControl->mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(0, 360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->PolyraControl, &wheel);
    const auto moved = camera.GetWorldPosition();
    EXPECT_NE(moved.X - framedBefore.X + moved.Y - framedBefore.Y + moved.Z - framedBefore.Z, 0.0)
        << "the wheel reaches the cameras";
    QTest::keyClick(form->PolyraControl, Qt::Key_F4);
    const auto framed = camera.GetWorldPosition();
    EXPECT_NE(moved.X - framed.X + moved.Y - framed.Y + moved.Z - framed.Z, 0.0);

    // Losing the object shown picks the default again.
    form->SetT3dObjectId(scene->T3dObjects[0]->Id);
    form->T3dObjectId = 12345;
    form->UpdateT3dObjects();
    EXPECT_EQ(form->T3dObjectId, scene->T3dObjects[1]->Id);

    form->Finalize();
    EXPECT_EQ(Project->ListOfGrx.size(), views);
    EXPECT_EQ(form->Grx3d, nullptr);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// The window's menu: "Αρχείο > Ενημέρωση > Πλήρης" and the "3D" entries of
// the option dialogs and the object manager, enabled by the back end and
// the current object; each dialog opens on the window's view.
TEST_F(Vialtro3dWindow, TheMenuOpensTheOptionDialogsAndTheObjectManager)
{
    Open();
    QMenuBar* menu = Form->GetFormMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->findChild<QMenu*>("m_T3d"), nullptr);
    ASSERT_NE(menu->findChild<QMenu*>("m_File"), nullptr);
    const auto action = [this](const char* Name) {
        QAction* a = Form->findChild<QAction*>(Name);
        EXPECT_NE(a, nullptr) << Name;
        return a;
    };
    Form->SetCurrentObject(0);  // terrain only
    EXPECT_FALSE(action("mi_UpdateT3dComplete")->isEnabled());
    EXPECT_FALSE(action("mi_RoadOptions")->isEnabled());
    EXPECT_TRUE(action("mi_ObjectManager")->isEnabled());
    Form->SetCurrentObject(1);
    EXPECT_TRUE(action("mi_UpdateT3dComplete")->isEnabled());
    // The editing back end draws no stripes, lights or graphs.
    EXPECT_FALSE(action("mi_RoadOptions")->isEnabled());
    EXPECT_FALSE(action("mi_VisibilitySettings")->isEnabled());
    EXPECT_EQ(action("tbRoadOptions")->isEnabled(), action("mi_RoadOptions")->isEnabled());

    std::vector<std::string> shown;
    Form->ShowDialogModal = [&](QDialog& D) {
        shown.push_back(D.objectName().toStdString());
        if (auto* objects = qobject_cast<TT3dObjectForm*>(&D)) {
            EXPECT_EQ(objects->Grx, Form->View());
            EXPECT_EQ(objects->sgT3dObjects->rowCount(), 2);
        }
        if (auto* road = qobject_cast<TT3dRoadOptionsForm*>(&D))
            EXPECT_TRUE(road->bnApply->isEnabled());
        return int(QDialog::Rejected);
    };
    action("mi_ObjectManager")->trigger();
    Form->tbRoadOptionsClick();
    Form->tbVisibilitySettingsClick();
    EXPECT_FALSE(action("mi_SkySettings")->isEnabled());  // the editing back end draws no sky
    Form->tbSkySettingsClick();
    EXPECT_EQ(shown, (std::vector<std::string>{"T3dObjectForm", "T3dRoadOptionsForm", "T3dVisibilityOptionsForm",
                                               "T3dSkySettingsForm"}));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// A sight-distance curve held in memory.
class TMemorySightCurve final : public TRoadSightCurve {
public:
    std::vector<std::pair<double, double>> Points;
    void Clear() override { Points.clear(); }
    void AddAfterLast(double X, double Y) override { Points.emplace_back(X, Y); }
    int Count() const override { return int(Points.size()); }
    void Point(int I, double& X, double& Y) const override
    {
        X = Points.at(size_t(I)).first;
        Y = Points.at(size_t(I)).second;
    }
    void SaveToStream(TStream&) const override {}
    bool LoadFromStream(TStream&) override { return true; }
};

// "Αρχείο > Ενημέρωση > Ορατότητας" is offered once the plan road holds both
// sight-distance results, and gives the road model its sight distances.
TEST_F(Vialtro3dWindow, TheVisibilityUpdateTakesThePlanRoadsSightDistances)
{
    Open();
    Form->SetCurrentObject(1);
    QAction* update = Form->findChild<QAction*>("mi_UpdateT3dVisibility");
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(update->isEnabled());  // the sample computed none
    TT3dObject& object = *Form->View()->CurrentT3dObject();
    auto* model = dynamic_cast<TProjectRoadModel*>(&object.CSectionListSet->GetCSectionList(0));
    ASSERT_NE(model, nullptr);
    auto* plan = dynamic_cast<THoriz*>(Project->Horiz.get());
    TRoad* road = plan->RoadByRoadSetID(model->RoadSetId());
    ASSERT_NE(road, nullptr);
    auto left = std::make_unique<TMemorySightCurve>();
    left->AddAfterLast(0, 120);
    left->AddAfterLast(100000, 120);
    road->TtlAvailableVisLengthL = std::move(left);
    Form->UpdateControls();
    EXPECT_FALSE(update->isEnabled());  // one side only
    auto right = std::make_unique<TMemorySightCurve>();
    right->AddAfterLast(0, 80);
    right->AddAfterLast(100000, 80);
    road->TtlAvailableVisLengthR = std::move(right);
    Form->UpdateControls();
    ASSERT_TRUE(update->isEnabled());
    std::vector<std::string> messages;
    TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageRequest& R) {
        messages.push_back(R.Text);
        return ButtonResult(TMsgButton::OK);
    });
    update->trigger();
    SetMessageBoxHandler(saved);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], TranslateText("Η ενημέρωση του 3D έγινε με επιτυχία."));
    EXPECT_TRUE(model->Model().VisibilityValid);
    ASSERT_FALSE(model->Model().T3dFrames.empty());
    EXPECT_EQ(model->Model().T3dFrames[0].VisibilityL, 120);
    EXPECT_EQ(model->Model().T3dFrames[0].VisibilityR, 80);
    EXPECT_TRUE(Project->ForceSave);
}

}  // namespace
}  // namespace vialtro
