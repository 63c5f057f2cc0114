/*
 * Scripts open, rename, delete, load and export projects through the root module, and attach a
 * project or its branch through the attach module. The fixture's Application holds the open
 * projects and counts renames and closes, so a test can compare what the script saw with what
 * reached the application. Projects stay open from one run to the next within a test. Where a test
 * needs a particular run time, to prepare it or to look into it afterwards, it creates one and
 * passes it to Run.
 */
#include "bindings_fixture.h"

#include "script/bindings/module_vialtro_attach.h"

#include "core/folders.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace vialtro;
using namespace vialtro::test;

TEST(ScriptRootModule, TheCurrentProjectOfAFreshRunTimeIsNotAttached)
{
    TBindingsFixture f;
    f.AddProject();
    // An open project is not enough: the variable project needs CurrentProject, which nobody has
    // set for this run.
    EXPECT_EQ(f.Run("import VialtroRoot\nwriteLn(project.name)\n").Error, "Not attached to a project");
    // A host that set it reads the project through it.
    TVialtroRunTime runTime;
    // Has to be set before the run, and the same run time must be passed to Run for the script to
    // see it.
    runTime.CurrentProject = f.Application.Projects().front();
    runTime.CurrentProject->FName = "/home/engineer/a.qzw";
    EXPECT_EQ(f.Run(runTime, "import VialtroRoot\nwriteLn(project.name)\n").Output, "/home/engineer/a.qzw\r\n");
}

TEST(ScriptRootModule, ProjectsCountsTheOpenProjectsAndNewProjectsComeWithOneCurrentTerrain)
{
    TBindingsFixture f;
    // With one window newProject(true) succeeds; with zero, at the end of the test, it fails. The
    // calls with false ask for no window.
    f.Application.Windows = 1;
    EXPECT_EQ(f.Run("import VialtroRoot\np = newProject(true)\nwriteLn(sizeof projects)\n").Output, "1\r\n");
    const RBindingsRun run = f.Run("import VialtroRoot\nnewProject(false)\nnewProject(false)\nwriteLn(sizeof projects)\n");
    EXPECT_EQ(run.Error, "");
    // One project from the first run plus the two made here.
    EXPECT_EQ(run.Output, "3\r\n");
    // Starts at 1 to look at the two projects made without a window.
    for (size_t i = 1; i < 3; ++i) {
        auto* set = dynamic_cast<TTerrainSet*>(f.Application.Projects()[i]->TerrainSet.get());
        // ASSERT leaves the test here on a failed cast, before set is dereferenced below.
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->Count(), 1);
        // Compares addresses: the current terrain is the very object in the list, not a copy of
        // it.
        EXPECT_EQ(set->CurrentTerrain, set->Terrains[0].get());
    }
    f.Application.Windows = 0;
    EXPECT_EQ(f.Run("import VialtroRoot\nnewProject(true)\n").Error, "Cannot open a project window");
}

TEST(ScriptRootModule, SavingIsRefusedAndTheApplicationDoesNotCloseOverOpenProjects)
{
    TBindingsFixture f;
    // With no project open, saving gives false instead of raising an error.
    EXPECT_EQ(f.Run("import VialtroRoot\nwriteLn(saveProject())\n").Output, "false\r\n");
    f.Application.Windows = 1;
    EXPECT_EQ(f.Run("import VialtroRoot\nwriteLn(closeApplication(false))\n").Output, "true\r\n");
    EXPECT_EQ(f.Application.ApplicationCloses, 1);
    f.AddProject();
    // Puts the open project in a window, which is the state in which closing is refused.
    f.Application.WindowProject = f.Application.Projects().front();
    EXPECT_EQ(f.Run("import VialtroRoot\ncloseApplication(false)\n").Error,
              "Cannot close application while files are still open");
    // Still one, from the first script: the refused close never reached the application.
    EXPECT_EQ(f.Application.ApplicationCloses, 1);
}

TEST(ScriptRootModule, ProjectNamesAreReadAndRenamedThroughTheApplication)
{
    TBindingsFixture f;
    f.AddProject().FName = "/data/Road.qzw";
    const RBindingsRun run = f.Run("import VialtroRoot\np = projects[0]\nwriteLn(p.name)\np.name = '/data/B.qzw'\n"
                                   "deleted = deleteProject(projects[0], false)\nwriteLn(deleted)\n"
                                   "writeLn(sizeof projects)\n");
    EXPECT_EQ(run.Error, "");
    EXPECT_EQ(run.Output, "/data/Road.qzw\r\ntrue\r\n0\r\n");
    // The script's assignment to p.name went through the application as one rename.
    EXPECT_EQ(f.Application.Renames, 1);
    EXPECT_EQ(f.Run("import VialtroRoot\nprojects = 1\n").Error, "Cannot write external value");
}

TEST(ScriptAttachModule, AttachingAProjectOrItsBranchDecidesWhichVariablesWork)
{
    TBindingsFixture f;
    f.AddSampleProject();
    TProject& second = f.AddProject();
    // A name of its own shows which project's terrain the script reads after attaching again.
    dynamic_cast<TTerrainSet*>(second.TerrainSet.get())->Terrains[0]->Name = "Second ground";
    // Attaching a project makes horizontal usable and leaves terrain refused; attaching its branch
    // does the opposite. A second attach replaces the first, so the same expression gives "Ground"
    // and then "Second ground".
    struct RCase {
        const char* Text;
        const char* Output;
        const char* Error;
    } cases[] = {
        {"writeLn(terrain.terrains[0].name)", "", "Not attached to a project branch"},
        {"attach(projects[0])\nwriteLn(sizeof horizontal.terrain.terrains)\nwriteLn(terrain.terrains[0].name)", "1\r\n",
         "Not attached to a project branch"},
        {"attach(projects[0].horizontal)\nwriteLn(terrain.terrains[0].name)\nattach(projects[1].horizontal)\n"
         "writeLn(terrain.terrains[0].name)\nwriteLn(horizontal.terrain)",
         "Ground\r\nSecond ground\r\n", "Not attached to a project"},
        {"attach(projects[0].horizontal)\nattach(5)", "", "Cannot attach object"},
    };
    for (const RCase& c : cases) {
        const RBindingsRun run = f.Run(std::string("import VialtroRoot\nimport VialtroAttach\n") + c.Text + "\n");
        EXPECT_EQ(run.Output, c.Output) << c.Text;
        EXPECT_EQ(run.Error, c.Error) << c.Text;
    }
    // The earlier attachment stays.
    TVialtroRunTime runTime;
    // This run time outlives the script, so its attach module can be examined after the error.
    EXPECT_EQ(f.Run(runTime, "import VialtroRoot\nimport VialtroAttach\nattach(projects[1].horizontal)\nattach(5)\n").Error,
              "Cannot attach object");
    auto* attach = dynamic_cast<TModuleVialtroAttach*>(runTime.ModuleAttach);
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(attach->Project, &second);
    EXPECT_TRUE(attach->Branch);
}

TEST(ScriptRootModule, FoldersAreReadAtEachReadAndCannotBeWritten)
{
    TBindingsFixture f;
    // Both folders are program-wide variables, so their values are kept here and put back right
    // after the run, before the checks; other tests would otherwise see the changed paths.
    const TPath program = ProgramFolder;
    const TPath vialtro = ScriptLibVialtroFolder;
    ProgramFolder = "/opt/vialtro/";
    ScriptLibVialtroFolder = "/opt/vialtro/Script/Lib/Vialtro/";
    const RBindingsRun run = f.Run("import VialtroRoot\nwriteLn(folders.application.executable)\n"
                                   "writeLn(folders.script.libVialtro)\nfolders.script.libCore = '/tmp/'\n");
    ProgramFolder = program;
    ScriptLibVialtroFolder = vialtro;
    EXPECT_EQ(run.Output, "/opt/vialtro/\r\n/opt/vialtro/Script/Lib/Vialtro/\r\n");
    // The write to libCore is refused, so only the two folders set above need putting back.
    EXPECT_EQ(run.Error, "Cannot write external value");
}

// A file that cannot be read is an error, not a half-read project among
// the open ones.
TEST(ScriptRootModule, LoadingAFileThatCannotBeReadFailsAndKeepsNoProject)
{
    TBindingsFixture f;
    const RBindingsRun run = f.Run("import VialtroRoot\np = loadProject('/nonexistent/none.qzw', false)\n");
    EXPECT_EQ(run.Error, "Cannot load project /nonexistent/none.qzw");
    // The failed load left nothing behind in the list of open projects.
    EXPECT_TRUE(f.Application.Projects().empty());
    EXPECT_EQ(f.Run("import VialtroRoot\np = loadProject('/nonexistent/none.qzw', true)\n").Error,
              "Cannot load project /nonexistent/none.qzw");
}

// A demonstration file that cannot be written is an error, not a true.
TEST(ScriptRootModule, ADemonstrationFileIsWrittenOrTheWriteFails)
{
    TBindingsFixture f;
    f.AddSampleProject();
    // The process id in the name keeps test processes running at the same time from using one
    // file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vialtro_demo_" + std::to_string(::getpid()) + ".qzw");
    // The path goes into a script string between single quotes, so it must not contain one itself.
    const RBindingsRun run = f.Run("import VialtroRoot\nwriteLn(saveDemonstrationProject(projects[0], '" +
                                   file.string() + "', false, false, false))\n");
    EXPECT_EQ(run.Error, "");
    EXPECT_EQ(run.Output, "true\r\n");
    EXPECT_TRUE(std::filesystem::exists(file));
    // Removes the file, so that a later existence check cannot be met by one left over from here.
    std::filesystem::remove(file);
    const RBindingsRun failed = f.Run("import VialtroRoot\nwriteLn(saveDemonstrationProject(projects[0], "
                                      "'/nonexistent/folder/demo.qzw', true, false, true))\n");
    EXPECT_FALSE(failed.Error.empty());
    // The error comes before writeLn gets a value, so not even a false is written.
    EXPECT_EQ(failed.Output, "");
}
