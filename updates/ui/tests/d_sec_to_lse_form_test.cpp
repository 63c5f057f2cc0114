// The choice of a section point and its dialog: the number boxes skip 0,
// the controls follow the choices, the record read back and restored, and
// the picture.
#include "updates/ui/d_sec_to_lse_form.h"

#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/works_catalogue.h"
#include "ui/tests/widget_golden.h"
#include "updates/ui/d_select_xy_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

struct SecToLseForm : ::testing::Test {
    TErgasies Works;
    TDiagrammata Diagrams;
    TD_SecToLseForm Form{nullptr};
    SecToLseForm()
    {
        Works.Defaults();
        Diagrams.MakeDefaults(0, 100, "");
        Form.SetForm(&Works, &Diagrams);
    }
    TD_SelectXYFrame& F() { return *Form.Frame; }
};

TEST_F(SecToLseForm, NumberBoxesStepOverZero)
{
    F().seLineNo->setValue(0);
    EXPECT_EQ(F().seLineNo->value(), -1);
    F().seLineNo->setValue(0);
    EXPECT_EQ(F().seLineNo->value(), 1);
    F().seRefNo->setValue(-3);
    F().seRefNo->setValue(0);
    EXPECT_EQ(F().seRefNo->value(), 1);
}

TEST_F(SecToLseForm, ControlsFollowTheChoices)
{
    EXPECT_TRUE(F().rbFlag->isChecked());
    EXPECT_TRUE(F().cbFlag->isEnabled());
    EXPECT_FALSE(F().cbWork->isEnabled());
    F().rbLine->setChecked(true);
    EXPECT_FALSE(F().cbFlag->isEnabled());
    EXPECT_TRUE(F().cbWork->isEnabled());
    EXPECT_FALSE(F().cbDiagram->isEnabled());
    EXPECT_FALSE(F().seRefNo->isEnabled());
    F().rbDiagram->setChecked(true);
    EXPECT_TRUE(F().cbDiagram->isEnabled());
    EXPECT_TRUE(F().cbRevDiag->isEnabled());
    F().rbRefPoint->setChecked(true);
    EXPECT_TRUE(F().seRefNo->isEnabled());
    EXPECT_FALSE(F().cbDiagram->isEnabled());
}

TEST_F(SecToLseForm, TheRecordReadAndRestored)
{
    EXPECT_EQ(Form.edName->text().toStdString(), "Νέα γραμμή");
    TFromSecUpdateRec r;
    Form.GetFormData(r);
    EXPECT_EQ(r.xMode, 0);
    EXPECT_EQ(r.Flag, dfOdo);
    EXPECT_EQ(r.FlagSide, 1);
    EXPECT_NE(r.SrcLine, nullptr);
    EXPECT_NE(r.Diag, nullptr);
    F().rbLine->setChecked(true);
    F().rbRefPoint->setChecked(true);
    F().seRefNo->setValue(-2);
    F().edDx->setText("1.5");
    F().cbFlag->setCurrentIndex(F().cbFlag->findData(int(dfTexEnd)));
    Form.edName->setText("Όριο");
    Form.GetFormData(r);
    EXPECT_EQ(r.xMode, 3);
    EXPECT_EQ(r.RefNo, -2);
    EXPECT_EQ(r.Dx, 1.5);
    EXPECT_EQ(r.Flag, dfTexEnd);
    EXPECT_EQ(r.FlagSide, 2);
    EXPECT_EQ(r.Name, "Όριο");

    TD_SecToLseForm again(nullptr);
    again.SetFormCached(&Works, &Diagrams, r);
    TFromSecUpdateRec back;
    again.GetFormData(back);
    EXPECT_EQ(back.xMode, 3);
    EXPECT_EQ(back.RefNo, -2);
    EXPECT_EQ(back.Dx, 1.5);
    EXPECT_EQ(back.Flag, dfTexEnd);
    EXPECT_EQ(back.FlagSide, 2);
    EXPECT_EQ(back.Name, "Νέα γραμμή");

    TD_SecToLseForm empty(nullptr);
    empty.SetForm(&Works, nullptr);
    TFromSecUpdateRec none;
    empty.GetFormData(none);
    EXPECT_EQ(none.Diag, nullptr);
}

TEST_F(SecToLseForm, LooksAsBefore)
{
    Form.show();
    QApplication::processEvents();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(Form, "sec_to_lse_form"));
}

}  // namespace
