#include "core/text_format.h"

#include "core/codepage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vialtro {

void DropNegativeZeroSign(std::string& text)
{
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
}

namespace {

std::string RealText(double v, std::chars_format fmt, int precision)
{
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
    if (r.ec != std::errc())
        return "0";
    std::string text(buf, r.ptr);
    DropNegativeZeroSign(text);
    return text;
}

// "-1.5E+003": a mantissa of precision significant digits and an exponent of
// at least three digits.
std::string ScientificText(double v, int precision)
{
    if (!std::isfinite(v))
        return RealText(v, std::chars_format::general, 0);
    std::string s = RealText(v, std::chars_format::scientific, std::max(precision - 1, 0));
    size_t e = s.find('e');
    if (e == std::string::npos)
        return s;
    std::string mantissa = s.substr(0, e);
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits = std::to_string(std::abs(exponent));
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    return mantissa + "E" + (exponent < 0 ? "-" : "+") + digits;
}

// Fixed form with "," between groups of three digits of the whole part.
std::string GroupedText(double v, int precision)
{
    std::string s = RealText(v, std::chars_format::fixed, precision);
    if (!std::isfinite(v))
        return s;
    size_t start = (s[0] == '-') ? 1 : 0;
    size_t point = s.find('.');
    size_t end = point == std::string::npos ? s.size() : point;
    for (size_t i = end; i > start + 3; i -= 3)
        s.insert(i - 3, 1, ',');
    return s;
}

std::string IntegerText(long long v, int precision, bool hex, bool asUnsigned)
{
    unsigned long long magnitude;
    bool negative = false;
    if (hex || asUnsigned) {
        magnitude = static_cast<unsigned long long>(v);
    } else {
        negative = v < 0;
        magnitude = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, hex ? 16 : 10);
    std::string digits(buf, r.ptr);
    if (hex)
        for (char& c : digits)
            if (c >= 'a' && c <= 'f')
                c = static_cast<char>(c - 'a' + 'A');
    while (precision > 0 && digits.size() < static_cast<size_t>(precision))
        digits.insert(digits.begin(), '0');
    return negative ? "-" + digits : digits;
}

}  // namespace

std::optional<std::string> FormatText(std::string_view format, std::span<const TFormatArg> args, uint64_t* used)
{
    uint64_t taken = 0;
    auto take = [&](size_t index) {
        if (index < 64)
            taken |= uint64_t{1} << index;
    };
    std::string out;
    out.reserve(format.size() + 16);
    size_t next = 0;  // the argument a placeholder without an index takes
    size_t i = 0;
    const size_t n = format.size();

    auto readNumber = [&](int& value) -> bool {
        // A count or "*"; false when the "*" has no integer argument.
        if (i < n && format[i] == '*') {
            ++i;
            if (next >= args.size() || args[next].Kind() != TFormatArg::TKind::Integer)
                return false;
            take(next);
            long long v = args[next++].Integer();
            value = static_cast<int>(std::clamp<long long>(v, 0, 1000));
            return true;
        }
        long long v = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            v = v * 10 + (format[i] - '0');
            if (v > 1000)
                return false;  // no user text needs such a width
            ++i;
        }
        value = static_cast<int>(v);
        return true;
    };

    while (i < n) {
        char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= n)
            return std::nullopt;
        if (format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // An index is digits followed by ":"; otherwise the digits are a width.
        size_t digitsEnd = i;
        while (digitsEnd < n && format[digitsEnd] >= '0' && format[digitsEnd] <= '9')
            ++digitsEnd;
        if (digitsEnd < n && format[digitsEnd] == ':') {
            if (digitsEnd == i)
                return std::nullopt;
            int index = 0;
            if (!readNumber(index))
                return std::nullopt;
            ++i;  // the ":"
            next = static_cast<size_t>(index);
        }
        bool left = false;
        if (i < n && format[i] == '-') {
            left = true;
            ++i;
        }
        int width = 0;
        if (!readNumber(width))
            return std::nullopt;
        int precision = -1;
        if (i < n && format[i] == '.') {
            ++i;
            if (!readNumber(precision))
                return std::nullopt;
        }
        if (i >= n)
            return std::nullopt;
        char type = static_cast<char>(format[i] | 0x20);  // letters of either case
        ++i;
        if (next >= args.size())
            return std::nullopt;
        take(next);
        const TFormatArg& arg = args[next++];

        std::string text;
        switch (type) {
        case 'd':
        case 'u':
        case 'x':
            if (arg.Kind() != TFormatArg::TKind::Integer)
                return std::nullopt;
            text = IntegerText(arg.Integer(), precision, type == 'x', type == 'u');
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm':
            if (arg.Kind() != TFormatArg::TKind::Real)
                return std::nullopt;
            if (type == 'e')
                text = ScientificText(arg.Real(), precision < 0 ? 15 : std::max(precision, 1));
            else if (type == 'f')
                text = RealText(arg.Real(), std::chars_format::fixed, precision < 0 ? 2 : std::min(precision, 18));
            else if (type == 'g')
                text = RealText(arg.Real(), std::chars_format::general,
                                precision <= 0 ? 15 : std::min(precision, 17));
            else
                text = GroupedText(arg.Real(), precision < 0 ? 2 : std::min(precision, 18));
            break;
        case 's':
            if (arg.Kind() != TFormatArg::TKind::Text)
                return std::nullopt;
            text = precision >= 0 ? std::string(Utf8Prefix(arg.Text(), static_cast<size_t>(precision)))
                                  : std::string(arg.Text());
            break;
        default:
            return std::nullopt;
        }
        size_t chars = Utf8Length(text);
        if (chars < static_cast<size_t>(width)) {
            std::string pad(static_cast<size_t>(width) - chars, ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    if (used)
        *used = taken;
    return out;
}

std::string FixedDecimalsText(double v, int decimals)
{
    return RealText(v, std::chars_format::fixed, std::clamp(decimals, 0, 18));
}

}  // namespace vialtro
