/*
 * Checks the version file parser, the message texts, the interval rule, the downloader's result
 * codes and the start-up check. The parser, message and interval tests need no server; the
 * download tests talk to a TLocalServer in the same process, whose address goes into
 * VersionCheckServer or straight into the URL. VersionCheckServer, LastCheckedVersion and
 * LatestVersionInfo are shared by the whole program, so tests that depend on them set them first,
 * and the server setting is put back at the end.
 */
#include "online/get_inet_file.h"
#include "online/version_check.h"
#include "online/tests/local_server.h"

#include "core/program_settings.h"
#include "core/memory_stream.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vialtro {
namespace {

namespace fs = std::filesystem;
using testing::TLocalServer;

std::string ReadAll(const fs::path& File)
{
    std::ifstream in(File, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(VersionFile, TheFirstLineOfTheBuildKindWinsWhateverItsLineEnds)
{
    // The first entry has another kind and the blank line has none, so the third line is taken
    // with its blanks trimmed; the later EN entry is not reached although its version is higher.
    const TLatestVersionInfo a =
        ParseVersionFile("EN, Other, 9.9, 2030.01.01\r\n\r\n GR ,  Vialtro64 , 3.9.2 ,2026.05.21 \r\nEN,Vialtro64,4.0,2027.01.01\n");
    EXPECT_EQ(a.Code, lvSuccess);
    EXPECT_EQ(a.Language, "GR");
    EXPECT_EQ(a.BuildType, "Vialtro64");
    EXPECT_EQ(a.Version, "3.9.2");
    EXPECT_EQ(a.Build, "2026.05.21");
    const TLatestVersionInfo lf = ParseVersionFile("EN, Other, 9.9, 2030.01.01\n\n GR ,  Vialtro64 , 3.9.2 ,2026.05.21 \n");
    EXPECT_EQ(lf.Build, a.Build);
    // Two fields: empty version and date; the build date keeps later commas.
    const TLatestVersionInfo two = ParseVersionFile("GR,Vialtro64");
    EXPECT_EQ(two.Code, lvSuccess);
    EXPECT_EQ(two.Version, "");
    EXPECT_EQ(two.Build, "");
    EXPECT_EQ(ParseVersionFile("x,Vialtro64,1,2026.05.21,extra").Build, "2026.05.21,extra");
    // The kind is compared whole and by case, so vialtro64 and Vialtro6 both miss. The first two
    // texts hold nothing but blanks, so the parser's loop does not even start.
    for (const char* none : {"", "  \r\n\n", "GR,vialtro64,1,2", "GR,Vialtro6,1,2\n"})
        EXPECT_EQ(ParseVersionFile(none).Code, lvBuildTypeNotFound) << none;
}

TEST(VersionFile, MessagesTellCurrentNewerUnreachableAndUnknown)
{
    // Its build date equals ProgramBuildDate, and only a strictly later one counts as newer.
    TLatestVersionInfo same = ParseVersionFile("GR,Vialtro64,3.9.1,2026.05.20");
    EXPECT_FALSE(IsNewerVersion(same));
    EXPECT_EQ(LatestVersionInfoText(same), "Έχετε την τελευταία έκδοση του προγράμματος.");
    TLatestVersionInfo newer = ParseVersionFile("GR,Vialtro64,3.9.2,2026.05.21");
    EXPECT_TRUE(IsNewerVersion(newer));
    EXPECT_EQ(LatestVersionInfoText(newer),
              "Η έκδοση 3.9.2 Build 2026.05.21 είναι διαθέσιμη από την ιστοσελίδα www.kestomar.com.");
    EXPECT_EQ(NewerVersionMessageText(newer), "Υπάρχει νεότερη έκδοση του Kestomar Vialtro.\r\n\r\n" + LatestVersionInfoText(newer));
    TLatestVersionInfo failed;
    failed.Code = lvCouldNotConnect;
    EXPECT_EQ(LatestVersionInfoText(failed), "Δεν είναι δυνατή η σύνδεση στη διεύθυνση www.kestomar.com.");
    EXPECT_EQ(LatestVersionInfoText(ParseVersionFile("")), "Άγνωστος τύπος προγραμμάτος.");
    EXPECT_EQ(LatestVersionInfoText(TLatestVersionInfo{}), "");
}

TEST(VersionFile, CheckIsDueAfterTheIntervalAndAlwaysFromTheZeroDate)
{
    EXPECT_TRUE(VersionCheckDue(46000, true, 30, 0));
    EXPECT_FALSE(VersionCheckDue(46000, false, 30, 0));
    // 46000 - 45990 is 10 days, under the interval of 30; at 46020 the difference is exactly 30
    // and the check is due.
    EXPECT_FALSE(VersionCheckDue(46000, true, 30, 45990));
    EXPECT_TRUE(VersionCheckDue(46020, true, 30, 45990));
    EXPECT_TRUE(VersionCheckDue(45990.5, true, 0, 45990.5)) << "interval 0 checks at every start";
}

TEST(Download, OnlyASuccessfulCheckOfTheLocalServerSetsTheLastCheckedTime)
{
    TLocalServer server({{"/download/VialtroVersion.txt", {200, "EN,Vialtro64,3.9.2,2026.05.21\r\n"}}});
    const std::string savedServer = VersionCheckServer;
    const TDateTime savedLast = LastCheckedVersion;
    // The added slash has to be dropped before the path is joined, or the request would ask for
    // //download and miss the server's table.
    VersionCheckServer = server.Address() + "/";
    LastCheckedVersion = 0;
    const TLatestVersionInfo ok = CheckLatestVersion();
    EXPECT_EQ(ok.Code, lvSuccess);
    EXPECT_EQ(ok.Version, "3.9.2");
    // LastCheckedVersion was zeroed above, so a value this large can only come from the time
    // stored after the success.
    EXPECT_GT(LastCheckedVersion, 40000);
    const std::string request = server.LastRequest();
    EXPECT_NE(request.find("GET /download/VialtroVersion.txt"), std::string::npos);
    EXPECT_NE(request.find("Cache-Control: no-cache"), std::string::npos);

    LastCheckedVersion = 0;
    // An empty table answers 404 to every path, which the downloader returns as 2.
    TLocalServer missing({});
    VersionCheckServer = missing.Address();
    EXPECT_EQ(CheckLatestVersion().Code, lvCouldNotConnect) << "status 404";
    EXPECT_EQ(LastCheckedVersion, 0);
    VersionCheckServer = "http://127.0.0.1:1";
    EXPECT_EQ(CheckLatestVersion().Code, lvCouldNotConnect) << "no server";
    EXPECT_EQ(LastCheckedVersion, 0);
    VersionCheckServer = savedServer;
    LastCheckedVersion = savedLast;
}

TEST(Download, ResultCodesFilesAndTheSizeCap)
{
    // Far larger than one libcurl chunk, so a cancel at the first chunk comes while most of the
    // reply is still outstanding.
    const std::string big(300000, 'x');
    TLocalServer server({{"/a.txt", {200, "Καλημέρα"}}, {"/gone", {500, "no"}}, {"/big", {200, big}}});
    const fs::path folder = fs::temp_directory_path() / ("vialtro_download_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path target = folder / "a.txt";
    {
        std::ofstream(target) << "old";
    }
    {
        TGetInetFile d;
        d.DoBackup = true;
        int64_t last = -1;
        d.OnProgress = [&](int64_t Received, int64_t) { last = Received; };
        EXPECT_EQ(d.DownloadToFile(server.Address() + "/a.txt", target), 0);
        // Eight Greek letters of two bytes each in UTF-8; progress counts bytes, not characters.
        EXPECT_EQ(last, 16);
    }
    std::string content = ReadAll(target);
    EXPECT_EQ(content, "Καλημέρα");
    std::string backup = ReadAll(folder / "a.txt.bak");
    EXPECT_EQ(backup, "old");
    {
        TGetInetFile d;
        EXPECT_EQ(d.DownloadToFile(server.Address() + "/gone", folder / "gone"), 2);
        EXPECT_FALSE(fs::exists(folder / "gone"));
    }
    {
        TGetInetFile d;
        d.MaxBytes = 100000;
        std::string text = "x";
        EXPECT_EQ(d.DownloadToString(server.Address() + "/big", text), 1);
    }
    {
        // Cancelled during the transfer: the target keeps its bytes.
        TGetInetFile d;
        // OnProgress is also called with 0 before the transfer starts; the test on Received moves
        // the cancel into the transfer itself.
        d.OnProgress = [&d](int64_t Received, int64_t) {
            if (Received > 0)
                d.Cancel();
        };
        EXPECT_EQ(d.DownloadToFile(server.Address() + "/big", target), 3);
        std::string kept = ReadAll(target);
        EXPECT_EQ(kept, "Καλημέρα");
        TMemoryStream stream;
        EXPECT_EQ(d.DownloadToStream(server.Address() + "/a.txt", stream), 3) << "a cancelled instance stays cancelled";
    }
    {
        TGetInetFile d;
        // Asked after the first chunk, so the download ends with 3 though Cancel was not called.
        d.Terminated = [] { return true; };
        TMemoryStream stream;
        EXPECT_EQ(d.DownloadToStream(server.Address() + "/big", stream), 3);
    }
    {
        TGetInetFile d;
        // Filled beforehand to show that a download that brings nothing still empties the string.
        std::string text = "x";
        EXPECT_EQ(d.DownloadToString("ftp://127.0.0.1/a", text), 1) << "web addresses only";
        EXPECT_EQ(text, "");
    }
    EXPECT_EQ(TGetInetFile::UserAgent("https://www.kestomar.com/x"), "vialtro-64bit 3.9.1 Build 2026.05.20 -");
    EXPECT_EQ(TGetInetFile::UserAgent("https://example.org/x"), "");
    fs::remove_all(folder);
}

TEST(Download, StartUpCheckHandsItsResultToTheMainThreadAndAsksNoBoxWhileThePageShows)
{
    TLocalServer server({{"/download/VialtroVersion.txt", {200, "EN,Vialtro64,3.9.2,2026.05.21\n"}}});
    const std::string savedServer = VersionCheckServer;
    VersionCheckServer = server.Address();
    for (bool page : {true, false}) {
        std::mutex m;
        std::condition_variable cv;
        std::function<void()> posted;
        TVersionCheckHooks hooks;
        // Runs on the check's thread and only stores the function, in place of a main thread's
        // queue; the test calls it later itself.
        hooks.Post = [&](std::function<void()> F) {
            std::lock_guard lock(m);
            posted = std::move(F);
            cv.notify_all();
        };
        hooks.StartPageShown = [page] { return page; };
        std::string shown;
        hooks.ShowMessage = [&](const std::string& Text) { shown = Text; };
        bool pageUpdated = false;
        hooks.UpdateStartPage = [&] { pageUpdated = true; };
        // The first round leaves lvSuccess here, which would fail the lvNone check of the second.
        LatestVersionInfo = {};
        StartVersionCheck(hooks);
        std::unique_lock lock(m);
        // The predicate covers a post made before the wait began; the time limit keeps a lost post
        // from hanging the test.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return bool(posted); }));
        EXPECT_EQ(LatestVersionInfo.Code, lvNone) << "nothing changes before the main thread runs it";
        posted();
        EXPECT_EQ(LatestVersionInfo.Code, lvSuccess);
        // With the page shown no box appears and the page is refreshed; without it the box text is
        // set, since 2026.05.21 is later than the program's 2026.05.20.
        EXPECT_EQ(shown.empty(), page);
        EXPECT_EQ(pageUpdated, page) << "the page shows the result itself";
    }
    VersionCheckServer = savedServer;
}

}  // namespace
}  // namespace vialtro
