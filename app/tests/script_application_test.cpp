// Scripts in the running program: the main windows' projects are the open
// projects, a project made in a window belongs to it and renames its
// caption, the application does not close over an open project, and a run
// on a thread of its own reaches the model through the main thread.
#include "app/main_form.h"
#include "app/tests/round_trip.h"
#include "app/script_application.h"
#include "app/tests/script_run_support.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "document/project.h"
#include "script/bindings/vialtro_run_time.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

struct ScriptApplication : ::testing::Test {
    fs::path Root;
    TMessageBoxHandler Old;

    ScriptApplication()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-scripts-XXXXXX").string();
        Root = ::mkdtemp(pattern.data());
        fs::create_directories(Root / "Development");
        TFolderSources sources;
        sources.ExecutablePath = Root / "vialtro";
        WelcomeScreen = false;
        log_internal::Restart();
        BuildProgramFolders(sources);
        Old = SetMessageBoxHandler([](const TMessageRequest&) { return static_cast<int>(mrOk); });
        RegisterScriptApplication();
    }
    // The test's project saved, read back and compared, its windows closed.
    void TearDown() override { vialtro::testing::CloseMainWindowsAfterRoundTrip(Root); }
    ~ScriptApplication() override
    {
        UnregisterScriptApplication();
        while (!MainFormList.empty())
            delete MainFormList.back();
        SetMessageBoxHandler(Old);
        log_internal::Restart();
        fs::remove_all(Root);
    }

    // The run's output, and "error: " with the message of an error.
    static std::string Run(const std::string& text, bool threaded = false)
    {
        return vialtro::testing::RunProgramScript(text, threaded);
    }
};

}  // namespace

TEST_F(ScriptApplication, TheMainWindowsProjectsAreTheOpenProjects)
{
    auto* form = new TMainForm();
    EXPECT_EQ(Run("import VialtroRoot\nwriteLn(sizeof projects)\n"), "0\r\n");
    EXPECT_EQ(Run("import VialtroRoot\np = newProject(true)\nwriteLn(sizeof projects)\n"
                  "p.name = '" + (Root / "Scripted.qzw").string() + "'\n"),
              "1\r\n");
    ASSERT_NE(form->Project, nullptr);
    EXPECT_EQ(form->Project->FName, Root / "Scripted.qzw");
    EXPECT_EQ(form->windowTitle().toStdString(), (Root / "Scripted.qzw").string() + " - " + ProgramTitle);
    EXPECT_EQ(Run("import VialtroRoot\ncloseApplication(false)\n"),
              "error: Cannot close application while files are still open");
    EXPECT_EQ(MainFormList.size(), 1u);
    // A threaded run reads the same through the main thread.
    EXPECT_EQ(Run("import VialtroRoot\nwriteLn(projects[0].name)\n", true), (Root / "Scripted.qzw").string() + "\r\n");
}
