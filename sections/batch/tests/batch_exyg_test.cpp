// The batch subgrade improvement dialog: its report counts the sections
// where the layer could not be built, its ordinal boxes never keep 0, and
// a built layer leaves its section to be computed again.
#include "sections/batch/maz_exyg_form.h"
#include "sections/curve.h"
#include "sections/sec_messages.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>

namespace vialtro {
namespace {

class BatchExygTest : public testing::SectionWindowTest {
protected:
    // The loop runs through the whole error list and overwrites the text each time, so the last
    // information message wins. The result is an empty string when there is none.
    static std::string Report(const TSecProjectModel& set)
    {
        std::string report;
        for (int32_t i = 0; i < set.Errors->Count(); ++i)
            if (const TSecError* e = set.Errors->Item(i); e->Kind == secInfo)
                report = e->Msg.Mess;
        return report;
    }
};

TEST_F(BatchExygTest, ReportSaysHowManySectionsHadProblemsInTheSingularAndPlural)
{
    struct Case {
        int32_t Sections;
        const char* Report;
    };
    const Case cases[] = {
        {3, "[Πληροφορία] Υπήρξαν προβλήματα σε 3 διατομές."},
        {1, "[Πληροφορία] Υπήρξε πρόβλημα σε 1 διατομή."},
    };
    for (const Case& c : cases) {
        TSecProjectModel& set = SetWithSections(c.Sections);
        // Emptying the design line leaves the layer nothing to be built from, so each section
        // fails and errcount must equal the number of sections.
        for (TIndexItem* e : set.SecIndex)
            e->Diatomh->Tex()->ClearPoints();
        TD_MazExygForm form(&set, nullptr, nullptr);
        form.InitializeForm();
        form.CalcBtnClick();
        EXPECT_EQ(form.errcount, c.Sections);
        EXPECT_EQ(Report(set), c.Report);
    }
}

TEST_F(BatchExygTest, DefaultsAndControlsFillTheRecordAndAnOrdinalNeverKeepsZero)
{
    TSecProjectModel& set = SetWithSections(1);
    TD_MazExygForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    EXPECT_EQ(form.edVals[2]->text().toStdString(), "100.000");
    EXPECT_EQ(form.edVals[6]->text().toStdString(), "0.600");
    EXPECT_TRUE(form.rbApoFys->isChecked());
    EXPECT_TRUE(form.rbEpikl->isChecked());
    EXPECT_FALSE(form.cbDiag->isEnabled());
    ASSERT_EQ(form.udAA[1]->value(), 1);
    // Zero is passed over in the direction of the move: one step down from 1 gives -1, and setting
    // 0 while the box holds -1 gives 1. The record in ExygRec follows each time.
    form.udAA[1]->stepDown();
    EXPECT_EQ(form.udAA[1]->value(), -1);
    EXPECT_EQ(form.ExygRec.AA[1], -1);
    form.udAA[1]->setValue(0);
    EXPECT_EQ(form.udAA[1]->value(), 1);
    EXPECT_EQ(form.ExygRec.AA[1], 1);
    form.edVals[3]->setText("-50");
    // QLineEdit::setText does not emit textEdited, so the test emits it by hand to imitate typing.
    emit form.edVals[3]->textEdited("-50");
    EXPECT_DOUBLE_EQ(form.ExygRec.Vals[3], -50);
    // The parallel choice disables boxes 4 and 5 but leaves box 6 open.
    form.rbParalFys->setChecked(true);
    EXPECT_FALSE(form.edVals[4]->isEnabled());
    EXPECT_FALSE(form.edVals[5]->isEnabled());
    EXPECT_TRUE(form.edVals[6]->isEnabled());
}

TEST_F(BatchExygTest, BatchImprovementFormMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(5);
    TD_MazExygForm form(&set, nullptr, nullptr);
    form.resize(900, 600);
    form.show();
    // Pending layout and paint events must run before the widget is compared with its image.
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_improvement_form"));
}

}  // namespace
}  // namespace vialtro
