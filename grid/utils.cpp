/*
 * Turns byte counts and TDateTime values into display texts, deletes or copies folder trees, and
 * keeps bounded logs of time-stamped values. The date and time texts go through Split, which
 * breaks a day count into calendar and clock parts. In the logs, GetRange finds the indexes of a
 * time window and GetExtremes scans such an index range. GetRange relies on ascending times, which
 * AddAt keeps only as long as its callers pass rising ones.
 */
#include "grid/utils.h"

#include "grid/thread_log.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

const char* const MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Parts {
    int Year, Month, Day, Hour, Minute, Second, Millisecond;
};

Parts Split(TDateTime t)
{
    double days = std::floor(t);
    double ms = std::round((t - days) * 86400000.0);
    // Rounding can fill the whole day: a value a hair below 2.0 gives 86400000 ms, which becomes
    // day 2 at 00:00:00.000 instead of an hour of 24.
    if (ms >= 86400000.0) {
        ms -= 86400000.0;
        days += 1;
    }
    // Civil date from days since 1899-12-30.
    int64_t z = static_cast<int64_t>(days) - 25569 + 719468;  // days since 0000-03-01
    // The shifted year begins on 1 March, so a leap day comes last and January and February belong
    // to the year before. Day 25569 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10:
    // 1 January, with the year raised from 1969 to 1970.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    int64_t msi = static_cast<int64_t>(ms);
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d),
            static_cast<int>(msi / 3600000), static_cast<int>(msi / 60000 % 60),
            static_cast<int>(msi / 1000 % 60), static_cast<int>(msi % 1000)};
}

}  // namespace

std::string FormatByteSize(int64_t n)
{
    if (n == 1)
        return "1 byte";
    if (n < 1024)
        return std::to_string(n) + " bytes";
    if (n >= 1048576)
        return NetFormat("%.1f MB", double(n) / 1048576.0);
    return NetFormat("%.1f KB", double(n) / 1024.0);
}

std::string FormatLogTime(TDateTime time)
{
    Parts p = Split(time);
    return NetFormat("%s %.2d %.2d:%.2d:%.2d", MonthNames[p.Month - 1], p.Day, p.Hour, p.Minute, p.Second);
}

std::string FormatDuration(int h, int m, int s, int ms)
{
    if (h > 0)
        return NetFormat("%dh %.2dm", h, m);
    if (m > 0)
        return NetFormat("%dm %.2ds", m, s);
    return NetFormat("%ds %.3dms", s, ms);
}

std::string FormatDuration(TDateTime duration)
{
    Parts p = Split(duration);
    return FormatDuration(p.Hour, p.Minute, p.Second, p.Millisecond);
}

std::string FormatDatedName(int32_t number, TDateTime time)
{
    Parts p = Split(time);
    return NetFormat("%s %.2d %.4d %.2d-%.2d-%.2d (%d)", MonthNames[p.Month - 1], p.Day, p.Year, p.Hour,
                     p.Minute, p.Second, number);
}

void DeleteFolderFiles(const std::string& folder)
{
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        // A link to a folder is removed as a link and not followed, so the files it leads to stay.
        // Folders whose name starts with a dot keep their contents, while dot files are deleted.
        if (e.is_directory() && !e.is_symlink()) {
            if (!name.empty() && name[0] != '.')
                DeleteFolderFiles(e.path().string());
        } else {
            fs::remove(e.path());
        }
    }
}

void CopyFolder(const std::string& source, const std::string& destination)
{
    if (fs::exists(destination))
        throw fs::filesystem_error("Folder exists already", destination,
                                   std::make_error_code(std::errc::file_exists));
    // Only the last level is made, so the parent has to exist; the recursion meets this by making
    // each folder before descending into it.
    fs::create_directory(destination);
    for (const fs::directory_entry& e : fs::directory_iterator(source)) {
        std::string name = e.path().filename().string();
        if (e.is_directory()) {
            if (!name.empty() && name[0] != '.')
                CopyFolder(e.path().string(), (fs::path(destination) / name).string());
        } else {
            fs::copy_file(e.path(), fs::path(destination) / name, fs::copy_options::overwrite_existing);
        }
    }
}

int32_t GridTickCount()
{
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
}

void TGridNetLogReal::AddAt(int32_t t, double v)
{
    // With MinInterval 1000 and the last entry at 5000, a value at 5999 is dropped and one at 6000
    // is kept.
    if (!Entries.empty() && double(t - Entries.back().Time) < MinInterval)
        return;
    if (static_cast<int32_t>(Entries.size()) >= Capacity && !Entries.empty())
        Entries.erase(Entries.begin());
    if (Capacity > 0)
        Entries.push_back({t, v});
}

void TGridNetLogReal::CopyFrom(const TGridNetLogReal& other)
{
    Capacity = other.Capacity;
    Entries = other.Entries;
}

bool TGridNetLogReal::GetRange(int32_t lo, int32_t hi, int32_t& first, int32_t& last) const
{
    int32_t n = static_cast<int32_t>(Entries.size());
    first = 0;
    while (first < n && Entries[static_cast<size_t>(first)].Time < lo)
        ++first;
    if (first == n)
        return false;
    last = n - 1;
    while (last >= 0 && Entries[static_cast<size_t>(last)].Time > hi)
        --last;
    // Both bounds are inclusive. Times 10, 20, 30 with the window 12 to 25 give first = last = 1;
    // the window 21 to 29 gives first 2 and last 1, so nothing lies inside.
    return last >= first;
}

void TGridNetLogReal::GetExtremes(int32_t i, int32_t j, double& minimum, double& maximum) const
{
    // An empty index range leaves these start values, with the minimum above the maximum; the
    // overload without indexes returns false instead.
    minimum = std::numeric_limits<double>::max();
    maximum = -std::numeric_limits<double>::max();
    for (int32_t k = std::max(i, 0); k <= j && k < static_cast<int32_t>(Entries.size()); ++k) {
        minimum = std::min(minimum, Entries[static_cast<size_t>(k)].Value);
        maximum = std::max(maximum, Entries[static_cast<size_t>(k)].Value);
    }
}

bool TGridNetLogReal::GetExtremes(double& minimum, double& maximum) const
{
    if (Entries.empty())
        return false;
    GetExtremes(0, static_cast<int32_t>(Entries.size()) - 1, minimum, maximum);
    return true;
}

}  // namespace vialtro
