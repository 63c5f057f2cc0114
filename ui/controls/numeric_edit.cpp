/*
 * Turns numbers into edit box text and reads them back, repairing the box as it goes. The two real
 * readers rely on ParseEditNumber, whose 1-based error position tells them which character to
 * delete and where the caret belongs; the two integer readers use ParseEditInt, whose position is
 * 0-based. Corrections are written through SetText, which silences the box's signals, so a reader
 * called from a change handler does not set that handler off again. The readers return false when
 * they had to repair the text.
 */
#include "ui/controls/numeric_edit.h"

#include "core/text_format.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vialtro {

// Looked up on each call that passes negative decimals, so a change takes effect from the next
// number formatted.
int32_t DefaultEditDecimals = 3;

std::string FloatEditText(double Value, int32_t Decimals)
{
    if (Decimals < 0)
        Decimals = DefaultEditDecimals;
    // From 1e12 up the text has at most 12 significant digits and an exponent: 2.5e12 becomes
    // "2.5E+12", which ParseEditNumber reads back.
    char buf[512];
    if (std::isfinite(Value) && std::fabs(Value) >= 1e12)
        std::snprintf(buf, sizeof buf, "%.12G", Value);
    else
        std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(Decimals), Value);
    std::string text(buf);
    // Rounding can leave a minus in front of a zero: -0.0001 with 3 decimals prints as "-0.000".
    DropNegativeZeroSign(text);
    return text;
}

// Scans the syntax by hand first, so that the exact place of an error is known, and converts
// afterwards. Value is written only when 0 is returned.
int32_t ParseEditNumber(const std::string& Text, double& Value)
{
    const size_t n = Text.size();
    size_t i = 0;
    while (i < n && Text[i] == ' ')
        ++i;
    const size_t start = i;
    const auto digit = [&](size_t k) { return k < n && Text[k] >= '0' && Text[k] <= '9'; };
    if (i < n && (Text[i] == '+' || Text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (digit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && Text[i] == '.') {
        ++i;
        while (digit(i)) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point count together, so "5." and ".5" pass while "." and "-"
    // do not. For "-" the result is 2, one past the end; for "-a" it is also 2, the position of
    // the "a".
    if (digits == 0)
        return static_cast<int32_t>(i < n ? i + 1 : n + 1);
    if (i < n && (Text[i] == 'e' || Text[i] == 'E')) {
        ++i;
        if (i < n && (Text[i] == '+' || Text[i] == '-'))
            ++i;
        if (!digit(i))
            return static_cast<int32_t>(i < n ? i + 1 : n + 1);
        while (digit(i))
            ++i;
    }
    if (i < n)
        return static_cast<int32_t>(i + 1);
    std::string number = Text.substr(start);
    // from_chars accepts a leading minus but no plus, so the plus has to go first.
    if (!number.empty() && number[0] == '+')
        number.erase(0, 1);
    double v = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec == std::errc::result_out_of_range)
        v = number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    else if (ec != std::errc())
        return 1;
    Value = v;
    return 0;
}

namespace {

// A negative caret leaves the cursor where setText puts it, at the end of the text.
void SetText(QLineEdit* edit, const std::string& text, int caret)
{
    const QSignalBlocker block(edit);
    edit->setText(QString::fromStdString(text));
    if (caret >= 0)
        edit->setCursorPosition(caret);
}

// The number formed by the characters before the error position.
double LeadingValue(const std::string& text, int32_t error)
{
    // The longest start of those characters that reads ("1e" reads as 1).
    for (size_t k = std::min(text.size(), static_cast<size_t>(std::max(error, 1)) - 1); k > 0; --k) {
        // For "12e" with error 4 the first try is "12e", which fails, and the second is "12",
        // which gives 12.
        double v = 0;
        if (ParseEditNumber(text.substr(0, k), v) == 0)
            return v;
    }
    // No start of the text reads, as with a lone "-".
    return 0;
}

}  // namespace

void EditSetFloat(QLineEdit* Edit, double Value, int32_t Decimals)
{
    SetText(Edit, FloatEditText(Value, Decimals), -1);
}

bool EditGetFloat(QLineEdit* Edit, double& Value, bool AllowNegative, int32_t Decimals)
{
    std::string text = Edit->text().toStdString();
    // Has to come before the parsing, which would take the "I" for a stray character and delete
    // it.
    if (text == "INF") {
        Value = 1e9;
        SetText(Edit, FloatEditText(1e9, Decimals), -1);
        return true;
    }
    if (text.empty()) {
        Value = 0;
        return true;
    }
    // With negatives refused a lone minus is cleared at once; with negatives allowed it falls
    // through to the parser, stays in the box and gives 0 with a false result.
    if (!AllowNegative && text == "-") {
        Value = 0;
        SetText(Edit, "", 0);
        return false;
    }
    double v = 0;
    const int32_t error = ParseEditNumber(text, v);
    if (error == 0) {
        if (AllowNegative || v >= 0) {
            Value = v;
            return true;
        }
        text.erase(0, 1);
        SetText(Edit, text, 1);
        Value = std::fabs(v);
        return false;
    }
    // The offending character goes; the rest is read as far as it reads.
    if (static_cast<size_t>(error) <= text.size()) {
        // A multi-byte character goes whole.
        size_t at = static_cast<size_t>(error) - 1, len = 1;
        // Continuation bytes have the form 10xxxxxx. "Σ" is the two bytes CE A3, so len becomes 2.
        while (at + len < text.size() && (static_cast<unsigned char>(text[at + len]) & 0xC0) == 0x80)
            ++len;
        text.erase(at, len);
    }
    // Everything accepted before the error is ASCII, so the byte offset is also the character
    // position the caret needs. When the text merely stopped too early nothing was erased, and the
    // caret lands at the end.
    SetText(Edit, text, error - 1);
    double corrected = 0;
    const int32_t again = ParseEditNumber(text, corrected);
    // One character is removed per call, so the text may still not read: "1a2b" becomes "12b" in
    // the box, and Value gets 12 from the part before the "b".
    Value = again == 0 ? corrected : LeadingValue(text, again);
    if (!AllowNegative && Value < 0)
        Value = std::fabs(Value);
    return false;
}

bool EditGetFloatInRange(QLineEdit* Edit, double& Value, int32_t Decimals, double Min, double Max)
{
    std::string text = Edit->text().toStdString();
    if (text == "INF") {
        Value = Max;
        SetText(Edit, FloatEditText(Max, Decimals), -1);
        return true;
    }
    if (text.empty()) {
        Value = 0;
        return true;
    }
    double v = 0;
    const int32_t error = ParseEditNumber(text, v);
    // Unlike EditGetFloat this does not read the repaired text again; the caller keeps its old
    // Value until a later call finds a readable box.
    if (error != 0) {
        if (static_cast<size_t>(error) <= text.size()) {
            size_t at = static_cast<size_t>(error) - 1, len = 1;
            while (at + len < text.size() && (static_cast<unsigned char>(text[at + len]) & 0xC0) == 0x80)
                ++len;
            text.erase(at, len);
        }
        SetText(Edit, text, error - 1);
        return false;
    }
    // With Max 100 and 3 decimals, "1000" gives 100 and the box shows "100.000".
    if (v > Max || v < Min) {
        Value = v > Max ? Max : Min;
        SetText(Edit, FloatEditText(Value, Decimals), -1);
        return false;
    }
    Value = v;
    return true;
}

void EditGetText(QLineEdit* Edit, std::string& Text) { Text = Edit->text().toStdString(); }

void EditSetText(QLineEdit* Edit, const std::string& Text) { SetText(Edit, Text, -1); }

namespace {

// The position of the first character of Text that cannot belong to a
// whole number (optional blanks, a sign, digits), npos when it all reads;
// Value then holds the number, clamped to 32 bits.
size_t ParseEditInt(const std::string& Text, int64_t& Value)
{
    size_t i = 0;
    while (i < Text.size() && Text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-'))
        negative = Text[i++] == '-';
    int64_t v = 0;
    for (; i < Text.size(); ++i) {
        if (Text[i] < '0' || Text[i] > '9')
            return i;
        // The cap of 2^40 keeps a long row of digits from overflowing 64 bits, yet lies far beyond
        // the 32-bit limits, so the clamp below still gives the right end of the range.
        v = std::min<int64_t>(v * 10 + (Text[i] - '0'), int64_t(1) << 40);
    }
    Value = std::clamp<int64_t>(negative ? -v : v, INT32_MIN, INT32_MAX);
    return std::string::npos;
}

// Deletes the character (a whole UTF-8 sequence) at byte At.
void EraseCharacter(std::string& Text, size_t At)
{
    size_t len = 1;
    while (At + len < Text.size() && (static_cast<unsigned char>(Text[At + len]) & 0xC0) == 0x80)
        ++len;
    Text.erase(At, len);
}

}  // namespace

void EditSetInt(QLineEdit* Edit, int32_t Value)
{
    SetText(Edit, std::to_string(Value), -1);
}

bool EditGetInt(QLineEdit* Edit, int32_t& Value, bool AllowNegative)
{
    std::string text = Edit->text().toStdString();
    if (text == "INF") {
        Value = INT32_MAX;
        SetText(Edit, std::to_string(Value), -1);
        return true;
    }
    if (text.empty()) {
        Value = 0;
        return true;
    }
    int64_t v = 0;
    const size_t bad = ParseEditInt(text, v);
    // The characters before the bad one are ASCII, so its byte index serves as the caret position.
    if (bad != std::string::npos) {
        EraseCharacter(text, bad);
        SetText(Edit, text, static_cast<int>(bad));
        return false;
    }
    if (!AllowNegative && v < 0) {
        text.erase(text.find('-'), 1);
        SetText(Edit, text, 0);
        // Negating in 64 bits matters for -2147483648: its positive twin does not fit in 32 bits
        // and is cut to 2147483647.
        Value = static_cast<int32_t>(std::min<int64_t>(-v, INT32_MAX));
        return false;
    }
    // A lone sign is the start of a number still being typed: it stays in the box and Value keeps
    // its old content.
    if (text == "-" || text == "+")
        return true;
    Value = static_cast<int32_t>(v);
    return true;
}

bool EditGetIntInRange(QLineEdit* Edit, int32_t& Value, int32_t Min, int32_t Max)
{
    std::string text = Edit->text().toStdString();
    if (text == "INF") {
        Value = Max;
        SetText(Edit, std::to_string(Value), -1);
        return true;
    }
    bool asItStood = true;
    int64_t v = 0;
    // Each pass deletes one character, so the loop ends, and it ends only on a successful parse,
    // which is what sets v. "1a2b" goes through "12b" to "12".
    for (size_t bad; (bad = ParseEditInt(text, v)) != std::string::npos;) {
        EraseCharacter(text, bad);
        SetText(Edit, text, static_cast<int>(bad));
        asItStood = false;
    }
    // An empty box or a lone sign parses as 0 and is clamped like other numbers: with Min 1 an
    // empty box is rewritten as "1".
    const int64_t clamped = std::clamp<int64_t>(v, Min, Max);
    if (clamped != v) {
        SetText(Edit, std::to_string(clamped), -1);
        asItStood = false;
    }
    Value = static_cast<int32_t>(clamped);
    return asItStood;
}

}  // namespace vialtro
