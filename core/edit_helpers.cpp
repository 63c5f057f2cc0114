/*
 * Turns numbers into field text and back. Reals and angles are written through FixedText, which
 * rounds, and then TrimFixedZeros, which shortens. The number readers set their target to 0 before
 * parsing and ignore whether the parse succeeded, so the caller's old value does not survive a
 * field that does not read. Angles change to or from gon only at the field; the caller's variable
 * stays in degrees.
 */
#include "core/edit_helpers.h"

#include "core/shared_tools.h"
#include "core/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {

constexpr int SignificantDigits = 12;

// x rounded to 12 significant digits, then written with that many decimals;
// with an exponent from 1e12 on.
std::string FixedText(double x, int digits)
{
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x > 0 ? "INF" : "-INF";
    char buffer[128];
    if (std::fabs(x) >= 1e12) {
        std::snprintf(buffer, sizeof buffer, "%.*E", SignificantDigits - 1, x);
        // The exponent without leading zeros, as in 1.00000000000E+15.
        std::string text(buffer);
        const size_t e = text.find('E');
        size_t first = e + 2;
        while (first + 1 < text.size() && text[first] == '0')
            text.erase(first, 1);
        return text;
    }
    // Twelve significant digits first, then the decimals asked for.
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, SignificantDigits - 1).ptr;
    double rounded = x;
    // Reading the 12-digit text back gives the number that is then written: 123456789.98765
    // becomes 123456789.988, so four decimals show 123456789.9880.
    std::from_chars(buffer, end, rounded);
    // At least one decimal keeps a point in the text, which TrimFixedZeros needs before it removes
    // zeros. Adding 0.0 turns -0.0 into 0.0, but -0.0004 with 3 decimals still prints as -0.000
    // here.
    end = std::to_chars(buffer, buffer + sizeof buffer, rounded + 0.0, std::chars_format::fixed, std::max(digits, 1))
              .ptr;
    std::string text(static_cast<const char*>(buffer), end);
    DropNegativeZeroSign(text);
    return text;
}

std::string WithoutSuffixes(std::string text)
{
    static constexpr std::string_view Suffixes[] = {" (°)", " (gon)"};
    for (const std::string_view suffix : Suffixes) {
        for (size_t at = 0; at + suffix.size() <= text.size();) {
            bool same = true;
            for (size_t i = 0; i < suffix.size() && same; ++i) {
                char a = text[at + i];
                // Only ASCII letters are folded; the bytes of the degree sign are compared as they
                // are.
                if (a >= 'A' && a <= 'Z')
                    a = static_cast<char>(a - 'A' + 'a');
                same = a == suffix[i];
            }
            if (same)
                text.erase(at, suffix.size());
            else
                ++at;
        }
    }
    return text;
}

}  // namespace

std::string TrimFixedZeros(std::string_view s)
{
    std::string text(s);
    // Zeros at the end of an exponent are not decimals: 1.5E+20 would turn into 1.5E+2. NAN and
    // INF have no point and also pass unchanged.
    if (text.find('.') == std::string::npos || text.find_first_of("eE") != std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

void FloatToEdit(TTextControl& edit, double x)
{
    FloatToEditDigits(edit, x, 3);
}

void FloatToEditDigits(TTextControl& edit, double x, int digits)
{
    edit.SetText(TrimFixedZeros(FixedText(x, digits)));
}

void TextToEdit(TTextControl& edit, const std::string& text)
{
    edit.SetText(text);
}

void IntToEdit(TTextControl& edit, int i)
{
    edit.SetText(std::to_string(i));
}

void AngleToEdit(TTextControl& edit, double degrees, bool gon, TTextControl* label)
{
    // The field keeps four decimals only: 45.5 degrees shows as 50.5556 gon, which EditToAngle
    // reads back as 45.50004.
    edit.SetText(TrimFixedZeros(FixedText(gon ? degrees * DegreesToGon : degrees, 4)));
    // Old unit suffixes are removed first, so repeated calls do not pile them up.
    if (label)
        label->SetText(WithoutSuffixes(label->Text()) + (gon ? " (gon)" : " (°)"));
}

void EditToFloat(const TTextControl& edit, double& x)
{
    x = 0;
    TryTextToReal(edit.Text(), x);
}

void EditToAngle(const TTextControl& edit, double& degrees, bool gon)
{
    EditToFloat(edit, degrees);
    if (gon)
        degrees *= GonToDegrees;
}

std::string EditToText(const TTextControl& edit)
{
    return edit.Text();
}

void EditToInt(const TTextControl& edit, int& i)
{
    i = 0;
    TryTextToInt(edit.Text(), i);
}

}  // namespace vialtro
