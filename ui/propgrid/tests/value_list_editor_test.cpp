// The inspector's value grid and the grid base's additions: rows and their
// records, measure-only fills, the current cell kept out of the name column,
// commits of the pick list, Enter and hiding, the Boolean toggle, presses
// on rows and on heading buttons, live row and column sizing, hints, row
// moving and the pick list's incremental search.
#include "ui/propgrid/value_list_editor.h"

#include "grid_objects.h"
#include "properties/general_property.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using namespace propgrid;
using vialtro::testing::TGridObjects;

// No grid-line flag is set here, so CalcSizingState counts the lines as 0 pixels wide. In these
// tests a border therefore lies exactly at the sum of the widths or heights before it.
constexpr TGridOptions InspectorOptions =
    goRowSizing | goColSizing | goEditing | goTabs | goRowSelectEx | goAlwaysShowEditor;

// A text whose row the user may size between 10 and 40 pixels.
class TTallProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TTallProperty"; }
    // paResizable is what IsRowResizable looks for; without it the border below the row cannot be
    // grabbed.
    TEditorAttributes GetAttributes() const override { return paEditNormal | paResizable; }
    // SizedRowHeight holds a dragged height between this limit and the next one; a negative limit
    // would mean no bound on that side.
    int GetVisualMinHeight() override { return 10; }
    int GetVisualMaxHeight() override { return 40; }
};

// Googletest builds the fixture anew for each test, so a test may change handlers, options or a
// property's ReadOnly without affecting the next. SetUp leaves the grid without rows and not
// shown; tests that need property rows call Fill.
struct ValueListEditor : ::testing::Test {
    void SetUp() override
    {
        QApplication::setFont(QFont("DejaVu Sans", 8));
        Grid.SetDisplayOptions(doAutoColResize | doKeyColFixed);
        Grid.SetOptions(InspectorOptions);
        // Cell painting is stubbed out, so the tests rest on state and geometry and not on pixels.
        Grid.OnDrawCell = [](TCustomGrid&, int, int, const QRect&, TGridDrawStates) {};
        Grid.DefaultDrawing = false;
        // The choices come from the row's own property editor. GetRowPropertyEditor gives null for
        // the heading and the dummy row, and the list then stays empty.
        Grid.OnGetPickList = [this](int r, std::vector<std::string>& values) {
            if (TPropertyEditor* e = Grid.GetRowPropertyEditor(r))
                e->GetValues([&](const std::string& v) { values.push_back(v); });
        };
        Grid.OnCommitEdit = [this](int c, int r) { Commits.emplace_back(c, r); };
        Grid.resize(300, 240);
        Objects.Add("α", 1.5);
        Objects.Add("β", 2.5);
        Objects.Register();
    }
    // A dummy row, a heading, the mix's properties (and a tall text).
    void Fill(bool tall = false)
    {
        // The order of insertion fixes the row numbers: the dummy is row 0, the heading row 1 and
        // the first property row 2. Rows keeps each number under the property's name, and it holds
        // until rows are moved or cleared.
        Grid.Clear();
        Grid.InsertPropertyRow("", 1, rdDummy, nullptr);
        Grid.InsertPropertyRow("Στοιχεία", 21, rdPropertyGroup, &Group);
        for (TGeneralProperty* p : Objects.MixProperties()) {
            const int row = Grid.InsertPropertyRow(p->PropertyEditor->GetExactValue(), 18, rdProperty, p);
            Rows[p->Name] = row;
        }
        if (tall)
            Rows["Ύψος"] = Grid.InsertPropertyRow("", 20, rdProperty, &Tall);
        // The layout needs this too: AdjustColWidths returns at once while the grid is not
        // visible.
        Grid.show();
    }
    // Null stands both for no editor and for one that exists but is hidden.
    TInplaceEdit* Editor() const
    {
        TInplaceEdit* e = Grid.InplaceEditor();
        return e && e->isVisible() ? e : nullptr;
    }
    QPoint Center(int c, int r) const { return Grid.CellRect(c, r).center(); }

    // Declared first and therefore destroyed last: the properties and the group are gone by then,
    // which is why the grid's destructor must not reach into them.
    TValueListEditor Grid;
    TGridObjects Objects;
    TPropertyGroup Group;
    TTallProperty Tall;
    std::map<std::string, int> Rows;
    std::vector<std::pair<int, int>> Commits;
};

TEST_F(ValueListEditor, AMeasuringFillCountsRowsAndHeightsButMakesNothingAndClearEmptiesAll)
{
    // In this mode InsertPropertyRow adds to the count and the height, here 1 + 18 = 19, and
    // returns before it makes a line or a record. Tall.Data stays null because there is no record
    // to point to.
    Grid.SetCalculateHeightOnly(true);
    EXPECT_EQ(Grid.InsertPropertyRow("", 1, rdDummy, nullptr), -1);
    EXPECT_EQ(Grid.InsertPropertyRow("x", 18, rdProperty, &Tall), -1);
    EXPECT_EQ(Grid.PropertyRowCount(), 2);
    EXPECT_EQ(Grid.GridHeightEx(), 19);
    EXPECT_EQ(Grid.GetRowCount(), 0);
    EXPECT_EQ(Grid.Strings().Count(), 0);
    EXPECT_EQ(Tall.Data, nullptr);
    Grid.SetCalculateHeightOnly(false);

    Fill();
    const int length = Rows["Μήκος"];
    EXPECT_EQ(Grid.RowCount(), Grid.GetRowCount());
    EXPECT_EQ(Grid.RowHeight(1), 21);
    EXPECT_EQ(Grid.CellText(Rows["Πλήθος"]), "0");
    // The link runs both ways: the record names its property, and the property's Data holds the
    // address of the record.
    EXPECT_EQ(&Grid.GetRowData(length), Grid.GetObjectProperty(length)->Data);
    Grid.SetRow(length);
    ASSERT_TRUE(Editor());
    // Planted by hand so that the check after Clear has something to see reset; no pointer move is
    // needed.
    Grid.LastHintElement = &Tall;
    Grid.Clear();
    EXPECT_EQ(Grid.PropertyRowCount(), 0);
    EXPECT_EQ(Grid.GridHeightEx(), 0);
    EXPECT_EQ(Grid.LastHintElement, nullptr);
    EXPECT_EQ(Grid.InplaceEditor(), nullptr);
    EXPECT_EQ(Grid.RowCount(), 1);  // one empty row
    EXPECT_EQ(Grid.GetRowCount(), 0);
}

TEST_F(ValueListEditor, TheCurrentCellNeverLiesInTheNameColumnNorOutsideTheGrid)
{
    Fill();
    const int count = Rows["Πλήθος"];
    Grid.MoveCurrent(0, count, false);
    EXPECT_EQ(Grid.Col(), 1);
    EXPECT_EQ(Grid.Row(), count);
    try {
        // RowCount() is one past the last row, the smallest row number that has to be refused. The
        // failed move must also leave the current row where it was.
        Grid.MoveCurrent(1, Grid.RowCount(), false);
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "Grid index out of range");
    }
    EXPECT_EQ(Grid.Row(), count);
    // A click in the name column of a writable row makes its value current;
    // a click on the heading or on a read-only row changes nothing.
    const int name = Rows["Όνομα"];
    // The press hands column 0 to MoveCurrent, and the current cell still ends up in column 1.
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Center(0, name));
    EXPECT_EQ(Grid.Row(), name);
    EXPECT_EQ(Grid.Col(), 1);
    // Row 1 is the heading. Its tag is not rdProperty, so the press finds no property to make
    // current.
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Center(1, 1));
    EXPECT_EQ(Grid.Row(), name);
    static_cast<TGeneralProperty*>(Grid.GetObjectProperty(count))->ReadOnly = true;
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Center(1, count));
    EXPECT_EQ(Grid.Row(), name);
    // No editor on a row whose value may not change.
    Grid.SetRow(count);
    // Unlike a click, SetRow does make a read-only row current; it is CanEditModify that then
    // keeps the editor away.
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(ValueListEditor, RefusedOptionsAndKeysLeaveTheGridAsItWas)
{
    try {
        Grid.SetOptions(InspectorOptions | goColMoving);
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "goColMoving is not a supported option");
    }
    EXPECT_EQ(Grid.Options(), InspectorOptions);
    Grid.SetStrings({"a=1", "plain"});
    EXPECT_EQ(Grid.Cell(0, 0), "a");
    EXPECT_EQ(Grid.Cell(1, 0), "1");
    EXPECT_EQ(Grid.Cell(0, 1), "");
    EXPECT_EQ(Grid.Cell(1, 1), "plain");
    // Only the first "=" splits.
    Grid.Strings().Add("b=c=d");
    EXPECT_EQ(Grid.Cell(1, 2), "c=d");
    try {
        Grid.Strings().KeyIsValid("k=v");
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "Key may not contain equals sign (\"=\")");
    }
    Grid.SetKeyOptions(keyUnique | keyEdit);
    Grid.SetKeyOptions(keyUnique);
    EXPECT_EQ(Grid.KeyOptions(), keyUnique);
    try {
        // Insert checks the key before it touches the lines, so the refused line leaves the three
        // that were there: a, plain and b.
        Grid.Strings().Add("a=2");
        FAIL();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "A key with the name of \"a\" already exists");
    }
    EXPECT_EQ(Grid.Strings().Count(), 3);
    // Adding keyAdd brings keyEdit; dropping keyEdit drops keyAdd.
    Grid.SetKeyOptions(keyAdd);
    EXPECT_EQ(Grid.KeyOptions(), keyAdd | keyEdit);
    // Both flags are on by now, so a request without keyEdit counts as dropping it. That takes
    // keyAdd along and leaves 0, although the same call gave both flags a moment ago.
    Grid.SetKeyOptions(keyAdd);
    EXPECT_EQ(Grid.KeyOptions(), 0);
}

TEST_F(ValueListEditor, ColumnsFillTheClientWidth)
{
    // An odd width shows where the spare pixel goes: 301 / 2 = 150 for the names and 150 + 1 = 151
    // for the values.
    Grid.resize(301, 200);
    Grid.SetDisplayOptions(doAutoColResize);
    Grid.show();
    Grid.AdjustColWidths();
    EXPECT_EQ(Grid.ColWidth(0), 150);
    EXPECT_EQ(Grid.ColWidth(1), 151);
    Grid.SetDisplayOptions(doAutoColResize | doKeyColFixed);
    // With the name column fixed, the value column takes what is left: 301 - 100 = 201.
    Grid.SetColWidth(0, 100);
    EXPECT_EQ(Grid.ColWidth(1), 201);
}

TEST_F(ValueListEditor, APickListChoiceCommitsOnceOnlyWhenItChangesTheValue)
{
    Fill();
    const int kind = Rows["Είδος"];
    Grid.SetRow(kind);
    TInplaceEdit* editor = Editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->EditStyle(), esPickList);
    editor->DropDown();
    ASSERT_TRUE(editor->ListVisible());
    ASSERT_EQ(editor->PickList()->count(), 3);
    EXPECT_EQ(editor->PickList()->currentRow(), 0);
    // Escape closes without a change.
    QTest::keyClick(editor->PickList(), Qt::Key_Escape);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_TRUE(Commits.empty());
    editor->DropDown();
    editor->PickList()->setCurrentRow(1);
    editor->CloseUp(true);
    ASSERT_EQ(Commits.size(), 1u);
    EXPECT_EQ(Commits[0], std::make_pair(1, kind));
    EXPECT_EQ(Grid.Cell(1, kind), "Β");
    // This chooses the entry that the cell already holds. CommitEditorText finds the text equal to
    // the cell's, so OnCommitEdit is not called a second time.
    editor->DropDown();
    editor->PickList()->setCurrentRow(1);
    editor->CloseUp(true);
    EXPECT_EQ(Commits.size(), 1u);
}

TEST_F(ValueListEditor, EnterAndLeavingARowCommitOnlyAChangedTextAndHidingWritesItBack)
{
    Fill();
    const int name = Rows["Όνομα"];
    Grid.SetRow(name);
    TInplaceEdit* editor = Editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->EditStyle(), esSimple);
    // Enter and CommitCell are both tried on an untouched text, and neither may report a commit.
    QTest::keyClick(editor, Qt::Key_Return);
    Grid.CommitCell();
    EXPECT_TRUE(Commits.empty());
    editor->setText("γ");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(Commits.size(), 1u);
    EXPECT_EQ(Grid.Cell(1, name), "γ");
    // Leaving the row commits what was typed.
    editor->setText("δ");
    // SelectCell commits while Row() still names the old row, so the text lands in the row being
    // left and not in the one being entered.
    Grid.SetRow(Rows["Πλήθος"]);
    EXPECT_EQ(Commits.size(), 2u);
    EXPECT_EQ(Grid.Cell(1, name), "δ");
    // Hiding the editor writes its text to its cell, without a commit.
    Editor()->setText("7");
    // FUpdateTextOnHide makes hiding store the text. OnCommitEdit is called by CommitEditorText,
    // and hiding does not go that way.
    Grid.HideEdit();
    EXPECT_EQ(Grid.Cell(1, Rows["Πλήθος"]), "7");
    EXPECT_EQ(Commits.size(), 2u);
}

// Clear takes the editor away with the rows: hiding the focused editor
// gives the grid the focus, which filled the editor again from the row it
// showed, reading the property of an object that may be gone (the
// properties cleared after the item they showed was freed).
TEST_F(ValueListEditor, ClearReadsNoRowOfWhatItTakesAwayWhenTheEditorHadTheFocus)
{
    Fill();
    Grid.SetRow(Rows["Όνομα"]);
    TInplaceEdit* editor = Editor();
    ASSERT_TRUE(editor);
    Grid.activateWindow();
    QApplication::setActiveWindow(&Grid);
    editor->setFocus();
    QApplication::processEvents();
    // If the editor did not have the focus, hiding it would hand none to the grid and the test
    // would prove nothing, so this is asserted first.
    ASSERT_TRUE(editor->hasFocus());
    int read = 0;
    // GetEditText calls this handler when it supplies the editor's text, so the count shows
    // whether Clear read a row on its way.
    Grid.OnGetEditText = [&](int, int, std::string&) { ++read; };
    Grid.Clear();
    EXPECT_EQ(read, 0);
    // The handler refers to a local variable and the grid outlives the test body, so the handler
    // is taken out again.
    Grid.OnGetEditText = nullptr;
}

TEST_F(ValueListEditor, ACommitThatFillsTheGridAnewOnLeavingARowNeverLeavesTheCurrentRowPastTheEnd)
{
    Fill(true);
    const int last = Rows["Ύψος"];
    Grid.SetRow(Rows["Όνομα"]);
    // The commit fills the grid again, shorter.
    Grid.OnCommitEdit = [this](int, int) {
        Grid.Clear();
        Grid.InsertPropertyRow("", 1, rdDummy, nullptr);
        Grid.InsertPropertyRow("x", 18, rdProperty, Objects.MixProperties().front());
    };
    Editor()->setText("ζ");
    // SetRow accepts the number because the tall row still exists. The commit inside the move then
    // cuts the grid to two rows, so the number lies past the end before the move is finished.
    Grid.SetRow(last);
    EXPECT_LT(Grid.Row(), Grid.RowCount());
    EXPECT_EQ(Grid.GetRowCount(), 2);
}

TEST_F(ValueListEditor, ADoubleClickOnATruthValueTogglesItAndOnAListOpensTheList)
{
    Fill();
    std::vector<int> toggled;
    Grid.OnToggleProperty = [&](int r) { toggled.push_back(r); };
    const int flag = Rows["Σημαία"];
    Grid.SetRow(flag);
    ASSERT_TRUE(Editor());
    // EditorDoubleClicked asks IsBoolean: a truth value goes to OnToggleProperty with its row, and
    // other values open their list.
    QTest::mouseDClick(Editor(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(toggled.size(), 1u);
    EXPECT_EQ(toggled[0], flag);
    EXPECT_FALSE(Editor()->ListVisible());
    Grid.SetRow(Rows["Είδος"]);
    QTest::mouseDClick(Editor(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(toggled.size(), 1u);
    EXPECT_TRUE(Editor()->ListVisible());
    Editor()->CloseUp(false);
}

TEST_F(ValueListEditor, OnlyBordersBelowResizableRowsMoveAndTheyStayWithinTheirLimits)
{
    Fill(true);
    std::vector<int> resized;
    Grid.OnRowResize = [&](int r) { resized.push_back(r); };
    const int tall = Rows["Ύψος"];
    const int count = Rows["Πλήθος"];
    const QRect below = Grid.GetRowRect(count);
    // The press lies on the border itself, but the row has no paResizable, so no sizing starts and
    // the height stays 18.
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, QPoint(40, below.bottom() + 1));
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, QPoint(40, below.bottom() + 20));
    EXPECT_EQ(Grid.RowHeight(count), 18);
    EXPECT_TRUE(resized.empty());
    // Live while dragged, held within 10..40.
    const QRect r = Grid.GetRowRect(tall);
    // The border lies at r.top() + 20, the very point pressed, so the offset is 0 and the new
    // height is the pointer's distance from r.top(): 30 after the move, and 90 cut to 40 at the
    // release.
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, QPoint(40, r.bottom() + 1));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, r.top() + 30), Grid.viewport()->mapToGlobal(QPointF(40, r.top() + 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Grid.viewport(), &move);
    EXPECT_EQ(Grid.RowHeight(tall), 30);
    EXPECT_TRUE(resized.empty());
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, QPoint(40, r.top() + 90));
    EXPECT_EQ(Grid.RowHeight(tall), 40);
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0], tall);
    const QRect r2 = Grid.GetRowRect(tall);
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, QPoint(40, r2.bottom() + 1));
    // Two pixels below the top would give a height of 2, which the property's lower limit raises
    // to 10.
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, QPoint(40, r2.top() + 2));
    EXPECT_EQ(Grid.RowHeight(tall), 10);
    // The name column's border moves on any row.
    std::vector<int> cols;
    Grid.OnColResize = [&](int c) { cols.push_back(c); };
    const int edge = Grid.ColWidth(0);
    // The drag adds 25 to the name column and AdjustColWidths takes 25 from the value column, so
    // the two still fill the viewport. OnColResize comes once, at the release.
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, QPoint(edge, Center(0, count).y()));
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, QPoint(edge + 25, Center(0, count).y()));
    EXPECT_EQ(Grid.ColWidth(0), edge + 25);
    EXPECT_EQ(Grid.ColWidth(0) + Grid.ColWidth(1), Grid.viewport()->width());
    EXPECT_EQ(cols, std::vector<int>{0});
}

TEST_F(ValueListEditor, AHeadingButtonClicksOnlyWhenPressedAndReleasedOnItAfterItWasDrawn)
{
    Fill();
    int clicks = 0;
    TRowDataButton& button = Grid.GetRowData(1).AddButton();
    button.OnClick = [&](TRowDataButton&) { ++clicks; };
    const QRect heading = Grid.GetRowRect(1);
    // The first button starts ButtonWidth + 3 pixels left of heading.right(), so this point is 3
    // pixels inside its left edge.
    const QPoint at(heading.right() - Grid.ButtonWidth, heading.center().y());
    // Never drawn: it cannot be hit.
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, 0);
    QImage image(Grid.viewport()->size(), QImage::Format_RGB32);
    {
        QPainter p(&image);
        // DrawButtons stores the bounds and sets Valid while it paints, so drawing into an image
        // is enough to make the button hittable.
        Grid.DrawButtons(p, heading, 1);
    }
    TRowDataButton& drawn = Grid.GetRowData(1).Buttons.front();
    ASSERT_TRUE(drawn.Valid);
    EXPECT_EQ(drawn.BoundsLeft, heading.right() + 1 - Grid.ButtonWidth - 4);
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(drawn.Pressed);
    // Moving off releases it; a release elsewhere clicks nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(4, heading.center().y()),
                     Grid.viewport()->mapToGlobal(QPointF(4, heading.center().y())), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Grid.viewport(), &move);
    EXPECT_FALSE(drawn.Pressed);
    // FPressedRow still names the heading, but no button lies under x = 4, so the release only
    // clears the pressed state.
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, QPoint(4, heading.center().y()));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ValueListEditor, TheHintOfAPropertyIsAskedOnceWhileThePointerStaysOnIt)
{
    Fill();
    int asked = 0;
    Grid.PropertyHint = [&](int r) {
        ++asked;
        return r == Rows["Μήκος"] ? std::string("Αντικείμενο (2)") : std::string();
    };
    const int length = Rows["Μήκος"];
    // The first move asks for the hint and stores the property in LastHintElement. The moves to 25
    // and 30 find the same element and skip UpdateHint. An empty hint would not be remembered and
    // would be asked for again.
    for (int dx : {0, 5, 10}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(20 + dx, Center(0, length).y()),
                         Grid.viewport()->mapToGlobal(QPointF(20 + dx, Center(0, length).y())), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Grid.viewport(), &move);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Grid.CurrentHint().toStdString(), "Αντικείμενο (2)");
    EXPECT_EQ(Grid.LastHintElement, Grid.GetObjectProperty(length));
}

TEST_F(ValueListEditor, AMovedRowTakesItsRecordAndLineAndTheCurrentRowFollows)
{
    Fill();
    const int name = Rows["Όνομα"], kind = Rows["Είδος"];
    TObjectProperty* moved = Grid.GetObjectProperty(kind);
    Grid.SetRow(name);
    std::vector<std::pair<int, int>> told;
    Grid.OnRowMoved = [&](int from, int to) { told.emplace_back(from, to); };
    Grid.MoveRow(kind, name);
    EXPECT_EQ(Grid.GetObjectProperty(name), moved);
    EXPECT_EQ(Grid.CellText(name), "Α");
    // The row came from below and went in at the current row's place, which pushed the current row
    // down by one.
    EXPECT_EQ(Grid.Row(), name + 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::make_pair(kind, name));

    // By the mouse: a press on the fixed column starts the move, the
    // release moves the row to the row under the pointer.
    Grid.SetOptions(InspectorOptions | goRowMoving);
    Grid.SetFixedCols(1);
    const int count = Rows["Πλήθος"];
    TObjectProperty* dragged = Grid.GetObjectProperty(count);
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, Center(0, count));
    EXPECT_EQ(Grid.State(), gsRowMoving);
    QMouseEvent move(QEvent::MouseMove, QPointF(Center(0, 2)), Grid.viewport()->mapToGlobal(QPointF(Center(0, 2))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Grid.viewport(), &move);
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, Center(0, 2));
    EXPECT_EQ(Grid.State(), gsNormal);
    // Row 2 is the first place below the dummy and the heading, so the dragged property now leads
    // the list.
    EXPECT_EQ(Grid.GetObjectProperty(2), dragged);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], std::make_pair(count, 2));
}

TEST_F(ValueListEditor, WithoutEditingADragSelectsTheRowsBetweenAndTheReleaseClicksOnce)
{
    Fill();
    // Without goEditing a press goes to StartSelecting and does not call OnClick itself; the
    // single click counted below comes with the release.
    Grid.SetOptions((InspectorOptions & ~(goEditing | goAlwaysShowEditor)) | goRangeSelect);
    int clicks = 0;
    Grid.OnClick = [&] { ++clicks; };
    const int from = Rows["Όνομα"], to = Rows["Πλήθος"];
    // Pressed on the name column: the value column is the current one.
    QTest::mousePress(Grid.viewport(), Qt::LeftButton, {}, Center(0, from));
    EXPECT_EQ(Grid.State(), gsSelecting);
    const QPointF at(Center(1, to));
    QMouseEvent move(QEvent::MouseMove, at, Grid.viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Grid.viewport(), &move);
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, Center(1, to));
    EXPECT_EQ(Grid.State(), gsNormal);
    EXPECT_EQ(Grid.Row(), from);
    // The row where the drag began stays current, while the selection reaches to the row of the
    // release and covers the value column alone.
    EXPECT_EQ(Grid.Selection(), (TGridRect{1, from, 1, to}));
    EXPECT_EQ(clicks, 1);
}

TEST(PopupSearch, TypedCharactersFindTheFirstEntryAndAPauseStartsAgain)
{
    TPopupSearch s;
    const QStringList entries{"Άσφαλτος", "Βράχος", "Βάλτος", "Γη"};
    // A small β finds "Βράχος", so case does not matter. The ά that follows makes the text "βά",
    // which passes over that entry and finds "Βάλτος".
    EXPECT_EQ(TPopupSearch::Find(entries, s.Type(QChar(u'β'), 0)), 1);
    EXPECT_EQ(TPopupSearch::Find(entries, s.Type(QChar(u'ά'), 500)), 2);
    EXPECT_EQ(s.Text().size(), 2);
    // More than two seconds later: a new search.
    EXPECT_EQ(TPopupSearch::Find(entries, s.Type(QChar(u'Γ'), 2501)), 3);
    // The text is now "Γx". No entry starts with it, so the answer is -1 and not the last match.
    EXPECT_EQ(TPopupSearch::Find(entries, s.Type(QChar(u'x'), 2600)), -1);
    // Forty more characters arrive within the time limit; the text stops growing at MaxLength.
    for (int i = 0; i < 40; ++i)
        s.Type(QChar(u'a'), 2700);
    EXPECT_EQ(s.Text().size(), TPopupSearch::MaxLength);
}

TEST_F(ValueListEditor, TypingInAnOpenPickListChoosesTheEntryThatStartsWithTheText)
{
    Fill();
    Grid.SetRow(Rows["Είδος"]);
    TInplaceEdit* editor = Editor();
    ASSERT_TRUE(editor);
    int64_t now = 10000;
    // The editor's clock is replaced, so a pause is made by adding to now and not by waiting.
    editor->TickCount = [&] { return now; };
    editor->DropDown();
    ASSERT_TRUE(editor->ListVisible());
    const auto type = [&](const char* text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(text));
        QApplication::sendEvent(editor->PickList(), &key);
    };
    type("γ");
    EXPECT_EQ(editor->PickList()->currentRow(), 2);
    // 2500 is past the limit of two seconds, so β begins a new search. Otherwise the text would be
    // "γβ", which no entry starts with.
    now += 2500;
    type("β");
    EXPECT_EQ(editor->PickList()->currentRow(), 1);
    // Typing only moves the selection in the list; the value is committed by Enter.
    EXPECT_TRUE(Commits.empty());
    QTest::keyClick(editor->PickList(), Qt::Key_Return);
    EXPECT_EQ(Commits.size(), 1u);
    EXPECT_EQ(Grid.Cell(1, Rows["Είδος"]), "Β");
}

TEST_F(ValueListEditor, ACharacterTypedOnTheGridGoesIntoTheEditorAndOneBeyond255OpensNothing)
{
    Fill();
    const int count = Rows["Πλήθος"];
    Grid.SetRow(count);
    ASSERT_TRUE(Editor());
    // The grid has the keyboard (a move by keys leaves it there).
    Grid.setFocus();
    // The cell holds "0" and the editor has it selected, so the digit takes its place; without the
    // selection both digits would remain.
    QTest::keyClick(&Grid, Qt::Key_4);
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->text(), "4");  // the selected text was replaced
    EXPECT_TRUE(Editor()->Modified());
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(Grid.Cell(1, count), "4");

    // A Greek letter on the grid opens nothing and leaves the text alone.
    Grid.setFocus();
    const QString before = Editor()->text();
    // α is U+03B1, 945 in decimal and thus beyond 255.
    QKeyEvent alpha(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("α"));
    QApplication::sendEvent(&Grid, &alpha);
    EXPECT_EQ(Editor()->text(), before);
    // Nor does a control character other than Backspace.
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    // Ctrl+A arrives as the character with code 1, which must not replace the text either.
    QApplication::sendEvent(&Grid, &ctrl);
    EXPECT_EQ(Editor()->text(), before);
}

}  // namespace
}  // namespace vialtro
