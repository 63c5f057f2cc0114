#include "core/log.h"

#include "core/folders.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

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
}
}  // namespace log_internal

}  // namespace vialtro
