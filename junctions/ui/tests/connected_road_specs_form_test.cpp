// The access specifications dialog: its caption and pages, the marks of the
// values the calculation used and of the limits, the one-way questions
// (an access without its secondary road counts as two-way), the copy of a
// corner to the other side, the taper's single length, Apply as one undo
// step, refused boxes and the defaults of entries and exits.
#include "junctions/ui/tests/specs_dialogs_fixture.h"

#include "core/my_ini_file.h"
#include "graphics/grx.h"
#include "junctions/ui/connected_corridor_frame.h"
#include "junctions/ui/connected_ras_frame.h"
#include "junctions/ui/connected_road_specs_form.h"
#include "junctions/ui/intersection_specs_form.h"
#include "junctions/ui/number_boxes.h"
#include "ui/tests/widget_golden.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

// UTF-8 text, so that Greek captions compare directly with the literals of the tests.
std::string Text(const QString& s) { return s.toStdString(); }

// The base fixture supplies what the tests share: the access, the plan window Form, its undo
// history, the recorded Messages and the Answer given to questions. Here the specifications
// dialogs are registered on top of it.
class AccessSpecsDialog : public vialtro::testing::TSpecsDialogTest {
protected:
    void SetUp() override
    {
        TSpecsDialogTest::SetUp();
        RegisterIntersectionDialogs();
    }
};

// The page opened follows the current sub-item. Item -1 opens page 0. Item 0 opens quarter 1 (page
// 0) when that quarter is valid, else quarter 4 (page 3); item 1 opens quarter 3 (page 2) or
// quarter 2 (page 1) by the same test.
TEST_F(AccessSpecsDialog, CaptionPagesAndTheCornerOfTheCurrentSubItem)
{
    TIntersection* x = Access();
    // Exactly one of quarters 1 and 2 must be valid, since the expected pages below are chosen
    // from quarter 1 alone.
    ASSERT_TRUE(x->QuarterValid(2) != x->QuarterValid(1));
    const bool valid1 = x->QuarterValid(1);
    for (int item : {-1, 0, 1}) {
        Form->Grx()->CurrentData.Item = item;
        // Set inside the hook, because the expectations there would pass unnoticed if the dialog
        // never opened.
        bool shown = false;
        // ExecDialog stands in for the modal run: it gets the filled dialog and its return value
        // is the dialog's result.
        Form->ExecDialog = [&](QDialog& d) {
            auto& f = dynamic_cast<TConnectedRoadSpecsForm&>(d);
            shown = true;
            EXPECT_EQ(Text(f.windowTitle()), "Προδιαγραφές Πρόσβασης " + x->Name);
            const int expected = item < 0 ? 0 : item == 0 ? (valid1 ? 0 : 3) : (valid1 ? 2 : 1);
            EXPECT_EQ(f.PageControl1->currentIndex(), expected) << item;
            for (int tab : {TSpecsForm::PageS1, TSpecsForm::PageS2, TSpecsForm::PageGeneral})
                EXPECT_FALSE(f.PageControl1->isTabVisible(tab));
            EXPECT_TRUE(f.F[0]->radRas4->isHidden());
            EXPECT_TRUE(f.F[0]->chkAuto->isHidden());
            EXPECT_FALSE(f.F[0]->chkAuto->isChecked());
            EXPECT_EQ(Text(f.F[0]->radTaper->text()), "Ευθεία και ακτίνα");
            return int(QDialog::Rejected);
        };
        ShowIntersectionSpecifications(*x);
        EXPECT_TRUE(shown);
    }
    // The hook captures locals by reference, so it is dropped before they go out of scope.
    Form->ExecDialog = nullptr;
}

// Entered holds what the user typed and the outer fields what the calculation used. Offset 1
// differs by 0.10 and is marked; offset 2 differs by 0.01, which is not more than a centimetre,
// and stays plain.
TEST_F(AccessSpecsDialog, AUsedValueThatDiffersByMoreThanACentimetreTurnsOrangeWithItsHint)
{
    TIntersection* x = Access();
    TIntersectionOptions& o = x->Options[1];
    o.Entered.AashtoOffset1 = 0;
    o.AashtoOffset1 = 0.1;
    o.Entered.AashtoOffset2 = 5;
    o.AashtoOffset2 = 5.01;
    // R1 below 1.2 x the used R2: the minimum, with no used-value mark.
    o.Entered.RasRadius2 = o.RasRadius2 = 20;
    o.Entered.RasRadius1 = 10;
    o.RasRadius1 = 26;
    // The offset of a taper with two radii above half its second radius.
    o.Entered.Taper2Radius2 = o.Taper2Radius2 = 30;
    // Half of the second radius 30 is 15, so the entered 16 is over the limit and the hint names
    // 15.00 as the maximum.
    o.Entered.Taper2Offset2 = 16;
    o.Taper2Offset2 = 15;
    // The opposite case on quarter 3: 0.05 lies under the used 0.1, so the hint gives a minimum
    // instead of a maximum.
    TIntersectionOptions& p = x->Options[3];
    p.Entered.Taper2Radius2 = p.Taper2Radius2 = 30;
    p.Entered.Taper2Offset2 = 0.05;
    p.Taper2Offset2 = 0.1;
    TConnectedRoadSpecsForm f;
    f.FillFormFromIntersection(x);
    const TConnectedRasFrame& r = *f.F[0];
    EXPECT_EQ(Text(r.ed4Ofs1->text()), "0");
    EXPECT_EQ(r.ed4Ofs1->palette().color(QPalette::Text), QColor(255, 140, 0));
    EXPECT_EQ(Text(r.ed4Ofs1->toolTip()), "Ο υπολογισμός έχει γίνει με 0.10");
    EXPECT_FALSE(NumberBoxHinted(r.ed4Ofs2));
    EXPECT_TRUE(r.ed4Ofs2->toolTip().isEmpty());
    // The hint quotes the used R1, 26.00, and not the product 1.2 x 20 = 24.
    EXPECT_EQ(Text(r.ed2R1->toolTip()), "Η τιμή να είναι μεγαλύτερη του 26.00");
    EXPECT_EQ(Text(r.ed6Ofs2->toolTip()), "Η τιμή να είναι μικρότερη του 15.00");
    EXPECT_EQ(Text(f.F[2]->ed6Ofs2->toolTip()), "Η τιμή να είναι μεγαλύτερη του 0.10");
}

// With a one-way secondary road each quarter keeps one of its two offsets: where
// ConnectedAndCorner holds, the arc offset without a sync button, elsewhere the radius offset with
// one. The second half takes the road away and expects both offsets enabled and no sync button.
TEST_F(AccessSpecsDialog, OneWaySecondaryRoadSwitchesTheOffsetsAndAMissingRoadCountsAsTwoWay)
{
    TIntersection* x = Access(true);
    {
        TConnectedRoadSpecsForm f;
        f.FillFormFromIntersection(x);
        // Counts the quarters that offer the sync button, so the test cannot pass with the second
        // branch never taken.
        int buttons = 0;
        for (int q = 1; q <= 4; ++q) {
            const TConnectedRasFrame& r = *f.F[q - 1];
            if (x->ConnectedAndCorner(q)) {
                EXPECT_FALSE(r.edRadiusOffset->isEnabled()) << q;
                EXPECT_TRUE(r.SyncButton->isHidden()) << q;
            } else {
                EXPECT_FALSE(r.edArcOffset->isEnabled()) << q;
                EXPECT_FALSE(r.SyncButton->isHidden()) << q;
                ++buttons;
            }
            EXPECT_FALSE(f.C[q - 1]->chkCDia2->isEnabled()) << q;
        }
        EXPECT_GT(buttons, 0);
    }
    // The secondary road gone: nothing asks it, every quarter two-way.
    x->SecondaryRoadId = 987654;
    ASSERT_EQ(x->SecRoad(), nullptr);
    TConnectedRoadSpecsForm f;
    f.FillFormFromIntersection(x);
    for (int q = 1; q <= 4; ++q) {
        const TConnectedRasFrame& r = *f.F[q - 1];
        EXPECT_TRUE(r.edArcOffset->isEnabled()) << q;
        EXPECT_TRUE(r.edRadiusOffset->isEnabled()) << q;
        EXPECT_TRUE(r.SyncButton->isHidden()) << q;
        EXPECT_TRUE(f.C[q - 1]->chkCDia2->isEnabled()) << q;
    }
    // Apply stores the options without a recalculation.
    f.F[0]->ed1R->setText("31");
    f.OrizForm = Form.get();
    f.btnApply->click();
    // Nothing recalculates here, so the used value is the typed 31, the same as the entered one.
    EXPECT_DOUBLE_EQ(x->Options[1].RasRadius, 31);
    EXPECT_DOUBLE_EQ(x->Options[1].Entered.RasRadius, 31);
}

// The copy runs from the form of one quarter to that of its other side, and is made only after a
// Yes.
TEST_F(AccessSpecsDialog, SyncAsksAndAddsTheRadiusIncreaseToTheRadiiOnly)
{
    TIntersection* x = Access(true);
    // Finds the first quarter that shows a sync button; p stays 0 when there is none, which the
    // check after the loop refuses.
    int p = 0;
    for (int q = 1; q <= 4 && !p; ++q)
        if (!x->ConnectedAndCorner(q))
            p = q;
    ASSERT_NE(p, 0);
    const int t = TConnectedRoadSpecsForm::OtherSideQuarter(p);
    TConnectedRoadSpecsForm f;
    f.FillFormFromIntersection(x);
    f.PageControl1->setCurrentIndex(p - 1);
    TConnectedRasFrame& from = *f.F[p - 1];
    TConnectedRasFrame& to = *f.F[t - 1];
    from.radRas3->click();
    from.ed2R1->setText("40");
    from.ed2R2->setText("20");
    from.ed2R3->setText("45");
    from.ed2Angle1->setText("11");
    from.ed2Angle3->setText("12");
    // The increase of 2 is added to each radius on the other side: 40, 20 and 45 become 42, 22 and
    // 47. The angles 11 and 12 are copied as they are.
    from.edRadiusOffset->setText("2");
    const std::string r1 = Text(to.ed2R1->text());
    // Answering No first proves that the question alone changes nothing; the same click is then
    // repeated with Yes.
    Answer = mrNo;
    from.SyncButton->click();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Caption, "Συγχρονισμός συναρμογών");
    EXPECT_EQ(Messages[0].Text, "Θέλετε να συγχρονιστεί η άλλη πλευρά;");
    EXPECT_EQ(Text(to.ed2R1->text()), r1);
    Answer = mrYes;
    from.SyncButton->click();
    EXPECT_TRUE(to.radRas3->isChecked());
    EXPECT_EQ(Text(to.ed2R1->text()), "42");
    EXPECT_EQ(Text(to.ed2R2->text()), "22");
    EXPECT_EQ(Text(to.ed2R3->text()), "47");
    EXPECT_EQ(Text(to.ed2Angle1->text()), "11");
    EXPECT_EQ(Text(to.ed2Angle3->text()), "12");
    // Nothing reached the access.
    EXPECT_NE(x->Options[t].QuarterType, Ras3);
}

// The page has one length box, ed5LT1, for two stored lengths. In a quarter of normal order the 7
// goes to TaperLT2, otherwise to TaperLT1, and the other length is written as 0.
TEST_F(AccessSpecsDialog, ATaperKeepsOneLengthAtTheCornersSecondaryEnd)
{
    TIntersection* x = Access();
    TConnectedRoadSpecsForm f;
    f.FillFormFromIntersection(x);
    for (int q = 1; q <= 4; ++q) {
        f.F[q - 1]->radTaper->click();
        f.F[q - 1]->ed5LT1->setText("7");
    }
    // Called directly and not through Apply, so no calculation runs and the used values must equal
    // the entered copy.
    f.FillIntersectionFromForm();
    for (int q = 1; q <= 4; ++q) {
        const TIntersectionOptions& o = x->Options[q];
        EXPECT_EQ(o.QuarterType, Taper) << q;
        if (x->isNormalOrder(q)) {
            EXPECT_DOUBLE_EQ(o.TaperLT2, 7) << q;
            EXPECT_DOUBLE_EQ(o.TaperLT1, 0) << q;
        } else {
            EXPECT_DOUBLE_EQ(o.TaperLT1, 7) << q;
            EXPECT_DOUBLE_EQ(o.TaperLT2, 0) << q;
        }
        EXPECT_DOUBLE_EQ(o.TaperOffset1, 0) << q;
        EXPECT_DOUBLE_EQ(o.TaperOffset2, 0) << q;
        // The entered copy follows.
        EXPECT_EQ(o.Entered, static_cast<const TCornerParams&>(o)) << q;
    }
}

// Two Apply clicks on one dialog: the first is refused for its unreadable box, the second writes
// 55 and is then undone.
TEST_F(AccessSpecsDialog, UndoAfterApplyBringsTheAccessOptionsBackAndRefusedBoxesWriteNothing)
{
    TIntersection* x = Access();
    const double radius = x->Options[1].RasRadius;
    TConnectedRoadSpecsForm f;
    f.OrizForm = Form.get();
    f.FillFormFromIntersection(x);
    f.F[0]->ed1R->setText("abc");
    // Taken before the refused click, since a refusal must open no undo block; the later good
    // click must add exactly one.
    const int blocks = Undo()->BlockCount();
    f.btnApply->click();
    EXPECT_TRUE(NumberBoxRefused(f.F[0]->ed1R));
    EXPECT_EQ(Undo()->BlockCount(), blocks);
    EXPECT_DOUBLE_EQ(x->Options[1].RasRadius, radius);
    ASSERT_FALSE(Messages.empty());
    f.F[0]->ed1R->setText("55");
    Messages.clear();
    f.btnApply->click();
    EXPECT_DOUBLE_EQ(x->Options[1].RasRadius, 55);
    ASSERT_EQ(Undo()->BlockCount(), blocks + 1);
    // The newest step comes first in the captions.
    EXPECT_EQ(Undo()->UndoCaptions().front(), "Διόρθωση προδιαγραφών ισόπεδου κόμβου");
    ASSERT_TRUE(Undo()->UndoAction());
    // The access is looked up again in the list after the undo, so the checks do not rely on x
    // still pointing at a live object.
    TIntersection* back = nullptr;
    for (const auto& i : Horiz().InterSectionList)
        if (i->ConnectedRoad)
            back = i.get();
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->Options[1].RasRadius, radius);
    // Undo has to restore both copies, the used radius and the entered one.
    EXPECT_DOUBLE_EQ(back->Options[1].Entered.RasRadius, radius);
}

TEST_F(AccessSpecsDialog, NegativeWideningLengthShowsItsMagnitudeInRed)
{
    TIntersection* x = Access();
    int q = 0;
    // Looks for the first quarter whose corner flag comes back false, the kind on which the
    // information box is expected to show.
    for (int i = 1; i <= 4 && !q; ++i) {
        bool corner = false;
        x->ConnectedInOrOut(i, corner);
        if (!corner)
            q = i;
    }
    ASSERT_NE(q, 0);
    // V_Connected is indexed by quarter from 1, while the form's frame arrays start at 0, hence
    // C[q - 1] below.
    x->V_Connected[q].WideningLength() = -12.345;
    x->V_Connected[q].WidthInOut() = 4.5;
    TConnectedRoadSpecsForm f;
    f.FillFormFromIntersection(x);
    const TConnectedCorridorFrame& c = *f.C[q - 1];
    EXPECT_FALSE(c.grpInfo->isHidden());
    EXPECT_EQ(Text(c.lblWideningLength->text()), "12.35");
    EXPECT_EQ(Text(c.lblWidthInOut->text()), "4.50");
    EXPECT_EQ(c.lblWideningLength->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(c.lblWidthInOut->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// First run: Apply loads the built-in values into the dialog and Cancel leaves the records alone.
// Second run: new values are accepted and must reach both the records and the settings file.
TEST_F(AccessSpecsDialog, DefaultsOfEntriesAndExitsAreSavedAndBuiltInValuesThenCancelKeepThem)
{
    // 21 and 41 differ from the built-in 20 and 40, so the change made by Apply can be seen in the
    // boxes.
    AccessEntryDefaults().RasRadius = 21;
    AccessExitDefaults().RasRadius = 41;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TConnectedRoadSpecsForm&>(d);
        EXPECT_EQ(Text(f.windowTitle()), "Προδιαγραφές Πρόσβασης");
        EXPECT_EQ(Text(f.PageControl1->tabText(0)), "Στοιχεία εισόδου");
        EXPECT_EQ(Text(f.PageControl1->tabText(1)), "Στοιχεία εξόδου");
        EXPECT_FALSE(f.PageControl1->isTabVisible(2));
        EXPECT_TRUE(f.C[0]->grpInfo->isHidden());
        EXPECT_EQ(Text(f.F[0]->ed1R->text()), "21");
        EXPECT_EQ(Text(f.F[1]->ed1R->text()), "41");
        f.btnApply->click();
        EXPECT_EQ(Text(f.F[0]->ed1R->text()), "20");
        EXPECT_EQ(Text(f.F[1]->ed1R->text()), "40");
        return int(QDialog::Rejected);
    };
    QAction* a = Form->Command("mi_ConnectedIntersectionDefaultProperties");
    ASSERT_NE(a, nullptr);
    a->trigger();
    // Apply reached the temporary intersection alone; after the rejection the records still hold
    // 21 and 41.
    EXPECT_DOUBLE_EQ(AccessEntryDefaults().RasRadius, 21);
    EXPECT_DOUBLE_EQ(AccessExitDefaults().RasRadius, 41);
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TConnectedRoadSpecsForm&>(d);
        f.F[0]->ed1R->setText("25");
        f.F[1]->ed1R->setText("45");
        f.F[1]->ed5LT1->setText("8");
        return int(QDialog::Accepted);
    };
    a->trigger();
    Form->ExecDialog = nullptr;
    EXPECT_DOUBLE_EQ(AccessEntryDefaults().RasRadius, 25);
    EXPECT_DOUBLE_EQ(AccessExitDefaults().RasRadius, 45);
    // The exit page's corner runs in the other order: its length is LT1.
    EXPECT_DOUBLE_EQ(AccessExitDefaults().TaperLT1, 8);
    EXPECT_DOUBLE_EQ(AccessExitDefaults().TaperLT2, 0);
    // The fallback of 0 makes a missing section or key fail the comparison. Entries and exits are
    // kept in separate sections.
    TMyIniFile ini(Settings.Path / "Vialtro.ini");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Connected Intersection Options In", "Ras Radius", 0), 25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Connected Intersection Options Out", "Ras Radius", 0), 45);
}

// The used offset 0.1 against an entered 0 puts the orange mark in the picture. Both the access
// mode and the defaults mode have an image of their own.
TEST_F(AccessSpecsDialog, BothModesMatchTheirGoldenImagesAndFitTheSmallScreen)
{
    TIntersection* x = Access();
    // The page shows a corner whose used offset is marked.
    x->Options[1].QuarterType = Aashto3;
    x->Options[2].QuarterType = Aashto3;
    for (int q : {1, 2}) {
        x->Options[q].Entered.AashtoOffset1 = 0;
        x->Options[q].AashtoOffset1 = 0.1;
    }
    // Without a current sub-item the dialog opens on its first page, so the picture is of quarter
    // 1.
    Form->Grx()->CurrentData.Item = -1;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TConnectedRoadSpecsForm&>(d);
        f.show();
        // With the focus on OK no number box shows a text cursor in the image.
        f.btnOk->setFocus();
        Pump();
        // At least the form's own width, more where the pages' texts need it.
        const int narrow = f.width();
        EXPECT_GE(narrow, 378);
        EXPECT_LE(f.frameGeometry().height(), 768);
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "connected_road_specs_form"));
        f.BitBtn1->click();
        // The fitted width is a floor in both modes. With a narrow width of 400 the wide form is
        // 525 and the way back gives 400, not 383; with 378 the way back gives 383.
        EXPECT_EQ(f.width(), std::max(525, narrow));
        f.BitBtn1->click();
        EXPECT_EQ(f.width(), std::max(383, narrow));
        return int(QDialog::Rejected);
    };
    ShowIntersectionSpecifications(*x);
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TConnectedRoadSpecsForm&>(d);
        f.show();
        f.btnOk->setFocus();
        Pump();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "connected_road_specs_form_defaults"));
        return int(QDialog::Rejected);
    };
    Form->Command("mi_ConnectedIntersectionDefaultProperties")->trigger();
    Form->ExecDialog = nullptr;
}

}  // namespace
