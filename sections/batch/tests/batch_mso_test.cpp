// The batch barriers dialog: its choice opens empty, the run check of the
// barrier runs against the minimum length and distance, the height rule,
// and the criteria kept in the set only when the dialog is left by its
// exit button.
#include "sections/batch/batch_commands.h"
#include "sections/batch/maz_mso_form.h"
#include "sections/curve.h"
#include "sections/sec_messages.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/section_commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vialtro {
namespace {

// Checks the barriers form on small sets whose stations are 20 apart. Index 0 of a section's Mso
// array is the left side and 1 the right, while the form's own calls name the left side 1. A
// section's barrier stands for half the distance between its neighbours, and these shares add up
// to the lengths of runs and gaps that the check compares with the criteria. The form loads the
// criteria from the set's options in InitializeForm, so a test sets options before that call and
// form fields after it. Two tests without the fixture look at the command table instead.
class BatchMsoTest : public testing::SectionWindowTest {
protected:
    // Barriers on the left side at the given rows, each with a curve.
    static void LeftBarriers(TSecProjectModel& set, const std::vector<int32_t>& rows)
    {
        // Records on the left are reset in every section first, so rows not listed really have no
        // barrier. The right side is left alone.
        for (TIndexItem* e : set.SecIndex)
            e->Diatomh->Mso[0] = TBarrierRec{};
        for (int32_t r : rows) {
            TBarrierRec& m = set.SecIndex[r]->Diatomh->Mso[0];
            m.Active = true;
            // The curve id matters: without one, the check treats the barrier as off and switches
            // it off. Only its being set counts here, as no such curve is created.
            m.CurveId = 100 + r;
        }
    }
    static void Type(QLineEdit* e, const QString& text)
    {
        // setText doesn't emit textEdited, which Qt keeps for changes by the user, so the signal
        // is sent by hand for the form to take the value.
        e->setText(text);
        emit e->textEdited(text);
    }
    static std::vector<int32_t> LeftStatuses(const TD_MazMSOForm& form, int32_t n)
    {
        std::vector<int32_t> s;
        for (int32_t i = 0; i < n; ++i)
            s.push_back(form.Status(1, i));
        return s;
    }
};

TEST_F(BatchMsoTest, OpensWithNothingChosenAndNothingRunsWithoutAChoice)
{
    TSecProjectModel& set = SetWithSections(4);
    // Left checked as if by an earlier dialog, to show that opening the form clears the choice.
    for (TIndexItem* e : set.SecIndex)
        e->Checked = true;
    TD_MazMSOForm form(&set, nullptr);
    form.InitializeForm();
    EXPECT_EQ(form.SelectedCount, 0);
    for (const TIndexItem* e : set.SecIndex)
        EXPECT_FALSE(e->Checked);
    // Gives the deletion something to delete, so a run that ignored the empty choice would be
    // noticed.
    set.SecIndex[1]->Diatomh->Mso[0].Active = true;
    form.rbDelete->setChecked(true);
    form.CalcBtnClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν έχετε επιλέξει καμία διατομή.");
    EXPECT_TRUE(set.SecIndex[1]->Diatomh->Mso[0].Active);
}

TEST_F(BatchMsoTest, RoadSharesAreHalfTheNeighboursDistanceAndHalfTheOnlyOneAtTheEnds)
{
    TSecProjectModel& set = SetWithSections(4);  // stations 0, 20, 40, 60
    // Uneven stations 0, 20, 50 and 60 tell the neighbours apart: row 1 gets (50 - 0) / 2 = 25,
    // row 2 gets (60 - 20) / 2 = 20, and the last row half of its only distance, 5.
    set.SecIndex[2]->KmAA = 50;
    TD_MazMSOForm form(&set, nullptr);
    form.InitializeForm();
    const double expected[] = {10, 25, 20, 5};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(set.SecIndex[i]->NewKmAA, expected[i]) << i;
}

// Stations 0, 20, 40, 60, 80, 100: shares 10, 20, 20, 20, 20, 10.
TEST_F(BatchMsoTest, RunCheckMarksShortRunsAndGapsStrictlyBelowTheCriteria)
{
    struct Case {
        const char* What;
        std::vector<int32_t> Rows;
        double MinLength, DistBetween;
        std::vector<int32_t> Status;
    };
    // Status 0 is no barrier, 1 a barrier in order, 2 a barrier in a run that is too short and -1
    // a gap where one is proposed. Rows 1 and 2 add up to 40, so a minimum of 40 passes and 40.001
    // does not; the gap over the same rows is proposed at 40.5 but not at 40. In the last case
    // each end run is 10, below 15, and the gap of 80 is below 100.
    const Case cases[] = {
        {"a run as long as the minimum keeps status 1", {1, 2}, 40, 0, {0, 1, 1, 0, 0, 0}},
        {"a run just shorter is marked", {1, 2}, 40.001, 0, {0, 2, 2, 0, 0, 0}},
        {"a gap equal to the distance marks nothing", {0, 3, 4, 5}, 0, 40, {1, 0, 0, 1, 1, 1}},
        {"a gap below the distance proposes barriers", {0, 3, 4, 5}, 0, 40.5, {1, -1, -1, 1, 1, 1}},
        {"a single run proposes nothing", {0, 1, 2, 3, 4, 5}, 0, 1000, {1, 1, 1, 1, 1, 1}},
        {"first and last runs short, the gap between proposed", {0, 5}, 15, 100, {2, -1, -1, -1, -1, 2}},
    };
    for (const Case& c : cases) {
        TSecProjectModel& set = SetWithSections(6);
        LeftBarriers(set, c.Rows);
        TD_MazMSOForm form(&set, nullptr);
        form.InitializeForm();
        // Written after InitializeForm, which would replace them with the options' values, and
        // before the check that uses them.
        form.MSOMinLength = c.MinLength;
        form.MSODistBetween = c.DistBetween;
        form.cbRight->setChecked(false);
        form.btCheckGroupsClick();
        EXPECT_EQ(LeftStatuses(form, 6), c.Status) << c.What;
    }
}

TEST_F(BatchMsoTest, BarrierSwitchedOnWithoutACurveCountsAsOffAndIsSwitchedOff)
{
    TSecProjectModel& set = SetWithSections(3);
    LeftBarriers(set, {0, 1});
    set.SecIndex[1]->Diatomh->Mso[0].CurveId = -1;
    // With 15 the result tells the two readings apart: row 0 alone is 10 long and too short, while
    // counting row 1 as well would give 30 and status 1.
    set.Options.MSOMinLength = 15;
    TD_MazMSOForm form(&set, nullptr);
    form.InitializeForm();
    // No check is started by hand here; InitializeForm already runs it, and so it also changes the
    // sections.
    EXPECT_EQ(LeftStatuses(form, 3), (std::vector<int32_t>{2, 0, 0}));
    EXPECT_FALSE(set.SecIndex[1]->Diatomh->Mso[0].Active);
    ASSERT_EQ(form.Groups(1).size(), 1u);
    EXPECT_DOUBLE_EQ(form.Groups(1)[0].Len, 10);
}

TEST_F(BatchMsoTest, HeightRuleComparesTheBarrierPointWithTheDesignLinesEnds)
{
    TSecProjectModel& set = SetWithSections(1);
    TDiatomh* d = set.SecIndex[0]->Diatomh.get();
    // Rebuilt before each case so that every run starts from the same outline. Its ends lie at 100
    // on the left and 98 on the right, so a mixed-up side would give a wrong difference.
    const auto designLine = [d] {
        d->Tex()->ClearPoints();
        d->Tex()->NewPoint(-1, spPoint, -6, 100, 0);
        d->Tex()->NewPoint(-1, spPoint, 6, 98, 0);
    };
    TD_MazMSOForm form(&set, nullptr);
    form.InitializeForm();
    Type(form.edHeight, "2.5");
    struct Case {
        double LeftY, RightY;
        bool Left, Right;
    };
    // With a height of 2.5 the first row is exactly on the limit, 102.5 - 100 and 100.5 - 98, and
    // counts as high enough. The second row is 2.49 on both sides. In the third the left point is
    // unknown and gets no barrier, while the right one, 3 above its end, does.
    const Case cases[] = {
        {102.5, 100.5, true, true},      // exactly the height on both sides
        {102.49, 100.49, false, false},  // just below it
        {-98765, 101, false, true},      // unknown barrier point
    };
    for (const Case& c : cases) {
        designLine();
        d->Mso[0].Y = c.LeftY;
        d->Mso[1].Y = c.RightY;
        // Starts each side at the opposite of what is expected, so the run has to switch barriers
        // on as well as off and can't pass by doing nothing.
        d->Mso[0].Active = !c.Left;
        d->Mso[1].Active = !c.Right;
        form.DoCalcPerSec(d, 0);
        EXPECT_EQ(d->Mso[0].Active, c.Left) << c.LeftY;
        EXPECT_EQ(d->Mso[1].Active, c.Right) << c.RightY;
    }
    // Only the checked side is worked on; the insert ways follow the mode.
    form.cbLeft->setChecked(false);
    form.rbDelete->setChecked(true);
    EXPECT_FALSE(form.rbByH->isEnabled());
    EXPECT_FALSE(form.edHeight->isEnabled());
    d->Mso[0].Active = true;
    d->Mso[1].Active = true;
    // In delete mode the height no longer plays a part: the right barrier goes, and the left one
    // stays only because its side is unchecked.
    form.DoCalcPerSec(d, 0);
    EXPECT_TRUE(d->Mso[0].Active);
    EXPECT_FALSE(d->Mso[1].Active);
}

TEST_F(BatchMsoTest, ForcedBarrierAtAnUnknownPointGetsNoCurveAndTheCheckSwitchesItOff)
{
    TSecProjectModel& set = SetWithSections(2);
    for (TIndexItem* e : set.SecIndex) {
        TDiatomh& d = *e->Diatomh;
        d.Fys()->ClearPoints();
        // Level ground at 100 under an outline that climbs from 95 to 101 and falls back, so the
        // two lines cross on both sides.
        for (int32_t i = 0; i <= 60; ++i)
            d.Fys()->NewPoint(-1, spPoint, -30 + i, 100, 0);
        d.Tex()->ClearPoints();
        for (const auto& [x, y] : {std::pair{-20.0, 95.0}, {-6.0, 101.0}, {6.0, 101.0}, {20.0, 95.0}})
            d.Tex()->NewPoint(-1, spPoint, x, y, 0);
        d.Mso[0] = TBarrierRec{};
    }
    TD_MazMSOForm form(&set, nullptr);
    form.InitializeForm();
    form.rbForced->setChecked(true);
    form.cbRight->setChecked(false);
    // The form opens with no section chosen, so both rows have to be selected or the run would
    // stop at the message.
    form.ToggleRow(0);
    form.ToggleRow(1);
    form.CalcBtnClick();
    EXPECT_TRUE(Messages.empty());
    for (const TIndexItem* e : set.SecIndex) {
        // The run forces the barrier on but can make no curve for it, and the check that follows
        // clears Active for that reason.
        EXPECT_EQ(e->Diatomh->Mso[0].CurveId, -1);
        EXPECT_FALSE(e->Diatomh->Mso[0].Active);
    }
    EXPECT_EQ(LeftStatuses(form, 2), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(set.Errors->Count(), 0);  // the run reports nothing
}

TEST_F(BatchMsoTest, CriteriaAreWrittenBackOnlyByTheExitButton)
{
    TSecProjectModel& set = SetWithSections(2);
    set.Options.MSOHeight = 2.5;
    set.Options.MSOMinLength = 8;
    set.Options.MSODistBetween = 16;
    {
        // The inner block destroys this form before the options are read, so writing back from the
        // destructor would be caught too.
        TD_MazMSOForm form(&set, nullptr);
        form.InitializeForm();
        EXPECT_EQ(form.edMinLength->text().toStdString(), "8.000");
        Type(form.edHeight, "-1.5");
        Type(form.edMinLength, "30");
        Type(form.edDistBetween, "45");
        form.reject();
    }
    EXPECT_DOUBLE_EQ(set.Options.MSOHeight, 2.5);
    EXPECT_DOUBLE_EQ(set.Options.MSOMinLength, 8);
    EXPECT_DOUBLE_EQ(set.Options.MSODistBetween, 16);
    TD_MazMSOForm form(&set, nullptr);
    form.InitializeForm();
    // A negative height is accepted and kept as typed.
    Type(form.edHeight, "-1.5");
    Type(form.edMinLength, "30");
    Type(form.edDistBetween, "45");
    form.CloseBtnClick();
    EXPECT_DOUBLE_EQ(set.Options.MSOHeight, -1.5);
    EXPECT_DOUBLE_EQ(set.Options.MSOMinLength, 30);
    EXPECT_DOUBLE_EQ(set.Options.MSODistBetween, 45);
}

TEST(BatchCommands, BarrierImprovementAndFoundationEntriesOpenTheirForms)
{
    // Called in both command tests, because each may run alone and the table has to be filled
    // first.
    RegisterBatchSectionCommands();
    for (const char* entry : {"Διαχείριση ΜΣΟ", "Εισαγωγή Εξυγιάνσεων", "Εισαγωγή Θεμελιώσεων"}) {
        const auto it = SectionCommands().find(entry);
        ASSERT_NE(it, SectionCommands().end()) << entry;
        // Finding the entry isn't enough: a name can be in the table with an empty function behind
        // it.
        EXPECT_TRUE(static_cast<bool>(it->second)) << entry;
    }
}

TEST(BatchCommands, LineVisibilityPointDiagramAndLiningEntriesHaveTheirCommands)
{
    RegisterBatchSectionCommands();
    for (const char* entry : {"Διαχείριση Γραμμών", "Ανάθεση Σχεδίων", "Βελτίωση Ορατότητας", "Δημιουργία Διαγράμματος από Σημείο",
                              "Εισαγωγή Επένδυσης Πρανών"}) {
        const auto it = SectionCommands().find(entry);
        ASSERT_NE(it, SectionCommands().end()) << entry;
        EXPECT_TRUE(static_cast<bool>(it->second)) << entry;
    }
}

TEST_F(BatchMsoTest, BatchBarrierFormMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(6);
    LeftBarriers(set, {0, 3, 4});
    // One barrier on the right at the last section, so the image shows both sides in use.
    set.SecIndex[5]->Diatomh->Mso[1] = TBarrierRec{7, true, 5, 100};
    // Row 0 is a run of 10 against 15, and rows 1 and 2 are a gap of 40 against 45. Both options
    // are in the set before the form is made, so that the image shows short and proposed barriers
    // side by side.
    set.Options.MSOMinLength = 15;    // the first run too short
    set.Options.MSODistBetween = 45;  // barriers proposed in the gap
    TD_MazMSOForm form(&set, nullptr);
    form.resize(900, 520);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_mso_form"));
}

}  // namespace
}  // namespace vialtro
