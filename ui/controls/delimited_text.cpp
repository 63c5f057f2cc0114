/*
 * Turns a text file into UTF-8 lines and a line into fields. The reader settles the encoding when
 * it opens the file, then works byte by byte on the stream buffer, finds the line ends itself and
 * converts 8-bit lines afterwards. The splitter does not depend on the reader: it takes a line and
 * a separator set, and both are decoded by one helper so that they agree on what a character is.
 */
#include "ui/controls/delimited_text.h"

#include "core/codepage.h"
#include "core/error.h"
#include "core/file_error_text.h"
#include "core/stream.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace vialtro {

namespace {

// The code point of the UTF-8 sequence at text[i] and its length; an invalid
// byte is reported as itself with length 1 and a code above 255.
uint32_t CodeAt(std::string_view text, size_t i, size_t& length)
{
    const auto b = static_cast<unsigned char>(text[i]);
    length = 1;
    if (b < 0x80)
        return b;
    // Two bytes carry 11 bits: C3 A9 becomes 3 << 6 | 0x29 = 0xE9, code 233.
    if ((b & 0xE0) == 0xC0 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
        const uint32_t c = (b & 0x1Fu) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
        // A result below 0x80 is an overlong form; it falls through and counts as an invalid byte,
        // not as a separator.
        if (c >= 0x80) {
            length = 2;
            return c;
        }
    }
    // Longer sequences are never separators; walk them byte by byte.
    return 0x10000u + b;
}

}  // namespace

TASciiDelimiters DelimitersOf(std::string_view text)
{
    TASciiDelimiters set;
    for (size_t i = 0, n = 0; i < text.size(); i += n) {
        const uint32_t c = CodeAt(text, i, n);
        if (c < 256)
            set.set(c);
    }
    return set;
}

std::vector<std::string> SplitDelimitedLine(std::string_view line, const TASciiDelimiters& delimiters,
                                            bool mergeDelimiters, size_t maxFields)
{
    std::vector<std::string> fields;
    size_t i = 0, n = 0;
    auto separatorAt = [&](size_t at, size_t& length) {
        const uint32_t c = CodeAt(line, at, length);
        return c < 256 && delimiters.test(c);
    };
    while (i < line.size() && fields.size() < maxFields) {
        if (mergeDelimiters) {
            while (i < line.size() && separatorAt(i, n))
                i += n;
        } else if (separatorAt(i, n)) {
            // Without merging, the separator that ended the previous field is consumed here, so
            // "a;;b" gives "a", "" and "b", and "a;" gives "a" and "".
            i += n;
        }
        // A line of nothing but separators yields no field when merging.
        if (mergeDelimiters && i >= line.size())
            break;
        const size_t start = i;
        while (i < line.size() && !separatorAt(i, n))
            i += n;
        fields.emplace_back(line.substr(start, i - start));
        if (mergeDelimiters)
            while (i < line.size() && separatorAt(i, n))
                i += n;
    }
    return fields;
}

TDelimitedTextFile::TDelimitedTextFile(const std::string& fileName, bool utf8) : FIn(fileName, std::ios::binary), FUtf8(utf8)
{
    if (!FIn) {
        // Saved before the message is built, as later calls may change errno.
        const int err = errno;
        throw EStreamError(FileErrorText(TFileStep::OpenFile, fileName, err), err);
    }
    FIn.seekg(0, std::ios::end);
    FSize = std::max<int64_t>(0, static_cast<int64_t>(FIn.tellg()));
    FIn.seekg(0);
    // A UTF-8 mark says the file's encoding: it is taken off the first line
    // and the file read as UTF-8, whichever the caller asked for.
    char mark[3] = {};
    FIn.read(mark, 3);
    if (FIn.gcount() == 3 && std::string_view(mark, 3) == Utf8ByteOrderMark) {
        FUtf8 = true;
        FBytesRead = 3;
    } else {
        // A file shorter than three bytes has set the end and fail bits, which must be cleared
        // before reading can go on.
        FIn.clear();
        FIn.seekg(0);
    }
}

bool StartsWithUtf8Mark(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    char mark[3] = {};
    in.read(mark, 3);
    return in.gcount() == 3 && std::string_view(mark, 3) == Utf8ByteOrderMark;
}

bool TDelimitedTextFile::ReadRaw(std::string& line)
{
    line.clear();
    std::streambuf* buf = FIn.rdbuf();
    int c = buf->sgetc();
    // Peeking first tells the end of the file from an empty line, so a final line end adds no
    // extra line.
    if (c == std::char_traits<char>::eof())
        return false;
    for (;;) {
        c = buf->sbumpc();
        if (c == std::char_traits<char>::eof())
            break;
        ++FBytesRead;
        if (c == '\n')
            break;
        if (c == '\r') {
            if (buf->sgetc() == '\n') {
                buf->sbumpc();
                ++FBytesRead;
            }
            break;
        }
        if (line.size() >= MaxLineBytes)
            throw EVialtroError("Line " + std::to_string(FLineNumber + 1) + " is too long");
        line.push_back(static_cast<char>(c));
    }
    ++FLineNumber;
    return true;
}

bool TDelimitedTextFile::ReadLine(std::string& line)
{
    if (!ReadRaw(line))
        return false;
    if (!FUtf8)
        line = AnsiToUtf8(line);
    return true;
}

}  // namespace vialtro
