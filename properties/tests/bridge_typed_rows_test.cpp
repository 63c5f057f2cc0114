// The drawing's registrations become their typed editors: each kind its
// class, a clothoid's dialog row the clothoid editor.
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"
#include "properties/typed_editor_services.h"
#include "properties/drawing_property_bridge.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"

#include <gtest/gtest.h>

#include <map>

namespace vialtro {
namespace {

TEST(DrawingPropertyBridge, EachDrawnKindBecomesItsTypedEditor)
{
    using K = TDrawingPropertyKind;
    using V = TDrawingPropertyValue;
    TProject project;
    TDrawing drawing(&project);
    TDrawingKloth kloth(drawing.GetDefaultLayer());
    const std::map<std::string, std::pair<K, std::string>> rows = {
        {"a", {K::Color, "TColorProperty"}},
        {"b", {K::ByLayerColor, "TLayerColorProperty"}},
        {"c", {K::LineWidth, "TLineWidthProperty"}},
        {"d", {K::LayerLineWidth, "TLayerLineWidthProperty"}},
        {"e", {K::LineType, "TLineTypeProperty"}},
        {"f", {K::LayerLineType, "TLayerLineTypeProperty"}},
        {"g", {K::TextAlignment, "TTextAlignProperty"}},
        {"h", {K::DrawingLayer, "TDrawingLayerProperty"}},
        {"i", {K::FontName, "TFontNameProperty2"}},
        {"j", {K::Pattern, "TPatternProperty"}},
        {"k", {K::LayerPattern, "TLayerPatternProperty"}},
        {"l", {K::ImageFile, "TImageLoadProperty"}},
        {"m", {K::Dialog, "TKlothProperty"}},
    };
    TObjectInspector oi;
    TDrawingPropertyBridge bridge(oi);
    oi.NewMerge();
    oi.NewBlock("Kloth");
    oi.PushOwnerObject(&kloth);
    bridge.OpenPage("Γενικά");
    bridge.Open("Βασικά", true);
    for (const auto& [name, row] : rows) {
        const bool text = row.first == K::DrawingLayer || row.first == K::FontName || row.first == K::Pattern ||
                          row.first == K::LayerPattern || row.first == K::ImageFile || row.first == K::Dialog;
        bridge.Add({name, row.first, [text] { return text ? V(std::string("x")) : V(int32_t(1)); },
                    [](const V&) {}, nullptr, nullptr});
    }
    bridge.Close();
    bridge.ClosePage();
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    ASSERT_EQ(oi.PropertyEditors.size(), rows.size());
    for (const auto& e : oi.PropertyEditors) {
        const TGeneralProperty* p = e->GetProperty();
        EXPECT_EQ(p->GetClassIdentifier(), rows.at(p->Name).second) << p->Name;
    }
}

// A drawing text in the inspector: its text row runs the text dialog (one
// line of the dialog per "\P" of the text) and its font row lists the
// screen's fonts and sets the chosen one.
TEST(DrawingPropertyBridge, ATextsTextRowRunsTheTextDialogAndItsFontRowSetsTheFont)
{
    TProject project;
    TDrawing drawing(&project);
    auto owned = std::make_unique<TDrawingString>(drawing.GetDefaultLayer());
    TDrawingString& text = *owned;
    drawing.GetDefaultLayer()->AddItem(std::move(owned));
    text.SetText("Road A\\PNorth");
    TObjectInspector oi;
    TDrawingPropertyBridge bridge(oi);
    oi.NewMerge();
    oi.NewBlock("Text");
    oi.PushOwnerObject(&text);
    text.RegisterProperties(bridge);
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    auto row = [&](const std::string& name) -> TGeneralProperty& {
        for (const auto& e : oi.PropertyEditors)
            if (e->GetProperty()->Name == name)
                return *e->GetProperty();
        throw std::runtime_error("no row " + name);
    };
    TGeneralProperty& textRow = row("Κείμενο");
    EXPECT_EQ(textRow.GetClassIdentifier(), "TDialogProperty");
    EXPECT_EQ(textRow.GetValue(-1), "Road A\\PNorth");
    EXPECT_TRUE(textRow.GetAttributes() & paEditDialog);
    EXPECT_TRUE(textRow.SetValue(-1, "typed")) << "typing stores nothing";
    EXPECT_EQ(text.Text, "Road A\\PNorth");
    std::string shown;
    TDrawingString::EditTextDialog = [&](std::string& t) {
        shown = t;
        t = "Road B\r\nSouth";
        return true;
    };
    textRow.Edit();
    EXPECT_EQ(shown, "Road A\r\nNorth");
    EXPECT_EQ(text.Text, "Road B\\PSouth");
    TDrawingString::EditTextDialog = [](std::string& t) {
        t = "changed";
        return false;
    };
    textRow.Edit();
    EXPECT_EQ(text.Text, "Road B\\PSouth") << "Cancel changes nothing";
    TDrawingString::EditTextDialog = nullptr;

    TypedEditorServices().ScreenFonts = [] { return std::vector<std::string>{"DejaVu Sans", "DejaVu Serif"}; };
    TGeneralProperty& font = row("Όνομα");
    EXPECT_EQ(font.GetClassIdentifier(), "TFontNameProperty2");
    EXPECT_EQ(font.GetValue(-1), "Arial");
    EXPECT_EQ(font.GetListValue(1), "DejaVu Serif");
    EXPECT_TRUE(font.SetValue(-1, font.GetListValue(1)));
    EXPECT_EQ(text.FontName, "DejaVu Serif");
    TypedEditorServices() = {};
}

}  // namespace
}  // namespace vialtro
