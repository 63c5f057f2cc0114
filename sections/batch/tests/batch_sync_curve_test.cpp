// The batch sending of lines to the linked sections of a junction.
#include "sections/batch/maz_sync_curve_form.h"

#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace vialtro {
namespace {

class SendLines : public testing::SectionWindowTest {
protected:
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
    TCurve* lines[3];
    for (TCurve*& c : lines)
        c = d.NewCurveByEKS(16, 3, 3);
    TD_MazSyncCurveForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    ASSERT_NE(form.FromLine, nullptr);
    EXPECT_EQ(form.FromLine->eCode(), 2);
    Choose(form.cbLine, 16);
    ASSERT_EQ(form.FromLine->eCode(), 16);
    EXPECT_TRUE(form.udNo->isEnabled());
    struct TCase {
        int number;
        TCurve* line;
    };
    for (const TCase& c : {TCase{-1, lines[2]}, TCase{1, lines[0]}, TCase{-3, lines[0]}, TCase{3, lines[2]},
                           TCase{5, nullptr}, TCase{-4, nullptr}}) {
        form.udNo->setValue(c.number);
        EXPECT_EQ(form.LineToSend(d), c.line) << c.number;
        EXPECT_EQ(form.AllFrom, 0);
    }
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
    form.udNo->setValue(4);
    Choose(form.cbLine, 1);
    EXPECT_EQ(form.FromLineNo, 1);
    EXPECT_FALSE(form.udNo->isEnabled());
    EXPECT_FALSE(form.lvRoads->isEnabled());
    EXPECT_EQ(form.LineToSend(*set.SecIndex[0]->Diatomh), set.SecIndex[0]->Diatomh->Fys());
    Choose(form.cbLine, 16);
    EXPECT_TRUE(form.lvRoads->isEnabled());
    EXPECT_TRUE(form.udNo->isEnabled());
    // A section of a road without a composite section sends nothing.
    TCurve* c = set.SecIndex[0]->Diatomh->NewCurveByEKS(16, 3, 3);
    form.SendCurveToOthers(*set.SecIndex[0]->Diatomh, *c);
    EXPECT_EQ(set.SecIndex[0]->Diatomh->CurveByEKSCount(16, 0, 0), 1);
}

}  // namespace
}  // namespace vialtro
