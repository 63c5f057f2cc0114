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
#include "view3d/sky/sky_state.h"
#include "view3d/sky/t3d_sky.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/workspace/workspace3d.h"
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
#include <numbers>
#include <QTabWidget>
#include <cstdio>
#include "view3d/video/ui/video_form_recorder.h"
#include "view3d/video/video_state.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <tuple>
#include <unistd.h>
#include "core/global_texts.h"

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

// ---- the video window and the model exports of the 3D window ----

QAction* FormMenuAction(TVialtro3dForm& Form, const char* Name) { return Form.FormMenu->findChild<QAction*>(Name); }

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
    TPath SavedExport;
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

TEST_F(Vialtro3dVideo, TheRoadObjectExportsToDxfAndObjThatOutsideReadersAccept)
{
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
    // The OBJ and its MTL come first; the bitmaps of the scene's shared
    // textures follow only where the 3D resources are loaded (not here), and
    // their absence is reported naming what was written.
    std::string shown;
    TMessageBoxHandler before = SetMessageBoxHandler([&shown](const TMessageRequest& R) {
        shown = R.Text;
        return 0;
    });
    if (!Form->ExportOBJ(obj))
        EXPECT_NE(shown.find("sample.obj"), std::string::npos) << shown;
    SetMessageBoxHandler(before);
    const std::string info = Command("assimp info '" + obj + "'");
    EXPECT_NE(info.find("Meshes:"), std::string::npos) << info;
    EXPECT_EQ(info.find("Failed"), std::string::npos) << info;
    // A file that cannot be made is reported and leaves nothing behind.
    const TMessageBoxHandler saved = SetMessageBoxHandler([](const TMessageRequest&) { return 0; });
    EXPECT_FALSE(Form->ExportOBJ((Root / "missing" / "x.obj").string()));
    SetMessageBoxHandler(saved);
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
        for (QWidget* w : {static_cast<QWidget*>(&r), static_cast<QWidget*>(Form->FormMenu)}) {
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
    EXPECT_FALSE(shown.empty());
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
