/*
 * Converts text to numbers and takes tokens off the front of strings. The two prefix readers check
 * the syntax themselves and report where it breaks; the TryRead functions reduce that to yes or
 * no, and results are stored only on success. The Next functions shorten the caller's string, so
 * repeated calls walk along a line, while SplitString leaves its input alone.
 */
#include "ui/controls/string_split.h"

#include "core/real_point.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int ReadNumberPrefix(std::string_view text, double& value)
{
    const size_t n = text.size();
    size_t i = 0;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < n && IsDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i]))
            ++i, ++digits;
    }
    // Words such as "nan" and "inf" stop here at position 1, before from_chars, which would accept
    // them.
    if (digits == 0)
        return static_cast<int>(i < n ? i : n) + 1;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponent = 0;
        while (i < n && IsDigit(text[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return static_cast<int>(i < n ? i : n) + 1;
    }
    if (i < n)
        return static_cast<int>(i) + 1;
    // from_chars takes no leading plus. text[0] exists because at least one digit was found.
    const size_t start = text[0] == '+' ? 1 : 0;
    double v = 0;
    const auto r = std::from_chars(text.data() + start, text.data() + n, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large reads as an error like the platform does; too small is 0.
        if (text.find("e-") == std::string_view::npos && text.find("E-") == std::string_view::npos)
            return static_cast<int>(n) + 1;
        v = 0;
    } else if (r.ec != std::errc()) {
        return static_cast<int>(n) + 1;
    }
    if (!std::isfinite(v))
        return static_cast<int>(n) + 1;
    value = v;
    return 0;
}

int ReadIntegerPrefix(std::string_view text, int& value)
{
    const size_t n = text.size();
    size_t i = 0;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t first = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    if (i == first)
        return static_cast<int>(i < n ? i : n) + 1;
    if (i < n)
        return static_cast<int>(i) + 1;
    long long v = 0;
    for (size_t k = first; k < n; ++k) {
        v = v * 10 + (text[k] - '0');
        // Lets 2147483648 through, one more than the largest int, because with a minus it is the
        // valid smallest int. Stopping here also keeps v from overflowing on long input.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return static_cast<int>(k) + 1;
    }
    if (text[0] == '-')
        v = -v;
    // Only an unsigned or plus-signed 2147483648 gets this far; the error is put on its last
    // digit.
    if (v > std::numeric_limits<int>::max())
        return static_cast<int>(n);
    value = static_cast<int>(v);
    return 0;
}

bool TryReadNumber(std::string_view text, double& value) { return ReadNumberPrefix(text, value) == 0; }
bool TryReadInteger(std::string_view text, int& value) { return ReadIntegerPrefix(text, value) == 0; }

bool TryReadTypedNumber(std::string_view text, double& value)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    double v = 0;
    if (!TryReadNumber(text, v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

double NextNumber(std::string& S)
{
    if (S.empty() || S == " ") {
        S.clear();
        return Undefined;
    }
    // The token is a view into S, so it must be read before S is erased below.
    const size_t space = S.find(' ');
    const std::string_view token = std::string_view(S).substr(0, space);
    double value = 0;
    if (!TryReadNumber(token, value)) {
        S.clear();
        return Undefined;
    }
    // Exactly one space goes with the number. After "1  2" yields 1, S is " 2", whose empty first
    // token makes the next call return Undefined.
    S.erase(0, space == std::string::npos ? S.size() : space + 1);
    return value;
}

std::string NextToken(std::string& S, char Separator)
{
    return NextTokenOfAny(S, std::string_view(&Separator, 1));
}

std::string NextTokenOfAny(std::string& S, std::string_view Separators)
{
    const size_t at = S.find_first_of(Separators);
    if (at == std::string::npos) {
        std::string all = std::move(S);
        // A moved-from string has unspecified content, so it is emptied explicitly.
        S.clear();
        return all;
    }
    std::string token = S.substr(0, at);
    S.erase(0, at + 1);
    return token;
}

TStringArray SplitString(std::string_view Separator, std::string_view Text, int MaxParts)
{
    TStringArray parts;
    while (!Text.empty()) {
        // An empty separator would match at 0 and never shorten Text, so it is treated as not
        // found and the text stays whole.
        const size_t at = Separator.empty() ? std::string_view::npos : Text.find(Separator);
        // With MaxParts 2, "a,b,c" split at "," gives "a" and "b,c".
        if (at == std::string_view::npos || (MaxParts > 0 && static_cast<int>(parts.size()) + 1 == MaxParts)) {
            parts.emplace_back(Text);
            break;
        }
        parts.emplace_back(Text.substr(0, at));
        Text.remove_prefix(at + Separator.size());
    }
    return parts;
}

}  // namespace vialtro
