// The batch sending of lines to the linked sections of a junction, and the
// ground made from crossfalls.
#include "sections/batch/maz_diax_diats_form.h"
#include "sections/batch/maz_egarsies_form.h"
#include "sections/batch/maz_sync_curve_form.h"

#include "diagrams/model/diagrammata.h"
#include "sections/curve.h"
#include "sections/embado.h"
#include "sections/sec_messages.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "core/message_box.h"
#include "core/translate.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

// Drives three batch forms from code, without showing them, and checks what they leave in the
// section set. Each test builds a small set with the window fixture, runs InitializeForm before
// touching any input, then calls the form's own calculation and reads the lines, points and areas
// back from the set. Where a run asks for confirmation, Answers is filled beforehand with the
// reply. The two helpers read and choose works through the pointers stored as combo item data.
class SendLines : public testing::SectionWindowTest {
protected:
    static const TErgasiaItem* BatchWork(const TD_MazDiaxDiatsForm& f)
    {
        return f.cbWork->currentIndex() < 0 ? nullptr
                                            : static_cast<const TErgasiaItem*>(f.cbWork->currentData().value<void*>());
    }
    // Walks the whole list without stopping, so the last entry with the code wins. A code that is
    // not listed leaves the selection as it was, without a failure, so a test that depends on the
    // choice has to check it afterwards.
    static void Choose(QComboBox* combo, int32_t code)
    {
        for (int i = 0; i < combo->count(); ++i) {
            const auto* w = static_cast<const TErgasiaItem*>(combo->itemData(i).value<void*>());
            if (w && w->eCode() == code)
                combo->setCurrentIndex(i);
        }
    }
};

TEST_F(SendLines, ANumberCountsFromTheEndWhenNegativeAndOneBeyondTheLinesSendsNothing)
{
    TSecProjectModel& set = SetWithSections(1);
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    // Created in order, so lines[0] is number 1 and lines[2] is both number 3 and number -1.
    TCurve* lines[3];
    for (TCurve*& c : lines)
        c = d.NewCurveByEKS(16, 3, 3);
    TD_MazSyncCurveForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    ASSERT_NE(form.FromLine, nullptr);
    EXPECT_EQ(form.FromLine->eCode(), 2);
    Choose(form.cbLine, 16);
    // Choosing in the combo must already have moved FromLine, since the numbers below count only
    // lines of this work.
    ASSERT_EQ(form.FromLine->eCode(), 16);
    EXPECT_TRUE(form.udNo->isEnabled());
    struct TCase {
        int number;
        TCurve* line;
    };
    // With three lines, -1 gives the third and -3 the first. 5 and -4 fall outside and give null
    // instead of the nearest line.
    for (const TCase& c : {TCase{-1, lines[2]}, TCase{1, lines[0]}, TCase{-3, lines[0]}, TCase{3, lines[2]},
                           TCase{5, nullptr}, TCase{-4, nullptr}}) {
        form.udNo->setValue(c.number);
        EXPECT_EQ(form.LineToSend(d), c.line) << c.number;
        EXPECT_EQ(form.AllFrom, 0);
    }
    // Zero is not a position: it switches AllFrom from 0 to 1, and the family button then makes it
    // 2.
    form.udNo->setValue(0);
    EXPECT_EQ(form.AllFrom, 1);
    form.rbByFamily->setChecked(true);
    EXPECT_EQ(form.AllFrom, 2);
}

TEST_F(SendLines, TheGroundForcesNumberOneAndTakesTheTargetListAway)
{
    TSecProjectModel& set = SetWithSections(1);
    NewSet(true);
    TD_MazSyncCurveForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    ASSERT_EQ(form.lvRoads->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(form.lvRoads->topLevelItem(i)->checkState(0), Qt::Unchecked);
    // A number other than 1 is set first, so that FromLineNo reading 1 below comes from choosing
    // the ground and not from a starting value.
    form.udNo->setValue(4);
    Choose(form.cbLine, 1);
    EXPECT_EQ(form.FromLineNo, 1);
    EXPECT_FALSE(form.udNo->isEnabled());
    EXPECT_FALSE(form.lvRoads->isEnabled());
    EXPECT_EQ(form.LineToSend(*set.SecIndex[0]->Diatomh), set.SecIndex[0]->Diatomh->Fys());
    // Choosing another work has to give back both controls that the ground disabled.
    Choose(form.cbLine, 16);
    EXPECT_TRUE(form.lvRoads->isEnabled());
    EXPECT_TRUE(form.udNo->isEnabled());
    // A section of a road without a composite section sends nothing.
    TCurve* c = set.SecIndex[0]->Diatomh->NewCurveByEKS(16, 3, 3);
    form.SendCurveToOthers(*set.SecIndex[0]->Diatomh, *c);
    // Counting with 0, 0 finds the line made with 3, 3. The count stays at 1, so nothing was
    // copied back into the sending section either.
    EXPECT_EQ(set.SecIndex[0]->Diatomh->CurveByEKSCount(16, 0, 0), 1);
}

TEST_F(SendLines, GroundFromACrossfallOfTwoAndAHalfOverTenMetresRisesAQuarterAndAGroundShortOfTheAxisIsKept)
{
    TSecProjectModel& set = SetWithSections(2);
    TDiatomh& short_ = *set.SecIndex[1]->Diatomh;
    // The replaced ground runs from x = 5 to x = 10 and so has no height at x = 0, where the
    // crossfall ground takes its level.
    short_.Fys()->ClearPoints();
    short_.Fys()->NewPoint(-1, spPoint, 5, 100, 0);
    short_.Fys()->NewPoint(-1, spPoint, 10, 101, 0);
    TD_MazEgarsiesForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    // Without the crossfall diagram nothing changes.
    Answers = {mrYes};
    form.CalcBtnClick();
    // All 60 points are still there, so the missing diagram is noticed before any ground is
    // replaced, even though the question was answered yes.
    EXPECT_EQ(set.SecIndex[0]->Diatomh->Fys()->Count(), 60);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), TranslateText("Δεν υπάρχουν οι εγκάρσιες κλίσεις.#13Παρακαλώ δημιουργήστε το αντίστοιχο διάγραμμα."));

    TDiagramma& k = set.Diagrammata()->NewDiagramma(12, "Εγκάρσια κλίση");
    // The same 2.5 at both ends gives every station between 0 and 100 the same crossfall, so the
    // expected heights do not depend on interpolation.
    k.AddPoint(-1, 0, 2.5, 0);
    k.AddPoint(-1, 100, 2.5, 0);
    Answers = {mrYes};
    form.CalcBtnClick();
    const TCurve& g = *set.SecIndex[0]->Diatomh->Fys();
    ASSERT_EQ(g.Count(), 3);
    // The ground was 109 at the axis.
    const double expected[3][2] = {{-10, 108.75}, {0, 109}, {10, 109.25}};
    // 2.5 % over 10 m is 0.25 m, taken off 109 at x = -10 and added at x = 10. The axis keeps its
    // height, and three points replace the former 60.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(g.GetX(i), expected[i][0], 1e-9) << i;
        EXPECT_NEAR(g.GetY(i), expected[i][1], 1e-9) << i;
    }
    // The section that fails keeps its two points and is counted once, while the other one is
    // still computed in the same run.
    EXPECT_EQ(short_.Fys()->Count(), 2);
    EXPECT_EQ(form.errCount, 1);
    bool reported = false;
    for (int32_t i = 0; i < set.Errors->Count(); ++i)
        reported = reported || set.Errors->Item(i)->Msg.Mess.find(TranslateText("Δεν υπάρχει το υψόμετρο Φυσικού.")) !=
                                   std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(SendLines, DeletingEverySectionLeavesThePlaceholderCurrentAndDeletingSomeKeepsTheRest)
{
    TSecProjectModel& set = SetWithSections(3);
    {
        TD_MazDiaxDiatsForm form(&set, nullptr, nullptr);
        form.InitializeForm();
        // Unchecked after InitializeForm, this section is the one left out of the deletion.
        set.SecIndex[1]->Checked = false;
        Answers = {mrYes};
        form.DoCalculations();
        ASSERT_EQ(set.SecIndex.Count(), 1);
        EXPECT_EQ(set.SecIndex[0]->Name, "Δ2");
        // The current section pointer must follow the survivor, otherwise it would still refer to
        // a deleted section.
        EXPECT_EQ(set.Diatomh, set.SecIndex[0]->Diatomh.get());
    }
    TD_MazDiaxDiatsForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    Answers = {mrNo};
    form.DoCalculations();
    EXPECT_EQ(set.SecIndex.Count(), 1);
    Answers = {mrYes};
    form.DoCalculations();
    // The count is 1 after a refusal and after a full deletion alike, so only the name and the
    // chainage below tell the placeholder from the section that was there.
    ASSERT_EQ(set.SecIndex.Count(), 1);
    EXPECT_EQ(set.SecIndex[0]->Name, "??");
    EXPECT_DOUBLE_EQ(set.SecIndex[0]->KmAA, -1e10);
    ASSERT_NE(set.Diatomh, nullptr);
    EXPECT_EQ(set.Diatomh, set.SecIndex[0]->Diatomh.get());
}

TEST_F(SendLines, ShiftingMovesLinesAndAreasAndConvertingKeepsGroundAndOutlines)
{
    TSecProjectModel& set = SetWithSections(1);
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    auto area = std::make_unique<TEmbado>(&d);
    area->NewPoint(-1, spPoint, 1, 100, 0);
    area->NewPoint(-1, spPoint, 3, 100, 0);
    area->NewPoint(-1, spPoint, 3, 101, 0);
    // release() hands the area over to the section's list; the test must not delete it.
    d.Embada.InsertLast(area.release());
    TCurve* drawing = d.NewCurveByEKS(16, 3, 3);
    drawing->NewPoint(-1, spPoint, 0, 0, 0);
    drawing->NewPoint(-1, spPoint, 1, 1, 0);
    TD_MazDiaxDiatsForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.rbClick(2);
    form.edDx->setText("2");
    form.edDh->setText("0");
    // Read before the run because the shift changes the ground's points in place.
    const double groundX = d.Fys()->GetX(0);
    Answers = {mrYes};
    form.DoCalculations();
    TDiatomh& s = *set.SecIndex[0]->Diatomh;
    EXPECT_DOUBLE_EQ(s.Fys()->GetX(0), groundX + 2);
    // The area's first point stood at x = 1, so a shift of 2 puts it at 3: areas move together
    // with the lines.
    EXPECT_DOUBLE_EQ(s.Embada[0]->GetPointX(0), 3);

    form.rbClick(3);
    ASSERT_NE(BatchWork(form), nullptr);
    // Noted before the conversion, to show that the design line keeps its family while the drawing
    // line of work 16 and the area are gone.
    const int32_t texFamily = s.Tex()->fCode;
    Answers = {mrYes};
    form.DoCalculations();
    EXPECT_EQ(s.Fys()->eCode(), 1);
    EXPECT_EQ(s.Tex()->fCode, texFamily);
    EXPECT_EQ(s.CurveByEKSCount(16, 0, 0), 0);
    EXPECT_EQ(s.Embada.Count(), 0);
}

}  // namespace
}  // namespace vialtro
