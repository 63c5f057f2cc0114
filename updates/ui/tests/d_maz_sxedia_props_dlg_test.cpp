// The placement dialog of a new layer, solid or wall line: the page of the
// work's family, its heights, the lists, and the record each page fills.
#include "updates/ui/d_maz_sxedia_props_dlg.h"

#include "core/translate.h"
#include "sections/works_catalogue.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

struct MazSxediaProps : ::testing::Test {
    TErgasies Works;
    TD_MazSxediaPropsDlg Dialog{nullptr};
    MazSxediaProps()
    {
        Works.Defaults();
        Dialog.aErg = &Works;
    }
    int32_t WorkOf(int32_t family) const
    {
        const TErgasiaItem* w = Works.ErgasiaByFamily(family, 0);
        return w ? w->eCode() : -1;
    }
};

TEST_F(MazSxediaProps, EachFamilyShowsItsPageAtItsHeight)
{
    struct TCase {
        int32_t Family;
        int Page;
        int Height;
    };
    for (const TCase c : {TCase{6, 0, 280}, TCase{8, 1, 280}, TCase{12, 2, 240}}) {
        const int32_t work = WorkOf(c.Family);
        ASSERT_GE(work, 0) << c.Family;
        Dialog.SetTab(work);
        EXPECT_EQ(Dialog.fCode, c.Family);
        EXPECT_EQ(Dialog.Pages->currentIndex(), c.Page);
        EXPECT_EQ(Dialog.height(), c.Height) << c.Family;
        EXPECT_EQ(Dialog.windowTitle().toStdString(),
                  TranslateTextFmt("Ιδιότητες της \"%s\"", {Works.Ergasia(work).Name}));
    }
}

TEST_F(MazSxediaProps, LayerComputedLastOrAfterAChosenLine)
{
    Dialog.SetTab(WorkOf(6));
    ASSERT_GT(Dialog.cbLayerWork->count(), 0);
    EXPECT_EQ(Dialog.cbLayerWork->currentIndex(), Dialog.cbLayerWork->count() - 1);
    EXPECT_TRUE(Dialog.cbLayerWork->currentText().endsWith("]"));
    EXPECT_FALSE(Dialog.edLayerNo->isEnabled());
    TDCurveParams p;
    p.ToixioKlish = 55;
    ASSERT_TRUE(Dialog.GetParams(p));
    EXPECT_EQ(p.Klados, 3);
    EXPECT_EQ(p.Side, 3);
    EXPECT_EQ(p.eCodeCalcOrder, -1);
    EXPECT_EQ(p.NoCalcOrder, -1);
    EXPECT_EQ(p.ToixioKlish, 55);
    Dialog.rbLayerAfter->setChecked(true);
    EXPECT_TRUE(Dialog.edLayerNo->isEnabled());
    Dialog.cbLayerKlados->setCurrentIndex(0);
    Dialog.edLayerNo->setText("2");
    ASSERT_TRUE(Dialog.GetParams(p));
    EXPECT_EQ(p.Klados, 1);
    EXPECT_EQ(p.eCodeCalcOrder, Dialog.cbLayerWork->currentData().toInt());
    EXPECT_EQ(p.NoCalcOrder, 2);
}

TEST_F(MazSxediaProps, SolidAndWallRecords)
{
    Dialog.SetTab(WorkOf(8));
    TDCurveParams p;
    ASSERT_TRUE(Dialog.GetParams(p));
    EXPECT_EQ(p.SnapTo, 2);
    Dialog.rbSolidRests->setChecked(true);
    Dialog.edSolidNo->setText("0");
    ASSERT_TRUE(Dialog.GetParams(p));
    EXPECT_EQ(p.SnapTo, 1);
    EXPECT_EQ(p.eCode2SnapTo, Dialog.cbSolidWork->currentData().toInt());
    EXPECT_EQ(p.No2SnapTo, 0);

    Dialog.SetTab(WorkOf(12));
    TDCurveParams w;
    ASSERT_TRUE(Dialog.GetParams(w));
    EXPECT_EQ(w.Side, 1);
    EXPECT_EQ(w.OrygEpix, 1);
    EXPECT_FALSE(Dialog.edWallSlope->isEnabled());
    Dialog.rbWallCut->setChecked(true);
    Dialog.edWallSlope->setText("66.5");
    ASSERT_TRUE(Dialog.GetParams(w));
    EXPECT_EQ(w.OrygEpix, 0);
    EXPECT_DOUBLE_EQ(w.ToixioKlish, 66.5);
}

TEST_F(MazSxediaProps, LooksAsBefore)
{
    Dialog.SetTab(WorkOf(6));
    Dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(Dialog, "maz_sxedia_props_layer"));
    Dialog.SetTab(WorkOf(12));
    QApplication::processEvents();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(Dialog, "maz_sxedia_props_wall"));
}

}  // namespace
