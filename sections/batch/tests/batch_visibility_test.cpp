// The batch visibility widening: cut faces cut back to the visibility
// diagrams' free distance, the replaced parts kept as lines of the chosen
// work without piling up, widened sections kept as points sections, and a
// section widened on one side but failing on the other left to be computed
// again.
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/batch/maz_fix_visibility_form.h"
#include "sections/curve.h"
#include "sections/sec_messages.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

class BatchVisibilityTest : public testing::SectionWindowTest {
protected:
    // Sections every 20 m of a cut: a road crowned at 100 falling to 99.9
    // at its edges at ±5, faces rising from there to 104 at ±9, then flat;
    // computed, both sides in cut. The eye at ±1 stands at 99.98.
    TSecProjectModel& CutSet(int32_t count)
    {
        TSecProjectModel& set = SetWithSections(count);
        for (TIndexItem* e : set.SecIndex) {
            TDiatomh& d = *e->Diatomh;
            d.Fys()->ClearPoints();
            for (int32_t i = 0; i <= 60; ++i)
                d.Fys()->NewPoint(-1, spPoint, -30 + i, 104, 0);
            d.Tex()->ClearPoints();
            d.TexPer()->ClearPoints();
            for (const auto& [x, y] : {std::pair{-20.0, 104.0}, {-9.0, 104.0}, {-5.0, 99.9}, {0.0, 100.0},
                                       {5.0, 99.9}, {9.0, 104.0}, {20.0, 104.0}}) {
                d.Tex()->NewPoint(-1, spPoint, x, y, 0);
                d.TexPer()->NewPoint(-1, spPoint, x, y, 0);
            }
            d.CalcOk = true;
            d.MeTypikh = 1;
            d.XomStateL = d.XomStateR = 0;
        }
        return set;
    }
    // A visibility diagram over 0..40 asking for the free distance at the
    // axis distance.
    static void Visibility(TSecProjectModel& set, int32_t code, double Needed, double AxisDist)
    {
        TDiagramma& d = set.Diagrammata()->ReNewDiagramma(code, "ορατότητα");
        d.AddPoint(-1, 0, Needed, AxisDist);
        d.AddPoint(-1, 40, Needed, AxisDist);
    }
    static std::string Report(const TSecProjectModel& set)
    {
        std::string report;
        for (int32_t i = 0; i < set.Errors->Count(); ++i)
            if (const TSecError* e = set.Errors->Item(i); e->Kind == secInfo)
                report = e->Msg.Mess;
        return report;
    }
    static double Rightmost(TDiatomh& d, double height)
    {
        double x = -1e9;
        for (int32_t i = 0; i < d.Tex()->Count(); ++i)
            if (d.Tex()->GetY(i) == height)
                x = std::max(x, d.Tex()->GetX(i));
        return x;
    }
};

TEST_F(BatchVisibilityTest, MissingDiagramsStopTheRunWithItsMessage)
{
    TSecProjectModel& set = CutSet(2);
    Visibility(set, -6, 8, 1);  // the right one is missing
    TD_MazFixVisibilityForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.CalcBtnClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Δεν υπάρχουν τα διαγράμματα ορατότητας.", 0), 0u) << Messages[0];
    for (TIndexItem* e : set.SecIndex)
        EXPECT_EQ(e->Diatomh->Tex()->Count(), 7);
    EXPECT_EQ(Report(set), "");
}

TEST_F(BatchVisibilityTest, CutFacesAreWidenedKeptAsTheChosenWorkOnceAndTheSectionsBecomePointsSections)
{
    TSecProjectModel& set = CutSet(3);  // 0, 20, 40
    Visibility(set, -6, 8, 1);
    Visibility(set, 6, 8, 1);
    // The last section's left side is in fill: only its right side widens.
    set.SecIndex[2]->Diatomh->XomStateL = 1;
    // A part kept by an earlier run goes before the new ones are kept.
    TCurve* earlier = set.SecIndex[0]->Diatomh->NewCurveByEKS(28, 0, 0);
    earlier->AutoRemove = false;
    earlier->NewPoint(-1, spPoint, 0, 0, 0);
    TD_MazFixVisibilityForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    EXPECT_EQ(form.eCode, 28);
    EXPECT_TRUE(form.cbConvert->isChecked());
    form.CalcBtnClick();
    EXPECT_EQ(form.NeededFixCount, 3);
    EXPECT_EQ(Report(set), "[Πληροφορία] Απαιτήθηκε διάνοιξη σε 3 διατομές.");
    for (int32_t i = 0; i < 3; ++i) {
        TDiatomh& d = *set.SecIndex[i]->Diatomh;
        EXPECT_EQ(d.MeTypikh, 0) << i;
        // One kept face per widened side.
        EXPECT_EQ(d.CurveByEKSCount(28, 0, 0), i == 2 ? 1 : 2) << i;
    }
    // The left side of the fill section is as it was.
    EXPECT_EQ(set.SecIndex[2]->Diatomh->Tex()->GetX(0), -20);
    // Widened once, the faces stand at the needed distance: a second run
    // widens nothing and only clears the kept parts.
    for (int32_t i = 0; i < 3; ++i)
        set.SecIndex[i]->Diatomh->CalcOk = true;
    form.CalcBtnClick();
    EXPECT_EQ(form.NeededFixCount, 0);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(set.SecIndex[i]->Diatomh->CurveByEKSCount(28, 0, 0), 0) << i;
    // The right face went beyond its old crest at 9.
    EXPECT_GT(Rightmost(*set.SecIndex[0]->Diatomh, 104), 20);
}

TEST_F(BatchVisibilityTest, OneSideWidenedAndTheOtherFailingCountsAFailureAndLeavesTheSectionToBeComputed)
{
    TSecProjectModel& set = CutSet(1);
    Visibility(set, -6, 8, 1);
    Visibility(set, 6, 8, 100);  // no outline at the observer: fails
    TD_MazFixVisibilityForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.CalcBtnClick();
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    EXPECT_EQ(form.errCount, 1);
    EXPECT_EQ(form.NeededFixCount, 0);
    EXPECT_EQ(d.MeTypikh, 0);
    EXPECT_FALSE(d.CalcOk);
    bool named = false;
    for (int32_t i = 0; i < set.Errors->Count(); ++i)
        named |= set.Errors->Item(i)->Msg.Mess.find("σφάλμα Νο L1R-2.") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(Report(set),
              "[Πληροφορία] Δεν απαιτήθηκε διάνοιξη για καμία διατομή. Παρουσιάσθηκε πρόβλημα σε 1 διατομή.");
}

TEST_F(BatchVisibilityTest, SectionsOutsideTheDiagramsOrNotComputedAreLeftAloneAndUncheckedKeepsOldLines)
{
    TSecProjectModel& set = CutSet(4);  // the last at 60, beyond the diagrams
    Visibility(set, -6, 8, 1);
    Visibility(set, 6, 8, 1);
    set.SecIndex[1]->Diatomh->CalcOk = false;
    // The section beyond the diagrams is computed and is not widened.
    TDiatomh& kept = *set.SecIndex[3]->Diatomh;
    TCurve* old = kept.NewCurveByEKS(28, 0, 0);
    old->AutoRemove = false;
    old->NewPoint(-1, spPoint, 0, 0, 0);
    TD_MazFixVisibilityForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.cbConvert->setChecked(false);
    EXPECT_FALSE(form.cbWork->isEnabled());
    form.CalcBtnClick();
    EXPECT_EQ(form.NeededFixCount, 2);  // sections 0 and 2
    EXPECT_EQ(kept.CurveByEKSCount(28, 0, 0), 1);  // the old line stays
    EXPECT_EQ(set.SecIndex[0]->Diatomh->CurveByEKSCount(28, 0, 0), 0);  // the replaced parts dropped
    for (int32_t i : {1, 3}) {
        TDiatomh& d = *set.SecIndex[i]->Diatomh;
        EXPECT_EQ(d.Tex()->Count(), 7) << i;
        EXPECT_EQ(d.MeTypikh, 1) << i;
    }
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST_F(BatchVisibilityTest, VisibilityFormShowsOnlyTheChainageAndStateFiltersAndMatchesItsGoldenImage)
{
    TSecProjectModel& set = CutSet(5);
    TD_MazFixVisibilityForm form(&set, nullptr, nullptr);
    form.resize(760, 480);
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(form.cbFltTyp->isVisible());
    EXPECT_FALSE(form.cbFltKladoi->isVisible());
    EXPECT_TRUE(form.cbFltXth->isVisible());
    EXPECT_TRUE(form.cbFltState->isVisible());
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_visibility_form"));
}

}  // namespace
}  // namespace vialtro
