/*
 * Cuts a text into tokens, one for each call of Next. Next skips blanks and comments, notes where
 * the token starts, and chooses by its first character either a one-character token or a Scan
 * method that moves FPos past the whole token. Start must come first, since it sets the text and
 * the position that the methods share. Literal values go to Current.Value, or to String and Raw
 * for text and raw data, which keep their content until the next literal of that kind is scanned.
 */
#include "document/qzw_scanner.h"

#include <array>
#include <charconv>

namespace vialtro::qzw {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string_view TokenDescription(TTokenId id)
{
    // Indexed by the value of the enum, so the order must be that of TTokenId; a new kind needs
    // its text at the same place and a larger array.
    static constexpr std::array<std::string_view, 16> descriptions = {
        "a block comment",     "an end of line",       "the end of the file", "an equal sign",
        "an identifier",       "a left brace",         "a line comment",      "a boolean literal",
        "an integer literal",  "a floating point literal", "a text literal",  "a raw data literal",
        "a minus sign",        "a plus sign",          "a right brace",       "an unknown token",
    };
    return descriptions[static_cast<size_t>(id)];
}

std::string_view TScanner::TokenText(const TToken& token) const
{
    // CharIndex counts from 1; 0 marks a token that was never placed and gives an empty text, as
    // does a position past the end.
    if (token.CharIndex == 0 || token.CharIndex - 1 >= FText.size())
        return {};
    return FText.substr(token.CharIndex - 1, token.TextLength);
}

char TScanner::Peek(size_t ahead) const
{
    // A position past the end reads as NUL, so the scanning loops need no bounds test of their
    // own: each of them stops or fails on NUL.
    return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0';
}

void TScanner::Advance()
{
    ++FPos;
    ++FLineCol;
}

void TScanner::NextLine()
{
    // A CR and the LF after it.
    ++FPos;
    if (Peek() == '\n')
        ++FPos;
    FLineCol = 1;
    ++FLineIndex;
}

void TScanner::Fail(const char* message) const
{
    throw EQZWTextScanError(message);
}

void TScanner::Start(std::string_view text)
{
    FText = text;
    FPos = 0;
    FLineCol = 1;
    FLineIndex = 1;
    Current = TToken{};
    String.clear();
    Raw.clear();
}

const TToken& TScanner::Next()
{
    // Goes round again after a comment, which gives no token.
    for (;;) {
        while (Peek() == ' ' || Peek() == '\t')
            Advance();
        // A fresh token, with its place set before anything is scanned: when a Scan method raises,
        // Current already tells where the faulty token began.
        Current = TToken{};
        Current.CharIndex = static_cast<uint32_t>(FPos + 1);
        Current.LineCol = FLineCol;
        Current.LineIndex = FLineIndex;
        const char c = Peek();
        bool keep = true;
        switch (c) {
        // The position stays where it is, which is why a further call gives the end of the file
        // again.
        case '\0': Current.Id = TTokenId::tkEndOfFile; break;
        case '\r':
            // The line index was stored above, before NextLine raises it, so the token belongs to
            // the line it ends.
            Current.Id = TTokenId::tkEndOfLine;
            NextLine();
            break;
        case '=': Current.Id = TTokenId::tkEqual, Advance(); break;
        case '{': Current.Id = TTokenId::tkLBrace, Advance(); break;
        case '}': Current.Id = TTokenId::tkRBrace, Advance(); break;
        case '+': Current.Id = TTokenId::tkPlus, Advance(); break;
        case '-': Current.Id = TTokenId::tkMinus, Advance(); break;
        case '/':
            if (Peek(1) == '*') {
                ScanBlockComment();
                keep = false;
            } else {
                Current.Id = TTokenId::tkUnknown;
                Advance();
            }
            break;
        case ';':
            ScanLineComment();
            keep = false;
            break;
        case '\'': ScanText(); break;
        case '<': ScanRaw(); break;
        default:
            if (IsDigit(c)) {
                ScanNumber();
            } else if (IsLetter(c)) {
                ScanWord();
            } else {
                // One character: a whole UTF-8 sequence.
                Current.Id = TTokenId::tkUnknown;
                // Bytes of the form 10xxxxxx continue a UTF-8 sequence: C3 A9 becomes one unknown
                // token with a TextLength of 2.
                Advance();
                while ((static_cast<unsigned char>(Peek()) & 0xC0) == 0x80)
                    ++FPos;
            }
            break;
        }
        if (!keep)
            continue;
        // FPos counts from 0 and CharIndex from 1: a token at offsets 5 to 7 has CharIndex 6 and
        // leaves FPos at 8, so its length is 8 + 1 - 6 = 3.
        Current.TextLength = static_cast<uint32_t>(FPos + 1 - Current.CharIndex);
        ++TokensScanned;
        return Current;
    }
}

void TScanner::ScanBlockComment()
{
    Advance();
    Advance();
    for (;;) {
        const char c = Peek();
        if (c == '\0')
            Fail("Unterminated block comment");
        if (c == '*' && Peek(1) == '/') {
            Advance();
            Advance();
            return;
        }
        // Line ends inside the comment are counted, to keep the line numbers of later tokens
        // right.
        if (c == '\r')
            NextLine();
        else
            Advance();
    }
}

void TScanner::ScanLineComment()
{
    // Stops before the CR, so the line end still arrives as a token or, in a raw literal, as a
    // line break.
    while (Peek() != '\r' && Peek() != '\0')
        Advance();
}

void TScanner::ScanText()
{
    Current.Id = TTokenId::tkLitString;
    Advance();
    std::string& value = String;
    value.clear();
    for (;;) {
        const char c = Peek();
        if (c == '\0' || c == '\r')
            Fail("Unterminated text literal");
        if (c == '\'') {
            // A doubled quote stands for one: the first is skipped and the second appended, so
            // 'it''s' gives it's. A single quote ends the literal.
            if (Peek(1) != '\'')
                break;
            Advance();
        }
        value += c;
        Advance();
    }
    Advance();
}

void TScanner::ScanRaw()
{
    Current.Id = TTokenId::tkLitRaw;
    // Blanks, line ends and comments may stand between the bytes but not between the two digits of
    // one: "<0A FF>" gives 10 and 255, while "<0 A>" fails.
    Advance();
    std::vector<uint8_t>& bytes = Raw;
    bytes.clear();
    for (;;) {
        const char c = Peek();
        if (c == '\0')
            Fail("Unterminated raw data literal");
        if (c == '>') {
            Advance();
            break;
        }
        if (c == ' ') {
            Advance();
        } else if (c == '\r') {
            NextLine();
        } else if (c == ';') {
            ScanLineComment();
        } else if (c == '/') {
            if (Peek(1) != '*')
                Fail("Unknown token");
            ScanBlockComment();
        } else if (HexValue(c) >= 0) {
            const int low = HexValue(Peek(1));
            if (low < 0)
                Fail("Invalid raw data literal");
            // The high digit comes first: "F0" is 15 * 16 + 0 = 240.
            bytes.push_back(static_cast<uint8_t>(HexValue(c) * 16 + low));
            Advance();
            Advance();
        } else {
            Fail("Invalid raw data literal");
        }
    }
}

void TScanner::ScanNumber()
{
    const size_t start = FPos;
    while (IsDigit(Peek()))
        Advance();
    bool real = false;
    // A point followed by a second one is left alone: "1..2" starts with the integer 1. A sign or
    // an exponent is not part of the number: "1e5" gives the integer 1 and the name e5.
    if (Peek() == '.' && Peek(1) != '.') {
        real = true;
        Advance();
        while (IsDigit(Peek()))
            Advance();
    }
    const std::string_view digits = FText.substr(start, FPos - start);
    if (real) {
        Current.Id = TTokenId::tkLitReal;
        // "1." has no digits after the point; the conversion reads it as 1.
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), Current.Value.AsReal);
        if (result.ec != std::errc())
            throw EQZWTextScanError("'" + std::string(digits) + "' is not a valid floating point value");
    } else {
        Current.Id = TTokenId::tkLitInteger;
        // Digits beyond the range of int64_t end in the error below rather than wrap.
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), Current.Value.AsInteger);
        if (result.ec != std::errc())
            throw EQZWTextScanError("'" + std::string(digits) + "' is not a valid integer value");
    }
}

void TScanner::ScanWord()
{
    const size_t start = FPos;
    while (IsLetter(Peek()) || IsDigit(Peek()))
        Advance();
    const std::string_view word = FText.substr(start, FPos - start);
    // The two boolean words are compared as chunk names are, so neither can reach the reader as an
    // identifier.
    if (SameChunkName(word, "True") || SameChunkName(word, "False")) {
        Current.Id = TTokenId::tkLitBoolean;
        Current.Value.AsBoolean = SameChunkName(word, "True");
    } else {
        Current.Id = TTokenId::tkIdentifier;
    }
}

}  // namespace vialtro::qzw
