#include "ui/controls/numeric_edit.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vialtro {

int32_t DefaultEditDecimals = 3;

std::string FloatEditText(double Value, int32_t Decimals)
{
    if (Decimals < 0)
        Decimals = DefaultEditDecimals;
    char buf[512];
    if (std::isfinite(Value) && std::fabs(Value) >= 1e12)
        std::snprintf(buf, sizeof buf, "%.12G", Value);
    else
        std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(Decimals), Value);
    return buf;
}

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
        double v = 0;
        if (ParseEditNumber(text.substr(0, k), v) == 0)
            return v;
    }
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
    if (text == "INF") {
        Value = 1e9;
        SetText(Edit, FloatEditText(1e9, Decimals), -1);
        return true;
    }
    if (text.empty()) {
        Value = 0;
        return true;
    }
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
        while (at + len < text.size() && (static_cast<unsigned char>(text[at + len]) & 0xC0) == 0x80)
            ++len;
        text.erase(at, len);
    }
    SetText(Edit, text, error - 1);
    double corrected = 0;
    const int32_t again = ParseEditNumber(text, corrected);
    Value = again == 0 ? corrected : LeadingValue(text, again);
    if (!AllowNegative && Value < 0)
        Value = std::fabs(Value);
    return false;
}

}  // namespace vialtro
