/*
 * Converts script text between the editor's UTF-16 strings, the interpreter's single-byte text and
 * script files. Reading tells the encoding from the bytes, decodes them and brings all line ends
 * to "\n"; the encoding found is meant to be handed back when writing, which turns every line end
 * into CR LF. The code page is the one encoding here that can lose characters, so a caller can
 * check a text against it before writing.
 */
#include "script/editor/script_text.h"

#include "core/codepage.h"
#include "core/error.h"
#include "core/file_error_text.h"
#include "script/interpreter/run_time.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <fstream>

namespace vialtro {

std::string ToScriptBytes(const QString& text)
{
    std::string bytes;
    ToScriptBytes(QStringView(text), bytes);
    return bytes;
}

void ToScriptBytes(QStringView text, std::string& bytes)
{
    bytes.assign(static_cast<size_t>(text.size()), '?');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            bytes[static_cast<size_t>(i)] = c == '\n' ? '\r' : static_cast<char>(c);
        else if (!QChar::isSurrogate(c)) {
            // The character's UTF-8 bytes (two or three, it is no
            // surrogate) made in place.
            char utf8[3];
            // Alpha, U+03B1, takes the two-byte form: 0xC0 | 0x0E is CE, then 0x80 | 0x31 is B1.
            size_t n = 0;
            if (c < 0x800) {
                utf8[n++] = static_cast<char>(0xC0 | (c >> 6));
            } else {
                utf8[n++] = static_cast<char>(0xE0 | (c >> 12));
                utf8[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            utf8[n++] = static_cast<char>(0x80 | (c & 0x3F));
            char out[4];
            if (Utf8ToCp1253(std::string_view(utf8, n), out) == 1)
                bytes[static_cast<size_t>(i)] = out[0];
        }
    }
}

QString FromScriptBytes(const std::string& bytes)
{
    return QString::fromStdString(Cp1253ToUtf8(bytes));
}

bool FitsScriptCodePage(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            continue;
        if (c.isSurrogate())
            return false;
        // A character fits if it survives the round trip through the code page unchanged.
        const std::string utf8 = QString(c).toStdString();
        const std::string back = Cp1253ToUtf8(Utf8ToCp1253(utf8));
        if (back != utf8)
            return false;
    }
    return true;
}

QString ReadScriptFile(const std::string& fileName, TScriptFileEncoding* Encoding)
{
    // Cleared so that an older error is not reported for this file; if the open fails without
    // setting it, ENOENT stands in.
    errno = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EVialtroError(FileErrorText(TFileStep::OpenFile, fileName, errno != 0 ? errno : ENOENT));
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad())
        throw EVialtroError(FileErrorText(TFileStep::ReadFile, fileName, EIO));
    TScriptFileEncoding found = TScriptFileEncoding::Cp1253;
    QString text;
    // The marks are tested before the plain UTF-8 check, which a marked UTF-8 file could also
    // pass, losing the knowledge of its mark. A file of ASCII alone counts as code page.
    if (bytes.starts_with(Utf8ByteOrderMark)) {
        found = TScriptFileEncoding::Utf8WithMark;
        text = QString::fromUtf8(bytes.data() + Utf8ByteOrderMark.size(),
                                 static_cast<qsizetype>(bytes.size() - Utf8ByteOrderMark.size()));
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        found = bytes[0] == '\xFF' ? TScriptFileEncoding::Utf16LE : TScriptFileEncoding::Utf16BE;
        text = QString::fromStdString(TextFileBytesToUtf8(bytes));
    } else if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }) &&
               IsValidUtf8(bytes)) {
        found = TScriptFileEncoding::Utf8;
        text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } else {
        text = FromScriptBytes(bytes);
    }
    if (Encoding)
        *Encoding = found;
    // CR LF, CR or LF ends every line; the editor keeps one "\n", and the
    // last line ends with one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Must follow the CR LF replacement, or "a\r\nb" would become "a\n\nb". An empty file stays
    // empty below and gains no line.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text;
}

bool FitsScriptEncoding(const QString& text, TScriptFileEncoding Encoding)
{
    return Encoding != TScriptFileEncoding::Cp1253 || FitsScriptCodePage(text);
}

void WriteScriptFile(const std::string& fileName, const QString& text, TScriptFileEncoding Encoding)
{
    // Every line ends with CR LF.
    QString lines;
    lines.reserve(text.size() + text.size() / 16 + 2);
    qsizetype i = 0;
    // Each pass takes one line and its ending. "a\r\n\nb" gives "a", an empty line and "b"; a
    // final line break adds no further line, and a last line without one gets it.
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        lines.append(QStringView(text).mid(i, end - i)).append(QLatin1String("\r\n"));
        i = end + 1;
        if (end < text.size() && text[end] == QLatin1Char('\r') && i < text.size() && text[i] == QLatin1Char('\n'))
            ++i;
    }
    std::string out;
    switch (Encoding) {
    case TScriptFileEncoding::Cp1253: out = Utf8ToCp1253(lines.toStdString()); break;
    case TScriptFileEncoding::Utf8: out = lines.toStdString(); break;
    case TScriptFileEncoding::Utf8WithMark: out = std::string(Utf8ByteOrderMark) + lines.toStdString(); break;
    case TScriptFileEncoding::Utf16LE:
    case TScriptFileEncoding::Utf16BE: {
        const bool little = Encoding == TScriptFileEncoding::Utf16LE;
        out = little ? "\xFF\xFE" : "\xFE\xFF";
        // Surrogate pairs need no special care, as each unit is written by itself: U+03B1 becomes
        // B1 03 in little-endian order, 03 B1 in big-endian.
        for (QChar c : lines) {
            const char lo = static_cast<char>(c.unicode() & 0xFF), hi = static_cast<char>(c.unicode() >> 8);
            out.push_back(little ? lo : hi);
            out.push_back(little ? hi : lo);
        }
        break;
    }
    }
    // Opening empties an existing file, so the whole output is built before this point.
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file)
        throw EVialtroError(FileErrorText(TFileStep::CreateFile, fileName, FileCreationError(fileName)));
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file)
        throw EVialtroError(FileErrorText(TFileStep::WriteFile, fileName, EIO));
}

}  // namespace vialtro
