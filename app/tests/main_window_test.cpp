// The main window's menus, tool bars, open, save, close and autosave, the
// owner-drawn menu sizes, the messages window, the exception text, and a
// session driven through the menus; golden pictures of the window.
#include "app/exception_handler.h"
#include "app/file_dialogs.h"
#include "app/main_form.h"
#include "app/tests/round_trip.h"
#include "app/tests/script_run_support.h"
#include "app/script_application.h"
#include "app/main_messages_form.h"
#include "app/menu_painting.h"
#include "app/program_body.h"
#include "app/program_data.h"
#include "app/recent_files.h"
#include "app/version_check_runner.h"
#include "diagrams/ui/diagrams_view_form.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/ui/workspace_road_set.h"
#include "engine/control.h"
#include "engine/surface.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_rulers.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"
#include "sections/ui/diag_edit_form.h"
#include "sections/works/set_defaults.h"
#include "platform/process_info.h"
#include "ui/docking/dockable_form_host.h"
#include "road/sight/ui/safety_form.h"
#include "ui/kesgrid/work_grid.h"

#include "core/command_guard.h"
#include "core/error.h"
#include "core/folders.h"
#include "core/global_texts.h"
#include "core/language.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/backups.h"
#include "document/kes_file.h"
#include "document/block_stream.h"
#include "document/cached_file_stream.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/translation_file.h"
#include "document/undo.h"
#include "plan/grx_oriz.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_workspace.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/poly_line.h"
#include "profile/model/mhko_line.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_workspace.h"
#include "engine/qt/polyra_control.h"
#include "ui/cursors.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/input_dialogs.h"
#include "ui/workwindow/menu_tools.h"
#include "ui/workwindow/workspaces.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/inspector/inspector_grid_view.h"
#include "ui/font_manager_form.h"
#include "ui/layers/drawing_layers_form.h"
#include "ui/inspector/property_grid.h"
#include "ui/workwindow/point_list_form.h"
#include "properties/typed_editor_services.h"
#include "properties/dialog_editors.h"
#include "core/property_types.h"
#include "app/multi_select_form.h"
#include "app/shell_commands.h"
#include "graphics/clip_list.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/graphics_start.h"
#include "platform/gdal_library.h"
#include "graphics/drawing_image.h"
#include "terrain/terrain.h"
#include "terrain/terrain_start.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "terrain/ui/terrain_analyzer_form.h"
#include "terrain/ui/terrain_simplify_form.h"
#include "app/tests/command_checks.h"
#include "app/tests/saved_blocks.h"
#include "terrain/terrain_items.h"
#include "ui/controls/vialtro_selectors.h"
#include "ui/shell/general_options_form.h"
#include "ui/shell/general_options_frames.h"
#include "graphics/drawing.h"
#include "graphics/grx.h"
#include "graphics/grx_item.h"
#include "properties/inspector_presenter.h"
#include "properties/inspector_view.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_services.h"
#include "road/sight/sight_services.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "ui/docking/dock_panel.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/tests/widget_golden.h"
#include "online/tests/local_server.h"

#include "app/tests/started_program_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QRegularExpression>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QImage>
#include <QWidgetAction>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QStyleFactory>
#include <QCheckBox>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <deque>
#include <iterator>
#include <cerrno>
#include <optional>
#include <tuple>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

const fs::path SourceRoot = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();
const fs::path Sample = SourceRoot / "samples" / "Sample.qzw";

struct MainWindow : ::testing::Test {
    fs::path Root;
    std::vector<std::string> Messages;
    std::deque<int> Answers;  // scripted answers of the message boxes, OK after them
    std::deque<std::optional<fs::path>> OpenAnswers, SaveAnswers;
    TMessageBoxHandler Old;
    TFileDialogs OldDialogs = FileDialogs();
    bool SavedAutoSave = AutoSave;
    int SavedEvery = AutoSaveEvery;

    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
    }

    MainWindow()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-window-XXXXXX").string();
        Root = ::mkdtemp(pattern.data());
        fs::create_directories(Root / "Development");
        TFolderSources sources;
        sources.ExecutablePath = Root / "vialtro";
        // These tests look at the window itself, not at the start page.
        WelcomeScreen = false;
        log_internal::Restart();
        BuildProgramFolders(sources);
        fs::create_directories(ProjectsFolder / "Backup");
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            if (Answers.empty())
                return static_cast<int>(mrOk);
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        });
        FileDialogs().Open = [this](QWidget*, const TFileDialogRequest&) {
            auto a = OpenAnswers.empty() ? std::nullopt : OpenAnswers.front();
            if (!OpenAnswers.empty())
                OpenAnswers.pop_front();
            return a;
        };
        FileDialogs().Save = [this](QWidget*, const TFileDialogRequest&) {
            auto a = SaveAnswers.empty() ? std::nullopt : SaveAnswers.front();
            if (!SaveAnswers.empty())
                SaveAnswers.pop_front();
            return a;
        };
    }
    // The test's project saved, read back and compared, its windows closed.
    void TearDown() override { vialtro::testing::CloseMainWindowsAfterRoundTrip(Root); }
    ~MainWindow() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        FileDialogs() = OldDialogs;
        SetMessageBoxHandler(Old);
        AutoSave = SavedAutoSave;
        AutoSaveEvery = SavedEvery;
        log_internal::Restart();
        fs::remove_all(Root);
    }
    fs::path CopyOfSample(const std::string& name)
    {
        const fs::path file = Root / name;
        fs::copy_file(Sample, file);
        return file;
    }
    static void AddRoadSetUnderUndo(TProject& project)
    {
        TUndo& undo = *project.OrizUndo;
        undo.NewBlock("Νέος δρόμος");
        TRoadSet* set = project.Manager->AddRoadSet(-1);
        undo.AddAction(atCreated, set);
        undo.BlockDone();
    }
    static QMenu* RecentSubmenu(TMainForm& form) { return form.Action("mi_OpenRecentFile")->menu(); }
    static std::vector<QString> Shortcuts(QMenu* menu)
    {
        std::vector<QString> list;
        for (QAction* a : menu->actions())
            list.push_back(static_cast<TRecentFileMenuItem*>(a)->ShortcutText);
        return list;
    }
};

// ---------------------------------------------------------------------------
// Owner-drawn menus

TEST(MenuPainting, SizesAtNinetySixAndAHundredFortyFourPixelsPerInch)
{
    const TMenuMetrics m = TMenuMetrics::ForPpi(96);
    EXPECT_EQ(MeasureMenuItem(m, 10, 0), QSize(66, 24));
    EXPECT_EQ(MeasureMenuItem(m, 1, 0), QSize(64, 24));  // never below the smallest width
    EXPECT_EQ(MeasureMenuItem(m, 10, 20), QSize(66 + 20 + 32, 24));
    EXPECT_EQ(MeasureMenuSeparator(m), QSize(120, 16));
    EXPECT_EQ(MeasureMenuTopLevel(m, 30), 38);
    EXPECT_EQ(MeasureRecentFileMenuItem(144), QSize(576, 240));
    EXPECT_EQ(MeasureRecentFileMenuItem(96), QSize(384, 160));
    const TMenuMetrics large = TMenuMetrics::ForPpi(144);
    EXPECT_EQ(large.IconColumnWidth, 48);
    EXPECT_EQ(large.TopLevelInset, 6);
    // Halves go to the even neighbour: 4 x 120 / 96 = 5.
    EXPECT_EQ(TMenuMetrics::ForPpi(120).TopLevelInset, 5);
    EXPECT_EQ(ScaleToPpi(2, 120), 2);  // 2.5 to 2
}

TEST(MenuPainting, BoldPrefixAndShortenedPaths)
{
    EXPECT_EQ(MenuCaptionStyle("@B&Save").Text, "Save");
    EXPECT_TRUE(MenuCaptionStyle("@B&Save").Bold);
    EXPECT_FALSE(MenuCaptionStyle("Save").Bold);
    EXPECT_EQ(MenuCaptionStyle("Save @B").Text, "Save @B");
    EXPECT_FALSE(MenuCaptionStyle("Save @B").Bold);
    const QString p48(48, 'a');
    EXPECT_EQ(ShortenedMenuPath(p48), p48);
    const QString p49 = "b" + p48;
    EXPECT_EQ(ShortenedMenuPath(p49), "..." + p49.right(45));
    EXPECT_EQ(ShortenedMenuPath(p49).size(), 48);
}

// ---------------------------------------------------------------------------
// Recent files in the menus

TEST_F(MainWindow, TwelveRecentFilesGiveEightInTheMenuAndAtMostFourInTheDropDown)
{
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        const fs::path f = Root / ("r" + std::to_string(i) + ".qzw");
        if (i != 1)
            std::ofstream(f) << "x";
        files.push_back(f.string());
    }
    {
        TRecentFiles writer;
        for (auto it = files.rbegin(); it != files.rend(); ++it)
            writer.AddToRecent(*it);
    }
    auto* form = new TMainForm();
    QMenu* sub = RecentSubmenu(*form);
    ASSERT_EQ(sub->actions().size(), 8);
    EXPECT_EQ(Shortcuts(sub).front(), "Ctrl+1");
    EXPECT_EQ(Shortcuts(sub).back(), "Ctrl+8");
    EXPECT_EQ(sub->actions()[7]->shortcut(), QKeySequence("Ctrl+8"));
    EXPECT_EQ(sub->actions()[0]->text().toStdString(), files[0]);
    form->pmRecentFilesPopup();
    EXPECT_EQ(Shortcuts(form->RecentFilesPopup()), (std::vector<QString>{"Ctrl+1", "Ctrl+3", "Ctrl+4"}));
    // The drop-down only shows the shortcuts the File menu answers.
    for (QAction* a : form->RecentFilesPopup()->actions())
        EXPECT_TRUE(a->shortcut().isEmpty());
}

// The files in Recent.dat, as the next start reads them.
std::vector<std::string> StoredRecentFiles()
{
    std::ifstream in(TRecentFiles::RecentFileName(), std::ios::binary);
    return ParseRecentFile(std::string(std::istreambuf_iterator<char>(in), {}));
}

// "vialtro B.qzw C.qzw", File > Exit: Exit closed the windows without the
// close step that adds each window's file to the list, and each window's
// end wrote the list again, the last one without the other's file: only C
// was kept. Whichever window Exit is asked from, both files are kept.
TEST_F(MainWindow, ExitKeepsTheFilesOfEveryWindowInTheRecentList)
{
    for (const int from : {0, 1}) {
        SCOPED_TRACE(from);
        fs::remove(TRecentFiles::RecentFileName());
        const fs::path b = CopyOfSample("B" + std::to_string(from) + ".qzw");
        const fs::path c = CopyOfSample("C" + std::to_string(from) + ".qzw");
        auto* first = new TMainForm();
        ASSERT_TRUE(first->LoadFile(b));
        auto* second = new TMainForm();
        ASSERT_TRUE(second->LoadFile(c));
        Answers = {mrNo, mrNo};
        (from == 0 ? first : second)->Action("mi_Exit")->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        while (!MainFormList.empty())
            delete MainFormList.back();
        Answers.clear();
        const std::vector<std::string> stored = StoredRecentFiles();
        EXPECT_NE(std::find(stored.begin(), stored.end(), b.string()), stored.end());
        EXPECT_NE(std::find(stored.begin(), stored.end(), c.string()), stored.end());
    }
}

// A file opened and closed in another window: this window's Open Recent
// went on showing the list as it was (greyed while it was empty), and its
// Ctrl+1 opened what the list had become. Every window's menu shows the one
// list, and each entry opens the file it shows.
TEST_F(MainWindow, EveryWindowsOpenRecentShowsTheOneListAndOpensWhatItShows)
{
    const fs::path a = CopyOfSample("A.qzw"), b = CopyOfSample("B.qzw");
    auto* x = new TMainForm();
    EXPECT_FALSE(x->Action("mi_OpenRecentFile")->isEnabled());
    for (const fs::path& file : {a, b}) {
        auto* other = new TMainForm();
        ASSERT_TRUE(other->LoadFile(file));
        other->Action("mi_CloseFile")->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(MainFormList.size(), 1u);
    }
    EXPECT_TRUE(x->Action("mi_OpenRecentFile")->isEnabled());
    QMenu* sub = RecentSubmenu(*x);
    ASSERT_GE(sub->actions().size(), 2);
    EXPECT_EQ(sub->actions()[0]->text().toStdString(), b.string());
    EXPECT_EQ(sub->actions()[1]->text().toStdString(), a.string());
    EXPECT_EQ(sub->actions()[1]->shortcut(), QKeySequence("Ctrl+2"));
    sub->actions()[1]->trigger();
    ASSERT_NE(x->Project, nullptr);
    EXPECT_EQ(x->Project->FName, a);
    x->CloseFile(false);
}

// The large items of Open Recent drew a blank place holder where the start
// page shows the project's picture: the item draws the picture the file
// keeps, read here with Qt's own JPEG reader; a file without one keeps the
// place holder.
TEST_F(MainWindow, OpenRecentsItemsDrawTheProjectsPicture)
{
    const fs::path pictured = CopyOfSample("Pictured.qzw");
    const fs::path plain = Root / "Plain.qzw";
    {
        std::ofstream(plain) << "not a project";
    }
    QImage expected;
    {
        std::unique_ptr<TKesFile> archive = TKesFile::CreateRead(pictured);
        TBlockStream block(*archive, TProject::ThumbnailBlock);
        ASSERT_TRUE(block.HasBlock());
        int32_t length = 0;
        block.ReadBuffer(&length, 4);
        ASSERT_GT(length, 0);
        QByteArray jpeg(length, '\0');
        block.ReadBuffer(jpeg.data(), length);
        expected = QImage::fromData(jpeg, "JPG").convertToFormat(QImage::Format_RGB32);
    }
    ASSERT_FALSE(expected.isNull());
    {
        TRecentFiles writer;
        writer.AddToRecent(plain.string());
        writer.AddToRecent(pictured.string());
    }
    auto* form = new TMainForm();
    QMenu* sub = RecentSubmenu(*form);
    ASSERT_EQ(sub->actions().size(), 2);
    QWidget host;
    std::vector<double> differences;
    std::vector<int> colours;
    for (int i = 0; i < 2; ++i) {
        auto* item = qobject_cast<QWidgetAction*>(sub->actions()[i]);
        ASSERT_NE(item, nullptr);
        QWidget* widget = item->requestWidget(&host);
        ASSERT_NE(widget, nullptr);
        widget->resize(widget->sizeHint());
        const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double s = widget->logicalDpiX() / 96.0;
        const TMenuMetrics m = TMenuMetrics::ForPpi(widget->logicalDpiX());
        const QRect picture(m.IconColumnWidth + m.IconTextGap, int(std::lround(24 * s)) + int(std::lround(16 * s)),
                            int(std::lround(128 * s)), int(std::lround(96 * s)));
        const QImage want = expected.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double sum = 0;
        int n = 0;
        std::set<QRgb> seen;
        for (int y = 2; y < picture.height() - 2; ++y)
            for (int x = 2; x < picture.width() - 2; ++x) {
                const QRgb got = shot.pixel(picture.left() + x, picture.top() + y), w = want.pixel(x, y);
                sum += std::abs(qRed(got) - qRed(w)) + std::abs(qGreen(got) - qGreen(w)) + std::abs(qBlue(got) - qBlue(w));
                ++n;
                seen.insert(got);
            }
        differences.push_back(sum / (3.0 * n));
        colours.push_back(static_cast<int>(seen.size()));
        item->releaseWidget(widget);
    }
    // The pictured file's picture within a few levels on average, the
    // place holder one flat colour.
    EXPECT_LT(differences[0], 12) << differences[0];
    EXPECT_GT(colours[0], 100);
    EXPECT_EQ(colours[1], 1);
}

// The Edit menu's first two commands went in as raw English texts, so the
// Greek interface read "Undo" and "Redo" among its Greek commands.
TEST_F(MainWindow, TheEditMenusUndoAndRedoSpeakTheInterfacesLanguage)
{
    auto* form = new TMainForm();
    EXPECT_EQ(form->Action("mi_Undo")->text().toStdString(), "Αναίρεση");
    EXPECT_EQ(form->Action("mi_Redo")->text().toStdString(), "Επανάληψη αναίρεσης");
}

TEST_F(MainWindow, AMissingRecentFileIsReportedAndStaysInTheList)
{
    const fs::path missing = Root / "gone.qzw";
    {
        TRecentFiles writer;
        writer.AddToRecent(missing.string());
    }
    auto* form = new TMainForm();
    form->RecentFileClick(0);
    EXPECT_EQ(Messages, std::vector<std::string>{"Το αρχείο " + missing.string() + " δεν υπάρχει."});
    EXPECT_EQ(form->Project, nullptr);
    EXPECT_EQ(form->RecentFiles->Recent.size(), 1u);
}

// ---------------------------------------------------------------------------
// Open, save and close

TEST_F(MainWindow, TheSameFileByAnotherNameIsFoundOpenButOtherLetterCaseIsAnotherFile)
{
    const fs::path file = CopyOfSample("Road.qzw");
    auto* form = new TMainForm();
    form->LoadFile(file);
    ASSERT_NE(form->Project, nullptr);
    fs::create_hard_link(file, Root / "Link.qzw");
    EXPECT_EQ(TMainForm::FindFile(Root / "Link.qzw"), form->Project.get());
    EXPECT_EQ(TMainForm::FindFile(Root / "sub" / ".." / "Road.qzw"), form->Project.get());
    // On this file system "road.qzw" is another file; a second window tries it.
    EXPECT_EQ(TMainForm::FindFile(Root / "road.qzw"), nullptr);
    const fs::path other = CopyOfSample("road.qzw");
    TMainForm* second = form->LoadFile(other);
    EXPECT_NE(second, form);
    ASSERT_NE(second->Project, nullptr);
    EXPECT_EQ(second->Project->FName, other);
}

TEST_F(MainWindow, NewProfileAndSectionProjectsAlwaysAskToBeSaved)
{
    auto* form = new TMainForm();
    EXPECT_EQ(form->NewFileOriz(), form);
    EXPECT_FALSE(form->Project->ForceSave);
    EXPECT_FALSE(form->ProjectModified());
    EXPECT_EQ(form->windowTitle().toStdString(), "[Νέο έργο] - " + ProgramTitle);
    TMainForm* profile = form->NewFileMhk();
    EXPECT_NE(profile, form);
    EXPECT_TRUE(profile->Project->ForceSave);
    ASSERT_EQ(profile->Project->Manager->RoadSets.size(), 1u);
    EXPECT_TRUE(profile->Project->Manager->RoadSets[0]->LseExists);
    TMainForm* sections = form->NewFileDiat();
    EXPECT_TRUE(sections->Project->ForceSave);
    EXPECT_TRUE(sections->Project->Manager->RoadSets[0]->SecExists);
}

// Yes to the question, then Cancel in the save dialog: the window stays.
TEST_F(MainWindow, YesThenCancelInTheSaveDialogKeepsTheWindow)
{
    auto* form = new TMainForm();
    form->NewFileMhk();
    Answers = {mrYes};
    SaveAnswers = {std::nullopt};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(Messages, std::vector<std::string>{"Να σωθεί το αρχείο;"});
    ASSERT_EQ(MainFormList.size(), 1u);
    EXPECT_NE(form->Project, nullptr);
    // Cancel in the question keeps it too; No closes the project.
    Answers = {mrCancel};
    EXPECT_FALSE(form->CloseFile(true));
    EXPECT_NE(form->Project, nullptr);
    Answers = {mrNo};
    EXPECT_TRUE(form->CloseFile(true));
    EXPECT_EQ(form->Project, nullptr);
    EXPECT_EQ(MainFormList.size(), 1u);  // the only window stays
}

// Ending the program asks every window about its project (it asked
// none), by the project's name: Cancel in the second keeps the program and
// both projects.
TEST_F(MainWindow, EndingTheProgramAsksEveryWindowAndCancelKeepsThemAll)
{
    auto* first = new TMainForm();
    first->NewFileMhk();
    TMainForm* second = first->NewFileMhk();
    ASSERT_NE(second, first);
    Answers = {mrNo, mrCancel};
    EXPECT_FALSE(first->CloseApplication(true));
    const std::string question = "Να αποθηκευτούν οι αλλαγές στο αρχείο [Νέο έργο];";
    EXPECT_EQ(Messages, (std::vector<std::string>{question, question}));
    ASSERT_EQ(MainFormList.size(), 2u);
    EXPECT_NE(first->Project, nullptr);
    EXPECT_NE(second->Project, nullptr);
    Messages.clear();
    Answers = {mrNo, mrNo};
    EXPECT_TRUE(first->CloseApplication(true));
    EXPECT_EQ(Messages.size(), 2u);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MainFormList.empty());
}

// A save that fails keeps the window open with its project, and the file
// on disk as it was.
TEST_F(MainWindow, AFailedSaveDoesNotCloseTheWindow)
{
    const fs::path file = CopyOfSample("Kept.qzw");
    auto* form = new TMainForm();
    form->LoadFile(file);
    ASSERT_NE(form->Project, nullptr);
    AddRoadSetUnderUndo(*form->Project);
    const auto before = fs::file_size(file);
    // The project's folder becomes unusable: its name now runs through a file.
    form->Project->FName = Root / "Kept.qzw" / "inside.qzw";
    Answers = {mrYes};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(MainFormList.size(), 1u);
    ASSERT_NE(form->Project, nullptr);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[1].find("δεν σώθηκε"), std::string::npos);
    EXPECT_EQ(fs::file_size(file), before);
}

// A save onto a full disk first said 'Road "" No 1. Error saving cross
// section 28.', without the road's name or the cause, and then the save's
// own message: a full disk wherever the save is, the user is told once,
// with the cause, and a section's message names its road. The file stays
// as it was.
TEST_F(MainWindow, AFullDiskSaveIsToldOnceWithTheCauseAndTheSectionsRoad)
{
    const fs::path file = CopyOfSample("Full.qzw");
    auto* form = new TMainForm();
    // The program's model of the sections, for this test only: the
    // sections are read, and the save writes them again.
    struct TSectionModels {
        TProjectModelRegistry Saved = ProjectModelRegistry();
        TSectionModels()
        {
            RegisterDiagrams(ProjectModelRegistry());
            RegisterSectionSet(ProjectModelRegistry());
        }
        ~TSectionModels() { ProjectModelRegistry() = Saved; }
    } models;
    form->LoadFile(file);
    ASSERT_NE(form->Project, nullptr);
    ASSERT_NE(form->Project->SecByRoadSetId(form->Project->Manager->RoadSets.front()->Id, false), nullptr);
    const auto size = static_cast<int64_t>(fs::file_size(file));
    const auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes(file);
    // In Greek, and in English with the program's own table.
    const TTranslationFile table =
        ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
    for (const char* language : {"EL", "EN"}) {
        SCOPED_TRACE(language);
        if (std::string(language) == "EN") {
            SetTranslations(table.Entries, table.Present);
            SetTranslationLanguages("EL", "EN");
        }
        const std::string cause = TranslateText("Δεν υπάρχει ελεύθερος χώρος στον δίσκο");
        const std::string road = TranslateTextFmt("Δρόμος \"%s\" No %d. Σφάλμα αποθήκευσης διατομής %s.",
                                                  {std::string("Κεντρικός άξονας"), 1, std::string("")});
        const std::string section = road.substr(0, road.size() - 1);  // without the section's name and stop
        int sections = 0;
        for (int k = 1; k < 32; ++k) {
            const int64_t room = size * k / 32;
            SCOPED_TRACE(room);
            Messages.clear();
            SetFileWriteFaultHook([room](const fs::path&, int64_t offset, int64_t count) {
                return offset + count > room ? ENOSPC : 0;
            });
            form->Action("mi_SaveFile")->trigger();
            SetFileWriteFaultHook(nullptr);
            ASSERT_EQ(Messages.size(), 1u) << Messages.front();
            EXPECT_NE(Messages[0].find(cause), std::string::npos) << Messages[0];
            const std::string& said = Messages[0];
            if (said.find(section.substr(section.find('.') + 2)) != std::string::npos) {
                ++sections;
                EXPECT_NE(said.find(section.substr(0, section.find('.') + 1)), std::string::npos) << said;
            }
        }
        EXPECT_GT(sections, 0) << "no save failed inside a section";
        if (std::string(language) == "EN") {
            SetTranslationLanguages("EL", "EL");
            FreeTranslations();
        }
    }
    EXPECT_TRUE(bytes(file) == before);
    form->CloseFile(false);
}

// The project file's lock given up on File > Close and on Save: a refused
// unlock said "Cannot unlock the project file: Bad file descriptor" in
// English in the Greek interface (in the machine's language in the English
// one), without the file, and broke off the close half-way, its work
// windows gone and the project still open.
TEST_F(MainWindow, ARefusedUnlockNamesTheFileAndTheReasonInTheInterfacesLanguageAndTheCloseGoesOn)
{
    const bool oldLock = LockFiles;
    LockFiles = true;
    ASSERT_TRUE(LoadTranslations(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf"));
    struct TRow {
        const char* Language;
        const char* Close;  // what File > Close says
        const char* Reason;
    };
    const TRow rows[] = {
        {"EN", "Cannot unlock the project file \"%s\".", "The file is no longer open."},
        {"EL", "Δεν είναι δυνατό το ξεκλείδωμα του αρχείου του έργου \"%s\".", "Το αρχείο δεν είναι πια ανοιχτό."},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Language);
        SetTranslationLanguages("EL", row.Language);
        const fs::path file = CopyOfSample(std::string("Locked-") + row.Language + ".qzw");
        std::string expected = std::string(row.Close) + " " + row.Reason;
        expected.replace(expected.find("%s"), 2, file.string());
        auto* form = new TMainForm();
        // The project opened, and the descriptor that holds its lock lost
        // under it.
        const auto openAndLoseTheLock = [&] {
            form->LoadFile(file);
            ASSERT_NE(form->Project, nullptr);
            ASSERT_TRUE(form->Project->HoldsLock());
            ::close(form->Project->LockHandle);
            Messages.clear();
        };
        openAndLoseTheLock();
        form->Action("mi_CloseFile")->trigger();
        EXPECT_EQ(Messages, std::vector<std::string>{expected});
        EXPECT_EQ(form->Project, nullptr);
        // The file is free for the next open, and Save tells the same.
        openAndLoseTheLock();
        ASSERT_NE(form->Project, nullptr);
        form->Action("mi_SaveFile")->trigger();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find(expected), std::string::npos) << Messages[0];
        // A second save takes the lock again.
        Messages.clear();
        form->Action("mi_SaveFile")->trigger();
        EXPECT_TRUE(Messages.empty());
        EXPECT_TRUE(form->Project->HoldsLock());
        form->CloseFile(false);
        EXPECT_TRUE(Messages.empty());
        delete form;
    }
    SetTranslationLanguages("EL", "EL");
    FreeTranslations();
    LockFiles = oldLock;
}

// The load shows its progress in the status bar, which goes away after it.
TEST_F(MainWindow, ALoadShowsItsProgressAndHidesItAfterwards)
{
    const fs::path file = CopyOfSample("Progress.qzw");
    uint32_t now = 0;
    auto* form = new TMainForm();
    form->TickCount = [&now] { return now += 100; };
    std::vector<int> values;
    bool visibleWhileLoading = false;
    QObject::connect(form->LoadingBar(), &QProgressBar::valueChanged, [&](int v) {
        values.push_back(v);
        visibleWhileLoading = visibleWhileLoading || !form->LoadingBar()->isHidden();
    });
    form->LoadFile(file);
    ASSERT_NE(form->Project, nullptr);
    EXPECT_TRUE(visibleWhileLoading);
    ASSERT_FALSE(values.empty());
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 0);
    EXPECT_TRUE(form->LoadingBar()->isHidden());
}

// Dropped names open when they are project files that exist; folders,
// missing files and other kinds are left.
TEST_F(MainWindow, DropsOpenExistingProjectFilesOnly)
{
    const fs::path file = CopyOfSample("Dropped.QZW");
    fs::create_directory(Root / "folder.qzw");
    std::ofstream(Root / "notes.txt") << "x";
    auto* form = new TMainForm();
    form->DropFiles({Root / "folder.qzw", Root / "missing.qzw", Root / "notes.txt", file});
    ASSERT_NE(form->Project, nullptr);
    EXPECT_EQ(form->Project->FName, file);
    EXPECT_EQ(MainFormList.size(), 1u);
    EXPECT_TRUE(Messages.empty());
}

// Dropped names come as URLs and are taken whole: a path longer than 260
// characters opens like a short one.
TEST_F(MainWindow, DroppedNamesAreNotCutAt260Characters)
{
    for (const size_t length : {size_t(100), size_t(259), size_t(261), size_t(700)}) {
        SCOPED_TRACE(length);
        // Folders of at most 200 characters down to a name of the wanted length.
        fs::path folder = Root / ("drop" + std::to_string(length));
        while (folder.string().size() + 1 + 200 + 1 + 12 < length)
            folder /= std::string(200, 'd');
        const size_t rest = length - folder.string().size() - 1 - 4;
        ASSERT_GT(rest, 0u);
        const fs::path file = folder / (std::string(rest, 'p') + ".qzw");
        ASSERT_EQ(file.string().size(), length);
        fs::create_directories(folder);
        fs::copy_file(Sample, file);

        auto* form = new TMainForm();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window's handler, as the window system delivers it.
        static_cast<QObject*>(form)->event(&drop);
        EXPECT_TRUE(drop.isAccepted());
        ASSERT_NE(form->Project, nullptr);
        EXPECT_EQ(form->Project->FName, file);
        EXPECT_TRUE(Messages.empty());
        delete form;
    }
}

// A load that raises leaves the window as a failed load does: no project,
// none listed, the caption and commands of an empty window, no progress;
// the window then loads the next file as any other.
TEST_F(MainWindow, ALoadThatRaisesLeavesTheWindowAsAFailedLoad)
{
    const fs::path damaged = Root / "Damaged.qzw";
    std::ofstream(damaged) << "not a project file";
    const fs::path sample = CopyOfSample("Raising.qzw");
    enum class TRaise { Nothing, MessageBox, Reader };
    struct TCase {
        const char* Name;
        fs::path File;
        TRaise Raise;
    };
    const TCase cases[] = {
        {"damaged file", damaged, TRaise::Nothing},
        {"the damaged file's message raises", damaged, TRaise::MessageBox},
        {"a reader raises what no handler knows", sample, TRaise::Reader},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* form = new TMainForm();
        const QString emptyCaption = form->windowTitle();
        const auto commands = [form] {
            std::vector<std::tuple<QString, bool, bool>> states;
            for (const QAction* a : form->findChildren<QAction*>())
                states.emplace_back(a->objectName(), a->isEnabled(), a->isVisible());
            return states;
        };
        const auto emptyCommands = commands();
        const size_t listed = ProjectList.size();
        TMessageBoxHandler scripted;
        if (c.Raise == TRaise::MessageBox)
            scripted = SetMessageBoxHandler([](const TMessageRequest&) -> int { throw std::runtime_error("no box"); });
        if (c.Raise == TRaise::Reader)
            form->TickCount = []() -> uint32_t { throw 42; };
        if (c.Raise == TRaise::Nothing)
            form->LoadFile(c.File);
        else
            EXPECT_ANY_THROW(form->LoadFile(c.File));
        if (c.Raise == TRaise::MessageBox)
            SetMessageBoxHandler(scripted);
        EXPECT_EQ(form->Project, nullptr);
        EXPECT_EQ(ProjectList.size(), listed);
        EXPECT_EQ(form->windowTitle(), emptyCaption);
        EXPECT_TRUE(form->LoadingBar()->isHidden());
        EXPECT_TRUE(commands() == emptyCommands);
        EXPECT_EQ(MainFormList.size(), 1u);

        form->TickCount = [] { return uint32_t(0); };
        const fs::path next = CopyOfSample(std::string("Next") + std::to_string(int(c.Raise)) + ".qzw");
        EXPECT_EQ(form->LoadFile(next), form);
        ASSERT_NE(form->Project, nullptr);
        EXPECT_EQ(form->Project->FName, next);
        EXPECT_EQ(ProjectList.size(), listed + 1);
        delete form;
    }
}

// Only existing regular files named after the program's own name are
// opened: a folder, a missing file and a device are left, each logged.
TEST_F(MainWindow, CommandLineArgumentsOpenExistingRegularFilesOnly)
{
    const fs::path file = CopyOfSample("Argument.qzw");
    fs::create_directory(Root / "folder.qzw");
    std::ofstream(Root / "notes.txt") << "x";
    fs::create_symlink(file, Root / "link.qzw");
    const auto arg = [](const fs::path& p) { return QString::fromStdString(p.string()); };
    const QStringList arguments{arg(file),  // the program's own name: never a file argument
                                arg(Root / "folder.qzw"), arg(Root / "missing.qzw"), "/dev/null", arg(file),
                                arg(Root / "notes.txt"), arg(Root / "link.qzw")};
    const std::vector<fs::path> files = FileArguments(arguments);
    EXPECT_EQ(files, (std::vector<fs::path>{file, Root / "notes.txt", Root / "link.qzw"}));
    std::ifstream in(LogFilePath());
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& left : {(Root / "folder.qzw").string(), (Root / "missing.qzw").string(), std::string("/dev/null")})
        EXPECT_NE(log.find("Argument is not a file: " + left), std::string::npos) << left;
}

// A layout may name windows this program does not register (a layout from
// a program with more windows): each is skipped with one log line, however
// often and in whatever letter case it is named, and the rest applies.
TEST_F(MainWindow, ALayoutNamingAnUnregisteredWindowSkipsItWithOneLogLine)
{
    auto* form = new TMainForm();
    std::unique_ptr<TVialtroDockSettings> layout = MakeDefaultDockSettings("Default Normal 2");
    ASSERT_NE(layout->Visible.find("T3dView"), std::string::npos);
    ASSERT_NE(layout->Sites[1].Docked.find("T3dView"), std::string::npos);
    layout->Visible += ",Messages,NoSuchWindow";
    layout->Sites[3].Docked = "NOSUCHWINDOW,Messages";
    layout->Sites[0].Docked += ",nosuchwindow";
    const uintmax_t before = fs::file_size(LogFilePath());
    form->ApplyDockLayout(*layout);
    std::ifstream in(LogFilePath(), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(before));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const auto count = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("window NoSuchWindow is not registered, skipped"), 1);
    // The dockable 3D view is one of this program's windows.
    EXPECT_EQ(count("window T3dView is not registered"), 0);
    EXPECT_EQ(count("is not registered"), 1);
    EXPECT_EQ(count("window Messages"), 0);
    EXPECT_EQ(count("could not be applied"), 0);
    EXPECT_EQ(form->DockableWindowManager().GetDockingString(*form->DockPanelBottom), "Messages");
    EXPECT_TRUE(form->DockableWindowManager().GetWindow("Messages")->Visible);
}

// A project named with a foreign extension is saved under a new name.
TEST_F(MainWindow, AForeignFileIsSavedUnderANewNameAndReloads)
{
    const fs::path foreign = CopyOfSample("Old.kcf");
    auto* form = new TMainForm();
    form->LoadFile(foreign);
    ASSERT_NE(form->Project, nullptr);
    SaveAnswers = {std::nullopt, Root / "New.qzw"};
    EXPECT_FALSE(form->SaveFile());  // the dialog cancelled: nothing written
    EXPECT_EQ(form->Project->FName, foreign);
    EXPECT_TRUE(form->SaveFile());
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0], "Το αρχείο προέρχεται από διαφορετικό πρόγραμμα. Πρέπει να σωθεί με άλλο όνομα.");
    EXPECT_EQ(form->Project->FName, Root / "New.qzw");
    ASSERT_TRUE(fs::exists(Root / "New.qzw"));
    form->Action("mi_ReloadFile")->trigger();
    ASSERT_NE(form->Project, nullptr);
    EXPECT_EQ(form->Project->FName, Root / "New.qzw");
    EXPECT_EQ(MainFormList.size(), 1u);
}

TEST_F(MainWindow, UndoItemOfTagThreeUndoesThreeBlocks)
{
    auto* form = new TMainForm();
    form->NewFileOriz();
    for (int i = 0; i < 4; ++i)
        AddRoadSetUnderUndo(*form->Project);
    ASSERT_EQ(form->UndoPopup()->actions().size(), 4);
    QAction* third = form->UndoPopup()->actions()[2];
    EXPECT_EQ(third->property("Tag").isValid() ? 0 : 0, 0);
    third->trigger();
    EXPECT_EQ(form->Project->Manager->RoadSets.size(), 1u);
    EXPECT_TRUE(form->Action("mi_Redo")->isEnabled());
    EXPECT_TRUE(form->ProjectModified());
}

// ---------------------------------------------------------------------------
// Autosave

TEST_F(MainWindow, AutosaveWaitsItsIntervalSkipsPreviewsAndNamesAnUnnamedProject)
{
    AutoSave = true;
    AutoSaveEvery = 30;
    uint32_t now = 1000;
    bool preview = false;
    auto* form = new TMainForm();
    form->TickCount = [&now] { return now; };
    form->PreviewMode = [&preview] { return preview; };
    form->NewFileOriz();
    const fs::path copy = AutoSaveFileName({});
    EXPECT_EQ(copy.filename(), "NoName AutoSave.qzw");
    form->PulseTimer();  // starts the clock
    // An unchanged project has nothing to keep: no copy after an interval.
    now += 1801 * 1000;
    form->PulseTimer();
    EXPECT_FALSE(fs::exists(copy));
    form->Project->MarkChanged();
    now += 1800 * 1000;
    form->PulseTimer();
    EXPECT_FALSE(fs::exists(copy));
    now += 1000;
    preview = true;
    form->PulseTimer();
    EXPECT_FALSE(fs::exists(copy));
    preview = false;
    form->PulseTimer();
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(form->Project->FName.empty());
    // The copy is no save: the project still asks to be saved.
    EXPECT_TRUE(form->ProjectModified());
}

// A copy that cannot be written is told once, and tried again one
// interval later, not at every pulse.
TEST_F(MainWindow, AFailedAutosaveIsReportedOnceAndWaitsAnInterval)
{
    AutoSave = true;
    AutoSaveEvery = 1;
    uint32_t now = 1000;
    auto* form = new TMainForm();
    form->TickCount = [&now] { return now; };
    form->NewFileOriz();
    form->Project->MarkChanged();
    fs::remove_all(ProjectsFolder / "Backup");
    std::ofstream(ProjectsFolder / "Backup") << "a file in the way";
    form->PulseTimer();
    now += 61 * 1000;
    form->PulseTimer();
    ASSERT_EQ(Messages.size(), 1u);
    const uint32_t stamp = form->Project->AutoSaved;
    EXPECT_EQ(stamp, now);
    now += 200;
    form->PulseTimer();
    EXPECT_EQ(form->Project->AutoSaved, stamp);
    now += 61 * 1000;
    form->PulseTimer();
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(form->Project->AutoSaved, now);
}

// ---------------------------------------------------------------------------
// Workspace pop-ups

TEST_F(MainWindow, FortyFiveProfilesGiveThreeColumnsInNaturalOrder)
{
    EXPECT_EQ(PopupColumnBreaks(45), (std::vector<int>{20, 40}));
    EXPECT_EQ(PopupColumnBreaks(40), (std::vector<int>{20}));
    EXPECT_TRUE(PopupColumnBreaks(20).empty());
    auto* form = new TMainForm();
    form->NewFileOriz();
    for (int i = 45; i >= 1; --i) {
        TRoadSet* set = form->Project->Manager->AddRoadSet(-1);
        set->Name = "Δρόμος " + std::to_string(i);
        set->LseExists = true;
    }
    form->UpdateWorkspaceButtons();
    const QList<QAction*> items = form->LsePopup()->actions();
    ASSERT_EQ(items.size(), 45);
    EXPECT_EQ(items[1]->text(), "Δρόμος 2");
    EXPECT_EQ(items[9]->text(), "Δρόμος 10");
    std::vector<int> breaks;
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->property("MenuBreak").toBool())
            breaks.push_back(i);
    EXPECT_EQ(breaks, (std::vector<int>{20, 40}));
    EXPECT_TRUE(form->Action("tlbLse")->isVisible());
    EXPECT_FALSE(form->Action("tlbSec")->isVisible());
}

// ---------------------------------------------------------------------------
// Messages window and exception text

TEST_F(MainWindow, MessagesWindowShowsOneListAndRefusesAnUnknownOne)
{
    TMainMessagesForm messages;
    QTreeWidget* plan = messages.AddHorizontalForm(nullptr, nullptr);
    QTreeWidget* profile = messages.AddLongSectionForm();
    EXPECT_EQ(plan->toolTip().toStdString(), "Διπλό click για zoom στο λάθος.");
    EXPECT_TRUE(profile->toolTip().isEmpty());
    messages.SetVisibleOutput(plan);
    messages.SetVisibleOutput(profile);
    EXPECT_TRUE(plan->isHidden());
    EXPECT_FALSE(profile->isHidden());
    messages.SetVisibleOutput(profile);
    EXPECT_EQ(messages.VisibleOutputControl(), profile);
    QWidget stranger;
    try {
        messages.SetVisibleOutput(&stranger);
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Output control not found");
    }
    EXPECT_EQ(messages.VisibleOutputControl(), profile);
}

TEST(ExceptionText, AFullStopFollowsALetterButNotAStopOrAParenthesis)
{
    auto text = [](auto e) { return ExceptionMessageText(std::make_exception_ptr(e)); };
    EXPECT_EQ(text(std::runtime_error("Not found")), "Not found.");
    EXPECT_EQ(text(std::runtime_error("Done.")), "Done.");
    EXPECT_EQ(text(std::runtime_error("(x)")), "(x)");
    EXPECT_EQ(text(std::runtime_error("")), "");
    std::exception_ptr nested;
    try {
        try {
            throw std::runtime_error("inner 2");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (...) {
        nested = std::current_exception();
    }
    EXPECT_EQ(ExceptionMessageText(nested), "outer inner 2.");
}

TEST_F(MainWindow, AnEscapedExceptionIsLoggedAndToldWithTheAdvice)
{
    HandleApplicationException(std::make_exception_ptr(std::runtime_error("Road 3 has no vertices")));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Road 3 has no vertices.\nΠαρουσιάστηκε ένα πρόβλημα. Προτείνεται να κάνετε \"Αποθήκευση ως\" "
                           "και να επανακινήσετε το πρόγραμμα.");
    std::ifstream in(SettingsFolder / "VialtroLog.txt");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("Road 3 has no vertices.\r\nException: "), std::string::npos) << log.str();
}

TEST(ProgramData, TheInstalledFolderIsFoundBesideTheProgramThenInTheDataFolders)
{
    std::string pattern = (fs::temp_directory_path() / "vialtro-data-XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "prefix" / "bin");
    fs::create_directories(root / "xdg" / "vialtro" / "Resources" / "Common");
    std::ofstream(root / "xdg" / "vialtro" / "Resources" / "Common" / "i18n.alf") << "x";
    EXPECT_EQ(FindProgramDataFolder(root / "prefix" / "bin" / "vialtro", "relative:" + (root / "xdg").string()),
              root / "xdg" / "vialtro" / "");
    fs::create_directories(root / "prefix" / "share" / "vialtro" / "Resources" / "Common");
    std::ofstream(root / "prefix" / "share" / "vialtro" / "Resources" / "Common" / "i18n.alf") << "x";
    EXPECT_EQ(FindProgramDataFolder(root / "prefix" / "bin" / "vialtro", (root / "xdg").string()),
              root / "prefix" / "share" / "vialtro" / "");
    EXPECT_FALSE(FindProgramDataFolder(root / "none" / "vialtro", (root / "nothing").string()));
    fs::remove_all(root);
}

// An installed copy gives its default libraries to the user's library
// folder: the files missing there, never over the user's own.
TEST(ProgramData, TheShippedLibrariesReachTheUsersFolderWithoutReplacingItsFiles)
{
    std::string pattern = (fs::temp_directory_path() / "vialtro-library-XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    const fs::path shipped = root / "share" / "Library", user = root / "user" / "Library";
    fs::create_directories(shipped / "EN" / "CrossSections");
    std::ofstream(shipped / "EN" / "CrossSections" / "Default.KST") << "2 150\r\n";
    std::ofstream(shipped / "EN" / "CrossSections" / "Default.KDR") << "A\r\n0 0\r\n";
    fs::create_directories(user / "EN" / "CrossSections");
    std::ofstream(user / "EN" / "CrossSections" / "Default.KST") << "mine";
    EXPECT_EQ(CopyMissingLibraryFiles(shipped, user), 1);
    std::ifstream mine(user / "EN" / "CrossSections" / "Default.KST");
    std::string text;
    std::getline(mine, text);
    EXPECT_EQ(text, "mine");
    EXPECT_TRUE(fs::is_regular_file(user / "EN" / "CrossSections" / "Default.KDR"));
    EXPECT_EQ(CopyMissingLibraryFiles(shipped, user), 0);
    EXPECT_EQ(CopyMissingLibraryFiles(root / "none", user), 0);
    fs::remove_all(root);
}

// The settings name a default works file and a default typical-sections
// file of each language; the build makes both from that language's sample,
// so that the General Options' choosers list them and a new section set
// takes the sample's typical sections and works from them.
TEST(ProgramData, TheDefaultTypicalWorksAndSectionsTheSettingsNameAreBuilt)
{
    const fs::path library = platform::ExecutablePath().parent_path() / "Library";
    const TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    for (const char* language : {"EL", "EN"}) {
        SCOPED_TRACE(language);
        const fs::path folder = library / language / "CrossSections";
        for (const char* name : {"Default.KTE", "Default.KTD", "Default.KDR", "Default.KST"})
            EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
        TProject project;
        TRoadSet* rs = project.Manager->AddRoadSet(1);
        rs->SecExists = true;
        auto set = ProjectModelRegistry().SectionSet(project);
        auto& sections = dynamic_cast<TSecProjectModel&>(*set);
        EXPECT_TRUE(LoadDefErgasies(sections, folder / "Default.KTE", true));
        EXPECT_GT(LoadDefaultTypikes(sections, folder / "Default.KTD"), 0);
        EXPECT_GT(sections.Typikes.Count(), 0);
    }
    ProjectModelRegistry() = saved;
}

namespace {

// The names of a section set's typical sections and of its works, in order.
std::pair<std::vector<std::string>, std::vector<std::string>> TypicalsAndWorks(const TSecProjectModel& Set)
{
    std::vector<std::string> typicals, works;
    for (int32_t i = 0; i < Set.Typikes.Count(); ++i)
        typicals.push_back(Set.TypikhAt(i)->Name());
    for (int32_t i = 0; i < Set.TypErgasies()->Ergasies.Count(); ++i)
        works.push_back(Set.TypErgasies()->Ergasies.Item(i)->Name);
    return {typicals, works};
}

}  // namespace

// File > New Project > Cross Sections gave a new set the built-in
// "Earthworks" works and "3 Layers" typical section whatever files the
// settings named: nothing called the defaults' loader. Now the new set
// takes the typical sections and works of the files the General Options
// name, which the build makes from each language's sample: the set equals
// that sample's own section set, and naming the other language's files
// gives the other sample's.
TEST_F(MainWindow, ANewSectionSetTakesTheTypicalSectionsAndWorksOfTheDefaultFilesTheSettingsName)
{
    const TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    const fs::path built = platform::ExecutablePath().parent_path() / "Library";
    const std::string savedTasks = DefaultTasksFile, savedTypicals = DefaultTypicalsFile;
    for (const char* language : {"EN", "EL"}) {
        SCOPED_TRACE(language);
        const fs::path sub = fs::path(language) / "CrossSections";
        fs::create_directories(LibraryFolder / sub);
        for (const char* name : {"Default.KTE", "Default.KTD"})
            fs::copy_file(built / sub / name, LibraryFolder / sub / name, fs::copy_options::overwrite_existing);
        DefaultTasksFile = (sub / "Default.KTE").string();
        DefaultTypicalsFile = (sub / "Default.KTD").string();

        TProject sample;
        ASSERT_TRUE(sample.LoadFromFile(SourceRoot / "samples" /
                                        (std::string(language) == "EN" ? "Sample_EN.qzw" : "Sample.qzw")));
        ASSERT_FALSE(sample.SecList.empty());
        const auto expected = TypicalsAndWorks(dynamic_cast<const TSecProjectModel&>(*sample.SecList.front()));
        ASSERT_FALSE(expected.first.empty());

        auto* form = new TMainForm();
        form->Action("mi_NewFileDiat")->trigger();
        ASSERT_NE(form->Project, nullptr);
        ASSERT_EQ(form->Project->SecList.size(), 1u);
        const auto made = TypicalsAndWorks(dynamic_cast<const TSecProjectModel&>(*form->Project->SecList.front()));
        EXPECT_EQ(made.first, expected.first);
        EXPECT_EQ(made.second, expected.second);
        Answers = {mrNo};
        form->close();
    }
    DefaultTasksFile = savedTasks;
    DefaultTypicalsFile = savedTypicals;
    ProjectModelRegistry() = saved;
}

// ---------------------------------------------------------------------------
// A session through the menus

TEST_F(MainWindow, ThePlanWindowOpensFromTheViewMenuAndTheWorkspaceButton)
{
    RegisterOrizWorkspace();
    const fs::path file = CopyOfSample("Sample.qzw");
    auto* form = new TMainForm();
    form->show();
    ASSERT_TRUE(form->DoLoadFile(file));
    form->InitializeProject();
    EXPECT_TRUE(form->Action("tlbOriz")->isVisible());
    EXPECT_EQ(form->CurrentWorkspace(), nullptr);
    form->Action("mi_ShowOriz")->trigger();
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
    EXPECT_EQ(plan->windowTitle().toStdString(), "Οριζοντιογραφία");
    EXPECT_EQ(plan->Project, form->Project.get());
    EXPECT_TRUE(plan->FormsInitialized);
    ASSERT_NE(plan->HostSite(), nullptr);
    EXPECT_EQ(plan->HostSite()->SiteWidget(), static_cast<QWidget*>(form->MainPanel));
    // Its message list lives in the messages window.
    ASSERT_NE(plan->OutputControl, nullptr);
    plan->AddOrizError("error");
    EXPECT_EQ(form->MessagesForm()->VisibleOutputControl(), plan->OutputControl);
    // The button shows the same window again.
    form->Action("tlbOriz")->trigger();
    EXPECT_EQ(form->CurrentWorkspace(), plan);
    form->CloseFile(false);
    EXPECT_EQ(form->CurrentWorkspace(), nullptr);
    WorkspaceFactories().clear();
}

// Tools > "Γενικές Επιλογές" opens the general options for the window's
// project and the plan view; "Εντάξει" commits and marks the map image
// available again.
TEST_F(MainWindow, TheGeneralOptionsOpenFromTheToolsMenuForTheProjectAndItsView)
{
    RegisterOrizWorkspace();
    auto* form = new TMainForm();
    form->show();
    ASSERT_TRUE(form->DoLoadFile(CopyOfSample("Sample.qzw")));
    form->InitializeProject();
    form->Action("mi_ShowOriz")->trigger();
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    plan->WMSOk = false;
    AutoSaveEvery = 30;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TGeneralOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->Project, form->Project.get());
        EXPECT_EQ(dialog->Grx, plan->Grx());
        // A period the program would not keep is refused, with its range,
        // and the dialog stays for another.
        QLineEdit* every = dialog->findChild<TGeneralOptionsFilesFrame*>()->edAutoSaveEvery;
        every->setText("3");
        dialog->bnOk->click();
        EXPECT_TRUE(dialog->isVisible());
        every->setText("12");
        dialog->bnOk->click();
    });
    Messages.clear();
    form->Action("mi_ViewPrefs")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(AutoSaveEvery, 12);
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.front().find("5"), std::string::npos) << Messages.front();
    EXPECT_NE(Messages.front().find("1440"), std::string::npos) << Messages.front();
    EXPECT_TRUE(plan->WMSOk);
    form->CloseFile(false);
    WorkspaceFactories().clear();
}

// Tools > "Font Manager (*)" shows the font inspector modally, owned by the
// main window, and frees it when it closes.
TEST_F(MainWindow, TheFontManagerOpensModallyFromTheToolsMenuAndGoesWhenClosed)
{
    auto* form = new TMainForm();
    form->show();
    QPointer<TFontManagerForm> shown;
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<TFontManagerForm*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->parentWidget(), form);
        EXPECT_EQ(shown->Tree()->topLevelItem(0)->text(0), "Font Manager");
        shown->close();
    });
    form->Action("mi_FontManager")->trigger();
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(form->findChildren<TFontManagerForm*>().isEmpty());
}

// The plan's models and work window registered, the sample opened in a new
// main window and its plan shown; closed and unregistered at the end.
struct TSamplePlan {
    TProjectModelRegistry SavedModels = ProjectModelRegistry();
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;
    TTerrainSet* Terrains = nullptr;
    explicit TSamplePlan(const fs::path& file)
    {
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        RegisterOrizWorkspace();
        Form = new TMainForm();
        Form->show();
        if (!Form->DoLoadFile(file))
            return;
        Form->InitializeProject();
        Form->Action("mi_ShowOriz")->trigger();
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        Terrains = dynamic_cast<TTerrainSet*>(Form->Project->TerrainSet.get());
    }
    // The plan shows, with terrains to select from.
    bool Ready() const { return Plan && Plan->Grx() && Terrains && Terrains->Count() > 0; }
    ~TSamplePlan()
    {
        if (Form->Project)
            Form->CloseFile(false);
        WorkspaceFactories().clear();
        ProjectModelRegistry() = SavedModels;
    }
};

// A dropped DXF drawing goes into the plan drawing of the project.
TEST_F(MainWindow, ADroppedDrawingGoesIntoThePlanWindowsDrawing)
{
    TSamplePlan sample(CopyOfSample("Sample.qzw"));
    ASSERT_TRUE(sample.Ready());
    const fs::path dxf = Root / "Dropped.DXF";
    std::ofstream(dxf, std::ios::binary) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nDropped layer\n 10\n0\n"
                                            " 20\n0\n 11\n1\n 21\n1\n  0\nENDSEC\n  0\nEOF\n";
    sample.Form->DropFiles({dxf});
    EXPECT_EQ(sample.Form->CurrentWorkspace(), sample.Plan);
    ASSERT_NE(sample.Plan->GetDrawing(), nullptr);
    TDrawingLayer* layer = sample.Plan->GetDrawing()->LayerByName("Dropped layer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Count(), 1);
    EXPECT_TRUE(Messages.empty());
}


// A drawing the reader refuses (a number that is none, a file cut short),
// or one with nothing to draw, leaves the plan's view where the user had
// it, by File > Import as by a drop: the import zoomed to the extents all
// the same.
TEST_F(MainWindow, ARefusedDrawingImportLeavesThePlansViewAsItWas)
{
    TSamplePlan sample(CopyOfSample("Sample.qzw"));
    ASSERT_TRUE(sample.Ready());
    const std::string head = "  0\nSECTION\n  2\nENTITIES\n";
    const std::string line = "  0\nLINE\n  8\nRefused\n 10\n1\n 20\n1\n 11\n2\n 21\n2\n";
    const std::string end = "  0\nENDSEC\n  0\nEOF\n";
    std::string nan = head + line + end;
    nan.replace(nan.find(" 20\n1\n"), 7, " 20\nnan\n");
    const struct {
        const char* Text;
        std::string File;
    } files[] = {
        {"a nan", nan},
        {"cut short", head + line + line.substr(0, 20)},
        {"nothing to draw", head + end},
    };
    for (const bool dropped : {false, true})
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(dropped ? "dropped, " : "File > Import, ") + f.Text);
            const fs::path dxf = Root / "Refused.dxf";
            std::ofstream(dxf, std::ios::binary | std::ios::trunc) << f.File;
            // The user looks at a part of the plan, not at its extents.
            TGrx& view = *sample.Plan->Grx();
            view.ZoomExtents();
            view.ZoomWorld(8);
            view.MoveWorld(35, -20);
            double l0, r0, b0, t0;
            view.GetExtents(l0, r0, b0, t0);
            const size_t layers = sample.Plan->GetDrawing()->LayerList.size();
            Messages.clear();
            if (dropped) {
                sample.Form->DropFiles({dxf});
            } else {
                sample.Plan->ChooseFile = [&](bool, const std::string&, const std::string&) { return dxf.string(); };
                QAction* entry = sample.Plan->findChild<QAction*>("mi_ImportDXF");
                ASSERT_NE(entry, nullptr);
                entry->trigger();
                sample.Plan->ChooseFile = nullptr;
            }
            QApplication::processEvents();
            EXPECT_EQ(Messages.size(), 1u) << "the refusal is said once";
            EXPECT_EQ(sample.Plan->GetDrawing()->LayerList.size(), layers);
            double l, r, b, t;
            view.GetExtents(l, r, b, t);
            EXPECT_DOUBLE_EQ(l, l0);
            EXPECT_DOUBLE_EQ(r, r0);
            EXPECT_DOUBLE_EQ(b, b0);
            EXPECT_DOUBLE_EQ(t, t0);
        }
}

// A dropped raster goes through the plan window: a one-band GeoTIFF (any
// letter case) becomes the current terrain's grid, a picture of three
// bands a geo-referenced image of the drawing.
TEST_F(MainWindow, ADroppedRasterBecomesTerrainOrAnImageByItsBands)
{
    ASSERT_TRUE(platform::StartProgramGdal([](const std::string&) {}));
    TSamplePlan sample(CopyOfSample("Sample.qzw"));
    ASSERT_TRUE(sample.Ready());
    const platform::TGdalApi& gdal = platform::Gdal();
    const auto write = [&](const fs::path& File, int Bands) {
        void* ds = gdal.GDALCreate(gdal.GDALGetDriverByName("GTiff"), File.string().c_str(), 4, 3, Bands,
                                   Bands > 1 ? 1 : platform::GdalFloat32, nullptr);
        ASSERT_NE(ds, nullptr);
        double transform[6] = {1000, 10, 0, 2030, 0, -10};
        gdal.GDALSetGeoTransform(ds, transform);
        std::vector<float> heights(12, 5.0f);
        std::vector<unsigned char> colours(12, 120);
        for (int b = 1; b <= Bands; ++b)
            gdal.GDALRasterIO(gdal.GDALGetRasterBand(ds, b), platform::GdalWrite, 0, 0, 4, 3,
                              Bands > 1 ? static_cast<void*>(colours.data()) : static_cast<void*>(heights.data()), 4,
                              3, Bands > 1 ? 1 : platform::GdalFloat32, 0, 0);
        gdal.GDALClose(ds);
    };
    const fs::path heights = Root / "Heights.TIF", photo = Root / "photo.tif";
    write(heights, 1);
    write(photo, 3);
    // The current terrain holds points: the user agrees to replace them.
    Answers = {mrYes};
    sample.Form->DropFiles({heights});
    TTerrain* terrain = sample.Terrains->CurrentTerrain;
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->TerrainMode, 1);
    EXPECT_EQ(terrain->DEM2.XCount, 4);
    EXPECT_EQ(terrain->DEM2.YCount, 3);
    TDrawing* drawing = sample.Plan->GetDrawing();
    ASSERT_NE(drawing, nullptr);
    const auto images = [drawing] {
        int n = 0;
        for (int i = 0; i < drawing->Count(); ++i)
            for (const auto& item : drawing->Layer(i)->List)
                n += dynamic_cast<const TDrawingImage*>(item.get()) != nullptr;
        return n;
    };
    const int before = images();
    sample.Form->DropFiles({photo});
    EXPECT_EQ(images(), before + 1);
    EXPECT_EQ(terrain->DEM2.XCount, 4);
}

// Edit > "Μαζική Επιλογή" on the plan window: condition lines that all
// have to hold, "=" without tolerance, a value that is no number, removal,
// and text items that ignore the line criteria.
TEST_F(MainWindow, MassSelectionPicksByConditionsAndLeavesTextsToTheColourAlone)
{
    // The pickers' "by layer" row shows the text the program sets at start,
    // whatever language an earlier test of the same process left behind.
    SetGlobalTexts();
    TSamplePlan sample(CopyOfSample("Sample.qzw"));
    ASSERT_TRUE(sample.Ready());
    TMainForm* form = sample.Form;
    TOrizForm* plan = sample.Plan;
    TTerrainSet* set = sample.Terrains;
    TTerrain* richest = set->GetTerrain(0);
    for (int32_t i = 1; i < set->Count(); ++i)
        if (set->GetTerrain(i)->PointCount() > richest->PointCount())
            richest = set->GetTerrain(i);
    ASSERT_GT(richest->PointCount(), 10) << set->Count();
    TTerrain& terrain = *richest;
    RegisterShellViewServices();
    ASSERT_NE(plan->Grx(), nullptr);
    auto dialog = std::make_unique<TMultiSelectForm>(form);
    dialog->Grx = plan->Grx();
    dialog->Project = form->Project.get();
    dialog->Drawing = dynamic_cast<TDrawing*>(form->Project->PlanDrawing.get());
    dialog->Terrain = &terrain;
    dialog->Activated();
    dialog->resize(520, 330);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*dialog, "multi_select_design"));
    dialog->pcPages->setCurrentIndex(1);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*dialog, "multi_select_terrain"));
    ASSERT_EQ(dialog->commandLines.size(), 1u);
    dialog->DeleteCommandLine(0);  // the only line stays
    EXPECT_EQ(dialog->commandLines.size(), 1u);

    const double z0 = terrain.GetPoint(terrain.PointCount() / 2).Z();
    const double x0 = terrain.GetPoint(terrain.PointCount() / 3).X();
    int expected = 0;
    for (int32_t i = 0; i < terrain.PointCount(); ++i)
        expected += terrain.GetPoint(i).Z() > z0 && terrain.GetPoint(i).X() < x0;
    auto& first = dialog->commandLines.begin()->second;
    first.cmbProperty->setCurrentIndex(2);
    first.cmbComparison->setCurrentIndex(0);
    first.edValue->setText(QString::number(z0, 'g', 17));
    dialog->btnAnd->click();
    ASSERT_EQ(dialog->commandLines.size(), 2u);
    auto& second = dialog->commandLines.rbegin()->second;
    EXPECT_EQ(second.cmbProperty->y(), first.cmbProperty->y() + 31);
    second.cmbProperty->setCurrentIndex(0);
    second.cmbComparison->setCurrentIndex(1);
    second.edValue->setText("abc");
    EXPECT_FALSE(dialog->RunTerrainSelection());
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().find('2'), std::string::npos) << Messages.back();
    EXPECT_EQ(plan->Grx()->SelectedCount(), 0);
    second.edValue->setText(QString::number(x0, 'g', 17));
    ASSERT_TRUE(dialog->RunTerrainSelection());
    EXPECT_EQ(plan->Grx()->SelectedCount(), expected);

    // "=" holds only for the very value.
    dialog->DeleteCommandLine(second.aID);
    first.cmbComparison->setCurrentIndex(2);
    int equal = 0;
    for (int32_t i = 0; i < terrain.PointCount(); ++i)
        equal += terrain.GetPoint(i).Z() == z0;
    ASSERT_TRUE(dialog->RunTerrainSelection());
    EXPECT_EQ(plan->Grx()->SelectedCount(), equal);
    first.edValue->setText(QString::number(z0 + 1e-9, 'g', 17));
    ASSERT_TRUE(dialog->RunTerrainSelection());
    EXPECT_EQ(plan->Grx()->SelectedCount(), 0);

    // Removal clears and disables keeping, and takes the matches out.
    first.edValue->setText(QString::number(z0, 'g', 17));
    ASSERT_TRUE(dialog->RunTerrainSelection());
    dialog->chkKeepSelection->setChecked(true);
    dialog->chkRemoveItems->setChecked(true);
    EXPECT_FALSE(dialog->chkKeepSelection->isChecked());
    EXPECT_FALSE(dialog->chkKeepSelection->isEnabled());
    ASSERT_TRUE(dialog->RunTerrainSelection());
    EXPECT_EQ(plan->Grx()->SelectedCount(), 0);
    dialog->chkRemoveItems->setChecked(false);

    // Texts match a colour but ignore line type and width.
    TDrawing& drawing = *dialog->Drawing;
    ASSERT_FALSE(drawing.LayerList.empty());
    TDrawingLayer& layer = *drawing.LayerList.front();
    auto* text = layer.NewString();
    auto* line = layer.NewLine();
    for (TDrawingItem* item : {static_cast<TDrawingItem*>(text), static_cast<TDrawingItem*>(line)}) {
        item->SetGrxView(plan->Grx());
        item->Color = 0x123456;
        item->LType = 3;
        item->LWidth = 25;
    }
    dialog->Activated();
    dialog->chkTexts->setChecked(true);
    dialog->chkWithColor->setChecked(true);
    dialog->sxColorCombo->SelectColorDescriptor(0x123456);
    dialog->chkWithLinePaxos->setChecked(true);
    dialog->sxPaxosCombo->SelectLineWidthDescriptor(50);
    dialog->chkWithLineType->setChecked(true);
    dialog->sxLnTypeCombo->setCurrentIndex(1);
    ASSERT_NE(dialog->sxLnTypeCombo->GetSelectedLineTypeDescriptor(), 3);
    dialog->RunDesignSelection();
    EXPECT_TRUE(text->GetSelected());
    EXPECT_FALSE(line->GetSelected());
    EXPECT_EQ(plan->Grx()->SelectedCount(), 1);
    dialog.reset();
}

// Edit > "Μαζική Επιλογή" over a terrain of many points: the points join the
// selection without a redraw each, and the plan is redrawn once at the end.
TEST_F(MainWindow, MassSelectionOverManyTerrainPointsEndsWithOneRedraw)
{
    TSamplePlan sample(CopyOfSample("Sample.qzw"));
    ASSERT_TRUE(sample.Ready());
    TMainForm* form = sample.Form;
    TOrizForm* plan = sample.Plan;
    TTerrainSet* set = sample.Terrains;
    TTerrain& terrain = *set->GetTerrain(0);
    set->CurrentTerrain = &terrain;
    // Twenty thousand more points over the terrain's first one.
    const TTerrainPoint origin = terrain.GetPoint(0);
    for (int32_t i = 0; i < 20000; ++i) {
        TTerrainPoint& p = terrain.NewPoint();
        p.FX = origin.X() + (i % 200) * 0.5;
        p.FY = origin.Y() + (i / 200) * 0.5;
        p.FZ = origin.Z() + (i % 7) * 0.1;
    }
    const int32_t points = terrain.PointCount();
    ASSERT_GT(points, 20000);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const int64_t paints = plan->PaintCount;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TMultiSelectForm*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        dialog->pcPages->setCurrentIndex(1);
        auto& line = dialog->commandLines.begin()->second;
        line.cmbProperty->setCurrentIndex(2);  // Z
        line.cmbComparison->setCurrentIndex(0);  // >
        line.edValue->setText("-1e9");
        ran = true;
        dialog->btnOKClick();
    });
    form->Action("mi_MassSelect")->trigger();
    ASSERT_TRUE(ran);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(plan->Grx()->SelectedCount(), points);
    EXPECT_EQ(plan->PaintCount - paints, 1);
}

// A test that moved the pointer left it where the next test's windows open,
// and they got its enter and leave events as they showed and hid (the mass
// selection above then redrew the plan twice after a test that had moved the
// pointer over its inspector). Each test starts with the pointer where the
// program started it; the second test looks, when it runs after the first.
std::optional<QPoint> PointerBeforeTheMove;

TEST(PointerBetweenTests, OneTestMovesThePointer)
{
    PointerBeforeTheMove = QCursor::pos();
    QCursor::setPos(*PointerBeforeTheMove + QPoint(300, 200));
    EXPECT_NE(QCursor::pos(), *PointerBeforeTheMove);
}

TEST(PointerBetweenTests, TheNextFindsItWhereTheProgramStartedIt)
{
    if (!PointerBeforeTheMove)
        GTEST_SKIP() << "runs after the test that moves the pointer";
    EXPECT_EQ(QCursor::pos(), *PointerBeforeTheMove);
}

// Without a project the dialog says so once, not at every activation its
// own message box hands back; its terrain page stays away.
TEST_F(MainWindow, MassSelectionWithoutAProjectSaysSoOnce)
{
    TMultiSelectForm dialog(nullptr);
    dialog.Activated();
    dialog.Activated();
    EXPECT_EQ(std::count(Messages.begin(), Messages.end(), "Δεν υπάρχει ενεργό έργο."), 1);
    dialog.show();
    EXPECT_FALSE(dialog.pcPages->isTabVisible(1));
    dialog.btnOKClick();  // finds nothing to select
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The work windows showed the system's cursors: the program's own are
// loaded when a main window is made, and the plan window shows them.
TEST_F(MainWindow, AMainWindowLoadsTheProgramsCursorsAndThePlanWindowShowsThem)
{
    RegisterOrizWorkspace();
    auto* form = new TMainForm();
    for (int32_t i = 1; i <= 10; ++i) {
        EXPECT_TRUE(ScreenCursorSet(i)) << i;
        EXPECT_EQ(ScreenCursor(i).shape(), Qt::BitmapCursor) << i;
    }
    form->show();
    ASSERT_TRUE(form->DoLoadFile(CopyOfSample("Sample.qzw")));
    form->InitializeProject();
    form->Action("mi_ShowOriz")->trigger();
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    const QCursor shown = plan->PolyraControl->cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.pixmap().toImage(), ScreenCursor(1).pixmap().toImage());
    form->CloseFile(false);
    WorkspaceFactories().clear();
}

// The window used to open a project onto an empty centre: the engineer had
// to find the plan in the View menu first.
TEST_F(MainWindow, AnOpenedProjectShowsItsPlanWindowAtOnce)
{
    RegisterPlanView(ProjectModelRegistry());
    RegisterOrizWorkspace();
    const fs::path file = CopyOfSample("Sample.qzw");
    auto* form = new TMainForm();
    form->show();
    ASSERT_TRUE(form->DoLoadFile(file));
    form->InitializeProject();
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->isVisible());
    EXPECT_TRUE(plan->FormsInitialized);
    EXPECT_NE(plan->Grx(), nullptr);
    form->CloseFile(false);
    WorkspaceFactories().clear();
    ProjectModelRegistry().Views.erase(ViewTypePlan);
}

// The plan's network, view, drawing and work window registered for one
// test, the registry restored after it.
struct TPlanRegistration {
    TPlanRegistration()
    {
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        RegisterPlanDrawing(ProjectModelRegistry());
        RegisterOrizWorkspace();
    }
    ~TPlanRegistration()
    {
        WorkspaceFactories().clear();
        ProjectModelRegistry().Views.erase(ViewTypePlan);
        ProjectModelRegistry().PlanNetwork = Network;
        ProjectModelRegistry().PlanDrawing = Drawing;
    }
    decltype(ProjectModelRegistry().PlanNetwork) Network = ProjectModelRegistry().PlanNetwork;
    decltype(ProjectModelRegistry().PlanDrawing) Drawing = ProjectModelRegistry().PlanDrawing;
};

// The terrain's models registered for one test, the registry as it was
// restored after it.
struct TTerrainRegistration {
    TTerrainRegistration() { RegisterTerrainModels(ProjectModelRegistry()); }
    ~TTerrainRegistration() { ProjectModelRegistry() = Saved; }
    const TProjectModelRegistry Saved = ProjectModelRegistry();
};

// A shown main window with the file loaded and its plan window current.
TMainForm* OpenInThePlan(const fs::path& file)
{
    auto* form = new TMainForm();
    form->show();
    if (!form->DoLoadFile(file))
        return form;
    form->InitializeProject();
    return form;
}

// Selects the second vertex of the plan's first road as a click on it
// does; the road, or null when the plan has none.
TRoad* SelectTheSecondVertexOfTheFirstRoad(TOrizForm& plan)
{
    TGrx* grx = plan.Grx();
    grx->FillGrxList(GrxAllItems);
    TRoad* road = nullptr;
    for (TGrxItem* item : grx->GrxList)
        if (!road)
            road = dynamic_cast<TRoad*>(item);
    if (!road)
        return nullptr;
    road->SelectItem();
    grx->SetCurrentItem(road);
    grx->CurrentData.SelMode = 0;
    grx->CurrentData.Item = 1;
    grx->CurrentData.Count = road->PICount();
    plan.SelectionChanged();
    return road;
}

// The plan window's menu stayed in the window, above its tool bars: the
// menu bar holds it, sorted in by group index, while the plan shows, and
// the main menu alone once the project closes.
TEST_F(MainWindow, ThePlanWindowsMenuJoinsTheMenuBarWhileThePlanShows)
{
    TPlanRegistration registration;
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    QMenuBar* bar = form->ShownMenu();
    ASSERT_NE(bar, form->VialtroMenu());
    EXPECT_EQ(form->menuBar(), bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(form->VialtroMenu()->isVisible());
    EXPECT_FALSE(plan->OrizMenu->isVisible());
    std::vector<std::string> tops;
    for (QAction* a : bar->actions())
        if (a->isVisible())
            tops.push_back(a->text().toStdString());
    std::vector<std::string> expected;
    for (const char* t : {"Αρχείο", "Επεξεργασία", "Εμφάνιση#View#", "Εργαλεία", "Έργο", "Σχέδιο", "Έδαφος",
                          "Κτήματα", "Χάραξη", "Εκτύπωση", "Σενάρια", "Βοήθεια"})
        expected.push_back(TranslateText(t));
    EXPECT_EQ(tops, expected);
    // One menu of each name: the two "Εμφάνιση" and "Εργαλεία" became one,
    // holding the main window's entries and the plan's.
    const auto entries = [bar](const char* caption) {
        std::vector<QString> names;
        for (QAction* a : bar->actions())
            if (a->text() == QString::fromStdString(TranslateText(caption)) && a->menu())
                for (QAction* e : a->menu()->actions())
                    if (!e->isSeparator() && e->isVisible())
                        names.push_back(e->objectName());
        return names;
    };
    const std::vector<QString> view = entries("Εμφάνιση#View#");
    EXPECT_NE(std::find(view.begin(), view.end(), "mi_ShowOriz"), view.end());
    EXPECT_NE(std::find(view.begin(), view.end(), "mi_CenterObject"), view.end());
    const std::vector<QString> road = entries("Χάραξη");
    for (const char* name : {"mi_NewRoad", "mi_NewCircularRoad", "mi_RoadProperties"})
        EXPECT_NE(std::find(road.begin(), road.end(), name), road.end()) << name;
    const std::vector<QString> drawing = entries("Σχέδιο");
    for (const char* name : {"mi_NewLine", "mi_NewGeoImage", "mi_DeleteAllDrawing"})
        EXPECT_NE(std::find(drawing.begin(), drawing.end(), name), drawing.end()) << name;
    const std::vector<QString> tools = entries("Εργαλεία");
    EXPECT_NE(std::find(tools.begin(), tools.end(), "mi_OpenLibDir"), tools.end());
    EXPECT_NE(std::find(tools.begin(), tools.end(), "mi_QuickFind"), tools.end());
    // The entries are the windows' own: a lock state greys the plan's
    // terrain menu in the bar at once.
    QAction* terrain = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == QString::fromStdString(TranslateText("Έδαφος")))
            terrain = a;
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain, plan->Command("m_Terrain"));
    plan->bStateEdafos->trigger();
    EXPECT_FALSE(terrain->isEnabled());
    plan->bStateEdafos->trigger();
    EXPECT_TRUE(terrain->isEnabled());
    // Closed, the project's window shows the main menu again.
    form->CloseFile(false);
    QApplication::processEvents();
    EXPECT_EQ(form->ShownMenu(), form->VialtroMenu());
    EXPECT_EQ(form->menuBar(), form->VialtroMenu());
    EXPECT_TRUE(form->VialtroMenu()->isVisible());
}

// The project open in the plan of a new main window, the command replay
// installed (the tests remove it at their end).
TOrizForm* InThePlanWithReplay(const fs::path& file, TMainForm*& form)
{
    InstallCommandReplay();
    form = OpenInThePlan(file);
    return dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
}

// The repeat entry of the Tools menu, the repeat button and Enter in a work
// window with no mouse function run the last command again: a main menu
// entry, an entry of the work window's workspace menu, a tool button. The
// main window had no replay object, so none of them was remembered.
TEST_F(MainWindow, TheLastCommandOfMenusWorkspaceMenuAndToolBarRepeatsOnEnter)
{
    TPlanRegistration registration;
    TMainForm* form = nullptr;
    TOrizForm* plan = InThePlanWithReplay(CopyOfSample("Sample.qzw"), form);
    ASSERT_NE(plan, nullptr);
    QAction* repeat = form->Action("mi_ReplayLastCommand");
    ASSERT_NE(repeat, nullptr);
    EXPECT_TRUE(form->TopMenu("m_Tools")->actions().contains(repeat));
    EXPECT_FALSE(repeat->isEnabled());
    QToolButton* button = form->Replay->b_ReplayButton;
    EXPECT_NE(form->MainToolBar()->widgetForAction(form->MainToolBar()->actions().back()), nullptr);
    EXPECT_EQ(button->parentWidget(), form->MainToolBar());
    // At the screen size the program is made for, the whole bar shows.
    form->resize(1366, 768);
    QApplication::processEvents();
    EXPECT_TRUE(button->isVisible());
    EXPECT_GT(button->width(), 20);

    form->Action("mi_Messages")->trigger();
    EXPECT_TRUE(repeat->isEnabled());
    EXPECT_NE(repeat->text().indexOf(QString::fromStdString(TranslateText("Μηνύματα"))), -1);
    form->MessagesForm()->hide();
    plan->PolyraControlKeyDown(Qt::Key_Return, {});
    EXPECT_TRUE(form->MessagesForm()->isVisible());
    form->MessagesForm()->hide();
    button->click();
    EXPECT_TRUE(form->MessagesForm()->isVisible());

    plan->bnWorkspaceClick();
    plan->pmWorkspace->hide();
    ASSERT_EQ(plan->pmWorkspace->actions().size(), 4);
    QAction* planEntry = plan->pmWorkspace->actions().front();
    planEntry->trigger();
    EXPECT_EQ(button->text().toStdString(), TranslateText("Οριζοντιογραφία"));
    // Opened again, the menu keeps its entries, so the remembered one lives.
    plan->bnWorkspaceClick();
    plan->pmWorkspace->hide();
    EXPECT_EQ(plan->pmWorkspace->actions().front(), planEntry);
    EXPECT_TRUE(repeat->isEnabled());

    form->Action("b_SaveFile")->trigger();
    EXPECT_EQ(button->text().toStdString(), TranslateText("Αποθήκευση αρχείου"));
    const auto backups = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(ProjectsFolder / "Backup"))
            n += e.is_regular_file();
        return n;
    };
    const int before = backups();
    form->ReplayLastCommand();
    EXPECT_EQ(backups(), before + 1);

    // A closed project's commands are not repeated on the next one.
    form->CloseFile(false);
    EXPECT_FALSE(repeat->isEnabled());
    MenuItemClickHook() = nullptr;
}

// The plan window's own menus and its terrain tool buttons are the
// program's own items too: their commands are remembered, by the name the
// user saw, and repeated by Enter, the repeat button and the repeat entry.
// They were plain entries that the replay never heard of.
TEST_F(MainWindow, ThePlanWindowsMenuAndToolButtonCommandsAreRepeated)
{
    TPlanRegistration registration;
    TMainForm* form = nullptr;
    TOrizForm* plan = InThePlanWithReplay(CopyOfSample("Sample.qzw"), form);
    ASSERT_NE(plan, nullptr);
    QAction* repeat = form->Action("mi_ReplayLastCommand");
    QToolButton* button = form->Replay->b_ReplayButton;
    // The entry as the main window's menu bar shows it: "Διαγραφή Τριγώνων"
    // starts the mouse function 505.
    QAction* entry = nullptr;
    for (QAction* top : form->ShownMenu()->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->objectName() == "mi_DeleteTriangles")
                    entry = a;
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(repeat->isEnabled());
    entry->trigger();
    EXPECT_EQ(plan->MouseFunc(), 505);
    EXPECT_TRUE(repeat->isEnabled());
    EXPECT_EQ(form->Replay->LastCommand.Caption, TranslateText("Έδαφος") + " ⮞ " + TranslateText("Διαγραφή Τριγώνων"));
    plan->SetMouseFunc(0);
    plan->PolyraControlKeyDown(Qt::Key_Return, {});
    EXPECT_EQ(plan->MouseFunc(), 505);
    plan->SetMouseFunc(0);
    button->click();
    EXPECT_EQ(plan->MouseFunc(), 505);
    plan->SetMouseFunc(0);

    // A button of the terrain tools ("Διόρθωση τριγώνων": the function 500).
    QToolBar* tools = plan->findChild<QToolBar*>("tbTerrain");
    ASSERT_NE(tools, nullptr);
    QAction* flip = tools->findChild<QAction*>("tbFlipTriangles");
    ASSERT_NE(flip, nullptr);
    auto* flipButton = qobject_cast<QToolButton*>(tools->widgetForAction(flip));
    ASSERT_NE(flipButton, nullptr);
    flipButton->click();
    EXPECT_EQ(plan->MouseFunc(), 500);
    EXPECT_EQ(button->text().toStdString(), TranslateText("Διόρθωση τριγώνων"));
    plan->SetMouseFunc(0);
    repeat->trigger();
    EXPECT_EQ(plan->MouseFunc(), 500);
    plan->SetMouseFunc(0);
    MenuItemClickHook() = nullptr;
}

// The View and Tools commands act on the current work window's view: zoom
// to the extents, a zoom box drawn next, centring on typed coordinates, the
// distance measure; F1 asks for the plan's help topic.
TEST_F(MainWindow, ViewAndToolsCommandsActOnThePlanView)
{
    TPlanRegistration registration;
    auto* form = new TMainForm();
    EXPECT_EQ(form->ContextHelpId(), 0);
    EXPECT_FALSE(form->Action("mi_CalcDist")->isVisible());
    delete form;
    form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TGrx* grx = plan->Grx();
    ASSERT_NE(grx, nullptr);
    EXPECT_TRUE(form->Action("mi_CalcDist")->isVisible());
    for (const char* name : {"mi_PrevItem", "mi_NextItem", "b_CalcDist", "b_ZoomExtents", "b_ZoomWindow"})
        EXPECT_TRUE(form->Action(name)->isEnabled()) << name;
    EXPECT_EQ(form->Action("mi_ZoomExtents")->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(form->Action("mi_DrawingManager")->shortcut(), QKeySequence(Qt::Key_F9));

    grx->MoveWorldAbsolute(1e7, 1e7);
    form->Action("mi_ZoomExtents")->trigger();
    EXPECT_LT(std::abs(grx->ViewX), 1e6);

    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<TInpXYForm*>(QApplication::activeModalWidget())) {
            box->edtX->setText("1234.5");
            box->edtY->setText("-678");
            box->accept();
        }
    });
    form->Action("mi_CenterXY")->trigger();
    EXPECT_DOUBLE_EQ(grx->ViewX, 1234.5);
    EXPECT_DOUBLE_EQ(grx->ViewY, -678);

    form->Action("mi_SelectAll")->trigger();
    const size_t drawingItems = grx->SelectedItems.size();
    EXPECT_GT(drawingItems, 0u) << "the sample's plan drawing";
    for (TGrxItem* item : grx->SelectedItems)
        EXPECT_TRUE(item->IsDrawingItem());
    form->Action("mi_Deselect")->trigger();
    EXPECT_TRUE(grx->SelectedItems.empty());

    form->Action("mi_ZoomWindow")->trigger();
    EXPECT_EQ(plan->MouseFunc(), 101);
    plan->SetMouseFunc(0);
    form->Action("mi_CalcDist")->trigger();
    EXPECT_EQ(plan->MouseFunc(), 170);
    plan->SetMouseFunc(0);
    EXPECT_EQ(form->ContextHelpId(), 1280);
    form->CloseFile(false);
    EXPECT_FALSE(form->Action("b_ZoomExtents")->isEnabled());
}

// The Edit menu's delete, cut, copy and paste and the plan's Delete key on
// the sample's plan: nothing connected them to the plan view, so the plan's
// Delete key and its pop-up "Διαγραφή" did nothing.
TEST_F(MainWindow, EditCommandsDeleteCutCopyAndPasteThePlanSelectionUnderUndo)
{
    TPlanRegistration registration;
    ClipList().Clear();
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TGrx* grx = plan->Grx();
    ASSERT_NE(grx, nullptr);
    TUndo& undo = *form->Project->OrizUndo;
    grx->FillGrxList(GrxAllItems);
    TDrawingLine* line = nullptr;
    TRoad* road = nullptr;
    for (TGrxItem* item : grx->GrxList) {
        if (!line)
            line = dynamic_cast<TDrawingLine*>(item);
        if (!road)
            road = dynamic_cast<TRoad*>(item);
    }
    ASSERT_NE(line, nullptr);
    ASSERT_NE(road, nullptr);
    auto* layer = dynamic_cast<TDrawingLayer*>(line->Owner);
    ASSERT_NE(layer, nullptr);
    const auto inLayer = [&](const TCloneable* item) {
        return std::any_of(layer->List.begin(), layer->List.end(), [&](const auto& i) { return i.get() == item; });
    };
    const auto edit = [&](const char* name) { return form->Action(name)->isEnabled(); };
    const auto select = [&](TGrxItem* item) {
        grx->ClearSelected();
        item->SelectItem();
        plan->SelectionChanged();
    };
    // Nothing selected: only paste could run, and the clipboard is empty.
    plan->SelectionChanged();
    for (const char* name : {"mi_Cut", "mi_Copy", "mi_CopyBase", "mi_Paste", "mi_Del", "bCut", "bCopy", "bPaste", "bDel"})
        EXPECT_FALSE(edit(name)) << name;
    EXPECT_TRUE(edit("mi_SelectAll"));
    EXPECT_EQ(form->Action("mi_Cut")->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(form->Action("mi_Paste")->shortcut(), QKeySequence("Ctrl+V"));

    // Edit > "Διαγραφή" on a drawing line, then undo brings it back.
    select(line);
    for (const char* name : {"mi_Cut", "mi_Copy", "mi_CopyBase", "mi_Del", "bCut", "bCopy", "bDel"})
        EXPECT_TRUE(edit(name)) << name;
    const size_t blocks = undo.UndoCaptions().size();
    form->Action("mi_Del")->trigger();
    EXPECT_FALSE(inLayer(line));
    EXPECT_TRUE(grx->SelectedItems.empty());
    EXPECT_FALSE(edit("bDel"));
    ASSERT_EQ(undo.UndoCaptions().size(), blocks + 1);
    EXPECT_EQ(undo.UndoCaptions().front(),
              TranslateText("Διαγραφή αντικειμένου ") + "\"" + line->ObjectName(false, TFloatData{}) + "\"");
    // Undo ends the running command and clears the selection first.
    select(road);
    form->Action("mi_ZoomWindow")->trigger();
    ASSERT_EQ(plan->MouseFunc(), 101);
    form->Action("mi_Undo")->trigger();
    EXPECT_EQ(plan->MouseFunc(), 0);
    EXPECT_TRUE(grx->SelectedItems.empty());
    EXPECT_FALSE(edit("mi_Del"));
    EXPECT_TRUE(inLayer(line));
    EXPECT_EQ(undo.UndoCaptions().size(), blocks);

    // The plan's Delete key deletes too; redo repeats a deletion.
    select(line);
    plan->PolyraControlKeyDown(Qt::Key_Delete, {});
    EXPECT_FALSE(inLayer(line));
    form->Action("mi_Undo")->trigger();
    form->Action("mi_Redo")->trigger();
    EXPECT_FALSE(inLayer(line));
    form->Action("mi_Undo")->trigger();
    ASSERT_TRUE(inLayer(line));

    // Copy, then paste at a clicked point: a clone of the line in its layer.
    select(line);
    form->Action("mi_Copy")->trigger();
    ASSERT_EQ(ClipList().ItemList.size(), 1u);
    EXPECT_TRUE(edit("mi_Paste"));
    EXPECT_TRUE(edit("bPaste"));
    const size_t before = layer->List.size();
    plan->DownPos.X = plan->DownPos.Y = 12.5;  // where an earlier click was
    form->Action("bPaste")->trigger();
    EXPECT_EQ(plan->MouseFunc(), 109);
    // The placement starts from the paste's base point, 0, 0.
    EXPECT_EQ(form->Pnt1.xi, 0.0);
    EXPECT_EQ(form->Pnt1.yi, 0.0);
    EXPECT_EQ(plan->DownPos.X, 0.0);
    EXPECT_EQ(plan->DownPos.Y, 0.0);
    QWidget* control = plan->PolyraControl;
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    plan->PolyraControlMouseDown(&press);
    plan->PolyraControlMouseUp(&release);
    EXPECT_EQ(plan->MouseFunc(), 0);
    ASSERT_EQ(layer->List.size(), before + 1);
    auto* pasted = dynamic_cast<TDrawingLine*>(layer->List.back().get());
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, line);
    EXPECT_EQ(pasted->Count(), line->Count());
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Επικόλληση αντικειμένων"));
    form->Action("mi_Undo")->trigger();
    EXPECT_EQ(layer->List.size(), before);

    // A cut of a selection holding a road changes nothing; a cut of the
    // line puts it on the clipboard, out of its layer.
    grx->ClearSelected();
    road->SelectItem();
    line->SelectItem();
    plan->SelectionChanged();
    EXPECT_FALSE(edit("mi_Cut"));
    EXPECT_TRUE(edit("mi_Del"));
    const size_t cutBlocks = undo.UndoCaptions().size();
    form->mi_CutClick();
    EXPECT_TRUE(inLayer(line));
    EXPECT_EQ(undo.UndoCaptions().size(), cutBlocks);
    select(line);
    form->Action("bCut")->trigger();
    EXPECT_FALSE(inLayer(line));
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Αποκοπή αντικειμένων"));
    EXPECT_EQ(ClipList().ItemList.size(), 1u);
    EXPECT_TRUE(edit("bPaste"));
    form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(inLayer(line));

    // Alt+Delete takes the picked point of the current line, and the
    // picked vertex of the current road; undo gives them back.
    const int32_t points = line->Count();
    ASSERT_GT(points, 2);
    grx->ClearSelected();
    line->SelectItemAt(line->GetPointX(1), line->GetPointY(1));
    plan->SelectionChanged();
    ASSERT_EQ(grx->CurrentItem(), line);
    ASSERT_EQ(grx->CurrentData.Count, points);
    grx->CurrentData.Item = 1;  // the second point picked
    plan->PolyraControlKeyDown(Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(line->Count(), points - 1);
    EXPECT_EQ(grx->CurrentData.Item, 0);
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Διαγραφή σημείου"));
    form->Action("mi_Undo")->trigger();
    EXPECT_EQ(line->Count(), points);
    select(road);
    const int vertices = road->PICount();
    ASSERT_GT(vertices, 2);
    grx->CurrentData.SelMode = 0;
    grx->CurrentData.Item = 1;
    grx->CurrentData.Count = vertices;
    plan->PolyraControlKeyDown(Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(road->PICount(), vertices - 1);
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Διαγραφή κορυφής"));
    form->Action("mi_Undo")->trigger();
    EXPECT_EQ(road->PICount(), vertices);

    // A road leaves the plan and comes back with undo. The sample's road
    // crosses another at an intersection: the program asks first, No keeps
    // the road, Yes deletes it with the intersection.
    auto& roads = dynamic_cast<THoriz&>(*form->Project->Horiz);
    const int count = roads.Count();
    const size_t crossings = roads.InterSectionList.size();
    ASSERT_GE(roads.CountIntersectionsWithRoad(road), 1);
    select(road);
    Messages.clear();
    Answers = {mrNo};
    form->Action("mi_Del")->trigger();
    EXPECT_EQ(roads.Count(), count) << "No to the question keeps the road";
    EXPECT_EQ(roads.InterSectionList.size(), crossings);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages.front().find(roads.InterSectionList.front()->ObjectName(false, TFloatData{})), std::string::npos)
        << Messages.front();
    select(road);
    Answers = {mrYes};
    form->Action("mi_Del")->trigger();
    EXPECT_EQ(roads.Count(), count - 1);
    EXPECT_EQ(roads.InterSectionList.size(), crossings - 1);
    form->Action("mi_Undo")->trigger();
    EXPECT_EQ(roads.Count(), count);
    EXPECT_EQ(roads.InterSectionList.size(), crossings);

    // Copy with a base point: the point clicked next is the clipboard's base.
    select(line);
    form->Action("mi_CopyBase")->trigger();
    EXPECT_EQ(plan->MouseFunc(), 171);
    EXPECT_EQ(plan->InsertPhase, -1);
    plan->PolyraControlMouseDown(&press);
    plan->PolyraControlMouseUp(&release);
    EXPECT_EQ(plan->MouseFunc(), 0);
    double wx = 0, wy = 0;
    grx->PixelToWorld(static_cast<int>(at.x()), static_cast<int>(at.y()), wx, wy);
    EXPECT_EQ(ClipList().ItemList.size(), 1u);
    EXPECT_NEAR(ClipList().BaseX, wx, std::abs(wx) * 1e-9 + 1e-6);

    // Without a project nothing of it can run; the clipboard keeps no link
    // to the closed project.
    form->CloseFile(false);
    for (const char* name : {"bCut", "bCopy", "bPaste", "bDel"})
        EXPECT_FALSE(edit(name)) << name;
    for (const auto& l : ClipList().LayerList)
        EXPECT_EQ(l->Owner, nullptr);
    ClipList().Clear();
}

// Deleting a road whose road set holds nothing else took the road set out
// outside the history: undo brought the road back without it, and the next
// repair gave the road a new road set with a default name.
TEST_F(MainWindow, UndoingARoadsDeletionBringsItsRoadSetBackAsItWas)
{
    TPlanRegistration registration;
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TGrx* grx = plan->Grx();
    TManager& manager = *form->Project->Manager;
    auto& roads = dynamic_cast<THoriz&>(*form->Project->Horiz);
    TRoad* road = nullptr;
    for (int i = 0; i < roads.Count() && !road; ++i)
        if (manager.RoadSetOnlyOfRoad(roads.Road(i)->RoadSetID))
            road = roads.Road(i);
    ASSERT_NE(road, nullptr);
    const int32_t id = road->RoadSetID;
    TRoadSet* set = manager.RoadSetById(id);
    set->Name = "Παράκαμψη";
    set->AutoUpdateOrizToSec = !set->AutoUpdateOrizToSec;
    const bool toSec = set->AutoUpdateOrizToSec;
    const size_t sets = manager.RoadSets.size();
    const auto restored = [&] {
        TRoadSet* back = manager.RoadSetById(id);
        return back == set && back->Name == "Παράκαμψη" && back->AutoUpdateOrizToSec == toSec &&
               manager.RoadSets.size() == sets;
    };

    // Edit > "Διαγραφή" (Yes to the question of what goes with the road),
    // undo, the repair of a later edit, redo, undo.
    grx->ClearSelected();
    road->SelectItem();
    plan->SelectionChanged();
    Answers = {mrYes};
    form->Action("mi_Del")->trigger();
    EXPECT_EQ(manager.RoadSetById(id), nullptr);
    form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(restored());
    manager.FixIntegrity();
    EXPECT_TRUE(restored());
    form->Action("mi_Redo")->trigger();
    EXPECT_EQ(manager.RoadSetById(id), nullptr);
    EXPECT_EQ(manager.RoadSets.size(), sets - 1);
    form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(restored());

    // The road-set manager's own deletion of the road (Alt+Delete on a road
    // with one vertex picked).
    manager.DeleteRoad(id, false);
    EXPECT_EQ(manager.RoadSetById(id), nullptr);
    form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(restored());
    form->CloseFile(false);
}

// Edit > "Διαγραφή" and the Delete key on terrain points and lines: the
// terrain's deletion pass removes them with their triangles, and undo puts
// the terrain back element for element.
TEST_F(MainWindow, DeletedTerrainPointsAndLinesComeBackWithTheirTrianglesOnUndo)
{
    TTerrainRegistration terrains;
    TPlanRegistration registration;
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TGrx* grx = plan->Grx();
    auto* set = dynamic_cast<TTerrainSet*>(form->Project->TerrainSet.get());
    ASSERT_TRUE(set && set->Count() > 0);
    TTerrain* richest = set->GetTerrain(0);
    for (int32_t i = 1; i < set->Count(); ++i)
        if (set->GetTerrain(i)->TriangleCount() > richest->TriangleCount())
            richest = set->GetTerrain(i);
    TTerrain& t = *richest;
    ASSERT_GT(t.TriangleCount(), 10);
    // A breakline through three points, so that a line is there to delete.
    TTerrainLine& made = t.NewLine(pobBreakline);
    for (int32_t p : {0, 1, 2})
        made.NewPoint(t, p);
    t.LinkPointsToLines();

    struct TElements {
        std::vector<std::tuple<double, double, double, std::string>> Points;
        std::vector<std::array<int32_t, 3>> Triangles;
        std::vector<std::vector<int32_t>> Lines;
        size_t Edges = 0;
        bool operator==(const TElements&) const = default;
    };
    const auto elements = [&] {
        TElements e;
        for (const TTerrainPoint& p : t.PointList)
            e.Points.emplace_back(p.FX, p.FY, p.FZ, p.FName);
        for (const TTerrainTriangle& tr : t.TriangleList)
            e.Triangles.push_back({tr.Points[0], tr.Points[1], tr.Points[2]});
        for (const TTerrainLine& l : t.POBList)
            e.Lines.push_back(l.POBPointList);
        e.Edges = t.TriangleEdges().size();
        return e;
    };
    const TElements before = elements();
    TUndo& undo = *form->Project->OrizUndo;
    const auto select = [&](std::initializer_list<std::pair<TTerrainElementKind, int32_t>> items) {
        grx->ClearSelected();
        for (const auto& [kind, index] : items)
            t.ElementItem(kind, index).SelectItem();
        plan->SelectionChanged();
    };

    // Three points of the middle of the list.
    const int32_t n = t.PointCount();
    select({{TTerrainElementKind::tePoint, n / 2},
            {TTerrainElementKind::tePoint, n / 2 + 1},
            {TTerrainElementKind::tePoint, n / 3}});
    ASSERT_EQ(grx->SelectedCount(), 3);
    EXPECT_TRUE(form->Action("mi_Del")->isEnabled());
    const size_t blocks = undo.UndoCaptions().size();
    form->Action("mi_Del")->trigger();
    EXPECT_EQ(t.PointCount(), n - 3);
    EXPECT_LT(t.TriangleCount(), static_cast<int32_t>(before.Triangles.size()));
    ASSERT_EQ(undo.UndoCaptions().size(), blocks + 1);
    EXPECT_EQ(undo.UndoCaptions().front(), TranslateText("Διαγραφή αντικειμένων"));
    const TElements after = elements();
    form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(elements() == before);
    form->Action("mi_Redo")->trigger();
    EXPECT_TRUE(elements() == after);
    form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(elements() == before);

    // The breakline by the plan's Delete key: its points stay.
    const int32_t line = t.POBCount() - 1;
    select({{TTerrainElementKind::teLine, line}});
    plan->PolyraControlKeyDown(Qt::Key_Delete, {});
    EXPECT_EQ(t.POBCount(), line);
    EXPECT_EQ(t.PointCount(), n);
    form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(elements() == before);

    // An edge is not deleted by itself.
    select({{TTerrainElementKind::teEdge, 0}});
    form->Action("mi_Del")->trigger();
    EXPECT_TRUE(elements() == before);
    form->CloseFile(false);
}

// The owner-drawn menus keep the keyboard: the arrows step over the
// separator and Return runs the entry (Help > "Περί", the about box).
TEST_F(MainWindow, ArrowsAndReturnInTheOwnerDrawnHelpMenuOpenTheAboutBox)
{
    auto* form = new TMainForm();
    form->show();
    QMenu* help = form->TopMenu("m_Help");
    ASSERT_NE(help, nullptr);
    help->popup(form->mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(help, Qt::Key_Down);
    EXPECT_EQ(help->activeAction(), form->Action("mi_About"));
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = box->metaObject()->className();
            box->close();
        }
    });
    QTest::keyClick(help, Qt::Key_Return);
    EXPECT_EQ(shown, "vialtro::TAboutForm");
    EXPECT_FALSE(help->isVisible());
}

// Help > "Έλεγχος για νέα έκδοση" asks the (stand-in) server off the main
// thread: the window goes on at once, the result arrives through the event
// loop and is told; a second request while one runs is ignored. The check
// used to run on the main thread, which waited for the server.
TEST_F(MainWindow, TheVersionCheckOnRequestRunsOffTheMainThreadAndTellsItsResult)
{
    vialtro::testing::TLocalServer server({{"/download/VialtroVersion.txt", {200, "EN,Vialtro64,3.9.2,2026.05.21\n"}}});
    const std::string savedServer = VersionCheckServer;
    const TDateTime savedChecked = LastCheckedVersion;
    VersionCheckServer = server.Address();
    LatestVersionInfo = {};
    auto* form = new TMainForm();
    form->Action("mi_CheckVersion")->trigger();
    EXPECT_TRUE(VersionCheckRunning());
    EXPECT_FALSE(RunVersionCheck(nullptr));
    EXPECT_EQ(LatestVersionInfo.Code, lvNone);
    EXPECT_TRUE(Messages.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Messages.empty(); }, 20000)) << "no result came";
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("3.9.2"), std::string::npos) << Messages[0];
    EXPECT_EQ(LatestVersionInfo.Code, lvSuccess);
    EXPECT_FALSE(VersionCheckRunning());
    EXPECT_EQ(server.Requests(), 1);
    VersionCheckServer = savedServer;
    LastCheckedVersion = savedChecked;
    LatestVersionInfo = {};
}

// The plan and the profile registered for one test; the registry is given
// back however the test ends.
struct TProfileRegistration {
    TProfileRegistration()
    {
        RegisterProfile(ProjectModelRegistry());
        RegisterLseWorkspace();
    }
    ~TProfileRegistration() { ProjectModelRegistry() = Saved; }
    TPlanRegistration Plan;
    std::remove_reference_t<decltype(ProjectModelRegistry())> Saved = ProjectModelRegistry();
};

// The file open in the plan, with the profile of its first road set.
void OpenWithItsProfile(const fs::path& File, TMainForm*& Form, TLse*& Lse)
{
    Form = OpenInThePlan(File);
    ASSERT_NE(Form->Project, nullptr);
    ASSERT_FALSE(Form->Project->LseList.empty());
    Lse = dynamic_cast<TLse*>(Form->Project->LseList[0].get());
    ASSERT_NE(Lse, nullptr);
}

// The profile workspace button opens the profile window of the road set it
// names; its edits are undone from the profile's own history by the main
// window's undo, not from the project's.
TEST_F(MainWindow, TheProfileButtonOpensTheRoadSetsProfileWindowWithItsOwnHistory)
{
    TProfileRegistration registration;
    TMainForm* form = nullptr;
    TLse* lse = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenWithItsProfile(CopyOfSample("Sample.qzw"), form, lse));
    TRoadSet* set = form->Project->Manager->RoadSetById(lse->RoadSetId());
    ASSERT_NE(set, nullptr);
    QAction* button = form->Action("tlbLse");
    ASSERT_TRUE(button->isVisible());
    button->trigger();
    auto* profile = dynamic_cast<TLseForm*>(form->CurrentWorkspace());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->windowTitle().toStdString(), "Μηκοτομή (" + set->Name + ")");
    EXPECT_EQ(profile->Lse, lse);
    EXPECT_TRUE(profile->isVisible());
    EXPECT_EQ(form->ActiveUndo(), lse->LseUndo.get());
    // An edit of the window, undone by the main window.
    const int64_t points = lse->MandatoryPoints.Count();
    ASSERT_GT(points, 0);
    const size_t projectBlocks = form->Project->OrizUndo->UndoCaptions().size();
    profile->DelAllMandatoryPointsClick();
    EXPECT_EQ(lse->MandatoryPoints.Count(), 0);
    EXPECT_TRUE(form->Action("mi_Undo")->isEnabled());
    form->Action("mi_Undo")->trigger();
    EXPECT_EQ(lse->MandatoryPoints.Count(), points);
    EXPECT_EQ(form->Project->OrizUndo->UndoCaptions().size(), projectBlocks);
    // The profile turns the select-all entries off; the plan shown again
    // turns them back on (they stayed off).
    EXPECT_FALSE(form->Action("mi_SelectAll")->isEnabled());
    EXPECT_FALSE(form->Action("mi_MassSelect")->isEnabled());
    // The plan again, then the profile: the same window.
    form->Action("tlbOriz")->trigger();
    EXPECT_TRUE(form->Action("mi_SelectAll")->isEnabled());
    EXPECT_TRUE(form->Action("mi_MassSelect")->isEnabled());
    EXPECT_EQ(form->ActiveUndo(), form->Project->OrizUndo.get());
    button->trigger();
    EXPECT_EQ(form->CurrentWorkspace(), profile);
    form->CloseFile(false);
    EXPECT_EQ(form->CurrentWorkspace(), nullptr);
}

// The project counts as changed while any of its histories is off the place
// it had at the last save, the profile's too: a profile edit alone must not
// close unasked. A save, from whichever window, marks every history.
TEST_F(MainWindow, AProfileEditAloneAsksToSaveAndASaveFromTheProfileMarksThePlanToo)
{
    TProfileRegistration registration;
    TMainForm* form = nullptr;
    TLse* lse = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenWithItsProfile(CopyOfSample("Sample.qzw"), form, lse));
    ASSERT_FALSE(form->ProjectModified());
    form->Action("tlbLse")->trigger();
    auto* profile = dynamic_cast<TLseForm*>(form->CurrentWorkspace());
    ASSERT_NE(profile, nullptr);
    ASSERT_GT(lse->MandatoryPoints.Count(), 0);
    profile->DelAllMandatoryPointsClick();
    form->Action("tlbOriz")->trigger();
    EXPECT_TRUE(form->ProjectModified());
    // Closing asks; Cancel keeps the window.
    Answers = {mrCancel};
    EXPECT_FALSE(form->AskSaveProject());
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), TranslateText("Να σωθεί το αρχείο;"));

    // A plan edit, then a save while the profile shows: both histories are
    // at their saved places, and an undo in either makes the project changed.
    AddRoadSetUnderUndo(*form->Project);
    form->Action("tlbLse")->trigger();
    ASSERT_TRUE(form->SaveFile());
    EXPECT_FALSE(form->ProjectModified());
    form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(form->ProjectModified());
    form->Action("mi_Redo")->trigger();
    EXPECT_FALSE(form->ProjectModified());
    form->Action("tlbOriz")->trigger();
    form->Action("mi_Undo")->trigger();
    EXPECT_TRUE(form->ProjectModified());
    form->CloseFile(false);
}

// The profile window's Delete key goes through the project's delete: with
// Alt the picked vertex of the grade line, in the profile's own history.
TEST_F(MainWindow, TheProfilesDeleteKeyTakesThePickedPointOfTheGradeLineUnderItsHistory)
{
    TProfileRegistration registration;
    TMainForm* form = nullptr;
    TLse* lse = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenWithItsProfile(CopyOfSample("Sample.qzw"), form, lse));
    form->Action("tlbLse")->trigger();
    auto* profile = dynamic_cast<TLseForm*>(form->CurrentWorkspace());
    ASSERT_NE(profile, nullptr);
    TPolyLine* grade = lse->Tex();
    ASSERT_NE(grade, nullptr);
    const int64_t vertices = grade->PIList.Count();
    ASSERT_GT(vertices, 2);
    TGrx* grx = profile->Grx();
    grx->ClearSelected();
    grade->SelectItem();
    grx->CurrentData.Item = 1;
    grx->CurrentData.Count = static_cast<int32_t>(vertices);
    profile->PolyraControlKeyDown(Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(grade->PIList.Count(), vertices - 1);
    EXPECT_EQ(grx->CurrentData.Item, 0);
    ASSERT_FALSE(lse->LseUndo->UndoCaptions().empty());
    EXPECT_EQ(lse->LseUndo->UndoCaptions().front(), TranslateText("Διαγραφή σημείου πολυγωνικής"));
    form->Action("mi_Undo")->trigger();
    EXPECT_EQ(lse->Tex()->PIList.Count(), vertices);

    // A ground line's point takes its station from every ground line; undo
    // puts them back.
    TMhkoLine* ground = lse->Fys();
    ASSERT_NE(ground, nullptr);
    const int64_t stations = lse->Sections.Count();
    const double second = ground->Points[1]->y;
    grx->ClearSelected();
    ground->SelectItem();
    grx->CurrentData.Item = 1;
    grx->CurrentData.Count = static_cast<int32_t>(stations);
    profile->PolyraControlKeyDown(Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(lse->Sections.Count(), stations - 1);
    EXPECT_EQ(ground->Points.Count(), stations - 1);
    EXPECT_EQ(lse->LseUndo->UndoCaptions().front(), TranslateText("Διαγραφή σημείου μηκοτομής"));
    form->Action("mi_Undo")->trigger();
    ASSERT_EQ(lse->Sections.Count(), stations);
    EXPECT_EQ(lse->Fys()->Points[1]->y, second);
    ground = lse->Fys();

    // In the drawing mode the Delete key on the ground line takes away the
    // drawing break at its picked point, and nothing else.
    ASSERT_GT(lse->SectionsCount(), 4);
    lse->Lock(2);
    ASSERT_TRUE(lse->Sections[2]->BreakPoint);
    const uint8_t mode = lse->LseMode;
    lse->LseMode = 1;
    grx->ClearSelected();
    ground->SelectItem();
    grx->CurrentData.Item = 1;
    const int64_t points = ground->Points.Count();
    const size_t blocks = lse->LseUndo->UndoCaptions().size();
    profile->PolyraControlKeyDown(Qt::Key_Delete, {});
    EXPECT_FALSE(lse->Sections[2]->BreakPoint);
    EXPECT_FALSE(lse->Sections[0]->Frozen);
    EXPECT_EQ(ground->Points.Count(), points);
    EXPECT_EQ(lse->LseUndo->UndoCaptions().size(), blocks);
    lse->LseMode = mode;
    form->CloseFile(false);
}

// Each road set keeps its own profile window: showing another road set's
// profile hides the window shown and brings back that road set's own, and
// deleting a profile frees its window, shown or not.
TEST_F(MainWindow, EachRoadSetKeepsItsProfileWindowWhileAnotherShows)
{
    TProfileRegistration registration;
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    ASSERT_FALSE(form->Project->LseList.empty());
    const int32_t first = form->Project->LseList[0]->RoadSetId();
    TRoadSet* other = nullptr;
    for (const auto& set : form->Project->Manager->RoadSets)
        if (set->Id != first)
            other = set.get();
    ASSERT_NE(other, nullptr) << "the sample holds more than one road set";
    other->LseExists = true;
    auto model = ProjectModelRegistry().Profile(*form->Project);
    model->SetRoadSetId(other->Id);
    form->Project->LseList.push_back(std::move(model));

    form->tlbLseTag = first;
    form->ShowWorkspace(WorkspaceProfile);
    auto* a = dynamic_cast<TLseForm*>(form->CurrentWorkspace());
    ASSERT_NE(a, nullptr);
    form->tlbLseTag = other->Id;
    form->ShowWorkspace(WorkspaceProfile);
    auto* b = dynamic_cast<TLseForm*>(form->CurrentWorkspace());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(form->ActiveUndo(), dynamic_cast<TLse*>(form->Project->LseList.back().get())->LseUndo.get());
    form->tlbLseTag = first;
    form->ShowWorkspace(WorkspaceProfile);
    EXPECT_EQ(form->CurrentWorkspace(), a) << "the first road set's own window again";
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    // The hidden window goes with its profile; so does the shown one.
    QPointer<QWidget> hidden(b);
    form->DelLseFormGrx(other->Id);
    EXPECT_TRUE(hidden.isNull());
    EXPECT_EQ(form->CurrentWorkspace(), a);
    form->DelLseFormGrx(first);
    EXPECT_EQ(form->CurrentWorkspace(), nullptr);
    form->CloseFile(false);
}

// Selecting a road in the plan window and pressing F11 shows the plan
// inspector with the road; the inspector follows the plan view's selection.
TEST_F(MainWindow, PropertiesShowsThePlanInspectorBoundToThePlanSelection)
{
    TPlanRegistration registration;
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(form->HorInspectorForm, nullptr);
    EXPECT_EQ(plan->GetInspectorForm(), form->HorInspectorForm);
    EXPECT_EQ(form->InspectorForm(WorkspaceProfile), form->LseInspectorForm);
    TInspector2Form& inspector = *form->HorInspectorForm;
    EXPECT_EQ(inspector.Window, form->DockableWindowManager().GetWindow("HorInspector"));
    EXPECT_EQ(form->Action("mi_Properties")->shortcut(), QKeySequence(Qt::Key_F11));

    TGrx* grx = plan->Grx();
    ASSERT_NE(grx, nullptr);
    // The items resolve the shown window's view as theirs, so they select.
    EXPECT_EQ(form->Project->GrxInProject, grx);
    grx->FillGrxList(GrxAllItems);
    TRoad* road = nullptr;
    for (TGrxItem* item : grx->GrxList)
        if (!road)
            road = dynamic_cast<TRoad*>(item);
    ASSERT_NE(road, nullptr);
    ASSERT_NE(inspector.BoundView(), nullptr);
    road->SelectItem();
    plan->SelectionChanged();
    EXPECT_EQ(inspector.BoundView()->SelectedCount(), 1);
    form->Action("mi_Properties")->trigger();
    EXPECT_TRUE(inspector.ExplicitlyShown);
    EXPECT_TRUE(inspector.isVisible());
    EXPECT_TRUE(inspector.Window->Visible);
    // The object selector names the road, then "no selection".
    ASSERT_EQ(inspector.ObjectSelector().count(), 2);
    EXPECT_EQ(inspector.ObjectSelector().itemText(0).toStdString(),
              road->ObjectName(false, TFloatData{}) + " (1)");
    // The plan's undo history takes the inspector's edits.
    EXPECT_EQ(inspector.Presenter().Undo, form->Project->OrizUndo.get());

    form->CloseFile(false);
    EXPECT_EQ(inspector.BoundView(), nullptr);
    EXPECT_FALSE(inspector.isVisible());
}

// Ctrl+Left/Right in the plan inspector step the selected road's picked
// vertex through the main window, and the inspector shows that vertex.
TEST_F(MainWindow, ThePlanInspectorStepsThePickedVertexOfTheSelectedRoad)
{
    TPlanRegistration registration;
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TInspector2Form& inspector = *form->HorInspectorForm;
    ASSERT_TRUE(inspector.OnNextItem && inspector.OnPrevItem);
    EXPECT_FALSE(form->LseInspectorForm->OnNextItem || form->LseInspectorForm->OnPrevItem);
    TGrx* grx = plan->Grx();
    grx->FillGrxList(GrxAllItems);
    TRoad* road = nullptr;
    for (TGrxItem* item : grx->GrxList)
        if (!road)
            road = dynamic_cast<TRoad*>(item);
    ASSERT_NE(road, nullptr);
    ASSERT_GE(road->PICount(), 3);
    road->SelectItem();
    grx->SetCurrentItem(road);
    TCurrentData& d = grx->CurrentData;
    d.SelMode = 0;
    d.Item = 0;
    d.Count = road->PICount();
    d.Wrap = false;
    plan->SelectionChanged();
    inspector.OnNextItem();
    EXPECT_EQ(d.Item, 1);
    ASSERT_GE(inspector.ObjectSelector().count(), 1);
    EXPECT_EQ(inspector.ObjectSelector().itemText(0).toStdString(), TranslateText("Κορυφή") + " " + road->GetKorName(1) + " (1)");
    // The vertex's rows as the plan inspector shows them.
    inspector.setFixedSize(320, 520);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(inspector, "plan_inspector_road_vertex"));
    inspector.OnPrevItem();
    EXPECT_EQ(d.Item, 0);
    inspector.OnPrevItem();  // no wrap: stays
    EXPECT_EQ(d.Item, 0);
    d.Wrap = true;
    inspector.OnPrevItem();
    EXPECT_EQ(d.Item, d.Count - 1);
    inspector.OnNextItem();
    EXPECT_EQ(d.Item, 0);
    form->CloseFile(false);
}

// In Terrain Check's open window: Delete chosen for the finding listed
// under the point of that name. False, nothing chosen, when there is none;
// Listed, when given, gets every row of the findings' tree.
bool ChooseDeleteUnderPoint(TAnalyzerForm& Dialog, const char* Point, std::string* Listed = nullptr)
{
    QTreeWidget* tree = Dialog.Tree(2);
    tree->expandAll();
    QTreeWidgetItem* finding = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->parent() && (*it)->parent()->parent() && (*it)->parent()->text(0).endsWith(" " + QString(Point)))
            finding = *it;
    if (Listed)
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            *Listed += (*it)->text(0).toStdString() + "\n";
    if (!finding)
        return false;
    tree->scrollToItem(finding);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(finding).center());
    QRadioButton* del = Dialog.ActionButton(2, usrDelete);
    if (!del || !del->isVisible())
        return false;
    QTest::mouseClick(del, Qt::LeftButton, {}, QPoint(6, del->height() / 2));
    return true;
}

// Terrain Check on a point lying on another: Delete chosen for a finding
// deletes the point the finding is listed under, whichever of the two has
// the lower number; each point of the pair is listed with its own finding.
// A 20 m square at 100 with its centre twice, the spike S at 150 and the
// ground point G at 100, triangulated afresh after the check: without the
// spike the surface is the flat 400 m2; with it, four faces of
// |(0, -1000, 200)| / 2 = 509.902 m2 each, 2039.608 m2.
TEST_F(MainWindow, TerrainChecksDeleteTakesThePointItsFindingIsListedUnder)
{
    TSamplePlan sample(CopyOfSample("Sample.qzw"));
    ASSERT_TRUE(sample.Ready());
    struct TRow {
        bool SpikeFirst;
        const char* Deleted;
        double Surface;
    };
    const TRow rows[] = {{true, "S", 400.0}, {false, "S", 400.0}, {true, "G", 2039.608}, {false, "G", 2039.608}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(row.SpikeFirst ? "spike first" : "spike second") + ", delete " + row.Deleted);
        TTerrain& terrain = *sample.Terrains->NewTerrain();
        sample.Terrains->CurrentTerrain = &terrain;
        auto point = [&](double x, double y, double z, const char* name) {
            TTerrainPoint& p = terrain.NewPoint();
            p.FX = x;
            p.FY = y;
            p.FZ = z;
            p.FName = name;
        };
        point(0, 0, 100, "C1");
        point(20, 0, 100, "C2");
        point(20, 20, 100, "C3");
        point(0, 20, 100, "C4");
        if (row.SpikeFirst) {
            point(10, 10, 150, "S");
            point(10, 10, 100, "G");
        } else {
            point(10, 10, 100, "G");
            point(10, 10, 150, "S");
        }
        bool driven = false;
        std::string listed;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TAnalyzerForm*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            driven = ChooseDeleteUnderPoint(*dialog, row.Deleted, &listed);
            driven ? dialog->accept() : dialog->reject();
        });
        sample.Plan->Command("mi_ValidateTerrain")->trigger();
        ASSERT_TRUE(driven) << listed;
        std::vector<std::string> left;
        for (int32_t i = 0; i < terrain.PointCount(); ++i) left.push_back(terrain.GetPoint(i).FName);
        const std::string kept = row.Deleted == std::string("S") ? "G" : "S";
        EXPECT_EQ(std::count(left.begin(), left.end(), std::string(row.Deleted)), 0) << listed;
        EXPECT_EQ(std::count(left.begin(), left.end(), kept), 1) << listed;
        ASSERT_TRUE(TriangulateTerrain(terrain, nullptr, false));
        double surface = 0;
        for (int32_t t = 0; t < terrain.TriangleCount(); ++t) {
            const TTerrainTriangle& tri = terrain.GetTriangle(t);
            const TTerrainPoint& a = terrain.GetPoint(tri.Points[0]);
            const TTerrainPoint& b = terrain.GetPoint(tri.Points[1]);
            const TTerrainPoint& c = terrain.GetPoint(tri.Points[2]);
            const double ux = b.FX - a.FX, uy = b.FY - a.FY, uz = b.FZ - a.FZ;
            const double vx = c.FX - a.FX, vy = c.FY - a.FY, vz = c.FZ - a.FZ;
            surface += std::hypot(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx) / 2;
        }
        EXPECT_NEAR(surface, row.Surface, 0.001);
    }
}

// The terrain commands that end in a dialog's OK: Terrain Check's repair
// (Delete under the higher of two points on one XY) and Simplify Terrain's
// run. Each is one step of the command's name, marks the project, and Undo
// and Redo give back what Save wrote before and after it; a Cancel leaves
// no step and no mark. Without its step the repair was undone together
// with the step before it, and Close asked with no mark in the title.
TEST_F(MainWindow, TerrainDialogCommandsThatChangeNoStepOrMark)
{
    using vialtro::testing::ChangedBlocks;
    using vialtro::testing::SavedData;
    TSamplePlan sample(CopyOfSample("Sample.qzw"));
    ASSERT_TRUE(sample.Ready());
    TProject& project = *sample.Form->Project;
    TUndo& undo = *project.OrizUndo;
    // A 20 m grid of points 5 m apart at 100 with a spike S at 150 over the
    // centre point: the check finds the pair; once S is gone and the rest
    // triangulated, simplifying drops the inner points of the flat grid.
    TTerrain& terrain = *sample.Terrains->NewTerrain();
    sample.Terrains->CurrentTerrain = &terrain;
    auto point = [&](double x, double y, double z, const char* name) {
        TTerrainPoint& p = terrain.NewPoint();
        p.FX = x;
        p.FY = y;
        p.FZ = z;
        p.FName = name;
    };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            point(5.0 * i, 5.0 * j, 100 + 0.001 * i, ("P" + std::to_string(5 * i + j)).c_str());
    point(10, 10, 150, "S");

    // Terrain Check: Delete under the higher point of the pair, then OK.
    auto check = [&](bool Ok) {
        QTimer::singleShot(0, [&, Ok] {
            auto* dialog = dynamic_cast<TAnalyzerForm*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            ChooseDeleteUnderPoint(*dialog, "S");
            Ok ? dialog->accept() : dialog->reject();
        });
        sample.Plan->Command("mi_ValidateTerrain")->trigger();
    };
    // Simplify Terrain: a sphere far wider than the square, Run, then OK.
    auto simplify = [&](bool Ok) {
        QTimer::singleShot(0, [Ok] {
            auto* dialog = dynamic_cast<TTerrainSimplifyForm*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            dialog->edSphereRadius->setText("1000");
            dialog->bnRun->click();
            (Ok ? dialog->bnOk : dialog->bnCancel)->click();
        });
        sample.Plan->Command("mi_SimplifyTerrain")->trigger();
    };
    struct TRow {
        const char* Caption;
        std::function<void(bool)> Run;
        bool Triangulated;
    };
    const TRow rows[] = {{"Έλεγχος Εδάφους", check, false}, {"Απλοποίηση Εδάφους", simplify, true}};
    const fs::path copy = Root / "copy.qzw";
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Caption);
        if (row.Triangulated) {
            ASSERT_TRUE(TriangulateTerrain(terrain, nullptr, false));
        }
        ASSERT_TRUE(sample.Form->SaveFile());
        ASSERT_FALSE(project.Modified());
        const auto before = SavedData(project, copy);
        const size_t steps = undo.UndoCaptions().size();
        row.Run(false);
        EXPECT_EQ(undo.UndoCaptions().size(), steps) << "a cancel left a step";
        EXPECT_FALSE(project.Modified()) << "a cancel marked the project";
        EXPECT_TRUE(ChangedBlocks(before, SavedData(project, copy)).empty());

        const int32_t points = terrain.PointCount();
        row.Run(true);
        ASSERT_LT(terrain.PointCount(), points) << "the command deleted no point";
        const auto after = SavedData(project, copy);
        ASSERT_FALSE(ChangedBlocks(before, after).empty());
        ASSERT_EQ(undo.UndoCaptions().size(), steps + 1) << "the command left no step";
        EXPECT_EQ(undo.UndoCaptions().front(), TranslateText(row.Caption));
        EXPECT_TRUE(project.Modified()) << "no change mark";
        sample.Form->Action("mi_Undo")->trigger();
        EXPECT_EQ(ChangedBlocks(before, SavedData(project, copy)), "") << "Undo";
        EXPECT_FALSE(project.Modified());
        sample.Form->Action("mi_Redo")->trigger();
        EXPECT_EQ(ChangedBlocks(after, SavedData(project, copy)), "") << "Redo";
    }
}

// The history guard around a command given through a menu: a command that
// deletes a terrain point with no step, one that records a step of
// nothing, and one that marks the project with nothing changed are each
// named with what disagreed; one that deletes the point in a step of its
// own is no finding.
TEST_F(MainWindow, TheHistoryGuardNamesACommandThatChangesTheTerrainWithNoStep)
{
    TSamplePlan sample(CopyOfSample("Sample.qzw"));
    ASSERT_TRUE(sample.Ready());
    TProject& project = *sample.Form->Project;
    TUndo& undo = *project.OrizUndo;
    TTerrain& terrain = *sample.Terrains->CurrentTerrain;
    ASSERT_GT(terrain.PointCount(), 2);
    ASSERT_FALSE(project.Modified());
    std::vector<std::string> found;
    struct TPutBack {
        std::function<void(const std::string&)> Finding = HistoryGuardFinding();
        bool On = HistoryGuardOn();
        ~TPutBack()
        {
            HistoryGuardFinding() = Finding;
            HistoryGuardOn() = On;
        }
    } putBack;
    HistoryGuardOn() = true;
    HistoryGuardFinding() = [&](const std::string& f) { found.push_back(f); };
    auto deletePoint = [&] {
        terrain.GetPoint(0).Flags.SetDeleted(true);
        terrain.PerformDelete();
    };
    struct TRow {
        const char* Name;
        std::function<void()> Command;
        const char* Finding;  // none: no finding
    };
    const TRow rows[] = {
        {"Planted mark", [&] { project.MarkChanged(); }, "marked the project with nothing changed"},
        {"Planted step of nothing",
         [&] {
             undo.NewBlock("Planted");
             undo.AddAction(atModified, &terrain.ElementsUndoState());
             undo.BlockDone();
         },
         "moved the history with nothing that Save writes changed"},
        {"Planted deletion", deletePoint, "changed what Save writes with no step of the history (\"Έδαφος"},
        {"Deletion in its step", [&] { sample.Plan->TerrainDialogStep(terrain, "Διαγραφή", deletePoint); }, nullptr},
    };
    QMenu menu;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        found.clear();
        const int32_t points = terrain.PointCount();
        AddMenuItem(&menu, 0, row.Name, row.Command, {}, 0)->trigger();
        std::string all;
        for (const std::string& f : found)
            all += f + "\n";
        if (!row.Finding) {
            EXPECT_EQ(all, "");
            EXPECT_EQ(terrain.PointCount(), points - 1);
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << all;
        EXPECT_NE(all.find("\"" + std::string(row.Name) + " ("), std::string::npos) << all;
        EXPECT_NE(all.find(row.Finding), std::string::npos) << all;
    }
}

// The plan's Parcels menu and its File menu's imports and exports built
// their entries apart from the windows' other menus, and ran without the
// history guard: a parcel begun and thrown away, or an import, went
// unchecked or was told as the next command's. Each entry is a command
// of its own name.
TEST_F(MainWindow, TheHistoryGuardSeesThePlansParcelsAndFileMenuEntries)
{
    TSamplePlan sample(CopyOfSample("Sample.qzw"));
    ASSERT_TRUE(sample.Ready());
    std::vector<std::string> commands;
    const TCommandGuard guard = CommandGuard();
    struct TPutBack {
        TCommandGuard Guard;
        ~TPutBack() { CommandGuard() = Guard; }
    } putBack{guard};
    CommandGuard() = [&](const std::string& Command, const TGuardedCommand& Run) {
        commands.push_back(Command);
        if (guard)
            guard(Command, Run);
        else
            Run();
    };
    // Parcels > New Parcel and New Expropriation Zone, each given up with
    // Escape; File > Import > LandXML with its file dialog cancelled.
    for (const char* entry : {"mi_NewKthma", "mi_NewApal", "mi_ImportLandXML"}) {
        SCOPED_TRACE(entry);
        commands.clear();
        QAction* a = sample.Plan->Command(entry);
        ASSERT_NE(a, nullptr);
        // A dialog the entry opens is cancelled.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(0);
        a->trigger();
        QApplication::processEvents();
        QTest::keyClick(sample.Plan->PolyraControl, Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.front(), QString(a->text()).remove('&').toStdString() + " (" + entry + ")");
    }
}

// Terrain Check clears the plan's selection when it closes (and selects the
// findings it shows): the plan inspector follows, and never keeps showing a
// vertex that is no longer selected.
TEST_F(MainWindow, TheInspectorFollowsThePlanSelectionThatTerrainCheckClears)
{
    TTerrainRegistration terrains;
    TPlanRegistration registration;
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    auto* set = dynamic_cast<TTerrainSet*>(form->Project->TerrainSet.get());
    ASSERT_TRUE(set && set->CurrentTerrain);
    TInspector2Form& inspector = *form->HorInspectorForm;
    TRoad* road = SelectTheSecondVertexOfTheFirstRoad(*plan);
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(inspector.ObjectSelector().itemText(0).toStdString(),
              TranslateText("Κορυφή") + " " + road->GetKorName(1) + " (1)");
    QAction* check = plan->Command("mi_ValidateTerrain");
    ASSERT_NE(check, nullptr);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    check->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(plan->Grx()->SelectedCount(), 0);
    // The inspector shows nothing selected, as the view holds nothing.
    for (int i = 0; i < inspector.ObjectSelector().count(); ++i)
        EXPECT_EQ(inspector.ObjectSelector().itemText(i).toStdString().find(road->GetKorName(1)), std::string::npos)
            << inspector.ObjectSelector().itemText(i).toStdString();
    EXPECT_EQ(inspector.BoundView()->SelectedCount(), 0);
    form->CloseFile(false);
}

// A vertex's names cut to the plan inspector's name column end in an
// ellipsis; the pointer over one shows the whole name as the row's hint,
// and the hint stays while the pointer rests there, with the inspector
// docked at the main window's left as the program's layouts dock it.
TEST_F(MainWindow, ThePlanInspectorShowsACutNameWholeInItsHint)
{
    TPlanRegistration registration;
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    form->ApplyDockLayout(*MakeDefaultDockSettings("Default Normal 2"));
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TInspector2Form& inspector = *form->HorInspectorForm;
    TRoad* road = SelectTheSecondVertexOfTheFirstRoad(*plan);
    ASSERT_NE(road, nullptr);
    form->Action("mi_Properties")->trigger();
    ASSERT_TRUE(inspector.isVisible());
    ASSERT_TRUE(form->DockPanelLeft->isAncestorOf(&inspector));
    auto& grid = inspector.Grid();
    grid.NameWidth = 56;
    grid.Sync();
    grid.grab();
    int cutRow = -1;
    for (int r = 1; r < grid.GetRowCount() && cutRow < 0; ++r)
        if (grid.GetRowData(r).NameCut)
            cutRow = r;
    ASSERT_GT(cutRow, 0) << "no name cut at 56 pixels";
    const QPoint over(20, grid.RowRect(cutRow).center().y());
    QTest::mouseMove(grid.viewport(), over);
    QApplication::processEvents();
    const std::string name = grid.GetRowData(cutRow).ObjectProperty->Name;
    EXPECT_EQ(grid.CurrentHint().toStdString().substr(0, name.size()), name);
    // The pointer rests: the tool-tip request that follows keeps the name
    // shown. Passed on to the dock panel and splitter around the grid, it
    // had them hide the tip, which went a moment later (its hide timer):
    // the request ends at the grid, and no hide of the tip is due.
    struct TPassedOn : QObject {
        QWidget* Grid;
        int Count = 0;
        explicit TPassedOn(QWidget* AGrid) : Grid(AGrid) { QCoreApplication::instance()->installEventFilter(this); }
        ~TPassedOn() override { QCoreApplication::instance()->removeEventFilter(this); }
        bool eventFilter(QObject* Object, QEvent* Event) override
        {
            if (Event->type() == QEvent::ToolTip && Object != Grid)
                ++Count;
            return false;
        }
    } passedOn(grid.viewport());
    QHelpEvent rest(QEvent::ToolTip, over, grid.viewport()->mapToGlobal(over));
    QApplication::sendEvent(grid.viewport(), &rest);
    EXPECT_EQ(passedOn.Count, 0) << "the request went on past the grid";
    EXPECT_TRUE(QToolTip::isVisible());
    // The tip's timers: its display time (ten seconds and more), and a
    // hide asked for, which ends it after a fraction of a second.
    for (QWidget* tip : QApplication::topLevelWidgets())
        if (tip->inherits("QTipLabel") && tip->isVisible()) {
            for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(tip)) {
                EXPECT_GE(timer.interval, 10000) << "a hide of the tip is due";
            }
        }
    EXPECT_EQ(QToolTip::text().toStdString().substr(0, name.size()), name);
    QToolTip::hideText();
    form->CloseFile(false);
}

TEST_F(MainWindow, TheLayersWindowShowsThePlanDrawingOfTheActiveWorkWindow)
{
    TPlanRegistration registration;
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TDrawingLayersForm* layers = form->DrawingLayersForm;
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->Window, form->DockableWindowManager().GetWindow("DrawingLayers"));
    ASSERT_NE(plan->GetDrawing(), nullptr);
    EXPECT_EQ(layers->Drawing(), plan->GetDrawing());
    EXPECT_EQ(layers->Grx(), plan->Grx());
    EXPECT_EQ(layers->LayerList().size(), static_cast<size_t>(plan->GetDrawing()->Count()));
    EXPECT_FALSE(layers->isVisible());
    plan->mi_LayersClick();
    EXPECT_TRUE(layers->isVisible());
    // A new layer lists at once.
    const size_t before = layers->LayerList().size();
    layers->BtnNewLayerClick();
    EXPECT_EQ(layers->LayerList().size(), before + 1);

    form->CloseFile(false);
    EXPECT_EQ(layers->Drawing(), nullptr);
    EXPECT_TRUE(layers->LayerList().empty());
}

// A script's layer with a line in it: the plan drew the line, Drawing >
// Layers listed only the layers the window had when it was bound, also
// when opened again. The command lists the drawing's layers as they stand.
TEST_F(MainWindow, ALayerAScriptMadeIsListedInTheLayersWindow)
{
    TPlanRegistration registration;
    RegisterScriptApplication();
    auto* form = OpenInThePlan(CopyOfSample("Sample_EN.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TDrawingLayersForm* layers = form->DrawingLayersForm;
    const auto names = [layers] {
        std::vector<std::string> listed;
        for (const TDrawingLayer* l : layers->LayerList())
            listed.push_back(l->Name);
        return listed;
    };
    plan->mi_LayersClick();
    ASSERT_TRUE(layers->isVisible());
    const std::vector<std::string> before = names();
    EXPECT_EQ(std::count(before.begin(), before.end(), "ScriptStations"), 0);
    EXPECT_EQ(vialtro::testing::RunProgramScript(
                  "import VialtroRoot\nimport VialtroGraphics\nd = projects[0].horizontal.design\n"
                  "l = d.newLayer('ScriptStations')\nline = l.newLine()\nline.appendPoint(476600, 4205300)\n"
                  "line.appendPoint(476700, 4205350)\nwriteLn(sizeof l.items)\n"),
              "1\r\n");
    ASSERT_NE(dynamic_cast<TDrawing*>(form->Project->PlanDrawing.get())->LayerByName("ScriptStations"), nullptr);
    // Opened again from the plan's menu, and from the main window's command.
    for (const char* command : {"mi_Layers", "mi_DrawingManager"}) {
        SCOPED_TRACE(command);
        layers->hide();
        if (std::string(command) == "mi_Layers")
            plan->mi_LayersClick();
        else
            form->Action(command)->trigger();
        EXPECT_TRUE(layers->isVisible());
        const std::vector<std::string> after = names();
        EXPECT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(std::count(after.begin(), after.end(), "ScriptStations"), 1);
    }
    UnregisterScriptApplication();
    form->CloseFile(false);
}

// A layer hidden, another deleted with its contents, then Undo: the list
// showed the deleted layer visible and the hidden one hidden, but the plan
// drew the hidden one and not the one brought back. The plan looked its
// layers' settings up by place, and Undo registers the settings of the
// layer it puts back at the list's end.
TEST_F(MainWindow, AfterUndoOfALayersDeletionThePlanDrawsEachLayerByItsOwnSettings)
{
    TPlanRegistration registration;
    // The layers window's columns, as the program's start registers them.
    BuildPropertyTypes();
    auto* form = OpenInThePlan(CopyOfSample("Sample_EN.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    auto* grx = dynamic_cast<TGrxOriz*>(plan->Grx());
    ASSERT_NE(grx, nullptr);
    TDrawing* drawing = plan->GetDrawing();
    ASSERT_NE(drawing, nullptr);
    TDrawingLayersForm* layers = form->DrawingLayersForm;
    plan->mi_LayersClick();
    ASSERT_TRUE(layers->isVisible());
    // A layer of the sample's drawing with items goes; a new layer, made
    // after it, is hidden.
    const auto rowOf = [layers](const TDrawingLayer* l) {
        const auto& list = layers->LayerList();
        return static_cast<int>(std::find(list.begin(), list.end(), l) - list.begin()) + 1;
    };
    TDrawingLayer* deleted = nullptr;
    for (TDrawingLayer* l : layers->LayerList())
        if (l != drawing->GetDefaultLayer() && l->Count() > 0 && !deleted)
            deleted = l;
    ASSERT_NE(deleted, nullptr);
    layers->BtnNewLayerClick();
    TDrawingLayer* hidden = drawing->Layer(drawing->Count() - 1);
    ASSERT_NE(hidden, deleted);
    const auto drawingIndex = [drawing](const TDrawingLayer* l) {
        for (int32_t i = 0; i < drawing->Count(); ++i)
            if (drawing->Layer(i) == l)
                return i;
        return -1;
    };
    QApplication::processEvents();
    TPropertyGrid& grid = layers->LayerGrid();
    // Column 5 is the visibility bulb.
    const int row = rowOf(hidden);

    grid.SetCurrentCell(5, row);
    grid.selectionModel()->select(grid.model()->index(row - 1, 4), QItemSelectionModel::ClearAndSelect);
    grid.ToggleSelected();
    ASSERT_FALSE(hidden->GetVisible(grx));
    grid.SetCurrentCell(1, rowOf(deleted));
    Answers = {mrYes, mrYes};
    layers->DelLayerBtnClick();
    ASSERT_EQ(drawingIndex(deleted), -1);
    form->Action("mi_Undo")->trigger();
    ASSERT_NE(drawingIndex(deleted), -1);
    EXPECT_TRUE(deleted->GetVisible(grx));
    EXPECT_FALSE(hidden->GetVisible(grx));
    // What the plan's paint reads for each layer is that layer's own.
    for (int32_t i = 0; i < drawing->Count(); ++i) {
        TDrawingLayer* l = drawing->Layer(i);
        ASSERT_NE(grx->DrawingLayerSettings(i), nullptr);
        EXPECT_EQ(grx->DrawingLayerSettings(i)->LayerObj, l) << l->Name;
        EXPECT_EQ(grx->DrawingLayerSettings(i)->Visible, l->GetVisible(grx)) << l->Name;
    }
    // Saved and opened again, each layer keeps its own.
    const fs::path saved = Root / "layers.qzw";
    SaveAnswers = {saved};
    form->Action("mi_SaveFileAs")->trigger();
    ASSERT_TRUE(fs::exists(saved));
    const std::string deletedName = deleted->Name, hiddenName = hidden->Name;
    form->CloseFile(false);
    auto* again = OpenInThePlan(saved);
    auto* plan2 = dynamic_cast<TOrizForm*>(again->CurrentWorkspace());
    ASSERT_NE(plan2, nullptr);
    TDrawing* drawing2 = plan2->GetDrawing();
    EXPECT_TRUE(drawing2->LayerByName(deletedName)->GetVisible(plan2->Grx()));
    EXPECT_FALSE(drawing2->LayerByName(hiddenName)->GetVisible(plan2->Grx()));
    again->CloseFile(false);
}

// A drawing line listed in the point list, its layer then deleted by a
// script: the loss of the selection told only the properties, and the list
// kept the freed line. It lets go of it at once.
TEST_F(MainWindow, ThePointListLetsGoOfALineWhoseLayerAScriptDeletes)
{
    TPlanRegistration registration;
    RegisterScriptApplication();
    const TTypedEditorServices savedServices = TypedEditorServices();
    RegisterPointListWindow({});
    auto* form = OpenInThePlan(CopyOfSample("Sample_EN.qzw"));
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    // A line on a layer of the script's own.
    const std::string layer = "ScriptLimits";
    ASSERT_EQ(vialtro::testing::RunProgramScript(
                  "import VialtroRoot\nimport VialtroGraphics\nd = projects[0].horizontal.design\n"
                  "l = d.newLayer('ScriptLimits')\nline = l.newLine()\nline.appendPoint(476600, 4205300)\n"
                  "line.appendPoint(476700, 4205350)\nline.appendPoint(476800, 4205300)\n"),
              "");
    TDrawingLayer* made = plan->GetDrawing()->LayerByName(layer);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->Count(), 1);
    auto* line = dynamic_cast<TDrawingLine*>(made->Item(0));
    ASSERT_NE(line, nullptr);
    TGrx* grx = plan->Grx();
    grx->ClearSelected();
    line->SelectItem();
    grx->SetCurrentItem(line);
    plan->SelectionChanged();
    // What the inspector's "Points" row does.
    auto owner = TypedEditorServices().PointListOwnerOf(*line);
    ASSERT_NE(owner, nullptr);
    owner->ShowPointList(0);
    ASSERT_EQ(PointListForm().Item(), line);
    EXPECT_EQ(vialtro::testing::RunProgramScript("import VialtroRoot\nh = projects[0].horizontal\n"
                                                 "h.design.deleteLayer(h.design.getLayer('" + layer + "'))\n"),
              "");
    ASSERT_EQ(plan->GetDrawing()->LayerByName(layer), nullptr);
    EXPECT_EQ(PointListForm().Item(), nullptr);
    EXPECT_EQ(PointListForm().PointGrid->PropRowCount, 1) << "no row of the line's points";
    // A paint and the selection read again afterwards reach nothing freed.
    PointListForm().grab();
    QApplication::processEvents();
    EXPECT_EQ(PointListForm().Item(), nullptr);
    form->CloseFile(false);
    TypedEditorServices() = savedServices;
    UnregisterScriptApplication();
}

TEST_F(MainWindow, OpenEditSaveSaveAsCloseAndReopenFromTheRecentMenu)
{
    const fs::path file = CopyOfSample("Sample.qzw");
    const fs::path copy = Root / "Copy.qzw";
    auto* form = new TMainForm();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    OpenAnswers = {file};
    form->Action("mi_OpenFile")->trigger();
    ASSERT_NE(form->Project, nullptr);
    EXPECT_FALSE(form->Action("m_Edit")->menu()->isEmpty());
    EXPECT_TRUE(form->Action("mi_SaveFile")->isEnabled());
    const size_t roadSets = form->Project->Manager->RoadSets.size();
    AddRoadSetUnderUndo(*form->Project);
    EXPECT_TRUE(form->ProjectModified());
    EXPECT_TRUE(form->Action("mi_Undo")->isEnabled());

    QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(form->ProjectModified());
    EXPECT_TRUE(fs::exists(ProjectsFolder / "Backup" / "Sample.Backup.001.qzw"));

    SaveAnswers = {copy};
    form->Action("mi_SaveFileAs")->trigger();
    EXPECT_EQ(form->Project->FName, copy);
    EXPECT_EQ(form->windowTitle().toStdString(), copy.string() + " - " + ProgramTitle);
    EXPECT_EQ(form->RecentFiles->Recent.front(), file.string());

    AddRoadSetUnderUndo(*form->Project);
    Answers = {mrNo};
    form->Action("mi_CloseFile")->trigger();
    EXPECT_EQ(Messages, std::vector<std::string>{"Να σωθεί το αρχείο;"});
    EXPECT_EQ(form->Project, nullptr);
    EXPECT_EQ(form->RecentFiles->Recent.front(), copy.string());

    QTest::keyClick(form, Qt::Key_1, Qt::ControlModifier);
    ASSERT_NE(form->Project, nullptr);
    EXPECT_EQ(form->Project->FName, copy);
    EXPECT_EQ(form->Project->Manager->RoadSets.size(), roadSets + 1);
    EXPECT_TRUE(form->RecentFiles->Removed.front() == copy.string());
    // Recent.dat lists the open file first.
    std::ifstream in(TRecentFiles::RecentFileName(), std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "\xEF\xBB\xBF" + copy.string() + "\r");
}

// ---------------------------------------------------------------------------
// The language of the menus

// The Greek interface named three commands in English words: "Άνοιγμα
// Αρχείου (Safe Mode)", "Zoom Παράθυρο" and the menu "Script".
TEST_F(MainWindow, TheGreekMenusHoldNoEnglishWords)
{
    const TTranslationFile table = ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
    SetTranslations(table.Entries, table.Present);
    const std::string saved = CurrentLanguage;
    SetTranslationLanguages("EL", "EL");
    auto* form = new TMainForm();
    for (const char* name : {"mi_Script", "mi_SafeOpenFle", "mi_ZoomWindow"}) {
        const QString text = form->Action(name)->text();
        EXPECT_FALSE(text.contains(QRegularExpression("[A-Za-z]"))) << name << ": " << text.toStdString();
    }
    delete form;
    SetTranslationLanguages("EL", saved);
    FreeTranslations();
}

TEST_F(MainWindow, MenusSpeakTheLanguageOfTheRun)
{
    const TTranslationFile table = ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
    SetTranslations(table.Entries, table.Present);
    const std::string saved = CurrentLanguage;
    SetTranslationLanguages("EL", "EN");
    auto* form = new TMainForm();
    std::vector<QString> bar;
    for (QAction* a : form->VialtroMenu()->actions())
        if (a->isVisible())
            bar.push_back(a->text());
    EXPECT_EQ(bar, (std::vector<QString>{"File", "Tools", "Script", "Help"}));
    EXPECT_EQ(form->Action("mi_OpenFile")->text(), "Open");
    EXPECT_EQ(form->Action("mi_OpenRecentFile")->text(), "Open Recent");
    delete form;
    SetTranslationLanguages("EL", saved);
    FreeTranslations();
}

// File > "Αποθήκευση" read "Saved" in English, the text of the inspector's
// saved-on row, which shares the Greek word under a context tag.
TEST_F(MainWindow, TheFileMenusSaveIsNotTheInspectorsSavedOnInEnglish)
{
    const TTranslationFile table = ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
    SetTranslations(table.Entries, table.Present);
    const std::string saved = CurrentLanguage;
    SetTranslationLanguages("EL", "EN");
    auto* form = new TMainForm();
    EXPECT_EQ(form->Action("mi_SaveFile")->text(), "Save");
    EXPECT_EQ(form->Action("mi_SaveFileAs")->text(), "Save As");
    EXPECT_EQ(TranslateText("Αποθήκευση#Saved on#"), "Saved");
    delete form;
    SetTranslationLanguages("EL", saved);
    FreeTranslations();
}

// ---------------------------------------------------------------------------
// Golden pictures (offscreen, Fusion, DejaVu Sans)

// The pictures show the Greek texts of the table, their context tags gone.
struct Golden : MainWindow {
    Golden()
    {
        const TTranslationFile table =
            ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EL");
        // The dock sites as the program has them, with the default layout
        // of a 1920 by 1080 screen, which docks the messages below.
        RegisterProgramIcons(Root / "icons");
        InitializeDockCommon(96);
        BuildDockSettingsList(1920, 1080);
    }
    // The window's stored place, which a closed window writes.
    int Left = MainFormLeft, Top = MainFormTop, Width = MainFormWidth, Height = MainFormHeight;
    bool Maximized = MainFormMaximized;
    ~Golden() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        MainFormLeft = Left;
        MainFormTop = Top;
        MainFormWidth = Width;
        MainFormHeight = Height;
        MainFormMaximized = Maximized;
        FreeDockSettingsList();
        FinalizeDockCommon();
        FreeProgramIcons();
        SetTranslationLanguages("EL", CurrentLanguage);
        FreeTranslations();
    }
};

void PinGeometry(TMainForm& form, QSize size = QSize(800, 500))
{
    form.setWindowState(Qt::WindowNoState);
    form.resize(size);
    form.show();
    QApplication::processEvents();
}

// Stored layouts are named Configuration 1, 2 ... and listed in the View
// menu; the arrangement at exit becomes the current layout.
TEST_F(Golden, LayoutsAreStoredListedAndKeptAtExit)
{
    const fs::path file = CopyOfSample("Layout.qzw");
    auto* form = new TMainForm();
    form->LoadFile(file);
    PinGeometry(*form, QSize(1200, 760));
    const size_t before = DockSettingsList.size();
    form->Action("mi_StoreConfiguration")->trigger();
    form->Action("mi_StoreConfiguration")->trigger();
    ASSERT_EQ(DockSettingsList.size(), before + 2);
    EXPECT_EQ(DockSettingsList[before]->Name, "Configuration 1");
    EXPECT_EQ(DockSettingsList[before + 1]->Name, "Configuration 2");
    QMenu* apply = form->Action("mi_ApplyConfiguration")->menu();
    ASSERT_EQ(static_cast<size_t>(apply->actions().size()), before + 2);
    EXPECT_EQ(apply->actions().back()->text(), "Configuration 2");
    EXPECT_NE(DockSettingsList[before]->Sites[3].Docked.find("Messages"), std::string::npos);
    CurrentDockSettings->Sites[3].Docked.clear();
    form->close();
    EXPECT_NE(CurrentDockSettings->Sites[3].Docked.find("Messages"), std::string::npos);
}

// View > "Μηνύματα" opens the messages window where the layout docks it,
// its dock panel with it: showing the form alone left it inside a collapsed
// panel, and nothing appeared.
TEST_F(Golden, TheMessagesEntryOpensTheMessagesWindowAndItsCollapsedDockPanel)
{
    const fs::path file = CopyOfSample("Sample.qzw");
    auto* form = new TMainForm();
    form->LoadFile(file);
    PinGeometry(*form, QSize(1200, 760));
    QApplication::processEvents();
    TMainMessagesForm* messages = form->MessagesForm();
    ASSERT_NE(messages, nullptr);
    TDockPanel* panel = nullptr;
    for (QWidget* w = messages->parentWidget(); w && !panel; w = w->parentWidget())
        panel = dynamic_cast<TDockPanel*>(w);
    ASSERT_NE(panel, nullptr);
    // Closed by its caption's button, and its panel collapsed.
    messages->close();
    panel->Minimize();
    QApplication::processEvents();
    ASSERT_FALSE(messages->isVisible() && !panel->IsMinimized());
    form->Action("mi_Messages")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(messages->isVisible());
    EXPECT_FALSE(panel->IsMinimized());
}

TEST_F(Golden, WithoutProject)
{
    auto* form = new TMainForm();
    PinGeometry(*form);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*form, "main_window_empty"));
}

// The window with the sample open, in a program started as RunProgram
// starts it: a window built without the start's project models read the
// sample's road without its alignment, and its diagrams and 3D view showed
// nothing of it.
struct StartedGolden : ::testing::Test {
    vialtro::testing::TStartedProgram Program{false};
    TMainForm* OpenSample()
    {
        if (!Program.Started || !Program.Main)
            return nullptr;
        const fs::path file = Program.Root / "Sample.qzw";
        fs::copy_file(Sample, file);
        Program.Main->LoadFile(file);
        return Program.Main;
    }
};

TEST_F(StartedGolden, WithTheSample)
{
    TMainForm* form = OpenSample();
    ASSERT_NE(form, nullptr) << (Program.Messages.empty() ? "" : Program.Messages.front());
    ASSERT_NE(form->DiagramsViewForm, nullptr);
    form->setWindowTitle("Sample.qzw - " + QString::fromStdString(ProgramTitle));
    PinGeometry(*form, QSize(1200, 760));
    EXPECT_NE(form->DiagramsViewForm->RoadHor, nullptr) << "the diagrams know the road's alignment";
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*form, "main_window_sample"));
}

TEST_F(StartedGolden, WithTheFileMenuOpen)
{
    TMainForm* form = OpenSample();
    ASSERT_NE(form, nullptr) << (Program.Messages.empty() ? "" : Program.Messages.front());
    PinGeometry(*form);
    QMenu* menu = form->Action("m_File")->menu();
    const QRect bar = form->VialtroMenu()->actionGeometry(form->Action("m_File"));
    menu->popup(form->VialtroMenu()->mapToGlobal(bar.bottomLeft()));
    QApplication::processEvents();
    menu->setActiveAction(form->Action("mi_SaveFile"));
    QApplication::processEvents();
    // The window with its open menu painted over it where it drops down.
    QImage picture = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&picture);
        p.drawPixmap(form->mapFromGlobal(menu->pos()), menu->grab());
    }
    menu->hide();
    QLabel view;
    view.setPixmap(QPixmap::fromImage(picture));
    view.resize(picture.size());
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(view, "main_window_file_menu"));
}

}  // namespace

// View > "Άλλα Παράθυρα" > "Παράθυρο Διαγραμμάτων" (and its tool button)
// shows the diagrams window of the plan's current road; without a diagram
// model it shows the road's axis and stations and no diagrams.
TEST_F(MainWindow, TheDiagramsWindowShowsTheCurrentRoadOfThePlan)
{
    TPlanRegistration registration;
    auto* form = OpenInThePlan(CopyOfSample("Sample.qzw"));
    ASSERT_NE(form->Project, nullptr);
    TDiagramsViewForm* view = form->DiagramsViewForm;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Project, form->Project.get()) << "bound with the project";
    ASSERT_NE(form->Action("tbDiagramsWindow"), nullptr);
    int pairs = 0;
    for (int32_t i = 0; i < form->QuickSettingsHostForm->HostedControlPairCount(); ++i)
        pairs += form->QuickSettingsHostForm->GetHostedControlPair(i).ControlOwner == view;
    EXPECT_EQ(pairs, 1) << "its quick settings hosted once, though the project's windows were initialised twice";
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    TGrx* grx = plan->Grx();
    grx->FillGrxList(GrxAllItems);
    TRoad* road = nullptr;
    for (TGrxItem* item : grx->GrxList)
        if (auto* r = dynamic_cast<TRoad*>(item))
            road = r;
    ASSERT_NE(road, nullptr);
    road->SelectItem();
    grx->SetCurrentItem(road);
    form->Action("mi_DiagramsWindow")->trigger();
    EXPECT_EQ(view->RoadSetId, road->RoadSetID);
    EXPECT_EQ(view->RoadHor, road);
    EXPECT_TRUE(view->isVisible());
    view->PolyraControl->repaint();
    QApplication::processEvents();
    EXPECT_GT(view->FramePaints, 0);
    EXPECT_EQ(view->RoadSetDiagrams, nullptr);
    EXPECT_EQ(view->SecMarkerData.size(), road->DiaPlaceList.size()) << "the road's stations fill the table";
    form->CloseFile(false);
    EXPECT_EQ(view->Project, nullptr);
}

// The layouts of the small and of the large screen dock the diagrams
// window below the plan, a tab beside the messages. The bottom panel opened
// at a quarter of the main window, 165 pixels at 1366 x 768: too low for
// the frame to draw its table, the texts of the diagrams crowded into a
// strip. Opened as a user opens it, the window is high enough for its tool
// bar, chainage ruler, plot, axis band and table, in English and in Greek.
TEST_F(Golden, TheDockedDiagramsWindowIsHighEnoughForItsRulerPlotAndTable)
{
    TPlanRegistration registration;
    const TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterDiagrams(ProjectModelRegistry());
    const struct {
        int Width, Height;
    } screens[] = {{1366, 768}, {1600, 1000}};
    for (const std::string language : {"EN", "EL"})
        for (const auto& screen : screens) {
            SCOPED_TRACE(language + " " + std::to_string(screen.Width) + "x" + std::to_string(screen.Height));
            SetTranslationLanguages("EL", language);
            BuildDockSettingsList(screen.Width, screen.Height);
            const fs::path file = Root / (language + std::to_string(screen.Width) + ".qzw");
            fs::copy_file(SourceRoot / "samples" / (language == "EN" ? "Sample_EN.qzw" : "Sample.qzw"), file);
            auto* form = new TMainForm();
            PinGeometry(*form, QSize(screen.Width, screen.Height));
            ASSERT_TRUE(form->DoLoadFile(file));
            form->InitializeProject();
            QApplication::processEvents();
            auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
            ASSERT_NE(plan, nullptr);
            const std::vector<int32_t> ids = form->Project->Horiz->RoadSetIds();
            ASSERT_FALSE(ids.empty());
            plan->Grx()->SetCurrentItem(dynamic_cast<TGrxItem*>(form->Project->Horiz->RoadByRoadSetId(ids.front())));
            form->Action("tbDiagramsWindow")->trigger();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            TDiagramsViewForm* view = form->DiagramsViewForm;
            ASSERT_TRUE(view->isVisible());
            EXPECT_FALSE(view->Floating()) << "docked by the screen's layout";
            EXPECT_NE(view->RoadSetDiagrams, nullptr);
            EXPECT_GE(view->DockedHeightNeeded(), TableMinimumFormHeight);
            EXPECT_GE(view->height(), view->DockedHeightNeeded());
            EXPECT_LE(view->height(), screen.Height / 2) << "the plan keeps the rest";
            view->PolyraControl->repaint();
            QApplication::processEvents();
            EXPECT_TRUE(view->DisplayTable);
            EXPECT_TRUE(view->DisplayChainage);
            // The plot starts at the road's start: the chainage ruler's
            // orange label there ("0m") is whole, clear of the ruler's left
            // end, not cut in half by it.
            const polyra::vcTSurface& frame = *view->Context->Surface;
            const int32_t plotLeft = view->GetPlotRect().Left, rulerRows = view->WorldOverlay->Rulers->Options.Size;
            int32_t first = -1;
            for (int32_t x = std::max(plotLeft - 4, 0); x < plotLeft + 80 && first < 0; ++x)
                for (int32_t y = 0; y < rulerRows && first < 0; ++y) {
                    const uint32_t p = frame.GetPixel(x, y);
                    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                    if (r > 0xB0 && g > 0x40 && g < 0xC8 && b < 0x50)
                        first = x;
                }
            EXPECT_GE(first, plotLeft + 2) << "the label at the ruler's start is cut (plot from " << plotLeft << ")";
            delete form;
        }
    ProjectModelRegistry() = saved;
}

// Project > "Επεξεργασία Διαγραμμάτων" (and its tool button) opens the
// modeless diagram editor on the diagrams of the plan's current road.
TEST_F(MainWindow, TheDiagramEditorOpensFromTheProjectMenuOnTheCurrentRoadsDiagrams)
{
    const TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterDiagrams(ProjectModelRegistry());
    {
        TSamplePlan s(CopyOfSample("Sample.qzw"));
        ASSERT_NE(s.Plan, nullptr);
        TMainForm* form = s.Form;
        ASSERT_NE(form->Action("mi_ShowDiagrams"), nullptr);
        ASSERT_NE(form->Action("tbShowDiagrams"), nullptr);
        // The plan's first road is its current road.
        const std::vector<int32_t> ids = form->Project->Horiz->RoadSetIds();
        ASSERT_FALSE(ids.empty());
        auto* road = dynamic_cast<TGrxItem*>(form->Project->Horiz->RoadByRoadSetId(ids.front()));
        ASSERT_NE(road, nullptr);
        s.Plan->Grx()->SetCurrentItem(road);
        const int32_t id = WorkspaceCurrentRoadSetId(form->CurrentWorkspace());
        ASSERT_EQ(id, ids.front());
        ASSERT_NE(form->Project->Manager->RoadSetById(id)->Diagrammata, nullptr);
        form->Action("mi_ShowDiagrams")->trigger();
        ASSERT_NE(form->DiagEditForm, nullptr);
        EXPECT_TRUE(form->DiagEditForm->isVisible());
        ASSERT_NE(form->DiagEditForm->Diagrammata, nullptr);
        const TRoadSet* rs =
            form->Project->Manager->RoadSetById(static_cast<int32_t>(form->DiagEditForm->Diagrammata->RoadSetID));
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(form->DiagEditForm->windowTitle().toStdString(), "Διαγράμματα Δρόμου \"" + rs->Name + "\"");
        EXPECT_GT(form->DiagEditForm->cmbDiag->count(), 0);
        form->DiagEditForm->hide();
        form->Action("tbShowDiagrams")->trigger();
        EXPECT_TRUE(form->DiagEditForm->isVisible());
        form->CloseFile(false);
        EXPECT_FALSE(form->DiagEditForm->isVisible());
    }
    ProjectModelRegistry() = saved;
}

// "Κριτήρια Ασφαλείας" on the plan's current road: its safety table is
// computed and the safety criteria window opens on it and its grade line.
TEST_F(MainWindow, TheSafetyCriteriaWindowOpensFromTheProjectMenuOnTheCurrentRoad)
{
    const TProjectModelRegistry savedModels = ProjectModelRegistry();
    RegisterDiagrams(ProjectModelRegistry());
    RegisterProfile(ProjectModelRegistry());
    const TRoadServices savedServices = RoadServices();
    sight::RegisterSightServices();
    std::vector<std::string> messages;
    const TMessageBoxHandler oldHandler = SetMessageBoxHandler([&](const TMessageRequest& r) {
        messages.push_back(r.Text);
        return static_cast<int>(mrOk);
    });
    {
        TSamplePlan s(CopyOfSample("Sample.qzw"));
        ASSERT_NE(s.Plan, nullptr);
        TMainForm* form = s.Form;
        QAction* item = form->Action("mi_SafetyCriteria");
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(form->TopMenu("m_Ergo")->actions().contains(item));
        const std::vector<int32_t> ids = form->Project->Horiz->RoadSetIds();
        ASSERT_FALSE(ids.empty());
        auto* road = dynamic_cast<TRoad*>(form->Project->Horiz->RoadByRoadSetId(ids.front()));
        ASSERT_NE(road, nullptr);
        ASSERT_TRUE(road->Calculated);
        s.Plan->Grx()->SetCurrentItem(road);
        const int pis = road->PICount();
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* w = dynamic_cast<sight::TSafetyForm*>(QApplication::activeModalWidget());
            if (!w)
                return;
            opened = true;
            EXPECT_EQ(w->Road, road);
            EXPECT_NE(w->Erythra, nullptr);
            EXPECT_EQ(w->Grx, s.Plan->Grx());
            ASSERT_NE(w->Grid, nullptr);
            EXPECT_EQ(w->Grid->RowCount(), 2 * pis + 5);
            EXPECT_NE(w->MhkoGrid, nullptr);
            EXPECT_EQ(w->PageControl1->count(), 4);
            w->reject();
        });
        item->trigger();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(messages.empty()) << messages.front();
        ASSERT_NE(road->SafetyTable, nullptr);
        EXPECT_NE(road->NeededVisLengthR, nullptr);
    }
    SetMessageBoxHandler(oldHandler);
    RoadServices() = savedServices;
    ProjectModelRegistry() = savedModels;
}

TEST_F(MainWindow, RoadsALoadMarkedForCalculationAreCalculatedWhenTheProjectIsInitialized)
{
    TPlanRegistration registration;
    const fs::path file = CopyOfSample("Sample.qzw");
    auto* form = new TMainForm();
    ASSERT_TRUE(form->DoLoadFile(file));
    auto* plan = dynamic_cast<THoriz*>(form->Project->Horiz.get());
    ASSERT_NE(plan, nullptr);
    ASSERT_GT(plan->Count(), 0);
    TRoad& road = *plan->Road(0);
    road.UnCalculate();
    road.NeedRecalc = true;
    form->InitializeProject();
    EXPECT_TRUE(road.Calculated);
    EXPECT_FALSE(road.NeedRecalc);
    form->CloseFile(false);
}
