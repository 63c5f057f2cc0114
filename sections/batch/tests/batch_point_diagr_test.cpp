// The diagram made from a point of every chosen section: which point each
// way of choosing gives, its offset or its height recorded at the station,
// user codes that follow one another, and no diagram left behind when
// nothing is chosen.
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/batch/point_to_diagr_form.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include "updates/ui/d_select_xy_frame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>

namespace vialtro {
namespace {

class PointDiagramTest : public testing::SectionWindowTest {
protected:
    static void ChooseWork(TD_SelectXYFrame& f, int32_t code)
    {
        for (int i = 0; i < f.cbWork->count(); ++i)
            if (const auto* w = reinterpret_cast<const TErgasiaItem*>(f.cbWork->itemData(i).toULongLong());
                w && w->eCode() == code) {
                f.cbWork->setCurrentIndex(i);
                return;
            }
        FAIL() << "no work " << code;
    }
};

TEST_F(PointDiagramTest, ReferencePointWithAnOffsetRecordsItsOffsetOrTheLinesHeightThere)
{
    // Ground points at x = -30 + i, height 100 + 0.01 i² + km / 1000: half a
    // metre beyond the first point the ground stands at 100.005 + km / 1000.
    struct Case {
        QRadioButton* TD_PointToDiagrForm::*Kind;
        double Values[3];
    };
    const Case cases[] = {
        {&TD_PointToDiagrForm::rbOffsets, {-29.5, -29.5, -29.5}},
        {&TD_PointToDiagrForm::rbHeights, {100.005, 100.025, 100.045}},
    };
    TSecProjectModel& set = SetWithSections(3);
    for (const Case& c : cases) {
        TD_PointToDiagrForm form(&set, nullptr, nullptr);
        form.InitializeForm();
        (form.*c.Kind)->setChecked(true);
        TD_SelectXYFrame& f = *form.aFrame;
        f.rbLine->setChecked(true);
        ChooseWork(f, 1);
        f.rbRefPoint->setChecked(true);
        f.seRefNo->setValue(1);
        f.edDx->setText("0.5");
        form.CalcBtnClick();
        ASSERT_NE(form.CurDiag, nullptr);
        ASSERT_EQ(form.CurDiag->Count(), 3);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(form.CurDiag->iPoint(i)->X, 20.0 * i, 1e-9);
            EXPECT_NEAR(form.CurDiag->iPoint(i)->Y, c.Values[i], 1e-9) << i;
        }
    }
}

TEST_F(PointDiagramTest, SectionsWithoutThePointGiveNoDiagramPoint)
{
    TSecProjectModel& set = SetWithSections(3);
    // The middle section's design line has no height half a metre past
    // its last point; the others get a third point to walk on to.
    for (int32_t i : {0, 2})
        set.SecIndex[i]->Diatomh->Tex()->NewPoint(-1, spPoint, 10, 99, 0);
    TD_PointToDiagrForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.rbHeights->setChecked(true);
    TD_SelectXYFrame& f = *form.aFrame;
    f.rbLine->setChecked(true);
    ChooseWork(f, 2);
    f.rbRefPoint->setChecked(true);
    f.seRefNo->setValue(2);  // the point at (6, 101)
    f.edDx->setText("2");
    form.CalcBtnClick();
    ASSERT_NE(form.CurDiag, nullptr);
    ASSERT_EQ(form.CurDiag->Count(), 2);
    EXPECT_NEAR(form.CurDiag->iPoint(0)->X, 0, 1e-9);
    EXPECT_NEAR(form.CurDiag->iPoint(1)->X, 40, 1e-9);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_NEAR(form.CurDiag->iPoint(i)->Y, 100, 1e-9);  // (6,101)-(10,99) at 8
}

TEST_F(PointDiagramTest, TwoRunsGiveConsecutiveUserCodesAndNothingChosenCreatesNoDiagram)
{
    TSecProjectModel& set = SetWithSections(2);
    TDiagrammata& diags = *set.Diagrammata();
    const int32_t before = diags.Count();
    TD_PointToDiagrForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.edName->setText("Πρώτο");
    form.CalcBtnClick();
    const TDiagramma* first = form.CurDiag;
    form.edName->setText("Δεύτερο");
    form.CalcBtnClick();
    const TDiagramma* second = form.CurDiag;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GE(first->Code, 100);
    EXPECT_EQ(second->Code, first->Code + 1);
    EXPECT_EQ(first->Name, "Πρώτο");
    EXPECT_EQ(second->Name, "Δεύτερο");
    EXPECT_EQ(diags.Count(), before + 2);

    form.ListKey(Qt::Key_A, Qt::ControlModifier);  // everything chosen: clears
    ASSERT_EQ(form.SelectedCount(), 0);
    Messages.clear();
    form.CalcBtnClick();
    EXPECT_EQ(diags.Count(), before + 2);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν έχετε επιλέξει καμία διατομή.");
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST_F(PointDiagramTest, PointDiagramFormMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(5);
    TD_PointToDiagrForm form(&set, nullptr, nullptr);
    form.resize(900, 640);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_point_diagram_form"));
}

}  // namespace
}  // namespace vialtro
