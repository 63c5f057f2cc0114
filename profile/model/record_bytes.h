#pragma once
// The little-endian fields of the stations' and ground points' records,
// put into and taken from a run of record bytes directly. The fields are
// copied as they lie in memory, one move each: a profile's runs hold
// hundreds of thousands of records.
#include "core/real_point.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstring>

namespace vialtro::record_bytes {

static_assert(std::endian::native == std::endian::little, "the fields are copied as they lie in memory");

// The buffer of a load's record runs: small enough to come from the heap
// that a load before freed, where a larger one would be fresh pages from
// the system each time, whose faults cost more than the copy through the
// container's file cache that a larger read would spare.
inline constexpr size_t LoadRunBytes = size_t{64} << 10;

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

}  // namespace vialtro::record_bytes
