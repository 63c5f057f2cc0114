/*
 * Checks the folder helpers against real files in a scratch folder that is made before each test
 * and removed after it. FolderSize and DeleteFolder are tried on trees with subfolders, hidden
 * folders and symbolic links. TWrittenFiles is first told its folder and whether the writer made
 * it, then given each file as it is written, and Undo takes back just those.
 */
#include "view3d/video/video_exceptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

class VideoFolders : public ::testing::Test {
protected:
    // The test's name and the process id keep tests that run at the same time out of each other's
    // folders.
    fs::path Root = fs::path(::testing::TempDir()) /
                    ("video_folders_" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                     std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(Root); }
    void TearDown() override { fs::remove_all(Root); }
    static void Put(const fs::path& p, size_t bytes) { std::ofstream(p, std::ios::binary) << std::string(bytes, 'x'); }
};

TEST_F(VideoFolders, SizeCountsFilesAndVisibleSubfoldersButNotLinks)
{
    Put(Root / "a.bmp", 100);
    fs::create_directory(Root / "sub");
    Put(Root / "sub" / "b.bmp", 30);
    fs::create_directory(Root / ".hidden");
    Put(Root / ".hidden" / "c.bmp", 7);
    fs::create_directory_symlink(Root / "sub", Root / "link");
    EXPECT_EQ(FolderSize(Root, false), 100);
    // 100 + 30. Counting the hidden folder would give 137, and following the link would count
    // b.bmp twice and give 160.
    EXPECT_EQ(FolderSize(Root, true), 130);
    EXPECT_EQ(FolderSize(Root / "missing", true), 0);
}

TEST_F(VideoFolders, DeleteFolderRemovesLinksWithoutFollowingThem)
{
    const fs::path outside = Root / "outside";
    fs::create_directory(outside);
    Put(outside / "keep.txt", 5);
    const fs::path video = Root / "video";
    fs::create_directories(video / "sub");
    Put(video / "Frame000.bmp", 10);
    Put(video / "sub" / "x.bmp", 10);
    // A delete that went through this link would empty the outside folder and take keep.txt with
    // it.
    fs::create_directory_symlink(outside, video / "link");
    DeleteFolder(video);
    EXPECT_FALSE(fs::exists(video));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(VideoFolders, DeleteFolderRaisesWhenAHiddenFolderKeepsItFromGoing)
{
    fs::create_directories(Root / "v" / ".git");
    // The hidden folder is left in place, so v is not empty and cannot be removed; the caller
    // learns of it by the exception.
    EXPECT_THROW(DeleteFolder(Root / "v"), fs::filesystem_error);
    EXPECT_TRUE(fs::exists(Root / "v" / ".git"));
}

TEST_F(VideoFolders, UndoOfAWriterDeletesOnlyWhatItWroteInAFolderTheUserChose)
{
    Put(Root / "holiday.jpg", 50);
    TWrittenFiles w;
    // False means the folder was there before the writer, so Undo removes the added files and
    // leaves the folder.
    w.SetFolder(Root, false);
    for (const char* n : {"Header.txt", "Frame000.bmp", "Frame001.bmp"}) {
        Put(Root / n, 10);
        w.Add(Root / n);
    }
    w.Undo();
    EXPECT_TRUE(fs::exists(Root / "holiday.jpg"));
    EXPECT_FALSE(fs::exists(Root / "Frame000.bmp"));
    EXPECT_TRUE(fs::exists(Root));

    const fs::path made = Root / "new";
    fs::create_directory(made);
    TWrittenFiles v;
    v.SetFolder(made, true);
    Put(made / "Frame000.bmp", 10);
    v.Add(made / "Frame000.bmp");
    v.Undo();
    EXPECT_FALSE(fs::exists(made));

    // A folder it made but the user has since put a file into stays.
    fs::create_directory(made);
    TWrittenFiles u;
    u.SetFolder(made, true);
    Put(made / "Frame000.bmp", 10);
    u.Add(made / "Frame000.bmp");
    // This file is not passed to Add, so Undo must leave it, and with it the folder, although the
    // writer made that folder.
    Put(made / "mine.txt", 1);
    u.Undo();
    EXPECT_TRUE(fs::exists(made / "mine.txt"));
}

}  // namespace
}  // namespace vialtro
