#pragma once
// The small pieces the parcel records are written and read with: a Boolean
// as one byte, and a name part read as a whole decimal integer.
#include "core/stream.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace vialtro::parcels {

inline void WriteBool(TStream& St, bool v)
{
    const uint8_t b = v ? 1 : 0;
    St.Write(&b, 1);
}

// False when the byte is not there.
inline bool ReadBool(TStream& St, bool& v)
{
    uint8_t b = 0;
    if (St.Read(&b, 1) != 1)
        return false;
    v = b != 0;
    return true;
}

// A whole decimal integer (an optional '+'), nothing else.
inline std::optional<int32_t> AsInteger(const std::string& s)
{
    int32_t v = 0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (b != e && *b == '+')
        ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || b == e)
        return std::nullopt;
    return v;
}

}  // namespace vialtro::parcels
