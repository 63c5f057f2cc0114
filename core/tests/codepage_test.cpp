#include "core/codepage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace vialtro;

TEST(CodePage, GreekTextMapsToWindows1253AndBack)
{
    const std::string greek = "Έδαφος ΑΒΓ ωψ ΐΰ €“”";
    const std::string bytes = Utf8ToCp1253(greek);
    EXPECT_EQ(bytes, "\xB8\xE4\xE1\xF6\xEF\xF2 \xC1\xC2\xC3 \xF9\xF8 \xC0\xE0 \x80\x93\x94");
    EXPECT_EQ(Cp1253ToUtf8(bytes), greek);
    EXPECT_EQ(AnsiToUtf8(bytes), greek);
}

TEST(CodePage, EveryByteSurvivesTheWayToUtf8AndBack)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string text = Cp1253ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_EQ(Utf8ToCp1253(text), all);
}

TEST(CodePage, CharactersOutsideTheCodePageAndInvalidUtf8BecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCp1253("é中x"), "??x");
    EXPECT_EQ(Utf8ToCp1253("a\xC0\xAF" "b\xED\xA0\x80" "c\xE2\x82"), "a??b???c??");
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
    EXPECT_EQ(ValidUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

TEST(CodePage, Utf16RoundTripsIncludingSurrogatePairs)
{
    const std::string text = "Οδός 𝄞 end";
    const std::u16string units = Utf8ToUtf16(text);
    EXPECT_EQ(units.size(), 11u);
    EXPECT_EQ(Utf16ToUtf8(units), text);
    EXPECT_EQ(Utf16LeBytesToUtf8(Utf8ToUtf16LeBytes(text)), text);
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(CodePage, TextFilesAreReadByTheirByteOrderMark)
{
    EXPECT_EQ(TextFileBytesToUtf8("\xEF\xBB\xBFΟδός"), "Οδός");
    EXPECT_EQ(TextFileBytesToUtf8(std::string("\xFF\xFE" "A\0\xA3\x03", 6)), "AΣ");
    EXPECT_EQ(TextFileBytesToUtf8(std::string("\xFE\xFF\0A\x03\xA3", 6)), "AΣ");
    EXPECT_EQ(TextFileBytesToUtf8("\xD3"), "Σ");  // no mark: the ANSI code page
}

// The two-byte sequences of the Greek letters take a short way; a cut,
// broken or overlong one, or a character outside the code page, must still
// come out as the full decoder has it.
TEST(CodePage, ShortAndBrokenTwoByteSequencesConvertAsTheFullDecoderHasThem)
{
    const struct {
        std::string_view Text;
        std::string_view Bytes;
    } cases[] = {
        {"Σ12345", "\xD3" "12345"},
        {"\xCE", "?"},
        {"\xCE" "A", "?A"},
        {"A\xCE\xCE\xA3", "A?\xD3"},
        {"\xC1\xA3", "??"},
        {"\xC2\xA0", "\xA0"},
        {"\xC3\xA9", "?"},
        {"\xE2\x82\xAC" "Ω", "\x80\xD9"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp1253(c.Text), c.Bytes) << c.Text;
    EXPECT_EQ(Cp1253ToUtf8("\xD3" "1\x80\xFF"), "Σ1€\xEF\xA3\xBB");
    EXPECT_EQ(Cp1253ToUtf8(""), "");
}

// The conversions into the caller's room give what the others give, write
// no byte past the text's own length, and may take a text's own string as
// the one to fill.
TEST(CodePage, ConversionsIntoTheCallersRoomGiveTheSameBytesAndStayInIt)
{
    for (const std::string_view text : {"Σ12345", "Έδαφος €", "a\xC0\xAF" "b\xCE", ""}) {
        std::string room(text.size() + 1, '#');
        const size_t n = Utf8ToCp1253(text, room.data());
        EXPECT_EQ(room.substr(0, n), Utf8ToCp1253(text)) << text;
        EXPECT_EQ(room.back(), '#') << text;
    }
    // Every byte, a run of the highest ones (three bytes of text each) last.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    for (const std::string_view bytes : {std::string_view(all), std::string_view("\x80\x80\x80"), std::string_view()}) {
        std::string room(3 * bytes.size() + 1, '#');
        const size_t n = Cp1253ToUtf8(bytes, room.data());
        EXPECT_EQ(room.substr(0, n), Cp1253ToUtf8(bytes));
        EXPECT_EQ(room.back(), '#');
    }
    std::string text = "\xD3\xF4\xE1\xE8\xEC\xFC\xF2 1";
    const std::string expected = Cp1253ToUtf8(text);
    Cp1253ToUtf8(text, text);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text, "Σταθμός 1");
}

// Greek letters are converted in line, anything else by the whole
// conversion: every sequence of a lead byte of the Greek block and any
// second byte, alone, after ASCII, before more text and cut at the end,
// gives what the whole conversion gives.
TEST(CodePage, GreekLettersConvertedInLineGiveWhatTheWholeConversionGives)
{
    for (const unsigned char lead : {0xCD, 0xCE, 0xCF, 0xD0}) {
        for (int second = 0; second < 256; ++second) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(second)};
            for (const std::string& text : {pair, "Σ" + pair, "A1" + pair + "β2", pair.substr(0, 1), "x" + pair.substr(0, 1)}) {
                std::string a(text.size(), '#'), b(text.size(), '#');
                const size_t n = Utf8ToCp1253(text, a.data());
                const size_t m = codepage_detail::Utf8ToCp1253From(text, b.data());
                ASSERT_EQ(a.substr(0, n), b.substr(0, m)) << int(lead) << " " << second;
            }
        }
    }
}

// A short text's UTF-8 gathered in one word is the bytes the conversion
// gives, first byte lowest, for every byte alone and texts at the limit of
// 7 bytes; past it the word is refused.
TEST(CodePage, AShortTextGatheredInOneWordIsItsUtf8AndALongerOneIsRefused)
{
    // Bytes of the high half among ASCII ones at every place, and a zero
    // byte, which is a character like any other here.
    std::vector<std::string> texts = {"", "1234567", "\xD3\x39\x39\x39\x39\x39", "\x80\x80", "\x80\x80\x31",
                                      "\x31\xD3\x32\xE1", "\xD3\xD3\xD3", "\xD3\xD3\xD3\x31", "\x31\x80\x80",
                                      "12\x80\x33", std::string("\0\xD3\0", 3), "\xFF\x31\xAA"};
    for (int b = 1; b < 256; ++b)
        texts.push_back(std::string(1, static_cast<char>(b)) + "ab");
    for (const std::string& text : texts) {
        uint64_t word = 0;
        size_t length = 0;
        ASSERT_TRUE(Cp1253ToUtf8Word(text, word, length)) << text;
        std::string gathered(length, '\0');
        for (size_t k = 0; k < length; ++k)
            gathered[k] = static_cast<char>(word >> (8 * k));
        EXPECT_EQ(gathered, Cp1253ToUtf8(text)) << text;
        EXPECT_EQ(word >> (8 * length), 0u) << text;
    }
    for (const std::string text :
         {"12345678", "\x80\x80\x80", "\xD3\x31\x30\x30\x30\x30\x30", "\xD3\xD3\xD3\xD3", "\x31\x31\x80\x80", "\x31\xD3\x31\x31\x31\x31\x31"}) {
        uint64_t word = 0;
        size_t length = 0;
        EXPECT_FALSE(Cp1253ToUtf8Word(text, word, length)) << text;
    }
}
