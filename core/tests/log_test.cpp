#include "core/folders.h"
#include "core/log.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace vialtro;
using vialtro::testing::PortableInstallation;

TEST(Log, FirstLineOfRunEmptiesOldLogAndWritesHeader)
{
    PortableInstallation inst;
    // The folder build above already started this run's log; a new run
    // begins with a stale file from the last one.
    std::ofstream(LogFilePath(), std::ios::binary) << "old run\r\n";
    log_internal::Restart();
    LogLine("first");
    std::string text = vialtro::testing::ReadFile(LogFilePath());
    auto lines = vialtro::testing::Lines(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Kestomar Vialtro log file");
    EXPECT_EQ(lines[1].size(), 19u);  // "2026-12-16 21:04:54"
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "first");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");  // no byte-order mark
}

TEST(Log, NamedValueLines)
{
    PortableInstallation inst;
    LogReal("x", 1.5);
    LogRealPair("p", -0.125, 2);
    LogInt("n", -7);
    LogIntPair("p", 3, -4);
    LogLine("");
    LogLine("Ελληνικά");
    auto lines = inst.LogLines();
    std::vector<std::string> tail(lines.end() - 6, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"x=1.50000000", "p=(-0.12500000,2.00000000)", "n=-7", "p=(3,-4)", "",
                                              "Ελληνικά"}));
}

TEST(Log, RealFormatAtItsLimits)
{
    EXPECT_EQ(FormatLogReal(0.0), "0.00000000");
    EXPECT_EQ(FormatLogReal(-98765.0), "-98765.00000000");
    EXPECT_EQ(FormatLogReal(1.000000006), "1.00000001");
    EXPECT_EQ(FormatLogReal(1e18), "1.00000000000000000e+18");
    EXPECT_EQ(FormatLogReal(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatLogReal(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(Log, LinesFromManyThreadsStayWhole)
{
    PortableInstallation inst;
    constexpr int Threads = 8, PerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < PerThread; ++i)
                LogIntPair("t", t, i);
        });
    for (auto& th : threads)
        th.join();
    auto lines = inst.LogLines();
    std::set<std::string> seen;
    for (auto& l : lines)
        if (l.rfind("t=(", 0) == 0)
            seen.insert(l);
    EXPECT_EQ(seen.size(), static_cast<size_t>(Threads * PerThread));
}

// Opening and closing the file for every line made a busy window spend half
// its time in the log: the file stays open (one descriptor from line to
// line), each line is in the file as soon as it is logged, and a log deleted
// while the program runs starts again under its name.
TEST(Log, TheFileStaysOpenFromLineToLineAndEachLineIsReadableAtOnce)
{
    PortableInstallation inst;
    const auto openOnLog = [] {
        std::set<std::string> fds;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            if (std::filesystem::read_symlink(e.path(), ec) == LogFilePath())
                fds.insert(e.path().filename().string());
        }
        return fds;
    };
    LogLine("one");
    const std::set<std::string> first = openOnLog();
    ASSERT_EQ(first.size(), 1u);
    LogLine("two");
    EXPECT_EQ(openOnLog(), first);
    auto lines = inst.LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "one");
    EXPECT_EQ(lines.back(), "two");
    std::filesystem::remove(LogFilePath());
    LogLine("three");
    EXPECT_EQ(inst.LogLines(), std::vector<std::string>{"three"});
}

TEST(Log, UnwritableLogNeitherThrowsNorStaysStarted)
{
    PortableInstallation inst;
    // The log file's place is taken by a folder: nothing can be written.
    std::filesystem::remove(LogFilePath());
    std::filesystem::create_directory(LogFilePath());
    log_internal::Restart();
    EXPECT_NO_THROW(LogLine("lost"));
    std::filesystem::remove(LogFilePath());
    LogLine("kept");  // the start is tried again
    auto lines = inst.LogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "kept");
}

// A warning raised by every frame filled the log without end: a run of one
// line is written once, then at most once a second with its count, and the
// count still pending at the end is written too.
TEST(Log, ARepeatedLineIsWrittenOnceASecondWithItsCount)
{
    PortableInstallation inst;
    int64_t now = 5000;
    log_internal::SetRepeatedLineClock([&now] { return now; });
    for (int i = 0; i < 30; ++i, now += 100) {  // three seconds, ten lines each
        LogRepeatedLine("Polyra: No current viewport");
        if (i % 3 == 0)
            LogRepeatedLine("Polyra: Global state stack empty");
    }
    LogLine("between");
    FlushRepeatedLines();
    LogRepeatedLine("Polyra: No current viewport");  // a new run after the flush
    log_internal::SetRepeatedLineClock(nullptr);
    auto lines = inst.LogLines();
    std::vector<std::string> tail(lines.end() - 10, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Polyra: No current viewport", "Polyra: Global state stack empty",
                                              "Polyra: No current viewport (10 times)",
                                              "Polyra: Global state stack empty (4 times)",
                                              "Polyra: No current viewport (10 times)",
                                              "Polyra: Global state stack empty (4 times)", "between",
                                              "Polyra: Global state stack empty (1 times)",
                                              "Polyra: No current viewport (9 times)",
                                              "Polyra: No current viewport"}));
}
