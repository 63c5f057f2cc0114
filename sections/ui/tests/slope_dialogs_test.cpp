/*
 * Drives the slope-set dialog through its step grid, key presses and line edit, then checks what
 * reaches the TTypPranes. Most tests load a set with PranesToForm and act on the grid; some of
 * them call FormToPranes, which takes no argument and writes back to the set loaded earlier, so
 * that set has to outlive the form. EditSlopeSet is tested as a whole, with a callback standing in
 * for the user and a logging panel recording the undo block.
 */
#include "sections/typical/typ_slopes.h"
#include "sections/ui/edit_pran_form.h"
#include "sections/ui/step_grid.h"
#include "sections/ui/typical_panel_link.h"
#include "ui/tests/widget_golden.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vialtro {
namespace {

// The typical panel's side of the dialogs: the blocks and recomputations.
struct TPanelLog : ITypicalPanelLink {
    // Calls in the order they arrive, so a test can check nesting as well as content.
    std::vector<std::string> Log;
    void StartTypUndo(const std::string& Caption) override { Log.push_back("undo " + Caption); }
    void StopUndo() override { Log.push_back("stop"); }
    void UpdateTypikh(int32_t Mode) override { Log.push_back("update " + std::to_string(Mode)); }
};

// Fills a cut set (Kind 0) with three steps of slopes 100, 150 and 200, each with D = 2. Tests
// rely on these values to tell an untouched step from an edited one.
void MakeCut(TTypPranes& p)
{
    p.Kind = 0;
    p.Name = "Όρυγμα";
    p.Count = 3;
    for (int i = 0; i < 3; ++i) {
        p.KliseisDy[i].Klish = 100 + 50 * i;
        p.KliseisDy[i].D = 2;
    }
}

// A cell typed and left for the next row.
void Type(TGridExtra& g, int32_t Col, int32_t Row, const char* Text)
{
    // Grid coordinates are column first and count the header row, so step i of KliseisDy sits in
    // row i + 1.
    g.pCol = Col;
    g.pRow = Row;
    g.SetCells(Col, Row, Text);
    // Leaving the cell is what triggers the ratio update. The last row has no next one, so it
    // selects itself.
    g.mSelectCell(Col, Row + 1 < g.RowCount() ? Row + 1 : Row);
}

TEST(SlopeTable, ARowOfZeroSlopeAndHeightEndsTheStoredSteps)
{
    TTypPranes set;
    MakeCut(set);
    TD_EditPranForm f;
    f.PranesToForm(set);
    Type(*f.tGrid, 2, 1, "2");
    Type(*f.tGrid, 3, 1, "1.5");
    Type(*f.tGrid, 2, 2, "0");
    Type(*f.tGrid, 3, 2, "0");
    Type(*f.tGrid, 2, 3, "5");
    Type(*f.tGrid, 3, 3, "2");
    f.FormToPranes();
    EXPECT_EQ(set.Count, 1);
    EXPECT_DOUBLE_EQ(set.KliseisDy[0].Klish, 2);
    EXPECT_DOUBLE_EQ(set.KliseisDy[0].D, 1.5);
    // This step held 200 and then had 5 typed into it, so zero shows that steps past the end are
    // cleared, not just left out of Count.
    EXPECT_DOUBLE_EQ(set.KliseisDy[2].Klish, 0);
}

TEST(SlopeTable, TheRatioFollowsTheSlopeWhenTheCellIsLeft)
{
    TTypPranes set;
    MakeCut(set);
    TD_EditPranForm f;
    f.PranesToForm(set);
    Type(*f.tGrid, 2, 1, "50");
    // Column 1 is the slope over 100 as a ratio: 50 gives 1:2, 200 gives 2:1.
    EXPECT_EQ(f.tGrid->Cells(1, 1), "1:2");
    Type(*f.tGrid, 2, 2, "200");
    EXPECT_EQ(f.tGrid->Cells(1, 2), "2:1");
}

TEST(SlopeTable, CtrlYMarksRequiredStepsAsAPrefixInCutSetsOnly)
{
    TTypPranes set;
    MakeCut(set);
    TD_EditPranForm f;
    f.PranesToForm(set);
    // Unlike Cells, setCurrentCell takes the row first and skips the header, so (2, 1) is the
    // slope of the third step. The first Ctrl+Y marks steps 1 to 3; the second unmarks only the
    // third.
    f.tGrid->setCurrentCell(2, 1);
    QTest::keyClick(f.tGrid, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(f.Required(1));
    EXPECT_TRUE(f.Required(2));
    EXPECT_TRUE(f.Required(3));
    QTest::keyClick(f.tGrid, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(f.Required(1));
    EXPECT_TRUE(f.Required(2));
    EXPECT_FALSE(f.Required(3));
    f.FormToPranes();
    EXPECT_TRUE(set.KliseisDy[1].Required);
    EXPECT_FALSE(set.KliseisDy[2].Required);

    TTypPranes fill;
    MakeCut(fill);
    fill.Kind = 1;
    TD_EditPranForm g;
    g.PranesToForm(fill);
    g.tGrid->setCurrentCell(2, 1);
    QTest::keyClick(g.tGrid, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(g.Required(1));
    EXPECT_FALSE(g.Required(3));
}

TEST(SlopeTable, OkWithoutChangeWritesNothingAndAChangeIsOneBlock)
{
    TTypPranes set;
    MakeCut(set);
    TPanelLog panel;
    EXPECT_FALSE(EditSlopeSet(nullptr, set, panel, [](QDialog&) { return int(QDialog::Accepted); }));
    EXPECT_TRUE(panel.Log.empty());
    EXPECT_FALSE(EditSlopeSet(nullptr, set, panel, [](QDialog& d) {
        auto& f = static_cast<TD_EditPranForm&>(d);
        Type(*f.tGrid, 2, 1, "33");
        return int(QDialog::Rejected);
    }));
    EXPECT_DOUBLE_EQ(set.KliseisDy[0].Klish, 100);
    EXPECT_TRUE(EditSlopeSet(nullptr, set, panel, [](QDialog& d) {
        auto& f = static_cast<TD_EditPranForm&>(d);
        f.Hlim_Edit->setText("4");
        // setText does not emit textEdited, which Qt reserves for user typing, so the signal is
        // sent by hand.
        emit f.Hlim_Edit->textEdited("4");
        return int(QDialog::Accepted);
    }));
    EXPECT_DOUBLE_EQ(set.Hlim, 4);
    EXPECT_EQ(set.Count, 3);
    const std::vector<std::string> expected = {"undo Μεταβολή πρανούς", "update 1", "stop"};
    // The log spans all three runs, so an exact match also proves that the rejected edit opened no
    // block.
    EXPECT_EQ(panel.Log, expected);
}

TEST(SlopeTable, TheStepGridHoldsAtMostThirtySteps)
{
    TTypPranes set;
    MakeCut(set);
    TD_EditPranForm f;
    f.PranesToForm(set);
    for (int i = 0; i < 40; ++i)
        f.tGrid->mInsertRow(f.tGrid->RowCount());
    // Thirty steps plus the header row.
    EXPECT_EQ(f.tGrid->RowCount(), 31);
}

TEST(SlopeTable, SlopeTableLooksAsCommitted)
{
    TTypPranes set;
    MakeCut(set);
    set.KliseisDy[0].Required = true;
    TD_EditPranForm f;
    f.PranesToForm(set);
    f.show();
    // The current cell follows whatever window had the focus before; the
    // picture is taken with it on the first row's slope.
    f.tGrid->setCurrentCell(0, 1, QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "edit_pran_form"));
}

}  // namespace
}  // namespace vialtro
