/*
 * Formats numbers with std::to_chars, which ignores the locale, in a stack buffer and appends the
 * text to the caller's line.
 */
#include "view3d/export/export_numbers.h"

#include <charconv>
#include <cmath>

namespace vialtro {

char* FormatFixed(char* p, char* end, double Value, int Decimals)
{
    if (std::isfinite(Value))
        return std::to_chars(p, end, Value, std::chars_format::fixed, Decimals).ptr;
    // A NaN compares false with everything, so its sign is read from the sign bit.
    const char* s = std::isnan(Value) ? (std::signbit(Value) ? "-nan" : "nan") : (Value < 0 ? "-inf" : "inf");
    while (*s && p < end)
        *p++ = *s++;
    return p;
}

void AppendFixed(std::string& Line, double Value, int Decimals, int Width)
{
    char buf[400];
    char* const end = FormatFixed(buf, buf + sizeof buf, Value, Decimals);
    const int n = int(end - buf);
    // 3.14159 with 2 decimals and Width 8 gets four spaces before "3.14"; a longer text is never
    // cut.
    if (n < Width)
        Line.append(size_t(Width - n), ' ');
    Line.append(buf, end);
}

void AppendInteger(std::string& Line, long long Value)
{
    char buf[24];
    Line.append(buf, std::to_chars(buf, buf + sizeof buf, Value).ptr);
}

}  // namespace vialtro
