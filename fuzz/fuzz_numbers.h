#pragma once
// The numbers of a fuzz input read as text: separated by blanks, commas or
// line ends, anything else skipped, a number out of range taken as 0.
#include <charconv>
#include <cstddef>
#include <vector>

namespace vialtro::fuzz {

inline std::vector<double> Numbers(const char* p, const char* end, size_t limit)
{
    std::vector<double> v;
    while (p < end && v.size() < limit) {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ','))
            ++p;
        double d = 0;
        const auto r = std::from_chars(p, end, d);
        if (r.ec == std::errc::invalid_argument) {
            ++p;
            continue;
        }
        v.push_back(r.ec == std::errc() ? d : 0.0);
        p = r.ptr;
    }
    return v;
}

}  // namespace vialtro::fuzz
