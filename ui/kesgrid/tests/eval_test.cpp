/*
 * Exercises the formula language, alone through TEvaluator and as a sheet uses it. In the fixture
 * the evaluator reads cells through a resolver, and the sheet calls the evaluator when a formula's
 * value is asked for, so evaluating one formula can start another. Failures show as "*****" in the
 * cell, with the reason in EvalError().
 */
#include "ui/kesgrid/eval.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro::kesgrid {
namespace {

// The value as the cell shows it: a number, a text, "*****" for an error.
struct TCase {
    std::string Formula;
    TCellValue Expected;
    // Zero stands for an evaluation without an error, so rows with a value can leave it out.
    int32_t Error = 0;
};

// A store of 4 columns by 6 rows with the grid's resolver.
class EvalTest : public ::testing::Test {
protected:
    // Both directions have to be connected: the resolver lets formulas read cells, and
    // SetEvaluator lets cells run formulas. With 4 columns and 6 rows the valid references are A1
    // to D6.
    void SetUp() override
    {
        cells.SetSize(4, 6);
        BindCellResolver(evaluator, cells);
        cells.SetEvaluator(&evaluator);
    }
    // Uses the last cell, D6, as a scratch cell, so formulas under test should not refer to it.
    // After the call EvalError() tells about this formula.
    TCellValue Shown(const std::string& formula)
    {
        TCellData* cell = cells.GetCellData(3, 5);
        cell->SetText(formula);
        return cell->Value();
    }
    TCells cells;
    TEvaluator evaluator;
};

TEST_F(EvalTest, FormulasOfTheLanguageGiveTheirValuesAndErrorsTheirCodes)
{
    // Some results differ from common habits. A minus sign belongs to its number, so -2^2 is 4. A
    // number before a parenthesis multiplies, 2(3+4) = 14, but before a function name it is an
    // error. An empty argument adds nothing to a sum. Quoted digits are joined by +, giving "12",
    // yet sum adds them as numbers. An unclosed quote runs to the end of the text, and a number of
    // 400 digits fails.
    const TCase cases[] = {
        {"=1+2*3", 7.0},
        {"=(1+2)*3", 9.0},
        {"=2(3+4)", 14.0},
        {"=-2^2", 4.0},
        {"=2^-1", 0.5},
        {"=sum(,1)", 1.0},
        {"=sum(\"1\",\"2\")", 3.0},
        {"=\"1\"+\"2\"", std::string("12")},
        {"='a'+'b'", std::string("ab")},
        {"=abs(-3)+1", 4.0},
        {"=-(2)+3", 1.0},
        {"=sum(1,2)*2", 6.0},
        {"=sum(1,2,3)", 6.0},
        {"=sum(0.00004)", 0.0},
        {"=PI", 3.141592653589793},
        {"=pi", 3.141592653589793},
        {"=(-2)^2", 4.0},
        {"=(-2)^3", -8.0},
        {"=2^3^2", 512.0},
        {"=\"abc", std::string("abc")},
        {"=1/0", std::string("*****"), 1},
        {"=", std::string("*****"), 2},
        {"=(1+2", std::string("*****"), 5},
        {"=1+2)", std::string("*****"), 6},
        {"=1 2", std::string("*****"), 3},
        {"=1!2", std::string("*****"), 4},
        {"=1.2.3", std::string("*****"), 7},
        {"=foo", std::string("*****"), 8},
        {"=abs(1,2)", std::string("*****"), 9},
        {"=\"x\"+1", std::string("*****"), 9},
        {"=α", std::string("*****"), 7},
        {"=" + std::string(400, '9'), std::string("*****"), 9},
        {"=2 sum(1)", std::string("*****"), 3},
    };
    for (const TCase& c : cases) {
        const TCellValue v = Shown(c.Formula);
        EXPECT_EQ(evaluator.EvalError(), c.Error) << c.Formula;
        if (c.Expected.IsNumber() && v.IsNumber())
            EXPECT_NEAR(v.Number(), c.Expected.Number(), 1e-9) << c.Formula;
        else
            EXPECT_EQ(v, c.Expected) << c.Formula;
    }
}

TEST_F(EvalTest, EqualPrioritiesGroupFromTheLeftAndPowersFromTheRight)
{
    // Grouping changes the results: 8-3-2 is 3 and would be 7 from the right, while 2^3^2 is 2^9 =
    // 512 and would be 64 from the left.
    const TCase cases[] = {{"=8-3-2", 3.0}, {"=1-2+3", 2.0}, {"=12/3/2", 2.0}, {"=2*3/4*2", 3.0},
                           {"=2^3^2", 512.0}, {"=1+2*3-4", 3.0}, {"=2*3^2", 18.0}};
    for (const TCase& c : cases) {
        const TCellValue v = Shown(c.Formula);
        ASSERT_TRUE(v.IsNumber()) << c.Formula;
        EXPECT_NEAR(v.Number(), c.Expected.Number(), 1e-9) << c.Formula;
    }
}

TEST(Evaluator, SumFix2RoundsEachElementToTwoDecimalsHalvesToEven)
{
    TEvaluator e;
    // 0.125 is a tie and goes to the even 0.12, and 0.135 goes to 0.14, together 0.26. Rounding
    // ties upwards would give 0.27.
    const TCellValue v = ToCellValue(e.Eval("sumfix2(0.125,0.135)"));
    EXPECT_EQ(e.EvalError(), 0);
    ASSERT_TRUE(v.IsNumber());
    EXPECT_DOUBLE_EQ(v.Number(), 0.26);
    // A power of a negative number to a broken exponent is complex.
    const TFormulaValue z = e.Eval("(-8)^(1/3)");
    EXPECT_EQ(e.EvalError(), 0);
    ASSERT_TRUE(z.IsComplex());
    EXPECT_NEAR(std::get<std::complex<double>>(z.V).real(), 1.0, 1e-12);
    EXPECT_NEAR(std::get<std::complex<double>>(z.V).imag(), std::sqrt(3.0), 1e-12);
    // A list is an array indexed in order.
    const TFormulaValue list = e.Eval("1,2,3");
    ASSERT_TRUE(list.IsArray());
    EXPECT_EQ(list.Array().Cols, 3);
}

TEST_F(EvalTest, ReferencesReadCellsAndTypedNumbersAddAsNumbers)
{
    cells.GetCellData(0, 0)->SetText("2");
    cells.GetCellData(1, 0)->SetText("3");
    cells.GetCellData(0, 1)->SetText("x");
    cells.GetCellData(1, 1)->SetText("=A1*10");
    // The cells hold the texts "2" and "3", but a reference gives numeric text as a number. Quoted
    // "1"+"2" in a formula stays text.
    EXPECT_EQ(Shown("=A1+B1"), TCellValue(5.0));
    EXPECT_EQ(Shown("=a1+b1"), Shown("=A1+B1"));
    EXPECT_EQ(Shown("=sum(A1:B1)"), TCellValue(5.0));
    // The corners of a range may be reversed: 3 + 2 + 5 = 10.
    EXPECT_EQ(Shown("=sum(B1:A1, 5)"), TCellValue(10.0));
    // B2 is itself a formula, so the evaluator is entered again while it is working on this one: 2
    // * 10 + 1 = 21.
    EXPECT_EQ(Shown("=B2+1"), TCellValue(21.0));
    EXPECT_EQ(Shown("=A2+\"y\""), TCellValue(std::string("xy")));
    // A range is rows of columns: [1, 0] is A2.
    const TFormulaValue range = evaluator.Eval("A1:B2");
    ASSERT_TRUE(range.IsArray());
    ASSERT_EQ(range.Array().Rows, 2);
    ASSERT_EQ(range.Array().Cols, 2);
    EXPECT_EQ(std::get<std::string>(range.Array().At(1, 0).V), "x");
    const TCellValue shown = Shown("=A1:B2");
    ASSERT_TRUE(shown.IsArray());
    EXPECT_EQ((*std::get<std::shared_ptr<const TCellArray>>(shown.V))[1][0], TCellValue(std::string("x")));
    // A function with the shape of a reference stays callable.
    EXPECT_EQ(Shown("=sumfix2(0.125,0.135)"), TCellValue(0.26));
}

TEST_F(EvalTest, AReferenceOutsideTheSheetIsAFailureNeverARead)
{
    // Rows count from 1, so A0 is outside, as are column E and row 7. The very long names must not
    // wrap around into a valid position, and a range fails when one corner is outside.
    for (const char* f : {"=E1", "=A7", "=A0", "=ZZZZZZZZZZZZ1", "=A99999999999999999999", "=A1:E1", "=A0:B2"}) {
        EXPECT_EQ(Shown(f), TCellValue(std::string("*****"))) << f;
        EXPECT_EQ(evaluator.EvalError(), eeFailure) << f;
    }
    // The R1C1 notation is not a reference: an unknown name.
    EXPECT_EQ(Shown("=R1C1"), TCellValue(std::string("*****")));
    EXPECT_EQ(evaluator.EvalError(), eeUnknownName);
}

TEST_F(EvalTest, DeepNestingAndLongFormulaChainsFailWithoutExhaustingTheStack)
{
    // Nesting has a limit between 200 levels, which still evaluate, and 300, which report a
    // failure.
    const std::string deep = "=" + std::string(300, '(') + "1" + std::string(300, ')');
    EXPECT_EQ(Shown(deep), TCellValue(std::string("*****")));
    EXPECT_EQ(evaluator.EvalError(), eeFailure);
    const std::string fine = "=" + std::string(200, '(') + "1" + std::string(200, ')');
    EXPECT_EQ(Shown(fine), TCellValue(1.0));
    // A chain of 100 formulas, each reading the next.
    TCells chain;
    // The last formula reads A101, still inside the 120 rows, so the failure comes from the depth
    // of the chain and not from a reference outside the sheet.
    chain.SetSize(1, 120);
    TEvaluator e;
    BindCellResolver(e, chain);
    chain.SetEvaluator(&e);
    for (int r = 0; r < 100; ++r)
        chain.GetCellData(0, r)->SetText("=A" + std::to_string(r + 2) + "+1");
    EXPECT_EQ(chain.GetCellData(0, 0)->Value(), TCellValue(std::string("*****")));
    // A short one reads through.
    for (int r = 0; r < 10; ++r)
        chain.GetCellData(0, r)->SetText(r == 9 ? "1" : "=A" + std::to_string(r + 2) + "+1");
    // The cells above have kept their earlier results, so all formulas are asked to run again
    // before the read.
    chain.ReEvaluate();
    // The 1 in A10 passes through nine formulas that add 1 each.
    EXPECT_EQ(chain.GetCellData(0, 0)->Value(), TCellValue(10.0));
    // A long run of unary minus signs is no recursion either.
    EXPECT_EQ(Shown("=" + std::string(100000, '-') + "1"), TCellValue(1.0));
}

TEST_F(EvalTest, AFormulaReadingItsOwnCellReadsItsPreviousValue)
{
    TCellData* a1 = cells.GetCellData(0, 0);
    a1->SetText("=A1");
    // On its first evaluation the cell has no previous value, so it reads as empty.
    EXPECT_TRUE(a1->Value().IsEmpty());
    // An error in a formula that is read stops the formula reading it.
    cells.GetCellData(1, 0)->SetText("=1/0");
    EXPECT_EQ(Shown("=B1+1"), TCellValue(std::string("*****")));
}

}  // namespace
}  // namespace vialtro::kesgrid
