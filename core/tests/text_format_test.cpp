/*
 * Checks FormatText, which fills Delphi-style placeholders from a list of typed arguments and
 * returns no value when format and arguments do not fit. The tests cover the text produced, the
 * sign of values that round to zero, the refused formats and the mask of arguments taken. Format
 * is a short form for calls with a braced list; the tests that need the mask or loop over stored
 * cases call FormatText directly.
 */
#include "core/text_format.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace vialtro;

namespace {

std::optional<std::string> Format(const char* format, std::initializer_list<TFormatArg> args)
{
    // The span points into the braced list, which lives until the caller's full expression ends,
    // so it serves for this call and must not be kept.
    return FormatText(format, std::span<const TFormatArg>(args.begin(), args.size()));
}

}  // namespace

TEST(FormatText, FillsPlaceholdersWithPointAsDecimalSeparator)
{
    EXPECT_EQ(Format("%d κορυφές", {12}), "12 κορυφές");
    EXPECT_EQ(Format("%s=%d", {"Α", -4}), "Α=-4");
    EXPECT_EQ(Format("%f", {1.5}), "1.50");
    EXPECT_EQ(Format("%.3f m", {2.0}), "2.000 m");
    EXPECT_EQ(Format("%g", {0.5}), "0.5");
    // Fifteen significant digits, and an exponent with a sign and three digits.
    EXPECT_EQ(Format("%e", {1234.5}), "1.23450000000000E+003");
    EXPECT_EQ(Format("%n", {1234567.891}), "1,234,567.89");
    EXPECT_EQ(Format("%x", {255}), "FF");
    EXPECT_EQ(Format("%.4d", {7}), "0007");
    // Widths count characters: "αβ" takes four bytes but gets three blanks to reach five.
    EXPECT_EQ(Format("[%5s|%-4d]", {"αβ", 3}), "[   αβ|3   ]");
    EXPECT_EQ(Format("%.2s", {"Δρόμος"}), "Δρ");
    // An explicit index also moves the position: after %0:s the plain %s takes argument 1, so "b"
    // appears again.
    EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}), "b a b");
    // The star takes its width, 4, from the argument before the value.
    EXPECT_EQ(Format("%*d", {4, 9}), "   9");
    EXPECT_EQ(Format("100%% %d", {1}), "100% 1");
    EXPECT_EQ(Format("%D", {5}), "5");
}

// A value that rounds to zero is written as zero, whatever its sign: no
// "-0.00" in a table or a file.
TEST(FormatText, AValueThatRoundsToZeroHasNoMinus)
{
    EXPECT_EQ(Format("%.2f", {-0.004}), "0.00");
    EXPECT_EQ(Format("%.3f", {-0.0}), "0.000");
    EXPECT_EQ(Format("%12.2f", {-0.001}), "        0.00");
    EXPECT_EQ(Format("%n", {-0.001}), "0.00");
    EXPECT_EQ(Format("%g", {-0.0}), "0");
    // Rounds to -0.01, which is not zero, so the minus stays.
    EXPECT_EQ(Format("%.2f", {-0.005001}), "-0.01");
    EXPECT_EQ(FixedDecimalsText(-0.0004, 3), "0.000");
    // -1.25 is exact in binary and thus a true tie, which goes to the even digit 2.
    EXPECT_EQ(FixedDecimalsText(-1.25, 1), "-1.2");
    // The minus goes only from a text that is zero; texts without digits are left alone too.
    for (const char* kept : {"-1", "-0.01", "-inf", "-nan", "-"}) {
        std::string text = kept;
        DropNegativeZeroSign(text);
        EXPECT_EQ(text, kept);
    }
}

TEST(FormatText, RefusesWhatDoesNotFitTheArguments)
{
    // Types are not converted: %f refuses the integer 3. An index must lie within the arguments,
    // so with two of them %2:s is one too far. The last case is refused for its huge width.
    const std::vector<std::pair<const char*, std::vector<TFormatArg>>> cases = {
        {"%d", {"text"}}, {"%s", {3}},         {"%f", {3}},    {"%d %d", {1}},
        {"%q", {1}},      {"abc %", {1}},      {"%5", {1}},    {"%2:s", {"a", "b"}},
        {"%:s", {"a"}},   {"%9999999d", {1}},
    };
    for (const auto& [format, args] : cases)
        EXPECT_FALSE(FormatText(format, args).has_value()) << format;
}

// The translation lookup compares what a translation shows with what the
// Greek text shows; a width taken from an argument counts as taken.
TEST(FormatText, TellsWhichArgumentsItTook)
{
    // Bit i of the mask stands for argument i: %1:d alone gives 0b10, and an argument used twice
    // sets its bit once.
    const std::vector<std::tuple<const char*, std::vector<TFormatArg>, uint64_t>> cases = {
        {"%s %d", {"a", 1}, 0b11},  {"%1:d", {"a", 1}, 0b10}, {"%*d", {4, 9}, 0b11},
        {"no value", {1, 2}, 0b00}, {"%0:s %0:s", {"a", "b"}, 0b01},
    };
    for (const auto& [format, args, expected] : cases) {
        // Starts with all bits set, so the call must clear the mask itself; "no value" has to
        // bring it to 0.
        uint64_t used = ~uint64_t{0};
        ASSERT_TRUE(FormatText(format, args, &used).has_value()) << format;
        EXPECT_EQ(used, expected) << format;
    }
}
