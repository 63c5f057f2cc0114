// The slope lining dialog: its start point from the view's current point
// (with the side it lies on), the error without one, and the lining added
// from the chosen work in one undo block, the section then computed from
// its points.
#include "document/undo.h"
#include "sections/view/grx_dia.h"
#include "sections/batch/ependysh_props_form.h"
#include "sections/curve.h"
#include "sections/sec_point.h"
#include "sections/ui/section_control_form.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vialtro {
namespace {

// Opens the lining dialog on a computed section with a view and a control panel that exist only as
// fixture members. LinedSet prepares the sections and ties the panel to the set, and Pick plays
// the user's click by setting the view's current line and point. FormInit then takes the start
// point from the view, and OkClick either refuses with a message or adds the lining. LinedSet
// therefore runs before Pick, and Pick before FormInit, unless a test wants the point missing.
class LiningDialogTest : public testing::SectionWindowTest {
protected:
    // The current section computed, its design outline falling from a
    // pavement at 5 to slopes at 50 % on both sides.
    TSecProjectModel& LinedSet(int32_t count = 1)
    {
        TSecProjectModel& set = SetWithSections(count);
        for (TIndexItem* e : set.SecIndex) {
            TDiatomh& d = *e->Diatomh;
            d.Tex()->ClearPoints();
            d.TexPer()->ClearPoints();
            // Both outlines get the same five points. The outer segments drop 5 over 10, which is
            // the 50 % slope on each side.
            for (const auto& [x, y] : {std::pair{-20.0, 0.0}, {-10.0, 5.0}, {0.0, 5.1}, {10.0, 5.0}, {20.0, 0.0}}) {
                d.Tex()->NewPoint(-1, spPoint, x, y, 0);
                d.TexPer()->NewPoint(-1, spPoint, x, y, 0)->fCode = 1;
            }
            // The section starts as computed with MeTypikh at 1; a refused command has to leave
            // that 1, while an accepted one turns it to 0.
            d.CalcOk = true;
            d.MeTypikh = 1;
        }
        Panel.Sec = &set;
        Panel.WithUndo = true;
        // Needs Sec and WithUndo already set, and comes after the sections have their final
        // points.
        Panel.InitializeForm();
        return set;
    }
    void Pick(TCurve* line, int item)
    {
        // The item counts from 0. A null line with item -1 stands for nothing being selected.
        Grx.SetCurrentItem(line);
        Grx.CurrentData.Count = line ? line->Count() : 0;
        Grx.CurrentData.Item = item;
    }
    int32_t Linings(const TDiatomh& d, int32_t code) const { return d.CurveByEKSCount(code, 0, 0); }

    TGrxDia Grx{nullptr};
    TSectionControlForm Panel;
};

TEST_F(LiningDialogTest, NoStartPointShowsTheErrorOpensNoUndoBlockAndStays)
{
    TSecProjectModel& set = LinedSet();
    TD_EpendPropsForm form(nullptr);
    form.FormInit(&set, &Grx, &Panel);
    EXPECT_EQ(form.lbPoint->text().toStdString(), "Μη ορισμένο σημείο αρχής");
    EXPECT_EQ(form.edPaxos->text().toStdString(), "0.300");
    EXPECT_FALSE(form.edEpikl->isEnabled());
    EXPECT_FALSE(form.OkClick());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν έχετε ορίσει σημείο αναφοράς για την επένδυση πρανών.");
    // An empty undo list proves that the refusal comes before a block is opened, so the user gets
    // no undo step that does nothing.
    EXPECT_TRUE(set.Diatomh->GetUndo()->UndoCaptions().empty());
    EXPECT_EQ(set.Diatomh->MeTypikh, 1);
}

TEST_F(LiningDialogTest, APointOfTheRightSideIsNamedAndChecksTheRightSide)
{
    TSecProjectModel& set = LinedSet();
    TCurve* design = set.Diatomh->Tex();
    // Set before FormInit, because the form reads the point's side there to choose between left
    // and right.
    design->Point(3).Side = 2;
    Pick(design, 3);
    TD_EpendPropsForm form(nullptr);
    form.FormInit(&set, &Grx, &Panel);
    EXPECT_TRUE(form.rbRight->isChecked());
    EXPECT_EQ(form.aSide, 2);
    // Index 3 is shown as the 4th point: the label counts from 1.
    EXPECT_EQ(form.lbPoint->text().toStdString(), "Αρχή από το 4ο σημείο της\n\"" + design->GetNameId() + "\"");
    // A point taken again: none current in the view now.
    Pick(nullptr, -1);
    // The dialog doesn't follow the view by itself; the button reads the current point again, and
    // with none it drops the one it held.
    form.btnPoint->click();
    EXPECT_EQ(form.Pnt, nullptr);
    EXPECT_EQ(form.lbPoint->text().toStdString(), "Μη ορισμένο σημείο αρχής");
}

TEST_F(LiningDialogTest, OkAddsTheChosenWorksLiningInOneUndoBlockAndComputesFromPoints)
{
    TSecProjectModel& set = LinedSet();
    TDiatomh& d = *set.Diatomh;
    // Point 1 is (-10, 5), the left edge of the pavement where the slope begins.
    Pick(d.Tex(), 1);
    TD_EpendPropsForm form(nullptr);
    form.FormInit(&set, &Grx, &Panel);
    ASSERT_GT(form.cbWork->count(), 0);
    form.cbWork->setCurrentIndex(form.cbWork->count() - 1);  // another lining work than the first
    // Read after the combo box has changed, since aeCode follows the choice; the lining is then
    // looked up under this code.
    const int32_t work = form.aeCode;
    ASSERT_GE(work, 0);
    form.rbLeft->setChecked(true);
    ASSERT_TRUE(form.OkClick());
    EXPECT_EQ(d.MeTypikh, 0);
    EXPECT_EQ(Panel.DCalcWayCombo->currentIndex(), 0);
    ASSERT_EQ(Linings(d, work), 1);
    int32_t at = -1;
    const TCurve* lining = d.CurveByEKS(0, at, work, 0, 0);
    ASSERT_NE(lining, nullptr);
    EXPECT_TRUE(lining->EpendAuto);
    EXPECT_EQ(lining->EpendKind, 2);
    EXPECT_EQ(lining->UsedState, 0);
    const std::vector<std::string> captions = d.GetUndo()->UndoCaptions();
    // A single caption means the whole addition is undone in one step, and UndoInProgress being
    // false below shows that the block was closed.
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], "Προσθήκη επένδυσης πρανών");
    EXPECT_FALSE(Panel.UndoInProgress);
}

TEST_F(LiningDialogTest, APointOfASectionNoLongerCurrentCountsAsNone)
{
    TSecProjectModel& set = LinedSet(2);
    Pick(set.Diatomh->Tex(), 1);
    TD_EpendPropsForm form(nullptr);
    form.FormInit(&set, &Grx, &Panel);
    ASSERT_NE(form.Pnt, nullptr);
    // Another section is loaded while the dialog stays open.
    set.DiatomhId = set.SecIndex[1]->Diatomh->id();
    set.ReloadDiatomh();
    ASSERT_EQ(set.Diatomh, set.SecIndex[1]->Diatomh.get());
    // The form still holds the point of the first section. Accepting it would start the lining of
    // one section from a point of another, so it is refused like a missing point.
    EXPECT_FALSE(form.OkClick());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν έχετε ορίσει σημείο αναφοράς για την επένδυση πρανών.");
    EXPECT_EQ(set.Diatomh->MeTypikh, 1);
}

TEST_F(LiningDialogTest, LiningDialogMatchesItsGoldenImage)
{
    TSecProjectModel& set = LinedSet();
    Pick(set.Diatomh->Tex(), 1);
    TD_EpendPropsForm form(nullptr);
    form.FormInit(&set, &Grx, &Panel);
    form.resize(340, 360);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_lining_dialog"));
}

}  // namespace
}  // namespace vialtro
