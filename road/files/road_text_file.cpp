/*
 * Moves road exchange files between disk and memory and handles the text in them. A reader fetches
 * the whole file as one string, which must outlive the views that TTextLines cuts from it, and
 * hands the fields to the two number readers. They report a bad field by returning false; the
 * caller then raises the error with the line number through the Refuse functions. A writer builds
 * its text with ExchangeNumberText and stores it in one call.
 */
#include "road/files/road_text_file.h"

#include "core/error.h"
#include "core/file_error_text.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "platform/atomic_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace vialtro {

std::string ReadRoadTextFile(const std::string& FileName, size_t MaxSize)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw EVialtroError(TranslateText("Δεν είναι δυνατό το άνοιγμα του αρχείου ") + FileName);
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, so the sign is tested before the cast to size_t. The limit is
    // checked before the string is allocated.
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > MaxSize)
        throw EVialtroError(TranslateText("Δεν είναι δυνατό το άνοιγμα του αρχείου ") + FileName);
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    return text;
}

void WriteRoadTextFile(const std::string& FileName, std::string_view Bytes)
{
    if (const std::error_code ec = platform::WriteFileAtomically(FileName, Bytes))
        throw EVialtroError(TranslateTextFmt("Δεν ήταν δυνατή η εγγραφή του αρχείου %s", {FileName}) + ": " +
                            FileErrorReason(ec) + ".");
}

std::string ExchangeNumberText(double Value, int Decimals, int Digits)
{
    char buffer[64];
    if (!std::isfinite(Value)) {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value);
        return std::string(buffer, r.ptr);
    }
    if (std::fabs(Value) >= 1e12) {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific, 11);
        return std::string(buffer, r.ptr);
    }
    // The significant digits first, so that 0.1 + 0.2 and the like come out
    // as they were typed.
    const auto g = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, Digits);
    double rounded = Value;
    std::from_chars(buffer, g.ptr, rounded);
    if (rounded == 0)
        rounded = 0;  // no "-0.000"
    const auto f = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, Decimals);
    std::string text(buffer, f.ptr);
    // A small negative value can still round to zero here: -0.0004 with 3 decimals gives "-0.000",
    // which loses its sign. "-0.001" holds a 1 and keeps it.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

namespace {

// The exchange files' fields come without blanks; the shared readers allow
// leading ones.
bool StartsWithBlank(std::string_view Text) { return !Text.empty() && (Text.front() == ' ' || Text.front() == '\t'); }

}  // namespace

bool ReadExchangeNumber(std::string_view Text, double& Value) { return !StartsWithBlank(Text) && TryTextToReal(Text, Value); }

bool ReadExchangeInteger(std::string_view Text, int& Value) { return !StartsWithBlank(Text) && TryTextToInt(Text, Value); }

bool TTextLines::Next(std::string_view& Line)
{
    if (FRest.empty())
        return false;
    // Counting starts at 1 and includes empty lines: "a\n\nb" gives three lines, while "a\n" gives
    // one, as nothing is left after its end.
    ++FLineNo;
    const size_t eol = FRest.find('\n');
    Line = FRest.substr(0, eol);
    FRest = eol == std::string_view::npos ? std::string_view() : FRest.substr(eol + 1);
    if (!Line.empty() && Line.back() == '\r')
        Line.remove_suffix(1);
    return true;
}

void RefuseRoadFileLine(const std::string& FileName, size_t Line, const std::string& What)
{
    // An empty FileName drops the name and its comma, so the message starts at the line number.
    throw EVialtroError((FileName.empty() ? std::string() : FileName + ", ") + TranslateText("Γραμμή") + " " + std::to_string(Line) + ": " + What);
}

void RefuseRoadFileNumber(const std::string& FileName, size_t Line, std::string_view Field)
{
    RefuseRoadFileLine(FileName, Line, TranslateText("Μη έγκυρος αριθμός") + " (" + std::string(Field) + ")");
}

}  // namespace vialtro
