/*
 * Exercises the sheet's cell store through TCells and the TCellData pointers it hands out. An
 * empty position reads as the default cell and becomes a stored cell on its first write, so tests
 * often write through one GetCellData call and read through a second to see what was kept. Merges,
 * borders, cut blocks and shared user data build on that store. Formula values come from an
 * evaluator set on the sheet and are kept until a mark or a change asks for a new evaluation.
 */
#include "ui/kesgrid/cells.h"

#include <gtest/gtest.h>

namespace vialtro::kesgrid {
namespace {

// The sheet has valid columns and rows 0 to 9. GoogleTest builds a new fixture for each test, so
// no stored cell or changed default reaches the next one.
class CellsTest : public ::testing::Test {
protected:
    void SetUp() override { cells.SetSize(10, 10); }
    TCells cells;
};

TEST_F(CellsTest, TextSizeKeepsTheLowByteAndZeroReadsTheDefault)
{
    TCellData* cell = cells.GetCellData(1, 1);
    // 300 is 256 + 44, and one byte is all the size gets, so 44 is what reads back.
    cell->SetTextSize(300);
    EXPECT_EQ(cells.GetCellData(1, 1)->TextSize(), 44);
    // The size sits in bits 8 to 15 of the format word, which is why the word is shifted by 8
    // before the mask.
    EXPECT_EQ((cells.GetCellData(1, 1)->FormatWord() >> 8) & 0xFFu, 44u);
    // Zero is not a size of zero: it reads as 8, the same as the unwritten cell (5, 5).
    cells.GetCellData(1, 1)->SetTextSize(0);
    EXPECT_EQ(cells.GetCellData(1, 1)->TextSize(), 8);
    EXPECT_EQ(cells.GetCellData(5, 5)->TextSize(), 8);
}

TEST_F(CellsTest, ArialIsStoredEmptyAndReadsBackArial)
{
    TCellData* cell = cells.GetCellData(2, 3);
    cell->SetFont("Courier New");
    EXPECT_EQ(cells.GetCellData(2, 3)->Font(), "Courier New");
    cells.GetCellData(2, 3)->SetFont("Arial");
    EXPECT_EQ(cells.GetCellData(2, 3)->Font(), "Arial");
    // The stored name is empty: the cell is the same as one never written.
    cells.GetCellData(2, 3)->SetFont("");
    EXPECT_EQ(cells.GetCellData(2, 3)->Font(), "Arial");
    EXPECT_EQ(cells.GetCellData(0, 0)->Font(), "Arial");
}

TEST_F(CellsTest, BoldOnAnEmptyCellLeavesOtherEmptyCellsPlain)
{
    // The pointer is taken while the position is still empty, so the write below has to turn this
    // very object into the stored cell.
    TCellData* cell = cells.GetCellData(3, 4);
    EXPECT_TRUE(cell->IsDefaultCell());
    cell->SetTextBold(true);
    // The reference the caller held names the new stored cell.
    EXPECT_FALSE(cell->IsDefaultCell());
    EXPECT_EQ(cells.StoredCell(3, 4), cell);
    EXPECT_TRUE(cells.GetCellData(3, 4)->TextBold());
    // The neighbour is empty too. Had the write reached the default cell, this position would read
    // bold as well.
    EXPECT_FALSE(cells.GetCellData(3, 5)->TextBold());
    EXPECT_FALSE(cells.DefaultCell()->TextBold());
    EXPECT_EQ(cells.StoredCount(), 1u);
}

TEST_F(CellsTest, BoldOnTheDefaultCellChangesEveryEmptyCell)
{
    // Storing this cell before the default changes gives it a format of its own, so the later bold
    // does not reach it.
    cells.GetCellData(0, 0)->SetText("kept");
    cells.DefaultCell()->SetTextBold(true);
    EXPECT_TRUE(cells.GetCellData(7, 7)->TextBold());
    EXPECT_TRUE(cells.GetCellData(9, 0)->TextBold());
    EXPECT_FALSE(cells.GetCellData(0, 0)->TextBold());
    // Only the "kept" cell counts: changing the default cell adds nothing to the store.
    EXPECT_EQ(cells.StoredCount(), 1u);
    // A write to an empty position afterwards changes that position alone.
    cells.GetCellData(7, 7)->SetTextBold(false);
    EXPECT_FALSE(cells.GetCellData(7, 7)->TextBold());
    EXPECT_TRUE(cells.GetCellData(7, 8)->TextBold());
}

TEST_F(CellsTest, ReadingEmptyPositionsStoresNothing)
{
    TCells big;
    // Three million positions, so the store must cost memory by written cells and not by the size
    // of the sheet.
    big.SetSize(30, 100000);
    for (int r = 0; r < 100000; r += 7)
        EXPECT_EQ(big.GetCellData(r % 30, r)->Text(), "");
    EXPECT_EQ(big.StoredCount(), 0u);
    for (int r = 0; r < 100000; r += 10)
        big.GetCellData(r % 30, r)->SetText("x");
    // Rows 0, 10, ... 99990 are 10,000 different positions, one stored cell for each write.
    EXPECT_EQ(big.StoredCount(), 10000u);
}

TEST_F(CellsTest, MergeEncodesTheSpanAndTheOffsets)
{
    ASSERT_TRUE(cells.MergeRange({1, 1, 3, 2}));
    // The first cell of a merge holds the span as positive counts, here 3 columns by 2 rows.
    EXPECT_EQ(cells.GetCellData(1, 1)->MultiCols(), 3);
    EXPECT_EQ(cells.GetCellData(1, 1)->MultiRows(), 2);
    // The other cells hold the distance back to the first one: 1 - 3 = -2 columns and 1 - 2 = -1
    // rows.
    EXPECT_EQ(cells.GetCellData(3, 2)->MultiCols(), -2);
    EXPECT_EQ(cells.GetCellData(3, 2)->MultiRows(), -1);
    // A covered cell in the first column has a column offset of 0, so a zero count alone does not
    // mean an unmerged cell. Both counts have to be looked at.
    EXPECT_EQ(cells.GetCellData(1, 2)->MultiCols(), 0);
    EXPECT_EQ(cells.GetCellData(1, 2)->MultiRows(), -1);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r) {
            // The same answers must come from the first cell, which reads its span, and from the
            // covered ones, which go through their offsets.
            TCellData* cell = cells.GetCellData(c, r);
            EXPECT_EQ(cell->MultiEndCol(), 3);
            EXPECT_EQ(cell->MultiEndRow(), 2);
            EXPECT_EQ(cell->MultiRect(), (TCellRect{1, 1, 3, 2}));
            EXPECT_EQ(cell->MultiStartCell(), cells.GetCellData(1, 1));
        }
    // A covered cell gives the number 0 whatever text it holds, so a hidden "12" cannot enter a
    // calculation. The first cell gives its text, as a string and not as the number 12.
    cells.GetCellData(2, 2)->SetText("12");
    EXPECT_EQ(cells.GetCellData(2, 2)->Value(), TCellValue(0.0));
    cells.GetCellData(1, 1)->SetText("12");
    EXPECT_EQ(cells.GetCellData(1, 1)->Value(), TCellValue(std::string("12")));
    EXPECT_FALSE(cells.GetCellData(0, 0)->IsMultiCell());
}

TEST_F(CellsTest, UnmergeRestoresPlainCellsWithTheOuterBordersOnTheEdges)
{
    // Set on the first cell before the merge, this border becomes the left edge of the whole
    // block. Unmerging then has to hand it to (1, 2) as well, but not to the inner cell (2, 2).
    cells.GetCellData(1, 1)->SetLeftBorder(BorderThick);
    ASSERT_TRUE(cells.MergeRange({1, 1, 3, 2}));
    cells.GetCellData(1, 1)->SetText("title");
    ASSERT_TRUE(cells.UnMergeRange(1, 1));
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_FALSE(cells.GetCellData(c, r)->IsMultiCell()) << c << "," << r;
    EXPECT_EQ(cells.GetCellData(1, 1)->Text(), "title");
    // A covered cell without a border of its own leaves the store altogether instead of staying as
    // an empty stored cell.
    EXPECT_EQ(cells.StoredCell(2, 2), nullptr);
    EXPECT_EQ(cells.GetCellData(1, 2)->LeftBorder(), BorderThick);
    EXPECT_EQ(cells.GetCellData(2, 2)->LeftBorder(), BorderNone);
}

TEST_F(CellsTest, AThinBorderClearsADifferingNeighbourAndStaysBesideAnEqualOne)
{
    struct Case {
        uint32_t neighbourLeft, written, expectNeighbourLeft;
    };
    // Two cells share one line, so writing a side also settles the neighbour's facing side. A
    // differing border there is cleared, even when BorderNone is written, and an equal one stays.
    const Case cases[] = {
        {BorderThick, BorderThin, BorderNone},
        {BorderThin, BorderThin, BorderThin},
        {BorderThick, BorderNoNeighbour + BorderThick, BorderThick},
        {BorderDouble, BorderNone, BorderNone},
    };
    for (const Case& k : cases) {
        TCells sheet;
        sheet.SetSize(4, 4);
        // BorderNoNeighbour keeps this write from touching cell (1, 1), so only the next write can
        // change the pair.
        sheet.GetCellData(2, 1)->SetLeftBorder(k.neighbourLeft | BorderNoNeighbour);
        sheet.GetCellData(1, 1)->SetRightBorder(k.written);
        // The style takes the low three bits. Masking with 7 drops the BorderNoNeighbour flag,
        // which is an instruction for the write and is not stored as part of the style.
        EXPECT_EQ(sheet.GetCellData(1, 1)->OwnBorder(SideRight), k.written & 7u);
        EXPECT_EQ(sheet.GetCellData(2, 1)->OwnBorder(SideLeft), k.expectNeighbourLeft)
            << k.neighbourLeft << " " << k.written;
    }
}

TEST_F(CellsTest, TheEffectiveBorderFallsBackToTheFacingNeighbour)
{
    cells.GetCellData(2, 2)->SetRightBorder(BorderDashed);
    EXPECT_EQ(cells.GetCellData(3, 2)->LeftBorder(), BorderDashed);
    // OwnBorder gives what the cell itself stores, while LeftBorder also asks the neighbour. The
    // line between columns 2 and 3 is held by column 2 alone.
    EXPECT_EQ(cells.GetCellData(3, 2)->OwnBorder(SideLeft), BorderNone);
    cells.GetCellData(4, 4)->SetTopBorder(BorderMedium);
    EXPECT_EQ(cells.GetCellData(4, 3)->BottomBorder(), BorderMedium);
    // At the sheet's edges there is no neighbour.
    EXPECT_EQ(cells.GetCellData(0, 0)->LeftBorder(), BorderNone);
    EXPECT_EQ(cells.GetCellData(9, 9)->RightBorder(), BorderNone);
    // Inside a merged range no side shows a border.
    cells.MergeRange({5, 5, 7, 7});
    // Set on the first cell, the border shows along the block's whole left edge, so (5, 6) reads
    // it too, while the middle cell (6, 6) shows none.
    cells.GetCellData(5, 5)->SetLeftBorder(BorderThin);
    EXPECT_EQ(cells.GetCellData(5, 6)->LeftBorder(), BorderThin);
    EXPECT_EQ(cells.GetCellData(6, 6)->LeftBorder(), BorderNone);
}

// Reading the effective border of a lent default cell looks at the
// neighbours; the cell the caller holds must stay at its own position.
TEST_F(CellsTest, ALentCellKeepsItsPositionWhenItsNeighboursAreRead)
{
    // With a left border on the default cell, an empty cell finds a border on its right by reading
    // the empty neighbour there.
    cells.DefaultCell()->SetLeftBorder(BorderThin | BorderNoNeighbour);
    TCellData* cell = cells.GetCellData(4, 4);
    EXPECT_EQ(cell->RightBorder(), BorderThin);
    // Clearing the right side of (4, 4) must also clear the left side of (5, 4). That neighbour
    // then differs from the default, while (6, 4) still reads the default's thin border.
    cell->SetRightBorder(BorderNone);
    EXPECT_EQ(cell->Col(), 4);
    EXPECT_EQ(cells.StoredCell(4, 4), cell);
    EXPECT_EQ(cells.GetCellData(5, 4)->OwnBorder(SideLeft), BorderNone);
    EXPECT_EQ(cells.GetCellData(6, 4)->OwnBorder(SideLeft), BorderThin);
}

TEST_F(CellsTest, ClearAndDeleteEmptyThePositionButKeepAMergeRange)
{
    cells.GetCellData(0, 0)->SetText("a");
    cells.GetCellData(0, 0)->Clear();
    EXPECT_EQ(cells.StoredCell(0, 0), nullptr);
    cells.MergeRange({1, 1, 2, 1});
    cells.GetCellData(1, 1)->SetText("b");
    // On the first cell of a merge, Clear drops the text but keeps the span, whereas the unmerged
    // cell above left the store. Delete removes the stored cell in both cases.
    cells.GetCellData(1, 1)->Clear();
    EXPECT_EQ(cells.GetCellData(1, 1)->Text(), "");
    EXPECT_EQ(cells.GetCellData(1, 1)->MultiCols(), 2);
    cells.GetCellData(1, 1)->Delete();
    EXPECT_EQ(cells.StoredCell(1, 1), nullptr);
    // The default cell is never cleared or deleted.
    cells.DefaultCell()->SetText("d");
    cells.DefaultCell()->Delete();
    cells.DefaultCell()->Clear();
    EXPECT_EQ(cells.DefaultCell()->Text(), "d");
}

TEST_F(CellsTest, PositionsOutsideTheStoreReadTheDefaultAndKeepNothing)
{
    // The first positions past each edge are joined by the extreme 32-bit values, where arithmetic
    // on a position could overflow.
    const int32_t outside[][2] = {{-1, 0}, {0, -1}, {10, 0}, {0, 10}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 3}};
    cells.DefaultCell()->SetTextSize(10);
    for (const auto& p : outside) {
        TCellData* cell = cells.GetCellData(p[0], p[1]);
        // Callers use the result without testing it, so a position outside the sheet must still
        // give a cell.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->TextSize(), 10);
        cell->SetText("lost");
        cell->SetTextBold(true);
        cell->SetRightBorder(BorderThick);
        cell->Delete();
        EXPECT_EQ(cells.GetCellData(p[0], p[1])->Text(), "");
    }
    EXPECT_EQ(cells.StoredCount(), 0u);
    // The writes above must not end up in the default cell, or they would show at every empty
    // position.
    EXPECT_FALSE(cells.DefaultCell()->TextBold());
    EXPECT_EQ(cells.DefaultCell()->Text(), "");
}

TEST_F(CellsTest, NegativeCountsBecomeZeroAndShrinkingFreesCells)
{
    cells.GetCellData(9, 9)->SetText("x");
    cells.GetCellData(1, 1)->SetText("y");
    cells.SetSize(5, 5);
    // (9, 9) falls outside 5 by 5 and is freed; (1, 1) stays.
    EXPECT_EQ(cells.StoredCount(), 1u);
    cells.SetSize(-3, -7);
    EXPECT_EQ(cells.ColCount(), 0);
    EXPECT_EQ(cells.RowCount(), 0);
    EXPECT_EQ(cells.StoredCount(), 0u);
}

TEST_F(CellsTest, WalksFollowTheCornersAndSkipMarkedCells)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            cells.GetCellData(c, r)->SetText(std::to_string(c) + std::to_string(r));
    cells.GetCellData(1, 1)->MarkToDelete();
    std::string seen;
    // The walk runs from the first corner to the second, here downwards, with rows as the inner
    // loop. The marked (1, 1) is missing between "12" and "10".
    cells.ForEachCell({2, 2, 0, 0}, [&](TCellData& cell) { seen += cell.Text() + " "; });
    EXPECT_EQ(seen, "22 21 20 12 10 02 01 00 ");
    int all = 0;
    cells.ForEachCellAll({0, 0, 3, 1}, [&](TCellData&) { ++all; });
    // 4 columns by 2 rows: this walk also visits the empty column 3 and the marked cell.
    EXPECT_EQ(all, 8);
    // The marked cell disappears at its next read.
    EXPECT_EQ(cells.GetCellData(1, 1)->Text(), "");
    EXPECT_EQ(cells.StoredCell(1, 1), nullptr);
}

TEST_F(CellsTest, BlockCopyMovesAndPastesWithResolvedBorders)
{
    cells.GetCellData(0, 0)->SetText("a");
    cells.GetCellData(1, 1)->SetText("b");
    cells.GetCellData(1, 1)->SetBottomBorder(BorderThick);
    // The corners may come in any order: (1, 1) to (0, 0) gives a 2 by 2 block whose own cells
    // start at 0, 0. The last argument makes it a cut, which marks the sources for deletion.
    std::unique_ptr<TCells> block = TCells::CreateFrom(cells, {1, 1, 0, 0}, true);
    EXPECT_EQ(block->ColCount(), 2);
    EXPECT_EQ(block->RowCount(), 2);
    EXPECT_EQ(block->GetCellData(1, 1)->Text(), "b");
    // The sources read until their positions are next accessed.
    EXPECT_TRUE(cells.StoredCell(0, 0)->IsMarkedToDelete());
    EXPECT_EQ(cells.GetCellData(0, 0)->Text(), "");
    // This cell lies just under the target. The pasted thick bottom border of (5, 6) has to clear
    // its double top border, as a direct write would.
    cells.GetCellData(5, 7)->SetTopBorder(BorderDouble | BorderNoNeighbour);
    block->CopyTo(cells, {4, 5, 5, 6});
    EXPECT_EQ(cells.GetCellData(4, 5)->Text(), "a");
    EXPECT_EQ(cells.GetCellData(5, 6)->Text(), "b");
    EXPECT_EQ(cells.GetCellData(5, 7)->OwnBorder(SideTop), BorderNone);
    EXPECT_EQ(cells.GetCellData(5, 7)->TopBorder(), BorderThick);
}

TEST_F(CellsTest, UserDataIsSharedByCopiesAndFreedWithTheLastReference)
{
    struct Counted : TCellUserData {
        explicit Counted(int& alive) : Alive(alive) { ++Alive; }
        ~Counted() override { --Alive; }
        int& Alive;
    };
    // Declared outside the inner block because the counted object keeps a reference to it and is
    // destroyed together with the sheet.
    int alive = 0;
    {
        TCells sheet;
        sheet.SetSize(3, 3);
        auto* data = new Counted(alive);
        sheet.GetCellData(0, 0)->SetData(data);
        // A new object starts with its creator's reference and SetData adds the cell's, so the
        // creator must release its own or the data would outlive the sheet.
        TCellUserData::Release(data);  // the cell holds the only reference
        EXPECT_EQ(data->RefCount, 1);
        sheet.GetCellData(1, 0)->CopyFrom(*sheet.GetCellData(0, 0));
        EXPECT_EQ(data->RefCount, 2);
        sheet.GetCellData(0, 0)->Delete();
        // Deleting the first cell takes the count from 2 to 1, and the copy keeps the object
        // alive.
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

// Stands in for the real evaluator. It receives the expression without its "=" and reads the value
// of the cell being evaluated, which must return the earlier result and not start another
// evaluation.
class SelfEvaluator : public TCellEvaluator {
public:
    int Calls = 0;
    bool Evaluate(const std::string& expression, TCellData& cell, TCellValue& result) override
    {
        ++Calls;
        if (expression == "bad")
            return false;
        // "=A1" in A1 reads its own cell's previous result.
        TCellValue own = cell.Value();
        result = TCellValue(expression + "|" + (own.IsString() ? own.String() : "empty"));
        return true;
    }
};

TEST_F(CellsTest, AFormulaReadingItsOwnCellGetsThePreviousResult)
{
    SelfEvaluator evaluator;
    cells.SetEvaluator(&evaluator);
    TCellData* cell = cells.GetCellData(0, 0);
    cell->SetText("=A1");
    EXPECT_EQ(cells.GetCellData(0, 0)->Value(), TCellValue(std::string("A1|empty")));
    // The value is kept after the first read, so a mark is needed to run the formula again. The
    // second run wraps the first result: "A1|" before "A1|empty".
    cells.GetCellData(0, 0)->MarkToEvaluate();
    EXPECT_EQ(cells.GetCellData(0, 0)->Value(), TCellValue(std::string("A1|A1|empty")));
    cells.GetCellData(1, 0)->SetText("=bad");
    // A false return from the evaluator shows as the error text.
    EXPECT_EQ(cells.GetCellData(1, 0)->Value(), TCellValue(std::string("*****")));
}

TEST_F(CellsTest, OneChangeAfterAPaintReevaluatesEveryFormulaTheNextOnlyItsCell)
{
    SelfEvaluator evaluator;
    cells.SetEvaluator(&evaluator);
    cells.GetCellData(0, 0)->SetText("=x");
    cells.GetCellData(0, 1)->SetText("=y");
    cells.GetCellData(0, 0)->Value();
    cells.GetCellData(0, 1)->Value();
    // Ends the current round of re-evaluation, so the next change starts a new one.
    cells.ClearReEvaluate();  // a paint
    evaluator.Calls = 0;
    cells.GetCellData(3, 3)->SetText("1");
    cells.GetCellData(0, 0)->Value();
    cells.GetCellData(0, 1)->Value();
    // The changed cell (3, 3) appears in neither formula; both still run again, once each.
    EXPECT_EQ(evaluator.Calls, 2);
    evaluator.Calls = 0;
    cells.GetCellData(3, 3)->SetText("2");
    cells.GetCellData(0, 0)->Value();
    cells.GetCellData(0, 1)->Value();
    // No paint came between the two changes, so the second one does not start another round and
    // both formulas answer with their kept values.
    EXPECT_EQ(evaluator.Calls, 0);
}

TEST_F(CellsTest, ValuesOfPlainTexts)
{
    EXPECT_TRUE(cells.GetCellData(0, 0)->Value().IsEmpty());
    cells.GetCellData(0, 0)->SetText("=1+1");
    // Without an evaluator a formula's value is its text.
    EXPECT_EQ(cells.GetCellData(0, 0)->Value(), TCellValue(std::string("=1+1")));
}

}  // namespace
}  // namespace vialtro::kesgrid
