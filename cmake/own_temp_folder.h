#pragma once
// Each test process works in a temporary folder of its own, made at its
// start under the temporary folder it was given and named in TMPDIR (which
// the standard library, Qt and the programs a test starts read) and in
// TEST_TMPDIR (gtest's TempDir()): a test that writes a file of a fixed
// name there never meets another copy of the suite writing it at the same
// time. The folder goes when the process ends normally.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TOwnTempFolder {
public:
    TOwnTempFolder()
    {
        const char* given = std::getenv("TMPDIR");
        std::string pattern = std::string(given && *given ? given : "/tmp") + "/vialtro-test-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror(("cannot make a temporary folder " + pattern).c_str());
            std::exit(2);
        }
        FPath = pattern;
        ::setenv("TMPDIR", FPath.c_str(), 1);
        ::setenv("TEST_TMPDIR", (FPath + "/").c_str(), 1);
    }
    ~TOwnTempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TOwnTempFolder(const TOwnTempFolder&) = delete;
    TOwnTempFolder& operator=(const TOwnTempFolder&) = delete;

private:
    std::string FPath;
};
