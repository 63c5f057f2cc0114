// The "3D" window on the sample project: it opens on the first scene
// object with its cameras in the window's input manager, draws the
// software frame the golden image holds, and the wheel, drags and keys
// reach the cameras and the view.
#include "view3d/workspace/vialtro3d_form.h"
#include "visuals/section_stripe.h"
#include "engine/application.h"
#include "view3d/scene/project/scene_export_object.h"
#include "view3d/export/t3d_gltf2_exporter.h"
#include "view3d/export/t3d_obj_exporter.h"
#include "view3d/export/tests/obj_read_back.h"
#include "graphics/drawable_panel_manager.h"
#include "view3d/input/gui_manager.h"
#include "view3d/road/road_line_manager.h"
#include "view3d/road/road_stripe_manager.h"
#include "view3d/resources/common_resources.h"

#include "core/file_error_text.h"
#include "core/program_settings.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/undo.h"
#include "engine/context.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/current_state.h"
#include "engine/immediate_2d.h"
#include "engine/transforms_2d.h"
#include "engine/qt/bitmap_bridge.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/vectors.h"
#include "engine/matrices.h"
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
#include "view3d/panels/debug_panels3d.h"
#include "view3d/gadgets/gui3_object.h"
#include "view3d/scene/grx3d.h"
#include "graphics/drawable_panel.h"
#include "view3d/scene/grx3d_editor.h"
#include "visuals/gui2_panel.h"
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
#include "core/message_box.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "view3d/video/avi_video.h"
#include "view3d/video/frame_video.h"
#include "view3d/video/tests/run_command.h"
#include "view3d/video/ui/display_control.h"
#include "view3d/video/accumulation_buffer.h"
#include "view3d/video/display_texture.h"
#include "view3d/video/grx3d_frame_renderer.h"
#include "engine/surface.h"
#include "view3d/video/ui/snapshot_form.h"
#include "view3d/video/ui/video_form.h"
#include "core/folders.h"
#include <QPrinter>
#include <QSlider>
#include <QWheelEvent>
#include <QKeyEvent>
#include <cerrno>
#include <numbers>
#include <QTabWidget>
#include <cstdio>
#include "view3d/video/ui/video_completed_form.h"
#include "view3d/video/ui/video_form_recorder.h"
#include "view3d/video/ui/recording_view_tools.h"
#include "view3d/video/complete_state_file.h"
#include "view3d/video/video_exceptions.h"
#include "view3d/video/video_states_file.h"
#include "document/kes_file.h"
#include "core/memory_stream.h"
#include "core/outside_programs.h"
#include "core/resource_files.h"
#include "document/record_stream.h"
#include "view3d/sky/ui/sky_settings_form.h"
#include <QComboBox>
#include <QToolBar>
#include "ui/cursors.h"
#include "view3d/video/video_state.h"
#include "view3d/video/grid/video_grid_server.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <QFileDialog>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <tuple>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "core/global_texts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QToolBar>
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
#include <set>
#include <optional>
#include "ui/cursors.h"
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
        // The sample's scene names its road as the object a new 3D window
        // shows; these tests start, as a scene that names none does, on the
        // terrain's own object (object 0), and choose the road themselves.
        SampleOpensOn = ProjectScene().LastUpdated;
        ProjectScene().LastUpdated = -1;
    }
    TVialtro3d& ProjectScene() const { return dynamic_cast<TVialtro3d&>(*Project->Vialtro3d); }
    void TearDown() override
    {
        delete Form;
        Project.reset();
        // The resources a frame loaded go before the engine's texture
        // manager does at exit, and the editor's too: a test whose rendering
        // stage failed leaves them, and the next would then skip the common
        // resources of its own packs.
        FreeLoadedResources();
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
    int32_t SampleOpensOn = -1;
};

// Where the gadgets lie: the manager's plane and each gadget on it.
struct TGadgetPlaces {
    polyra::vcTVector3 Plane{};
    std::vector<std::tuple<double, double, double, bool>> Gadgets;
    bool operator==(const TGadgetPlaces& O) const
    {
        return Plane.X == O.Plane.X && Plane.Y == O.Plane.Y && Plane.Z == O.Plane.Z && Gadgets == O.Gadgets;
    }
};
TGadgetPlaces GadgetPlaces(const TGrx3d& View)
{
    TGadgetPlaces p;
    if (!View.Editor)
        return p;
    p.Plane = View.Editor->Gui3ObjectManager->Position;
    for (const TGui3Object* g : View.Editor->Gui3ObjectManager->Gui3Objects)
        p.Gadgets.emplace_back(g->Position.X, g->Position.Y, g->Scale, g->Visible);
    return p;
}
std::ostream& operator<<(std::ostream& S, const TGadgetPlaces& P)
{
    S << "plane (" << P.Plane.X << ", " << P.Plane.Y << ", " << P.Plane.Z << ")";
    for (const auto& [x, y, scale, visible] : P.Gadgets)
        S << " [" << x << ", " << y << " x" << scale << (visible ? "" : " hidden") << "]";
    return S;
}

// View > 3D on the sample showed the bare terrain and its OBJ held no road:
// the window opens on the object the scene names, the sample's road, and
// the scene names none afterwards.
TEST_F(Vialtro3dWindow, OpensOnTheSamplesRoadWithItsCamerasInTheWindowsInput)
{
    ASSERT_EQ(SampleOpensOn, 1);
    ProjectScene().LastUpdated = SampleOpensOn;
    Open();
    TGrx3d& view = *Form->View();
    EXPECT_EQ(view.CurrentT3dObjectIndex(), 1);
    ASSERT_NE(view.CurrentT3dObject(), nullptr);
    EXPECT_TRUE(view.CurrentT3dObject()->HasRoads());
    EXPECT_EQ(ProjectScene().LastUpdated, -1);
    ASSERT_NE(view.Cameras[0], nullptr);
    EXPECT_EQ(view.Cameras[0]->InputManager, &Form->InputManager);
    EXPECT_EQ(view.FocusCamera(), view.Cameras[0]);
    // A second window on the project shows the same view.
    EXPECT_EQ(Project->FindOrCreateGrx3d(), &view);
}

// The stripe, line and icon-button managers are made and bound but take no
// input: no command of the window starts them.
TEST_F(Vialtro3dWindow, TheStripeLineAndButtonManagersFollowTheFirstRoadWithoutTakingInput)
{
    Open();
    Form->SetCurrentObject(1);
    Form->RefreshView();
    ASSERT_TRUE(Form->View()->CurrentT3dObject()->HasRoads());
    ASSERT_NE(Form->Stripes(), nullptr);
    ASSERT_NE(Form->Lines(), nullptr);
    ASSERT_NE(Form->Gui(), nullptr);
    EXPECT_EQ(Form->Stripes()->CSectionList, Form->Markings()->CSectionList);
    EXPECT_EQ(Form->Lines()->CSectionList, Form->Markings()->CSectionList);
    EXPECT_NE(Form->Stripes()->CSectionList, nullptr);
    for (const auto* list : {&Form->InputManager.WaitingObjects, &Form->InputManager.ActiveObjects})
        for (const auto& o : *list) {
            EXPECT_NE(o->Name, "Stripes");
            EXPECT_NE(o->Name, "Lines");
            EXPECT_NE(o->Name, "Gui");
        }
    EXPECT_FALSE(Form->Gui()->Visible);
    EXPECT_TRUE(Form->Gui()->Buttons.empty());
    EXPECT_EQ(Form->Gui()->Position.X, 32);
    EXPECT_EQ(Form->Gui()->Position.Y, 32);
    // Their developer commands stay hidden and disabled.
    for (const char* name : {"mi_TextureGenerator", "mi_ToggleGuiManager"}) {
        QAction* a = Form->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->isVisible()) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
    }
    // Client rows turn round on the view's own context.
    EXPECT_EQ(Form->Gui()->ClientToGui(0, Form->View()->GetContext()->GetHeight() - 1).Y, 0);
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
// The road object drawn by OpenGL: every pass of the road model leaves the
// engine's matrix stack as it found it, frame after frame.
// The terrain legend docked under the editor's Projection, Space and Terrain
// panels, where it could not be read.
TEST_F(Vialtro3dWindow, TheTerrainLegendDocksBesideTheEditorsPanelsNotUnderThem)
{
    Open();
    Frame();
    TGrx3d& view = *Form->View();
    ASSERT_NE(view.Editor, nullptr);
    ASSERT_TRUE(view.Editor->PanelsShown());
    std::vector<TDrawablePanel*> legends;
    view.GetVisiblePanels(legends);
    ASSERT_FALSE(legends.empty());
    int panels = 0;
    for (const TDrawablePanel* legend : legends) {
        const TPanelDevRect r = legend->GetDevRect();
        const QRect shown(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
        ASSERT_FALSE(shown.isEmpty());
        for (const TGui2Panel* p : {view.Editor->ProjectionPanel, view.Editor->SpacePanel, view.Editor->TerrainPanel})
            if (p && p->GetVisible()) {
                ++panels;
                const QRect panel(p->Position.X, p->Position.Y, p->Size.X, p->Size.Y);
                EXPECT_FALSE(shown.intersects(panel)) << r.Left << "," << r.Top << " over " << p->Position.X << "," << p->Position.Y;
            }
    }
    EXPECT_GT(panels, 0);
}

TEST_F(Vialtro3dWindow, TheRoadObjectRendersFrameAfterFrameWithOpenGL)
{
    SoftwareRenderingOnly = false;
    Open();
    TGrx3d& view = *Form->View();
    Form->SetCurrentObject(1);
    ASSERT_TRUE(view.CurrentT3dObject()->HasRoads());
    Form->findChild<QAction*>("mi_Rendering")->trigger();
    if (view.UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL on this machine";
    for (int i = 0; i < 40; ++i) {
        view.ChangeWorld();
        Form->PolyraControl->repaint();
        ASSERT_TRUE(Form->PaintError().empty()) << "frame " << i << ": " << Form->PaintError();
    }
}

// The OpenGL frame of the sample's road, a survey camera looking down on
// the middle of the road: the asphalt under the camera's target carries
// its texture (a grey, lit), not the black of a surface drawn with
// texturing off under the damage layer.
// The build's static resource packs in a folder of the test's own, where
// the generated packs are made, as the program's resources while it lives.
struct TResourcePacksScope {
    explicit TResourcePacksScope(const std::string& Name)
        : Saved(CommonResourcesFolder),
          Folder(std::filesystem::path(::testing::TempDir()) / (Name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        std::filesystem::copy_file(VIALTRO_COMMON_DATA_PACK, Folder / CommonDataPackName);
        std::filesystem::copy_file(VIALTRO_STATIC_TEXTURE_PACK, Folder / StaticTexturePackName);
        CommonResourcesFolder = Folder;
    }
    ~TResourcePacksScope()
    {
        CommonResourcesFolder = Saved;
        std::filesystem::remove_all(Folder);
    }
    std::filesystem::path Saved, Folder;
};

TEST_F(Vialtro3dWindow, TheAsphaltOfTheSampleRoadIsTexturedInTheOpenGLFrame)
{
    SoftwareRenderingOnly = false;
    const TResourcePacksScope packs("vialtro3d_asphalt");
    Open();
    TGrx3d& view = *Form->View();
    Form->SetCurrentObject(1);
    ASSERT_TRUE(view.CurrentT3dObject()->HasRoads());
    Form->findChild<QAction*>("mi_Rendering")->trigger();
    if (view.UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL on this machine";
    view.ViewSettings->Gui2.Visible = false;
    TCamera& c = *view.FocusCamera();
    c.Mode = cmRoadSurvey;
    c.AsRoadSurvey.SetPosition(view.CurrentT3dObject()->FrameCount() / 2.0);
    c.AsRoadSurvey.SetAngles(polyra::vcVector3(0, 2.6, 12));
    view.ChangeWorld();
    const QImage frame = Frame().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
    ASSERT_TRUE(RenderResourcesReady);
    // A block of asphalt beside the target, clear of the centre line: lit
    // grey with the grain of its texture (neighbouring pixels differ),
    // where a surface drawn without its texture is a smooth shade. And a
    // block of the cut slope on the right, whose earth texture is brown
    // where the untextured slope is a plain grey.
    const QRect viewport(c.Viewport.X, c.Viewport.Y, c.Viewport.Width, c.Viewport.Height);
    const QPoint centre = viewport.center();
    auto grey = [&frame](int X, int Y) {
        const QRgb p = frame.pixel(X, Y);
        return (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
    };
    double level = 0, grain = 0, warmth = 0;
    constexpr int side = 40, count = side * side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int ax = centre.x() + 15 + x, ay = centre.y() + 20 + y;
            level += grey(ax, ay) / count;
            grain += std::abs(grey(ax, ay) - grey(ax + 1, ay)) / count;
            const QRgb slope = frame.pixel(centre.x() + 320 + x, centre.y() + 200 + y);
            warmth += double(qRed(slope) - qBlue(slope)) / count;
        }
    EXPECT_GT(level, 40) << "the asphalt is drawn dark";
    EXPECT_GT(grain, 0.4) << "the asphalt has no texture (mean grey " << level << ")";
    EXPECT_GT(warmth, 10) << "the slope has no earth texture";
    if (const char* out = std::getenv("VIALTRO_ASPHALT_FRAME"))
        frame.save(QString::fromUtf8(out));
}

// Without the resource packs there is no stripe texture to lay the road's
// stripes out by: the road is drawn without them, and the frame does not
// fail with "Texture not found".
TEST_F(Vialtro3dWindow, WithoutTheResourcePacksTheRoadObjectStillRendersWithOpenGL)
{
    SoftwareRenderingOnly = false;
    const std::filesystem::path savedCommon = CommonResourcesFolder;
    CommonResourcesFolder = std::filesystem::path(::testing::TempDir()) / "vialtro3d_no_resources";
    struct TRestore {
        std::filesystem::path Folder;
        ~TRestore() { CommonResourcesFolder = Folder; }
    } restore{savedCommon};
    Open();
    TGrx3d& view = *Form->View();
    Form->SetCurrentObject(1);
    ASSERT_TRUE(view.CurrentT3dObject()->HasRoads());
    Form->findChild<QAction*>("mi_Rendering")->trigger();
    if (view.UseSoftwareOnly)
        GTEST_SKIP() << "no OpenGL on this machine";
    ASSERT_FALSE(RenderResourcesReady);
    const int32_t depth = polyra::vcGlobalStateStackDepth();
    for (int i = 0; i < 3; ++i) {
        view.ChangeWorld();
        Form->PolyraControl->repaint();
        ASSERT_TRUE(Form->PaintError().empty()) << "frame " << i << ": " << Form->PaintError();
    }
    EXPECT_EQ(polyra::vcGlobalStateStackDepth(), depth);
}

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
    // The whole picture, the editor panels' lettering with it, comes back.
    view.ChangeWorld();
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

// Fault: deleting an object the view did not show (the terrain object
// before the road, or the road after the terrain) put the view on the first
// object left. The view stays on the object it shows, its cameras in the
// window's input.
TEST_F(Vialtro3dWindow, DeletingAnotherObjectLeavesTheViewOnTheObjectItShows)
{
    Open();
    TGrx3d& view = *Form->View();
    auto& scene = dynamic_cast<TProjectVialtro3d&>(*Project->Vialtro3d);
    ASSERT_EQ(scene.Count(), 2);
    TT3dObject* terrain = scene.GetT3dObject(0);
    TT3dObject* road = scene.GetT3dObject(1);
    TT3dObject& after = scene.InsertT3dObject(scene.NewT3dObject());
    after.SetTerrain(terrain->Terrain);
    Form->SetCurrentObject(1);
    ASSERT_EQ(view.CurrentT3dObject(), road);
    // One after the shown object, then one before it.
    scene.RemoveT3dObject(&after);
    EXPECT_EQ(view.CurrentT3dObject(), road);
    EXPECT_EQ(view.CurrentT3dObjectIndex(), 1);
    scene.RemoveT3dObject(terrain);
    EXPECT_EQ(view.CurrentT3dObject(), road);
    EXPECT_EQ(view.CurrentT3dObjectIndex(), 0);
    Form->BindInput();
    EXPECT_EQ(view.Cameras[0]->InputManager, &Form->InputManager);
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
    // Both wait after the in-view panels (500), the view's editor panels
    // (1000) and the road markings (2000), and ahead of the view's gadgets
    // (3500) and the cameras (4000 and more).
    std::vector<std::string> waiting;
    for (const auto& o : Form->InputManager.WaitingObjects)
        waiting.push_back(o->Name);
    ASSERT_GE(waiting.size(), 8u);
    EXPECT_EQ(waiting[0], "Panels");
    EXPECT_EQ(waiting[1], "Editor panels");
    EXPECT_EQ(waiting[2], "Markings");
    EXPECT_EQ(waiting[3], "Terrain");
    EXPECT_EQ(waiting[4], "Road");
    EXPECT_EQ(waiting[5], "Gadgets");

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

// The editing feedback draws in every panel with the panel's camera and the
// depth test off: the window's viewport must keep the matrices, depth
// switches and colour the feedback found.
TEST_F(Vialtro3dWindow, TheTerrainFeedbackLeavesTheViewportsMatricesDepthSwitchesAndColourAsTheyWere)
{
    using namespace polyra;
    Open();
    Frame();
    TGrx3d& view = *Form->View();
    TTerrainManager& m = *Form->TerrainManager;
    ASSERT_NE(m.Ground, nullptr);
    ASSERT_GT(m.Ground->PointCount(), 0);
    ASSERT_TRUE(view.UseSoftware());
    m.Action.PointIndex = 0;
    vcPushState(vcsmContext);
    vcSetContext(view.RenderTarget());
    vcTViewport* viewport = vcGetViewport();
    ASSERT_NE(viewport, nullptr);
    vcSetDepthBufferRead(true);
    vcSetDepthBufferWrite(true);
    vcSetColor4f(0.25f, 0.5f, 0.75f, 1);
    vcSetPointSize(1);
    vcSetTransformation(false);
    vcSetMatrixMode(1);
    vcLoadIdentity();
    vcTranslate(5, 6);
    const vcTMatrix3x3 world = vcCurrentState.Matrix[1];
    const uint32_t colour = vcCurrentState.Color;
    const auto expectAsBefore = [&](const char* When) {
        EXPECT_TRUE(vcCurrentState.DepthBufferRead) << When;
        EXPECT_TRUE(vcCurrentState.DepthBufferWrite) << When;
        EXPECT_EQ(vcCurrentState.Color, colour) << When;
        EXPECT_EQ(vcCurrentState.PointSize, 1) << When;
        EXPECT_FALSE(vcCurrentState.Transformation) << When;
        EXPECT_EQ(vcCurrentState.MatrixMode, 1) << When;
        EXPECT_TRUE(vcCurrentState.Matrix[1] == world) << When;
    };
    const int32_t depth = vcGlobalStateStackDepth();
    RenderTerrainPoint(view, m);
    EXPECT_EQ(vcGlobalStateStackDepth(), depth);
    EXPECT_EQ(vcGetViewport(), viewport);
    expectAsBefore("after the feedback");
    vcSetViewport(nullptr);
    vcSetViewport(viewport);
    expectAsBefore("in the viewport's own record");
    vcPopState();
    m.Action.PointIndex = -1;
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

// A placed marker shows in the editing frame as its box; without it the
// frame is as before.
TEST_F(Vialtro3dMarkers, APlacedMarkerShowsAsItsBoxInTheEditingFrame)
{
    OpenOnTheRoad();
    for (auto& m : Road->VisibilityMarkers)
        m->Valid = false;
    const auto frame = [this] {
        Form->View()->ChangeWorld();
        return Frame().convertToFormat(QImage::Format_RGB32);
    };
    TT3dVisibilityMarker& marker = *Road->VisibilityMarkers[0];
    marker.SetPosition(double(Road->T3dFrames.size()) / 2);
    marker.Generate();
    // The camera 15 m before the marker, looking down at it.
    TGrx3d& view = *Form->View();
    TCamera& camera = *view.Cameras[0];
    const polyra::vcTVector3 offset = polyra::vcVector3Subtract(camera.AsFree.Position, camera.GetWorldPosition());
    polyra::vcTVector3 at = polyra::vcMatrix4TransformPoint(marker.Transform, polyra::vcVector3(0, 0, 0));
    at.Y += view.ElevationSum();
    camera.AsFree.Position = polyra::vcVector3Add(polyra::vcVector3Add(at, offset), polyra::vcVector3(0, 6, -15));
    camera.AsFree.Normal = polyra::vcVector3Normalize(polyra::vcVector3(0, -6, 15));
    const QImage plain = frame();
    marker.Valid = true;
    const QImage marked = frame();
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
    int32_t changed = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            changed += plain.pixel(x, y) != marked.pixel(x, y);
    EXPECT_GT(changed, 10) << "the marker's box is drawn";
    marker.Valid = false;
    EXPECT_EQ(frame(), plain);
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
    // The pointer rests past the delay: the timer's next tick shows the
    // hint.
    hints.TimeStamp -= uint32_t(std::max(0, hints.Settings.AutoShowDelay)) + 1;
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
    for (const auto& o : Form->View()->Scene.T3dObjects) {
        if (o->Terrain) {
            EXPECT_TRUE(o->Terrain->UpdateStreamsC) << o->Name;
        }
    }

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

// The quick settings built while an object with a terrain was current keep
// its nodes once the scene holds no object: their states read as off (a
// click in the view refreshed them, and the terrain's check raised "Unknown
// node id: 16", which the random run of the main window met).
TEST_F(Vialtro3dWindow, TheQuickSettingsOfAnObjectGoneReadAsOff)
{
    Open();
    auto* qs = dynamic_cast<TT3dQuickSettingsForm*>(Form->QuickSettingsForm);
    ASSERT_NE(qs, nullptr);
    Form->InitializeForms();
    qs->resize(480, 420);
    qs->UpdateControls();
    qs->show();
    QApplication::processEvents();
    ASSERT_NE(FindNode(*qs->TreeViewL, "Έδαφος"), nullptr);
    auto& scene = dynamic_cast<TProjectVialtro3d&>(*Project->Vialtro3d);
    while (scene.Count() > 0)
        scene.RemoveT3dObject(scene.GetT3dObject(0));
    ASSERT_EQ(Form->View()->GetT3dObjectViewSettings(), nullptr);
    TOpenQuickSettings bare;
    bare.Grx3d = Form->View();
    // The terrain's check and a road object's lighting.
    EXPECT_EQ(bare.DataToState(16, -1, -1, 0), TQuickSettingsForm::CheckStateImage(false));
    EXPECT_EQ(bare.DataToState(59, -1, -1, 0), TQuickSettingsForm::RadioStateImage(-1, 0));
    EXPECT_NO_THROW(qs->UpdateControls());
    EXPECT_NO_THROW(QApplication::processEvents());
}

// Any change in the quick settings puts the editing panels and the gadgets
// back as the view settings show them.
TEST_F(Vialtro3dWindow, AQuickSettingsChangeAppliesThePanelAndGadgetVisibilityOfTheViewSettings)
{
    Open();
    Frame();
    TGrx3d& view = *Form->View();
    ASSERT_NE(view.Editor, nullptr);
    TGrx3dEditor& editor = *view.Editor;
    auto* qs = dynamic_cast<TT3dQuickSettingsForm*>(Form->QuickSettingsForm);
    ASSERT_NE(qs, nullptr);
    Form->InitializeForms();
    qs->resize(480, 420);
    qs->UpdateControls();
    qs->show();
    QApplication::processEvents();
    view.ViewSettings->Gui2.World = false;
    view.ViewSettings->Gui3.Compass = false;
    view.ViewSettings->Gui3.Legend = false;
    editor.Gui3Lighting->Visible = false;  // shown by the settings again
    TQuickSettingsTreeView& left = *qs->TreeViewL;
    const bool drawing = view.ViewSettings->Drawing;
    qs->ToggleNode(left, FindNode(left, "Σχέδιο"));
    EXPECT_NE(view.ViewSettings->Drawing, drawing);
    EXPECT_TRUE(editor.ProjectionPanel->Visible);
    EXPECT_FALSE(editor.SpacePanel->Visible);
    EXPECT_TRUE(editor.TerrainPanel->Visible);
    EXPECT_TRUE(editor.Gui3AxisSystem->Visible);
    EXPECT_TRUE(editor.Gui3AxisSystemS->Visible);
    EXPECT_FALSE(editor.Gui3Compass->Visible);
    EXPECT_TRUE(editor.Gui3Lighting->Visible);
    EXPECT_FALSE(editor.Gui3Legend->Visible);
}

// ---- the overlay panels: the terrain colouring's legends ----

// Drags the view's one legend by its caption from its place to the lower
// right docking place of Control; the cameras see nothing of the drag.
void DragTheLegendToTheLowerRight(QWidget* Control, TGrx3d& View, const std::function<bool()>& Moving)
{
    std::vector<TDrawablePanel*> panels;
    View.GetVisiblePanels(panels);
    ASSERT_EQ(panels.size(), 1u);
    TDrawablePanel& legend = *panels[0];
    // A panel of this view, not one without a view that cannot say its data.
    EXPECT_EQ(legend.View, &View);
    ASSERT_NE(View.PanelManager, nullptr);
    polyra::vcPushState(polyra::vcsmContext);
    polyra::vcSetContext(View.GetContext());
    View.PanelManager->DrawPanels();
    polyra::vcPopState();
    EXPECT_EQ(legend.Align, TDrawablePanelAlign::alTopLeft);
    const TPanelDevRect from = legend.GetDevRect();
    const TPanelArea dock = View.PanelManager->GetDockingRectangle(TDrawablePanelAlign::alBottomRight, legend.Width,
                                                                   legend.Height);
    TCamera& camera = *View.Cameras[0];
    const polyra::vcTVector3 eye = camera.GetWorldPosition();
    const QPoint press(from.Left + 12, from.Top + 6);
    const QPoint drop = press + QPoint(int(dock.Left) - from.Left, int(dock.Top) - from.Top);
    QTest::mousePress(Control, Qt::LeftButton, {}, press);
    EXPECT_TRUE(Moving());
    EXPECT_EQ(Control->cursor().shape(), ScreenCursor(3).shape());
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(Control, press + (drop - press) * i / 4);
    EXPECT_TRUE(Moving());
    QTest::mouseRelease(Control, Qt::LeftButton, {}, drop);
    EXPECT_FALSE(Moving());
    EXPECT_EQ(Control->cursor().shape(), ScreenCursor(1).shape());
    EXPECT_EQ(legend.Align, TDrawablePanelAlign::alBottomRight);
    EXPECT_EQ(legend.GetDevRect().Left, int32_t(dock.Left));
    EXPECT_EQ(legend.GetDevRect().Top, int32_t(dock.Top));
    const polyra::vcTVector3 after = camera.GetWorldPosition();
    EXPECT_EQ(after.X, eye.X);
    EXPECT_EQ(after.Y, eye.Y);
    EXPECT_EQ(after.Z, eye.Z);
    EXPECT_EQ(camera.Action.Tag, caNone);
    // The caption is found where the legend now is, and no longer where it was.
    TDrawablePanel* hit = nullptr;
    polyra::vcPushState(polyra::vcsmContext);
    polyra::vcSetContext(View.GetContext());
    EXPECT_TRUE(View.PanelManager->GetPanelFromPoint(drop.x(), drop.y(), hit));
    EXPECT_FALSE(View.PanelManager->GetPanelFromPoint(press.x(), press.y(), hit));
    polyra::vcPopState();
}

TEST_F(Vialtro3dWindow, TheElevationLegendIsDrawnOverTheViewAndDraggedByItsCaptionPastTheCameras)
{
    Open();
    TGrx3d& view = *Form->View();
    TTerrainSetShading& shading = *view.ViewSettings->TerrainShading;
    shading.Triangles.Source = TTerrainSetShadingColorSource::csElevation;
    ASSERT_TRUE(shading.ColorMapping.Legend);
    view.ChangeWorld();
    const QImage frame = Frame();
    // The legend is drawn where the panel manager picks its caption
    std::vector<TDrawablePanel*> panels;
    view.GetVisiblePanels(panels);
    ASSERT_EQ(panels.size(), 1u);
    const TPanelDevRect r = panels[0]->GetDevRect();
    // (its left part lies under the editing panels, drawn after it).
    const QColor caption = frame.pixelColor(r.Right - 6, r.Top + 3);
    EXPECT_GT(caption.red(), 200) << r.Left << "," << r.Top;
    EXPECT_LT(caption.blue(), 100);
    DragTheLegendToTheLowerRight(Form->PolyraControl, view, [this] { return Form->PanelDrag.Moving; });
    // The legend switch off lists none.
    shading.ColorMapping.Legend = false;
    panels.clear();
    view.GetVisiblePanels(panels);
    EXPECT_TRUE(panels.empty());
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

// The dockable view starts without legends; with the switch on, the
// elevation legend is dragged by its caption and the cameras see nothing.
TEST_F(Vialtro3dWindow, TheDockableViewDragsItsLegendByTheCaptionPastTheCameras)
{
    auto form = std::make_unique<TT3dViewForm>();
    form->resize(773, 537);
    form->Project = Project.get();
    form->Initialize();
    ASSERT_NE(form->Grx3d, nullptr);
    TGrx3d& view = *form->Grx3d;
    TTerrainSetShading& shading = *view.ViewSettings->TerrainShading;
    EXPECT_FALSE(shading.ColorMapping.Legend);
    shading.Triangles.Source = TTerrainSetShadingColorSource::csElevation;
    std::vector<TDrawablePanel*> panels;
    view.GetVisiblePanels(panels);
    EXPECT_TRUE(panels.empty());
    // A press where no legend is goes to the cameras.
    form->show();
    QApplication::processEvents();
    QTest::mousePress(form->PolyraControl, Qt::RightButton, {}, QPoint(90, 120));
    EXPECT_FALSE(form->MovingPanel());
    EXPECT_NE(view.Cameras[0]->Action.Tag, caNone);
    QTest::mouseRelease(form->PolyraControl, Qt::RightButton, {}, QPoint(90, 120));
    shading.ColorMapping.Legend = true;
    form->InvalidateContext();
    QApplication::processEvents();
    DragTheLegendToTheLowerRight(form->PolyraControl, view, [&form] { return form->MovingPanel(); });
    // With no object chosen nothing is dragged.
    form->SetT3dObjectId(-1);
    QTest::mousePress(form->PolyraControl, Qt::LeftButton, {}, QPoint(64 + 12, 64 + 6));
    EXPECT_FALSE(form->MovingPanel());
    QTest::mouseRelease(form->PolyraControl, Qt::LeftButton, {}, QPoint(64 + 12, 64 + 6));
    form->Finalize();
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
        if (auto* road = qobject_cast<TT3dRoadOptionsForm*>(&D)) {
            EXPECT_TRUE(road->bnApply->isEnabled());
        }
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

// "Αρχείο > Ενημέρωση > Πλήρης" rebuilt the road object and left the view
// on the terrain-only object; the rebuilt object came back with a free
// camera framing it and default displays.
TEST_F(Vialtro3dWindow, TheFullUpdateKeepsTheRoadObjectShownWithItsCamerasLayoutAndGadgets)
{
    Open();
    Form->SetCurrentObject(1);
    TGrx3d& view = *Form->View();
    const std::string name = view.CurrentT3dObject()->Name;
    Form->SetCameraMode(cmRoadSurface);
    view.Cameras[0]->AsRoadSurface.SetPosition(polyra::vcVector3(1.5, 1.5, 40));
    view.Cameras[0]->AsRoadSurface.SetAngle(0.25);
    Form->SetViewMode(vmSplitVertical);
    view.Cameras[1]->AsFree.Position.X += 120;
    view.Cameras[1]->SetFocus();
    Form->findChild<QAction*>("tbCameraLock")->trigger();
    TT3dObjectViewSettings& settings = *view.GetT3dObjectViewSettings();
    ASSERT_TRUE(settings.ViewLocked);
    settings.Road.CrossSections = false;
    settings.Terrain->Contours = false;
    view.Editor->Gui3ObjectManager->Position.X += 75;
    view.Editor->Gui3Legend->Position = polyra::vcVector2(-40, 900);
    Frame();
    const TGadgetPlaces gadgets = GadgetPlaces(view);
    const polyra::vcTVector3 surface = view.Cameras[0]->AsRoadSurface.Position;
    const polyra::vcTVector3 free1 = view.Cameras[1]->AsFree.Position;

    std::vector<std::string> messages;
    const TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageRequest& R) {
        messages.push_back(R.Text);
        return ButtonResult(TMsgButton::OK);
    });
    Form->findChild<QAction*>("mi_UpdateT3dComplete")->trigger();
    SetMessageBoxHandler(saved);
    ASSERT_EQ(messages, (std::vector<std::string>{TranslateText("Η ενημέρωση του 3D έγινε με επιτυχία.")}));

    TT3dObject* shown = view.CurrentT3dObject();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->HasRoads());
    EXPECT_EQ(shown->Name, name);
    const TT3dObjectViewSettings& now = *view.GetT3dObjectViewSettings();
    EXPECT_EQ(now.ViewMode, vmSplitVertical);
    EXPECT_TRUE(now.ViewLocked);
    EXPECT_FALSE(now.Road.CrossSections);
    EXPECT_FALSE(now.Terrain->Contours);
    ASSERT_NE(view.Cameras[0], nullptr);
    EXPECT_EQ(view.Cameras[0]->Mode, cmRoadSurface);
    EXPECT_EQ(view.Cameras[0]->AsRoadSurface.Position.Z, surface.Z);
    EXPECT_EQ(view.Cameras[0]->AsRoadSurface.Angle, 0.25);
    EXPECT_EQ(view.Cameras[1]->AsFree.Position.X, free1.X);
    EXPECT_EQ(view.FocusCamera(), view.Cameras[1]);
    EXPECT_EQ(GadgetPlaces(view), gadgets);
    // The cameras of the object shown take the window's input.
    EXPECT_EQ(view.Cameras[0]->InputManager, &Form->InputManager);
    EXPECT_EQ(view.Cameras[1]->InputManager, &Form->InputManager);
    EXPECT_FALSE(Frame().isNull());
}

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

// ---- the video window and the model exports of the 3D window ----

QAction* FormMenuAction(TVialtro3dForm& Form, const char* Name) { return Form.FormMenu()->findChild<QAction*>(Name); }

std::string Command(const std::string& Line) { return testing::RunCommand(Line + " 2>&1"); }

class Vialtro3dVideo : public Vialtro3dWindow {
protected:
    void SetUp() override
    {
        Vialtro3dWindow::SetUp();
        SavedOpen = VideoAutoFileOpen, SavedSound = VideoNotificationSound, SavedKeep = VideoKeepInterruptedRecordings;
        SavedSize = {VideoWidth, VideoHeight, VideoRate, VideoQuality, VideoMotionBlur, VideoCpuAntialiasing,
                     VideoGpuAntialiasing};
        SavedFlags = {VideoPreserveRatio, VideoMotionBlurAdaptive, VideoMotionBlurJittering, VideoOverlayVersion,
                      VideoOverlayLogo};
        SavedSpeed = VideoCameraSpeed;
        SavedPresets = RecorderResolutions;
        SavedSnapshot = {SnapshotResolutionTag,   SnapshotPredefinedWidth, SnapshotPredefinedHeight,
                         SnapshotCustomWidth,     SnapshotCustomHeight,    SnapshotCpuAntialiasing,
                         SnapshotGpuAntialiasing};
        SavedSnapshotFlags = {SnapshotPreserveRatio, SnapshotAutoFileName, SnapshotOverlayVersion, SnapshotOverlayLogo};
        SavedSnapshotPresets = SnapshotResolutions;
        SavedExport = ExportFolder;
        VideoAutoFileOpen = VideoNotificationSound = VideoKeepInterruptedRecordings = false;
        Root = std::filesystem::temp_directory_path() / ("vialtro3d_video_" + std::to_string(getpid()));
        std::filesystem::create_directories(Root);
        // Stored states write files for the render grid there.
        SavedStates = VideoStatesFolder;
        VideoStatesFolder = Root / "States";
    }
    void TearDown() override
    {
        Video.reset();
        VideoAutoFileOpen = SavedOpen, VideoNotificationSound = SavedSound, VideoKeepInterruptedRecordings = SavedKeep;
        std::tie(VideoWidth, VideoHeight, VideoRate, VideoQuality, VideoMotionBlur, VideoCpuAntialiasing,
                 VideoGpuAntialiasing) = SavedSize;
        std::tie(VideoPreserveRatio, VideoMotionBlurAdaptive, VideoMotionBlurJittering, VideoOverlayVersion,
                 VideoOverlayLogo) = SavedFlags;
        VideoCameraSpeed = SavedSpeed;
        RecorderResolutions = SavedPresets;
        std::tie(SnapshotResolutionTag, SnapshotPredefinedWidth, SnapshotPredefinedHeight, SnapshotCustomWidth,
                 SnapshotCustomHeight, SnapshotCpuAntialiasing, SnapshotGpuAntialiasing) = SavedSnapshot;
        std::tie(SnapshotPreserveRatio, SnapshotAutoFileName, SnapshotOverlayVersion, SnapshotOverlayLogo) =
            SavedSnapshotFlags;
        SnapshotResolutions = SavedSnapshotPresets;
        ExportFolder = SavedExport;
        VideoStatesFolder = SavedStates;
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
        Vialtro3dWindow::TearDown();
    }
    // The video window on the road object, the focus camera surveying the
    // road, 160 x 90 at 25 fps, 10 frames without motion blur.
    TT3dVideoFormRecorder& OpenOnTheRoad()
    {
        Open();
        Form->SetCurrentObject(1);
        Video = Form->CreateVideoForm();
        auto* r = dynamic_cast<TT3dVideoFormRecorder*>(Video->Page(TT3dVideoForm::fmRecorder));
        r->SetCameraMode(cmRoadSurvey);
        r->edStart->setText("0");
        r->edFinish->setText("10");
        r->edSpeed->setText("90");
        r->ControlsToState();
        // Smaller than the edits allow: set on the state itself.
        r->VideoCurrent->Properties.Width = 160;
        r->VideoCurrent->Properties.Height = 90;
        r->VideoCurrent->Properties.Rate = 25;
        r->VideoCurrent->MotionBlur.Density = 0;
        r->VideoCurrent->GetDerivedState();
        r->StateToControls();
        r->UpdateControls();
        r->ChooseCompression = [](vcTVideoRecorderAVI& Recorder, QWidget*) {
            Recorder.FCCHandler = MakeFourCC("FMP4");
            return true;
        };
        r->ShowCompleted = [this](const vcTVideoRecorder& Recorder, bool, uint32_t) { Completed = Recorder.FrameIndex; };
        return *r;
    }

    bool SavedOpen = true, SavedSound = true, SavedKeep = true;
    std::tuple<int, int, int, int, int, int, int> SavedSize;
    std::tuple<bool, bool, bool, bool, bool> SavedFlags;
    double SavedSpeed = 0;
    TResolutionPresets SavedPresets{};
    std::tuple<int, int, int, int, int, int, int> SavedSnapshot;
    std::tuple<bool, bool, bool, bool> SavedSnapshotFlags;
    TResolutionPresets SavedSnapshotPresets{};
    TPath SavedExport, SavedStates;
    std::filesystem::path Root;
    std::unique_ptr<TT3dVideoForm> Video;
    int32_t Completed = -1;
};

TEST_F(Vialtro3dVideo, TheThreeDMenuOpensTheVideoWindowAndClosingGivesTheWindowItsCamerasBack)
{
    Open();
    QAction* item = FormMenuAction(*Form, "mi_VideoRecorder");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    TGrx3d& view = *Form->View();
    TCamera* camera0 = view.Cameras[0];
    {
        Video = Form->CreateVideoForm();
        ASSERT_NE(Video, nullptr);
        EXPECT_EQ(Video->Mode(), TT3dVideoForm::fmRecorder);
        EXPECT_TRUE(view.Recording);
        // The page's own cameras stand in for the window's.
        EXPECT_NE(view.Cameras[0], camera0);
        // Without a road only the free and the ground camera can be chosen.
        auto* r = dynamic_cast<TT3dVideoFormRecorder*>(Video->Page(TT3dVideoForm::fmRecorder));
        EXPECT_FALSE(r->HasRoad());
        EXPECT_TRUE(r->miCameraMode[cmFree]->isEnabled());
        EXPECT_FALSE(r->miCameraMode[cmRoadSurvey]->isEnabled());
        EXPECT_FALSE(r->miCameraMode[cmRoadSurface]->isEnabled());
        EXPECT_TRUE(r->miCameraMode[cmRoaming]->isEnabled());
        EXPECT_FALSE(r->VideoSupported);
        EXPECT_FALSE(r->miRecord->isEnabled());
        EXPECT_FALSE(r->edStart->isEnabled());
        Video.reset();
    }
    EXPECT_FALSE(view.Recording);
    EXPECT_EQ(view.Cameras[0], camera0);
    Form->BindInput();
    EXPECT_EQ(view.Cameras[0]->InputManager, &Form->InputManager);
}

TEST_F(Vialtro3dVideo, TheRecorderPageOfTheRoadObjectMatchesItsGolden)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    EXPECT_TRUE(r.VideoSupported);
    EXPECT_EQ(r.VideoCurrent->Properties.FrameCount, 10);
    Video->resize(940, 700);
    Video->show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(*Video, "video_window_recorder"));
}

TEST_F(Vialtro3dVideo, SizeAndPathEditsTakeOnlyValuesInRange)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    r.rbCustom->setChecked(true);
    // Width 1000 with the ratio kept at 1280 / 720: 562.5 rounds to even.
    r.CurrentCustomRatio = 1280.0 / 720.0;
    r.cbPreserveRatio->setChecked(true);
    r.edCustomWidth->setText("1000");
    EXPECT_EQ(r.edCustomHeight->text(), "562");
    EXPECT_EQ(r.VideoCurrent->Properties.Height, 562);
    // A finish past the road's last frame stays grey and is not taken.
    const double finish = r.VideoCurrent->Path.Finish;
    r.edFinish->setText(QString::number(r.RoadFrameCount() + 150));
    EXPECT_EQ(r.VideoCurrent->Path.Finish, finish);
    EXPECT_NE(r.edFinish->palette().color(QPalette::Text), QColor(Qt::black));
    // A size no typical entry has shows as custom, the typical controls at
    // 16:9, 1280 x 720 and 25 fps.
    r.VideoCurrent->Properties.Width = 1000;
    r.VideoCurrent->Properties.Height = 600;
    r.StateToControls();
    r.UpdateControls();
    EXPECT_TRUE(r.rbCustom->isChecked());
    EXPECT_TRUE(r.rbAspect[2]->isChecked());
    EXPECT_EQ(r.lbResolution->text(), "1280 x 720");
    EXPECT_EQ(r.lbRate->text(), "25 fps");
}

// Enter in an edit of the recorder pressed "Αντιστροφή κατεύθυνσης", the
// window's first button and so its default: a speed typed and entered
// swapped the walk's start and finish.
TEST_F(Vialtro3dVideo, EnterInARecorderEditTakesItsValueAndNeverReversesTheWalk)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    Video->show();
    QApplication::processEvents();
    const struct {
        QLineEdit* Edit;
        const char* Text;
        Qt::Key Key;
        double Start, Finish, Speed;
    } cases[] = {{r.edSpeed, "120", Qt::Key_Return, 0, 10, 120},
                 {r.edSpeed, "130", Qt::Key_Enter, 0, 10, 130},
                 {r.edStart, "2", Qt::Key_Return, 2, 10, 130},
                 {r.edFinish, "8", Qt::Key_Enter, 2, 8, 130}};
    for (const auto& c : cases) {
        c.Edit->setFocus();
        c.Edit->setText(c.Text);
        QTest::keyClick(c.Edit, c.Key, c.Key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::processEvents();
        const std::string what = std::string(c.Text) + (c.Key == Qt::Key_Enter ? " Enter" : " Return");
        EXPECT_TRUE(Video->isVisible()) << what;
        EXPECT_EQ(r.VideoCurrent->Path.Start, c.Start) << what;
        EXPECT_EQ(r.VideoCurrent->Path.Finish, c.Finish) << what;
        EXPECT_EQ(r.VideoCurrent->Path.Speed, c.Speed) << what;
        EXPECT_EQ(r.edStart->text(), QString::number(c.Start)) << what;
        EXPECT_EQ(r.edFinish->text(), QString::number(c.Finish)) << what;
    }
    // No button of the window is its default.
    for (QPushButton* b : Video->findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
    // The button itself still reverses the walk.
    r.bnFlip->click();
    EXPECT_EQ(r.VideoCurrent->Path.Start, 8);
    EXPECT_EQ(r.VideoCurrent->Path.Finish, 2);
}

// Export Picture showed a logo and a version stamp ticked and greyed, as if
// every picture carried them, and no picture draws either: the window
// offers neither, and the picture's settings keep what they held.
TEST_F(Vialtro3dVideo, ThePictureWindowPromisesNoLogoOrVersionStamp)
{
    Open();
    SnapshotOverlayVersion = false;
    SnapshotOverlayLogo = false;
    std::unique_ptr<TT3dSnapshotForm> f = Form->CreateSnapshotForm();
    f->show();
    QApplication::processEvents();
    for (QCheckBox* c : {f->cbOverlayLogo, f->cbOverlayVersion})
        EXPECT_FALSE(c->isVisibleTo(f.get())) << c->text().toStdString();
    f->rbCustom->setChecked(true);
    EXPECT_FALSE(f->SnapshotState->Overlay.Version);
    EXPECT_FALSE(f->SnapshotState->Overlay.Logo);
    f->bnExit->click();
}

// Enter in a size field of the picture window pressed "Έξοδος", its only
// button, and closed the window.
TEST_F(Vialtro3dVideo, EnterInAPictureSizeFieldTakesTheSizeAndKeepsTheWindowOpen)
{
    Open();
    std::unique_ptr<TT3dSnapshotForm> f = Form->CreateSnapshotForm();
    f->show();
    QApplication::processEvents();
    f->rbCustom->setChecked(true);
    f->cbPreserveRatio->setChecked(false);
    const struct {
        QLineEdit* Edit;
        const char* Text;
        Qt::Key Key;
        int32_t Width, Height;
    } cases[] = {{f->edWidthCustom, "400", Qt::Key_Return, 400, -1},
                 {f->edHeightCustom, "300", Qt::Key_Enter, 400, 300}};
    for (const auto& c : cases) {
        c.Edit->setFocus();
        c.Edit->setText(c.Text);
        QTest::keyClick(c.Edit, c.Key, c.Key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_TRUE(f->isVisible()) << c.Text;
        EXPECT_EQ(f->result(), 0) << c.Text;
        EXPECT_EQ(f->SnapshotState->Resolution.Width, c.Width) << c.Text;
        if (c.Height > 0) {
            EXPECT_EQ(f->SnapshotState->Resolution.Height, c.Height) << c.Text;
        }
    }
    EXPECT_FALSE(f->bnExit->isDefault() || f->bnExit->autoDefault());
    // The button still closes it.
    f->bnExit->click();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Vialtro3dVideo, ATenFrameRecordingOfTheSampleRoadIsAnAviAndAFrameFolderOfTenFrames)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    ASSERT_EQ(r.VideoCurrent->Properties.FrameCount, 10);
    const std::string avi = (Root / "walk.avi").string();
    r.RecordToAVI(avi);
    EXPECT_EQ(Completed, 10);
    EXPECT_EQ(r.Status(), TT3dVideoFormRecorder::rsWaiting);
    const std::string probe = Command("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                      "stream=width,height,r_frame_rate,nb_read_frames -of default=nw=1 '" +
                                      avi + "'");
    EXPECT_NE(probe.find("width=160"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=90"), std::string::npos) << probe;
    EXPECT_NE(probe.find("r_frame_rate=25/1"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_read_frames=10"), std::string::npos) << probe;
    // The recording is kept among the object's states.
    ASSERT_NE(r.ObjectStates(), nullptr);
    EXPECT_EQ(r.ObjectStates()->Count(), 2);
    EXPECT_EQ(r.ObjectStates()->GetState(1).Tag, vtRecording);

    const std::filesystem::path folder = Root / "frames";
    Completed = -1;
    r.RenderToFrames(folder.string(), true);
    EXPECT_EQ(Completed, 10);
    std::ifstream header(folder / "Header.txt");
    std::string line, last;
    while (std::getline(header, line))
        if (!line.empty() && line != "\r")
            last = line;
    EXPECT_NE(std::count_if(std::filesystem::directory_iterator(folder), {}, [](auto&) { return true; }), 0);
    std::string all;
    {
        std::ifstream again(folder / "Header.txt");
        all.assign(std::istreambuf_iterator<char>(again), {});
    }
    EXPECT_NE(all.find("10"), std::string::npos) << all;
    // The frames as an image program reads them: ten pictures of the
    // recording's size.
    int32_t pictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().filename() == "Header.txt")
            continue;
        const std::string id = Command("identify -format '%w %h' '" + e.path().string() + "'");
        EXPECT_EQ(id, "160 90") << e.path();
        ++pictures;
    }
    EXPECT_EQ(pictures, 10);
}

// While recording the page showed each frame upside down (the file was
// upright): the recorder turned the picture over for its file before it
// was shown. The picture shown with the last frame recorded is the one the
// page's preview shows at that frame, and not that picture turned over.
TEST_F(Vialtro3dVideo, ThePictureShownWhileRecordingIsUprightAsThePreviewShowsIt)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    Video->resize(940, 700);
    Video->show();
    QApplication::processEvents();
    const bool rewind = VideoAutoRewind;
    VideoAutoRewind = false;
    const int32_t w = r.VideoCurrent->Properties.Width, h = r.VideoCurrent->Properties.Height;
    polyra::vcTSurface recorded(w, h, 32, true), previewed(w, h, 32, true);
    ASSERT_NE(r.DisplayControl->DisplayTexture, nullptr);
    r.ShowCompleted = [&](const vcTVideoRecorder&, bool, uint32_t) {
        r.DisplayControl->DisplayTexture->CopyToSurface(recorded);
    };
    r.RecordToAVI((Root / "upright.avi").string());
    VideoAutoRewind = rewind;
    ASSERT_EQ(r.trMediaPosition->value(), r.VideoCurrent->Properties.FrameCount - 1);
    // The preview of the same frame.
    r.InvalidateWorld();
    r.DisplayControl->repaint();
    QApplication::processEvents();
    r.DisplayControl->DisplayTexture->CopyToSurface(previewed);
    const auto differing = [&](bool turned) {
        int32_t n = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                n += (recorded.GetPixel(x, turned ? h - 1 - y : y) & 0xFFFFFF) != (previewed.GetPixel(x, y) & 0xFFFFFF);
        return n;
    };
    EXPECT_LT(differing(false), w * h / 100) << "the recorded frame is not shown as the preview shows it";
    EXPECT_GT(differing(true), w * h / 4) << "a picture the same upside down proves nothing";
}

// A recording through the page's compression dialog left as it opens (the
// code X265): the completion window names the codec ffprobe finds in the
// file, not "Unknown".
TEST_F(Vialtro3dVideo, TheCompletionWindowOfARecordingNamesTheCodecWritten)
{
    vcTVideoCodec x265;
    if (!GetCodecByFCCHandler(GetSupportedVideoCodecs(true), MakeFourCC("X265"), x265))
        GTEST_SKIP() << "no x265 encoder";
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    r.ChooseCompression = [](vcTVideoRecorderAVI& Recorder, QWidget*) {
        Recorder.CompressionInitialize();
        return true;
    };
    std::unique_ptr<TT3dVideoCreatedForm> shown;
    r.ShowCompleted = [&](const vcTVideoRecorder& Recorder, bool Avi, uint32_t CreationTime) {
        shown = std::make_unique<TT3dVideoCreatedForm>(Recorder, Avi, CreationTime);
    };
    const std::string avi = (Root / "codec.avi").string();
    r.RecordToAVI(avi);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->lbCodec, nullptr);
    const std::string codec = shown->lbCodec->text().toStdString();
    EXPECT_NE(codec, TranslateText("Άγνωστος"));
    const std::string probe = Command("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height "
                                      "-of default=nw=1 '" + avi + "'");
    EXPECT_NE(probe.find("codec_name=hevc"), std::string::npos) << probe;
    EXPECT_NE(codec.find("HEVC"), std::string::npos) << codec << " for " << probe;
    EXPECT_EQ(shown->lbResolution->text().toStdString(), "160 x 90");
}

TEST_F(Vialtro3dVideo, AStoppedRecordingIntoTheUsersFolderRemovesOnlyItsOwnFrames)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    const std::filesystem::path folder = Root / "mine";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "notes.txt") << "keep";
    // The user stops after the first frame and confirms.
    const TMessageBoxHandler saved = SetMessageBoxHandler([](const TMessageRequest&) { return ButtonResult(TMsgButton::Yes); });
    QTimer::singleShot(0, &r, [&r] { r.Stop(); });
    r.RenderToFrames(folder.string(), true);
    SetMessageBoxHandler(saved);
    EXPECT_EQ(Completed, -1);
    EXPECT_EQ(r.Status(), TT3dVideoFormRecorder::rsWaiting);
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
    EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(folder), {}, [](auto&) { return true; }), 1);
    EXPECT_EQ(r.ObjectStates()->Count(), 1);
}

// Stop, Yes to "Stop the recording?" with Keep Interrupted Recordings on
// (as the program starts) left a short video the user was not told of: the
// file stays, as the setting asks, and the user reads how many frames it
// holds and where. With the setting off it goes, and nothing is said of it.
TEST_F(Vialtro3dVideo, AStoppedRecordingThatIsKeptIsNamedToTheUser)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "removed");
        VideoKeepInterruptedRecordings = keep;
        const std::string avi = (Root / (keep ? "cancel.avi" : "gone.avi")).string();
        std::vector<std::string> said;
        const TMessageBoxHandler saved = SetMessageBoxHandler([&said](const TMessageRequest& m) {
            said.push_back(m.Text);
            return ButtonResult(TMsgButton::Yes);
        });
        QTimer::singleShot(0, &r, [&r] { r.Stop(); });
        r.RecordToAVI(avi);
        SetMessageBoxHandler(saved);
        EXPECT_EQ(Completed, -1);
        EXPECT_EQ(std::filesystem::exists(avi), keep);
        const auto named = std::find_if(said.begin(), said.end(),
                                        [&avi](const std::string& t) { return t.find(avi) != std::string::npos; });
        EXPECT_EQ(named != said.end(), keep) << ::testing::PrintToString(said);
        if (keep && named != said.end()) {
            const std::string frames = Command("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                               "stream=nb_read_frames -of default=nw=1:nk=1 '" + avi + "'");
            const std::string count = frames.substr(0, frames.find_first_of("\r\n"));
            EXPECT_NE(named->find("Τα " + count + " καρέ"), std::string::npos) << *named << " / " << frames;
        }
        EXPECT_EQ(r.Status(), TT3dVideoFormRecorder::rsWaiting);
    }
    VideoKeepInterruptedRecordings = false;
}

TEST_F(Vialtro3dVideo, TheRoadObjectExportsToDxfAndObjThatOutsideReadersAccept)
{
    const TResourcePacksScope packs("vialtro3d_obj_dxf");
    for (const char* t : {"DxfTemplate.dxf", "DxfTemplate2007.dxf"})
        std::filesystem::copy_file(packs.Saved / t, packs.Folder / t);
    Open();
    Form->SetCurrentObject(1);
    ASSERT_NE(FormMenuAction(*Form, "mi_ExportDXF"), nullptr);
    ASSERT_NE(FormMenuAction(*Form, "mi_ExportOBJ"), nullptr);
    const std::string dxf = (Root / "sample.dxf").string(), obj = (Root / "sample.obj").string();
    ASSERT_TRUE(Form->ExportDXF(dxf, 3));
    // The first Python that has the DXF reader.
    const std::string audit = Command("for p in python3 /usr/bin/python3; do if $p -c 'import ezdxf' 2>/dev/null; "
                                      "then $p -m ezdxf audit '" + dxf + "'; break; fi; done");
    EXPECT_NE(audit.find("No errors found"), std::string::npos) << audit;
    // As the CAD program reads them: a 3DFACE per triangle of the terrain
    // and of the road models, each a triangle (fourth corner on the third)
    // whose corners are three places.
    const TT3dObject& object = *Form->View()->CurrentT3dObject();
    int32_t triangles = object.Terrain ? object.Terrain->TriangleCount() : 0;
    for (const auto& m : object.CSectionListSet->CSectionLists)
        if (const auto* model = dynamic_cast<const TProjectRoadModel*>(m.get()))
            triangles += int32_t(model->Model().CSectionTriangles.size());
    const std::string faces = Command(
        "for p in /usr/bin/python3 python3; do if $p -c 'import ezdxf' 2>/dev/null; then $p -c \""
        "import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); f=d.modelspace().query('3DFACE'); "
        "c=lambda e: [tuple(e.dxf.get('vtx%d' % i)) for i in range(4)]; "
        "print('faces', len(f)); print('quads', sum(1 for e in f if c(e)[3] != c(e)[2])); "
        "print('collapsed', sum(1 for e in f if len(set(c(e)[:3])) < 3))\" '" + dxf + "'; break; fi; done");
    EXPECT_NE(faces.find("faces " + std::to_string(triangles) + "\n"), std::string::npos) << faces;
    EXPECT_NE(faces.find("quads 0\n"), std::string::npos) << faces;
    EXPECT_NE(faces.find("collapsed 0\n"), std::string::npos) << faces;
    // A resource pack that cannot be read is said, and nothing is written.
    std::string shown;
    TMessageBoxHandler before = SetMessageBoxHandler([&shown](const TMessageRequest& R) {
        shown = R.Text;
        return 0;
    });
    std::filesystem::rename(packs.Folder / StaticTexturePackName, packs.Folder / "away");
    EXPECT_FALSE(Form->ExportOBJ(obj));
    EXPECT_NE(shown.find(StaticTexturePackName), std::string::npos) << shown;
    EXPECT_FALSE(std::filesystem::exists(obj));
    // With its packs the OBJ, the MTL and the bitmaps.
    std::filesystem::rename(packs.Folder / "away", packs.Folder / StaticTexturePackName);
    shown.clear();
    EXPECT_TRUE(Form->ExportOBJ(obj)) << shown;
    SetMessageBoxHandler(before);
    const std::string info = Command("assimp info '" + obj + "'");
    EXPECT_NE(info.find("Meshes:"), std::string::npos) << info;
    EXPECT_EQ(info.find("Failed"), std::string::npos) << info;
    // A file that cannot be made is reported and leaves nothing behind.
    const TMessageBoxHandler saved = SetMessageBoxHandler([](const TMessageRequest&) { return 0; });
    EXPECT_FALSE(Form->ExportOBJ((Root / "missing" / "x.obj").string()));
    SetMessageBoxHandler(saved);
}

// The sample road's OBJ as an engineer exports it after looking at the
// road: the stripes' arrays hold more than their live geometry (they grow
// in blocks and keep what earlier builds left), and the file holds the
// live triangles only: the terrain's, the road's and the stripes' that
// the view draws, none collapsed, and assimp finds triangles only.
TEST_F(Vialtro3dVideo, TheSampleRoadsObjHoldsTheTrianglesTheViewDrawsAndNoCollapsedFace)
{
    SoftwareRenderingOnly = false;
    const TResourcePacksScope packs("vialtro3d_obj");
    Open();
    TGrx3d& view = *Form->View();
    Form->SetCurrentObject(1);
    TT3dObject& object = *view.CurrentT3dObject();
    ASSERT_TRUE(object.HasRoads());
    Form->findChild<QAction*>("mi_Rendering")->trigger();
    view.ChangeWorld();
    Form->PolyraControl->repaint();
    const std::string obj = (Root / "sample.obj").string();
    ASSERT_TRUE(Form->ExportOBJ(obj));
    // What the view draws: the terrain's triangles, the road models' and
    // each stripe's live ones; of them, those with an area where the file
    // writes its coordinates to the centimetre (a TIN may hold points a few
    // millimetres apart, a road model slopes meeting in one point).
    const auto flat = [](const auto& A, const auto& B, const auto& C) {
        const auto same = [](const auto& P, const auto& Q) {
            return std::lround(P.X * 100) == std::lround(Q.X * 100) && std::lround(P.Y * 100) == std::lround(Q.Y * 100) &&
                   std::lround(P.Z * 100) == std::lround(Q.Z * 100);
        };
        return same(A, B) || same(B, C) || same(A, C);
    };
    const auto vec = [](const double* P) { return polyra::vcTVector3{{{P[0], P[1], P[2]}}}; };
    int32_t terrain = 0, road = 0, stripes = 0, live = 0, stale = 0, drawn = 0;
    if (const TTerrain* t = object.Terrain)
        for (int32_t i = 0; i < t->TriangleCount(); ++i) {
            const auto& p = t->GetTriangle(i).Points;
            ++drawn;
            terrain += !flat(vec(t->T3dVertices[size_t(p[0])].Pos), vec(t->T3dVertices[size_t(p[1])].Pos),
                             vec(t->T3dVertices[size_t(p[2])].Pos));
        }
    const auto stripe = [&](const TCSectionStripe& S) {
        drawn += S.TriangleCount;
        live += S.TriangleCount;
        for (int32_t i = 0; i < S.TriangleCount; ++i) {
            const int32_t* x = S.Triangles[size_t(i)].Indices;
            stripes += !flat(S.Vertices[size_t(x[0])].World, S.Vertices[size_t(x[1])].World,
                             S.Vertices[size_t(x[2])].World);
        }
        stale += int32_t(S.Triangles.size()) - S.TriangleCount;
    };
    for (const auto& m : object.CSectionListSet->CSectionLists) {
        const auto* model = dynamic_cast<const TProjectRoadModel*>(m.get());
        ASSERT_NE(model, nullptr);
        const TCSectionList& L = model->Model();
        for (const TCSectionTriangle& t : L.CSectionTriangles) {
            ++drawn;
            road += !flat(L.T3dVertices[size_t(t.V[0])].Pos, L.T3dVertices[size_t(t.V[1])].Pos,
                          L.T3dVertices[size_t(t.V[2])].Pos);
        }
        for (const auto& st : L.Stripes)
            stripe(*st);
        for (const auto& st : L.ManagedStripes)
            stripe(*st->CSectionStripe);
    }
    ASSERT_GT(stripes, 0) << "the road has no stripes to export";
    EXPECT_GT(stale, 0) << "the stripes' arrays hold no more than their geometry: the test shows nothing";
    EXPECT_LT(drawn - terrain - road - stripes, 20) << "triangles without area";
    // The file's faces, group by group, and those with a corner twice or
    // three corners in one place.
    std::ifstream in(obj);
    std::vector<std::array<double, 3>> vertices;
    std::map<std::string, int32_t> faces;
    std::string group, line;
    int32_t collapsed = 0, total = 0;
    std::string collapsedAt;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream l(line);
        std::string tag;
        l >> tag;
        if (tag == "v") {
            std::array<double, 3> v{};
            l >> v[0] >> v[1] >> v[2];
            vertices.push_back(v);
        } else if (tag == "g") {
            l >> group;
        } else if (tag == "f") {
            std::array<size_t, 3> c{};
            for (size_t& k : c) {
                std::string corner;
                l >> corner;
                k = std::stoul(corner.substr(0, corner.find('/'))) - 1;
                ASSERT_LT(k, vertices.size()) << line;
            }
            ++faces[group];
            ++total;
            const auto& a = vertices[c[0]];
            const auto& b = vertices[c[1]];
            const auto& d = vertices[c[2]];
            if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2] || a == b || b == d || a == d) {
                ++collapsed;
                if (collapsedAt.size() < 400)
                    collapsedAt += group + ": " + line + "\n";
            }
        }
    }
    EXPECT_EQ(collapsed, 0) << collapsedAt;
    EXPECT_EQ(faces["terrain"], terrain);
    EXPECT_EQ(faces["road"], road);
    EXPECT_EQ(faces["road_stripes"], stripes);
    const std::string info = Command("assimp info '" + obj + "'");
    EXPECT_NE(info.find("Primitive Types:    triangles\n"), std::string::npos) << info.substr(0, 2000);
    EXPECT_NE(info.find("Faces:              " + std::to_string(total) + "\n"), std::string::npos)
        << info.substr(0, 2000);

    // The same object in glTF: triangles only, and of the stripes no more
    // than their live ones.
    const std::filesystem::path gltf = Root / "sample.gltf";
    TT3dGLTF2Exporter g(SharedGltfTextures(*polyra::vcGetApplication().TextureManager));
    const TT3dExportObject o = MakeT3dExportObject(object);
    g.ExportT3dObject(&o, GltfLightOfSky(*view.Sky), gltf);
    size_t indices = 0;
    for (const TMeshData* m : {&g.FTerrain, &g.FRoad, &g.FStripes})
        for (int32_t k = 0; k < TMeshData::SlotCount; ++k)
            indices += m->GetIndices(k).size();
    EXPECT_LE(g.FStripes.GetIndices(5).size(), size_t(3 * live));
    EXPECT_GT(g.FStripes.GetIndices(5).size(), 0u);
    const std::string ginfo = Command("assimp info '" + gltf.string() + "'");
    EXPECT_NE(ginfo.find("Primitive Types:    triangles\n"), std::string::npos) << ginfo.substr(0, 2000);
    EXPECT_NE(ginfo.find("Faces:              " + std::to_string(indices / 3) + "\n"), std::string::npos)
        << ginfo.substr(0, 2000);
}

// The first OBJ export after the window opens (in its design mode, the
// rendering textures not loaded yet) writes the materials' bitmaps; in
// design and in rendering mode assimp reads a right-handed model (x east,
// y up, z south) whose faces wind towards their normals, the terrain facing
// up, its box the sample terrain's in the frame whose origin the export
// dialog names.
TEST_F(Vialtro3dVideo, TheFirstObjExportHasItsTexturesAndAssimpReadsTheRightHandedModelInBothModes)
{
    SoftwareRenderingOnly = false;
    const TResourcePacksScope packs("vialtro3d_obj_first");
    Open();
    TGrx3d& view = *Form->View();
    Form->SetCurrentObject(1);
    TT3dObject& object = *view.CurrentT3dObject();
    ASSERT_TRUE(object.HasRoads());
    ASSERT_NE(object.Terrain, nullptr);
    // The dialog names the project point at the model's origin.
    const auto& at = object.BoundingBox.P1;
    QString said;
    QTimer::singleShot(0, [&said] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                if (const auto* l = d->findChild<QLabel*>("ObjOrigin"))
                    said = l->text();
                d->reject();
            }
    });
    FormMenuAction(*Form, "mi_ExportOBJ")->trigger();
    for (double v : {at.X, at.Y, at.Z})
        EXPECT_TRUE(said.contains(QString::number(v, 'f', 2))) << said.toStdString();
    // The terrain's triangles in the file's frame.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int32_t i = 0; i < object.Terrain->TriangleCount(); ++i)
        for (int32_t p : object.Terrain->GetTriangle(i).Points) {
            const TTerrainPoint& q = object.Terrain->GetPoint(p);
            const double f[3] = {q.FX - at.X, q.FZ - at.Z, -(q.FY - at.Y)};
            for (int k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], f[k]), hi[k] = std::max(hi[k], f[k]);
        }
    std::string shown;
    const TMessageBoxHandler before = SetMessageBoxHandler([&shown](const TMessageRequest& R) {
        shown = R.Text;
        return 0;
    });
    for (const bool rendering : {false, true}) {
        SCOPED_TRACE(rendering ? "rendering" : "design");
        if (rendering) {
            Form->findChild<QAction*>("mi_Rendering")->trigger();
            view.ChangeWorld();
            Form->PolyraControl->repaint();
        }
        const std::filesystem::path dir = Root / (rendering ? "rendering" : "design");
        std::filesystem::create_directories(dir);
        shown.clear();
        ASSERT_TRUE(Form->ExportOBJ((dir / "sample.obj").string())) << shown;
        EXPECT_EQ(shown, "");
        for (const char* b : TT3dOBJExporter::BitmapNames)
            EXPECT_TRUE(std::filesystem::exists(dir / b)) << b;
        const exporttest::TObjReadBack back = exporttest::ReadObjWithAssimp(dir / "sample.obj", dir);
        ASSERT_TRUE(back.Ran) << back.Output;
        ASSERT_TRUE(back.Meshes.count("terrain")) << back.Output;
        for (const auto& [name, m] : back.Meshes) {
            EXPECT_EQ(m.NormalsBehind, 0) << name << "\n" << back.Output;
            EXPECT_GT(m.Normals, 0) << name;
        }
        const exporttest::TObjMesh& t = back.Meshes.at("terrain");
        EXPECT_EQ(t.FacingDown, 0) << back.Output;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(t.Min[k], lo[k], 0.01) << k;
            EXPECT_NEAR(t.Max[k], hi[k], 0.01) << k;
        }
    }
    SetMessageBoxHandler(before);
}

// An installed copy started by a new user: the packs the program ships
// stand in its data folder (share/vialtro/Resources/Common), the user's
// own folder has none. File > Export to OBJ said "ResourcesS1.dat not
// found" (the user's folder) and wrote nothing; it reads the installed
// packs, and assimp reads the model it writes.
TEST_F(Vialtro3dVideo, AnInstalledCopyExportsAnObjFromThePacksItShips)
{
    const std::filesystem::path savedCommon = CommonResourcesFolder, savedData = ProgramDataFolder;
    const std::filesystem::path user = Root / "user" / "Resources" / "Common";
    const std::filesystem::path data = Root / "share" / "vialtro";
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(data / "Resources" / "Common");
    std::filesystem::copy_file(VIALTRO_COMMON_DATA_PACK, data / "Resources" / "Common" / CommonDataPackName);
    std::filesystem::copy_file(VIALTRO_STATIC_TEXTURE_PACK, data / "Resources" / "Common" / StaticTexturePackName);
    CommonResourcesFolder = user;
    ProgramDataFolder = data;
    struct TPutBack {
        std::filesystem::path Common, Data;
        ~TPutBack()
        {
            CommonResourcesFolder = Common;
            ProgramDataFolder = Data;
        }
    } putBack{savedCommon, savedData};
    Open();
    Form->SetCurrentObject(1);
    std::vector<std::string> shown;
    const TMessageBoxHandler before = SetMessageBoxHandler([&shown](const TMessageRequest& R) {
        shown.push_back(R.Text);
        return 0;
    });
    const std::filesystem::path obj = Root / "installed" / "sample.obj";
    std::filesystem::create_directories(obj.parent_path());
    // The file dialog given the name as the user types it.
    QTimer::singleShot(0, [&obj] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                d->selectFile(QString::fromStdString(obj.string()));
                QMetaObject::invokeMethod(d, "accept");
            }
    });
    std::string opened;
    const TOpenHandler saved = SetOpenHandler([&opened](const std::string& Target) {
        opened = Target;
        return true;
    });
    FormMenuAction(*Form, "mi_ExportOBJ")->trigger();
    SetOpenHandler(saved);
    SetMessageBoxHandler(before);
    EXPECT_EQ(std::filesystem::path(opened), obj.parent_path());
    for (const std::string& s : shown)
        ADD_FAILURE() << s;
    ASSERT_TRUE(std::filesystem::exists(obj));
    // The user's folder still holds no copy of the shipped packs.
    EXPECT_FALSE(std::filesystem::exists(user / CommonDataPackName));
    EXPECT_FALSE(std::filesystem::exists(user / StaticTexturePackName));
    const exporttest::TObjReadBack back = exporttest::ReadObjWithAssimp(obj, obj.parent_path());
    ASSERT_TRUE(back.Ran) << back.Output;
    EXPECT_TRUE(back.Meshes.count("terrain")) << back.Output;
    EXPECT_GT(back.Meshes.size(), 1u) << back.Output;
}

TEST_F(Vialtro3dVideo, TheRecorderPageAndTheWindowsMenuLeaveNoGreekInEnglish)
{
    ASSERT_TRUE(LoadTranslations(Sample.parent_path().parent_path() / "resources" / "i18n" / "i18n.txt"));
    SetTranslationLanguages("EL", "EN");
    const auto greek = [](const QString& S) {
        return std::any_of(S.begin(), S.end(), [](QChar c) { return c.unicode() >= 0x0370 && c.unicode() <= 0x03FF; });
    };
    {
        TT3dVideoFormRecorder& r = OpenOnTheRoad();
        std::vector<QString> texts;
        for (QWidget* w : {static_cast<QWidget*>(&r), static_cast<QWidget*>(Form->FormMenu())}) {
            for (QLabel* l : w->findChildren<QLabel*>())
                texts.push_back(l->text());
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                texts.push_back(b->text());
            for (QGroupBox* g : w->findChildren<QGroupBox*>())
                texts.push_back(g->title());
            for (QMenu* m : w->findChildren<QMenu*>())
                texts.push_back(m->title());
            for (QAction* a : w->findChildren<QAction*>())
                texts.push_back(a->text());
        }
        for (int32_t i = 0; i < 4; ++i)
            texts.push_back(r.PanelText(i));
        Video.reset();
        std::unique_ptr<TT3dSnapshotForm> snapshot = Form->CreateSnapshotForm();
        texts.push_back(snapshot->windowTitle());
        for (QLabel* l : snapshot->findChildren<QLabel*>())
            texts.push_back(l->text());
        for (QAbstractButton* b : snapshot->findChildren<QAbstractButton*>())
            texts.push_back(b->text());
        for (QGroupBox* g : snapshot->findChildren<QGroupBox*>())
            texts.push_back(g->title());
        for (QAction* a : snapshot->findChildren<QAction*>())
            texts.push_back(a->text() + a->toolTip());
        for (int i = 0; i < snapshot->pcSettings->count(); ++i)
            texts.push_back(snapshot->pcSettings->tabText(i));
        for (const QString& t : texts)
            EXPECT_FALSE(greek(t)) << t.toStdString();
    }
    SetTranslationLanguages("EL", "EL");
}

// The 3D window's writers into a place that takes no file: Export to OBJ,
// the recorder's AVI, its frames into one file and into a folder of
// pictures. Each says which file and why, in the interface's language, and
// leaves nothing there. Export to OBJ appended the system's words (English
// in the Greek interface, the machine's language in the English one); the
// recorder said there was a problem and not why; the AVI removed an empty
// folder of the name the user gave and wrote its file in its place.
const char* const ThreeDWriteRoutes[] = {"Obj", "Avi", "FramesFile", "FramesFolder"};
const struct {
    const char* Name;
    int Error;  // what the system says of the place (0: asked of it directly)
} ThreeDWriteKinds[] = {
    {"NameOfAFolder", EISDIR}, {"MissingFolder", ENOENT}, {"FolderUnderAFile", ENOTDIR}, {"SystemFolder", 0}};

class Vialtro3dWriteFailure : public Vialtro3dVideo,
                              public ::testing::WithParamInterface<std::tuple<std::string, size_t, size_t>> {
protected:
    std::string Route() const { return ThreeDWriteRoutes[std::get<1>(GetParam())]; }
    std::string Kind() const { return ThreeDWriteKinds[std::get<2>(GetParam())].Name; }
    std::filesystem::path Target() const
    {
        const std::string name = Route() == "Obj" ? "out.obj" : Route() == "Avi" ? "out.avi" : Route() == "FramesFile" ? "out.vfr" : "frames";
        if (Kind() == "NameOfAFolder") {
            std::filesystem::create_directories(Root / name);
            return Root / name;
        }
        if (Kind() == "MissingFolder")
            return Root / "missing" / name;
        if (Kind() == "SystemFolder")
            return std::filesystem::path("/sys") / ("vialtro-" + std::to_string(::getpid()) + "-" + name);
        std::ofstream(Root / "plain") << "x";
        return Root / "plain" / name;
    }
};

TEST_P(Vialtro3dWriteFailure, SaysWhichFileAndWhyInTheInterfacesLanguageAndLeavesNothing)
{
    if (Route() == "FramesFolder" && Kind() == "NameOfAFolder")
        GTEST_SKIP() << "a folder is what the pictures go into";
    const TResourcePacksScope packs("vialtro3d_write_failure");
    ASSERT_TRUE(LoadTranslations(std::filesystem::path(VIALTRO_SAMPLE).parent_path().parent_path() / "resources" /
                                 "i18n" / "i18n.txt"));
    const std::string language = std::get<0>(GetParam());
    SetTranslationLanguages("EL", language);
    struct TBack {
        ~TBack() { SetTranslationLanguages("EL", "EL"); }
    } back;
    const std::filesystem::path target = Target();
    std::vector<TMessageRequest> said;
    const TMessageBoxHandler saved = SetMessageBoxHandler([&said](const TMessageRequest& R) {
        said.push_back(R);
        return 0;
    });
    if (Route() == "Obj") {
        Open();
        Form->SetCurrentObject(1);
        EXPECT_FALSE(Form->ExportOBJ(target.string()));
    } else {
        TT3dVideoFormRecorder& r = OpenOnTheRoad();
        if (Route() == "Avi")
            r.RecordToAVI(target.string());
        else
            r.RenderToFrames(target.string(), Route() == "FramesFolder");
        EXPECT_EQ(Completed, -1) << "told as recorded";
        EXPECT_EQ(r.Status(), TT3dVideoFormRecorder::rsWaiting);
    }
    SetMessageBoxHandler(saved);
    int error = ThreeDWriteKinds[std::get<2>(GetParam())].Error;
    if (error == 0) {
        const int fd = Route() == "FramesFolder" ? ::mkdir(target.c_str(), 0777)
                                                 : ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        error = errno;
        ASSERT_LT(fd, 0) << target << " takes a file here";
    }
    const std::string reason = FileErrorReason(error);
    // Export to OBJ writes its materials' file beside the model first.
    std::filesystem::path told = target;
    if (Route() == "Obj" && Kind() != "NameOfAFolder")
        told.replace_extension(".mtl");
    ASSERT_FALSE(said.empty()) << "nothing said";
    bool named = false;
    std::string all;
    for (const TMessageRequest& m : said) {
        SCOPED_TRACE(m.Text);
        all += m.Text + "\n";
        named = named || (m.Text.find(told.string()) != std::string::npos && m.Text.find(reason) != std::string::npos);
        const QString t = QString::fromStdString(m.Text);
        const bool greek = std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x0370 && c.unicode() <= 0x03FF; });
        EXPECT_EQ(greek, language == "EL") << (language == "EL" ? "not in Greek" : "Greek in the English interface");
        EXPECT_NE(m.Kind, TMsgKind::Information) << "told as done";
    }
    EXPECT_TRUE(named) << "no message names " << told << " with \"" << reason << "\":\n" << all;
    if (Kind() == "NameOfAFolder") {
        EXPECT_TRUE(std::filesystem::is_directory(target)) << "the user's folder went";
    } else {
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, Vialtro3dWriteFailure,
    ::testing::Combine(::testing::Values(std::string("EN"), std::string("EL")),
                       ::testing::Range<size_t>(0, std::size(ThreeDWriteRoutes)),
                       ::testing::Range<size_t>(0, std::size(ThreeDWriteKinds))),
    [](const auto& Info) {
        return std::get<0>(Info.param) + "_" + ThreeDWriteRoutes[std::get<1>(Info.param)] + "_" +
               ThreeDWriteKinds[std::get<2>(Info.param)].Name;
    });

// ---- the picture window ----

TEST_F(Vialtro3dVideo, ThePictureWindowOpensFromTheMenuAndTheToolBarAndMatchesItsGolden)
{
    Open();
    ASSERT_NE(FormMenuAction(*Form, "mi_Snapshot"), nullptr);
    ASSERT_NE(Form->findChild<QAction*>("tbSnapshot"), nullptr);
    TGrx3d& view = *Form->View();
    TCamera* camera0 = view.Cameras[0];
    {
        std::unique_ptr<TT3dSnapshotForm> form = Form->CreateSnapshotForm();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(view.Recording);
        EXPECT_NE(view.Cameras[0], camera0);
        form->resize(793, 419);
        form->show();
        QApplication::processEvents();
        EXPECT_TRUE(testing::WidgetMatchesGolden(*form, "snapshot_window"));
    }
    EXPECT_FALSE(view.Recording);
    EXPECT_EQ(view.Cameras[0], camera0);
}

TEST_F(Vialtro3dVideo, StoredPictureSizesShowInTheirClassAndCustomSidesKeepTheirRatio)
{
    SnapshotResolutionTag = 0;
    SnapshotPredefinedWidth = 1000, SnapshotPredefinedHeight = 700;
    SnapshotCustomWidth = 1600, SnapshotCustomHeight = 900;
    SnapshotPreserveRatio = true;
    Open();
    std::unique_ptr<TT3dSnapshotForm> f = Form->CreateSnapshotForm();
    // 1000 x 700 is in no class: it shows as 1600 x 1200, 4:3.
    EXPECT_TRUE(f->rbAspect[1]->isChecked());
    EXPECT_EQ(f->trResolution->value(), 5);
    EXPECT_EQ(f->lbResolution->text(), "1600 x 1200");
    f->SnapshotState->Resolution.Predefined = {{{1280, 720}}};
    f->StateToControls();
    EXPECT_TRUE(f->rbAspect[2]->isChecked());
    EXPECT_EQ(f->trResolution->value(), 2);
    // Custom 1600 x 900 with the ratio kept.
    f->rbCustom->setChecked(true);
    f->edWidthCustom->setText("800");
    EXPECT_EQ(f->edHeightCustom->text(), "450");
    EXPECT_EQ(f->SnapshotState->Resolution.Width, 800);
    EXPECT_EQ(f->SnapshotState->Resolution.Height, 450);
    for (const char* bad : {"31", "2049", "8x0"}) {
        f->edWidthCustom->setText(bad);
        EXPECT_EQ(f->edHeightCustom->text(), "450") << bad;
        EXPECT_EQ(f->SnapshotState->Resolution.Width, 800) << bad;
        EXPECT_NE(f->edWidthCustom->palette().color(QPalette::Text), QColor(Qt::black)) << bad;
        // Other changes do not take the bad text either.
        f->trAntialiasingGPU->setValue(1);
        EXPECT_EQ(f->SnapshotState->Resolution.Custom.X, 800) << bad;
    }
}

TEST_F(Vialtro3dVideo, SavedPicturesAre24BitBitmapsWithNumberedAutomaticNames)
{
    SnapshotResolutionTag = 2;
    SnapshotCustomWidth = 64, SnapshotCustomHeight = 48;
    ExportFolder = Root;
    Open();
    std::unique_ptr<TT3dSnapshotForm> f = Form->CreateSnapshotForm();
    ASSERT_EQ(f->SnapshotState->Resolution.Width, 64);
    f->cbAutoFileName->setChecked(true);
    const std::string first = f->ChooseFileName();
    EXPECT_EQ(std::filesystem::path(first).filename().string(),
              "Sample - " + Form->View()->CurrentT3dObject()->Name + ".bmp");
    ASSERT_TRUE(f->SaveImage(first));
    const std::string second = f->ChooseFileName();
    EXPECT_EQ(std::filesystem::path(second).filename().string(),
              "Sample - " + Form->View()->CurrentT3dObject()->Name + " (1).bmp");
    const std::string info = Command("identify -format '%m %w %h %[bit-depth] %[channels]' '" + first + "'");
    EXPECT_EQ(info.substr(0, 12), "BMP3 64 48 8") << info;
    EXPECT_NE(info.find("srgb"), std::string::npos) << info;
    EXPECT_EQ(info.find("srgba"), std::string::npos) << info;
    // The bytes of the software picture of the sample.
    std::ifstream in(first, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::filesystem::path golden = std::filesystem::path(VIALTRO_TEST_DATA) / "snapshot_64x48.bmp";
    if (getenv("VIALTRO_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << bytes;
    std::ifstream g(golden, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(g)), {});
    EXPECT_EQ(bytes.size(), 54u + 64u * 48u * 3u);
    EXPECT_TRUE(bytes == expected) << "the picture differs from " << golden;
}

// Export Picture wrote a bitmap under any name ("All files", pic.gif held
// BMP bytes) and asked inside the program's own folders. A name of a format
// the program does not write is refused, naming those it writes; a PNG name
// writes a PNG; the question starts in the project's folder.
TEST_F(Vialtro3dVideo, APictureNameOfAFormatTheProgramDoesNotWriteIsRefusedWithTheFormatsItWrites)
{
    SnapshotResolutionTag = 2;
    SnapshotCustomWidth = 64, SnapshotCustomHeight = 48;
    SnapshotAutoFileName = false;
    Open();
    std::unique_ptr<TT3dSnapshotForm> f = Form->CreateSnapshotForm();
    f->cbAutoFileName->setChecked(false);
    EXPECT_EQ(f->QuestionFolder(), Form->Project->FName.parent_path().string());
    std::vector<std::string> boxes;
    const TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageRequest& R) {
        boxes.push_back(R.Text);
        return static_cast<int>(mrOk);
    });
    const struct {
        const char* Name;
        const char* Format;  // as identify names it; none when refused
    } cases[] = {{"pic.gif", nullptr}, {"pic", nullptr}, {"pic.tif", nullptr}, {"pic.PNG", "PNG"},
                 {"pic.jpeg", "JPEG"}, {"pic.tga", "TGA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        boxes.clear();
        const std::string file = (Root / c.Name).string();
        f->AskFileName = [&] { return file; };
        const std::string chosen = f->ChooseFileName();
        if (!c.Format) {
            EXPECT_EQ(chosen, "");
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(c.Name), std::string::npos) << boxes[0];
            EXPECT_NE(boxes[0].find("BMP (.bmp), PNG (.png), JPEG (.jpg, .jpeg), TGA (.tga)"), std::string::npos)
                << boxes[0];
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        EXPECT_TRUE(boxes.empty()) << boxes[0];
        ASSERT_EQ(chosen, file);
        ASSERT_TRUE(f->SaveImage(chosen));
        const std::string info = Command("identify -format '%m %w %h' '" + file + "'");
        EXPECT_EQ(info.substr(0, info.find(' ')), c.Format) << info;
    }
    SetMessageBoxHandler(saved);
}

TEST_F(Vialtro3dVideo, ALandscapePicturePrintsLandscapeOnePageACopy)
{
    SnapshotResolutionTag = 2;
    SnapshotCustomWidth = 320, SnapshotCustomHeight = 180;
    Open();
    std::unique_ptr<TT3dSnapshotForm> f = Form->CreateSnapshotForm();
    const std::string pdf = (Root / "picture.pdf").string();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(f->PrintTo(printer, 3));
    EXPECT_NE(Command("qpdf --check '" + pdf + "'").find("No syntax or stream encoding errors"), std::string::npos);
    const std::string info = Command("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    // A landscape page: wider than high.
    const size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    double w = 0, h = 0;
    std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h);
    EXPECT_GT(w, h) << info;
    // A printer that cannot start is reported, not passed over.
    QPrinter broken;
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(QString::fromStdString((Root / "missing" / "x.pdf").string()));
    std::string shown;
    const TMessageBoxHandler saved = SetMessageBoxHandler([&shown](const TMessageRequest& R) {
        shown = R.Text;
        return 0;
    });
    EXPECT_FALSE(f->PrintTo(broken, 1));
    SetMessageBoxHandler(saved);
    EXPECT_EQ(shown, "Η εκτύπωση δεν ήταν δυνατή.\n" +
                         FileErrorText(TFileStep::CreateFile, (Root / "missing" / "x.pdf").string(), ENOENT));
}

// The picture of the window's view, from "3D > Εικόνα Κεντρικού Παραθύρου":
// the command was missing from the menu and the tool bar.
class Vialtro3dPicture : public Vialtro3dVideo {
protected:
    void SetUp() override
    {
        Vialtro3dVideo::SetUp();
        SavedFolder = TVialtro3dForm::SnapshotFolder;
        TVialtro3dForm::SnapshotFolder.clear();
        ExportFolder = Root;
        SnapshotAutoFileName = false;
    }
    void TearDown() override
    {
        TVialtro3dForm::SnapshotFolder = SavedFolder;
        Vialtro3dVideo::TearDown();
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> lines;
        if (QTreeWidget* list = Form->OutputControl)
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                lines.push_back(list->topLevelItem(i)->text(0).toStdString());
        return lines;
    }
    std::string SavedFolder;
};

TEST_F(Vialtro3dPicture, TheThreeDMenuSavesTheViewsPictureWhereTheDialogSaysAndTellsTheFile)
{
    Open();
    Form->SetCurrentObject(1);
    QAction* save = FormMenuAction(*Form, "mi_SaveSnapshot");
    QAction* print = FormMenuAction(*Form, "mi_PrintSnapshot");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(print, nullptr);
    QMenu* picture = Form->FormMenu()->findChild<QMenu*>("mi_SnapshotMainWindow");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->actions(), (QList<QAction*>{save, print}));
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    // The dialog starts in the project's folder, and the folder chosen
    // there is the next one's.
    const std::filesystem::path chosen = Root / "chosen";
    std::filesystem::create_directories(chosen);
    std::string startedIn;
    std::string answer = (chosen / "view.bmp").string();
    Form->ChooseFile = [&](bool Save, const std::string&, const std::string& Ext) {
        EXPECT_TRUE(Save);
        EXPECT_EQ(Ext, "bmp");
        startedIn = TVialtro3dForm::SnapshotFolder;
        // A folder that is not there opened the dialog on a file of its name.
        EXPECT_TRUE(std::filesystem::is_directory(startedIn)) << startedIn;
        return answer;
    };
    save->trigger();
    EXPECT_TRUE(std::filesystem::equivalent(startedIn, Sample.parent_path())) << startedIn;
    EXPECT_EQ(TVialtro3dForm::SnapshotFolder, chosen.string());
    // A 24-bit bitmap of the window's size holding the view's picture.
    const std::string info = Command("identify -format '%m %w %h %[bit-depth] %[channels]' '" + answer + "'");
    EXPECT_EQ(info.substr(0, 14), "BMP3 1024 768 ") << info;
    EXPECT_EQ(info.find("srgba"), std::string::npos) << info;
    QImage read(QString::fromStdString(answer));
    ASSERT_FALSE(read.isNull());
    std::unique_ptr<polyra::vcTSurface> again = Form->MainWindowPicture();
    ASSERT_NE(again, nullptr);
    const QImage expected = polyra::SurfaceToBitmap(*again).convertToFormat(QImage::Format_RGB32);
    read = read.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.size(), expected.size());
    int differing = 0;
    std::set<QRgb> colours;
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x) {
            differing += read.pixel(x, y) != expected.pixel(x, y);
            colours.insert(read.pixel(x, y));
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(colours.size(), 50u) << "an empty picture";
    const std::vector<std::string> lines = Messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[3D] Η εικόνα του κεντρικού παραθύρου αποθηκεύτηκε στο αρχείο " + answer + ".");
    // A cancelled dialog writes and tells nothing.
    answer.clear();
    save->trigger();
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(TVialtro3dForm::SnapshotFolder, chosen.string());
    // With the automatic names, the tool button numbers the second picture.
    SnapshotAutoFileName = true;
    Form->ChooseFile = [](bool, const std::string&, const std::string&) -> std::string {
        ADD_FAILURE() << "no dialog with the automatic names";
        return {};
    };
    QAction* button = Form->findChild<QAction*>("tbSaveSnapshot");
    ASSERT_NE(button, nullptr);
    button->trigger();
    button->trigger();
    const std::string name = "Sample - " + Form->View()->CurrentT3dObject()->Name;
    EXPECT_TRUE(std::filesystem::exists(chosen / (name + ".bmp")));
    EXPECT_TRUE(std::filesystem::exists(chosen / (name + " (1).bmp")));
    EXPECT_EQ(Messages().size(), 3u);
    // The view is the window's again: its cameras and no recording.
    EXPECT_FALSE(Form->View()->Recording);
    EXPECT_EQ(Form->View()->ContextR, nullptr);
}

TEST_F(Vialtro3dPicture, TheThreeDMenuPrintsTheViewsPictureOnePageACopyAndAFailingPrinterSaysWhy)
{
    Open();
    Form->SetCurrentObject(1);
    QAction* print = FormMenuAction(*Form, "mi_PrintSnapshot");
    ASSERT_NE(print, nullptr);
    const std::string pdf = (Root / "view.pdf").string();
    QPageLayout::Orientation offered = QPageLayout::Portrait;
    Form->ExecPrintDialog = [&](QPrinter& P) {
        offered = P.pageLayout().orientation();
        P.setOutputFormat(QPrinter::PdfFormat);
        P.setOutputFileName(QString::fromStdString(pdf));
        P.setCopyCount(2);
        return true;
    };
    Form->findChild<QAction*>("tbPrintSnapshot")->trigger();
    // 1024 x 768: landscape.
    EXPECT_EQ(offered, QPageLayout::Landscape);
    EXPECT_NE(Command("qpdf --check '" + pdf + "'").find("No syntax or stream encoding errors"), std::string::npos);
    const std::string info = Command("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // The whole picture on each page.
    const std::string images = Command("pdfimages -list '" + pdf + "'");
    std::istringstream rows(images);
    std::string row;
    int full = 0;
    while (std::getline(rows, row)) {
        int page = 0, number = 0, width = 0, height = 0;
        char type[32] = {};
        if (std::sscanf(row.c_str(), "%d %d %31s %d %d", &page, &number, type, &width, &height) == 5)
            full += width == 1024 && height == 768;
    }
    EXPECT_EQ(full, 2) << images;
    std::vector<std::string> lines = Messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[3D] Η εικόνα του κεντρικού παραθύρου στάλθηκε στον εκτυπωτή.");
    // A cancelled dialog prints nothing.
    std::filesystem::remove(pdf);
    Form->ExecPrintDialog = [](QPrinter&) { return false; };
    print->trigger();
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // A printer that cannot start ends the job and says why.
    Form->ExecPrintDialog = [this](QPrinter& P) {
        P.setOutputFormat(QPrinter::PdfFormat);
        P.setOutputFileName(QString::fromStdString((Root / "missing" / "x.pdf").string()));
        return true;
    };
    std::string shown;
    const TMessageBoxHandler saved = SetMessageBoxHandler([&shown](const TMessageRequest& R) {
        shown = R.Text;
        return 0;
    });
    print->trigger();
    SetMessageBoxHandler(saved);
    EXPECT_EQ(shown, "Η εκτύπωση δεν ήταν δυνατή.\n" +
                         FileErrorText(TFileStep::CreateFile, (Root / "missing" / "x.pdf").string(), ENOENT));
    // Nothing said sent.
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(Vialtro3dVideo, TheWheelAndKeysOverThePictureMoveTheWindowsCameraAndNotTheMainOnes)
{
    Open();
    TGrx3d& view = *Form->View();
    const auto mainBefore = view.Cameras[0]->AsFree.Position;
    std::unique_ptr<TT3dSnapshotForm> f = Form->CreateSnapshotForm();
    f->resize(793, 419);
    f->show();
    QApplication::processEvents();
    TCamera& own = *view.Cameras[0];
    ASSERT_EQ(own.InputManager, &f->InputManager);
    const QPoint centre(f->DisplayControl->width() / 2, f->DisplayControl->height() / 2);
    const auto before = own.AsFree.Position;
    QWheelEvent wheel(QPointF(centre), QPointF(f->DisplayControl->mapToGlobal(centre)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f->DisplayControl, &wheel);
    const auto after = own.AsFree.Position;
    EXPECT_FALSE(before.X == after.X && before.Y == after.Y && before.Z == after.Z);
    // A key the camera takes moves it too; F4 frames the scene again.
    const auto beforeKey = own.AsFree.Position;
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(f->DisplayControl, &left);
    const auto afterKey = own.AsFree.Position;
    EXPECT_FALSE(beforeKey.X == afterKey.X && beforeKey.Y == afterKey.Y && beforeKey.Z == afterKey.Z);
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &f4);
    const auto framed = own.AsFree.Position;
    EXPECT_FALSE(framed.X == afterKey.X && framed.Y == afterKey.Y && framed.Z == afterKey.Z);
    f.reset();
    const auto mainAfter = view.Cameras[0]->AsFree.Position;
    EXPECT_EQ(mainBefore.X, mainAfter.X);
    EXPECT_EQ(mainBefore.Y, mainAfter.Y);
    EXPECT_EQ(mainBefore.Z, mainAfter.Z);
}

TEST_F(Vialtro3dVideo, StoredStatesComeBackWhenLoadedAndStayWithTheViewAfterTheWindowCloses)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    const int32_t before = r.ObjectStates()->Count();
    // Store: the states window adds the current parameters as a user state.
    r.RunStatesForm = [](TT3dVideoStatesForm& F) {
        EXPECT_EQ(F.Mode, vmStore);
        EXPECT_EQ(F.VideoState->Tag, vtUser);
        return int(QDialog::Accepted);
    };
    r.ShowStates(vmStore);
    ASSERT_EQ(r.ObjectStates()->Count(), before + 1);
    const std::string stored = r.ObjectStates()->GetState(before).Name;
    // The page changes its speed, then loads the stored state back.
    r.edSpeed->setText("45");
    ASSERT_EQ(r.VideoCurrent->Path.Speed, 45);
    r.RunStatesForm = [before](TT3dVideoStatesForm& F) {
        F.Select(&F.VideoStates->GetState(before));
        return int(QDialog::Accepted);
    };
    r.ShowStates(vmLoad);
    EXPECT_EQ(r.VideoCurrent->Path.Speed, 90);
    EXPECT_EQ(r.edSpeed->text(), "90");
    // Closing keeps the states with the view, so the next window has them.
    Video.reset();
    Video = Form->CreateVideoForm();
    auto* again = dynamic_cast<TT3dVideoFormRecorder*>(Video->Page(TT3dVideoForm::fmRecorder));
    ASSERT_EQ(again->ObjectStates()->Count(), before + 1);
    EXPECT_EQ(again->ObjectStates()->GetState(before).Name, stored);
    Video.reset();
    // And with the project file: saved, opened again, the state is there.
    const std::filesystem::path copy = Root / "Sample.qzw";
    ASSERT_TRUE(Project->SaveToFile(copy, true, nullptr));
    delete Form;
    Form = nullptr;
    Project = std::make_unique<TProject>();
    ASSERT_TRUE(Project->ReadDocument(copy));
    Open();
    Form->SetCurrentObject(1);
    Video = Form->CreateVideoForm();
    auto* reopened = dynamic_cast<TT3dVideoFormRecorder*>(Video->Page(TT3dVideoForm::fmRecorder));
    ASSERT_EQ(reopened->ObjectStates()->Count(), before + 1);
    EXPECT_EQ(reopened->ObjectStates()->GetState(before).Name, stored);
}

// Fault: a render grid's server node brings the task's road object into
// the window's own scene and takes it out again; the view was left on
// another object, so the next video window showed that object's states:
// only "Current settings", at its defaults. The user's stored state and the
// object the window was on come back after the grid.
TEST_F(Vialtro3dVideo, AGridRenderOnTheViewKeepsTheStoredStatesOfTheVideoWindow)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    r.edFinish->setText("20");
    r.ControlsToState();
    r.RunStatesForm = [](TT3dVideoStatesForm&) { return int(QDialog::Accepted); };
    r.ShowStates(vmStore);
    const int32_t count = r.ObjectStates()->Count();
    ASSERT_GE(count, 2);
    const std::string stored = r.ObjectStates()->GetState(count - 1).Name;
    TT3dObject* road = Form->View()->CurrentT3dObject();
    ASSERT_NE(road, nullptr);
    // The stored state as the client sends it.
    TMemoryStream stateBytes;
    r.ObjectStates()->GetState(count - 1).SaveToStream(stateBytes);
    Video.reset();

    // A task as the server's main service makes it of a client's bytes,
    // one frame rendered by a worker of the node, then the node's end.
    {
        TT3dVideoGridView view(Project.get(), *Form->View());
        TT3dVideoGridServer node(1, view);
        UseVideoGridClasses(node);
        auto* worker = dynamic_cast<TT3dVideoGridWorker*>(node.Server.ClassWorker(&node.Server));
        worker->AddRef();
        node.ServerCreateWorker(worker);
        TMemoryStream bytes;
        road->UsingMemoryStream = true;
        road->SaveToStream(bytes);
        road->UsingMemoryStream = false;
        TGridServerContext* object = node.Server.NewBenchContext(VideoGridObjectContext);
        bytes.SetPosition(0);
        object->Data->Deserialize(bytes);
        bytes.SetSize(0);
        TGridServerContext* stateContext = node.Server.NewBenchContext(VideoGridStateContext);
        stateBytes.SetPosition(0);
        stateContext->Data->Deserialize(stateBytes);
        polyra::vcTSurface picture(32, 24, 32, true);
        static_cast<TT3dVideoGridServerState&>(*stateContext->Data).State->Properties.Width = 32;
        static_cast<TT3dVideoGridServerState&>(*stateContext->Data).State->Properties.Height = 24;
        worker->RenderItem(static_cast<TT3dVideoGridServerObject&>(*object->Data),
                           static_cast<TT3dVideoGridServerState&>(*stateContext->Data), 0, picture);
        node.ServerDestroyWorker(worker);
        worker->Release();
        object->Release();
        stateContext->Release();
        node.Server.AbortBenchmark();
    }

    EXPECT_EQ(Form->View()->CurrentT3dObject(), road);
    Video = Form->CreateVideoForm();
    auto* again = dynamic_cast<TT3dVideoFormRecorder*>(Video->Page(TT3dVideoForm::fmRecorder));
    ASSERT_NE(again->ObjectStates(), nullptr);
    ASSERT_EQ(again->ObjectStates()->Count(), count);
    EXPECT_EQ(again->ObjectStates()->GetState(count - 1).Name, stored);
    EXPECT_EQ(again->ObjectStates()->GetState(count - 1).Path.Finish, 20);
}

TEST_F(Vialtro3dVideo, TheQualityPreviewShowsTheAverageOfTheFramesSubFrames)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    const bool saved = VideoQualityPreview;
    VideoQualityPreview = true;
    r.VideoCurrent->MotionBlur.Jittering = false;
    r.VideoCurrent->MotionBlur.SampleCount = 4;
    r.trMediaPosition->setValue(3);
    Video->resize(940, 700);
    Video->show();
    r.InvalidateWorld();
    r.DisplayControl->repaint();
    QApplication::processEvents();
    polyra::vcTSurface shown(160, 90, 32, true);
    r.DisplayControl->DisplayTexture->CopyToSurface(shown);
    // The same four renders by hand.
    TGrx3dFrameRenderer renderer(*Form->View());
    polyra::vcTSurface sub(160, 90, 32, true), expected(160, 90, 32, true);
    TAccumulationBuffer buffer(160, 90);
    buffer.Clear();
    for (int k = 0; k < 4; ++k) {
        renderer.RenderFrame(FrameChainage(*r.VideoCurrent, 3 + k / 4.0), sub);
        buffer.StoreSSE(sub);
    }
    buffer.ReadSSE(expected, 4);
    VideoQualityPreview = saved;
    int differing = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            differing += (*reinterpret_cast<const uint32_t*>(shown.GetPixelOffset(x, y)) & 0xFFFFFF) !=
                         (*reinterpret_cast<const uint32_t*>(expected.GetPixelOffset(x, y)) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

using namespace panels3d;

// The in-view panels: a developer command shown only with internal
// features on; shown, the host panel is drawn over the frame and takes the
// pointer before the cameras.
// The panels are drawn with the overlay into the scene's image: showing
// them, and every change of them, draws the scene again, or they would
// show only after the next change of the scene.
TEST_F(Vialtro3dWindow, ShowingOrChangingThePanelsDrawsTheSceneAgain)
{
    const bool saved = InternalFeaturesEnabled;
    InternalFeaturesEnabled = true;
    Open();
    Form->UpdateControls();
    Frame();
    TGrx3d& view = *Form->View();
    ASSERT_FALSE(view.Changed);
    Form->findChild<QAction*>("tbDebugPanels")->trigger();
    EXPECT_TRUE(view.Changed);
    Frame();
    ASSERT_FALSE(view.Changed);
    ASSERT_TRUE(Form->DebugPanels->InvalidateProc);
    Form->DebugPanels->InvalidateProc();
    EXPECT_TRUE(view.Changed);
    InternalFeaturesEnabled = saved;
}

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

// The gadget page, clicked with the pointer over the window's control where
// the host panel lies over an editing panel, steps the view's gadget manager.
TEST_F(Vialtro3dWindow, TheGui3PageStepsTheViewsGadgetManagerUnderThePointer)
{
    const bool saved = InternalFeaturesEnabled;
    InternalFeaturesEnabled = true;
    Open();
    Form->UpdateControls();
    Form->findChild<QAction*>("tbDebugPanels")->trigger();
    Frame();
    ASSERT_NE(Form->View()->Editor, nullptr);
    TGui3ObjectManager& gadgets = *Form->View()->Editor->Gui3ObjectManager;
    TDebugPanel& panel = *Form->DebugPanels->Panels[0];
    panel.NewMainControl(&TDebugPanelGui3::Class);
    panel.Compose();
    auto* tree = static_cast<TDebugPanelTree*>(panel.MainControl);
    TDebugPanelTreeNode* style = nullptr;
    for (int32_t i = 0; i < tree->NodeCount; ++i)
        if (tree->Nodes[size_t(i)]->Columns[0].Text == "Panel style")
            style = tree->Nodes[size_t(i)];
    ASSERT_NE(style, nullptr);
    const polyra::vcTVector2i at = style->ClientToScreen(
        {{{style->Columns[0].Position.X + style->Columns[0].Size.X / 2, style->Size.Y / 2}}});
    QTest::mouseMove(Form->PolyraControl, QPoint(at.X, at.Y));
    QTest::mouseClick(Form->PolyraControl, Qt::LeftButton, {}, QPoint(at.X, at.Y));
    EXPECT_EQ(gadgets.PanelStyle, 1);
    // The press stays with the panel: the editing panel under it does not
    // take the press and with it the release.
    QTest::mouseClick(Form->PolyraControl, Qt::LeftButton, {}, QPoint(at.X, at.Y));
    EXPECT_EQ(gadgets.PanelStyle, 2);
    Form->findChild<QAction*>("tbDebugPanels")->trigger();
    InternalFeaturesEnabled = saved;
}


// A road model whose every pass fails, as a broken model would.
struct TFailingRoadPasses : TT3dRoadPasses {
    void RenderS(TGrx3d&, TT3dObject&) override { throw std::runtime_error("Road model 1 has no vertices"); }
    void RenderShadowS(TGrx3d&, TT3dObject&) override { throw std::runtime_error("Road model 1 has no vertices"); }
    void RenderH(TGrx3d&, TT3dObject&) override { throw std::runtime_error("Road model 1 has no vertices"); }
};

QImage Shown(QWidget& Control) { return Control.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A frame that fails half way shows its reason in the view itself, in the
// 3D window and in the dockable view, not a half-drawn or stale picture;
// the next frame that draws replaces it.
TEST_F(Vialtro3dWindow, AFrameThatFailsShowsItsReasonInTheViewUntilAFrameDrawsAgain)
{
    Open();
    TGrx3d& view = *Form->View();
    Form->SetCurrentObject(1);
    ASSERT_TRUE(view.CurrentT3dObject()->HasRoads());
    view.ChangeWorld();
    Form->PolyraControl->repaint();
    ASSERT_TRUE(Form->PaintError().empty()) << Form->PaintError();
    const QImage good = Shown(*Form->PolyraControl);

    TFailingRoadPasses failing;
    TT3dRoadPasses* saved = view.RoadPasses;
    view.RoadPasses = &failing;
    for (int i = 0; i < 2; ++i) {
        view.ChangeWorld();
        Form->PolyraControl->repaint();
    }
    EXPECT_EQ(Form->PaintError(), "Road model 1 has no vertices");
    EXPECT_TRUE(testing::ImageMatchesGolden(Shown(*Form->PolyraControl), "vialtro3d_paint_error"));
    view.RoadPasses = saved;
    view.ChangeWorld();
    Form->PolyraControl->repaint();
    EXPECT_TRUE(Form->PaintError().empty()) << Form->PaintError();
    EXPECT_EQ(Shown(*Form->PolyraControl), good);

    auto dock = std::make_unique<TT3dViewForm>();
    dock->resize(773, 537);
    dock->Project = Project.get();
    dock->Initialize();
    ASSERT_NE(dock->Grx3d, nullptr);
    dock->Grx3d->RoadPasses = &failing;
    dock->show();
    QApplication::processEvents();
    dock->PolyraControl->repaint();
    EXPECT_EQ(dock->PaintErrorText, "Road model 1 has no vertices");
    EXPECT_TRUE(testing::ImageMatchesGolden(Shown(*dock->PolyraControl), "t3d_view_form_paint_error"));
    dock->Grx3d->RoadPasses = saved;
    dock->Grx3d->ChangeWorld();
    dock->PolyraControl->repaint();
    EXPECT_TRUE(dock->PaintErrorText.empty()) << dock->PaintErrorText;
    dock->Finalize();
}


// The dockable view's cursor follows its cameras' gestures: pan, the three
// rotations, back to normal; a gesture without a cursor of its own leaves
// the one shown.
TEST_F(Vialtro3dWindow, TheDockableViewsCursorFollowsTheCamerasGesture)
{
    const std::pair<int32_t, Qt::CursorShape> shapes[] = {{1, Qt::ArrowCursor},
                                                          {3, Qt::ClosedHandCursor},
                                                          {8, Qt::SizeAllCursor},
                                                          {9, Qt::SizeVerCursor},
                                                          {10, Qt::SizeHorCursor}};
    std::map<int32_t, std::optional<QCursor>> saved;
    for (const auto& [n, shape] : shapes) {
        if (ScreenCursorSet(n))
            saved[n] = ScreenCursor(n);
        SetScreenCursor(n, QCursor(shape));
    }
    auto form = std::make_unique<TT3dViewForm>();
    form->resize(773, 537);
    form->Project = Project.get();
    form->Initialize();
    ASSERT_NE(form->Grx3d, nullptr);
    TCamera& camera = *form->Grx3d->Cameras[0];
    const auto shown = [&] { return form->PolyraControl->cursor().shape(); };
    camera.SetAction(caPan);
    EXPECT_EQ(shown(), Qt::ClosedHandCursor);
    for (const auto& [axis, shape] :
         {std::pair{0, Qt::SizeAllCursor}, std::pair{1, Qt::SizeVerCursor}, std::pair{2, Qt::SizeHorCursor}}) {
        camera.Action.RotationAxis = axis;
        camera.SetAction(caRotate);
        EXPECT_EQ(shown(), shape) << "axis " << axis;
    }
    camera.SetAction(caPreRotate);
    EXPECT_EQ(shown(), Qt::SizeHorCursor) << "no cursor of its own";
    camera.SetAction(caNone);
    EXPECT_EQ(shown(), Qt::ArrowCursor);
    form->Finalize();
    for (const auto& [n, shape] : shapes)
        SetScreenCursor(n, saved[n] ? *saved[n] : QCursor(n == 3 ? Qt::ClosedHandCursor
                                                            : n >= 8 ? Qt::SizeAllCursor
                                                                     : Qt::ArrowCursor));
}


// However narrow the window is between the main window's docks, every
// button of its tool bar is on screen: what does not fit on the first row
// goes to a second, which goes again once the window is wide enough.
TEST_F(Vialtro3dWindow, EveryToolButtonStaysOnScreenWhenTheWindowIsNarrow)
{
    TWorkspaceArgs args;
    args.Project = Project.get();
    Form = dynamic_cast<TVialtro3dForm*>(WorkspaceFactories().at(Workspace3d)(args));
    ASSERT_NE(Form, nullptr);
    ASSERT_NE(Form->ToolBar2, nullptr);
    int total = 0;
    for (QToolBar* bar : {Form->ToolBar, Form->ToolBar2})
        for (QAction* a : bar->actions())
            total += a->isVisible() && !a->isSeparator();
    // Buttons on screen and buttons out of reach (behind the bar's end).
    const auto count = [this] {
        int shown = 0, lost = 0;
        for (QToolBar* bar : {Form->ToolBar, Form->ToolBar2})
            for (QAction* a : bar->actions()) {
                if (!a->isVisible() || a->isSeparator())
                    continue;
                QWidget* w = bar->widgetForAction(a);
                const bool on = bar->isVisible() && w && w->isVisible() && w->geometry().right() < bar->width();
                (on ? shown : lost) += 1;
            }
        return std::pair{shown, lost};
    };
    Form->resize(720, 560);
    Form->show();
    QApplication::processEvents();
    auto [shown, lost] = count();
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(shown, total);
    EXPECT_TRUE(Form->ToolBar2->isVisible()) << "the Greek bar does not fit in 720 pixels on one row";

    Form->resize(1900, 560);
    QApplication::processEvents();
    std::tie(shown, lost) = count();
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(shown, total);
    EXPECT_FALSE(Form->ToolBar2->isVisible());
    EXPECT_TRUE(Form->ToolBar2->actions().isEmpty());
}

}  // namespace
}  // namespace vialtro

// The sky, the sight-distance display and the display's cursor of the video
// and picture windows.
namespace vialtro {
namespace {

class Vialtro3dVideoEnvironment : public Vialtro3dVideo {
protected:
    // The road object drawn through OpenGL (false when the machine has none).
    bool OpenRendering()
    {
        SoftwareRenderingOnly = false;
        Open();
        Form->SetCurrentObject(1);
        Form->findChild<QAction*>("mi_Rendering")->trigger();
        return !Form->View()->UseSoftware() && Form->View()->Sky;
    }
    TT3dVideoFormRecorder& Recorder()
    {
        Video = Form->CreateVideoForm();
        return *dynamic_cast<TT3dVideoFormRecorder*>(Video->Page(TT3dVideoForm::fmRecorder));
    }
};

// With the rendering back end the video window gave the gadgets the place
// the camera's look would give them, not the one they had: they jumped
// while the camera came back. The window is open on the road object.
void ExpectGadgetsKeepTheirPlaceOverTheVideoWindow(TVialtro3dForm& Form, std::unique_ptr<TT3dVideoForm>& Video,
                                                   const std::function<QImage()>& Frame)
{
    TGrx3d& view = *Form.View();
    Frame();
    // The camera looks elsewhere than where the gadgets were put.
    TCamera& camera = *view.Cameras[0];
    camera.AsFree.Position.X += 300;
    camera.AsFree.Position.Z -= 200;
    const TGadgetPlaces before = GadgetPlaces(view);
    ASSERT_FALSE(before.Gadgets.empty());
    const polyra::vcTVector3 look = camera.AsFree.Position;
    Video = Form.CreateVideoForm();
    ASSERT_NE(Video, nullptr);
    Video->show();
    QApplication::processEvents();
    auto* r = dynamic_cast<TT3dVideoFormRecorder*>(Video->Page(TT3dVideoForm::fmRecorder));
    r->SetCameraMode(cmRoadSurface);
    QApplication::processEvents();
    Video.reset();
    Form.BindInput();
    Form.RefreshView();
    Frame();
    EXPECT_EQ(view.Cameras[0]->AsFree.Position.X, look.X);
    EXPECT_EQ(view.Cameras[0]->AsFree.Position.Z, look.Z);
    EXPECT_EQ(GadgetPlaces(view), before);
}

TEST_F(Vialtro3dVideoEnvironment, TheGadgetsKeepTheirPlaceOverTheVideoWindowWhileEditing)
{
    Open();
    Form->SetCurrentObject(1);
    ExpectGadgetsKeepTheirPlaceOverTheVideoWindow(*Form, Video, [this] { return Frame(); });
}

TEST_F(Vialtro3dVideoEnvironment, TheGadgetsKeepTheirPlaceOverTheVideoWindowWhileRendering)
{
    if (!OpenRendering())
        GTEST_SKIP() << "no OpenGL on this machine";
    ExpectGadgetsKeepTheirPlaceOverTheVideoWindow(*Form, Video, [this] { return Frame(); });
}

TEST_F(Vialtro3dVideoEnvironment, SkyStatesChosenInTheRecorderGoIntoTheStateAndTheMainWindowGetsItsSkyBack)
{
    if (!OpenRendering())
        GTEST_SKIP() << "no OpenGL on this machine";
    TGrx3d& view = *Form->View();
    const int32_t before = view.Sky->Settings.StateIndex;
    const int32_t states = int32_t(view.Sky->Settings.States.size());
    ASSERT_GT(states, 5);
    TT3dVideoFormRecorder& r = Recorder();
    EXPECT_TRUE(r.miSkySettings->isEnabled());
    EXPECT_TRUE(r.Environment->tbSkyState->isEnabled());
    ASSERT_EQ(r.Environment->pmSkyState->actions().size(), states);
    EXPECT_EQ(r.Environment->tbSkyState->text().toStdString(), view.Sky->Settings.States[size_t(before)]->Name);

    // A state from the menu, then the next one from the button: the view
    // applies it and the current state follows.
    const int32_t chosen = before == 3 ? 4 : 3;
    r.Environment->pmSkyState->actions()[chosen]->trigger();
    EXPECT_EQ(view.Sky->Settings.StateIndex, chosen);
    EXPECT_EQ(r.VideoCurrent->Sky.StateIndex, chosen);
    EXPECT_EQ(r.Environment->tbSkyState->text().toStdString(), view.Sky->Settings.States[size_t(chosen)]->Name);
    r.Environment->tbSkyState->trigger();
    EXPECT_EQ(view.Sky->Settings.StateIndex, (chosen + 1) % states);
    EXPECT_EQ(r.VideoCurrent->Sky.StateIndex, (chosen + 1) % states);

    // Stored, changed, loaded: the stored sky is back in the view.
    const int32_t stored = r.ObjectStates()->Count();
    r.RunStatesForm = [](TT3dVideoStatesForm&) { return int(QDialog::Accepted); };
    r.ShowStates(vmStore);
    ASSERT_EQ(r.ObjectStates()->Count(), stored + 1);
    r.Environment->pmSkyState->actions()[0]->trigger();
    ASSERT_EQ(view.Sky->Settings.StateIndex, 0);
    r.RunStatesForm = [stored](TT3dVideoStatesForm& F) {
        F.Select(&F.VideoStates->GetState(stored));
        return int(QDialog::Accepted);
    };
    r.ShowStates(vmLoad);
    EXPECT_EQ(view.Sky->Settings.StateIndex, (chosen + 1) % states);

    // Closing the window gives the main window the sky it had.
    Video.reset();
    EXPECT_EQ(view.Sky->Settings.StateIndex, before);
}

TEST_F(Vialtro3dVideoEnvironment, TheEnvironmentDialogOpensOnTheViewsSkyAndOnlyOkChangesIt)
{
    if (!OpenRendering())
        GTEST_SKIP() << "no OpenGL on this machine";
    TGrx3d& view = *Form->View();
    TT3dVideoFormRecorder& r = Recorder();
    const int32_t before = view.Sky->Settings.StateIndex;
    const int32_t wanted = before == 6 ? 7 : 6;
    int32_t shown = -1, opened = 0;
    const auto script = [&](int Result) {
        return [&, Result](QDialog& D) {
            auto& form = dynamic_cast<TT3dSkySettingsForm&>(D);
            ++opened;
            shown = form.cbSkyState->currentIndex();
            form.cbSkyState->setCurrentIndex(wanted);
            form.UpdatePreviewSky();
            return Result;
        };
    };
    r.Environment->RunDialog = script(QDialog::Rejected);
    r.miSkySettings->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(view.Sky->Settings.StateIndex, before);
    // The tool button runs the same command.
    r.Environment->RunDialog = script(QDialog::Accepted);
    r.Environment->tbSkySettings->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(view.Sky->Settings.StateIndex, wanted);
    EXPECT_EQ(r.VideoCurrent->Sky.StateIndex, wanted);
}

TEST_F(Vialtro3dVideoEnvironment, AStoredVisibilityReachesTheViewAndItsDialogNeedsTheSightDistances)
{
    if (!OpenRendering())
        GTEST_SKIP() << "no OpenGL on this machine";
    TGrx3d& view = *Form->View();
    TT3dVideoFormRecorder& r = Recorder();
    TT3dObjectViewSettings& os = *view.GetT3dObjectViewSettings();
    r.VideoCurrent->Visibility.Graph = !os.Road.Visibility.Graph;
    r.VideoCurrent->Visibility.ColorScaleIndex = 2;
    r.WriteVideoStateGrx();
    EXPECT_EQ(os.Road.Visibility.Graph, r.VideoCurrent->Visibility.Graph);
    EXPECT_EQ(os.Road.Visibility.ColorScaleIndex, 2);
    // Visibility and its dialog need the road's sight distances.
    const bool valid = RoadVisibilityValid(view);
    EXPECT_EQ(r.miVisibilitySettings->isEnabled(), valid);
    EXPECT_EQ(r.Environment->tbVisibilitySettings->isEnabled(), valid);
}

TEST_F(Vialtro3dVideoEnvironment, InSoftwareTheSkyAndVisibilityCommandsAreOffInBothWindows)
{
    Open();
    Form->SetCurrentObject(1);
    ASSERT_TRUE(Form->View()->UseSoftware());
    TT3dVideoFormRecorder& r = Recorder();
    EXPECT_FALSE(r.miSkySettings->isEnabled());
    EXPECT_FALSE(r.miVisibilitySettings->isEnabled());
    EXPECT_FALSE(r.Environment->tbSkyState->isEnabled());
    EXPECT_TRUE(r.Environment->pmSkyState->actions().isEmpty());
    int opened = 0;
    r.Environment->RunDialog = [&](QDialog&) { return ++opened, int(QDialog::Accepted); };
    r.Environment->ShowSkySettings();
    r.Environment->ShowVisibilitySettings();
    EXPECT_EQ(opened, 0);
    Video.reset();
    std::unique_ptr<TT3dSnapshotForm> picture = Form->CreateSnapshotForm();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->Environment->tbSkySettings->isEnabled());
    EXPECT_FALSE(picture->Environment->tbVisibilitySettings->isEnabled());
}

TEST_F(Vialtro3dVideoEnvironment, ThePictureWindowsSkyButtonsChangeTheViewsSkyUntilItCloses)
{
    if (!OpenRendering())
        GTEST_SKIP() << "no OpenGL on this machine";
    TGrx3d& view = *Form->View();
    const int32_t before = view.Sky->Settings.StateIndex;
    std::unique_ptr<TT3dSnapshotForm> picture = Form->CreateSnapshotForm();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->Environment->tbSkySettings->isEnabled());
    picture->Environment->tbSkyState->trigger();
    const int32_t next = (before + 1) % int32_t(view.Sky->Settings.States.size());
    EXPECT_EQ(view.Sky->Settings.StateIndex, next);
    EXPECT_EQ(picture->Environment->tbSkyState->text().toStdString(), view.Sky->Settings.States[size_t(next)]->Name);
    picture.reset();
    EXPECT_EQ(view.Sky->Settings.StateIndex, before);
}

// A pan shows the pan cursor, a rotation the rotate cursor, the moment
// before a rotation leaves the cursor, and no action the normal one; the
// camera button follows the focus camera.
TEST_F(Vialtro3dVideoEnvironment, TheDisplayCursorFollowsTheCameraActionAndTheButtonTheFocusCamera)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    TGrx3d& view = *Form->View();
    TCamera& camera = *view.Cameras[0];
    const auto shape = [&] { return r.DisplayControl->cursor().shape(); };
    camera.SetAction(caPan);
    EXPECT_EQ(shape(), ScreenCursor(3).shape());
    camera.SetAction(caPreRotate);
    EXPECT_EQ(shape(), ScreenCursor(3).shape());
    camera.Action.RotationAxis = 2;
    camera.SetAction(caRotate);
    EXPECT_EQ(shape(), ScreenCursor(10).shape());
    camera.SetAction(caNone);
    EXPECT_EQ(shape(), ScreenCursor(1).shape());
    EXPECT_EQ(CameraActionCursor({caRotate}), 8);
    TCameraAction phi;
    phi.Tag = caRotate;
    phi.RotationAxis = 1;
    EXPECT_EQ(CameraActionCursor(phi), 9);

    // The second camera in the ground mode takes the focus: the button names it.
    r.SetViewMode(vmSplitVertical);
    view.Cameras[1]->Mode = cmRoaming;
    view.Cameras[1]->SetFocus();
    EXPECT_EQ(r.tbCameraMode->text(), r.miCameraMode[cmRoaming]->text());
    view.Cameras[0]->SetFocus();
    EXPECT_EQ(r.tbCameraMode->text(), r.miCameraMode[cmRoadSurvey]->text());
}


// Complete states: the road object and the page's state in one file.
class Vialtro3dCompleteState : public Vialtro3dVideo {
protected:
    void SetUp() override
    {
        Vialtro3dVideo::SetUp();
        SavedHandler = SetMessageBoxHandler([this](const TMessageRequest& R) {
            Messages.push_back(R.Text);
            return ButtonResult(TMsgButton::OK);
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(SavedHandler);
        Vialtro3dVideo::TearDown();
    }
    TMessageBoxHandler SavedHandler;
    std::vector<std::string> Messages;
};

TEST_F(Vialtro3dCompleteState, ASavedStateLoadsAsTheNewCurrentObjectWithTheStatesWalk)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    TGrx3d& view = *Form->View();
    EXPECT_FALSE(r.tlCompleteState->isVisible());
    EXPECT_FALSE(r.tbLoadCompleteState->isEnabled());
    const int32_t objects = view.Scene.Count();
    const std::string name = view.CurrentT3dObject()->Name;
    r.edSpeed->setText("45");
    r.SetViewMode(vmSplitVertical);
    const std::filesystem::path file = Root / "walk.dat";
    ASSERT_TRUE(r.SaveCompleteState(file.string()));
    // The container holds both blocks; the loose state file is the state's
    // bare fields.
    {
        auto container = TKesFile::CreateRead(file);
        EXPECT_TRUE(TRecordStream(*container, CompleteStateObjectBlockName).HasBlock());
        EXPECT_TRUE(TRecordStream(*container, CompleteStateVideoBlockName).HasBlock());
    }
    TMemoryStream bare;
    r.VideoCurrent->SaveToStream(bare);
    EXPECT_EQ(int64_t(std::filesystem::file_size(VideoStatesFolder / "walk (msState).dat")), bare.DataSize());
    EXPECT_GT(std::filesystem::file_size(VideoStatesFolder / "walk (msObject).dat"), 1000u);

    r.edSpeed->setText("120");
    r.SetViewMode(vmSingle);
    ASSERT_TRUE(r.LoadCompleteState(file.string()));
    EXPECT_TRUE(Messages.empty());
    ASSERT_EQ(view.Scene.Count(), objects + 1);
    EXPECT_EQ(view.CurrentT3dObjectIndex(), objects);
    TT3dObject& loaded = *view.CurrentT3dObject();
    EXPECT_EQ(loaded.Id, -1);
    EXPECT_EQ(loaded.Name, name);
    ASSERT_TRUE(loaded.HasRoads());
    EXPECT_EQ(r.RoadFrameCount(), view.Scene.GetT3dObject(1)->FrameCount());
    EXPECT_EQ(r.VideoCurrent->Path.Speed, 45);
    EXPECT_EQ(r.edSpeed->text(), "45");
    EXPECT_EQ(view.GetT3dObjectViewSettings()->ViewMode, vmSplitVertical);
    EXPECT_EQ(view.Cameras[0]->Mode, cmRoadSurvey);
    EXPECT_TRUE(view.Recording);
    // The page's own cameras, registered with its input manager.
    EXPECT_EQ(view.Cameras[0]->InputManager, &r.InputManager);
    // The main window keeps the loaded object when the window closes.
    Video.reset();
    EXPECT_FALSE(view.Recording);
    EXPECT_EQ(view.CurrentT3dObjectIndex(), objects);
}

std::string FileBytes(const std::filesystem::path& File)
{
    std::ifstream in(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Vialtro3dCompleteState, StoringAStateAlsoWritesTheTwoFilesTheRenderGridReadsUnderTheStatesName)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    TGrx3d& view = *Form->View();
    const auto stateFile = [](const std::string& Name) { return VideoStatesFolder / (Name + " (msState).dat"); };
    const auto objectFile = [](const std::string& Name) { return VideoStatesFolder / (Name + " (msObject).dat"); };
    // Cancelled, or the new state deleted in the window: nothing is written.
    r.RunStatesForm = [](TT3dVideoStatesForm&) { return int(QDialog::Rejected); };
    r.ShowStates(vmStore);
    r.RunStatesForm = [](TT3dVideoStatesForm& F) {
        F.DeleteState();
        return int(QDialog::Accepted);
    };
    r.ShowStates(vmStore);
    EXPECT_FALSE(std::filesystem::exists(VideoStatesFolder));

    // Stored under the name the user gives it; a dot in it is no extension.
    const std::string name = "Road.final - Scene";
    r.RunStatesForm = [name](TT3dVideoStatesForm& F) {
        F.VideoState->Name = name;
        return int(QDialog::Accepted);
    };
    r.ShowStates(vmStore);
    EXPECT_TRUE(Messages.empty());
    ASSERT_TRUE(std::filesystem::is_regular_file(stateFile(name)));
    ASSERT_TRUE(std::filesystem::is_regular_file(objectFile(name)));
    // The state file is the stored state's bare fields, the object file the
    // filmed object in its compact form.
    TMemoryStream bytes;
    const std::string stored = FileBytes(stateFile(name));
    bytes.Write(stored.data(), int32_t(stored.size()));
    bytes.SetPosition(0);
    std::unique_ptr<TT3dVideoState> back = r.ObjectStates()->NewState();
    back->LoadFromStream(bytes);
    EXPECT_EQ(back->Name, name);
    EXPECT_EQ(back->Properties.Width, 160);
    EXPECT_EQ(back->Properties.FrameCount, r.VideoCurrent->Properties.FrameCount);
    EXPECT_EQ(back->Path.Finish, 10);
    TT3dObject& object = *view.CurrentT3dObject();
    TMemoryStream compact;
    object.UsingMemoryStream = true;
    object.SaveToStream(compact);
    object.UsingMemoryStream = false;
    EXPECT_EQ(FileBytes(objectFile(name)),
              std::string(reinterpret_cast<const char*>(compact.Memory()), size_t(compact.DataSize())));

    // Loading and managing states write nothing.
    r.RunStatesForm = [](TT3dVideoStatesForm&) { return int(QDialog::Accepted); };
    r.ShowStates(vmLoad);
    r.ShowStates(vmNone);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(VideoStatesFolder), {}), 2);

    // A name with a folder in it is reported and writes nothing outside the
    // folder; the state itself is stored all the same.
    const int32_t count = r.ObjectStates()->Count();
    r.RunStatesForm = [](TT3dVideoStatesForm& F) {
        F.VideoState->Name = "../Escaped";
        return int(QDialog::Accepted);
    };
    r.ShowStates(vmStore);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("Escaped (msState).dat"), std::string::npos) << Messages[0];
    EXPECT_EQ(r.ObjectStates()->Count(), count + 1);
    EXPECT_FALSE(std::filesystem::exists(Root / "Escaped (msState).dat"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(VideoStatesFolder), {}), 2);
}

TEST_F(Vialtro3dCompleteState, AFileThatIsNoCompleteStateIsReportedAndChangesNothing)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    TGrx3d& view = *Form->View();
    std::filesystem::create_directories(Root);
    const std::filesystem::path good = Root / "good.dat";
    ASSERT_TRUE(r.SaveCompleteState(good.string()));
    // Bad files: bytes that are no container, a state list file, a state
    // without an object, an object whose terrain the project lacks, a state
    // record out of range.
    const std::filesystem::path noise = Root / "noise.dat";
    std::ofstream(noise, std::ios::binary) << std::string(300, '\x5a');
    const std::filesystem::path avs = Root / "states.avs";
    SaveVideoStatesFile(avs, *r.ObjectStates());
    const std::filesystem::path stateOnly = Root / "state_only.dat";
    {
        auto f = TKesFile::Rewrite(stateOnly);
        TRecordStream st = TRecordStream::CreateNew(*f, CompleteStateVideoBlockName);
        r.VideoCurrent->SaveToStream(st);
        st.Close();
        f->Close();
    }
    const std::filesystem::path lost = Root / "lost_terrain.dat";
    {
        std::unique_ptr<TT3dObject> o = view.Scene.NewT3dObject();
        o->TerrainId = 9999;
        SaveCompleteStateFiles(lost, VideoStatesFolder, *o, *r.VideoCurrent);
    }
    const std::filesystem::path range = Root / "range.dat";
    {
        const int32_t rate = r.VideoCurrent->Properties.Rate;
        r.VideoCurrent->Properties.Rate = 0;
        ASSERT_TRUE(r.SaveCompleteState(range.string()));
        r.VideoCurrent->Properties.Rate = rate;
    }
    const int32_t objects = view.Scene.Count(), current = view.CurrentT3dObjectIndex();
    TCamera* camera = view.Cameras[0];
    r.edSpeed->setText("77");
    for (const std::filesystem::path& bad : {noise, avs, stateOnly, lost, range, Root / "missing.dat"}) {
        SCOPED_TRACE(bad.filename().string());
        Messages.clear();
        EXPECT_FALSE(r.LoadCompleteState(bad.string()));
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find(bad.string()), std::string::npos) << Messages[0];
        EXPECT_EQ(view.Scene.Count(), objects);
        EXPECT_EQ(view.CurrentT3dObjectIndex(), current);
        EXPECT_EQ(view.Cameras[0], camera);
        EXPECT_TRUE(view.Recording);
        ASSERT_NE(r.VideoCurrent, nullptr);
        EXPECT_EQ(r.VideoCurrent->Path.Speed, 77);
        EXPECT_TRUE(r.miRecord->isEnabled());
    }
    // The good file still loads after them.
    EXPECT_TRUE(r.LoadCompleteState(good.string()));
}

// The recorder takes a software frame straight from the recording
// context: the same pixels, gamma and opaque alpha as the view's own
// recording surface gives.
TEST_F(Vialtro3dVideo, ARecordedSoftwareFrameIsTheViewsRecordingSurfacePixelForPixel)
{
    TT3dVideoFormRecorder& r = OpenOnTheRoad();
    TGrx3d& view = *Form->View();
    TGrx3dFrameRenderer renderer(view);
    renderer.PrepareContext(160, 90, 0);
    ASSERT_TRUE(renderer.Software());
    polyra::vcTSurface frame(160, 90, 32, true);
    renderer.RenderFrame(FrameChainage(*r.VideoCurrent, 4), frame);
    // The view's surface with the cameras where the frame left them and
    // the same overlays.
    view.OverlayVersion = view.OverlayLogo = view.Chainage = true;
    view.ChainageValue = FrameChainage(*r.VideoCurrent, 4);
    std::unique_ptr<polyra::vcTSurface> expected = view.GetRecordingSurface();
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(expected->Width, 160);
    int differing = 0;
    bool nonBlack = false;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x) {
            const uint32_t a = *reinterpret_cast<const uint32_t*>(frame.GetPixelOffset(x, y));
            const uint32_t b = *reinterpret_cast<const uint32_t*>(expected->GetPixelOffset(x, y));
            differing += a != b;
            nonBlack = nonBlack || (a & 0xFFFFFF) != 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(nonBlack);
    // A picture of another size is refused, not written past.
    polyra::vcTSurface small(80, 45, 32, true);
    EXPECT_THROW(renderer.RenderFrame(0, small), EVideoFailedToCreateStream);
}

// An OpenGL frame is read straight into the picture and turned over there:
// the same pixels, top row first, as the view's own recording surface.
// The preview of the recorder and of the picture window with OpenGL: the
// frame is rendered in the recording context, which leaves no context
// current, and has to reach the display's own texture all the same. Left
// in no context, the display showed an empty texture (black, or white in
// the picture window).
TEST_F(Vialtro3dVideoEnvironment, TheOpenGLPreviewsShowTheRenderedFrameAndNotAnEmptyTexture)
{
    if (!OpenRendering())
        GTEST_SKIP() << "no OpenGL on this machine";
    TGrx3d& view = *Form->View();
    TT3dVideoFormRecorder& r = Recorder();
    r.VideoCurrent->Properties.Width = 160;
    r.VideoCurrent->Properties.Height = 90;
    r.VideoCurrent->MotionBlur.Density = 0;
    r.VideoCurrent->GetDerivedState();
    r.StateToControls();
    r.UpdateControls();
    r.UpdateDisplay();
    ASSERT_EQ(r.DisplayControl->Mode, TDisplayMode::dmOpenGL);
    TGrx3dFrameRenderer renderer(view);
    renderer.PrepareContext(160, 90, 0);
    if (renderer.Software())
        GTEST_SKIP() << "no off-screen OpenGL";
    // What the display's texture holds, read in the display's own context.
    const auto shownBy = [](TDisplayControl& Display) {
        auto shown = std::make_unique<polyra::vcTSurface>(Display.ImageSize().X, Display.ImageSize().Y, 32, true);
        polyra::vcPushState(polyra::vcsmContext);
        polyra::vcSetContext(Display.Context.get());
        Display.DisplayTexture->CopyToSurface(*shown);
        polyra::vcPopState();
        return shown;
    };
    const auto differing = [](const polyra::vcTSurface& A, const polyra::vcTSurface& B) {
        int n = 0;
        for (int y = 0; y < A.Height; ++y)
            for (int x = 0; x < A.Width; ++x)
                n += (*reinterpret_cast<const uint32_t*>(A.GetPixelOffset(x, y)) & 0xFFFFFFu) !=
                     (*reinterpret_cast<const uint32_t*>(B.GetPixelOffset(x, y)) & 0xFFFFFFu);
        return n;
    };

    Video->resize(940, 700);
    Video->show();
    r.InvalidateWorld();
    r.DisplayControl->repaint();
    QApplication::processEvents();
    ASSERT_EQ(r.DisplayControl->ImageSize().X, 160);
    polyra::vcTSurface expected(160, 90, 32, true);
    renderer.RenderFrame(FrameChainage(*r.VideoCurrent, r.Position()), expected);
    // The sky over the ground: a frame of one colour would prove nothing.
    ASSERT_NE(*reinterpret_cast<const uint32_t*>(expected.GetPixelOffset(80, 0)),
              *reinterpret_cast<const uint32_t*>(expected.GetPixelOffset(80, 89)));
    EXPECT_EQ(differing(*shownBy(*r.DisplayControl), expected), 0) << "recorder";
    // The OpenGL frame comes bottom row first: the display shows its last
    // row at the top, the sky over the ground and not under it.
    r.DisplayControl->Disabled = false;
    const QImage grabbed = r.DisplayControl->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const polyra::vcTVector2i at = r.DisplayControl->DisplayPos();
    ASSERT_EQ(r.DisplayControl->DisplaySize().Y, 90);
    const auto distance = [](QRgb A, uint32_t B) {
        return std::abs(qRed(A) - int((B >> 16) & 0xFF)) + std::abs(qGreen(A) - int((B >> 8) & 0xFF)) +
               std::abs(qBlue(A) - int(B & 0xFF));
    };
    // The view's own recording surface, top row first, says which way is up.
    std::unique_ptr<polyra::vcTSurface> upright = view.GetRecordingSurface();
    ASSERT_NE(upright, nullptr);
    ASSERT_EQ(upright->Height, 90);
    const QRgb top = grabbed.pixel(at.X + 80, at.Y + 1);
    EXPECT_LT(distance(top, *reinterpret_cast<const uint32_t*>(upright->GetPixelOffset(80, 1))),
              distance(top, *reinterpret_cast<const uint32_t*>(upright->GetPixelOffset(80, 88))));
    Video.reset();

    std::unique_ptr<TT3dSnapshotForm> snapshot = Form->CreateSnapshotForm();
    ASSERT_EQ(snapshot->DisplayControl->Mode, TDisplayMode::dmOpenGL);
    snapshot->resize(940, 700);
    snapshot->show();
    QApplication::processEvents();
    snapshot->DisplayControl->repaint();
    QApplication::processEvents();
    const polyra::vcTVector2i size = snapshot->DisplayControl->ImageSize();
    ASSERT_GT(size.X, 0);
    std::unique_ptr<polyra::vcTSurface> picture = snapshot->Picture();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width, size.X);
    // The picture for the file has its top row first; the display's texture
    // holds OpenGL's rows, bottom row first.
    picture->FlipVertical();
    EXPECT_EQ(differing(*shownBy(*snapshot->DisplayControl), *picture), 0) << "picture window";
}

TEST_F(Vialtro3dVideoEnvironment, ARecordedOpenGLFrameIsTheViewsRecordingSurfaceBottomRowFirst)
{
    if (!OpenRendering())
        GTEST_SKIP() << "no OpenGL on this machine";
    TGrx3d& view = *Form->View();
    Form->SetCurrentObject(0);
    TGrx3dFrameRenderer renderer(view);
    renderer.PrepareContext(160, 90, 0);
    if (renderer.Software())
        GTEST_SKIP() << "no off-screen OpenGL";
    polyra::vcTSurface frame(160, 90, 32, true);
    renderer.RenderStill(frame);
    view.OverlayVersion = view.OverlayLogo = true;
    view.Chainage = false;
    std::unique_ptr<polyra::vcTSurface> expected = view.GetRecordingSurface();
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(expected->Width, 160);
    // The view's surface has its top row first, the OpenGL frame its bottom
    // row, as the display and the recorders take it.
    expected->FlipVertical();
    int differing = 0, rowsDiffering = 0;
    for (int y = 0; y < 90; ++y) {
        const int before = differing;
        for (int x = 0; x < 160; ++x)
            differing += *reinterpret_cast<const uint32_t*>(frame.GetPixelOffset(x, y)) !=
                         *reinterpret_cast<const uint32_t*>(expected->GetPixelOffset(x, y));
        rowsDiffering += differing != before;
    }
    EXPECT_EQ(differing, 0) << rowsDiffering << " rows differ";
    // The sky over the ground: the top and bottom rows differ, so a picture
    // left upside down would not pass.
    EXPECT_NE(*reinterpret_cast<const uint32_t*>(frame.GetPixelOffset(80, 0)),
              *reinterpret_cast<const uint32_t*>(frame.GetPixelOffset(80, 89)));
}

// "Start Grid Services (*)" shows the program's grid services window with
// the window's project, view and a lock; the window serves (draws nothing
// and leaves the view alone) while it is open and has its current object
// and cameras' input back after.
TEST_F(Vialtro3dWindow, StartGridServicesServesWhileItsWindowIsOpenAndGivesTheViewBack)
{
    Open();
    TGridServicesShow saved = GridServicesShowHook();
    const bool savedInternal = InternalFeaturesEnabled;
    InternalFeaturesEnabled = true;
    bool shown = false, serving = false, locked = false;
    TGrx3d* given = nullptr;
    GridServicesShowHook() = [&](TVialtro3dForm& owner, TProject* project, TGrx3d& view, std::recursive_mutex& lock) {
        shown = true;
        serving = owner.Serving();
        given = &view;
        locked = lock.try_lock();
        if (locked)
            lock.unlock();
        EXPECT_EQ(project, owner.Project);
        // A paint while serving leaves the view alone.
        owner.PolyraControlPaint();
        // So does the controls' update that a scene change on a grid
        // server's thread brings (the workers change the view meanwhile).
        view.Changed = false;
        owner.UpdateControls();
        EXPECT_FALSE(view.Changed) << "the window changed the view while the grid served";
    };
    Form->UpdateControls();
    QAction* item = FormMenuAction(*Form, "mi_StartGridServices");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    const int32_t current = Form->View()->CurrentT3dObjectIndex();
    item->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(serving);
    EXPECT_TRUE(locked);
    EXPECT_EQ(given, Form->View());
    EXPECT_FALSE(Form->Serving());
    EXPECT_EQ(Form->View()->CurrentT3dObjectIndex(), current);
    EXPECT_EQ(Form->View()->Cameras[0]->InputManager, &Form->InputManager);
    // Without the program's window the entry is hidden.
    GridServicesShowHook() = nullptr;
    Form->UpdateControls();
    EXPECT_FALSE(item->isVisible());
    GridServicesShowHook() = saved;
    InternalFeaturesEnabled = savedInternal;
}

// The recording reads each OpenGL picture back through two pixel buffers in
// turn, one render late: the pictures that come are those drawn at once, in
// order, and the last one is taken after the walk.
TEST_F(Vialtro3dVideoEnvironment, TheQueuedOpenGLReadBackHandsOutTheSamePicturesOneRenderLate)
{
    if (!OpenRendering())
        GTEST_SKIP() << "no OpenGL on this machine";
    TGrx3d& view = *Form->View();
    TGrx3dRecordingCameras cameras;
    ASSERT_TRUE(cameras.Begin(view, [] {}));
    view.Cameras[0]->Mode = cmRoadSurvey;
    TGrx3dFrameRenderer renderer(view);
    renderer.PrepareContext(160, 90, 0);
    if (renderer.Software())
        GTEST_SKIP() << "no off-screen OpenGL";
    const double chainages[3] = {0, 40, 80};
    const auto pixels = [](const polyra::vcTSurface& S) {
        std::vector<uint32_t> p;
        for (int32_t y = 0; y < S.Height; ++y)
            for (int32_t x = 0; x < S.Width; ++x)
                p.push_back(*reinterpret_cast<const uint32_t*>(S.GetPixelOffset(x, y)));
        return p;
    };
    std::vector<std::vector<uint32_t>> expected;
    polyra::vcTSurface frame(160, 90, 32, true);
    for (double c : chainages) {
        renderer.RenderFrame(c, frame);
        expected.push_back(pixels(frame));
    }
    ASSERT_NE(expected[0], expected[2]);  // the walk moves
    EXPECT_FALSE(renderer.TakeQueuedFrame(frame));
    EXPECT_FALSE(renderer.RenderQueuedFrame(chainages[0], frame));
    ASSERT_TRUE(renderer.RenderQueuedFrame(chainages[1], frame));
    EXPECT_EQ(pixels(frame), expected[0]);
    ASSERT_TRUE(renderer.RenderQueuedFrame(chainages[2], frame));
    EXPECT_EQ(pixels(frame), expected[1]);
    ASSERT_TRUE(renderer.TakeQueuedFrame(frame));
    EXPECT_EQ(pixels(frame), expected[2]);
    EXPECT_FALSE(renderer.TakeQueuedFrame(frame));
    // A new context size drops the buffers with their context and starts
    // again.
    renderer.PrepareContext(96, 54, 0);
    polyra::vcTSurface small(96, 54, 32, true);
    EXPECT_FALSE(renderer.RenderQueuedFrame(chainages[0], small));
    EXPECT_TRUE(renderer.TakeQueuedFrame(small));
    EXPECT_EQ(polyra::vcGL.glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
}  // namespace vialtro
