// The numeric edit routines: a box corrected as the user types, "INF" as
// 1e9, an empty box as 0, a refused sign, and the number format.
#include "ui/controls/numeric_edit.h"

#include <gtest/gtest.h>

#include <QLineEdit>

using namespace vialtro;

namespace {

// A row can lose a character and still give a number: After is what is left in the box, Value what
// was read from it.
struct TReadCase {
    const char* Text;
    bool Negative;
    int32_t Decimals;
    const char* After;
    double Value;
    int Caret;  // -1: not checked
};

}  // namespace

// One call takes out one character: "inf" becomes "nf", not an empty box, and reads as 0. An
// exponent without digits is left alone, since more may be typed, so "1e" stays and reads as 1.
TEST(NumericEdit, TypedTextIsCorrectedAndRead)
{
    const TReadCase cases[] = {
        {"12.3a", true, -1, "12.3", 12.3, 4},
        {"-5", false, -1, "5", 5, 1},
        {"-5", true, -1, "-5", -5, -1},
        {"inf", true, -1, "nf", 0, 0},
        {"nan", true, -1, "an", 0, 0},
        {"INF", true, 2, "1000000000.00", 1e9, -1},
        {"INF", true, -1, "1000000000.000", 1e9, -1},
        {"", true, -1, "", 0, -1},
        {"-", false, -1, "", 0, -1},
        {"1e", true, -1, "1e", 1, -1},
        {"1,5", true, -1, "15", 15, 1},
        {" 2.5e2", true, -1, " 2.5e2", 250, -1},
        {"3.x7", true, -1, "3.7", 3.7, 2},
    };
    for (const TReadCase& c : cases) {
        QLineEdit edit;
        // Qt puts the caret at the end after setText, so a caret of 1 in "15" shows that the
        // routine moved it to where the comma stood.
        edit.setText(c.Text);
        // No row expects -1, so a value that was never written fails the comparison.
        double v = -1;
        EditGetFloat(&edit, v, c.Negative, c.Decimals);
        EXPECT_EQ(edit.text().toStdString(), c.After) << c.Text;
        EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
        if (c.Caret >= 0) {
            EXPECT_EQ(edit.cursorPosition(), c.Caret) << c.Text;
        }
    }
}

TEST(NumericEdit, NumbersAreWrittenInFixedNotationWithTheirDecimals)
{
    QLineEdit edit;
    EditSetFloat(&edit, 100, -1);
    EXPECT_EQ(edit.text(), "100.000");
    // -0.125 is exact in binary and lies midway between -0.12 and -0.13; the text expected is the
    // one with the even last digit.
    EditSetFloat(&edit, -0.125, 2);
    EXPECT_EQ(edit.text(), "-0.12");
    EXPECT_EQ(FloatEditText(1.5e15, 3), "1.5E+15");
    // Rounding to zero shows no sign.
    EXPECT_EQ(FloatEditText(-0.0001, 3), "0.000");
    EXPECT_EQ(FloatEditText(-0.0, 2), "0.00");
    EditSetFloat(&edit, -0.0004, 3);
    EXPECT_EQ(edit.text(), "0.000");
    double v = 0;
    EXPECT_EQ(ParseEditNumber("12", v), 0);
    // The result is 0 when the whole text is a number, otherwise the position, counted from 1,
    // where reading stopped. For "1e" that is 3, one past the end.
    EXPECT_EQ(ParseEditNumber("1e", v), 3);
    EXPECT_EQ(ParseEditNumber("+", v), 2);
}

TEST(NumericEdit, WholeNumbersLoseStrayCharactersAndSignsAndClampToTheirRange)
{
    struct TIntCase {
        const char* Text;
        bool Negative;
        const char* After;
        int32_t Value;  // -7 when the value must stay as it was
    } cases[] = {
        {"INF", true, "2147483647", INT32_MAX},
        {"", true, "", 0},
        {"12a", true, "12", -7},      // the stray character goes, the value stays
        {"-4", true, "-4", -4},
        {"-4", false, "4", 4},        // without negatives the sign goes
        {"99999999999", true, "99999999999", INT32_MAX},
    };
    // Text and value part ways for "99999999999": the value is clamped to INT32_MAX while the box
    // keeps what was typed.
    for (const TIntCase& c : cases) {
        QLineEdit edit;
        edit.setText(c.Text);
        int32_t v = -7;
        EditGetInt(&edit, v, c.Negative);
        EXPECT_EQ(edit.text().toStdString(), c.After) << c.Text;
        EXPECT_EQ(v, c.Value) << c.Text;
    }
    struct TRangeCase {
        const char* Text;
        const char* After;
        int32_t Value;
    } ranges[] = {
        {"1500", "999", 999}, {"INF", "999", 999}, {"-3", "0", 0}, {"4x2", "42", 42}, {"17", "17", 17},
    };
    // Unlike EditGetInt above, the ranged form goes on to read the corrected text: "4x2" gives 42
    // at once.
    for (const TRangeCase& c : ranges) {
        QLineEdit edit;
        edit.setText(c.Text);
        int32_t v = -7;
        EditGetIntInRange(&edit, v, 0, 999);
        EXPECT_EQ(edit.text().toStdString(), c.After) << c.Text;
        EXPECT_EQ(v, c.Value) << c.Text;
    }
    QLineEdit edit;
    EditSetInt(&edit, -12);
    EXPECT_EQ(edit.text(), "-12");
}

TEST(NumericEdit, RealsInARangeTakeTheNearerLimitAndKeepTheirValueOnAStrayCharacter)
{
    struct TCase {
        const char* Text;
        const char* After;
        double Value;  // the value read, from -1
        int Caret;     // -1: not checked
    };
    const TCase cases[] = {
        {"12", "10.00", 10, -1},  {"", "", 0, -1},     {"-3", "0.00", 0, -1},   {"7.5", "7.5", 7.5, -1},
        {"INF", "10.00", 10, -1}, {"4x", "4", -1, 1},  {"1,5", "15", -1, 1},    {"10", "10", 10, -1},
    };
    // Only a value outside the range is rewritten with two decimals, so "12" turns into "10.00"
    // while "10", the limit itself, stays as typed.
    for (const TCase& c : cases) {
        QLineEdit edit;
        edit.setText(c.Text);
        double v = -1;
        EditGetFloatInRange(&edit, v, 2, 0, 10);
        EXPECT_EQ(edit.text().toStdString(), c.After) << c.Text;
        EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
        if (c.Caret >= 0) {
            EXPECT_EQ(edit.cursorPosition(), c.Caret) << c.Text;
        }
    }
    QLineEdit edit;
    EditSetText(&edit, "D1");
    std::string t;
    EditGetText(&edit, t);
    EXPECT_EQ(t, "D1");
}
