#pragma once
// TScanner: the lexical scanner of the text chunk form. It reads the text
// (UTF-8, lines ended by CR LF, followed by NUL characters) one token at a
// time: names, braces, equal signs, signs, boolean, integer, real, text and
// raw data literals, line ends and the end of the file. Comments ("; ..." to
// the line's end, "/* ... */" anywhere between tokens and inside raw
// literals) are dropped. Lexical errors raise EQZWTextScanError; Current then
// holds the token being scanned.
//
// Tokens are not kept: the reader holds the few it needs, so that reading
// needs no memory beyond the text itself.
#include "document/qzw.h"

#include <string>
#include <string_view>
#include <vector>

// The script language has a scanner and tokens of its own: these live
// apart so that a program holding both links.
namespace vialtro::qzw {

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
    // Starts over at the beginning of text, which must outlive the scanner's
    // use of it.
    void Start(std::string_view text);
    // Scans the next token into Current; after the end of the file it gives
    // the end of the file again.
    const TToken& Next();

    std::string_view Text() const { return FText; }
    std::string_view TokenText(const TToken& token) const;
    // The value of the text or raw literal in Current.
    std::string String;
    std::vector<uint8_t> Raw;
    TToken Current;
    // How many tokens were scanned since the text was first started, for
    // tests that check that reading is linear in the size of the file.
    uint64_t TokensScanned = 0;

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

}  // namespace vialtro::qzw
