/*
 * Implements the text functions of a script module: conversions between text and values, a
 * printf-like formatter, splitting, and searching and cutting of strings. BindVariable looks up a
 * declared name in a table and puts the matching lambda on the variable's function type; at call
 * time the lambda reads its arguments from the link and returns a newly created value. The parsers
 * report failure by returning false and their callers turn that into a script error, while the
 * formatter raises its own. FormatScriptText and SplitDelimitedText have external linkage, so
 * other C++ code can call them without a link. Script positions count from zero, in chars of the
 * std::string.
 */
#include "script/interpreter/module_strings.h"

#include "script/interpreter/compound_values.h"
#include "script/interpreter/heap.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/value.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace vialtro {

namespace {

std::string StringArg(TLink& link, int index) { return link.GetArgument(index)->Value->ToStringEx(); }
int32_t IntegerArg(TLink& link, int index) { return link.GetArgument(index)->Value->ToIntegerEx(); }

// NUL is left out on purpose: SplitDelimitedText reads 0 past its end, and its blank-skipping
// loops stop there.
bool IsBlank(unsigned char c) { return c >= 1 && c <= 32; }

// Converts booleans, integers and reals only; other tags raise error 14 with the type's name. A
// value without a Form is treated as a variant and is reported as "Variant".
std::string ToText(TValue* value)
{
    value = value->Read();
    const TTypeTag tag = value->Form != nullptr ? value->Form->Tag : tgVariant;
    switch (tag) {
    case tgBoolean: return value->ToBoolean() ? "true" : "false";
    case tgInteger: return std::to_string(value->ToInteger());
    case tgReal: {
        // Whole reals lose their ".0", so a text of "2.0" becomes "2" while "2.5" stays as it is.
        std::string text = RealToText(value->ToReal());
        if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
            text.erase(text.size() - 2);
        return text;
    }
    default:
        RaiseLangRuntimeErrorFmt(14, {value->Form != nullptr ? value->Form->Name : std::string("Variant")});
    }
}

// Accepts leading spaces, one sign, and then decimal digits or hexadecimal ones after "$", "0x" or
// "x". Trailing spaces or other characters make it fail, and result is written only on success.
bool ParseInteger(const std::string& text, int32_t& result)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    }
    // Rejects an empty text as well as a sign or prefix with no digits behind it, such as "-" or
    // "0x".
    if (i >= text.size())
        return false;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= base)
            return false;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Checking after each digit keeps value within 32 bits, so the next multiplication cannot
        // overflow the 64-bit accumulator however long the text is.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    if (base == 10) {
        // The negative range reaches one further: "-2147483648" is accepted and "2147483648" is
        // not.
        if (value > (negative ? 2147483648ull : 2147483647ull))
            return false;
        result = static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
        return true;
    }
    // A hexadecimal text gives the 32-bit pattern.
    const auto bits = static_cast<uint32_t>(value);
    // The minus is applied to the unsigned pattern, where it wraps by definition. "$FFFFFFFF"
    // gives -1, and so does "-$1".
    result = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
}

// Checks the whole text against a grammar of its own first and only then converts it. This keeps
// out forms such as "inf" and "nan", which from_chars would accept.
bool ParseReal(const std::string& text, double& result)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++digits;
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass while "." fails.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponent = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    if (i != text.size())
        return false;
    const std::string number = text.substr(start);
    const char* begin = number.c_str();
    const char* end = begin + number.size();
    // from_chars does not accept a leading plus, although the grammar above does.
    if (*begin == '+')
        ++begin;
    const auto parsed = std::from_chars(begin, end, result);
    // from_chars leaves result untouched when the number is out of range. strtod supplies a value
    // instead, an infinity for "1e999", and the text still counts as valid.
    if (parsed.ec == std::errc::result_out_of_range) {
        result = std::strtod(number.c_str(), nullptr);
        return true;
    }
    return parsed.ec == std::errc() && parsed.ptr == end;
}

// ---- the formatter ----

[[noreturn]] void FormatError(const std::string& format)
{
    // The message shows the whole format text, not the specifier that failed. Since this never
    // returns, callers can go on as if their check had passed.
    RaiseLangRuntimeErrorTextFmt("Format '%s' invalid or incompatible with argument", {format});
}

std::string Grouped(const std::string& digits)
{
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // Puts a comma wherever a multiple of three digits is left. For "1234567" that is before
        // indexes 1 and 4, giving "1,234,567". The input must be bare digits without sign or
        // point.
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string FixedText(double value, int precision, bool grouped)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // The largest double has 309 digits before the point; with a sign, the point and the 18
    // decimals that FormatScriptText allows at most, the text fits.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    std::string text = buffer;
    if (!grouped)
        return text;
    // The sign and the fraction are taken off so that only whole digits are counted for grouping:
    // -1234.5 with two decimals becomes "-1,234.50".
    const bool negative = !text.empty() && text[0] == '-';
    std::string body = negative ? text.substr(1) : text;
    const size_t dot = body.find('.');
    const std::string whole = dot == std::string::npos ? body : body.substr(0, dot);
    const std::string rest = dot == std::string::npos ? std::string() : body.substr(dot);
    return (negative ? "-" : "") + Grouped(whole) + rest;
}

std::string ScientificText(double value, int precision)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Digits in all, the exponent with a sign and at least three digits.
    const int digits = std::clamp(precision, 1, 18);
    char buffer[64];
    // One digit stands before the point, so a precision of 3 asks printf for 2 decimals. 1234.5
    // then gives "1.23E+03", and the exponent is filled up to "1.23E+003".
    std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, value);
    std::string text = buffer;
    const size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    const char sign = exponent[0];
    exponent.erase(0, 1);
    while (exponent.size() < 3)
        exponent.insert(0, "0");
    return mantissa + "E" + sign + exponent;
}

// Uses the shorter of fixed and scientific notation as %G picks it, with precision as the number
// of significant digits.
std::string GeneralText(double value, int precision)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const int digits = std::clamp(precision, 1, 18);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    std::string text = buffer;
    const size_t e = text.find('E');
    if (e == std::string::npos)
        return text;
    // An exponent without leading zeros, with its sign only when negative.
    std::string mantissa = text.substr(0, e);
    // atoi reads the sign and drops leading zeros, so "1E+20" becomes "1E20" and "1E-05" becomes
    // "1E-5".
    const int exponent = std::atoi(text.c_str() + e + 1);
    return mantissa + "E" + std::to_string(exponent);
}

// The flag left puts the text at the left with the blanks behind it. Text already as wide as width
// is returned whole, never cut.
std::string Padded(std::string text, int width, bool left)
{
    if (width > 0 && static_cast<int>(text.size()) < width) {
        const std::string fill(static_cast<size_t>(width) - text.size(), ' ');
        text = left ? text + fill : fill + text;
    }
    return text;
}

}  // namespace

// Expands each specifier of the form %[index:][-][width][.precision]type, where "%%" stands for a
// percent sign. The variable next is the argument to use and moves on with each use, and i is the
// read position shared with the number lambda. A malformed specifier, a missing argument or one of
// the wrong type raises a script error, so no partial text is returned.
std::string FormatScriptText(const std::string& format, const std::vector<TValue*>& arguments)
{
    std::string out;
    size_t next = 0;
    size_t i = 0;
    auto number = [&](int& value) {
        // Digits, or "*" for a value taken from the arguments.
        if (i < format.size() && format[i] == '*') {
            ++i;
            if (next >= arguments.size())
                FormatError(format);
            TValue* v = arguments[next++]->Read();
            if (v->Form == nullptr || v->Form->Tag != tgInteger)
                FormatError(format);
            value = v->ToInteger();
            return true;
        }
        bool any = false;
        value = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            // The cap keeps a long run of digits from overflowing int; the digits past it are
            // still consumed. The return value tells an explicit 0 from no number at all.
            value = std::min(value * 10 + (format[i] - '0'), 100000);
            ++i;
            any = true;
        }
        return any;
    };
    while (i < format.size()) {
        const char c = format[i++];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i < format.size() && format[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        int value = 0;
        // An index: digits followed by ":".
        const size_t mark = i;
        if (number(value) && i < format.size() && format[i] == ':') {
            // Indexes count from zero, and later specifiers carry on from here: after "%1:d" the
            // next plain specifier uses argument 2.
            next = static_cast<size_t>(value);
            ++i;
        } else {
            i = mark;
        }
        bool left = false;
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        int width = 0;
        number(width);
        // -1 means that no precision was given, which the cases below replace with their own
        // default; a "." with no number behind it means 0.
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (!number(precision))
                precision = 0;
        }
        if (i >= format.size())
            FormatError(format);
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i++])));
        if (next >= arguments.size())
            FormatError(format);
        TValue* argument = arguments[next++]->Read();
        const TTypeTag tag = argument->Form != nullptr ? argument->Form->Tag : tgVariant;
        // Anything but a boolean, real or string passes as an integer, and if its tag is not
        // tgInteger it counts as 0. A variant without a Form therefore prints "0" with %d.
        const bool isInteger = tag != tgBoolean && tag != tgReal && tag != tgString;
        const int32_t integer = tag == tgInteger ? argument->ToInteger() : 0;
        std::string text;
        switch (type) {
        case 'd':
        case 'u': {
            if (!isInteger)
                FormatError(format);
            // The 64-bit type lets -v work for the lowest 32-bit integer. With "u" the same bits
            // are read as unsigned, so -1 prints as 4294967295.
            const int64_t v = type == 'u' ? static_cast<int64_t>(static_cast<uint32_t>(integer)) : integer;
            std::string digits = std::to_string(v < 0 ? -v : v);
            // Precision is a minimum number of digits, and the sign is added afterwards: -42 with
            // "%.5d" gives "-00042".
            if (precision > 0 && static_cast<int>(digits.size()) < precision)
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            text = (v < 0 ? "-" : "") + digits;
            break;
        }
        case 'x': {
            if (!isInteger)
                FormatError(format);
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%X", static_cast<uint32_t>(integer));
            text = buffer;
            if (precision > 0 && static_cast<int>(text.size()) < precision)
                text.insert(0, static_cast<size_t>(precision) - text.size(), '0');
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            // Integers are not converted, so "%f" with an integer argument is an error.
            if (tag != tgReal)
                FormatError(format);
            const double v = argument->ToReal();
            // Precision means significant digits for "e" and "g", with 15 as the default, and
            // decimals for the others, with 2 as the default. Both "n" and "m" group thousands,
            // and "m" adds no currency sign.
            if (type == 'e')
                text = ScientificText(v, precision < 0 ? 15 : precision);
            else if (type == 'g')
                text = GeneralText(v, precision < 0 ? 15 : precision);
            else
                text = FixedText(v, precision < 0 ? 2 : std::min(precision, 18), type != 'f');
            break;
        }
        case 's': {
            if (tag != tgString)
                FormatError(format);
            text = argument->ToString();
            // Here precision is a maximum length, so "%.3s" of "abcdef" gives "abc".
            if (precision >= 0 && static_cast<int>(text.size()) > precision)
                text.resize(static_cast<size_t>(precision));
            break;
        }
        default:
            // "p" asks for an address, which no script value is.
            FormatError(format);
        }
        out += Padded(std::move(text), width, left);
    }
    return out;
}

// Splits at blanks as well as at the delimiter, of which only the first character counts: "a b,c"
// with "," gives a, b and c. Items in double quotes may contain both.
std::vector<std::string> SplitDelimitedText(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> items;
    const bool hasDelimiter = !delimiter.empty();
    const char separator = hasDelimiter ? delimiter[0] : '\0';
    // A NUL character ends the text.
    const size_t n = std::min(text.size(), text.find('\0'));
    // Reading past the end yields 0, so the look-ahead for a doubled quote and the blank-skipping
    // loops need no bounds checks of their own.
    auto at = [&](size_t i) { return i < n ? static_cast<unsigned char>(text[i]) : 0u; };
    size_t p = 0;
    while (IsBlank(static_cast<unsigned char>(at(p))))
        ++p;
    while (p < n) {
        std::string item;
        if (at(p) == '"') {
            ++p;
            while (p < n) {
                if (at(p) == '"') {
                    // Two quotes in a row inside a quoted item stand for one. A quote that is
                    // never closed takes in the rest of the text.
                    if (at(p + 1) == '"') {
                        item.push_back('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item.push_back(text[p++]);
            }
        } else {
            const size_t start = p;
            // Stops at control characters and spaces too. Directly at a delimiter the item is
            // empty, which is how "a,,b" yields an empty middle item.
            while (p < n && at(p) > ' ' && !(hasDelimiter && text[p] == separator))
                ++p;
            item = text.substr(start, p - start);
        }
        items.push_back(std::move(item));
        while (IsBlank(static_cast<unsigned char>(at(p))))
            ++p;
        if (hasDelimiter && p < n && text[p] == separator) {
            // A delimiter as the last character is followed by one more, empty item: "a," gives
            // "a" and "".
            if (p + 1 >= n)
                items.emplace_back();
            do {
                ++p;
            } while (IsBlank(static_cast<unsigned char>(at(p))));
        }
    }
    return items;
}

namespace {

std::string Middle(const std::string& text, int32_t index, int32_t count)
{
    // A negative start moves to 0 without shortening count, so index -2 with count 3 returns the
    // first three characters. substr cuts a count that runs past the end.
    if (index < 0)
        index = 0;
    if (count <= 0 || index >= static_cast<int32_t>(text.size()))
        return {};
    return text.substr(static_cast<size_t>(index), static_cast<size_t>(count));
}

const std::map<std::string, TExecuteProc>& Functions()
{
    // Created on the first call and kept for the life of the program. The keys are the names that
    // declarations must use exactly, since the lookup is case-sensitive.
    static const std::map<std::string, TExecuteProc> functions = {
        {"toString", [](TLink& link) -> TValue* { return link.CreateString(ToText(link.GetArgument(0)->Value)); }},
        {"toBoolean",
         [](TLink& link) -> TValue* {
             const std::string text = StringArg(link, 0);
             // Only these two lower-case spellings are accepted; "True" or " true" raises the
             // error below.
             if (text == "true")
                 return link.CreateBoolean(true);
             if (text == "false")
                 return link.CreateBoolean(false);
             RaiseLangRuntimeErrorTextFmt("%s is not a valid boolean literal", {text});
         }},
        {"toInteger",
         [](TLink& link) -> TValue* {
             const std::string text = StringArg(link, 0);
             int32_t value = 0;
             if (!ParseInteger(text, value))
                 RaiseLangRuntimeErrorTextFmt("%s is not a valid integer", {text});
             return link.CreateInteger(value);
         }},
        {"toReal",
         [](TLink& link) -> TValue* {
             const std::string text = StringArg(link, 0);
             double value = 0;
             if (!ParseReal(text, value))
                 RaiseLangRuntimeErrorTextFmt("%s is not a valid real literal", {text});
             return link.CreateReal(value);
         }},
        {"format",
         [](TLink& link) -> TValue* {
             const std::string format = StringArg(link, 0);
             TAsList* list = link.GetArgument(1)->Value->Read()->AsListEx();
             std::vector<TValue*> values;
             const int32_t count = list->GetCount();
             for (int32_t i = 0; i < count; ++i)
                 values.push_back(list->GetItem(i));
             return link.CreateString(FormatScriptText(format, values));
         }},
        {"pos",
         [](TLink& link) -> TValue* {
             const std::string sub = StringArg(link, 0);
             const std::string text = StringArg(link, 1);
             const int32_t index = IntegerArg(link, 2);
             // An empty search text is reported as not found here, whereas std::string::find would
             // match it at the start index.
             if (sub.empty() || text.empty() || index < 0 || static_cast<size_t>(index) >= text.size())
                 return link.CreateInteger(-1);
             const size_t found = text.find(sub, static_cast<size_t>(index));
             return link.CreateInteger(found == std::string::npos ? -1 : static_cast<int32_t>(found));
         }},
        {"insertString",
         [](TLink& link) -> TValue* {
             const std::string sub = StringArg(link, 0);
             std::string text = StringArg(link, 1);
             const int32_t index = IntegerArg(link, 2);
             // The position is clamped to the text, so a negative index inserts at the front and
             // one past the end appends.
             const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), text.size());
             text.insert(at, sub);
             return link.CreateString(std::move(text));
         }},
        {"deleteString",
         [](TLink& link) -> TValue* {
             std::string text = StringArg(link, 0);
             const int32_t index = IntegerArg(link, 1);
             const int32_t count = IntegerArg(link, 2);
             // A start outside the text or a count below 1 leaves the text unchanged, while a
             // count running past the end is cut by erase.
             if (index >= 0 && static_cast<size_t>(index) < text.size() && count > 0)
                 text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
             return link.CreateString(std::move(text));
         }},
        {"toUpper",
         [](TLink& link) -> TValue* {
             std::string text = StringArg(link, 0);
             // Changes ASCII letters only and independently of the locale, so the bytes of
             // multi-byte characters are left alone.
             for (char& c : text)
                 if (c >= 'a' && c <= 'z')
                     c = static_cast<char>(c - 'a' + 'A');
             return link.CreateString(std::move(text));
         }},
        {"toLower",
         [](TLink& link) -> TValue* {
             std::string text = StringArg(link, 0);
             for (char& c : text)
                 if (c >= 'A' && c <= 'Z')
                     c = static_cast<char>(c - 'A' + 'a');
             return link.CreateString(std::move(text));
         }},
        {"split",
         [](TLink& link) -> TValue* {
             const std::vector<std::string> items = SplitDelimitedText(StringArg(link, 0), StringArg(link, 1));
             TAsList* list = link.CreateList(link.Heap->CListOfVariant);
             // Holds a count on the list while the item strings are created and added, and gives
             // it back before returning. The two calls must stay paired, so an early return
             // between them would leave the count raised.
             list->IncRefCount();
             for (const std::string& item : items)
                 list->Add(link.CreateString(item));
             list->DecRefCount();
             return list;
         }},
        {"leftString",
         [](TLink& link) -> TValue* {
             const std::string text = StringArg(link, 0);
             const int32_t count = IntegerArg(link, 1);
             return link.CreateString(count <= 0 ? std::string() : text.substr(0, static_cast<size_t>(count)));
         }},
        {"rightString",
         [](TLink& link) -> TValue* {
             const std::string text = StringArg(link, 0);
             const int32_t count = IntegerArg(link, 1);
             if (count <= 0)
                 return link.CreateString({});
             // The minimum keeps the subtraction below from wrapping around when count exceeds the
             // length; the whole text is returned then.
             const size_t n = std::min(static_cast<size_t>(count), text.size());
             return link.CreateString(text.substr(text.size() - n));
         }},
        {"middleString",
         [](TLink& link) -> TValue* {
             return link.CreateString(Middle(StringArg(link, 0), IntegerArg(link, 1), IntegerArg(link, 2)));
         }},
    };
    return functions;
}

}  // namespace

// Raises error 43 with the name when the table has no such function or the variable is not
// declared as one, so a mismatched declaration fails at binding and not at the first call.
void TModuleStrings::BindVariable(TRunTimeServices&, TVariable& variable)
{
    const auto found = Functions().find(variable.Name);
    if (found == Functions().end() || variable.Value == nullptr || variable.Value->Form == nullptr ||
        variable.Value->Form->Tag != tgFunction)
        RaiseLangRuntimeErrorFmt(43, {variable.Name});
    variable.Value->Form->ExecuteProc = found->second;
}

}  // namespace vialtro
