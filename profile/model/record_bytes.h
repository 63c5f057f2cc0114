#pragma once
// The little-endian fields of the stations' and ground points' records,
// put into and taken from a run of record bytes directly. The fields are
// copied as they lie in memory, one move each: a profile's runs hold
// hundreds of thousands of records.
#include "core/real_point.h"
#include "document/record_stream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vialtro::record_bytes {

static_assert(std::endian::native == std::endian::little, "the fields are copied as they lie in memory");

template <class T>
inline uint8_t* Put(uint8_t* at, T v)
{
    std::memcpy(at, &v, sizeof v);
    return at + sizeof v;
}

template <class T>
inline T Get(const uint8_t* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// A real of a record as the record reader reads it: one that is not
// finite reads as undefined.
inline double GetReal(const uint8_t* at)
{
    const double v = Get<double>(at);
    return std::isfinite(v) ? v : Undefined;
}

// Up to n records of recordSize bytes, each after its packed size, read in
// runs of up to runRecords while each carries header: take(records, count)
// gets every run's records of that header in order (the packed size first
// in each). The first record that does not, or that the block cuts short,
// ends the reading, the stream left at it (the bytes read past it given
// back); the records taken.
template <class F>
int32_t ReadRecordRuns(TRecordStream& St, int32_t n, uint32_t header, int32_t recordSize, int32_t runRecords, F&& take)
{
    const int32_t size = 4 + recordSize;
    std::vector<uint8_t> run;
    int32_t done = 0;
    while (done < n) {
        const int32_t want = std::min(n - done, runRecords);
        run.resize(static_cast<size_t>(want) * static_cast<size_t>(size));
        const int32_t got = St.Read(run.data(), static_cast<int32_t>(run.size()));
        int32_t whole = 0;
        for (const uint8_t* at = run.data(); whole < got / size; ++whole, at += size)
            if (Get<uint32_t>(at) != header)
                break;
        take(static_cast<const uint8_t*>(run.data()), whole);
        done += whole;
        const int32_t unread = got - whole * size;
        if (unread > 0 || got < static_cast<int32_t>(run.size())) {
            St.GiveBack(unread);
            break;
        }
    }
    return done;
}

}  // namespace vialtro::record_bytes
