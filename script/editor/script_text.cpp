#include "script/editor/script_text.h"

#include "core/codepage.h"
#include "core/error.h"
#include "core/file_error_text.h"
#include "script/interpreter/run_time.h"

#include <cerrno>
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
        const std::string utf8 = QString(c).toStdString();
        const std::string back = Cp1253ToUtf8(Utf8ToCp1253(utf8));
        if (back != utf8)
            return false;
    }
    return true;
}

QString ReadScriptFile(const std::string& fileName)
{
    std::string text = TRunTime::LoadSourceFile(fileName);
    // CR LF ends every line; the editor keeps one "\n".
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r')
            lines.push_back(text[i]);
    return FromScriptBytes(lines);
}

void WriteScriptFile(const std::string& fileName, const QString& text)
{
    std::string bytes = Utf8ToCp1253(text.toStdString());
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    size_t i = 0;
    while (i <= bytes.size()) {
        const size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string::npos) {
            if (i < bytes.size())
                out.append(bytes, i, std::string::npos).append("\r\n");
            break;
        }
        out.append(bytes, i, end - i).append("\r\n");
        i = end + 1;
        if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n')
            ++i;
    }
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file)
        throw EVialtroError(FileErrorText(TFileStep::CreateFile, fileName, FileCreationError(fileName)));
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file)
        throw EVialtroError(FileErrorText(TFileStep::WriteFile, fileName, EIO));
}

}  // namespace vialtro
