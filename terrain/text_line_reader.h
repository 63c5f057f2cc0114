#pragma once
// The lines of a text stream read a block at a time, for the readers of the
// terrain tools' text files: LF ends a line, a CR before it is dropped (CR
// LF files), and a line longer than MaxLineLength stops the reading with
// ETerrainAsciiFileError naming the file and the line. Fields are trimmed
// of blanks and control characters; numbers are an optional sign, digits
// with an optional '.' fraction and an optional exponent, finite and within
// the project's range.
#include "terrain/terrain_ascii_files.h"

#include "core/real_point.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <istream>
#include <string>
#include <string_view>

namespace vialtro {

// The lines of a stream read a block at a time: LF ends a line, a CR before
// it is dropped (CR LF files), and a line may not be longer than
// MaxLineLength.
class TTextLineReader {
public:
    static constexpr size_t MaxLineLength = MaxGroundAsciiLineLength;
    TTextLineReader(std::istream& In, const std::string& Name) : FIn(In), FName(Name) {}
    TTextLineReader(const TTextLineReader&) = delete;
    TTextLineReader& operator=(const TTextLineReader&) = delete;

    // The next line; false at the end of the stream.
    bool Next(std::string_view& Line)
    {
        if (FDone)
            return false;
        FLine.clear();
        for (;;) {
            if (FPos == FEnd && !Fill()) {
                FDone = true;
                if (FLine.empty() && !FPartial)
                    return false;
                break;
            }
            const char* start = FBuffer.data() + FPos;
            const char* end = FBuffer.data() + FEnd;
            const char* nl = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
            const char* stop = nl ? nl : end;
            FLine.append(start, static_cast<size_t>(stop - start));
            FPartial = true;
            if (FLine.size() > MaxLineLength)
                throw ETerrainAsciiFileError(FName, FNumber + 1);
            FPos = static_cast<size_t>(stop - FBuffer.data());
            if (nl) {
                ++FPos;
                break;
            }
        }
        FPartial = false;
        if (!FLine.empty() && FLine.back() == '\r')
            FLine.pop_back();
        ++FNumber;
        Line = FLine;
        return true;
    }
    int64_t Number() const { return FNumber; }
    const std::string& Name() const { return FName; }

private:
    bool Fill()
    {
        if (!FIn)
            return false;
        FIn.read(FBuffer.data(), static_cast<std::streamsize>(FBuffer.size()));
        FPos = 0;
        FEnd = static_cast<size_t>(FIn.gcount());
        return FEnd > 0;
    }

    std::istream& FIn;
    const std::string& FName;
    std::string FBuffer = std::string(1 << 16, '\0');
    size_t FPos = 0, FEnd = 0;
    std::string FLine;
    bool FDone = false, FPartial = false;
    int64_t FNumber = 0;
};

// Whether a byte is a blank or a control character.
inline bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7F'; }

inline std::string_view TrimText(std::string_view s)
{
    while (!s.empty() && IsBlankOrControl(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlankOrControl(s.back()))
        s.remove_suffix(1);
    return s;
}


// An optional sign, digits with an optional '.' fraction and an optional
// exponent; nothing else, and a finite value within the project's range.
inline std::optional<double> ReadTextNumber(std::string_view s)
{
    if (s.empty())
        return std::nullopt;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t exponent = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++exponent;
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    double v = 0;
    const auto res = std::from_chars(first, s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !IsProjectCoordinate(v))
        return std::nullopt;
    return v;
}

}  // namespace vialtro
