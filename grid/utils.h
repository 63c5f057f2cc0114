#pragma once
// Texts of byte counts, log times, durations and dated names, two folder
// operations, and the time-stamped value logs the visualisers chart.
#include "core/date_time.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

std::string FormatByteSize(int64_t bytes);
std::string FormatLogTime(TDateTime time);
std::string FormatDuration(int hours, int minutes, int seconds, int milliseconds);
std::string FormatDuration(TDateTime duration);
std::string FormatDatedName(int32_t number, TDateTime time);
// Deletes every file of a folder tree; the folders stay.
void DeleteFolderFiles(const std::string& folder);
// Copies a folder tree into a destination that must not exist yet.
void CopyFolder(const std::string& source, const std::string& destination);

// The millisecond tick count of the value logs.
int32_t GridTickCount();

struct TGridNetLogEntryReal {
    int32_t Time = 0;
    double Value = 0;
};

class TGridNetLogReal {
public:
    explicit TGridNetLogReal(int32_t capacity = 256) : Capacity(capacity) {}
    void Add(double value) { AddAt(GridTickCount(), value); }
    void AddAt(int32_t time, double value);
    void CopyFrom(const TGridNetLogReal& other);
    bool GetRange(int32_t firstTime, int32_t lastTime, int32_t& firstIndex, int32_t& lastIndex) const;
    void GetExtremes(int32_t firstIndex, int32_t lastIndex, double& minimum, double& maximum) const;
    bool GetExtremes(double& minimum, double& maximum) const;

    int32_t Capacity;
    double MinInterval = 0;
    std::vector<TGridNetLogEntryReal> Entries;
};

}  // namespace vialtro
