/*
 * Checks how the scale dialog turns a range and a wished step or zone count into a list of limits.
 * The range comes in through a handler that runs when the controls are initialized; each edit or
 * click after that is followed at once by a check of the computed fields, the labels and the list,
 * with no separate calculate call. Order matters within a test, since the form keeps its mode,
 * check boxes and texts from one step to the next. Limits are the interval ends, so a finite scale
 * of n intervals lists n + 1 values.
 */
#include "terrain/ui/numerical_scale_creation_form.h"

#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <vector>

namespace vialtro {
namespace {

// A dialog over the range with the suggested step and count.
void Initialize(TNumericalScaleCreationForm& F, double Min, double Max, double Step, int32_t Count)
{
    // Captures by value because the form keeps the handler after this function and its parameters
    // are gone.
    F.OnInitialize = [=](TNumericalScaleCreationForm& D) {
        D.ValidExtents = true;
        D.MinValue = Min;
        D.MaxValue = Max;
        D.ReqIntervalStep = Step;
        D.ReqIntervalCount = Count;
    };
    F.InitializeControls();
}

TEST(NumericalScaleCreationForm, ZonesOverARangeWidenToWholeStepsAdjustedOrNotAsTheGolden)
{
    TNumericalScaleCreationForm form;
    Initialize(form, 3.2, 47.9, 5, 0);
    EXPECT_EQ(form.lbMinValue->text().toStdString(), "3.200");
    EXPECT_EQ(form.edReqIntervalStep->text().toStdString(), "5");
    // Step mode at first: 0 to 50 in 10.
    EXPECT_TRUE(form.rbReqIntervalStep->isChecked());
    // The ends move outward to multiples of the step: 3.2 / 5 rounds down to 0 and 47.9 / 5 = 9.58
    // rounds up to 10, so 10 * 5 = 50.
    EXPECT_EQ(form.ValueLo, 0);
    EXPECT_EQ(form.ValueHi, 50);
    EXPECT_EQ(form.IntervalCount, 10);
    EXPECT_EQ(form.ListOfReals.Count(), 11);

    // Ten zones, adjusted: step 5, 0 to 50 in 10 intervals.
    form.edReqIntervalCount->setText("10");
    // Typing in the count box switches the mode by itself; the radio button is not clicked.
    EXPECT_TRUE(form.rbReqIntervalCount->isChecked());
    // The raw step is (47.9 - 3.2) / 10 = 4.47, which the adjustment rounds to 5.
    EXPECT_EQ(form.IntervalStep, 5);
    EXPECT_EQ(form.IntervalCount, 10);
    EXPECT_EQ(form.lbValueHi->text().toStdString(), "50.000");
    // Unadjusted: the step stays 4.47 and the range needs 11 intervals.
    form.cbAdjustStep->click();
    EXPECT_FALSE(form.cbAdjustStep->isChecked());
    EXPECT_NEAR(form.IntervalStep, 4.47, 1e-12);
    // 47.9 / 4.47 = 10.7 rounds up to 11 intervals, one more than asked for, and 11 * 4.47 = 49.17
    // is the upper end.
    EXPECT_EQ(form.IntervalCount, 11);
    EXPECT_EQ(form.lbValueLo->text().toStdString(), "0.000");
    EXPECT_EQ(form.lbValueHi->text().toStdString(), "49.170");
    EXPECT_EQ(form.ListOfReals.Count(), 12);
    // Turns the adjustment back on, so the golden shows the step of 5 again.
    form.cbAdjustStep->click();
    form.cbInfinityPlus->click();
    EXPECT_EQ(form.meListOfReals->toPlainText().split('\n').back().toStdString(), "+Άπειρο");
    form.resize(form.sizeHint());
    EXPECT_LE(form.width(), 1366);
    EXPECT_LE(form.height(), 768);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "numerical_scale_creation_form"));
}

TEST(NumericalScaleCreationForm, ThreeZonesOverZeroToTenTakeTheNearestRoundStep)
{
    TNumericalScaleCreationForm form;
    Initialize(form, 0, 10, 0, 0);
    form.edReqIntervalCount->setText("3");
    // 10 / 3 = 3.33 becomes 2.5, and 10 / 2.5 gives 4 intervals: with adjustment the count asked
    // for is only a wish. Exact comparison works since multiples of 2.5 have exact binary values.
    EXPECT_EQ(form.IntervalStep, 2.5);
    EXPECT_EQ(form.IntervalCount, 4);
    EXPECT_EQ(form.ListOfReals.Values(), (std::vector<double>{0, 2.5, 5, 7.5, 10}));
}

TEST(NumericalScaleCreationForm, TextThatIsNoNumberCountsAsZeroAndLeavesTheSingleLowestLimit)
{
    TNumericalScaleCreationForm form;
    Initialize(form, 3.2, 47.9, 5, 10);
    form.edReqIntervalStep->setText("abc");
    EXPECT_EQ(form.edReqIntervalStep->palette().color(QPalette::Text), QColor(Qt::gray));
    // Zero is a valid number but an unusable step, so it ends like the unreadable texts: only the
    // minimum 3.2 is left, and one limit bounds no interval.
    for (const char* bad : {"abc", "5,0", "", "0"}) {
        form.edReqIntervalStep->setText(bad);
        EXPECT_EQ(form.ReqIntervalStep, 0) << bad;
        EXPECT_EQ(form.ListOfReals.Values(), (std::vector<double>{3.2})) << bad;
        EXPECT_EQ(form.lbIntervalCount->text().toStdString(), "-");
        EXPECT_FALSE(form.bnOk->isEnabled()) << bad;
    }
    form.edReqIntervalStep->setText("5");
    EXPECT_EQ(form.edReqIntervalStep->palette().color(QPalette::Text), QColor(Qt::black));
    // A fraction in the zones box is no count.
    form.edReqIntervalCount->setText("2.5");
    EXPECT_EQ(form.ReqIntervalCount, 0);
    EXPECT_EQ(form.ListOfReals.Values(), (std::vector<double>{3.2}));
    // A negative step gives a negative count: no finite limits.
    form.edReqIntervalStep->setText("-5");
    EXPECT_LT(form.IntervalCount, 0);
    EXPECT_EQ(form.ListOfReals.Count(), 0);
}

TEST(NumericalScaleCreationForm, WithoutARangeOnlyTheTwoInfinitiesMakeAScale)
{
    TNumericalScaleCreationForm form;
    EXPECT_EQ(form.lbMinValue->text().toStdString(), "-");
    EXPECT_EQ(form.lbValueLo->text().toStdString(), "-");
    EXPECT_EQ(form.ListOfReals.Count(), 0);
    form.cbInfinityMinus->click();
    // A single infinity is one limit and makes no zone; the second one completes the pair that OK
    // needs.
    EXPECT_FALSE(form.bnOk->isEnabled());
    form.cbInfinityPlus->click();
    EXPECT_TRUE(form.bnOk->isEnabled());
    ASSERT_EQ(form.ListOfReals.Count(), 2);
    EXPECT_TRUE(std::isinf(form.ListOfReals.GetValue(0)) && form.ListOfReals.GetValue(0) < 0);
    EXPECT_EQ(form.meListOfReals->toPlainText().toStdString(), "-Άπειρο\n+Άπειρο");
}

}  // namespace
}  // namespace vialtro
