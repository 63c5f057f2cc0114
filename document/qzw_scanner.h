#pragma once
// TScanner: the lexical scanner of the text chunk form. It turns the whole
// text (UTF-8, lines ended by CR LF, followed by NUL characters) into tokens:
// names, braces, equal signs, signs, boolean, integer, real, text and raw
// data literals, line ends and the end of the file. Comments ("; ..." to the
// line's end, "/* ... */" anywhere between tokens and inside raw literals) are
// dropped. Lexical errors raise EQZWTextScanError; Current then holds the
// token being scanned.
#include "document/qzw.h"

#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

enum class TTokenId : uint8_t {
    tkBlockComment,
    tkEndOfLine,
    tkEndOfFile,
    tkEqual,
    tkIdentifier,
    tkLBrace,
    tkLineComment,
    tkLitBoolean,
    tkLitInteger,
    tkLitReal,
    tkLitString,
    tkLitRaw,
    tkMinus,
    tkPlus,
    tkRBrace,
    tkUnknown,
};

// "a block comment", "an end of line", ... as error messages name the kinds.
std::string_view TokenDescription(TTokenId id);

struct TTokenValue {
    bool AsBoolean = false;
    int64_t AsInteger = 0;
    double AsReal = 0;
    // Text and raw literals: the index of the value in the scanner's
    // Strings or Raws.
    uint32_t Index = 0;
};

struct TToken {
    TTokenId Id = TTokenId::tkUnknown;
    TTokenValue Value;
    // The token's characters: byte offset in the text (from 1) and length.
    uint32_t CharIndex = 0;
    uint32_t TextLength = 0;
    uint32_t LineCol = 0;    // from 1, in bytes of the line
    uint32_t LineIndex = 0;  // from 1
};

class TScanner {
public:
    void Scan(std::string_view text);

    std::string_view Text() const { return FText; }
    std::string_view TokenText(const TToken& token) const;
    const std::string& StringValue(const TToken& token) const { return Strings[token.Value.Index]; }
    const std::vector<uint8_t>& RawValue(const TToken& token) const { return Raws[token.Value.Index]; }

    std::vector<TToken> Token;
    std::vector<std::string> Strings;
    std::vector<std::vector<uint8_t>> Raws;
    TToken Current;

private:
    char Peek(size_t ahead = 0) const;
    void Advance();
    void NextLine();
    [[noreturn]] void Fail(const char* message) const;
    void ScanBlockComment();
    void ScanLineComment();
    void ScanText();
    void ScanRaw();
    void ScanNumber();
    void ScanWord();

    std::string_view FText;
    size_t FPos = 0;  // 0-based byte offset
    uint32_t FLineCol = 1;
    uint32_t FLineIndex = 1;
};

}  // namespace vialtro
