/*
 * Checks how the inspector merges the properties of several objects into one tree, which of them
 * it prunes, and how the flat grid drops columns. The merge tests follow one order of calls:
 * NewMerge, then for each object NewBlock, PushOwnerObject, the registrations, PopOwnerObject and
 * EndBlock, and last EndMerge, after which the tree is read from CurrentMix. The flat grid has its
 * own pair of calls, Start and Finish, and keeps its result in PropEditors.
 */
#include "properties/object_inspector.h"

#include "core/property_types.h"
#include "properties/property_editor.h"
#include "properties/property_proxy.h"
#include "properties/value_kinds.h"
#include "properties/visual_states.h"
#include "property_test_objects.h"

#include <gtest/gtest.h>

#include <functional>

namespace vialtro {
namespace {

using test::TFakeItem;

// An unknown name gives null, so a test can check directly that a property was pruned.
TObjectProperty* Item(TPropertyGroup& g, const std::string& name)
{
    const int i = g.FindProperty(name);
    return i < 0 ? nullptr : g.Properties[static_cast<size_t>(i)];
}

// Null means either that there is no such item or that it is a plain property, since the cast lets
// a null pointer through as null.
TPropertyGroup* Group(TPropertyGroup& g, const std::string& name)
{
    return dynamic_cast<TPropertyGroup*>(Item(g, name));
}

// The inspector and the two items it is given by address are kept together, so a test can examine
// the tree after Run has returned and then run again in another mode.
struct Merge {
    TObjectInspector oi;
    TFakeItem one{"one", 1, 1}, two{"two", 2, 2};

    // Mode and flag are set before the merge starts. Both blocks carry the same name, which lets
    // the properties of the two items meet as instances of one another.
    void Run(TObjectInspectorDisplayMode mode, bool all = false)
    {
        oi.DisplayMode = mode;
        oi.AllProperties = all;
        oi.NewMerge();
        oi.NewBlock("Fake");
        oi.PushOwnerObject(&one);
        test::RegisterPG(oi, one, true);
        oi.PopOwnerObject();
        oi.EndBlock();
        oi.NewBlock("Fake");
        oi.PushOwnerObject(&two);
        test::RegisterPG(oi, two, false);
        oi.PopOwnerObject();
        oi.EndBlock();
        oi.EndMerge();
    }
};

TEST(ObjectInspectorMerge, InstanceCountsAndPruningFollowTheDisplayMode)
{
    Merge m;
    // Showing all keeps the properties that only one item has, so their counts can be read here.
    m.Run(dmShowAll);
    EXPECT_EQ(m.oi.BlockCount, 2);
    TPropertyGroup* p = Group(*m.oi.CurrentMix, "P");
    ASSERT_TRUE(p);
    TPropertyGroup* g = Group(*p, "G");
    ASSERT_TRUE(g);
    EXPECT_EQ(p->InstanceCount, 2);
    EXPECT_EQ(g->InstanceCount, 2);
    auto* a = static_cast<TGeneralProperty*>(Item(*g, "a"));
    auto* b = static_cast<TGeneralProperty*>(Item(*g, "b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->InstanceCount, 2);
    EXPECT_EQ(b->InstanceCount, 1);
    // An editor holds one property for each instance: two for a, one for b.
    EXPECT_EQ(a->PropertyEditor->Properties.size(), 2u);
    EXPECT_EQ(b->PropertyEditor->Properties.size(), 1u);
    EXPECT_EQ(a->Identifier, "Fake.P.G.a");
    // The page sits at level -1, so that the groups on it start at 0 and their properties at 1.
    EXPECT_EQ(p->Level, -1);
    EXPECT_EQ(g->Level, 0);
    EXPECT_EQ(a->Level, 1);
    // The full name begins at the group, while the identifier above also holds the block and the
    // page.
    EXPECT_EQ(a->GetFullName(), "G a");
    ASSERT_EQ(m.oi.PropertyPages.size(), 1u);
    EXPECT_EQ(m.oi.PropertyPages[0], p);
    // The set has one entry for each distinct block name, so two blocks named Fake give one entry
    // with count 2, where BlockCount gives 2.
    EXPECT_EQ(m.oi.BlockSet.Count(), 1);
    EXPECT_EQ(m.oi.BlockSet.GetItem(0).Count, 2);

    // b has one instance for two blocks. Only showing the common properties drops it; showing the
    // common groups keeps it because G itself is in both, and the flag for all properties keeps it
    // even in the strictest mode.
    struct Case { TObjectInspectorDisplayMode mode; bool all; bool keepsB; };
    for (const Case c : {Case{dmShowCommon, false, false}, Case{dmShowCommonGroups, false, true},
                         Case{dmShowAll, false, true}, Case{dmShowCommon, true, true}}) {
        m.Run(c.mode, c.all);
        TPropertyGroup* gp = Group(*Group(*m.oi.CurrentMix, "P"), "G");
        ASSERT_TRUE(gp);
        EXPECT_TRUE(Item(*gp, "a"));
        EXPECT_EQ(Item(*gp, "b") != nullptr, c.keepsB) << int(c.mode) << c.all;
        ASSERT_EQ(m.oi.PropertyPages.size(), 1u);
        EXPECT_EQ(m.oi.PropertyPages[0]->Name, "P");
        // A pruned property keeps its editor.
        EXPECT_TRUE(m.oi.PropertyEditorByType(PropertyClassOf<TIntegerProperty>()));
    }
    m.oi.NewMerge();
    EXPECT_FALSE(m.oi.PropertyEditorByType(PropertyClassOf<TRealProperty>()));
}

TEST(ObjectInspectorMerge, OnePropertyTwiceInOneObjectIsPrunedAsTwoInstances)
{
    TObjectInspector oi;
    TFakeItem item;
    oi.NewMerge();
    oi.NewBlock("Fake");
    oi.PushOwnerObject(&item);
    // x gets two instances from a single block, and this mismatch removes it, while y with one
    // instance in one block stays.
    oi.AddReal("x", MakeGetter<&TFakeItem::GetX>(&item), MakeSetter<&TFakeItem::SetX>(&item));
    oi.AddReal("x", MakeGetter<&TFakeItem::GetX>(&item), MakeSetter<&TFakeItem::SetX>(&item));
    oi.AddReal("y", MakeGetter<&TFakeItem::GetX>(&item), MakeSetter<&TFakeItem::SetX>(&item));
    oi.Open("G");
    oi.AddReal("z", MakeGetter<&TFakeItem::GetX>(&item), MakeSetter<&TFakeItem::SetX>(&item));
    oi.Close();
    oi.Open("Empty");
    oi.Close();
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    EXPECT_FALSE(Item(*oi.CurrentMix, "x"));
    EXPECT_TRUE(Item(*oi.CurrentMix, "y"));
    TPropertyGroup* g = Group(*oi.CurrentMix, "G");
    ASSERT_TRUE(g);
    EXPECT_TRUE(Item(*g, "z"));
    EXPECT_FALSE(Group(*oi.CurrentMix, "Empty"));  // a group registered empty goes
}

TEST(ObjectInspectorRegistration, NamesSplitAtTheFirstSingleSlash)
{
    struct Case { const char* registered; const char* name; const char* flat; };
    // A doubled slash stands for one slash in the name and does not split. In A/B/C the first
    // slash splits off A, and the second is dropped from the flat name, leaving BC. Without a
    // split both names are equal.
    for (const Case c : {Case{"A/B", "A", "B"}, Case{"A//B", "A/B", "A/B"}, Case{"A/B/C", "A", "BC"},
                         Case{"AB", "AB", "AB"}}) {
        TObjectInspector oi;
        TFakeItem item;
        oi.NewMerge();
        oi.NewBlock("Fake");
        oi.PushOwnerObject(&item);
        oi.Open("G");
        TGeneralProperty* p = oi.AddReal(c.registered, MakeGetter<&TFakeItem::GetX>(&item), TSetProcType{});
        EXPECT_EQ(p->Name, c.name) << c.registered;
        EXPECT_EQ(p->FlatName, c.flat) << c.registered;
        // The identifier keeps the name as it was registered, slashes included: A//B gives
        // Fake.G.A//B.
        EXPECT_EQ(p->Identifier, std::string("Fake.G.") + c.registered);
        EXPECT_TRUE(p->ReadOnly);  // no setter, no dialog
    }
}

TEST(ObjectInspectorRegistration, TheThreeRegistrationErrorsHaveTheirTexts)
{
    TObjectInspector oi;
    TFakeItem item;
    oi.NewMerge();
    oi.NewBlock("Fake");
    oi.PushOwnerObject(&item);
    oi.Open("G", paOmitInFullName);
    oi.AddReal("a", MakeGetter<&TFakeItem::GetX>(&item), MakeSetter<&TFakeItem::SetX>(&item));
    try {
        // a already exists in G as a plain property, so it cannot be opened as a group. G stays
        // the open group after the exception, and the single Close below ends it.
        oi.Open("a");
        // FAIL returns from the test and does not throw, so a missing exception is not swallowed
        // by the catch.
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_STREQ(e.what(), "TPropertyGroup.Open: Item a not a property group");
    }
    oi.Close();
    // Reopening keeps the first attributes.
    EXPECT_EQ(oi.Open("G", 0)->Attributes, paOmitInFullName);
    oi.Close();

    TProxyItems* items = TProxyItems::Create();
    items->Items = {&item};
    // With a proxy list as owner two forms of registration are refused: the untyped Add, and
    // reading through a plain pointer to a field.
    oi.PushOwnerObject(items);
    oi.Open("Mass");
    try {
        oi.Add("x", PropertyClassOf<TRealProperty>(), MakeGetter<&TFakeItem::GetX>(&item), TSetProcType{});
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_STREQ(e.what(), "Not supported: directly add property with proxy (use typed version)");
    }
    try {
        oi.AddReal("x", &item.X, MakeSetter<&TFakeItem::SetX>(&item));
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_STREQ(e.what(), "Not supported: read pointer property with proxy");
    }
    oi.Close();
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    items->FreeIfDetached();  // nothing attached: the list goes at once
}

TEST(ObjectInspectorRegistration, SinglePageSkipsAndTheFilterHidesByIdentifierInAnyCase)
{
    for (bool single : {false, true}) {
        // The visibility states outlive the inspector, so they are cleared before each round and
        // once more at the end, or a hidden name would carry over into other tests.
        VisualStates().clear();
        SetPropertyVisible("fake.g.HIDDEN", false);
        TObjectInspector oi;
        TFakeItem item;
        oi.SinglePage = single;
        oi.NewMerge();
        oi.NewBlock("Fake");
        oi.PushOwnerObject(&item);
        oi.Open("Skip", paSkipOnSinglePage);
        oi.AddReal("s", &item.X, TSetProcType{});
        oi.Close();
        oi.Open("G");
        oi.AddReal("hidden", &item.X, TSetProcType{});
        oi.AddReal("shown", &item.X, TSetProcType{});
        oi.Close();
        oi.PopOwnerObject();
        oi.EndBlock();
        oi.EndMerge();
        // The attribute takes effect only together with SinglePage; in the first round the group
        // stays.
        EXPECT_EQ(Group(*oi.CurrentMix, "Skip") != nullptr, !single);
        TPropertyGroup* g = Group(*oi.CurrentMix, "G");
        ASSERT_TRUE(g);
        EXPECT_FALSE(Item(*g, "hidden"));
        EXPECT_TRUE(Item(*g, "shown"));
    }
    VisualStates().clear();
}

TEST(ObjectInspectorRegistration, FlattenCopiesEveryPropertyDepthFirst)
{
    TObjectInspector oi;
    TFakeItem item;
    oi.NewMerge();
    oi.NewBlock("Fake");
    oi.PushOwnerObject(&item);
    TPropertyGroup* page = oi.OpenPage("P");
    oi.AddReal("a", &item.X, TSetProcType{});
    oi.Open("G");
    oi.AddReal("b", &item.X, TSetProcType{});
    oi.Open("H");
    oi.AddReal("c", &item.X, TSetProcType{});
    oi.Close();
    oi.Close();
    oi.AddReal("d", &item.X, TSetProcType{});
    oi.ClosePage();
    TPropertyGroup flat;
    // The page holds a, then G with b and H with c, then d. Names of the groups would show up in
    // the string, so abcd also proves that only the properties in them are copied.
    flat.FlattenPropertyGroup(*page);
    std::string names;
    for (auto* p : flat.Properties)
        names += p->Name;
    EXPECT_EQ(names, "abcd");
    oi.PopOwnerObject();
    oi.EndBlock();
}

TEST(ObjectInspectorFlatGrid, OneEditorPerTypeAndIncompleteColumnsDropped)
{
    BuildPropertyTypes();
    TObjectInspector oi;
    TFakeItem a, b;
    a.Rows = {1, 2};
    b.Rows = {3, 4};
    oi.Start();
    for (TFakeItem* item : {&a, &b}) {
        oi.AddIndexProperty(PropertyType(ptVertexX), MakeGetter<&TFakeItem::GetRow>(item),
                            MakeSetter<&TFakeItem::SetRow>(item), PropertyClassOf<TRealProperty>(), item);
    }
    oi.AddSimpleProperty(PropertyType(ptLayerVisible), &a.Flag, TSetProcType{}, PropertyClassOf<TBooleanProperty>(),
                         &a);
    // Both items share the one editor of the vertex column, and the layer column adds the second.
    EXPECT_EQ(oi.PropEditors.size(), 2u);
    // The argument is the number of objects a column must cover: the vertex column has a property
    // from each of the two, the layer column only from a, so it goes.
    oi.Finish(2);
    ASSERT_EQ(oi.PropEditors.size(), 1u);
    TPropertyEditor* column = oi.PropertyEditor(0);
    EXPECT_EQ(column->GUID, ptVertexX);
    // Properties are counted by item and values by row, so this is the second row of b, 4, written
    // with three decimals.
    EXPECT_EQ(column->Properties[1]->GetValue(1), "4.000");
    // A decimal comma is accepted on input, although values are shown with a point.
    EXPECT_TRUE(column->Properties[0]->SetValue(0, "7,25"));
    EXPECT_EQ(a.Rows[0], 7.25);
}

}  // namespace
}  // namespace vialtro
