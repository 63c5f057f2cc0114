#pragma once
// Text conversion between the model's UTF-8 and the encodings that files
// store: Windows-1253 (the Greek 8-bit code page, also the system's "ANSI"
// code page of this program) and UTF-16. Every conversion of the program goes
// through these functions.
//
// Windows-1253 leaves eleven bytes unassigned; they decode as Windows decodes
// them (the C1 controls U+0081 ... U+009F and the private-use characters
// U+F8F9, U+F8FA, U+F8FB for 0xAA, 0xD2, 0xFF), so that every byte string
// survives the way to UTF-8 and back unchanged. A character that the code
// page cannot hold becomes '?'. Invalid UTF-8 and lone UTF-16 surrogates
// become U+FFFD (or '?' in the 8-bit code page). No function throws.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vialtro {

std::string Cp1253ToUtf8(std::string_view bytes);
std::string Utf8ToCp1253(std::string_view text);
// The same into room the caller holds, for texts converted by the hundred
// thousand: the text put into out; the bytes written at out, which has room
// for text.size() bytes (no more are ever written), and their count; the
// text written at out, which has room for 3 * bytes.size() bytes, and its
// length.
void Cp1253ToUtf8(std::string_view bytes, std::string& out);
inline size_t Utf8ToCp1253(std::string_view text, char* out);  // below
inline size_t Cp1253ToUtf8(std::string_view bytes, char* out);  // below

namespace codepage_detail {

// Windows-1253, bytes 0x80-0xFF. The unassigned bytes carry the values that
// Windows gives them, so that they round-trip.
inline constexpr std::array<char16_t, 128> Cp1253HighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x008A, 0x2039, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F,
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0xF8F9, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
    0x03A0, 0x03A1, 0xF8FA, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xF8FB,
};

// The UTF-8 bytes of each byte of the high half: two or three of them.
struct RUtf8Bytes {
    uint8_t Length = 0;
    char Bytes[3] = {};
};

constexpr std::array<RUtf8Bytes, 128> MakeHighHalfUtf8()
{
    std::array<RUtf8Bytes, 128> table{};
    for (size_t i = 0; i < 128; ++i) {
        const char32_t c = Cp1253HighHalf[i];
        RUtf8Bytes& e = table[i];
        if (c < 0x800) {
            e.Length = 2;
            e.Bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            e.Bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            e.Length = 3;
            e.Bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            e.Bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            e.Bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return table;
}

inline constexpr std::array<RUtf8Bytes, 128> Cp1253HighHalfUtf8 = MakeHighHalfUtf8();

// The conversion into room from the text's first character on.
size_t Utf8ToCp1253From(std::string_view text, char* out);

}  // namespace codepage_detail

// In line, for the names read by the hundred thousand: a byte of the high
// half is two or three bytes of UTF-8.
inline size_t Cp1253ToUtf8(std::string_view bytes, char* out)
{
    char* at = out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            *at++ = ch;
        } else {
            const codepage_detail::RUtf8Bytes& e = codepage_detail::Cp1253HighHalfUtf8[b - 0x80];
            at[0] = e.Bytes[0];
            at[1] = e.Bytes[1];
            at[2] = e.Bytes[2];
            at += e.Length;
        }
    }
    return static_cast<size_t>(at - out);
}

namespace codepage_detail {

// The UTF-8 bytes of each byte of the high half in one word, the first
// byte lowest.
constexpr std::array<uint32_t, 128> MakeHighHalfUtf8Words()
{
    std::array<uint32_t, 128> words{};
    for (size_t i = 0; i < 128; ++i) {
        const RUtf8Bytes& e = codepage_detail::Cp1253HighHalfUtf8[i];
        for (int k = 0; k < e.Length; ++k)
            words[i] |= static_cast<uint32_t>(static_cast<unsigned char>(e.Bytes[k])) << (8 * k);
    }
    return words;
}
inline constexpr std::array<uint32_t, 128> Cp1253HighHalfUtf8Words = MakeHighHalfUtf8Words();

// The conversion of a word below past its ASCII: in line, for the
// names converted by the hundred thousand.
inline bool Cp1253WordToUtf8WordFrom(uint64_t bytes, size_t n, uint64_t high, uint64_t& word, size_t& length)
{
    if (n > 7)
        return false;
    // The ASCII bytes between the bytes of the high half go as they are, a
    // run at a time; each byte of the high half becomes its UTF-8.
    uint64_t out = 0;
    size_t at = 0;
    size_t from = 0;
    const auto ascii = [&](size_t to) {
        const size_t run = to - from;
        if (run == 0)
            return true;
        if (at + run > 7)
            return false;
        out |= ((bytes >> (8 * from)) & (~uint64_t{0} >> (64 - 8 * run))) << (8 * at);
        at += run;
        return true;
    };
    while (high != 0) {
        const auto i = static_cast<size_t>(std::countr_zero(high)) >> 3;
        high &= high - 1;
        if (!ascii(i))
            return false;
        const size_t b = (bytes >> (8 * i)) & 0xFF;
        const size_t bytesOf = Cp1253HighHalfUtf8[b - 0x80].Length;
        if (at + bytesOf > 7)
            return false;
        out |= static_cast<uint64_t>(Cp1253HighHalfUtf8Words[b - 0x80]) << (8 * at);
        at += bytesOf;
        from = i + 1;
    }
    if (!ascii(n))
        return false;
    word = out;
    length = at;
    return true;
}

}  // namespace codepage_detail

// The UTF-8 of a short text of n stored bytes gathered in one word, its
// first byte in the lowest and the bytes past n zero, and its length: for
// a name that goes in place, made without a round through memory, and a
// text of ASCII alone as it stands. False when it takes more than 7 bytes;
// word and length are then of no use.
inline bool Cp1253WordToUtf8Word(uint64_t bytes, size_t n, uint64_t& word, size_t& length)
{
    const uint64_t high = bytes & 0x8080808080808080u;
    if (high == 0 && n <= 7) {
        word = bytes;
        length = n;
        return true;
    }
    return codepage_detail::Cp1253WordToUtf8WordFrom(bytes, n, high, word, length);
}

// The same of the stored bytes as they lie.
inline bool Cp1253ToUtf8Word(std::string_view bytes, uint64_t& word, size_t& length)
{
    if (bytes.size() > 7)
        return false;
    uint64_t gathered = 0;
    for (size_t k = 0; k < bytes.size(); ++k)
        gathered |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
    return Cp1253WordToUtf8Word(gathered, bytes.size(), word, length);
}

// ASCII and the Greek letters (two bytes of UTF-8 each, at one place of the
// code page) go here in line, for the short names converted by the hundred
// thousand; from the first other character on the text goes to the whole
// conversion.
inline size_t Utf8ToCp1253(std::string_view text, char* out)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    char* at = out;
    while (p != end) {
        const auto b0 = static_cast<unsigned char>(*p);
        if (b0 < 0x80) {
            *at++ = *p++;
            continue;
        }
        if ((b0 & 0xFE) == 0xCE && end - p >= 2 && (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80) {
            const char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | (static_cast<unsigned char>(p[1]) & 0x3F);
            // Most of the Greek block lies at a fixed offset (0x0384 -> 0xB4).
            const char32_t b = c + 0xB4 - 0x0384;
            if (b >= 0xB4 && b <= 0xFF && codepage_detail::Cp1253HighHalf[b - 0x80] == c) {
                *at++ = static_cast<char>(b);
                p += 2;
                continue;
            }
        }
        return static_cast<size_t>(at - out) +
               codepage_detail::Utf8ToCp1253From(std::string_view(p, static_cast<size_t>(end - p)), at);
    }
    return static_cast<size_t>(at - out);
}

// The system's 8-bit ("ANSI") code page: Windows-1253.
inline std::string AnsiToUtf8(std::string_view bytes) { return Cp1253ToUtf8(bytes); }
inline std::string Utf8ToAnsi(std::string_view text) { return Utf8ToCp1253(text); }
inline void AnsiToUtf8(std::string_view bytes, std::string& out) { Cp1253ToUtf8(bytes, out); }
inline size_t Utf8ToAnsi(std::string_view text, char* out) { return Utf8ToCp1253(text, out); }
inline size_t AnsiToUtf8(std::string_view bytes, char* out) { return Cp1253ToUtf8(bytes, out); }

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-16 stored as bytes, little-endian or big-endian; an odd last byte is dropped.
std::string Utf16LeBytesToUtf8(std::string_view bytes);
std::string Utf16BeBytesToUtf8(std::string_view bytes);
std::string Utf8ToUtf16LeBytes(std::string_view text);

// The system's OEM code page of text exchange files: the Greek DOS code page
// 737. A character it cannot hold becomes '?'; every byte decodes.
std::string OemToUtf8(std::string_view bytes);
std::string Utf8ToOem(std::string_view text);

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);
// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// The number of characters of a UTF-8 text (continuation bytes do not
// count), and its first `count` characters.
size_t Utf8Length(std::string_view text);
std::string_view Utf8Prefix(std::string_view text, size_t count);

// The text of a file's bytes by their byte-order mark: UTF-8 (EF BB BF),
// UTF-16LE (FF FE) or UTF-16BE (FE FF), the mark removed; bytes without a mark
// are read in the system's 8-bit code page.
std::string TextFileBytesToUtf8(std::string_view bytes);
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace vialtro
