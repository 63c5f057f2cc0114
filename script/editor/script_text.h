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

// The file as lines of the code page (a UTF-8 byte-order mark selects
// UTF-8), each followed by "\n" in the editor's form; file errors raise
// EVialtroError.
QString ReadScriptFile(const std::string& fileName);
// The text as lines ended by CR LF in the code page, without a byte-order
// mark; file errors raise EVialtroError.
void WriteScriptFile(const std::string& fileName, const QString& text);

}  // namespace vialtro
