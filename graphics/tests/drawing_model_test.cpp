// Drawings, layers and the drawing item base: names, the current layer,
// by-layer attributes, pattern and line-type codes, the item header's bytes,
// integrity repair, undo of layer edits.
#include "drawing_view_test_support.h"
#include "output_test_support.h"

#include "document/field_stream.h"
#include "core/memory_stream.h"
#include "document/stream_helpers.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/undo.h"
#include "engine/polygon_pattern.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vialtro;
using vialtro::testing::TDrawingProject;

namespace {

struct DrawingModel : ::testing::Test {
    void SetUp() override
    {
        CreateLineTypes();
        auto patterns = std::make_unique<TProjectPolygonPatterns>();
        Patterns = patterns.get();
        P.Project.PolygonPatterns = std::move(patterns);
        Hatch = std::make_unique<TPolygonPattern>(ppGeometric, "Test", "Cross",
                                                  std::make_unique<polyra::vcTPolygonPattern>());
        Other = std::make_unique<TPolygonPattern>(ppGeometric, "Test", "Dots",
                                                  std::make_unique<polyra::vcTPolygonPattern>());
    }
    void TearDown() override { FreeLineTypes(); }

    // The bytes an item writes into a memory stream (no records there: the
    // controls are no-ops), so the fields lie end to end.
    static std::string HeaderBytes(const TDrawingItem& item)
    {
        TMemoryStream m;
        item.SaveToStream(m);
        return std::string(reinterpret_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
    }

    TDrawingProject P;
    TProjectPolygonPatterns* Patterns = nullptr;
    std::unique_ptr<TPolygonPattern> Hatch, Other;
};

}  // namespace

TEST_F(DrawingModel, NewDrawingHasOneCurrentDefaultLayer)
{
    TDrawing& d = *P.Drawing;
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.GetDefaultLayerName(), "Βασική");
    EXPECT_EQ(d.CurrentLayer(), d.GetDefaultLayer());
    EXPECT_EQ(d.Descriptor, "Σχέδιο");
    EXPECT_TRUE(d.PrintOptions.Print);
    EXPECT_EQ(d.CarbonObject->Color, -1);
    EXPECT_EQ(d.CarbonObject->LWidth, 65535);
    EXPECT_EQ(d.CarbonObject->LType, 0);
    EXPECT_EQ(P.View->LayerViewVars(*d.GetDefaultLayer()) != nullptr, true) << "the view got settings for the layer";
}

TEST_F(DrawingModel, LayerNamesStayUnique)
{
    TDrawing& d = *P.Drawing;
    EXPECT_EQ(d.NewLayer("name")->Name, "name");
    TDrawingLayer* second = d.NewLayer("name");
    EXPECT_EQ(second->Name, "name 1") << "NewLayer appends a blank and a number";
    TDrawingLayer* third = d.NewLayer("other");
    third->SetName("name");
    EXPECT_EQ(third->Name, "name1") << "SetName appends the number without a blank";
    TDrawingLayer* fourth = d.NewLayer("x");
    fourth->SetName("name");
    EXPECT_EQ(fourth->Name, "name2");
    fourth->SetName("name2");
    EXPECT_EQ(fourth->Name, "name2") << "renaming to the own name changes nothing";
    EXPECT_EQ(d.LayerByName("name 1"), second);
    EXPECT_EQ(d.LayerByName("NAME 1"), nullptr) << "names compare exactly";
}

TEST_F(DrawingModel, LayersSortByNameAfterTheDefaultLayer)
{
    TDrawing& d = *P.Drawing;
    d.NewLayer("beta");
    d.NewLayer("Alpha");
    d.NewLayer("gamma");
    EXPECT_EQ(d.LayerSorted(0)->Name, "Βασική");
    EXPECT_EQ(d.LayerSorted(1)->Name, "Alpha");
    EXPECT_EQ(d.LayerSorted(2)->Name, "beta");
    EXPECT_EQ(d.LayerSorted(3)->Name, "gamma");
    EXPECT_EQ(d.Layer(1)->Name, "beta") << "the list's own order stays";
}

TEST_F(DrawingModel, DefaultLayerNameCannotBeChangedThroughTheWindowAccessor)
{
    TDrawing& d = *P.Drawing;
    d.NewLayer("roads");
    TUndo& undo = *P.Project.OrizUndo;
    undo.NewBlock("rename");
    d.USetLayerName(0, "other");
    d.USetLayerName(1, "Βασική");
    undo.BlockDone();
    EXPECT_EQ(d.GetLayerName(0), "Βασική");
    EXPECT_EQ(d.GetLayerName(1), "roads");
    EXPECT_EQ(undo.BlockCount(), 0) << "nothing recorded: the empty block is dropped";

    undo.NewBlock("rename");
    d.USetLayerName(1, "rails");
    d.USetLayerColor(1, 0xFF0000);
    undo.BlockDone();
    EXPECT_EQ(d.GetLayerName(1), "rails");
    EXPECT_TRUE(undo.UndoAction());
    EXPECT_EQ(d.GetLayerName(1), "roads");
    EXPECT_EQ(d.GetLayerColor(1), 0xFFFFFF);
}

TEST_F(DrawingModel, APrintableToggleIsUndoneAndRedone)
{
    TDrawing& d = *P.Drawing;
    d.NewLayer("roads");
    TUndo& undo = *P.Project.OrizUndo;
    ASSERT_TRUE(d.GetLayerPrintable(1));
    undo.NewBlock("print");
    d.SetLayerPrintable(1, false);
    undo.BlockDone();
    EXPECT_FALSE(d.GetLayerPrintable(1));
    EXPECT_TRUE(undo.UndoAction());
    EXPECT_TRUE(d.GetLayerPrintable(1));
    EXPECT_TRUE(undo.RedoAction());
    EXPECT_FALSE(d.GetLayerPrintable(1));
    // Setting the value it has records nothing.
    const int blocks = undo.BlockCount();
    undo.NewBlock("print");
    d.SetLayerPrintable(1, false);
    undo.BlockDone();
    EXPECT_EQ(undo.BlockCount(), blocks);
}

TEST_F(DrawingModel, VisibleAndSelectableTogglesInEachViewAreUndoneAndRedone)
{
    // A second view keeps settings of its own for every layer.
    auto second = std::make_unique<vialtro::testing::TTestDrawingView>();
    vialtro::testing::TTestDrawingView* other = second.get();
    P.Project.ListOfGrx.push_back(std::move(second));
    TDrawing& d = *P.Drawing;
    TDrawingLayer* roads = d.NewLayer("roads");
    TUndo& undo = *P.Project.OrizUndo;
    ASSERT_TRUE(roads->GetVisible(P.View));
    ASSERT_TRUE(roads->GetSelectable(other));
    undo.NewBlock("hide");
    d.USetLayerVisible(1, false, P.View);
    undo.BlockDone();
    undo.NewBlock("lock");
    d.USetLayerSelectable(1, false, other);
    undo.BlockDone();
    EXPECT_FALSE(roads->GetVisible(P.View));
    EXPECT_TRUE(roads->GetVisible(other)) << "each view keeps its own";
    EXPECT_FALSE(roads->GetSelectable(other));
    EXPECT_TRUE(undo.UndoAction());
    EXPECT_TRUE(roads->GetSelectable(other));
    EXPECT_FALSE(roads->GetVisible(P.View)) << "the earlier block stays";
    EXPECT_TRUE(undo.UndoAction());
    EXPECT_TRUE(roads->GetVisible(P.View));
    EXPECT_TRUE(undo.RedoAction());
    EXPECT_FALSE(roads->GetVisible(P.View));
    EXPECT_TRUE(roads->GetSelectable(other));
    EXPECT_TRUE(undo.RedoAction());
    EXPECT_FALSE(roads->GetSelectable(other));
    // The value a layer already has records nothing.
    const int blocks = undo.BlockCount();
    undo.NewBlock("hide");
    d.USetLayerVisible(1, false, P.View);
    undo.BlockDone();
    EXPECT_EQ(undo.BlockCount(), blocks);
    // A colour change undone leaves the views' settings as they are.
    undo.NewBlock("colour");
    d.USetLayerColor(1, 0x00FF00);
    undo.BlockDone();
    EXPECT_TRUE(undo.UndoAction());
    EXPECT_FALSE(roads->GetVisible(P.View));
    EXPECT_FALSE(roads->GetSelectable(other));
    undo.Reset();
    P.Project.ListOfGrx.pop_back();
}

TEST_F(DrawingModel, DeletingTheCurrentLayerMakesTheDefaultLayerCurrent)
{
    TDrawing& d = *P.Drawing;
    TDrawingLayer* roads = d.NewLayer("roads");
    d.NewLayer("empty");
    roads->NewLine()->AddPoint(-1, 0, 0, 0, false);
    d.SetCurrentLayer(roads);
    EXPECT_EQ(d.CurrentLayer(), roads);
    d.DeleteLayer(roads);
    EXPECT_EQ(d.CurrentLayer(), d.GetDefaultLayer());
    EXPECT_EQ(P.View->LayerVars.size(), 2u) << "the view dropped the layer's settings";
    d.DeleteEmptyLayers();
    EXPECT_EQ(d.Count(), 1) << "the default layer is never deleted";
    d.DeleteLayer(d.GetDefaultLayer());
    EXPECT_EQ(d.Count(), 1);
}

TEST_F(DrawingModel, ByLayerAttributesResolveThroughTheLayer)
{
    TDrawing& d = *P.Drawing;
    TDrawingLayer& layer = *d.GetDefaultLayer();
    layer.SetColor(0xFF0000);
    layer.SetLType(3);
    layer.SetLWidth(50);
    TDrawingLine* line = layer.NewLine();
    EXPECT_EQ(line->Color, -1) << "new items take the default-attributes item's values";
    EXPECT_EQ(line->GetRealColor(), 0xFF0000);
    EXPECT_EQ(line->GetRealLType(), 3);
    EXPECT_EQ(line->GetRealLWidth(), 50);
    layer.SetColor(0x00FF00);
    EXPECT_EQ(line->GetRealColor(), 0x00FF00);
    line->SetLTypeFactor(0);
    line->SetLTypeFactor(-2);
    EXPECT_EQ(line->LTypeFactor, 1) << "only factors above 0";

    // A by-layer colour on a red layer prints red.
    layer.SetColor(0xFF0000);
    line->AddPoint(-1, 0, 0, 0, false);
    line->AddPoint(-1, 1, 0, 0, false);
    vialtro::testing::TRecordingOutput out;
    out.SetColorTranslation(false);
    line->PrintTo(out);
    EXPECT_EQ(out.curColor, 0x0000FFu) << "the driver holds the colour as $BBGGRR";
}

TEST_F(DrawingModel, ByLayerHatchFollowsTheLayerPattern)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    TDrawingLine* line = layer.NewLine();
    line->SetPattern(&ByLayerPolygonPattern());
    layer.SetPattern(&SolidPolygonPattern());
    EXPECT_EQ(line->GetRealPattern()->Tag, ppSolid);
    layer.SetPattern(&NonePolygonPattern());
    EXPECT_EQ(line->GetRealPattern()->Tag, ppNone);
}

TEST_F(DrawingModel, SetLayerMovesOnlyToAnExistingLayer)
{
    TDrawing& d = *P.Drawing;
    TDrawingLayer* roads = d.NewLayer("roads");
    TDrawingLine* line = d.GetDefaultLayer()->NewLine();
    line->SetLayer("nowhere");
    EXPECT_EQ(line->Layer(), d.GetDefaultLayer());
    line->SetLayer("roads");
    EXPECT_EQ(line->Layer(), roads);
    EXPECT_EQ(roads->Count(), 1);
    EXPECT_EQ(d.GetDefaultLayer()->Count(), 0);
    EXPECT_EQ(line->GetLayerName(), "roads");
}

TEST_F(DrawingModel, ItemHeaderHoldsItsFifteenFieldsInOrder)
{
    TDrawingLine line(P.Drawing->GetDefaultLayer());
    line.LType = 7;
    line.LTypeInvert = true;
    line.LWidth = 35;
    line.LTypeFactor = 2.5;
    line.Color = 0x123456;
    line.PatternX = 1;
    line.PatternY = 2;
    line.PatternAngle = 30;
    line.PatternScale = 4;
    line.Border = false;
    line.BorderColor = 0xABCDEF;
    line.ZIndex = 9;
    line.Pattern = &SolidPolygonPattern();
    const std::string bytes = HeaderBytes(static_cast<const TDrawingItem&>(line)).substr(0, 71);
    TMemoryStream expected;
    TFieldWriter w(expected);
    w.Int32(7);
    w.Byte(1);
    w.Int32(0);
    w.Int32(35);
    w.Double(2.5);
    w.Int32(0x123456);
    w.Double(1);
    w.Double(2);
    w.Double(30);
    w.Double(4);
    w.Byte(0);
    w.Int32(0xABCDEF);
    w.Byte(0);
    w.Int32(9);
    w.Int32(3);
    ASSERT_EQ(expected.Size(), 71);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(expected.Memory()), 71));
}

TEST_F(DrawingModel, PatternAndLineTypeCodesOfItemsAndLayers)
{
    Patterns->UsedPolygonPatterns = {Other.get(), Hatch.get()};
    const TDrawingLine item(P.Drawing->GetDefaultLayer());
    struct Case {
        TPolygonPattern* pattern;
        int32_t itemCode;
    };
    const Case cases[] = {{&ByLayerPolygonPattern(), 1},
                          {&NonePolygonPattern(), 2},
                          {&SolidPolygonPattern(), 3},
                          {Other.get(), 4},
                          {Hatch.get(), 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(ItemPatternCode(c.pattern, item), c.itemCode) << c.pattern->Name;
        EXPECT_EQ(ItemPatternFromCode(c.itemCode, item), c.pattern) << c.pattern->Name;
    }
    EXPECT_EQ(ItemPatternFromCode(0, item)->Tag, ppByLayer) << "a missing code reads as by layer";
    EXPECT_EQ(ItemPatternFromCode(6, item)->Tag, ppNone) << "beyond the list: none, not a failed load";
    EXPECT_EQ(ItemPatternFromCode(INT32_MAX, item)->Tag, ppNone);
    EXPECT_EQ(StoredLineType(LineTypeCount(), item, 0, 1), LineTypeCount()) << "the last entry is kept";
    EXPECT_EQ(StoredLineType(LineTypeCount() + 1, item, 0, 1), 0) << "an item's line type beyond the list";
    EXPECT_EQ(StoredLineType(-5, item, 0, 1), 1) << "a negative line type reads as the default";
}

TEST_F(DrawingModel, LayerPatternCodesReadBack)
{
    Patterns->UsedPolygonPatterns = {Other.get(), Hatch.get()};
    TDrawing& d = *P.Drawing;
    struct Case {
        TPolygonPattern* pattern;
        int32_t code;
        TPolygonPatternTag readBack;
    };
    const Case cases[] = {{&ByLayerPolygonPattern(), 2, ppNone},
                          {&NonePolygonPattern(), 2, ppNone},
                          {&SolidPolygonPattern(), 3, ppSolid},
                          {Hatch.get(), 5, ppGeometric}};
    for (const Case& c : cases) {
        TDrawingLayer& layer = *d.GetDefaultLayer();
        layer.Pattern = c.pattern;
        TMemoryStream m;
        layer.SaveToStream(m);
        // Name (4 + 6 bytes in the Greek code page), LType, Color, LWidth,
        // count, reserved, code.
        int32_t code;
        std::memcpy(&code, m.Memory() + 4 + 6 + 20, 4);
        EXPECT_EQ(code, c.code) << c.pattern->Name;
    }
}

TEST_F(DrawingModel, FixIntegrityDropsEmptyLinesAndHugeLineTypeScales)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    layer.NewLine();
    TDrawingLine* kept = layer.NewLine();
    kept->AddPoint(-1, 1, 2, 0, false);
    kept->LTypeFactor = 1e200;
    TDrawingCircle* circle = layer.NewArc();
    P.Drawing->FixIntegrity();
    ASSERT_EQ(layer.Count(), 2);
    EXPECT_EQ(layer.Item(0), kept);
    EXPECT_EQ(kept->LTypeFactor, 1);
    EXPECT_EQ(layer.Item(1), circle);
}

// A line without vertices was written and dropped by the repair after the
// read: the layer came back with an item fewer than it went. The layer
// writes what a read keeps; the line stays in the drawing it was made in.
TEST_F(DrawingModel, ALayerWritesNoLineWithoutVerticesAndReadsBackAsItWent)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    TDrawingLine* line = layer.NewLine();
    line->AddPoint(-1, 1, 2, 0, false);
    line->AddPoint(-1, 5, 7, 0, false);
    layer.NewLine();
    TDrawingCircle* arc = layer.NewArc();
    std::unique_ptr<TKesFile> archive = TKesFile::CreateInMemory();
    {
        TRecordStream s = TRecordStream::CreateNew(*archive, "Layer");
        layer.SaveToStream(s);
        s.Close();
    }
    ASSERT_EQ(layer.Count(), 3) << "the save changes nothing of the layer";

    TDrawingLayer& read = *P.Drawing->NewLayer("Read");
    {
        TRecordStream s(*archive, "Layer");
        ASSERT_TRUE(read.LoadFromStream(s));
    }
    const int32_t count = read.Count();
    read.FixIntegrity();
    EXPECT_EQ(read.Count(), count) << "the repair after the read found a line to remove";
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(HeaderBytes(*read.Item(0)), HeaderBytes(*line));
    EXPECT_EQ(HeaderBytes(*read.Item(1)), HeaderBytes(*arc));
}

TEST_F(DrawingModel, CountItemsTellsCirclesFromArcs)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    layer.NewArc()->SetClosed(true);
    layer.NewArc();
    layer.NewArc();
    layer.NewLine();
    EXPECT_EQ(layer.CountItems(1, false), 1) << "full circles";
    EXPECT_EQ(layer.CountItems(1, true), 2) << "arcs";
    EXPECT_EQ(layer.CountItems(0, false), 1);
}

TEST_F(DrawingModel, DebugArcsShareOneDebugLayerAndKeepTheirValues)
{
    TDrawing& d = *P.Drawing;
    TDrawingCircle* a = d.AddDebugArc(10, 20, 5, 30, 120, 4);
    TDrawingCircle* b = d.AddDebugArc(-1, 2, 0.5, 0, 90, 2);
    ASSERT_EQ(d.Count(), 2) << "the Debug layer is made once";
    TDrawingLayer* debug = d.LayerByName("Debug");
    ASSERT_NE(debug, nullptr);
    ASSERT_EQ(debug->Count(), 2);
    EXPECT_EQ(debug->Item(0), a);
    EXPECT_EQ(debug->Item(1), b);
    EXPECT_EQ(d.GetDefaultLayer()->Count(), 0);
    EXPECT_EQ(a->Color, 4);
    EXPECT_DOUBLE_EQ(a->GetPoint(0).xi, 10);
    EXPECT_DOUBLE_EQ(a->GetPoint(0).yi, 20);
    EXPECT_DOUBLE_EQ(a->Rad, 5);
    EXPECT_DOUBLE_EQ(a->StartAngle, 30);
    EXPECT_DOUBLE_EQ(a->EndAngle, 120);
    EXPECT_FALSE(a->Closed);
}

TEST_F(DrawingModel, UndoTakesBackDeletedItemsAndLayerPutsThemAtTheEnd)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    TDrawingLine* a = layer.NewLine();
    TDrawingLine* b = layer.NewLine();
    a->AddPoint(-1, 0, 0, 0, false);
    b->AddPoint(-1, 1, 1, 0, false);
    TUndo& undo = *P.Project.OrizUndo;
    undo.NewBlock("delete all");
    layer.DeleteAll();
    undo.BlockDone();
    EXPECT_EQ(layer.Count(), 0);
    EXPECT_TRUE(undo.UndoAction());
    ASSERT_EQ(layer.Count(), 2);
    EXPECT_EQ(P.Drawing->TotalCount(), 2);
}

TEST_F(DrawingModel, CollectUsedPolygonPatternsListsEachGeometricPatternOnce)
{
    TDrawing& d = *P.Drawing;
    d.GetDefaultLayer()->SetPattern(Hatch.get());
    d.NewLayer("x")->NewLine()->SetPattern(Hatch.get());
    d.Layer(1)->NewLine()->SetPattern(Other.get());
    d.Layer(1)->NewArc()->SetPattern(&SolidPolygonPattern());
    std::vector<TPolygonPattern*> used;
    d.CollectUsedPolygonPatterns(used);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0], Hatch.get());
    EXPECT_EQ(used[1], Other.get());
}

TEST_F(DrawingModel, LayerVisibilityLivesInTheViewsSettings)
{
    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    EXPECT_TRUE(layer.GetVisible(P.View));
    layer.SetVisible(false, P.View);
    layer.SetSelectable(false, P.View);
    EXPECT_FALSE(layer.GetVisible(P.View));
    EXPECT_FALSE(P.View->LayerViewVars(layer)->Selectable);
    EXPECT_TRUE(layer.GetVisible(nullptr)) << "views without settings answer true";
}

namespace {

// A layer taken out by the history comes back whole: at its place, with its
// items and each view's settings of it, and acts recorded before the
// deletion still reach its items.
TEST_F(DrawingModel, AHistoryDeletedLayerComesBackWholeAtItsPlaceAndEarlierActsStillReachIt)
{
    TDrawing& d = *P.Drawing;
    TUndo& undo = *P.Project.OrizUndo;
    TDrawingLayer* a = d.NewLayer("a");
    TDrawingLayer* b = d.NewLayer("b");
    d.NewLayer("c");
    undo.NewBlock("line in b");
    TDrawingLine* line = b->NewLine();
    line->AddPoint(-1, 0, 0, 0, false);
    undo.AddAction(atCreated, line);
    undo.BlockDone();
    undo.NewBlock("recolour the line");
    undo.AddAction(atModified, line);
    line->SetColor(0x00FF00);
    undo.BlockDone();
    b->SetVisible(false, P.View);
    d.SetCurrentLayer(b);

    undo.NewBlock("delete b");
    undo.AddAction(atDeleted, b);
    undo.BlockDone();
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(d.LayerByName("b"), nullptr);
    EXPECT_EQ(d.CurrentLayer(), d.GetDefaultLayer()) << "the default layer is current in its place";
    EXPECT_EQ(P.View->LayerViewVars(*b), nullptr) << "the views dropped their settings";

    ASSERT_TRUE(undo.UndoAction());
    ASSERT_EQ(d.Count(), 4);
    EXPECT_EQ(d.Layer(2), b) << "back at its place, not at the end";
    ASSERT_EQ(b->Count(), 1);
    EXPECT_EQ(b->Item(0), line);
    EXPECT_FALSE(b->GetVisible(P.View)) << "the view's settings came back";
    EXPECT_TRUE(b->GetSelectable(P.View));

    // The acts before the deletion work on the same objects.
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_NE(line->Color, 0x00FF00);
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(b->Count(), 0);
    ASSERT_TRUE(undo.RedoAction());
    ASSERT_TRUE(undo.RedoAction());
    EXPECT_EQ(line->Color, 0x00FF00);
    ASSERT_TRUE(undo.RedoAction());
    EXPECT_EQ(d.LayerByName("b"), nullptr);
    EXPECT_EQ(d.Layer(1), a);

    // Given up while out, the history frees the layer with its items.
    undo.Reset();
    EXPECT_EQ(d.Count(), 3);
}

TEST_F(DrawingModel, ANewLayerRecordedAsCreatedGoesOnUndoAndReturnsOnRedo)
{
    TDrawing& d = *P.Drawing;
    TUndo& undo = *P.Project.OrizUndo;
    undo.NewBlock("new layer");
    TDrawingLayer* x = d.NewLayer("x");
    undo.AddAction(atCreated, x);
    undo.BlockDone();
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(d.Count(), 1);
    ASSERT_TRUE(undo.RedoAction());
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Layer(1), x);
    EXPECT_TRUE(x->GetVisible(P.View));
}

TEST_F(DrawingModel, TheDefaultLayerAndForeignObjectsAreNotTakenByTheDrawing)
{
    TDrawing& d = *P.Drawing;
    EXPECT_EQ(d.ExtractItem(d.GetDefaultLayer()), nullptr);
    auto stranger = std::make_unique<TDrawingLayer>(nullptr);
    TDrawingLayer* s = stranger.get();
    EXPECT_EQ(d.AddItem(std::move(stranger)).get(), s) << "a layer of another owner is given back";
    EXPECT_EQ(d.Count(), 1);
}

}  // namespace
