/*
 * Turns program values into the texts of choice lists and files, and back: numbers, colours, line
 * widths, enumeration names, CSV fields and labels. TryTextToInt and TryTextToReal carry the
 * number parsing for the other routines and refuse text left over after the number. DrawingColors
 * is shared state: ColorToText and TextToColor look colours up there and append new ones, so their
 * answers depend on earlier calls.
 */
#include "core/shared_tools.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/global_texts.h"
#include "core/translate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

std::string_view WithoutLeadingBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// The translated text of a value from a table of source texts.
template <size_t N>
std::string TableText(const char* const (&table)[N], int value)
{
    return value >= 0 && value < static_cast<int>(N) ? TranslateText(table[value]) : std::string();
}

// Two rows with the same translation give the lower index. Row 0 and an unknown text both give 0,
// so a caller cannot tell them apart.
template <size_t N>
int TableValue(const char* const (&table)[N], std::string_view text)
{
    for (size_t i = 0; i < N; ++i)
        if (TranslateText(table[i]) == text)
            return static_cast<int>(i);
    return 0;
}

// The position in each of these tables is the value itself, so rows must not be reordered.
// Alignment 5 is 3 * 1 + 2: middle row, right column.
const char* const AlignmentTexts[] = {"Πάνω αριστερά",   "Πάνω κέντρο", "Πάνω δεξιά",
                                      "Κέντρο αριστερά", "Κέντρο",      "Κέντρο δεξιά",
                                      "Κάτω αριστερά",   "Κάτω κέντρο", "Κάτω δεξιά"};
const char* const SnapModeTexts[] = {"Ανενεργό", "Πατά", "Διαμορφώνει"};
const char* const BranchTexts[] = {"Αόριστος", "Αριστερός", "Δεξιός", "Μοναδικός"};
const char* const SideTexts[] = {"Αόριστη", "Αριστερή", "Δεξιά", "Κέντρο"};
const char* const CutFillTexts[] = {"Ορύγματος", "Επιχώματος"};

}  // namespace

// std::from_chars skips no blanks and takes no "+", so both are removed first: " +12" gives 12.
// Trailing characters, blanks too, or a number outside int give false with value untouched.
bool TryTextToInt(std::string_view text, int& value)
{
    text = WithoutLeadingBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    value = v;
    return true;
}

bool TryTextToReal(std::string_view text, double& value)
{
    text = WithoutLeadingBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // from_chars also reads "inf" and "nan"; isfinite turns them away. A decimal comma stops the
    // parse, so "1,5" fails.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::vector<TDrawingColor> DrawingColors;

namespace {

// The row of a packed colour; black is the first row's as well.
const TDrawingColor* ColorRow(uint32_t rgb)
{
    if (rgb == 0 && !DrawingColors.empty())
        return &DrawingColors.front();
    // The pointer leads into the vector; a later push_back may leave it dangling.
    for (const TDrawingColor& row : DrawingColors)
        if (row.RGB == rgb)
            return &row;
    return nullptr;
}

// One part of "[r, g, b]" as a byte: an integer, blanks allowed around it.
uint32_t ColorPart(std::string_view part, std::string_view text)
{
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
        part.remove_suffix(1);
    int value = 0;
    if (!TryTextToInt(part, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid colour");
    // Wraps instead of refusing: 256 becomes 0 and -1 becomes 255.
    return static_cast<uint32_t>(value) & 0xFF;
}

}  // namespace

std::string ColorToText(int32_t color)
{
    // Must precede the mask, which would turn -1 into 0xFFFFFF, the value of white.
    if (color == -1)
        return ByLayerText;
    const uint32_t rgb = static_cast<uint32_t>(color) & 0xFFFFFF;
    if (const TDrawingColor* row = ColorRow(rgb))
        return row->Name;
    const std::string text = "[" + std::to_string((rgb >> 16) & 0xFF) + ", " + std::to_string((rgb >> 8) & 0xFF) +
                             ", " + std::to_string(rgb & 0xFF) + "]";
    DrawingColors.push_back({text, rgb});
    return text;
}

int32_t TextToColor(std::string_view text)
{
    if (text == ByLayerText)
        return -1;
    for (const TDrawingColor& row : DrawingColors)
        if (row.Name == text)
            return static_cast<int32_t>(row.RGB);
    if (text.ends_with("..."))
        return static_cast<int32_t>(DrawingColors.empty() ? 0xFFFFFFu : DrawingColors.front().RGB);
    // "[r, g, b]": red from the second character to the first comma, green
    // to the next comma, blue to "]"; the brackets themselves are not checked.
    const size_t first = text.find(',');
    // npos + 1 is 0, so without the npos tests a missing comma would make the next search start
    // over from the beginning. In "[10, 20, 30]" the three positions are 3, 7 and 11.
    const size_t second = first == std::string_view::npos ? first : text.find(',', first + 1);
    const size_t close = second == std::string_view::npos ? second : text.find(']', second + 1);
    if (text.size() < 2 || close == std::string_view::npos)
        throw EConvertError("'" + std::string(text) + "' is not a valid colour");
    const uint32_t r = ColorPart(text.substr(1, first - 1), text);
    const uint32_t g = ColorPart(text.substr(first + 1, second - first - 1), text);
    const uint32_t b = ColorPart(text.substr(second + 1, close - second - 1), text);
    const int32_t color = static_cast<int32_t>((r << 16) | (g << 8) | b);
    // Adds nothing when the colour already has a row; ColorToText then answers with that row's
    // name, not with this text.
    RegisterColorText(color, text);
    return color;
}

void RegisterColorText(int32_t color, std::string_view text)
{
    const uint32_t rgb = static_cast<uint32_t>(color) & 0xFFFFFF;
    if (!ColorRow(rgb))
        DrawingColors.push_back({std::string(text), rgb});
}

uint32_t SwapRB(uint32_t color)
{
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

double RealModulo(double a, double b)
{
    if (a == 0 || b == 0)
        return 0;
    // Floor rounds down, so a negative a lands in the range too: -30 and 360 give q = -1 and the
    // result 330.
    const double q = std::floor(a / b);
    // The floor is taken as a 32-bit integer, as the stored values expect.
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    const double floor32 = std::isfinite(q) ? std::clamp(q, lo, hi) : 0.0;
    return std::fabs(a - b * floor32);
}

int WrapIndex(int i, int n)
{
    if (n <= 0)
        return 0;
    if (i > 0)
        return i % n;
    // The inner % keeps the sign of i: for i = -1 and n = 5 this is (5 - 1) % 5 = 4. The outer %
    // brings exact multiples to 0 rather than n.
    return (n + i % n) % n;
}

int LineWidthFromText(std::string_view text)
{
    if (text == ByLayerText)
        return 65535;
    int value = 0;
    if (!TryTextToInt(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

std::string AlignmentText(int value) { return TableText(AlignmentTexts, value); }
std::string SnapModeText(int value) { return TableText(SnapModeTexts, value); }
std::string BranchText(int value) { return TableText(BranchTexts, value); }
std::string SideText(int value) { return TableText(SideTexts, value); }
std::string CutFillText(int value) { return TableText(CutFillTexts, value); }
int AlignmentFromText(std::string_view text) { return TableValue(AlignmentTexts, text); }
int SnapModeFromText(std::string_view text) { return TableValue(SnapModeTexts, text); }
int BranchFromText(std::string_view text) { return TableValue(BranchTexts, text); }
int SideFromText(std::string_view text) { return TableValue(SideTexts, text); }
// Does not use TableValue, whose 0 for an unknown text would mean cut here.
int CutFillFromText(std::string_view text) { return text == TranslateText(CutFillTexts[0]) ? 0 : 1; }

std::string OemToText(std::string_view bytes) { return OemToUtf8(bytes.substr(0, 255)); }

// Utf8Prefix rather than substr, which could cut through a multi-byte character.
std::string TextToOem(std::string_view text) { return Utf8ToOem(Utf8Prefix(text, 255)); }

bool IsCsvFile(std::string_view fileName)
{
    const size_t dot = fileName.rfind('.');
    // A "/" after the last dot means the dot belongs to a folder, as in "data.csv/list".
    if (dot == std::string_view::npos || fileName.find('/', dot) != std::string_view::npos)
        return false;
    return SameTextIgnoringAsciiCase(fileName.substr(dot), ".csv");
}

std::string CsvQuoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::vector<std::string> CsvFields(std::string_view line, char separator)
{
    // Starts with one field, so an empty line gives one empty field, not none.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes the separator is plain text: a;"b;c";d gives a, b;c and d. A quote that is
        // not closed takes in the rest of the line.
        if (quoted) {
            if (c != '"')
                fields.back() += c;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string PadText(std::string_view text, std::string_view fill, int width, bool left)
{
    // Lengths count characters, not bytes.
    std::string pad;
    // The cast to int lets the difference go negative for a text longer than width, where an
    // unsigned one would wrap round.
    for (int k = width - static_cast<int>(Utf8Length(text)); k > 0; --k)
        pad += fill;
    return left ? pad + std::string(text) : std::string(text) + pad;
}

// Tries ever shorter tails and takes the first that is an integer as a whole: "A1B2" gives "A1B"
// and 2, "A-5" gives "A" and -5. text must not view prefix, which is cleared before text is read.
void SplitLabelNumber(std::string_view text, int& number, std::string& prefix)
{
    prefix.clear();
    std::string_view rest = text;
    while (!rest.empty()) {
        int value = 0;
        if (TryTextToInt(rest, value)) {
            number = value;
            return;
        }
        // One whole character moves to the prefix.
        size_t n = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and stay with its first byte.
        while (n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80)
            ++n;
        prefix.append(rest.substr(0, n));
        rest.remove_prefix(n);
    }
}

bool TakeCommaReal(std::string& s, double& value)
{
    const size_t comma = s.find(',');
    double v = 0;
    if (comma == std::string::npos) {
        if (!TryTextToReal(s, v))
            return false;
        value = v;
        s.clear();
        return false;
    }
    if (!TryTextToReal(std::string_view(s).substr(0, comma), v))
        return false;
    value = v;
    s.erase(0, comma + 1);
    // After "1.5,20" s is "20" and the result true; after "1.5,2" s is "2" and the result false,
    // though value was read.
    return s.size() > 1;
}

}  // namespace vialtro
