// The point-list window: opened by the inspector's point-list row over the
// one selected line, edited in one undo block a commit, following the
// selection while it shows, its current row following the view's point.
#include "editing_test_support.h"

#include "core/property_types.h"
#include "properties/dialog_editors.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_error.h"
#include "properties/typed_editor_services.h"
#include "ui/inspector/property_grid.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/point_list_form.h"

#include <QKeyEvent>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

class PointListWindow : public EditingWindow {
protected:
    void SetUp() override
    {
        EditingWindow::SetUp();
        BuildPropertyTypes();
        RegisterPointListWindow({});
    }
    void TearDown() override
    {
        if (PointListFormMade())
            PointListForm().Unbind();
        TypedEditorServices().PointListOwnerOf = nullptr;
        EditingWindow::TearDown();
    }
    TDrawingLine& AddLine(std::initializer_list<std::pair<double, double>> points)
    {
        TDrawingLine& line = *Drawing().GetDefaultLayer()->NewLine();
        for (auto [x, y] : points)
            line.AddPoint(-1, x, y, 0, false);
        line.ReCalcLimits();
        return line;
    }
    // The inspector's row of an item's points, its count read from Count.
    bool EditRow(TCloneable& owner)
    {
        TObjectListProperty row;
        row.SetOwnerObject(&owner);
        row.ReadP = &Count;
        return row.Edit();
    }
    int32_t Count = 0;
};

TEST_F(PointListWindow, TheRowListsTheSoleSelectedLinesPointsAndACommitIsOneUndoBlock)
{
    TDrawingLine& line = AddLine({{0, 0}, {10, 0}, {10, 5}});
    line.SelectItem();
    Form->SelectionChanged();
    Count = line.Count();
    EXPECT_FALSE(EditRow(line));  // the window is modeless
    TPointListForm& w = PointListForm();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.Item(), &line);
    EXPECT_EQ(w.windowTitle().toStdString(), "Λίστα Σημείων");
    TPropertyGrid& grid = *w.PointGrid;
    EXPECT_EQ(grid.PropRowCount, 4);  // a row a point below the captions
    EXPECT_EQ(grid.PropColCount, 4);  // the numbers, then X, Y and Z
    EXPECT_EQ(grid.CellText(1, 2), "10.000");
    EXPECT_EQ(grid.CellText(2, 3), "5.000");
    EXPECT_EQ(grid.ColumnEditor(1)->GUID, ptPointX);
    w.resize(320, 160);
    QApplication::processEvents();
    EXPECT_TRUE(WidgetMatchesGolden(w, "point_list_window"));

    const size_t blocks = Undo().UndoCaptions().size();
    grid.SetCurrentCell(2, 3);
    grid.SetEditText(2, 3, "7");
    grid.Commit();
    EXPECT_EQ(line.GetPointY(2), 7);
    EXPECT_EQ(Undo().UndoCaptions().size(), blocks + 1);
    ASSERT_TRUE(Undo().UndoAction());
    EXPECT_EQ(line.GetPointY(2), 5);
}

TEST_F(PointListWindow, OpensCentredOnItsWorkWindowNotAtTheScreensCorner)
{
    if (PointListFormMade()) {  // the one window of the program, as an earlier test left it
        PointListForm().hide();
        PointListForm().setProperty("placed", false);
    }
    Form->resize(700, 500);
    Form->move(200, 150);
    Form->show();
    QApplication::processEvents();
    TDrawingLine& line = AddLine({{0, 0}, {10, 0}});
    line.SelectItem();
    Form->SelectionChanged();
    Count = line.Count();
    EditRow(line);
    TPointListForm& w = PointListForm();
    ASSERT_TRUE(w.isVisible());
    const QPoint centre = w.frameGeometry().center();
    EXPECT_LE((centre - Form->frameGeometry().center()).manhattanLength(), 4);

    // Closed and opened again, it stays where it was moved to.
    w.move(40, 300);
    w.hide();
    EditRow(line);
    EXPECT_EQ(w.pos(), QPoint(40, 300));
}

TEST_F(PointListWindow, OnlyOneSelectedLineOpensItAndAnotherClassRaises)
{
    TDrawingLine& a = AddLine({{0, 0}, {1, 1}});
    TDrawingLine& b = AddLine({{5, 0}, {6, 1}});
    a.SelectItem();
    b.SelectItem();
    Form->SelectionChanged();
    Count = 2;
    EXPECT_FALSE(EditRow(a));
    EXPECT_FALSE(PointListFormMade() && PointListForm().isVisible());

    Grx().ClearSelected();
    TScriptedItem& other = AddScripted(3, 3);
    other.SelectItem();
    Form->SelectionChanged();
    try {
        EditRow(other);
        FAIL() << "no exception";
    } catch (const EPropertyError& e) {
        EXPECT_STREQ(e.what(), "TObjectListPropety.Edit: Unknown item");
    }
}

TEST_F(PointListWindow, WhileShownItFollowsTheSelectionAndHidesForAnythingElse)
{
    TDrawingLine& a = AddLine({{0, 0}, {1, 1}});
    TDrawingLine& b = AddLine({{5, 0}, {6, 1}, {7, 3}, {9, 9}});
    a.SelectItem();
    Form->SelectionChanged();
    Count = 2;
    EditRow(a);
    TPointListForm& w = PointListForm();
    ASSERT_TRUE(w.isVisible());

    Grx().ClearSelected();
    b.SelectItem();
    Form->SelectionChanged();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Item(), &b);
    EXPECT_EQ(w.PointGrid->PropRowCount, 5);

    Grx().ClearSelected();
    AddScripted(3, 3).SelectItem();
    Form->SelectionChanged();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Item(), nullptr);
    EXPECT_EQ(w.PointGrid->PropRowCount, 1);  // its properties are gone with the item

    // Hidden, it stays hidden.
    Grx().ClearSelected();
    b.SelectItem();
    Form->SelectionChanged();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PointListWindow, TheCurrentRowGoesToTheViewsSelectedPointUnlessAlreadyThere)
{
    TDrawingLine& line = AddLine({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    line.SelectItem();
    Form->SelectionChanged();
    Count = 4;
    EditRow(line);
    TPointListForm& w = PointListForm();
    TPropertyGrid& grid = *w.PointGrid;
    ASSERT_EQ(Grx().CurrentItem(), &line);

    Grx().CurrentData.Item = 2;
    w.GoToSelectedPoint();
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 1);
    // The row already current: its cell stays.
    grid.SetCurrentCell(3, 3);
    w.GoToSelectedPoint();
    EXPECT_EQ(grid.Col(), 3);
    // No selected point: the first row.
    Grx().CurrentData.Item = -1;
    w.GoToSelectedPoint();
    EXPECT_EQ(grid.Row(), 1);

    // F4 goes to the selected point's row, column 1.
    Grx().CurrentData.Item = 3;
    grid.SetCurrentCell(2, 1);
    QKeyEvent f4(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(&w, &f4);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Col(), 1);
}

}  // namespace
