// The project preferences dialog: shown and stored from the project's
// preferences, its input groups only with a plan, Esc storing nothing, and
// the plan window's view redrawn after OK only.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "plan/ui/prefs_form.h"

#include "document/prefs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace vialtro;

namespace {

// Gives null for an unknown name, and the callers click the result without a test.
QPushButton* Button(QDialog& d, const char* name) { return d.findChild<QPushButton*>(name); }

TEST(PrefsForm, WithoutAPlanTheInputGroupsShowTheirFirstItemsAndStayUnchanged)
{
    TProject project;
    ASSERT_EQ(project.Horiz, nullptr);
    TPrefs& p = *project.Prefs;
    // These values differ from item 0, so the zeros read from the groups below cannot come from
    // the preferences, and a store by OK would change them.
    p.KlothEditType = 2;
    p.KanistrEditType = 1;
    p.DefaultParabolaType = 3;
    p.UseTriangles = true;
    TPrefsForm f;
    EXPECT_FALSE(f.SetDataToForm(nullptr));
    ASSERT_TRUE(f.SetDataToForm(&project));
    EXPECT_EQ(f.windowTitle().toStdString(), "Προδιαγραφές Έργου");
    EXPECT_EQ(f.Pages->currentIndex(), 0);
    EXPECT_EQ(f.Pages->tabText(0).toStdString(), "Υπολογισμοί");
    EXPECT_EQ(TPrefsForm::ItemIndex(f.radKloth), 0);
    EXPECT_EQ(TPrefsForm::ItemIndex(f.radKanistr), 0);
    EXPECT_EQ(TPrefsForm::ItemIndex(f.radParabola), 0);
    EXPECT_EQ(TPrefsForm::ItemIndex(f.radHeights), 0);
    // The first group needs a plan and its change must be dropped; the heights and safety groups
    // are changed too, to show that OK still stores something.
    TPrefsForm::SetItemIndex(f.radKloth, 1);
    TPrefsForm::SetItemIndex(f.radHeights, 1);
    TPrefsForm::SetItemIndex(f.radSafety, 1);
    Button(f, "btnOK")->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(p.KlothEditType, 2);
    EXPECT_EQ(p.KanistrEditType, 1);
    EXPECT_EQ(p.DefaultParabolaType, 3);
    EXPECT_FALSE(p.UseTriangles);
    EXPECT_TRUE(p.OMOEAbsS);
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need the sample's
// plan have their own.
class PrefsFormPlan : public vialtro::testing::TOrizSampleTest {};

TEST_F(PrefsFormPlan, OkStoresEveryGroupAndRedrawsTheViewEscStoresNothing)
{
    TPrefs& p = *Project->Prefs;
    p.DefaultParabolaType = 7;  // outside the items: the group stays as it is
    TGrx& g = *Form->Grx();
    {
        TPrefsForm f;
        f.Grx = &g;
        ASSERT_TRUE(f.SetDataToForm(Project.get()));
        // No button is checked for 7, which is how a value outside the items shows itself.
        EXPECT_EQ(TPrefsForm::ItemIndex(f.radParabola), -1);
        TPrefsForm::SetItemIndex(f.radKanistr, 2);
        TPrefsForm::SetItemIndex(f.radParabBase, 1);
        // Esc released on a control cancels without storing or redrawing.
        g.Changed = false;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        // The event goes to a button inside a group, not to the dialog, as it would with the focus
        // there. sendEvent returns after delivery, so the result can be read at once.
        QApplication::sendEvent(f.radKanistr->findChild<QRadioButton*>(), &release);
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(p.KanistrEditType, 0);
        EXPECT_TRUE(p.ParabProjection);
        EXPECT_FALSE(g.Changed);
    }
    // A new form reads the preferences again. Changed is still false at this point, so finding it
    // true at the end comes from OK.
    TPrefsForm f;
    f.Grx = &g;
    ASSERT_TRUE(f.SetDataToForm(Project.get()));
    TPrefsForm::SetItemIndex(f.radKanistr, 2);
    TPrefsForm::SetItemIndex(f.radParabola, 4);
    TPrefsForm::SetItemIndex(f.radParabBase, 1);
    TPrefsForm::SetItemIndex(f.radParabProjection, 1);
    Button(f, "btnOK")->click();
    EXPECT_EQ(p.KanistrEditType, 2);
    // Choosing an item replaces the value 7 that no item stood for.
    EXPECT_EQ(p.DefaultParabolaType, 4);
    // Both flags are false after item 1 was chosen in the two parabola groups, so item 1 is the
    // "off" choice there.
    EXPECT_FALSE(p.ParabProjection);
    EXPECT_FALSE(p.ParabLengthAccurate);
    EXPECT_TRUE(g.Changed);
}

TEST_F(PrefsFormPlan, ThePlanWindowOpensItFromItsToolsMenu)
{
    int shown = 0;
    Form->ExecDialog = [&](QDialog& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle().toStdString(), "Προδιαγραφές Έργου");
        // Rejected closes the dialog without storing; the counter shows that the action opened it
        // exactly once.
        return int(QDialog::Rejected);
    };
    QAction* a = Form->findChild<QAction*>("mi_Prefs");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text().toStdString(), "Γενικές Προδιαγραφές");
    a->trigger();
    EXPECT_EQ(shown, 1);
}

}  // namespace
