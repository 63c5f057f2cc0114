// The drawing's registrations become their typed editors: each kind its
// class, a clothoid's dialog row the clothoid editor.
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_layer.h"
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

}  // namespace
}  // namespace vialtro
