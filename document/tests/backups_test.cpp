/*
 * Checks the numbered backups and the saving of a project over its file, first with small text
 * files, then with real projects, then with file operations made to fail. The fixtures build on
 * each other: Backups gives the folders and names, SafeSave saves small projects, and
 * InjectedFaults keeps one large edited project open over many tries. TFaultAt makes one chosen
 * operation fail while it is in scope. The fault loops raise k until no failure shows, so they
 * reach each operation of a kind without knowing how many a save makes. After a failure, the files
 * and backups are compared with what was recorded before the save.
 */
#include "document/backups.h"

#include "core/program_settings.h"
#include "document/cached_file_stream.h"
#include "document/safe_save.h"
#include "platform/file_faults.h"
#include "project_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sys/stat.h>

using namespace vialtro;
using namespace vialtro::testing;
namespace fs = std::filesystem;

namespace {

// Returns a sorted set, so comparisons do not depend on the order in which the folder lists its
// files. Hidden names are included, which is how a leftover temporary file would show.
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
    // Project is built from Folder, and BackupDir from Project, so these members must stay
    // declared in this order.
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
    // In the third case 001 becomes 002, 005 becomes 006 and the new backup takes 001: the limit
    // of 3 is on how many there are, not on their numbers. In the fourth, one of four is deleted,
    // three move up and the new one makes four again.
    const Case cases[] = {
        {{"001", "002", "003"}, 3, {"001", "002", "003"}},
        {{}, 3, {"001"}},
        {{"001", "005"}, 3, {"001", "002", "006"}},
        {{"001", "002", "003", "004"}, 3, {"001", "002", "003", "004"}},  // one deleted per save
        {{"002"}, 0, {"001"}},                                            // 0 still makes 001
    };
    for (const Case& c : cases) {
        // Emptied for each case, since backups left by the case before would be rotated along with
        // the new ones.
        fs::remove_all(BackupDir);
        fs::create_directories(BackupDir);
        for (const std::string& n : c.Present)
            Put(Backup(n), "backup " + n);
        Put(Project, "current");
        ASSERT_TRUE(MakeNumberedBackup(Project, c.MaxCount, false));
        std::set<std::string> after;
        // The prefix "Road A.Backup." has 14 characters, so the three digits start at index 14.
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
    // Four digits here and two in the next name: both are numbers, but neither has the three
    // digits a backup needs.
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
    // Name keeps the letter case found on the disk and leaves out the extension.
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
    // The project's whole file name, extension included, stays in front of " AutoSave.qzw". The
    // last-opened copy takes no project, so its name is the same whichever project was opened.
    EXPECT_EQ(AutoSaveFileName(Project), DocumentsFolder / "Projects" / "Backup" / "Road A.qzw AutoSave.qzw");
    EXPECT_EQ(LastOpenedFileName(), DocumentsFolder / "Projects" / "Backup" / "LastOpened Backup.qzw");
    Put(Project, "opened");
    ASSERT_TRUE(CopyToLastOpened(Project));
    EXPECT_EQ(ReadFile(LastOpenedFileName()), "opened");
}

// Saving the project itself: every clause of the safe save's contract.
struct SafeSave : Backups {
    // Saves a new project with the given number of road sets and returns the bytes on the disk.
    // The path is the same at each call, so from the second call on there is an earlier file to
    // back up.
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
        // Hits only names that start with a dot, as the temporary file's does. A write of 4096
        // bytes at 0 would pass, while one at 4096 would end at 8192, beyond 6144, and get EIO.
        return file.filename().string().starts_with(".") && offset + count > 6144 ? EIO : 0;
    });
    TProject project;
    // Enough road sets for the new file to grow past 6144 bytes; a shorter one would never meet
    // the failure.
    for (int i = 0; i < 300; ++i)
        project.Manager->AddRoadSet(-1);
    EXPECT_THROW(project.SaveToFile(Project, false, nullptr), EStreamError);
    // Taken out before the checks, as the hook stays in force for later saves until it is
    // replaced.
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
    // Under a umask of 022 a new file would get 0644, so 0640 after this save shows that the mode
    // came from the file replaced.
    SaveProject(2);
    struct stat st {};
    ASSERT_EQ(::stat(Project.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A project reached through a symbolic link: the link stays and leads to
    // the saved file.
    const fs::path link = Folder / "link.qzw";
    // The link holds only the file name, which is resolved from the link's own folder.
    fs::create_symlink(Project.filename(), link);
    TProject project;
    project.Manager->AddRoadSet(-1);
    project.Manager->AddRoadSet(-1);
    project.Manager->AddRoadSet(-1);
    ASSERT_TRUE(project.SaveToFile(link, false, nullptr));
    EXPECT_TRUE(fs::is_symlink(link));
    // Reading the link follows it, so equal bytes mean that the save went into the linked file. A
    // save that replaced the link would leave Project with its two road sets.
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
    // Exactly one message: the first save found no earlier file, so it had no backup to make and
    // none to fail.
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Δεν είναι δυνατή η δημιουργία αντιγράφου."});
    TProject reopened;
    ASSERT_TRUE(reopened.ReadDocument(Project));
    EXPECT_EQ(reopened.Manager->RoadSets.size(), 2u);
}

// The seam fails the k-th operation of one kind on the files of one folder.
struct TFaultAt {
    TFaultAt(platform::TFileOperation operation, int k, int error, fs::path folder)
    {
        // Only operations of the chosen kind in the chosen folder raise seen. With k = 2 the first
        // match passes, the second gets the error and the third passes again, so there is one
        // failure for each TFaultAt.
        platform::SetFileFaultSeam([=, seen = 0](platform::TFileOperation op, const fs::path& path) mutable {
            // The folder itself must match too, because a folder flush is given the folder and not
            // a file in it. Files in deeper folders are not counted.
            const bool here = path == folder || path.parent_path() == folder;
            return op == operation && here && ++seen == k ? error : 0;
        });
    }
    // Runs also when a failed assertion or an exception leaves the scope, so no fault reaches the
    // next save.
    ~TFaultAt() { platform::SetFileFaultSeam(nullptr); }
};

// Maps each name to its bytes, so a single comparison finds files added, lost, renamed or changed.
// Each entry is read as a file, so the folder should hold no subfolders.
std::map<std::string, std::string> FolderContents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = ReadFile(e.path());
    return files;
}

const char* OperationName(platform::TFileOperation op)
{
    switch (op) {
    case platform::TFileOperation::Write: return "write";
    case platform::TFileOperation::Sync: return "flush";
    case platform::TFileOperation::Rename: return "rename";
    default: return "folder flush";
    }
}

// The sample project with a few thousand road sets more, saved over the
// project file while the k-th write, flush, rename or folder flush fails,
// for k = 1, 2, ... until the save goes through.
struct InjectedFaults : SafeSave {
    std::unique_ptr<TProject> Edited;
    size_t RoadSets = 0;
    void SetUp() override
    {
        SafeSave::SetUp();
        fs::copy_file(fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw",
                      Project);
        {
            // Two saves of the sample: backups to keep.
            TProject sample;
            // The copied sample already lies at Project, so even the first of the two saves has a
            // file to back up; together they leave the two backups asserted below.
            ASSERT_TRUE(sample.ReadDocument(Project));
            ASSERT_TRUE(sample.SaveToFile(Project, false, nullptr));
            ASSERT_TRUE(sample.SaveToFile(Project, false, nullptr));
        }
        ASSERT_EQ(FileNames(BackupDir).size(), 2u);
        // The same open project is saved at each try, which also shows that a failed save leaves
        // it fit to be saved again.
        Edited = std::make_unique<TProject>();
        ASSERT_TRUE(Edited->ReadDocument(Project));
        // The extra road sets lengthen the file, giving the write faults more than a trivial save
        // to strike.
        for (int i = 0; i < 3000; ++i)
            Edited->Manager->AddRoadSet(-1);
        RoadSets = Edited->Manager->RoadSets.size();
        Modify();
    }
    // Closes an undo block, which takes the project off its saved position. It is needed again
    // after each save that went through, or a later failed save could not be seen to leave the
    // project unsaved.
    void Modify()
    {
        Edited->OrizUndo->NewBlock("Αλλαγή");
        Edited->OrizUndo->AddAction(atModified, Edited->Manager->RoadSets[0].get());
        Edited->OrizUndo->BlockDone();
    }
    // Counts from the disk through a second project, so the result does not depend on what Edited
    // holds in memory.
    size_t SavedRoadSets() const
    {
        TProject reopened;
        EXPECT_TRUE(reopened.ReadDocument(Project));
        return reopened.Manager->RoadSets.size();
    }
};

TEST_F(InjectedFaults, EveryFailedStepOfASaveLeavesFileAndBackupsAsTheyWere)
{
    using platform::TFileOperation;
    // The folder flush is left out: it fails after the rename, when the new data is already in
    // place, so the old bytes cannot be expected.
    for (const TFileOperation op : {TFileOperation::Write, TFileOperation::Sync, TFileOperation::Rename}) {
        for (const int error : {ENOSPC, EIO}) {
            // Recorded anew for each error, because the round before ended with a save that
            // replaced the file and rotated the backups.
            const std::string before = ReadFile(Project);
            const std::map<std::string, std::string> folderBefore = FolderContents(Folder.Path);
            const std::map<std::string, std::string> backupsBefore = FolderContents(BackupDir);
            int k = 1;
            // If a save makes one rename in this folder, k = 1 fails it, k = 2 finds nothing to
            // fail and the loop ends with k at 2.
            for (;; ++k) {
                ASSERT_LT(k, 1000) << "the save never went through";
                bool failed = false;
                {
                    // The inner block ends the fault before the checks, so their own file access
                    // and the next try start without it.
                    const TFaultAt fault(op, k, error, Folder.Path);
                    try {
                        Edited->SaveToFile(Project, false, nullptr);
                    } catch (const EStreamError& e) {
                        failed = true;
                        // The system error must come through unchanged, whichever step raised it.
                        EXPECT_EQ(e.SystemError(), error);
                    }
                }
                if (!failed)
                    break;
                SCOPED_TRACE(std::string(OperationName(op)) + " " + std::to_string(k));
                EXPECT_FALSE(Edited->OrizUndo->AtSavedPos()) << "a failed save marked the project saved";
                EXPECT_EQ(ReadFile(Project), before);
                EXPECT_EQ(FolderContents(Folder.Path), folderBefore) << "a temporary file was left";
                EXPECT_EQ(FolderContents(BackupDir), backupsBefore);
            }
            // A k of 1 would mean that the first save succeeded and none of the checks in the loop
            // ever ran.
            EXPECT_GT(k, 1) << OperationName(op) << ": no failure was injected";
            EXPECT_TRUE(Edited->OrizUndo->AtSavedPos());
            EXPECT_EQ(SavedRoadSets(), RoadSets);
            // The newest backup holds the bytes from before the whole round, so only the save that
            // succeeded made one.
            EXPECT_EQ(ReadFile(Backup("001")), before);
            Modify();
        }
    }
}

TEST_F(InjectedFaults, AFailedFolderFlushIsReportedWithTheNewDataInPlace)
{
    const std::map<std::string, std::string> folderBefore = FolderContents(Folder.Path);
    const std::string before = ReadFile(Project);
    {
        const TFaultAt fault(platform::TFileOperation::SyncFolder, 1, EIO, Folder.Path);
        EXPECT_THROW(Edited->SaveToFile(Project, false, nullptr), EStreamError);
    }
    // The rename is done, but not known to be on the disk: not reported as saved.
    EXPECT_FALSE(Edited->OrizUndo->AtSavedPos());
    EXPECT_EQ(SavedRoadSets(), RoadSets);
    // The backup is made although the save raises: SaveFileSafely keeps the flush error, runs the
    // backup and only then fails.
    EXPECT_EQ(ReadFile(Backup("001")), before);
    std::map<std::string, std::string> folderAfter = FolderContents(Folder.Path);
    // Only the number of files is compared, since the project file now has new contents.
    EXPECT_EQ(folderAfter.size(), folderBefore.size()) << "a temporary file was left";
}

TEST_F(InjectedFaults, AFailedBackupRotationLeavesTheBackupsAsTheyWere)
{
    // Backups 001 to 003 exist (the set's limit): a rotation drops one,
    // moves two and links the newest.
    SaveProject(3);
    // Set-up left two backups; the first save brings them to three, and this one already drops the
    // oldest.
    SaveProject(4);
    ASSERT_EQ(FileNames(BackupDir).size(), 3u);
    using platform::TFileOperation;
    // The backups are second names of the project file (one file system):
    // the rotation renames, and makes no copy to write.
    for (const TFileOperation op : {TFileOperation::Rename}) {
        const std::string before = ReadFile(Project);
        const std::map<std::string, std::string> backupsBefore = FolderContents(BackupDir);
        int k = 1;
        for (;; ++k) {
            ASSERT_LT(k, 100);
            // An empty list ends the loop, so the message of the try before has to go first.
            Messages.Seen.clear();
            {
                // Counting only in the backup folder leaves the rename of the project file alone,
                // so the save returns true while its backup fails.
                const TFaultAt fault(op, k, EIO, BackupDir);
                ASSERT_TRUE(Edited->SaveToFile(Project, false, nullptr));
            }
            if (Messages.Texts().empty())
                break;
            SCOPED_TRACE(std::string(OperationName(op)) + " " + std::to_string(k));
            // The save stands; the backups are as they were.
            EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Δεν είναι δυνατή η δημιουργία αντιγράφου."});
            EXPECT_EQ(SavedRoadSets(), RoadSets);
            EXPECT_EQ(FolderContents(BackupDir), backupsBefore);
            // Undo the save, so that the next try rotates the same backups.
            WriteFile(Project, before);
        }
        // Tries 1, 2 and 3 each fail one rename, so the first try without a message is the fourth
        // at the earliest.
        EXPECT_GT(k, 3) << "the rotation's three renames were not all failed";
        const std::map<std::string, std::string> after = FolderContents(BackupDir);
        EXPECT_EQ(after.size(), 3u);
        // The rotation that went through puts the old 001 at 002 and the old 002 at 003; the old
        // 003 is the one dropped.
        EXPECT_EQ(ReadFile(Backup("001")), before);
        EXPECT_EQ(ReadFile(Backup("002")), backupsBefore.at("Road A.Backup.001.qzw"));
        EXPECT_EQ(ReadFile(Backup("003")), backupsBefore.at("Road A.Backup.002.qzw"));
        Modify();
    }
}

}  // namespace
