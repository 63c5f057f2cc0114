/*
 * Treats percentage cells as text and reads them as numbers only to correct an edit or test a
 * range; nothing is kept between calls. An edited text goes through ReadNumber, which tells the
 * filter where reading stopped. Both exports build on HeaderLine and RowLine, so the lines and the
 * bytes carry the same text and differ in encoding and line ends.
 */
#include "sections/pososta_text.h"

#include "core/codepage.h"
#include "core/program_globals.h"
#include "core/translate.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace vialtro {

namespace {

// The value and the position where reading stopped; the whole text read
// when stop equals its size.
struct TRead {
    double Value = 0;
    size_t Stop = 0;
    bool Number = false;
};

// std::from_chars takes a point for the decimals whatever the locale, and accepts neither leading
// blanks nor a plus sign. "12,5" gives Stop 2 and Number false; a text with no number at its
// start, or one too large for a double, gives Stop 0.
TRead ReadNumber(const std::string& text)
{
    TRead r;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, r.Value);
    r.Number = ec == std::errc() && ptr == end;
    r.Stop = ec == std::errc() ? size_t(ptr - begin) : 0;
    return r;
}

std::string RightAligned(const std::string& s, size_t width)
{
    // Width counts characters; UTF-8 continuation bytes take no place.
    size_t chars = 0;
    for (unsigned char c : s)
        chars += (c & 0xC0) != 0x80;
    return chars >= width ? s : std::string(width - chars, ' ') + s;
}

constexpr std::array<const char*, 5> Categories = {"Κ1", "Κ2", "Κ3", "Κ4", "Κ5"};

}  // namespace

std::string FilterPosostoText(const std::string& text, int& caret)
{
    if (text == "-") {
        caret = 0;
        return {};
    }
    // Must come before the size() - 1 below, which would wrap round for an empty text.
    if (text.empty())
        return text;
    const TRead r = ReadNumber(text);
    if (!r.Number) {
        std::string out = text;
        // One character goes per call and the result is not read again: "12,5" stops at 2 and
        // becomes "125" with the caret at 2.
        const size_t at = std::min(r.Stop, out.size() - 1);
        out.erase(at, 1);
        caret = int(at);
        return out;
    }
    // A caret outside the text leaves the text as it is. "150" with the caret at 3 becomes "15"
    // with the caret at 2.
    if (r.Value > PosostoMax && caret > 0 && caret <= int(text.size())) {
        std::string out = text;
        out.erase(size_t(caret - 1), 1);
        --caret;
        return out;
    }
    return text;
}

namespace {

std::string HeaderLine(const std::string& sep)
{
    std::string header(1, CsvCommentMark);
    header += TranslateText("Διατομή") + sep + TranslateText("Χ.Θ.");
    for (const char* k : Categories)
        header += sep + TranslateText(k);
    return header;
}

// The row's line in two parts: the name field, and the rest.
std::pair<std::string, std::string> RowLine(const TPosostaRow& row, const std::string& sep, int kmDecimals)
{
    std::string name = row.Name;
    // The quotes go on before the alignment, so they count among the 10 characters.
    if (name.find_first_of(" \t") != std::string::npos)
        name = "\"" + name + "\"";
    char km[64];
    std::snprintf(km, sizeof km, "%.*f", std::clamp(kmDecimals, 0, 9), row.Chainage);
    std::string rest = sep + RightAligned(km, 12) + sep;
    for (const std::string& cell : row.Cells)
        rest += RightAligned(cell, 7) + sep;
    // Kept apart because the bytes export may write the name in a different code page from the
    // rest.
    return {RightAligned(name, 10), rest};
}

}  // namespace

std::vector<std::string> PosostaExportLines(const std::vector<TPosostaRow>& rows, char separator, int kmDecimals)
{
    const std::string sep(1, separator);
    std::vector<std::string> lines{HeaderLine(sep)};
    for (const TPosostaRow& row : rows) {
        auto [name, rest] = RowLine(row, sep, kmDecimals);
        lines.push_back(name + rest);
    }
    return lines;
}

std::string PosostaExportBytes(const std::vector<TPosostaRow>& rows, char separator, int kmDecimals, bool oemNames)
{
    const std::string sep(1, separator);
    std::string bytes = Utf8ToCp1253(HeaderLine(sep)) + "\r\n";
    for (const TPosostaRow& row : rows) {
        auto [name, rest] = RowLine(row, sep, kmDecimals);
        bytes += (oemNames ? Utf8ToOem(name) : Utf8ToCp1253(name)) + Utf8ToCp1253(rest) + "\r\n";
    }
    return bytes;
}

std::vector<std::string> PosostaOutOfRange(const std::vector<TPosostaRow>& rows)
{
    std::vector<std::string> found;
    for (const TPosostaRow& row : rows)
        for (size_t c = 0; c < row.Cells.size(); ++c) {
            const TRead r = ReadNumber(row.Cells[c]);
            // The limits themselves pass: 100 is not reported, 100.5 is.
            if (r.Number && (r.Value < PosostoMin || r.Value > PosostoMax))
                found.push_back(row.Name + " " + TranslateText(Categories[c]));
        }
    return found;
}

}  // namespace vialtro
