// The options dialog of the plan-to-sections update: the groups shown by
// the run, the start values, the states of the controls and what OK writes
// back, the clamped chainages, and its picture.
#include "updates/ui/d_oriz_to_sec_form.h"

#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

TOrizToSecSettings Settings(bool readGround, bool doSync)
{
    TOrizToSecSettings s;
    s.Works = {{"Έδαφος", 1}, {"Ερυθρά", 2}, {"Φυτική γη", 3}, {"Βράχος", 40}};
    s.ReadGround = readGround;
    s.DoSync = doSync;
    s.MinKilopos = 1000;
    s.MaxKilopos = 1840.01;
    s.From = 1000;
    s.To = 1840;
    return s;
}

struct OrizToSecForm : ::testing::Test {
    TD_OrizToSecForm Form{nullptr};
};

TEST_F(OrizToSecForm, HiddenGroupsShrinkTheDialog)
{
    Form.SetForm(Settings(true, true));
    Form.show();
    QApplication::processEvents();
    const int full = Form.height();
    EXPECT_FALSE(Form.gbSync->isHidden());
    EXPECT_FALSE(Form.gbLine->isHidden());
    TD_OrizToSecForm small(nullptr);
    small.SetForm(Settings(false, false));
    small.show();
    QApplication::processEvents();
    EXPECT_TRUE(small.gbSync->isHidden());
    EXPECT_TRUE(small.gbLine->isHidden());
    EXPECT_LT(small.height(), full - Form.gbLine->height());
}

TEST_F(OrizToSecForm, StartValuesAndWhatOkWritesBack)
{
    Form.SetForm(Settings(true, true));
    EXPECT_EQ(Form.windowTitle().toStdString(), "Ενημέρωση Διατομών");
    EXPECT_TRUE(Form.rbAxisXY->isChecked());
    EXPECT_EQ(Form.ChosenWork(), 1);
    EXPECT_EQ(Form.xyAcc->text().toStdString(), "0.010");
    EXPECT_FALSE(Form.edFrom->isEnabled());
    EXPECT_TRUE(Form.xyAcc->isEnabled());
    Form.rbName->setChecked(true);
    EXPECT_FALSE(Form.xyAcc->isEnabled());
    QTest::mouseClick(Form.cbPartial, Qt::LeftButton);
    EXPECT_TRUE(Form.edFrom->isEnabled());
    Form.edFrom->setText("1100.5");
    Form.edTo->setText("1300");
    QTest::mouseClick(Form.cbAddNew, Qt::LeftButton);
    TOrizToSecSettings s;
    ASSERT_TRUE(Form.GetForm(s));
    EXPECT_TRUE(s.AddNew);
    EXPECT_FALSE(s.DeleteOld);
    EXPECT_EQ(s.MatchMode, 1);
    EXPECT_TRUE(s.Partial);
    EXPECT_DOUBLE_EQ(s.From, 1100.5);
    EXPECT_DOUBLE_EQ(s.To, 1300);
    EXPECT_EQ(s.WorkCode, 1);
}

// Creating the sections from scratch means every station by its
// chainage, with new ones added, over the whole road.
TEST_F(OrizToSecForm, CreatingFromScratchSetsAndLocksTheOtherChoices)
{
    Form.SetForm(Settings(true, true));
    QTest::mouseClick(Form.cbPartial, Qt::LeftButton);
    QTest::mouseClick(Form.cbDeleteAll, Qt::LeftButton);
    EXPECT_TRUE(Form.cbAddNew->isChecked());
    EXPECT_TRUE(Form.rbStation->isChecked());
    EXPECT_FALSE(Form.cbPartial->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{Form.cbAddNew, Form.cbDeleteOld, Form.rbStation, Form.rbName,
                                                      Form.rbAxisXY, Form.cbPartial, Form.edFrom, Form.edTo})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    // Another line than the ground: no synchronisation, no fresh start.
    QTest::mouseClick(Form.cbDeleteAll, Qt::LeftButton);
    Form.cbWork->setCurrentIndex(3);
    EXPECT_EQ(Form.ChosenWork(), 40);
    EXPECT_FALSE(Form.cbDeleteAll->isEnabled());
    EXPECT_FALSE(Form.cbAddNew->isEnabled());
    EXPECT_TRUE(Form.rbName->isEnabled());
}

TEST_F(OrizToSecForm, ChainagesOutsideTheRoadAreClampedOnLeavingTheBox)
{
    Form.SetForm(Settings(false, false));
    Form.show();
    QTest::mouseClick(Form.cbPartial, Qt::LeftButton);
    Form.edFrom->setText("12");
    QTest::keyClick(Form.edFrom, Qt::Key_Return);
    EXPECT_EQ(Form.edFrom->text().toStdString(), "1000.000");
    Form.edTo->setText("99999");
    QTest::keyClick(Form.edTo, Qt::Key_Return);
    EXPECT_EQ(Form.edTo->text().toStdString(), "1840.010");
    // A stray character is taken out as it is typed.
    Form.xyAcc->setFocus();
    Form.xyAcc->clear();
    QTest::keyClicks(Form.xyAcc, "0.0x5");
    EXPECT_EQ(Form.xyAcc->text().toStdString(), "0.05");
}

TEST_F(OrizToSecForm, LooksAsBefore)
{
    Form.SetForm(Settings(true, true));
    Form.show();
    QApplication::processEvents();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(Form, "oriz_to_sec_form"));
    TD_OrizToSecForm small(nullptr);
    small.SetForm(Settings(false, false));
    small.show();
    QApplication::processEvents();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(small, "oriz_to_sec_form_compare_only"));
}

}  // namespace
