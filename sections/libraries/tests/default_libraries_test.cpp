// The default drawings and walls that a new set takes from the library
// folder.
#include "sections/libraries/lib_gfx.h"
#include "sections/libraries/toixia_lib.h"
#include "core/folders.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

class DefaultLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's folders are built once, by the first log line at
        // the latest: before the library folder is replaced.
        if (!ProgramFoldersBuilt())
            BuildProgramFolders();
        FLibrary = LibraryFolder;
        LibraryFolder = Folder.Path;
        DefaultDrawingsFile = "EL/CrossSections/Default.KDR";
        DefaultWallsFile = "EL/CrossSections/Default.KST";
        std::filesystem::create_directories(Folder.Path / "EL" / "CrossSections");
    }
    void TearDown() override
    {
        LibraryFolder = FLibrary;
        DefaultDrawingsFile = FDrawings;
        DefaultWallsFile = FWalls;
    }
    testing::TempFolder Folder;

private:
    TPath FLibrary;
    std::string FDrawings = DefaultDrawingsFile;
    std::string FWalls = DefaultWallsFile;
};

TEST_F(DefaultLibraries, DrawingsAreAppendedAndWallsReplaceTheLibraryWhenTheFilesExist)
{
    TLibGfx gfx;
    gfx.Append(TLibGfx::NewCurve());
    TToixiaLib walls;
    walls.NewMatrix(9, 9)->NewToixioItem(1, 1, 1, 1, 1, 1, 1, 1);
    walls.CurMatrix = walls.GetItem(0);
    EXPECT_EQ(LoadDefaultDrawings(gfx), 0);
    EXPECT_EQ(LoadDefaultWalls(walls), 0);
    EXPECT_EQ(gfx.Count(), 1);
    EXPECT_EQ(walls.Count(), 1);

    testing::WriteAll(Folder.Path / DefaultDrawingsFile, "A\r\n0 0\r\n1 0\r\n");
    testing::WriteAll(Folder.Path / DefaultWallsFile, "2 150\r\n3 2.6 0.3 0.5 0.4 1.2 0.3 0.1\r\n");
    EXPECT_EQ(LoadDefaultDrawings(gfx), 1);
    EXPECT_EQ(gfx.Count(), 2);
    EXPECT_EQ(LoadDefaultWalls(walls), 1);
    ASSERT_EQ(walls.Count(), 1);
    EXPECT_EQ(walls.GetItem(0)->sigma, 150);
    EXPECT_EQ(walls.CurMatrix, nullptr);
}

}  // namespace
}  // namespace vialtro
