#include "core/dde_service.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::testing::TempFolder;

namespace {

std::string Request(const std::string& service, const std::string& topic, const std::string& command)
{
    return EncodeDdeRequest({service, topic, command});
}

}  // namespace

TEST(DdeService, ConnectionIgnoresLetterCaseButNotTopic)
{
    EXPECT_TRUE(DdeAcceptsConnection("System", "KestomarVialtro"));
    EXPECT_TRUE(DdeAcceptsConnection("SYSTEM", "kestomarvialtro"));
    EXPECT_FALSE(DdeAcceptsConnection("Topics", "KestomarVialtro"));
    EXPECT_FALSE(DdeAcceptsConnection("System", "Kestomar"));
}

TEST(DdeService, ExecuteDropsNineCharacterPrefixAndKeepsBlanks)
{
    EXPECT_EQ(*DdeExecuteFileName("system", "123456789/a/b.qzw"), "/a/b.qzw");
    // Paths with blanks are the rule here ("Kestomar Vialtro" itself has one).
    EXPECT_EQ(*DdeExecuteFileName("System", "FileOpen:/home/u/My Road.qzw"), "/home/u/My Road.qzw");
    EXPECT_FALSE(DdeExecuteFileName("System", "FileOpen:"));
    EXPECT_FALSE(DdeExecuteFileName("Other", "FileOpen:/a.qzw"));
}

TEST(DdeService, OnlyExistingRegularFilesReachTheHandler)
{
    TempFolder t;
    fs::path file = t.Path / "Δρόμος 1.qzw";
    std::ofstream(file) << "x";
    std::vector<fs::path> opened;
    TDdeService service;
    ASSERT_TRUE(service.Start(t.Path, [&](const fs::path& f) {
        opened.push_back(f);
        return true;
    }));
    EXPECT_EQ(service.Answer(Request("KestomarVialtro", "System", "FileOpen:" + file.string())), DdeAck);
    // A folder, a missing file, a relative name, the wrong topic or service,
    // and bytes that are no request at all are refused.
    for (const std::string& bad :
         {Request("KestomarVialtro", "System", "FileOpen:" + t.Path.string()),
          Request("KestomarVialtro", "System", "FileOpen:" + (t.Path / "missing.qzw").string()),
          Request("KestomarVialtro", "System", "FileOpen:relative.qzw"),
          Request("KestomarVialtro", "Other", "FileOpen:" + file.string()),
          Request("Someone", "System", "FileOpen:" + file.string()), std::string("no separators")})
        EXPECT_EQ(service.Answer(bad), 0) << bad;
    EXPECT_EQ(opened, std::vector<fs::path>{file});
}

TEST(DdeService, FailingHandlerIsRefusedNotThrown)
{
    TempFolder t;
    fs::path file = t.Path / "a.qzw";
    std::ofstream(file) << "x";
    TDdeService service;
    ASSERT_TRUE(service.Start(t.Path, [](const fs::path&) -> bool { throw std::runtime_error("broken"); }));
    EXPECT_EQ(service.Answer(Request("KestomarVialtro", "System", "FileOpen:" + file.string())), 0);
}

TEST(DdeService, FilesTravelOverTheSocket)
{
    vialtro::testing::PortableInstallation inst;  // the service logs
    TempFolder t;
    fs::path file = t.Path / "b.qzw";
    std::ofstream(file) << "x";
    std::vector<fs::path> opened;
    TDdeService service;
    ASSERT_TRUE(service.Start(t.Path, [&](const fs::path& f) {
        opened.push_back(f);
        return true;
    }));
    int taken = -1;
    std::thread sender([&] { taken = HandFilesToRunningProgram(t.Path, {file, t.Path / "missing.qzw"}); });
    while (opened.empty())
        service.ProcessPending();
    sender.join();
    EXPECT_EQ(taken, 1);  // the missing file was not sent
    EXPECT_EQ(opened, std::vector<fs::path>{file});
}
