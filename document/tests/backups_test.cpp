#include "document/backups.h"

#include "core/program_settings.h"
#include "document/cached_file_stream.h"
#include "document/safe_save.h"
#include "project_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

using namespace vialtro;
using namespace vialtro::testing;
namespace fs = std::filesystem;

namespace {

std::set<std::string> FileNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

struct Backups : ::testing::Test {
    TestInstallation Installation;
    ScriptedMessages Messages;
    TempFolder Folder;
    fs::path Project = Folder / "Road A.qzw";
    fs::path BackupDir = BackupFolder(Project, false);

    fs::path Backup(const std::string& number) const { return BackupDir / ("Road A.Backup." + number + ".qzw"); }
    void Put(const fs::path& p, const std::string& text) const { WriteFile(p, text); }
};

TEST_F(Backups, RotationKeepsEachNumberPlusOne)
{
    struct Case {
        std::vector<std::string> Present;
        int MaxCount;
        std::set<std::string> After;
    };
    const Case cases[] = {
        {{"001", "002", "003"}, 3, {"001", "002", "003"}},
        {{}, 3, {"001"}},
        {{"001", "005"}, 3, {"001", "002", "006"}},
        {{"001", "002", "003", "004"}, 3, {"001", "002", "003", "004"}},  // one deleted per save
        {{"002"}, 0, {"001"}},                                            // 0 still makes 001
    };
    for (const Case& c : cases) {
        fs::remove_all(BackupDir);
        fs::create_directories(BackupDir);
        for (const std::string& n : c.Present)
            Put(Backup(n), "backup " + n);
        Put(Project, "current");
        ASSERT_TRUE(MakeNumberedBackup(Project, c.MaxCount, false));
        std::set<std::string> after;
        for (const std::string& name : FileNames(BackupDir))
            after.insert(name.substr(std::string("Road A.Backup.").size(), 3));
        EXPECT_EQ(after, c.After) << c.Present.size();
        EXPECT_EQ(ReadFile(Backup("001")), "current");
        EXPECT_EQ(ReadFile(Project), "current");  // the project file stays in place
    }
    // 001 moved to 002, and 002 to 003, with their contents.
    fs::remove_all(BackupDir);
    fs::create_directories(BackupDir);
    Put(Backup("001"), "one");
    Put(Backup("002"), "two");
    ASSERT_TRUE(MakeNumberedBackup(Project, 3, false));
    EXPECT_EQ(ReadFile(Backup("002")), "one");
    EXPECT_EQ(ReadFile(Backup("003")), "two");
}

TEST_F(Backups, OnlyThreeDigitNumbersOfTheProjectCount)
{
    Put(Backup("1000"), "x");
    Put(BackupDir / "Road A.Backup.01.qzw", "x");
    Put(BackupDir / "Road B.Backup.001.qzw", "x");
    Put(BackupDir / "ROAD A.BACKUP.007.QZW", "x");
    Put(BackupDir / "Road A.Backup.9e9.qzw", "x");  // a number, but no backup's
    Put(BackupDir / "Road A.Backup.inf.qzw", "x");
    std::vector<std::unique_ptr<TQZWBackupFileRec>> list;
    ListBackupFiles(BackupDir, "Road A", ".qzw", list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Rank, 7);  // letter case ignored
    EXPECT_EQ(list[0]->Name, "ROAD A.BACKUP.007");
}

TEST_F(Backups, BackupsCanLieBesideTheProject)
{
    Put(Project, "current");
    ASSERT_TRUE(MakeNumberedBackup(Project, 3, true));
    EXPECT_EQ(ReadFile(Folder / "Road A.Backup.001.qzw"), "current");
    EXPECT_EQ(BackupFolder(Project, true), Folder.Path);
}

TEST_F(Backups, NamesOfTheCopies)
{
    EXPECT_EQ(AutoSaveFileName(Project), DocumentsFolder / "Projects" / "Backup" / "Road A.qzw AutoSave.qzw");
    EXPECT_EQ(LastOpenedFileName(), DocumentsFolder / "Projects" / "Backup" / "LastOpened Backup.qzw");
    Put(Project, "opened");
    ASSERT_TRUE(CopyToLastOpened(Project));
    EXPECT_EQ(ReadFile(LastOpenedFileName()), "opened");
}

// Saving the project itself: every clause of the safe save's contract.
struct SafeSave : Backups {
    std::string SaveProject(int roadSets)
    {
        TProject project;
        for (int i = 0; i < roadSets; ++i)
            project.Manager->AddRoadSet(-1);
        EXPECT_TRUE(project.SaveToFile(Project, false, nullptr));
        return ReadFile(Project);
    }
};

TEST_F(SafeSave, AFailedWriteLeavesFileAndBackupsAsTheyWere)
{
    SaveProject(1);
    const std::string first = SaveProject(2);  // makes backup 001
    const std::set<std::string> backupsBefore = FileNames(BackupDir);
    const std::string backupBefore = ReadFile(Backup("001"));
    const std::set<std::string> folderBefore = FileNames(Folder.Path);

    // The disk gives out in the middle of the new file.
    SetFileWriteFaultHook([](const fs::path& file, int64_t offset, int64_t count) {
        return file.filename().string().starts_with(".") && offset + count > 6144 ? EIO : 0;
    });
    TProject project;
    for (int i = 0; i < 300; ++i)
        project.Manager->AddRoadSet(-1);
    EXPECT_THROW(project.SaveToFile(Project, false, nullptr), EStreamError);
    SetFileWriteFaultHook(nullptr);

    EXPECT_EQ(ReadFile(Project), first);
    EXPECT_EQ(FileNames(Folder.Path), folderBefore);  // no temporary file left
    EXPECT_EQ(FileNames(BackupDir), backupsBefore);
    EXPECT_EQ(ReadFile(Backup("001")), backupBefore);
    TProject reopened;
    EXPECT_TRUE(reopened.ReadDocument(Project));
    EXPECT_EQ(reopened.Manager->RoadSets.size(), 2u);
}

TEST_F(SafeSave, ModeAndLinksAreKept)
{
    SaveProject(1);
    ::chmod(Project.c_str(), 0640);
    SaveProject(2);
    struct stat st {};
    ASSERT_EQ(::stat(Project.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A project reached through a symbolic link: the link stays and leads to
    // the saved file.
    const fs::path link = Folder / "link.qzw";
    fs::create_symlink(Project.filename(), link);
    TProject project;
    project.Manager->AddRoadSet(-1);
    project.Manager->AddRoadSet(-1);
    project.Manager->AddRoadSet(-1);
    ASSERT_TRUE(project.SaveToFile(link, false, nullptr));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(link), ReadFile(Project));
    TProject reopened;
    ASSERT_TRUE(reopened.ReadDocument(Project));
    EXPECT_EQ(reopened.Manager->RoadSets.size(), 3u);
    // Its backup holds the linked file's earlier bytes.
    EXPECT_TRUE(fs::exists(BackupDir / "link.Backup.001.qzw"));
}

TEST_F(SafeSave, AFailedBackupIsReportedAndTheSaveGoesOn)
{
    SaveProject(1);
    fs::remove_all(BackupDir);  // the backup folder is gone
    const std::string saved = SaveProject(2);
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Δεν είναι δυνατή η δημιουργία αντιγράφου."});
    TProject reopened;
    ASSERT_TRUE(reopened.ReadDocument(Project));
    EXPECT_EQ(reopened.Manager->RoadSets.size(), 2u);
}

}  // namespace
