// Symbols: definitions made from items with their base point, instances
// drawn displaced, placed with one click, and both stored with the drawing
// (the instance finds its definition again).
#include "drawing_view_test_support.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_symbol.h"
#include "graphics/line_type.h"
#include "graphics/symbol_component.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::testing::TDrawingProject;
using vialtro::testing::TInsertion;

namespace {

// Replaces the two dialogs with handlers that answer at once and keep a record: the name query
// returns Answer, and message boxes are logged in Reports and confirmed. Tests build items in the
// default layer, turn them into a definition through CreateSymbolFromItems, and insert instances
// by the definition's index. P is a member, so it exists before SetUp and lasts until after
// TearDown.
struct DrawingSymbol : ::testing::Test {
    void SetUp() override
    {
        CreateLineTypes();
        TDrawing::InputQuery = [this](const std::string&, const std::string& prompt, std::string& v) {
            Prompts.push_back(prompt);
            v = Answer;
            // An empty Answer plays the user cancelling the query.
            return !Answer.empty();
        };
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Reports.push_back(r.Text);
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        // Both handlers capture this fixture, so they must be detached before it is destroyed.
        TDrawing::InputQuery = nullptr;
        SetMessageBoxHandler(Previous);
        FreeLineTypes();
    }
    TDrawingLayer& Layer() { return *P.Drawing->GetDefaultLayer(); }
    // A line from (0, 0) to (10, 0) and a circle of radius 2 at (8, 2): the
    // extent (0, 0) to (10, 4).
    std::vector<TDrawingItem*> LineAndCircle()
    {
        TDrawingLine* l = Layer().NewLine();
        l->AddPoint(-1, 0, 0, 0, false);
        l->AddPoint(-1, 10, 0, 0, false);
        TDrawingCircle* c = Layer().NewArc();
        // Closing the arc makes it a full circle, which the extent up to y = 4 depends on.
        c->SetClosed(true);
        c->SetPoint(0, {8, 2});
        c->SetRad(2);
        return {l, c};
    }
    TDrawingProject P;
    std::string Answer = "Φρεάτιο";
    std::vector<std::string> Prompts, Reports;
    TMessageBoxHandler Previous;
};

}  // namespace

TEST_F(DrawingSymbol, BasePointAtTheCentreAndInstancesDisplaced)
{
    TSymbolComponent* s = P.Drawing->CreateSymbolFromItems(LineAndCircle());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Prompts, std::vector<std::string>{"Όνομα συμβόλου"});
    EXPECT_EQ(s->Name, "Φρεάτιο");
    EXPECT_EQ(s->Items.size(), 2u);
    // The middle of the extent: (0 + 10) / 2 = 5 and (0 + 4) / 2 = 2.
    EXPECT_EQ(s->BasePointX, 5);
    EXPECT_EQ(s->BasePointY, 2);
    s->CalcMinMax();
    // The definition's limits are relative to its base point: 0 - 5 = -5 on the left and 4 - 2 = 2
    // at the top.
    EXPECT_EQ(s->MinX, -5);
    EXPECT_EQ(s->MaxY, 2);
    EXPECT_EQ(Layer().Count(), 2) << "the items stay in the drawing";
    TDrawingSymbol* inst = Layer().InsertSymbol(0);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(Layer().InsertSymbol(1), nullptr) << "beyond the list";
    inst->SetX(100);
    inst->SetY(100);
    inst->ReCalcLimits();
    EXPECT_EQ(inst->GetminX(), 95) << "moved by (95, 98)";
    EXPECT_EQ(inst->GetminY(), 98);
    EXPECT_EQ(inst->GetmaxX(), 105);
    EXPECT_EQ(inst->GetmaxY(), 102);
    TFloatData fd;
    // A hit inside the limits gives half the click tolerance and not zero, unlike a text, which
    // gives 0.
    EXPECT_EQ(inst->DistFromItem(100, 100, fd), P.View->ClickNear / 2) << "inside";
    EXPECT_NEAR(inst->DistFromItem(100, 104, fd), 2, 1e-12) << "two above the top side";
}

TEST_F(DrawingSymbol, ByLayerValuesAreFrozenInTheDefinition)
{
    Layer().SetColor(0x00FF00);
    Layer().SetLWidth(35);
    std::vector<TDrawingItem*> items = LineAndCircle();
    // The line now takes its colour and width from the layer, so the definition has to store the
    // layer's values of this moment.
    items[0]->SetColor(ByLayerColor);
    items[0]->SetLWidth(ByLayerLWidth);
    TSymbolComponent* s = P.Drawing->CreateSymbolFromItems(items);
    ASSERT_NE(s, nullptr);
    // Recolouring the layer afterwards would show in the definition if it still referred to the
    // layer.
    Layer().SetColor(0xFF0000);
    EXPECT_EQ(s->Items[0]->Color, 0x00FF00);
    EXPECT_EQ(s->Items[0]->GetRealColor(), 0x00FF00);
    EXPECT_EQ(s->Items[0]->LWidth, 35);
}

TEST_F(DrawingSymbol, NoDefinitionForNoNameNoItemsOrTooMany)
{
    Answer.clear();
    EXPECT_EQ(P.Drawing->CreateSymbolFromItems(LineAndCircle()), nullptr);
    EXPECT_EQ(P.Drawing->CreateSymbolFromItems({}), nullptr);
    Answer = "big";
    std::vector<TDrawingItem*> many;
    // The <= makes one item more than the limit; the full 255 are accepted in the read-back test
    // below.
    for (int i = 0; i <= MaxSymbolItems; ++i) {
        TDrawingLine* l = Layer().NewLine();
        l->AddPoint(-1, i, 0, 0, false);
        many.push_back(l);
    }
    EXPECT_EQ(P.Drawing->CreateSymbolFromItems(many), nullptr) << "256 items do not fit the stored count";
    // Three calls were refused but only one message appeared, so the other refusals are silent.
    EXPECT_EQ(Reports.size(), 1u);
    EXPECT_EQ(P.Drawing->SymbolComponentCount(), 0);
}

TEST_F(DrawingSymbol, OneClickPlacementAndCancel)
{
    P.Drawing->CreateSymbolFromItems(LineAndCircle());
    TDrawingSymbol* inst = Layer().InsertSymbol(0);
    TInsertion ins(*P.View, *inst);
    EXPECT_EQ(ins.Start(0), 1);
    EXPECT_EQ(inst->PrePrompt(), "Δώστε θέση εισαγωγής συμβόλου.");
    // Moving the cursor must leave no trace: the final position comes from the click alone.
    ins.Move(3, 3);
    ins.Click(50, 60);
    EXPECT_EQ(ins.Last, -3);
    EXPECT_EQ(inst->X, 50);
    inst->ReCalcLimits();
    // The items reach 5 units left of the base point, so 50 - 5 = 45.
    EXPECT_EQ(inst->GetminX(), 45) << "the limits surround the items round the click";
    TDrawingSymbol* other = Layer().InsertSymbol(0);
    TInsertion cancel(*P.View, *other);
    cancel.Start(0);
    EXPECT_EQ(cancel.Done(), -2);
}

TEST_F(DrawingSymbol, DefinitionsOf255ItemsAndInstancesReadBack)
{
    std::vector<TDrawingItem*> items;
    for (int i = 0; i < MaxSymbolItems; ++i) {
        TDrawingLine* l = Layer().NewLine();
        l->AddPoint(-1, i, 0, 0, false);
        l->AddPoint(-1, i, 1, 0, false);
        items.push_back(l);
    }
    ASSERT_NE(P.Drawing->CreateSymbolFromItems(items), nullptr);
    Answer = "second";
    P.Drawing->CreateSymbolFromItems(LineAndCircle());
    // Uses the second definition, so a loader that simply took the first one would be noticed.
    TDrawingSymbol* inst = Layer().InsertSymbol(1);
    inst->SetX(7);
    inst->SetAngle(30);
    TDrawingSymbol* orphan = Layer().InsertSymbol(0);
    // An instance without a definition must survive saving and come back without one, not attached
    // to the definition at index 0.
    orphan->Symbol = nullptr;
    vialtro::testing::TempFolder folder;
    const auto file = folder.Path / "symbols.qzw";
    {
        auto c = TKesFile::Rewrite(file);
        P.Drawing->Save(*c);
        // Closed, and the writer released at the end of the block, before the same file is opened
        // for reading.
        c->Close();
    }
    TDrawingProject q;
    {
        auto c = TKesFile::CreateRead(file);
        q.Drawing->Load(*c);
        EXPECT_FALSE(c->Corrupt());
    }
    ASSERT_EQ(q.Drawing->SymbolComponentCount(), 2);
    EXPECT_EQ(q.Drawing->Symbol(0)->Items.size(), 255u);
    EXPECT_EQ(q.Drawing->Symbol(1)->Name, "second");
    const TDrawingLayer& layer = *q.Drawing->GetDefaultLayer();
    // The two instances were added last, after all the lines and the circle, so they are found by
    // counting back from the end; the cast relies on that order being kept in the file.
    const auto& back = static_cast<const TDrawingSymbol&>(*layer.Item(layer.Count() - 2));
    // Compared with the definition in q, not the one in P: the link must be rebuilt inside the
    // loaded drawing.
    EXPECT_EQ(back.Symbol, q.Drawing->Symbol(1)) << "the instance finds its definition";
    EXPECT_EQ(back.X, 7);
    EXPECT_EQ(back.Angle, 30);
    const auto& none = static_cast<const TDrawingSymbol&>(*layer.Item(layer.Count() - 1));
    EXPECT_EQ(none.Symbol, nullptr);
}
