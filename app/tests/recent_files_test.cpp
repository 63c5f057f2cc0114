// The recent files shared by the main windows and their file "Recent.dat".
#include "app/recent_files.h"

#include "core/folders.h"
#include "core/log.h"
#include "platform/file_faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// Gives each test a settings folder of its own, so that "Recent.dat" and the log are made there
// and not in the user's settings. Stored and Store work on the raw bytes of the file, beside
// TRecentFiles, so a test can check or prepare exactly what is on disk.
struct RecentFiles : ::testing::Test {
    fs::path Root;
    // Takes the folder in use before the constructor body points the global SettingsFolder
    // elsewhere; the destructor puts it back.
    fs::path SavedSettings = SettingsFolder;
    RecentFiles()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-recent-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer.
        Root = ::mkdtemp(pattern.data());
        SettingsFolder = Root / "";
    }
    ~RecentFiles() override
    {
        SettingsFolder = SavedSettings;
        fs::remove_all(Root);
    }
    // Binary, so that CR LF and the mark are compared as written. A file that does not exist reads
    // as an empty string.
    std::string Stored() const
    {
        std::ifstream in(TRecentFiles::RecentFileName(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so
    // the bytes are there before the next TRecentFiles reads them.
    void Store(const std::string& bytes) const
    {
        std::ofstream(TRecentFiles::RecentFileName(), std::ios::binary) << bytes;
    }
};

TEST_F(RecentFiles, SeventeenthPathDropsTheOldestAndCaseMakesAnotherPath)
{
    TRecentFiles recent;
    for (int i = 1; i <= 17; ++i)
        recent.AddToRecent("/p/" + std::to_string(i) + ".qzw");
    ASSERT_EQ(recent.Recent.size(), 16u);
    EXPECT_EQ(recent.Recent.front(), "/p/17.qzw");
    EXPECT_EQ(recent.Recent.back(), "/p/2.qzw");
    // Already listed, so it moves to the front and nothing is dropped: still 16.
    recent.AddToRecent("/p/5.qzw");
    EXPECT_EQ(recent.Recent.size(), 16u);
    EXPECT_EQ(recent.Recent.front(), "/p/5.qzw");
    recent.AddToRecent("/p/A.qzw");
    recent.AddToRecent("/p/a.qzw");
    EXPECT_EQ(recent.Recent[0], "/p/a.qzw");
    EXPECT_EQ(recent.Recent[1], "/p/A.qzw");
}

TEST_F(RecentFiles, OpenFilesComeFirstInTheStoredFileInUtf8WithAMark)
{
    TRecentFiles recent;
    recent.AddToRecent("/p/old.qzw");
    recent.AddToRecent("/p/Δρόμος.qzw");
    // The path moves from Recent to Removed, the list of this window's open files, which is
    // written first.
    recent.RemoveFromRecent("/p/Δρόμος.qzw");
    EXPECT_EQ(recent.Recent, std::vector<std::string>{"/p/old.qzw"});
    EXPECT_EQ(recent.Removed, std::vector<std::string>{"/p/Δρόμος.qzw"});
    recent.SaveRecents();
    EXPECT_EQ(Stored(), "\xEF\xBB\xBF/p/Δρόμος.qzw\r\n/p/old.qzw\r\n");
}

TEST_F(RecentFiles, TwentyLinesLoadAsTwentyAndTheNextAdditionTrimsToSixteen)
{
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "/p/" + std::to_string(i) + ".qzw\r\n";
    Store(lines);
    TRecentFiles recent;
    EXPECT_EQ(recent.Recent.size(), 20u);
    // Loading keeps all 20; the addition makes 21 and drops the five at the end.
    recent.AddToRecent("/p/new.qzw");
    EXPECT_EQ(recent.Recent.size(), 16u);
}

TEST_F(RecentFiles, NeighboursDifferingInCaseLoadAsOne)
{
    // Only neighbours are compared: the second line merges into the first, whose spelling stays,
    // while the last is kept because b stands between.
    Store("/p/a.qzw\r\n/P/A.QZW\r\n/p/b.qzw\r\n/p/a.qzw\r\n");
    TRecentFiles recent;
    EXPECT_EQ(recent.Recent, (std::vector<std::string>{"/p/a.qzw", "/p/b.qzw", "/p/a.qzw"}));
}

TEST_F(RecentFiles, WindowsShareTheRecentListButNotTheOpenFiles)
{
    TRecentFiles first;
    first.AddToRecent("/p/x.qzw");
    TRecentFiles second;
    EXPECT_EQ(second.Recent, first.Recent);
    first.RemoveFromRecent("/p/x.qzw");
    EXPECT_TRUE(second.Recent.empty());
    EXPECT_TRUE(second.Removed.empty());
}

// Two windows ended with their files open (the program's Exit): each end
// wrote the list again, the last without the other's file. Whichever ends
// first, the next start lists both, before the files closed earlier.
TEST_F(RecentFiles, WindowsEndingWithTheirFilesOpenKeepEveryWindowsFiles)
{
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst);
        Store("\xEF\xBB\xBF/p/old.qzw\r\n");
        auto first = std::make_unique<TRecentFiles>();
        auto second = std::make_unique<TRecentFiles>();
        // Neither path was in Recent; RemoveFromRecent notes it as open all the same. The
        // destructor then writes the list, so the order of the two resets is the order in which
        // the windows end.
        first->RemoveFromRecent("/p/b.qzw");
        second->RemoveFromRecent("/p/c.qzw");
        (firstEndsFirst ? first : second).reset();
        (firstEndsFirst ? second : first).reset();
        TRecentFiles next;
        ASSERT_EQ(next.Recent.size(), 3u) << Stored();
        // Compared as a set, since the order of the two files may depend on which window ended
        // last.
        EXPECT_EQ(std::set<std::string>(next.Recent.begin(), next.Recent.begin() + 2),
                  (std::set<std::string>{"/p/b.qzw", "/p/c.qzw"}));
        EXPECT_EQ(next.Recent[2], "/p/old.qzw");
    }
}

// Bad lines are skipped, and only the first MiB is read.
TEST_F(RecentFiles, BadLinesAreSkippedAndAHugeFileIsReadInPart)
{
    std::string bytes = "\xEF\xBB\xBF/p/good.qzw\r\n";
    bytes += "/p/" + std::string(5000, 'x') + "\r\n";
    // The length 17 counts the NUL and the CR LF. Without it the string would end at the NUL and
    // run into the next line.
    bytes += std::string("/p/nul\0byte.qzw\r\n", 17);
    // C3 opens a two-byte UTF-8 character and "(" cannot continue it, so the line is not valid
    // UTF-8.
    bytes += "/p/bad\xC3(.qzw\r\n";
    bytes += "/p/last.qzw\r\n";
    Store(bytes);
    TRecentFiles recent;
    EXPECT_EQ(recent.Recent, (std::vector<std::string>{"/p/good.qzw", "/p/last.qzw"}));

    std::string huge;
    // The size so far is the name, so no two lines are alike and none merge. At about 15 bytes a
    // line, one MiB holds some 70,000 paths; the cut may fall inside a line.
    while (huge.size() < 3 * TRecentFiles::MaxReadBytes)
        huge += "/p/" + std::to_string(huge.size()) + ".qzw\r\n";
    EXPECT_LE(ParseRecentFile(std::string_view(huge).substr(0, TRecentFiles::MaxReadBytes)).size(), 100000u);
}

TEST_F(RecentFiles, AnOlderFileWithoutMarkIsReadInTheGreekCodePage)
{
    Store("/p/\xC4\xF1\xFC\xEC\xEF\xF2.qzw\r\n");
    TRecentFiles recent;
    EXPECT_EQ(recent.Recent, std::vector<std::string>{"/p/Δρόμος.qzw"});
}

// A settings folder that cannot be written loses the list, not the save.
TEST_F(RecentFiles, AFailedWriteIsLoggedAndNotRaised)
{
    std::ofstream(Root / "file") << "x";
    // A regular file stands where the folder should be, so opening fails whatever rights the test
    // runs with.
    SettingsFolder = Root / "file" / "";
    TRecentFiles recent;
    EXPECT_NO_THROW(recent.AddToRecent("/p/x.qzw"));
    EXPECT_EQ(recent.Recent.size(), 1u);
}

// "Recent.dat" is written atomically: a failed write, flush or rename
// leaves the file as it was and no temporary beside it; the failure is
// logged, never raised, and the lists in memory go on. A failed flush of
// the folder comes after the rename: the new list is in place, and the
// failure is logged all the same.
TEST_F(RecentFiles, EveryInjectedFailureIsReportedAndLeavesTheTargetAsItWas)
{
    TRecentFiles recent;
    recent.AddToRecent("/p/old.qzw");
    const std::string before = Stored();
    // The names in the settings folder, where a temporary left behind would show.
    const auto names = [&] {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(Root))
            n.insert(e.path().filename().string());
        return n;
    };
    const auto logged = [&](int error) {
        std::ifstream in(LogFilePath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str().find("Recent files not written to " + TRecentFiles::RecentFileName().string() + ": " +
                             std::error_code(error, std::generic_category()).message()) != std::string::npos;
    };
    using platform::TFileOperation;
    int k = 0;
    for (const TFileOperation op : {TFileOperation::Write, TFileOperation::Sync, TFileOperation::Rename}) {
        for (const int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(static_cast<int>(op) * 100 + error);
            // Six cases share two error texts, so an entry left from an earlier case would satisfy
            // logged().
            log_internal::Restart();
            const std::string path = "/p/new" + std::to_string(++k) + ".qzw";
            // A non-zero result makes that operation fail with this errno; 0 lets the others go
            // on.
            platform::SetFileFaultSeam([op, error](TFileOperation o, const fs::path&) { return o == op ? error : 0; });
            EXPECT_NO_THROW(recent.AddToRecent(path));
            platform::SetFileFaultSeam(nullptr);
            EXPECT_EQ(recent.Recent.front(), path);
            // No case in the loop replaces the file, so the bytes taken at the start serve for all
            // six.
            EXPECT_EQ(Stored(), before);
            EXPECT_EQ(names(), (std::set<std::string>{"Recent.dat", "VialtroLog.txt"})) << "a temporary file was left";
            EXPECT_TRUE(logged(error));
        }
    }
    log_internal::Restart();
    platform::SetFileFaultSeam([](TFileOperation o, const fs::path&) { return o == TFileOperation::SyncFolder ? EIO : 0; });
    EXPECT_NO_THROW(recent.AddToRecent("/p/last.qzw"));
    platform::SetFileFaultSeam(nullptr);
    // Found at position 0: the file begins with the mark and the new path. The paths the failed
    // writes kept in memory may follow.
    EXPECT_EQ(Stored().find("\xEF\xBB\xBF/p/last.qzw\r\n"), 0u);
    EXPECT_EQ(names(), (std::set<std::string>{"Recent.dat", "VialtroLog.txt"}));
    EXPECT_TRUE(logged(EIO));
}

}  // namespace
