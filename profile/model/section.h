#pragma once
// TSection: one profile station with its name and drawing offset.
// TSectionList: the stations of a profile in station order, with the
// lookups of the station interval and of the drawing offset at a station.
#include "core/real_point.h"
#include "core/short_name.h"
#include "profile/model/pooled_list.h"

#include <cmath>
#include <string>
#include <string_view>

namespace vialtro {

class TStream;

// A plain object of 32 bytes, not a model object of its own: a profile
// holds one every few metres of its road, and its history records them all
// at once (TLseStationsState). It knows no profile: its chainage is x plus
// the profile's start kilometre (TLse::StartKilometer).
class TSection {
public:
    TSection() = default;
    TSection(const TSection&) = delete;
    TSection& operator=(const TSection&) = delete;

    void Setx(double v) { x = v; }
    void SetName(std::string_view v) { Name = v; }

    void LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    // Whether x can be a stored station: finite, not negative, not the
    // undefined mark.
    static bool IsStation(double x) { return std::isfinite(x) && x >= 0 && x != Undefined; }

    double x = 0;
    // A profile holds a station every few metres; their names are short.
    TShortName Name;
    double dy = 0;            // vertical drawing offset at this station
    bool BreakPoint = false;  // a drawing break begins here
    bool Frozen = false;      // dy no longer follows moves of the drawing
};

class TSectionList : public TPooledList<TSection> {
public:
    // The bytes of a station's record in a block with an empty name, its
    // packed size included: no station of the present layout takes fewer.
    static constexpr int64_t EmptyNameRecordBytes = 4 + 8 + 4 + 8 + 1 + 1;
    // The interval that holds ax (its right station's index), 0 before the
    // first station, -1 when empty or after the last.
    int SectionAfter(double ax) const;
    // The dy of the first station at or after KmPos (within 0.0005), the
    // last station's beyond them, -98765 for an empty list.
    double SectionDy(double KmPos, bool ZeroInNormalMode = false) const;

    // Every station's record, as each station writes its own. Outside an
    // open record they go as runs of the same bytes.
    void SaveToStream(TStream& St) const;
    // Up to n stations read at once while their records are plain
    // ones of the layout written now, appended; the stations read. From the
    // first record that is not (or that the block cuts short) the caller
    // reads record by record. badStation is set when a station read is not
    // a stored station's (TSection::IsStation), else left as it was: the
    // records are looked at while they are at hand, not in a pass of their
    // own over a long list.
    int32_t LoadRun(TStream& St, int32_t n, bool& badStation);
};

// The binary search of the station lookups over n ascending stations read
// through at(i): the index of the right end of the interval that holds ax,
// or -1.
template <class At>
int FindInterval(int n, double ax, At at)
{
    int lo = 1, hi = n - 1;
    int mid = (lo + hi) / 2;
    while (lo <= hi) {
        const double a = at(mid - 1), b = at(mid);
        if (a <= ax && ax <= b)
            return mid;
        if (b > ax)
            hi = mid - 1;
        else
            lo = mid + 1;
        mid = (lo + hi) / 2;
    }
    return -1;
}

}  // namespace vialtro
