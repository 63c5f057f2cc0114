#include "graphics/dxf/dxf_common.h"

#include "core/codepage.h"
#include "core/file_error_text.h"
#include "core/global_texts.h"
#include "core/translate.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <fstream>
#include <sstream>

namespace vialtro {

namespace {

// The general form of 15 significant digits from printf-style rounding.
char* RoundedRealChars(char* Out, double Value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
    const char* const end = r.ptr;
    const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(end - buf)));
    if (!e) {
        const size_t n = static_cast<size_t>(end - buf);
        std::memcpy(Out, buf, n);
        return Out + n;
    }
    // "1.5e+20" -> "1.5E20", "5e-05" -> "5E-5".
    const size_t mantissa = static_cast<size_t>(e - buf);
    std::memcpy(Out, buf, mantissa);
    Out += mantissa;
    *Out++ = 'E';
    const char* p = e + 1;
    if (*p == '-')
        *Out++ = '-';
    if (*p == '-' || *p == '+')
        ++p;
    while (p + 1 < end && *p == '0')
        ++p;
    while (p < end)
        *Out++ = *p++;
    return Out;
}

}  // namespace

char* DxfRealChars(char* Out, double Value)
{
    if (Value == 0) {
        *Out = '0';
        return Out + 1;
    }
    // The shortest digits that read back as the value: when they are at
    // most 15, rounding to 15 digits gives the same ones (the value lies
    // within half a binary step of them, far inside half a unit of the 15th
    // digit), and this path is several times faster.
    // Subnormal values have fewer binary digits than that.
    const double magnitude = std::fabs(Value);
    if (magnitude < std::numeric_limits<double>::min())
        return RoundedRealChars(Out, Value);
    // Most values of a drawing: the shortest form is already the fixed one.
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        const auto f = std::to_chars(Out, Out + 32, Value);
        if (f.ec == std::errc() && !std::memchr(Out, 'e', static_cast<size_t>(f.ptr - Out))) {
            int digits = 0;
            bool leading = true;
            for (const char* p = Out; p != f.ptr; ++p) {
                if (*p < '0' || *p > '9')
                    continue;
                leading = leading && *p == '0';
                digits += leading ? 0 : 1;
            }
            if (digits <= 15)
                return f.ptr;
        }
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::scientific);
    if (r.ec != std::errc())
        return RoundedRealChars(Out, Value);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[24];
    int n = 0;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') {
            if (n == 17)
                return RoundedRealChars(Out, Value);
            digits[n++] = *p;
        }
    if (n > 15 || p == r.ptr)
        return RoundedRealChars(Out, Value);
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exponent);
    if (negative)
        *Out++ = '-';
    if (exponent < -4 || exponent >= 15) {
        *Out++ = digits[0];
        if (n > 1) {
            *Out++ = '.';
            std::memcpy(Out, digits + 1, static_cast<size_t>(n - 1));
            Out += n - 1;
        }
        *Out++ = 'E';
        return std::to_chars(Out, Out + 8, exponent).ptr;
    }
    if (exponent < 0) {
        *Out++ = '0';
        *Out++ = '.';
        for (int k = -1; k > exponent; --k)
            *Out++ = '0';
        std::memcpy(Out, digits, static_cast<size_t>(n));
        return Out + n;
    }
    const int whole = exponent + 1;
    for (int k = 0; k < whole; ++k)
        *Out++ = k < n ? digits[k] : '0';
    if (n > whole) {
        *Out++ = '.';
        std::memcpy(Out, digits + whole, static_cast<size_t>(n - whole));
        Out += n - whole;
    }
    return Out;
}

std::string DxfRealText(double Value)
{
    char buf[64];
    return std::string(buf, DxfRealChars(buf, Value));
}

std::string DxfColorText(int32_t Color)
{
    if (Color == -1)
        return "ByLayer";
    if (Color == -2)
        return "ByBlock";
    return std::to_string(Color);
}

std::string DxfLineWeightText(int32_t LineWeight) { return DxfColorText(LineWeight); }

std::string DxfHandleText(uint32_t Handle)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, Handle, 16);
    for (char* p = buf; p != r.ptr; ++p)
        if (*p >= 'a' && *p <= 'f')
            *p = static_cast<char>(*p - 'a' + 'A');
    return std::string(buf, r.ptr);
}

std::string DxfSafeName(std::string_view Name)
{
    std::string s(Utf8Prefix(Name, 255));
    const auto blank = [](char c) { return c == ' '; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    size_t first = 0;
    while (first < s.size() && blank(s[first]))
        ++first;
    s.erase(0, first);
    static constexpr std::string_view Removed[] = {"<", ">", "/", "\\", "\u201C", ":", ";",
                                                   "?", "*", "|", "=", "\u2018", ","};
    for (std::string_view r : Removed)
        for (size_t at = s.find(r); at != std::string::npos; at = s.find(r, at))
            s.erase(at, r.size());
    std::erase_if(s, [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
    if (s.empty()) {
        s = DefaultLayerName.empty() ? TranslateText("Βασική") : DefaultLayerName;
    }
    return s;
}

double DxfRealValue(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    size_t j = i;
    const auto digits = [&] {
        size_t n = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            ++j;
            ++n;
        }
        return n;
    };
    if (j < s.size() && (s[j] == '+' || s[j] == '-'))
        ++j;
    size_t n = digits();
    if (j < s.size() && s[j] == '.') {
        ++j;
        n += digits();
    }
    if (n == 0)
        return 0;
    size_t end = j;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        ++j;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (digits() > 0)
            end = j;
    }
    std::string_view number = s.substr(i, end - i);
    if (!number.empty() && number[0] == '+')
        number.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        return number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return v;
}

namespace {

// Line breaks replaced by Break, other control characters dropped.
std::string CleanText(std::string_view Text, std::string_view Break)
{
    std::string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            out += Break;
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
        } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string DxfSingleLineText(std::string_view Text) { return CleanText(Text, " "); }
std::string DxfMTextText(std::string_view Text) { return CleanText(Text, "\\P"); }

std::string ReadDxfTextFile(const std::filesystem::path& fName, std::string_view What)
{
    std::ifstream in(fName, std::ios::binary);
    std::ostringstream bytes;
    if (!in)
        throw EDxfError("Cannot open the " + std::string(What) + " " + fName.string());
    if (in.peek() != std::ifstream::traits_type::eof())
        bytes << in.rdbuf();
    return TextFileBytesToUtf8(bytes.str());
}

std::string DxfUpper(std::string_view Text)
{
    std::string s(Text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

TFileStringList::TFileStringList(const std::filesystem::path& fName, TAcadVersion aVersion)
    : Version(aVersion), FName(fName), Filestream(std::make_unique<platform::TAtomicFileWriter>(fName))
{
    if (std::error_code ec = Filestream->Error())
        throw EDxfError(FileErrorText(TFileStep::CreateFile, fName.string(), ec));
    Buffer = std::make_unique<char[]>(Capacity);
}

TFileStringList::~TFileStringList() = default;

void TFileStringList::AddLong(std::string_view s)
{
    FlushBuffer();
    if (s.size() + 2 <= Capacity) {
        Add(s);
        return;
    }
    // A line longer than the buffer goes to the file by itself.
    const std::string line = std::string(s) + "\r\n";
    std::string_view bytes = line;
    if (Version < TAcadVersion::AutoCadv2007) {
        Encoded.resize(line.size());
        Encoded.resize(Utf8ToCp1253(line, Encoded.data()));
        bytes = Encoded;
    }
    if (!Filestream->Write(bytes.data(), bytes.size()))
        throw EDxfError(FileErrorText(TFileStep::WriteFile, FName.string(), Filestream->Error()));
    Written += static_cast<int64_t>(bytes.size());
}

void TFileStringList::AddInt(std::string_view Code, int64_t Value)
{
    Add(Code);
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, Value);
    Add(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void TFileStringList::AddReal(std::string_view Code, double Value)
{
    Add(Code);
    char* at = Room(40);
    char* end = DxfRealChars(at, Value);
    end[0] = '\r';
    end[1] = '\n';
    Used += static_cast<size_t>(end + 2 - at);
}

void TFileStringList::AddXYZ(std::string_view Code, double X, double Y, double Z)
{
    char code[8];
    const size_t n = std::min(Code.size(), sizeof code);
    std::memcpy(code, Code.data(), n);
    const std::string_view c(code, n);
    AddReal(c, X);
    ++code[n - 2];
    AddReal(c, Y);
    ++code[n - 2];
    AddReal(c, Z);
}

void TFileStringList::AddHandle(std::string_view Code, uint32_t Handle)
{
    Add(Code);
    char* at = Room(12);
    const auto r = std::to_chars(at, at + 10, Handle, 16);
    for (char* p = at; p != r.ptr; ++p)
        if (*p >= 'a')
            *p = static_cast<char>(*p - 'a' + 'A');
    r.ptr[0] = '\r';
    r.ptr[1] = '\n';
    Used += static_cast<size_t>(r.ptr + 2 - at);
}

void TFileStringList::AddName(std::string_view Code, std::string_view Text)
{
    Add(Code);
    for (const char c : Text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
            Add(DxfSingleLineText(Text));
            return;
        }
    Add(Text);
}

void TFileStringList::FlushBuffer()
{
    if (Used == 0)
        return;
    std::string_view bytes(Buffer.get(), Used);
    if (Version < TAcadVersion::AutoCadv2007) {
        Encoded.resize(Used);
        Encoded.resize(Utf8ToCp1253(bytes, Encoded.data()));
        bytes = Encoded;
    }
    if (!Filestream->Write(bytes.data(), bytes.size()))
        throw EDxfError(FileErrorText(TFileStep::WriteFile, FName.string(), Filestream->Error()));
    Written += static_cast<int64_t>(bytes.size());
    Used = 0;
}

int64_t TFileStringList::FilestreamPosition()
{
    FlushBuffer();
    return Written;
}

void TFileStringList::Commit()
{
    FlushBuffer();
    if (std::error_code ec = Filestream->Commit())
        throw EDxfError(FileErrorText(TFileStep::WriteFile, FName.string(), ec));
}

}  // namespace vialtro
