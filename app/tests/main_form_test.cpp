// The main window's open road: a project file loaded into the window that
// holds none (or a new one), its name in the caption, the file found open
// again by name, and a failed load reported and dropped.
#include "app/main_form.h"
#include "app/tests/round_trip.h"
#include "app/file_dialogs.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "document/backups.h"
#include "document/manager.h"
#include "document/project.h"
#include "view3d/workspace/t3d_view_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

const fs::path Sample = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";

struct MainFormTest : ::testing::Test {
    fs::path Root;
    std::vector<std::string> Messages;
    TMessageBoxHandler Old;

    MainFormTest()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-app-XXXXXX").string();
        Root = ::mkdtemp(pattern.data());
        fs::create_directories(Root / "Development");
        TFolderSources sources;
        sources.ExecutablePath = Root / "vialtro";
        // These tests look at the window itself, not at the start page.
        WelcomeScreen = false;
        log_internal::Restart();
        BuildProgramFolders(sources);
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    // The test's project saved, read back and compared, its windows closed.
    void TearDown() override { vialtro::testing::CloseMainWindowsAfterRoundTrip(Root); }
    ~MainFormTest() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        SetMessageBoxHandler(Old);
        log_internal::Restart();
        fs::remove_all(Root);
    }
};

TEST_F(MainFormTest, OpensAProjectAndShowsItsName)
{
    const fs::path file = Root / "Έργο.qzw";
    fs::copy_file(Sample, file);
    auto* form = new TMainForm();
    EXPECT_EQ(form->windowTitle().toStdString(), ProgramTitle);
    EXPECT_EQ(form->LoadFile(file), form);
    ASSERT_NE(form->Project, nullptr);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(form->Project->Manager->RoadSets.size(), 3u);
    EXPECT_EQ(form->windowTitle().toStdString(), file.string() + " - " + ProgramTitle);
    EXPECT_EQ(ProjectList, std::vector<TProject*>{form->Project.get()});
    EXPECT_EQ(std::ifstream(LastOpenedFileName(), std::ios::binary).rdbuf()->pubseekoff(0, std::ios::end),
              static_cast<std::streamoff>(fs::file_size(file)));

    // The same file under another name is found open: nothing loads. Other
    // letter case names another file here (distinct files must not collide).
    fs::create_hard_link(file, Root / "Σύνδεσμος.qzw");
    EXPECT_EQ(form->LoadFile(Root / "Σύνδεσμος.qzw"), form);
    EXPECT_EQ(MainFormList.size(), 1u);
    std::string other = file.string();
    std::transform(other.begin(), other.end(), other.begin(), [](char c) { return c == 'q' ? 'Q' : c; });
    EXPECT_FALSE(TMainForm::IsFileLoaded(other));

    // Another file goes to a new window.
    const fs::path second = Root / "Δεύτερο.qzw";
    fs::copy_file(Sample, second);
    TMainForm* next = form->LoadFile(second);
    EXPECT_NE(next, form);
    EXPECT_EQ(MainFormList.size(), 2u);
    ASSERT_NE(next->Project, nullptr);
    EXPECT_EQ(next->Project->FName, second);
}

TEST_F(MainFormTest, AFailedLoadIsReportedAndLeavesTheWindowEmpty)
{
    const fs::path file = Root / "broken.qzw";
    std::ofstream(file) << "not a project";
    auto* form = new TMainForm();
    EXPECT_EQ(form->LoadFile(file), form);
    EXPECT_EQ(form->Project, nullptr);
    EXPECT_TRUE(ProjectList.empty());
    EXPECT_EQ(Messages, std::vector<std::string>{"Πρόβλημα κατά την ανάγνωση του αρχείου.\n"
                                                 "Το αρχείο δεν είναι αρχείο έργου."});
    EXPECT_EQ(form->windowTitle().toStdString(), ProgramTitle);
}

// File > Open of a file that is no project, chosen in a window that shows
// one, reported the problem and left a new empty window behind, which File
// > Close did not remove: the window made for the file goes again, and
// the project's window keeps its project.
TEST_F(MainFormTest, AFileThatIsNoProjectOpenedBesideAProjectLeavesNoEmptyWindow)
{
    const fs::path file = Root / "Sample.qzw";
    fs::copy_file(Sample, file);
    const fs::path broken = Root / "notes.qzw";
    std::ofstream(broken) << "not a project";
    auto* form = new TMainForm();
    ASSERT_EQ(form->LoadFile(file), form);
    ASSERT_NE(form->Project, nullptr);
    const TFileDialogs old = FileDialogs();
    FileDialogs().Open = [&broken](QWidget*, const TFileDialogRequest&) { return std::optional<fs::path>(broken); };
    form->Action("mi_OpenFile")->trigger();
    FileDialogs() = old;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(Messages, std::vector<std::string>{"Πρόβλημα κατά την ανάγνωση του αρχείου.\n"
                                                 "Το αρχείο δεν είναι αρχείο έργου."});
    EXPECT_EQ(MainFormList, std::vector<TMainForm*>{form});
    ASSERT_NE(form->Project, nullptr);
    EXPECT_EQ(form->Project->FName, file);
    EXPECT_EQ(ProjectList, std::vector<TProject*>{form->Project.get()});
}

// The window takes the stored size (it once always opened at 1024 x 720)
// and starts maximised when the setting says so.
// The render grid's servers add and remove scene objects on their threads:
// the 3D windows' object lists must not be rebuilt there (widgets and their
// actions belong to the main thread).
TEST_F(MainFormTest, SceneObjectsChangedOnAnotherThreadRefreshTheObjectListOnTheMainThread)
{
    const fs::path file = Root / "Sample.qzw";
    fs::copy_file(Sample, file);
    auto* form = new TMainForm();
    ASSERT_EQ(form->LoadFile(file), form);
    ASSERT_NE(form->Project, nullptr);
    ASSERT_TRUE(form->Project->OnT3dObjectsChanged);
    ASSERT_NE(form->T3dViewForm, nullptr);
    auto* menu = form->T3dViewForm->findChild<QMenu*>("pmCurrentT3dObject");
    ASSERT_NE(menu, nullptr);
    menu->clear();
    std::thread([&] { form->Project->OnT3dObjectsChanged(); }).join();
    EXPECT_TRUE(menu->actions().isEmpty());
    QCoreApplication::processEvents();
    ASSERT_FALSE(menu->actions().isEmpty());
    for (QAction* a : menu->actions())
        EXPECT_EQ(a->thread(), form->thread()) << a->text().toStdString();
}

TEST_F(MainFormTest, MainWindowSizeFollowsTheSettings)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int savedLeft = MainFormLeft, savedTop = MainFormTop, savedWidth = MainFormWidth,
              savedHeight = MainFormHeight;
    const bool savedMaximized = MainFormMaximized;
    MainFormLeft = MainFormTop = -1;
    MainFormWidth = area.width() - 40;
    MainFormHeight = area.height() - 30;
    MainFormMaximized = false;
    auto* form = new TMainForm();
    EXPECT_EQ(form->width(), area.width() - 40);
    EXPECT_EQ(form->height(), area.height() - 30);
    EXPECT_EQ(form->x(), area.left() + 20);
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
    MainFormMaximized = true;
    auto* maximised = new TMainForm();
    EXPECT_TRUE(maximised->windowState() & Qt::WindowMaximized);
    MainFormLeft = savedLeft;
    MainFormTop = savedTop;
    MainFormWidth = savedWidth;
    MainFormHeight = savedHeight;
    MainFormMaximized = savedMaximized;
}

}  // namespace
