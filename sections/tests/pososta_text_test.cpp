#include "sections/pososta_text.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

TEST(PosostaCellFilter, TypedDigitPastOneHundredIsRefusedAndNonNumbersLoseTheBadCharacter)
{
    struct Case {
        const char* Text;
        int Caret;
        const char* Expected;
        int ExpectedCaret;
    };
    for (const Case& c : {Case{"150", 3, "15", 2}, Case{"100", 3, "100", 3}, Case{"1005", 2, "105", 1},
             Case{"-", 1, "", 0}, Case{"1a", 2, "1", 1}, Case{"a", 1, "", 0}, Case{"12.5", 4, "12.5", 4},
             Case{"", 0, "", 0}, Case{"99.99", 5, "99.99", 5}}) {
        int caret = c.Caret;
        EXPECT_EQ(FilterPosostoText(c.Text, caret), c.Expected) << c.Text;
        EXPECT_EQ(caret, c.ExpectedCaret) << c.Text;
    }
}

TEST(PosostaExport, CsvHeaderAndFixedWidthFieldsWithEveryDataLineEndingInTheSeparator)
{
    const std::vector<TPosostaRow> rows = {
        {"Δ1", 20, {"70.00", "20.00", "10.00", "0.00", "0.00"}},
        {"Α Β", 1234.5, {"100.00", "0.00", "0.00", "0.00", "0.00"}},
    };
    const auto lines = PosostaExportLines(rows, ';', 3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "#Διατομή;Χ.Θ.;Κ1;Κ2;Κ3;Κ4;Κ5");
    EXPECT_EQ(lines[1], "        Δ1;      20.000;  70.00;  20.00;  10.00;   0.00;   0.00;");
    EXPECT_EQ(lines[2], "     \"Α Β\";    1234.500; 100.00;   0.00;   0.00;   0.00;   0.00;")
        << "a name with a blank is quoted so that it reads back whole";
    const auto blank = PosostaExportLines(rows, ' ', 1);
    EXPECT_EQ(blank[0], "#Διατομή Χ.Θ. Κ1 Κ2 Κ3 Κ4 Κ5");
    EXPECT_EQ(blank[1].substr(0, 25), "        Δ1         20.0 ");
}

TEST(PosostaRange, ValuesBelowZeroOrAboveOneHundredAreNamed)
{
    const std::vector<TPosostaRow> rows = {
        {"Δ1", 0, {"70", "-1", "", "abc", "100"}},
        {"Δ2", 20, {"100.01", "0", "0", "0", "0"}},
    };
    EXPECT_EQ(PosostaOutOfRange(rows), (std::vector<std::string>{"Δ1 Κ2", "Δ2 Κ1"}));
}

}  // namespace
}  // namespace vialtro
