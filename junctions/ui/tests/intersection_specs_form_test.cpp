// The intersection specifications dialog: reached from the plan window's
// context menu and its defaults command, applied as one undo step that
// brings the options back, the island reset and the built-in values kept
// in the dialog until OK, boxes that are no number refused, and the
// values it derives (opening width, suggested widenings, automatic radii).
#include "junctions/ui/tests/specs_dialogs_fixture.h"

#include "core/my_ini_file.h"
#include "graphics/grx.h"
#include "junctions/ui/corridor_frame.h"
#include "junctions/ui/intersection_specs_form.h"
#include "junctions/ui/ras_frame.h"
#include "junctions/ui/number_boxes.h"
#include "junctions/ui/stagona_frame.h"
#include "ui/tests/widget_golden.h"

#include <QAction>
#include <QMenu>
#include <QTest>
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

// Drives the dialog in two ways. Some tests give Form->ExecDialog a callback that stands in for
// the modal loop and returns the dialog's result; others build TIntersectionSpecsForm directly,
// fill it with FillFormFromIntersection, then press its buttons or call FillIntersectionFromForm.
// Outcomes are read from the intersection, the program-wide defaults, the undo list and the
// Messages the fixture collects. The pages F and C count from 0 and Options counts quarters from
// 1, so F[1] edits Options[2], while S and StagonaOptions both count from 0.
std::string Text(const QString& s) { return s.toStdString(); }

class IntersectionSpecsDialog : public vialtro::testing::TSpecsDialogTest {
protected:
    void SetUp() override
    {
        // The base runs first because it keeps the dialog registrations as they were; registering
        // before it would make TearDown put back the changed set.
        TSpecsDialogTest::SetUp();
        RegisterIntersectionDialogs();
    }
    // Opens the dialog on the intersection as the context menu does, with
    // the view's current quarter; Edit runs while it is shown.
    void Open(TIntersection& x, int SubItem, const std::function<int(TIntersectionSpecsForm&)>& Edit)
    {
        // SubItem counts quarters from 0, like the pages: 1 opens the page of Options[2]. With -1
        // no quarter is current and the dialog opens on page 0.
        Form->Grx()->CurrentData.Item = SubItem;
        // The value Edit returns is taken as the dialog's result, so Accepted applies and Rejected
        // cancels. The cast is to a reference and throws std::bad_cast if some other dialog is
        // opened. Edit is captured by reference, which holds because the callback is removed
        // before Open returns.
        Form->ExecDialog = [&](QDialog& d) { return Edit(dynamic_cast<TIntersectionSpecsForm&>(d)); };
        ShowIntersectionSpecifications(x);
        Form->ExecDialog = nullptr;
    }
};

// Changes a quarter's corner type, its radius and an intersection-wide width in one visit, then
// checks that a single undo takes all three back and a single redo brings the radius in again.
TEST_F(IntersectionSpecsDialog, UndoAfterApplyBringsTheOptionsBackInOneStep)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(x->Calculated);
    // A copy, not a reference: the dialog writes into the same Options entry, and the old values
    // are needed after the undo.
    const TIntersectionOptions before = x->Options[2];
    const double island = x->IslandMaxWidth;
    // Counted after Crossing(), so that only what the dialog records is measured.
    const int blocks = Undo()->BlockCount();
    bool shown = false;
    Open(*x, 1, [&](TIntersectionSpecsForm& f) {
        shown = true;
        // The page of the view's current quarter.
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        // click() sends the signals a user's click would, which setChecked() does not do in full,
        // so the form's own handlers take part.
        f.F[1]->radSimple->click();
        f.F[1]->ed1R->setText("17.5");
        f.edIslandMaxWidth->setText("4.25");
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(x->Options[2].QuarterType, RasSimple);
    EXPECT_DOUBLE_EQ(x->Options[2].RasRadius, 17.5);
    EXPECT_DOUBLE_EQ(x->IslandMaxWidth, 4.25);
    // Applying must leave the intersection already recalculated, with no recalculation still
    // pending.
    EXPECT_TRUE(x->Calculated);
    EXPECT_FALSE(x->DoRecalc);
    ASSERT_EQ(Undo()->BlockCount(), blocks + 1);
    ASSERT_FALSE(Undo()->UndoCaptions().empty());
    EXPECT_EQ(Undo()->UndoCaptions().front(), "Διόρθωση προδιαγραφών ισόπεδου κόμβου");
    ASSERT_TRUE(Undo()->UndoAction());
    // Taken from the list again instead of using x, since undo may put another object in its
    // place. The redo check below looks it up afresh for the same reason.
    TIntersection* back = Horiz().InterSectionList.back().get();
    EXPECT_EQ(back->Options[2].QuarterType, before.QuarterType);
    EXPECT_DOUBLE_EQ(back->Options[2].RasRadius, before.RasRadius);
    EXPECT_DOUBLE_EQ(back->IslandMaxWidth, island);
    ASSERT_TRUE(Undo()->RedoAction());
    EXPECT_DOUBLE_EQ(Horiz().InterSectionList.back()->Options[2].RasRadius, 17.5);
}

// Follows the path from the menu entry to the dialog and accepts without touching a box. Even then
// one undo block is recorded, and the values that went through the text boxes come back equal.
TEST_F(IntersectionSpecsDialog, OkAppliesUnchangedValuesUnderItsCaptionAndTheContextMenuOffersIt)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    // The context entry of the selected intersection, in bold.
    Form->Grx()->ClearSelected();
    // Selected after the clearing above, so that this intersection is the only selection the menu
    // is built for.
    x->SelectItem();
    Form->BuildOrizPopupMenu(x->InterX, x->InterY);
    std::string entry;
    // Found by its command number, the same 446 given to PopupClicked below, so a changed text
    // shows up as a mismatch and a missing entry as an empty string.
    for (QAction* a : Form->Generalpopup->actions())
        if (a->property("vialtroTag").toInt() == 446)
            entry = Text(a->text());
    EXPECT_EQ(entry, "@BΠροδιαγραφές ισόπεδου κόμβου");
    const TIntersectionOptions before = x->Options[1];
    const int blocks = Undo()->BlockCount();
    // The checks inside the callback run only if the dialog opens; without this flag a command
    // that does nothing would skip them silently.
    bool shown = false;
    Form->Grx()->CurrentData.Item = -1;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TIntersectionSpecsForm&>(d);
        shown = true;
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        // The plan marks the quarter of the page shown, and none on the
        // other pages.
        f.PageControl1->setCurrentIndex(2);
        EXPECT_EQ(Form->Grx()->CurrentData.Item, 2);
        // The island page belongs to no quarter, so the mark set by page 2 has to be taken off
        // again, not left from the page before.
        f.PageControl1->setCurrentIndex(TSpecsForm::PageS1);
        EXPECT_EQ(Form->Grx()->CurrentData.Item, -1);
        EXPECT_EQ(Form->Grx()->CurrentData.Count, 0);
        return int(QDialog::Accepted);
    };
    Form->PopupClicked(nullptr, 446, x->InterX, x->InterY);
    Form->ExecDialog = nullptr;
    EXPECT_TRUE(shown);
    EXPECT_EQ(Undo()->BlockCount(), blocks + 1);
    EXPECT_EQ(Undo()->UndoCaptions().front(), "Διόρθωση προδιαγραφών ισόπεδου κόμβου");
    EXPECT_EQ(x->Options[1].QuarterType, before.QuarterType);
    EXPECT_DOUBLE_EQ(x->Options[1].AashtoRadius1, before.AashtoRadius1);
}

// Visits the dialog twice on the same intersection, first cancelling and then accepting, to show
// that the forced reset lives in the dialog's own copy until OK.
TEST_F(IntersectionSpecsDialog, ForcingAnIslandSmallChangesTheIntersectionOnlyOnOk)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    // The test needs a large island to begin with; on one already small the reset would have
    // nothing visible to change.
    ASSERT_TRUE(x->StagonaOptions[0].Major);
    const TIslandOptions large = x->StagonaOptions[0];
    // Cancel: the intersection keeps its large island.
    Open(*x, -1, [&](TIntersectionSpecsForm& f) {
        f.PageControl1->setCurrentIndex(TSpecsForm::PageS1);
        f.S[0]->chkForceSmall->click();
        EXPECT_EQ(Text(f.S[0]->GroupBox1->title()), "Μικρή Σταγόνα (Υποχρεωτικά)");
        EXPECT_TRUE(f.S[0]->edEndWidth->isHidden());
        EXPECT_EQ(Text(f.S[0]->edMinW->text()), "3");
        // Checked while the dialog is still open: the boxes already show the small island, yet the
        // intersection compares equal to the whole copy taken before.
        EXPECT_EQ(x->StagonaOptions[0], large);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(x->StagonaOptions[0], large);
    // OK: the reset and the forced flag reach it.
    Open(*x, -1, [&](TIntersectionSpecsForm& f) {
        // One click is enough only because the cancelled visit left ForceSmall off. Had it leaked
        // through, this click would untick the box and the checks below would fail.
        f.S[0]->chkForceSmall->click();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(x->StagonaOptions[0].ForceSmall);
    // The fixture resets these defaults before each test, so MinWidth is 3 here, the number the
    // box showed in the first visit.
    EXPECT_DOUBLE_EQ(x->StagonaOptions[0].MinWidth, MinorIslandDefaults().MinWidth);
    EXPECT_DOUBLE_EQ(x->StagonaOptions[0].SDistance, MinorIslandDefaults().SDistance);
}

// Opened from the defaults command, the dialog has no intersection and its apply button loads the
// built-in values instead. They must stay in the boxes on Cancel, and reach both the defaults and
// the settings file on OK.
TEST_F(IntersectionSpecsDialog, BuiltInValuesThenCancelKeepTheProgramDefaults)
{
    // Each value differs from the built-in one (33 against 10, 7 against 3.5, 4.5 against 3), so
    // both the reset and its cancelling can be seen.
    IntersectionDefaults().RasRadius = 33;
    IntersectionDefaults().IslandMaxWidth = 7;
    MinorIslandDefaults().MinWidth = 4.5;
    bool shown = false;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TIntersectionSpecsForm&>(d);
        shown = true;
        EXPECT_EQ(Text(f.btnApply->text()), "Αρχικές τιμές");
        EXPECT_EQ(Text(f.F[0]->ed1R->text()), "33");
        f.btnApply->click();
        // The built-in values in the dialog, the small island still small.
        EXPECT_EQ(Text(f.F[0]->ed1R->text()), "10");
        EXPECT_EQ(Text(f.edIslandMaxWidth->text()), "3.5");
        EXPECT_EQ(Text(f.S[1]->edMinW->text()), "3");
        EXPECT_EQ(Text(NumberBoxLabel(f.S[1]->edMinW)->text()), "Πλάτος");
        return int(QDialog::Rejected);
    };
    QAction* a = Form->Command("mi_IntersectionDefaultProperties");
    ASSERT_NE(a, nullptr);
    a->trigger();
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(IntersectionDefaults().RasRadius, 33);
    EXPECT_DOUBLE_EQ(IntersectionDefaults().IslandMaxWidth, 7);
    EXPECT_DOUBLE_EQ(MinorIslandDefaults().MinWidth, 4.5);
    // The fixture points the settings folder at a temporary one, so the file can exist only if
    // this dialog wrote it.
    EXPECT_FALSE(std::filesystem::exists(Settings.Path / "Vialtro.ini"));
    // OK after the built-in values: they are the defaults, and saved.
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TIntersectionSpecsForm&>(d);
        f.btnApply->click();
        // Typed after the reset, so that OK is seen to save the edited boxes and not simply the
        // built-in set.
        f.S[1]->edMaxW->setText("11");
        return int(QDialog::Accepted);
    };
    a->trigger();
    Form->ExecDialog = nullptr;
    EXPECT_DOUBLE_EQ(IntersectionDefaults().RasRadius, 10);
    EXPECT_DOUBLE_EQ(IntersectionDefaults().IslandMaxWidth, 3.5);
    EXPECT_FALSE(MinorIslandDefaults().Major);
    EXPECT_DOUBLE_EQ(MinorIslandDefaults().MinWidth, 3);
    EXPECT_DOUBLE_EQ(MinorIslandDefaults().MaxWidth, 11);
    TMyIniFile ini(Settings.Path / "Vialtro.ini");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Intersection Options", "Ras Radius", 0), 10);
    // MaxWidth is stored under this key, so the 11 typed into edMaxW is expected here. The
    // fallback of 0 matches neither expected number, so a missing key fails the test.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Minor Island Options", "Rot. Distance", 0), 11);
}

// Checks which boxes the defaults mode hides and shows, then that the two corridor widths typed on
// the first page land in their own fields. The widths differ, 4.4 and 6.6, so exchanged boxes
// would be noticed.
TEST_F(IntersectionSpecsDialog, TheDefaultsPageWritesTheEntryIslandToQuarterOneAndTheExitIslandToQuarterTwo)
{
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TIntersectionSpecsForm&>(d);
        EXPECT_FALSE(f.PageControl1->isTabVisible(1));
        EXPECT_TRUE(f.TB1->isHidden());
        EXPECT_FALSE(f.C[0]->chkMRightCorridor2->isHidden());
        EXPECT_TRUE(f.S[0]->chkForceSmall->isHidden());
        EXPECT_TRUE(f.S[0]->chkHideZebra->isHidden());
        EXPECT_FALSE(f.S[1]->chkHideZebra->isHidden());
        f.C[0]->edMRCorrWidth2->setText("4.4");
        f.C[0]->edMRCorrWidth->setText("6.6");
        return int(QDialog::Accepted);
    };
    Form->Command("mi_IntersectionDefaultProperties")->trigger();
    Form->ExecDialog = nullptr;
    EXPECT_DOUBLE_EQ(IntersectionDefaults().RightTurnCorridorWidth2, 4.4);
    EXPECT_DOUBLE_EQ(IntersectionDefaults().RightTurnCorridorWidth, 6.6);
    // The exit island's length passes through unchanged.
    EXPECT_DOUBLE_EQ(IntersectionDefaults().RightTurnCorridorLength, 10);
}

// Goes through the texts a number box must refuse, then how the message names a box with no label,
// and last a negative value that is accepted and limited.
TEST_F(IntersectionSpecsDialog, ABoxThatIsNoNumberIsMarkedSaysWhyAndRefusesApply)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    struct TCase {
        const char* Text;
        const char* Reason;
    };
    // INF and 1e999 are here because common number parsers turn them into infinity instead of
    // failing. -3 is a proper number and is refused for its sign, hence its different reason.
    const TCase cases[] = {{"", "Το πεδίο είναι κενό."},
                           {"abc", "Η τιμή δεν είναι αριθμός."},
                           {"INF", "Η τιμή δεν είναι αριθμός."},
                           {"1e999", "Η τιμή δεν είναι αριθμός."},
                           {"-3", "Η τιμή δεν μπορεί να είναι αρνητική."}};
    for (const TCase& c : cases) {
        const TIntersectionOptions before = x->Options[3];
        const double widthBefore = x->IslandWidth;
        const int blocks = Undo()->BlockCount();
        Messages.clear();
        TIntersectionSpecsForm f;
        f.OrizForm = Form.get();
        f.FillFormFromIntersection(x);
        // A valid change next to the refused one: IslandWidth must stay as it was, which shows
        // that all boxes are checked before any is written.
        f.edIslandWidth->setText("2");
        f.F[2]->ed1R->setText(c.Text);
        // Starts on another page, so that finding page 2 in front afterwards proves the refusal
        // brought it there.
        f.PageControl1->setCurrentIndex(TSpecsForm::PageGeneral);
        f.btnApply->click();
        EXPECT_TRUE(NumberBoxRefused(f.F[2]->ed1R)) << c.Text;
        EXPECT_EQ(Text(f.F[2]->ed1R->toolTip()), c.Reason) << c.Text;
        EXPECT_EQ(f.F[2]->ed1R->palette().color(QPalette::Base), QColor(255, 208, 208)) << c.Text;
        // The page of the refused box is shown, with the reason.
        EXPECT_EQ(f.PageControl1->currentIndex(), 2) << c.Text;
        ASSERT_EQ(Messages.size(), 1u) << c.Text;
        EXPECT_NE(Messages[0].Text.find(c.Reason), std::string::npos) << c.Text;
        EXPECT_EQ(Messages[0].Kind, TMsgKind::Error);
        // Nothing written, nothing recorded.
        EXPECT_DOUBLE_EQ(x->IslandWidth, widthBefore) << c.Text;
        EXPECT_DOUBLE_EQ(x->Options[3].RasRadius, before.RasRadius) << c.Text;
        EXPECT_EQ(Undo()->BlockCount(), blocks) << c.Text;
        // OK keeps the dialog open; a corrected box loses its mark.
        f.btnOk->click();
        // QDialog::Accepted is 1, so a result still at 0 means OK did not accept the dialog.
        EXPECT_EQ(f.result(), 0);
        f.F[2]->ed1R->setFocus();
        f.F[2]->ed1R->selectAll();
        // Real key presses over the selected text, so that the first digit replaces the bad entry
        // and the box sees typing as from a user.
        QTest::keyClicks(f.F[2]->ed1R, "12");
        EXPECT_FALSE(NumberBoxRefused(f.F[2]->ed1R));
    }
    // A box without a label of its own is named by its row and column.
    {
        TIntersectionSpecsForm f;
        f.FillFormFromIntersection(x);
        f.C[1]->edMLDecLength->setText("?");
        Messages.clear();
        f.btnApply->click();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].Text.find("«Λωρίδα αριστ. στροφής, Μήκος»"), std::string::npos) << Messages[0].Text;
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    }
    // A negative shift of a left turn is allowed and then held at 0.
    TIntersectionSpecsForm f;
    f.OrizForm = Form.get();
    f.FillFormFromIntersection(x);
    // Three shifts applied together: -1 in quarter 2 becomes 0, 9 in quarter 3 is cut to its lane
    // width of 3.5, and 9 in quarter 1 stays 9.
    f.C[1]->edMLWidRight->setText("-1");
    f.C[2]->edMLDecLaneWidth->setText("3.5");
    f.C[2]->edMLWidRight->setText("9");
    f.C[0]->edMLWidRight->setText("9");
    f.edIslandWidth->setText("0");
    Messages.clear();
    f.btnApply->click();
    // Another kind of message is tolerated here; only an error would mean that the values were
    // refused.
    EXPECT_TRUE(Messages.empty() || Messages[0].Kind != TMsgKind::Error);
    EXPECT_DOUBLE_EQ(x->Options[2].LeftTurnWidenWidth, 0);
    EXPECT_DOUBLE_EQ(x->Options[3].LeftTurnWidenWidth, 3.5);
    EXPECT_DOUBLE_EQ(x->Options[1].LeftTurnWidenWidth, 9);
}

// The order of the two limits decides the result: 1 is raised to the island width 2, then cut to
// the maximum 1.5. Limiting the other way round would end at 2.
TEST_F(IntersectionSpecsDialog, OpeningWidthIsRaisedToTheIslandWidthThenCappedAtTheMaximum)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    TIntersectionSpecsForm f;
    f.FillFormFromIntersection(x);
    f.edIslandWidth->setText("2");
    f.edIslandOpeningWidth->setText("1");
    f.edIslandMaxWidth->setText("1.5");
    f.FillIntersectionFromForm();
    EXPECT_DOUBLE_EQ(x->IslandOpeningWidth, 1.5);
    // The hidden boxes pass their fields through.
    EXPECT_DOUBLE_EQ(x->IslandStartArc, IntersectionDefaults().IslandStartArc);
    EXPECT_DOUBLE_EQ(x->IslandEndWidth, IntersectionDefaults().IslandEndWidth);
}

// The expected numbers fit lane width plus island width less shift on one side, and the shift
// alone on the other. Quarter 2 gives 3.5 + 1 - 1.75 = 2.75 left and 1.75 right; quarter 3 swaps
// the sides, giving 1 left and 3 + 1 - 1 = 3 right.
TEST_F(IntersectionSpecsDialog, SuggestedWideningsComeFromTheLeftTurnOfQuarterTwoThenThree)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    TIntersectionSpecsForm f;
    f.FillFormFromIntersection(x);
    f.edIslandWidth->setText("1");
    f.C[1]->chkMLeft->setChecked(true);
    f.C[1]->chkMLeftLane->setChecked(true);
    f.C[1]->edMLDecLaneWidth->setText("3.5");
    f.C[1]->edMLWidRight->setText("1.75");
    f.btnAutoWidths->click();
    for (QLineEdit* e : {f.edMainIncLeft, f.edMainDecLeft})
        EXPECT_EQ(Text(e->text()), "2.75");
    for (QLineEdit* e : {f.edMainIncRight, f.edMainDecRight})
        EXPECT_EQ(Text(e->text()), "1.75");
    // Quarter 3 when quarter 2 has no waiting lane.
    f.C[1]->chkMLeftLane->setChecked(false);
    f.C[2]->chkMLeft->setChecked(true);
    f.C[2]->chkMLeftLane->setChecked(true);
    f.C[2]->edMLDecLaneWidth->setText("3");
    f.C[2]->edMLWidRight->setText("1");
    f.btnAutoWidths->click();
    EXPECT_EQ(Text(f.edMainIncLeft->text()), "1");
    EXPECT_EQ(Text(f.edMainIncRight->text()), "3");
    // Now quarter 2 has a left turn without a waiting lane, and quarter 3 a ticked lane without a
    // left turn. Neither counts, so the suggestions drop to 0 instead of keeping the last ones.
    f.C[2]->chkMLeft->setChecked(false);
    f.btnAutoWidths->click();
    for (QLineEdit* e : {f.edMainIncLeft, f.edMainDecLeft, f.edMainIncRight, f.edMainDecRight})
        EXPECT_EQ(Text(e->text()), "0");
}

TEST_F(IntersectionSpecsDialog, AutomaticRadiiFollowTheMiddleRadiusOnlyWhenAskedAndNotWhileFilling)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    // 50 is not twice 7, so if filling the boxes set off the automatic rule, 14.00 would appear in
    // place of the stored 50.
    x->Options[1].RasRadius1 = 50;
    x->Options[1].RasRadius2 = 7;
    TIntersectionSpecsForm f;
    f.FillFormFromIntersection(x);
    TRasFrame& r = *f.F[0];
    // Filling leaves the stored outer radii.
    EXPECT_EQ(Text(r.ed2R1->text()), "50");
    EXPECT_FALSE(r.ed2R1->isEnabled());
    EXPECT_FALSE(r.ed2Angle2->isEnabled());
    // The outer radii become two and three times the middle one, written with two decimals: 12
    // gives 24.00 and 36.00. The ed7 boxes further down follow the same factors.
    r.ed2R2->setText("12");
    EXPECT_EQ(Text(r.ed2R1->text()), "24.00");
    EXPECT_EQ(Text(r.ed2R3->text()), "36.00");
    // A middle radius that is no number leaves them.
    r.ed2R2->setText("1x");
    EXPECT_EQ(Text(r.ed2R1->text()), "24.00");
    r.ed7R2->setText("5");
    EXPECT_EQ(Text(r.ed7R1->text()), "10.00");
    EXPECT_EQ(Text(r.ed7R3->text()), "15.00");
    // The box is ticked after filling, so this click turns the rule off and frees the outer radii.
    // The 20 typed next would otherwise give 40.00.
    r.chkAuto->click();
    EXPECT_TRUE(r.ed2R1->isEnabled());
    EXPECT_FALSE(r.ed2Angle2->isEnabled());
    r.ed2R2->setText("20");
    EXPECT_EQ(Text(r.ed2R1->text()), "24.00");
}

// An inactive quarter is only marked in the dialog: its page can still be edited, and its values
// are written back like those of the others.
TEST_F(IntersectionSpecsDialog, InactiveQuarterIsTitledOnPaleRedAndStillReadBack)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    x->Options[3].Active = false;
    x->Options[3].RasRadius = 14;
    TIntersectionSpecsForm f;
    f.FillFormFromIntersection(x);
    EXPECT_EQ(Text(f.F[2]->GroupBox1->title()), "3ο Τεταρτημόριο (Ανενεργό)");
    EXPECT_EQ(Text(f.F[0]->GroupBox1->title()), "1ο Τεταρτημόριο");
    EXPECT_EQ(Text(f.PageControl1->tabText(2)), "3ο");
    EXPECT_TRUE(f.F[2]->autoFillBackground());
    EXPECT_EQ(f.F[2]->palette().color(QPalette::Window), QColor(240, 224, 224));
    EXPECT_FALSE(f.F[0]->autoFillBackground());
    EXPECT_TRUE(f.F[2]->lblAngle->text().isEmpty());
    // 90 comes from the fixture's right-angled crossing and is shown in degrees because the
    // fixture sets AnglesInDegrees.
    EXPECT_EQ(Text(f.F[0]->lblAngle->text()), "Γωνία: 90.00 °");
    EXPECT_EQ(Text(f.F[1]->lblAngle->text()), "Γωνία: 90.00 °");
    EXPECT_EQ(Text(NumberBoxLabel(f.F[0]->ed7R4)->text()), "R0");
    EXPECT_EQ(Text(NumberBoxLabel(f.F[1]->ed7R4)->text()), "R4");
    // Without a twin its tab stays.
    EXPECT_TRUE(f.PageControl1->isTabVisible(2));
    f.F[2]->ed1R->setText("15");
    f.FillIntersectionFromForm();
    EXPECT_DOUBLE_EQ(x->Options[3].RasRadius, 15);
    // A quarter 2 that is not active titles its island too.
    x->Options[2].Active = false;
    // A second form is needed because f was filled while quarter 2 was still active.
    TIntersectionSpecsForm g;
    g.FillFormFromIntersection(x);
    EXPECT_EQ(Text(g.S[1]->GroupBox1->title()), "Σταγόνα 2 (Ανενεργή)");
    EXPECT_EQ(g.S[1]->palette().color(QPalette::Window), QColor(240, 224, 224));
}

TEST_F(IntersectionSpecsDialog, CopyFromTheDefaultsFillsOnlyThePageShownAndKeepsItsCornerType)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    // 99 and 98 both differ from the default radius 20, so it shows which page was overwritten:
    // page 1 changes to 20 and page 2 keeps its 98, while the intersection itself still holds 99.
    x->Options[2].QuarterType = Cloth;
    x->Options[2].ClothRadius = 99;
    x->Options[3].ClothRadius = 98;
    TIntersectionSpecsForm f;
    f.FillFormFromIntersection(x);
    f.PageControl1->setCurrentIndex(1);
    f.mi_Defaults->trigger();
    EXPECT_EQ(Text(f.F[1]->ed3R->text()), "20");
    EXPECT_TRUE(f.F[1]->radCloth->isChecked());
    EXPECT_EQ(Text(f.F[2]->ed3R->text()), "98");
    EXPECT_DOUBLE_EQ(x->Options[2].ClothRadius, 99);
}

TEST_F(IntersectionSpecsDialog, BothModesMatchTheirGoldenImagesAndFitTheSmallScreen)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    Open(*x, 0, [&](TIntersectionSpecsForm& f) {
        f.show();
        // With the focus on a button, no text box draws its cursor or selection into the compared
        // image.
        f.btnOk->setFocus();
        Pump();
        EXPECT_LE(f.frameGeometry().width(), 1366);
        EXPECT_LE(f.frameGeometry().height(), 768);
        // At least the form's own width, more where the pages' texts need it.
        const int narrow = f.width();
        EXPECT_GE(narrow, 382);
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "intersection_specs_form"));
        f.BitBtn1->click();
        // The button switches between two widths, the wide one being 540 unless the dialog is
        // wider already: from 400 it would go to 540, from 560 it would stay. The second click
        // must return to exactly the first width.
        EXPECT_EQ(f.width(), std::max(540, narrow));
        f.BitBtn1->click();
        EXPECT_EQ(f.width(), narrow);
        return int(QDialog::Rejected);
    });
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TIntersectionSpecsForm&>(d);
        EXPECT_EQ(f.height(), 555);
        f.show();
        f.btnOk->setFocus();
        Pump();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "intersection_specs_form_defaults"));
        return int(QDialog::Rejected);
    };
    Form->Command("mi_IntersectionDefaultProperties")->trigger();
    Form->ExecDialog = nullptr;
}

}  // namespace
