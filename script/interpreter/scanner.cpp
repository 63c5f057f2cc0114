/*
 * Turns a script text into a list of tokens in one pass, with no backtracking. Scan sets up the
 * state, then in each round skips blanks, compares the indentation at the start of a line, starts
 * a token and picks a scanning method by its first character. These methods advance through
 * Consume, which keeps position, row and column in step and collects the token's text. Block
 * structure comes from a stack of columns, whose changes become indent and dedent tokens. With
 * Highlighting set there are no indentation tokens, comments are kept and malformed input gives a
 * token instead of an error.
 */
#include "script/interpreter/scanner.h"

#include "script/interpreter/lang_error.h"

#include <charconv>

namespace vialtro {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// B and D are hexadecimal digits as well, so ScanNumber first gathers the letters and decides
// their meaning afterwards.
bool IsBaseLetter(char c)
{
    switch (c) {
    case 'B': case 'b': case 'D': case 'd': case 'Q': case 'q': case 'X': case 'x':
        return true;
    default:
        return false;
    }
}

// NUL is listed so that the end of the text reaches ScanSymbol. A character added here also needs
// a case there, or its token stays tkUnknown.
bool IsSymbolStart(char c)
{
    switch (c) {
    case '\0': case '\r': case '\'': case '*': case ',': case ':': case '.': case '=': case '>': case '{':
    case '[': case '<': case '(': case '-': case '+': case '}': case ']': case ')': case ';': case '/':
    case '|':
        return true;
    default:
        return false;
    }
}

}  // namespace

// Past the end it gives NUL, the same as the terminator, so callers can look ahead without a
// bounds check.
char TScanner::Peek(size_t ahead) const
{
    const size_t at = Pos + ahead;
    return at < Text.size() ? Text[at] : '\0';
}

void TScanner::Consume()
{
    if (Pos >= Text.size())
        return;
    const char c = Text[Pos++];
    Current.Text.push_back(c);
    // CR ends a row and takes a following LF with it, so the pair counts once. An LF without a CR
    // before it only advances the column.
    if (c == '\r') {
        ++LineIndex;
        LineCol = 1;
        BeginningOfLine = true;
        if (Pos < Text.size() && Text[Pos] == '\n') {
            Current.Text.push_back('\n');
            ++Pos;
        }
    } else {
        ++LineCol;
    }
}

void TScanner::StartToken()
{
    // A fresh token also drops the blanks that Scan consumed into the text of the previous one.
    // CharIndex, row and column all count from 1.
    Current = TToken{};
    Current.Id = tkUnknown;
    Current.SourceFile = SourceFile;
    Current.SourceText = SourceText;
    Current.CharIndex = static_cast<int32_t>(Pos + 1);
    Current.LineCol = LineCol;
    Current.LineIndex = LineIndex;
}

void TScanner::AddToken()
{
    if (!Highlighting && (Current.Id == tkLineComment || Current.Id == tkBlockComment))
        return;
    // StartToken makes the next token afresh: the strings move.
    Tokens.push_back(std::move(Current));
    ++TokenCount;
}

void TScanner::Fail(const std::string& message) const
{
    throw ELangLexicalError(CapitalizeLangMessage(message), Current);
}

// The stack holds the columns of the open blocks, rising from 1 at the bottom. Rows at columns 1,
// 5, 9 and 1 give two indents and then, at the last row, two dedents. As no column is below 1, the
// loop never pops the bottom entry.
void TScanner::CheckIndentation()
{
    BeginningOfLine = false;
    const int32_t c = LineCol;
    if (c == Indentation.back())
        return;
    if (c > Indentation.back()) {
        Indentation.push_back(c);
        StartToken();
        Current.Id = tkIndent;
        AddToken();
        return;
    }
    while (c < Indentation.back()) {
        Indentation.pop_back();
        StartToken();
        Current.Id = tkDedent;
        AddToken();
    }
    // The column must match a block that is still open: after 1 and 5, a row at 3 closes 5 and
    // then finds 1, which is an error.
    if (Indentation.back() < c) {
        // The error takes its position from Current, so a token is started at the offending column
        // first.
        StartToken();
        Fail("Nesting error");
    }
}

void TScanner::Scan(std::string_view sourceFile, std::string_view sourceText)
{
    SourceFile = std::string(sourceFile);
    // Colouring reads a token's kind and place only: its tokens share no
    // copy of the text, which would be made for every row.
    SourceText = Highlighting ? nullptr : std::make_shared<const std::string>(sourceText);
    Text.assign(sourceText);
    // The terminator lets every scanning loop stop on a character test alone.
    Text.push_back('\0');
    Pos = 0;
    LineCol = 1;
    LineIndex = 1;
    // The array keeps its room from an earlier text: a scanner that
    // colours an editor's rows one by one allocates it once.
    Tokens.clear();
    TokenCount = 0;
    Current = TToken{};
    Indentation.assign(1, 1);
    BeginningOfLine = true;

    for (;;) {
        while (Peek() == ' ' || Peek() == '\t')
            Consume();
        // Blank rows leave the flag set and the stack untouched, so an empty line inside a block
        // does not close it. A tab counts as one column.
        if (!Highlighting && BeginningOfLine && Peek() != '\0' && Peek() != '\r')
            CheckIndentation();
        StartToken();
        const char c = Peek();
        if (IsSymbolStart(c)) {
            ScanSymbol();
        } else if (IsDigit(c)) {
            ScanNumber();
        } else if (IsLetter(c)) {
            ScanIdentifier();
        } else {
            // A character that starts no token becomes a one-character tkUnknown token. Consuming
            // it is what keeps the loop moving.
            Consume();
        }
        if (Current.Id == tkEndOfText) {
            if (!Highlighting) {
                // StartToken overwrites Current, so the end token is set aside while the blocks
                // still open are closed. The dedents thus come before it in the list, and it keeps
                // its own position.
                const TToken end = Current;
                ++Pos;  // the position just past the terminating NUL
                ++LineCol;
                while (Indentation.size() > 1) {
                    Indentation.pop_back();
                    StartToken();
                    Current.Id = tkDedent;
                    AddToken();
                }
                Current = end;
            }
            AddToken();
            break;
        }
        AddToken();
    }
    Indentation.clear();
}

void TScanner::ScanSymbol()
{
    const char c = Peek();
    // The NUL is not consumed, so the end token has an empty text and Scan can step past it
    // itself.
    if (c == '\0') {
        // The terminating NUL (or a NUL inside the text) ends the text.
        Current.Id = tkEndOfText;
        return;
    }
    if (c == '\'') {
        ScanTextLiteral();
        return;
    }
    Consume();
    const char next = Peek();
    // Takes the longer symbol when the second character fits: ">=" is one token, while "> =" is
    // two.
    auto pair = [&](char second, TTokenId two, TTokenId one) {
        if (next == second) {
            Consume();
            Current.Id = two;
        } else {
            Current.Id = one;
        }
    };
    switch (c) {
    case '\r': Current.Id = tkEndOfLine; break;
    case '(': Current.Id = tkLParenthesis; break;
    case ')': Current.Id = tkRParenthesis; break;
    case ',': Current.Id = tkComma; break;
    case ';': Current.Id = tkSemicolon; break;
    case '[': Current.Id = tkLBracket; break;
    case ']': Current.Id = tkRBracket; break;
    case '{': Current.Id = tkLBrace; break;
    case '}': Current.Id = tkRBrace; break;
    case '|': Current.Id = tkVerticalBar; break;
    case '*': pair('=', tkAsteriskEqual, tkAsterisk); break;
    case '+': pair('=', tkPlusEqual, tkPlus); break;
    case '-': pair('=', tkMinusEqual, tkMinus); break;
    case '=': pair('=', tkEqual, tkAssignment); break;
    case '>': pair('=', tkGreaterOrEqual, tkGreater); break;
    case '.': pair('.', tkDoubleDot, tkDot); break;
    case '<':
        if (next == '=') {
            Consume();
            Current.Id = tkLessOrEqual;
        } else if (next == '>') {
            Consume();
            Current.Id = tkNotEqual;
        } else {
            Current.Id = tkLess;
        }
        break;
    case ':':
        switch (next) {
        case ':': Consume(); Current.Id = tkDoubleColon; break;
        case '[': Consume(); Current.Id = tkColonLBracket; break;
        case '{': Consume(); Current.Id = tkColonLBrace; break;
        case '~': Consume(); Current.Id = tkColonTilde; break;
        default: Current.Id = tkColon; break;
        }
        break;
    case '/':
        if (next == '=') {
            Consume();
            Current.Id = tkSlashEqual;
        } else if (next == '/') {
            Current.Id = tkLineComment;
            // Stops before the CR, so the row still gets its end-of-line token.
            while (Peek() != '\r' && Peek() != '\0')
                Consume();
        } else if (next == '*') {
            Current.Id = tkBlockComment;
            Consume();
            for (;;) {
                if (Peek() == '\0') {
                    if (!Highlighting)
                        Fail("Unterminated block comment");
                    break;
                }
                if (Peek() == '*' && Peek(1) == '/') {
                    Consume();
                    Consume();
                    break;
                }
                Consume();
            }
        } else {
            Current.Id = tkSlash;
        }
        break;
    default:
        break;
    }
}

void TScanner::ScanTextLiteral()
{
    Current.Id = tkLitString;
    Consume();  // the opening apostrophe
    // Collects the decoded characters, while the token's text keeps the source spelling with
    // apostrophes and backslashes.
    std::string& value = Current.Value.AsString;
    for (;;) {
        const char c = Peek();
        if (c == '\'') {
            Consume();
            return;
        }
        // A literal cannot span rows. The CR or NUL stays unread and becomes the next token.
        if (c == '\r' || c == '\0') {
            if (!Highlighting)
                Fail("Unterminated text literal");
            return;
        }
        if (c != '\\') {
            value.push_back(c);
            Consume();
            continue;
        }
        Consume();  // the backslash
        const char e = Peek();
        if (IsDigit(e)) {
            int code = 0;
            while (IsDigit(Peek())) {
                // Accumulation stops once the code exceeds 255, so a long run of digits cannot
                // overflow, yet all of them are consumed. "\65" gives the letter A; "\9999" stops
                // at 999 and is refused.
                if (code <= 255)
                    code = code * 10 + (Peek() - '0');
                Consume();
            }
            if (code > 255) {
                if (!Highlighting)
                    Fail("Invalid character code");
                code &= 0xFF;
            }
            value.push_back(static_cast<char>(code));
            continue;
        }
        switch (e) {
        case '\'':
        case '\r':
        case '\0':
            if (!Highlighting)
                Fail("Unterminated character escape sequence");
            // Reached only when highlighting. The character stays unread, so the next round ends
            // the literal at it.
            value.push_back('\0');
            continue;
        case 'a': value.push_back('\a'); break;
        case 'b': value.push_back('\b'); break;
        case 'f': value.push_back('\f'); break;
        case 'n': value.push_back('\n'); break;
        case 'r': value.push_back('\r'); break;
        case 't': value.push_back('\t'); break;
        case 'v': value.push_back('\v'); break;
        // Any other character stands for itself, which is how a doubled backslash gives one.
        default: value.push_back(e); break;
        }
        Consume();
    }
}

void TScanner::ScanNumber()
{
    // Takes every letter that might belong to a number, so "12ab" is one invalid literal rather
    // than a number and a name. E is among them, so "1e5" is refused as an integer, not read as an
    // exponent.
    while (IsDigit(Peek()) || IsHexLetter(Peek()) || IsBaseLetter(Peek()))
        Consume();
    // The dot needs a digit after it, so "1..5" scans as 1, the double dot and 5.
    if (Peek() == '.' && IsDigit(Peek(1))) {
        Consume();
        while (IsDigit(Peek()))
            Consume();
        Current.Id = tkLitReal;
        const std::string& t = Current.Text;
        double v = 0.0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
        // The whole text must be used up: in "0x1.5" the conversion stops at the x, and the
        // literal is refused.
        if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
            if (!Highlighting)
                Fail("Invalid floating point literal");
            v = 0.0;
        }
        Current.Value.AsReal = v;
        return;
    }
    Current.Id = tkLitInteger;
    std::string_view digits = Current.Text;
    uint32_t base = 10;
    // Only a letter after the leading zero names a base, so "0" and "012" stay decimal.
    if (digits.size() >= 2 && digits[0] == '0' && !IsDigit(digits[1])) {
        switch (digits[1]) {
        case 'B': case 'b': base = 2; break;
        case 'D': case 'd': base = 10; break;
        case 'Q': case 'q': base = 8; break;
        case 'X': case 'x': base = 16; break;
        default:
            if (!Highlighting)
                Fail("Invalid base designation");
            return;
        }
        digits.remove_prefix(2);
    }
    // Two's complement in 32 bits: larger values wrap. Unsigned arithmetic
    // keeps the wrap defined.
    uint32_t value = 0;
    uint32_t power = 1;
    static constexpr std::string_view DigitChars = "0123456789ABCDEF";
    // Works from the last digit up. "0x1F" adds 15 * 1 and 1 * 16 to give 31; "4294967295" ends as
    // -1.
    for (size_t i = digits.size(); i-- > 0;) {
        char c = digits[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        const size_t d = DigitChars.find(c);
        if (d == std::string_view::npos || d >= base) {
            if (!Highlighting)
                Fail("Invalid integer literal");
            value = 0;
            break;
        }
        value += static_cast<uint32_t>(d) * power;
        power *= base;
    }
    Current.Value.AsInteger = static_cast<int32_t>(value);
}

void TScanner::ScanIdentifier()
{
    while (IsLetter(Peek()) || IsDigit(Peek()))
        Consume();
    const std::string& name = Current.Text;
    Current.Value.AsString = name;
    // The comparison is case-sensitive, so "True" is not a boolean literal and goes on to the
    // keyword look-up.
    if (name == "true" || name == "false") {
        Current.Id = tkLitBoolean;
        Current.Value.AsBoolean = name == "true";
    } else if (name == "nil") {
        Current.Id = tkLitVariant;
        Current.Value.AsVariant = nullptr;
    } else {
        Current.Id = KeywordOf(name);
    }
}

}  // namespace vialtro
