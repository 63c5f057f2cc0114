// The drawing's registrations as inspector properties: each kind becomes a
// row of its value type, read and written through the registered
// accessors; read-only entries get no setter; a vertex grid is the point
// list's row and a parabola type the list of the type names.
#include "properties/drawing_property_bridge.h"

#include "core/shared_tools.h"
#include "core/translate.h"
#include "graphics/drawing_kloth.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

struct TItemValues {
    std::string Layer = "0";
    int32_t Color = 0xFF0000;
    double Scale = 1.5;
    bool Invert = false;
    std::string Note = "σημείωση";
    int32_t Parabola = 2;
};

TEST(DrawingPropertyBridge, EachKindBecomesARowOfItsValueTypeOverTheAccessors)
{
    using K = TDrawingPropertyKind;
    using V = TDrawingPropertyValue;
    TItemValues item;
    TObjectInspector oi;
    TDrawingPropertyBridge bridge(oi);
    oi.NewMerge();
    oi.NewBlock("Line");
    bridge.OpenPage("Γενικά");
    bridge.Open("Βασικά", true);
    bridge.Add({"Ενότητα", K::DrawingLayer, [&] { return V(item.Layer); }, [&](const V& v) {
                    item.Layer = std::get<std::string>(v);
                }, nullptr, nullptr});
    bridge.Add({"Χρώμα", K::ByLayerColor, [&] { return V(item.Color); },
                [&](const V& v) { item.Color = std::get<int32_t>(v); }, nullptr, nullptr});
    bridge.Add({"Κλίμακα", K::Real, [&] { return V(item.Scale); },
                [&](const V& v) { item.Scale = std::get<double>(v); }, nullptr, nullptr});
    bridge.Add({"Αντιστροφή", K::Boolean, [&] { return V(item.Invert); },
                [&](const V& v) { item.Invert = std::get<bool>(v); }, nullptr, nullptr});
    bridge.Add({"Σημείωση", K::String, [&] { return V(item.Note); }, nullptr, nullptr, nullptr});
    bridge.Add({"Κορυφές", K::PointList, [&] { return V(int32_t(4)); }, nullptr, nullptr, nullptr});
    bridge.Add({"Τύπος Καμπύλης", K::ParabolaType, [&] { return V(item.Parabola); },
                [&](const V& v) { item.Parabola = std::get<int32_t>(v); }, nullptr, nullptr});
    bridge.Close(true);
    bridge.ClosePage();
    oi.EndBlock();
    oi.EndMerge();

    ASSERT_EQ(oi.PropertyEditors.size(), 7u);
    const auto editor = [&](const std::string& name) -> TPropertyEditor& {
        for (auto& e : oi.PropertyEditors)
            if (e->GetProperty()->Name == name)
                return *e;
        throw std::runtime_error("no row " + name);
    };
    EXPECT_EQ(editor("Ενότητα").GetValue(-1), "0");
    // The colour row is the colour editor: its text is the colour's name or triple.
    EXPECT_EQ(editor("Χρώμα").GetValue(-1), ColorToText(0xFF0000));
    EXPECT_EQ(editor("Κλίμακα").GetValue(-1), "1.500");
    EXPECT_TRUE(editor("Ενότητα").SetValue("Οδοί", nullptr));
    EXPECT_EQ(item.Layer, "Οδοί");
    EXPECT_TRUE(editor("Κλίμακα").SetValue("2,25", nullptr));
    EXPECT_EQ(item.Scale, 2.25);
    EXPECT_TRUE(editor("Χρώμα").SetValue("[0, 0, 255]", nullptr));
    EXPECT_EQ(item.Color, 255);
    EXPECT_TRUE(editor("Σημείωση").GetProperty()->ReadOnly);
    // The vertices: their count, the button opening the point-list window.
    EXPECT_EQ(editor("Κορυφές").GetProperty()->GetClassIdentifier(), "TObjectListProperty");
    EXPECT_EQ(editor("Κορυφές").GetValue(-1), "4");
    // The parabola type shows its name and takes another by name.
    EXPECT_EQ(editor("Τύπος Καμπύλης").GetValue(-1), TranslateText(ParabolaTypeName(2)));
    EXPECT_EQ(editor("Τύπος Καμπύλης").GetProperty()->GetListValue(4), TranslateText(ParabolaTypeName(4)));
    EXPECT_TRUE(editor("Τύπος Καμπύλης").SetValue(TranslateText(ParabolaTypeName(4)), nullptr));
    EXPECT_EQ(item.Parabola, 4);
    // The group asked for the previous and next buttons.
    ASSERT_FALSE(oi.PropertyPages.empty());
    auto* group = dynamic_cast<TPropertyGroup*>(oi.PropertyPages.front()->Properties.front());
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->Buttons & gbPrevNext);
}

}  // namespace
}  // namespace vialtro
