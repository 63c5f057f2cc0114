#include "properties/property_editor.h"

#include "document/undo.h"
#include "properties/object_inspector.h"
#include "properties/prop_canvas.h"
#include "properties/property_proxy.h"
#include "properties/value_kinds.h"
#include "property_test_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace vialtro {
namespace {

using test::TFakeItem;

// Merges the real "x" (and the rest) of the given objects, one block each,
// or through one proxy list when mass is set.
struct Inspect {
    TObjectInspector oi;

    TPropertyEditor& Editor(const std::string& name)
    {
        for (auto& e : oi.PropertyEditors)
            if (e->Name2 == name)
                return *e;
        throw std::runtime_error("no editor " + name);
    }

    static void Register(TObjectInspector& oi, TFakeItem& item)
    {
        oi.Open("G");
        oi.AddReal("x", MakeGetter<&TFakeItem::GetX>(&item), MakeSetter<&TFakeItem::SetX>(&item));
        oi.AddInteger("n", MakeGetter<&TFakeItem::GetN>(&item), MakeSetter<&TFakeItem::SetN>(&item));
        oi.AddBoolean("flag", MakeGetter<&TFakeItem::GetFlag>(&item), MakeSetter<&TFakeItem::SetFlag>(&item));
        oi.AddString("name", MakeGetter<&TFakeItem::GetName>(&item), MakeSetter<&TFakeItem::SetName>(&item));
        oi.Close();
    }

    void Blocks(std::vector<TFakeItem*> items)
    {
        oi.NewMerge();
        for (TFakeItem* item : items) {
            oi.NewBlock("Fake");
            oi.PushOwnerObject(item);
            Register(oi, *item);
            oi.PopOwnerObject();
            oi.EndBlock();
        }
        oi.EndMerge();
    }

    void Mass(std::vector<TFakeItem*> items)
    {
        oi.NewMerge();
        TProxyItems* list = TProxyItems::Create();
        for (TFakeItem* item : items)
            list->Items.push_back(item);
        oi.NewBlock("Fake");
        oi.PushOwnerObject(list);
        Register(oi, *items.front());
        oi.PopOwnerObject();
        oi.EndBlock();
        oi.EndMerge();
        list->FreeIfDetached();
    }
};

TEST(RealProperty, ShowsThreeDecimalsAndReadsACommaAsAPoint)
{
    TFakeItem a("a", 12.3456);
    Inspect in;
    in.Blocks({&a});
    TPropertyEditor& x = in.Editor("x");
    EXPECT_EQ(x.GetValue(), "12.346");
    EXPECT_TRUE(x.SetValue("1,5", nullptr));
    EXPECT_EQ(a.X, 1.5);
    EXPECT_EQ(x.GetValue(), "1.500");
    EXPECT_FALSE(x.SetValue("1.5x", nullptr));
    EXPECT_EQ(a.X, 1.5);
    EXPECT_EQ(in.Editor("n").GetValue(), "0");
    EXPECT_FALSE(in.Editor("n").SetValue("2.5", nullptr));
    EXPECT_TRUE(in.Editor("n").SetValue("-7", nullptr));
    EXPECT_EQ(a.N, -7);
}

TEST(RealProperty, DisparityAndValuePartsCompareWithTheShownText)
{
    struct Case { double v; int disparity; };
    for (const Case c : {Case{0.1 + 0.2, 0}, Case{2.0004, 1}, Case{1.9996, -1}, Case{2.0, 0}, Case{-2.0004, -1}}) {
        TFakeItem a("a", c.v);
        Inspect in;
        in.Blocks({&a});
        auto& p = static_cast<TRealProperty&>(*in.Editor("x").GetProperty());
        EXPECT_EQ(p.ValueDisparity(), c.disparity) << c.v;
    }
    TFakeItem a("a", 1.23456);
    Inspect in;
    in.Blocks({&a});
    auto& p = static_cast<TRealProperty&>(*in.Editor("x").GetProperty());
    std::string common, different;
    p.GetValueParts(common, different, 5);
    EXPECT_EQ(common, "1.23");
    EXPECT_EQ(different, "456");
    EXPECT_EQ(in.Editor("x").GetExactValue(), "1.23456");
}

TEST(PropertyEditor, MixedValuesShowTheMarkerAndEqualValuesTheValue)
{
    TFakeItem a("a", 1.0001), b("b", 1.0002);
    Inspect in;
    in.Blocks({&a, &b});
    EXPECT_FALSE(in.Editor("x").AllEqual());
    EXPECT_EQ(in.Editor("x").GetValue(), MixedValuesText());
    EXPECT_EQ(in.Editor("x").GetListIndex(), -1);
    EXPECT_TRUE(in.Editor("n").AllEqual());
    EXPECT_EQ(in.Editor("name").GetValue(), MixedValuesText());
    // Writing makes them equal; the kept answer is not reused.
    EXPECT_TRUE(in.Editor("x").SetValue("3", nullptr));
    EXPECT_TRUE(in.Editor("x").AllEqual());
    EXPECT_EQ(in.Editor("x").GetValue(), "3.000");
}

TEST(PropertyEditor, ListIndexOfAnEmptyTextIsTheFirstEmptyEntry)
{
    TFakeItem a;
    Inspect in;
    in.Blocks({&a});
    TGeneralProperty& flag = *in.Editor("flag").GetProperty();
    EXPECT_EQ(flag.GetListIndex(""), 2);
    EXPECT_EQ(flag.GetListIndex("maybe"), -1);
    EXPECT_EQ(flag.GetListIndex(static_cast<TBooleanProperty&>(flag).strNo), 1);
    EXPECT_EQ(in.Editor("n").GetProperty()->GetListIndex(""), 0);
    EXPECT_EQ(in.Editor("n").GetProperty()->GetListIndex("1"), -1);
    EXPECT_TRUE(in.Editor("flag").SetValue(static_cast<TBooleanProperty&>(flag).strYes, nullptr));
    EXPECT_TRUE(a.Flag);
    EXPECT_FALSE(in.Editor("flag").SetValue("ναι!", nullptr));
    std::vector<std::string> values;
    in.Editor("flag").GetValues([&](const std::string& s) { values.push_back(s); });
    EXPECT_EQ(values.size(), 2u);
}

TEST(ListProperty, ChoosesByTextIgnoringCase)
{
    TFakeItem a;
    TObjectInspector oi;
    oi.NewMerge();
    oi.NewBlock("Fake");
    oi.PushOwnerObject(&a);
    auto* list = static_cast<TListProperty*>(oi.Add("kind", PropertyClassOf<TListProperty>(),
                                                    MakeGetter<&TFakeItem::GetN>(&a), MakeSetter<&TFakeItem::SetN>(&a)));
    list->SetStrings({"Alpha", "Beta"});
    EXPECT_EQ(list->GetValue(-1), "Alpha");
    EXPECT_TRUE(list->SetValue(-1, "BETA"));
    EXPECT_EQ(a.N, 1);
    EXPECT_FALSE(list->SetValue(-1, "Gamma"));
    a.N = 5;
    EXPECT_EQ(list->GetValue(-1), "");
    EXPECT_EQ(list->GetListValue(2), "");
    EXPECT_EQ(list->GetAttributes(), paEditList | paReadOnly);
}

struct UndoCase {
    std::unique_ptr<TUndo> undo = std::make_unique<TUndo>(nullptr);
};

TEST(PropertyEditorUndo, AWriteOverThreeObjectsIsOneBlockAndUndoesTogether)
{
    for (bool mass : {false, true}) {
        TFakeItem a("a", 1), b("b", 2), c("c", 3);
        Inspect in;
        if (mass)
            in.Mass({&a, &b, &c});
        else
            in.Blocks({&a, &b, &c});
        UndoCase u;
        EXPECT_TRUE(in.Editor("x").SetValue("5", u.undo.get()));
        EXPECT_EQ(a.X + b.X + c.X, 15);
        EXPECT_EQ(u.undo->BlockCount(), 1) << mass;
        ASSERT_EQ(u.undo->UndoCaptions().size(), 1u);
        EXPECT_NE(u.undo->UndoCaptions()[0].find("x"), std::string::npos);
        EXPECT_TRUE(u.undo->UndoAction());
        EXPECT_EQ(a.X, 1);
        EXPECT_EQ(b.X, 2);
        EXPECT_EQ(c.X, 3) << mass;
    }
}

TEST(PropertyEditorUndo, ARefusedWriteChangesNothingAndLeavesNoBlock)
{
    for (bool mass : {false, true}) {
        TFakeItem a("a", 1), b("b", 2), c("c", 3);
        b.RefuseX = true;
        Inspect in;
        if (mass)
            in.Mass({&a, &b, &c});
        else
            in.Blocks({&a, &b, &c});
        UndoCase u;
        EXPECT_FALSE(in.Editor("x").SetValue("5", u.undo.get()));
        EXPECT_EQ(a.X, 1) << mass;
        EXPECT_EQ(b.X, 2);
        EXPECT_EQ(c.X, 3);
        EXPECT_EQ(u.undo->BlockCount(), 0);
        EXPECT_TRUE(u.undo->RedoCaptions().empty());
    }
}

TEST(PropertyEditorUndo, AnObjectWithoutOwnerMakesNoUndoEntry)
{
    std::string projectName = "Έργο";
    TObjectInspector oi;
    oi.NewMerge();
    oi.NewBlock("DefaultProperties");
    oi.PushOwnerObject(static_cast<TCloneable*>(nullptr));
    struct TName {
        std::string* s;
        std::string Get() const { return *s; }
        void Set(const std::string& v) { *s = v; }
    } holder{&projectName};
    oi.Open("G");
    oi.AddString("Όνομα", MakeGetter<&TName::Get>(&holder), MakeSetter<&TName::Set>(&holder));
    oi.Close();
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    UndoCase u;
    EXPECT_TRUE(oi.PropertyEditors.front()->SetValue("Νέο", u.undo.get()));
    EXPECT_EQ(projectName, "Νέο");
    EXPECT_EQ(u.undo->BlockCount(), 0);
}

TEST(PropertyProxy, AWriteCallsTheSetterOncePerObjectInOrderAndRebinds)
{
    TFakeItem a("a", 1), b("b", 2), c("c", 3);
    std::vector<TFakeItem*> log;
    for (TFakeItem* item : {&a, &b, &c})
        item->Log = &log;
    TProxyItems* list = TProxyItems::Create();
    list->Items = {&a, &b, &c};
    TPropertyProxyOf<double> proxy(list, MakeGetter<&TFakeItem::GetX>(&a), MakeSetter<&TFakeItem::SetX>(&b));
    proxy.SetValue(9);
    EXPECT_EQ(log, (std::vector<TFakeItem*>{&a, &b, &c}));
    EXPECT_EQ(proxy.Setter.Object, static_cast<void*>(&b));
    proxy.SelectItem(2);
    c.X = 4;
    EXPECT_EQ(proxy.GetValue(), 4);

    TPropertyProxyOf<double> blind(list, TGetProcType{}, TSetProcType{});
    try {
        blind.GetValue();
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_STREQ(e.what(), "Invalid operation");
    }
    EXPECT_THROW(blind.SetValue(1), EPropertyError);
}

TEST(PropertyProxy, TwoProxiesShareOneListFreedWithTheSecondNeverTheObjects)
{
    TFakeItem a("a", 1), b("b", 1);
    Inspect in;
    in.Mass({&a, &b});
    TPropertyEditor& x = in.Editor("x");
    TProxyItems* list = x.GetProperty()->Proxy()->Items;
    EXPECT_EQ(list->Properties, 4);  // x, n, flag, name
    EXPECT_EQ(x.GetProperty()->Arity(), 2);
    EXPECT_TRUE(x.GetProperty()->MassProperty());
    EXPECT_EQ(*x.GetProperty()->ItemClass(), typeid(TFakeItem));
    EXPECT_TRUE(x.AllEqual());
    b.X = 2;
    x.Invalidate();
    EXPECT_FALSE(x.AllEqual());
    // After the all-equal pass the proxy reads the last object visited.
    EXPECT_EQ(x.GetProperty()->GetValue(-1), "2.000");
    in.oi.NewMerge();  // the editors, their proxies and the list go
    EXPECT_EQ(a.X, 1);
    EXPECT_EQ(b.Name, "b");
}

// A string kind with a read of its own: a mass property of it is compared
// through that read, never straight through the objects' getter.
class TUpperName : public TStringProperty {
public:
    std::string GetStringValue(int) override { return "SAME"; }
};

TEST(PropertyProxy, MassValuesAreComparedByTheKindsOwnReadAndDifferAtAnyObject)
{
    std::deque<TFakeItem> items;  // the items stay where they are made
    for (int i = 0; i < 50; ++i)
        items.emplace_back("n" + std::to_string(i), 1);
    std::vector<TFakeItem*> pointers;
    for (auto& item : items)
        pointers.push_back(&item);
    Inspect in;
    in.Mass(pointers);
    TPropertyEditor& x = in.Editor("x");
    EXPECT_TRUE(x.AllEqual());
    EXPECT_FALSE(in.Editor("name").AllEqual());
    items.back().X = 2;  // only the last object differs
    x.Invalidate();
    EXPECT_FALSE(x.AllEqual());
    items.back().X = 1;
    items[1].X = std::nan("");
    x.Invalidate();
    EXPECT_FALSE(x.AllEqual());

    in.oi.NewMerge();
    TProxyItems* list = TProxyItems::Create();
    list->Items.assign(pointers.begin(), pointers.end());
    in.oi.NewBlock("Fake");
    in.oi.PushOwnerObject(list);
    in.oi.Open("G");
    in.oi.TopGroup().AddTyped<std::string>("upper", PropertyClassOf<TUpperName>(),
                                            MakeGetter<&TFakeItem::GetName>(&items[0]), TSetProcType{});
    in.oi.Close();
    in.oi.PopOwnerObject();
    in.oi.EndBlock();
    in.oi.EndMerge();
    list->FreeIfDetached();
    EXPECT_TRUE(in.Editor("upper").AllEqual());
    EXPECT_EQ(in.Editor("upper").GetValue(), "SAME");
}

TEST(PropertyProxy, ASetterOnlyPropertyWritesEveryObject)
{
    TFakeItem a, b;
    TObjectInspector oi;
    TProxyItems* list = TProxyItems::Create();
    list->Items = {&a, &b};
    oi.NewMerge();
    oi.NewBlock("Fake");
    oi.PushOwnerObject(list);
    oi.Open("G");
    TGeneralProperty* p = oi.AddBoolean("flag", nullptr, MakeSetter<&TFakeItem::SetFlag>(&a));
    oi.Close();
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    list->FreeIfDetached();
    EXPECT_TRUE(p->SetValue(-1, static_cast<TBooleanProperty*>(p)->strYes));
    EXPECT_TRUE(a.Flag && b.Flag);
    EXPECT_THROW(p->GetValue(-1), EPropertyError);
}

class TFixedReal : public TRealProperty {
public:
    TEditorAttributes GetAttributes() const override { return paReadOnly; }
};

class TRecordingCanvas : public IPropCanvas {
public:
    void SetFontColor(uint32_t rgb) override { Color = rgb; }
    uint32_t FontColor() const override { return Color; }
    void TextRect(const TPropRect& rect, int x, int y, const std::string& text) override
    {
        Texts.push_back(text);
        X = x;
        Y = y;
    }
    int TextWidth(const std::string& text) override { return static_cast<int>(text.size()) * 6; }
    uint32_t Color = 0xFFFFFF;
    std::vector<std::string> Texts;
    int X = 0, Y = 0;
};

TEST(PropertyEditor, DrawsNamesGreyOnlyWhenNothingCanBeChosenAndNoMixedValue)
{
    TFakeItem a("a", 1), b("b", 2);
    TObjectInspector oi;
    oi.NewMerge();
    for (TFakeItem* item : {&a, &b}) {
        oi.NewBlock("Fake");
        oi.PushOwnerObject(item);
        oi.AddReal("ro", MakeGetter<&TFakeItem::GetX>(item), TSetProcType{});
        oi.AddBoolean("flag", MakeGetter<&TFakeItem::GetFlag>(item), TSetProcType{});
        oi.Add("fixed", PropertyClassOf<TFixedReal>(), MakeGetter<&TFakeItem::GetX>(item), TSetProcType{});
        oi.PopOwnerObject();
        oi.EndBlock();
    }
    oi.EndMerge();
    TRecordingCanvas canvas;
    TPropRect rect{10, 20, 100, 36};
    TPropertyEditor& ro = *oi.PropertyEditors[0];
    ro.PropDrawName(canvas, rect);
    EXPECT_EQ(canvas.Color, 0u);  // read-only by its missing setter, not by its attributes
    EXPECT_EQ(canvas.Texts.back(), "ro");
    EXPECT_EQ(canvas.X, 11);
    EXPECT_EQ(canvas.Y, 21);
    canvas.Texts.clear();
    ro.PropDrawValue(canvas, rect);  // values differ: nothing drawn
    EXPECT_TRUE(canvas.Texts.empty());
    TPropertyEditor& flag = *oi.PropertyEditors[1];
    flag.PropDrawValue(canvas, rect);
    EXPECT_EQ(canvas.Texts.back(), static_cast<TBooleanProperty*>(flag.GetProperty())->strNo);
    EXPECT_EQ(flag.GetProperty()->ListHeight(), 16);
    oi.PropertyEditors[2]->PropDrawName(canvas, rect);
    EXPECT_EQ(canvas.Color, 0x808080u);
}

}  // namespace
}  // namespace vialtro
