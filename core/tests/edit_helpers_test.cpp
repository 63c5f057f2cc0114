#include "core/edit_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;

namespace {

class TField : public TTextControl {
public:
    explicit TField(std::string text = "") : FText(std::move(text)) {}
    std::string Text() const override { return FText; }
    void SetText(const std::string& text) override { FText = text; }

private:
    std::string FText;
};

std::string Shown(double x, int digits = 3)
{
    TField field;
    FloatToEditDigits(field, x, digits);
    return field.Text();
}

}  // namespace

TEST(EditHelpers, NumbersShowInFixedNotationWithoutTrailingZeros)
{
    const struct {
        double X;
        int Digits;
        const char* Text;
    } cases[] = {
        {2.5, 3, "2.5"},
        {0, 3, "0"},
        {1234.5678, 3, "1234.568"},
        {-0.0001, 3, "0"},  // rounds to zero: no sign
        {-2.25, 3, "-2.25"},
        {100, 3, "100"},
        {0.1234567, 6, "0.123457"},
        {123456789012.6, 3, "123456789013"},  // twelve significant digits
        {1e15, 3, "1.00000000000E+15"},
        {1e20, 3, "1.00000000000E+20"},  // the exponent keeps its zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.X, c.Digits), c.Text) << c.X;
    TField field;
    FloatToEdit(field, 1234.5678);
    EXPECT_EQ(field.Text(), "1234.568");
    IntToEdit(field, -42);
    EXPECT_EQ(EditToText(field), "-42");
    TextToEdit(field, "free text");
    EXPECT_EQ(field.Text(), "free text");
}

TEST(EditHelpers, TrimFixedZerosLeavesIntegersAndExponentsAlone)
{
    EXPECT_EQ(TrimFixedZeros("12.500"), "12.5");
    EXPECT_EQ(TrimFixedZeros("3.000"), "3");
    EXPECT_EQ(TrimFixedZeros("100"), "100");
    EXPECT_EQ(TrimFixedZeros("1.5E+20"), "1.5E+20");
    EXPECT_EQ(TrimFixedZeros(""), "");
}

TEST(EditHelpers, FieldsThatAreNotNumbersReadAsZero)
{
    const struct {
        const char* Text;
        double Value;
    } cases[] = {{"2.5", 2.5}, {"  -7", -7}, {"2,5", 0}, {"abc", 0}, {"", 0}, {"1e3", 1000}, {"3 ", 0}};
    for (const auto& c : cases) {
        double x = 99;
        EditToFloat(TField(c.Text), x);
        EXPECT_EQ(x, c.Value) << c.Text;
    }
    int i = 99;
    EditToInt(TField("12"), i);
    EXPECT_EQ(i, 12);
    EditToInt(TField("1.5"), i);
    EXPECT_EQ(i, 0);
}

TEST(EditHelpers, AnglesShowInGonAndTheLabelEndsWithOneSuffix)
{
    TField edit;
    TField label("Αζιμούθιο (°)");
    AngleToEdit(edit, 90, true, &label);
    EXPECT_EQ(edit.Text(), "100");
    EXPECT_EQ(label.Text(), "Αζιμούθιο (gon)");
    AngleToEdit(edit, 12.345678, false, &label);
    EXPECT_EQ(edit.Text(), "12.3457");
    EXPECT_EQ(label.Text(), "Αζιμούθιο (°)");
    label.SetText("Γωνία (GON) (°)");
    AngleToEdit(edit, 45, false, &label);
    EXPECT_EQ(label.Text(), "Γωνία (°)");
    AngleToEdit(edit, 45, true);  // no label

    double degrees = 0;
    EditToAngle(TField("100"), degrees, true);
    EXPECT_DOUBLE_EQ(degrees, 90);
    EditToAngle(TField("100"), degrees, false);
    EXPECT_EQ(degrees, 100);
    EditToAngle(TField("x"), degrees, true);
    EXPECT_EQ(degrees, 0);
}
