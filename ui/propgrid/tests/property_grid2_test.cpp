// The multi-object property grid and its grid base: the fill from an
// inspector merge, empty cells, sorting, the selectability of cells, the
// editor's commits and keys, widths, title buttons and the delimited text.
#include "ui/propgrid/property_grid2.h"

#include "core/program_globals.h"
#include "grid_objects.h"
#include "properties/general_property.h"
#include "ui/propgrid/inspector_drawing.h"
#include "ui/tests/timer_turns.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QListWidget>
#include <QFont>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace vialtro {
namespace {

using namespace propgrid;
using vialtro::testing::TGridObject;
using vialtro::testing::TGridObjects;

// Drives the property grid through a fixture that owns both the test objects and the grid. A test
// adds objects, registers them with the inspector and lets the grid rebuild itself from it, either
// through the fixture's helper or by the same two calls. It then works the grid by direct calls or
// by simulated keys and mouse events, and checks the grid's state and the objects' own fields.
// Cells are addressed column first and row 0 holds the titles, so the item at index i lies in row
// i + 1 of the sorted order. The last test uses a plain base grid without objects.
constexpr TGridOptions OwnerOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing | goAlwaysShowEditor;

// Each test gets a fresh instance, so the objects, columns and options of one test do not reach
// the next. Only the application font, set in SetUp, outlives the fixture.
struct PropertyGrid2 : ::testing::Test {
    void SetUp() override
    {
        // Text metrics feed the column widths and the golden images, so the font is fixed before
        // the grid is sized or filled.
        QApplication::setFont(QFont("DejaVu Sans", 8));
        Grid.resize(600, 300);
        Grid.SetOptions(OwnerOptions);
        // With DefaultDrawing off and this empty handler a paint puts no cell contents on the
        // screen. The tests that compare a golden image switch DefaultDrawing on for just that
        // comparison.
        Grid.OnDrawCell = [](TCustomGrid&, int, int, const QRect&, TGridDrawStates) {};
        Grid.DefaultDrawing = false;
    }
    // Builds the usual starting state: a visible grid with a current cell. A test calls it after
    // adding its objects, since objects added later need another registration and update to
    // appear.
    void Fill()
    {
        // Registration has to come first, because the update reads what the inspector holds at
        // that moment.
        Objects.Register();
        Grid.UpdateFromObjectInspector(Objects.Inspector);
        Grid.show();
        int c = 0, r = 0;
        // Without objects there is no selectable cell; the call then returns false and the current
        // cell is left alone.
        if (Grid.GetFirstSelectable(c, r))
            Grid.SetCurrentCell(c, r);
    }
    // Finds a column by the last part of its name path, so that tests need not know the column
    // order. The first match wins. The result is -1 when nothing matches, so it must not be used
    // as an index unchecked where the name may be absent.
    int Column(const std::string& name) const
    {
        for (size_t c = 0; c < Grid.Columns.size(); ++c)
            if (Grid.Columns[c]->Names.back() == name)
                return static_cast<int>(c);
        return -1;
    }
    // Reads the objects in row order, which makes a sort or a row move visible as a list of names.
    // The cast holds because this fixture fills the grid with TGridObject items only.
    std::vector<std::string> NameOrder() const
    {
        std::vector<std::string> names;
        for (TCloneable* item : Grid.Items)
            names.push_back(static_cast<TGridObject*>(item)->Name);
        return names;
    }
    // Dereferences the grid's editor directly, so a cell must have become current before this is
    // called.
    TInplaceEdit& Editor() const { return *Grid.InplaceEditor(); }

    // Declared before the grid and therefore destroyed after it: the grid's items point at these
    // objects.
    TGridObjects Objects;
    TPropertyGrid2 Grid;
};

TEST_F(PropertyGrid2, AFillMakesAColumnPerNameARowPerObjectAndAnEmptyCellWhereAnObjectLacksTheProperty)
{
    Objects.Add("β", 2.5);
    Objects.Add("α", 1.25).HasLength = false;
    Objects.Add("γ", 3);
    Fill();
    // The columns are the union of the objects' properties: α lacks the length, yet β and γ still
    // bring its column in.
    ASSERT_EQ(Grid.Columns.size(), 5u);
    EXPECT_EQ(Grid.ColCount(), 5);
    EXPECT_EQ(Grid.RowCount(), 4);
    EXPECT_EQ(Grid.FixedRows(), 1);
    // Sorted by the first column, ascending.
    EXPECT_EQ(NameOrder(), (std::vector<std::string>{"α", "β", "γ"}));
    // After the sort α is in row 1 and β in row 2, so row 1 has the gap in this column and row 2
    // has a value.
    const int length = Column("Μήκος");
    ASSERT_GE(length, 0);
    EXPECT_EQ(Grid.CellProperty(length, 1), nullptr);
    EXPECT_FALSE(Grid.CanMoveCurrent(length, 1)) << "an empty cell never becomes current";
    EXPECT_TRUE(Grid.CanMoveCurrent(length, 2));
    EXPECT_EQ(Grid.Columns[size_t(length)]->Identifier, Grid.CellProperty(length, 2)->GetFullName());
}

TEST_F(PropertyGrid2, EmptyCellsSortLastAscendingAndFirstDescending)
{
    Objects.Add("a", 3);
    Objects.Add("b", 1).HasLength = false;
    Objects.Add("c", 2);
    Objects.Register();
    Grid.UpdateFromObjectInspector(Objects.Inspector);
    Grid.SortColumn = Column("Μήκος");
    Grid.Sort();
    // The lengths are a = 3, b none and c = 2. Ascending gives 2, 3, none; descending below is the
    // exact reverse, so the gap moves to the front.
    EXPECT_EQ(NameOrder(), (std::vector<std::string>{"c", "a", "b"}));
    Grid.SortAscending = false;
    Grid.Sort();
    EXPECT_EQ(NameOrder(), (std::vector<std::string>{"b", "a", "c"}));
    // The rows' lookups follow the sort.
    EXPECT_EQ(Grid.FindRow(Grid.Items[0]), 0);
    // FindRow counts items from 0 and leaves out the title row: index 2 here is grid row 3.
    EXPECT_EQ(Grid.FindRow(Grid.Items[2]), 2);
}

TEST_F(PropertyGrid2, AMovedRowTakesItsObjectAndCellsWithIt)
{
    Objects.Add("a", 1);
    Objects.Add("b", 2).HasLength = false;
    Objects.Add("c", 3);
    Fill();
    const int length = Column("Μήκος");
    // MoveRow takes grid rows, titles included, so rows 2 and 3 are the items at 1 and 2.
    Grid.MoveRow(2, 3);  // b below c
    EXPECT_EQ(NameOrder(), (std::vector<std::string>{"a", "c", "b"}));
    // The gap has travelled with b to row 3, while c's length now shows in row 2.
    EXPECT_EQ(Grid.CellProperty(length, 3), nullptr);
    EXPECT_EQ(Grid.CellProperty(length, 2)->GetValue(-1), "3.000");
    EXPECT_EQ(Grid.FindRow(Grid.Items[2]), 2);
}

TEST_F(PropertyGrid2, HidingTheEditorWritesNothingBackAndEditorModeOffDiscardsTheTyping)
{
    TGridObject& a = Objects.Add("a", 1);
    Fill();
    Grid.SetCurrentCell(Column("Όνομα"), 1);
    ASSERT_TRUE(Editor().isVisible());
    Editor().setText("typed");
    // Marks the text as changed, so a write-back on hiding would show up in the object's name and
    // its write count.
    Editor().setModified(true);
    Grid.HideEdit();
    EXPECT_EQ(a.Name, "a");
    EXPECT_EQ(a.Writes, 0);
    // Turning editor mode off and on again makes the editor load its text from the property, which
    // still holds "a".
    Grid.SetEditorMode(false);
    Grid.SetEditorMode(true);
    EXPECT_EQ(Editor().Text(), "a") << "the stored value, not the typed text";
}

TEST_F(PropertyGrid2, ARefusedCellChangesNothingAndRaisesNoClickAndOutOfRangeIsAnError)
{
    Objects.Add("a", 1).HasLength = false;
    Objects.Add("b", 2);
    Fill();
    const int name = Column("Όνομα"), length = Column("Μήκος");
    Grid.SetCurrentCell(length, 2);
    int clicks = 0;
    // Attached after the first cell was chosen, so that move is not counted.
    Grid.OnClick = [&] { ++clicks; };
    Grid.SetRow(1);  // a has no length
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(Grid.InplaceRow(), 2);
    EXPECT_EQ(clicks, 0);
    // The same row has a name, so this move is accepted and raises the one click that the refused
    // move did not.
    Grid.SetCol(name);
    EXPECT_EQ(Grid.Col(), name);
    EXPECT_EQ(clicks, 1);
    try {
        // The grid has rows 0 to 2. An empty cell is refused silently, but an index outside the
        // grid throws.
        Grid.SetRow(9);
        FAIL() << "no error";
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "Grid index out of range");
    }
    // A press on the refused cell raises the click and stays.
    const QRect cell = Grid.CellRect(length, 1);
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PropertyGrid2, EnterAndLeavingACellWriteItsTextEscapePutsBackTheStartingText)
{
    TGridObject& a = Objects.Add("a", 1);
    Objects.Add("b", 2);
    Fill();
    const int name = Column("Όνομα");
    int commits = 0;
    // Both commits counted here come from the name cell of row 1, so the handler can check the
    // position on each call.
    Grid.OnCommitEdit = [&](int c, int r) {
        ++commits;
        EXPECT_EQ(c, name);
        EXPECT_EQ(r, 1);
    };
    Grid.SetCurrentCell(name, 1);
    Editor().setFocus();
    // Selecting everything makes the typed character replace the stored text instead of being
    // added to it.
    Editor().selectAll();
    QTest::keyClicks(&Editor(), "x");
    QTest::keyClick(&Editor(), Qt::Key_Escape);
    EXPECT_EQ(Editor().Text(), "a");
    EXPECT_EQ(a.Name, "a");
    EXPECT_EQ(commits, 1) << "the restore writes the starting text";
    Editor().selectAll();
    QTest::keyClicks(&Editor(), "z");
    QTest::keyClick(&Editor(), Qt::Key_Return);
    EXPECT_EQ(a.Name, "z");
    EXPECT_EQ(commits, 2);
    // Leaving writes the text even unchanged.
    const int writes = a.Writes;
    // The commit caused by leaving the cell is measured by the object's write counter instead.
    Grid.OnCommitEdit = nullptr;
    // The key is sent to the editor, yet the grid moves: Down leaves the cell, writes its text and
    // goes to row 2.
    QTest::keyClick(&Editor(), Qt::Key_Down);
    EXPECT_EQ(Grid.Row(), 2);
    EXPECT_EQ(a.Writes, writes + 1);
}

// A character typed into the grid goes to the cell's editor; one the
// editor leaves (here a read-only editor, in the program a number editor
// refusing a separator) came back up to the grid, which handed it on again
// without end: the program died of a stack overflow. It is handed on once.
TEST_F(PropertyGrid2, ACharacterTheEditorLeavesIsHandedToItOnceNotWithoutEnd)
{
    Objects.Add("a", 1);
    Fill();
    const int name = Column("Όνομα");
    Grid.SetCurrentCell(name, 1);
    Grid.setFocus();
    // This first character brings the editor up for the current cell.
    QTest::keyClicks(&Grid, "b");
    ASSERT_TRUE(Editor().isVisible());
    // A read-only editor does not take typed characters, so each key below comes back to the grid.
    Editor().setReadOnly(true);
    Grid.setFocus();
    // The real check is that these two calls return at all; the visible editor afterwards shows
    // that editing was not broken off.
    QTest::keyClick(&Grid, '.');
    QTest::keyClick(&Grid, 'c');
    EXPECT_TRUE(Editor().isVisible());
}

TEST_F(PropertyGrid2, UpAndDownSkipEmptyCellsAndStayAtTheEnds)
{
    Objects.Add("a", 1);
    Objects.Add("b", 2).HasLength = false;
    Objects.Add("c", 3);
    Fill();
    const int length = Column("Μήκος");
    Grid.SetCurrentCell(length, 1);
    // The events are built by hand and passed to KeyDown directly, because its return value,
    // whether the key was consumed, is part of what is checked.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier), down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(Grid.KeyDown(up)) << "consumed though nothing moved";
    EXPECT_EQ(Grid.Row(), 1);
    EXPECT_TRUE(Grid.KeyDown(down));
    // b in row 2 has no length, so one key press goes from row 1 to row 3. The next press finds
    // nothing further down and stays there.
    EXPECT_EQ(Grid.Row(), 3);
    EXPECT_TRUE(Grid.KeyDown(down));
    EXPECT_EQ(Grid.Row(), 3);
}

TEST_F(PropertyGrid2, AltLeftAndRightStepAPickListWithWrapAroundAndSortAgain)
{
    TGridObject& a = Objects.Add("a", 1);
    TGridObject& b = Objects.Add("b", 2);
    a.Kind = "Γ";
    b.Kind = "Β";
    Objects.Register();
    Grid.UpdateFromObjectInspector(Objects.Inspector);
    Grid.show();
    const int kind = Column("Είδος");
    Grid.SortColumn = kind;
    Grid.Sort();
    // Kind Β sorts before Γ, which puts b in row 1 and a in row 2.
    EXPECT_EQ(NameOrder(), (std::vector<std::string>{"b", "a"}));
    Grid.SetCurrentCell(kind, 2);  // a, Γ
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    EXPECT_TRUE(Grid.KeyDown(right)) << "consumed in a pick list";
    EXPECT_EQ(a.Kind, "Γ");
    QKeyEvent altRight(QEvent::KeyPress, Qt::Key_Right, Qt::AltModifier);
    EXPECT_TRUE(Grid.KeyDown(altRight));
    // The list is Α, Β, Γ, so one step on from Γ wraps to Α. That value now sorts before b's Β,
    // and a moves up to row 1.
    EXPECT_EQ(a.Kind, "Α") << "past the last entry comes the first";
    EXPECT_EQ(NameOrder(), (std::vector<std::string>{"a", "b"})) << "sorted again";
    QKeyEvent altLeft(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
    // The sort has moved a to row 1, so its cell is chosen again before stepping back from Α to Γ.
    Grid.SetCurrentCell(kind, 1);
    EXPECT_TRUE(Grid.KeyDown(altLeft));
    EXPECT_EQ(a.Kind, "Γ") << "before the first comes the last";
    // In a text cell the arrows move the caret.
    Grid.SetCurrentCell(Column("Όνομα"), 1);
    EXPECT_FALSE(Grid.KeyDown(altRight));
}

TEST_F(PropertyGrid2, SettingTheTextOfAnEmptyCellIsAnErrorAndARefusedTextRestoresTheEditor)
{
    Objects.Add("a", 1).HasLength = false;
    TGridObject& b = Objects.Add("b", 2);
    Fill();
    const int length = Column("Μήκος");
    try {
        // Row 1 is a, which has no length. There is no property to write to, so the call throws
        // instead of ignoring the text.
        Grid.SetEditText(length, 1, "5");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TPropertyGrid2.SetEditText: ObjectProperty is nil");
    }
    Grid.SetCurrentCell(length, 2);
    // The editor shows the bad text first, so its return to the stored value can be seen.
    Editor().setText("not a number");
    Editor().setModified(true);
    // Text that does not parse raises no error to the caller. The length stays 2 and the editor
    // shows it again in its display form, "2.000".
    Grid.SetEditText(length, 2, "not a number");
    EXPECT_EQ(b.Length, 2);
    EXPECT_EQ(Editor().Text(), "2.000");
}

TEST_F(PropertyGrid2, ADoubleClickOnABooleanCellRaisesTheToggle)
{
    Objects.Add("a", 1);
    Fill();
    const int flag = Column("Σημαία");
    Grid.SetCurrentCell(flag, 1);
    ASSERT_EQ(Editor().EditStyle(), esPickList);
    int toggled = 0;
    Grid.OnToggleProperty = [&](int c, int r) {
        ++toggled;
        EXPECT_EQ(c, flag);
        EXPECT_EQ(r, 1);
    };
    // The press lands 4 pixels from the editor's left edge, at half its height. The double click
    // has to raise the toggle and must not leave the pick list open.
    QTest::mouseDClick(&Editor(), Qt::LeftButton, {}, QPoint(4, Editor().height() / 2));
    EXPECT_EQ(toggled, 1);
    EXPECT_FALSE(Editor().ListVisible());
}

TEST_F(PropertyGrid2, AutoResizeReservesRoomForEveryButtonAndAnEmptyColumnMeasures32)
{
    Objects.Add("a", 1);
    Objects.Register();
    Grid.UpdateFromObjectInspector(Objects.Inspector);
    Grid.ButtonWidth = Grid.ButtonHeight = 16;
    TPropertyGridColumn& name = *Grid.Columns[size_t(Column("Όνομα"))];
    name.AddButton().Visible = true;
    name.AddButton();  // invisible, still reserved
    Grid.AutoResizeColumns(8, 3);
    const int c = Column("Όνομα");
    // Each button takes its 16 pixels plus 2, whether visible or not, and 4 more are added once.
    // If the wider of the title and the values needed 40, the column would be 8 + 40 + 3 + 36 + 4
    // = 91 pixels wide.
    EXPECT_EQ(Grid.ColWidth(c), 8 + std::max(name.ReqWidthName, name.ReqWidthValues) + 3 + 18 * 2 + 4);

    // This grid gets a column by hand but no objects, so there are no values to measure and the
    // width falls back to 32.
    TPropertyGrid2 bare;
    TGridObjects other;
    other.Add("x", 1);
    other.Register();
    bare.AddColumn(*other.Inspector.CurrentMix->Properties[0]);
    bare.SizeCells();
    bare.CalculateRequiredColumnWidths();
    EXPECT_EQ(bare.Columns[0]->ReqWidthValues, 32);
    // Nothing is expected of the result; the call only has to get through a column that has no
    // values.
    bare.CalculateRealValueMaxWidths();
}

TEST_F(PropertyGrid2, AFillWithoutObjectsKeepsItsTitleRow)
{
    Objects.Register();
    Grid.UpdateFromObjectInspector(Objects.Inspector);
    EXPECT_EQ(Grid.FixedRows(), 1);
    // The second row is an empty data row: the grid keeps one below the titles even when there is
    // no object to put in it.
    EXPECT_EQ(Grid.RowCount(), 2);
    EXPECT_EQ(Grid.CellProperty(0, 1), nullptr);
    int c = 0, r = 0;
    EXPECT_FALSE(Grid.GetFirstSelectable(c, r));
    EXPECT_EQ(Grid.GetSelectableDown(0, 1), -1);
    Grid.show();
    // Painting has to cope with a grid that has rows but nothing to look up in them.
    Grid.repaint();
    // Without columns the header line is empty, and the empty data row adds no line of its own.
    EXPECT_EQ(Grid.GetCommaSeparatedValues(true), "\r\n");
    // A later fill has its title row still.
    Objects.Add("a", 1);
    Objects.Register();
    Grid.UpdateFromObjectInspector(Objects.Inspector);
    EXPECT_EQ(Grid.FixedRows(), 1);
    EXPECT_EQ(Grid.RowCount(), 2);
    EXPECT_NE(Grid.CellProperty(0, 1), nullptr);
}

TEST_F(PropertyGrid2, TheDelimitedTextHasTheIdentifiersExactRealsAndQuotedFields)
{
    // The separator is a global, so it is saved here and put back at the end. The checks in
    // between are EXPECT and not ASSERT, since a fatal one would return early and leave ';' set
    // for later tests.
    const char previous = CsvSeparator;
    CsvSeparator = ';';
    TGridObject& a = Objects.Add("a;\"b\"", 1.0 / 3);
    a.Kind = "Β";
    Objects.Add("δ", 2).HasLength = false;
    Objects.Register();
    Grid.UpdateFromObjectInspector(Objects.Inspector);
    std::string header;
    for (size_t c = 0; c < Grid.Columns.size(); ++c)
        header += (c ? ";" : "") + Grid.Columns[c]->Identifier;
    const std::string exact = Grid.GetCommaSeparatedValues(true);
    // The name a;"b" contains the separator and quotes, so it is put in quotes with its inner
    // quotes doubled. One third comes out in full precision, and δ's missing length leaves two
    // separators side by side.
    EXPECT_EQ(exact, header + "\r\n" + "\"a;\"\"b\"\"\";0.3333333333333333;0;Όχι;Β\r\n" + "δ;;0;Όχι;Α\r\n");
    // With false the same length is written as the cell shows it, with three decimals.
    const std::string shown = Grid.GetCommaSeparatedValues(false);
    EXPECT_NE(shown.find(";0.333;"), std::string::npos);
    CsvSeparator = previous;
}

TEST_F(PropertyGrid2, ATitleButtonClicksOnlyWhenReleasedOnIt)
{
    Objects.Add("a", 1);
    Fill();
    Grid.ButtonWidth = Grid.ButtonHeight = 16;
    TPropertyGridColumn& column = *Grid.Columns[0];
    TPropertyGridColumnButton& b = column.AddButton();
    b.Visible = true;
    TPropertyGridColumn* clicked = nullptr;
    b.OnClick = [&](TPropertyGridColumn& c) { clicked = &c; };
    {
        // Drawing is what gives the button its Bounds and its Valid flag. It is therefore drawn
        // once into a throwaway image before the test aims at it.
        QImage image(600, 300, QImage::Format_RGB32);
        QPainter p(&image);
        column.DrawButtons(p, Grid.CellRect(0, 0));
    }
    ASSERT_TRUE(b.Valid);
    const QPoint on = b.Bounds.center();
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, on);
    EXPECT_TRUE(b.Pressed);
    QTest::mouseMove(Grid.viewport(), Grid.CellRect(0, 1).center());
    // Called directly too, so that the button learns of the pointer's position whether or not the
    // simulated move reached the grid.
    column.CheckButtons(Grid.CellRect(0, 1).center());
    EXPECT_FALSE(b.Pressed) << "dragged off";
    // The release is over the button again, but dragging off has already cleared Pressed, so no
    // click follows. The full press and release below does click.
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, on);
    EXPECT_EQ(clicked, nullptr);
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, on);
    EXPECT_EQ(clicked, &column);
}

TEST_F(PropertyGrid2, RemovingAColumnShiftsTheWidthsAndCellsLeft)
{
    Objects.Add("a", 1);
    Objects.Register();
    Grid.UpdateFromObjectInspector(Objects.Inspector);
    Grid.SetColWidth(2, 77);
    // Kept as a pointer, to show that the very same property object, not a rebuilt one, ends up
    // one column to the left.
    TGeneralProperty* third = Grid.CellProperty(2, 1);
    Grid.RemoveColumn(*Grid.Columns[1]);
    EXPECT_EQ(Grid.ColCount(), 4);
    EXPECT_EQ(Grid.ColWidth(1), 77);
    EXPECT_EQ(Grid.CellProperty(1, 1), third);
    // The lookup by identifier has to be renumbered together with the columns.
    EXPECT_EQ(Grid.FindColumn(Grid.Columns[1]->Identifier), 1);
}

TEST_F(PropertyGrid2, ATitleBorderDragResizesItsColumnAndTheSameBorderInADataRowDoesNot)
{
    Objects.Add("a", 1);
    Fill();
    const int before = Grid.ColWidth(0);
    const QRect title = Grid.CellRect(0, 0);
    // QRect::right() is the last pixel inside the cell, so one further is the border line itself.
    const QPoint border(title.right() + 1, title.center().y());
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, border);
    EXPECT_EQ(Grid.State(), gsColSizing);
    QTest::mouseMove(Grid.viewport(), border + QPoint(30, 0));
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, border + QPoint(30, 0));
    EXPECT_EQ(Grid.ColWidth(0), before + 30);
    const QRect cell = Grid.CellRect(0, 1);
    const QPoint dataBorder(cell.right() + 1, cell.center().y());
    // This is the same border one row lower. Sizing starts only from the title row, so the state
    // stays normal and the width is kept.
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, dataBorder);
    EXPECT_EQ(Grid.State(), gsNormal);
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, dataBorder + QPoint(30, 0));
    EXPECT_EQ(Grid.ColWidth(0), before + 30);
}

TEST_F(PropertyGrid2, APickListShorterThanItsDropDownRowsIsExactlyAsHighAsItsEntries)
{
    TGridObject& a = Objects.Add("a", 1);
    Fill();
    const int kind = Column("Είδος");
    Grid.SetCurrentCell(kind, 1);
    ASSERT_EQ(Editor().EditStyle(), esPickList);
    Editor().DropDown();
    QListWidget* list = Editor().PickList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    // Three entries need exactly three row heights, so no blank space is left under the last one.
    EXPECT_EQ(list->height(), 3 * list->sizeHintForRow(0));
    // Choosing an entry writes it.
    list->setCurrentRow(2);
    // The argument true accepts the highlighted entry. Index 2 counts from 0, which is Γ.
    Editor().CloseUp(true);
    EXPECT_EQ(a.Kind, "Γ");
    EXPECT_FALSE(Editor().ListVisible());
}

// A drag by the left button: press, moves through the points, release at
// the last.
void Drag(QWidget* w, const QPoint& from, const std::vector<QPoint>& through, Qt::KeyboardModifiers mods = {})
{
    QTest::mousePress(w, Qt::LeftButton, mods, from);
    for (const QPoint& p : through) {
        // QTest::mouseMove takes no buttons, so the event is built here with the left button held,
        // as in a real drag. sendEvent delivers it before returning, so every point is handled in
        // turn.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                         mods);
        QApplication::sendEvent(w, &move);
    }
    // Without any points the release falls on the press position, which makes the drag a plain
    // click.
    QTest::mouseRelease(w, Qt::LeftButton, mods, through.empty() ? from : through.back());
}

// The cells painted selected in the last paint of the grid.
std::set<std::pair<int, int>> SelectedCells(TPropertyGrid2& grid)
{
    std::set<std::pair<int, int>> cells;
    // The handler captures a local set by reference, so it must be replaced again before the
    // function returns.
    grid.OnDrawCell = [&](TCustomGrid&, int c, int r, const QRect&, TGridDrawStates state) {
        if (state & gdSelected)
            cells.emplace(c, r);
    };
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    // Rendering paints at once, so the set is complete when this returns.
    grid.viewport()->render(&image);
    grid.OnDrawCell = [](TCustomGrid&, int, int, const QRect&, TGridDrawStates) {};
    return cells;
}

TEST_F(PropertyGrid2, ADragOverCellsSelectsTheirBlockAndOnlyTheReleaseClicks)
{
    for (const char* name : {"a", "b", "c", "d"})
        Objects.Add(name, 1);
    Fill();
    // Editing has to be off here: with goEditing a drag would select one cell only.
    Grid.SetOptions((OwnerOptions & ~(goEditing | goAlwaysShowEditor)) | goRangeSelect);
    int clicks = 0;
    Grid.OnClick = [&] { ++clicks; };
    // From (0, 1) through (1, 2) to (2, 3): the current cell stays where the
    // press was, the anchor follows the pointer.
    Drag(Grid.viewport(), Grid.CellRect(0, 1).center(), {Grid.CellRect(1, 2).center(), Grid.CellRect(2, 3).center()});
    EXPECT_EQ(Grid.State(), gsNormal);
    EXPECT_EQ(Grid.Col(), 0);
    EXPECT_EQ(Grid.Row(), 1);
    // The order is left, top, right, bottom: columns 0 to 2 and rows 1 to 3, nine cells.
    EXPECT_EQ(Grid.Selection(), (TGridRect{0, 1, 2, 3}));
    EXPECT_EQ(clicks, 1);
    std::set<std::pair<int, int>> block;
    for (int c = 0; c <= 2; ++c)
        for (int r = 1; r <= 3; ++r)
            block.emplace(c, r);
    EXPECT_EQ(SelectedCells(Grid), block);
    Grid.DefaultDrawing = true;
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(Grid, "property_grid2_range_selection"));
    Grid.DefaultDrawing = false;

    // Dragging back shrinks the block; Shift with a press stretches it from
    // the current cell.
    Drag(Grid.viewport(), Grid.CellRect(3, 4).center(), {Grid.CellRect(3, 3).center()});
    // The drag went upwards from row 4 to row 3, but the rectangle still has its smaller row as
    // the top.
    EXPECT_EQ(Grid.Selection(), (TGridRect{3, 3, 3, 4}));
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, Grid.CellRect(1, 1).center());
    // The current cell (3, 4) stays as one corner and the pressed cell (1, 1) becomes the opposite
    // one.
    EXPECT_EQ(Grid.Selection(), (TGridRect{1, 1, 3, 4}));
    EXPECT_EQ(Grid.Col(), 3);
    EXPECT_EQ(Grid.Row(), 4);

    // Whole rows with goRowSelect.
    Grid.SetOptions(Grid.Options() | goRowSelect);
    Drag(Grid.viewport(), Grid.CellRect(2, 2).center(), {Grid.CellRect(1, 3).center()});
    // The drag covers only columns 2 and 1, but row selection widens the block to the first and
    // last column.
    EXPECT_EQ(Grid.Selection(), (TGridRect{0, 2, Grid.ColCount() - 1, 3}));
}

TEST_F(PropertyGrid2, ADragPastTheBottomScrollsAndStretchesTheBlockButAnEditingGridSelectsOneCell)
{
    // Forty rows are more than the 300 pixel high grid can show, so there is something to scroll
    // to.
    for (int i = 0; i < 40; ++i)
        Objects.Add("o" + std::to_string(i), i);
    Fill();
    Grid.SetOptions((OwnerOptions & ~(goEditing | goAlwaysShowEditor)) | goRangeSelect);
    const QPoint press = Grid.CellRect(1, 2).center();
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, press);
    const QPoint below(press.x(), Grid.viewport()->height() + 20);
    QMouseEvent move(QEvent::MouseMove, QPointF(below), Grid.viewport()->mapToGlobal(QPointF(below)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // This is the only move sent. Whatever the anchor gains after lastShown comes from the timer.
    QApplication::sendEvent(Grid.viewport(), &move);
    const int lastShown = Grid.AnchorRow();
    EXPECT_GT(lastShown, 2);
    // The 60 ms timer scrolls while the pointer stays below, however long
    // the machine takes to serve it (the bound only ends a grid that never
    // scrolls).
    EXPECT_TRUE(QTest::qWaitFor([&] { return Grid.TopRow() > 1 && Grid.AnchorRow() > lastShown; }, 60000))
        << "top row " << Grid.TopRow() << ", anchor " << Grid.AnchorRow();
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, below);
    // The top edge stays at the pressed row although that row may have scrolled out of view.
    EXPECT_EQ(Grid.Selection().Top, 2);
    EXPECT_EQ(Grid.Selection().Bottom, Grid.AnchorRow());
    const int top = Grid.TopRow();
    // Past the turns in which the 60 ms timer would have gone on.
    ASSERT_TRUE(vialtro::testing::TicksOfPeriodServed(60));
    EXPECT_EQ(Grid.TopRow(), top) << "the release stops the scrolling";

    // With goEditing a press moves the current cell and a drag selects
    // nothing more.
    Grid.SetOptions(OwnerOptions | goRangeSelect);
    // Scrolled back to the start so that rows 1 and 3 are on screen when their rectangles are
    // asked for.
    Grid.SetTopRow(1);
    Drag(Grid.viewport(), Grid.CellRect(0, 1).center(), {Grid.CellRect(2, 3).center()});
    EXPECT_EQ(Grid.Selection(), (TGridRect{0, 1, 0, 1}));
}

TEST_F(PropertyGrid2, DraggingATitleMovesTheColumnWithItsCellsWidthAndSortMark)
{
    TGridObject& a = Objects.Add("a", 1);
    Objects.Add("b", 2);
    Fill();
    Grid.SetOptions(OwnerOptions | goColMoving);
    Grid.SetColWidth(0, 90);
    Grid.SortColumn = 0;
    const std::string moved = Grid.Columns[0]->Identifier;
    // The property pointer identifies the cell after the move, independent of its column number.
    TGeneralProperty* cell = Grid.CellProperty(0, 1);
    Grid.SetCurrentCell(0, 1);
    std::vector<std::pair<int, int>> told;
    Grid.OnColumnMoved = [&](int from, int to) { told.emplace_back(from, to); };

    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, Grid.CellRect(0, 0).center());
    EXPECT_EQ(Grid.State(), gsColMoving);
    EXPECT_FALSE(Editor().isVisible()) << "hidden while the column moves";
    for (int c : {1, 2}) {
        const QPointF at(Grid.CellRect(c, 0).center());
        QMouseEvent move(QEvent::MouseMove, at, Grid.viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Grid.viewport(), &move);
    }
    // While the button is down only the target position changes; the columns are reordered on
    // release.
    EXPECT_EQ(Grid.MovePos(), 2);
    // The target bar where the column would go.
    Grid.DefaultDrawing = true;
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(Grid, "property_grid2_column_move_bar"));
    Grid.DefaultDrawing = false;
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, Grid.CellRect(2, 0).center());
    EXPECT_EQ(Grid.State(), gsNormal);
    ASSERT_EQ(told.size(), 1u);
    // One drag reports one move from its start to its end, not a move for each title passed on the
    // way.
    EXPECT_EQ(told[0], std::make_pair(0, 2));
    EXPECT_EQ(Grid.Columns[2]->Identifier, moved);
    EXPECT_EQ(Grid.FindColumn(moved), 2);
    EXPECT_EQ(Grid.CellProperty(2, 1), cell);
    EXPECT_EQ(Grid.ColWidth(2), 90);
    // SortColumn is an index, so it has to be renumbered or the sort mark would pass to another
    // column.
    EXPECT_EQ(Grid.SortColumn, 2);
    EXPECT_EQ(Grid.Col(), 2) << "the current cell goes with its column";
    // The editor is back on the current cell, bound to the moved cell.
    EXPECT_EQ(Grid.EditorProperty(), cell);
    // Writing through the new position reaches a's name, so the moved cell is still bound to its
    // object.
    Grid.SetEditText(2, 1, "z");
    EXPECT_EQ(a.Name, "z");
    // The delimited text follows the new order.
    EXPECT_EQ(Grid.GetCommaSeparatedValues(false).find(Grid.Columns[0]->Identifier), 0u);

    // A press on a data cell, or without goColMoving, moves nothing.
    Drag(Grid.viewport(), Grid.CellRect(1, 1).center(), {Grid.CellRect(3, 1).center()});
    Grid.SetOptions(OwnerOptions);
    Drag(Grid.viewport(), Grid.CellRect(1, 0).center(), {Grid.CellRect(3, 0).center()});
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(PropertyGrid2, ATitleButtonOfAMovingGridStillClicksAndAMovedOneIsReleased)
{
    Objects.Add("a", 1);
    Fill();
    Grid.SetOptions(OwnerOptions | goColMoving);
    Grid.ButtonWidth = Grid.ButtonHeight = 16;
    // Columns holds pointers, so this reference stays good when the column changes its place
    // below.
    TPropertyGridColumn& column = *Grid.Columns[0];
    TPropertyGridColumnButton& b = column.AddButton();
    b.Visible = true;
    int clicks = 0;
    b.OnClick = [&](TPropertyGridColumn&) { ++clicks; };
    {
        QImage image(600, 300, QImage::Format_RGB32);
        QPainter p(&image);
        column.DrawButtons(p, Grid.CellRect(0, 0));
    }
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, b.Bounds.center());
    EXPECT_EQ(clicks, 1);
    // Pressed on the button but released on the next title, the gesture becomes a column move. The
    // button must let go without a click.
    Drag(Grid.viewport(), b.Bounds.center(), {Grid.CellRect(1, 0).center()});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b.Pressed);
    EXPECT_EQ(Grid.Columns[1].get(), &column);
}

// A plain grid of the base with a fixed column: the fixed column neither
// moves nor takes a moved column.
TEST(GridBase, AFixedColumnNeitherMovesNorTakesAMovedColumn)
{
    TCustomGrid grid;
    grid.resize(500, 200);
    grid.SetColCount(4);
    grid.SetRowCount(3);
    grid.SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColMoving);
    // The widths 60, 70, 80 and 90 all differ, so a width identifies its column after a move.
    for (int c = 0; c < 4; ++c)
        grid.SetColWidth(c, 60 + 10 * c);
    grid.show();
    std::vector<std::pair<int, int>> told;
    grid.OnColumnMoved = [&](int from, int to) { told.emplace_back(from, to); };
    Drag(grid.viewport(), grid.CellRect(0, 0).center(), {grid.CellRect(2, 0).center()});
    EXPECT_TRUE(told.empty());
    // Dropped on the fixed column 0, column 3 goes to the nearest allowed place, 1. The widths
    // then run 60, 90, 70, 80.
    Drag(grid.viewport(), grid.CellRect(3, 0).center(), {grid.CellRect(0, 0).center()});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::make_pair(3, 1));
    EXPECT_EQ(grid.ColWidth(0), 60);
    EXPECT_EQ(grid.ColWidth(1), 90);
    EXPECT_EQ(grid.ColWidth(2), 70);
    try {
        // The mouse drag corrects such a target, but a direct call that names the fixed column
        // throws.
        grid.MoveColumn(1, 0);
        ADD_FAILURE();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "Grid index out of range");
    }
}

}  // namespace
}  // namespace vialtro
