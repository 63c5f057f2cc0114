#include "core/log.h"

#include "core/folders.h"

#include <chrono>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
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

// The log file, open from the start of the log to the end of the run (or
// until the settings folder moves, when the next line starts the new file).
int LogFile = -1;
std::filesystem::path LogFileOpen;

void CloseLogFile()
{
    if (LogFile >= 0)
        ::close(LogFile);
    LogFile = -1;
    LogFileOpen.clear();
}

bool WriteAll(const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(LogFile, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// True when the open file was deleted or renamed away (someone cleared the
// log): the next line starts a file of that name again.
bool LogFileGone()
{
    struct stat st {};
    return ::fstat(LogFile, &st) != 0 || st.st_nlink == 0;
}

// Empties the file and writes the header (Fresh), or appends a line.
bool WriteToFile(bool Fresh, const std::string& text)
{
    const std::filesystem::path path = LogFilePath();
    if (Fresh || LogFile < 0 || path != LogFileOpen || LogFileGone()) {
        CloseLogFile();
        LogFile = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (Fresh ? O_TRUNC : 0), 0644);
        if (LogFile < 0)
            return false;
        LogFileOpen = path;
    }
    return WriteAll(text);
}

// The file is closed when the program ends.
struct TLogFileCloser {
    ~TLogFileCloser()
    {
        std::lock_guard lock(LogMutex);
        CloseLogFile();
    }
} LogFileCloser;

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
    if (WriteToFile(true, header))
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
        WriteToFile(false, line);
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
    CloseLogFile();
    RepeatedLines.clear();
}

void SetRepeatedLineClock(std::function<int64_t()> clock)
{
    std::lock_guard lock(LogMutex);
    RepeatedLineClock = std::move(clock);
}
}  // namespace log_internal

}  // namespace vialtro
