#include "core/text_file_lines.h"

#include "core/codepage.h"
#include "core/error.h"
#include "core/file_error_text.h"
#include "core/program_settings.h"
#include "platform/atomic_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace vialtro {

std::string TextFileLinesBytes(const std::vector<std::string>& lines, bool oem)
{
    std::string out;
    for (const std::string& line : lines) {
        out += oem ? Utf8ToOem(line) : Utf8ToAnsi(line);
        out += "\r\n";
    }
    return out;
}

bool OemTextTables() { return OemCharacterSet == 2; }

std::string TextOfFileBytes(const std::string& bytes, bool table)
{
    if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0 ||
        bytes.compare(0, 3, Utf8ByteOrderMark) == 0)
        return TextFileBytesToUtf8(bytes);
    return table && OemTextTables() ? OemToUtf8(bytes) : AnsiToUtf8(bytes);
}

std::vector<std::string> SplitTextLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::optional<double> ReadFiniteNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string ReadFileBytes(const std::string& FileName, size_t maxSize)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw EVialtroError("Cannot open file \"" + FileName + "\"");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > maxSize)
        throw EVialtroError("File too large: \"" + FileName + "\"");
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), size);
    return bytes;
}

void WriteFileBytes(const std::string& FileName, const std::string& bytes)
{
    if (const std::error_code ec = platform::WriteFileAtomically(FileName, bytes))
        throw EVialtroError(FileErrorText(TFileStep::CreateFile, FileName, ec));
}

}  // namespace vialtro
