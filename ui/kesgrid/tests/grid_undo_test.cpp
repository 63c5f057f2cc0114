#include "ui/kesgrid/grid_undo.h"

#include <gtest/gtest.h>

namespace vialtro::kesgrid {
namespace {

class GridUndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cells.SetSize(8, 8);
        cells.SetUndo(&undo);
    }
    TCells cells;
    TGridUndo undo{cells};
};

TEST_F(GridUndoTest, NestedBlocksMakeOneItemTitledByTheOuterOne)
{
    undo.BeginUndo("Επικόλληση");
    undo.BeginUndo("Αντιγραφή κελιών");
    cells.GetCellData(0, 0)->SetText("a");
    cells.GetCellData(1, 0)->SetText("b");
    undo.EndUndo();
    cells.GetCellData(2, 0)->SetText("c");
    undo.EndUndo();
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_EQ(undo.UndoTitle(0), "Επικόλληση");
    EXPECT_EQ(undo.Item(0).ObjectCount(), 3u);
    undo.Undo();
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(cells.GetCellData(c, 0)->Text(), "");
}

TEST_F(GridUndoTest, AChangeOutsideABlockIsAnItemOfItsOwn)
{
    cells.GetCellData(0, 0)->SetText("a");
    undo.AddRange({0, 0, 1, 1});
    undo.AddDimensionChange(8, 8);
    ASSERT_EQ(undo.UndoCount(), 3);
    EXPECT_EQ(undo.UndoTitle(2), "Αλλαγή κελιού");
    EXPECT_EQ(undo.UndoTitle(1), "Αλλαγή κελιών");
    EXPECT_EQ(undo.UndoTitle(0), "Αλλαγή διάστασης");
}

TEST_F(GridUndoTest, ARefusedCommandLeavesAnEmptyItem)
{
    cells.GetCellData(0, 0)->SetText("a");
    undo.BeginUndo("Επικόλληση");
    undo.EndUndo();
    EXPECT_EQ(undo.UndoCount(), 2);
    EXPECT_EQ(undo.UndoTitle(0), "Επικόλληση");
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(0, 0)->Text(), "a");
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(0, 0)->Text(), "");
}

TEST_F(GridUndoTest, ACellChangedTwiceInOneCommandReturnsInOneUndo)
{
    cells.GetCellData(3, 3)->SetText("first");
    cells.GetCellData(3, 3)->SetTextBold(true);
    undo.BeginUndo("Αλλαγή ιδιοτήτων");
    cells.GetCellData(3, 3)->SetText("second");
    cells.GetCellData(3, 3)->SetTextBold(false);
    cells.GetCellData(3, 3)->SetText("third");
    undo.EndUndo();
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(3, 3)->Text(), "first");
    EXPECT_TRUE(cells.GetCellData(3, 3)->TextBold());
}

TEST_F(GridUndoTest, AnyChangeAfterAnUndoDropsTheUndoneItems)
{
    cells.GetCellData(0, 0)->SetText("a");
    cells.GetCellData(0, 1)->SetText("b");
    undo.Undo();
    EXPECT_EQ(undo.RedoCount(), 1);
    EXPECT_EQ(undo.RedoTitle(0), "Αλλαγή κελιού");
    cells.GetCellData(5, 5)->SetTextItalics(true);
    EXPECT_EQ(undo.RedoCount(), 0);
    EXPECT_EQ(undo.UndoCount(), 2);
    // Redo does nothing.
    undo.Redo();
    EXPECT_EQ(cells.GetCellData(0, 1)->Text(), "");
}

TEST_F(GridUndoTest, UndoOfANeverWrittenCellLeavesADefaultLookingStoredCell)
{
    cells.GetCellData(4, 2)->SetText("x");
    undo.Undo();
    TCellData* cell = cells.StoredCell(4, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->IsDefaultCell());
    EXPECT_EQ(cell->Text(), "");
    EXPECT_EQ(cell->FormatWord(), cells.DefaultCell()->FormatWord());
    EXPECT_EQ(cell->BorderWord(), 0u);
    EXPECT_EQ(cell->FillColor(), DefaultFillColor);
    // Putting back recorded nothing.
    EXPECT_EQ(undo.UndoCount(), 0);
    EXPECT_EQ(undo.RedoCount(), 1);
}

TEST_F(GridUndoTest, UndoDoesNothingInsideABlockOrWhileDisabled)
{
    cells.GetCellData(0, 0)->SetText("a");
    undo.BeginUndo("Αλλαγή ιδιοτήτων");
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(0, 0)->Text(), "a");
    undo.EndUndo();
    undo.DisableUndo();
    cells.GetCellData(0, 1)->SetText("unrecorded");
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(0, 0)->Text(), "a");
    undo.EnableUndo();
    EXPECT_EQ(undo.UndoCount(), 2);
    undo.Undo();
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(0, 0)->Text(), "");
    EXPECT_EQ(cells.GetCellData(0, 1)->Text(), "unrecorded");
}

TEST_F(GridUndoTest, ClearEmptiesTheList)
{
    cells.GetCellData(0, 0)->SetText("a");
    undo.BeginUndo("Επικόλληση");
    undo.Clear();
    undo.EndUndo();
    EXPECT_EQ(undo.UndoCount(), 0);
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(0, 0)->Text(), "a");
    // Recording goes on afterwards.
    cells.GetCellData(0, 0)->SetText("b");
    EXPECT_EQ(undo.UndoCount(), 1);
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(0, 0)->Text(), "a");
}

TEST_F(GridUndoTest, UndoOfTheDefaultCellRestoresEveryEmptyPosition)
{
    cells.DefaultCell()->SetTextSize(10);
    EXPECT_EQ(cells.GetCellData(6, 6)->TextSize(), 10);
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(6, 6)->TextSize(), 8);
    EXPECT_TRUE(cells.DefaultCell()->IsDefaultCell());
    cells.GetCellData(6, 6)->SetTextSize(12);
    EXPECT_EQ(cells.GetCellData(6, 6)->TextSize(), 12);
    EXPECT_EQ(cells.GetCellData(6, 7)->TextSize(), 8);
}

TEST_F(GridUndoTest, ARangeRecordPutsTheRangeBackAsItWas)
{
    cells.GetCellData(1, 1)->SetText("kept");
    undo.Clear();
    undo.BeginUndo("Διαγραφή κελιών");
    undo.AddRange({0, 0, 2, 2});
    cells.GetCellData(1, 1)->Delete();
    cells.GetCellData(2, 2)->SetText("new");
    undo.EndUndo();
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(1, 1)->Text(), "kept");
    EXPECT_EQ(cells.StoredCell(2, 2), nullptr);
}

TEST_F(GridUndoTest, SizeAndCellsComeBackInReverseOrder)
{
    cells.GetCellData(7, 7)->SetText("corner");
    undo.Clear();
    undo.BeginUndo("Διαγραφή γραμμών");
    cells.GetCellData(7, 7)->UDelete();
    undo.AddDimensionChange(cells.ColCount(), cells.RowCount());
    cells.SetSize(8, 4);
    undo.EndUndo();
    undo.Undo();
    EXPECT_EQ(cells.RowCount(), 8);
    EXPECT_EQ(cells.GetCellData(7, 7)->Text(), "corner");
}

TEST_F(GridUndoTest, MergeAndMoveAreUndoneInOneItemEach)
{
    cells.GetCellData(1, 1)->SetText("m");
    undo.Clear();
    undo.BeginUndo("Συγχώνευση κελιών");
    cells.MergeRange({1, 1, 3, 2});
    undo.EndUndo();
    undo.BeginUndo("Αντιγραφή κελιών");
    auto block = TCells::CreateFrom(cells, {1, 1, 3, 2}, true);
    block->CopyTo(cells, {4, 4, 6, 5});
    undo.EndUndo();
    EXPECT_EQ(cells.GetCellData(4, 4)->MultiCols(), 3);
    EXPECT_EQ(cells.GetCellData(1, 1)->Text(), "");
    undo.Undo();
    EXPECT_EQ(cells.GetCellData(1, 1)->Text(), "m");
    EXPECT_EQ(cells.GetCellData(1, 1)->MultiCols(), 3);
    EXPECT_FALSE(cells.GetCellData(4, 4)->IsMultiCell());
    undo.Undo();
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_FALSE(cells.GetCellData(c, r)->IsMultiCell());
}

class RecordingOwner : public TCellsOwner {
public:
    explicit RecordingOwner(TCells*& cells) : Cells(cells) {}
    void ResizeWithoutUndo(int32_t cols, int32_t rows) override
    {
        ++Resizes;
        Cells->SetSize(cols, rows);
    }
    void AfterUndo() override { ++Afters; }
    TCells*& Cells;
    int Resizes = 0, Afters = 0;
};

TEST(GridUndoOwnerTest, TheGridResizesAndIsToldAfterAnUndo)
{
    TCells* store = nullptr;
    RecordingOwner owner(store);
    TCells cells(&owner);
    store = &cells;
    TGridUndo undo(cells);
    cells.SetSize(4, 4);
    cells.SetUndo(&undo);
    undo.AddDimensionChange(4, 4);
    cells.SetSize(2, 2);
    undo.Undo();
    EXPECT_EQ(owner.Resizes, 1);
    EXPECT_EQ(owner.Afters, 1);
    EXPECT_EQ(cells.ColCount(), 4);
}

}  // namespace
}  // namespace vialtro::kesgrid
