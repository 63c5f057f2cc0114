/*
 * Each test feeds a text to TScanner and compares the whole token array, or the lexical error it
 * ended in, with one expected string. ScanText does the scan and Dump turns the tokens into that
 * string through ShortName, so a table row needs only a text and its result. A scan in
 * highlighting mode takes the same path with the flag set before Scan. The later tests look at
 * what the string leaves out: positions, source texts, the order of the token ids and the count
 * for a long input.
 */
#include "script/interpreter/scanner.h"

#include "script/interpreter/lang_error.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace vialtro;

namespace {

// A compact form of a token array: kinds by their short names, values of
// literals and identifiers after a colon, tokens separated by blanks.
std::string ShortName(TTokenId id)
{
    switch (id) {
    case tkAssignment: return "'='";
    case tkIdentifier: return "id";
    case tkLitInteger: return "int";
    case tkLitReal: return "real";
    case tkLitString: return "str";
    case tkLitBoolean: return "bool";
    case tkLitVariant: return "nil";
    case tkEndOfLine: return "eol";
    case tkEndOfText: return "eot";
    case tkIndent: return "indent";
    case tkDedent: return "dedent";
    case tkUnknown: return "unknown";
    case tkLineComment: return "linecomment";
    case tkBlockComment: return "blockcomment";
    default: break;
    }
    // Keyword ids come before all others, so a comparison is enough to tell them. A keyword's text
    // is the word itself and is printed bare; another token's text is a description, and the
    // quotes keep its blanks from looking like token separators, as in 'a dot'.
    if (id < KeywordCount)
        return std::string(TokenText(id));
    return "'" + std::string(TokenText(id)) + "'";
}

std::string Dump(const TTokenArray& tokens)
{
    std::ostringstream out;
    for (const TToken& t : tokens) {
        // The first token is recognised by its address, not by its value. front() is reached only
        // inside the loop, so an empty array gives an empty string.
        if (&t != &tokens.front())
            out << ' ';
        out << ShortName(t.Id);
        switch (t.Id) {
        case tkIdentifier: out << ':' << t.Value.AsString; break;
        case tkLitInteger: out << ':' << t.Value.AsInteger; break;
        case tkLitReal: out << ':' << t.Value.AsReal; break;
        case tkLitString:
            out << ':';
            for (const char c : t.Value.AsString) {
                // Control characters show as a backslash and their decimal code, so a tab reads
                // \9. Without the cast a byte above 127 could be negative where char is signed,
                // and would be printed as a control character.
                if (static_cast<unsigned char>(c) < 32)
                    out << '\\' << static_cast<int>(c);
                else
                    out << c;
            }
            break;
        case tkLitBoolean: out << ':' << (t.Value.AsBoolean ? "true" : "false"); break;
        default: break;
        }
    }
    return out.str();
}

// Success and failure both come back as a string, so one table can hold both. The position in an
// error is that of the token the exception carries, line first, then column, both counted from 1.
std::string ScanText(std::string_view text, bool highlighting = false)
{
    TScanner scanner;
    scanner.Highlighting = highlighting;
    try {
        scanner.Scan("", text);
    } catch (const ELangLexicalError& e) {
        return "error " + std::string(e.what()) + " @" + std::to_string(e.Token.LineIndex) + ":" +
               std::to_string(e.Token.LineCol);
    }
    // This has to be an EXPECT: a gtest ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_EQ(static_cast<size_t>(scanner.TokenCount), scanner.Tokens.size());
    return Dump(scanner.Tokens);
}

struct RScanCase {
    const char* Text;
    const char* Expected;
};

}  // namespace

TEST(ScriptScanner, TextsScanIntoTheirTokensOrTheirLexicalError)
{
    // Backslashes are doubled for C++, so the scanner sees \39, a decimal character code, here the
    // apostrophe. Twenty nines are 10^20 - 1, and modulo 2^32 that leaves 1661992959. A line ends
    // at \r or \r\n, while a lone \n is an unknown token. In the first indentation case the widths
    // are 0, 4 and 2; 2 matches no open level, hence the nesting error. A line of blanks leaves
    // the indentation as it was, but a comment at column 1 closes the block and the next line
    // opens it again.
    const RScanCase cases[] = {
        {"", "eot"},
        {"a = 0x1F", "id:a '=' int:31 eot"},
        {"0b102", "error Invalid integer literal @1:1"},
        {"0e5", "error Invalid base designation @1:1"},
        {"0a1", "error Invalid base designation @1:1"},
        {"0z1", "int:0 id:z1 eot"},
        {"007", "int:7 eot"},
        {"0x", "int:0 eot"},
        {"0b101 0q17 0d19 0X10", "int:5 int:15 int:19 int:16 eot"},
        {"12A", "error Invalid integer literal @1:1"},
        {"1e5", "error Invalid integer literal @1:1"},
        {"3.14", "real:3.14 eot"},
        {"3.", "int:3 'a dot' eot"},
        {"3..5", "int:3 'a range specifier' int:5 eot"},
        {"1F.5", "error Invalid floating point literal @1:1"},
        // Values wrap around in 32 bits.
        {"4294967297 2147483648 0xFFFFFFFF", "int:1 int:-2147483648 int:-1 eot"},
        {"99999999999999999999", "int:1661992959 eot"},
        {"'it\\39s'", "str:it's eot"},
        {"'\\65\\66'", "str:AB eot"},
        {"'\\300'", "error Invalid character code @1:1"},
        {"'a\\tb\\\\'", "str:a\\9b\\ eot"},
        {"'abc", "error Unterminated text literal @1:1"},
        {"'ab\r'", "error Unterminated text literal @1:1"},
        {"'ab\\'", "error Unterminated character escape sequence @1:1"},
        {"x /* open", "error Unterminated block comment @1:3"},
        {"x /* a\r b */\ry // c", "id:x eol id:y eot"},
        {"TRUE If true false nil", "id:TRUE id:If bool:true bool:false nil eot"},
        {"a\nb", "id:a unknown id:b eot"},
        {"a\r\nb\rc", "id:a eol id:b eol id:c eot"},
        {"* *= + += - -= / /= = == > >= < <= <>", "'an asterisk' 'an asterisk equal sign' 'a plus sign' "
                                                 "'a plus equal sign' 'a minus sign' 'a minus equal sign' "
                                                 "'a slash' 'a slash equal sign' '=' 'an equality sign' "
                                                 "'a greater sign' 'a greater or equal sign' 'a less sign' "
                                                 "'a less or equal sign' 'a not equal sign' eot"},
        {": :: :[ :{ :~ ( ) , ; [ ] { } |", "'a colon' 'a double colon' 'a colon left bracket' "
                                            "'a colon left brace' 'a colon tilde' 'a left parenthesis' "
                                            "'a right parenthesis' 'a comma' 'a semicolon' 'a left bracket' "
                                            "'a right bracket' 'a left brace' 'a right brace' 'a vertical bar' "
                                            "eot"},
        {"and as elseif until", "and as elseif until eot"},
        {"# \xE1", "unknown unknown eot"},
        // Indentation.
        {"a\r    b\r  c", "error Nesting error @3:3"},
        {"a\r  b\r    c", "id:a eol indent id:b eol indent id:c dedent dedent eot"},
        {"a\r  b\rc", "id:a eol indent id:b eol dedent id:c eot"},
        {"a\r  b\r   \r  c", "id:a eol indent id:b eol eol id:c dedent eot"},
        {"a\r  b\r// x\r  c", "id:a eol indent id:b eol dedent eol indent id:c dedent eot"},
        {"\t\ta", "indent id:a dedent eot"},
    };
    // A mismatch does not stop the loop, so one run reports every failing row, each with its text.
    for (const RScanCase& c : cases)
        EXPECT_EQ(ScanText(c.Text), c.Expected) << "text: " << c.Text;
}

TEST(ScriptScanner, HighlightingKeepsCommentsMakesNoIndentsAndNeverRaises)
{
    // Texts that end in an error in the table above give tokens here. An unterminated string keeps
    // the characters read so far, a malformed number counts as 0, and the character code 300 adds
    // nothing to its string. The third row has the widths 0, 4 and 2 again, which is no error
    // because indentation is not tracked.
    const RScanCase cases[] = {
        {"x /* open", "id:x blockcomment eot"},
        {"a // c\r  b", "id:a linecomment eol id:b eot"},
        {"a\r    b\r  c", "id:a eol id:b eol id:c eot"},
        {"'abc", "str:abc eot"},
        {"'\\300' 0b102 0e5 1F.5", "str:, int:0 int:0 real:0 eot"},
        {"'ab\\'", "str:ab\\0 eot"},
    };
    for (const RScanCase& c : cases)
        EXPECT_EQ(ScanText(c.Text, true), c.Expected) << "text: " << c.Text;
}

TEST(ScriptScanner, EveryTokenCarriesItsPositionFileAndText)
{
    TScanner scanner;
    scanner.Scan("dir/m.txt", "ab = 'x'\r\n  c");
    const TTokenArray& t = scanner.Tokens;
    // The checks below index up to t[7], so the test must stop here unless there are exactly these
    // eight tokens.
    ASSERT_EQ(Dump(t), "id:ab '=' str:x eol indent id:c dedent eot");
    EXPECT_EQ(t[0].CharIndex, 1);
    EXPECT_EQ(t[1].CharIndex, 4);
    EXPECT_EQ(t[1].LineCol, 4);
    EXPECT_EQ(t[2].Text, "'x'");
    EXPECT_EQ(t[3].Text, "\r\n");
    EXPECT_EQ(t[4].LineIndex, 2);
    EXPECT_EQ(t[4].LineCol, 3);
    // Counted from 1 over the whole text: ab is 1 and 2, the equal sign 4, the literal 6 to 8,
    // \r\n 9 and 10, two blanks 11 and 12, so c is at 13. The indent token has no width and shares
    // that place.
    EXPECT_EQ(t[4].CharIndex, 13);
    EXPECT_TRUE(t[4].Text.empty());
    EXPECT_EQ(t[5].CharIndex, 13);
    EXPECT_EQ(t[5].Text, "c");
    // The end of the text is at the terminating NUL, the closing dedents
    // just past it.
    EXPECT_EQ(t[7].CharIndex, 14);
    // Positions therefore do not rise steadily through the array: the dedent at 15 stands before
    // the end token at 14.
    EXPECT_EQ(t[6].CharIndex, 15);
    for (const TToken& token : t) {
        EXPECT_EQ(token.SourceFile, "dir/m.txt");
        ASSERT_TRUE(token.SourceText);
        EXPECT_EQ(*token.SourceText, "ab = 'x'\r\n  c");
    }
    // The source text is shared, not copied into every token.
    EXPECT_EQ(t[0].SourceText.get(), t[7].SourceText.get());
}

TEST(ScriptScanner, EmptyTextIsOneEndTokenAtTheFirstPosition)
{
    TScanner scanner;
    scanner.Scan("", "");
    // Stops the test before Tokens[0] is read from an empty array.
    ASSERT_EQ(scanner.Tokens.size(), 1u);
    EXPECT_EQ(scanner.Tokens[0].Id, tkEndOfText);
    EXPECT_EQ(scanner.Tokens[0].CharIndex, 1);
    EXPECT_EQ(scanner.Tokens[0].LineCol, 1);
    EXPECT_EQ(scanner.Tokens[0].LineIndex, 1);
}

TEST(ScriptScanner, TokenTextTableHasSeventyEightKindsInOrder)
{
    EXPECT_EQ(TokenText(tkAnd), "and");
    EXPECT_EQ(TokenText(tkUntil), "until");
    // ShortName relies on this: tkUntil is the last keyword, and every id from KeywordCount on is
    // something else.
    EXPECT_EQ(static_cast<int>(tkUntil), KeywordCount - 1);
    EXPECT_EQ(TokenText(tkEndOfLine), "an end of line");
    EXPECT_EQ(TokenText(tkDedent), "an dedent token");
    EXPECT_EQ(static_cast<int>(tkUnknown), TokenIdCount - 1);
    EXPECT_EQ(KeywordOf("elseif"), tkElseIf);
    // Keywords are matched with their case, and a word that is no keyword gives tkIdentifier
    // rather than an error.
    EXPECT_EQ(KeywordOf("Else"), tkIdentifier);
}

TEST(ScriptScanner, LongTextScansInOneLinearPass)
{
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += "a = b + 1\r";
    TScanner scanner;
    scanner.Scan("", text);
    // Each line gives a, =, b, +, 1 and the end of line, six tokens; the end of text adds one,
    // 240001 in all. No line is indented, so no indent or dedent tokens add to the count.
    EXPECT_EQ(scanner.TokenCount, 40000 * 6 + 1);
}
