// The reader of hatch pattern texts: tokens, the grammar, the records it
// builds, and the exact text of its syntax errors.
#include "engine/pattern_parser.h"

#include "image_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace polyra {
namespace {

// The reader's names that the tests use, one by one: the whole namespace would
// also bring its hpTLine beside the engine's own wherever both headers are read.
using patterns::EPatternSyntaxError;
using patterns::SourceFile;
using patterns::TTokenArray;
using patterns::hpMaxPatternText;
using patterns::hpParsePatternFile;
using patterns::hpParsePatternText;
using patterns::hpPatternCount;
using patterns::hpPatterns;
using patterns::hpTPattern;
using patterns::shTParser;
using patterns::tkEndOfFile;
using patterns::tkIdentifier;
using patterns::tkLineComment;
using patterns::tkNumericLiteral;

// Returns the message of the syntax error, or an empty string when the text parses, so tables can
// hold both outcomes in one column. Other exceptions pass through and fail the test.
std::string ErrorOf(const std::string& Text)
{
    try {
        hpParsePatternText(Text);
    } catch (const EPatternSyntaxError& e) {
        return e.what();
    }
    return {};
}

TEST(PatternParser, ReadsTheDemoLibrary)
{
    // Only the first comma of a header splits name from description. In a family line the first
    // number is Angle, the second OriginX and the fifth DeltaY; what follows are segments. A comma
    // at the end of a line lets the family go on in the next, so the 90 line takes its last two
    // numbers from there.
    hpParsePatternText("; demo library\r\n*STRIPES, Horizontal, dashed\r\n0, 0, 0, 0, 1.5, 1, -.5\r\n"
                       "90, .25, 0,\r\n0, 1 ; second family\r\n");
    ASSERT_EQ(hpPatternCount, 1);
    const hpTPattern& p = hpPatterns[0];
    EXPECT_EQ(p.Name, "STRIPES");
    EXPECT_EQ(p.Description, "Horizontal, dashed");
    ASSERT_EQ(p.LineCount, 2);
    EXPECT_EQ(p.Line[0].DeltaY, 1.5);
    EXPECT_EQ(p.Line[0].Segment, (std::vector<double>{1, -0.5}));
    EXPECT_EQ(p.Line[0].SegmentCount, 2);
    EXPECT_EQ(p.Line[1].Angle, 90);
    EXPECT_EQ(p.Line[1].OriginX, 0.25);
    EXPECT_EQ(p.Line[1].DeltaY, 1);
    EXPECT_EQ(p.Line[1].SegmentCount, 0);
}

TEST(PatternParser, ReportsTheLineWithAMarkerBeforeTheToken)
{
    // The pattern list is shared by all parses, so it is emptied here; the count of 0 below then
    // shows that the failed parse added nothing, not even the valid first family of A.
    hpParsePatternText("");
    std::string text = "; one\r\n*A\r\n0, 0, 0, 0, 1\r\n; two\r\n0, 0, 0, 0\r\n";
    // As a file named demo.pat.
    testing::TTempFolder folder;
    testing::WriteBytes(folder / "demo.pat", std::vector<uint8_t>(text.begin(), text.end()));
    std::string error;
    try {
        hpParsePatternFile(folder / "demo.pat");
    } catch (const EPatternSyntaxError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "[Error] demo.pat(5): A comma was expected (a new line was found instead)\r\n\r\n0, 0, 0, 0>");
    EXPECT_EQ(hpPatternCount, 0) << "nothing is built from a text with an error";
    // A parsed file leaves its name and folder in SourceFile, the folder with its closing slash.
    // Messages for plain text have no name before the line number, as the table below shows.
    EXPECT_EQ(SourceFile.Name, "demo.pat");
    EXPECT_EQ(SourceFile.Path, folder.Path.string() + "/");
}

TEST(PatternParser, EdgeCasesOfTheGrammar)
{
    struct TCase {
        const char* Text;
        const char* Error;  // empty: parses
    };
    // A number ends at a second point or at a letter: 1.2.3 reads as 1.2 and .3, and 1e5 as 1 and
    // e5, so both fail for want of a comma. Numbers before the first header are refused because
    // only the end of the file may come there. The line is quoted without its leading tab.
    const TCase cases[] = {
        {"", ""},
        {"; only a comment\r\n\r\n  ; another\r\n", ""},
        {"0, 0, 0, 0, 1\r\n", "[Error] (1): The end of the file was expected (a numeric literal was found instead)"
                              "\r\n\r\n>0, 0, 0, 0, 1"},
        {"*A\r\n1.2.3, 0", "[Error] (2): A comma was expected (a numeric literal was found instead)\r\n\r\n1.2>.3, 0"},
        {"*A\r\n(1, 0", "[Error] (2): A numeric literal was expected (a left parenthesis was found instead)\r\n\r\n>(1, 0"},
        {"*A\r\n1 (, 0", "[Error] (2): A comma was expected (a left parenthesis was found instead)\r\n\r\n1 >(, 0"},
        {"*A\r\n1e5, 0, 0, 0, 1",
         "[Error] (2): A comma was expected (an identifier was found instead)\r\n\r\n1>e5, 0, 0, 0, 1"},
        {"*A\n\t0,0,0,0", "[Error] (2): A comma was expected (the end of the file was found instead)\r\n\r\n"
                          "0,0,0,0>"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ErrorOf(c.Text), c.Error) << c.Text;
}

TEST(PatternParser, HeadersNamesAndNumbers)
{
    // A header needs neither a line end nor families: the pattern exists with no lines.
    hpParsePatternText("*LAST");
    ASSERT_EQ(hpPatternCount, 1);
    EXPECT_EQ(hpPatterns[0].Name, "LAST");
    EXPECT_EQ(hpPatterns[0].Description, "");
    EXPECT_EQ(hpPatterns[0].LineCount, 0);

    // Each parse replaces the patterns of the one before, so LAST is gone. The name may be empty,
    // a comment ends it, and blanks around it are dropped. Signs before numbers are accepted, as
    // in -.5 and +2.
    hpParsePatternText("*, text only\r\n* Two Words ; note\r\n-.5, +2, 0, 0, 1\r\n"
                       "*Ζώνη 1-2, Πρανές επιχώματος\r\n");
    ASSERT_EQ(hpPatternCount, 3);
    EXPECT_EQ(hpPatterns[0].Name, "");
    EXPECT_EQ(hpPatterns[0].Description, "text only");
    EXPECT_EQ(hpPatterns[1].Name, "Two Words");
    EXPECT_EQ(hpPatterns[1].Description, "");
    EXPECT_EQ(hpPatterns[1].Line[0].Angle, -0.5);
    EXPECT_EQ(hpPatterns[1].Line[0].OriginX, 2);
    EXPECT_EQ(hpPatterns[2].Name, "Ζώνη 1-2");
    EXPECT_EQ(hpPatterns[2].Description, "Πρανές επιχώματος");
}

TEST(PatternParser, LineEndsOfEveryKindReadAlike)
{
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        const std::string e = eol;
        // After a trailing comma the family goes on past an empty line and a comment line, so 0, 1
        // supplies its last two numbers.
        hpParsePatternText("*A, a" + e + "0, 0, 0," + e + e + "; between" + e + "0, 1" + e + "*B" + e);
        ASSERT_EQ(hpPatternCount, 2) << int(eol[0]);
        EXPECT_EQ(hpPatterns[0].Line[0].DeltaY, 1);
        EXPECT_EQ(ErrorOf("*A" + e + e + "0, 0" + e), "[Error] (3): A comma was expected (a new line was found "
                                                    "instead)\r\n\r\n0, 0>");
    }
}

TEST(PatternParser, ScansLiteralsWithoutSignOrExponent)
{
    shTParser parser;
    // The scanner stops a number at the letter, so 1e5 gives 1 and the identifier e5. The comment
    // runs to the end of the text and swallows the minus.
    parser.Scanner->ScanText("1e5 .5;x\t-");
    const TTokenArray& t = parser.Scanner->Token;
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].Id, tkNumericLiteral);
    EXPECT_EQ(t[0].Value.AsReal, 1);
    EXPECT_EQ(t[1].Id, tkIdentifier);
    EXPECT_EQ(t[1].Value.AsString, "e5");
    EXPECT_EQ(t[2].Id, tkNumericLiteral);
    EXPECT_EQ(t[2].Value.AsReal, 0.5);
    // Text keeps the blank before the token, while Value holds the number alone.
    EXPECT_EQ(t[2].Text, " .5");
    EXPECT_EQ(t[2].CharIndex, 4);
    EXPECT_EQ(t[3].Id, tkLineComment);
    EXPECT_EQ(t[3].Value.AsString, "x  -") << "a TAB reads as two spaces";
    EXPECT_EQ(t[4].Id, tkEndOfFile);
}

TEST(PatternParser, FilesByByteOrderMarkAndCodePage)
{
    testing::TTempFolder folder;
    // UTF-16LE with its mark, and Windows-1253 without one.
    const std::string utf16("\xFF\xFE*\0\xA3\x03,\0 \0x\0", 12);
    // The twelve bytes are the mark FF FE and five 16-bit units, low byte first: A3 03 is U+03A3,
    // the letter Σ. The string above needs its explicit length because the zero bytes would end it
    // early.
    testing::WriteBytes(folder / "u.pat", std::vector<uint8_t>(utf16.begin(), utf16.end()));
    hpParsePatternFile(folder / "u.pat");
    ASSERT_EQ(hpPatternCount, 1);
    EXPECT_EQ(hpPatterns[0].Name, "Σ");
    EXPECT_EQ(hpPatterns[0].Description, "x");
    // In Windows-1253 the single byte D3 is Σ, so both files must give the same name.
    const std::string greek = "*\xD3\r\n";
    testing::WriteBytes(folder / "g.pat", std::vector<uint8_t>(greek.begin(), greek.end()));
    hpParsePatternFile(folder / "g.pat");
    ASSERT_EQ(hpPatternCount, 1);
    EXPECT_EQ(hpPatterns[0].Name, "Σ");
}

TEST(PatternParser, RefusesMissingAndOversizedInput)
{
    // A file that cannot be read raises the same type as a syntax error, so callers have one type
    // to catch.
    EXPECT_THROW(hpParsePatternFile("/nonexistent/folder/none.pat"), EPatternSyntaxError);
    // One character more than hpMaxPatternText is already refused.
    EXPECT_THROW(hpParsePatternText(std::string(hpMaxPatternText + 1, ' ')), EPatternSyntaxError);
}

}  // namespace
}  // namespace polyra
