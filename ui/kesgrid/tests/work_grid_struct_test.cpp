/*
 * Runs the sheet's structural commands and its format dialog as a user would, by triggering popup
 * menu actions and clicking form controls, then reads texts, formats, selection and undo titles
 * back from the grid. Most tests share one fixture whose message box handler records the text and
 * returns a preset answer, so questions never block. PreparePopupMenu must run before a test reads
 * an action's visibility or check mark, because those depend on the current selection. The
 * ShowPropertyForm hook must be set before the properties command, since it stands in for the user
 * at the dialog. The last tests use the dialog without a grid.
 */
#include "ui/kesgrid/prop_form.h"
#include "ui/kesgrid/work_grid.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace vialtro::kesgrid {
namespace {

// A sheet whose messages are recorded and answered with a set result.
class StructTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler captures this fixture, so the one it replaced is kept and put back in
        // TearDown. Otherwise a later message box would call into a destroyed fixture.
        previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            messages.push_back(r.Text);
            return answer;
        });
        // Five columns by six rows leave room for edge cases while the expected values stay easy
        // to work out. The undo list is cleared last because changing the counts adds undo items
        // itself.
        grid.SetScrollBars(TScrollStyle::None);
        grid.resize(600, 400);
        grid.SetColCount(5);
        grid.SetRowCount(6);
        grid.Undo().Clear();
    }
    void TearDown() override { SetMessageBoxHandler(previous); }
    // Column comes first and both indexes count from zero, so Text(1, 0) reads the cell labelled
    // B1.
    std::string Text(int c, int r) { return grid.GetCellData(c, r)->Text(); }
    void Put(int c, int r, const std::string& t) { grid.GetCellData(c, r)->SetText(t); }
    // Columns A..E of row r hold "A<r>" .. "E<r>".
    void FillLetters()
    {
        // The row number in the text is one more than the index: c = 3 and r = 0 give "D1". A cell
        // found elsewhere after an operation thus tells where it came from.
        for (int r = 0; r < grid.RowCount(); ++r)
            for (int c = 0; c < grid.ColCount(); ++c)
                Put(c, r, ColumnLetters(c) + std::to_string(r + 1));
        // Drops the undo items of the filling, so that the next command stands alone in the list.
        grid.Undo().Clear();
    }
    // Looks through the popup menu and one level of submenus and returns the first action whose
    // caption is equal. The Greek caption must match exactly, since null comes back otherwise.
    QAction* Action(const char* caption)
    {
        for (QAction* a : grid.PopupMenu()->actions()) {
            if (a->text().toStdString() == caption)
                return a;
            if (a->menu())
                for (QAction* s : a->menu()->actions())
                    if (s->text().toStdString() == caption)
                        return s;
        }
        return nullptr;
    }
    TMessageBoxHandler previous;
    // Texts in the order they were shown. Tests clear the list between steps so that the size
    // counts only the latest command.
    std::vector<std::string> messages;
    // Read when a box is raised, not when the handler is set, so a test can change it between two
    // commands.
    int answer = mrOk;
    TWorkGrid grid;
};

// The captions used here mean "delete columns" and "delete rows".
TEST_F(StructTest, DeletedColumnsComeBackWithTheirContentsInOneUndo)
{
    FillLetters();
    // D1 is bold so that the test sees formats travel with the texts. With columns 1 and 2 gone,
    // index 3 becomes 3 - 2 = 1.
    grid.GetCellData(3, 0)->SetTextBold(true);
    // Without this the bold change would be a second item and the count of one below would fail.
    grid.Undo().Clear();
    grid.SelectCols(1, 2);
    grid.PreparePopupMenu();
    // A selection of whole columns offers the column command and hides the row command.
    ASSERT_TRUE(Action("Διαγραφή στηλών")->isVisible());
    EXPECT_FALSE(Action("Διαγραφή γραμμών")->isVisible());
    Action("Διαγραφή στηλών")->trigger();
    ASSERT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(Text(1, 0), "D1");
    EXPECT_EQ(Text(2, 5), "E6");
    EXPECT_TRUE(grid.GetCellData(1, 0)->TextBold());
    EXPECT_EQ(grid.Undo().UndoCount(), 1);
    EXPECT_EQ(grid.Undo().UndoTitle(0), "Διαγραφή στηλών");
    grid.Undo().Undo();
    ASSERT_EQ(grid.ColCount(), 5);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(Text(c, r), ColumnLetters(c) + std::to_string(r + 1));
    EXPECT_TRUE(grid.GetCellData(3, 0)->TextBold());
    // B1 is back at index 1, where the bold D1 stood after the deletion, and must not have kept
    // its format.
    EXPECT_FALSE(grid.GetCellData(1, 0)->TextBold());
}

TEST_F(StructTest, DeletedLastRowsComeBackAndTheCurrentCellStaysInside)
{
    FillLetters();
    // The current cell is put in the last row, inside the range about to go. Once 6 - 2 = 4 rows
    // remain, its row must be 3 or less.
    grid.SetCurrentCell(0, 5);
    grid.SelectRows(4, 5);
    grid.PreparePopupMenu();
    ASSERT_TRUE(Action("Διαγραφή γραμμών")->isVisible());
    // With whole rows selected, the command to insert columns is hidden.
    EXPECT_FALSE(Action("Εισαγωγή στηλών")->isVisible());
    Action("Διαγραφή γραμμών")->trigger();
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_LT(grid.CurrentRow(), 4);
    grid.Undo().Undo();
    EXPECT_EQ(grid.RowCount(), 6);
    // Both deleted rows are checked, since a restore that brought back only the first or the last
    // would pass a single check.
    EXPECT_EQ(Text(2, 5), "C6");
    EXPECT_EQ(Text(0, 4), "A5");
}

TEST_F(StructTest, InsertingBeforeAColumnSelectionAddsOneEmptyColumnAndFormulasMoveUnchanged)
{
    FillLetters();
    // The formula sits in B2 and refers to A1. It moves to C2 with its text as typed, so insertion
    // does not rewrite references.
    Put(1, 1, "=A1+1");
    grid.SetCurrentCell(1, 1);
    grid.SelectCols(1, 3);
    grid.PreparePopupMenu();
    // Three columns are selected, yet one is inserted, before the first of them: 5 becomes 6.
    Action("Εισαγωγή στηλών")->trigger();
    ASSERT_EQ(grid.ColCount(), 6);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(Text(1, r), "") << r;
    EXPECT_EQ(Text(2, 0), "B1");
    EXPECT_EQ(Text(2, 1), "=A1+1");
    EXPECT_EQ(Text(5, 3), "E4");
    // The insertion leaves only the current cell selected instead of the three columns.
    EXPECT_EQ(grid.Selection(), (TCellRect{1, 1, 1, 1}));
    grid.Undo().Undo();
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(Text(1, 0), "B1");
    // Before a fixed column the fixed columns grow by one.
    grid.SetFixedCols(2);
    grid.SetCurrentCell(0, 0);
    grid.SelectCols(0, 0);
    grid.MenuInsertColumns();
    // Two fixed columns plus the one inserted before column 0 make three.
    EXPECT_EQ(grid.FixedCols(), 3);
    // Rows alike.
    grid.SelectRows(2, 2);
    grid.MenuInsertRows();
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(Text(1, 2), "");
    // A3 has moved both ways: the column inserted at 0 took column A to index 1, and the row
    // inserted at 2 took row index 2 to 3.
    EXPECT_EQ(Text(1, 3), "A3");
}

TEST_F(StructTest, InsertAndDeleteOutsideTheSheetOnlyAppendOrAreCutDown)
{
    FillLetters();
    // Position 9 lies past the five columns, so the two new ones go to the end and E1 keeps index
    // 4.
    grid.InsertColumns(9, 2);
    EXPECT_EQ(grid.ColCount(), 7);
    EXPECT_EQ(Text(4, 0), "E1");
    // The second argument is a count. Of the hundred rows asked for only 4 and 5 exist, so four
    // rows remain.
    grid.DeleteRows(4, 100);
    EXPECT_EQ(grid.RowCount(), 4);
    // Columns -3 and -2, columns 50 and 51, and a count of -4 all touch nothing, so both counts
    // must stay as they were.
    grid.DeleteColumns(-3, 2);
    grid.DeleteColumns(50, 2);
    grid.InsertRows(0, -4);
    EXPECT_EQ(grid.ColCount(), 7);
    EXPECT_EQ(grid.RowCount(), 4);
}

TEST_F(StructTest, DeletedCellsCloseUpFromTheRightAndFromBelow)
{
    // The sixth column is added before the filling so that F has letters too, and two cells to the
    // right of the gap can be followed.
    grid.SetColCount(6);
    FillLetters();
    grid.SetSelection(1, 1, 2, 1);
    // "Move left" deletes B2:C2 and shifts the rest of that row by two: D2 goes to index 1, E2 to
    // 2 and F2 to 3, which leaves 4 and 5 empty. Row 1 must not move.
    Action("Μετακίνηση αριστερά")->trigger();
    EXPECT_EQ(Text(0, 1), "A2");
    EXPECT_EQ(Text(1, 1), "D2");
    EXPECT_EQ(Text(3, 1), "F2");
    EXPECT_EQ(Text(4, 1), "");
    EXPECT_EQ(Text(5, 1), "");
    EXPECT_EQ(Text(1, 0), "B1");
    EXPECT_EQ(grid.Undo().UndoTitle(0), "Διαγραφή κελιών");
    grid.Undo().Undo();
    EXPECT_EQ(Text(1, 1), "B2");
    EXPECT_EQ(Text(5, 1), "F2");
    grid.SetSelection(1, 1, 1, 2);
    // "Move up" deletes B2:B3 and lifts the rest of column B by two: B4 goes to row index 1 and B6
    // to 3, with 4 and 5 left empty. Column C must not move.
    Action("Μετακίνηση πάνω")->trigger();
    EXPECT_EQ(Text(1, 1), "B4");
    EXPECT_EQ(Text(1, 3), "B6");
    EXPECT_EQ(Text(1, 4), "");
    EXPECT_EQ(Text(1, 5), "");
    EXPECT_EQ(Text(2, 1), "C2");
}

TEST_F(StructTest, MergingAsksFirstRefusesAcrossTheFixedColumnAndUnmergesWithoutAsking)
{
    grid.SetFixedCols(1);
    // The range covers fixed column 0 and scrolling column 1. Such a merge is refused with a plain
    // message saying that merging is not possible, and no question follows.
    grid.SetSelection(0, 1, 1, 1);
    Action("Συγχώνευση κελιών")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Δεν είναι δυνατή η συγχώνευση");
    EXPECT_FALSE(grid.GetCellData(0, 1)->IsMultiCell());
    messages.clear();
    answer = mrCancel;
    grid.SetSelection(1, 1, 2, 2);
    Action("Συγχώνευση κελιών")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    // The question warns that the cells to be merged will be lost. Cancel must leave them single.
    EXPECT_EQ(messages[0], "Θα χαθούν τα κελιά που θα συγχωνευθούν");
    EXPECT_FALSE(grid.GetCellData(1, 1)->IsMultiCell());
    answer = mrOk;
    messages.clear();
    // The selection from the cancelled attempt still stands, so the same command is repeated with
    // only the answer changed.
    Action("Συγχώνευση κελιών")->trigger();
    EXPECT_EQ(grid.GetCellData(1, 1)->MultiCols(), 2);
    grid.PreparePopupMenu();
    // The same action merges and splits. Its check mark shows that the selection is a merge, and
    // PreparePopupMenu has to refresh it first.
    EXPECT_TRUE(Action("Συγχώνευση κελιών")->isChecked());
    Action("Συγχώνευση κελιών")->trigger();
    // Still the one message from the merge, so splitting asked nothing.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(grid.GetCellData(1, 1)->IsMultiCell());
    // One cell: nothing.
    grid.SetSelection(3, 3, 3, 3);
    Action("Συγχώνευση κελιών")->trigger();
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(StructTest, FixedCountsStayBelowTheCountsAndWholeSelectionsWidenToMerges)
{
    // A new grid is used because the fixture's has already been cut down from the default 32
    // columns.
    TWorkGrid sheet;
    EXPECT_EQ(sheet.ColCount(), 32);
    sheet.SetFixedCols(40);
    // At least one column has to scroll, so 40 is cut to 32 - 1 = 31. A negative count becomes 0.
    EXPECT_EQ(sheet.FixedCols(), 31);
    sheet.SetFixedRows(-5);
    EXPECT_EQ(sheet.FixedRows(), 0);
    grid.MergeCells(2, 2, 3, 3);
    // The ends come in reverse order and are sorted to 1 and 2. The merge C3:D4 reaches column 3,
    // so the selection widens to 1..3 over rows 0..5.
    grid.SelectCols(2, 1);
    EXPECT_EQ(grid.Selection(), (TCellRect{1, 0, 3, 5}));
    grid.SelectRows(3, 3);
    // Row 3 is the lower half of the merge, so the selection grows upwards to row 2.
    EXPECT_EQ(grid.Selection(), (TCellRect{0, 2, 4, 3}));
    grid.SelectAll();
    EXPECT_EQ(grid.Selection(), (TCellRect{0, 0, 4, 5}));
}

TEST_F(StructTest, ClearEmptiesTextsKeepsFormatsAndDropsTheFrame)
{
    FillLetters();
    grid.GetCellData(1, 1)->SetTextBold(true);
    grid.SetSelection(0, 0, 1, 1);
    // Copying puts a frame around the range. "Clear" must remove it, and a frame type of -1 means
    // that there is none.
    grid.CopySelection();
    Action("Καθαρισμός")->trigger();
    EXPECT_EQ(Text(1, 1), "");
    EXPECT_TRUE(grid.GetCellData(1, 1)->TextBold());
    EXPECT_EQ(Text(2, 1), "C2");
    EXPECT_EQ(grid.CopyFrameType(), -1);
}

TEST_F(StructTest, TheEditorTakesTheMaskOfItsCell)
{
    grid.OnGetEditMask = [](TWorkGrid&, int32_t c, int32_t, std::string& mask) {
        // For other columns the hook leaves the mask as it was passed in, and the second half of
        // the test expects it to be empty there.
        if (c == 1)
            mask = "999";
    };
    grid.show();
    grid.SetCurrentCell(1, 0);
    grid.SetEditorMode(true);
    ASSERT_NE(grid.InplaceEditor(), nullptr);
    EXPECT_EQ(grid.InplaceEditor()->inputMask().toStdString(), "999");
    grid.SetEditorMode(false);
    grid.SetCurrentCell(0, 0);
    grid.SetEditorMode(true);
    // The mask of column 1 must not stay in the editor when it opens on column 0.
    EXPECT_TRUE(grid.InplaceEditor()->inputMask().isEmpty());
    grid.SetEditorMode(false);
}

// ---------------------------------------------------------- format dialog

TEST_F(StructTest, BoldFromThePropertiesReachesEveryCellAndOneUndoTakesItBack)
{
    // Only B2 has a text. The other three cells of the range were not written before, and bold has
    // to reach them as well.
    Put(1, 1, "x");
    grid.SetSelection(1, 1, 2, 2);
    // Takes the place of the user at the dialog: shows the form, works its controls, closes it and
    // reports whether it was accepted. The grid applies the fields only for true.
    grid.ShowPropertyForm = [](TWorkGrid_PropFrm& form) {
        form.show();
        EXPECT_FALSE(form.BoldBox()->isChecked());
        form.BoldBox()->click();
        form.accept();
        return form.result() == QDialog::Accepted;
    };
    Action("Ιδιότητες")->trigger();
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_TRUE(grid.GetCellData(c, r)->TextBold()) << c << "," << r;
    EXPECT_FALSE(grid.GetCellData(3, 3)->TextBold());
    EXPECT_EQ(grid.Undo().UndoTitle(0), "Αλλαγή ιδιοτήτων");
    grid.Undo().Undo();
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_FALSE(grid.GetCellData(c, r)->TextBold());
    // Cancel changes nothing.
    grid.ShowPropertyForm = [](TWorkGrid_PropFrm& form) {
        form.show();
        form.BoldBox()->click();
        form.reject();
        return form.result() == QDialog::Accepted;
    };
    grid.CellProperties();
    EXPECT_FALSE(grid.GetCellData(1, 1)->TextBold());
}

// One hook serves three rounds over A1:C1: round 0 touches a box and cancels, round 1 accepts
// untouched, and round 2 types one angle.
TEST_F(StructTest, ValuesThatDifferStayAsTheyWereAfterAnUntouchedOk)
{
    for (int c = 0; c < 3; ++c) {
        TCellData* cell = grid.GetCellData(c, 0);
        cell->SetText("t");
        cell->SetTextColor(c == 0 ? 0x0000FF : 0x00FF00);
        cell->SetTextDirection(c == 1 ? 90 : 0);
        cell->SetTextWrap(c == 2);
        cell->SetFillColor(c == 0 ? 0xFFFFFF : 0xC0C0C0);
    }
    grid.SetSelection(0, 0, 2, 0);
    int round = 0;
    grid.ShowPropertyForm = [&round](TWorkGrid_PropFrm& form) {
        form.show();
        // Values that differ have their own marks: NoColor for colours, -1 for the angle and an
        // unchecked box for wrapping.
        EXPECT_EQ(form.Fields().TextColor, NoColor);
        EXPECT_EQ(form.Fields().TextAngle, -1);
        EXPECT_EQ(form.AngleEdit()->text().toStdString(), "-1");
        EXPECT_FALSE(form.WrapCheckBox()->isChecked());
        if (round == 0) {
            // Clicked twice: back as it was, yet touched.
            form.WrapCheckBox()->click();
            form.WrapCheckBox()->click();
            form.reject();
            return false;
        }
        if (round == 2)
            form.AngleEdit()->setText("30");
        form.accept();
        return true;
    };
    grid.CellProperties();
    // This round also shows that the touch of the cancelled round is forgotten. If it were kept,
    // the unchecked box would take wrapping away from C1.
    round = 1;
    grid.CellProperties();
    EXPECT_EQ(grid.GetCellData(0, 0)->TextColor(), 0x0000FFu);
    EXPECT_EQ(grid.GetCellData(1, 0)->TextColor(), 0x00FF00u);
    EXPECT_EQ(grid.GetCellData(1, 0)->TextDirection(), 90);
    EXPECT_EQ(grid.GetCellData(0, 0)->TextDirection(), 0);
    EXPECT_TRUE(grid.GetCellData(2, 0)->TextWrap());
    EXPECT_FALSE(grid.GetCellData(1, 0)->TextWrap());
    EXPECT_EQ(grid.GetCellData(0, 0)->FillColor(), 0xFFFFFFu);
    EXPECT_EQ(grid.GetCellData(1, 0)->FillColor(), 0xC0C0C0u);
    round = 2;
    grid.CellProperties();
    // A typed angle replaces the mixed one, so 0, 90 and 0 all become 30.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid.GetCellData(c, 0)->TextDirection(), 30);
}

TEST_F(StructTest, BordersOfTheDialogGoToTheOuterSidesAndTheInnerLines)
{
    grid.SetSelection(1, 1, 2, 2);
    grid.ShowPropertyForm = [](TWorkGrid_PropFrm& form) {
        form.show();
        EXPECT_TRUE(form.SideButton(2)->isEnabled());
        // A side takes the line type that is chosen when it is clicked, so the type button has to
        // come first.
        form.TypeButton(BorderThick)->click();
        form.SideButton(0)->click();  // top
        form.TypeButton(BorderThin)->click();
        form.SideButton(2)->click();  // inner
        form.accept();
        return true;
    };
    grid.CellProperties();
    EXPECT_EQ(grid.GetCellData(1, 1)->TopBorder(), uint32_t(BorderThick));
    EXPECT_EQ(grid.GetCellData(2, 1)->TopBorder(), uint32_t(BorderThick));
    // The inner lines are stored on the cells beside them: the horizontal one as the top of B3,
    // the vertical one as the right side of B2.
    EXPECT_EQ(grid.GetCellData(1, 2)->TopBorder(), uint32_t(BorderThin));
    EXPECT_EQ(grid.GetCellData(1, 1)->RightBorder(), uint32_t(BorderThin));
    // The bottom side was not clicked and keeps no border.
    EXPECT_EQ(grid.GetCellData(2, 2)->BottomBorder(), uint32_t(BorderNone));
    // One cell: no inner lines.
    grid.SetSelection(4, 4, 4, 4);
    grid.ShowPropertyForm = [](TWorkGrid_PropFrm& form) {
        form.show();
        EXPECT_FALSE(form.SideButton(2)->isEnabled());
        EXPECT_EQ(form.Fields().MidBorder, BorderNotApplicable);
        form.reject();
        return false;
    };
    grid.CellProperties();
}

TEST_F(StructTest, SidesNoCellShowedTakeNoValueLeftByAnEarlierUse)
{
    // An earlier use on one cell with a thick right side leaves its values
    // in the dialog.
    grid.GetCellData(4, 0)->SetRightBorder(BorderThick);
    grid.SetCurrentCell(4, 0);
    grid.ShowPropertyForm = [](TWorkGrid_PropFrm& form) {
        form.show();
        EXPECT_EQ(form.Fields().RightBorder, int32_t(BorderThick));
        form.reject();
        return false;
    };
    grid.CellProperties();
    // B2:C3 with only B2 written: no cell of the right edge was seen, and an
    // untouched OK writes no right side.
    grid.GetCellData(1, 1)->SetText("b2");
    grid.SetCurrentCell(1, 1);
    grid.SetSelection(1, 1, 2, 2);
    grid.ShowPropertyForm = [](TWorkGrid_PropFrm& form) {
        form.show();
        // The right edge of B2:C3 is column C, where no cell was written. The field must say so
        // and not show the thick line of the earlier use.
        EXPECT_EQ(form.Fields().RightBorder, BorderNotSeen);
        form.accept();
        return true;
    };
    grid.CellProperties();
    EXPECT_EQ(grid.GetCellData(2, 1)->RightBorder(), uint32_t(BorderNone));
    EXPECT_EQ(grid.GetCellData(2, 2)->RightBorder(), uint32_t(BorderNone));
}

TEST(CellFormatDialog, ColourTextsNamesAndPalette)
{
    // Each part is a share of 255: 0.5 gives 127.5, rounded to 128, which is 0x80.
    EXPECT_EQ(TextToColor("0.5, 0.5, 0.5"), 0x808080u);
    // Red comes first in the text but sits in the lowest byte, so 1, 0, 0 is 0x0000FF. Spaces
    // around the parts do not matter.
    EXPECT_EQ(TextToColor(" 1 ,0, 0 "), 0x0000FFu);
    EXPECT_EQ(TextToColor("0.5, 0.5"), NoColor);
    EXPECT_EQ(TextToColor("0.5, 1.5, 0"), NoColor);
    EXPECT_EQ(TextToColor(TranslateText("Gray#Color#")), 0x808080u);
    // Two names share this value. The way back from colour to text yields "Gray".
    EXPECT_EQ(TextToColor(TranslateText("DkGray#Color#")), 0x808080u);
    EXPECT_EQ(ColorToText(0x808080), TranslateText("Gray#Color#"));
    // Read from the low byte up: 0x99 is 153 / 255 = 0.6, 0x66 is 0.4 and 0x33 is 0.2.
    EXPECT_EQ(ColorToText(0x336699), "0.6, 0.4, 0.2");
    EXPECT_TRUE(IsLightColor(0xFFFFFF));
    // 0x70 and 0x80 stand on either side of the limit between dark and light.
    EXPECT_FALSE(IsLightColor(0x707070));
    EXPECT_TRUE(IsLightColor(0x808080));
    EXPECT_EQ(GetColor(0, 1, 2), 0x808080u);
    EXPECT_EQ(GetColor(0, 3, 4), 0xFFFFFFu);
    EXPECT_EQ(GetColor(0, 4, 2), 0x0000FFu);  // hue 0 pure: red
    EXPECT_EQ(GetColor(0, 4, 0), 0x000033u);

    TWorkGrid_PropFrm form;
    form.Fields().TextColor = 0;
    form.show();
    form.ColorEdit()->setText("0.5, 0.5, 0.5");
    EXPECT_EQ(form.ColorEditColor(), 0x808080u);
    EXPECT_TRUE(form.ColorButton(11)->isChecked());
    // Exactly one of the 25 palette buttons may be down, the one whose colour was typed.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(form.ColorButton(i)->isChecked(), i == 11) << i;
    form.ColorEdit()->setText("0.5, 0.5");
    // Two parts make no colour, so the colour of the edit goes back to white.
    EXPECT_EQ(form.ColorEditColor(), 0xFFFFFFu);
    // Clicking the down position button again releases every one and
    // resets the alignments.
    form.Pages()->setCurrentIndex(1);
    form.AlignButton(4)->click();
    EXPECT_EQ(form.Fields().HorAlign, 2);
    EXPECT_EQ(form.Fields().VerAlign, 2);
    form.AlignButton(4)->click();
    EXPECT_EQ(form.Fields().HorAlign, 0);
    EXPECT_EQ(form.Fields().VerAlign, 0);
    // The bar reaches 0..90 and 270..359.
    form.AngleBar()->setValue(-45);
    // The bar runs against the angle: -45 gives 45, and 30 gives 360 - 30 = 330.
    EXPECT_EQ(form.Fields().TextAngle, 45);
    form.AngleBar()->setValue(30);
    EXPECT_EQ(form.Fields().TextAngle, 330);
    form.AngleEdit()->setText("200");
    // 200 falls in the gap between 90 and 270 and ends at 270.
    EXPECT_EQ(form.Fields().TextAngle, 270);
    form.reject();
}

TEST(CellFormatDialog, TypedLettersCompleteToTheFirstInstalledFace)
{
    TWorkGrid_PropFrm form;
    form.Fields().FontText = "Arial";
    form.show();
    // "Ari" where such a face is installed, else the first letters of the
    // first face of four letters or more.
    QString prefix = "Ari";
    // Searches in list order and ignores case. An empty result means that no face begins with the
    // prefix.
    auto firstWith = [&form](const QString& p) {
        for (int i = 0; i < form.FontListBox()->count(); ++i)
            if (form.FontListBox()->item(i)->text().startsWith(p, Qt::CaseInsensitive))
                return form.FontListBox()->item(i)->text();
        return QString();
    };
    QString expected = firstWith(prefix);
    for (int i = 0; expected.isEmpty() && i < form.FontListBox()->count(); ++i)
        if (form.FontListBox()->item(i)->text().size() >= 4) {
            // A face of four letters or more leaves something beyond the three typed ones, which
            // the selection check needs.
            prefix = form.FontListBox()->item(i)->text().left(3);
            expected = firstWith(prefix);
        }
    ASSERT_FALSE(expected.isEmpty()) << "no installed font faces";
    form.FontEdit()->clear();
    form.FontEdit()->setFocus();
    QTest::keyClicks(form.FontEdit(), prefix);
    EXPECT_EQ(form.FontEdit()->text(), expected);
    // The completed part is selected, so further typing replaces it: after "Ari" completed to
    // "Arial" the selection is "al".
    EXPECT_EQ(form.FontEdit()->selectedText(), expected.mid(3));
    EXPECT_EQ(form.FontListBox()->currentItem()->text(), expected);
    // A deletion removes the completed part and completes nothing again.
    QTest::keyClick(form.FontEdit(), Qt::Key_Backspace);
    // Backspace takes away just the selected part. Completing again at this point would make the
    // added letters impossible to delete.
    EXPECT_EQ(form.FontEdit()->text(), prefix);
    form.reject();
}

TEST(CellFormatDialog, PagesMatchTheirGoldenPictures)
{
    TWorkGrid_PropFrm form;
    TCellFormatFields& f = form.Fields();
    // The fields are filled before the form is shown, with different values for each page, so that
    // the pictures cover set, mixed and rotated states.
    f.FontText = "DejaVu Sans";
    f.SizeText = "10";
    f.TextColor = 0x800000;
    f.Bold = true;
    f.BackgroundColor = 0xC0C0C0;
    f.Multi = true;
    f.LeftBorder = BorderThin;
    f.TopBorder = BorderThin;
    f.RightBorder = BorderThick;
    f.BottomBorder = BorderThin;
    f.MidBorder = BorderMixed;
    f.HorAlign = HorCentre;
    f.VerAlign = VerTop;
    f.TextAngle = 30;
    form.resize(form.sizeHint());
    form.show();
    // The order follows the page indexes: font, alignment, format, border.
    const char* names[4] = {"kesgrid_format_font", "kesgrid_format_align", "kesgrid_format_format",
                            "kesgrid_format_border"};
    for (int i = 0; i < 4; ++i) {
        form.Pages()->setCurrentIndex(i);
        // The line edit's caret blinks: no focus while grabbing.
        form.setFocus();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, names[i]));
    }
    form.reject();
}

}  // namespace
}  // namespace vialtro::kesgrid
