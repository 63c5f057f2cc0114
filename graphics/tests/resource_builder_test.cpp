// The resource pack builder: the configuration's errors, the two passes
// with their log, and the packages written.
#include "graphics/resource_builder.h"

#include "core/tests/test_folders.h"
#include "document/resource_stream.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// Runs the builder on short configuration texts against three source files of 5, 10 and 3 bytes
// and judges it by its callbacks and by the packages on disk. SetUp connects errors, log lines and
// progress to vectors before any run, so they are collected in the order they were raised. The
// second argument of Process decides how far a run goes: false ends after the check, true goes on
// to write into the target folder.
struct Builder : ::testing::Test {
    vialtro::testing::TempFolder Folder;
    TResourceBuilder B;
    std::vector<std::string> Errors, Log;
    std::vector<int32_t> Progress;
    void SetUp() override
    {
        B.SourceFolder = Folder.Path / "dev";
        B.TargetFolder = Folder.Path / "shared";
        fs::create_directories(B.SourceFolder / "sub");
        fs::create_directories(B.TargetFolder);
        B.OnError = [this](const std::string& e) { Errors.push_back(e); };
        B.OnLog = [this](const std::string& l) { Log.push_back(l); };
        B.OnProgress = [this](int32_t p) { Progress.push_back(p); };
        Write("sub/x.txt", "hello");
        Write("sub/deep/y.bin", "0123456789");
        Write("z.txt", "abc");
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        // Parent folders are made on demand, so "sub/deep" needs no step of its own. The temporary
        // stream closes at the end of its statement, and binary mode keeps the sizes exact.
        fs::create_directories((B.SourceFolder / name).parent_path());
        std::ofstream(B.SourceFolder / name, std::ios::binary) << bytes;
    }
    std::string FirstError(const std::string& text)
    {
        // Errors collect over several runs, so without clearing them a later call would return the
        // message of an earlier one. An empty result means that the run failed without a message.
        Errors.clear();
        EXPECT_FALSE(B.Process(SplitConfigurationLines(text), false)) << text;
        return Errors.empty() ? std::string() : Errors[0];
    }
};

}  // namespace

TEST_F(Builder, ConfigurationErrorsNameTheirLine)
{
    // The keyword is cut by taking off the first and last characters, so without its closing
    // bracket "[Files" is reported as 'File'.
    EXPECT_EQ(FirstError("[Files"), "Unknown keyword 'File' in line 1");
    EXPECT_EQ(FirstError("[Pack]"), "Unknown keyword 'Pack' in line 1");
    EXPECT_EQ(FirstError("a.dat"), "Syntax error in line 1");
    EXPECT_EQ(FirstError("' comment\n\n[Version]\n1x"), "1x is not a valid version number in line 4");
    EXPECT_EQ(FirstError("[Name]\na.dat\n[files]\nmissing.txt"),
              "File " + (B.SourceFolder / "missing.txt").string() + " not found in line 4");
    EXPECT_EQ(FirstError("[Name]\n..\\a.dat"), "Invalid path ..\\a.dat in line 2");
    EXPECT_EQ(FirstError("[Path]\n/etc/\n"), "Invalid path /etc/ in line 2");
    // One step down and two up ends above the source folder, so a path is judged by where it leads
    // and not just by how it begins.
    EXPECT_EQ(FirstError("[Path]\nsub\\..\\..\\"), "Invalid path sub\\..\\..\\ in line 2");
    EXPECT_EQ(FirstError("[Files]\n..\\z.txt"), "Invalid path ..\\z.txt in line 2");
    EXPECT_EQ(B.CurrentFile.State, fsNone) << "an error leaves the state";
}

TEST_F(Builder, TwoPackagesWithTheirLogAndTheStoredNames)
{
    const std::string config = "' two packages\r\n"
                               "[Version]\r\n  7  \r\n"
                               "[Path]\r\nsub\\\r\n"
                               "[Name]\r\nfirst.dat\r\n"
                               "[Files]\r\nx.txt\r\ndeep\\y.bin\r\n"
                               "[Path]\r\n.\\\r\n"
                               "[Version]\r\n8\r\n"
                               "[Name]\r\nsecond.dat\r\n"
                               "[Files]\r\nz.txt\r\n";
    ASSERT_TRUE(B.Process(SplitConfigurationLines(config), true)) << (Errors.empty() ? "" : Errors[0]);
    EXPECT_TRUE(Errors.empty());
    // The first pass logs no packages or files. The sizes are 5 + 10 = 15 bytes and then 3, which
    // gives the total of 18 checked below.
    const std::vector<std::string> expected = {
        "Pass 1: Verifying...",
        "Pass 2: Compiling...",
        "    Creating package first.dat, version 7, reading from path sub\\",
        "        Adding file x.txt",
        "        Adding file deep\\y.bin",
        "    2 files, 15 bytes total",
        "    Creating package second.dat, version 8, reading from path .\\",
        "        Adding file z.txt",
        "    1 files, 3 bytes total",
        "Done.",
    };
    EXPECT_EQ(Log, expected);
    EXPECT_EQ(B.CurrentFile.State, fsCompiled);
    EXPECT_EQ(B.CurrentFile.Packages, 2);
    EXPECT_EQ(B.CurrentFile.Files, 3);
    EXPECT_EQ(B.CurrentFile.Size, 18);
    EXPECT_EQ(B.StateStatusText(), "Compiled (2 packages, 3 files, 18 bytes total)");
    EXPECT_EQ(Progress.back(), 100);

    TResourceStream first(B.TargetFolder / "first.dat", TFileMode::fmRead);
    EXPECT_EQ(first.Version, 7);
    const auto entries = first.GetFiles();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Name, "deep\\y.bin") << "stored under the line's text";
    EXPECT_EQ(entries[1].Size, 10);
    first.Close();
}

TEST_F(Builder, VerificationAloneWritesNothing)
{
    // No version is given here, and the check still passes.
    ASSERT_TRUE(B.Process(SplitConfigurationLines("[Name]\na.dat\n[Path]\nsub\\\n[Files]\nx.txt"), false));
    EXPECT_EQ(B.CurrentFile.State, fsVerified);
    EXPECT_EQ(B.StateStatusText(), "Verified");
    EXPECT_FALSE(fs::exists(B.TargetFolder / "a.dat"));
    EXPECT_EQ(Log, (std::vector<std::string>{"Pass 1: Verifying...", "Done."}));
}
