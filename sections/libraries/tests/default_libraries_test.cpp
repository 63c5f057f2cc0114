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

// The libraries the program ships, read as a new set reads them: every
// language's walls and drawings load whole, the wall tables sorted by
// height with walls as tall as their design height, the drawings closed.
TEST_F(DefaultLibraries, TheShippedWallsAndDrawingsOfEveryLanguageLoad)
{
    LibraryFolder = std::filesystem::path(VIALTRO_TEST_DATA) / ".." / ".." / ".." / ".." / "resources" / "library";
    for (const char* language : {"EL", "EN"}) {
        SCOPED_TRACE(language);
        DefaultWallsFile = std::string(language) + "/CrossSections/Default.KST";
        DefaultDrawingsFile = std::string(language) + "/CrossSections/Default.KDR";
        TToixiaLib walls;
        EXPECT_EQ(LoadDefaultWalls(walls), 6 * 13);
        ASSERT_EQ(walls.Count(), 6);
        EXPECT_EQ(walls.GetItem(0)->yota, 1.5);
        EXPECT_EQ(walls.GetItem(0)->sigma, 150);
        EXPECT_EQ(walls.GetItem(5)->yota, 2);
        EXPECT_EQ(walls.GetItem(5)->sigma, 300);
        for (int32_t t = 0; t < walls.Count(); ++t) {
            const TToixioMatrix& m = *walls.GetItem(t);
            ASSERT_EQ(m.Toixia.Count(), 13);
            for (int32_t k = 0; k < m.Toixia.Count(); ++k) {
                const TToixioItem& w = *m.Toixia.GetItem(k);
                EXPECT_DOUBLE_EQ(w.Hact, 2 + 0.5 * k);
                EXPECT_NEAR(w.GetH(), w.Hact, 1e-9);
                EXPECT_GT(w.h1, 0);
                EXPECT_LE(w.b0, w.bu);
                EXPECT_GT(w.b1, 0);
                EXPECT_GT(w.b2, w.b1);  // the heel under the fill is the longer
            }
        }
        // A wall 3.4 m high on a table's walls: the 3.5 m one.
        const TToixioItem* tall = nullptr;
        for (int32_t k = 0; k < walls.GetItem(0)->Toixia.Count() && !tall; ++k)
            if (walls.GetItem(0)->Toixia.GetItem(k)->Hact >= 3.4)
                tall = walls.GetItem(0)->Toixia.GetItem(k);
        ASSERT_NE(tall, nullptr);
        EXPECT_EQ(tall->Hact, 3.5);

        TLibGfx drawings;
        EXPECT_EQ(LoadDefaultDrawings(drawings), 5);
        ASSERT_EQ(drawings.Count(), 5);
        for (int32_t i = 0; i < drawings.Count(); ++i) {
            const TLibCurve& c = *drawings.iCurve(i);
            EXPECT_FALSE(c.Name.empty());
            ASSERT_GE(c.Count(), 4) << c.Name;
            EXPECT_EQ(c.GetPoint(0)->X, c.GetPoint(c.Count() - 1)->X) << c.Name;
            EXPECT_EQ(c.GetPoint(0)->Y, c.GetPoint(c.Count() - 1)->Y) << c.Name;
        }
        EXPECT_EQ(drawings.iCurve(4)->Count(), 25);  // the pipe: 24 chords, closed
    }
}

}  // namespace
}  // namespace vialtro
