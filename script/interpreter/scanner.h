#pragma once
// The scanner of the script language: a text becomes an array of tokens.
//
// In the normal mode (for parsing) comments are dropped, the indentation of
// lines becomes indent and dedent tokens, and the first malformed literal or
// inconsistent indentation raises ELangLexicalError. In highlighting mode
// (editors) comments stay, there are no indent or dedent tokens and nothing
// raises, so that a partly typed text can still be coloured.
//
// Any bytes scan: each character is looked at a bounded number of times and
// every token lies inside the text (the end of the text is one past its last
// character; the closing dedents one further).
#include "script/interpreter/token.h"

#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TScanner {
public:
    TScanner() = default;

    // Set by the owner before scanning to get the editor mode.
    bool Highlighting = false;

    // Tokenises the whole text (Windows-1253 bytes) into Tokens; the file
    // name, which may be empty, is copied into every token. A NUL byte
    // ends the text.
    void Scan(std::string_view sourceFile, std::string_view sourceText);

    TTokenArray Tokens;
    int32_t TokenCount = 0;

private:
    char Peek(size_t ahead = 0) const;
    void Consume();
    void StartToken();
    void AddToken();
    void CheckIndentation();
    void ScanSymbol();
    void ScanTextLiteral();
    void ScanNumber();
    void ScanIdentifier();
    [[noreturn]] void Fail(const std::string& message) const;

    std::string SourceFile;
    TSourceText SourceText;
    // The text with its terminating NUL.
    std::string Text;
    size_t Pos = 0;  // 0-based index into Text
    int32_t LineCol = 1;
    int32_t LineIndex = 1;
    TToken Current;
    std::vector<int32_t> Indentation;
    bool BeginningOfLine = true;
};

}  // namespace vialtro
