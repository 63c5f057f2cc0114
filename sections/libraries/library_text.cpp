#include "sections/libraries/library_text.h"

#include "core/codepage.h"
#include "core/error.h"
#include "core/program_settings.h"
#include "core/text_file_lines.h"
#include "core/text_format.h"
#include "core/text_helpers.h"

#include <algorithm>
#include <filesystem>

namespace vialtro {

std::vector<std::string> LibraryTextLines(std::string_view bytes, std::string_view fName)
{
    const std::string text = TextFileBytesToUtf8(bytes);
    std::vector<std::string> lines;
    size_t start = 0;
    const auto push = [&](size_t end) {
        if (end - start > LibraryTextMaxLine)
            throw EVialtroError("Line " + std::to_string(lines.size() + 1) + " of file \"" + std::string(fName) +
                                "\" is longer than " + std::to_string(LibraryTextMaxLine) + " bytes");
        lines.emplace_back(text, start, end - start);
    };
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') {
            push(i);
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    if (start < text.size())
        push(text.size());
    return lines;
}

std::vector<std::string> ReadLibraryTextFile(const std::string& fName)
{
    return LibraryTextLines(ReadFileBytes(fName, LibraryTextMaxFile), fName);
}

std::string ReplaceCharSet(std::string_view text, char c, std::string_view set)
{
    std::string out;
    out.reserve(text.size());
    bool inRun = false;
    for (const char ch : text) {
        if (set.find(ch) != std::string_view::npos) {
            if (!inRun)
                out += c;
            inRun = true;
        } else {
            out += ch;
            inRun = false;
        }
    }
    return std::string(TrimBlanks(out));
}

std::vector<std::string_view> SplitFields(std::string_view text, std::string_view set)
{
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && set.find(text[i]) != std::string_view::npos)
            ++i;
        const size_t from = i;
        while (i < text.size() && set.find(text[i]) == std::string_view::npos)
            ++i;
        if (i > from)
            fields.push_back(text.substr(from, i - from));
    }
    return fields;
}

std::string FixedText(double v, int width, int decs)
{
    const std::string format = "%" + std::to_string(width) + "." + std::to_string(decs) + "f";
    const TFormatArg args[] = {v};
    return FormatText(format, args).value_or(std::string());
}

int LibraryExportDecimals() { return std::clamp(SecExportAsciiXYDecs, 0, 12); }

void WriteLibraryTextFile(const std::string& fName, bool overwrite, const std::vector<std::string>& lines)
{
    std::vector<std::string> all;
    std::error_code ec;
    if (!overwrite && std::filesystem::exists(fName, ec))
        all = ReadLibraryTextFile(fName);
    all.insert(all.end(), lines.begin(), lines.end());
    WriteFileBytes(fName, TextFileLinesBytes(all, OemTextTables()));
}

bool IsCsvFileName(std::string_view fName)
{
    std::string ext = std::filesystem::path(std::string(fName)).extension().string();
    for (char& ch : ext)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return ext == ".CSV";
}

}  // namespace vialtro
