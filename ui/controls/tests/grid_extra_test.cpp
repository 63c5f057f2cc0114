/*
 * Exercises TGridExtra by setting cells, sending key presses and comparing the shown texts or the
 * CSV output. Cells are addressed column first, with titles in row 0 and row numbers in column 0,
 * so data start at (1, 1). Qt's currentRow and currentColumn count without these two, hence the +
 * 1 in the checks.
 */
#include "ui/controls/grid_extra.h"

#include "core/tests/test_folders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

using namespace vialtro;

namespace {

// sendEvent delivers the key directly and returns after it is handled, so the grid needs no focus
// and the result can be checked on the next line.
void Key(TGridExtra& G, int K, Qt::KeyboardModifiers M = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, K, M);
    QApplication::sendEvent(&G, &e);
}

// Starts at row 1 to leave out the title.
std::vector<std::string> Column(const TGridExtra& G, int Col)
{
    std::vector<std::string> v;
    for (int r = 1; r < G.RowCount(); ++r)
        v.push_back(G.Cells(Col, r));
    return v;
}

}  // namespace

TEST(GridExtra, SaveToCsvWritesTheTitlesAndTheShownTextsQuotingWhereNeeded)
{
    vialtro::testing::TempFolder tmp;
    TGridExtra g(nullptr);
    g.SetCell(1, 0, std::string("X"));
    g.SetCell(2, 0, std::string("Y"));
    g.SetCell(1, 1, 1.0);
    g.SetCell(2, 1, 2.0);
    g.SaveToCsv((tmp.Path / "a.csv").string());
    EXPECT_EQ(vialtro::testing::ReadFile(tmp.Path / "a.csv"), "X;Y\r\n1.000;2.000\r\n");

    g.ColKind[2] = geCellKind::geString;
    // The separator, the quotes and the line break each call for quoting. The quotes inside are
    // doubled, and the inner line break stays "\n" while rows end in "\r\n".
    g.SetCell(2, 1, std::string("a;\"β\"\nc"));
    g.SaveToCsv((tmp.Path / "b.csv").string());
    EXPECT_EQ(vialtro::testing::ReadFile(tmp.Path / "b.csv"), "X;Y\r\n1.000;\"a;\"\"β\"\"\nc\"\r\n");
}

TEST(GridExtra, AValueThatRoundsToZeroIsShownAndWrittenWithoutAMinus)
{
    vialtro::testing::TempFolder tmp;
    TGridExtra g(nullptr);
    // Two ways to a minus zero: one value that rounds to it at three decimals and one that carries
    // the sign itself.
    g.SetCell(1, 1, -0.0001);
    g.SetCell(2, 1, -0.0);
    EXPECT_EQ(g.Cells(1, 1), "0.000");
    EXPECT_EQ(g.Cells(2, 1), "0.000");
    g.SaveToCsv((tmp.Path / "z.csv").string());
    EXPECT_EQ(vialtro::testing::ReadFile(tmp.Path / "z.csv").find("-0"), std::string::npos);
}

TEST(GridExtra, TypingKeepsNumbersReadableAndACommaBetweenDigitsBecomesAPoint)
{
    // caret is the position expected after a deletion. It stays at -1 when nothing is deleted,
    // even for "1,5", where the comma is replaced in place.
    struct Case {
        geCellKind kind;
        std::string typed, kept;
        int caret;
    };
    for (const Case& c : {Case{geCellKind::geReal, "12a", "12", 2}, Case{geCellKind::geReal, "1,5", "1.5", -1},
                          Case{geCellKind::geReal, "15,", "15", 2}, Case{geCellKind::geReal, "-", "-", -1},
                          Case{geCellKind::geReal, "1.2.3", "1.23", 3}, Case{geCellKind::geInteger, "4x2", "42", 1},
                          Case{geCellKind::geInteger, "1.", "1", 1}, Case{geCellKind::geString, "a,b", "a,b", -1}}) {
        int caret = -1;
        EXPECT_EQ(TGridExtra::FilterEditText(c.kind, c.typed, caret), c.kept) << c.typed;
        EXPECT_EQ(caret, c.caret) << c.typed;
    }
}

TEST(GridExtra, LeavingALoneSignIsRefusedAndAnEmptyCellBecomesZero)
{
    TGridExtra g(nullptr);
    // A lone minus is kept while typing, as the filter test above shows, but must not pass once
    // the cell is checked.
    g.SetCells(1, 1, "-");
    EXPECT_FALSE(g.isCellValid(1, 1));
    EXPECT_FALSE(g.HasChanged);
    g.SetCells(1, 1, "");
    // The check itself fills in the zero, as "0" without decimals, and that counts as a change.
    EXPECT_TRUE(g.isCellValid(1, 1));
    EXPECT_EQ(g.Cells(1, 1), "0");
    EXPECT_TRUE(g.HasChanged);
    g.SetCells(1, 1, "2.5e1");
    EXPECT_TRUE(g.isCellValid(1, 1));
    EXPECT_EQ(g.GetCellR(1, 1), 25.0);
    g.SetCells(1, 1, "nan");
    EXPECT_FALSE(g.isCellValid(1, 1));

    // Moving away from an invalid cell leaves the cursor there.
    g.SetCells(1, 1, "+");
    g.setCurrentCell(0, 1);
    // Qt's column 0 is the grid's column 1, so both checks name the same cell.
    EXPECT_EQ(g.currentColumn(), 0);
    EXPECT_EQ(g.pCol, 1);
}

TEST(GridExtra, EnterOnTheLastCellAppendsANumberedRowUnlessInsertingIsOff)
{
    TGridExtra g(nullptr);
    // Column 2 of row 1 is the last cell of a new grid.
    g.DefCell(2, 1);
    Key(g, Qt::Key_Return);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.currentRow() + 1, 2);
    EXPECT_EQ(g.currentColumn() + 1, 1);
    EXPECT_EQ(g.Cells(0, 2), "2 ");
    EXPECT_EQ(g.Cells(1, 2), "0.000");

    // With inserting off, Enter on the last cell goes back to the first column of the same row and
    // adds nothing.
    g.SetEnableInsDel(false);
    g.DefCell(2, 2);
    Key(g, Qt::Key_Return);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.currentRow() + 1, 2);
    EXPECT_EQ(g.currentColumn() + 1, 1);
}

TEST(GridExtra, InsertingShiftsTheRowsDownAndDeletingTheOnlyRowEmptiesIt)
{
    TGridExtra g(nullptr);
    g.SetRowCount(6);  // five data rows
    for (int r = 1; r <= 5; ++r)
        g.SetCell(1, r, double(r));
    // Set on row 1 only, yet expected below on the row inserted at 3.
    g.SetCellAlign(1, 1, 1);
    int updated = 0;
    g.OnUpdateData = [&](int) { ++updated; };
    g.DefCell(1, 3);
    Key(g, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"1.000", "2.000", "0.000", "3.000", "4.000", "5.000"}));
    EXPECT_EQ(g.CellAlign(1, 3), 1);
    EXPECT_EQ(g.Cells(0, 6), "6 ");
    EXPECT_TRUE(g.HasChanged);
    EXPECT_GE(updated, 1);
    // The cursor is still on the inserted row, so deleting restores the five original values.
    Key(g, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"1.000", "2.000", "3.000", "4.000", "5.000"}));

    TGridExtra one(nullptr);
    one.SetCell(1, 1, 7.0);
    Key(one, Qt::Key_D, Qt::ControlModifier);
    // The title row and one data row remain; only the value is reset.
    EXPECT_EQ(one.RowCount(), 2);
    EXPECT_EQ(one.Cells(1, 1), "0.000");
}
