/*
 * Checks the grid itself: sizes, selection, merges, undo, mouse and keyboard input, scrolling and
 * the painted picture. Most tests build a Sheet, a shown grid of fixed size without scroll bars,
 * so pixel positions follow from the default 40-pixel header, 80-pixel columns and 20-pixel rows.
 * Input tests call Focus first and send events to the viewport or the grid. Drawing tests paint
 * into an image and look for dark pixels, and one compares a whole sheet with a stored picture.
 */
#include "ui/kesgrid/work_grid.h"
#include "core/tests/test_folders.h"
#include "ui/tests/timer_turns.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vialtro::kesgrid {
namespace {

// A grid of a fixed client size without bars, painted into an image.
class Sheet {
public:
    explicit Sheet(int width = 400, int height = 300)
    {
        // Bars would take part of the client area, and the column arithmetic of the scrolling
        // tests counts on the full width.
        grid.SetScrollBars(TScrollStyle::None);
        grid.resize(width, height);
        // Shown, so that the viewport takes its size at once.
        grid.show();
    }
    // Shown, active and focused, as under the user's hands.
    void Focus()
    {
        grid.show();
        grid.activateWindow();
        // Activation is answered later by the window system, so it has to be waited for before the
        // focus is set. A failed ASSERT here returns from Focus only, not from the test that
        // called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
    }
    QImage Paint()
    {
        QImage image(grid.viewport()->size(), QImage::Format_RGB32);
        // Pixels the grid leaves unpainted stay magenta. Its qGray is (255 * 11 + 255 * 5) / 32 =
        // 127, just under the limit of IsInk, so a gap in the painting counts as dark.
        image.fill(Qt::magenta);
        grid.viewport()->render(&image);
        return image;
    }
    TWorkGrid grid;
};

bool IsInk(QRgb c) { return qGray(c) < 128; }

// The columns holding dark pixels inside a rectangle: first and last.
std::pair<int, int> InkSpan(const QImage& image, const QRect& r)
{
    // Both values stay -1 when the rectangle holds no dark pixel. Callers test for that before
    // they use the span.
    int first = -1, last = -1;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (IsInk(image.pixel(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel settles a column, so the rest of its rows are skipped.
                break;
            }
    return {first, last};
}

TEST(WorkGrid, DefaultSizesAtNinetySixDotsPerInch)
{
    Sheet s;
    // The sizes below are pixels at this density. On another one they would differ, so the test
    // stops here.
    ASSERT_EQ(s.grid.PixelsPerInch(), 96);
    EXPECT_EQ(s.grid.ColWidth(0), 80);
    EXPECT_EQ(s.grid.RowHeight(0), 20);
    EXPECT_EQ(s.grid.SpecialWidth(), 40);
    EXPECT_EQ(s.grid.SpecialHeight(), 20);
    EXPECT_EQ(s.grid.ColCount(), 32);
    EXPECT_EQ(s.grid.RowCount(), 32);
    // -1 stands for "no such column", both below the first and just past the last, 31.
    EXPECT_EQ(s.grid.ColWidth(-1), -1);
    EXPECT_EQ(s.grid.ColWidth(32), -1);
}

TEST(WorkGrid, SizesEqualToTheDefaultAreStoredAsZeroAndPointsConvert)
{
    Sheet s;
    s.grid.SetColWidth(2, 80);
    // Zero means "use the default", so setting a column to the default 80 stores no size of its
    // own, while reading it still gives 80.
    EXPECT_EQ(s.grid.StoredColWidth(2), 0);
    EXPECT_EQ(s.grid.ColWidth(2), 80);
    s.grid.SetRowHeight(3, 20);
    EXPECT_EQ(s.grid.StoredRowHeight(3), 0);
    s.grid.SetColWidthPt(0, 72);
    // 72 points are one inch, hence 96 pixels. The other way, 80 * 72 / 96 = 60 points.
    EXPECT_EQ(s.grid.ColWidth(0), 96);
    EXPECT_DOUBLE_EQ(s.grid.ColWidthPt(1), 60.0);
    EXPECT_DOUBLE_EQ(s.grid.ColWidthPt(40), -1.0);
    // Outside the columns, or not a number: ignored.
    s.grid.SetColWidth(99, 10);
    // A NaN compares false with everything, so a plain range check could let it through. The width
    // must stay 80.
    s.grid.SetColWidthPt(1, std::nan(""));
    EXPECT_EQ(s.grid.ColWidth(1), 80);
}

TEST(WorkGrid, NegativeCountsBecomeZeroAndShrinkingClampsTheSelection)
{
    Sheet s;
    s.grid.SetSelection(5, 20, 8, 30);
    s.grid.SetRowCount(10);
    // Only rows 0..9 are left, so both 20 and 30 are drawn in to 9 and one row stays selected.
    EXPECT_EQ(s.grid.Selection(), (TCellRect{5, 9, 8, 9}));
    s.grid.SetColCount(6);
    // Likewise the columns 5..8 shrink to the last one left, 5.
    EXPECT_EQ(s.grid.Selection(), (TCellRect{5, 9, 5, 9}));
    s.grid.SetColCount(-5);
    EXPECT_EQ(s.grid.ColCount(), 0);
    s.Paint();  // an empty sheet paints its headers only
    // Size changes are undone.
    s.grid.Undo().Undo();
    // One undo takes back the last size change only: the count returns to 6, not to the first 32.
    EXPECT_EQ(s.grid.ColCount(), 6);
}

TEST(WorkGrid, MergedCurrentCellReadsAsItsStartAndTheSelectionCoversWholeRanges)
{
    Sheet s;
    ASSERT_TRUE(s.grid.MergeCells(1, 1, 3, 2));
    // C3 lies inside the merge B2:D3. Col and Row answer with the start of the merge, B2.
    s.grid.SetCurrentCell(2, 2);
    EXPECT_EQ(s.grid.Col(), 1);
    EXPECT_EQ(s.grid.Row(), 1);
    s.grid.SetSelection(0, 2, 1, 2);
    // The asked range touches the merge only at B3. It grows up to row 1 and right to column 3, so
    // that no merge is cut.
    EXPECT_EQ(s.grid.Selection(), (TCellRect{0, 1, 3, 2}));
    s.grid.SetSelection(1, 1, 3, 2);
    s.grid.UnMergeSelection();
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_FALSE(s.grid.GetCellData(c, r)->IsMultiCell());
    // Index 0 is the latest item. The titles mean "splitting of cells" and, for the older one,
    // "merging of cells".
    EXPECT_EQ(s.grid.Undo().UndoTitle(0), "Διαχωρισμός κελιών");
    EXPECT_EQ(s.grid.Undo().UndoTitle(1), "Συγχώνευση κελιών");
    s.grid.Undo().Undo();
    EXPECT_EQ(s.grid.GetCellData(1, 1)->MultiCols(), 3);
}

TEST(WorkGrid, ClearingKeepsFormatsAndIsOneUndoItem)
{
    Sheet s;
    s.grid.GetCellData(0, 0)->SetText("a");
    s.grid.GetCellData(0, 0)->SetTextBold(true);
    s.grid.GetCellData(1, 1)->SetText("b");
    s.grid.Undo().Clear();
    // The range takes in many empty cells and two with text, yet the whole clearing must be a
    // single undo item.
    s.grid.ClearCells(0, 0, 5, 5);
    EXPECT_EQ(s.grid.GetCellData(0, 0)->Text(), "");
    EXPECT_TRUE(s.grid.GetCellData(0, 0)->TextBold());
    EXPECT_EQ(s.grid.Undo().UndoCount(), 1);
    s.grid.Undo().Undo();
    EXPECT_EQ(s.grid.GetCellData(1, 1)->Text(), "b");
}

TEST(WorkGrid, PositionsOutsideTheSheetAreRefused)
{
    Sheet s;
    // GetCellData has to hand out something that can be written to even here, since the result is
    // used at once. What is written must not reach the store.
    s.grid.GetCellData(-5, 1000000)->SetText("x");
    // The range starts inside the 32 by 32 sheet but ends outside, and the merge is refused as a
    // whole and not cut down. Clearing accepts such a range.
    EXPECT_FALSE(s.grid.MergeCells(30, 30, 40, 40));
    s.grid.ClearCells(-10, -10, 100, 100);
    EXPECT_EQ(s.grid.Store().StoredCount(), 0u);
}

TEST(WorkGrid, APressJustRightOfAColumnsLeftEdgeResizesThePreviousColumn)
{
    Sheet s;
    s.Focus();
    // Row -1 is the column header. Column 2 begins at 40 + 2 * 80 = 200.
    const int left = s.grid.CellRect(2, -1).left();  // 40 + 160
    // Two pixels inside column 2 still count as the border of column 1. Dragging 20 pixels to the
    // right then widens column 1 from 80 to 100 and leaves column 2 alone.
    QTest::mousePress(s.grid.viewport(), Qt::LeftButton, {}, QPoint(left + 2, 5));
    EXPECT_EQ(s.grid.Status(), ssColSizing);
    QTest::mouseMove(s.grid.viewport(), QPoint(left + 22, 5));
    QTest::mouseRelease(s.grid.viewport(), Qt::LeftButton, {}, QPoint(left + 22, 5));
    EXPECT_EQ(s.grid.ColWidth(1), 100);
    EXPECT_EQ(s.grid.ColWidth(2), 80);
    EXPECT_EQ(s.grid.Status(), ssIdle);
    // Farther inside, the press selects the whole column.
    QTest::mouseClick(s.grid.viewport(), Qt::LeftButton, {}, QPoint(s.grid.CellRect(3, -1).center()));
    // A press at the centre of a header is well away from the border and takes all 32 rows of that
    // column.
    EXPECT_EQ(s.grid.Selection(), (TCellRect{3, 0, 3, 31}));
}

TEST(WorkGrid, ARightPressInsideTheSelectionKeepsIt)
{
    Sheet s;
    s.Focus();
    s.grid.SetSelection(1, 1, 3, 3);
    QTest::mouseClick(s.grid.viewport(), Qt::RightButton, {}, s.grid.CellRect(2, 2).center());
    EXPECT_EQ(s.grid.Selection(), (TCellRect{1, 1, 3, 3}));
    QTest::mouseClick(s.grid.viewport(), Qt::RightButton, {}, s.grid.CellRect(0, 0).center());
    // Outside the selection a right press first selects the cell under the mouse, so that a menu
    // would act on that one.
    EXPECT_EQ(s.grid.Selection(), (TCellRect{0, 0, 0, 0}));
    // On the row header a right press inside a whole-row selection keeps it.
    s.grid.SetSelection(0, 4, 31, 6);
    // Columns 0..31 are the full width, so rows 4..6 count as whole rows and a press on the header
    // of row 5 lies inside them.
    QTest::mouseClick(s.grid.viewport(), Qt::RightButton, {}, s.grid.CellRect(-1, 5).center());
    EXPECT_EQ(s.grid.Selection(), (TCellRect{0, 4, 31, 6}));
    QTest::mouseClick(s.grid.viewport(), Qt::RightButton, {}, s.grid.CellRect(-1, 8).center());
    EXPECT_EQ(s.grid.Selection(), (TCellRect{0, 8, 31, 8}));
}

TEST(WorkGrid, AWheelStepNearTheEndScrollsTwoOrOneRows)
{
    Sheet s;
    s.grid.SetRowCount(10);
    auto wheel = [&](int delta) {
        // 120 is one notch of a common wheel, and a negative value scrolls down. sendEvent
        // delivers at once, so the origin can be read right after it.
        QWheelEvent e(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(s.grid.viewport(), &e);
    };
    wheel(-120);
    EXPECT_EQ(s.grid.TopRow(), 3);
    wheel(-120);
    wheel(-120);
    // Three notches of three rows go from 0 to 9, the last row. A fourth has nowhere to go, and
    // one back gives 6.
    EXPECT_EQ(s.grid.TopRow(), 9);
    wheel(-120);
    EXPECT_EQ(s.grid.TopRow(), 9);
    wheel(120);
    EXPECT_EQ(s.grid.TopRow(), 6);
}

TEST(WorkGrid, ArrowsMoveAndShiftGrowsTheSelectionFromTheCurrentCell)
{
    Sheet s;
    s.Focus();
    QTest::keyClick(&s.grid, Qt::Key_Right);
    QTest::keyClick(&s.grid, Qt::Key_Down);
    EXPECT_EQ(s.grid.CurrentCol(), 1);
    EXPECT_EQ(s.grid.CurrentRow(), 1);
    QTest::keyClick(&s.grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&s.grid, Qt::Key_Right, Qt::ShiftModifier);
    // With Shift the far end moves from column 1 to 3 while the current cell stays at column 1 as
    // the anchor.
    EXPECT_EQ(s.grid.Selection(), (TCellRect{1, 1, 3, 1}));
    EXPECT_EQ(s.grid.CurrentCol(), 1);
    QTest::keyClick(&s.grid, Qt::Key_Left);
    QTest::keyClick(&s.grid, Qt::Key_Left);
    QTest::keyClick(&s.grid, Qt::Key_Left);
    // Plain arrows go on from the current cell, not from the far end. The first press reaches
    // column 0 and the other two stop there.
    EXPECT_EQ(s.grid.CurrentCol(), 0);
}

TEST(WorkGridHeaders, ColumnLetters)
{
    // The letters have no zero digit, so the lengths change at 26 and at 26 + 26 * 26 = 702. Both
    // sides of each change are tested.
    const std::pair<int, const char*> cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [col, letters] : cases)
        EXPECT_EQ(ColumnLetters(col), letters) << col;
}

// 32 columns of 80 pixels beside a 40-pixel header in 400 pixels.
TEST(WorkGridScrolling, TheBarsMapToTheOrigin)
{
    Sheet s(400, 300);
    // Beside the header 360 pixels remain, which hold four whole columns of 80. The last origin
    // that still shows column 31 in full is 32 - 4 = 28.
    EXPECT_EQ(s.grid.LastOriginCol(), 28);
    s.grid.Scroll(Qt::Horizontal, scThumbTrack, 16384);
    // 16384 is about half of 32767, and half of 28 is 14.
    EXPECT_EQ(s.grid.LeftCol(), 14);
    s.grid.Scroll(Qt::Horizontal, scPageDown, 0);
    // A page moves three columns, one fewer than the four whole ones, so one stays in sight.
    EXPECT_EQ(s.grid.LeftCol(), 17);
    s.grid.Scroll(Qt::Horizontal, scBottom, 0);
    EXPECT_EQ(s.grid.LeftCol(), 28);
    s.grid.Scroll(Qt::Horizontal, scLineDown, 0);
    EXPECT_EQ(s.grid.LeftCol(), 28);
    s.grid.Scroll(Qt::Horizontal, scTop, 0);
    // A column of width zero cannot be seen, so a line step from column 0 skips it and lands on 2.
    s.grid.SetColWidth(1, 0);
    s.grid.Scroll(Qt::Horizontal, scLineDown, 0);
    EXPECT_EQ(s.grid.LeftCol(), 2);
}

TEST(WorkGridScrolling, AllColumnsFittingKeepTheOriginAtZero)
{
    Sheet s(400, 300);
    // Four columns and the header need 4 * 80 + 40 = 360 of the 400 pixels. No scroll code may
    // then move the origin.
    s.grid.SetColCount(4);
    for (int code : {scLineDown, scPageDown, scBottom, scThumbTrack})
        s.grid.Scroll(Qt::Horizontal, code, 32767);
    EXPECT_EQ(s.grid.LeftCol(), 0);
}

TEST(WorkGridScrolling, TheBarPositionFollowsTheOrigin)
{
    TWorkGrid grid;
    // These grids keep their bars, so the width of the vertical one is added to leave about 400
    // pixels for the cells.
    grid.resize(400 + grid.verticalScrollBar()->sizeHint().width(), 300);
    grid.show();
    grid.Scroll(Qt::Horizontal, scThumbTrack, 16384);
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), ScrollRange);
    const int32_t last = grid.LastOriginCol();
    // The position is worked out again from the column reached: for column 14 of 28 it is 16383.5,
    // rounded to 16384.
    EXPECT_EQ(grid.horizontalScrollBar()->value(), static_cast<int>(std::lround(grid.LeftCol() * 32767.0 / last)));
}

TEST(WorkGridScrolling, BarActionsStepTheOriginAndTheThumbShowsIt)
{
    TWorkGrid grid;
    grid.resize(400 + grid.verticalScrollBar()->sizeHint().width(), 300);
    grid.show();
    QScrollBar* bar = grid.horizontalScrollBar();
    // triggerAction acts as a click on the bar would. The grid has to turn the step into columns
    // and then set the thumb itself.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid.LeftCol(), 3);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid.LeftCol(), 4);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid.LeftCol(), grid.LastOriginCol());
    EXPECT_EQ(bar->value(), ScrollRange);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // After the maximum, one step back must be one column, not one unit of the bar's much finer
    // range.
    EXPECT_EQ(grid.LeftCol(), grid.LastOriginCol() - 1);
}

TEST(WorkGridScrolling, ADragPastTheRightEdgeKeepsScrollingWhileTheMouseStandsStill)
{
    Sheet s(400, 300);
    s.Focus();
    // Serves the events still waiting from showing and activating, so that they do not mix with
    // the drag.
    QCoreApplication::processEvents();
    QTest::mousePress(s.grid.viewport(), Qt::LeftButton, {}, s.grid.CellRect(0, 0).center());
    ASSERT_EQ(s.grid.Status(), ssRangeDrag);
    // 20 pixels beyond the right edge, at height 30, which is within row 0 (20..39). The range
    // therefore grows sideways only and its top stays 0.
    QTest::mouseMove(s.grid.viewport(), QPoint(s.grid.ClientWidth() + 20, 30));
    const int32_t first = s.grid.LeftCol();
    // The move itself already scrolls by at least one column. Later growth can then come only from
    // the timer.
    EXPECT_GE(first, 1);
    // The scrolling timer's turns, however long the machine takes to serve
    // them (the bound only ends a grid that never scrolls).
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.grid.LeftCol() > first; }, 60000)) << "the grid did not scroll";
    QTest::mouseRelease(s.grid.viewport(), Qt::LeftButton, {}, QPoint(s.grid.ClientWidth() + 20, 30));
    // Taken after the release, as the timer may have run on until then. From here on the origin
    // must not change.
    const int32_t stopped = s.grid.LeftCol();
    // Past the turns in which the 50 ms scrolling timer would have gone on.
    ASSERT_TRUE(vialtro::testing::TicksOfPeriodServed(50));
    EXPECT_EQ(s.grid.LeftCol(), stopped);
    EXPECT_EQ(s.grid.Selection().Top, 0);
    EXPECT_GT(s.grid.Selection().Right, 0);
}

// ------------------------------------------------------------ cell drawing

TEST(WorkGridDrawing, GeneralAlignmentPutsNumbersRightAndOtherTextLeft)
{
    Sheet s;
    // A point makes this a number, drawn at the right. With a comma the next text is no number and
    // stays at the left.
    s.grid.GetCellData(0, 0)->SetText("12.5");
    s.grid.GetCellData(0, 1)->SetText("12,5");
    // Moves the current cell away, so that its marking adds no dark pixels to the cells measured.
    s.grid.SetCurrentCell(5, 5);
    const QImage image = s.Paint();
    // The rectangle is drawn in a little to keep the grid lines out of the ink.
    const QRect a = s.grid.CellRect(0, 0).adjusted(1, 1, -2, -2);
    const QRect b = s.grid.CellRect(0, 1).adjusted(1, 1, -2, -2);
    const auto [aFirst, aLast] = InkSpan(image, a);
    const auto [bFirst, bLast] = InkSpan(image, b);
    ASSERT_GE(aFirst, 0);
    ASSERT_GE(bFirst, 0);
    EXPECT_GE(aLast, a.right() - 3);
    EXPECT_LE(bFirst, b.left() + 3);
}

// Fails for the expression "bad" and returns a one-by-one array for others. The expression arrives
// without the equals sign, so "=bad" in a cell is "bad" here.
class ArrayEvaluator : public TCellEvaluator {
public:
    bool Evaluate(const std::string& expression, TCellData&, TCellValue& result) override
    {
        if (expression == "bad")
            return false;
        result = TCellValue(std::make_shared<const TCellArray>(TCellArray{{TCellValue(1.0)}}));
        return true;
    }
};

TEST(WorkGridDrawing, AnArrayResultShowsAsDotsAndAnErrorAsStars)
{
    // The texts as they would be drawn: compare ink with cells holding them.
    Sheet s;
    ArrayEvaluator evaluator;
    s.grid.Store().SetEvaluator(&evaluator);
    s.grid.GetCellData(0, 0)->SetText("=arr");
    s.grid.GetCellData(0, 1)->SetText("[...]");
    s.grid.GetCellData(1, 0)->SetText("=bad");
    s.grid.GetCellData(1, 1)->SetText("*****");
    s.grid.SetCurrentCell(5, 5);
    const QImage image = s.Paint();
    // Compares the insides of two cells pixel by pixel. Both must have the same size, which holds
    // as no width or height was changed.
    auto same = [&](int c1, int r1, int c2, int r2) {
        const QRect a = s.grid.CellRect(c1, r1).adjusted(2, 2, -3, -3);
        const QRect b = s.grid.CellRect(c2, r2).adjusted(2, 2, -3, -3);
        return image.copy(a) == image.copy(b);
    };
    EXPECT_TRUE(same(0, 0, 0, 1));
    EXPECT_TRUE(same(1, 0, 1, 1));
    // The evaluator is declared after the sheet and is destroyed before it, so the store has to
    // let go of the pointer first.
    s.grid.Store().SetEvaluator(nullptr);
}

TEST(WorkGridDrawing, ADoubleBottomBorderIsTwoOnePixelLinesAroundTheEdge)
{
    Sheet s;
    // A grid line would run along the same edge and spoil the pixel checks.
    s.grid.ShowGridLines = false;
    s.grid.GetCellData(1, 1)->SetBottomBorder(BorderDouble);
    s.grid.SetCurrentCell(6, 6);
    const QImage image = s.Paint();
    const QRect upper = s.grid.CellRect(1, 1);
    const int x = upper.center().x();
    const int edge = upper.bottom();  // the upper cell's last pixel row
    // From the upper cell's last-but-one row to the lower cell's second row.
    EXPECT_TRUE(IsInk(image.pixel(x, edge - 1)));
    // The two rows around the edge stay blank, one in each cell, between the dark rows edge - 1
    // and edge + 2.
    EXPECT_FALSE(IsInk(image.pixel(x, edge)));
    EXPECT_FALSE(IsInk(image.pixel(x, edge + 1)));
    EXPECT_TRUE(IsInk(image.pixel(x, edge + 2)));
    // Blank rows just outside both lines show that each is one pixel thick.
    EXPECT_FALSE(IsInk(image.pixel(x, edge - 2)));
    EXPECT_FALSE(IsInk(image.pixel(x, edge + 3)));
}

TEST(WorkGridDrawing, CentredTextOverAThreeColumnMergeIsCentredOnTheRange)
{
    Sheet s(600, 300);
    s.grid.MergeCells(1, 1, 3, 1);
    s.grid.GetCellData(1, 1)->SetText("centred over three");
    s.grid.GetCellData(1, 1)->SetTextHorAlign(HorCentre);
    s.grid.SetCurrentCell(6, 6);
    const QImage image = s.Paint();
    const QRect range = s.grid.RangeRect({1, 1, 3, 1}).adjusted(1, 1, -2, -2);
    const auto [first, last] = InkSpan(image, range);
    ASSERT_GE(first, 0);
    // The middle of the ink is compared with the middle of the whole range. Three pixels allow for
    // the uneven space around letters.
    EXPECT_NEAR((first + last) / 2.0, range.center().x(), 3.0);
    // The text crosses the inner cell edges.
    EXPECT_LT(first, s.grid.CellRect(2, 1).left());
    EXPECT_GT(last, s.grid.CellRect(2, 1).right());
}

TEST(WorkGridDrawing, HugeTextsStayInsideTheirCell)
{
    Sheet s;
    s.grid.GetCellData(1, 1)->SetText(std::string(20000, 'W'));
    // Far wider and taller than the cell, so only clipping can keep it out of the neighbour.
    s.grid.GetCellData(1, 1)->SetTextSize(255);
    s.grid.SetCurrentCell(6, 6);
    const QImage image = s.Paint();
    const QRect next = s.grid.CellRect(2, 1).adjusted(1, 1, -2, -2);
    // -1 means that no dark pixel was found in the cell to the right.
    EXPECT_EQ(InkSpan(image, next).first, -1);
}

TEST(WorkGridDrawing, MergeFieldsReachingBeyondTheSheetStayInsideIt)
{
    Sheet s;
    // These setters write the merge fields directly, without the range check that MergeCells
    // makes. Whoever reads them has to cut them to the sheet, whose last index is 31.
    s.grid.GetCellData(1, 1)->SetMultiCols(1000000000);
    s.grid.GetCellData(1, 1)->SetMultiRows(1000000000);
    s.grid.GetCellData(2, 2)->SetMultiCols(-1000000000);
    s.grid.SetSelection(1, 1, 1, 1);
    EXPECT_LE(s.grid.Selection().Right, 31);
    EXPECT_LE(s.grid.Selection().Bottom, 31);
    // Nothing is compared here. The painting only has to come to an end with such spans.
    s.Paint();
}

std::string ReadFile(const std::filesystem::path& p)
{
    // Binary mode keeps line ends from being translated, so the PNG bytes are compared as they
    // are.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WorkGridDrawing, ASheetMatchesItsGolden)
{
    Sheet s(640, 360);
    TWorkGrid& g = s.grid;
    g.SetColCount(8);
    g.SetRowCount(14);
    g.SetColWidth(0, 110);
    g.SetRowHeight(5, 46);
    g.SetRowHeight(8, 70);
    // A title over three columns, centred and bold.
    g.MergeCells(0, 0, 2, 0);
    g.GetCellData(0, 0)->SetText("Κίνηση χωματισμών");
    g.GetCellData(0, 0)->SetTextHorAlign(HorCentre);
    g.GetCellData(0, 0)->SetTextBold(true);
    g.GetCellData(0, 0)->SetTextSize(10);
    g.GetCellData(0, 0)->SetFillColor(0xE0F0FF);
    // The eight border styles, one per row, on all four sides.
    for (uint32_t style = 0; style < 8; ++style) {
        // Styles 0..3 take rows 1..4 and styles 4..7 take rows 6..9, because row 5 is kept for the
        // wrapped text. Style 4, for example, gives 1 + 4 + 1 = 6.
        TCellData* cell = g.GetCellData(1, 1 + static_cast<int>(style) + (style >= 4 ? 1 : 0));
        cell->SetText(std::to_string(style));
        cell->SetTextHorAlign(HorCentre);
        cell->SetLeftBorder(style);
        cell->SetTopBorder(style);
        cell->SetRightBorder(style);
        cell->SetBottomBorder(style);
    }
    // Numbers right, texts left; italics, colour.
    g.GetCellData(0, 1)->SetText("12.5");
    g.GetCellData(0, 2)->SetText("12,5");
    g.GetCellData(0, 3)->SetText("πλάγια");
    g.GetCellData(0, 3)->SetTextItalics(true);
    g.GetCellData(0, 3)->SetTextColor(0x0000C0);
    // Wrapped text in a tall row and 90-degree text in a taller one.
    g.GetCellData(0, 5)->SetText("ab cd ef, gh ij kl mn op qr st uv wx");
    g.GetCellData(0, 5)->SetTextWrap(true);
    g.GetCellData(0, 5)->SetTextVerAlign(VerTop);
    g.GetCellData(0, 8)->SetText("κάθετο");
    g.GetCellData(0, 8)->SetTextDirection(90);
    g.GetCellData(0, 8)->SetTextHorAlign(HorCentre);
    // A 2 x 2 merge with a thick outline.
    g.MergeCells(3, 2, 4, 3);
    g.GetCellData(3, 2)->SetText("συγχώνευση");
    g.GetCellData(3, 2)->SetTextHorAlign(HorCentre);
    g.GetCellData(3, 2)->SetLeftBorder(BorderThick);
    g.GetCellData(3, 2)->SetTopBorder(BorderThick);
    g.GetCellData(3, 2)->SetRightBorder(BorderThick);
    g.GetCellData(3, 2)->SetBottomBorder(BorderThick);
    // The selection and the copy frame.
    g.SetCurrentCell(3, 6);
    g.SetSelection(3, 6, 4, 7);
    // The frame is placed directly, without a copy, so the picture does not depend on the
    // clipboard.
    g.SetCopyFrame({5, 1, 6, 3}, 0);
    const QImage image = s.Paint();
    // The picture is saved whether or not it matches, so that a failed run leaves something to
    // look at.
    const auto drawn = vialtro::testing::OutputFolder() / "kesgrid_sheet.png";
    image.save(QString::fromStdString(drawn.string()), "PNG");
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "kesgrid_sheet.png";
    // With the variable set to 1 the new picture replaces the stored one before the comparison,
    // which then passes. Look at the picture before keeping it.
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::filesystem::copy_file(drawn, golden, std::filesystem::copy_options::overwrite_existing);
    // The files are compared byte by byte, so a different PNG encoding fails as well as a
    // different pixel. EXPECT_TRUE keeps the binary content out of the failure message.
    EXPECT_TRUE(ReadFile(drawn) == ReadFile(golden)) << "the drawn one is " << drawn;
}

}  // namespace
}  // namespace vialtro::kesgrid
