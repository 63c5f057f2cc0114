#include "core/log.h"

#include "core/folders.h"

#include <chrono>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace vialtro {

namespace {

// Guards the started flag and every write, so that lines from several
// threads never interleave. Recursive because starting the log may compute
// the folders, which log a line of their own.
std::recursive_mutex LogMutex;
bool LogStarted = false;
bool LogStarting = false;

std::string NowText()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

bool WriteToFile(const char* mode, const std::string& text)
{
    std::FILE* f = std::fopen(LogFilePath().c_str(), mode);
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

void StartLog()
{
    LogStarting = true;
    try {
        if (!ProgramFoldersBuilt())
            BuildProgramFolders();
    } catch (...) {
        // No folders, no log: the caller's failure shows elsewhere.
    }
    LogStarting = false;
    if (!ProgramFoldersBuilt())
        return;
    std::string header = "Kestomar Vialtro log file\r\n" + NowText() + "\r\n\r\n";
    if (WriteToFile("wb", header))
        LogStarted = true;
}

// The lines of LogRepeatedLine: when each was last written and how many
// times it came since.
struct TRepeatedLine {
    int64_t Written = 0;
    int64_t Pending = 0;
};
std::unordered_map<std::string, TRepeatedLine> RepeatedLines;
std::function<int64_t()> RepeatedLineClock;
// Lines this different are kept apart at most; more forget the earlier ones.
constexpr size_t MaxRepeatedLines = 256;

int64_t RepeatedLineNow()
{
    if (RepeatedLineClock)
        return RepeatedLineClock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string WithCount(const std::string& text, int64_t count)
{
    return text + " (" + std::to_string(count) + " times)";
}

}  // namespace

std::filesystem::path LogFilePath()
{
    if (SettingsFolder.empty())
        return {};
    return SettingsFolder / "VialtroLog.txt";
}

void LogLine(std::string_view text)
{
    try {
        std::lock_guard lock(LogMutex);
        if (!LogStarted) {
            // A line logged while the log is being started (the folders
            // announcing their layout) would be emptied by the start anyway.
            if (LogStarting)
                return;
            StartLog();
            if (!LogStarted)
                return;
        }
        std::string line(text);
        line += "\r\n";
        WriteToFile("ab", line);
    } catch (...) {
        // Logging must never bring the program down.
    }
}

void LogRepeatedLine(std::string_view text)
{
    try {
        std::string line;
        {
            std::lock_guard lock(LogMutex);
            const int64_t now = RepeatedLineNow();
            std::string key(text);
            auto it = RepeatedLines.find(key);
            if (it == RepeatedLines.end()) {
                if (RepeatedLines.size() >= MaxRepeatedLines)
                    FlushRepeatedLines();
                RepeatedLines.emplace(key, TRepeatedLine{now, 0});
                line = std::move(key);
            } else {
                TRepeatedLine& entry = it->second;
                ++entry.Pending;
                if (now - entry.Written >= 1000) {
                    line = WithCount(key, entry.Pending);
                    entry = {now, 0};
                }
            }
        }
        if (!line.empty())
            LogLine(line);
    } catch (...) {
        // Logging must never bring the program down.
    }
}

void FlushRepeatedLines()
{
    try {
        std::lock_guard lock(LogMutex);
        std::vector<std::string> pending;
        for (const auto& [text, entry] : RepeatedLines)
            if (entry.Pending > 0)
                pending.push_back(WithCount(text, entry.Pending));
        std::sort(pending.begin(), pending.end());
        for (const std::string& line : pending)
            LogLine(line);
        RepeatedLines.clear();
    } catch (...) {
    }
}

std::string FormatLogReal(double x)
{
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x > 0 ? "INF" : "-INF";
    char buf[64];
    // Fixed notation holds 18 significant digits; beyond that the number is
    // written in scientific notation.
    auto fmt = std::fabs(x) >= 1e18 ? std::chars_format::scientific : std::chars_format::fixed;
    int precision = fmt == std::chars_format::fixed ? 8 : 17;
    auto r = std::to_chars(buf, buf + sizeof buf, x, fmt, precision);
    return std::string(buf, r.ptr);
}

void LogReal(std::string_view name, double x) { LogLine(std::string(name) + "=" + FormatLogReal(x)); }

void LogRealPair(std::string_view name, double a, double b)
{
    LogLine(std::string(name) + "=(" + FormatLogReal(a) + "," + FormatLogReal(b) + ")");
}

void LogInt(std::string_view name, long long i) { LogLine(std::string(name) + "=" + std::to_string(i)); }

void LogIntPair(std::string_view name, long long a, long long b)
{
    LogLine(std::string(name) + "=(" + std::to_string(a) + "," + std::to_string(b) + ")");
}

namespace log_internal {
void Restart()
{
    std::lock_guard lock(LogMutex);
    LogStarted = false;
    RepeatedLines.clear();
}

void SetRepeatedLineClock(std::function<int64_t()> clock)
{
    std::lock_guard lock(LogMutex);
    RepeatedLineClock = std::move(clock);
}
}  // namespace log_internal

}  // namespace vialtro
