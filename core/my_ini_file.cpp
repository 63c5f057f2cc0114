/*
 * Loads a settings file into a list of sections, each a list of lines, and writes it back with its
 * comments and blank lines. The bytes are decoded to UTF-8 and parsed once, on construction; after
 * that the reads and changes work on memory alone, matching names by their folded form. Changes
 * set FModified, and UpdateFile, called directly or by the destructor, writes only when it is set.
 * Typed reads return the caller's default when a value is missing or does not parse.
 * OpenSettingsFile renames a file that cannot be loaded and starts afresh under the same name.
 */
#include "core/my_ini_file.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "core/file_error_text.h"
#include "core/log.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

// No settings file comes near this; a larger file is not one of ours.
constexpr std::uintmax_t MaxIniFileSize = 64u << 20;

// The result is a view into s, so it must not outlive the bytes behind s.
std::string_view Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

std::string DecodeFileText(std::string_view bytes)
{
    // The marks come first because a UTF-8 mark is itself valid UTF-8: the check below would let
    // it through as text in front of the first line.
    if (bytes.starts_with(Utf8ByteOrderMark) || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return TextFileBytesToUtf8(bytes);
    // A file without a mark is UTF-8 when it is valid UTF-8; otherwise it was
    // written in the Greek 8-bit code page.
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return Cp1253ToUtf8(bytes);
}

// A decimal integer of 32 bits, or a hexadecimal one ("$1F", "0x1F") of up
// to 32 bits taken as the bits of a signed integer, as colours are written.
std::optional<int> ParseInteger(std::string_view s)
{
    s = Trim(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        // More than two characters are required, so a bare "0x" stays decimal and is refused at
        // the "x".
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return std::nullopt;
    unsigned long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // from_chars stops at the first character it cannot use, so without the test of r.ptr "12px"
    // would read as 12. A second sign, as in "--5", is refused too, since v is unsigned.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    if (base == 16) {
        if (v > 0xFFFFFFFFull)
            return std::nullopt;
        // "$FFFFFFFF" gives -1 and "-$10" gives -16. The negation is done on unsigned values
        // because negating the lowest int would overflow.
        auto bits = static_cast<int>(static_cast<unsigned>(v));
        return negative ? static_cast<int>(0u - static_cast<unsigned>(bits)) : bits;
    }
    // The negative side reaches one further: "-2147483648" is accepted and "2147483648" is not.
    // Negating as long long keeps that lowest value from overflowing.
    if (v > (negative ? 2147483648ull : 2147483647ull))
        return std::nullopt;
    return negative ? static_cast<int>(-static_cast<long long>(v)) : static_cast<int>(v);
}

// Days since 1899-12-30 of a civil date; nothing when the date is not one.
std::optional<TDateTime> DateOf(int y, int m, int d)
{
    using namespace std::chrono;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // Refuses days that the month does not have, such as 30 February.
    if (!ymd.ok())
        return std::nullopt;
    const sys_days base = sys_days{year{1899} / December / 30};
    // 1 January 1900 gives 2, and dates before the base give negative numbers.
    return static_cast<TDateTime>((sys_days{ymd} - base).count());
}

std::optional<TDateTime> ParseDate(std::string_view s)
{
    s = Trim(s);
    int parts[3] = {0, 0, 0};
    char separators[2] = {0, 0};
    size_t lengths[3] = {0, 0, 0};
    const char* p = s.data();
    const char* end = s.data() + s.size();
    for (int k = 0; k < 3; ++k) {
        auto r = std::from_chars(p, end, parts[k]);
        // The separator has already been passed, so a doubled one as in "5--3-2024" is read as a
        // minus sign and the negative part is refused.
        if (r.ec != std::errc() || parts[k] < 0)
            return std::nullopt;
        lengths[k] = static_cast<size_t>(r.ptr - p);
        p = r.ptr;
        if (k < 2) {
            if (p == end || (*p != '-' && *p != '/' && *p != '.'))
                return std::nullopt;
            separators[k] = *p++;
        }
    }
    // Text after the third number and mixed separators, as in "2024-03/05", are refused.
    if (p != end || separators[0] != separators[1])
        return std::nullopt;
    // The length of the first number as written decides the order: "2024-03-05" and "5/3/2024"
    // both mean 5 March 2024.
    if (lengths[0] == 4)  // year first: YYYY-MM-DD
        return DateOf(parts[0], parts[1], parts[2]);
    return DateOf(parts[2], parts[1], parts[0]);  // day first
}

}  // namespace

std::string IniRealText(double value)
{
    char buf[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, with a point whatever the locale: 0.1 becomes "0.1".
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

TMyIniFile::TMyIniFile(fs::path fileName) : FFileName(std::move(fileName))
{
    std::error_code ec;
    auto status = fs::status(FFileName, ec);
    if (ec || !fs::exists(status))
        return;  // a new file
    if (!fs::is_regular_file(status))
        throw EIniFileError("Not a file: " + FFileName.string());
    auto size = fs::file_size(FFileName, ec);
    if (ec)
        throw EIniFileError(FileErrorText(TFileStep::ReadFile, FFileName.string(), ec));
    // Checked before the buffer is made, so that an oversized file does not cost its size in
    // memory.
    if (size > MaxIniFileSize)
        throw EIniFileError("Too large for a settings file: " + FFileName.string());
    std::ifstream in(FFileName, std::ios::binary);
    if (!in)
        throw EIniFileError("Cannot open " + FFileName.string());
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken would leave zero bytes at the end of the buffer,
    // and these would be parsed as settings.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        throw EIniFileError("Cannot read " + FFileName.string());
    Parse(DecodeFileText(bytes));
}

// Parses bytes the caller already has. Nothing is read from fileName here; it is the place where
// UpdateFile will write.
TMyIniFile::TMyIniFile(fs::path fileName, std::string_view bytes) : FFileName(std::move(fileName))
{
    if (bytes.size() > MaxIniFileSize)
        throw EIniFileError("Too large for a settings file: " + FFileName.string());
    Parse(DecodeFileText(bytes));
}

TMyIniFile::~TMyIniFile()
{
    if (!FModified)
        return;
    // An exception leaving a destructor would end the program, so a failed write is only logged
    // here. A caller that has to know about it must call UpdateFile before the object goes.
    try {
        UpdateFile();
    } catch (const std::exception& e) {
        LogLine(std::string("Could not write settings file: ") + e.what());
    }
}

void TMyIniFile::Parse(std::string_view text)
{
    TSection* current = nullptr;
    size_t i = 0;
    while (i <= text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(i, end - i);
        // CR LF counts as one line end, while a lone CR or LF ends a line as well.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            i = end + 2;
        else
            i = end + 1;
        // Without this, text that ends in a line end would gain an empty line at the end with each
        // load and save.
        if (end == text.size() && raw.empty())
            break;  // after the last line end

        std::string_view line = Trim(raw);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            std::string name(Trim(line.substr(1, line.size() - 2)));
            std::string folded = FoldCase(name);
            current = nullptr;
            for (TSection& s : FSections)
                if (s.FoldedName == folded)
                    current = &s;  // a repeated section joins the first
            // push_back may move the sections in memory, so current is taken from back() after it
            // and no older pointer is kept.
            if (!current) {
                FSections.push_back(TSection{name, folded, {}});
                current = &FSections.back();
            }
            continue;
        }
        // Lines before the first section are kept for writing back, but a "key=value" among them
        // cannot be found by any read.
        if (!current) {
            FPreamble.emplace_back(line);
            continue;
        }
        size_t eq = line.find('=');
        // A line without a usable key, such as "; a=b", "=5" or a blank one, is stored with an
        // empty Key and its text in Value. The searches, WriteString and Text all rely on the
        // empty Key to tell such lines from settings.
        if (line.empty() || line.front() == ';' || eq == std::string_view::npos || eq == 0) {
            current->Lines.push_back(TLine{"", std::string(line), ""});
            continue;
        }
        // Only the first "=" splits the line: "path=a=b" gives the key "path" and the value "a=b".
        std::string key(Trim(line.substr(0, eq)));
        current->Lines.push_back(TLine{key, std::string(Trim(line.substr(eq + 1))), FoldCase(key)});
    }
}

const TMyIniFile::TSection* TMyIniFile::FindSection(std::string_view name) const
{
    std::string folded = FoldCase(name);
    for (const TSection& s : FSections)
        if (s.FoldedName == folded)
            return &s;
    return nullptr;
}

TMyIniFile::TSection& TMyIniFile::SectionForWrite(std::string_view name)
{
    // The cast is allowed because this method is not const, so the sections it finds are not const
    // either.
    if (const TSection* s = FindSection(name))
        return const_cast<TSection&>(*s);
    // FModified is left to WriteString, which always inserts a line into a new section and sets it
    // then. The returned reference holds only until FSections changes again.
    FSections.push_back(TSection{std::string(name), FoldCase(name), {}});
    return FSections.back();
}

const TMyIniFile::TLine* TMyIniFile::FindLine(std::string_view section, std::string_view key) const
{
    const TSection* s = FindSection(section);
    if (!s)
        return nullptr;
    std::string folded = FoldCase(key);
    // When a key is repeated in a section, the first line wins, for reads and for WriteString
    // alike.
    for (const TLine& l : s->Lines)
        if (!l.Key.empty() && l.FoldedKey == folded)
            return &l;
    return nullptr;
}

bool TMyIniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool TMyIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return FindLine(section, key) != nullptr;
}

std::vector<std::string> TMyIniFile::ReadSections() const
{
    std::vector<std::string> names;
    names.reserve(FSections.size());
    for (const TSection& s : FSections)
        names.push_back(s.Name);
    return names;
}

std::vector<std::string> TMyIniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const TSection* s = FindSection(section))
        for (const TLine& l : s->Lines)
            if (!l.Key.empty())
                keys.push_back(l.Key);
    return keys;
}

std::vector<std::pair<std::string, std::string>> TMyIniFile::ReadSectionValues(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> values;
    if (const TSection* s = FindSection(section))
        for (const TLine& l : s->Lines)
            if (!l.Key.empty())
                values.emplace_back(l.Key, l.Value);
    return values;
}

std::string TMyIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    const TLine* l = FindLine(section, key);
    return l ? l->Value : std::string(def);
}

int TMyIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const
{
    const TLine* l = FindLine(section, key);
    if (!l)
        return def;
    auto v = ParseInteger(l->Value);
    return v ? *v : def;
}

bool TMyIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    // Any integer other than 0 is true. A word such as "true" is not an integer and gives the
    // default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TMyIniFile::ReadFloat(std::string_view section, std::string_view key, double def) const
{
    std::string text = ReadString(section, key, "");
    // A decimal comma is accepted, so "1,5" reads as 1.5. With both marks, "1.234,5" turns into
    // "1.234.5" and gives the default.
    for (char& c : text)
        if (c == ',')
            c = '.';
    std::string_view t = Trim(text);
    if (t.empty())
        return def;
    // from_chars does not accept a leading plus sign.
    if (t.front() == '+')
        t.remove_prefix(1);
    double v = 0.0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also reads "inf" and "nan", so the test for a finite value is what turns them
    // into the default.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        return def;
    return v;
}

TDateTime TMyIniFile::ReadDate(std::string_view section, std::string_view key, TDateTime def) const
{
    const TLine* l = FindLine(section, key);
    if (!l)
        return def;
    auto d = ParseDate(l->Value);
    return d ? *d : def;
}

void TMyIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // Line ends inside a value would split it into lines of their own.
    std::string v(value);
    for (char& c : v)
        if (c == '\r' || c == '\n')
            c = ' ';
    TSection& s = SectionForWrite(section);
    std::string folded = FoldCase(key);
    for (TLine& l : s.Lines) {
        if (!l.Key.empty() && l.FoldedKey == folded) {
            // Writing the value already there leaves FModified alone, so saving unchanged settings
            // does not touch the file.
            if (l.Value != v) {
                l.Value = std::move(v);
                FModified = true;
            }
            return;
        }
    }
    // After the last key, before trailing blank lines and comments.
    size_t at = s.Lines.size();
    // With the lines "a=1", an empty one and "; note", at goes from 3 down to 1 and the new key
    // lands right after "a=1". In a section without keys it becomes the first line.
    while (at > 0 && s.Lines[at - 1].Key.empty())
        --at;
    s.Lines.insert(s.Lines.begin() + static_cast<std::ptrdiff_t>(at), TLine{std::string(key), std::move(v), folded});
    FModified = true;
}

void TMyIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TMyIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TMyIniFile::WriteFloat(std::string_view section, std::string_view key, double value)
{
    WriteString(section, key, IniRealText(value));
}

void TMyIniFile::WriteDate(std::string_view section, std::string_view key, TDateTime value)
{
    using namespace std::chrono;
    // The time of day is dropped: 2.75 becomes 2 and is written as 1900-01-01. A value that is not
    // finite counts as 0, which is 1899-12-30.
    double days = std::isfinite(value) ? std::floor(value) : 0.0;
    // The limits must come before the cast to int below, since converting a double outside the
    // range of int is undefined.
    days = std::clamp(days, -693593.0, 2958465.0);  // years 1 to 9999
    const sys_days base = sys_days{year{1899} / December / 30};
    year_month_day ymd{base + std::chrono::days{static_cast<int>(days)}};
    char buf[32];
    // The year is padded to four digits because ParseDate knows a year-first date by that length.
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    WriteString(section, key, buf);
}

void TMyIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    const TSection* found = FindSection(section);
    if (!found)
        return;
    auto& lines = const_cast<TSection*>(found)->Lines;
    std::string folded = FoldCase(key);
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (!it->Key.empty() && it->FoldedKey == folded) {
            // Erasing makes the iterator invalid, so the loop is left at once. Only the first
            // match goes; a repeated key further down is then the one that reads find.
            lines.erase(it);
            FModified = true;
            return;
        }
    }
}

void TMyIniFile::EraseSection(std::string_view section)
{
    std::string folded = FoldCase(section);
    for (auto it = FSections.begin(); it != FSections.end(); ++it) {
        if (it->FoldedName == folded) {
            // The comments and blank lines stored in the section go with it.
            FSections.erase(it);
            FModified = true;
            return;
        }
    }
}

std::string TMyIniFile::Text() const
{
    std::string out;
    for (const std::string& l : FPreamble)
        out.append(l).append("\r\n");
    // A blank line is added before a section only when the text above does not already end in one,
    // so repeated saves do not pile up blank lines.
    bool needBlank = !FPreamble.empty() && !FPreamble.back().empty();
    for (const TSection& s : FSections) {
        if (needBlank)
            out.append("\r\n");
        out.append("[").append(s.Name).append("]\r\n");
        for (const TLine& l : s.Lines) {
            if (l.Key.empty())
                out.append(l.Value).append("\r\n");
            else
                out.append(l.Key).append("=").append(l.Value).append("\r\n");
        }
        // A section without lines, or one ending in a key or a comment, asks for a blank line; one
        // whose last line is empty does not.
        needBlank = s.Lines.empty() || !(s.Lines.back().Key.empty() && s.Lines.back().Value.empty());
    }
    return out;
}

void TMyIniFile::UpdateFile()
{
    if (!FModified)
        return;
    std::error_code ec;
    // The result in ec is not looked at, because a folder that could not be made shows up as a
    // failure of the write below.
    if (FFileName.has_parent_path())
        fs::create_directories(FFileName.parent_path(), ec);
    // The mark lets DecodeFileText recognise the encoding at the next load without testing the
    // bytes.
    std::string data = "\xEF\xBB\xBF" + Text();
    if (auto err = platform::WriteFileAtomically(FFileName, data))
        throw EIniFileError(FileErrorText(TFileStep::WriteFile, FFileName.string(), err));
    // Cleared only after the write succeeded, so that after a failure the next call, or the
    // destructor, tries again.
    FModified = false;
}

std::unique_ptr<TMyIniFile> OpenSettingsFile(const fs::path& fileName)
{
    try {
        return std::make_unique<TMyIniFile>(fileName);
    } catch (const EIniFileError& e) {
        LogLine(std::string("Setting aside an unreadable settings file: ") + e.what());
        // An earlier backup is kept: the new one takes the first free name
        // of ".old", ".old1", ".old2" ...
        std::error_code ec;
        fs::path old = fileName;
        old += ".old";
        // symlink_status does not follow links, so a link whose target is gone still counts as a
        // taken name.
        for (int n = 1; n < 10000 && fs::exists(fs::symlink_status(old, ec)); ++n) {
            old = fileName;
            old += ".old" + std::to_string(n);
        }
        fs::rename(fileName, old, ec);
    }
    // After the rename the name is free and this gives an empty settings object. If the rename
    // failed, the constructor meets the same file again and its exception reaches the caller.
    return std::make_unique<TMyIniFile>(fileName);
}

}  // namespace vialtro
