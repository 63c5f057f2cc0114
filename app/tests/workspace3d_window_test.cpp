// "View > 3D" in the main window on the sample: the entry shows once the
// 3D window is registered and opens the 3D window on the project's 3D
// view, which then follows the scene's objects.
#include "app/tests/sample_window_fixture.h"
#include "app/tests/command_checks.h"
#include "core/command_guard.h"
#include "app/script_application.h"
#include "app/tests/script_run_support.h"
#include "app/tests/vertex_table_edit.h"
#include "app/tests/ground_points_import.h"
#include "app/tests/ergo_admin_choice.h"
#include "app/tests/road_rooms.h"
#include "app/ergo_admin_form.h"
#include "profile/model/lse.h"
#include "profile/ui/lse_form.h"
#include "sections/batch/batch_commands.h"
#include "app/tests/section_batch.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/edit_line_form.h"
#include "core/digest.h"
#include "core/memory_stream.h"
#include "document/undo.h"
#include "document/manager.h"
#include "document/road_set.h"

#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "engine/qt/polyra_control.h"
#include "sections/project/sec_project_model.h"
#include "road/road_services.h"
#include "updates/road_update_hub.h"
#include "view3d/export/tests/obj_read_back.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/grx3d_editor.h"
#include "view3d/gadgets/gui3_object.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/scene/project/project_road_model.h"
#include "road/dia_place.h"
#include "sections/diatomh.h"
#include "view3d/workspace/t3d_view_form.h"
#include "view3d/workspace/vialtro3d_form.h"
#include "view3d/workspace/workspace3d.h"
#include "graphics/grx.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "core/folders.h"
#include "platform/gdal_library.h"
#include "view3d/resources/common_resources.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "core/text_helpers.h"
#include "document/translation_file.h"
#include "core/language.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "ui/docking/dockable_form_host.h"
#include "engine/surface.h"
#include "view3d/video/frame_video.h"
#include "view3d/video/ui/video_form.h"
#include "view3d/video/ui/video_form_producer.h"
#include "view3d/video/ui/video_form_recorder.h"
#include "ui/quicksettings/quick_settings_form.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>

#include <array>
#include <cmath>
#include <map>
#include <fstream>
#include <functional>
#include <vector>

namespace vialtro::testing {
namespace {

// Both columns of the floating quick settings show whole, within the screen.
void ExpectBothColumnsWholeOnScreen(const TQuickSettingsForm& Panel, const TDockableFormHost& Host)
{
    for (TQuickSettingsTreeView* tree : {Panel.TreeViewL, Panel.TreeViewR})
        EXPECT_GE(tree->viewport()->width(), tree->ContentWidth()) << tree->objectName().toStdString();
    if (const QScreen* screen = Host.screen()) {
        EXPECT_TRUE(screen->availableGeometry().contains(Host.frameGeometry()));
    }
}

// The build's texture packs as the resources of the 3D exports' materials,
// freed with the test.
struct TTexturePacks {
    TPath Saved = CommonResourcesFolder;
    TTexturePacks() { CommonResourcesFolder = std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common"; }
    ~TTexturePacks()
    {
        FreeLoadedResources();
        CommonResourcesFolder = Saved;
    }
};

struct Workspace3dWindow : SampleWindow {
    Workspace3dWindow()
    {
        RegisterProjectScene3d();
        RegisterWorkspace3d();
    }
    // Every main window closed and the sample's copy gone, for the sample
    // to be opened afresh.
    void CloseEveryMainWindow()
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        Form = nullptr;
        Plan = nullptr;
        Messages.clear();
        std::filesystem::remove(Root / "Sample.qzw");
    }
    // The sample with its 3D window current.
    TVialtro3dForm* OpenThreeDWindow()
    {
        OpenSample();
        Form->Action("mi_Show3d")->trigger();
        QApplication::processEvents();
        return dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
    }
};

// The 3D window's tool bar and its menus connected their entries outside
// the history guard: what they changed went unchecked, or was told as the
// next command's. Each entry is a command of its own name; Update > Full
// that builds the object as it was marks nothing.
TEST_F(Workspace3dWindow, TheHistoryGuardSeesThe3dWindowsEntriesAndAFullUpdateOfNothingMarksNothing)
{
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    for (const char* entry : {"mi_Editor", "mi_UpdateT3dComplete"}) {
        SCOPED_TRACE(entry);
        TCommandsSeen seen;
        Answers = {mrOk};
        QAction* a = window->findChild<QAction*>(entry);
        ASSERT_NE(a, nullptr);
        a->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(seen.Names.empty());
        EXPECT_EQ(seen.Names.front(), TCommandsSeen::Of(*a));
        // The sample's road object follows its roads: built again, it is
        // as it was, and the project stays unmarked (the update marked it).
        EXPECT_FALSE(Form->ProjectModified());
    }
}

TEST_F(Workspace3dWindow, TheViewMenuOpensTheThreeDimensionalWindowOnTheSample)
{
    OpenSample();
    QAction* show = Form->Action("mi_Show3d");
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isVisible());
    show->trigger();
    QApplication::processEvents();
    auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->View(), nullptr);
    // On the sample's road built on its terrain (the bare terrain, object
    // 0, it showed before), which its scene names for a new 3D window.
    EXPECT_EQ(window->View()->CurrentT3dObjectIndex(), 1);
    ASSERT_NE(window->View()->CurrentT3dObject(), nullptr);
    EXPECT_TRUE(window->View()->CurrentT3dObject()->HasRoads());
    EXPECT_EQ(Form->Project->FindOrCreateGrx3d(), window->View());
    // The plan and back again keep the same window and view.
    Form->Action("mi_ShowOriz")->trigger();
    show->trigger();
    EXPECT_EQ(Form->CurrentWorkspace(), window);

    // A scene object going is told to the view and the window's input.
    auto& scene = dynamic_cast<TProjectVialtro3d&>(*Form->Project->Vialtro3d);
    ASSERT_EQ(scene.Count(), 2);
    TT3dObject* second = scene.GetT3dObject(1);
    scene.RemoveT3dObject(scene.GetT3dObject(0));
    EXPECT_EQ(window->View()->CurrentT3dObject(), second);
    EXPECT_EQ(window->View()->Cameras[0]->InputManager, &window->InputManager);
}

// "Αρχείο > Ενημέρωση > Πλήρης" of the 3D window rebuilds the road object:
// the docked 3D view fell back on the terrain-only object, losing its
// camera and gadgets, while the 3D window kept them.
// File > Import > DEM Terrain from File on the sample, the old terrain
// deleted (Yes): the 3D window drew the sample's road object with its copy
// of the deleted TIN, and Export to OBJ wrote that terrain (40,629 faces)
// without a word. The object's terrain is gone: the window says so once,
// does not draw it, and the OBJ (read by assimp) holds the road alone, with
// a word in the messages.
TEST_F(Workspace3dWindow, ATerrainReplacedByADemLeavesNoTerrainInTheViewNorInTheObjAndTheWindowSaysSo)
{
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    TT3dObject* road = window->View()->CurrentT3dObject();
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(road->HasRoads());
    const std::string name = road->Name;
    // The materials' bitmaps come from the build's texture packs; the DEM
    // is read through GDAL, as the program loads it.
    TTexturePacks packs;
    ASSERT_TRUE(platform::StartProgramGdal([](const std::string&) {}));
    const auto exported = [&](const char* File) {
        const std::filesystem::path obj = Root / File;
        EXPECT_TRUE(window->ExportOBJ(obj.string())) << (Messages.empty() ? "" : Messages.back().Text);
        return exporttest::ReadObjWithAssimp(obj, Root);
    };
    const auto faces = [](const exporttest::TObjReadBack& r, const std::string& Mesh) {
        const auto at = r.Meshes.find(Mesh);
        return at == r.Meshes.end() ? 0 : at->second.Faces;
    };
    const exporttest::TObjReadBack before = exported("before.obj");
    ASSERT_TRUE(before.Ran) << before.Output;
    const int terrainFaces = faces(before, "terrain");
    ASSERT_GT(terrainFaces, 1000) << before.Output;
    int roadFaces = 0;
    for (const auto& [mesh, m] : before.Meshes)
        roadFaces += mesh == "terrain" ? 0 : m.Faces;
    ASSERT_GT(roadFaces, 0);

    Form->Action("mi_ShowOriz")->trigger();
    QApplication::processEvents();
    const std::filesystem::path grid = Root / "grid.asc";
    std::ofstream(grid) << "ncols 3\nnrows 2\nxllcorner 1000\nyllcorner 2000\ncellsize 5\nNODATA_value -9999\n"
                           "1 2 3\n4 5 -9999\n";
    Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return grid.string(); };
    Answers = {mrYes, mrYes};
    Plan->Command("mi_ImportDEMFromDEM")->trigger();
    Plan->ChooseFile = nullptr;
    auto* terrains = dynamic_cast<TTerrainSet*>(Form->Project->TerrainSet.get());
    ASSERT_NE(terrains, nullptr);
    ASSERT_EQ(terrains->CurrentTerrain->TerrainMode, 1) << (Messages.empty() ? "" : Messages.back().Text);

    Form->Action("mi_Show3d")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Form->CurrentWorkspace(), window);
    ASSERT_EQ(window->View()->CurrentT3dObject(), road);
    EXPECT_TRUE(window->View()->Scene.TerrainGone(*road));
    const auto told = [&](const std::string& Text) {
        int n = 0;
        if (QTreeWidget* list = window->OutputControl)
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const std::string line = list->topLevelItem(i)->text(0).toStdString();
                n += line.find(Text) != std::string::npos && line.find(name) != std::string::npos;
            }
        return n;
    };
    // The interface of the tests is the Greek one.
    const std::string gone = "δεν υπάρχει πια στο έργο";
    EXPECT_EQ(told(gone), 1);
    window->RefreshView();
    EXPECT_EQ(told(gone), 1) << "said once";
    const exporttest::TObjReadBack after = exported("after.obj");
    ASSERT_TRUE(after.Ran) << after.Output;
    EXPECT_EQ(faces(after, "terrain"), 0) << after.Output;
    int roadAfter = 0;
    for (const auto& [mesh, m] : after.Meshes)
        roadAfter += mesh == "terrain" ? 0 : m.Faces;
    EXPECT_EQ(roadAfter, roadFaces);
    EXPECT_EQ(told("after.obj"), 1);
}

// Export to OBJ of a new project's terrain far from the grid's origin wrote
// the ground in another frame than the header's origin: the terrain's 3D
// vertices, made while the 3D dock showed the terrain, stayed in the frame
// of the object's box before the survey grew past it (here 200 m off; from
// an empty terrain, in absolute coordinates). The ground the file holds, put
// back at the origin the file states, is the terrain's own: the sample's
// road object (its ground its own copy), the new project's terrain object,
// and the same saved and opened again.
TEST_F(Workspace3dWindow, TheFullUpdateKeepsTheDockedViewOnTheRebuiltRoadObjectWithItsCameraAndGadgets)
{
    // The sample's section sets, which the road objects are built from.
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    TT3dViewForm* dock = Form->T3dViewForm;
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(dock->Grx3d, nullptr);
    TGrx3d& docked = *dock->Grx3d;
    // A drawn frame makes the dock's gadgets.
    dock->resize(400, 300);
    dock->show();
    dock->PolyraControl->grab();
    const TT3dObject* road = docked.CurrentT3dObject();
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(road->HasRoads());
    const std::string name = road->Name;
    auto& scene = dynamic_cast<TProjectVialtro3d&>(*Form->Project->Vialtro3d);
    window->SetCurrentObject(scene.GetT3dObjectIndex(road));
    ASSERT_EQ(window->View()->CurrentT3dObject(), road);
    ASSERT_NE(docked.Cameras[0], nullptr);
    docked.Cameras[0]->AsFree.Position.X += 120;
    const TCameraMode mode = docked.Cameras[0]->Mode;
    const polyra::vcTVector3 camera = docked.Cameras[0]->AsFree.Position;
    ASSERT_NE(docked.Editor, nullptr);
    ASSERT_NE(docked.Editor->Gui3ObjectManager, nullptr);
    docked.Editor->Gui3ObjectManager->Position.X += 75;
    const auto gadget = docked.Editor->Gui3ObjectManager->Position;

    QAction* update = window->findChild<QAction*>("mi_UpdateT3dComplete");
    ASSERT_NE(update, nullptr);
    update->trigger();
    QApplication::processEvents();
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().Text, TranslateText("Η ενημέρωση του 3D έγινε με επιτυχία."));

    const TT3dObject* shown = docked.CurrentT3dObject();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->HasRoads());
    EXPECT_EQ(shown->Name, name);
    EXPECT_EQ(dock->T3dObjectId, shown->Id);
    EXPECT_EQ(dock->tbCurrentT3dObject->text().toStdString(), name);
    EXPECT_EQ(window->View()->CurrentT3dObject(), shown);
    ASSERT_NE(docked.Cameras[0], nullptr);
    EXPECT_EQ(docked.Cameras[0]->Mode, mode);
    EXPECT_EQ(docked.Cameras[0]->AsFree.Position.X, camera.X);
    EXPECT_EQ(docked.Cameras[0]->AsFree.Position.Y, camera.Y);
    EXPECT_EQ(docked.Cameras[0]->AsFree.Position.Z, camera.Z);
    ASSERT_NE(docked.Editor->Gui3ObjectManager, nullptr);
    EXPECT_EQ(docked.Editor->Gui3ObjectManager->Position.X, gadget.X);
    // The dock's cameras take the dock's input, the window's the window's.
    EXPECT_EQ(docked.Cameras[0]->InputManager, dock->InputManager.get());
    EXPECT_EQ(window->View()->Cameras[0]->InputManager, &window->InputManager);
}

// Closing the main window (or the program quitting) while the 3D window's
// render grid window runs its loop freed the 3D window, and with it the
// grid window, under that loop. The grid window is closed first and the main
// window follows once the 3D window's command has ended.
// 3D > Video: Record to a folder, and the producer's Export to a folder,
// wrote their frames and header over an earlier recording's in the folder
// chosen without a word. The frames and header there are asked about (a
// file of the user's beside them is not theirs); No leaves every byte, and a
// folder without frames is written with no question.
TEST_F(Workspace3dWindow, AFolderChosenForFramesAsksBeforeAnEarlierRecordingsFramesAreReplaced)
{
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    namespace fs = std::filesystem;
    const fs::path folder = Root / "frames", empty = Root / "no frames";
    fs::create_directories(folder);
    fs::create_directories(empty);
    const std::map<std::string, std::string> before = {
        {"Frame000.bmp", "frame 0"}, {"Frame001.bmp", "frame 1"}, {"Header.txt", "160\r\n90\r\n"}, {"notes.txt", "mine"}};
    for (const auto& [name, bytes] : before)
        std::ofstream(folder / name, std::ios::binary) << bytes;
    // A frames file for the producer's source: its folder export is offered
    // only with a source open.
    const fs::path source = Root / "walk.avf";
    {
        vcTVideoRecorderFrames r(source.string(), 32, 18, 25);
        r.FrameFormat = 3;
        r.RecordingBegin();
        polyra::vcTSurface s(32, 18, 32, true);
        for (int32_t f = 0; f < 2; ++f)
            r.AppendFrame(s);
        r.RecordingEnd();
    }
    const auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct TRow {
        const char* Name;
        int32_t Page;
    };
    for (const TRow row : {TRow{"the producer's Export to folder", TT3dVideoForm::fmProducer},
                           TRow{"the recorder's Record to folder", TT3dVideoForm::fmRecorder}}) {
        SCOPED_TRACE(row.Name);
        // A folder without frames is written with no question: the producer
        // converts its two frames there (a recording would render the whole
        // state's frames).
        const std::vector<fs::path> folders =
            row.Page == TT3dVideoForm::fmProducer ? std::vector<fs::path>{folder, empty} : std::vector<fs::path>{folder};
        for (const fs::path& chosen : folders) {
            Messages.clear();
            Answers = {mrNo};
            const bool shown = WhileModal<TT3dVideoForm>(
                [&] { window->findChild<QAction*>("mi_VideoRecorder")->trigger(); },
                [&](TT3dVideoForm& video) {
                    TT3dVideoFormClient* page = video.Page(row.Page);
                    page->ChooseSaveFolder = [&](std::string& f) {
                        f = chosen.string();
                        return true;
                    };
                    if (auto* recorder = dynamic_cast<TT3dVideoFormRecorder*>(page)) {
                        // A recording follows the road: its camera on the road.
                        recorder->miCameraMode[cmRoadSurvey]->trigger();
                        EXPECT_TRUE(recorder->miRecordFolder->isEnabled());
                        recorder->miRecordFolder->trigger();
                    } else if (auto* producer = dynamic_cast<TT3dVideoFormProducer*>(page)) {
                        producer->OpenFile(source.string());
                        EXPECT_TRUE(producer->miExportFolder->isEnabled());
                        producer->miExportFolder->trigger();
                    }
                    page->ChooseSaveFolder = nullptr;
                });
            ASSERT_TRUE(shown);
            std::vector<std::string> questions;
            for (const TMessageRequest& m : Messages)
                if (m.Kind == TMsgKind::Confirmation)
                    questions.push_back(m.Text);
            if (chosen == empty) {
                EXPECT_TRUE(questions.empty()) << (questions.empty() ? "" : questions.front());
                EXPECT_TRUE(fs::exists(empty / "Header.txt"));
                continue;
            }
            ASSERT_EQ(questions.size(), 1u);
            for (const char* name : {"Frame000.bmp", "Frame001.bmp", "Header.txt"})
                EXPECT_NE(questions[0].find((folder / name).string()), std::string::npos) << name;
            EXPECT_EQ(questions[0].find("notes.txt"), std::string::npos);
            for (const auto& [name, bytes] : before)
                EXPECT_EQ(bytesOf(folder / name), bytes) << name;
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
        }
    }
}

TEST_F(Workspace3dWindow, ClosingTheMainWindowWhileTheGridServesEndsTheGridWindowFirst)
{
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    TGridServicesShow saved = GridServicesShowHook();
    const bool savedInternal = InternalFeaturesEnabled;
    InternalFeaturesEnabled = true;
    bool closedUnderTheLoop = true, dialogEnded = false;
    QPointer<TVialtro3dForm> alive(window);
    GridServicesShowHook() = [&](TVialtro3dForm& owner, TProject*, TGrx3d&, std::recursive_mutex&) {
        QDialog grid(&owner);
        grid.setModal(true);
        QTimer::singleShot(0, Form, [&] {
            Form->close();
            closedUnderTheLoop = !Form->isVisible() || !alive;
        });
        grid.exec();
        dialogEnded = true;
    };
    window->UpdateControls();
    QAction* item = window->findChild<QAction*>("mi_StartGridServices");
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(dialogEnded);
    EXPECT_FALSE(closedUnderTheLoop);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(window->Serving());
    // The deferred close follows now that the loop has ended; the closed
    // window deletes itself (delete on close), so it is watched through a
    // guard.
    QPointer<TMainForm> main(Form);
    QElapsedTimer clock;
    clock.start();
    while (main && main->isVisible() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(!main || !main->isVisible());
    if (!main)
        Form = nullptr;
    GridServicesShowHook() = saved;
    InternalFeaturesEnabled = savedInternal;
}


// F2 in the 3D window shows its panel in the floating quick-settings window:
// without a window manager's frame nothing closed it (Escape looked at the
// panel, which does not float, not at its window), and its second column
// was cut off at the window's first width.
TEST_F(Workspace3dWindow, TheFloatingQuickSettingsShowBothColumnsWholeAndEscapeClosesThem)
{
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    TDockableFormHost* host = Form->QuickSettingsHostForm;
    ASSERT_NE(host, nullptr);
    if (!host->Floating())
        host->ManualFloat(QRect(200, 200, 256, 256));
    Form->Action("mi_QuickSettings")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(host->isVisible());
    ASSERT_TRUE(host->Floating());
    auto* panel = window->QuickSettingsForm;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_GT(panel->TreeViewR->topLevelItemCount(), 0);
    ExpectBothColumnsWholeOnScreen(*panel, *host);
    QTest::keyClick(panel->TreeViewR, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(host->isVisible());
    // F2 brings it back.
    Form->Action("mi_QuickSettings")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(host->isVisible());
    QTest::keyClick(panel->TreeViewL, Qt::Key_Escape);
    EXPECT_FALSE(host->isVisible());
}


// Picking another node of the floating quick settings (Object > Terrain >
// Colouring) cut the columns ("Terrai", "Colo…"), and after Escape F2 did
// nothing until the main window was clicked: no window was active.
TEST_F(Workspace3dWindow, TheFloatingQuickSettingsStayWholeOnAnotherNodeAndF2OpensThemAgainAfterEscape)
{
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    TDockableFormHost* host = Form->QuickSettingsHostForm;
    ASSERT_NE(host, nullptr);
    if (!host->Floating())
        host->ManualFloat(QRect(200, 200, 256, 256));
    host->close();
    Form->activateWindow();
    window->PolyraControl->setFocus();
    QApplication::processEvents();
    // F2 typed where the keyboard is.
    const auto typeF2 = [&] {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : static_cast<QWidget*>(Form), Qt::Key_F2);
        QApplication::processEvents();
    };
    typeF2();
    ASSERT_TRUE(host->isVisible());
    auto* panel = window->QuickSettingsForm;
    ASSERT_NE(panel, nullptr);
    QTreeWidgetItem* colouring = nullptr;
    for (QTreeWidgetItem* n : panel->TreeViewL->Nodes())
        if (n->text(0).toStdString() == TranslateText("Χρωματισμός"))
            colouring = n;
    ASSERT_NE(colouring, nullptr);
    panel->TreeViewL->scrollToItem(colouring);
    const QRect at = panel->TreeViewL->visualItemRect(colouring);
    QTest::mouseClick(panel->TreeViewL->viewport(), Qt::LeftButton, {}, at.center());
    QApplication::processEvents();
    ASSERT_GT(panel->TreeViewR->topLevelItemCount(), 0);
    ASSERT_TRUE(colouring->isSelected());
    ExpectBothColumnsWholeOnScreen(*panel, *host);

    QTest::keyClick(panel->TreeViewR, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(host->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), Form);
    typeF2();
    EXPECT_TRUE(host->isVisible());
}


// A road made after the project opened: after File > Import > Road Polygon
// from S01, View > 3D said "Unknown node id: 63" (the quick settings asked
// the view for the settings of a road it had none for), and again at every
// View > 3D. A road made by any command is listed in the 3D quick settings
// with its check, which switches its own setting; the view opens without a
// message.
TEST_F(Workspace3dWindow, ARoadMadeByAnyCommandIsShownInTheThreeDimensionalSettingsWithoutAFault)
{
    const char* const landXml = R"(<?xml version="1.0"?>
<LandXML><Alignments><Alignment name="Imported" staStart="1000"><CoordGeom>
<Line><Start>4205300 478300</Start><End>4205500 478300</End></Line>
<Line><Start>4205500 478300</Start><End>4205700 478500</End></Line>
</CoordGeom></Alignment></Alignments></LandXML>
)";
    struct TRow {
        const char* Command;
        const char* File;
        std::string Text;
        bool PlanRoad;  // the command makes a road of the plan
    };
    const std::vector<TRow> rows = {
        {"mi_LoadRoadS01", "road.s01", "2000\r\n478000 4205000 A\r\n478400 4205000 300 60 1 60 1 B\r\n478700 4205300 C\r\n",
         true},
        {"mi_LoadAsciiRoad", "road.xyv", "0,A,478000,4205100,\r\n1,B,478400,4205100,60,300,60\r\n0,C,478700,4205400,\r\n",
         true},
        {"mi_ImportLandXML", "road.xml", landXml, true},
        {"mi_NewRoad", nullptr, "", true},
        {"script", nullptr, "import VialtroRoot\nr = projects[0].newRoad()\nr.name = 'Scripted'\n", false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Command);
        TVialtro3dForm* window = OpenThreeDWindow();
        ASSERT_NE(window, nullptr);
        Form->Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
        THoriz& plan = dynamic_cast<THoriz&>(*Form->Project->Horiz);
        const int32_t before = plan.Count();
        const std::filesystem::path file = row.File ? Root / row.File : std::filesystem::path();
        if (row.File)
            std::ofstream(file, std::ios::binary) << row.Text;
        Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return file.string(); };
        Plan->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
        if (std::string(row.Command) == "script") {
            // The main windows' projects as the program gives them to scripts.
            RegisterScriptApplication();
            EXPECT_EQ(RunProgramScript(row.Text), "");
            UnregisterScriptApplication();
            EXPECT_EQ(Form->Project->Manager->RoadSets.back()->Name, "Scripted");
        } else {
            QAction* command = Plan->Command(row.Command);
            ASSERT_NE(command, nullptr);
            ASSERT_TRUE(command->isEnabled());
            command->trigger();
            QApplication::processEvents();
            if (!row.File) {
                // The new road's vertices clicked in the plan, a right click
                // ending it.
                QWidget* control = Plan->PolyraControl;
                const QPoint c = control->rect().center();
                for (const QPoint at : {c + QPoint(-150, 40), c + QPoint(0, -40), c + QPoint(150, 40)}) {
                    QMouseEvent e(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                  Qt::NoModifier);
                    QApplication::sendEvent(control, &e);
                    QTest::mouseClick(control, Qt::LeftButton, {}, at);
                }
                QTest::mouseClick(control, Qt::RightButton, {}, c + QPoint(150, 40));
                QApplication::processEvents();
                EXPECT_GE(plan.RoadList.back()->PICount(), 3);
            }
        }
        Plan->ChooseFile = nullptr;
        Plan->ExecDialog = nullptr;
        Plan->IdleAction();
        ASSERT_EQ(plan.Count(), before + (row.PlanRoad ? 1 : 0));
        Messages.clear();
        // View > 3D, twice, with the quick settings shown.
        for (int time = 0; time < 2; ++time) {
            Form->Action("mi_Show3d")->trigger();
            QApplication::processEvents();
            Form->Action("mi_QuickSettings")->trigger();
            QApplication::processEvents();
            ASSERT_EQ(Form->CurrentWorkspace(), window);
            Form->Action("mi_ShowOriz")->trigger();
            QApplication::processEvents();
        }
        Form->Action("mi_Show3d")->trigger();
        QApplication::processEvents();
        for (const TMessageRequest& m : Messages)
            ADD_FAILURE() << m.Text;
        auto* panel = window->QuickSettingsForm;
        ASSERT_NE(panel, nullptr);
        panel->UpdateControls();
        // Every plan road has its node, the new one among them.
        std::vector<QTreeWidgetItem*> roads;
        for (QTreeWidgetItem* n : panel->TreeViewL->Nodes())
            if (const TQuickSettingsObject* o = panel->TreeViewL->ObjectOf(n); o && o->Id == 63)
                roads.push_back(n);
        ASSERT_EQ(int32_t(roads.size()), plan.Count());
        if (row.PlanRoad) {
            const int32_t last = plan.Count() - 1;
            QTreeWidgetItem* added = nullptr;
            for (QTreeWidgetItem* n : roads)
                if (panel->TreeViewL->ObjectOf(n)->Index == last)
                    added = n;
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->text(0).toStdString(), plan.RoadList[size_t(last)]->Name());
            // Its check switches its own setting and no other road's.
            TT3dViewSettings& settings = *window->View()->ViewSettings;
            ASSERT_EQ(int32_t(settings.RoadViewSettings.size()), plan.Count());
            ASSERT_TRUE(settings.GetRoadViewSettings(last).Visible);
            // The roads shown ("Χάραξη" ticked), as the user ticks it first.
            settings.Roads = true;
            panel->UpdateControls();
            added = nullptr;
            for (QTreeWidgetItem* n : panel->TreeViewL->Nodes())
                if (const TQuickSettingsObject* o = panel->TreeViewL->ObjectOf(n); o && o->Id == 63 && o->Index == last)
                    added = n;
            ASSERT_NE(added, nullptr);
            panel->ToggleNode(*panel->TreeViewL, added);
            EXPECT_FALSE(settings.GetRoadViewSettings(last).Visible);
            for (int32_t i = 0; i < last; ++i)
                EXPECT_TRUE(settings.GetRoadViewSettings(i).Visible) << i;
            // The undo of the command takes the road and its settings.
            if (Form->Action("mi_Undo")->isEnabled()) {
                Form->Action("mi_ShowOriz")->trigger();
                Form->Action("mi_Undo")->trigger();
                QApplication::processEvents();
                EXPECT_EQ(plan.Count(), before);
                EXPECT_EQ(int32_t(settings.RoadViewSettings.size()), plan.Count());
            }
        }
        for (const TMessageRequest& m : Messages)
            ADD_FAILURE() << m.Text;
        CloseEveryMainWindow();
    }
}


// Counts the docked view's paints that render its world afresh (the view
// had a change to follow) rather than show the picture it keeps.
struct TWorldRenders : QObject {
    TT3dViewForm& Dock;
    int Count = 0;
    explicit TWorldRenders(TT3dViewForm& ADock) : Dock(ADock) { Dock.PolyraControl->installEventFilter(this); }
    ~TWorldRenders() override { Dock.PolyraControl->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* E) override
    {
        if (E->type() == QEvent::Paint && Dock.Grx3d && Dock.Grx3d->Changed)
            ++Count;
        return false;
    }
};

// The window's paint of one turn of the event loop, without its timers.
void PaintTurn() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

// Turns of the event loop until Done holds, five seconds at most.
template <class F>
bool ServeUntil(F Done)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return Done();
}

// The picture the dock keeps (it has nothing left to follow), and the one a
// render of its whole world draws.
// Turns of the event loop until the dock's frame is served: no frame of
// the changes it was told of is due any more, and the window's paint of the
// last one is done.
void ServeFrame(TT3dViewForm& Dock)
{
    auto* follow = Dock.findChild<QTimer*>("FollowTimer");
    ASSERT_NE(follow, nullptr);
    do {
        ASSERT_TRUE(ServeUntil([&] { return !follow->isActive(); })) << "the frame was never served";
        PaintTurn();
    } while (follow->isActive());
}

QImage ShownPicture(TT3dViewForm& Dock)
{
    EXPECT_FALSE(Dock.Grx3d->Changed) << "the dock has drawn what it was told of";
    return Dock.PolyraControl->grab().toImage();
}
QImage RenderedPicture(TT3dViewForm& Dock)
{
    Dock.Grx3d->ChangeWorld();
    return Dock.PolyraControl->grab().toImage();
}

// The plan drawing's first line, which the docked view draws.
TDrawingLine* FirstDrawingLine(TProject& Project)
{
    if (auto* drawing = dynamic_cast<TDrawing*>(Project.PlanDrawing.get()))
        for (const auto& layer : drawing->LayerList)
            for (const auto& item : layer->List)
                if (auto* line = dynamic_cast<TDrawingLine*>(item.get()))
                    return line;
    return nullptr;
}

// A drawing line moved as the plan's move leaves it: its limits computed
// again, which tells the project's views.
void MoveDrawingLine(TDrawingLine& Line, double D)
{
    Line.Translate(D, D / 2, 0);
    Line.ReCalcLimits();
}

// The main window of the sample at 1366 x 768, as the program lays it out:
// the 3D window docked beside the plan, showing an object and its picture
// drawn, and the plan drawing's line it draws.
struct Workspace3dDock : Workspace3dWindow {
    Workspace3dDock() { BuildDockSettingsList(1366, 768); }
    ~Workspace3dDock() override { FreeDockSettingsList(); }
    TT3dViewForm* Dock = nullptr;
    TDrawingLine* Line = nullptr;
    void OpenDocked()
    {
        OpenSample();
        Form->resize(1366, 768);
        QApplication::processEvents();
        Dock = Form->T3dViewForm;
        ASSERT_NE(Dock, nullptr);
        ASSERT_NE(Dock->Grx3d, nullptr);
        ASSERT_NE(Dock->T3dObjectId, -1);
        ASSERT_TRUE(Dock->PolyraControl->isVisible());
        ASSERT_EQ(Dock->window(), Form) << "the 3D window is docked";
        Line = FirstDrawingLine(*Form->Project);
        ASSERT_NE(Line, nullptr);
        ServeFrame(*Dock);
    }
    // The same as the program runs: the sample's section sets and diagrams,
    // which the road objects are built from, and the plan's edits bringing
    // the profile and the sections up to date (until the test ends).
    bool FHubRegistered = false;
    void OpenFollowingEdits()
    {
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterUpdateHub();
        FHubRegistered = true;
        OpenDocked();
    }
    void TearDown() override
    {
        if (FHubRegistered)
            RoadServices().UpdateHub = nullptr;
        Workspace3dWindow::TearDown();
    }
    // The plan road of the docked view's road object, and its vertex at Y
    // (-1 when none is).
    TRoad* DockRoad() const
    {
        const TT3dObject* o = Dock ? Dock->Grx3d->CurrentT3dObject() : nullptr;
        if (!o || !o->HasRoads())
            return nullptr;
        auto& plan = dynamic_cast<THoriz&>(*Form->Project->Horiz);
        return plan.RoadByRoadSetID(o->CSectionListSet->GetCSectionList(0).RoadSetId());
    }
    // The dock's object built afresh by the 3D window's full update, given
    // the id Id (the update's object goes to the end of the list under a
    // new one); none when the window or its entry is missing.
    TT3dObject* BuiltAfresh(int32_t Id)
    {
        auto& scene = dynamic_cast<TProjectVialtro3d&>(*Form->Project->Vialtro3d);
        Form->Action("mi_Show3d")->trigger();
        QApplication::processEvents();
        auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
        QAction* full = window ? window->findChild<QAction*>("mi_UpdateT3dComplete") : nullptr;
        if (!full)
            return nullptr;
        window->SetCurrentObject(scene.GetT3dObjectIndex(Dock->Grx3d->CurrentT3dObject()));
        full->trigger();
        QApplication::processEvents();
        TT3dObject* fresh = window->View()->CurrentT3dObject();
        if (fresh)
            fresh->Id = Id;
        return fresh;
    }
    // File > New in the main window, the dock served a frame of the new
    // project and the plan shown.
    void NewProjectInThePlan()
    {
        Form->Action("mi_NewFileOriz")->trigger();
        PumpEvents();
        ASSERT_NE(Form->Project, nullptr);
        Form->resize(1366, 768);
        PumpEvents();
        ASSERT_NE(Form->T3dViewForm, nullptr);
        ServeFrame(*Form->T3dViewForm);
        Form->Action("mi_ShowOriz")->trigger();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
    }
    // The ground points of File imported into the plan's terrain and
    // triangulated, the dock served after each.
    void ImportAndTriangulate(const std::filesystem::path& File)
    {
        ImportGroundPoints(*Plan, File);
        ServeFrame(*Form->T3dViewForm);
        Plan->Grx()->ClearSelected();
        Answers = {mrYes};
        Plan->findChild<QAction*>("mi_CalculateTriangulation")->trigger();
        PumpEvents();
        ServeFrame(*Form->T3dViewForm);
    }
    static int VertexAtY(const TRoad& Road, double Y)
    {
        for (int i = 0; i < Road.PICount(); ++i)
            if (std::abs(Road.iPI(i)->Y - Y) < 1)
                return i;
        return -1;
    }
};

TEST_F(Workspace3dDock, ObjGroundVerticesPutBackAtTheStatedOriginAreTheTerrainsOwnPoints)
{
    TTexturePacks packs;
    // The file's ground, put back at the origin its header states, against
    // the box of the points of Terrain that its triangles use.
    const auto expectGroundAtItsPoints = [&](TVialtro3dForm& Window, const TTerrain& Terrain, const char* File) {
        const std::filesystem::path obj = Root / File;
        ASSERT_TRUE(Window.ExportOBJ(obj.string())) << (Messages.empty() ? "" : Messages.back().Text);
        std::ifstream in(obj);
        double e = NAN, n = NAN, h = NAN;
        for (std::string line; std::getline(in, line);)
            if (std::sscanf(line.c_str(), "# Origin (0, 0, 0) at E %lf, N %lf, H %lf", &e, &n, &h) == 3)
                break;
        ASSERT_TRUE(std::isfinite(e) && std::isfinite(n) && std::isfinite(h)) << File;
        const exporttest::TObjReadBack r = exporttest::ReadObjWithAssimp(obj, Root);
        ASSERT_TRUE(r.Ran) << r.Output;
        const auto ground = r.Meshes.find("terrain");
        ASSERT_NE(ground, r.Meshes.end()) << r.Output;
        double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
        for (const TTerrainTriangle& t : Terrain.TriangleList)
            for (const int32_t p : t.Points) {
                const TTerrainPoint& q = Terrain.PointList[size_t(p)];
                const double v[3] = {q.X(), q.Y(), q.Z()};
                for (int k = 0; k < 3; ++k)
                    lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
            }
        // x east, y up, z south.
        const exporttest::TObjMesh& m = ground->second;
        EXPECT_NEAR(m.Min[0] + e, lo[0], 0.01) << File;
        EXPECT_NEAR(m.Max[0] + e, hi[0], 0.01) << File;
        EXPECT_NEAR(n - m.Max[2], lo[1], 0.01) << File;
        EXPECT_NEAR(n - m.Min[2], hi[1], 0.01) << File;
        EXPECT_NEAR(m.Min[1] + h, lo[2], 0.01) << File;
        EXPECT_NEAR(m.Max[1] + h, hi[2], 0.01) << File;
    };
    // The sample's road object, on its own ground.
    {
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        TVialtro3dForm* window = OpenThreeDWindow();
        ASSERT_NE(window, nullptr);
        TT3dObject* road = window->View()->CurrentT3dObject();
        ASSERT_TRUE(road && road->HasRoads() && road->Terrain);
        window->RefreshView();
        ASSERT_NO_FATAL_FAILURE(expectGroundAtItsPoints(*window, *road->Terrain, "road.obj"));
        ASSERT_TRUE(Form->CloseFile(false));
    }
    // A new project's survey 400 km from the grid's origin, drawn in the
    // dock, then more of it south-west of the first.
    ASSERT_NO_FATAL_FAILURE(NewProjectInThePlan());
    // A grid of Columns x Rows points from (E, N), 30 m by 40 m apart,
    // imported and triangulated, each step drawn in the dock.
    const auto survey = [&, file = Root / "far_survey.txt"](double E, double N, int Columns, int Rows) {
        {
            std::ofstream out(file);
            out.precision(12);
            for (int j = 0; j < Rows; ++j)
                for (int i = 0; i < Columns; ++i)
                    out << E + 30 * i << "," << N + 40 * j << "," << 250.02 + 0.3 * i + 0.1 * j * j << ",P" << E
                        << "_" << j * Columns + i << "\n";
        }
        ImportAndTriangulate(file);
    };
    survey(400000.37, 4200000.61, 7, 5);
    const auto* terrains = dynamic_cast<const TTerrainSet*>(Form->Project->TerrainSet.get());
    ASSERT_TRUE(terrains && terrains->CurrentTerrain);
    ASSERT_GT(terrains->CurrentTerrain->TriangleCount(), 40) << (Messages.empty() ? "" : Messages.back().Text);
    survey(399800.37, 4199800.61, 3, 3);
    // The new project's terrain object, in the 3D window.
    const TTerrain* far = terrains->CurrentTerrain;
    ASSERT_EQ(far->PointCount(), 35 + 9);
    Form->Action("mi_Show3d")->trigger();
    PumpEvents();
    {
        auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->View()->CurrentT3dObject(), nullptr);
        ASSERT_EQ(window->View()->CurrentT3dObject()->Terrain, far);
        window->RefreshView();
        ASSERT_NO_FATAL_FAILURE(expectGroundAtItsPoints(*window, *far, "new.obj"));
    }
    // The same saved and opened again.
    const std::filesystem::path file = Root / "far.qzw";
    ASSERT_TRUE(Form->SaveFileTo(file));
    ASSERT_TRUE(Form->CloseFile(false));
    ASSERT_TRUE(Form->DoLoadFile(file));
    Form->InitializeProject();
    PumpEvents();
    ServeFrame(*Form->T3dViewForm);
    Form->Action("mi_Show3d")->trigger();
    PumpEvents();
    auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->View()->CurrentT3dObject(), nullptr);
    window->RefreshView();
    const TTerrain* opened = dynamic_cast<const TTerrainSet&>(*Form->Project->TerrainSet).CurrentTerrain;
    ASSERT_NE(opened, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectGroundAtItsPoints(*window, *opened, "opened.obj"));
}

// On a new project the docked view drew an empty grid after the first
// survey was imported and triangulated: it had placed its world and framed
// its camera while the terrain was still empty (its paints during the
// import's file dialog), and the ground then stood 400 km off the grid
// whatever was made of it.
TEST_F(Workspace3dDock, ANewProjectsFirstSurveyShowsInTheDockWithoutThe3dWindow)
{
    OpenSample();
    ASSERT_TRUE(Form->CloseFile(false));
    ASSERT_NO_FATAL_FAILURE(NewProjectInThePlan());
    TT3dViewForm* dock = Form->T3dViewForm;
    const std::filesystem::path file = Root / "survey.txt";
    {
        std::ofstream out(file);
        out.precision(12);
        for (int j = 0; j < 11; ++j)
            for (int i = 0; i < 11; ++i)
                out << 400000.37 + 20 * i << "," << 4200000.61 + 20 * j << "," << 250 + 0.4 * i + 0.2 * j * j << ",P"
                    << j * 11 + i << "\n";
    }
    // Ground > Import > Ground points; its file dialog's event loop serves
    // the dock's frames while the new terrain is still empty.
    QImage empty;
    ImportGroundPoints(*Plan, file, [&] {
        ServeFrame(*dock);
        empty = ShownPicture(*dock);
    });
    ServeFrame(*dock);
    Plan->Grx()->ClearSelected();
    Answers = {mrYes};
    Plan->findChild<QAction*>("mi_CalculateTriangulation")->trigger();
    PumpEvents();
    ServeFrame(*dock);
    const auto* terrains = dynamic_cast<const TTerrainSet*>(Form->Project->TerrainSet.get());
    ASSERT_TRUE(terrains && terrains->CurrentTerrain && terrains->CurrentTerrain->TriangleCount() > 100);
    const TTerrain& t = *terrains->CurrentTerrain;
    ASSERT_EQ(dock->Grx3d->CurrentT3dObject() ? dock->Grx3d->CurrentT3dObject()->Terrain : nullptr, &t);
    // The world's origin at the terrain's corner (x east, y up, z north).
    EXPECT_NEAR(dock->Grx3d->WorldOffset.X, 400000.37, 1e-6);
    EXPECT_NEAR(dock->Grx3d->WorldOffset.Z, 4200000.61, 1e-6);
    EXPECT_NEAR(dock->Grx3d->WorldOffset.Y, t.MinimumZ, 1e-6);
    // What it shows is what it shows once the 3D window has placed the
    // world again.
    const QImage shown = ShownPicture(*dock);
    EXPECT_NE(shown, empty) << "the dock still shows the grid it drew with the terrain empty";
    Form->Action("mi_Show3d")->trigger();
    PumpEvents();
    Form->Action("mi_ShowOriz")->trigger();
    PumpEvents();
    ServeFrame(*dock);
    EXPECT_EQ(shown, ShownPicture(*dock)) << "the dock drew the ground only once the 3D window was opened";
}

// Changes the docked view draws reached it at every step and it rendered its
// whole world in the window's paint of that step: in software, three times
// the plan's own step. It follows the changes of a frame with one picture,
// none while the dock is closed, and the picture it then shows is that of
// the final state.
TEST_F(Workspace3dDock, ChangesOfAFrameRenderTheDockedViewOnceAndNeverWhileTheDockIsClosed)
{
    OpenDocked();
    if (HasFatalFailure())
        return;
    TT3dViewForm* dock = Dock;
    TDrawingLine* line = Line;

    TWorldRenders renders(*dock);
    constexpr int Steps = 24;
    const auto moves = [&] {
        // Each step a change and the window's paint of its turn of the
        // event loop, without serving the loop's timers.
        for (int i = 0; i < Steps; ++i) {
            MoveDrawingLine(*line, 0.5);
            PaintTurn();
        }
    };
    moves();
    EXPECT_EQ(renders.Count, 0) << "3D renders within one frame of " << Steps << " changes";
    // The frame served: one render, of the state the changes left.
    ServeFrame(*dock);
    EXPECT_EQ(renders.Count, 1);
    EXPECT_EQ(ShownPicture(*dock), RenderedPicture(*dock));

    // The dock closed: however long the changes go on, no render.
    dock->close();
    QApplication::processEvents();
    ASSERT_FALSE(dock->PolyraControl->isVisible());
    renders.Count = 0;
    moves();
    ServeFrame(*dock);
    EXPECT_EQ(renders.Count, 0) << "3D renders while the dock is closed";
    // The dock shown again: one render of the final state.
    Form->Action("mi_T3dWindow")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(dock->PolyraControl->isVisible());
    ServeFrame(*dock);
    EXPECT_EQ(renders.Count, 1) << "3D renders when the dock shows again";
    EXPECT_EQ(ShownPicture(*dock), RenderedPicture(*dock));
}

// Each step of a road vertex's drag in the plan grows the road's limits,
// which told every view of the project to draw again, and the docked 3D
// view rendered its world at the end of every frame of the drag: a road
// shows there only in the scene object its update builds. The changes the
// view does draw, of the plan drawing's lines and of the terrain, still
// render it.
TEST_F(Workspace3dDock, APlanRoadDragRendersNothingInTheDockedViewWhileLineAndTerrainChangesDo)
{
    // The sample's section sets, which the road objects are built from.
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    OpenDocked();
    if (HasFatalFailure())
        return;
    TT3dViewForm* dock = Dock;
    TDrawingLine* line = Line;
    auto* terrains = dynamic_cast<TTerrainSet*>(Form->Project->TerrainSet.get());
    ASSERT_TRUE(terrains && terrains->CurrentTerrain);
    TTerrain& terrain = *terrains->CurrentTerrain;

    // A vertex of the main road beside the at-grade intersection.
    auto& plan = dynamic_cast<THoriz&>(*Form->Project->Horiz);
    ASSERT_FALSE(plan.InterSectionList.empty());
    TRoad* road = plan.InterSectionList.front()->MainRoad();
    ASSERT_NE(road, nullptr);
    QWidget* control = Plan->PolyraControl;
    QPoint picked;
    const auto pickUp = [&] {
        const TRoadPI& pi = *road->iPI(3);
        Plan->Grx()->MoveWorldAbsolute(pi.X, pi.Y);
        Plan->Grx()->SetViewScale(1);
        QApplication::processEvents();
        double px, py;
        Plan->Grx()->WorldToPixel(pi.X, pi.Y, px, py);
        picked = QPoint(int(std::lround(px)), int(std::lround(py)));
        QTest::mouseMove(control, picked);
        QTest::mouseClick(control, Qt::LeftButton, {}, picked);
        if (Plan->MouseFunc() != 400)
            QTest::mouseClick(control, Qt::LeftButton, {}, picked);
        ASSERT_EQ(Plan->MouseFunc(), 400) << "the vertex is picked up";
        // The dock's picture of the state before the drag.
        ServeFrame(*dock);
    };
    const auto dragStep = [&](int Step) {
        const QPoint at = picked + QPoint(Step, Step / 2);
        QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(control, &move);
    };
    const auto dragEnd = [&] {
        QTest::mouseClick(control, Qt::LeftButton, {}, picked + QPoint(30, 15));
        EXPECT_EQ(Plan->MouseFunc(), 0);
    };

    // The road's 3D object rebuilt by the 3D window's full update, the
    // plan current again.
    const auto update = [&](int Step) {
        if (Step != 1)
            return;
        Form->Action("mi_Show3d")->trigger();
        QApplication::processEvents();
        auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
        ASSERT_NE(window, nullptr);
        auto& scene = dynamic_cast<TProjectVialtro3d&>(*Form->Project->Vialtro3d);
        window->SetCurrentObject(scene.GetT3dObjectIndex(dock->Grx3d->CurrentT3dObject()));
        QAction* full = window->findChild<QAction*>("mi_UpdateT3dComplete");
        ASSERT_NE(full, nullptr);
        full->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(Messages.empty());
        EXPECT_EQ(Messages.back().Text, TranslateText("Η ενημέρωση του 3D έγινε με επιτυχία."));
        Form->Action("mi_ShowOriz")->trigger();
        ASSERT_TRUE(dock->PolyraControl->isVisible());
    };

    struct TCase {
        const char* Name;
        std::function<void()> Begin;
        std::function<void(int)> Step;
        std::function<void()> End;
        int Renders;
    };
    const std::vector<TCase> cases = {
        {"the road's 3D object updated", {}, update, {}, 1},
        {"a road vertex dragged", pickUp, dragStep, dragEnd, 0},
        {"a drawing line moved", {}, [&](int) { MoveDrawingLine(*line, 0.5); }, {}, 1},
        {"the terrain edited", {}, [&](int) { terrain.Change(); }, {}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Begin)
            c.Begin();
        if (::testing::Test::HasFatalFailure())
            return;
        TWorldRenders renders(*dock);
        const uint64_t paints = GrxPaintCount;
        for (int i = 1; i <= 12; ++i) {
            c.Step(i);
            PaintTurn();
        }
        ServeFrame(*dock);
        EXPECT_EQ(renders.Count, c.Renders) << "3D renders after 12 steps of " << c.Name;
        if (c.End)
            c.End();
        if (c.Renders == 0) {
            EXPECT_GT(GrxPaintCount, paints) << "the plan painted the steps";
        }
        EXPECT_EQ(ShownPicture(*dock), RenderedPicture(*dock));
        ServeFrame(*dock);
    }
}

// The road object's models and terrain as the file holds them: their size
// and digest.
std::string ObjectBytes(TT3dObject& Object)
{
    TMemoryStream bytes;
    Object.SaveToStream(bytes);
    TSha256 digest;
    digest.Add(bytes.Memory(), size_t(bytes.DataSize()));
    std::string text = std::to_string(bytes.DataSize()) + " bytes, ";
    for (const uint8_t b : digest.Finish())
        text += "0123456789abcdef"[b >> 4], text += "0123456789abcdef"[b & 15];
    return text;
}

// Turns of the event loop until the scene has followed the project's
// change.
void ServeRoadsFollow(TMainForm& Form)
{
    auto* follow = Form.findChild<QTimer*>("T3dRoadsFollow");
    ASSERT_NE(follow, nullptr);
    ASSERT_TRUE(ServeUntil([&] { return !follow->isActive(); })) << "the 3D scene never followed";
    QApplication::processEvents();
}

// The road objects' triangles.
int32_t RoadTriangles(const TT3dObject& Object)
{
    int32_t n = 0;
    for (const auto& road : Object.CSectionListSet->CSectionLists)
        n += road->TriangleCount();
    return n;
}

// The scene's saved block, as Save writes it.
std::vector<TProject::TSavedBlock> SceneBlocks(TProject& Project)
{
    std::vector<TProject::TSavedBlock> scene;
    for (const TProject::TSavedBlock& b : Project.SavedBlocks())
        if (b.Name.rfind("Vialtro3d", 0) == 0)
            scene.push_back(b);
    return scene;
}

// Properties of PI P5, Y 4205850 -> 4205900: the plan moved while the
// docked 3D view and the 3D window kept the old road, after Undo and Redo
// too; only the 3D window's full update brought the road in. Every 3D view
// now shows the road as the edit, its undo and its redo leave it: the road
// object equals the one the full update builds afresh of the edited
// project, the undo gives back the very object the file held, and the
// dock's picture is of the new road. What Save writes holds the followed
// road as soon as the step is made (before the views follow), and the
// project is marked as the edit and its undo mark it, no more.
TEST_F(Workspace3dDock, EveryThreeDimensionalViewFollowsARoadEditItsUndoAndItsRedo)
{
    // The test looks at the views' follow while it is still due after Undo
    // and Redo; the history guard's own look at what Save writes would
    // serve it first. The guard's check is the test's own comparison of the
    // saved blocks below.
    struct TGuardBack {
        bool On = HistoryGuardOn();
        ~TGuardBack() { HistoryGuardOn() = On; }
    } guardBack;
    HistoryGuardOn() = false;
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    // As the program runs: the plan's edits bring the profile and the
    // sections up to date.
    RegisterUpdateHub();
    struct THubGone {
        ~THubGone() { RoadServices().UpdateHub = nullptr; }
    } hubGone;
    OpenDocked();
    if (HasFatalFailure())
        return;
    TT3dViewForm* dock = Dock;
    // The 3D window open on the same road object, the plan current again.
    Form->Action("mi_Show3d")->trigger();
    QApplication::processEvents();
    auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
    ASSERT_NE(window, nullptr);
    auto& scene = dynamic_cast<TProjectVialtro3d&>(*Form->Project->Vialtro3d);
    TT3dObject* before = dock->Grx3d->CurrentT3dObject();
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(before->HasRoads());
    const int32_t index = scene.GetT3dObjectIndex(before);
    window->SetCurrentObject(index);
    ASSERT_EQ(window->View()->CurrentT3dObject(), before);
    Form->Action("mi_ShowOriz")->trigger();
    QApplication::processEvents();
    const int32_t id = before->Id;
    const std::string name = before->Name;
    const std::string original = ObjectBytes(*before);
    const int32_t originalTriangles = RoadTriangles(*before);
    const auto blocks = Form->Project->SavedBlocks();
    ASSERT_FALSE(Form->Project->Modified());
    ServeFrame(*dock);
    const QImage originalPicture = ShownPicture(*dock);

    // P5 of the object's road, 50 m north, typed in the road's vertex table.
    auto& plan = dynamic_cast<THoriz&>(*Form->Project->Horiz);
    TRoad* road = plan.RoadByRoadSetID(before->CSectionListSet->GetCSectionList(0).RoadSetId());
    ASSERT_NE(road, nullptr);
    int p5 = -1;
    for (int i = 0; i < road->PICount(); ++i)
        if (std::abs(road->iPI(i)->Y - 4205850) < 1)
            p5 = i;
    ASSERT_GE(p5, 0) << "the sample's P5 at Y 4205850";
    const double x = road->iPI(p5)->X;
    ASSERT_TRUE(TypeVertexInTheTable(*Plan, *road, p5, x, 4205900));
    ASSERT_NEAR(road->iPI(p5)->Y, 4205900, 1e-6);
    EXPECT_TRUE(Form->Project->Modified());
    ServeRoadsFollow(*Form);
    if (HasFatalFailure())
        return;
    const auto editedScene = SceneBlocks(*Form->Project);

    // Both views on the followed object, in the same place of the list.
    TT3dObject* followed = dock->Grx3d->CurrentT3dObject();
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(window->View()->CurrentT3dObject(), followed);
    EXPECT_EQ(scene.GetT3dObjectIndex(followed), index);
    EXPECT_EQ(followed->Id, id);
    EXPECT_EQ(followed->Name, name);
    const std::string edited = ObjectBytes(*followed);
    EXPECT_NE(edited, original) << "the 3D road did not move";
    // The whole road, not its stretch up to the moved vertex.
    EXPECT_GT(RoadTriangles(*followed), originalTriangles * 9 / 10);
    ServeFrame(*dock);
    EXPECT_EQ(ShownPicture(*dock), RenderedPicture(*dock));
    EXPECT_NE(ShownPicture(*dock), originalPicture) << "the dock shows the old road";

    // Undo: the object the file held, and the project as it was opened;
    // Redo: the edited one again, the project marked.
    // What Save writes right after the step, before the views follow,
    // already holds the road the step left: a save follows first.
    TUndo* undo = Form->Project->GetUndo();
    ASSERT_NE(undo, nullptr);
    Form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(scene.RoadsFollowDue());
    EXPECT_EQ(Form->Project->SavedBlocks(), blocks) << "the save wrote the scene behind the roads after Undo";
    EXPECT_FALSE(scene.RoadsFollowDue());
    ServeRoadsFollow(*Form);
    ASSERT_NE(dock->Grx3d->CurrentT3dObject(), nullptr);
    EXPECT_EQ(window->View()->CurrentT3dObject(), dock->Grx3d->CurrentT3dObject());
    EXPECT_EQ(ObjectBytes(*dock->Grx3d->CurrentT3dObject()), original) << "after Undo";
    EXPECT_EQ(Form->Project->SavedBlocks(), blocks) << "Undo gives back every byte";
    EXPECT_FALSE(Form->Project->Modified()) << "after Undo";
    ServeFrame(*dock);
    EXPECT_EQ(ShownPicture(*dock), originalPicture) << "after Undo";
    Form->Action("mi_Redo")->trigger();
    EXPECT_TRUE(scene.RoadsFollowDue());
    EXPECT_EQ(SceneBlocks(*Form->Project), editedScene) << "the save wrote the scene behind the roads after Redo";
    ServeRoadsFollow(*Form);
    ASSERT_NE(dock->Grx3d->CurrentT3dObject(), nullptr);
    EXPECT_EQ(window->View()->CurrentT3dObject(), dock->Grx3d->CurrentT3dObject());
    EXPECT_EQ(ObjectBytes(*dock->Grx3d->CurrentT3dObject()), edited) << "after Redo";
    EXPECT_TRUE(Form->Project->Modified()) << "after Redo";

    // The same project built afresh: the 3D window's full update.
    TT3dObject* fresh = BuiltAfresh(id);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->HasRoads());
    EXPECT_EQ(ObjectBytes(*fresh), edited) << "the followed road against one built afresh";
}

// Edit > Delete of a terrain point: the road object, whose ground is a
// clipped copy of the terrain, kept the point (its check of what it was
// built from read the roads alone), so that the file held two grounds, and
// after Undo the object stayed without the point. It follows the terrain
// as a full update builds it, and Undo gives back the file's bytes.
TEST_F(Workspace3dDock, ARoadObjectFollowsADeletedTerrainPointAndItsUndo)
{
    OpenFollowingEdits();
    if (HasFatalFailure())
        return;
    TT3dObject* before = Dock->Grx3d->CurrentT3dObject();
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(before->HasRoads() && before->OwnsTerrain());
    const int32_t id = before->Id;
    const std::string original = ObjectBytes(*before);
    const auto blocks = SceneBlocks(*Form->Project);
    TTerrain& ground = *dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet).CurrentTerrain;
    const int32_t count = ground.PointCount();
    ASSERT_GT(count, 10);
    TGrxItem* item = TGrxOriz::TerrainItem(ground, TTerrainElementKind::tePoint, count / 2);
    ASSERT_NE(item, nullptr);
    Plan->Grx()->ClearSelected();
    item->SelectItem();
    Plan->Grx()->SetCurrentItem(item);
    Plan->SelectionChanged();
    Answers = {mrYes, mrYes, mrYes};
    Form->Action("mi_Del")->trigger();
    PumpEvents();
    Answers.clear();
    ASSERT_EQ(ground.PointCount(), count - 1) << "the point is deleted";
    ServeRoadsFollow(*Form);
    if (HasFatalFailure())
        return;
    TT3dObject* followed = Dock->Grx3d->CurrentT3dObject();
    ASSERT_NE(followed, nullptr);
    const std::string edited = ObjectBytes(*followed);
    EXPECT_NE(edited, original) << "the 3D object keeps the deleted point";
    EXPECT_FALSE(SceneBlocks(*Form->Project) == blocks) << "the 3D block is unchanged";
    const auto editedBlocks = SceneBlocks(*Form->Project);

    // Undo: the object and the block the file held.
    Form->Action("mi_Undo")->trigger();
    ServeRoadsFollow(*Form);
    ASSERT_EQ(ground.PointCount(), count);
    ASSERT_NE(Dock->Grx3d->CurrentT3dObject(), nullptr);
    EXPECT_EQ(ObjectBytes(*Dock->Grx3d->CurrentT3dObject()), original) << "after Undo";
    EXPECT_TRUE(SceneBlocks(*Form->Project) == blocks) << "after Undo";
    Form->Action("mi_Redo")->trigger();
    ServeRoadsFollow(*Form);
    ASSERT_EQ(ground.PointCount(), count - 1);
    EXPECT_TRUE(SceneBlocks(*Form->Project) == editedBlocks) << "after Redo";

    // The edited ground built afresh: the 3D window's full update.
    TT3dObject* fresh = BuiltAfresh(id);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ObjectBytes(*fresh), edited) << "the followed object against one built afresh";
}

// The same through the plan's mouse: a road vertex dragged. The steps of
// the drag, with the event loop turning between them, leave the road's 3D
// object as it was (the drag is not followed, nor slowed, step by step);
// the drop brings the edited road into the 3D views, and Undo the object
// the file held.
TEST_F(Workspace3dDock, ADraggedRoadVertexIsFollowedAtItsDropAndNotAtItsSteps)
{
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    RegisterUpdateHub();
    struct THubGone {
        ~THubGone() { RoadServices().UpdateHub = nullptr; }
    } hubGone;
    OpenDocked();
    if (HasFatalFailure())
        return;
    TT3dViewForm* dock = Dock;
    TT3dObject* before = dock->Grx3d->CurrentT3dObject();
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(before->HasRoads());
    const std::string original = ObjectBytes(*before);
    const auto blocks = Form->Project->SavedBlocks();
    auto& plan = dynamic_cast<THoriz&>(*Form->Project->Horiz);
    TRoad* road = plan.RoadByRoadSetID(before->CSectionListSet->GetCSectionList(0).RoadSetId());
    ASSERT_NE(road, nullptr);
    ASSERT_GT(road->PICount(), 3);
    const TRoadPI& pi = *road->iPI(3);
    const double y = pi.Y;
    QWidget* control = Plan->PolyraControl;
    Plan->Grx()->MoveWorldAbsolute(pi.X, pi.Y);
    Plan->Grx()->SetViewScale(1);
    QApplication::processEvents();
    double px, py;
    Plan->Grx()->WorldToPixel(pi.X, pi.Y, px, py);
    const QPoint picked(int(std::lround(px)), int(std::lround(py)));
    QTest::mouseMove(control, picked);
    QTest::mouseClick(control, Qt::LeftButton, {}, picked);
    if (Plan->MouseFunc() != 400)
        QTest::mouseClick(control, Qt::LeftButton, {}, picked);
    ASSERT_EQ(Plan->MouseFunc(), 400) << "the vertex is picked up";
    for (int i = 1; i <= 12; ++i) {
        const QPoint at = picked + QPoint(i, i / 2);
        QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(control, &move);
        for (int k = 0; k < 3; ++k)
            QApplication::processEvents();
    }
    EXPECT_EQ(dock->Grx3d->CurrentT3dObject(), before) << "the drag's steps rebuilt the 3D road";
    EXPECT_EQ(ObjectBytes(*before), original) << "the drag's steps rebuilt the 3D road";
    QTest::mouseClick(control, Qt::LeftButton, {}, picked + QPoint(12, 6));
    ASSERT_EQ(Plan->MouseFunc(), 0);
    ASSERT_GT(std::abs(road->iPI(3)->Y - y), 0.01) << "the vertex moved";
    ServeRoadsFollow(*Form);
    TT3dObject* followed = dock->Grx3d->CurrentT3dObject();
    ASSERT_NE(followed, nullptr);
    const std::string dropped = ObjectBytes(*followed);
    EXPECT_NE(dropped, original) << "the drop left the 3D road as it was";
    Form->Action("mi_Undo")->trigger();
    EXPECT_EQ(Form->Project->SavedBlocks(), blocks) << "Undo gives back every byte";
    ServeRoadsFollow(*Form);
    ASSERT_NE(dock->Grx3d->CurrentT3dObject(), nullptr);
    EXPECT_EQ(ObjectBytes(*dock->Grx3d->CurrentT3dObject()), original) << "after Undo";
    Form->Action("mi_Redo")->trigger();
    ServeRoadsFollow(*Form);
    ASSERT_NE(dock->Grx3d->CurrentT3dObject(), nullptr);
    EXPECT_EQ(ObjectBytes(*dock->Grx3d->CurrentT3dObject()), dropped) << "after Redo";
}

// With a road set's automatic cross-section update off, or No to the
// question about sections edited by hand, an alignment edit leaves the
// sections at their old chainages: the 3D road model, which stands each
// section at the road's station of its chainage, left out every section no
// longer at a station, cut short with no word. Now the messages of the
// window at work say once which road's model leaves out what and that the
// road's sections are to be updated, and the 3D window's status says it as
// long as it lasts; Undo brings the whole road back and the word goes.
struct SectionsLeftOutOf3d : Workspace3dDock {
    std::string SavedLanguage = CurrentLanguage;
    ~SectionsLeftOutOf3d() override
    {
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
    }
    // The window's messages that hold Text.
    static int Told(QTreeWidget* List, const std::string& Text)
    {
        int n = 0;
        for (int i = 0; List && i < List->topLevelItemCount(); ++i)
            if (List->topLevelItem(i)->text(0).toStdString().find(Text) != std::string::npos)
                ++n;
        return n;
    }
    void Run(bool HandEdited, const char* Language)
    {
        const TTranslationFile table =
            ReadTranslationFile(std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
        ASSERT_FALSE(table.Entries.empty());
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", Language);
        OpenFollowingEdits();
        if (HasFatalFailure())
            return;
        TRoad* road = DockRoad();
        ASSERT_NE(road, nullptr);
        TT3dObject* before = Dock->Grx3d->CurrentT3dObject();
        const int32_t rs = road->RoadSetID;
        const int32_t whole = RoadTriangles(*before);
        auto& scene = dynamic_cast<TProjectVialtro3d&>(*Form->Project->Vialtro3d);
        // The 3D window open on the road's object, the plan at work again.
        Form->Action("mi_Show3d")->trigger();
        QApplication::processEvents();
        auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
        ASSERT_NE(window, nullptr);
        window->SetCurrentObject(scene.GetT3dObjectIndex(before));
        Form->Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();
        ASSERT_EQ(Form->CurrentWorkspace(), Plan);

        auto* sections = dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(rs, false));
        ASSERT_NE(sections, nullptr);
        if (!HandEdited) {
            Form->Project->Manager->RoadSetById(rs)->AutoUpdateOrizToSec = false;
        } else {
            // A section past P5 edited by hand, and No to losing it.
            TDiatomh* edited = sections->SecIndex.GetItem(sections->SecIndex.Count() - 10)->Diatomh.get();
            edited->SecUndo->NewBlock("edit");
            edited->SecUndo->AddAction(atModified, edited);
            edited->Fys()->Point(0).SetY(edited->Fys()->GetY(0) + 1);
            edited->SecUndo->BlockDone();
            ASSERT_TRUE(sections->HoldsHandEdits());
            Answers.push_back(mrNo);
        }
        const int p5 = VertexAtY(*road, 4205850);
        ASSERT_GE(p5, 0);
        ASSERT_TRUE(TypeVertexInTheTable(*Plan, *road, p5, road->iPI(p5)->X, 4205900));
        ServeRoadsFollow(*Form);
        if (HasFatalFailure())
            return;

        // The sections whose chainage is no station of the moved road.
        int off = 0;
        std::string first, at;
        for (const TIndexItem* e : sections->SecIndex) {
            bool station = false;
            for (const auto& p : road->DiaPlaceList)
                station = station || std::fabs(p->KiloPos - e->KmAA) <= 0.001;
            if (!station && off++ == 0) {
                first = e->Diatomh->Name();
                at = ChainageText(road->StartKilometer() + e->KmAA);
            }
        }
        ASSERT_EQ(off, HandEdited ? 1 : 159) << "the sections the edit left off the road's stations";
        const std::string name = Form->Project->Manager->RoadSetById(rs)->Name;
        const std::string of = std::to_string(sections->SecIndex.Count());
        const std::string english =
            HandEdited ? "[3D] The 3D model of road \"" + name + "\" leaves out 1 of its " + of + " cross sections, section " +
                             first + " at station " + at +
                             ": the road moved after it was calculated, and it no longer stands at one of the road's "
                             "stations. Update the road's cross sections (Alignment > Update cross sections) to bring "
                             "it into the model."
                       : "[3D] The 3D model of road \"" + name + "\" leaves out " + std::to_string(off) + " of its " + of +
                             " cross sections, the first section " + first + " at station " + at +
                             ": the road moved after they were calculated, and they no longer stand at the road's "
                             "stations. Update the road's cross sections (Alignment > Update cross sections) to bring "
                             "them into the model.";
        const std::string greek =
            HandEdited ? "[3D] Το 3D μοντέλο του δρόμου \"" + name + "\" παραλείπει 1 από τις " + of +
                             " διατομές του, τη διατομή " + first + " στη Χ.Θ. " + at +
                             ": ο δρόμος μετακινήθηκε αφότου υπολογίστηκε και δεν βρίσκεται πια σε θέση διατομής του. "
                             "Κάντε Ενημέρωση Διατομών του δρόμου (Χάραξη > Ενημέρωση Διατομών) για να μπει στο μοντέλο."
                       : "[3D] Το 3D μοντέλο του δρόμου \"" + name + "\" παραλείπει " + std::to_string(off) +
                             " από τις " + of + " διατομές του, πρώτη τη διατομή " + first + " στη Χ.Θ. " + at +
                             ": ο δρόμος μετακινήθηκε αφότου υπολογίστηκαν και δεν βρίσκονται πια σε θέσεις διατομών "
                             "του. Κάντε Ενημέρωση Διατομών του δρόμου (Χάραξη > Ενημέρωση Διατομών) για να μπουν στο "
                             "μοντέλο.";
        const std::string expected = std::string(Language) == "EN" ? english : greek;

        TT3dObject* cut = Dock->Grx3d->CurrentT3dObject();
        ASSERT_NE(cut, nullptr);
        if (!HandEdited) {
            EXPECT_LT(RoadTriangles(*cut), whole / 2) << "the model is cut short";
        }
        EXPECT_EQ(Told(Plan->OutputControl, expected), 1) << "the plan's messages";
        EXPECT_EQ(window->CurrentMsgArray()[3].s, expected) << "the 3D window's status";
        // Another follow of the same roads says nothing more.
        scene.MarkRoadsFollowDue();
        Form->FollowRoadsIn3d();
        EXPECT_EQ(Told(Plan->OutputControl, expected), 1) << "told again by a follow of the same roads";

        // Undo: the road whole, the word gone from the status.
        Form->Action("mi_Undo")->trigger();
        ServeRoadsFollow(*Form);
        ASSERT_NE(Dock->Grx3d->CurrentT3dObject(), nullptr);
        EXPECT_EQ(RoadTriangles(*Dock->Grx3d->CurrentT3dObject()), whole);
        EXPECT_EQ(window->CurrentMsgArray()[3].s, "") << "after Undo";
        EXPECT_EQ(Told(Plan->OutputControl, expected), 1) << "after Undo";
        // Redo cuts it again, and says so again.
        Form->Action("mi_Redo")->trigger();
        ServeRoadsFollow(*Form);
        EXPECT_EQ(Told(Plan->OutputControl, expected), 2) << "after Redo";
        EXPECT_EQ(window->CurrentMsgArray()[3].s, expected) << "after Redo";

        // The 3D window's full update builds the same cut road: its own
        // messages say so.
        Form->Action("mi_Show3d")->trigger();
        QApplication::processEvents();
        ASSERT_EQ(Form->CurrentWorkspace(), window);
        window->SetCurrentObject(scene.GetT3dObjectIndex(Dock->Grx3d->CurrentT3dObject()));
        QAction* full = window->findChild<QAction*>("mi_UpdateT3dComplete");
        ASSERT_NE(full, nullptr);
        full->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Told(window->OutputControl, expected), 1) << "the 3D window's messages after its full update";
        EXPECT_EQ(window->CurrentMsgArray()[3].s, expected) << "the 3D window's status after its full update";
        EXPECT_EQ(Told(Plan->OutputControl, expected), 2);
    }
};

TEST_F(SectionsLeftOutOf3d, ARoadSetNotFollowingTheAlignmentSaysInEnglishThatIts3dModelIsCutShort)
{
    Run(false, "EN");
}

TEST_F(SectionsLeftOutOf3d, NoToLosingSectionsEditedByHandSaysInGreekThatThe3dModelLeavesOneOut)
{
    Run(true, "EL");
}

// The follow keeps a few versions of each road object for Undo and Redo;
// an older step's Undo builds the object afresh. Six edits of P5, more than
// the versions kept, then Undo back to the start and Redo forward to the
// end: at each end the scene's block, as Save writes it, and the road
// model's triangles are those a full update of the same project builds.
TEST_F(Workspace3dDock, UndoAndRedoPastTheKeptVersionsOfARoadObjectGiveWhatAFullUpdateBuilds)
{
    OpenFollowingEdits();
    if (HasFatalFailure())
        return;
    auto& scene = dynamic_cast<TProjectVialtro3d&>(*Form->Project->Vialtro3d);
    TRoad* road = DockRoad();
    ASSERT_NE(road, nullptr);
    const int p5 = VertexAtY(*road, 4205850);
    ASSERT_GE(p5, 0);
    const double x = road->iPI(p5)->X;
    // The road object as the 3D window's full update builds it of the
    // project as it stands: its bytes and triangles, and the scene's block.
    struct TBuilt {
        std::string Bytes;
        int32_t Triangles = 0;
        std::vector<TProject::TSavedBlock> Blocks;
    };
    const auto shown = [&] {
        TBuilt b;
        TT3dObject* o = Dock->Grx3d->CurrentT3dObject();
        EXPECT_NE(o, nullptr);
        if (!o)
            return b;
        b.Bytes = ObjectBytes(*o);
        b.Triangles = RoadTriangles(*o);
        b.Blocks = SceneBlocks(*Form->Project);
        return b;
    };
    const auto fullUpdate = [&] {
        TCommonForm* work = Form->CurrentWorkspace();
        Form->Action("mi_Show3d")->trigger();
        QApplication::processEvents();
        auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
        EXPECT_NE(window, nullptr);
        if (!window)
            return TBuilt{};
        window->SetCurrentObject(scene.GetT3dObjectIndex(Dock->Grx3d->CurrentT3dObject()));
        QAction* full = window->findChild<QAction*>("mi_UpdateT3dComplete");
        EXPECT_NE(full, nullptr);
        if (full)
            full->trigger();
        QApplication::processEvents();
        const TBuilt b = shown();
        if (work == Plan)
            Form->Action("mi_ShowOriz")->trigger();
        QApplication::processEvents();
        return b;
    };
    const auto expectBuiltAfresh = [&](const char* Where) {
        const TBuilt followed = shown();
        const TBuilt fresh = fullUpdate();
        EXPECT_EQ(followed.Triangles, fresh.Triangles) << Where;
        EXPECT_EQ(followed.Bytes, fresh.Bytes) << Where;
        EXPECT_TRUE(followed.Blocks == fresh.Blocks) << Where << ": the scene's block";
    };

    constexpr int Edits = 6;
    for (int i = 1; i <= Edits; ++i) {
        ASSERT_TRUE(TypeVertexInTheTable(*Plan, *road, p5, x, 4205850 + 10 * i));
        ASSERT_NEAR(road->iPI(p5)->Y, 4205850 + 10 * i, 1e-6);
        ServeRoadsFollow(*Form);
    }
    const TBuilt end = shown();
    for (int i = 0; i < Edits; ++i) {
        Form->Action("mi_Undo")->trigger();
        ServeRoadsFollow(*Form);
    }
    ASSERT_NEAR(road->iPI(p5)->Y, 4205850, 1e-6);
    expectBuiltAfresh("Undo back to the start");
    for (int i = 0; i < Edits; ++i) {
        Form->Action("mi_Redo")->trigger();
        ServeRoadsFollow(*Form);
    }
    ASSERT_NEAR(road->iPI(p5)->Y, 4205850 + 10 * Edits, 1e-6);
    EXPECT_EQ(shown().Bytes, end.Bytes) << "Redo forward to the end";
    expectBuiltAfresh("Redo forward to the end");
}


// ---- a new project's road in 3D ----

// A survey of 11 x 11 points 20 m apart from (E0, N0), 400 km off the
// grid's origin, on a tilted, curved ground.
constexpr double SurveyE0 = 400000.37, SurveyN0 = 4200000.61;
double SurveyHeight(int I, int J) { return 250 + 0.4 * I + 0.2 * J * J; }

QPoint PixelOf(TGrx& View, double X, double Y)
{
    double px = 0, py = 0;
    View.WorldToPixel(X, Y, px, py);
    return QPoint(int(std::lround(px)), int(std::lround(py)));
}

void ClickAt(QWidget* Control, const QPoint& P, Qt::MouseButton Button = Qt::LeftButton)
{
    QTest::mouseMove(Control, P);
    QTest::mouseClick(Control, Button, {}, P);
    QApplication::processEvents();
}

// The file's ground and roads put back at the origin its header states
// (x east, y up, z south), by mesh name.
struct TObjPlaced {
    std::map<std::string, std::array<double, 6>> Boxes;  // E, N, H low; E, N, H high
    std::string Output;
};
TObjPlaced ExportedObjPlaced(TVialtro3dForm& Window, const std::filesystem::path& Obj,
                             const std::filesystem::path& Scratch)
{
    TObjPlaced placed;
    if (!Window.ExportOBJ(Obj.string())) {
        placed.Output = "the export failed";
        return placed;
    }
    std::ifstream in(Obj);
    double e = NAN, n = NAN, h = NAN;
    for (std::string line; std::getline(in, line);)
        if (std::sscanf(line.c_str(), "# Origin (0, 0, 0) at E %lf, N %lf, H %lf", &e, &n, &h) == 3)
            break;
    const exporttest::TObjReadBack r = exporttest::ReadObjWithAssimp(Obj, Scratch);
    placed.Output = r.Output;
    if (!std::isfinite(e) || !r.Ran) {
        placed.Output += "\nno origin in the header, or assimp did not read the file";
        return placed;
    }
    for (const auto& [name, m] : r.Meshes)
        placed.Boxes[name] = {m.Min[0] + e, n - m.Max[2], m.Min[1] + h, m.Max[0] + e, n - m.Min[2], m.Max[1] + h};
    return placed;
}

// File > New, then as a user makes a road in 3D there: Ground points
// imported and triangulated, a road of three clicks in the plan, its grade
// line of clicks in the profile, its sections computed in a batch, and
// Project > Management's "Build 3D on the current terrain" for it.
struct NewProjectRoadIn3d : Workspace3dDock {
    NewProjectRoadIn3d()
    {
        RegisterRoadRooms();
        RegisterBatchSectionCommands();
        RegisterSectionEditCommands();
    }
    void TearDown() override
    {
        RoadServices().UpdateHub = nullptr;
        Workspace3dDock::TearDown();
    }
    TRoad* Road = nullptr;
    int32_t RoadSetId = -1;
    THoriz& Horiz() const { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    std::string MessageTexts() const
    {
        std::string all;
        for (const TMessageRequest& m : Messages)
            all += m.Text + "\n";
        return all;
    }
    void Survey()
    {
        const std::filesystem::path file = Root / "survey.txt";
        {
            std::ofstream out(file);
            out.precision(12);
            for (int j = 0; j < 11; ++j)
                for (int i = 0; i < 11; ++i)
                    out << SurveyE0 + 20 * i << "," << SurveyN0 + 20 * j << "," << SurveyHeight(i, j) << ",P"
                        << j * 11 + i << "\n";
        }
        ImportAndTriangulate(file);
    }
    // Road > New Road, a click at each of the points from the survey's
    // corner and a right click, the survey in the plan: the road made.
    TRoad* DrawRoad(const std::vector<std::pair<double, double>>& Clicks)
    {
        Form->Action("mi_ShowOriz")->trigger();
        PumpEvents();
        Plan->Grx()->SetExtents(SurveyE0 - 20, SurveyE0 + 220, SurveyN0 - 20, SurveyN0 + 220);
        Plan->PolyraControl->repaint();
        PumpEvents();
        const int32_t before = Horiz().Count();
        Plan->Command("mi_NewRoad")->trigger();
        PumpEvents();
        QWidget* control = Plan->PolyraControl;
        QPoint p;
        for (const auto& [x, y] : Clicks)
            ClickAt(control, p = PixelOf(*Plan->Grx(), SurveyE0 + x, SurveyN0 + y));
        ClickAt(control, p, Qt::RightButton);
        Plan->IdleAction();
        PumpEvents();
        EXPECT_EQ(Horiz().Count(), before + 1) << MessageTexts();
        return Horiz().Count() == before + 1 ? Horiz().RoadList.back().get() : nullptr;
    }
    // The road: three clicks across the survey.
    void NewRoad()
    {
        Road = DrawRoad({{40, 30}, {100, 120}, {175, 165}});
        ASSERT_NE(Road, nullptr);
        RoadSetId = Road->RoadSetID;
        ASSERT_TRUE(Road->Calculated) << Road->UncalculatedReason() << "\n" << MessageTexts();
    }
    // Profile > New grade line, 4 m above the ground's first height, from
    // before the road's start to past its end.
    void GradeLine()
    {
        Form->tlbLseTag = RoadSetId;
        Form->Action("tlbLse")->trigger();
        PumpEvents();
        auto* profile = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
        ASSERT_NE(profile, nullptr);
        TLse* lse = dynamic_cast<TLse*>(Form->Project->LseByRoadSetId(RoadSetId));
        ASSERT_TRUE(lse && lse->Fys());
        const double y = lse->Fys()->Points[0]->y + 4;
        const double length = Road->DiaPlaceList.back()->KiloPos;
        TGrx& g = *profile->LseGrx();
        g.SetExtents(-20, length + 20, y - 30, y + 30);
        profile->PolyraControl->repaint();
        PumpEvents();
        profile->findChild<QAction*>("mi_lseNewPolyLine")->trigger();
        PumpEvents();
        QPoint p;
        for (const double station : {-5.0, length / 2, length + 5})
            ClickAt(profile->PolyraControl, p = PixelOf(g, station, y));
        ClickAt(profile->PolyraControl, p, Qt::RightButton);
        ASSERT_EQ(profile->MouseFunc(), 0);
    }
    // Sections > Batch Computation of all the road's sections.
    void ComputeSections()
    {
        Form->tlbSecTag = RoadSetId;
        Form->tlbSecIsComp = false;
        Form->Action("tlbSec")->trigger();
        PumpEvents();
        auto* window = dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
        ASSERT_NE(window, nullptr);
        ASSERT_GT(ComputeEverySectionInTheBatch(*window), 0);
    }
    // A straight road of two clicks across the first, and Junctions > New
    // At-grade Intersection clicked where they cross.
    void Junction()
    {
        TRoad* across = DrawRoad({{30, 170}, {180, 40}});
        ASSERT_NE(across, nullptr);
        QWidget* control = Plan->PolyraControl;
        Road = Horiz().RoadByRoadSetID(RoadSetId);
        ASSERT_NE(Road, nullptr);
        std::vector<TRealPoint> at;
        Horiz().FindRoadCross(Road->ParLineByID(0), across->ParLineByID(0), at, 0);
        ASSERT_EQ(at.size(), 1u);
        const size_t junctions = Horiz().InterSectionList.size();
        Plan->Grx()->ClearSelected();
        Plan->Command("mi_NewIntersection")->trigger();
        PumpEvents();
        ClickAt(control, PixelOf(*Plan->Grx(), at[0].xi, at[0].yi));
        Plan->IdleAction();
        PumpEvents();
        ASSERT_EQ(Horiz().InterSectionList.size(), junctions + 1) << MessageTexts();
    }
    // Project > Management, the road chosen, "Build 3D on the current
    // terrain", OK.
    void BuildIn3d()
    {
        const bool opened = InTheRoadsManager(*Form, RoadSetId, [](TErgoAdminForm& Dialog) {
            Dialog.bCreateOrUpdateT3dObject->click();
        });
        ASSERT_TRUE(opened) << "the manager did not open";
    }
};

// On a new project whose survey, road and junction were made after File >
// New, Project > Management's "Build 3D on the current terrain" added the
// road's object while the docked 3D view and the 3D window stayed on the
// terrain alone: no road in 3D, File > Update greyed, and Export to OBJ
// wrote the ground without the road. Only Save, Close and Open showed the
// road in the dock, and never in the 3D window. Each row is seen on each
// route that reaches it; the OBJ's meshes, put back at the origin its
// header states, lie where the survey and the road's clicks put them.
TEST_F(NewProjectRoadIn3d, ARoadBuiltOnANewProjectsTerrainIsWhatEvery3dViewShowsAsOnAnOpenedProject)
{
    TTexturePacks packs;
    struct TRoute {
        const char* Name;
        bool WindowOnTheTerrain;  // the 3D window opened before the road was built
        bool SavedAndOpened;
    };
    const TRoute routes[] = {
        {"NewProjectWithThe3dWindowOpenOnItsTerrain", true, false},
        {"NewProjectWithThe3dWindowFirstOpenedAfterTheRoad", false, false},
        {"TheNewProjectSavedClosedAndOpenedAgain", true, true},
    };
    // The survey's box: hand figures of the points written.
    const double lowE = SurveyE0, highE = SurveyE0 + 200, lowN = SurveyN0, highN = SurveyN0 + 200;
    const double lowH = SurveyHeight(0, 0), highH = SurveyHeight(10, 10);
    TVialtro3dForm* window = nullptr;
    const auto show3dWindow = [&] {
        Form->Action("mi_Show3d")->trigger();
        PumpEvents();
        window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
        ASSERT_NE(window, nullptr);
        window->RefreshView();
    };
    const auto showPlan = [&] {
        Form->Action("mi_ShowOriz")->trigger();
        PumpEvents();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
        ServeFrame(*Form->T3dViewForm);
    };
    const auto expectGroundOfTheSurvey = [&](const TObjPlaced& Obj, const std::string& Row) {
        const auto ground = Obj.Boxes.find("terrain");
        ASSERT_NE(ground, Obj.Boxes.end()) << Row << "\n" << Obj.Output;
        const std::array<double, 6> want = {lowE, lowN, lowH, highE, highN, highH};
        for (size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(ground->second[k], want[k], 0.01) << Row << ": ground coordinate " << k;
    };
    // Both views on the road's object: the dock's caption names it.
    const auto expectRoadShown = [&](const std::string& Row) {
        TT3dViewForm& dock = *Form->T3dViewForm;
        for (const TT3dObject* o : {dock.Grx3d->CurrentT3dObject(), window ? window->View()->CurrentT3dObject() : nullptr}) {
            ASSERT_NE(o, nullptr) << Row;
            EXPECT_TRUE(o->HasRoads()) << Row << ": " << o->Name << " shown, not the road";
            if (o->HasRoads()) {
                EXPECT_EQ(o->CSectionListSet->GetCSectionList(0).RoadSetId(), RoadSetId) << Row;
            }
        }
        EXPECT_EQ(dock.T3dObjectId, dock.Grx3d->CurrentT3dObject()->Id) << Row;
        EXPECT_EQ(dock.tbCurrentT3dObject->text().toStdString(), dock.Grx3d->CurrentT3dObject()->Name) << Row;
    };
    for (const TRoute& route : routes) {
        SCOPED_TRACE(route.Name);
        OpenSample();
        ASSERT_TRUE(Form->CloseFile(false));
        window = nullptr;
        ASSERT_NO_FATAL_FAILURE(NewProjectInThePlan());
        ASSERT_NO_FATAL_FAILURE(Survey());

        // Terrain: both views on the survey, the OBJ's ground where it lies.
        if (route.WindowOnTheTerrain) {
            ASSERT_NO_FATAL_FAILURE(show3dWindow());
            const TT3dObject* shown = window->View()->CurrentT3dObject();
            ASSERT_NE(shown, nullptr);
            EXPECT_FALSE(shown->HasRoads());
            EXPECT_EQ(Form->T3dViewForm->Grx3d->CurrentT3dObject(), shown);
            expectGroundOfTheSurvey(ExportedObjPlaced(*window, Root / "terrain.obj", Root), "terrain");
            ASSERT_NO_FATAL_FAILURE(showPlan());
        }

        // Road: made, its grade line and sections, built in 3D.
        ASSERT_NO_FATAL_FAILURE(NewRoad());
        ASSERT_NO_FATAL_FAILURE(GradeLine());
        ASSERT_NO_FATAL_FAILURE(ComputeSections());
        ASSERT_NO_FATAL_FAILURE(showPlan());
        Messages.clear();
        ASSERT_NO_FATAL_FAILURE(BuildIn3d());
        ASSERT_EQ(MessageTexts(), TranslateText("Η ενημέρωση του 3D έγινε με επιτυχία.") + "\n");
        ServeFrame(*Form->T3dViewForm);
        if (route.SavedAndOpened) {
            const std::filesystem::path file = Root / "new.qzw";
            ASSERT_TRUE(Form->SaveFileTo(file));
            ASSERT_TRUE(Form->CloseFile(false));
            window = nullptr;
            ASSERT_TRUE(Form->DoLoadFile(file));
            Form->InitializeProject();
            PumpEvents();
            ServeFrame(*Form->T3dViewForm);
            Road = Horiz().RoadByRoadSetID(RoadSetId);
            ASSERT_NE(Road, nullptr);
        }
        ASSERT_NO_FATAL_FAILURE(show3dWindow());
        expectRoadShown("road");

        // Junction: a straight road across the first, an at-grade
        // intersection where they cross; both views on the followed object,
        // which is what a full update builds of the project.
        ASSERT_NO_FATAL_FAILURE(showPlan());
        ASSERT_NO_FATAL_FAILURE(Junction());
        ServeRoadsFollow(*Form);
        ASSERT_NO_FATAL_FAILURE(show3dWindow());
        expectRoadShown("junction");
        const int32_t id = window->View()->CurrentT3dObject()->Id;
        const std::string followed = ObjectBytes(*window->View()->CurrentT3dObject());

        // Update: File > Update > Full offered and building the same object,
        // both views staying on it.
        QAction* full = window->findChild<QAction*>("mi_UpdateT3dComplete");
        ASSERT_NE(full, nullptr);
        EXPECT_TRUE(full->isEnabled()) << "File > Update > Full greyed";
        QMenu* update = window->FormMenu()->findChild<QMenu*>("mi_UpdateT3d");
        ASSERT_NE(update, nullptr);
        EXPECT_TRUE(update->menuAction()->isEnabled()) << "File > Update greyed";
        if (full->isEnabled()) {
            Messages.clear();
            full->trigger();
            PumpEvents();
            ASSERT_NO_FATAL_FAILURE(showPlan());
            ASSERT_NO_FATAL_FAILURE(show3dWindow());
            expectRoadShown("update");
            TT3dObject* fresh = window->View()->CurrentT3dObject();
            fresh->Id = id;
            EXPECT_EQ(ObjectBytes(*fresh), followed) << "the junction's road against the one built afresh";
        }

        // OBJ: the road's sections computed again after the junction and
        // the object updated; the ground of the survey and the road's
        // pavement where it was clicked (15 m either side of its ends at
        // most), at the grade line's height (4 m above the ground at the
        // start, (40, 30): 250 + 0.4 * 2 + 0.2 * 1.5 ^ 2), both under the
        // header's origin.
        ASSERT_NO_FATAL_FAILURE(ComputeSections());
        ASSERT_NO_FATAL_FAILURE(show3dWindow());
        if (full->isEnabled()) {
            full->trigger();
            PumpEvents();
            window->RefreshView();
        }
        const TObjPlaced obj = ExportedObjPlaced(*window, Root / "road.obj", Root);
        expectGroundOfTheSurvey(obj, "OBJ");
        const auto pavement = obj.Boxes.find("asphalt");
        EXPECT_NE(pavement, obj.Boxes.end()) << "no road in the OBJ\n" << obj.Output;
        if (pavement != obj.Boxes.end()) {
            const std::array<double, 6>& b = pavement->second;
            const double grade = 250 + 0.4 * 2 + 0.2 * 1.5 * 1.5 + 4;
            const std::array<double, 6> near = {SurveyE0 + 40, SurveyN0 + 30, grade, SurveyE0 + 175, SurveyN0 + 165, grade};
            const std::array<double, 6> within = {15, 15, 1.5, 15, 15, 1.5};
            for (size_t k = 0; k < 6; ++k)
                EXPECT_NEAR(b[k], near[k], within[k]) << "pavement coordinate " << k;
        }
        CloseEveryMainWindow();
    }
}

}  // namespace
}  // namespace vialtro::testing
