/*
 * Drives the slope lining dialog through its handlers: EpendyshToForm loads the lining of a
 * carriageway, the tests change controls and call the click methods, and BtnOKClick either writes
 * the lining back or warns and leaves it alone. Each test gets a fresh set with one typical and
 * one carriageway, and a recording panel link shows whether the undo step and the update were
 * asked for. The table of steps is also read directly with FormToEpendysh, without pressing OK.
 */
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/odos_epend_form.h"
#include "sections/ui/step_grid.h"
#include "sections/ui/typical_panel_link.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace vialtro {
namespace {

// Keeps the calls as text in the order they came, so one comparison checks both which were made
// and their sequence.
struct TPanel : ITypicalPanelLink {
    std::vector<std::string> Log;
    void StartTypUndo(const std::string& Caption) override { Log.push_back("undo " + Caption); }
    void StopUndo() override { Log.push_back("stop"); }
    void UpdateTypikh(int32_t Mode) override { Log.push_back("update " + std::to_string(Mode)); }
};

class LiningDialog : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        Set = &NewSet();
        TTypikh& typ = Set->AddTypikh(std::make_unique<TTypikh>());
        Odo = &typ.NewOdostrosia(0, "Αριστερή");
        Set->TypDiatomh->TypikhId = typ.id;
        ASSERT_NE(Odo->Ependysh, nullptr);
    }
    static void Type(TGridExtra& g, int32_t Col, int32_t Row, const char* Text)
    {
        // The cell is made current before its text is written, so the grid's position and the
        // edited cell agree.
        g.pCol = Col;
        g.pRow = Row;
        g.SetCells(Col, Row, Text);
        g.mSelectCell(Col, Row);
    }
    TSecProjectModel* Set = nullptr;
    TTypOdostrosia* Odo = nullptr;
    TPanel Panel;
};

TEST_F(LiningDialog, UntickedAutomaticLiningIsStoredNotValidWithoutAPoint)
{
    // Starts as true, so the false found at the end can only have been written by the dialog.
    Odo->Ependysh->Valid = true;
    TD_OdosEpendForm f;
    f.EpendyshToForm(Set, nullptr, nullptr, &Panel, *Odo);
    EXPECT_EQ(f.RefLbl->text().toStdString(), "Μη ορισμένο");
    f.EpendAuto->setChecked(false);
    // In Qt setChecked does not emit clicked, so the click handler is called by hand.
    f.EpendAutoClick();
    f.BtnOKClick();
    EXPECT_FALSE(Odo->Ependysh->Valid);
    EXPECT_TRUE(Messages.empty());
    const std::vector<std::string> expected = {"undo Αλλαγή επένδυσης πρανών", "update 1", "stop"};
    EXPECT_EQ(Panel.Log, expected);
}

TEST_F(LiningDialog, OkDuringAPickOrWithoutAPointWarnsAndWritesNothing)
{
    TD_OdosEpendForm f;
    f.EpendyshToForm(Set, nullptr, nullptr, &Panel, *Odo);
    f.EpendAuto->setChecked(true);
    f.EpendAutoClick();
    f.RefLblClick();
    EXPECT_EQ(f.RefLbl->text().toStdString(), "Αποδοχή σημείου");
    f.BtnOKClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν έχετε ορίσει σημείο αναφοράς για την επένδυση πρανών.");
    // The refusal comes before the undo step is opened, so the panel hears nothing at all.
    EXPECT_TRUE(Panel.Log.empty());
    EXPECT_FALSE(Odo->Ependysh->Valid);
    // The type change ends the pick.
    f.TypeSlope->setChecked(true);
    f.TypeClick();
    EXPECT_FALSE(f.PendingPnt);
    EXPECT_EQ(f.RefLbl->text().toStdString(), "Μη ορισμένο");
}

TEST_F(LiningDialog, ARowOfZeroSlopeAndWidthEndsTheStepsAndTheRatioFollowsTheSlope)
{
    TD_OdosEpendForm f;
    f.EpendyshToForm(Set, nullptr, nullptr, &Panel, *Odo);
    TStepGrid& g = *f.tGrid;
    Type(g, 2, 1, "2");
    Type(g, 3, 1, "1.5");
    ASSERT_TRUE(g.mInsertRow(2));
    ASSERT_TRUE(g.mInsertRow(3));
    Type(g, 2, 3, "50");
    Type(g, 3, 3, "2");
    // The ratio is 100 over the slope: 100 / 50 = 2.
    EXPECT_EQ(g.Cells(1, 3), "1:2");
    TTypEpendysh out;
    // Reading stops at row 2, which was inserted and never filled. Row 1 gives the one step, and
    // row 3 is dropped although it holds 50 and 2.
    f.FormToEpendysh(out);
    EXPECT_EQ(out.Count, 1);
    EXPECT_DOUBLE_EQ(out.KliseisDx[0].Klish, 2);
    EXPECT_DOUBLE_EQ(out.KliseisDx[0].D, 1.5);
    for (int i = 0; i < 40; ++i)
        g.mInsertRow(g.RowCount());
    // Row 0 holds no step, so the table stops growing at 30 steps.
    EXPECT_EQ(g.RowCount(), 31);
}

TEST_F(LiningDialog, LiningDialogLooksAsCommitted)
{
    TD_OdosEpendForm f;
    f.EpendyshToForm(Set, nullptr, nullptr, &Panel, *Odo);
    f.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "odos_epend_form"));
}

}  // namespace
}  // namespace vialtro
