#pragma once
// Script text between the editors (Qt strings) and the interpreter and the
// files (single-byte Windows-1253): one character of the editor is one
// byte of the script, so character indexes agree on both sides.
#include <QString>

#include <string>

namespace vialtro {

// Every UTF-16 unit becomes one byte; a character the code page lacks
// becomes "?", an editor line break (a lone "\n") a carriage return.
std::string ToScriptBytes(const QString& text);
// The same into bytes, which keeps its room for the next text.
void ToScriptBytes(QStringView text, std::string& bytes);
QString FromScriptBytes(const std::string& bytes);
// Whether every character of the text has a byte in the code page.
bool FitsScriptCodePage(const QString& text);

// How a script file's text is held: the code page (the interpreter's own),
// UTF-8 with or without its byte-order mark, or UTF-16 with its mark.
enum class TScriptFileEncoding { Cp1253, Utf8, Utf8WithMark, Utf16LE, Utf16BE };

// The file's text, each line followed by "\n" in the editor's form; the
// encoding is told by a byte-order mark, or by bytes above 0x7F that all
// form UTF-8, else it is the code page. A UTF file's characters all come
// in, those the code page lacks too; the encoding found goes to Encoding.
// File errors raise EVialtroError.
QString ReadScriptFile(const std::string& fileName, TScriptFileEncoding* Encoding = nullptr);
// Whether the encoding holds every character of the text.
bool FitsScriptEncoding(const QString& text, TScriptFileEncoding Encoding);
// The text as lines ended by CR LF in the encoding (a UTF one with the mark
// it was read with); file errors raise EVialtroError.
void WriteScriptFile(const std::string& fileName, const QString& text,
                     TScriptFileEncoding Encoding = TScriptFileEncoding::Cp1253);

}  // namespace vialtro
