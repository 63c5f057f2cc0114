// The property grid: columns from index properties, Tab wrapping, Ctrl+A,
// a typed value applied to a run of selected rows as one undo block with
// one change notice, and the pending text rules.
#include "ui/inspector/property_grid.h"

#include "core/property_types.h"
#include "document/project.h"
#include "document/undo.h"
#include "properties/object_inspector.h"
#include "properties/prop_canvas.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

using namespace vialtro;

namespace {

// An object whose rows the grid shows; a clone keeps the rows for undo.
class TRowItem : public TCloneable {
public:
    bool Undoable() const override { return true; }
    // Rows are counted from 0 here while the grid counts its data rows from 1, so grid row 3 is
    // Rows[2]; at() throws for an index outside the vector.
    double GetRow(int i) const { return Rows.at(static_cast<size_t>(i)); }
    void SetRow(int i, double v) { Rows.at(static_cast<size_t>(i)) = v; }
    std::vector<double> Rows;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override { return std::make_unique<TRowItem>(); }
    void AssignTo(TCloneable& clone) const override { static_cast<TRowItem&>(clone).Rows = Rows; }
};

// X and Y are one object per column, so a write that lands in the wrong column shows up in the
// other vector. Project is declared before Grid and so outlives it, which matters because Fill
// hands the grid a bare pointer to the project's undo.
class PropertyGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildPropertyTypes();
        X.Rows = {1, 2, 3, 4, 5, 6};
        Y.Rows = {10, 20, 30, 40, 50, 60};
        Grid.Inspector->Start();
        // Each row registers its own property of every column.
        for (int row = 0; row < 6; ++row) {
            Grid.Inspector->AddIndexProperty(PropertyType(ptVertexX), MakeGetter<&TRowItem::GetRow>(&X),
                                             MakeSetter<&TRowItem::SetRow>(&X), PropertyClassOf<TRealProperty>(), &X);
            Grid.Inspector->AddIndexProperty(PropertyType(ptVertexY), MakeGetter<&TRowItem::GetRow>(&Y),
                                             MakeSetter<&TRowItem::SetRow>(&Y), PropertyClassOf<TRealProperty>(), &Y);
        }
        Grid.Inspector->Finish(6);
        Grid.OnChange = [this] { ++Changes; };
        Grid.resize(400, 300);
        Grid.show();
        // Filling raises no change notice of its own: the test that commits nothing still expects
        // Changes to be 0.
        Grid.Fill(6, Project.OrizUndo.get());
    }
    // Runs while X and Y still exist; declared after Project, they are destroyed before it and its
    // undo.
    void TearDown() override { Project.OrizUndo->Reset(); }
    TProject Project;
    TRowItem X, Y;
    TPropertyGrid Grid;
    int Changes = 0;
};

}  // namespace

TEST_F(PropertyGrid, TabWrapsFromTheLastColumnToTheFirstAndBack)
{
    // Two property columns plus column 0, which is there even in a grid without properties. Tab
    // skips column 0, so the cursor goes 1, 2, 1 and Shift+Tab takes it from 1 to 2.
    ASSERT_EQ(Grid.PropColCount, 3);
    EXPECT_EQ(Grid.Col(), 1);
    QTest::keyClick(&Grid, Qt::Key_Tab);
    EXPECT_EQ(Grid.Col(), 2);
    QTest::keyClick(&Grid, Qt::Key_Tab);
    EXPECT_EQ(Grid.Col(), 1);
    QTest::keyClick(&Grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Grid.Col(), 2);
}

TEST_F(PropertyGrid, EnterOnSelectedRowsSetsThemAllInOneBlockAndOneNotice)
{
    Grid.SetCurrentCell(1, 3);
    // The model counts from 0, so its rows 2 to 5 in column 0 are grid rows 3 to 6 in column 1.
    // ClearAndSelect drops whatever SetCurrentCell had selected.
    Grid.selectionModel()->select(QItemSelection(Grid.model()->index(2, 0), Grid.model()->index(5, 0)),
                                  QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(Grid.SelectionTop(), 3);
    EXPECT_EQ(Grid.SelectionBottom(), 6);
    // The text is only pending until Enter, which writes it to Rows[2] through Rows[5] of X.
    Grid.SetEditText(1, 3, "7.5");
    EXPECT_TRUE(Grid.NeedCommit);
    QTest::keyClick(&Grid, Qt::Key_Return);
    EXPECT_EQ(X.Rows, (std::vector<double>{1, 2, 7.5, 7.5, 7.5, 7.5}));
    EXPECT_EQ(Y.Rows[2], 30);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Project.OrizUndo->BlockCount(), 1);
    // One undo step brings back all four rows, since they were written in one block.
    Project.OrizUndo->UndoAction();
    EXPECT_EQ(X.Rows, (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST_F(PropertyGrid, AnEqualTextSetsNothingAndAnEmptyOneIsNeverCommitted)
{
    Grid.SetCurrentCell(1, 2);
    Grid.SetEditText(1, 2, Grid.CellText(1, 2));
    EXPECT_FALSE(Grid.NeedCommit);
    Grid.SetEditText(1, 2, "");
    EXPECT_FALSE(Grid.NeedCommit);
    // The flag is forced on with an empty value, so that Commit itself has to refuse it, not only
    // SetEditText.
    Grid.NeedCommit = true;
    Grid.CommitValue.clear();
    Grid.Commit();
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Project.OrizUndo->BlockCount(), 0);
}

TEST_F(PropertyGrid, CtrlASelectsEveryDataRowOfTheColumn)
{
    Grid.SetCurrentCell(2, 4);
    QTest::keyClick(&Grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Grid.SelectionTop(), 1);
    EXPECT_EQ(Grid.SelectionBottom(), 6);
    // Model column 1 is grid column 2, the current one; no index of the other column may be in the
    // selection.
    for (const QModelIndex& i : Grid.selectionModel()->selectedIndexes())
        EXPECT_EQ(i.column(), 1);
}

TEST_F(PropertyGrid, WidthsAndTheCurrentCellSurviveARefill)
{
    // Column 7 lies beyond the columns the grid shows. Giving it a width makes entries for the
    // columns before it, and those must hold the default width.
    Grid.SetPropDefColWidths(7, 50);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(Grid.PropDefColWidths(i), Grid.PropDefColWidth) << i;
    EXPECT_EQ(Grid.PropDefColWidths(7), 50);
    // There is no column 9, so Fill brings the cursor to the last column, 2. Row 4 lies within the
    // six rows and is kept.
    Grid.PropCol = 9;
    Grid.PropRow = 4;
    Grid.Fill(6, Project.OrizUndo.get());
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Grid.Row(), 4);
}

TEST(PropertyGridEmpty, WithoutPropertiesThereIsNothingToShowOrEdit)
{
    TPropertyGrid grid;
    grid.Inspector->Start();
    grid.Inspector->Finish(3);
    // A null undo is accepted, and three rows without a property still leave only column 0.
    grid.Fill(3, nullptr);
    EXPECT_EQ(grid.PropColCount, 1);
    EXPECT_EQ(grid.CellText(1, 1), "");
    EXPECT_EQ(grid.ColumnEditor(1), nullptr);
}

TEST_F(PropertyGrid, EscInAChangedCellBringsBackItsTextAndKeepsTheBoxOpen)
{
    Grid.SetCurrentCell(1, 2);
    Grid.edit(Grid.currentIndex());
    auto* line = Grid.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    const QString start = line->text();
    EXPECT_EQ(start.toStdString(), Grid.CellText(1, 2));
    line->setText("99");
    // The first Esc only takes the edit back, and leaves the restored text selected so that typing
    // replaces it.
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(line->text(), start);
    EXPECT_EQ(line->selectedText(), start);
    EXPECT_TRUE(line->isVisible());
    // Unchanged, Esc closes the box and nothing was written.
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_FALSE(line->isVisible());
    // Grid row 2 is Rows[1], which still holds its starting value.
    EXPECT_EQ(X.Rows[1], 2);
    EXPECT_EQ(Project.OrizUndo->BlockCount(), 0);
}

TEST_F(PropertyGrid, APressInsideTheSelectionKeepsItForTheEditor)
{
    Grid.SetCurrentCell(1, 3);
    Grid.selectionModel()->select(QItemSelection(Grid.model()->index(2, 0), Grid.model()->index(5, 0)),
                                  QItemSelectionModel::ClearAndSelect);
    // Model row 4 is grid row 5, inside the selected rows 3 to 6. The press must leave both the
    // selection and the current row, 3, as they are.
    const QPoint inside = Grid.visualRect(Grid.model()->index(4, 0)).center();
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(Grid.SelectionTop(), 3);
    EXPECT_EQ(Grid.SelectionBottom(), 6);
    EXPECT_EQ(Grid.Row(), 3);
    // A press outside moves as usual.
    const QPoint outside = Grid.visualRect(Grid.model()->index(0, 1)).center();
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, outside);
    EXPECT_EQ(Grid.Col(), 2);
    EXPECT_EQ(Grid.SelectionTop(), 1);
    EXPECT_EQ(Grid.SelectionBottom(), 1);
}

namespace {

// A list column whose entries the property draws itself, counting them.
class TDrawnListProperty : public TRealProperty {
public:
    // Static, because the inspector makes the property object from its class and the test holds no
    // pointer to it.
    static inline std::vector<std::string> Drawn;
    std::string GetClassIdentifier() const override { return "TDrawnListProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paCustomDrawValue; }
    // Gives 1.000, 2.000 and 3.000; the empty string from index 3 on ends the list, so the combo
    // box gets three items.
    std::string GetListValue(int i) override { return i < 3 ? std::to_string(i + 1) + ".000" : std::string(); }
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override
    {
        EXPECT_TRUE(drawingList);
        EXPECT_EQ(rect.Bottom - rect.Top, 16);
        Drawn.push_back(value);
        TRealProperty::ListDrawValue(value, canvas, rect, selected, drawingList);
    }
};

}  // namespace

TEST(PropertyGridPickList, ACustomDrawnColumnsListIsDrawnByItsPropertyAtItsItemHeight)
{
    BuildPropertyTypes();
    TRowItem items;
    items.Rows = {1, 2};
    TPropertyGrid grid;
    // At scale 1 the item height expected below is a plain 16 pixels.
    grid.DPIScale = 1;
    grid.Inspector->Start();
    for (int row = 0; row < 2; ++row)
        grid.Inspector->AddIndexProperty(PropertyType(ptVertexX), MakeGetter<&TRowItem::GetRow>(&items),
                                         MakeSetter<&TRowItem::SetRow>(&items),
                                         PropertyClassOf<TDrawnListProperty>(), &items);
    grid.Inspector->Finish(2);
    grid.resize(300, 200);
    grid.show();
    grid.Fill(2, nullptr);
    grid.SetCurrentCell(1, 1);
    grid.edit(grid.currentIndex());
    auto* combo = grid.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    QAbstractItemView* list = combo->view();
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 16);
    EXPECT_EQ(list->itemDelegate()->sizeHint(option, list->model()->index(1, 0)).height(), 16);
    // Entries drawn while the editor opened are dropped, so that only the paint call below is
    // counted.
    TDrawnListProperty::Drawn.clear();
    QImage image(120, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    option.state = QStyle::State_Selected;
    list->itemDelegate()->paint(&painter, option, list->model()->index(1, 0));
    painter.end();
    EXPECT_EQ(TDrawnListProperty::Drawn, std::vector<std::string>{"2.000"});
    // Selected entries lie on the highlight colour.
    EXPECT_EQ(image.pixelColor(119, 0), combo->palette().color(QPalette::Highlight));
}
