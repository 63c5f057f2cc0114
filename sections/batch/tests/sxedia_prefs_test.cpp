// The print specifications dialog of a section set: it shows the set's
// preferences, changes them only on OK or on saving the defaults, keeps a
// hidden count and normalises the scanning choice, cleans number boxes as
// they are typed into, enables controls by the choices made, and is reached
// from the section window's command and the print selection dialog.
#include "sections/batch/batch_commands.h"
#include "sections/batch/select4print_form.h"
#include "sections/batch/sxedia_prefs_form.h"
#include "sections/print/print_prefs.h"
#include "sections/project/sec_project_model.h"
#include "core/folders.h"
#include "core/my_ini_file.h"
#include "core/tests/test_folders.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/section_commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vialtro {
namespace {

// Points the global SettingsFolder at a temporary folder for as long as the object lives. The
// destructor body runs before the members are destroyed, so the global has its old value back
// before Folder goes.
struct TSettingsHere {
    testing::TempFolder Folder;
    // Initialised before the constructor body runs, so it holds the folder in force before the
    // switch.
    TPath Old = SettingsFolder;
    TSettingsHere() { SettingsFolder = Folder.Path; }
    ~TSettingsHere() { SettingsFolder = Old; }
};

// Gives each test its own settings folder and a way to compare two states of the preferences as
// plain strings.
class SxediaPrefsTest : public testing::SectionWindowTest {
protected:
    // A save of the preferences, to compare whole.
    static std::string Saved(const TPrintPrefs& p)
    {
        TMyIniFile ini(std::filesystem::path{});
        p.SaveTo(ini);
        std::string s;
        // One "section/key=value" line per key, so a value that changed, or a key that appeared or
        // vanished, makes two saves differ without the tests naming the fields.
        for (const std::string& sec : ini.ReadSections())
            for (const std::string& k : ini.ReadSection(sec))
                s += sec + "/" + k + "=" + ini.ReadString(sec, k, "") + "\n";
        return s;
    }
    // A member rather than a local: the switch is made before SetUp runs and undone after
    // TearDown, so it covers the whole life of the set and its dialogs.
    TSettingsHere Here;
};

TEST_F(SxediaPrefsTest, EscapeAndClosingLeaveThePreferencesAsTheyWere)
{
    TSecProjectModel& set = SetWithSections(2);
    // Taken before the dialog exists, so a change made merely by constructing or showing it would
    // fail the comparison too.
    const std::string before = Saved(set.PrintPrefs);
    TD_SxediaPrefsForm form(&set, nullptr, nullptr);
    form.show();
    QApplication::processEvents();
    form.ScaleBox[0]->setText("777");
    form.HorVerScan1->setChecked(true);
    form.LetterOption[0].Layer->setText("CHANGED");
    form.LetterOption[0].Check->toggle();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Saved(set.PrintPrefs), before);
    // The same dialog again, now left through close() instead of the Escape key; both ways out
    // must discard the edit.
    form.show();
    form.ScaleBox[0]->setText("777");
    form.close();
    EXPECT_EQ(Saved(set.PrintPrefs), before);
}

TEST_F(SxediaPrefsTest, OkStoresTheControlsAndTheHiddenCountAndNormalisesTheScanning)
{
    TSecProjectModel& set = SetWithSections(2);
    TPrintPrefs& p = set.PrintPrefs;
    // Zero is shown as the second choice and comes back from OK as 2, so a set holding 0 changes
    // on OK even if the user leaves that choice alone.
    p.HorVerScan = 0;
    // With type 2 the count box is disabled but still shows 7, and OK must hand that 7 back rather
    // than drop it.
    p.DiatomesPerPageType = 2;
    p.DiatomesPerPageCount = 7;
    TD_SxediaPrefsForm form(&set, nullptr, nullptr);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.HorVerScan2->isChecked());
    EXPECT_FALSE(form.DiatomesPerPageCount->isEnabled());
    EXPECT_EQ(form.DiatomesPerPageCount->text(), "7");
    EXPECT_EQ(form.FysAr->text(), "2.00");
    // Exactly one point, then three characters after it: the size is shown to three decimals,
    // while FysAr above has two.
    EXPECT_EQ(form.LetterOption[0].Size->text().count('.'), 1);
    EXPECT_EQ(form.LetterOption[0].Size->text().section('.', 1).size(), 3);

    form.ScaleBox[4]->setText("1000");
    form.ScaleEnabled[4]->setChecked(true);
    form.ed_MarginLeft->setText("1.25");
    form.edScaleStr->setText("S :");
    form.rbHErythras[2]->setChecked(true);
    form.chkUseVirtualPage->setChecked(false);
    form.LetterOption[3].Layer->setText("SLOPES");
    form.LetterOption[3].Decs->setValue(4);
    form.LetterOption[3].Size->setText("x");  // does not parse: size kept
    // Read before the click, since OK writes into this same layer; the unparsable "x" must leave
    // this value standing.
    const double size3 = p.LayerAt(3)->FontSize;
    form.btnOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(p.HorVerScan, 2);
    EXPECT_EQ(p.DiatomesPerPageType, 2);
    EXPECT_EQ(p.DiatomesPerPageCount, 7);
    EXPECT_EQ(p.Scale[4], 1000);
    EXPECT_TRUE(p.ScaleEnabled[4]);
    EXPECT_DOUBLE_EQ(p.PageMarginsCm.Left, 1.25);
    EXPECT_EQ(p.ScaleStr, "S :");
    EXPECT_EQ(p.HAxisFrom, 2);
    // Follows from unticking chkUseVirtualPage above.
    EXPECT_EQ(p.DxfStyle, 0);
    EXPECT_EQ(p.LayerAt(3)->Name, "SLOPES");
    EXPECT_EQ(p.LayerAt(3)->Decs, 4);
    EXPECT_DOUBLE_EQ(p.LayerAt(3)->FontSize, size3);
}

TEST_F(SxediaPrefsTest, NumberBoxesDropWhatCannotBelongToANonNegativeNumberAsTyped)
{
    TSecProjectModel& set = SetWithSections(1);
    TD_SxediaPrefsForm form(&set, nullptr, nullptr);
    form.show();
    QApplication::processEvents();
    struct Case {
        QLineEdit* Box;
        const char* Typed;
        const char* Left;
    };
    // The filter drops single characters and keeps the rest: "1.2.5" loses its second point and
    // becomes "1.25", and "2a0" becomes "20". "INF" stays whole, so letters are not all refused.
    for (const Case& c : {Case{form.ScaleBox[0], "-100", "100"}, Case{form.ScaleBox[1], "2a0", "20"},
                          Case{form.FysAr, "-3.5", "3.5"}, Case{form.FysDe, "1.2.5", "1.25"},
                          Case{form.edDxfVirtualPageW, "5x", "5"}, Case{form.ScaleBox[2], "INF", "INF"}}) {
        // Emptied first because the keys are added to whatever the box holds; they arrive one at a
        // time, so the filter sees every partial text.
        c.Box->clear();
        c.Box->setFocus();
        QTest::keyClicks(c.Box, c.Typed);
        EXPECT_EQ(c.Box->text().toStdString(), c.Left) << c.Typed;
    }
}

TEST_F(SxediaPrefsTest, ControlsFollowTheirChoicesAndTheDefaultsButtonsSleepOnTheSettingsPage)
{
    TSecProjectModel& set = SetWithSections(1);
    TD_SxediaPrefsForm form(&set, nullptr, nullptr);
    form.show();
    QApplication::processEvents();
    // On, then off, so the test sees the box both disabled and enabled again by the choice.
    form.rb_DimAtTopOn->setChecked(true);
    EXPECT_FALSE(form.ed_DimDy->isEnabled());
    form.rb_DimAtTopOff->setChecked(true);
    EXPECT_TRUE(form.ed_DimDy->isEnabled());
    form.DiatomesPerPageType1->setChecked(true);
    EXPECT_TRUE(form.CountArrows->isEnabled());
    form.TrimByAxisChk->setChecked(false);
    EXPECT_FALSE(form.AxAr->isEnabled());
    form.TrimByAxisChk->setChecked(true);
    EXPECT_TRUE(form.AxDe->isEnabled());
    form.chkUseVirtualPage->setChecked(false);
    EXPECT_FALSE(form.edDxfVirtualPageH->isEnabled());
    form.Pages->setCurrentIndex(2);
    EXPECT_FALSE(form.SaveDefBut->isEnabled());
    EXPECT_FALSE(form.LoadDefBut->isEnabled());
    // Going back to another page must enable the buttons again, not leave them disabled for good.
    form.Pages->setCurrentIndex(1);
    EXPECT_TRUE(form.SaveDefBut->isEnabled());
}

TEST_F(SxediaPrefsTest, SavingTheDefaultsStoresTheDialogFirstAndLoadingThemSurvivesEscape)
{
    TSecProjectModel& set = SetWithSections(1);
    TPrintPrefs& p = set.PrintPrefs;
    TD_SxediaPrefsForm form(&set, nullptr, nullptr);
    form.show();
    QApplication::processEvents();
    form.ScaleBox[2]->setText("333");
    form.SaveDefBut->click();
    EXPECT_EQ(p.Scale[2], 333);  // stored before saving
    // Changes the set behind the dialog and refreshes the box to 5, so the 333 seen after loading
    // can only come from the saved defaults.
    p.Scale[2] = 5;
    form.PrefsToForm();
    EXPECT_EQ(form.ScaleBox[2]->text(), "5");
    form.LoadDefBut->click();
    EXPECT_EQ(form.ScaleBox[2]->text(), "333");
    // Loading writes to the set at once, so Escape does not take it back, unlike values merely
    // typed into the boxes.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(p.Scale[2], 333);
}

TEST_F(SxediaPrefsTest, ReachedFromTheSectionWindowCommandAndTheSelectionDialog)
{
    RegisterBatchSectionCommands();
    EXPECT_TRUE(SectionCommandRegistered("Προδιαγραφές Εκτύπωσης"));
    TSecProjectModel& set = SetWithSections(2);
    TD_Select4PrintForm select(&set, nullptr, nullptr);
    ASSERT_NE(select.PrintOptionsButton, nullptr);
    // A failed ASSERT inside the callback leaves only the callback, so this flag shows that it ran
    // to its end.
    bool opened = false;
    select.OnPrintOptions = [&](QDialog& d) {
        auto* f = dynamic_cast<TD_SxediaPrefsForm*>(&d);
        ASSERT_NE(f, nullptr);
        // The same object, not an equal one: what is changed in the preferences dialog must reach
        // the set being printed.
        EXPECT_EQ(f->aSec, &set);
        opened = true;
    };
    select.PrintOptionsButton->click();
    EXPECT_TRUE(opened);
}

TEST_F(SxediaPrefsTest, LayoutTextsAndSettingsPagesMatchTheirGoldenImages)
{
    TSecProjectModel& set = SetWithSections(1);
    TD_SxediaPrefsForm form(&set, nullptr, nullptr);
    // A fixed size, since the golden images are compared with the dialog as drawn.
    form.resize(900, 560);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "sxedia_prefs_layout"));
    form.Pages->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "sxedia_prefs_texts"));
    // The two legend orders: the works and the columns in the order of
    // their legends, whatever order the catalogue keeps them in.
    form.Pages->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "sxedia_prefs_settings"));
}

}  // namespace
}  // namespace vialtro
