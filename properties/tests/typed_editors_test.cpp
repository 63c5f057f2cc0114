// The typed editors of drawing attributes: their lists, texts, writes and
// drawn samples, and the look-ups of the quick tool bars.
#include "properties/typed_editors.h"

#include "core/global_texts.h"
#include "core/shared_tools.h"
#include "graphics/line_type.h"
#include "memory_paint_canvas.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/typed_editor_services.h"
#include "document/cloneable.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using test::TMemoryPaintCanvas;

// An owner with an integer and a flag (the shared fake item pulls in the
// property errors, whose conversion error shares its name with the one of
// the colour texts).
class TFakeItem : public TCloneable {
public:
    TFakeItem(std::string name, double, int32_t n, bool flag = false) : Name(std::move(name)), N(n), Flag(flag) {}
    bool Undoable() const override { return true; }
    int32_t GetN() const { return N; }
    void SetN(int32_t v) { N = v; }
    bool GetFlag() const { return Flag; }
    void SetFlag(bool v) { Flag = v; }
    std::string Name;
    int32_t N;
    bool Flag;
};

template <class P>
std::unique_ptr<P> BoundInt(TFakeItem& item)
{
    auto p = std::make_unique<P>();
    p->ReadF = MakeGetter<&TFakeItem::GetN>(&item);
    p->WriteP = MakeSetter<&TFakeItem::SetN>(&item);
    return p;
}

struct TypedEditors : ::testing::Test {
    void SetUp() override
    {
        SavedColors = DrawingColors;
        DrawingColors = {{"Μαύρο/Λευκό", 0xFFFFFF}, {"Κόκκινο", 0xFF0000}, {"Μπλε", 0x0000FF}};
        TypedEditorServices().LineWidths = [this]() -> const std::vector<double>& { return Widths; };
    }
    void TearDown() override
    {
        DrawingColors = SavedColors;
        TypedEditorServices() = {};
    }
    std::vector<TDrawingColor> SavedColors;
    std::vector<double> Widths{0.13, 0.18, 0.25, 0.30, 0.35, 0.5};
};

TEST_F(TypedEditors, BlackAndWhiteAreOneEntryThatWritesWhiteAndDrawsTheSplitSwatch)
{
    TFakeItem item("a", 0, 0x123456);
    auto p = BoundInt<TColorProperty>(item);
    ASSERT_TRUE(p->SetValue(-1, "Μαύρο/Λευκό"));
    EXPECT_EQ(item.N, 0xFFFFFF);
    item.N = 0;
    EXPECT_EQ(p->GetValue(-1), "Μαύρο/Λευκό");

    TMemoryPaintCanvas canvas(120, 18, 0x808080);
    p->ListDrawValue("Μαύρο/Λευκό", canvas, TPropRect{0, 0, 120, 18}, false, true);
    // Swatch of 16 at x 8, rows 1..16: lower-left white, upper-right silver, black outline.
    EXPECT_EQ(canvas.Rgb(8, 1), 0x000000u);
    EXPECT_EQ(canvas.Rgb(10, 14), 0xFFFFFFu);
    EXPECT_EQ(canvas.Rgb(21, 4), 0xC0C0C0u);
    ASSERT_EQ(canvas.Texts.size(), 1u);
    EXPECT_EQ(canvas.Texts[0].X, 8 + 16 + 8 + 4);
    EXPECT_EQ(canvas.Texts[0].Font.SizePt, 8);
}

TEST_F(TypedEditors, AnUnlistedColourShowsItsTripleAndJoinsEveryColourList)
{
    TFakeItem item("a", 0, (18 << 16) | (52 << 8) | 86);
    auto p = BoundInt<TColorProperty>(item);
    auto layer = BoundInt<TLayerColorProperty>(item);
    EXPECT_EQ(p->GetValue(-1), "[18, 52, 86]");
    EXPECT_GE(p->GetListIndex("[18, 52, 86]"), 0);
    EXPECT_GE(layer->GetListIndex("[18, 52, 86]"), 0);
    // The colour list ends with the other-colour entry, the layer list starts with by layer.
    EXPECT_EQ(p->GetListValue(static_cast<int>(DrawingColors.size())), OtherColorText());
    EXPECT_EQ(p->GetListValue(static_cast<int>(DrawingColors.size()) + 1), "");
    EXPECT_EQ(layer->GetListValue(0), ByLayerText);
    EXPECT_EQ(layer->GetListValue(1), "Μαύρο/Λευκό");
}

TEST_F(TypedEditors, ByLayerColourInAListWithoutByLayerStillShowsTheByLayerText)
{
    TFakeItem item("a", 0, -1);
    auto p = BoundInt<TColorProperty>(item);
    EXPECT_EQ(p->GetValue(-1), ByLayerText);
    EXPECT_EQ(p->GetListIndex(ByLayerText), -1);
    TMemoryPaintCanvas canvas(120, 18, 0xFFFFFF);
    p->ListDrawValue(ByLayerText, canvas, TPropRect{0, 0, 120, 18}, false, false);
    // The by-layer swatch: a black outline and strokes in the upper-right corner.
    EXPECT_EQ(canvas.Rgb(8, 1), 0u);
    EXPECT_EQ(canvas.Rgb(23, 16), 0u);
    EXPECT_EQ(canvas.Rgb(10, 12), 0xFFFFFFu);
}

TEST_F(TypedEditors, OtherColourOpensTheDialogAndCancelStoresNothing)
{
    TFakeItem item("a", 0, 0xFF0000);
    auto p = BoundInt<TColorProperty>(item);
    bool answer = false;
    int asked = 0;
    TypedEditorServices().ChooseColor = [&](uint32_t& rgb) {
        ++asked;
        EXPECT_EQ(rgb, 0xFF0000u);
        rgb = 0x0A0B0C;
        return answer;
    };
    EXPECT_FALSE(p->SetValue(-1, OtherColorText()));
    EXPECT_EQ(item.N, 0xFF0000);
    answer = true;
    EXPECT_TRUE(p->SetValue(-1, OtherColorText()));
    EXPECT_EQ(item.N, 0x0A0B0C);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(p->GetValue(-1), "[10,11,12]");
    // A text that names no colour is refused.
    EXPECT_FALSE(p->SetValue(-1, "κάτι"));
    // The drawn width: text + 36, the other entry + 8.
    TMemoryPaintCanvas canvas(10, 10);
    EXPECT_EQ(p->GetCustomDrawWidth(canvas, TPropRect{}), 6 * 10 + 36);
}

TEST_F(TypedEditors, LineTypeListsStoreByLayerAsZeroAndTheFirstTypeAsOne)
{
    ASSERT_GT(LineTypeCount(), 1);
    TFakeItem item("a", 0, 5);
    auto withLayer = BoundInt<TLineTypeProperty>(item);
    auto layerOnly = BoundInt<TLayerLineTypeProperty>(item);
    const std::string first = LineTypes()[0]->Name;
    EXPECT_EQ(withLayer->GetListValue(0), ByLayerText);
    EXPECT_EQ(layerOnly->GetListValue(0), first);
    ASSERT_TRUE(layerOnly->SetValue(-1, first));
    EXPECT_EQ(item.N, 1);
    ASSERT_TRUE(withLayer->SetValue(-1, ByLayerText));
    EXPECT_EQ(item.N, 0);
    ASSERT_TRUE(withLayer->SetValue(-1, first));
    EXPECT_EQ(item.N, 1);
    EXPECT_EQ(withLayer->GetValue(-1), first);
    EXPECT_FALSE(withLayer->SetValue(-1, "no such type"));
    EXPECT_EQ(item.N, 1);
    EXPECT_EQ(withLayer->ListHeight(), 24);
}

TEST_F(TypedEditors, LineWidthShowsItsTableEntryOrTheFirstOneAndDrawsABarOfFivePixelsAMillimetre)
{
    TFakeItem item("a", 0, 30);
    auto p = BoundInt<TLineWidthProperty>(item);
    EXPECT_EQ(p->GetValue(-1), "30");
    Widths = {0.13, 0.18, 0.25};
    EXPECT_EQ(p->GetValue(-1), "13");
    item.N = 65535;
    EXPECT_EQ(p->GetValue(-1), ByLayerText);
    EXPECT_EQ(p->GetListValue(0), ByLayerText);
    EXPECT_EQ(p->GetListValue(1), "13");
    EXPECT_EQ(BoundInt<TLayerLineWidthProperty>(item)->GetListValue(0), "13");
    EXPECT_FALSE(p->SetValue(-1, "3x"));
    EXPECT_EQ(item.N, 65535);
    ASSERT_TRUE(p->SetValue(-1, "25"));
    EXPECT_EQ(item.N, 25);

    TMemoryPaintCanvas canvas(200, 18);
    p->ListDrawValue("30", canvas, TPropRect{0, 0, 200, 18}, false, true);
    EXPECT_EQ(canvas.DarkRowsInColumn(50), 2);  // ceil(0.3 * 5)
    EXPECT_EQ(canvas.DarkRowsInColumn(4), 0);
    ASSERT_EQ(canvas.Texts.size(), 1u);
    EXPECT_EQ(canvas.Texts[0].Text, "0.3 mm");
    EXPECT_EQ(canvas.Texts[0].X, 100 + 4);
}

TEST_F(TypedEditors, NarrowRowsKeepA32PixelSampleAndNameOnlyWhenTheyHoldIt)
{
    struct TCase {
        int Width, Sample;
        bool Named;
    };
    for (const TCase c : {TCase{20, 32, false}, TCase{40, 32, true}, TCase{63, 32, true}, TCase{100, 50, true},
                          TCase{600, 256, true}}) {
        EXPECT_EQ(SampleWidth(TPropRect{0, 0, c.Width, 20}), c.Sample) << c.Width;
        TFakeItem item("a", 0, 50);
        auto p = BoundInt<TLineWidthProperty>(item);
        TMemoryPaintCanvas canvas(std::max(c.Width, 40), 20);
        p->ListDrawValue("50", canvas, TPropRect{0, 0, c.Width, 20}, false, true);
        EXPECT_EQ(canvas.Texts.size(), c.Named ? 1u : 0u) << c.Width;
        if (c.Named) {
            EXPECT_EQ(canvas.Texts[0].X, c.Sample + 4);
        }
    }
}

TEST_F(TypedEditors, LineTypeSampleIsALineAndByLayerIsTheOutlinedBar)
{
    TFakeItem item("a", 0, 1);
    auto p = BoundInt<TLineTypeProperty>(item);
    TMemoryPaintCanvas canvas(200, 24);
    p->ListDrawValue(LineTypes()[0]->Name, canvas, TPropRect{0, 0, 200, 24}, false, true);
    // One row through the middle, grey where the line covers part of it.
    EXPECT_LT(canvas.Rgb(50, 12) & 0xFF, 0xC0u);
    EXPECT_EQ(canvas.Rgb(50, 8), 0xFFFFFFu);
    EXPECT_EQ(canvas.Rgb(3, 12), 0xFFFFFFu);
    TMemoryPaintCanvas bar(200, 24);
    p->ListDrawValue(ByLayerText, bar, TPropRect{0, 0, 200, 24}, false, true);
    // The outline from x 8 to width - 4, five rows about the middle.
    EXPECT_EQ(bar.Rgb(8, 10), 0u);
    EXPECT_EQ(bar.Rgb(8, 14), 0u);
    EXPECT_EQ(bar.Rgb(8, 9), 0xFFFFFFu);
    EXPECT_EQ(bar.Rgb(8, 15), 0xFFFFFFu);
    EXPECT_EQ(bar.Rgb(96, 10), 0u);
}

TEST_F(TypedEditors, AlignmentsGiveTheirNineTextsAndUnknownTextsStoreZero)
{
    TFakeItem item("a", 0, 4);
    auto p = BoundInt<TTextAlignProperty>(item);
    EXPECT_EQ(p->GetValue(-1), "Κέντρο");
    EXPECT_EQ(p->GetListValue(8), "Κάτω δεξιά");
    EXPECT_EQ(p->GetListValue(9), "");
    item.N = 9;
    EXPECT_EQ(p->GetValue(-1), "");
    ASSERT_TRUE(p->SetValue(-1, "Πάνω δεξιά"));
    EXPECT_EQ(item.N, 2);
    ASSERT_TRUE(p->SetValue(-1, "λάθος"));
    EXPECT_EQ(item.N, 0);
}

TEST_F(TypedEditors, GlyphBooleansDrawTheBitmapOfTheirStateCentredAtTheTop)
{
    TFakeItem item("a", 0, 0, true);
    TGlyphBooleanProperty p;
    p.ReadF = MakeGetter<&TFakeItem::GetFlag>(&item);
    p.BitmapResTrue = "LAYER_LIGHT";
    p.BitmapResFalse = "LAYER_LIGHTOFF";
    TMemoryPaintCanvas canvas(40, 20);
    p.PropDrawValue(-1, canvas, TPropRect{0, 2, 40, 20}, false, false);
    item.Flag = false;
    p.PropDrawValue(-1, canvas, TPropRect{0, 2, 40, 20}, false, false);
    ASSERT_EQ(canvas.Bitmaps.size(), 2u);
    EXPECT_EQ(canvas.Bitmaps[0].Text, "LAYER_LIGHT");
    EXPECT_EQ(canvas.Bitmaps[1].Text, "LAYER_LIGHTOFF");
    EXPECT_EQ(canvas.Bitmaps[0].X, 12);
    EXPECT_EQ(canvas.Bitmaps[0].Y, 2);
    EXPECT_EQ(p.GetAttributes(), paEditDoubleClick | paCustomDrawValue);
}

TEST_F(TypedEditors, FontListDrawsTheSampleOnlyInTheDropDown)
{
    TypedEditorServices().ScreenFonts = [] { return std::vector<std::string>{"Sans", "Serif"}; };
    TFontNameProperty2 p;
    EXPECT_EQ(p.GetListValue(1), "Serif");
    EXPECT_EQ(p.GetListValue(2), "");
    TMemoryPaintCanvas canvas(200, 24);
    p.ListDrawValue("Serif", canvas, TPropRect{0, 0, 200, 24}, false, true);
    ASSERT_EQ(canvas.Texts.size(), 2u);
    EXPECT_EQ(canvas.Texts[1].Font, (TPropFont{"Serif", 10, false}));
    EXPECT_EQ(canvas.Texts[1].X, 108);
    // Even height: every second pixel of the separator.
    EXPECT_EQ(canvas.Rgb(100, 0), 0xC0C0C0u);
    EXPECT_EQ(canvas.Rgb(100, 1), 0xFFFFFFu);
    EXPECT_EQ(canvas.CurrentFont.Name, "");  // restored
    TMemoryPaintCanvas row(200, 24);
    p.ListDrawValue("Serif", row, TPropRect{0, 0, 200, 24}, false, false);
    EXPECT_EQ(row.Texts.size(), 1u);
}

TEST_F(TypedEditors, QuickToolBarLookUpsFindTheLayerVariantsToo)
{
    TFakeItem item("a", 0, 1);
    TObjectInspector oi;
    oi.NewMerge();
    oi.NewBlock("a");
    oi.PushOwnerObject(&item);
    oi.OpenPage("Γενικά");
    oi.Add("Χρώμα", PropertyClassOf<TLayerColorProperty>(), MakeGetter<&TFakeItem::GetN>(&item),
           MakeSetter<&TFakeItem::SetN>(&item));
    oi.Add("Πάχος", PropertyClassOf<TLayerLineWidthProperty>(), MakeGetter<&TFakeItem::GetN>(&item),
           MakeSetter<&TFakeItem::SetN>(&item));
    oi.ClosePage();
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    ASSERT_NE(ColorPropertyEditor(oi), nullptr);
    EXPECT_EQ(ColorPropertyEditor(oi)->GetProperty()->Name, "Χρώμα");
    ASSERT_NE(LineWidthPropertyEditor(oi), nullptr);
    EXPECT_EQ(LineTypePropertyEditor(oi), nullptr);
    EXPECT_EQ(LayerPropertyEditor(oi), nullptr);
    // A combo's write goes through the editor and its list.
    TPropertyEditor& e = *ColorPropertyEditor(oi);
    ASSERT_TRUE(e.SetValue(e.GetListValue(2), nullptr));
    EXPECT_EQ(item.N, 0xFF0000);
    EXPECT_EQ(e.GetListIndex(), 2);
}

class TFakePoint : public TCloneable, public ITerrainLayerOwner {
public:
    bool Undoable() const override { return false; }
    std::vector<std::string> TerrainLayerNames() const override { return {"Έδαφος", "Βράχος"}; }
    std::string TerrainLayerName() const override { return "Βράχος"; }
};

TEST_F(TypedEditors, TerrainLayersListThePointsTerrainAndShowItsLayer)
{
    TFakePoint point;
    TTerrainLayerProperty p;
    p.SetOwnerObject(&point);
    EXPECT_EQ(p.GetListValue(0), "Έδαφος");
    EXPECT_EQ(p.GetListValue(2), "");
    EXPECT_EQ(p.GetValue(-1), "Βράχος");
    EXPECT_EQ(p.GetListIndexOf(-1), 1);
}

}  // namespace
}  // namespace vialtro
