#include "ui/kesgrid/work_grid.h"

#include "core/message_box.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace vialtro::kesgrid {
namespace {

// A sheet whose messages are recorded instead of shown.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            messages.push_back(r.Text);
            return int(mrOk);
        });
        grid.SetScrollBars(TScrollStyle::None);
        grid.resize(600, 400);
        grid.SetColCount(10);
        grid.SetRowCount(10);
        grid.show();
    }
    void TearDown() override { SetMessageBoxHandler(previous); }
    void Focus()
    {
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
    }
    std::string Text(int c, int r) { return grid.GetCellData(c, r)->Text(); }
    void Put(int c, int r, const std::string& t) { grid.GetCellData(c, r)->SetText(t); }
    void Frame(const TCellRect& r, bool cut = false)
    {
        grid.SetSelection(r);
        cut ? grid.CutSelection() : grid.CopySelection();
    }
    void PasteAt(const TCellRect& r, int mode)
    {
        grid.SetSelection(r);
        grid.PasteSelection(mode);
    }
    TMessageBoxHandler previous;
    std::vector<std::string> messages;
    TWorkGrid grid;
};

TEST_F(EditTest, APlainPasteFillsTheFramesSizeAndTheFrameStays)
{
    Put(0, 0, "a");
    Put(1, 0, "b");
    Put(0, 1, "c");
    grid.GetCellData(1, 1)->SetTextBold(true);
    Frame({0, 0, 1, 1});
    PasteAt({3, 4, 3, 4}, cpPaste);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Text(3, 4), "a");
    EXPECT_EQ(Text(4, 4), "b");
    EXPECT_EQ(Text(3, 5), "c");
    EXPECT_TRUE(grid.GetCellData(4, 5)->TextBold());
    EXPECT_EQ(grid.Selection(), (TCellRect{3, 4, 4, 5}));
    EXPECT_EQ(grid.CopyFrameType(), 0);
    PasteAt({6, 0, 6, 0}, cpPaste);
    EXPECT_EQ(Text(7, 0), "b");
    EXPECT_EQ(grid.Undo().UndoTitle(0), "Επικόλληση");
    // On the frame's own top-left cell: refused.
    PasteAt({0, 0, 0, 0}, cpPaste);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Ο προορισμός δεν έχει το ίδιο μέγεθος");
}

TEST_F(EditTest, ACutPastedOneRowDownCopiesBottomUpAndDropsTheFrame)
{
    Put(0, 0, "1");
    Put(0, 1, "2");
    Put(0, 2, "3");
    Frame({0, 0, 0, 2}, true);
    PasteAt({0, 1, 0, 1}, cpPaste);
    EXPECT_EQ(Text(0, 0), "");
    EXPECT_EQ(Text(0, 1), "1");
    EXPECT_EQ(Text(0, 2), "2");
    EXPECT_EQ(Text(0, 3), "3");
    EXPECT_EQ(grid.CopyFrameType(), -1);
    // One Ctrl+Z puts it all back.
    grid.Undo().Undo();
    EXPECT_EQ(Text(0, 0), "1");
    EXPECT_EQ(Text(0, 3), "");
}

TEST_F(EditTest, AMosaicIsTrimmedToWholeCopies)
{
    Put(0, 0, "x");
    Put(1, 0, "y");
    Frame({0, 0, 1, 0});
    PasteAt({3, 0, 7, 2}, cpMosaic);
    EXPECT_EQ(grid.Selection(), (TCellRect{3, 0, 6, 2}));
    for (int r = 0; r <= 2; ++r) {
        EXPECT_EQ(Text(3, r), "x");
        EXPECT_EQ(Text(4, r), "y");
        EXPECT_EQ(Text(5, r), "x");
        EXPECT_EQ(Text(6, r), "y");
    }
    EXPECT_EQ(Text(7, 0), "");
    // Mosaic on the frame's own corner with one cell selected: refused.
    PasteAt({0, 0, 0, 0}, cpMosaic);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Ο προορισμός πρέπει να είναι μεγαλύτερος");
}

TEST_F(EditTest, SlidesCloseTheGapBehindTheBlock)
{
    // Down: frame A2:A3 (x, y), A4:A6 (p, q, r), slide to A7.
    Put(0, 1, "x");
    Put(0, 2, "y");
    Put(0, 3, "p");
    Put(0, 4, "q");
    Put(0, 5, "r");
    Frame({0, 1, 0, 2});
    PasteAt({0, 6, 0, 6}, cpSlide);
    const char* down[] = {"", "p", "q", "r", "x", "y", ""};
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(Text(0, r), down[r]) << r;
    // Up: frame A5:A6 (x, y) to A2: the former A2:A4 (p, q, r) go to A4:A6.
    Frame({0, 4, 0, 5});
    PasteAt({0, 1, 0, 1}, cpSlide);
    const char* up[] = {"", "x", "y", "p", "q", "r", ""};
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(Text(0, r), up[r]) << r;
    EXPECT_TRUE(messages.empty());
    Frame({0, 1, 0, 2});
    PasteAt({2, 5, 2, 5}, cpSlide);
    PasteAt({0, 2, 0, 2}, cpSlide);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Η μετακίνηση μπορεί να γίνει μόνο οριζόντια ή κατακόρυφα");
    EXPECT_EQ(messages[1], "Δεν μπορεί να γίνει μετακίνηση μέσα στην επιλογή");
}

TEST_F(EditTest, MoveDownAndMoveRightPushTheCellsAside)
{
    Put(0, 0, "a");
    Put(1, 0, "b");
    Put(2, 2, "c3");
    Put(3, 4, "d5");
    Frame({0, 0, 1, 0});
    PasteAt({2, 2, 2, 2}, cpMoveDown);
    EXPECT_EQ(Text(2, 2), "a");
    EXPECT_EQ(Text(3, 2), "b");
    EXPECT_EQ(Text(2, 3), "c3");
    EXPECT_EQ(Text(3, 5), "d5");
    EXPECT_EQ(Text(3, 4), "");
    // The frame inside the pushed cells: refused.
    Frame({2, 4, 3, 4});
    PasteAt({2, 3, 2, 3}, cpMoveDown);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Δεν μπορεί να μετακινηθεί μέρος της επιλογής");
    // Right: frame A8:A9 to C4 pushes rows 4 and 5 from column C rightward.
    Put(0, 7, "m");
    Put(0, 8, "n");
    Put(5, 4, "e");
    Frame({0, 7, 0, 8});
    PasteAt({2, 3, 2, 3}, cpMoveRight);
    EXPECT_EQ(Text(2, 3), "m");
    EXPECT_EQ(Text(2, 4), "n");
    EXPECT_EQ(Text(3, 3), "c3");
    EXPECT_EQ(Text(6, 4), "e");
    EXPECT_EQ(Text(5, 4), "");
    EXPECT_EQ(Text(3, 5), "d5");
}

TEST_F(EditTest, ThePasteMessagesHaveTheirTexts)
{
    grid.PasteSelection(cpPaste);
    Put(5, 5, "m");
    grid.MergeCells(5, 5, 6, 6);
    Frame({0, 0, 1, 1});
    PasteAt({4, 4, 5, 5}, cpPaste);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Δεν έχει επιλεγεί τμήμα για επικόλληση");
    // The selection widens to the merge, so the destination has another size.
    EXPECT_EQ(messages[1], "Ο προορισμός δεν έχει το ίδιο μέγεθος");
    grid.SetSelection(0, 0, 0, 0);
    grid.CopySelection();
    grid.PasteSelection(cpSlide);
    EXPECT_EQ(messages.back(), "Δεν μπορεί να γίνει μετακίνηση μέσα στην επιλογή");
    // A slide whose closing band cuts a merged range.
    Frame({5, 2, 5, 3});
    PasteAt({5, 7, 5, 7}, cpSlide);
    EXPECT_EQ(messages.back(), "Δεν μπορεί να αλλάξει μέρος ενός συγχωνευμένου κελιού");
    // Every refused paste leaves an empty item that changes nothing.
    EXPECT_EQ(grid.Undo().UndoTitle(0), "Επικόλληση");
    const std::string before = Text(5, 5);
    grid.Undo().Undo();
    EXPECT_EQ(Text(5, 5), before);
}

TEST_F(EditTest, EnterWalksDownThenToTheNextColumnAndWraps)
{
    Focus();
    grid.SetColCount(2);
    grid.SetRowCount(3);
    grid.SetCurrentCell(0, 1);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.CurrentRow(), 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.CurrentCol(), 1);
    EXPECT_EQ(grid.CurrentRow(), 0);
    grid.SetCurrentCell(1, 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.CurrentCol(), 0);
    EXPECT_EQ(grid.CurrentRow(), 0);
}

TEST_F(EditTest, EnterInsideASelectionStaysInIt)
{
    Focus();
    grid.SetCurrentCell(1, 2);
    grid.SetSelection(1, 1, 2, 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.CurrentCol(), 2);
    EXPECT_EQ(grid.CurrentRow(), 1);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.CurrentRow(), 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.CurrentCol(), 1);
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(grid.Selection(), (TCellRect{1, 1, 2, 2}));
}

TEST_F(EditTest, TypingOpensTheEditorEscapeKeepsTheOldTextEnterStores)
{
    Focus();
    Put(0, 0, "old");
    QTest::keyClicks(&grid, "n");
    ASSERT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.InplaceEditor()->text().toStdString(), "n");
    QTest::keyClicks(grid.InplaceEditor(), "ew");
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(Text(0, 0), "old");
    QTest::keyClicks(&grid, "n");
    QTest::keyClicks(grid.InplaceEditor(), "ew");
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(Text(0, 0), "new");
    EXPECT_EQ(grid.CurrentRow(), 1);
}

TEST_F(EditTest, AGreekLetterOpensTheEditor)
{
    Focus();
    QKeyEvent alpha(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("α"));
    QCoreApplication::sendEvent(&grid, &alpha);
    ASSERT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.InplaceEditor()->text(), QString::fromUtf8("α"));
}

TEST_F(EditTest, LosingTheFocusStoresTheTypedText)
{
    Focus();
    QLineEdit other;
    other.show();
    QTest::keyClicks(&grid, "k");
    QTest::keyClicks(grid.InplaceEditor(), "ept");
    other.activateWindow();
    other.setFocus();
    QCoreApplication::processEvents();
    if (grid.InplaceEditor()) {
        // The platform kept the focus; lose it the way a click elsewhere does.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(grid.InplaceEditor(), &out);
    }
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(Text(0, 0), "kept");
}

TEST_F(EditTest, CtrlZUndoesTheLastCommandAndCtrlShiftZDoesNothing)
{
    Focus();
    Put(0, 0, "a");
    grid.ClearCells(0, 0, 0, 0);
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Text(0, 0), "");
    EXPECT_FALSE(grid.EditorMode());
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(0, 0), "a");
    EXPECT_EQ(grid.Undo().RedoCount(), 1);
    Put(1, 1, "b");
    EXPECT_EQ(grid.Undo().RedoCount(), 0);
}

TEST_F(EditTest, HomeEndAndStepsOutOfMergedRanges)
{
    Focus();
    grid.SetCurrentCell(4, 4);
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.CurrentCol(), 0);
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.CurrentCol(), 9);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.CurrentRow(), 0);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.CurrentRow(), 9);
    grid.MergeCells(2, 2, 4, 3);
    grid.SetCurrentCell(2, 2);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.CurrentCol(), 5);
    grid.SetCurrentCell(2, 2);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.CurrentCol(), 1);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.CurrentCol(), 2);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.CurrentRow(), 4);
}

TEST_F(EditTest, APasteOnTheLastRowWritesOnlyWhatFits)
{
    Put(0, 0, "1");
    Put(0, 1, "2");
    Put(0, 2, "3");
    Frame({0, 0, 0, 2});
    PasteAt({3, 9, 3, 9}, cpPaste);
    EXPECT_EQ(Text(3, 9), "1");
    EXPECT_EQ(grid.Selection(), (TCellRect{3, 9, 3, 9}));
}

}  // namespace
}  // namespace vialtro::kesgrid
