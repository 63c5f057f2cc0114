// The small input dialogs behind one call: their answers when the user only
// confirms, cancels or types, with the dialogs driven as a user would.
#include "ui/dialogs/small_input_dialogs.h"

#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vialtro;

namespace {

// Runs Act on the modal dialog of type D once it is shown.
template <class D>
void WhenShown(std::function<void(D&)> Act)
{
    QTimer::singleShot(0, [Act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<D*>(w); d && d->isVisible()) {
                Act(*d);
                return;
            }
        ADD_FAILURE() << "no dialog shown";
    });
}

}  // namespace

TEST(SmallDialogs, AskNameAndChainageAnswersTheChoice)
{
    WhenShown<TD_AskNameKmDlg>([](TD_AskNameKmDlg& d) {
        EXPECT_FALSE(d.rbByXY->isVisible());
        EXPECT_TRUE(d.rbByKm->isChecked());
        d.NameBtn->click();
    });
    EXPECT_EQ(AskNameAndChainage(false), 2);
    WhenShown<TD_AskNameKmDlg>([](TD_AskNameKmDlg& d) {
        d.rbByName->setChecked(true);
        d.NameBtn->click();
    });
    EXPECT_EQ(AskNameAndChainage(true), 1);
    WhenShown<TD_AskNameKmDlg>([](TD_AskNameKmDlg& d) {
        EXPECT_TRUE(d.rbByXY->isVisible());
        d.rbByXY->setChecked(true);
        d.NameBtn->click();
    });
    EXPECT_EQ(AskNameAndChainage(true), 3);
    WhenShown<TD_AskNameKmDlg>([](TD_AskNameKmDlg& d) { d.reject(); });
    EXPECT_EQ(AskNameAndChainage(true), 2);
}

TEST(SmallDialogs, NameDialogGivesTheEditedNameOrNothing)
{
    std::string name = "Τ1";
    WhenShown<TD_GetTypNameDlg>([](TD_GetTypNameDlg& d) {
        EXPECT_EQ(d.Name->text().toStdString(), "Τ1");
        EXPECT_EQ(d.NameLabel->text().toStdString(), "Prompt");
        d.Name->setText("New");
        d.OKBtn->click();
    });
    EXPECT_TRUE(GetTypNameDialog(name, "Caption", "Prompt", nullptr));
    EXPECT_EQ(name, "New");
    WhenShown<TD_GetTypNameDlg>([](TD_GetTypNameDlg& d) { d.CancelBtn->click(); });
    EXPECT_FALSE(GetTypNameDialog(name, "Caption", "Prompt", nullptr));
    EXPECT_EQ(name, "");
}

TEST(SmallDialogs, NumberDialogWithoutNegativesCorrectsTheSignAsItIsTyped)
{
    double v = 2;
    WhenShown<TD_GetNumDlg>([](TD_GetNumDlg& d) {
        EXPECT_EQ(d.edNum->text().toStdString(), "2.000");
        d.edNum->clear();
        QTest::keyClicks(d.edNum, "-");
        EXPECT_EQ(d.edNum->text().toStdString(), "");
        EXPECT_EQ(d.NumR, 0);
        d.edNum->clear();
        d.edNum->setText("-5");
        EXPECT_EQ(d.edNum->text().toStdString(), "5");
        d.OKBtn->click();
    });
    EXPECT_TRUE(GetNumberDialog(v, "Caption", "Prompt", nullptr, false, 1000));
    EXPECT_EQ(v, 5);
    WhenShown<TD_GetNumDlg>([](TD_GetNumDlg& d) {
        d.edNum->setText("INF");
        EXPECT_EQ(d.NumR, 1e9);
        d.CancelBtn->click();
    });
    EXPECT_FALSE(GetNumberDialog(v, "Caption", "Prompt", nullptr, true, 1000));
    EXPECT_EQ(v, 5);
}

namespace {

TEST(SmallDialogs, PickRoadFromFileAnswersThePositionOrMinusOneAndNeverAPositionForAnEmptyList)
{
    int32_t index = 7;
    WhenShown<TD_PickRoadFromFile>([](TD_PickRoadFromFile& d) {
        EXPECT_EQ(d.cbRoad->currentIndex(), 0);
        EXPECT_EQ(d.lbMes1->text().toStdString(), "Αρχείο εισόδου : a.qzw");
        d.cbRoad->setCurrentIndex(1);
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(d, "pick_road_from_file"));
        d.BtnOk->click();
    });
    EXPECT_TRUE(PickRoadFromFile("Επιλογή Δρόμου", "Αρχείο εισόδου : a.qzw", "Δρόμος", {"Κύριος", "Σύνθετος Κύριος"},
                                 index));
    EXPECT_EQ(index, 1);

    WhenShown<TD_PickRoadFromFile>([](TD_PickRoadFromFile& d) { d.BtnCancel->click(); });
    EXPECT_FALSE(PickRoadFromFile("c", "1", "2", {"a"}, index));
    EXPECT_EQ(index, -1);

    for (const bool ok : {true, false}) {
        index = 3;
        WhenShown<TD_PickRoadFromFile>([ok](TD_PickRoadFromFile& d) { (ok ? d.BtnOk : d.BtnCancel)->click(); });
        EXPECT_EQ(PickRoadFromFile("c", "1", "2", {}, index), ok);
        EXPECT_EQ(index, -1);
    }
}

}  // namespace
