// The title and header dialogs of the earthworks table: their texts go
// into the table only on OK, except what loading the defaults does at once.
#include "sections/earthworks/ui/titloi_form.h"
#include "sections/earthworks/ui/ypost_title_form.h"

#include "core/tests/test_folders.h"
#include "sections/earthworks/xom_pinakas.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>

namespace vialtro {
namespace {

TEST(XomDialogs, CancellingTheTitlesDialogAfterLoadingDefaultsKeepsTheDefaults)
{
    TXomPinakas t;
    const std::string builtIn = t.Titlos;
    t.Titlos = "Άλλος";
    t.TitloiR[2] = "Δ3";
    TD_TitloiForm dlg;
    dlg.DataToForm(t);
    EXPECT_EQ(dlg.Title->text().toStdString(), "Άλλος");
    EXPECT_EQ(dlg.TR[2]->text().toStdString(), "Δ3");
    dlg.Title->setText("Από το πλαίσιο");
    dlg.btnLoadDefClick();
    dlg.reject();
    EXPECT_EQ(t.Titlos, builtIn);
    EXPECT_EQ(dlg.Title->text().toStdString(), builtIn);
    // OK copies the boxes.
    dlg.TL[4]->setText("Αριστερά 5");
    dlg.FormToData();
    EXPECT_EQ(t.TitloiL[4], "Αριστερά 5");
}

TEST(XomDialogs, TheHeaderDialogCarriesAllFourteenHeaders)
{
    TXomPinakas t;
    t.DefHeaders[7] = "Σύνολο\\τελικό";
    t.KinGHeaders[4] = "Πλεόνασμα\\";
    TD_YpostTitleForm dlg;
    dlg.DataToForm(t);
    EXPECT_TRUE(dlg.KinGGroup->isHidden());
    EXPECT_EQ(dlg.edDefHeader[7]->text().toStdString(), "Σύνολο\\τελικό");
    dlg.edKinGHeader[4]->setText("Περίσσεια\\");
    dlg.edDefHeader[0]->setText("Στοιχεία");
    dlg.FormToData();
    EXPECT_EQ(t.KinGHeaders[4], "Περίσσεια\\");
    EXPECT_EQ(t.DefHeaders[0], "Στοιχεία");
}

}  // namespace
}  // namespace vialtro
