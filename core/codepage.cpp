/*
 * Converts between encodings mostly by decoding one character to its code point and writing that
 * out in the target form. NextUtf8 is the strict decoder behind the UTF-8 readers here, and it
 * marks bad input by U+FFFD together with a step of one byte, which the validity functions rely
 * on. UTF-16 in either byte order ends in Utf16UnitsToUtf8. Windows-1253 uses the header's tables,
 * while the OEM page goes through iconv.
 */
#include "core/codepage.h"

#include <bit>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

#include <array>
#include <memory>
#include <utility>
#include <cstdint>

namespace vialtro {

namespace {

constexpr char32_t Replacement = 0xFFFD;

constexpr const std::array<char16_t, 128>& HighHalf = codepage_detail::Cp1253HighHalf;

// The byte of a character in Windows-1253, or -1.
int Cp1253Byte(char32_t c)
{
    if (c < 0x80)
        return static_cast<int>(c);
    // Most of the Greek block maps by a fixed offset (0x0384 -> 0xB4).
    if (c >= 0x0384 && c <= 0x03CE) {
        // U+03B1 gives 0x2D + 0xB4 = 0xE1, which the table confirms. U+0385 gives 0xB5, where the
        // table holds U+00B5, so it falls through to the search and is found at 0xA1.
        const int b = static_cast<int>(c - 0x0384) + 0xB4;
        if (HighHalf[b - 0x80] == c)
            return b;
    }
    for (int i = 0; i < 128; ++i)
        if (HighHalf[i] == c)
            return 0x80 + i;
    return -1;
}

// Does not check c: callers have already replaced surrogates, and no larger value than U+10FFFF
// reaches it.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one character at text[i], advancing i. Invalid sequences (overlong
// forms, surrogates, values above U+10FFFF, cut sequences) give U+FFFD and
// advance by one byte.
char32_t NextUtf8(std::string_view text, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return Replacement;
    }
    if (i + length > text.size()) {
        ++i;
        return Replacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        // Only the lead byte is given up, since the byte that breaks the sequence may begin a
        // character itself: E2 41 42 gives U+FFFD, then A and B.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return Replacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80. The 80 left over is then
    // refused on its own, so the pair gives two U+FFFD.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += length;
    return c;
}

// Takes the units through a function, so that one loop serves both a UTF-16 string and raw bytes,
// which may not be aligned for char16_t.
template <typename NextUnit>
std::string Utf16UnitsToUtf8(size_t count, NextUnit unit)
{
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            const char32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                // The unit after a lone high surrogate is not consumed; it is read in its own
                // turn. A high surrogate at the very end takes the branch below.
                c = Replacement;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = Replacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace

constexpr const auto& HighHalfUtf8 = codepage_detail::Cp1253HighHalfUtf8;

// Room for a conversion's bytes: on the stack for a short text, so that
// names and short texts, converted by the hundred thousand when a file is
// read or written, are written once into their string and nothing more.
class TConvertRoom {
public:
    explicit TConvertRoom(size_t bytes)
    {
        if (bytes > sizeof FSmall) {
            FLarge = std::make_unique_for_overwrite<char[]>(bytes);
            FData = FLarge.get();
        }
    }
    char* Data() { return FData; }

private:
    // Left uninitialised. At three bytes for each stored byte, Windows-1253 texts of up to 64
    // bytes fit here.
    char FSmall[192];
    std::unique_ptr<char[]> FLarge;
    // May point into the object itself, so the object must stay where it was made.
    char* FData = FSmall;
};

// The inline converter stores three bytes for every high byte even when it keeps two, so the room
// needs the full factor of 3. Since out is assigned only after the conversion, bytes may be a view
// of out.
void Cp1253ToUtf8(std::string_view bytes, std::string& out)
{
    // Three bytes at most for each.
    TConvertRoom room(3 * bytes.size());
    out.assign(room.Data(), Cp1253ToUtf8(bytes, room.Data()));
}

std::string Cp1253ToUtf8(std::string_view bytes)
{
    std::string out;
    Cp1253ToUtf8(bytes, out);
    return out;
}

// Each turn consumes at least one byte of text and writes exactly one, so the output never
// outgrows the input.
size_t codepage_detail::Utf8ToCp1253From(std::string_view text, char* out)
{
    char* at = out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            *at++ = static_cast<char>(b0);
            ++i;
            continue;
        }
        char32_t c = 0;
        // A well-formed two-byte sequence (the Greek letters) decoded here,
        // anything else by the full decoder.
        if ((b0 & 0xE0) == 0xC0 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 && b0 >= 0xC2) {
            // C0 and C1 can only start overlong forms; they are left to NextUtf8, which refuses
            // them.
            c = (static_cast<char32_t>(b0 & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            i += 2;
        } else {
            // Through a copy, so that the loop's own position stays in a
            // register instead of going to memory for every character.
            size_t next = i;
            c = NextUtf8(text, next);
            i = next;
        }
        // U+FFFD has no place in the table, so a byte refused by the decoder also ends as '?'.
        const int b = Cp1253Byte(c);
        *at++ = b < 0 ? '?' : static_cast<char>(b);
    }
    return static_cast<size_t>(at - out);
}

std::string Utf8ToCp1253(std::string_view text)
{
    // Never more bytes than the text has.
    TConvertRoom room(text.size());
    return std::string(room.Data(), Utf8ToCp1253(text, room.Data()));
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any text: a character of four bytes becomes two units, and shorter ones become
    // one.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = NextUtf8(text, i);
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    return Utf16UnitsToUtf8(text.size(), [&](size_t i) { return static_cast<char32_t>(text[i]); });
}

std::string Utf16LeBytesToUtf8(std::string_view bytes)
{
    return Utf16UnitsToUtf8(bytes.size() / 2, [&](size_t i) {
        // Without the casts a signed char of 0x80 or more would spread its sign bits over the
        // whole unit.
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    });
}

std::string Utf16BeBytesToUtf8(std::string_view bytes)
{
    std::string swapped(bytes.substr(0, bytes.size() & ~size_t(1)));
    for (size_t i = 0; i + 1 < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    return Utf16LeBytesToUtf8(swapped);
}

std::string Utf8ToUtf16LeBytes(std::string_view text)
{
    const std::u16string units = Utf8ToUtf16(text);
    std::string out;
    out.reserve(units.size() * 2);
    for (const char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t start = i;
        // A stored U+FFFD (EF BF BD) is valid and advances by three bytes; only a refused byte
        // advances by one.
        if (NextUtf8(bytes, i) == Replacement && i - start == 1)
            return false;
    }
    return true;
}

std::string ValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        const char32_t c = NextUtf8(text, i);
        if (c == Replacement && i - start == 1)  // an invalid byte, not a stored U+FFFD
            AppendUtf8(out, c);
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

std::string TextFileBytesToUtf8(std::string_view bytes)
{
    if (bytes.starts_with(Utf8ByteOrderMark))
        return ValidUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16LeBytesToUtf8(bytes.substr(2));
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16BeBytesToUtf8(bytes.substr(2));
    // Unmarked UTF-8 is not detected: the bytes CE B1 are read as the two characters U+039E and
    // U+00B1.
    return AnsiToUtf8(bytes);
}

size_t Utf8Length(std::string_view text)
{
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Cuts just before the lead byte of character count + 1, so no character is split. A text with no
// more than count characters comes back whole. The result is a view into text and lives no longer
// than its bytes.
std::string_view Utf8Prefix(std::string_view text, size_t count)
{
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (n == count)
                return text.substr(0, i);
            ++n;
        }
    }
    return text;
}

namespace {

// One conversion through the C library's converters, one character at a
// time where the target cannot hold it.
std::string Iconv(const char* to, const char* from, std::string_view in, std::string_view fallback)
{
    iconv_t cd = ::iconv_open(to, from);
    // Without a converter for the pair, the input goes back unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);
    std::string out;
    std::string input(in);
    char* src = input.data();
    size_t srcLeft = input.size();
    char buffer[256];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        // Moves src and srcLeft past what it converted. A full buffer (E2BIG) is therefore no
        // failure: the next turn goes on from there with the buffer empty again.
        const size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character the target cannot hold, or a broken sequence: one
            // replacement for it, then go on after it.
            out.append(fallback);
            size_t skip = 1;
            // The lead byte tells the length, so a three-byte character gets one fallback, not
            // three. Other sources advance by one byte.
            if (std::string_view(from) == "UTF-8") {
                const auto lead = static_cast<unsigned char>(*src);
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            }
            // A sequence cut off at the end may announce more bytes than are left; without the cap
            // srcLeft would wrap around.
            skip = std::min(skip, srcLeft);
            src += skip;
            srcLeft -= skip;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    ::iconv_close(cd);
    return out;
}

}  // namespace

std::string OemToUtf8(std::string_view bytes) { return Iconv("UTF-8", "CP737", bytes, "\xEF\xBF\xBD"); }

// ValidUtf8 comes first so that the skip by lead byte in Iconv covers exactly one character.
std::string Utf8ToOem(std::string_view text) { return Iconv("CP737", "UTF-8", ValidUtf8(text), "?"); }

}  // namespace vialtro
