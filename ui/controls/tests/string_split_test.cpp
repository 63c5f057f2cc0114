/*
 * Checks the routines that cut text into tokens, numbers and fields, and the reader that hands out
 * a file's lines. The token functions consume their argument, so each case looks at both the
 * result and the text left behind. The file tests write exact bytes to a temporary file, read it
 * to the end and then remove it.
 */
#include "ui/controls/delimited_text.h"
#include "ui/controls/string_split.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace vialtro;

TEST(StringSplit, NextNumberTakesTheTokenBeforeTheSpaceOrEmptiesTheText)
{
    // A failed read gives -98765 and also empties the text, dropping tokens that were still to
    // come: "abc 7" leaves nothing, not "7". Overflow, as in "1e999", counts as a failure, as do
    // "nan", "inf" and a decimal comma.
    struct Case {
        std::string text;
        double value;
        std::string rest;
    };
    for (const Case& c : std::vector<Case>{{"12.5 7", 12.5, "7"},
                                           {"7", 7, ""},
                                           {"abc 7", -98765, ""},
                                           {" 7", -98765, ""},
                                           {" ", -98765, ""},
                                           {"", -98765, ""},
                                           {"-1e3 x", -1000, "x"},
                                           {"+.5 1", 0.5, "1"},
                                           {"nan 1", -98765, ""},
                                           {"inf 1", -98765, ""},
                                           {"1e999 1", -98765, ""},
                                           {"1,5 2", -98765, ""}}) {
        std::string s = c.text;
        EXPECT_EQ(NextNumber(s), c.value) << c.text;
        EXPECT_EQ(s, c.rest) << c.text;
    }
}

TEST(StringSplit, TokensAndPartsSplitWhereTheSeparatorsAre)
{
    std::string s = "a;b;c";
    EXPECT_EQ(NextToken(s, ';'), "a");
    EXPECT_EQ(s, "b;c");
    s = "abc";
    // Without a separator the whole text is the token and nothing remains.
    EXPECT_EQ(NextToken(s, ';'), "abc");
    EXPECT_EQ(s, "");

    // Separators far into a long text still count.
    s = std::string(20000, 'x') + ",tail";
    EXPECT_EQ(NextTokenOfAny(s, ";,"), std::string(20000, 'x'));
    EXPECT_EQ(s, "tail");
    s = "a,b;c";
    EXPECT_EQ(NextTokenOfAny(s, ";,"), "a");

    // A limit of 2 leaves the rest unsplit in the last part; 0 sets no limit.
    EXPECT_EQ(SplitString(" ", "a b c", 2), (TStringArray{"a", "b c"}));
    EXPECT_EQ(SplitString(" ", "a  b", 0), (TStringArray{"a", "", "b"}));
    EXPECT_EQ(SplitString(" ", "", 0), TStringArray{});
    // An empty part is kept at the front but dropped at the end.
    EXPECT_EQ(SplitString(",", ",a,", 0), (TStringArray{"", "a"}));
    EXPECT_EQ(SplitString("::", "a::b", 0), (TStringArray{"a", "b"}));
}

TEST(StringSplit, NumberReadingReportsWhereItStops)
{
    double v = 0;
    // A failure is reported as the position, counted from 1, of the first character that does not
    // fit: in "12a" the "a" is the third. A text that breaks off too early gives one past its end.
    EXPECT_EQ(ReadNumberPrefix("12a", v), 3);
    EXPECT_EQ(ReadNumberPrefix("1,5", v), 2);
    EXPECT_EQ(ReadNumberPrefix("-", v), 2);
    EXPECT_EQ(ReadNumberPrefix("1e", v), 3);
    EXPECT_EQ(ReadNumberPrefix("1.", v), 0);
    EXPECT_EQ(v, 1.0);
    int i = 0;
    EXPECT_EQ(ReadIntegerPrefix("12x", i), 3);
    EXPECT_EQ(ReadIntegerPrefix("-2147483648", i), 0);
    EXPECT_EQ(i, INT32_MIN);
    // One above INT32_MAX does not fit, though every character is a digit.
    EXPECT_NE(ReadIntegerPrefix("2147483648", i), 0);
}

TEST(DelimitedText, LeadingSeparatorsAreDroppedAndDoubledOnesGiveEmptyFieldsUnlessMerged)
{
    const auto comma = DelimitersOf(",");
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitDelimitedLine(",1,2", comma, false), (V{"1", "2"}));
    EXPECT_EQ(SplitDelimitedLine("1,,2", comma, false), (V{"1", "", "2"}));
    EXPECT_EQ(SplitDelimitedLine("1,,2", comma, true), (V{"1", "2"}));
    EXPECT_EQ(SplitDelimitedLine(",,1,,", comma, true), (V{"1"}));
    // With a limit of 2 the third field is dropped, whereas SplitString would keep it inside the
    // last part.
    EXPECT_EQ(SplitDelimitedLine("1,2,3", comma, false, 2), (V{"1", "2"}));
    // A Latin-1 separator is a two-byte character; other bytes of a broken
    // sequence never split.
    EXPECT_EQ(SplitDelimitedLine("a\xC2\xA7" "b\xFF\xA7" "c", DelimitersOf("\xC2\xA7"), false),
              (V{"a", "b\xFF\xA7" "c"}));
    // The length is passed explicitly, since a string built from the bare literal would end at the
    // zero byte.
    EXPECT_EQ(SplitDelimitedLine(std::string("a\0b", 3), DelimitersOf(std::string(1, '\0')), false),
              (V{"a", "b"}));
}

TEST(DelimitedText, LinesEndAtAnyLineBreakAndAreDecodedByTheChosenEncoding)
{
    const auto path = std::filesystem::temp_directory_path() / "vialtro-delimited-lines.txt";
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the reader opens the file. Binary mode keeps the mix of line breaks as written.
    std::ofstream(path, std::ios::binary) << "a\r\nb\rc\n\n\xE1";
    for (bool utf8 : {false, true}) {
        TDelimitedTextFile f(path.string(), utf8);
        std::vector<std::string> lines;
        std::string line;
        while (f.ReadLine(line))
            lines.push_back(line);
        // The breaks are CR LF, CR, LF and LF, giving "a", "b", "c", an empty line and the last
        // byte, which counts as a line without a break after it.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[3], "");
        // Byte E1 is α in the Greek single-byte encodings; read as UTF-8 it is an incomplete
        // sequence and comes through unchanged.
        EXPECT_EQ(lines[4], utf8 ? "\xE1" : "α");
        EXPECT_EQ(f.LineNumber(), 5);
    }
    std::filesystem::remove(path);
    EXPECT_THROW(TDelimitedTextFile("/nonexistent/x.txt", true), std::exception);
}

TEST(DelimitedText, TheUtf8MarkSaysTheEncodingAndIsNoPartOfTheFirstLine)
{
    // The process number in the name keeps test runs at the same time from writing to each other's
    // file.
    const auto path =
        std::filesystem::temp_directory_path() / ("vialtro-delimited-mark-" + std::to_string(::getpid()) + ".txt");
    // The mark wins over the caller's choice: the first row asks for the single-byte encoding, yet
    // its Greek letters come back as the UTF-8 they were. A file with only the mark has no lines,
    // and two of its three bytes are ordinary text.
    const struct {
        std::string Bytes;
        bool Utf8;
        std::vector<std::string> Lines;
        bool Marked;
    } rows[] = {
        {"\xEF\xBB\xBF" "1,2,3,\xCE\xA3\n\xCE\xB1", false, {"1,2,3,\xCE\xA3", "\xCE\xB1"}, true},
        {"\xEF\xBB\xBF" "x\r\ny", true, {"x", "y"}, true},
        {"\xEF\xBB\xBF", false, {}, true},
        {"\xEF\xBB", true, {"\xEF\xBB"}, false},
    };
    for (const auto& row : rows) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << row.Bytes;
        EXPECT_EQ(StartsWithUtf8Mark(path.string()), row.Marked);
        TDelimitedTextFile f(path.string(), row.Utf8);
        std::vector<std::string> lines;
        std::string line;
        while (f.ReadLine(line))
            lines.push_back(line);
        EXPECT_EQ(lines, row.Lines);
        // Reading to the end accounts for the full size, also where the mark was all there was.
        EXPECT_EQ(f.BytesRead(), f.Size());
    }
    std::filesystem::remove(path);
}
