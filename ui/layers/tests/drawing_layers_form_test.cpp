// The drawing layers window: its order of layers, its columns, new layers
// as undo steps, and deletion with its refusals and confirmations.
#include "ui/layers/drawing_layers_form.h"

#include "graphics/tests/drawing_view_test_support.h"

#include "core/message_box.h"
#include "core/property_types.h"
#include "document/undo.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/line_type.h"
#include "properties/object_inspector.h"
#include "properties/typed_editor_services.h"
#include "properties/typed_editors.h"
#include "ui/inspector/property_grid.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QFont>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <QHeaderView>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vialtro {
namespace {

using vialtro::testing::TDrawingProject;

struct DrawingLayersForm : ::testing::Test {
    void SetUp() override
    {
        CreateLineTypes();
        BuildPropertyTypes();
        QApplication::setFont(QFont("DejaVu Sans", 8));
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return Answer;
        });
        Form = std::make_unique<TDrawingLayersForm>();
        Form->resize(420, 200);
    }
    void TearDown() override
    {
        Form.reset();
        SetMessageBoxHandler(Previous);
        FreeLineTypes();
    }
    void Bind() { Form->Bind(P.Drawing.get(), P.View, P.Project.OrizUndo.get()); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (TDrawingLayer* l : Form->LayerList())
            names.push_back(l->Name);
        return names;
    }
    // Selects data rows top to bottom (1-based) of a column.
    void SelectRows(int column, int top, int bottom)
    {
        TPropertyGrid& g = Form->LayerGrid();
        g.SetCurrentCell(column, top);
        QItemSelection s(g.model()->index(top - 1, column - 1), g.model()->index(bottom - 1, column - 1));
        g.selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
    }

    TDrawingProject P;
    std::unique_ptr<TDrawingLayersForm> Form;
    TMessageBoxHandler Previous;
    std::vector<std::string> Boxes;
    int Answer = mrYes;
};

TEST_F(DrawingLayersForm, ListsTheDefaultLayerFirstThenTheOthersByName)
{
    P.Drawing->NewLayer("b");
    P.Drawing->NewLayer("A");
    P.Drawing->NewLayer("c");
    Bind();
    const std::string first = P.Drawing->GetDefaultLayerName();
    EXPECT_EQ(Names(), (std::vector<std::string>{first, "A", "b", "c"}));
    // Row 2 (A) is the drawing's layer 2.
    EXPECT_EQ(Form->LayerRowToIndex(1), 2);
    TPropertyGrid& g = Form->LayerGrid();
    EXPECT_EQ(g.Inspector->PropEditors.size(), 7u);
    EXPECT_EQ(g.CellText(1, 3), "b");
    // The flag columns' widths, widened where a title needs more.
    EXPECT_GE(g.columnWidth(4), 48);
    EXPECT_GE(g.columnWidth(5), 52);
    EXPECT_GE(g.columnWidth(6), 64);
}

TEST_F(DrawingLayersForm, WithoutADrawingNothingIsReadOrAsked)
{
    Form->Bind(nullptr, nullptr, nullptr);
    EXPECT_EQ(Form->LayerGrid().model()->rowCount(), 0);
    Form->BtnNewLayerClick();
    Form->DelLayerBtnClick();
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(DrawingLayersForm, EachNewLayerIsAnUndoStepOfItsOwnWithAUniqueName)
{
    Bind();
    int changed = 0;
    Form->OnLayersChanged = [&] { ++changed; };
    Form->BtnNewLayerClick();
    Form->BtnNewLayerClick();
    ASSERT_EQ(P.Drawing->Count(), 3);
    EXPECT_NE(P.Drawing->Layer(1)->Name, P.Drawing->Layer(2)->Name);
    const auto captions = P.Project.OrizUndo->UndoCaptions();
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions[0], captions[1]);
    EXPECT_EQ(Form->LayerList().size(), 3u);
    EXPECT_EQ(changed, 2);
}

TEST_F(DrawingLayersForm, TheDefaultLayerAloneIsRefusedByName)
{
    P.Drawing->NewLayer("roads");
    Bind();
    Form->LayerGrid().SetCurrentCell(1, 1);
    Form->DelLayerBtnClick();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(P.Drawing->GetDefaultLayerName()), std::string::npos);
    EXPECT_EQ(P.Drawing->Count(), 2);
}

TEST_F(DrawingLayersForm, DeletingSeveralNamesKeepsTheDefaultLayerAndTakesTheOthersWithTheirItems)
{
    TDrawingLayer* a = P.Drawing->NewLayer("a");
    P.Drawing->NewLayer("b");
    TDrawingLine* line = a->NewLine();
    line->AddPoint(-1, 0, 0, 0, false);
    line->AddPoint(-1, 1, 1, 0, false);
    Bind();
    SelectRows(1, 1, 3);
    Form->DelLayerBtnClick();
    ASSERT_EQ(Boxes.size(), 1u);  // the one confirmation
    ASSERT_EQ(P.Drawing->Count(), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{P.Drawing->GetDefaultLayerName()}));
}

TEST_F(DrawingLayersForm, ADeleteIsOneUndoBlockThatGivesTheLayersBackWithTheirItems)
{
    P.Drawing->NewLayer("a");
    TDrawingLayer* b = P.Drawing->NewLayer("b");
    TUndo& undo = *P.Project.OrizUndo;
    undo.NewBlock("line in b");
    TDrawingLine* line = b->NewLine();
    line->AddPoint(-1, 0, 0, 0, false);
    undo.AddAction(atCreated, line);
    undo.BlockDone();
    Bind();
    // Rows 1 to 3 of the names: the default layer is kept, a and b go in
    // one block, the earlier history stays.
    SelectRows(1, 1, 3);
    Form->DelLayerBtnClick();
    ASSERT_EQ(P.Drawing->Count(), 1);
    EXPECT_EQ(undo.BlockCount(), 2);
    ASSERT_FALSE(undo.UndoCaptions().empty());
    EXPECT_EQ(undo.UndoCaptions()[0], "Διαγραφή ενοτήτων");
    ASSERT_TRUE(undo.UndoAction());
    Form->FillLayerGrid();
    EXPECT_EQ(Names(), (std::vector<std::string>{P.Drawing->GetDefaultLayerName(), "a", "b"}));
    ASSERT_EQ(b->Count(), 1);
    EXPECT_EQ(b->Item(0), line);
    // The line's own act reaches it again.
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(b->Count(), 0);
}

TEST_F(DrawingLayersForm, OfTwoLayersOfOneNameTheRowsOwnIsDeleted)
{
    TDrawingLayer* first = P.Drawing->NewLayer("same");
    TDrawingLayer* second = P.Drawing->NewLayer("other");
    second->Name = "same";  // as a stored file can hold them
    second->NewLine()->AddPoint(-1, 0, 0, 0, false);
    Bind();
    const auto& list = Form->LayerList();
    const int row = static_cast<int>(std::find(list.begin(), list.end(), second) - list.begin()) + 1;
    Form->LayerGrid().SetCurrentCell(1, row);
    Form->DelLayerBtnClick();
    ASSERT_EQ(P.Drawing->Count(), 2);
    EXPECT_EQ(P.Drawing->Layer(1), first);
    ASSERT_EQ(P.Project.OrizUndo->UndoCaptions().size(), 1u);
    EXPECT_EQ(P.Project.OrizUndo->UndoCaptions()[0], "Διαγραφή ενότητας");
}

TEST_F(DrawingLayersForm, SeveralRowsOfAnotherColumnDeleteTheCurrentRowAloneAfterAsking)
{
    P.Drawing->NewLayer("a");
    P.Drawing->NewLayer("b");
    Bind();
    SelectRows(2, 2, 3);
    Answer = mrNo;
    Form->DelLayerBtnClick();
    EXPECT_EQ(P.Drawing->Count(), 3);
    Answer = mrYes;
    Form->DelLayerBtnClick();
    ASSERT_EQ(P.Drawing->Count(), 2);
    EXPECT_EQ(P.Drawing->LayerByName("a"), nullptr);
    EXPECT_NE(P.Drawing->LayerByName("b"), nullptr);
}

TEST_F(DrawingLayersForm, TheDefaultLayerKeepsItsNameAndNoOtherTakesIt)
{
    P.Drawing->NewLayer("a");
    Bind();
    const std::string first = P.Drawing->GetDefaultLayerName();
    TPropertyGrid& g = Form->LayerGrid();
    g.SetCurrentCell(1, 1);
    g.SetEditText(1, 1, "renamed");
    g.Commit();
    g.SetCurrentCell(1, 2);
    g.SetEditText(1, 2, first);
    g.Commit();
    EXPECT_EQ(P.Drawing->Layer(0)->Name, first);
    EXPECT_EQ(P.Drawing->Layer(1)->Name, "a");
}

TEST_F(DrawingLayersForm, VisibleAndSelectableTogglesAreUndoSteps)
{
    TDrawingLayer* roads = P.Drawing->NewLayer("Roads");
    Bind();
    TUndo& undo = *P.Project.OrizUndo;
    TPropertyGrid& g = Form->LayerGrid();
    // Column 5 is the visibility bulb, 6 the pen; row 2 is "Roads".
    SelectRows(5, 2, 2);
    g.ToggleSelected();
    EXPECT_FALSE(roads->GetVisible(P.View));
    SelectRows(6, 2, 2);
    g.ToggleSelected();
    EXPECT_FALSE(roads->GetSelectable(P.View));
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_TRUE(roads->GetSelectable(P.View));
    EXPECT_FALSE(roads->GetVisible(P.View));
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_TRUE(roads->GetVisible(P.View));
    ASSERT_TRUE(undo.RedoAction());
    EXPECT_FALSE(roads->GetVisible(P.View));
}

TEST_F(DrawingLayersForm, AFloatingWindowOpensWideEnoughForItsSevenColumns)
{
    P.Drawing->NewLayer("Roads");
    Bind();
    Form->resize(300, 200);
    ASSERT_TRUE(Form->isWindow());
    Form->show();
    EXPECT_GE(Form->width(), Form->ColumnsWidth());
    EXPECT_GT(Form->ColumnsWidth(), 48 + 52 + 64);
    TPropertyGrid& g = Form->LayerGrid();
    int right = 0;
    for (int c = 0; c < g.model()->columnCount(); ++c)
        right = std::max(right, g.columnViewportPosition(c) + g.columnWidth(c));
    EXPECT_LE(right, g.viewport()->width()) << "the last column, printable, is whole";
}

// The flag columns kept their fixed widths whatever their titles: in English
// "Selectable" and "Continuous" read "electabl" and "Continuo". Every column
// is at least as wide as its title and as its values need.
TEST_F(DrawingLayersForm, EveryColumnIsAsWideAsItsTitleAndItsValues)
{
    P.Drawing->NewLayer("A layer whose name is much longer than a column of the grid");
    Bind();
    TPropertyGrid& g = Form->LayerGrid();
    QHeaderView& titles = *g.horizontalHeader();
    for (int c = 0; c < g.model()->columnCount(); ++c) {
        EXPECT_GE(g.columnWidth(c), titles.sectionSizeHint(c)) << c;
        EXPECT_GE(g.columnWidth(c), static_cast<QAbstractItemView&>(g).sizeHintForColumn(c)) << c;
    }
    const QString name = "A layer whose name is much longer than a column of the grid";
    EXPECT_GT(g.columnWidth(0), g.fontMetrics().horizontalAdvance(name)) << "the name column holds the long name";
    EXPECT_GE(g.columnWidth(4), 48) << "the flag columns keep their least widths";
}

TEST_F(DrawingLayersForm, TheWindowMatchesItsGolden)
{
    TDrawingLayer* roads = P.Drawing->NewLayer("Roads");
    roads->SetColor(0x0000FF);
    roads->SetLWidth(35);
    TDrawingLayer* notes = P.Drawing->NewLayer("notes");
    notes->SetPrintable(false);
    Bind();
    Form->resize(660, 140);
    Form->show();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form, "drawing_layers_window"));
}

TEST_F(DrawingLayersForm, TheColumnsUseTheTypedEditorsAndALineWidthIsPickedFromItsTable)
{
    TDrawingLayer* roads = P.Drawing->NewLayer("Roads");
    Bind();
    TPropertyGrid& g = Form->LayerGrid();
    EXPECT_NE(dynamic_cast<TColorProperty*>(g.CellProperty(2, 2)), nullptr);
    EXPECT_NE(dynamic_cast<TLayerLineTypeProperty*>(g.CellProperty(3, 2)), nullptr);
    EXPECT_NE(dynamic_cast<TLayerLineWidthProperty*>(g.CellProperty(4, 2)), nullptr);
    auto* visible = dynamic_cast<TGlyphBooleanProperty*>(g.CellProperty(5, 2));
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->BitmapResTrue, "LAYER_LIGHT");
    EXPECT_EQ(dynamic_cast<TGlyphBooleanProperty*>(g.CellProperty(7, 2))->BitmapResFalse, "LAYER_PRINTOFF");
    // No by-layer entry for a layer's own width, in millimetres.
    static const std::vector<double> widths{0.05, 0.13, 0.25, 0.5};
    TypedEditorServices().LineWidths = []() -> const std::vector<double>& { return widths; };
    EXPECT_EQ(g.CellProperty(4, 2)->GetListValue(0), "5");
    const std::string width = TLayerLineWidthProperty::WidthText(3);
    g.SetCurrentCell(4, 2);
    g.SetEditText(4, 2, width);
    EXPECT_EQ(roads->LWidth, 50);
    EXPECT_FALSE(P.Project.OrizUndo->UndoCaptions().empty());
    TypedEditorServices().LineWidths = nullptr;
}

TEST_F(DrawingLayersForm, EscHidesTheFloatingWindowOnly)
{
    Bind();
    Form->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &esc);
    EXPECT_FALSE(Form->isVisible());  // a form without a dock site floats
}

}  // namespace
}  // namespace vialtro
