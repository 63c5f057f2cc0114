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
size_t Utf8ToCp1253(std::string_view text, char* out);
size_t Cp1253ToUtf8(std::string_view bytes, char* out);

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
